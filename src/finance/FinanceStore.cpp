/*
 * Implements the finance documents' store over one header table and its lines table, for one bill
 * type. It numbers new documents by day, checks whether a number exists, and browses and deletes
 * documents. A deletion is first checked outside any transaction (deleteState, firstSystemMade and
 * the refuse methods). The rows are then locked inside one (lockForDelete) and removed
 * (deleteLocked). deleteOne and deleteList run the caller's work through retryTransaction and turn
 * a refusal or a database error into a message. A row with SysCreate 1 is refused at every stage.
 */
#include "finance/FinanceStore.h"

#include "documents/DocumentTexts.h"
#include "finance/FinanceKinds.h"

#include "data/CodeGen.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "frameworks/SqlFilter.h"
#include "stock/BillNumbering.h"

namespace lnjxc::finance {

FinanceStore::FinanceStore(Tfm_DM& dm, QString table, QString linesTable, QString prefix, int billType)
    : dm_(dm), table_(std::move(table)), linesTable_(std::move(linesTable)), prefix_(std::move(prefix)), billType_(billType) {
    // The table names are spliced into SQL text with arg, so they must be bare identifiers.
    Q_ASSERT(isSqlIdentifier(table_) && isSqlIdentifier(linesTable_));
}

QString FinanceStore::nextNumberForDay(const QDate& day) {
    // The day's numbers lie between "SK20240105-" and "SK20240105." ('.' follows
    // '-'): a range the unique index on BillNo answers. Only numbers of the
    // pattern count; one typed by hand in another form is passed over.
    const QString stem = prefix_ + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
    // Only rows of this store's bill type are read, so each kind sharing the table counts its own
    // numbers.
    const RowSet rs = dm_.rows(QStringLiteral("SELECT BillNo FROM %1 WHERE BillNo >= ? AND BillNo < ? AND BillType = ?").arg(table_),
                               {stem, QString(stem.chopped(1) + QLatin1Char('.')), billType_});
    qint64 last = 0;
    for (const Row& r : rs) {
        const QString tail = r.text(QStringLiteral("BillNo")).mid(stem.size());
        // A tail of 4 to 9 digits counts; 9 digits always fit in a qint64.
        const bool digits = tail.size() >= 4 && tail.size() <= 9 &&
                            std::all_of(tail.begin(), tail.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits) last = std::max(last, tail.toLongLong());
    }
    // The result is zero-padded to four digits: tails 0007 and 0012 give 0013. After 9999 comes
    // 10000, which still has a valid length and counts on the next call.
    return stem + QStringLiteral("%1").arg(last + 1, 4, 10, QLatin1Char('0'));
}

FinanceNumber FinanceStore::nextNumber() {
    FinanceNumber n;
    try {
        // The day comes from the server's clock, not the client's.
        n.billNo = nextNumberForDay(ServerNow(dm_).date());
        n.ok = true;
    } catch (const DbError& e) {
        // On a read failure, ok stays false and billNo stays empty.
        n.message = failure(Text::ReadFailed, e);
    }
    return n;
}

bool FinanceStore::numberExists(const QString& billNo) {
    // No bill-type condition applies here, so a number used by any kind in the table counts as
    // existing. The number is trimmed first.
    return dm_.exists(QStringLiteral("SELECT 1 FROM %1 WHERE BillNo = ?").arg(table_), {billNo.trimmed()});
}

std::optional<qint64> FinanceStore::browse(BillStep step, qint64 currentId, QString* message) {
    return browseDocuments(dm_, table_, billType_, step, currentId, message);
}

namespace {
DeleteRefusal refusalOf(const Row& r, DeleteRefusal::Why why) {
    return {why, r.id(QStringLiteral("AutoID")), r.text(QStringLiteral("BillNo"))};
}
}  // namespace

std::optional<DeleteRefusal> FinanceStore::deleteState(qint64 id) {
    const RowSet rs = dm_.rows(QStringLiteral("SELECT AutoID, BillNo, SysCreate FROM %1 WHERE AutoID = ?").arg(table_), {id});
    // A missing row carries the requested id and no bill number.
    if (rs.isEmpty()) return DeleteRefusal{DeleteRefusal::Why::Missing, id, {}};
    if (rs.first().integer(QStringLiteral("SysCreate")) == 1) return refusalOf(rs.first(), DeleteRefusal::Why::SystemMade);
    return std::nullopt;
}

std::optional<DeleteRefusal> FinanceStore::firstSystemMade(const std::vector<qint64>& ids) {
    // An empty list refuses nothing and runs no query.
    if (ids.empty()) return std::nullopt;
    QVariantList keys;
    for (qint64 id : ids) keys << id;
    const SqlFilter among = SqlFilter::inList(QStringLiteral("AutoID"), keys);
    // ORDER BY AutoID makes the reported refusal the lowest id among the system-made rows.
    const RowSet rs = dm_.rows(QStringLiteral("SELECT AutoID, BillNo FROM %1 WHERE SysCreate = 1%2 ORDER BY AutoID")
                                   .arg(table_, among.sql(dm_.dialect())),
                               among.values());
    if (rs.isEmpty()) return std::nullopt;
    return refusalOf(rs.first(), DeleteRefusal::Why::SystemMade);
}

FinanceStore::Locked FinanceStore::lockForDelete(std::vector<qint64> ids, const QString& columns) {
    // The ids are sorted and deduplicated, so each row is locked once. Transactions deleting
    // overlapping sets then take their locks in the same ascending order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QString sql = QStringLiteral("SELECT AutoID, BillNo, SysCreate%1 FROM %2 WHERE AutoID = ?")
                            .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, table_) +
                        dm_.dialect().forUpdate();
    Locked out;
    // Locking stops at the first missing or system-made row. The rows gathered before it stay in
    // out.rows, so the caller must check refusal first.
    for (qint64 id : ids) {
        const RowSet rs = dm_.rows(sql, {id});
        if (rs.isEmpty()) {
            out.refusal = DeleteRefusal{DeleteRefusal::Why::Missing, id, {}};
            return out;
        }
        if (rs.first().integer(QStringLiteral("SysCreate")) == 1) {
            out.refusal = refusalOf(rs.first(), DeleteRefusal::Why::SystemMade);
            return out;
        }
        out.rows.push_back(rs.first());
    }
    return out;
}

