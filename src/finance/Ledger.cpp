/*
 * Computes the receivable and payable ledgers from trade documents (tRKMaster) and receipts or
 * payments (tSFKMaster). movements builds one UNION query of every document's signed amount due
 * and amount received. sums groups that query per partner into an opening balance and the period's
 * totals. ledgerTotals keeps partners with any non-zero amount and adds the closing balance.
 * ledgerDetailRows writes, per partner, an opening row followed by each of the period's documents
 * with a running balance. ledgerDetail and the toRowSet overloads convert between those rows and
 * the ledger structs.
 */
#include "finance/Ledger.h"

#include "frameworks/SqlFilter.h"

#include <QHash>

namespace lnjxc::finance {

namespace {

QVariantList numbers(const std::vector<TBillType>& kinds) {
    // Each kind becomes its integer value for an IN list.
    QVariantList out;
    for (TBillType k : kinds) out << toInt(k);
    return out;
}

// The documents of a side in one row set: trade documents and receipts or
// payments, each with its partner, date, amount due and amount received
// (signed), from `from` (inclusive, null: the beginning) to `to` (exclusive).
// `columns` adds the detail's columns. The partner filter is applied inside
// each part so that one partner's ledger reads only its documents.
struct Movements {
    QString sql;
    QVariantList values;
};

Movements movements(const Dialect& d, LedgerSide side, const QDateTime& from, const QDateTime& to, const QString& partnerName,
                    bool detail) {
    // The return kinds only choose the sign in the CASE expressions below; the trade filter
    // selects the rows.
    const SqlFilter returns = SqlFilter::inList(QStringLiteral("A.BillType"), numbers(ledgerReturnKinds(side)));
    SqlFilter trade = SqlFilter::inList(QStringLiteral("A.BillType"), numbers(ledgerTradeKinds(side)));
    // Only trade documents with an SHDate count. Receipts and payments have no such condition.
    trade.andWhere(QStringLiteral("A.SHDate IS NOT NULL"));
    SqlFilter money(QStringLiteral("S.BillType = ?"), {int(ledgerMoneyKind(side))});
    // Both parts get the same date and partner conditions under their own alias. The lower bound
    // applies only when from is valid; the upper bound always applies.
    for (auto [filter, alias] : {std::pair{&trade, QStringLiteral("A")}, std::pair{&money, QStringLiteral("S")}}) {
        if (from.isValid()) filter->andWhere(alias + QStringLiteral(".dtDate >= ?"), {from});
        filter->andWhere(alias + QStringLiteral(".dtDate < ?"), {to});
        if (!partnerName.isEmpty())
            filter->andWhere(alias + QStringLiteral(".UnitID IN (SELECT AutoID FROM tUnit WHERE name = ?)"), {partnerName});
    }
    // "CASE WHEN <return kinds>": the condition's text without its leading " AND ".
    const QString isReturn = returns.sql(d).mid(5);
    Movements m;
    // With zje 200, yhe 20 and fkje 180, a sale gives due 180 and got 180. A return with the same
    // amounts gives due -180 and got -180, so returns lower both totals.
    m.sql = QStringLiteral("SELECT A.UnitID, A.dtDate, "
                           "CASE WHEN %1 THEN COALESCE(A.yhe, 0) - COALESCE(A.zje, 0) ELSE COALESCE(A.zje, 0) - COALESCE(A.yhe, 0) END AS due, "
                           "CASE WHEN %1 THEN -COALESCE(A.fkje, 0) ELSE COALESCE(A.fkje, 0) END AS got")
                .arg(isReturn);
    // src is 0 for trade rows and 1 for money rows; the detail query orders by it within a date.
    if (detail) m.sql += QStringLiteral(", A.AutoID AS BillID, A.BillNo, A.BillType, 0 AS src");
    m.sql += QStringLiteral(" FROM tRKMaster A WHERE 1=1") + trade.sql(d);
    // A receipt or payment only adds to the amount received, with its amount unsigned.
    m.sql += QStringLiteral(" UNION ALL SELECT S.UnitID, S.dtDate, 0 AS due, COALESCE(S.fkje, 0) AS got");
    if (detail) m.sql += QStringLiteral(", S.AutoID AS BillID, S.BillNo, S.BillType, 1 AS src");
    m.sql += QStringLiteral(" FROM tSFKMaster S WHERE 1=1") + money.sql(d);
    // The values follow the placeholders in order. The return values come twice because %1 appears
    // in both CASE expressions; then come the trade values, then the money values.
    m.values = returns.values() + returns.values() + trade.values() + money.values();
    return m;
}

QDateTime dayStart(const QDate& day) { return day.startOfDay(); }

// Per partner with documents up to the period's end, in code order: opening =
// everything before the period; due and received in it.
struct Sums {
    qint64 unitId = 0;
    QString code, name;
    Decimal opening, due, got;
};

std::vector<Sums> sums(Tfm_DM& dm, LedgerSide side, const LedgerFilter& f) {
    const QDateTime begin = dayStart(f.begin);
    const QDateTime end = dayStart(f.end.addDays(1));  // the period ends at the end of its last day
    // The movements run from the beginning up to the period's end; the outer sums split them at
    // the period's first day.
    const Movements m = movements(dm.dialect(), side, {}, end, f.partnerName.trimmed(), false);
    // Example: a partner whose rows before begin have due 300 and got 200, and whose period rows
    // have due 180 and got 50, gets qcje 100, bcys 180 and bcsk 50. Rows whose UnitID has no tUnit
    // row drop out of the join.
    const RowSet rs = dm.rows(QStringLiteral("SELECT U.AutoID AS UnitID, U.code AS Code, U.name AS Name, "
                                             "SUM(CASE WHEN X.dtDate < ? THEN X.due - X.got ELSE 0 END) AS qcje, "
                                             "SUM(CASE WHEN X.dtDate < ? THEN 0 ELSE X.due END) AS bcys, "
                                             "SUM(CASE WHEN X.dtDate < ? THEN 0 ELSE X.got END) AS bcsk FROM (") +
                                  m.sql + QStringLiteral(") X JOIN tUnit U ON U.AutoID = X.UnitID GROUP BY U.AutoID, U.code, U.name ORDER BY U.code, U.AutoID"),
                              QVariantList{begin, begin, begin} + m.values);
    std::vector<Sums> out;
    out.reserve(size_t(rs.size()));
    for (const Row& r : rs)
        out.push_back({r.id(QStringLiteral("UnitID")), r.text(QStringLiteral("Code")), r.text(QStringLiteral("Name")),
                       r.decimal(QStringLiteral("qcje")), r.decimal(QStringLiteral("bcys")), r.decimal(QStringLiteral("bcsk"))});
    return out;
}

QString billNameOf(int billType, bool money) {
    // A money row of any bill type other than sbFK is named as sbSK.
    if (money) return ledgerBillName(billType == int(TSFKBillType::sbFK) ? TSFKBillType::sbFK : TSFKBillType::sbSK);
    const std::optional<TBillType> k = billTypeFromInt(billType);
    // A trade bill type that billTypeFromInt does not know gets an empty name.
    return k ? ledgerBillName(*k) : QString();
}

}  // namespace

std::vector<TBillType> ledgerTradeKinds(LedgerSide side) {
    if (side == LedgerSide::Payable) return {TBillType::btCG, TBillType::btCT};
    return {TBillType::btLS, TBillType::btLT, TBillType::btPF, TBillType::btPT};
}

std::vector<TBillType> ledgerReturnKinds(LedgerSide side) {
    if (side == LedgerSide::Payable) return {TBillType::btCT};
    return {TBillType::btLT, TBillType::btPT};
}

TSFKBillType ledgerMoneyKind(LedgerSide side) { return side == LedgerSide::Payable ? TSFKBillType::sbFK : TSFKBillType::sbSK; }

std::vector<LedgerTotal> ledgerTotals(Tfm_DM& dm, LedgerSide side, const LedgerFilter& f) {
    std::vector<LedgerTotal> out;
    for (const Sums& s : sums(dm, side, f)) {
        // A partner whose opening, due and received are all zero is left out.
        if (s.opening.isZero() && s.due.isZero() && s.got.isZero()) continue;
        // The closing balance is opening + due - received: 100 + 180 - 50 = 230.
        out.push_back({s.unitId, s.code, s.name, s.opening, s.due, s.got, s.opening + s.due - s.got});
    }
    return out;
}

namespace {
const QStringList& detailColumns() {
    static const QStringList names{QStringLiteral("ID"),      QStringLiteral("UnitID"),   QStringLiteral("Code"),  QStringLiteral("Name"),
                                   QStringLiteral("dtDate"),  QStringLiteral("BillName"), QStringLiteral("BillNo"), QStringLiteral("ysje"),
                                   QStringLiteral("skje"),    QStringLiteral("ljys"),     QStringLiteral("OrdFlag"), QStringLiteral("NewLJJE"),
                                   QStringLiteral("BillID"),  QStringLiteral("ColorFlag")};
    return names;
}
// These positions must follow the order of detailColumns.
enum DetailColumn { cID, cUnitID, cCode, cName, cDate, cBillName, cBillNo, cDue, cGot, cEffect, cOrdFlag, cRunning, cBillID, cColor };
}  // namespace

RowSet ledgerDetailRows(Tfm_DM& dm, LedgerSide side, const LedgerFilter& f) {
    // Every partner with documents up to the period's end, in code order, with its opening ...
    const std::vector<Sums> partners = sums(dm, side, f);
    // ... and the period's documents of each partner, by date.
    const Movements m = movements(dm.dialect(), side, dayStart(f.begin), dayStart(f.end.addDays(1)), f.partnerName.trimmed(), true);
    // Sorting by UnitID first keeps each partner's rows contiguous, which the first/last ranges
    // below rely on. On the same date, trade rows come before money rows.
    const RowSet rs = dm.rows(QStringLiteral("SELECT X.UnitID, X.dtDate, X.due, X.got, X.BillID, X.BillNo, X.BillType, X.src FROM (") + m.sql +
                                  QStringLiteral(") X ORDER BY X.UnitID, X.dtDate, X.src, X.BillID"),
                              m.values, Fetch::Batched);
    enum { mUnit, mDate, mDue, mGot, mBill, mNo, mType, mSrc };
    QHash<qint64, std::pair<int, int>> range;  // partner -> [first, last) of its rows
    for (int i = 0; i < rs.size(); ++i) {
        const qint64 unitId = rs.integer(i, mUnit);
        auto it = range.find(unitId);
        if (it == range.end()) range.insert(unitId, {i, i + 1});
        else it->second = i + 1;
    }
    // The names of the kinds, each made once.
    QHash<qint64, QByteArray> kindNames;
    auto kindName = [&](int billType, bool money) -> const QByteArray& {
        // The key keeps a trade kind and a money kind with the same number apart: bill type 1
        // gives key 2 as trade and 3 as money.
        const qint64 key = qint64(billType) * 2 + (money ? 1 : 0);
        auto it = kindNames.find(key);
        if (it == kindNames.end()) it = kindNames.insert(key, billNameOf(billType, money).toUtf8());
        return it.value();
    };
    const QByteArray opening = ledgerOpeningName().toUtf8();

    RowSetBuilder b(detailColumns());
    qint64 id = 0;
    // Partners are walked in the code order of sums. A movement whose UnitID is not among them is
    // never written.
    for (const Sums& p : partners) {
        if (p.opening.isZero() && p.due.isZero() && p.got.isZero()) continue;
        const QByteArray code = p.code.toUtf8(), name = p.name.toUtf8();
        auto partnerCells = [&] {
            // ID numbers every output row from 1, across all partners.
            b.addInteger(cID, ++id);
            b.addInteger(cUnitID, p.unitId);
            b.addText(cCode, code.constData(), code.size());
            b.addText(cName, name.constData(), name.size());
        };
        partnerCells();
        // The opening row has no date, zero amounts, OrdFlag 0 and BillID 0; its running balance
        // is the opening.
        b.addText(cBillName, opening.constData(), opening.size());
        b.addText(cBillNo, "", 0);
        for (int c : {cDue, cGot, cEffect}) b.addMoney(c, Decimal());
        b.addInteger(cOrdFlag, 0);
        b.addMoney(cRunning, p.opening);
        b.addInteger(cBillID, 0);
        b.addInteger(cColor, 0);
        b.endRow();
        Decimal running = p.opening;
        // A partner with no documents in the period gets only its opening row.
        const auto span = range.value(p.unitId, {0, 0});
        for (int i = span.first; i < span.second; ++i) {
            partnerCells();
            b.addDateTimeOf(cDate, rs, i, mDate);
            const QByteArray& kind = kindName(int(rs.integer(i, mType)), rs.integer(i, mSrc) == 1);
            b.addText(cBillName, kind.constData(), kind.size());
            const QByteArrayView no = rs.utf8(i, mNo).trimmed();
            b.addText(cBillNo, no.data(), no.size());
            const Decimal due = rs.decimal(i, mDue), got = rs.decimal(i, mGot), effect = due - got;
            // Each document moves the running balance by due minus received. An opening of 100,
            // then a sale due 180, then a receipt of 50 give 280, then 230.
            running += effect;
            b.addMoney(cDue, due);
            b.addMoney(cGot, got);
            b.addMoney(cEffect, effect);
            b.addInteger(cOrdFlag, 1);
            b.addMoney(cRunning, running);
            b.addInteger(cBillID, rs.integer(i, mBill));
            // A negative due or received amount comes only from a return kind, and it sets
            // ColorFlag 1.
            b.addInteger(cColor, due.isNegative() || got.isNegative() ? 1 : 0);
            b.endRow();
        }
    }
    return b.finish();
}

std::vector<LedgerEntry> ledgerDetail(Tfm_DM& dm, LedgerSide side, const LedgerFilter& f) {
    const RowSet rs = ledgerDetailRows(dm, side, f);
    std::vector<LedgerEntry> out;
    out.reserve(size_t(rs.size()));
    // Each cell is read back by the same DetailColumn positions it was written under.
    for (int i = 0; i < rs.size(); ++i) {
        LedgerEntry e;
        e.ID = rs.integer(i, cID);
        e.UnitID = rs.integer(i, cUnitID);
        e.Code = rs.text(i, cCode);
        e.Name = rs.text(i, cName);
        e.dtDate = rs.at(i).dateTimeAt(cDate);
        e.BillName = rs.text(i, cBillName);
        e.BillNo = rs.text(i, cBillNo);
        e.ysje = rs.decimal(i, cDue);
        e.skje = rs.decimal(i, cGot);
        e.ljys = rs.decimal(i, cEffect);
        e.OrdFlag = int(rs.integer(i, cOrdFlag));
        e.NewLJJE = rs.decimal(i, cRunning);
        e.BillID = rs.integer(i, cBillID);
        e.ColorFlag = int(rs.integer(i, cColor));
        out.push_back(std::move(e));
    }
    return out;
}

// ---------------------------------------------------------------- row sets

namespace {
QVariant money(Decimal d) { return QVariant::fromValue(d); }
// An invalid time becomes a null that still has the QDateTime type.
QVariant when(const QDateTime& t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime)); }
}  // namespace

