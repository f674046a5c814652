// The stock ledgers over the balances and the movement record of the stock
// procedures.
#include "queries/StockLedger.h"

#include "data/Database.h"
#include "data/Rights.h"
#include "queries/LedgerNames.h"
#include "stock/BillKinds.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace lnjxc::ledger {

namespace {

// The dictionary kind of stores in tBase.
constexpr int kStoreKind = 1;
// The movement class of a transfer's receiving side in the summary.
constexpr int kTransferIn = 104;

using KeyTuple = std::tuple<qint64, qint64, QString>;
KeyTuple tupleOf(const LedgerKey& k) { return {k.store, k.spid, k.status}; }

QDateTime periodEnd(const LedgerFilter& f) { return f.end.addDays(1).startOfDay(); }

// " AND <alias>.StoreID IN (?, ...)" for a filter's stores (none: no condition).
SqlFilter storeCondition(const std::optional<QVariantList>& stores, const QString& store) {
    if (!stores) return {};
    if (stores->isEmpty()) return SqlFilter(QStringLiteral("1 = 0"), {});
    return SqlFilter::inList(store, *stores);
}

// " AND <alias>.StoreID = ? AND ..." for the filter's stores and key.
// `statusValues`: the values the status expression binds itself.
SqlFilter keyCondition(const LedgerFilter& f, const QString& store, const QString& spid, const QString& status,
                       QVariantList statusValues = {}) {
    SqlFilter out = storeCondition(f.stores, store);
    if (f.key) {
        out.andWhere(store + QStringLiteral(" = ?"), {f.key->store});
        out.andWhere(spid + QStringLiteral(" = ?"), {f.key->spid});
        statusValues.append(f.key->status);
        out.andWhere(status + QStringLiteral(" = ?"), statusValues);
    }
    return out;
}

// The day of a document date as yyyy-MM-dd: the stored text's first ten
// characters (SQLite), or the day of the timestamp (PostgreSQL), read
// without turning every row through the local time zone.
QString dayText(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString().left(10);
}

// The movements of stock dated from the period's first day on (one value:
// that day), with their store C and goods D when the filter names them. The
// engines are told where to start: at the documents of the period by date,
// or at the movements of the filter's key.
QString movesFrom(const LedgerFilter& f) {
    QString from = f.key ? QStringLiteral(" FROM tStockMove M CROSS JOIN tRKMaster A") : QStringLiteral(" FROM tRKMaster A CROSS JOIN tStockMove M");
    if (!f.where.isEmpty()) from += QStringLiteral(" JOIN tBase C ON C.AutoID = M.StoreID JOIN tProduct D ON D.AutoID = M.SPID");
    return from + QStringLiteral(" WHERE M.BillID = A.AutoID AND M.StoreID IS NOT NULL AND A.dtDate >= ?");
}

// The condition of a consumption line as a stock key holds it (an empty one is sound).
QString lineStatus() { return QStringLiteral("CASE WHEN B.status IS NULL OR B.status = '' THEN ? ELSE B.status END"); }

// The consumption lines (kind 7) of approved documents dated in the period,
// with the balance of their key as S when `balance` (one more value first:
// the condition of an empty one).
QString consumptionFrom(bool balance) {
    return QStringLiteral(
               " FROM tRKMaster A JOIN tRKDetail B ON B.BillNo = A.BillNo JOIN tBase C ON C.AutoID = A.StoreID "
               "JOIN tProduct D ON D.AutoID = B.spid LEFT JOIN tProductClass F ON F.AutoID = D.TypeID") +
           (balance ? QStringLiteral(" LEFT JOIN tStoreBalance S ON S.StoreID = A.StoreID AND S.SPID = B.spid AND S.Status = ") + lineStatus()
                    : QString()) +
           QStringLiteral(" WHERE A.BillType = ? AND A.SHDate IS NOT NULL AND A.dtDate >= ? AND A.dtDate < ?");
}

// The filter's key on consumption lines. The documents are found by kind and
// date and their lines by number; the store and the goods are compared as
// values, so that no engine reads every document of the store or every line
// of the goods instead.
SqlFilter lineKeyCondition(const LedgerFilter& f) {
    return keyCondition(f, QStringLiteral("(A.StoreID + 0)"), QStringLiteral("(B.spid + 0)"), lineStatus(), {statusSound()});
}

QVariantList consumptionValues(const LedgerFilter& f) { return {toInt(TBillType::btHY), f.begin.startOfDay(), periodEnd(f)}; }

// The balances (sl, je) with their keys' names, under `where` over S, C and D.
QString balancesWithNames(const Dialect& d, const SqlFilter& where) {
    return QStringLiteral("SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je, ") + nameColumns() +
           QStringLiteral(" FROM tStoreBalance S JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID "
                          "LEFT JOIN tProductClass F ON F.AutoID = D.TypeID WHERE 1=1") +
           where.sql(d);
}

// A statement with its values.
struct Bound {
    QString sql;
    QVariantList values;
};

// Every movement of the detail's keys from the period's first day on, with
// the key's balance (bsl, bje) and names, in order of key and document.
// A filter's key is read from its own movements first (the index by key and
// document): only those of documents numbered from the lowest number among
// the documents dated from the period's first day on, fenced off before the
// date itself is applied, so no engine starts at the documents of the period.
Bound detailMoves(const Dialect& d, const LedgerFilter& f) {
    auto figures = [](const QString& date) -> QString {
        return QStringLiteral("CASE WHEN %1 < ? THEN 1 ELSE 0 END AS inPeriod, S.sl AS bsl, S.je AS bje, ").arg(date) + nameColumns();
    };
    const QString names = QStringLiteral(
        " JOIN tBase C ON C.AutoID = M.StoreID JOIN tProduct D ON D.AutoID = M.SPID LEFT JOIN tProductClass F ON F.AutoID = D.TypeID"
        " LEFT JOIN tStoreBalance S ON S.StoreID = M.StoreID AND S.SPID = M.SPID AND S.Status = M.Status");
    const SqlFilter key = keyCondition(f, QStringLiteral("M.StoreID"), QStringLiteral("M.SPID"), QStringLiteral("M.Status"));
    if (f.key) {
        return {QStringLiteral(
                    "WITH K AS MATERIALIZED (SELECT M.StoreID, M.SPID, M.Status, M.Seq, M.sl, M.je, A.AutoID AS BillID, A.BillNo, "
                    "A.BillType, A.dtDate FROM tStockMove M JOIN tRKMaster A ON A.AutoID = M.BillID WHERE 1=1") +
                    key.sql(d) +
                    QStringLiteral(" AND M.BillID >= (SELECT MIN(H.AutoID + 0) FROM tRKMaster H WHERE H.dtDate >= ?)) "
                                   "SELECT M.StoreID, M.SPID, M.Status, M.sl, M.je, M.BillID, M.BillNo, M.BillType, M.dtDate, ") +
                    figures(QStringLiteral("M.dtDate")) + QStringLiteral(" FROM K M") + names + QStringLiteral(" WHERE M.dtDate >= ?") +
                    f.where.sql(d) + QStringLiteral(" ORDER BY M.dtDate, M.BillID, M.Seq"),
                key.values() + QVariantList{f.begin.startOfDay(), periodEnd(f), f.begin.startOfDay()} + f.where.values()};
    }
    // The stores on the movements' own column (their key index), the rest of
    // the filter over the names.
    const SqlFilter where = key + f.where;
    return {QStringLiteral("SELECT M.StoreID, M.SPID, M.Status, M.sl, M.je, A.AutoID AS BillID, A.BillNo, A.BillType, A.dtDate, ") +
                figures(QStringLiteral("A.dtDate")) + QStringLiteral(" FROM tRKMaster A CROSS JOIN tStockMove M") + names +
                QStringLiteral(" WHERE M.BillID = A.AutoID AND M.StoreID IS NOT NULL AND A.dtDate >= ?") + where.sql(d) +
                QStringLiteral(" ORDER BY M.StoreID, M.SPID, M.Status, A.dtDate, A.AutoID, M.Seq"),
            QVariantList{periodEnd(f), f.begin.startOfDay()} + where.values()};
}

}  // namespace

