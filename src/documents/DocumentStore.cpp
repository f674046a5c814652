/*
 * Does the header-table work that document families share. Numbering goes through the family's
 * rule. Browsing runs in AutoID order within one BillType. Deleting takes two stages: refuseDelete
 * and refuseListDelete check before the user is asked; then the caller's DeleteWork, run by
 * retryTransaction, locks with lockForDelete and removes with deleteLocked. deleteOne and
 * deleteList turn the work's refusal or DbError into a WriteOutcome with its message. Table and
 * column names are spliced into the SQL text, while values always go as bound parameters.
 */
#include "documents/DocumentStore.h"

#include "data/CodeGen.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "documents/DocumentTexts.h"
#include "frameworks/SqlFilter.h"

namespace lnjxc::documents {

DocumentFamily DocumentFamily::ofKind(QString table, QString linesTable, const QString& prefix, int billType, QString systemMadeColumn) {
    DocumentFamily f;
    // Numbers are drawn from this table's BillNo column, limited to rows whose BillType is this
    // kind's, with the kind's prefix.
    f.numbering = {prefix, {{table, QStringLiteral("BillNo"), QStringLiteral("BillType = ?"), {billType}}}, {}};
    f.table = std::move(table);
    f.linesTable = std::move(linesTable);
    f.billType = billType;
    f.systemMadeColumn = std::move(systemMadeColumn);
    return f;
}

DocumentStore::DocumentStore(Tfm_DM& dm, DocumentFamily family) : dm_(dm), family_(std::move(family)) {
    // The names are spliced into SQL strings. Q_ASSERT checks them only in debug builds.
    Q_ASSERT(isSqlIdentifier(family_.table) && isSqlIdentifier(family_.linesTable));
    Q_ASSERT(family_.systemMadeColumn.isEmpty() || isSqlIdentifier(family_.systemMadeColumn));
}

QString DocumentStore::nextNumberForDay(const QDate& day) { return nextDocumentNumberForDay(dm_, family_.numbering, day); }

DocumentNumber DocumentStore::nextNumber() { return nextDocumentNumber(dm_, family_.numbering); }

bool DocumentStore::numberExists(const QString& billNo) {
    // No BillType filter: a number used by any kind in the table counts as taken. The number is
    // trimmed before the lookup.
    return dm_.exists(QStringLiteral("SELECT 1 FROM %1 WHERE BillNo = ?").arg(family_.table), {billNo.trimmed()});
}

std::optional<qint64> DocumentStore::browse(BillStep step, qint64 currentId, QString* message) {
    // First and Next read ascending; Last and Previous read descending. LIMIT 1 then gives the
    // nearest row. Example: ids 3, 7, 9 with the current 7: Previous finds 3, Next finds 9. First
    // and Last ignore currentId.
    const bool backwards = step == BillStep::Last || step == BillStep::Previous;
    QStringList where;
    QVariantList params;
    if (!family_.billType.isNull()) {
        where << QStringLiteral("BillType = ?");
        params << family_.billType;
    }
    if (step == BillStep::Previous || step == BillStep::Next) {
        where << (step == BillStep::Previous ? QStringLiteral("AutoID < ?") : QStringLiteral("AutoID > ?"));
        params << currentId;
    }
    const QString sql = QStringLiteral("SELECT AutoID FROM %1%2 ORDER BY AutoID%3 LIMIT 1")
                            .arg(family_.table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                                 backwards ? QStringLiteral(" DESC") : QString());
    try {
        const QVariant v = dm_.scalar(sql, params);
        // A null or invalid scalar means no row matched. For First or Last on an empty kind, that
        // returns nullopt with no message.
        if (v.isValid() && !v.isNull()) return v.toLongLong();
        if (message && step == BillStep::Previous) *message = QStringLiteral("当前已是第一条记录!");
        if (message && step == BillStep::Next) *message = QStringLiteral("当前已是最后一条记录!");
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
    }
    return std::nullopt;
}

std::optional<DeleteRefusal> DocumentStore::refusalOf(const Row& r) const {
    // Only a value of exactly 1 refuses. A family without the column never refuses as system-made.
    if (family_.systemMadeColumn.isEmpty() || r.integer(family_.systemMadeColumn) != 1) return std::nullopt;
    return DeleteRefusal{DeleteRefusal::Why::SystemMade, r.id(QStringLiteral("AutoID")), r.text(QStringLiteral("BillNo"))};
}

namespace {
// Adds the system-made column to a select list only when the family has one.
QString withSystemMade(const QString& column) { return column.isEmpty() ? QString() : QStringLiteral(", ") + column; }
}  // namespace

std::optional<DeleteRefusal> DocumentStore::deleteState(qint64 id) {
    const RowSet rs = dm_.rows(QStringLiteral("SELECT AutoID, BillNo%1 FROM %2 WHERE AutoID = ?")
                                   .arg(withSystemMade(family_.systemMadeColumn), family_.table),
                               {id});
    // A header that is no longer there refuses as Missing, with an empty BillNo.
    if (rs.isEmpty()) return DeleteRefusal{DeleteRefusal::Why::Missing, id, {}};
    return refusalOf(rs.first());
}

std::optional<DeleteRefusal> DocumentStore::firstSystemMade(const std::vector<qint64>& ids) {
    // With no ids, or no system-made column, nothing can refuse, and no query runs.
    if (ids.empty() || family_.systemMadeColumn.isEmpty()) return std::nullopt;
    QVariantList keys;
    for (qint64 id : ids) keys << id;
    const SqlFilter among = SqlFilter::inList(QStringLiteral("AutoID"), keys);
    // Only system-made rows among the ids come back. Ordering by AutoID makes the refusal name the
    // lowest such id.
    const RowSet rs = dm_.rows(QStringLiteral("SELECT AutoID, BillNo, %1 FROM %2 WHERE %1 = 1%3 ORDER BY AutoID")
                                   .arg(family_.systemMadeColumn, family_.table, among.sql(dm_.dialect())),
                               among.values());
    if (rs.isEmpty()) return std::nullopt;
    return refusalOf(rs.first());
}

DocumentStore::Locked DocumentStore::lockForDelete(std::vector<qint64> ids, const QString& columns) {
    // Sorting and dropping duplicates locks each header once, in key order, so deletes over
    // overlapping sets take their locks in the same order. Example: {9, 3, 9} becomes {3, 9}.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QString sql = QStringLiteral("SELECT AutoID, BillNo%1%2 FROM %3 WHERE AutoID = ?")
                            .arg(withSystemMade(family_.systemMadeColumn),
                                 columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, family_.table) +
                        dm_.dialect().forUpdate();
    Locked out;
    for (qint64 id : ids) {
        const RowSet rs = dm_.rows(sql, {id});
        // It stops at the first missing or system-made header. Headers locked before it stay
        // locked until the caller's transaction ends, and rows then holds only those.
        if (rs.isEmpty()) {
            out.refusal = DeleteRefusal{DeleteRefusal::Why::Missing, id, {}};
            return out;
        }
        if ((out.refusal = refusalOf(rs.first()))) return out;
        out.rows.push_back(rs.first());
    }
    return out;
}

void DocumentStore::deleteLocked(const std::vector<Row>& rows) {
    // Lines are matched to their header by BillNo and deleted before it.
    const QString lines = QStringLiteral("DELETE FROM %1 WHERE BillNo = ?").arg(family_.linesTable);
    const QString header = QStringLiteral("DELETE FROM %1 WHERE AutoID = ?").arg(family_.table);
    for (const Row& r : rows) {
        dm_.exec(lines, {r.text(QStringLiteral("BillNo"))});
        // requireOneRow checks the header delete's count against the one row expected.
        requireOneRow(dm_.exec(header, {r.id(QStringLiteral("AutoID"))}), header);
    }
}

// An invalid date becomes a typed null QDateTime rather than an invalid QVariant.
QVariant documentDate(const QDate& date) { return date.isValid() ? QVariant(date.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)); }

