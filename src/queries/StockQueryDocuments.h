#pragma once
#include "frameworks/QueryDocuments.h"

#include <functional>

namespace lnjxc {

// The stock documents (tRKMaster) as the query lists edit, delete and approve
// them: the refusals are read before the question, and every write goes
// through DocumentService, which checks again under lock inside its
// transaction. Several documents are deleted in one transaction, headers
// locked in order of their key.
class StockQueryDocuments : public QueryDocuments {
public:
    std::optional<QString> refuseEdit(Tfm_DM& dm, qint64 key) override;
    std::optional<QString> refuseDelete(Tfm_DM& dm, const std::vector<qint64>& keys) override;
    QueryOutcome remove(Tfm_DM& dm, const std::vector<qint64>& keys) override;
    bool approves() const override { return true; }
    std::optional<QString> refuseApprove(Tfm_DM& dm, qint64 key) override;
    QueryOutcome approve(Tfm_DM& dm, qint64 key, const QString& approverName) override;

    // Registers them for tRKMaster (once; called by the query forms' registration).
    static void install();

    // A further refusal asked before approving a document of one kind from a
    // list (the subsystem that owns the kind adds it): a text, or nothing.
    using ApprovalCheck = std::function<std::optional<QString>(Tfm_DM& dm, qint64 key, const QString& billNo)>;
    static void addApprovalCheck(int billType, ApprovalCheck check);
};

}  // namespace lnjxc