QVariantList storesNamed(Tfm_DM& dm, const QString& typed) {
    // Every row of the store table the name matches, as the join on the
    // movement's store would find it.
    const SqlFilter named = SqlFilter::containsLiteral({QStringLiteral("C.Name")}, typed.trimmed());
    QVariantList out;
    for (const Row& r : dm.rows(QStringLiteral("SELECT C.AutoID FROM tBase C WHERE 1=1") + named.sql(dm.dialect()) +
                                    QStringLiteral(" ORDER BY C.AutoID"),
                                named.values()))
        out << r.id(QStringLiteral("AutoID"));
    return out;
}

// ---------------------------------------------------------------- detail

std::vector<DetailRow> movementDetail(Tfm_DM& dm, const LedgerFilter& f) {
    const WidePageCache wide(dm);
    const Dialect& d = dm.dialect();
    struct Group {
        KeyNames names;
        Figures balance;
        Figures since;  // every movement dated from the period's first day on
        std::vector<DetailRow> moves;
        bool inPeriod = false;
    };
    NameBook book;
    std::vector<Group> groups;
    std::map<KeyTuple, size_t> groupOf;
    auto groupAt = [&](const RowSet& rs, const NameBook::Positions& at, int r, int bsl, int bje) -> Group& {
        const LedgerKey key = book.key(rs, at, r);
        if (!groups.empty()) {
            const LedgerKey& last = groups.back().names.key;
            if (last.store == key.store && last.spid == key.spid && last.status == key.status) return groups.back();
        }
        const auto [it, added] = groupOf.try_emplace(tupleOf(key), groups.size());
        if (!added) return groups[it->second];
        Group& g = groups.emplace_back();
        g.names = book.names(rs, at, r);
        g.balance = {rs.decimal(r, bsl), rs.decimal(r, bje)};
        return g;
    };
    auto document = [](const RowSet& rs, int r, int billId, int billNo, int dtDate) {
        DetailRow row;
        row.billId = rs.integer(r, billId);
        row.billNo = rs.text(r, billNo);
        row.dtDate = dayText(rs.value(r, dtDate));
        return row;
    };

    // Every movement from the first day on: those in the period are listed,
    // all of them are taken back from the balance for the opening.
    {
        const Bound moves = detailMoves(d, f);
        const RowSet rs = dm.rows(moves.sql, moves.values);
        const Columns& c = *rs.columns();
        const NameBook::Positions at(&c);
        const int sl = c.indexOf(QStringLiteral("sl")), je = c.indexOf(QStringLiteral("je")), bsl = c.indexOf(QStringLiteral("bsl")),
                  bje = c.indexOf(QStringLiteral("bje")), inPeriod = c.indexOf(QStringLiteral("inPeriod")),
                  billId = c.indexOf(QStringLiteral("BillID")), billNo = c.indexOf(QStringLiteral("BillNo")),
                  billType = c.indexOf(QStringLiteral("BillType")), dtDate = c.indexOf(QStringLiteral("dtDate"));
        for (int r = 0; r < rs.size(); ++r) {
            Group& g = groupAt(rs, at, r, bsl, bje);
            const Decimal q = rs.decimal(r, sl), v = rs.decimal(r, je);
            g.since.sl += q;
            g.since.je += v;
            if (rs.integer(r, inPeriod) == 0 || (q.isZero() && v.isZero())) continue;
            g.inPeriod = true;
            DetailRow row = document(rs, r, billId, billNo, dtDate);
            row.billType = int(rs.integer(r, billType));
            row.sl = q;
            row.je = v;
            g.moves.push_back(std::move(row));
        }
    }

    // Consumption moves no stock; its rows are listed with zero figures so
    // that its documents can be opened from the ledger.
    {
        const SqlFilter lineWhere = f.where + lineKeyCondition(f);
        const QString consumed = QStringLiteral("SELECT DISTINCT A.StoreID, B.spid AS SPID, ") + lineStatus() +
                                 QStringLiteral(" AS Status, A.AutoID AS BillID, A.BillNo, A.BillType, A.dtDate, S.sl AS bsl, S.je AS bje, ") +
                                 nameColumns() + consumptionFrom(true) + lineWhere.sql(d) + QStringLiteral(" ORDER BY A.dtDate, A.AutoID");
        const RowSet rs = dm.rows(consumed, QVariantList{statusSound(), statusSound()} + consumptionValues(f) + lineWhere.values());
        const Columns& c = *rs.columns();
        const NameBook::Positions at(&c);
        const int bsl = c.indexOf(QStringLiteral("bsl")), bje = c.indexOf(QStringLiteral("bje")), billId = c.indexOf(QStringLiteral("BillID")),
                  billNo = c.indexOf(QStringLiteral("BillNo")), dtDate = c.indexOf(QStringLiteral("dtDate"));
        for (int r = 0; r < rs.size(); ++r) {
            Group& g = groupAt(rs, at, r, bsl, bje);
            g.inPeriod = true;
            DetailRow row = document(rs, r, billId, billNo, dtDate);
            row.billType = toInt(TBillType::btHY);
            const auto pos = std::upper_bound(g.moves.begin(), g.moves.end(), row, [](const DetailRow& a, const DetailRow& b) {
                return std::tie(a.dtDate, a.billId) < std::tie(b.dtDate, b.billId);
            });
            g.moves.insert(pos, std::move(row));
        }
    }

    // The filter's key is listed whenever it holds a balance, moved or not.
    if (f.key && groups.empty()) {
        const SqlFilter where = f.where + keyCondition(f, QStringLiteral("S.StoreID"), QStringLiteral("S.SPID"), QStringLiteral("S.Status"));
        const RowSet rs = dm.rows(balancesWithNames(d, where), where.values());
        const NameBook::Positions at(rs.columns().get());
        for (int r = 0; r < rs.size(); ++r) groupAt(rs, at, r, rs.columns()->indexOf(QStringLiteral("sl")), rs.columns()->indexOf(QStringLiteral("je")));
    }
    if (f.key)
        for (Group& g : groups) g.inPeriod = true;

    std::vector<Group*> listed;
    for (Group& g : groups)
        if (g.inPeriod) listed.push_back(&g);
    book.sort(listed, [](const Group* g) -> const KeyNames& { return g->names; });

    // The captions of the kinds, made once.
    std::map<int, QString> captions;
    auto caption = [&](const DetailRow& m) -> QString {
        if (m.billType == toInt(TBillType::btDB))
            return m.sl.isNegative() || (m.sl.isZero() && m.je.isNegative()) ? QStringLiteral("库存调拨单(调出)") : QStringLiteral("库存调拨单(调入)");
        auto [it, added] = captions.try_emplace(m.billType);
        if (added) {
            const std::optional<TBillType> kind = billTypeFromInt(m.billType);
            it->second = kind ? billCaption(*kind) : QString();
        }
        return it->second;
    };

    std::vector<DetailRow> out;
    size_t count = 0;
    for (const Group* g : listed) count += g->moves.size() + 2;
    out.reserve(count);
    for (Group* g : listed) {
        DetailRow opening;
        opening.names = g->names;
        opening.rowKind = DetailRowKind::Opening;
        opening.billName = QStringLiteral("上期结存");
        opening.sl = g->balance.sl - g->since.sl;
        opening.je = g->balance.je - g->since.je;
        Figures closing{opening.sl, opening.je};
        out.push_back(std::move(opening));
        for (DetailRow& m : g->moves) {
            m.names = g->names;
            m.billName = caption(m);
            closing.sl += m.sl;
            closing.je += m.je;
            out.push_back(std::move(m));
        }
        DetailRow last;
        last.names = g->names;
        last.rowKind = DetailRowKind::Closing;
        last.billName = QStringLiteral("本期结存");
        last.sl = closing.sl;
        last.je = closing.je;
        out.push_back(std::move(last));
    }
    return out;
}

