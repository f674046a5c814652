// The data module, code generators and rights on each engine.
#include "TestDb.h"

#include "data/CodeGen.h"
#include "data/DataChanges.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "shell/ProgramSchema.h"
#include "data/Session.h"

#include <QSignalSpy>
#include <set>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class DataModule : public DbTest {
protected:
    // DbTest::SetUp runs first so that dm() is ready before the scratch table is made; the column
    // types in braces go through the dialect's ddl before exec, so the same statement is used
    // whichever engine GetParam selects.
    void SetUp() override {
        DbTest::SetUp();
        dm().exec(dm().dialect().ddl(QStringLiteral(
            "CREATE TABLE tCodeTest (AutoID {ID}, PID {BIGINT} DEFAULT 0, Code {TEXT:30}, Name {TEXT:50}, "
            "Amount {NUM:18,2})")));
    }
    // Binds PID and Code and leaves the other columns unset. The value insert returns is used
    // later as the new row's AutoID, for example as the parent id in the child-code test. A PID of
    // 0 marks a top-level row there.
    qint64 add(const QString& code, qint64 pid = 0) {
        return dm().insert(QStringLiteral("INSERT INTO tCodeTest (PID, Code) VALUES (?,?)"), {pid, code});
    }
};

}  // namespace

// The stored string mixes both quote kinds, a statement separator, a comment marker and LIKE
// wildcards, so it would break or change the statement if it were spliced into SQL text instead of
// bound.
TEST_P(DataModule, BoundValuesAreNeverSql) {
    const QString nasty = QStringLiteral("O'Brien\"; DROP TABLE tCodeTest; --%_");
    const qint64 id = dm().insert(QStringLiteral("INSERT INTO tCodeTest (Code, Name, Amount) VALUES (?,?,?)"),
                                  {QStringLiteral("X1"), nasty, QVariant::fromValue(Decimal::fromString(QStringLiteral("12.34")))});
    EXPECT_GT(id, 0);
    const RowSet rows = dm().rows(QStringLiteral("SELECT Name, Amount FROM tCodeTest WHERE AutoID=?"), {id});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().text(QStringLiteral("name")), nasty);  // column lookup ignores case
    // Reading the amount back as a Decimal compares the exact 12.34 that was bound.
    EXPECT_EQ(rows.first().decimal(QStringLiteral("Amount")), Decimal::fromString(QStringLiteral("12.34")));
    // Codes compare without regard to letter case.
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM tCodeTest WHERE Code=?"), {QStringLiteral("x1")}));
}

// Only A survives. B is undone when the inner savepoint leaves scope without commit, and C is
// undone when the second outer transaction leaves scope without commit.
TEST_P(DataModule, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(dm());
        add(QStringLiteral("A"));
        {
            Transaction inner(dm());  // a savepoint inside the outer transaction
            add(QStringLiteral("B"));
        }  // inner rolled back
        // The commit comes after the inner scope has closed, so A is kept while B stays undone.
        tx.commit();
    }
    {
        Transaction tx(dm());
        add(QStringLiteral("C"));
    }  // rolled back
    const RowSet rows = dm().rows(QStringLiteral("SELECT Code FROM tCodeTest ORDER BY Code"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().text(QStringLiteral("Code")), QStringLiteral("A"));
    // After every Transaction object is destroyed, no transaction is left open on the connection.
    EXPECT_FALSE(dm().inTransaction());
}

