/*
 * Keeps one constant table that ties each TBillType to its bill-number prefix, caption, form class
 * and rights module; each lookup scans it from the start, and billTypes lists its kinds in table
 * order.
 */
#include "data/Vocabulary.h"

namespace lnjxc {

namespace {
// One row per kind of stock and trade document: what every floor knows of it.
struct BillTypeInfo {
    TBillType type;
    const char* prefix;
    const char16_t* caption;
    const char* form;
    const char* rights;
};

// Rows follow the stored order that billTypes hands out; a kind added to TBillType needs a row
// here too.
constexpr BillTypeInfo kBillTypes[] = {
    {TBillType::btCG, "CG", u"采购进货单", "Tfm_CGGLEdit", "0401"},
    {TBillType::btPF, "PF", u"批发出库单", "Tfm_XSGLEdit", "0503"},
    {TBillType::btLS, "LS", u"零售出库单", "Tfm_LSGLEdit", "0501"},
    {TBillType::btDB, "DB", u"库存调拨单", "Tfm_DBGLEdit", "0606"},
    {TBillType::btLY, "LY", u"维修领用单", "Tfm_LYGLEdit", "0601"},
    {TBillType::btHY, "HY", u"领用转耗用单", "Tfm_HYGLEdit", "0602"},
    {TBillType::btTH, "TH", u"领用退回单", "Tfm_GFGLEdit", "0603"},
    {TBillType::btRK, "RK", u"其他入库单", "Tfm_RKGLEdit", "0604"},
    {TBillType::btCK, "CK", u"其他出库单", "Tfm_CKGLEdit", "0605"},
    {TBillType::btCT, "CT", u"采购退货单", "Tfm_CGTHEdit", "0402"},
    {TBillType::btLT, "LT", u"零售退货单", "Tfm_LSTHEdit", "0502"},
    {TBillType::btPT, "PT", u"批发退货单", "Tfm_XSTHEdit", "0504"},
    {TBillType::btPD, "PD", u"库存盘点单", "Tfm_PDGLEdit", "0607"},
    {TBillType::btTJ, "TJ", u"库存调价单", "Tfm_KCTJEdit", "0608"},
    {TBillType::btRJ, "RJ", u"旧件入库单", "Tfm_JJRKEdit", "0625"},
};

const BillTypeInfo& info(TBillType t) {
    for (const BillTypeInfo& k : kBillTypes)
        if (k.type == t) return k;
    // A kind missing from the table gets the first row's texts, those of btCG.
    return kBillTypes[0];
}
}  // namespace

std::optional<TBillType> billTypeFromInt(int value) {
    for (const BillTypeInfo& k : kBillTypes)
        if (int(k.type) == value) return k.type;
    return std::nullopt;
}

const std::vector<TBillType>& billTypes() {
    // Built once, on first call, from kBillTypes in its order; later calls return the same vector.
    static const std::vector<TBillType> all = [] {
        std::vector<TBillType> out;
        for (const BillTypeInfo& k : kBillTypes) out.push_back(k.type);
        return out;
    }();
    return all;
}

// Prefix, form class and rights are ASCII, so Latin-1 reads them exactly; captions are stored as
// UTF-16.
QString billPrefix(TBillType t) { return QString::fromLatin1(info(t).prefix); }
QString billCaption(TBillType t) { return QString::fromUtf16(info(t).caption); }
QString billFormClass(TBillType t) { return QString::fromLatin1(info(t).form); }
QString billRights(TBillType t) { return QString::fromLatin1(info(t).rights); }

}  // namespace lnjxc
