/*
 * Creates an isolated database home for each test: a temporary program folder plus either a SQLite
 * file copied from a template or a PostgreSQL database cloned from a template database. Both
 * templates, and a maintenance connection to the server's postgres database, are built lazily in
 * function-local statics and kept for the whole process. TestHome's constructor points the program
 * folder at its temporary directory, resets session and application state, then opens the shared
 * Tfm_DM instance. Its destructor undoes these steps. shutdownTestDatabases runs once at exit: it
 * drops the PostgreSQL template and deletes the maintenance connection.
 */
#include "TestDb.h"

#include "shell/Connection.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "data/Schema.h"
#include "shell/ProgramSchema.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace lnjxc::test {

namespace {

// Built once per process; the static QTemporaryDir keeps the file until exit. The name is stored
// only after createEmbedded succeeds, so a failed build throws and the next call tries again.
QString templateSqliteFile() {
    static QTemporaryDir dir;
    static QString file;
    if (file.isEmpty()) {
        const QString f = QDir(dir.path()).filePath(QStringLiteral("template.db"));
        QString error;
        if (!ConnectionService::createEmbedded(f, &error))
            throw std::runtime_error("cannot build the template database: " + error.toStdString());
        file = f;
    }
    return file;
}

// Server settings are read again from LNJXC_TEST_PG on every call; only the database name differs,
// such as "postgres" for maintenance or a per-test name.
ConnectionTarget pgTarget(const QString& database) {
    const PgServer s = pgServer();
    ConnectionTarget t;
    t.engine = Engine::PostgreSQL;
    t.host = s.host;
    t.port = s.port;
    t.user = s.user;
    t.password = s.password;
    t.database = database;
    return t;
}

// Returns a reference to the static pointer so that shutdownTestDatabases can delete the
// connection and reset it to null, letting maintenance() open a new one later.
Tfm_DM*& maintenanceConnection() {
    static Tfm_DM* m = nullptr;
    return m;
}

// Connects to the server's postgres database, because PostgreSQL cannot create or drop the
// database a session is connected to.
Tfm_DM& maintenance() {
    Tfm_DM*& m = maintenanceConnection();
    if (!m) {
        m = new Tfm_DM(QStringLiteral("lnjxc_test_maintenance"));
        QString error;
        if (!m->open(pgTarget(QStringLiteral("postgres")), &error))
            throw std::runtime_error("cannot reach the test PostgreSQL server: " + error.toStdString());
    }
    return *m;
}

// Declared ahead because templatePgDatabase and shutdownTestDatabases both use this static, which
// is defined below them.
QString& templatePgName();

// The template is named lnjxc_tpl_<pid>. It is dropped first in case an earlier run with the same
// pid left it behind, then created from template0 as UTF8 and migrated over its own builder
// connection. The builder is closed before returning because PostgreSQL refuses CREATE DATABASE
// ... TEMPLATE while the source has other sessions.
QString templatePgDatabase() {
    QString& name = templatePgName();
    if (name.isEmpty()) {
        const QString n = QStringLiteral("lnjxc_tpl_%1").arg(QCoreApplication::applicationPid());
        Tfm_DM& m = maintenance();
        m.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(n));
        m.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(n));
        {
            Tfm_DM builder(QStringLiteral("lnjxc_test_tpl_builder"));
            QString error;
            if (!builder.open(pgTarget(n), &error)) throw std::runtime_error(error.toStdString());
            ProgramSchema::migrate(builder);
            builder.close();
        }
        // Set only after the migration succeeded, so an exception leaves the name empty and a
        // later call builds the template again.
        name = n;
    }
    return name;
}

QString& templatePgName() {
    static QString n;
    return n;
}

}  // namespace

// The shared instance is closed first so that no session stays on a test database. The template
// drop uses FORCE and swallows errors because it runs at process exit, when the server may already
// be unreachable.
void shutdownTestDatabases() {
    Tfm_DM::instance().close();
    if (Tfm_DM* m = maintenanceConnection()) {
        if (!templatePgName().isEmpty()) {
            try {
                m->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templatePgName()));
            } catch (...) {
            }
        }
        delete m;
        maintenanceConnection() = nullptr;
    }
}

