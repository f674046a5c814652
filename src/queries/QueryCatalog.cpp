#include "queries/QueryCatalog.h"

#include <stdexcept>

namespace lnjxc::queries {

QueryFamily kindPair(QueryKind first, QueryKind second) {
    QueryFamily f;
    f.kinds = {std::move(first), std::move(second)};
    f.negativeKind = f.kinds[1].billType;
    return f;
}

QueryFamily purchaseFamily() {
    return kindPair({1, QStringLiteral("采购进货单"), QStringLiteral("采进"), QStringLiteral("Tfm_CGGLEdit"), QStringLiteral("0401")},
                {11, QStringLiteral("采购退货单"), QStringLiteral("采退"), QStringLiteral("Tfm_CGTHEdit"), QStringLiteral("0402")});
}

QueryFamily retailFamily() {
    return kindPair({3, QStringLiteral("零售出库单"), QStringLiteral("零出"), QStringLiteral("Tfm_LSGLEdit"), QStringLiteral("0501")},
                {12, QStringLiteral("零售退货单"), QStringLiteral("零退"), QStringLiteral("Tfm_LSTHEdit"), QStringLiteral("0502")});
}

QueryFamily wholesaleFamily() {
    return kindPair({2, QStringLiteral("批发出库单"), QStringLiteral("批出"), QStringLiteral("Tfm_XSGLEdit"), QStringLiteral("0503")},
                {13, QStringLiteral("批发退货单"), QStringLiteral("批退"), QStringLiteral("Tfm_XSTHEdit"), QStringLiteral("0504")});
}

QueryFamily otherFamily() {
    return kindPair({9, QStringLiteral("其他入库单"), QStringLiteral("其他入库"), QStringLiteral("Tfm_RKGLEdit"), QStringLiteral("0604")},
                {10, QStringLiteral("其他出库单"), QStringLiteral("其他出库"), QStringLiteral("Tfm_CKGLEdit"), QStringLiteral("0605")});
}

std::optional<Decimal> averagePrice(const Decimal& amount, const Decimal& quantity) {
    if (quantity.isZero()) return std::nullopt;
    // In ten-thousandths: amount to two places, then round(amount / quantity, 2).
    const __int128 a = amount.rounded(2).raw();
    const __int128 q = quantity.raw();
    const __int128 num = a * 100;  // hundredths of the result, before dividing
    const __int128 n = num < 0 ? -num : num;
    const __int128 d = q < 0 ? -q : q;
    __int128 hundredths = (2 * n + d) / (2 * d);  // half away from zero
    if ((num < 0) != (q < 0)) hundredths = -hundredths;
    return Decimal::fromRaw(qint64(hundredths * 100));
}

const std::vector<QueryDefinition>& queryCatalog() {
    static const std::vector<QueryDefinition> all = [] {
        std::vector<QueryDefinition> out;
        appendTradeQueries(out);
        appendStockQueries(out);
        return out;
    }();
    return all;
}

const QueryDefinition* findQuery(const QString& className) {
    for (const QueryDefinition& d : queryCatalog())
        if (d.className == className) return &d;
    return nullptr;
}

const QueryDefinition& query(const char* className) {
    const QueryDefinition* d = findQuery(QString::fromLatin1(className));
    if (!d) throw std::logic_error(std::string("no query declared for ") + className);
    return *d;
}

}  // namespace lnjxc::queries
