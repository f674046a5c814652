/*
 * Opens the program's database connection for the login dialog and for later logins, and builds
 * the database on first start. connectOnShow first tries the operator's own target through
 * openOwn, which also runs the schema migration. When that fails, an embedded setup creates its
 * SQLite file, and a PostgreSQL setup uses a separate maintenance connection on the postgres
 * database to create the missing database. A last attempt with an empty maintenance password
 * stores that password and returns a Terminate outcome. The static helpers build targets and
 * create databases without touching the shared dm_.
 */
#include "shell/Connection.h"

#include "data/InstanceLock.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "data/Schema.h"
#include "shell/ProgramSchema.h"
#include "data/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace lnjxc {

QString ConnectionService::embeddedPath(const ConnectSettings& s) {
    // The alias is trimmed, so " shop " gives shop.db inside the directory that Paths::dir("db")
    // returns.
    return QDir(Paths::dir(QStringLiteral("db"))).filePath(s.dbAlias.trimmed() + QStringLiteral(".db"));
}

// Embedded settings fill only the engine and the file. Server settings trim host, database and
// user but pass the password exactly as stored.
ConnectionTarget ConnectionService::ownTarget(const ConnectSettings& s) {
    ConnectionTarget t;
    if (s.isEmbedded()) {
        t.engine = Engine::SQLite;
        t.sqliteFile = embeddedPath(s);
        return t;
    }
    t.engine = Engine::PostgreSQL;
    t.host = s.serverName.trimmed();
    t.port = s.serverPort();
    t.database = s.dbAlias.trimmed();
    t.user = s.userName.trimmed();
    t.password = s.password;
    return t;
}

// Uses the same server fields as ownTarget but points at the postgres database, only to look for
// and create the operator's database. With emptyPassword the stored password is dropped.
ConnectionTarget ConnectionService::maintenanceTarget(const ConnectSettings& s, bool emptyPassword) {
    ConnectionTarget t = ownTarget(s);
    t.database = QStringLiteral("postgres");
    if (emptyPassword) t.password.clear();
    return t;
}

// The schema is migrated right after opening. A migration error closes dm_ again, so a failed call
// never leaves it open on a half-updated database, and the provider text then comes from the
// DbError.
bool ConnectionService::openOwn(const ConnectSettings& s, QString* provider) {
    if (!dm_.open(ownTarget(s), provider)) return false;
    try {
        ProgramSchema::migrate(dm_);
    } catch (const DbError& e) {
        if (provider) *provider = e.providerMessage();
        dm_.close();
        return false;
    }
    return true;
}

ConnectOutcome ConnectionService::connectOnShow(const ConnectSettings& s) {
    QString provider;
    if (s.isEmbedded()) {
        // The file is built before opening, so openOwn always meets a complete database from
        // createEmbedded.
        const QString path = embeddedPath(s);
        if (!QFileInfo::exists(path)) {
            // First start: the counterpart of attaching the delivered database files.
            QString error;
            if (!createEmbedded(path, &error)) return {ConnectOutcome::Failed, attachFailed(error)};
        }
        if (!openOwn(s, &provider)) return {ConnectOutcome::Failed, connectFailed(provider)};
        return {ConnectOutcome::Connected, {}};
    }

    if (openOwn(s, &provider)) return {ConnectOutcome::Connected, {}};

    // A connection object under its own name, so dm_ is never reused or replaced by the
    // maintenance session.
    Tfm_DM maintenance(QStringLiteral("lnjxc_maintenance"));
    if (maintenance.open(maintenanceTarget(s, false), &provider)) {
        // A failed lookup counts as missing, so createServerDatabase runs and reports the real
        // error.
        if (!serverDatabaseExists(maintenance, s.dbAlias.trimmed())) {
            QString error;
            if (!createServerDatabase(maintenance, s.dbAlias.trimmed(), &error))
                return {ConnectOutcome::Failed, attachFailed(error)};
        }
        maintenance.close();
        if (!openOwn(s, &provider)) return {ConnectOutcome::Failed, connectFailed(provider)};
        return {ConnectOutcome::Connected, {}};
    }

    // Reached only when the stored password fails on the maintenance database too. If an empty
    // password works there, it is written to the configuration and the program must restart to use
    // it.
    if (maintenance.open(maintenanceTarget(s, true), &provider)) {
        maintenance.close();
        QString error;
        if (!Config::writePassword(QString(), &error))
            return {ConnectOutcome::Failed, failure(Text::ConfigWriteFailed, error)};
        return {ConnectOutcome::Terminate, QStringLiteral("系统配置更改过,请重新运行!")};
    }
    // provider holds what the last open attempt reported.
    return {ConnectOutcome::Failed, connectFailed(provider)};
}