// In each committed signal, argument 0 is the database key and argument 1 is the list of written
// tables in lower case; the announced lambda reads argument 1 of the i-th signal.
TEST_P(DataModule, WrittenTablesAreAnnouncedAfterTheOutermostCommitOnly) {
    // The spy is attached before any write, so its count holds only this test's commits.
    QSignalSpy spy(&DataChanges::hub(), &DataChanges::committed);
    auto announced = [&spy](int i) { return spy.at(i).at(1).toStringList(); };
    {
        Transaction tx(dm());
        add(QStringLiteral("A"));
        {
            Transaction kept(dm());
            dm().exec(QStringLiteral("UPDATE tCodeTest SET Name='x'"));
            dm().noteWritten(QStringLiteral("tStoreBalance"));  // declared by a service
            kept.commit();
        }
        {
            Transaction undone(dm());  // a savepoint rolled back: its table is not announced
            // The target tBase is missing from the announced list further down, because this
            // statement's savepoint is rolled back.
            dm().exec(QStringLiteral("DELETE FROM tBase WHERE ccode=-1"));
        }
        EXPECT_EQ(spy.count(), 0) << "nothing is announced before the commit";
        tx.commit();
    }
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), dm().databaseKey());
    // tcodetest appears once even though it was both inserted into and updated. tstorebalance
    // comes only from noteWritten, and tbase is absent.
    EXPECT_EQ(announced(0), (QStringList{QStringLiteral("tcodetest"), QStringLiteral("tstorebalance")}));
    {
        Transaction tx(dm());
        add(QStringLiteral("B"));
    }  // rolled back
    EXPECT_EQ(spy.count(), 1) << "a rollback announces nothing";
    // A statement outside a transaction is committed by itself.
    dm().exec(QStringLiteral("DELETE FROM tCodeTest WHERE Code=?"), {QStringLiteral("A")});
    // A statement run outside a transaction counts as its own commit and raises the second signal.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(announced(1), QStringList{QStringLiteral("tcodetest")});
    dm().rows(QStringLiteral("SELECT * FROM tCodeTest"));
    EXPECT_EQ(spy.count(), 2) << "reads announce nothing";
    // Another connection to the same database announces under the same name.
    auto other = home->openSecondConnection(QStringLiteral("other"));
    // The second connection reports the same database key, so listeners cannot tell its commits
    // from those of dm().
    EXPECT_EQ(other->databaseKey(), dm().databaseKey());
    other->exec(QStringLiteral("UPDATE tCodeTest SET Name='y'"));
    // The other connection's write reaches the same hub and raises the third signal.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toString(), dm().databaseKey());
}

// writtenTable takes the target table of an INSERT, UPDATE or DELETE text. It skips leading
// blanks, ignores keyword case, allows "or replace", and drops a schema prefix and quotes before
// lower-casing: "public.tBase" gives "tbase". SELECT, blank and DROP texts give an empty string.
TEST(WrittenTable, OfEachKindOfStatement) {
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO tRKMaster (BillNo) VALUES (?)", "trkmaster"},
        {"  update  tStoreBalance SET sl=? WHERE AutoID=?", "tstorebalance"},
        {"DELETE FROM public.tBase WHERE AutoID IN (?,?)", "tbase"},
        {"insert or replace into tUnit (code) values (?)", "tunit"},
        {"INSERT INTO \"tEmployee\" (code) VALUES (?)", "temployee"},
        {"SELECT * FROM tBase", ""},
        {"  ", ""},
        {"DROP TABLE tBase", ""},
    };
    // The statement is streamed into each expectation, so a failure names its case.
    for (const auto& [sql, table] : cases) EXPECT_EQ(writtenTable(QString::fromLatin1(sql)), QString::fromLatin1(table)) << sql;
}

// The DbError must carry the engine's own message and the statement that failed.
TEST_P(DataModule, ErrorsCarryTheProviderMessage) {
    try {
        dm().exec(QStringLiteral("SELECT NoSuchColumn FROM tCodeTest"));
        // This is reached only if exec returned without throwing.
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.providerMessage().isEmpty());
        EXPECT_TRUE(e.statement().contains(QStringLiteral("NoSuchColumn")));
    }
    // The connection stays usable after a failed statement inside a transaction's savepoint.
    EXPECT_NO_THROW(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tCodeTest")));
}

