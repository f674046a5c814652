/*
 * Keeps in memory the balance rows that one stock operation touches, held under row locks, and
 * writes them back in bulk. lock() sorts the keys, reads and locks the existing tStoreBalance
 * rows, inserts the missing ones and reads again, so the later calls work on book_ without
 * queries; at() throws for a key not locked first. move() changes a balance and also sums its net
 * change per key, in first-change order, which recordMoves() turns into tStockMove rows, while
 * write() sends every dirty balance in one updateRows call. Names caches goods and store names,
 * and queries only when a refusal must name them.
 */
#include "stock/detail/StockBook.h"

#include "data/Database.h"
#include "stock/detail/BulkSql.h"

namespace lnjxc::stockcore {

// Works on the raw fixed-point integers in 128 bits so the product cannot overflow, divides the
// magnitudes, rounds half up and then restores the sign, which is half away from zero; a zero
// whole gives zero. Example: value 10, part 1, whole 3 gives a raw quotient of 33333 and a
// remainder below half, so 3.3333.
Decimal proportion(Decimal value, Decimal part, Decimal whole) {
    if (whole.isZero()) return Decimal();
    __int128 a = __int128(value.raw()) * part.raw();
    __int128 b = whole.raw();
    const bool negative = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    __int128 q = a / b;
    if ((a % b) * 2 >= b) ++q;
    return Decimal::fromRaw(int64_t(negative ? -q : q));
}

// The order must match the rows write() builds: sl, dj, je, FirstMonth, LastMonth, followed by the
// AutoID key that updateRows expects last.
const std::vector<Column>& balanceValueColumns() {
    static const std::vector<Column> columns = {{QStringLiteral("sl"), QStringLiteral("NUMERIC")},
                                                {QStringLiteral("dj"), QStringLiteral("NUMERIC")},
                                                {QStringLiteral("je"), QStringLiteral("NUMERIC")},
                                                {QStringLiteral("FirstMonth"), QStringLiteral("INTEGER")},
                                                {QStringLiteral("LastMonth"), QStringLiteral("INTEGER")}};
    return columns;
}

// The same order as the rows recordMoves() builds.
const std::vector<Column>& moveColumns() {
    static const std::vector<Column> columns = {{QStringLiteral("BillID"), QStringLiteral("BIGINT")},
                                                {QStringLiteral("Seq"), QStringLiteral("INTEGER")},
                                                {QStringLiteral("StoreID"), QStringLiteral("BIGINT")},
                                                {QStringLiteral("SPID"), QStringLiteral("BIGINT")},
                                                {QStringLiteral("Status"), QStringLiteral("TEXT")},
                                                {QStringLiteral("sl"), QStringLiteral("NUMERIC")},
                                                {QStringLiteral("je"), QStringLiteral("NUMERIC")}};
    return columns;
}

StockRefusal Names::about(StockRefusalKind kind, const Key& k) {
    StockRefusal r;
    r.kind = kind;
    r.status = k.status;
    // Each goods and each store is looked up at most once per Names. Goods missing from tProduct
    // show their id as the code and an empty name; a store with no name shows its id.
    auto g = goods_.find(k.spid);
    if (g == goods_.end()) {
        const RowSet rs = dm_.rows(QStringLiteral("SELECT code, name FROM tProduct WHERE AutoID = ?"), {k.spid});
        g = goods_.emplace(k.spid, rs.isEmpty() ? std::pair(QString::number(k.spid), QString())
                                                : std::pair(rs.first().text(QStringLiteral("code")), rs.first().text(QStringLiteral("name"))))
                .first;
    }
    r.goodsCode = g->second.first;
    r.goodsName = g->second.second;
    auto s = stores_.find(k.store);
    if (s == stores_.end()) {
        const QString name = dm_.scalar(QStringLiteral("SELECT name FROM tBase WHERE AutoID = ?"), {k.store}).toString().trimmed();
        s = stores_.emplace(k.store, name.isEmpty() ? QString::number(k.store) : name).first;
    }
    r.store = s->second;
    return r;
}

void StockBook::read(const std::vector<Key>& keys) {
    // On PostgreSQL the rows of a store are locked in SPID, Status order, so that concurrent
    // callers take the locks in the same order.
    const QString tail = dm_.dialect().isPostgres() ? QStringLiteral(" ORDER BY SPID, Status FOR UPDATE") : QStringLiteral(" ORDER BY SPID, Status");
    size_t i = 0;
    while (i < keys.size()) {
        // The goods of one store, in order, a chunk at a time.
        const qint64 store = keys[i].store;
        QVariantList goods;
        // Because keys are sorted, the keys of one store are contiguous and the conditions of one
        // goods are adjacent, so each goods id enters the list once. A chunk closes at kListChunk
        // ids.
        while (i < keys.size() && keys[i].store == store && goods.size() < kListChunk) {
            if (goods.isEmpty() || goods.last().toLongLong() != keys[i].spid) goods << keys[i].spid;
            ++i;
        }
        const InList in = inList(dm_, QStringLiteral("SPID"), goods);
        PreparedStatement& select = dm_.cached(
            QStringLiteral("SELECT AutoID, StoreID, SPID, Status, sl, dj, je, FirstMonth, LastMonth FROM tStoreBalance WHERE StoreID = ? AND ") + in.sql + tail);
        for (const Row& r : select.rows(QVariantList{store} + in.params)) {
            const Key k{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))};
            // The IN list selects every condition of the goods, and on PostgreSQL it locks them
            // all, but only the keys that were asked for enter book_.
            if (!std::binary_search(keys.begin(), keys.end(), k)) continue;  // another condition of the goods
            Balance& b = book_[k];
            b.id = r.id(QStringLiteral("AutoID"));
            b.sl = r.decimal(QStringLiteral("sl"));
            b.dj = r.decimal(QStringLiteral("dj"));
            b.je = r.decimal(QStringLiteral("je"));
            b.firstMonth = r.integer(QStringLiteral("FirstMonth"));
            b.lastMonth = r.integer(QStringLiteral("LastMonth"));
        }
    }
}

