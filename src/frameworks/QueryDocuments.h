#pragma once
// What may be done from a query's rows with the documents behind them, by the
// documents' header table: the refusals asked before an operation and the
// operations themselves, each checked again inside its own transaction. The
// subsystem that owns a table registers its documents; a table nobody
// registered offers no delete and no approval.
#include "data/Messages.h"

#include <QString>
#include <optional>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// The outcome of an operation on a query's documents: the text to show (failures, refusals).
using QueryOutcome = Outcome;

class QueryDocuments {
public:
    virtual ~QueryDocuments() = default;

    // Editing the document of `key`: a refusal ("单据(X)已审核,不能编辑!") or nothing.
    virtual std::optional<QString> refuseEdit(Tfm_DM& dm, qint64 key) = 0;
    // Deleting the documents of `keys`: a refusal naming the first that may not go.
    virtual std::optional<QString> refuseDelete(Tfm_DM& dm, const std::vector<qint64>& keys) = 0;
    // Deletes every document of `keys` with its lines, all or none.
    virtual QueryOutcome remove(Tfm_DM& dm, const std::vector<qint64>& keys) = 0;
    // Whether these documents are approved from a list at all.
    virtual bool approves() const { return false; }
    // Approving the document of `key`: a refusal before the question, or nothing.
    virtual std::optional<QString> refuseApprove(Tfm_DM& dm, qint64 key);
    // Approves it in one transaction, every check repeated under lock.
    virtual QueryOutcome approve(Tfm_DM& dm, qint64 key, const QString& approverName);

    // The documents of a header table (letter case ignored); nullptr when no
    // subsystem registered them.
    static QueryDocuments* forTable(const QString& table);
    // Registers (or, with nullptr, removes) the documents of a table.
    static void registerTable(const QString& table, QueryDocuments* documents);
};

// Rows that are the documents themselves, without lines (the SMS queue,
// recordings): deleted in one statement per row inside one transaction.
class QueryPlainRows : public QueryDocuments {
public:
    QueryPlainRows(QString table, QString keyColumn) : table_(std::move(table)), key_(std::move(keyColumn)) {}
    std::optional<QString> refuseEdit(Tfm_DM&, qint64) override { return std::nullopt; }
    std::optional<QString> refuseDelete(Tfm_DM&, const std::vector<qint64>&) override { return std::nullopt; }
    QueryOutcome remove(Tfm_DM& dm, const std::vector<qint64>& keys) override;

private:
    QString table_;
    QString key_;
};

}  // namespace lnjxc
