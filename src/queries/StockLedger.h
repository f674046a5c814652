#pragma once
// The stock ledgers: the distribution of the current stock over the stores,
// and the movement detail and summary of a period per store, goods and
// condition. They read what the stock procedures recorded: the balances
// (tStoreBalance) and the movement record of every approval (tStockMove), so
// the figures are exactly what the approvals did to the balances, and a
// closing balance at a period that ends after the last document is the
// current balance.
//
// The detail takes its openings back from the current balance less the
// movements dated from the first day of the period on; the summary builds
// them up from the month ends the stock procedures keep (tStockMonth).
//
// The filter contract: a ledger filter's conditions may name only the store
// as C (tBase) and the goods as D (tProduct); every value in them is bound.
#include "data/LargeBlocks.h"
#include "data/Decimal.h"
#include "data/Vocabulary.h"
#include "frameworks/SqlFilter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lnjxc {
class Dialect;
class Tfm_DM;
}

namespace lnjxc::ledger {

// One stock key: store, goods, condition.
struct LedgerKey {
    qint64 store = 0;
    qint64 spid = 0;
    QString status;
};

struct LedgerFilter {
    // The period in whole days: from the start of `begin` to the end of `end`
    // (half-open: documents dated before the day after `end`).
    QDate begin, end;
    // Conditions over C (the store) and D (the goods).
    SqlFilter where;
    // Only these stores (none: no store), compared on the movements' and
    // balances' own store column, which leads their key indexes: the engines
    // read one store's movements by that index whatever their statistics say,
    // where a condition on the joined store row leaves it to their estimates.
    std::optional<QVariantList> stores;
    // Only this key (the drill from the summary into the detail).
    std::optional<LedgerKey> key;
};

// The stores whose name contains the typed text (as the ledgers' store filter
// matches C.Name), for LedgerFilter::stores. Throws DbError.
QVariantList storesNamed(Tfm_DM& dm, const QString& typed);

// A key with the names the ledgers show.
struct KeyNames {
    LedgerKey key;
    QString storeCode, storeName;
    QString code, name, py, prop, spdl, sppp, spxh, spdw, typeName;
};

// The names of the stores and goods a result lists, each once; its rows
// point into them by place. The texts are kept as the engines hand them over
// (UTF-8, trimmed), one after the other, and made QStrings when asked for.
template <int N>
class NameTexts {
public:
    static constexpr int kCount = N;
    QByteArrayView utf8(int i) const { return QByteArrayView(bytes_).sliced(at_[size_t(i)], at_[size_t(i) + 1] - at_[size_t(i)]); }
    QString text(int i) const { return QString::fromUtf8(utf8(i)); }
    // Appends the next text (N in all).
    void append(QByteArrayView v) {
        bytes_.append(v);
        at_[size_t(++filled_)] = int(bytes_.size());
    }

private:
    QByteArray bytes_;
    std::array<int, N + 1> at_{};
    int filled_ = 0;
};
struct StoreNames : NameTexts<2> {
    QString code() const { return text(0); }
    QString name() const { return text(1); }
};
struct GoodsNames : NameTexts<9> {
    // In this order: code, name, py, prop, spdl, sppp, spxh, spdw, typeName.
    QString code() const { return text(0); }
    QString name() const { return text(1); }
};
struct NameTable {
    std::vector<StoreNames> stores;
    std::vector<GoodsNames> goods;
    KeyNames keyNames(const LedgerKey& key, int store, int goods) const;
};

struct Figures {
    Decimal sl, je;
    bool isZero() const { return sl.isZero() && je.isZero(); }
};

// ---------------------------------------------------------------- detail

enum class DetailRowKind { Opening = 0, Movement = 1, Closing = 2 };

struct DetailRow {
    KeyNames names;
    DetailRowKind rowKind = DetailRowKind::Movement;
    QString billName;  // 上期结存, the document's kind, 本期结存
    qint64 billId = 0;
    int billType = 0;
    QString dtDate;    // yyyy-MM-dd; empty on the opening and closing rows
    QString billNo;
    // Signed: what the row added to the key's stock. The consumption of a
    // requisition (kind 7) moves no stock: its rows carry zero, so that the
    // opening plus the rows of a key is always its closing.
    Decimal sl, je;
    int ordFlag() const { return int(rowKind); }  // 2: the red closing row
};

// sp_JXCMXB: per key with a movement in the period (or the filter's key in
// any case), the opening row, the movements in order of document date and
// entry, and the closing row; keys by store code, goods code and condition
// (完好 before 破损). Throws DbError.
std::vector<DetailRow> movementDetail(Tfm_DM& dm, const LedgerFilter& filter);

// ---------------------------------------------------------------- summary

// The figure columns of the summary, in the order of their result columns.
enum class Col {
    qc, cg, ct, ls, lt, pf, pt, ly, hy, th, rj, rk, ck, dc, dr, yk, tj, qm,
    Count
};
inline constexpr int kColumns = int(Col::Count);
// The column prefix ("qc").
QString prefix(Col c);

struct SummaryRow {
    LedgerKey key;
    int store = -1, goods = -1;  // places of the key's names in the summary's table
    std::array<Figures, kColumns> f;
    Figures& at(Col c) { return f[size_t(c)]; }
    const Figures& at(Col c) const { return f[size_t(c)]; }
    // 结存均价: closing value over closing quantity, none without quantity.
    std::optional<Decimal> qmjj() const;
};

// sp_JXCHZB: one row per key with an opening, a closing or a movement in the
// period. Quantities and amounts of each kind are what the kind's documents
// moved, counted in the kind's direction (a purchase adds, an issue takes
// out: both show positive); a stocktaking shows its signed gain, a re-pricing
// its value change. So qm = qc + cg - ct - ls + lt - pf + pt - ly + th + rj
// + rk - ck - dc + dr + yk (and + tj on the amounts). Consumption (hy) moves no
// stock: it shows the value consumed, outside the closing.
//
// The opening of a key is its stock at the end of the month before the
// period's month (tStockMonth, which the stock procedures keep) plus its
// movements from that month's first day to the period's: the work follows the
// period and the keys, not the history before or after it. Throws DbError.
struct Summary {
    std::shared_ptr<const NameTable> names;
    std::vector<SummaryRow, LargeBlockAllocator<SummaryRow>> rows;