namespace {
// The id stays 0 unless a successful delete passes it.
WriteOutcome written(bool ok, const QString& message, qint64 id = 0) {
    WriteOutcome o;
    o.ok = ok;
    o.message = message;
    o.id = id;
    return o;
}
}  // namespace

QString DocumentStore::refuseDelete(qint64 id, const QString& systemMade) {
    try {
        // Missing answers the fixed missing text, a system-made row the caller's text. An empty
        // result lets the question be asked.
        if (const std::optional<DeleteRefusal> r = deleteState(id))
            return r->why == DeleteRefusal::Why::Missing ? docText::missing() : systemMade;
    } catch (const DbError& e) {
        return failure(Text::ReadFailed, e);
    }
    return {};
}

WriteOutcome DocumentStore::deleteOne(qint64 id, const DeleteWork& work, const QString& systemMade, const FailureText& failed) {
    try {
        if (const std::optional<DeleteRefusal> r = retryTransaction(dm_, work))
            return written(false, r->why == DeleteRefusal::Why::Missing ? docText::missing() : systemMade);
    } catch (const DbError& e) {
        // The caller's failed text, when given, replaces the default delete-failure wording.
        return written(false, failed ? failed(e) : failure(Text::DeleteFailedEx, e));
    }
    return written(true, docText::deleted(), id);
}

QString DocumentStore::refuseListDelete(const std::vector<qint64>& ids) {
    try {
        if (const std::optional<DeleteRefusal> r = firstSystemMade(ids)) return docText::listSystemMade(r->billNo);
    } catch (const DbError& e) {
        return failure(Text::ReadFailed, e);
    }
    return {};
}

WriteOutcome DocumentStore::deleteList(const DeleteWork& work) {
    try {
        if (const std::optional<DeleteRefusal> r = retryTransaction(dm_, work)) {
            // In a list, a missing row answers ChangedByOther rather than the single-document
            // missing text.
            if (r->why == DeleteRefusal::Why::SystemMade) return written(false, docText::listSystemMade(r->billNo));
            return written(false, text(Text::ChangedByOther));
        }
    } catch (const DbError& e) {
        return written(false, failure(QStringLiteral("删除记录失败,"), e, 1));
    }
    return written(true, QStringLiteral("删除记录成功!"));
}

}  // namespace lnjxc::documents