// The next code comes from the row with the largest AutoID, not from the largest Code. After
// adding 010 and then 005, the result is 006, not 011, and the width of three is kept.
TEST_P(DataModule, NextCodeFollowsTheRowAddedLast) {
    // An empty table yields an empty code.
    EXPECT_EQ(GetNextCode(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code"), QStringLiteral("AutoID")).code, QString());
    add(QStringLiteral("010"));
    add(QStringLiteral("005"));
    const CodeResult r = GetNextCode(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code"), QStringLiteral("AutoID"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.code, QStringLiteral("006"));
    // Filter by a column value (bound).
    dm().exec(QStringLiteral("UPDATE tCodeTest SET PID=9 WHERE Code='010'"));
    // With the bound filter PID=9, only row 010 qualifies, so the next code is 011.
    EXPECT_EQ(GetNextCode(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code"), QStringLiteral("AutoID"),
                          {{QStringLiteral("PID"), 9}})
                  .code,
              QStringLiteral("011"));
    // A column name that is not an identifier is refused, not run.
    const CodeResult bad = GetNextCode(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code;DROP"), QStringLiteral("AutoID"));
    // The bad column name is refused with ok false, and the message starts with the same prefix a
    // failed read gives.
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.message.startsWith(QStringLiteral("对不起,读取数据表失败!\r\r")));
}

// With width 3, top-level codes have three digits and a child's code is its parent's code followed
// by three digits. When the last child slot is taken, the call reports failure instead of
// widening.
TEST_P(DataModule, ChildCodesAndTheirLimit) {
    auto next = [&](qint64 pid) {
        return GetNextChildCode(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code"), pid, 3);
    };
    EXPECT_EQ(next(0).code, QStringLiteral("001"));
    const qint64 top = add(QStringLiteral("001"));
    add(QStringLiteral("002"));
    EXPECT_EQ(next(0).code, QStringLiteral("003"));
    // Parent 001 has no children yet, so its first child is 001001.
    EXPECT_EQ(next(top).code, QStringLiteral("001001"));
    add(QStringLiteral("001001"), top);
    add(QStringLiteral("001007"), top);
    // With 001001 and 001007 present, the result is 001008; the gap from 002 to 006 is not reused.
    EXPECT_EQ(next(top).code, QStringLiteral("001008"));
    add(QStringLiteral("001999"), top);
    // Once 001999 exists, the call returns ok false, an empty code and the exhausted message.
    const CodeResult full = next(top);
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.code.isEmpty());
    EXPECT_EQ(full.message, QStringLiteral("对不起,该节点下的编码已用完(最多999个下级)!"));
}

// RecordExists has three outcomes, so a query that cannot run is never taken for a value that is
// in use.
TEST_P(DataModule, RecordExistsTellsAFailedCheckFromAFoundRow) {
    // The quote in the value is bound, and the lookup still finds the row.
    add(QStringLiteral("A'1"));
    EXPECT_EQ(RecordExists(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code"), QStringLiteral("A'1")), Existence::Yes);
    EXPECT_EQ(RecordExists(dm(), QStringLiteral("tCodeTest"), QStringLiteral("Code"), QStringLiteral("B")), Existence::No);
    // A missing table or column is an error to report, never "in use".
    for (const auto& [table, field] : {std::pair{QStringLiteral("tNoSuchTable"), QStringLiteral("Code")},
                                       std::pair{QStringLiteral("tCodeTest"), QStringLiteral("NoSuchColumn")}}) {
        // The message is an optional out-parameter that is filled when the check fails.
        QString message;
        EXPECT_EQ(RecordExists(dm(), table, field, 1, &message), Existence::Failed) << table.toStdString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("对不起,读取数据表失败!\r\r"))) << message.toStdString();
        // The message must be longer than the prefix, so some detail of the failure follows it.
        EXPECT_GT(message.size(), QStringLiteral("对不起,读取数据表失败!\r\r").size());
    }
}

// Per the cases below, CLERK is granted 0401 (STATEINDEX 3, FLAG 2) and 040101 (2, 2). It is
// refused 040109 (STATEINDEX 1) and 040110 (FLAG 1).
TEST_P(DataModule, RightsFollowTheGrantedRows) {
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?,?,?,?)"),
              {QStringLiteral("CLERK"), QStringLiteral("0401"), 3, 2});
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?,?,?,?)"),
              {QStringLiteral("CLERK"), QStringLiteral("040101"), 2, 2});
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?,?,?,?)"),
              {QStringLiteral("CLERK"), QStringLiteral("040109"), 1, 2});
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?,?,?,?)"),
              {QStringLiteral("CLERK"), QStringLiteral("040110"), 2, 1});
    struct Case {
        const char* op;
        bool admin;
        const char* code;
        bool expected;
    } cases[] = {
        {"CLERK", false, "0401", true},       // partly checked item opens
        {"CLERK", false, "040101", true},
        {" CLERK ", false, " 040101 ", true},  // blanks ignored
        {"clerk", false, "040101", true},      // codes compare without regard to case
        {"CLERK", false, "040109", false},     // unchecked state
        {"CLERK", false, "040110", false},     // not an operator's right
        {"CLERK", false, "0402", false},
        {"CLERK", false, "04'01", false},      // a quote is just a character
        {"OTHER", false, "040101", false},
        {"OTHER", true, "999999", true},       // administrators hold every code
        {"OTHER", true, "", true},
    };
    // Each case streams its operator and code, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(HasRight(dm(), QString::fromUtf8(c.op), c.admin, QString::fromUtf8(c.code)), c.expected)
            << c.op << " " << c.code;

    // After Session::assign, the one-argument HasRight checks codes for this session's
    // OperatorCode.
    Session s;
    s.OperatorCode = QStringLiteral("CLERK");
    Session::assign(s);
    EXPECT_TRUE(HasRight(QStringLiteral("040101")));
    dm().close();  // unreachable database: refused, no exception
    // A closed connection makes the check return false instead of throwing.
    EXPECT_FALSE(HasRight(QStringLiteral("040101")));
}

