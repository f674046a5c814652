/*
 * Carries out the two stock procedures inside the caller's transaction. p_UpdateStore approves a
 * document by applying its lines to tStoreBalance balances. It records each key's net change, and
 * each requisition drawing, as tStockMove rows, and writes the figures drawn and the line costs.
 * p_UndoUpdateStore replays those movement rows backwards and then deletes them. Both lock the
 * header first and then the balances they touch, through StockBook. StockBook caches each locked
 * balance row per key, gathers changes in memory and writes dirty rows in one flush. A rule that
 * fails throws Refusal, which runProcedure turns into a rolled-back savepoint and a {0, reason}
 * result.
 */
#include "stock/StockProcedures.h"

#include "app/Database.h"
#include "stock/BillKinds.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace lnjxc {

namespace {

// A balance key is store, goods and normalized condition. Because of the tuple order, the std::map
// maps iterate, and flush writes, by store, then goods, then condition.
struct Key {
    qint64 store = 0;
    qint64 spid = 0;
    QString status;
    friend bool operator<(const Key& a, const Key& b) {
        return std::tie(a.store, a.spid, a.status) < std::tie(b.store, b.spid, b.status);
    }
};

// An id of 0 means the row has not been read yet, and remember fills it only then. dirty marks
// rows that flush must write back.
struct Balance {
    qint64 id = 0;
    Decimal sl, dj, je;
    bool dirty = false;
};

// A refusal raised while a document is being applied; the savepoint is rolled back.
struct Refusal {
    // Thrown by the apply and undo code and caught only in runProcedure, whose result then carries
    // this reason as its message.
    QString reason;
};

// approved comes from SHDate being non-null.
struct Header {
    qint64 id = 0;
    QString billNo;
    int billType = 0;
    qint64 store = 0;
    qint64 store2 = 0;
    bool approved = false;
};

// A blank or whitespace-only condition counts as sound, so such lines and balances share one key.
// Any other condition is trimmed.
QString keyStatus(const QString& status) { return status.trimmed().isEmpty() ? statusSound() : status.trimmed(); }

// Locks the header row for the rest of the transaction, before any balance. No row gives nullopt,
// which checkHeader turns into the missing-document refusal.
std::optional<Header> readHeader(Tfm_DM& dm, qint64 autoId) {
    const RowSet rs = dm.rows(QStringLiteral("SELECT AutoID, BillNo, BillType, StoreID, StoreID2, SHDate FROM tRKMaster "
                                             "WHERE AutoID = ?") + dm.dialect().forUpdate(),
                              {autoId});
    if (rs.isEmpty()) return std::nullopt;
    const Row& r = rs.first();
    Header h;
    h.id = r.id(QStringLiteral("AutoID"));
    h.billNo = r.text(QStringLiteral("BillNo"));
    h.billType = r.integer(QStringLiteral("BillType"));
    h.store = r.id(QStringLiteral("StoreID"));
    h.store2 = r.id(QStringLiteral("StoreID2"));
    h.approved = !r.isNull(QStringLiteral("SHDate"));
    return h;
}

// The stock of the keys a document touches, locked for the rest of the
// transaction, and the changes made to it.
class StockBook {
public:
    explicit StockBook(Tfm_DM& dm) : dm_(dm) {}

