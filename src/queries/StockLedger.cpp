// The stock ledgers over the balances and the movement record of the stock
// procedures.
#include "queries/StockLedger.h"

#include "data/Database.h"
#include "stock/BillKinds.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace lnjxc::ledger {

namespace {

// The dictionary kind of stores in tBase.
constexpr int kStoreKind = 1;
// The movement class of a transfer's receiving side in the summary.
constexpr int kTransferIn = 104;

using KeyTuple = std::tuple<qint64, qint64, QString>;
KeyTuple tupleOf(const LedgerKey& k) { return {k.store, k.spid, k.status}; }

QVariantList periodStart(const LedgerFilter& f) { return {f.begin.startOfDay()}; }
QDateTime periodEnd(const LedgerFilter& f) { return f.end.addDays(1).startOfDay(); }

// The names of a key, read from a row of the statements below.
const QString kNameColumns = QStringLiteral(
    "C.Code AS StoreCode, C.Name AS StoreName, D.Code AS Code, D.Name AS Name, D.PY AS PY, D.prop AS prop, D.spdl AS spdl, "
    "D.sppp AS sppp, D.spxh AS spxh, D.spdw AS spdw, F.Name AS TypeName");

// The positions of a key and its names in a row set, found once per statement.
class NameReader {
public:
    explicit NameReader(const RowSet& rs) : NameReader(rs.columns().get()) {}
    explicit NameReader(const Columns* c) {
        auto at = [c](const char* name) { return c ? c->indexOf(QString::fromLatin1(name)) : -1; };
        store_ = at("StoreID");
        spid_ = at("SPID");
        status_ = at("Status");
        int i = 0;
        for (const char* name : {"StoreCode", "StoreName", "Code", "Name", "PY", "prop", "spdl", "sppp", "spxh", "spdw", "TypeName"})
            names_[size_t(i++)] = at(name);
    }
    LedgerKey key(const Row& r) const { return {r.value(store_).toLongLong(), r.value(spid_).toLongLong(), text(r, status_)}; }
    KeyNames names(const Row& r) const {
        KeyNames n;
        n.key = key(r);
        QString* fields[] = {&n.storeCode, &n.storeName, &n.code, &n.name, &n.py, &n.prop, &n.spdl, &n.sppp, &n.spxh, &n.spdw, &n.typeName};
        for (size_t i = 0; i < names_.size(); ++i) *fields[i] = text(r, names_[i]);
        return n;
    }
    static QString text(const Row& r, int i) { return r.value(i).toString().trimmed(); }

private:
    int store_ = -1, spid_ = -1, status_ = -1;
    std::array<int, 11> names_{};
};

// Conditions in the order the stock lists show them: 完好, then 破损.
bool statusOrder(const QString& a, const QString& b) {
    auto rank = [](const QString& s) { return s == statusSound() ? 0 : s == statusDamaged() ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a < b;
}


// Sorts rows by key: store code, goods code and condition (ids between),
// through an index with the case-folded codes made once per row (the summary
// sorts hundreds of thousands of rows).
template <class T, class NamesOf>
void sortByKey(std::vector<T>& rows, NamesOf namesOf) {
    struct SortKey {
        QString storeCode, code;
        const KeyNames* names;
        size_t index;
    };
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const KeyNames& n = namesOf(rows[i]);
        keys.push_back({n.storeCode.toCaseFolded(), n.code.toCaseFolded(), &n, i});
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.storeCode != b.storeCode) return a.storeCode < b.storeCode;
        if (a.names->key.store != b.names->key.store) return a.names->key.store < b.names->key.store;
        if (a.code != b.code) return a.code < b.code;
        if (a.names->key.spid != b.names->key.spid) return a.names->key.spid < b.names->key.spid;
        return statusOrder(a.names->key.status, b.names->key.status);
    });
    std::vector<T> sorted;
    sorted.reserve(rows.size());
    for (const SortKey& k : keys) sorted.push_back(std::move(rows[k.index]));
    rows = std::move(sorted);
}

