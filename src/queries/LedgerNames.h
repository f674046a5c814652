#pragma once
// The names of the keys a ledger lists, made once per store and per goods
// item and shared by every row that names them (a QString copy is a
// reference), so that a result of hundreds of thousands of rows makes a few
// strings per goods item instead of eleven per row. The book also orders
// keys as the ledgers list them, on ranks made once instead of comparing
// case-folded codes row against row.
#include "data/RowSet.h"
#include "queries/StockLedger.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace lnjxc::ledger {

// The columns a statement selects for the names of its keys, as the book reads them.
QString nameColumns();

// Conditions in the order the stock lists show them: 完好, then 破损, then the others.
bool statusOrder(const QString& a, const QString& b);

class NameBook {
public:
    NameBook() : table_(std::make_shared<NameTable>()) {}

    // Where a row set holds a key (StoreID, SPID, Status) and its names.
    struct Positions {
        explicit Positions(const Columns* c);
        int store = -1, spid = -1, status = -1;
        std::array<int, 11> names{};
    };

    LedgerKey key(const RowSet& rs, const Positions& at, int row);
    // The key with its condition as a number (the same text, the same number).
    struct KeyId {
        qint64 store = 0, spid = 0;
        int status = 0;
        bool operator==(const KeyId&) const = default;
    };
    struct KeyIdHash {
        size_t operator()(const KeyId& k) const {
            return size_t(k.store) * 0x9E3779B97F4A7C15ull ^ size_t(k.spid) * 0xC2B2AE3D27D4EB4Full ^ size_t(k.status);
        }
    };
    KeyId keyId(const RowSet& rs, const Positions& at, int row);
    // The condition text of a KeyId's number.
    const QString& status(int id) const { return statuses_[size_t(id)].second; }

    // Reads the names of the row's store and goods into the book (once per
    // store and goods item); answers their places in the table.
    struct Places {
        int store = -1, goods = -1;
    };
    Places add(const RowSet& rs, const Positions& at, int row);
    // Room for the names of `keys` keys.
    void reserve(size_t keys);
    KeyNames names(const RowSet& rs, const Positions& at, int row);
    // The names read so far, shared with the results that point into them.
    std::shared_ptr<const NameTable> table() const { return table_; }

    // The place of a key in the order of the ledgers: store code, store,
    // goods code, goods and condition, for keys whose names are in the book.
    class Order {
    public:
        std::array<int, 3> of(const LedgerKey& k) const {
            const auto s = storeAt.constFind(k.store);
            const auto g = goodsAt.constFind(k.spid);
            return {s == storeAt.cend() ? -1 : storeRank[size_t(s.value())], g == goodsAt.cend() ? -1 : goodsRank[size_t(g.value())],
                    statuses.value(k.status)};
        }
        std::array<int, 3> of(Places p, int statusId) const {
            return {storeRank[size_t(p.store)], goodsRank[size_t(p.goods)], statusRank[size_t(statusId)]};
        }

    private:
        friend class NameBook;
        QHash<qint64, int> storeAt, goodsAt;
        std::vector<int> storeRank, goodsRank, statusRank;
        QHash<QString, int> statuses;
    };
    Order order() const;

    // Sorts rows by the order above.
    template <class T, class NamesOf>
    void sort(std::vector<T>& rows, NamesOf namesOf) const {
        const Order o = order();
        std::vector<std::pair<std::array<int, 3>, size_t>> at;
        at.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) at.emplace_back(o.of(namesOf(rows[i]).key), i);
        std::sort(at.begin(), at.end());
        std::vector<T> sorted;
        sorted.reserve(rows.size());
        for (const auto& e : at) sorted.push_back(std::move(rows[e.second]));
        rows = std::move(sorted);
    }

private:
    int statusId(const RowSet& rs, int column, int row);

    std::shared_ptr<NameTable> table_;
    QHash<qint64, int> storeAt_, goodsAt_;  // places in the table by id
    // The conditions met so far, by their stored bytes (there are a few), with their texts.
    std::vector<std::pair<QByteArray, QString>> statuses_;
};

}  // namespace lnjxc::ledger
