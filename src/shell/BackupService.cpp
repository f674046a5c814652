/*
 * Backs up and restores the open database on either engine. The embedded file is copied with
 * VACUUM INTO and put in place by a file rename; PostgreSQL uses pg_dump and pg_restore run as
 * child processes. Each path writes to a staged name (.part, .restore or a scratch database) and
 * replaces the live target only after the copy has been checked; failures remove the staged item.
 * Results are BackupOutcome values built by done and failed, which log every failure. terminate is
 * true exactly on the outcomes reached after dm_.close(), because the program then has no
 * connection left.
 */
#include "shell/BackupService.h"

#include "data/Database.h"
#include "data/InstanceLock.h"
#include "data/Log.h"
#include "data/Paths.h"
#include "data/Schema.h"
#include "data/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

namespace lnjxc {

namespace {

// "\r\r" puts a blank line between the headline and the reason.
QString backupFailed(const QString& why) { return QStringLiteral("对不起,备份失败!\r\r") + why; }
QString restoreFailed(const QString& why) { return QStringLiteral("对不起,恢复失败!\r\r") + why; }

BackupOutcome outcome(bool ok, const QString& message, bool terminate) {
    BackupOutcome o;
    o.ok = ok;
    o.message = message;
    o.terminate = terminate;
    // Only failures are logged, under the tag "backup".
    if (!ok) Log::write(QStringLiteral("backup"), message);
    return o;
}
BackupOutcome done(const QString& message, bool terminate) { return outcome(true, message, terminate); }
BackupOutcome failed(const QString& message, bool terminate) { return outcome(false, message, terminate); }

// Moves `from` over `to`, replacing it in one step.
bool replaceFile(const QString& from, const QString& to, QString* why) {
    // std::rename's result is the only test, and the reason given names only the target path.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (why) *why = QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(to));
    return false;
}

// The progress callback is optional; an empty std::function is skipped.
void tick(const BackupService::Progress& p, int percent) {
    if (p) p(percent);
}

// Runs one of the PostgreSQL client tools; false with its message on failure.
bool runTool(const QString& program, const QStringList& args, const QString& password,
             const BackupService::Progress& progress, QString* output, QString* why) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through libpq's PGPASSWORD variable, so it never appears on the command
    // line. PGCONNECT_TIMEOUT makes an unreachable server fail after 10 seconds instead of
    // hanging.
    env.insert(QStringLiteral("PGPASSWORD"), password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    proc.setProcessEnvironment(env);
    proc.start(program, args);
    if (!proc.waitForStarted(10000)) {
        *why = QStringLiteral("无法运行 %1: %2").arg(program, proc.errorString());
        return false;
    }
    // The tool sees end of input at once and never waits on stdin.
    proc.closeWriteChannel();
    QByteArray out, err;
    // Polling every 100 ms drains both pipes, so a tool writing a lot, such as pg_restore --list,
    // does not stall on a full pipe. Each round reports -1 because the progress is unknown.
    while (!proc.waitForFinished(100)) {
        out += proc.readAllStandardOutput();
        err += proc.readAllStandardError();
        tick(progress, -1);
    }
    out += proc.readAllStandardOutput();
    err += proc.readAllStandardError();
    if (output) *output = QString::fromUtf8(out);
    // A crash or a nonzero exit is a failure. The reason is the tool's stderr or, when that is
    // empty, for example "pg_dump 异常结束 (1)".
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        *why = QString::fromUtf8(err).trimmed();
        if (why->isEmpty()) *why = QStringLiteral("%1 异常结束 (%2)").arg(program).arg(proc.exitCode());
        return false;
    }
    return true;
}

QStringList serverArgs(const ConnectionTarget& t) {
    // Only the server and login are given here; callers add the database or file themselves.
    return {QStringLiteral("-h"), t.host, QStringLiteral("-p"), QString::number(t.port), QStringLiteral("-U"), t.user};
}

// A database name as an SQL identifier.
QString quoted(const QString& name) {
    // The copy is needed because replace edits in place. A name such as a"b becomes "a""b".
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Checks that an opened database carries our schema.
bool carriesOurSchema(Tfm_DM& check, QString* why) {
    // A DbError raised by any of the checks becomes its provider message.
    try {
        if (!Schema::isOurs(check) || !check.tableExists(QStringLiteral("tSysSet")) ||
            !check.tableExists(QStringLiteral("tUser"))) {
            *why = QStringLiteral("该文件不是本系统的数据备份");
            return false;
        }
        if (check.engine() == Engine::SQLite) {
            // quick_check answers "ok" for a sound file; otherwise the first text it returns is
            // shown.
            const QString verdict = check.scalar(QStringLiteral("PRAGMA quick_check")).toString();
            if (verdict != QLatin1String("ok")) {
                *why = QStringLiteral("备份文件已损坏: ") + verdict;
                return false;
            }
        }
    } catch (const DbError& e) {
        *why = e.providerMessage();
        return false;
    }
    return true;
}

}  // namespace

BackupService::BackupService(Tfm_DM& dm) : dm_(dm) {}

QString BackupService::backupFolder() { return Paths::dir(QStringLiteral("Back"), true); }

QString BackupService::proposedBaseName(const QDateTime& when) {
    // The name is precise to the minute, so two backups within one minute propose the same name.
    return QStringLiteral("Bak_LNService_") + when.toString(QStringLiteral("yyyyMMddHHmm"));
}

BackupOutcome BackupService::backup(const QString& file, const Progress& progress) {
    // A blank file name and a closed database are refused before anything is written. The path is
    // made absolute against the working directory.
    if (file.trimmed().isEmpty()) return failed(backupFailed(QStringLiteral("没有指定备份文件")), false);
    if (!dm_.isOpen()) return failed(backupFailed(QStringLiteral("数据库没有连接")), false);
    const QString target = QFileInfo(file.trimmed()).absoluteFilePath();
    return dm_.engine() == Engine::SQLite ? backupSqlite(target, progress) : backupPostgres(target, progress);
}

BackupOutcome BackupService::backupSqlite(const QString& file, const Progress& progress) {
    // The copy is written beside the chosen file and put in its place when complete,
    // so a failed backup leaves an existing file as it was.
    const QString part = file + QStringLiteral(".part");
    // A .part file left by an interrupted run is removed, because VACUUM INTO refuses a target
    // file that exists and is not empty.
    QFile::remove(part);
    tick(progress, -1);
    try {
        // One read transaction: a consistent picture of the database while it is in use.
        dm_.exec(QStringLiteral("VACUUM INTO ?"), {QDir::toNativeSeparators(part)});
    } catch (const DbError& e) {
        QFile::remove(part);
        return failed(backupFailed(e.providerMessage()), false);
    }
    QString why;
    // The new copy must pass SqliteFile::isOurs before it replaces the target; on either failure
    // `why` holds the reason.
    if (!SqliteFile::isOurs(part, &why) || !replaceFile(part, file, &why)) {
        QFile::remove(part);
        return failed(backupFailed(why), false);
    }
    tick(progress, 100);
    return done(QStringLiteral("备份成功"), false);
}

BackupOutcome BackupService::backupPostgres(const QString& file, const Progress& progress) {
    const ConnectionTarget& t = dm_.target();
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    QStringList args = serverArgs(t);
    // The custom format is what pg_restore reads back. Leaving out owners and grants lets the
    // archive restore under another login.
    args << QStringLiteral("--format=custom") << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
         << QStringLiteral("--file") << part << QStringLiteral("--dbname") << t.database;
    QString why;
    // No output is captured; pg_dump writes to the --file path itself.
    if (!runTool(QStringLiteral("pg_dump"), args, t.password, progress, nullptr, &why) ||
        !replaceFile(part, file, &why)) {
        QFile::remove(part);
        return failed(backupFailed(why), false);
    }
    tick(progress, 100);
    return done(QStringLiteral("备份成功"), false);
}

BackupOutcome BackupService::restore(const QString& file, const Progress& progress) {
    const QString source = QFileInfo(file.trimmed()).absoluteFilePath();
    if (file.trimmed().isEmpty() || !QFileInfo(source).isFile())
        return failed(restoreFailed(QStringLiteral("备份文件不存在: ") + QDir::toNativeSeparators(source)), false);
    if (!dm_.isOpen()) return failed(restoreFailed(QStringLiteral("数据库没有连接")), false);
    // A restore closes the connection, so it is refused while dm_ has a transaction open.
    if (dm_.inTransaction()) return failed(restoreFailed(QStringLiteral("数据库正在使用中")), false);
    return dm_.engine() == Engine::SQLite ? restoreSqlite(source, progress) : restorePostgres(source, progress);
}

BackupOutcome BackupService::restoreSqlite(const QString& file, const Progress& progress) {
    QString why;
    if (!SqliteFile::isOurs(file, &why)) return failed(restoreFailed(why), false);

    // Stage a copy beside the live file and check it there; the live file is not
    // touched until the copy is complete and known to be good.
    const QString live = dm_.target().sqliteFile;
    const QString staged = live + QStringLiteral(".restore");
    // The staged file goes together with its -wal, -shm and lock-file companions. It also runs
    // before copying, so a leftover from an earlier attempt is never checked or swapped in.
    auto dropStaged = [&staged] {
        QFile::remove(staged);
        QFile::remove(staged + QStringLiteral("-wal"));
        QFile::remove(staged + QStringLiteral("-shm"));
        QFile::remove(InstanceLock::lockFileFor(staged));
    };
    dropStaged();
    {
        QFile in(file), out(staged);
        if (!in.open(QIODevice::ReadOnly)) return failed(restoreFailed(in.errorString()), false);
        if (!out.open(QIODevice::WriteOnly)) return failed(restoreFailed(out.errorString()), false);
        // qMax keeps the divisor at least 1 for an empty file. The copy covers 0–80%: after 2 MiB
        // of a 5 MiB file the tick is 2*80/5 = 32.
        const qint64 total = qMax<qint64>(1, in.size());
        qint64 copied = 0;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFile::NoError) break;
            if (out.write(chunk) != chunk.size()) break;
            copied += chunk.size();
            tick(progress, int(copied * 80 / total));
        }
        // A read error or short write breaks the loop with copied short of the size, and it ends
        // here along with a failed flush. The message comes from the output file if it has an
        // error, otherwise from the input.
        if (copied != in.size() || !out.flush()) {
            const QString err = out.error() != QFile::NoError ? out.errorString() : in.errorString();
            out.close();
            dropStaged();
            return failed(restoreFailed(err), false);
        }
    }
    {
        // A second connection under its own name opens the staged copy, leaving dm_ untouched.
        Tfm_DM check(QStringLiteral("lnjxc_restore_check"));
        ConnectionTarget t;
        t.sqliteFile = staged;
        const bool good = check.open(t, &why) && carriesOurSchema(check, &why);
        check.close();
        if (!good) {
            dropStaged();
            return failed(restoreFailed(why), false);
        }
    }
    tick(progress, 90);

    // No other instance may have the database open, even one that has not
    // written yet: our shared lock becomes exclusive, or the restore is refused
    // and the program goes on. The exclusive lock is kept until the file is
    // replaced, so no instance starts on the old file meanwhile.
    InstanceLock* own = dm_.instanceLock();
    if (!own || !own->tryExclusive()) {
        dropStaged();
        return failed(restoreFailed(QStringLiteral("数据库正被其他程序使用,请关闭其他程序后再恢复")), false);
    }
    // `held` owns the exclusive lock until this function returns, on every path below, including
    // after dm_.close().
    const std::unique_ptr<InstanceLock> held = dm_.takeInstanceLock();

    // Let go of the live file. Closing the last connection folds its journal in;
    // a journal left behind means another program still has the database open.
    dm_.close();
    // A non-empty journal after our close is the sign described above. terminate is true because
    // our connection is already gone.
    if (QFileInfo(live + QStringLiteral("-wal")).size() > 0) {
        dropStaged();
        return failed(restoreFailed(QStringLiteral("数据库正被其他程序使用,请关闭其他程序后再恢复")), true);
    }
    // Empty journal files are removed so they are not paired with the new database file.
    QFile::remove(live + QStringLiteral("-wal"));
    QFile::remove(live + QStringLiteral("-shm"));
    if (!replaceFile(staged, live, &why)) {
        dropStaged();
        return failed(restoreFailed(why), true);
    }
    // The staged file itself was renamed away; this clears only its companions.
    dropStaged();
    tick(progress, 100);
    return done(QStringLiteral("恢复成功,请重新运行软件!"), true);
}