// Splits on spaces into key=value parts, with keys compared case-insensitively; parts without '='
// and unknown keys such as dbname are skipped. Example: "host=db PORT=6543 user=u" gives host db,
// port 6543, user u and an empty password. An absent port keeps the struct default, and an
// unparsable one becomes 0.
PgServer pgServer() {
    PgServer s;
    const QString conn = qEnvironmentVariable("LNJXC_TEST_PG");
    for (const QString& part : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        const QString key = part.left(eq).toLower(), value = part.mid(eq + 1);
        if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
    }
    return s;
}

std::vector<Engine> testEngines() {
    std::vector<Engine> e{Engine::SQLite};
    if (pgServer().configured()) e.push_back(Engine::PostgreSQL);
    return e;
}

// Every engine other than SQLite is named PostgreSQL; these names become the parameter suffixes of
// the gtest instances through EngineNamer.
QString engineName(Engine e) { return e == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

// The folder override and both resets happen before any connection is opened, and the shared
// instance is closed so that no database left open by an earlier test is reused.
TestHome::TestHome(Engine engine, bool withDatabase) : engine_(engine) {
    dir_.p = dirHolder_.path();
    Paths::overrideProgramDir(dir_.p);
    Session::resetForTests();
    AppControl::resetForTests();
    Tfm_DM::instance().close();

    settings_.userName = QStringLiteral("sa");
    settings_.dbPort = QStringLiteral("1433");
    if (engine == Engine::SQLite) {
        settings_.serverName = QStringLiteral(".");
        settings_.dbAlias = QStringLiteral("LNJXC");
        if (withDatabase) {
            QDir().mkpath(path(QStringLiteral("db")));
            const QString file = ConnectionService::embeddedPath(settings_);
            // QFile::copy does not overwrite an existing target; the folder is new, and the db
            // subfolder is created just above so the copy has somewhere to go.
            if (!QFile::copy(templateSqliteFile(), file)) throw std::runtime_error("cannot copy the template database");
            // Gives the owner read and write on the copy, whatever permissions the copy came with,
            // so the test can write to it.
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            QString error;
            ConnectionTarget t;
            t.sqliteFile = file;
            if (!Tfm_DM::instance().open(t, &error)) throw std::runtime_error(error.toStdString());
        }
    } else {
        const PgServer s = pgServer();
        settings_.serverName = s.host;
        settings_.userName = s.user;
        settings_.password = s.password;
        settings_.dbPort = QString::number(s.port);
        // The name combines the process id with the first ten hex digits of a random UUID, so
        // tests in one process and parallel test processes get distinct databases.
        pgDb_ = QStringLiteral("lnjxc_t_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
        settings_.dbAlias = pgDb_;
        if (withDatabase) {
            // Cloning the already migrated template avoids running the migration for every test.
            maintenance().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(pgDb_, templatePgDatabase()));
            QString error;
            if (!Tfm_DM::instance().open(pgTarget(pgDb_), &error)) throw std::runtime_error(error.toStdString());
        }
    }
}

// Closes the connection before the forced drop so that the test's own session does not hold the
// database; drop errors are swallowed because a destructor must not throw.
TestHome::~TestHome() {
    Tfm_DM::instance().close();
    if (!pgDb_.isEmpty()) {
        try {
            maintenance().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDb_));
        } catch (...) {
        }
    }
    Paths::overrideProgramDir(QString());
    Session::resetForTests();
    AppControl::resetForTests();
}

QString TestHome::path(const QString& relative) const { return QDir(dir_.p).filePath(relative); }

void TestHome::writeConfig() const {
    if (!Config::writeConnect(settings_)) throw std::runtime_error("cannot write Config.ini");
}

// SQLite reaches the file through the same settings the program uses, while PostgreSQL connects
// straight to this test's database name. A failed open throws, so callers never receive an
// unopened connection.
std::unique_ptr<Tfm_DM> TestHome::openSecondConnection(const QString& name) const {
    auto second = std::make_unique<Tfm_DM>(name);
    QString error;
    const ConnectionTarget t = engine_ == Engine::SQLite ? ConnectionService::ownTarget(settings_) : pgTarget(pgDb_);
    if (!second->open(t, &error)) throw std::runtime_error(error.toStdString());
    return second;
}

}  // namespace lnjxc::test
