// Failures told apart by the engine's native code, and transactions run again
// after a transient failure.
#include "TestDb.h"

#include <latch>
#include <thread>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Parameterized fixture. GetParam() yields the Engine under test. Each test starts with tRetryTest
// holding rows 'A' and 'B' with n = 0, and a unique index on Code.
class DbErrors : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The braces are placeholders that the dialect's ddl() turns into this engine's column
        // types, so one statement serves every engine.
        dm().exec(dm().dialect().ddl(QStringLiteral("CREATE TABLE tRetryTest (AutoID {ID}, Code {TEXT:30}, n INTEGER)")));
        // The unique index lets the tests provoke a UniqueViolation, through the 'a' insert and
        // through renaming 'B' to 'A'.
        dm().exec(QStringLiteral("CREATE UNIQUE INDEX ux_tRetryTest_Code ON tRetryTest (Code)"));
        dm().exec(QStringLiteral("INSERT INTO tRetryTest (Code, n) VALUES ('A', 0), ('B', 0)"));
    }
    // Runs sql on the given connection and returns the kind of the DbError it throws. A statement
    // that succeeds is recorded as a test failure and reported as Other, so a missing throw cannot
    // pass silently.
    DbErrorKind kindOf(Tfm_DM& on, const QString& sql) {
        try {
            on.exec(sql);
        } catch (const DbError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no failure: " << sql.toStdString();
        return DbErrorKind::Other;
    }
};

TEST_P(DbErrors, KindsComeFromTheNativeCode) {
    EXPECT_EQ(kindOf(dm(), QStringLiteral("INSERT INTO tRetryTest (Code) VALUES ('a')")), DbErrorKind::UniqueViolation)
        << "codes compare without regard to case";
    // A missing table and a syntax error are neither uniqueness conflicts nor transient, so both
    // must map to Other.
    EXPECT_EQ(kindOf(dm(), QStringLiteral("INSERT INTO tNoSuchTable (x) VALUES (1)")), DbErrorKind::Other);
    EXPECT_EQ(kindOf(dm(), QStringLiteral("SELECT nonsense FROM")), DbErrorKind::Other);
    try {
        // Renaming 'B' to 'A' collides with the unique index. The error must be classed as not
        // transient and must still carry the engine's native code.
        dm().exec(QStringLiteral("UPDATE tRetryTest SET Code = 'A' WHERE Code = 'B'"));
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.isTransient());
        EXPECT_FALSE(e.nativeCode().isEmpty());
    }
}

TEST_P(DbErrors, ABusyOrDeadlockedTransactionIsTransient) {
    // On SQLite the Busy case is tested instead. A second connection takes the write lock, and a
    // zero busy timeout makes BEGIN IMMEDIATE here fail at once instead of waiting.
    if (GetParam() == Engine::SQLite) {
        // Another connection holds the write lock and this one does not wait.
        auto other = home->openSecondConnection(QStringLiteral("holder"));
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        dm().exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        EXPECT_EQ(kindOf(dm(), QStringLiteral("BEGIN IMMEDIATE")), DbErrorKind::Busy);
        // The holder releases its lock and closes before the fixture tears down.
        other->exec(QStringLiteral("ROLLBACK"));
        other->close();
        return;
    }
    // Two transactions that each hold one row and want the other's.
    std::latch firstLocks(2);
    DbErrorKind kinds[2] = {DbErrorKind::Other, DbErrorKind::Other};
    bool failed[2] = {false, false};
    auto run = [&](int i) {
        Tfm_DM c(QStringLiteral("deadlock_%1").arg(i));
        // A thread that cannot connect still counts down, so the other is not left waiting. Its
        // failed flag stays false, and the assertion below then reports the missing victim.
        if (!c.open(dm().target())) {
            firstLocks.count_down();
            return;
        }
        const QString mine = i == 0 ? QStringLiteral("A") : QStringLiteral("B");
        const QString theirs = i == 0 ? QStringLiteral("B") : QStringLiteral("A");
        try {
            Transaction tx(c);
            c.exec(QStringLiteral("UPDATE tRetryTest SET n = n + 1 WHERE Code = ?"), {mine});
            firstLocks.arrive_and_wait();
            // This update closes the cycle. The engine must abort one transaction, and the other
            // then completes and commits.
            c.exec(QStringLiteral("UPDATE tRetryTest SET n = n + 1 WHERE Code = ?"), {theirs});
            tx.commit();
        } catch (const DbError& e) {
            failed[i] = true;
            kinds[i] = e.kind();
        }
        c.close();
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    // failed[0] != failed[1] means exactly one thread caught an error. The expression below picks
    // that thread's kind.
    ASSERT_NE(failed[0], failed[1]) << "exactly one victim";
    EXPECT_EQ(kinds[failed[0] ? 0 : 1], DbErrorKind::Deadlock);
}

TEST_P(DbErrors, RetryRunsTheWholeTransactionAgainOnlyWhenThatCanHelp) {
    // Builds a DbError of the given kind without touching the database, so any kind can be fed to
    // retryTransaction directly.
    auto failing = [](DbErrorKind kind) { return DbError(QStringLiteral("failure"), QString(), kind); };
    int calls = 0;
    // Transient failures: run again until it works.
    const int result = retryTransaction(dm(), [&] {
        Transaction tx(dm());
        dm().exec(QStringLiteral("UPDATE tRetryTest SET n = n + 1 WHERE Code = 'A'"));
        if (++calls < 3) throw failing(calls == 1 ? DbErrorKind::Deadlock : DbErrorKind::Serialization);
        tx.commit();
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT n FROM tRetryTest WHERE Code = 'A'")).toInt(), 1) << "the failed runs rolled back";

    struct Case {
        const char* name;
        DbErrorKind kind;
        bool nested;
        int calls;
    };
    // Busy repeats until kTransactionAttempts calls have been made. Other and UniqueViolation get
    // one call each. A Deadlock raised while an outer transaction is open also gets one call. In
    // every case the original kind reaches the caller.
    const Case cases[] = {
        {"a failure that keeps coming gives up after the attempts", DbErrorKind::Busy, false, kTransactionAttempts},
        {"other failures are not run again", DbErrorKind::Other, false, 1},
        {"a unique violation is not run again", DbErrorKind::UniqueViolation, false, 1},
        {"inside an outer transaction nothing is run again", DbErrorKind::Deadlock, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        // The outer transaction lives only for one loop iteration. The next case therefore starts
        // outside a transaction, which the inTransaction check relies on.
        std::optional<Transaction> outer;
        if (c.nested) outer.emplace(dm());
        try {
            retryTransaction(dm(), [&] {
                Transaction tx(dm());
                ++calls;
                throw failing(c.kind);
            });
            ADD_FAILURE() << "the failure must reach the caller";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(dm().inTransaction(), c.nested);
    }
}

LNJXC_DB_SUITE(DbErrors);

}  // namespace