// " AND <alias>.StoreID = ? AND ..." for the filter's key.
// `statusValues`: the values the status expression binds itself.
SqlFilter keyCondition(const LedgerFilter& f, const QString& store, const QString& spid, const QString& status,
                       QVariantList statusValues = {}) {
    SqlFilter out;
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
// that day), with their store C and goods D (and class F). The engines are told where to
// start: at the documents of the period by date, or at the movements of the
// filter's key; SQLite otherwise reads the whole record to join its names.
// Without `names` the store and the goods are joined only for the filter's sake.
QString movesFrom(const LedgerFilter& f, bool names) {
    QString from = f.key ? QStringLiteral(" FROM tStockMove M CROSS JOIN tRKMaster A") : QStringLiteral(" FROM tRKMaster A CROSS JOIN tStockMove M");
    if (names || !f.where.isEmpty()) from += QStringLiteral(" JOIN tBase C ON C.AutoID = M.StoreID JOIN tProduct D ON D.AutoID = M.SPID");
    if (names) from += QStringLiteral(" LEFT JOIN tProductClass F ON F.AutoID = D.TypeID");
    return from + QStringLiteral(" WHERE M.BillID = A.AutoID AND M.StoreID IS NOT NULL AND A.dtDate >= ?");
}

// The condition of a consumption line as a stock key holds it (an empty one is sound).
QString lineStatus() { return QStringLiteral("CASE WHEN B.status IS NULL OR B.status = '' THEN ? ELSE B.status END"); }

// The consumption lines (kind 7) of approved documents dated in the period.
const QString kConsumptionFrom = QStringLiteral(
    " FROM tRKMaster A JOIN tRKDetail B ON B.BillNo = A.BillNo JOIN tBase C ON C.AutoID = A.StoreID "
    "JOIN tProduct D ON D.AutoID = B.spid LEFT JOIN tProductClass F ON F.AutoID = D.TypeID "
    "WHERE A.BillType = ? AND A.SHDate IS NOT NULL AND A.dtDate >= ? AND A.dtDate < ?");

QVariantList consumptionValues(const LedgerFilter& f) {
    return {statusSound(), toInt(TBillType::btHY), f.begin.startOfDay(), periodEnd(f)};
}

}  // namespace

// ---------------------------------------------------------------- detail