    // Locks and reads the existing balances of the document's goods in one store.
    void loadForDocument(qint64 store, const QString& billNo) {
        // A store id of 0 or less is skipped, and so is a store already loaded, because insert
        // returns false the second time.
        if (store <= 0 || !loadedStores_.insert(store).second) return;
        complete_ = false;
        // Takes the row locks of this store's balances for the document's goods in SPID, Status
        // order.
        const RowSet rs = dm_.rows(QStringLiteral("SELECT AutoID, StoreID, SPID, Status, sl, dj, je FROM tStoreBalance "
                                                  "WHERE StoreID = ? AND SPID IN (SELECT spid FROM tRKDetail WHERE BillNo = ?) "
                                                  "ORDER BY SPID, Status") + dm_.dialect().forUpdate(),
                                   {store, billNo});
        for (const Row& r : rs) remember(r);
        // Every key of the document in this store is now known: a key not read has no row.
        complete_ = true;
    }
    // Locks and reads the balances named by a movement record.
    void loadForMoves(qint64 billId) {
        // Locks the balance rows that match this bill's movement rows on store, goods and
        // condition, in store, goods, condition order.
        const RowSet rs = dm_.rows(QStringLiteral("SELECT B.AutoID, B.StoreID, B.SPID, B.Status, B.sl, B.dj, B.je FROM tStoreBalance B "
                                                  "WHERE B.AutoID IN (SELECT A.AutoID FROM tStoreBalance A JOIN tStockMove M "
                                                  "ON M.StoreID = A.StoreID AND M.SPID = A.SPID AND M.Status = A.Status "
                                                  "WHERE M.BillID = ?) ORDER BY B.StoreID, B.SPID, B.Status") + dm_.dialect().forUpdate(),
                                   {billId});
        for (const Row& r : rs) remember(r);
        complete_ = true;
    }

    Balance& at(const Key& k) {
        auto it = book_.find(k);
        if (it != book_.end()) return it->second;
        const QString lockOne = QStringLiteral("SELECT AutoID, StoreID, SPID, Status, sl, dj, je FROM tStoreBalance "
                                               "WHERE StoreID = ? AND SPID = ? AND Status = ?") + dm_.dialect().forUpdate();
        // After loadForMoves no store is listed, so every key counts as read. After
        // loadForDocument only keys in a loaded store count as read. Any other key, or any key
        // asked for before a load, is looked up and locked on its own.
        if (!(complete_ && (loadedStores_.empty() || loadedStores_.count(k.store)))) {
            // Not read by the document's load: look it up on its own.
            const RowSet rs = dm_.rows(lockOne, {k.store, k.spid, k.status});
            if (!rs.isEmpty()) return remember(rs.first());
        }
        // A key without a row gets an empty one, locked like the others, so that
        // another approval creating the same key waits for this one instead of
        // failing on the unique key.
        dm_.exec(QStringLiteral("INSERT INTO tStoreBalance (StoreID, SPID, Status, sl, dj, je) VALUES (?, ?, ?, 0, 0, 0) "
                                "ON CONFLICT (StoreID, SPID, Status) DO NOTHING"),
                 {k.store, k.spid, k.status});
        // Reads the row again under lock, whichever transaction inserted it. Finding no row even
        // then is a database fault, so it is thrown as DbError and not as a refusal.
        const RowSet rs = dm_.rows(lockOne, {k.store, k.spid, k.status});
        if (rs.isEmpty()) throw DbError(QStringLiteral("stock balance row missing after insert"), lockOne);
        return remember(rs.first());
    }

    // Adds quantity and value to a key, remembering the change for the movement record.
    void move(const Key& k, Decimal dq, Decimal dv) {
        Balance& b = at(k);
        b.sl += dq;
        b.je += dv;
        // dj follows the value only while the quantity is positive; at 0 or below it keeps its
        // last value. Example: sl 10, je 50 with a move of +5 and +40 gives sl 15, je 90, dj 6.
        if (b.sl > Decimal(0)) b.dj = b.je / b.sl;
        b.dirty = true;
        // moves_ holds the net change per key and order_ the order in which keys were first
        // touched. recordMoves therefore writes one row per key, in the order the lines met them.
        auto it = moves_.find(k);
        if (it == moves_.end()) {
            order_.push_back(k);
            moves_[k] = {dq, dv};
        } else {
            it->second.first += dq;
            it->second.second += dv;
        }
    }

