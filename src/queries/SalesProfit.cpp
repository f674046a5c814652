/*
 * Lists the approved lines of sale and return documents (kinds 2, 3, 12, 13) and works out their
 * profit. salesProfit filters by approval day and kind, reads each row and fills its figures with
 * profitOf, which uses marginOf for the margin. profitTotals sums a result for the footer. kKinds
 * gives each kind its short text, view right and whether it is a return.
 */
#include "queries/SalesProfit.h"

#include "data/Database.h"

#include <limits>

namespace lnjxc::ledger {

namespace {

struct ProfitKind {
    int billType;
    const char16_t* text;
    const char* viewRight;
    bool isReturn;
};
constexpr ProfitKind kKinds[] = {
    {2, u"批出", "050304", false},
    {3, u"零出", "050104", false},
    {12, u"零退", "050204", true},
    {13, u"批退", "050404", true},
};

// Linear search over the four kinds; any other type gives nullptr.
const ProfitKind* kindOf(int billType) {
    for (const ProfitKind& k : kKinds)
        if (k.billType == billType) return &k;
    return nullptr;
}

}  // namespace

// xslr × 100 / je rounded once, half away from zero, to two places (0 when je is 0).
Decimal marginOf(Decimal xslr, Decimal je) {
    if (je.isZero()) return {};
    // In hundredths of a percent: raw(xslr) × 100 × 100 / raw(je), both raws in ten-thousandths.
    __int128 a = __int128(xslr.raw()) * 10000, b = je.raw();
    // Dividing magnitudes and restoring the sign afterwards makes the remainder test round half
    // away from zero for either sign.
    const bool negative = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    __int128 q = a / b;
    if ((a % b) * 2 >= b) ++q;
    // Back to ten-thousandths; a margin beyond what a value holds is out of range.
    q *= 100;
    // Clamped to int64_t's largest value rather than wrapping.
    const int64_t raw = q > Decimal::kMaxRaw ? std::numeric_limits<int64_t>::max() : int64_t(q);
    return Decimal::fromRaw(negative ? -raw : raw);
}

ProfitFigures profitOf(Decimal sl, Decimal cbj, Decimal je) {
    ProfitFigures f;
    // E.g. sl 2, cbj 30, je 80: cbje 60, xslr 20, margin 25.00.
    f.cbje = cbj * sl;
    f.xslr = je - f.cbje;
    f.ll = marginOf(f.xslr, je);
    return f;
}

std::vector<ProfitRow> salesProfit(Tfm_DM& dm, const ProfitFilter& filter) {
    SqlFilter where;
    if (filter.begin.isValid()) where.andWhere(QStringLiteral("A.SHDate >= ?"), {filter.begin.startOfDay()});
    // The day after `end` at its start, taken as exclusive, covers the whole end day.
    if (filter.end.isValid()) where.andWhere(QStringLiteral("A.SHDate < ?"), {filter.end.addDays(1).startOfDay()});
    where += filter.where;
    // A chosen kind narrows to that one type; 0 keeps all four.
    if (filter.kind) where.andWhere(QStringLiteral("A.BillType = ?"), {filter.kind});
    else where += SqlFilter::inList(QStringLiteral("A.BillType"), {2, 3, 12, 13});

    const QString sql = QStringLiteral(
        "SELECT A.AutoID, A.BillType, A.dtDate, A.OptName, A.SHXX, A.Handler, A.Memo AS PMemo, A.SHDate, A.SHName, "
        "D.Name AS StoreName, E.Name AS UnitName, B.autoid AS LineID, B.BillNo AS LineBillNo, B.sl, B.cbj, B.dj, B.je, "
        "B.status, B.memo, C.Code AS SPCode, C.Name AS SPName, C.PY AS SPPY, C.prop, C.spdl, C.sppp, C.spxh, C.spdw, "
        "F.Name AS TypeName FROM tRKMaster A LEFT JOIN tRKDetail B ON A.BillNo = B.BillNo "
        "LEFT JOIN tProduct C ON B.spid = C.AutoID LEFT JOIN tBase D ON A.StoreID = D.AutoID "
        "LEFT JOIN tUnit E ON A.UnitID = E.AutoID LEFT JOIN tProductClass F ON C.TypeID = F.AutoID "
        "WHERE A.SHDate IS NOT NULL") + where.sql(dm.dialect()) + QStringLiteral(" ORDER BY A.dtDate, A.AutoID, B.autoid");
    std::vector<ProfitRow> out;
    for (const Row& r : dm.rows(sql, where.values())) {
        ProfitRow p;
        p.billId = r.id(QStringLiteral("AutoID"));
        p.lineId = r.id(QStringLiteral("LineID"));
        p.billType = r.integer(QStringLiteral("BillType"));
        // The line's number, not the header's, so a document without lines gives an empty one.
        p.billNo = r.text(QStringLiteral("LineBillNo"));
        p.dtDate = r.dateTime(QStringLiteral("dtDate"));
        p.shDate = r.dateTime(QStringLiteral("SHDate"));
        p.storeName = r.text(QStringLiteral("StoreName"));
        p.unitName = r.text(QStringLiteral("UnitName"));
        p.shxx = r.text(QStringLiteral("SHXX"));
        p.handler = r.text(QStringLiteral("Handler"));
        p.optName = r.text(QStringLiteral("OptName"));
        p.pmemo = r.text(QStringLiteral("PMemo"));
        p.shName = r.text(QStringLiteral("SHName"));
        p.spCode = r.text(QStringLiteral("SPCode"));
        p.spName = r.text(QStringLiteral("SPName"));
        p.spPy = r.text(QStringLiteral("SPPY"));
        p.spxh = r.text(QStringLiteral("spxh"));
        p.typeName = r.text(QStringLiteral("TypeName"));
        p.sppp = r.text(QStringLiteral("sppp"));
        p.spdw = r.text(QStringLiteral("spdw"));
        p.spdl = r.text(QStringLiteral("spdl"));
        p.prop = r.text(QStringLiteral("prop"));
        p.status = r.text(QStringLiteral("status"));
        p.memo = r.text(QStringLiteral("memo"));
        p.sl = r.decimal(QStringLiteral("sl"));
        p.cbj = r.decimal(QStringLiteral("cbj"));
        p.dj = r.decimal(QStringLiteral("dj"));
        p.je = r.decimal(QStringLiteral("je"));
        p.figures = profitOf(p.sl, p.cbj, p.je);
        out.push_back(std::move(p));
    }
    return out;
}

ProfitTotals profitTotals(const std::vector<ProfitRow>& rows, bool kindChosen) {
    ProfitTotals t;
    for (const ProfitRow& r : rows) {
        // Every row counts, whatever its kind.
        ++t.count;
        const ProfitKind* k = kindOf(r.billType);
        // Returns subtract only over mixed kinds: a 零出 line of je 100 and a 零退 line of je 30 total
        // 70; with one kind chosen each value adds as is.
        const bool negate = !kindChosen && k && k->isReturn;
        auto add = [negate](Decimal& sum, Decimal v) { sum += negate ? -v : v; };
        add(t.sl, r.sl);
        add(t.cbje, r.figures.cbje);
        add(t.je, r.je);
        add(t.xslr, r.figures.xslr);
    }
    return t;
}

QString profitViewRight(int billType) {
    const ProfitKind* k = kindOf(billType);
    // Types outside kKinds get an empty right.
    return k ? QString::fromLatin1(k->viewRight) : QString();
}

QString profitKindText(int billType) {
    const ProfitKind* k = kindOf(billType);
    return k ? QString::fromUtf16(k->text) : QString();
}

}  // namespace lnjxc::ledger