void FinanceStore::deleteLocked(const std::vector<Row>& rows) {
    const QString lines = QStringLiteral("DELETE FROM %1 WHERE BillNo = ?").arg(linesTable_);
    const QString header = QStringLiteral("DELETE FROM %1 WHERE AutoID = ?").arg(table_);
    for (const Row& r : rows) {
        // A document's lines are removed by its number before its header. The header delete must
        // hit exactly one row.
        dm_.exec(lines, {r.text(QStringLiteral("BillNo"))});
        requireOneRow(dm_.exec(header, {r.id(QStringLiteral("AutoID"))}), header);
    }
}

// An invalid date binds as a null that still has the QDateTime type.
QVariant documentDate(const QDate& date) { return date.isValid() ? QVariant(date.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)); }

QString FinanceStore::refuseDelete(qint64 id, const QString& systemMade) {
    try {
        // An empty string means the document may be deleted. A read error also yields a message,
        // which blocks the delete.
        if (const std::optional<DeleteRefusal> r = deleteState(id))
            return r->why == DeleteRefusal::Why::Missing ? documents::docText::missing() : systemMade;
    } catch (const DbError& e) {
        return failure(Text::ReadFailed, e);
    }
    return {};
}

WriteOutcome FinanceStore::deleteOne(qint64 id, const DeleteWork& work, const QString& systemMade, const FailureText& failed) {
    try {
        if (const std::optional<DeleteRefusal> r = retryTransaction(dm_, work))
            return {false, r->why == DeleteRefusal::Why::Missing ? documents::docText::missing() : systemMade, 0};
    } catch (const DbError& e) {
        // The caller's failure formatter is used when one is given; otherwise a generic
        // delete-failed text is used.
        return {false, failed ? failed(e) : failure(Text::DeleteFailedEx, e), 0};
    }
    // On success, the outcome carries the deleted id.
    return {true, QStringLiteral("删除成功!"), id};
}

QString FinanceStore::refuseListDelete(const std::vector<qint64>& ids) {
    try {
        if (const std::optional<DeleteRefusal> r = firstSystemMade(ids)) return financeText::listSystemMade(r->billNo);
    } catch (const DbError& e) {
        return failure(Text::ReadFailed, e);
    }
    return {};
}

WriteOutcome FinanceStore::deleteList(const DeleteWork& work) {
    try {
        if (const std::optional<DeleteRefusal> r = retryTransaction(dm_, work)) {
            if (r->why == DeleteRefusal::Why::SystemMade) return {false, financeText::listSystemMade(r->billNo), 0};
            // A missing row here means a listed document vanished between the check and the
            // delete.
            return {false, text(Text::ChangedByOther), 0};
        }
    } catch (const DbError& e) {
        return {false, failure(QStringLiteral("删除记录失败,"), e, 1), 0};
    }
    return {true, QStringLiteral("删除记录成功!"), 0};
}

}  // namespace lnjxc::finance