    // Takes `qty` (> 0) out of a key at its average cost; returns the value taken.
    Decimal takeOut(const Key& k, Decimal qty) {
        Balance& b = at(k);
        // Taking more than the key holds refuses with the shortage text.
        if (qty > b.sl) throw Refusal{shortage(k, b.sl, qty)};
        // Taking all of the quantity takes the whole value, so no rounding remainder is left. With
        // sl 3, je 10 and dj 3.3333, taking 3 gives 10, while taking 1 gives 3.3333.
        const Decimal value = qty == b.sl ? b.je : qty * b.dj;
        move(k, -qty, -value);
        return value;
    }

    // The cost a key has now; a key that never had a cost takes the goods' latest purchase price.
    Decimal currentCost(const Key& k) {
        const Balance& b = at(k);
        if (!b.dj.isZero()) return b.dj;
        // Reached when dj is zero, as on an empty row just made by at(). The cost then comes from
        // the goods' zxjj column.
        return dm_.dialect().decimal(dm_.scalar(QStringLiteral("SELECT zxjj FROM tProduct WHERE AutoID = ?"), {k.spid}));
    }

    QString shortage(const Key& k, Decimal have, Decimal need) {
        const RowSet goods = dm_.rows(QStringLiteral("SELECT code, name FROM tProduct WHERE AutoID = ?"), {k.spid});
        const QString store = dm_.scalar(QStringLiteral("SELECT name FROM tBase WHERE AutoID = ?"), {k.store}).toString().trimmed();
        // Goods without a tProduct row show their id as the code and no name. A store without a
        // name shows its id.
        const QString code = goods.isEmpty() ? QString::number(k.spid) : goods.first().text(QStringLiteral("code"));
        const QString name = goods.isEmpty() ? QString() : goods.first().text(QStringLiteral("name"));
        return QStringLiteral("对不起,物品(%1,%2)在仓库(%3)的%4库存数量只有%5,不足%6!")
            .arg(code, name, store.isEmpty() ? QString::number(k.store) : store, k.status, have.toShortString(),
                 need.toShortString());
    }

    // Writes the changed balances (every key in the book has its row).
    void flush() {
        // The update is prepared only when a dirty row exists. Each flag is cleared, so a second
        // flush writes nothing.
        std::optional<PreparedStatement> update;
        for (auto& [k, b] : book_) {
            if (!b.dirty) continue;
            if (!update) update.emplace(dm_.prepare(QStringLiteral("UPDATE tStoreBalance SET sl = ?, dj = ?, je = ? WHERE AutoID = ?")));
            update->exec({b.sl.toVariant(), b.dj.toVariant(), b.je.toVariant(), b.id});
            b.dirty = false;
        }
    }

    // Writes the movement record of an approval.
    void recordMoves(qint64 billId, int& seq) {
        if (order_.empty()) return;
        PreparedStatement add = dm_.prepare(QStringLiteral(
            "INSERT INTO tStockMove (BillID, Seq, StoreID, SPID, Status, sl, je) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const Key& k : order_) {
            const auto& [dq, dv] = moves_[k];
            // seq is raised before each row, so numbering continues from the caller's counter, and
            // the caller sees the last number used.
            add.exec({billId, ++seq, k.store, k.spid, k.status, dq.toVariant(), dv.toVariant()});
        }
    }

private:
    Balance& remember(const Row& r) {
        Key k{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))};
        Balance& b = book_[k];
        // operator[] makes an empty Balance with id 0, and only then are the row's figures taken.
        // A later read of the same key never overwrites changes already made in the book.
        if (b.id == 0) {
            b.id = r.id(QStringLiteral("AutoID"));
            b.sl = r.decimal(QStringLiteral("sl"));
            b.dj = r.decimal(QStringLiteral("dj"));
            b.je = r.decimal(QStringLiteral("je"));
        }
        return b;
    }

    Tfm_DM& dm_;
    std::map<Key, Balance> book_;
    std::map<Key, std::pair<Decimal, Decimal>> moves_;
    std::vector<Key> order_;
    std::set<qint64> loadedStores_;
    // Set once a load has read every row it covers. at() then takes an unread key in a loaded
    // store to have no row.
    bool complete_ = false;
};

