/*
 * Answers the query lists' edit, delete and approve requests for stock documents in tRKMaster. The
 * refuse methods only read: a set SHDate means approved, and they return a refusal text or a
 * read-failure text, or nothing when the action is allowed. remove and approve write through
 * DocumentService, and remove deletes all the given keys in one transaction. Per-kind approval
 * checks live in a static list that addApprovalCheck fills and refuseApprove runs after the common
 * checks.
 */
#include "queries/StockQueryDocuments.h"

#include "data/Database.h"
#include "frameworks/ListService.h"
#include "frameworks/QueryTexts.h"
#include "frameworks/SqlFilter.h"
#include "stock/DocumentService.h"
#include "documents/StockKinds.h"

#include <algorithm>

namespace lnjxc {

namespace {

std::vector<std::pair<int, StockQueryDocuments::ApprovalCheck>>& approvalChecks() {
    // Created on first use, so a check can be added before or after install; it holds one check
    // per bill type.
    static std::vector<std::pair<int, StockQueryDocuments::ApprovalCheck>> checks;
    return checks;
}

QVariantList toValues(const std::vector<qint64>& keys) {
    QVariantList out;
    for (qint64 k : keys) out << k;
    return out;
}

}  // namespace

std::optional<QString> StockQueryDocuments::refuseEdit(Tfm_DM& dm, qint64 key) {
    try {
        // No row means either not approved or not found; only the approved case refuses.
        const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE SHDate IS NOT NULL AND AutoID = ?"), {key});
        if (!rs.isEmpty()) return queryText::approvedNoEdit(rs.text(0, 0));
    } catch (const DbError& e) {
        return ListService::readFailure(e);
    }
    return std::nullopt;
}

std::optional<QString> StockQueryDocuments::refuseDelete(Tfm_DM& dm, const std::vector<qint64>& keys) {
    if (keys.empty()) return std::nullopt;
    try {
        const SqlFilter in = SqlFilter::inList(QStringLiteral("AutoID"), toValues(keys));
        // Ordered by key, so the refusal names the approved document with the lowest key among
        // those chosen.
        const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE SHDate IS NOT NULL") + in.sql(dm.dialect()) +
                                      QStringLiteral(" ORDER BY AutoID"),
                                  in.values());
        if (!rs.isEmpty()) return queryText::approvedNoDelete(rs.text(0, 0));
    } catch (const DbError& e) {
        return ListService::readFailure(e);
    }
    return std::nullopt;
}

QueryOutcome StockQueryDocuments::remove(Tfm_DM& dm, const std::vector<qint64>& keys) {
    std::vector<qint64> ordered = keys;
    // Sorting the copy locks the headers in ascending key order, whatever order the list passed
    // them in.
    std::sort(ordered.begin(), ordered.end());
    try {
        Transaction tx(dm);
        DocumentService service(dm);
        for (qint64 id : ordered) {
            const BillOutcome o = service.remove(id);
            if (o.ok) continue;
            // Rolled back before the read below, so no document of the batch stays deleted.
            tx.rollback();
            // Approved meanwhile by another operator: named as the list names it.
            const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE SHDate IS NOT NULL AND AutoID = ?"), {id});
            // If the document was approved in the meantime, this gives the same text refuseDelete
            // gives; otherwise it gives the service's own message.
            return {false, rs.isEmpty() ? o.message : queryText::approvedNoDelete(rs.text(0, 0))};
        }
        tx.commit();
    } catch (const DbError& e) {
        return {false, e.providerMessage()};
    }
    return {true, QString()};
}

std::optional<QString> StockQueryDocuments::refuseApprove(Tfm_DM& dm, qint64 key) {
    try {
        const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo, SHDate, BillType FROM tRKMaster WHERE AutoID = ?"), {key});
        if (rs.isEmpty()) return queryText::missing();
        // Column 1 is SHDate: any value there means the document is approved.
        if (rs.type(0, 1) != CellType::Null) return queryText::approvedNoApprove(rs.text(0, 0));
        // The same check the document's own form asks before approving it.
        const int kind = int(rs.integer(0, 2));
        // An empty text means no refusal.
        const QString before = stockdocs::refuseBeforeApproval(dm, static_cast<TBillType>(kind), key);
        if (!before.isEmpty()) return before;
        // Kind checks run last, and the first refusal returned stops the approval.
        for (const auto& [billType, check] : approvalChecks())
            if (billType == kind)
                if (std::optional<QString> refusal = check(dm, key, rs.text(0, 0))) return refusal;
    } catch (const DbError& e) {
        return ListService::readFailure(e);
    }
    return std::nullopt;
}

QueryOutcome StockQueryDocuments::approve(Tfm_DM& dm, qint64 key, const QString& approverName) {
    const BillOutcome o = DocumentService(dm).approve(key, approverName);
    return {o.ok, o.message};
}

void StockQueryDocuments::addApprovalCheck(int billType, ApprovalCheck check) {
    // A second check for the same bill type replaces the first.
    for (auto& [kind, existing] : approvalChecks())
        if (kind == billType) {
            existing = std::move(check);
            return;
        }
    approvalChecks().emplace_back(billType, std::move(check));
}

void StockQueryDocuments::install() {
    static StockQueryDocuments documents;
    QueryDocuments::registerTable(QStringLiteral("tRKMaster"), &documents);
}

}  // namespace lnjxc