    const StoreNames& store(const SummaryRow& r) const { return names->stores[size_t(r.store)]; }
    const GoodsNames& goods(const SummaryRow& r) const { return names->goods[size_t(r.goods)]; }
    KeyNames keyNames(const SummaryRow& r) const { return names->keyNames(r.key, r.store, r.goods); }

    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    const SummaryRow& operator[](size_t i) const { return rows[i]; }
    auto begin() const { return rows.begin(); }
    auto end() const { return rows.end(); }
};
Summary movementSummary(Tfm_DM& dm, const LedgerFilter& filter);

// The statements movementSummary reads, in its order, with their values:
// every key's month-end opening with its names, the movements of the
// period's month to the period's end per key and class, the consumption per key.
struct LedgerStatement {
    QString text;
    QVariantList values;
};
std::vector<LedgerStatement> summaryStatements(const Dialect& dialect, const LedgerFilter& filter);

// ---------------------------------------------------------------- distribution

enum class ColumnRole { Text, Quantity, Amount };
struct DistributionColumn {
    QString name;  // the caption; unique in the result
    ColumnRole role = ColumnRole::Text;
};

struct DistributionRow {
    QStringList texts;             // the text columns, in column order
    std::vector<Figures> stores;   // per store column pair
    Figures total;
};

struct Distribution {
    std::vector<DistributionColumn> columns;  // texts, then 数量/金额 per store, then the totals
    std::vector<qint64> storeIds;             // the stores of the column pairs
    std::vector<DistributionRow> rows;
    int textColumns() const;
};

// sp_KCFB: the current stock of each goods item and condition spread over
// the stores: a quantity and an amount column per store that the store text
// matches (by code), then the totals; rows with stock in those stores.
// `condition` limits to one condition when not empty; `storeText` is matched
// as a contained text; `where` over C and D. Throws DbError.
Distribution stockDistribution(Tfm_DM& dm, const QString& condition, const QString& storeText, const SqlFilter& where);

// ---------------------------------------------------------------- documents of the rows

// The form and the view right of a document kind as the ledgers open it;
// nullptr for kinds they never open (0, 5, unknown).
// (the kind's declaration on the data floor says both).
struct DocumentOpening {
    TBillType billType;
    QString form;
    QString viewRight;
};
std::optional<DocumentOpening> documentOpening(int billType);

}  // namespace lnjxc::ledger
