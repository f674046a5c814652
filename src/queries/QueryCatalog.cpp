/*
 * Builds every query declaration once and looks declarations up by form class name, along with the
 * shared helpers: a kind from its bill type, pairs of kinds, and the rounding of average prices.
 */
#include "queries/QueryCatalog.h"

#include <stdexcept>

namespace lnjxc::queries {

QueryFamily kindPair(QueryKind first, QueryKind second) {
    QueryFamily f;
    f.kinds = {std::move(first), std::move(second)};
    // The second kind's bill type is the one summed negatively, e.g. 采退 in the purchase family.
    f.negativeKind = f.kinds[1].billType;
    return f;
}

QueryKind queryKind(TBillType kind, const char16_t* shortText) {
    return {toInt(kind), billCaption(kind), QString::fromUtf16(shortText), billFormClass(kind), billRights(kind)};
}

QueryFamily purchaseFamily() { return kindPair(queryKind(TBillType::btCG, u"采进"), queryKind(TBillType::btCT, u"采退")); }
QueryFamily retailFamily() { return kindPair(queryKind(TBillType::btLS, u"零出"), queryKind(TBillType::btLT, u"零退")); }
QueryFamily wholesaleFamily() { return kindPair(queryKind(TBillType::btPF, u"批出"), queryKind(TBillType::btPT, u"批退")); }
QueryFamily otherFamily() { return kindPair(queryKind(TBillType::btRK, u"其他入库"), queryKind(TBillType::btCK, u"其他出库")); }

std::optional<Decimal> averagePrice(const Decimal& amount, const Decimal& quantity) {
    if (quantity.isZero()) return std::nullopt;
    // In ten-thousandths: amount to two places, then round(amount / quantity, 2).
    const __int128 a = amount.rounded(2).raw();
    const __int128 q = quantity.raw();
    const __int128 num = a * 100;  // hundredths of the result, before dividing
    // 128-bit arithmetic keeps a * 100 and 2 * n from overflowing for large raw values.
    const __int128 n = num < 0 ? -num : num;
    const __int128 d = q < 0 ? -q : q;
    // Adding half the divisor rounds half up on the magnitudes: 1.00 / 8 gives num 1,000,000 and d
    // 80,000, so (2,000,000 + 80,000) / 160,000 = 13, i.e. 0.13; the sign is restored afterwards.
    __int128 hundredths = (2 * n + d) / (2 * d);  // half away from zero
    if ((num < 0) != (q < 0)) hundredths = -hundredths;
    // Hundredths times 100 gives ten-thousandths again, so 13 becomes raw 1300.
    return Decimal::fromRaw(qint64(hundredths * 100));
}

const std::vector<QueryDefinition>& queryCatalog() {
    // Built on the first call, trade declarations before stock ones; C++ runs this initialisation
    // once, even across threads.
    static const std::vector<QueryDefinition> all = [] {
        std::vector<QueryDefinition> out;
        appendTradeQueries(out);
        appendStockQueries(out);
        return out;
    }();
    return all;
}

const QueryDefinition* findQuery(const QString& className) {
    // The first declaration with the name wins; the pointer stays valid because the static vector
    // is never changed.
    for (const QueryDefinition& d : queryCatalog())
        if (d.className == className) return &d;
    return nullptr;
}

const QueryDefinition& query(const char* className) {
    const QueryDefinition* d = findQuery(QString::fromLatin1(className));
    // An unknown name here is a programming error, so the call throws instead of answering null.
    if (!d) throw std::logic_error(std::string("no query declared for ") + className);
    return *d;
}

}  // namespace lnjxc::queries