// Migration must leave every listed table, tSysSet rows 1 to 18, one company, ADMIN flagged as
// administrator, and one TAUTHLIST row for each rightsCatalog entry, with 040101 under 0401.
TEST_P(DataModule, SchemaIsCompleteAndSeeded) {
    for (const char* t : {"tSysSet", "tCompany", "tUser", "TRUAUTH", "TAUTHLIST", "tDepartment", "tProductClass",
                          "tUnitClass", "tEmployee", "tProduct", "tUnit", "tBase", "tReport", "TSMSTASK"})
        EXPECT_TRUE(dm().tableExists(QString::fromLatin1(t))) << t;
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSysSet WHERE AutoID BETWEEN 1 AND 18")).toInt(), 18);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tCompany")).toInt(), 1);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT bAdmin FROM tUser WHERE OptCode=?"), {QStringLiteral("ADMIN")}).toInt(), 1);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TAUTHLIST")).toInt(), int(rightsCatalog().size()));
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM TAUTHLIST WHERE CODE=? AND PCODE=?"),
                            {QStringLiteral("040101"), QStringLiteral("0401")}));
    // Migrating again changes nothing.
    const auto before = Schema::applied(dm());
    // Running the migration a second time must record no new step. The applied list also has
    // exactly one entry per step.
    ProgramSchema::migrate(dm());
    EXPECT_EQ(Schema::applied(dm()), before);
    EXPECT_EQ(before.size(), ProgramSchema::steps().size());
}

