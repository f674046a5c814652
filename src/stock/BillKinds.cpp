#include "stock/BillKinds.h"

namespace lnjxc {

namespace {
struct KindInfo {
    TBillType type;
    const char* prefix;
    const char16_t* caption;
    StockEffect effect;
    bool lineCost;
};

constexpr KindInfo kKinds[] = {
    {TBillType::btCG, "CG", u"采购进货单", StockEffect::Receipt, false},
    {TBillType::btPF, "PF", u"批发出库单", StockEffect::Issue, true},
    {TBillType::btLS, "LS", u"零售出库单", StockEffect::Issue, true},
    {TBillType::btDB, "DB", u"库存调拨单", StockEffect::Transfer, false},
    {TBillType::btLY, "LY", u"维修领用单", StockEffect::Issue, true},
    {TBillType::btHY, "HY", u"领用转耗用单", StockEffect::None, false},
    {TBillType::btTH, "TH", u"领用退回单", StockEffect::RequisitionReturn, false},
    {TBillType::btRK, "RK", u"其他入库单", StockEffect::Receipt, false},
    {TBillType::btCK, "CK", u"其他出库单", StockEffect::Issue, false},
    {TBillType::btCT, "CT", u"采购退货单", StockEffect::Issue, false},
    {TBillType::btLT, "LT", u"零售退货单", StockEffect::CustomerReturn, true},
    {TBillType::btPT, "PT", u"批发退货单", StockEffect::CustomerReturn, true},
    {TBillType::btPD, "PD", u"库存盘点单", StockEffect::Stocktaking, false},
    {TBillType::btTJ, "TJ", u"库存调价单", StockEffect::Repricing, false},
    {TBillType::btRJ, "RJ", u"旧件入库单", StockEffect::Receipt, false},
};

const KindInfo& info(TBillType t) {
    for (const KindInfo& k : kKinds)
        if (k.type == t) return k;
    return kKinds[0];
}
}  // namespace

std::optional<TBillType> billTypeFromInt(int value) {
    for (const KindInfo& k : kKinds)
        if (int(k.type) == value) return k.type;
    return std::nullopt;
}

QString billPrefix(TBillType t) { return QString::fromLatin1(info(t).prefix); }
QString billCaption(TBillType t) { return QString::fromUtf16(info(t).caption); }
StockEffect stockEffect(TBillType t) { return info(t).effect; }
bool recordsLineCost(TBillType t) { return info(t).lineCost; }

}  // namespace lnjxc
