#pragma once
// The charges and commissions of a service ticket and the chain of
// recalculations that keeps them consistent: a charge sets its commission and
// the charge total, a rate sets its commission, a commission sets the
// commission total, and the commission total is shared among the staff by
// their coefficients. No widgets: the ticket form feeds it what is typed.
#include "data/Decimal.h"

#include <QString>
#include <optional>
#include <vector>

namespace lnjxc::service {

// A money or rate column that may be NULL.
using Amount = std::optional<Decimal>;

// One person of the ticket's service staff (a row of tService_TC).
struct StaffRow {
    qint64 AutoID = 0;   // 0 until saved
    qint64 EmpID = 0;    // 0: no employee chosen yet
    QString EmpCode, EmpName;  // shown, read from tEmployee
    Amount tcxs;         // share coefficient
    Amount tcje;         // commission share
};

// The money fields the chain touches.
enum class Fee { wxf, wxtcbl, wxtcje, clf, cltcbl, cltcje, qtf, qttcje, smf, sfhj, tchj };

struct TicketMoney {
    Amount wxf, wxtcbl, wxtcje;  // repair fee, its rate (percent) and commission
    Amount clf, cltcbl, cltcje;  // material fee, its rate and commission
    Amount qtf, qttcje;          // other charges, other commission (entered only)
    Amount smf;                  // call-out fee
    Amount sfhj, tchj;           // charge total, commission total

    Amount& at(Fee f);
    const Amount& at(Fee f) const;
    bool operator==(const TicketMoney&) const = default;
};

// Places each field keeps: rates four, money two.
int feePlaces(Fee f);
// The column of a repair item's charge kind: "材料费" clf, "其它收费" qtf, anything else wxf.
Fee feeOfChargeItem(const QString& chargeItem);

class FeeChain {
public:
    enum class Result { Done, StaffWithoutEmployee, OutOfRange };

    FeeChain(TicketMoney& money, std::vector<StaffRow>& staff) : money_(money), staff_(staff) {}

    // A field is given a new value (typed, or set by a repair item): its steps
    // run in order. On a refusal nothing changes (the change does not take).
    Result set(Fee f, Amount value);
    // Shares the commission total among the staff by coefficient, each share
    // rounded to two decimals; a coefficient sum of 0 leaves the shares. With
    // `postCheck` a staff row without an employee refuses the lot.
    Result shareCommission(bool postCheck);

    // value × rate ÷ 100 rounded once, exactly, to `places`.
    static Decimal percentOf(Decimal rate, Decimal value, int places);
    // a × b ÷ c rounded once to `places` (c ≠ 0); throws ValueOutOfRange beyond the range.
    static Decimal mulDiv(Decimal a, Decimal b, Decimal c, int places);

private:
    void run(Fee f, Amount value);
    void shares(bool postCheck);
    static Decimal v(const Amount& a) { return a.value_or(Decimal()); }
    TicketMoney& money_;
    std::vector<StaffRow>& staff_;
};

}  // namespace lnjxc::service
