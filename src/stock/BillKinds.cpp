/*
 * Maps each stock document kind to how its approval moves stock and whether it records line cost,
 * from one constant table. Both public lookups go through info, which searches the table linearly.
 */
#include "stock/BillKinds.h"

namespace lnjxc {

namespace {
struct KindInfo {
    TBillType type;
    StockEffect effect;
    bool lineCost;
};

// One row per kind; the order matters only for info's fallback.
constexpr KindInfo kKinds[] = {
    {TBillType::btCG, StockEffect::Receipt, false},
    {TBillType::btPF, StockEffect::Issue, true},
    {TBillType::btLS, StockEffect::Issue, true},
    {TBillType::btDB, StockEffect::Transfer, false},
    {TBillType::btLY, StockEffect::Issue, true},
    {TBillType::btHY, StockEffect::None, false},
    {TBillType::btTH, StockEffect::RequisitionReturn, false},
    {TBillType::btRK, StockEffect::Receipt, false},
    {TBillType::btCK, StockEffect::Issue, false},
    {TBillType::btCT, StockEffect::Issue, false},
    {TBillType::btLT, StockEffect::CustomerReturn, true},
    {TBillType::btPT, StockEffect::CustomerReturn, true},
    {TBillType::btPD, StockEffect::Stocktaking, false},
    {TBillType::btTJ, StockEffect::Repricing, false},
    {TBillType::btRJ, StockEffect::Receipt, false},
};

const KindInfo& info(TBillType t) {
    for (const KindInfo& k : kKinds)
        if (k.type == t) return k;
    // A kind missing from the table takes the first row's values, those of btCG.
    return kKinds[0];
}
}  // namespace

StockEffect stockEffect(TBillType t) { return info(t).effect; }
bool recordsLineCost(TBillType t) { return info(t).lineCost; }

}  // namespace lnjxc