RowSet toRowSet(const std::vector<LedgerTotal>& rows) {
    auto cols = std::make_shared<const Columns>(
        QStringList{QStringLiteral("UnitID"), QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("qcje"), QStringLiteral("bcys"),
                    QStringLiteral("bcsk"), QStringLiteral("qmys")});
    std::vector<Row> out;
    out.reserve(rows.size());
    for (const LedgerTotal& t : rows)
        out.emplace_back(cols, std::vector<QVariant>{t.UnitID, t.Code, t.Name, money(t.qcje), money(t.bcys), money(t.bcsk), money(t.qmys)});
    return RowSet(cols, std::move(out));
}

RowSet toRowSet(const std::vector<LedgerEntry>& rows) {
    auto cols = std::make_shared<const Columns>(detailColumns());
    std::vector<Row> out;
    out.reserve(rows.size());
    for (const LedgerEntry& e : rows)
        out.emplace_back(cols, std::vector<QVariant>{e.ID, e.UnitID, e.Code, e.Name, when(e.dtDate), e.BillName, e.BillNo, money(e.ysje),
                                                     money(e.skje), money(e.ljys), e.OrdFlag, money(e.NewLJJE), e.BillID, e.ColorFlag});
    return RowSet(cols, std::move(out));
}

}  // namespace lnjxc::finance