void StockBook::lock(std::vector<Key> keys) {
    std::sort(keys.begin(), keys.end());
    // read() relies on this sorted, duplicate-free order for its binary_search and its lock order.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // The rows there are, locked in order (SQLite: the transaction already holds
    // the database's write lock); then the missing rows, created in order and
    // locked with the others.
    read(keys);
    std::vector<QVariantList> missing;
    for (const Key& k : keys) {
        // A new row starts with zero quantity, cost and value.
        if (!book_.count(k)) missing.push_back({k.store, k.spid, k.status, Decimal().toVariant(), Decimal().toVariant(), Decimal().toVariant()});
    }
    if (missing.empty()) return;
    // DO NOTHING covers a row that another transaction inserted after the read. On PostgreSQL the
    // insert waits for that transaction instead of failing.
    insertRows(dm_, QStringLiteral("tStoreBalance"),
               {{QStringLiteral("StoreID"), QStringLiteral("BIGINT")},
                {QStringLiteral("SPID"), QStringLiteral("BIGINT")},
                {QStringLiteral("Status"), QStringLiteral("TEXT")},
                {QStringLiteral("sl"), QStringLiteral("NUMERIC")},
                {QStringLiteral("dj"), QStringLiteral("NUMERIC")},
                {QStringLiteral("je"), QStringLiteral("NUMERIC")}},
               missing, QStringLiteral("ON CONFLICT (StoreID, SPID, Status) DO NOTHING"));
    // This second read locks the new rows and learns their AutoID. A key that is still absent is a
    // DbError, not a refusal.
    read(keys);
    for (const Key& k : keys) {
        if (!book_.count(k)) throw DbError(QStringLiteral("stock balance row missing after insert"));
    }
}

const Balance& StockBook::at(const Key& k) const {
    auto it = book_.find(k);
    if (it == book_.end()) throw DbError(QStringLiteral("stock key used without its lock"));
    return it->second;
}

// Reuses at()'s check that the key was locked; book_ itself is not const here.
Balance& StockBook::edit(const Key& k) { return const_cast<Balance&>(at(k)); }