struct Line {
    qint64 autoid = 0;
    qint64 spid = 0;
    Decimal sl, dj, yksl;
    QString status;
    qint64 lyDetailId = 0;
};

// Returns the lines in autoid order with their condition normalized by keyStatus. Movements,
// drawings and the first refusal therefore follow the order of the lines.
std::vector<Line> readLines(Tfm_DM& dm, const QString& billNo) {
    std::vector<Line> out;
    for (const Row& r : dm.rows(QStringLiteral("SELECT autoid, spid, sl, dj, yksl, status, LYDetailID FROM tRKDetail "
                                               "WHERE BillNo = ? ORDER BY autoid"),
                                {billNo})) {
        Line l;
        l.autoid = r.id(QStringLiteral("autoid"));
        l.spid = r.id(QStringLiteral("spid"));
        l.sl = r.decimal(QStringLiteral("sl"));
        l.dj = r.decimal(QStringLiteral("dj"));
        l.yksl = r.decimal(QStringLiteral("yksl"));
        l.status = keyStatus(r.text(QStringLiteral("status")));
        l.lyDetailId = r.id(QStringLiteral("LYDetailID"));
        out.push_back(l);
    }
    return out;
}

// The requisition line a consumption or return line draws on, locked.
struct RequisitionLine {
    Decimal sl, hys, gfs, cbj;
};

// Locks the requisition line together with its header, which must be of the requisition kind. An
// id of 0 or less, or no row, refuses as missing. An unapproved requisition refuses by its number.
RequisitionLine lockRequisitionLine(Tfm_DM& dm, qint64 lyDetailId) {
    const RowSet rs = dm.rows(QStringLiteral("SELECT D.sl, D.hys, D.gfs, D.cbj, M.BillNo, M.SHDate FROM tRKDetail D "
                                             "JOIN tRKMaster M ON M.BillNo = D.BillNo "
                                             "WHERE D.autoid = ? AND M.BillType = ?") + dm.dialect().forUpdate(),
                              {lyDetailId, toInt(TBillType::btLY)});
    if (lyDetailId <= 0 || rs.isEmpty())
        throw Refusal{QStringLiteral("对不起,关联的领用明细(%1)不存在!").arg(lyDetailId)};
    const Row& r = rs.first();
    if (r.isNull(QStringLiteral("SHDate")))
        throw Refusal{QStringLiteral("对不起,关联的领用单%1未审核!").arg(r.text(QStringLiteral("BillNo")))};
    return {r.decimal(QStringLiteral("sl")), r.decimal(QStringLiteral("hys")), r.decimal(QStringLiteral("gfs")),
            r.decimal(QStringLiteral("cbj"))};
}

// Also refuses a stored kind that billTypeFromInt does not accept, which the body's dereference
// relies on. Approval needs an unapproved header; un-approval needs an approved one.
void checkHeader(const std::optional<Header>& h, int billType, bool forApproval) {
    if (!h) throw Refusal{QStringLiteral("对不起,当前单据不存在!")};
    if (h->billType != billType || !billTypeFromInt(billType))
        throw Refusal{QStringLiteral("对不起,单据类型不符!")};
    if (forApproval && h->approved) throw Refusal{QStringLiteral("对不起,该单据已审核,不能再审!")};
    if (!forApproval && !h->approved) throw Refusal{QStringLiteral("对不起,该单据未审核,不能弃审!")};
}

void requireInTransaction(Tfm_DM& dm) {
    if (!dm.inTransaction())
        throw DbError(QStringLiteral("stock procedures run inside the caller's transaction"), QString());
}

