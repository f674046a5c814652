#pragma once
#include "frameworks/AppContext.h"
#include "data/Config.h"
#include "data/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lnjxc::test {

// Drops the PostgreSQL template database and closes every test connection;
// called by the test entry before the application object goes.
void shutdownTestDatabases();

// The engines the database suites run on: SQLite always, PostgreSQL when
// LNJXC_TEST_PG holds a connection ("host=... port=... user=... password=...").
std::vector<Engine> testEngines();
QString engineName(Engine e);

// The PostgreSQL server of the tests (empty host when none is configured).
struct PgServer {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    bool configured() const { return !host.isEmpty(); }
};
PgServer pgServer();

// A fresh program folder (LNJXC_HOME) with a new database holding the schema
// and seed rows, opened on the data module's one connection. Login values,
// notifier and termination flag start empty.
class TestHome {
public:
    explicit TestHome(Engine engine, bool withDatabase = true);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const QString& dir() const { return dir_.path(); }
    QString path(const QString& relative) const;
    Engine engine() const { return engine_; }
    Tfm_DM& dm() const { return Tfm_DM::instance(); }
    // The settings that reach this database (written to Config.ini by writeConfig()).
    ConnectSettings settings() const { return settings_; }
    void writeConfig() const;
    // The PostgreSQL database name of this test (empty on SQLite).
    const QString& pgDatabase() const { return pgDb_; }

    // A second connection to the same database (another workstation).
    std::unique_ptr<Tfm_DM> openSecondConnection(const QString& name) const;

private:
    Engine engine_;
    QTemporaryDir dirHolder_;
    struct DirRef {
        QString p;
        const QString& path() const { return p; }
    } dir_;
    ConnectSettings settings_;
    QString pgDb_;
};

// Base of the suites that run once per engine.
class DbTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { home = std::make_unique<TestHome>(GetParam()); }
    void TearDown() override { home.reset(); }
    Tfm_DM& dm() { return home->dm(); }
    // The context the forms under test are created in: the test's database, the
    // login values, the installed notifier and the shell.
    AppContext& ctx() { return AppContext::program(); }
    std::unique_ptr<TestHome> home;
};

struct EngineNamer {
    std::string operator()(const ::testing::TestParamInfo<Engine>& i) const {
        return engineName(i.param).toStdString();
    }
};

}  // namespace lnjxc::test

#define LNJXC_DB_SUITE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::lnjxc::test::testEngines()), ::lnjxc::test::EngineNamer())