// ---------------------------------------------------------------- summary

namespace {

constexpr const char* kPrefixes[kColumns] = {"qc", "cg", "ct", "ls", "lt", "pf", "pt", "ly", "hy",
                                             "th", "rj", "rk", "ck", "dc", "dr", "yk", "tj", "qm"};

// The movement class (a kind, or the receiving side of a transfer) of each
// column that movements fill, and the direction it counts in.
struct Movement {
    Col col;
    int cls;
    int sign;
};
constexpr Movement kMovements[] = {
    {Col::cg, 1, 1},  {Col::ct, 11, -1}, {Col::ls, 3, -1},  {Col::lt, 12, 1},  {Col::pf, 2, -1},
    {Col::pt, 13, 1}, {Col::ly, 6, -1},  {Col::th, 8, 1},   {Col::rj, 16, 1},  {Col::rk, 9, 1},
    {Col::ck, 10, -1}, {Col::dc, 4, -1}, {Col::dr, kTransferIn, 1}, {Col::yk, 14, 1}, {Col::tj, 15, 1},
};

}  // namespace

QString prefix(Col c) { return QString::fromLatin1(kPrefixes[int(c)]); }

std::optional<Decimal> SummaryRow::qmjj() const {
    const Figures& q = at(Col::qm);
    if (q.sl.isZero()) return std::nullopt;
    return (q.je / q.sl).rounded(2);
}