// The first free Seq of the bill is the next one after its existing movement rows, and 0 starts
// the count when there are none.
int nextSeq(Tfm_DM& dm, qint64 billId) {
    return dm.scalar(QStringLiteral("SELECT COALESCE(MAX(Seq), 0) FROM tStockMove WHERE BillID = ?"), {billId}).toInt();
}

// Applies each line to the balances by the StockEffect of its kind. It then writes, in this order,
// the balances, the movement rows, the requisition drawings and the line costs. A refusal partway
// also leaves empty balance rows made by at(), and the savepoint's rollback takes them back.
void applyDocument(Tfm_DM& dm, const Header& h, TBillType kind) {
    const StockEffect effect = stockEffect(kind);
    if (h.store <= 0) throw Refusal{QStringLiteral("对不起,仓库不能为空!")};
    if (effect == StockEffect::Transfer && h.store2 <= 0) throw Refusal{QStringLiteral("对不起,入库仓库不能为空!")};

    const std::vector<Line> lines = readLines(dm, h.billNo);
    StockBook book(dm);
    // Loads the issuing store first, and then, for a transfer, the receiving store.
    book.loadForDocument(h.store, h.billNo);
    if (effect == StockEffect::Transfer) book.loadForDocument(h.store2, h.billNo);

    std::vector<std::pair<qint64, Decimal>> lineCosts;             // line autoid -> cbj
    // drawn adds up what every line of this document draws on one requisition line, so two lines
    // on the same requisition line are checked together. drawnOrder keeps the order in which
    // requisition lines were first seen, for the writes.
    std::map<qint64, Decimal> drawn;                               // requisition line -> quantity added
    std::vector<qint64> drawnOrder;
    const bool costOnLines = recordsLineCost(kind);

    for (const Line& l : lines) {
        if (l.spid <= 0) throw Refusal{QStringLiteral("对不起,物品编码不能为空!")};
        const Key here{h.store, l.spid, l.status};
        const Decimal q = l.sl;
        std::optional<Decimal> cost;
        switch (effect) {
        case StockEffect::Receipt:
            // Receipt: a positive line adds stock at its own price; a negative line takes stock
            // out at the average cost.
            if (q > Decimal(0)) book.move(here, q, q * l.dj);
            else if (q < Decimal(0)) book.takeOut(here, -q);
            break;
        case StockEffect::Issue:
            if (q > Decimal(0)) {
                // Issue: cost is the average unit value taken. For example, 4 out of sl 10, je 100
                // gives 40 / 4 = 10. A negative line puts the quantity back at the key's current
                // cost.
                cost = book.takeOut(here, q) / q;
            } else if (q < Decimal(0)) {
                cost = book.currentCost(here);
                book.move(here, -q, -q * *cost);
            }
            break;
        case StockEffect::CustomerReturn:
            // Customer return is the mirror of issue: a positive line comes in at current cost,
            // and a negative one goes out at the average cost.
            if (q > Decimal(0)) {
                cost = book.currentCost(here);
                book.move(here, q, q * *cost);
            } else if (q < Decimal(0)) {
                cost = book.takeOut(here, -q) / -q;
            }
            break;
        case StockEffect::Transfer: {
            const Key there{h.store2, l.spid, l.status};
            // The value taken from one store is added to the other, so a transfer moves value at
            // average cost. A negative line moves from the receiving store back.
            if (q > Decimal(0)) book.move(there, q, book.takeOut(here, q));
            else if (q < Decimal(0)) book.move(here, -q, book.takeOut(there, -q));
            break;
        }
        case StockEffect::Stocktaking:
            // Stocktaking moves the difference yksl, not sl: a gain comes in at current cost, and
            // a loss goes out at average cost.
            if (l.yksl > Decimal(0)) book.move(here, l.yksl, l.yksl * book.currentCost(here));
            else if (l.yksl < Decimal(0)) book.takeOut(here, -l.yksl);
            break;
        case StockEffect::Repricing: {
            // Re-pricing keeps the quantity. Example: sl 10, je 100; re-pricing 4 at 12 removes
            // their value of 40 and adds 48, giving je 108 and dj 10.8.
            if (q < Decimal(0)) throw Refusal{QStringLiteral("对不起,调价数量不能小于0!")};
            if (q.isZero()) break;
            const Balance& b = book.at(here);
            if (q > b.sl) throw Refusal{book.shortage(here, b.sl, q)};
            const Decimal before = q == b.sl ? b.je : q * b.dj;
            book.move(here, Decimal(0), q * l.dj - before);
            break;
        }
        case StockEffect::RequisitionReturn:
        case StockEffect::None: {
            // Consumption (None) and requisition return both draw on the requisition line, and
            // after must stay within 0 and sl. Example: sl 10, hys 6, gfs 1 with two lines of 2
            // each: the first reaches 9, the second reaches 11 and is refused.
            const RequisitionLine r = lockRequisitionLine(dm, l.lyDetailId);
            const Decimal already = drawn.count(l.lyDetailId) ? drawn[l.lyDetailId] : Decimal(0);
            const Decimal after = r.hys + r.gfs + already + q;
            if (after > r.sl || after < Decimal(0))
                throw Refusal{QStringLiteral("对不起,耗用数与退回数之和(%1)不能超出领用数(%2)!")
                                  .arg(after.toShortString(), r.sl.toShortString())};
            if (!drawn.count(l.lyDetailId)) drawnOrder.push_back(l.lyDetailId);
            drawn[l.lyDetailId] = already + q;
            // Only a return moves stock, bringing it in at the requisition line's cbj. A
            // consumption changes only the requisition figures.
            if (effect == StockEffect::RequisitionReturn) {
                if (q > Decimal(0)) book.move(here, q, q * r.cbj);
                else if (q < Decimal(0)) book.takeOut(here, -q);
            }
            break;
        }
        }
        // Only Issue and CustomerReturn set cost, so only their lines get cbj, and only when the
        // kind records line costs.
        if (costOnLines && cost) lineCosts.emplace_back(l.autoid, *cost);
    }

    // The balances are written before the movement rows. seq then runs on through the balance
    // moves and the drawing rows below.
    book.flush();
    int seq = nextSeq(dm, h.id);
    book.recordMoves(h.id, seq);
    if (!drawnOrder.empty()) {
        // Consumption adds to hys and a requisition return adds to gfs. Each drawing also gets a
        // movement row with its LYDetailID and je 0, so that un-approval can take it back.
        const QString column = effect == StockEffect::None ? QStringLiteral("hys") : QStringLiteral("gfs");
        PreparedStatement add = dm.prepare(QStringLiteral("UPDATE tRKDetail SET %1 = COALESCE(%1, 0) + ? WHERE autoid = ?").arg(column));
        PreparedStatement note = dm.prepare(
            QStringLiteral("INSERT INTO tStockMove (BillID, Seq, LYDetailID, sl, je) VALUES (?, ?, ?, ?, 0)"));
        for (qint64 id : drawnOrder) {
            add.exec({drawn[id].toVariant(), id});
            note.exec({h.id, ++seq, id, drawn[id].toVariant()});
        }
    }
    if (!lineCosts.empty()) {
        PreparedStatement setCost = dm.prepare(QStringLiteral("UPDATE tRKDetail SET cbj = ? WHERE autoid = ?"));
        for (const auto& [id, c] : lineCosts) setCost.exec({c.toVariant(), id});
    }
}