BackupOutcome BackupService::restorePostgres(const QString& file, const Progress& progress) {
    const ConnectionTarget live = dm_.target();
    QString why, listing;
    // The file must be an archive of the tools that holds our schema.
    if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, live.password, progress, &listing,
                 &why))
        return failed(restoreFailed(why), false);
    // The surrounding spaces make a longer table name containing tschemaversion not count.
    if (!listing.contains(QLatin1String(" tschemaversion "), Qt::CaseInsensitive))
        return failed(restoreFailed(QStringLiteral("该文件不是本系统的数据备份")), false);

    Tfm_DM maint(QStringLiteral("lnjxc_restore_maintenance"));
    ConnectionTarget mt = live;
    // The maintenance connection uses the postgres database, since a database cannot be renamed or
    // dropped by a session connected to it.
    mt.database = QStringLiteral("postgres");
    if (!maint.open(mt, &why)) return failed(QStringLiteral("对不起,连接Master数据库失败!\r") + why, false);

    // Restore into a scratch database first; the live one is replaced only when
    // the restore went through completely.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // For an ASCII name, 40 characters plus "_old" plus the 14-digit stamp makes 58, under
    // PostgreSQL's 63-byte identifier limit.
    const QString base = live.database.left(40);
    const QString scratch = base + QStringLiteral("_rs") + stamp;
    const QString old = base + QStringLiteral("_old") + stamp;
    auto dropScratch = [&] {
        try {
            // Errors are ignored here: dropping the scratch database is cleanup on a path that is
            // already failing.
            maint.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(scratch) + QStringLiteral(" WITH (FORCE)"));
        } catch (const DbError&) {
        }
    };
    try {
        // template0 with UTF8 gives an empty database, whatever template1 holds.
        maint.exec(QStringLiteral("CREATE DATABASE ") + quoted(scratch) +
                   QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
    } catch (const DbError& e) {
        return failed(restoreFailed(e.providerMessage()), false);
    }
    QStringList args = serverArgs(live);
    // --single-transaction makes any failing item roll back the whole restore; the scratch
    // database is then dropped.
    args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("--single-transaction")
         << QStringLiteral("--dbname") << scratch << file;
    if (!runTool(QStringLiteral("pg_restore"), args, live.password, progress, nullptr, &why)) {
        dropScratch();
        return failed(restoreFailed(why), false);
    }
    {
        Tfm_DM check(QStringLiteral("lnjxc_restore_check"));
        ConnectionTarget ct = live;
        ct.database = scratch;
        const bool good = check.open(ct, &why) && carriesOurSchema(check, &why);
        check.close();
        if (!good) {
            dropScratch();
            return failed(restoreFailed(why), false);
        }
    }
    tick(progress, 90);

    // End every session on the live database, ours included, then swap the names.
    dm_.close();
    try {
        // pid <> pg_backend_pid() spares the maintenance session itself.
        maint.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE datname = ? AND pid <> pg_backend_pid()"),
                   {live.database});
    } catch (const DbError& e) {
        dropScratch();
        return failed(QStringLiteral("对不起,结束SQL进程失败!\r") + e.providerMessage(), true);
    }
    bool moved = false;
    QString moveError;
    // Up to five attempts; moveError keeps the last error if all of them fail.
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        try {
            maint.exec(QStringLiteral("ALTER DATABASE ") + quoted(live.database) + QStringLiteral(" RENAME TO ") +
                       quoted(old));
            moved = true;
        } catch (const DbError& e) {
            // A session came back in between: end it again.
            moveError = e.providerMessage();
            try {
                maint.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE datname = ? AND pid <> pg_backend_pid()"),
                           {live.database});
            } catch (const DbError&) {
            }
        }
    }
    if (!moved) {
        dropScratch();
        return failed(restoreFailed(moveError), true);
    }
    try {
        // The restored scratch database takes the live name; if that fails, the old database is
        // renamed back.
        maint.exec(QStringLiteral("ALTER DATABASE ") + quoted(scratch) + QStringLiteral(" RENAME TO ") +
                   quoted(live.database));
    } catch (const DbError& e) {
        // Put the live database back under its name.
        try {
            maint.exec(QStringLiteral("ALTER DATABASE ") + quoted(old) + QStringLiteral(" RENAME TO ") +
                       quoted(live.database));
        } catch (const DbError&) {
        }
        dropScratch();
        return failed(restoreFailed(e.providerMessage()), true);
    }
    try {
        // If the drop fails, the replaced database stays under its _old name.
        maint.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(old) + QStringLiteral(" WITH (FORCE)"));
    } catch (const DbError&) {
        // The replaced database stays under its aside name; the restore itself succeeded.
    }
    maint.close();
    tick(progress, 100);
    return done(QStringLiteral("恢复成功,请重新运行软件!"), true);
}

}  // namespace lnjxc