namespace {

// The first day of the period's month, and that month as the month table numbers it (yyyymm).
QDate monthStart(const LedgerFilter& f) { return QDate(f.begin.year(), f.begin.month(), 1); }
int monthNumber(const QDate& d) { return d.year() * 100 + d.month(); }

// Per key under the filter that had moved by the period's end, with its
// names: its stock at the end of the month before the period's (sl, je). A
// key that has not moved since before that month holds it still; for the
// others it is their nearest month end before it, one step down the month
// table's key (NULL when the key had not moved by then). Keys that hold
// nothing and did not move since are left out.
Bound summaryOpenings(const Dialect& d, const LedgerFilter& f) {
    const SqlFilter where = f.where + keyCondition(f, QStringLiteral("S.StoreID"), QStringLiteral("S.SPID"), QStringLiteral("S.Status"));
    const QString from = QStringLiteral(
        " FROM tStoreBalance S JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID "
        "LEFT JOIN tProductClass F ON F.AutoID = D.TypeID");
    const QString nearest = QStringLiteral(
        " FROM tStockMonth U WHERE U.StoreID = S.StoreID AND U.SPID = S.SPID AND U.Status = S.Status AND U.Month < ? "
        "ORDER BY U.Month DESC LIMIT 1");
    const QString moved = QStringLiteral(" WHERE S.FirstMonth <= ? AND (S.LastMonth >= ? OR S.sl <> 0 OR S.je <> 0)");
    const int month = monthNumber(monthStart(f)), last = monthNumber(f.end);
    if (d.isPostgres())
        return {QStringLiteral("SELECT S.StoreID, S.SPID, S.Status, CASE WHEN S.LastMonth < ? THEN S.sl ELSE T.sl END AS sl, "
                               "CASE WHEN S.LastMonth < ? THEN S.je ELSE T.je END AS je, ") +
                    nameColumns() + from + QStringLiteral(" LEFT JOIN LATERAL (SELECT U.sl, U.je") +
                    QString(nearest).replace(QStringLiteral(" WHERE "), QStringLiteral(" WHERE S.LastMonth >= ? AND ")) +
                    QStringLiteral(") T ON TRUE") + moved + where.sql(d),
                QVariantList{month, month, month, month, last, month} + where.values()};
    return {QStringLiteral("SELECT S.StoreID, S.SPID, S.Status, CASE WHEN S.LastMonth < ? THEN S.sl ELSE (SELECT U.sl") + nearest +
                QStringLiteral(") END AS sl, CASE WHEN S.LastMonth < ? THEN S.je ELSE (SELECT U.je") + nearest +
                QStringLiteral(") END AS je, ") + nameColumns() + from + moved + where.sql(d),
            QVariantList{month, month, month, month, last, month} + where.values()};
}

// The movements from the first day of the period's month to the period's
// end, per key and class: 0 for those before the period (they belong to the
// opening), the kind or the receiving side of a transfer for those in it.
Bound summaryMoves(const Dialect& d, const LedgerFilter& f) {
    const SqlFilter where = f.where + keyCondition(f, QStringLiteral("M.StoreID"), QStringLiteral("M.SPID"), QStringLiteral("M.Status"));
    return {QStringLiteral("SELECT X.StoreID, X.SPID, X.Status, X.cls, SUM(X.sl) AS sl, SUM(X.je) AS je FROM (SELECT M.StoreID, M.SPID, "
                           "M.Status, M.sl, M.je, CASE WHEN A.dtDate < ? THEN 0 WHEN A.BillType = 4 AND M.StoreID <> A.StoreID THEN %1 "
                           "ELSE A.BillType END AS cls")
                    .arg(kTransferIn) +
                movesFrom(f) + QStringLiteral(" AND A.dtDate < ?") + where.sql(d) + QStringLiteral(") X GROUP BY X.StoreID, X.SPID, X.Status, X.cls"),
            QVariantList{f.begin.startOfDay(), monthStart(f).startOfDay(), periodEnd(f)} + where.values()};
}

// The value consumed from requisitions in the period per key, with the key's names.
Bound summaryConsumption(const Dialect& d, const LedgerFilter& f) {
    const SqlFilter lineWhere = f.where + lineKeyCondition(f);
    return {QStringLiteral("SELECT Z.StoreID, Z.SPID, Z.Status, SUM(Z.sl) AS sl, SUM(Z.je) AS je, MIN(Z.StoreCode) AS StoreCode, "
                           "MIN(Z.StoreName) AS StoreName, MIN(Z.Code) AS Code, MIN(Z.Name) AS Name, MIN(Z.PY) AS PY, MIN(Z.prop) AS prop, "
                           "MIN(Z.spdl) AS spdl, MIN(Z.sppp) AS sppp, MIN(Z.spxh) AS spxh, MIN(Z.spdw) AS spdw, MIN(Z.TypeName) AS TypeName "
                           "FROM (SELECT A.StoreID, B.spid AS SPID, ") +
                lineStatus() + QStringLiteral(" AS Status, B.sl, ") + d.mul(QStringLiteral("B.sl"), QStringLiteral("COALESCE(B.cbj, 0)")) +
                QStringLiteral(" AS je, ") + nameColumns() + consumptionFrom(false) + lineWhere.sql(d) +
                QStringLiteral(") Z GROUP BY Z.StoreID, Z.SPID, Z.Status"),
            QVariantList{statusSound()} + consumptionValues(f) + lineWhere.values()};
}

}  // namespace

