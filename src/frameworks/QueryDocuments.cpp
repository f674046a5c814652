/*
 * Keeps the registry behind QueryDocuments::forTable and registerTable, which maps a header table
 * to its documents and starts with two plain-row tables. It also gives the base class's approval
 * defaults and the delete of QueryPlainRows.
 */
#include "frameworks/QueryDocuments.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "frameworks/QueryTexts.h"

#include <QHash>

namespace lnjxc {

namespace {

QHash<QString, QueryDocuments*>& registry() {
    // Built once, on first use. Keys are trimmed lowercase table names, so the two seeded objects
    // answer any spelling, and registerTable can replace or drop them.
    static QHash<QString, QueryDocuments*> map = [] {
        static QueryPlainRows sms(QStringLiteral("TSMSTASK"), QStringLiteral("AutoID"));
        static QueryPlainRows recordings(QStringLiteral("tRecord"), QStringLiteral("AutoID"));
        QHash<QString, QueryDocuments*> m;
        m.insert(QStringLiteral("tsmstask"), &sms);
        m.insert(QStringLiteral("trecord"), &recordings);
        return m;
    }();
    return map;
}

}  // namespace

std::optional<QString> QueryDocuments::refuseApprove(Tfm_DM&, qint64) { return std::nullopt; }

// Documents that do not approve report failure with no text.
QueryOutcome QueryDocuments::approve(Tfm_DM&, qint64, const QString&) { return {false, QString()}; }

QueryDocuments* QueryDocuments::forTable(const QString& table) { return registry().value(table.trimmed().toLower(), nullptr); }

void QueryDocuments::registerTable(const QString& table, QueryDocuments* documents) {
    if (documents)
        registry().insert(table.trimmed().toLower(), documents);
    else
        registry().remove(table.trimmed().toLower());
}

QueryOutcome QueryPlainRows::remove(Tfm_DM& dm, const std::vector<qint64>& keys) {
    try {
        Transaction tx(dm);
        const QString sql = QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE ") + key_ + QStringLiteral(" = ?");
        // One DELETE per key, each result checked by requireOneRow; any DbError skips tx.commit().
        for (qint64 k : keys) requireOneRow(dm.exec(sql, {k}), sql);
        tx.commit();
    } catch (const DbError& e) {
        logFailure(queryText::deleteFailed(e.providerMessage()), e);
        return {false, e.providerMessage()};
    }
    return {true, QString()};
}

}  // namespace lnjxc
