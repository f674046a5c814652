/*
 * Implements the fee chain. set copies the money and staff, then runs the recursive run step for
 * the changed field. run rounds the value to the field's places, stores it and calls itself for
 * each field derived from it, ending at the commission total, whose change re-shares it among the
 * staff through shares. If a staff row has no employee or a result leaves the decimal range, the
 * copies are restored. All rate and share arithmetic goes through mulDiv on raw integers, so each
 * result is rounded once.
 */
#include "service/TicketFees.h"

#include "data/Messages.h"

namespace lnjxc::service {

namespace {

// Thrown by shares when postCheck finds a row with EmpID <= 0; only set and shareCommission catch
// it, and both roll back.
struct StaffMissing {};

}  // namespace

Amount& TicketMoney::at(Fee f) {
    switch (f) {
    case Fee::wxf: return wxf;
    case Fee::wxtcbl: return wxtcbl;
    case Fee::wxtcje: return wxtcje;
    case Fee::clf: return clf;
    case Fee::cltcbl: return cltcbl;
    case Fee::cltcje: return cltcje;
    case Fee::qtf: return qtf;
    case Fee::qttcje: return qttcje;
    case Fee::smf: return smf;
    case Fee::sfhj: return sfhj;
    case Fee::tchj: return tchj;
    }
    // Reached only for a value outside the enumerators; every listed case returns above.
    return wxf;
}

const Amount& TicketMoney::at(Fee f) const { return const_cast<TicketMoney*>(this)->at(f); }

// Only the two rates, wxtcbl and cltcbl, keep four places; every other field keeps two.
int feePlaces(Fee f) { return f == Fee::wxtcbl || f == Fee::cltcbl ? 4 : 2; }

Fee feeOfChargeItem(const QString& chargeItem) {
    // Trimmed so padded item text still matches; an empty or unknown kind falls to wxf.
    const QString c = chargeItem.trimmed();
    if (c == QStringLiteral("材料费")) return Fee::clf;
    if (c == QStringLiteral("其它收费")) return Fee::qtf;
    return Fee::wxf;
}

// Example: 12.5% of 10.01 at two places is a=125000, b=100100, c=1000000 raw, unit 100; num
// 12512500000, den 100000000, q=(num+den/2)/den=125, raw 12500, giving 1.25.
Decimal FeeChain::mulDiv(Decimal a, Decimal b, Decimal c, int places) {
    // Raw values are ten-thousandths: (a·b/c) in raw units is a.raw·b.raw/c.raw;
    // rounding to `places` divides by 10^(4-places) more, half away from zero.
    __int128 unit = 1;
    for (int i = places; i < Decimal::kScale; ++i) unit *= 10;
    const __int128 num = __int128(a.raw()) * b.raw();
    const __int128 den = __int128(c.raw()) * unit;
    // A zero divisor yields 0 rather than an integer division fault.
    if (den == 0) return Decimal();
    // The sign is taken off first because integer division truncates toward zero; adding d/2 to
    // the magnitudes then rounds halves away from zero for both signs.
    const bool negative = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num, d = den < 0 ? -den : den;
    __int128 q = (n + d / 2) / d;
    if (negative) q = -q;
    const __int128 raw = q * unit;
    // Checked after scaling back, so a product that fits in 128 bits but not in a Decimal still
    // throws ValueOutOfRange.
    if (raw > Decimal::kMaxRaw || raw < -Decimal::kMaxRaw) throw ValueOutOfRange();
    return Decimal::fromRaw(int64_t(raw));
}

Decimal FeeChain::percentOf(Decimal rate, Decimal value, int places) { return mulDiv(rate, value, Decimal(100), places); }

FeeChain::Result FeeChain::set(Fee f, Amount value) {
    // Snapshots are taken before run because run writes field by field; a throw deep in the chain
    // would otherwise leave the earlier writes in place.
    const TicketMoney money = money_;
    const std::vector<StaffRow> staff = staff_;
    try {
        run(f, value);
        return Result::Done;
    } catch (const StaffMissing&) {
        money_ = money;
        staff_ = staff;
        return Result::StaffWithoutEmployee;
    } catch (const ValueOutOfRange&) {
        money_ = money;
        staff_ = staff;
        return Result::OutOfRange;
    }
}

FeeChain::Result FeeChain::shareCommission(bool postCheck) {
    // Only the staff are copied because shares writes nothing but their tcje.
    const std::vector<StaffRow> staff = staff_;
    try {
        shares(postCheck);
        return Result::Done;
    } catch (const StaffMissing&) {
        staff_ = staff;
        return Result::StaffWithoutEmployee;
    } catch (const ValueOutOfRange&) {
        staff_ = staff;
        return Result::OutOfRange;
    }
}

void FeeChain::run(Fee f, Amount value) {
    // Rounded before storing, so every derived field is computed from the value as kept; a null
    // value stays null.
    if (value) value = value->rounded(feePlaces(f));
    const Amount before = money_.at(f);
    money_.at(f) = value;
    TicketMoney& m = money_;
    // Null fields count as 0 through v; with smf 20 and wxf 100 and the rest null, sfhj becomes
    // 120.
    const auto chargeTotal = [&m] { m.sfhj = v(m.smf) + v(m.wxf) + v(m.qtf) + v(m.clf); };
    switch (f) {
    case Fee::wxf:
        // A null rate is first set to 0, so the commission becomes 0 instead of staying null.
        if (!m.wxtcbl) run(Fee::wxtcbl, Decimal());
        run(Fee::wxtcje, percentOf(v(m.wxtcbl), v(m.wxf), 2));
        chargeTotal();
        break;
    case Fee::clf:
        if (!m.cltcbl) run(Fee::cltcbl, Decimal());
        run(Fee::cltcje, percentOf(v(m.cltcbl), v(m.clf), 2));
        chargeTotal();
        break;
    case Fee::qtf:
    case Fee::smf:
        chargeTotal();
        break;
    case Fee::wxtcbl:
        run(Fee::wxtcje, percentOf(v(m.wxtcbl), v(m.wxf), 2));
        break;
    case Fee::cltcbl:
        run(Fee::cltcje, percentOf(v(m.cltcbl), v(m.clf), 2));
        break;
    case Fee::wxtcje:
    case Fee::cltcje:
    case Fee::qttcje:
        run(Fee::tchj, v(m.wxtcje) + v(m.qttcje) + v(m.cltcje));
        break;
    case Fee::tchj:
        // The total is shared anew only when it changed: shares typed since stay.
        if (value != before) shares(true);
        break;
    case Fee::sfhj:
        break;  // a typed total stays until a charge changes
    }
}

// The employee check runs before any share is written, so a refusal changes no row.
void FeeChain::shares(bool postCheck) {
    if (postCheck)
        for (const StaffRow& s : staff_)
            if (s.EmpID <= 0) throw StaffMissing{};
    Decimal sum;
    for (const StaffRow& s : staff_) sum += v(s.tcxs);
    // A zero coefficient sum leaves every share as it was instead of dividing by zero.
    if (sum.isZero()) return;
    const Decimal total = v(money_.tchj);
    // Each share is rounded on its own, so three equal coefficients on a total of 100.00 give
    // 33.33 each, summing to 99.99.
    for (StaffRow& s : staff_) s.tcje = mulDiv(v(s.tcxs), total, sum, 2);
}

}  // namespace lnjxc::service