std::vector<LedgerStatement> summaryStatements(const Dialect& d, const LedgerFilter& f) {
    std::vector<LedgerStatement> out;
    for (const Bound& b : {summaryOpenings(d, f), summaryMoves(d, f), summaryConsumption(d, f)}) out.push_back({b.sql, b.values});
    return out;
}

KeyNames NameTable::keyNames(const LedgerKey& key, int store, int goodsAt) const {
    KeyNames n;
    n.key = key;
    const StoreNames& s = stores[size_t(store)];
    n.storeCode = s.text(0);
    n.storeName = s.text(1);
    const GoodsNames& g = goods[size_t(goodsAt)];
    QString* fields[] = {&n.code, &n.name, &n.py, &n.prop, &n.spdl, &n.sppp, &n.spxh, &n.spdw, &n.typeName};
    for (int i = 0; i < GoodsNames::kCount; ++i) *fields[i] = g.text(i);
    return n;
}

Summary movementSummary(Tfm_DM& dm, const LedgerFilter& f) {
    const WidePageCache wide(dm);
    const Dialect& d = dm.dialect();
    NameBook book;
    using KeyId = NameBook::KeyId;

    // One entry per key, with the row that names it; the columns of the keys
    // that moved in the period apart (most keys of a large stock did not).
    struct Entry {
        KeyId id;
        const RowSet* named = nullptr;
        int row = -1;
        int moved = -1;  // into byClass
        Figures opening, consumed;
    };
    using ClassFigures = std::array<Figures, std::size(kMovements)>;
    std::vector<Entry, LargeBlockAllocator<Entry>> entries;
    std::vector<ClassFigures, LargeBlockAllocator<ClassFigures>> byClass;
    // The keys of the openings, sorted, for look-ups by binary search (a hash
    // table of hundreds of thousands of nodes costs more to build than it
    // saves); keys that only consumption names go into a small table.
    using Slot = std::pair<std::tuple<qint64, qint64, int>, size_t>;
    std::vector<Slot, LargeBlockAllocator<Slot>> sortedKeys;
    std::unordered_map<KeyId, size_t, NameBook::KeyIdHash> consumedOnly;
    auto tupleOf = [](const KeyId& k) { return std::tuple(k.store, k.spid, k.status); };
    auto entryOf = [&](const KeyId& k) -> std::optional<size_t> {
        const auto t = tupleOf(k);
        const auto it = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), t, [](const Slot& s, const auto& v) { return s.first < v; });
        if (it != sortedKeys.end() && it->first == t) return it->second;
        if (const auto c = consumedOnly.find(k); c != consumedOnly.end()) return c->second;
        return std::nullopt;
    };

    // Every key under the filter with its month-end opening and names.
    const Bound openings = summaryOpenings(d, f);
    const RowSet keys = dm.rows(openings.sql, openings.values, Fetch::Batched);
    const NameBook::Positions keyAt(keys.columns().get());
    {
        const int sl = keys.columns()->indexOf(QStringLiteral("sl")), je = keys.columns()->indexOf(QStringLiteral("je"));
        entries.reserve(size_t(keys.size()));
        sortedKeys.reserve(size_t(keys.size()));
        for (int r = 0; r < keys.size(); ++r) {
            Entry& e = entries.emplace_back();
            e.id = book.keyId(keys, keyAt, r);
            e.named = &keys;
            e.row = r;
            e.opening = {keys.decimal(r, sl), keys.decimal(r, je)};
            sortedKeys.emplace_back(tupleOf(e.id), entries.size() - 1);
        }
        std::sort(sortedKeys.begin(), sortedKeys.end());
    }

    // The movements of the period's month to its end: before the period onto
    // the opening, in it into the column of their class.
    {
        std::array<int, kTransferIn + 1> columnOf;
        columnOf.fill(-1);
        for (size_t i = 0; i < std::size(kMovements); ++i) columnOf[size_t(kMovements[i].cls)] = int(i);
        const Bound moves = summaryMoves(d, f);
        const RowSet rs = dm.rows(moves.sql, moves.values);
        const Columns& c = *rs.columns();
        const NameBook::Positions at(&c);
        const int cls = c.indexOf(QStringLiteral("cls")), sl = c.indexOf(QStringLiteral("sl")), je = c.indexOf(QStringLiteral("je"));
        for (int r = 0; r < rs.size(); ++r) {
            const std::optional<size_t> found = entryOf(book.keyId(rs, at, r));
            // Every key that ever moved has its balance row.
            if (!found) throw DbError(QStringLiteral("a stock movement without its balance row"), moves.sql);
            Entry& e = entries[*found];
            const Figures v{rs.decimal(r, sl), rs.decimal(r, je)};
            const qint64 k = rs.integer(r, cls);
            Figures* into = nullptr;
            if (k == 0) {
                into = &e.opening;
            } else {
                const int column = k > 0 && k < qint64(columnOf.size()) ? columnOf[size_t(k)] : -1;
                if (column < 0) continue;
                if (e.moved < 0) {
                    e.moved = int(byClass.size());
                    byClass.emplace_back();
                }
                into = &byClass[size_t(e.moved)][size_t(column)];
            }
            into->sl += v.sl;
            into->je += v.je;
        }
    }

    // The value consumed from requisitions, beside the stock; a key may have
    // consumption without ever having held stock.
    const Bound consumption = summaryConsumption(d, f);
    const RowSet consumed = dm.rows(consumption.sql, consumption.values);
    {
        const NameBook::Positions at(consumed.columns().get());
        const int sl = consumed.columns()->indexOf(QStringLiteral("sl")), je = consumed.columns()->indexOf(QStringLiteral("je"));
        for (int r = 0; r < consumed.size(); ++r) {
            const KeyId id = book.keyId(consumed, at, r);
            std::optional<size_t> found = entryOf(id);
            if (!found) {
                Entry& added = entries.emplace_back();
                added.id = id;
                added.named = &consumed;
                added.row = r;
                found = entries.size() - 1;
                consumedOnly.emplace(id, *found);
            }
            Entry& e = entries[*found];
            e.consumed.sl += consumed.decimal(r, sl);
            e.consumed.je += consumed.decimal(r, je);
        }
    }

    // The keys with anything to show, named and in the ledgers' order.
    const NameBook::Positions consumedAt(consumed.columns().get());
    std::vector<std::pair<size_t, NameBook::Places>> listed;
    std::vector<size_t> shown;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.opening.isZero() || !e.consumed.isZero() ||
            (e.moved >= 0 && std::any_of(byClass[size_t(e.moved)].begin(), byClass[size_t(e.moved)].end(),
                                         [](const Figures& x) { return !x.isZero(); })))
            shown.push_back(i);
    }
    book.reserve(shown.size());
    listed.reserve(shown.size());
    for (size_t i : shown) listed.emplace_back(i, book.add(*entries[i].named, entries[i].named == &keys ? keyAt : consumedAt, entries[i].row));
    const NameBook::Order order = book.order();
    std::vector<std::pair<std::array<int, 3>, size_t>> sorted;
    sorted.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) sorted.emplace_back(order.of(listed[i].second, entries[listed[i].first].id.status), i);
    std::sort(sorted.begin(), sorted.end());

    Summary out;
    out.rows.reserve(sorted.size());
    for (const auto& [place, i] : sorted) {
        const Entry& e = entries[listed[i].first];
        SummaryRow& s = out.rows.emplace_back();
        s.key = {e.id.store, e.id.spid, book.status(e.id.status)};
        s.store = listed[i].second.store;
        s.goods = listed[i].second.goods;
        s.at(Col::hy) = e.consumed;
        s.at(Col::qc) = e.opening;
        Figures closing = e.opening;
        if (e.moved >= 0) {
            for (size_t c = 0; c < std::size(kMovements); ++c) {
                const Figures& v = byClass[size_t(e.moved)][c];
                closing.sl += v.sl;
                closing.je += v.je;
                s.at(kMovements[c].col) = kMovements[c].sign > 0 ? v : Figures{-v.sl, -v.je};
            }
        }
        s.at(Col::qm) = closing;
    }
    out.names = book.table();
    return out;
}