// Statements prepared once: values of every kind bound, rows and keys read
// back, changed rows counted, errors told as by a single statement, and the
// statement usable again after a failure.
TEST_P(DataModule, PreparedStatementsRunAgainAndAgain) {
    // Because of RETURNING AutoID, insert gives the new key directly from this prepared statement.
    PreparedStatement add = dm().prepare(QStringLiteral("INSERT INTO tCodeTest (PID, Code, Name, Amount) VALUES (?, ?, ?, ?) RETURNING AutoID"));
    std::vector<qint64> ids;
    // Odd i leave Name null. For example, i=3 writes PID 3, Code P3, a NULL Name and Amount 3.25.
    for (int i = 0; i < 5; ++i)
        ids.push_back(add.insert({i, QStringLiteral("P%1").arg(i), i % 2 ? QVariant() : QVariant(QStringLiteral("名称%1").arg(i)),
                                  QVariant::fromValue(Decimal::fromString(QStringLiteral("%1.25").arg(i)))}));
    // The five keys are distinct, so each run inserted its own row.
    EXPECT_EQ(std::set<qint64>(ids.begin(), ids.end()).size(), 5u);

    PreparedStatement read = dm().prepare(QStringLiteral("SELECT Code, Name, Amount FROM tCodeTest WHERE PID >= ? ORDER BY PID"));
    // PID >= 2 selects rows 2, 3 and 4. Row 3, at index 1, has the null Name, and row 4 has Amount
    // 4.25.
    const RowSet three = read.rows({2});
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three.at(0).text(QStringLiteral("Name")), QStringLiteral("名称2"));
    EXPECT_TRUE(three.at(1).isNull(QStringLiteral("Name")));
    EXPECT_EQ(three.at(2).decimal(QStringLiteral("Amount")), Decimal::fromString(QStringLiteral("4.25")));
    // The same statement runs again with a new value; only PID 4 qualifies.
    EXPECT_EQ(read.rows({4}).size(), 1);

    PreparedStatement count = dm().prepare(QStringLiteral("SELECT COUNT(*) FROM tCodeTest WHERE Name IS NULL AND PID < ?"));
    // Odd PIDs 1 and 3 have null names, so the count is 2.
    EXPECT_EQ(count.scalar({10}).toInt(), 2);
    PreparedStatement none = dm().prepare(QStringLiteral("SELECT Name FROM tCodeTest WHERE PID = ?"));
    // When no row matches, scalar returns an invalid QVariant rather than throwing.
    EXPECT_FALSE(none.scalar({99}).isValid());

    PreparedStatement rename = dm().prepare(QStringLiteral("UPDATE tCodeTest SET Name = ? WHERE PID = ?"));
    // exec returns the number of changed rows: one for PID 1 and none for PID 99.
    EXPECT_EQ(rename.exec({QStringLiteral("改"), 1}), 1);
    EXPECT_EQ(rename.exec({QStringLiteral("改"), 99}), 0);  // no row: the caller's failure to tell

    // A unique violation is told as one, and the statement runs again afterwards.
    dm().exec(QStringLiteral("CREATE UNIQUE INDEX ixCodeTestCode ON tCodeTest (Code)"));
    try {
        // P1 was written in the loop, so the new unique index rejects it.
        add.insert({9, QStringLiteral("P1"), QVariant(), QVariant()});
        ADD_FAILURE() << "a second P1 was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::UniqueViolation) << e.providerMessage().toStdString();
    }
    // The same prepared statement still inserts after the failed run.
    EXPECT_GT(add.insert({9, QStringLiteral("P9"), QVariant(), QVariant()}), 0);
}