bool ConnectionService::reconnect(const ConnectSettings& s, QString* message) {
    QString provider;
    // A missing embedded file is reported by its path instead of being opened, so reconnect never
    // creates it.
    if (s.isEmbedded() && !QFileInfo::exists(embeddedPath(s))) {
        if (message) *message = connectFailed(QStringLiteral("数据库文件不存在: %1").arg(embeddedPath(s)));
        return false;
    }
    if (openOwn(s, &provider)) return true;
    if (message) *message = connectFailed(provider);
    return false;
}

bool ConnectionService::createEmbedded(const QString& path, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("文件已存在: %1").arg(path);
        return false;
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("无法创建文件夹: %1").arg(info.absolutePath());
        return false;
    }
    // The temporary name sits beside the target, for example shop.db.new- plus eight hex digits,
    // so the final rename stays within one directory. The connection name uses all 32 digits.
    const QString temp = path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString connName = QStringLiteral("lnjxc_create_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
        db.setDatabaseName(temp);
        if (!db.open()) {
            if (error) *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // Rollback journal while building: the file is complete once closed.
            ok = q.exec(QStringLiteral("PRAGMA application_id=%1").arg(SqliteFile::kApplicationId)) &&
                 q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            if (!ok && error) *error = q.lastError().text();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connName);
    if (ok) {
        Tfm_DM builder(connName);
        ConnectionTarget t;
        t.engine = Engine::SQLite;
        t.sqliteFile = temp;
        QString why;
        // builder reuses connName on the temporary file and runs the same migration as openOwn,
        // filling in schema and seed rows.
        if (!builder.open(t, &why)) {
            ok = false;
            if (error) *error = why;
        } else {
            try {
                ProgramSchema::migrate(builder);
                // Folds any WAL content into the main file and switches the journal back, so the
                // single temporary file holds everything before the rename.
                builder.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                builder.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            } catch (const DbError& e) {
                ok = false;
                if (error) *error = e.providerMessage();
            }
            builder.close();
        }
        QFile::remove(InstanceLock::lockFileFor(temp));  // the lock of the unfinished file
    }
    // QFile::rename fails when path already exists, so a file that appeared in the meantime is
    // never overwritten.
    if (ok && !QFile::rename(temp, path)) {
        ok = false;
        if (error) *error = QStringLiteral("无法写入数据库文件: %1").arg(path);
    }
    // On any failure the temporary file and its possible SQLite side files are removed, so no
    // partial database is left behind.
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

bool ConnectionService::serverDatabaseExists(Tfm_DM& maintenance, const QString& name) {
    try {
        return maintenance.exists(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"), {name});
    } catch (const DbError&) {
        return false;
    }
}

bool ConnectionService::createServerDatabase(Tfm_DM& maintenance, const QString& name, QString* error) {
    // CREATE DATABASE takes no parameters: the name is quoted as an identifier.
    QString quoted = name;
    // Doubling embedded quotes keeps the name a single identifier: ab"c becomes "ab""c". template0
    // lets UTF8 be chosen whatever encoding template1 has.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    try {
        maintenance.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(quoted));
    } catch (const DbError& e) {
        if (error) *error = e.providerMessage();
        return false;
    }
    return true;
}

}  // namespace lnjxc