// ---------------------------------------------------------------- distribution

int Distribution::textColumns() const {
    return int(std::count_if(columns.begin(), columns.end(), [](const DistributionColumn& c) { return c.role == ColumnRole::Text; }));
}

Distribution stockDistribution(Tfm_DM& dm, const QString& condition, const QString& storeText, const SqlFilter& where) {
    const Dialect& d = dm.dialect();
    Distribution out;
    std::set<QString> used;
    auto add = [&](QString name, const QString& alternative, ColumnRole role) {
        if (used.count(name.toLower())) name = alternative;
        for (int n = 2; used.count(name.toLower()); ++n) name = alternative + QString::number(n);
        used.insert(name.toLower());
        out.columns.push_back({name, role});
    };
    const QStringList texts = {QStringLiteral("物品编码"), QStringLiteral("物品名称"), QStringLiteral("助记码"), QStringLiteral("规格型号"),
                               QStringLiteral("所属分类"), QStringLiteral("品牌"), QStringLiteral("单位"), QStringLiteral("物品状态")};
    for (const QString& t : texts) add(t, t, ColumnRole::Text);

    // The store columns, rebuilt from the stores on every call.
    const SqlFilter storeWhere = SqlFilter(QStringLiteral("C.ccode = ?"), {kStoreKind}) + SqlFilter::contains(QStringLiteral("C.Name"), storeText.trimmed());
    std::map<qint64, size_t> storeIndex;
    for (const Row& r : dm.rows(QStringLiteral("SELECT C.AutoID, C.Code, C.Name FROM tBase C WHERE 1=1") + storeWhere.sql(d) +
                                    QStringLiteral(" ORDER BY C.Code, C.AutoID"),
                                storeWhere.values())) {
        const QString name = r.text(QStringLiteral("Name")), code = r.text(QStringLiteral("Code"));
        const QString alt = name + QLatin1Char('(') + code + QLatin1Char(')');
        storeIndex[r.id(QStringLiteral("AutoID"))] = out.storeIds.size();
        out.storeIds.push_back(r.id(QStringLiteral("AutoID")));
        add(name + QStringLiteral("数量"), alt + QStringLiteral("数量"), ColumnRole::Quantity);
        add(name + QStringLiteral("金额"), alt + QStringLiteral("金额"), ColumnRole::Amount);
    }
    add(QStringLiteral("合计数量"), QStringLiteral("合计数量"), ColumnRole::Quantity);
    add(QStringLiteral("合计金额"), QStringLiteral("合计金额"), ColumnRole::Amount);

    // The balances of those stores, named on the balances' own key column.
    QVariantList stores;
    for (qint64 id : out.storeIds) stores << id;
    SqlFilter balanceWhere = storeCondition(stores, QStringLiteral("S.StoreID")) + where;
    if (!condition.trimmed().isEmpty()) balanceWhere.andWhere(QStringLiteral("S.Status = ?"), {condition.trimmed()});
    const QString sql = QStringLiteral(
        "SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je, D.Code, D.Name, D.PY, D.spxh, F.Name AS TypeName, D.sppp, D.spdw "
        "FROM tStoreBalance S JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID "
        "LEFT JOIN tProductClass F ON F.AutoID = D.TypeID WHERE (S.sl <> 0 OR S.je <> 0)") + balanceWhere.sql(d) +
        QStringLiteral(" ORDER BY S.SPID, S.Status");
    std::vector<std::pair<qint64, QString>> order;
    for (const Row& r : dm.rows(sql, balanceWhere.values())) {
        const qint64 spid = r.id(QStringLiteral("SPID"));
        const QString status = r.text(QStringLiteral("Status"));
        if (order.empty() || order.back() != std::make_pair(spid, status)) {
            order.emplace_back(spid, status);
            DistributionRow row;
            for (const char* c : {"Code", "Name", "PY", "spxh", "TypeName", "sppp", "spdw"}) row.texts << r.text(QString::fromLatin1(c));
            row.texts << status;
            row.stores.resize(out.storeIds.size());
            out.rows.push_back(std::move(row));
        }
        DistributionRow& row = out.rows.back();
        const auto at = storeIndex.find(r.id(QStringLiteral("StoreID")));
        if (at == storeIndex.end()) continue;
        const Figures v{r.decimal(QStringLiteral("sl")), r.decimal(QStringLiteral("je"))};
        row.stores[at->second].sl += v.sl;
        row.stores[at->second].je += v.je;
        row.total.sl += v.sl;
        row.total.je += v.je;
    }
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const DistributionRow& a, const DistributionRow& b) {
        if (int c = a.texts[0].compare(b.texts[0], Qt::CaseInsensitive)) return c < 0;
        return statusOrder(a.texts[7], b.texts[7]);
    });
    return out;
}

// ---------------------------------------------------------------- documents of the rows

std::optional<DocumentOpening> documentOpening(int billType) {
    const std::optional<TBillType> kind = billTypeFromInt(billType);
    if (!kind) return std::nullopt;
    return DocumentOpening{*kind, billFormClass(*kind), rightCode(billRights(*kind), TRightOp::roView)};
}

}  // namespace lnjxc::ledger
