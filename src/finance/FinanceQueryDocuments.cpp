#include "finance/FinanceQueryDocuments.h"

#include "finance/OtherMoneyService.h"
#include "finance/SettlementService.h"
#include "frameworks/QueryTexts.h"

namespace lnjxc::finance {

std::optional<QString> FinanceListDocuments::refuseDelete(Tfm_DM& dm, const std::vector<qint64>& keys) {
    const QString refusal = refuse_(dm, keys);
    if (refusal.isEmpty()) return std::nullopt;
    return refusal;
}

QueryOutcome FinanceListDocuments::remove(Tfm_DM& dm, const std::vector<qint64>& keys) {
    const WriteOutcome o = remove_(dm, keys);
    if (o.ok) return {true, QString()};
    // The list puts its own head before the reason: a failure the service
    // already worded with that head gives only what follows it.
    const QString head = queryText::deleteFailed(QString());
    return {false, o.message.startsWith(head) ? o.message.mid(head.size()) : o.message};
}

void FinanceListDocuments::install() {
    static FinanceListDocuments settlements(&refuseSettlementListDelete, &removeSettlements);
    static FinanceListDocuments otherMoney(&refuseOtherMoneyListDelete, &removeOtherMoney);
    QueryDocuments::registerTable(settlementTable(), &settlements);
    QueryDocuments::registerTable(otherMoneyTable(), &otherMoney);
}

}  // namespace lnjxc::finance
