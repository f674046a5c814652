/*
 * Carries committed table names from each connection to every listener through one process-wide
 * hub, and extracts the table that a write statement names so the caller knows what to announce.
 */
#include "data/DataChanges.h"

#include <QRegularExpression>

namespace lnjxc {

DataChanges& DataChanges::hub() {
    // Allocated once and never deleted, so the hub is never destroyed during program exit.
    static DataChanges* hub = new DataChanges;
    return *hub;
}

void DataChanges::announce(const QString& database, const QStringList& tables) {
    // An empty list emits nothing.
    if (!tables.isEmpty()) emit committed(database, tables);
}

QString writtenTable(const QString& sql) {
    // Most statements are reads: look at the first letter before matching.
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace()) ++i;
    if (i >= sql.size()) return {};
    const char16_t c = sql.at(i).toUpper().unicode();
    if (c != u'I' && c != u'U' && c != u'D') return {};
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*(?:INSERT\s+(?:OR\s+\w+\s+)?INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+(?:\w+\.)?"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    // Drops any schema prefix and quotes before lowering, so INSERT INTO main."Stock" yields
    // "stock".
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

}  // namespace lnjxc
