/*
 * Applies schema steps once each and records them in tSchemaVersion. migrate does it all in one
 * transaction: it makes the record table if it is missing, skips any step whose id is already
 * recorded, runs the rest in list order and then synchronises the rights catalogue. applied and
 * isOurs read that same table.
 */
#include "data/Schema.h"

#include "data/Database.h"

#include <QSet>

namespace lnjxc {

std::vector<QString> Schema::applied(Tfm_DM& dm) {
    std::vector<QString> ids;
    if (!dm.tableExists(QStringLiteral("tSchemaVersion"))) return ids;
    for (const Row& r : dm.rows(QStringLiteral("SELECT Id FROM tSchemaVersion ORDER BY Seq")))
        ids.push_back(r.text(QStringLiteral("Id")));
    return ids;
}

bool Schema::isOurs(Tfm_DM& dm) { return dm.tableExists(QStringLiteral("tSchemaVersion")); }

void Schema::migrate(Tfm_DM& dm, const std::vector<Migration>& steps) {
    Transaction tx(dm);
    // Made before any step runs, so the steps' expanded DDL can use the citext type on PostgreSQL.
    if (dm.dialect().isPostgres()) dm.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    if (!dm.tableExists(QStringLiteral("tSchemaVersion"))) {
        dm.exec(dm.dialect().ddl(QStringLiteral(
            "CREATE TABLE tSchemaVersion (Seq INTEGER NOT NULL, Id {TEXT:40} NOT NULL PRIMARY KEY, "
            "Description {TEXT:200}, AppliedAt {DATETIME})")));
    }
    QSet<QString> done;
    // Ids are compared in lower case, so a recorded "AB-001" counts as done for a step "ab-001".
    for (const QString& id : applied(dm)) done.insert(id.toLower());
    // Seq carries on after the recorded steps. With 3 rows recorded, the next new step gets Seq 4.
    int seq = int(done.size());
    for (const Migration& m : steps) {
        if (done.contains(m.id.toLower())) continue;
        m.apply(dm);
        dm.exec(QStringLiteral("INSERT INTO tSchemaVersion (Seq,Id,Description,AppliedAt) VALUES (?,?,?,") +
                    dm.dialect().now() + QStringLiteral(")"),
                {++seq, m.id, m.description});
    }
    // Not tied to a step: codes the program learns later reach every database.
    syncRightsCatalog(dm);
    // Commit is reached only after every new step and the catalogue sync have returned without
    // throwing.
    tx.commit();
}

void appendTextCaseMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("00-002"), QStringLiteral("text indexes ordered without regard to case for every letter"),
                   [](Tfm_DM& dm) {
                       // PostgreSQL's citext always folded every letter.
                       if (dm.dialect().isSQLite()) dm.exec(QStringLiteral("REINDEX NOCASE"));
                   }});
}

void Schema::ddl(Tfm_DM& dm, const QString& source) { dm.exec(dm.dialect().ddl(source)); }

void Schema::resetIdentity(Tfm_DM& dm, const QString& table, const QString& column) {
    if (!dm.dialect().isPostgres()) return;
    // Names are lower-cased for pg_get_serial_sequence, as PostgreSQL folds unquoted names. An
    // empty table gives MAX NULL, then 0, then 1, since setval rejects 0.
    dm.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(COALESCE((SELECT MAX(%2) FROM %1),0),1))")
                .arg(table, column),
            {table.toLower(), column.toLower()});
}

}  // namespace lnjxc