void undoDocument(Tfm_DM& dm, const Header& h, TBillType kind) {
    // A requisition that any line has already been drawn on is refused before anything is locked
    // or changed.
    if (kind == TBillType::btLY &&
        dm.exists(QStringLiteral("SELECT 1 FROM tRKDetail WHERE BillNo = ? AND (COALESCE(hys, 0) <> 0 OR COALESCE(gfs, 0) <> 0)"),
                  {h.billNo}))
        throw Refusal{QStringLiteral("对不起,当前单据关联有已审核的耗用单或退回单,不能弃审!")};

    StockBook book(dm);
    book.loadForMoves(h.id);
    const RowSet moves = dm.rows(QStringLiteral("SELECT StoreID, SPID, Status, LYDetailID, sl, je FROM tStockMove "
                                                "WHERE BillID = ? ORDER BY Seq"),
                                 {h.id});
    const QString column = kind == TBillType::btHY ? QStringLiteral("hys") : QStringLiteral("gfs");
    std::optional<PreparedStatement> undraw;
    // Movement rows are replayed in Seq order. Rows with an LYDetailID subtract their quantity
    // from hys for a consumption, or from gfs otherwise.
    for (const Row& m : moves) {
        const Decimal dq = m.decimal(QStringLiteral("sl"));
        if (m.id(QStringLiteral("LYDetailID")) > 0) {
            if (!undraw)
                undraw.emplace(dm.prepare(QStringLiteral("UPDATE tRKDetail SET %1 = COALESCE(%1, 0) - ? WHERE autoid = ?").arg(column)));
            undraw->exec({dq.toVariant(), m.id(QStringLiteral("LYDetailID"))});
            continue;
        }
        const Key k{m.id(QStringLiteral("StoreID")), m.id(QStringLiteral("SPID")), m.text(QStringLiteral("Status"))};
        Balance& w = book.at(k);
        // Reversing must not leave a negative quantity. A receipt recorded as +5 is refused when
        // only 3 remain, and the shortage text names the recorded 5 as the need.
        if (w.sl - dq < Decimal(0)) throw Refusal{book.shortage(k, w.sl, dq)};
        w.sl -= dq;
        w.je -= m.decimal(QStringLiteral("je"));
        // As in move, dj is recomputed only while the quantity is positive.
        if (w.sl > Decimal(0)) w.dj = w.je / w.sl;
        w.dirty = true;
    }
    book.flush();
    // The movement rows are deleted after the balances are written, so a later approval starts its
    // Seq from 0 again. Line costs are then cleared for kinds that record them.
    dm.exec(QStringLiteral("DELETE FROM tStockMove WHERE BillID = ?"), {h.id});
    if (recordsLineCost(kind)) dm.exec(QStringLiteral("UPDATE tRKDetail SET cbj = NULL WHERE BillNo = ?"), {h.billNo});
}

