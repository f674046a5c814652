#pragma once
// Receipts, payments and other income and expense as the query lists delete
// them: through the finance services, so a receipt's or payment's delete
// gives its balance move back exactly once, in one transaction with its lines,
// every check repeated under lock. They are never edited or approved from a list.
#include "finance/FinanceStore.h"
#include "frameworks/QueryDocuments.h"

namespace lnjxc::finance {

class FinanceListDocuments : public QueryDocuments {
public:
    using Refuse = QString (*)(Tfm_DM& dm, const std::vector<qint64>& ids);
    using Remove = WriteOutcome (*)(Tfm_DM& dm, const std::vector<qint64>& ids);
    FinanceListDocuments(Refuse refuseWith, Remove removeWith) : refuse_(refuseWith), remove_(removeWith) {}

    std::optional<QString> refuseEdit(Tfm_DM&, qint64) override { return std::nullopt; }
    std::optional<QString> refuseDelete(Tfm_DM& dm, const std::vector<qint64>& keys) override;
    QueryOutcome remove(Tfm_DM& dm, const std::vector<qint64>& keys) override;

    // Registers them for tSFKMaster and tQTSZMaster (once; called by the
    // finance forms' registration).
    static void install();

private:
    Refuse refuse_;
    Remove remove_;
};

}  // namespace lnjxc::finance
