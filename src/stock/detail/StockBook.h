#pragma once
// The balances one approval or un-approval touches, locked for the rest of the
// transaction, and the changes made to them.
#include "data/Decimal.h"
#include "stock/StockMessages.h"
#include "stock/detail/BulkSql.h"

#include <QString>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::stockcore {

// A stock key: store, goods, condition. Keys are locked in this order.
struct Key {
    qint64 store = 0;
    qint64 spid = 0;
    QString status;
    friend bool operator<(const Key& a, const Key& b) {
        return std::tie(a.store, a.spid, a.status) < std::tie(b.store, b.spid, b.status);
    }
    friend bool operator==(const Key& a, const Key& b) {
        return a.store == b.store && a.spid == b.spid && a.status == b.status;
    }
};

struct Balance {
    qint64 id = 0;
    Decimal sl, dj, je;
    // The first and the last month the key moved in (yyyymm): every month
    // it moved in lies between them (un-approval leaves them as they were).
    int firstMonth = 0, lastMonth = 0;
    bool dirty = false;
};

// Thrown while a document is applied; the procedure returns it as its refusal.
struct Refused {
    StockRefusal refusal;
};

// value × part ÷ whole, rounded once at four places (half away from zero).
Decimal proportion(Decimal value, Decimal part, Decimal whole);

// The columns the stock core writes in bulk: a balance's values, and a row of
// the movement record.
const std::vector<Column>& balanceValueColumns();  // sl, dj, je, FirstMonth, LastMonth
const std::vector<Column>& moveColumns();          // BillID, Seq, StoreID, SPID, Status, sl, je

// Names of goods and stores for the refusals; what the document did not
// bring along is looked up when a refusal needs it.
class Names {
public:
    explicit Names(Tfm_DM& dm) : dm_(dm) {}
    void addGoods(qint64 id, const QString& code, const QString& name) { goods_[id] = {code, name}; }
    void addStore(qint64 id, const QString& name) {
        if (!name.isEmpty()) stores_[id] = name;
    }
    // A refusal of `kind` naming the key.
    StockRefusal about(StockRefusalKind kind, const Key& k);

private:
    Tfm_DM& dm_;
    std::map<qint64, std::pair<QString, QString>> goods_;
    std::map<qint64, QString> stores_;
};

class StockBook {
public:
    StockBook(Tfm_DM& dm, Names& names) : dm_(dm), names_(names) {}

    // Locks the balances of `keys` in the order (store, goods, condition):
    // the rows there are, then the missing rows, created in that order as
    // empty locked rows, so that another approval creating the same key waits
    // instead of failing.
    void lock(std::vector<Key> keys);

    // A locked key's balance.
    const Balance& at(const Key& k) const;

    // Adds quantity and value to a key, remembering the change for the movement record.
    void move(const Key& k, Decimal dq, Decimal dv);
    // Takes `qty` (> 0) out of a key, refusing a shortage; returns the value
    // taken: the key's value in proportion, all of it for the last unit.
    Decimal takeOut(const Key& k, Decimal qty);
    // What `qty` (<= the quantity there) of a key is worth, in proportion.
    Decimal valueOf(const Key& k, Decimal qty) const;
    // Refuses a key whose balance holds a negative value or value without
    // quantity, naming the documents `later` gives.
    void checkValue(const Key& k, const std::function<QStringList()>& later = {});
    // Takes back a movement (un-approval): refuses a shortage; the value is checked by checkValue.
    void takeBack(const Key& k, Decimal dq, Decimal dv);

    // Keys changed so far, in the order first changed.
    const std::vector<Key>& changed() const { return order_; }
    // What move() and takeOut() added to a changed key so far (quantity, value).
    std::pair<Decimal, Decimal> movedOn(const Key& k) const { return moves_.at(k); }

    // Writes the changed balances, moved in `month` (yyyymm).
    void write(int month);
    // Writes the movement record of an approval, numbered from `seq` + 1; returns the last number.
    int recordMoves(qint64 billId, int seq);

private:
    [[noreturn]] void refuseShortage(const Key& k, Decimal have, Decimal need);
    // Reads and locks the rows of the sorted keys into the book.
    void read(const std::vector<Key>& keys);
    Balance& edit(const Key& k);

    Tfm_DM& dm_;
    Names& names_;
    std::map<Key, Balance> book_;
    std::map<Key, std::pair<Decimal, Decimal>> moves_;
    std::vector<Key> order_;
};

}  // namespace lnjxc::stockcore