template <typename Body>
ProcedureResult runProcedure(Tfm_DM& dm, qint64 autoId, int billType, bool forApproval, Body body) {
    // Needs the caller's open transaction and nests a savepoint in it. A Refusal rolls back only
    // the savepoint and returns {0, reason}; success commits the savepoint and returns {1, empty}.
    // DbError and other exceptions are not caught here.
    requireInTransaction(dm);
    Transaction savepoint(dm);
    try {
        const std::optional<Header> h = readHeader(dm, autoId);
        checkHeader(h, billType, forApproval);
        // checkHeader has already refused a missing header and an unknown kind, so both
        // dereferences have values.
        body(*h, *billTypeFromInt(billType));
        savepoint.commit();
        return {1, QString()};
    } catch (const Refusal& r) {
        savepoint.rollback();
        return {0, r.reason};
    }
}

}  // namespace

ProcedureResult p_UpdateStore(Tfm_DM& dm, qint64 autoId, int billType) {
    // Approval: the header is checked as unapproved, and then the document is applied.
    return runProcedure(dm, autoId, billType, true, [&](const Header& h, TBillType kind) { applyDocument(dm, h, kind); });
}

ProcedureResult p_UndoUpdateStore(Tfm_DM& dm, qint64 autoId, int billType) {
    // Un-approval: the header is checked as approved, and then the movement record is replayed
    // backwards.
    return runProcedure(dm, autoId, billType, false, [&](const Header& h, TBillType kind) { undoDocument(dm, h, kind); });
}

}  // namespace lnjxc