// Large results read in batches: every row, in order, inside a transaction
// and outside one; a failing statement leaves the connection usable.
TEST_P(DataModule, BatchedFetchReadsEveryRow) {
    {
        // All 4500 inserts share one transaction and one prepared statement.
        Transaction tx(dm());
        PreparedStatement add = dm().prepare(QStringLiteral("INSERT INTO tCodeTest (PID, Code, Amount) VALUES (?, ?, ?)"));
        // Codes are padded with zeros to five digits, so i=42 gives C00042; Amount is Decimal(i).
        for (int i = 0; i < 4500; ++i) add.exec({i, QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QVariant::fromValue(Decimal(i))});
        tx.commit();
    }
    const QString sql = QStringLiteral("SELECT PID, Code, Amount FROM tCodeTest WHERE PID >= ? ORDER BY PID");
    // check samples every 731st row and the last row. With from=2500 there are 2000 rows, and
    // index 731 must hold PID 3231 with code C03231.
    auto check = [&](const RowSet& rs, int from) {
        ASSERT_EQ(rs.size(), 4500 - from);
        for (int i = 0; i < rs.size(); i += 731) {
            EXPECT_EQ(rs.integer(i, 0), from + i);
            EXPECT_EQ(rs.text(i, 1), QStringLiteral("C%1").arg(from + i, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(rs.decimal(i, 2), Decimal(from + i));
        }
        EXPECT_EQ(rs.integer(rs.size() - 1, 0), 4499);
    };
    check(dm().rows(sql, {0}, Fetch::Batched), 0);
    check(dm().rows(sql, {2500}, Fetch::Batched), 2500);  // exactly one batch and a part
    // A start beyond the last PID gives an empty result, not an error.
    EXPECT_TRUE(dm().rows(sql, {5000}, Fetch::Batched).isEmpty());
    {
        Transaction tx(dm());
        dm().exec(QStringLiteral("UPDATE tCodeTest SET Code = 'X' WHERE PID = 0"));
        // A batched read inside the transaction sees that transaction's uncommitted update.
        const RowSet inside = dm().rows(QStringLiteral("SELECT Code FROM tCodeTest WHERE PID < ? ORDER BY PID"), {1}, Fetch::Batched);
        ASSERT_EQ(inside.size(), 1);
        EXPECT_EQ(inside.text(0, 0), QStringLiteral("X"));  // the transaction's own writes are seen
        // The rollback restores C00000, which the last line checks outside the transaction.
        tx.rollback();
    }
    // A failing batched read throws DbError and leaves no transaction open behind it.
    EXPECT_THROW(dm().rows(QStringLiteral("SELECT NoSuchColumn FROM tCodeTest"), {}, Fetch::Batched), DbError);
    EXPECT_FALSE(dm().inTransaction());
    // The connection still returns the full result after that failure.
    check(dm().rows(sql, {0}, Fetch::Batched), 0);
    EXPECT_EQ(dm().rows(QStringLiteral("SELECT Code FROM tCodeTest WHERE PID = 0")).text(0, 0), QStringLiteral("C00000"));
}

// Every connection the program opens to a server runs without just-in-time
// compilation: the first, one opened beside it, and the first again after it
// was closed and opened anew.
TEST_P(DataModule, ServerSessionsRunWithoutJustInTimeCompilation) {
    // jit is a PostgreSQL session setting, so other engines skip this test.
    if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a setting of the server's sessions";
    // SHOW jit returns the setting as text for the given connection.
    auto jit = [](Tfm_DM& on) { return on.scalar(QStringLiteral("SHOW jit")).toString(); };
    EXPECT_EQ(jit(dm()), QStringLiteral("off"));
    const std::unique_ptr<Tfm_DM> second = home->openSecondConnection(QStringLiteral("jit_second"));
    EXPECT_EQ(jit(*second), QStringLiteral("off"));
    // The target is saved before close so that the same database can be opened again.
    const ConnectionTarget target = dm().target();
    dm().close();
    QString error;
    ASSERT_TRUE(dm().open(target, &error)) << error.toStdString();
    EXPECT_EQ(jit(dm()), QStringLiteral("off"));
}

LNJXC_DB_SUITE(DataModule);

// The embedded engine keeps a small page cache except while a wide one is
// asked for; nested guards keep it wide until the outermost ends.
TEST_P(DataModule, PageCacheIsWideOnlyWhileAGuardLives) {
    if (GetParam() != Engine::SQLite) GTEST_SKIP() << "the server keeps its own cache";
    // A negative cache_size means a size in KiB, so it is negated. The narrow value must therefore
    // be stored as a negative number of at most 8192 KiB.
    auto cacheKiB = [&] { return -dm().scalar(QStringLiteral("PRAGMA cache_size")).toInt(); };
    const int narrow = cacheKiB();
    EXPECT_GT(narrow, 0);
    EXPECT_LE(narrow, 8192);
    {
        // While a guard lives, the cache is at least eight times the narrow size.
        const WidePageCache outer(dm());
        const int wide = cacheKiB();
        EXPECT_GE(wide, 8 * narrow);
        {
            // The nested guard leaves the size unchanged, and its end does not shrink the cache
            // while the outer guard is alive.
            const WidePageCache inner(dm());
            EXPECT_EQ(cacheKiB(), wide);
        }
        EXPECT_EQ(cacheKiB(), wide);
    }
    // The narrow size returns only when the outermost guard ends.
    EXPECT_EQ(cacheKiB(), narrow);
}