void StockBook::move(const Key& k, Decimal dq, Decimal dv) {
    Balance& b = edit(k);
    b.sl += dq;
    b.je += dv;
    // The cost is recomputed only while quantity remains; at zero or below, dj keeps its last
    // value. Example: sl 10, je 50, then move(5, 30) gives sl 15, je 80 and dj 80/15.
    if (b.sl > Decimal(0)) b.dj = b.je / b.sl;
    b.dirty = true;
    // moves_ sums every change to a key, while order_ records only the first one, so recordMoves
    // writes one row per key.
    auto it = moves_.find(k);
    if (it == moves_.end()) {
        order_.push_back(k);
        moves_[k] = {dq, dv};
    } else {
        it->second.first += dq;
        it->second.second += dv;
    }
}

Decimal StockBook::valueOf(const Key& k, Decimal qty) const {
    const Balance& b = at(k);
    // Taking the whole quantity returns the whole value, so no rounding residue is left behind.
    // Example: sl 3, je 10; taking 1 gives 3.3333, then 1 of 2 (je 6.6667) rounds to 3.3334, and
    // the last 1 takes exactly 3.3333.
    return qty == b.sl ? b.je : proportion(b.je, qty, b.sl);
}

void StockBook::refuseShortage(const Key& k, Decimal have, Decimal need) {
    StockRefusal r = names_.about(StockRefusalKind::Shortage, k);
    r.quantity = have;
    r.amount = need;
    throw Refused{r};
}

Decimal StockBook::takeOut(const Key& k, Decimal qty) {
    const Balance& b = at(k);
    // The shortage is checked first, so takeOut never drives sl below zero.
    if (qty > b.sl) refuseShortage(k, b.sl, qty);
    const Decimal value = valueOf(k, qty);
    move(k, -qty, -value);
    return value;
}

// Changes the balance without move(), so the key does not enter moves_ or changed(). A negative dq
// adds quantity back.
void StockBook::takeBack(const Key& k, Decimal dq, Decimal dv) {
    Balance& b = edit(k);
    if (b.sl - dq < Decimal(0)) refuseShortage(k, b.sl, dq);
    b.sl -= dq;
    b.je -= dv;
    if (b.sl > Decimal(0)) b.dj = b.je / b.sl;
    b.dirty = true;
}

void StockBook::checkValue(const Key& k, const std::function<QStringList()>& later) {
    const Balance& b = at(k);
    // Passes when the value is not negative and a zero quantity carries zero value. `later` runs
    // only on refusal, because it costs a query.
    if (!b.je.isNegative() && !(b.sl.isZero() && !b.je.isZero())) return;
    StockRefusal r = names_.about(StockRefusalKind::NegativeValue, k);
    r.quantity = b.sl;
    r.amount = b.je;
    if (later) r.bills = later();
    throw Refused{r};
}

void StockBook::write(int month) {
    std::vector<QVariantList> rows;
    for (auto& [k, b] : book_) {
        if (!b.dirty) continue;
        // Widens the key's month range to include `month`. book_ is ordered by Key, so the updates
        // run in lock order.
        b.firstMonth = std::min(b.firstMonth, month);
        b.lastMonth = std::max(b.lastMonth, month);
        rows.push_back({b.sl.toVariant(), b.dj.toVariant(), b.je.toVariant(), b.firstMonth, b.lastMonth, b.id});
        // Clearing dirty keeps a second write() from sending the same row again.
        b.dirty = false;
    }
    updateRows(dm_, QStringLiteral("tStoreBalance"), QStringLiteral("AutoID"), balanceValueColumns(), rows);
}

int StockBook::recordMoves(qint64 billId, int seq) {
    std::vector<QVariantList> rows;
    for (const Key& k : order_) {
        const auto& [dq, dv] = moves_[k];
        // Seq continues from the caller's number: starting at 0 with three changed keys gives 1,
        // 2, 3, and 3 is returned. A key whose changes cancel out still gets a row with zero
        // amounts.
        rows.push_back({billId, ++seq, k.store, k.spid, k.status, dq.toVariant(), dv.toVariant()});
    }
    insertRows(dm_, QStringLiteral("tStockMove"), moveColumns(), rows);
    return seq;
}

}  // namespace lnjxc::stockcore
