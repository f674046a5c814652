// The embedded database's log is copied back by the background checkpoint,
// never by an operator's commit, and a program killed at any moment (in the
// middle of a checkpoint included) leaves a sound file holding every commit.
#include "TestDb.h"
#include "data/Database.h"
#include "data/WalCheckpointer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <cstdio>
#include <gtest/gtest.h>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

const char* const kChildFlag = "LNJXC_WAL_KILL_CHILD";
constexpr int kRowsPerBatch = 200;

// The child: commits batches of rows, each followed by a checkpoint of its
// own, and tells the parent what it is doing until it is killed.
void killChild() {
    ConnectionTarget t;
    t.sqliteFile = qEnvironmentVariable("LNJXC_WAL_KILL_FILE");
    Tfm_DM dm(QStringLiteral("killed_workstation"));
    QString error;
    ASSERT_TRUE(dm.open(t, &error)) << error.toStdString();
    ASSERT_NE(dm.walCheckpointer(), nullptr);
    qint64 batch = dm.scalar(QStringLiteral("SELECT COALESCE(MAX(batch), 0) FROM tProbe")).toLongLong();
    const QString payload(600, QLatin1Char('x'));
    for (;;) {
        ++batch;
        {
            Transaction tx(dm);
            PreparedStatement st = dm.prepare(QStringLiteral("INSERT INTO tProbe (batch, payload) VALUES (?, ?)"));
            for (int i = 0; i < kRowsPerBatch; ++i) st.exec({batch, payload});
            tx.commit();
        }
        std::printf("COMMITTED %lld\n", batch);
        std::fflush(stdout);
        std::printf("CHECKPOINT %lld\n", batch);
        std::fflush(stdout);
        dm.walCheckpointer()->checkpointNow();
        std::printf("CHECKPOINTED %lld\n", batch);
        std::fflush(stdout);
    }
}

class KillChildTest : public ::testing::Test {
    void TestBody() override { killChild(); }
};

const bool kChildRegistered = [] {
    if (qEnvironmentVariableIsSet(kChildFlag))
        ::testing::RegisterTest("WalKillChild", "CommitAndCheckpoint", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> ::testing::Test* { return new KillChildTest; });
    return true;
}();

class WalCheckpoint : public ::testing::Test {
protected:
    void SetUp() override { home = std::make_unique<TestHome>(Engine::SQLite); }
    void TearDown() override { home.reset(); }
    Tfm_DM& dm() { return home->dm(); }
    std::unique_ptr<TestHome> home;
};

TEST_F(WalCheckpoint, CommitsLeaveTheLogToTheBackgroundCheckpoint) {
    ASSERT_NE(dm().walCheckpointer(), nullptr);
    EXPECT_EQ(dm().scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt(), 0);
    dm().exec(QStringLiteral("CREATE TABLE tProbe (id INTEGER PRIMARY KEY, batch INTEGER, payload TEXT)"));
    // Far more than SQLite's own threshold of 1,000 pages, committed in turns.
    const QString payload(3000, QLatin1Char('y'));
    for (int b = 0; b < 30; ++b) {
        Transaction tx(dm());
        PreparedStatement st = dm().prepare(QStringLiteral("INSERT INTO tProbe (batch, payload) VALUES (?, ?)"));
        for (int i = 0; i < 100; ++i) st.exec({b, payload});
        tx.commit();
    }
    int log = 0, copied = 0;
    ASSERT_EQ(dm().walCheckpointer()->checkpointNow(&log, &copied), 0);
    EXPECT_EQ(copied, log);  // no reader held it back: every page is in the file
    // The next commit starts the log over, and every row is still there.
    dm().exec(QStringLiteral("INSERT INTO tProbe (batch, payload) VALUES (99, 'z')"));
    ASSERT_EQ(dm().walCheckpointer()->checkpointNow(&log, &copied), 0);
    EXPECT_LT(log, 10);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tProbe")).toInt(), 3001);
}

TEST_F(WalCheckpoint, KilledAtAnyMomentTheFileIsSoundAndHoldsEveryCommit) {
    dm().exec(QStringLiteral("CREATE TABLE tProbe (id INTEGER PRIMARY KEY, batch INTEGER, payload TEXT)"));
    const QString file = dm().target().sqliteFile;
    dm().close();

    // Each round kills the child after a different line: right after a
    // commit, as a checkpoint begins, and as it has ended.
    const char* const marks[] = {"CHECKPOINT", "COMMITTED", "CHECKPOINT", "CHECKPOINTED", "CHECKPOINT", "CHECKPOINT"};
    qint64 committed = 0;
    int round = 0;
    for (const char* mark : marks) {
        ++round;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
        env.insert(QStringLiteral("LNJXC_WAL_KILL_FILE"), file);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WalKillChild.*")});
        ASSERT_TRUE(child.waitForStarted(30000));
        // Killed once it has said `mark` a few times (a different count each round).
        const int wanted = 2 + int(QRandomGenerator::global()->bounded(6));
        int seen = 0;
        QByteArray pending;
        while (seen < wanted && child.state() == QProcess::Running) {
            if (!child.canReadLine() && !child.waitForReadyRead(60000)) break;
            while (child.canReadLine() && seen < wanted) {
                const QByteArray line = child.readLine().trimmed();
                const QList<QByteArray> words = line.split(' ');
                if (words.size() != 2) continue;
                if (words[0] == "COMMITTED") committed = words[1].toLongLong();
                if (words[0] == mark) ++seen;
            }
        }
        ASSERT_EQ(seen, wanted) << "round " << round << ": " << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));

        Tfm_DM check(QStringLiteral("after_kill"));
        ConnectionTarget t;
        t.sqliteFile = file;
        QString error;
        ASSERT_TRUE(check.open(t, &error)) << error.toStdString();
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok")) << "round " << round;
        // Every batch the child reported is there, and each batch whole.
        const qint64 last = check.scalar(QStringLiteral("SELECT MAX(batch) FROM tProbe")).toLongLong();
        EXPECT_GE(last, committed) << "round " << round;
        EXPECT_FALSE(check.exists(QStringLiteral("SELECT batch FROM tProbe GROUP BY batch HAVING COUNT(*) <> ?"),
                                  {kRowsPerBatch}))
            << "round " << round;
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT COUNT(DISTINCT batch) FROM tProbe")).toLongLong(), last);
        check.close();
    }
    EXPECT_GE(committed, qint64(round));
}

}  // namespace
