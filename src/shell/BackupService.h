#pragma once
#include "data/Messages.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace lnjxc {

class Tfm_DM;

// What became of a backup or a restore; `terminate`: the program must end after the notice.
struct BackupOutcome : Outcome {
    bool terminate = false;
};

// Backing up and restoring the operator's database.
// Embedded database: a consistent copy taken while the program runs (VACUUM INTO);
// a restore checks that the file is one of our databases, takes the database's
// instance lock exclusively (refused while another instance has it open), then
// swaps the copy in place of the live file. PostgreSQL: pg_dump / pg_restore in their custom format; a
// restore goes into a scratch database first and replaces the live one only
// when it succeeded.
class BackupService {
public:
    // Called while the work goes on: percent done, or -1 when it is not known.
    using Progress = std::function<void(int percent)>;

    explicit BackupService(Tfm_DM& dm);

    // The folder `Back` of the program folder (created when missing).
    static QString backupFolder();
    // "Bak_LNService_" + yyyyMMddhhmm.
    static QString proposedBaseName(const QDateTime& when);

    // Writes a full backup to `file` (replaced when it exists).
    // Success: "备份成功"; failure: "对不起,备份失败!" + the reason.
    BackupOutcome backup(const QString& file, const Progress& progress = {});

    // Replaces the database by the backup in `file`. A file that is not a backup
    // of ours is refused before anything is touched and the program goes on.
    // Once the live database has been let go the program ends, also on failure;
    // the live database is replaced only by a complete, checked copy.
    BackupOutcome restore(const QString& file, const Progress& progress = {});

private:
    BackupOutcome backupSqlite(const QString& file, const Progress& progress);
    BackupOutcome backupPostgres(const QString& file, const Progress& progress);
    BackupOutcome restoreSqlite(const QString& file, const Progress& progress);
    BackupOutcome restorePostgres(const QString& file, const Progress& progress);
    Tfm_DM& dm_;
};

}  // namespace lnjxc