std::vector<DetailRow> movementDetail(Tfm_DM& dm, const LedgerFilter& f) {
    const Dialect& d = dm.dialect();
    struct Group {
        KeyNames names;
        Figures since;  // every movement dated from the period's first day on
        std::vector<DetailRow> moves;
        bool inPeriod = false;
    };
    std::map<KeyTuple, Group> groups;

    // Every movement from the first day on: those in the period are listed,
    // all of them are taken back from the balance for the opening.
    const SqlFilter moveWhere = f.where + keyCondition(f, QStringLiteral("M.StoreID"), QStringLiteral("M.SPID"), QStringLiteral("M.Status"));
    const QString moves = QStringLiteral(
        "SELECT M.StoreID, M.SPID, M.Status, M.sl, M.je, A.AutoID AS BillID, A.BillNo, A.BillType, A.dtDate, "
        "CASE WHEN A.dtDate < ? THEN 1 ELSE 0 END AS inPeriod, ") + kNameColumns + movesFrom(f, true) + moveWhere.sql(d) + QStringLiteral(" ORDER BY M.StoreID, M.SPID, M.Status, A.dtDate, A.AutoID, M.Seq");
    const RowSet moved = dm.rows(moves, QVariantList{periodEnd(f)} + periodStart(f) + moveWhere.values());
    const NameReader movedNames(moved);
    for (const Row& r : moved) {
        Group& g = groups[tupleOf(movedNames.key(r))];
        if (g.names.key.store == 0) g.names = movedNames.names(r);
        const Decimal sl = r.decimal(QStringLiteral("sl")), je = r.decimal(QStringLiteral("je"));
        g.since.sl += sl;
        g.since.je += je;
        if (r.integer(QStringLiteral("inPeriod")) == 0 || (sl.isZero() && je.isZero())) continue;
        g.inPeriod = true;
        DetailRow row;
        row.billId = r.id(QStringLiteral("BillID"));
        row.billType = r.integer(QStringLiteral("BillType"));
        row.billNo = r.text(QStringLiteral("BillNo"));
        row.dtDate = dayText(r.value(QStringLiteral("dtDate")));
        row.sl = sl;
        row.je = je;
        g.moves.push_back(row);
    }

    // Consumption moves no stock; its rows are listed with zero figures so
    // that its documents can be opened from the ledger.
    const SqlFilter lineWhere = f.where + keyCondition(f, QStringLiteral("A.StoreID"), QStringLiteral("B.spid"), lineStatus(), {statusSound()});
    const QVariantList lineValues = consumptionValues(f) + lineWhere.values();
    const QString consumed = QStringLiteral("SELECT DISTINCT A.StoreID, B.spid AS SPID, ") + lineStatus() +
                             QStringLiteral(" AS Status, A.AutoID AS BillID, A.BillNo, A.BillType, A.dtDate, ") + kNameColumns +
                             kConsumptionFrom + lineWhere.sql(d) + QStringLiteral(" ORDER BY A.dtDate, A.AutoID");
    const RowSet consumedRows = dm.rows(consumed, lineValues);
    const NameReader consumedNames(consumedRows);
    for (const Row& r : consumedRows) {
        Group& g = groups[tupleOf(consumedNames.key(r))];
        if (g.names.key.store == 0) g.names = consumedNames.names(r);
        g.inPeriod = true;
        DetailRow row;
        row.billId = r.id(QStringLiteral("BillID"));
        row.billType = toInt(TBillType::btHY);
        row.billNo = r.text(QStringLiteral("BillNo"));
        row.dtDate = dayText(r.value(QStringLiteral("dtDate")));
        const auto at = std::upper_bound(g.moves.begin(), g.moves.end(), row, [](const DetailRow& a, const DetailRow& b) {
            return std::tie(a.dtDate, a.billId) < std::tie(b.dtDate, b.billId);
        });
        g.moves.insert(at, row);
    }

    // The balances of the keys listed (every key the filter names when it names one).
    std::map<KeyTuple, Figures> balances;
    const QString balanceColumns = QStringLiteral("SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je, ") + kNameColumns;
    const QString balanceJoins = QStringLiteral(
        " JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID LEFT JOIN tProductClass F ON F.AutoID = D.TypeID");
    RowSet held;
    if (f.key) {
        const SqlFilter where = f.where + keyCondition(f, QStringLiteral("S.StoreID"), QStringLiteral("S.SPID"), QStringLiteral("S.Status"));
        held = dm.rows(balanceColumns + QStringLiteral(" FROM tStoreBalance S") + balanceJoins + QStringLiteral(" WHERE 1=1") + where.sql(d),
                       where.values());
    } else {
        const QString keys = QStringLiteral(
            "SELECT DISTINCT M.StoreID, M.SPID, M.Status") + movesFrom(f, false) + QStringLiteral(" AND A.dtDate < ?") + f.where.sql(d) +
            QStringLiteral(" UNION SELECT A.StoreID, B.spid, ") + lineStatus() + kConsumptionFrom + f.where.sql(d);
        held = dm.rows(balanceColumns + QStringLiteral(" FROM (") + keys +
                           QStringLiteral(") K JOIN tStoreBalance S ON S.StoreID = K.StoreID AND S.SPID = K.SPID AND S.Status = K.Status") +
                           balanceJoins,
                       periodStart(f) + QVariantList{periodEnd(f)} + f.where.values() + consumptionValues(f) + f.where.values());
    }
    const NameReader heldNames(held);
    for (const Row& r : held) {
        const LedgerKey key = heldNames.key(r);
        balances[tupleOf(key)] = {r.decimal(QStringLiteral("sl")), r.decimal(QStringLiteral("je"))};
        if (f.key) {
            Group& g = groups[tupleOf(key)];
            g.inPeriod = true;
            if (g.names.key.store == 0) g.names = heldNames.names(r);
        }
    }

    std::vector<Group*> listed;
    for (auto& [k, g] : groups)
        if (g.inPeriod) listed.push_back(&g);
    sortByKey(listed, [](const Group* g) -> const KeyNames& { return g->names; });

    std::vector<DetailRow> out;
    for (Group* g : listed) {
        const Figures balance = balances[tupleOf(g->names.key)];
        DetailRow opening;
        opening.names = g->names;
        opening.rowKind = DetailRowKind::Opening;
        opening.billName = QStringLiteral("上期结存");
        opening.sl = balance.sl - g->since.sl;
        opening.je = balance.je - g->since.je;
        Figures closing{opening.sl, opening.je};
        out.push_back(opening);
        for (DetailRow& m : g->moves) {
            m.names = g->names;
            const std::optional<TBillType> kind = billTypeFromInt(m.billType);
            m.billName = kind ? billCaption(*kind) : QString();
            if (m.billType == toInt(TBillType::btDB))
                m.billName = m.sl.isNegative() || (m.sl.isZero() && m.je.isNegative()) ? QStringLiteral("库存调拨单(调出)")
                                                                                         : QStringLiteral("库存调拨单(调入)");
            closing.sl += m.sl;
            closing.je += m.je;
            out.push_back(m);
        }
        DetailRow last;
        last.names = g->names;
        last.rowKind = DetailRowKind::Closing;
        last.billName = QStringLiteral("本期结存");
        last.sl = closing.sl;
        last.je = closing.je;
        out.push_back(last);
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

LedgerStatement summaryStatement(const Dialect& d, const LedgerFilter& f) {
    // Movements from the first day on, summed per key: all of them (taken
    // back from the balance for the opening) and those in the period per class.
    QString sums = QStringLiteral("SUM(X.sl) AS asl, SUM(X.je) AS aje");
    for (const Movement& m : kMovements) {
        sums += QStringLiteral(", SUM(CASE WHEN X.cls = %1 THEN X.sl ELSE 0 END) AS %2sl, SUM(CASE WHEN X.cls = %1 THEN X.je ELSE 0 END) AS %2je")
                    .arg(m.cls)
                    .arg(prefix(m.col));
    }
    const SqlFilter moveWhere = f.where + keyCondition(f, QStringLiteral("M.StoreID"), QStringLiteral("M.SPID"), QStringLiteral("M.Status"));
    const QString moves = QStringLiteral(
        "SELECT X.StoreID, X.SPID, X.Status, ") + sums + QStringLiteral(
        " FROM (SELECT M.StoreID, M.SPID, M.Status, M.sl, M.je, CASE WHEN A.dtDate >= ? THEN 0 "
        "WHEN A.BillType = 4 AND M.StoreID <> A.StoreID THEN %1 ELSE A.BillType END AS cls").arg(kTransferIn) +
        movesFrom(f, false) + moveWhere.sql(d) +
        QStringLiteral(") X GROUP BY X.StoreID, X.SPID, X.Status");

    QString movedColumns = QStringLiteral("Y.asl, Y.aje");
    for (const Movement& m : kMovements) movedColumns += QStringLiteral(", Y.%1sl, Y.%1je").arg(prefix(m.col));
    const SqlFilter balanceWhere = f.where + keyCondition(f, QStringLiteral("S.StoreID"), QStringLiteral("S.SPID"), QStringLiteral("S.Status"));
    const QString sql = QStringLiteral("SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je, ") + kNameColumns + QStringLiteral(", ") +
                        movedColumns + QStringLiteral(
                            " FROM tStoreBalance S JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID "
                            "LEFT JOIN tProductClass F ON F.AutoID = D.TypeID LEFT JOIN (") + moves + QStringLiteral(
                            ") Y ON Y.StoreID = S.StoreID AND Y.SPID = S.SPID AND Y.Status = S.Status "
                            "WHERE (S.sl <> 0 OR S.je <> 0 OR Y.StoreID IS NOT NULL)") + balanceWhere.sql(d);
    return {sql, QVariantList{periodEnd(f)} + periodStart(f) + moveWhere.values() + balanceWhere.values()};
}

std::vector<SummaryRow> movementSummary(Tfm_DM& dm, const LedgerFilter& f) {
    const Dialect& d = dm.dialect();
    std::vector<SummaryRow> out;
    std::optional<NameReader> names;
    int sl = -1, je = -1, asl = -1, aje = -1;
    std::array<std::pair<int, int>, std::size(kMovements)> moved{};
    const LedgerStatement statement = summaryStatement(d, f);
    const RowSet fetched = dm.rows(statement.text, statement.values);
    out.reserve(size_t(fetched.size()));
    for (const Row& r : fetched) {
        if (!names) {
            const Columns& c = *r.columns();
            names.emplace(&c);
            sl = c.indexOf(QStringLiteral("sl"));
            je = c.indexOf(QStringLiteral("je"));
            asl = c.indexOf(QStringLiteral("asl"));
            aje = c.indexOf(QStringLiteral("aje"));
            for (size_t i = 0; i < moved.size(); ++i)
                moved[i] = {c.indexOf(prefix(kMovements[i].col) + QStringLiteral("sl")), c.indexOf(prefix(kMovements[i].col) + QStringLiteral("je"))};
        }
        SummaryRow& s = out.emplace_back();
        s.names = names->names(r);
        s.at(Col::qc) = {r.decimal(sl) - r.decimal(asl), r.decimal(je) - r.decimal(aje)};
        Figures closing = s.at(Col::qc);
        for (size_t i = 0; i < moved.size(); ++i) {
            const Decimal q = r.decimal(moved[i].first), v = r.decimal(moved[i].second);
            closing.sl += q;
            closing.je += v;
            s.at(kMovements[i].col) = kMovements[i].sign > 0 ? Figures{q, v} : Figures{-q, -v};
        }
        s.at(Col::qm) = closing;
    }

    // The value consumed from requisitions, beside the stock.
    const SqlFilter lineWhere = f.where + keyCondition(f, QStringLiteral("A.StoreID"), QStringLiteral("B.spid"), lineStatus(), {statusSound()});
    const QString consumed =
        QStringLiteral("SELECT Z.StoreID, Z.SPID, Z.Status, SUM(Z.sl) AS sl, SUM(Z.je) AS je, MIN(Z.StoreCode) AS StoreCode, "
                       "MIN(Z.StoreName) AS StoreName, MIN(Z.Code) AS Code, MIN(Z.Name) AS Name, MIN(Z.PY) AS PY, MIN(Z.prop) AS prop, "
                       "MIN(Z.spdl) AS spdl, MIN(Z.sppp) AS sppp, MIN(Z.spxh) AS spxh, MIN(Z.spdw) AS spdw, MIN(Z.TypeName) AS TypeName "
                       "FROM (SELECT A.StoreID, B.spid AS SPID, ") +
        lineStatus() + QStringLiteral(" AS Status, B.sl, ") + d.mul(QStringLiteral("B.sl"), QStringLiteral("COALESCE(B.cbj, 0)")) +
        QStringLiteral(" AS je, ") + kNameColumns + kConsumptionFrom + lineWhere.sql(d) + QStringLiteral(") Z GROUP BY Z.StoreID, Z.SPID, Z.Status");
    // Consumption is attached to the rows of its keys in one pass; a key
    // with nothing else in the period gets a row of its own.
    std::map<KeyTuple, std::pair<KeyNames, Figures>> consumedByKey;
    for (const Row& r : dm.rows(consumed, consumptionValues(f) + lineWhere.values())) {
        const KeyNames n = NameReader(r.columns()).names(r);
        consumedByKey[tupleOf(n.key)] = {n, {r.decimal(QStringLiteral("sl")), r.decimal(QStringLiteral("je"))}};
    }
    if (!consumedByKey.empty()) {
        for (SummaryRow& s : out) {
            const auto it = consumedByKey.find(tupleOf(s.names.key));
            if (it == consumedByKey.end()) continue;
            s.at(Col::hy) = it->second.second;
            consumedByKey.erase(it);
        }
        for (auto& [k, v] : consumedByKey) {
            SummaryRow& s = out.emplace_back();
            s.names = v.first;
            s.at(Col::hy) = v.second;
        }
    }
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const SummaryRow& s) { return std::all_of(s.f.begin(), s.f.end(), [](const Figures& x) { return x.isZero(); }); }),
              out.end());
    sortByKey(out, [](const SummaryRow& s) -> const KeyNames& { return s.names; });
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

    SqlFilter balanceWhere = storeWhere + where;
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

const DocumentOpening* documentOpening(int billType) {
    static constexpr DocumentOpening kOpenings[] = {
        {1, "Tfm_CGGLEdit", "040104"},  {2, "Tfm_XSGLEdit", "050304"},  {3, "Tfm_LSGLEdit", "050104"},
        {4, "Tfm_DBGLEdit", "060604"},  {6, "Tfm_LYGLEdit", "060104"},  {7, "Tfm_HYGLEdit", "060204"},
        {8, "Tfm_GFGLEdit", "060304"},  {9, "Tfm_RKGLEdit", "060404"},  {10, "Tfm_CKGLEdit", "060504"},
        {11, "Tfm_CGTHEdit", "040204"}, {12, "Tfm_LSTHEdit", "050204"}, {13, "Tfm_XSTHEdit", "050404"},
        {14, "Tfm_PDGLEdit", "060704"}, {15, "Tfm_KCTJEdit", "060804"}, {16, "Tfm_JJRKEdit", "062504"},
    };
    for (const DocumentOpening& o : kOpenings)
        if (o.billType == billType) return &o;
    return nullptr;
}

}  // namespace lnjxc::ledger
