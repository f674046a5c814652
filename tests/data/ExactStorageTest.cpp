// Money and quantities in the database: exact on both engines up to the
// columns' limit and refused beyond it with the program's message, the SQL
// products and quotients of the dialect, and the conversion of embedded
// databases that stored them as REAL.
#include "TestDb.h"
#include "data/Messages.h"

#include "data/Schema.h"
#include "shell/ProgramSchema.h"
#include "stock/DocumentService.h"

#include <QRegularExpression>
#include <QSet>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

// Parameterized by engine. tExact has columns a and b at four places and c at two, declared
// through the dialect's placeholders.
class ExactStorage : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        dm().exec(dm().dialect().ddl(QStringLiteral("CREATE TABLE tExact (AutoID {ID}, a {NUM:18,4}, b {NUM:18,4}, c {NUM:18,2})")));
    }
    // Binds both values through toVariant and returns the new AutoID.
    qint64 add(Decimal a, Decimal b = Decimal(0)) {
        return dm().insert(QStringLiteral("INSERT INTO tExact (a, b) VALUES (?, ?)"), {a.toVariant(), b.toVariant()});
    }
    // Reads column 0 of the first row as a Decimal. The query must return at least one row.
    Decimal read(const QString& sql, const QVariantList& params = {}) { return dm().rows(sql, params).first().decimal(0); }
    // The message a refusal shows, or "" when the call went through.
    template <typename F>
    QString refusal(F f) {
        // Only ValueOutOfRange is caught. Any other exception propagates and fails the test
        // instead of being compared as a message.
        try {
            f();
        } catch (const ValueOutOfRange& e) {
            return e.providerMessage();
        }
        return {};
    }
};

// Each value, including both ends of the range, must come back equal and must match itself when
// bound in a WHERE clause. On SQLite every stored value must be an integer, never REAL or text.
TEST_P(ExactStorage, EveryValueOfTheRangeComesBackExactly) {
    const Decimal values[] = {Decimal::max(), -Decimal::max(), D("0.0001"), D("-0.0001"), D("12345678901234.5678"), Decimal(0)};
    for (const Decimal& v : values) {
        const qint64 id = add(v);
        EXPECT_EQ(read(QStringLiteral("SELECT a FROM tExact WHERE AutoID = ?"), {id}), v) << v.toShortString().toStdString();
        EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM tExact WHERE AutoID = ? AND a = ?"), {id, v.toVariant()}));
    }
    if (dm().dialect().isSQLite()) {
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tExact WHERE typeof(a) <> 'integer'")).toInt(), 0);
    }

    // Sums and comparisons with a bound value are exact: 0.1 + 0.2 is 0.3.
    dm().exec(QStringLiteral("DELETE FROM tExact"));
    // The > check matters as much as the = check: a binary floating-point sum of 0.1 and 0.2 would
    // sit slightly above 0.3.
    add(D("0.1"));
    add(D("0.2"));
    EXPECT_EQ(read(QStringLiteral("SELECT SUM(a) FROM tExact")), D("0.3"));
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM (SELECT SUM(a) AS s FROM tExact) T WHERE s = ?"), {D("0.3").toVariant()}));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM (SELECT SUM(a) AS s FROM tExact) T WHERE s > ?"), {D("0.3").toVariant()}));
}

TEST_P(ExactStorage, BeyondTheRangeEveryEngineRefusesWithOneMessage) {
    const QString message = text(Text::ValueOutOfRange);
    const qint64 id = add(Decimal::max());
    // c receives its own two-place maximum, so adding 0.01 below is the smallest step past it.
    dm().exec(QStringLiteral("UPDATE tExact SET c = ? WHERE AutoID = ?"), {D("99999999999999.99").toVariant(), id});
    // Written by SQL: the column refuses (PostgreSQL: numeric field overflow; SQLite: its range check).
    EXPECT_EQ(refusal([&] { dm().exec(QStringLiteral("UPDATE tExact SET a = a + a WHERE AutoID = ?"), {id}); }), message);
    EXPECT_EQ(refusal([&] { dm().exec(QStringLiteral("UPDATE tExact SET c = c + ? WHERE AutoID = ?"), {D("0.01").toVariant(), id}); }),
              message);
    // Both refused updates left the row unchanged.
    EXPECT_EQ(read(QStringLiteral("SELECT a FROM tExact WHERE AutoID = ?"), {id}), Decimal::max());
    // A sum beyond the range is refused when read, or by the engine once it leaves 64 bits.
    add(Decimal::max());
    EXPECT_EQ(refusal([&] { read(QStringLiteral("SELECT SUM(a) FROM tExact")); }), message);
    for (int i = 0; i < 10; ++i) add(Decimal::max());
    EXPECT_EQ(refusal([&] { read(QStringLiteral("SELECT SUM(a) FROM tExact")); }), message);
}

// The dialect's SQL product and quotient must give the same text as C++ Decimal, including signs
// and half-away rounding. Where C++ refuses, as for max × 2, 1e13 × 1e13 or max / 0.0001, SQL must
// refuse with the same message.
TEST_P(ExactStorage, SqlProductsAndQuotientsMatchDecimal) {
    struct Case {
        const char* a;
        const char* b;
    } cases[] = {
        {"2.5", "0.0001"},      {"0.0001", "0.5"},       {"-0.0001", "0.5"},   {"1", "3"},
        {"-2", "3"},            {"2", "-3"},             {"-7.7777", "-0.0003"}, {"12345.6789", "98765.4321"},
        {"0.0003", "0.0007"},   {"1234567890.1234", "0.0005"}, {"9999999.9999", "9999999.9999"},
        {"-9999999.9999", "9999999.9999"}, {"99999999999999.9999", "1"}, {"99999999999999.9999", "0.0001"},
        {"0.5", "99999999999999.9999"}, {"10", "4"}, {"10000000000000", "10000000000000"}, {"99999999999999.9999", "2"},
    };
    const Dialect& sql = dm().dialect();
    // mul() and div() return SQL expressions over columns a and b. Each case inserts its pair and
    // selects by the new id.
    const QString mul = QStringLiteral("SELECT %1 FROM tExact WHERE AutoID = ?").arg(sql.mul(QStringLiteral("a"), QStringLiteral("b")));
    const QString div = QStringLiteral("SELECT %1 FROM tExact WHERE AutoID = ?").arg(sql.div(QStringLiteral("a"), QStringLiteral("b")));
    // The value, or the refusal's message when C++ refuses it too.
    auto outcome = [&](auto compute) -> std::string {
        try {
            return compute().toShortString().toStdString();
        } catch (const ValueOutOfRange& e) {
            return e.providerMessage().toStdString();
        }
    };
    for (const Case& c : cases) {
        const Decimal a = D(c.a), b = D(c.b);
        const qint64 id = add(a, b);
        EXPECT_EQ(outcome([&] { return read(mul, {id}); }), outcome([&] { return a * b; })) << c.a << " x " << c.b;
        EXPECT_EQ(outcome([&] { return read(div, {id}); }), outcome([&] { return a / b; })) << c.a << " / " << c.b;
    }
    // Division by zero is NULL.
    EXPECT_TRUE(dm().rows(div, {add(D("5"), Decimal(0))}).first().value(0).isNull());
}

// SQLite only. Binding a plain double, or a value with more places than column c holds, must throw
// instead of being stored, and no row may remain from either attempt.
TEST_P(ExactStorage, EmbeddedColumnsTakeNothingButExactValues) {
    if (!dm().dialect().isSQLite()) GTEST_SKIP() << "the storage checks of the embedded engine";
    // A double or a number of another scale bound by mistake is refused, not stored inexact.
    EXPECT_THROW(dm().exec(QStringLiteral("INSERT INTO tExact (a) VALUES (?)"), {QVariant(1.5)}), DbError);
    EXPECT_THROW(dm().exec(QStringLiteral("INSERT INTO tExact (c) VALUES (?)"), {D("1.005").toVariant()}), DbError);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tExact")).toInt(), 0);
}

LNJXC_DB_SUITE(ExactStorage);

// ---------------------------------------------------------------- conversion of embedded databases

// Turns a new embedded database back into the shape older versions made: every
// money and quantity column declared NUMERIC(p,s), holding REAL values.
void makeOldSchema(Tfm_DM& dm) {
    // Matches an INTEGER_E4(p,s) declaration together with any CHECK constraints after it,
    // allowing one level of nested parentheses. The whole declaration becomes NUMERIC(p,s) and its
    // checks are dropped.
    static const QRegularExpression exact(
        QStringLiteral(R"(INTEGER_E4\((\d+),(\d+)\)(\s+CONSTRAINT\s+\w+\s+CHECK\s*\((?:[^()]|\([^()]*\))*\))*)"));
    Transaction tx(dm);
    // For each table with such columns, its index and trigger SQL is saved first, because DROP
    // TABLE removes them. A rewritten copy is created, filled, renamed into place, and the saved
    // dependents are run again.
    for (const Row& t : dm.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%INTEGER_E4%'"))) {
        const QString name = t.text(QStringLiteral("name"));
        const RowSet deps = dm.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                                                   "AND sql IS NOT NULL"),
                                    {name});
        QString sql = t.text(QStringLiteral("sql"));
        sql.replace(exact, QStringLiteral("NUMERIC(\\1,\\2)"));
        sql.replace(QRegularExpression(QStringLiteral("^CREATE TABLE \\w+")), QStringLiteral("CREATE TABLE old_") + name);
        dm.exec(sql);
        QStringList cols, select;
        for (const Row& c : dm.rows(QStringLiteral("PRAGMA table_info(%1)").arg(name))) {
            const QString col = c.text(QStringLiteral("name"));
            cols << col;
            // The stored integer is the value times 10000, so dividing by 10000.0 puts the old
            // REAL value into the copy.
            select << (c.text(QStringLiteral("type")).startsWith(QLatin1String("INTEGER_E4")) ? col + QStringLiteral(" / 10000.0") : col);
        }
        dm.exec(QStringLiteral("INSERT INTO old_%1 (%2) SELECT %3 FROM %1").arg(name, cols.join(u','), select.join(u',')));
        dm.exec(QStringLiteral("DROP TABLE %1").arg(name));
        dm.exec(QStringLiteral("ALTER TABLE old_%1 RENAME TO %1").arg(name));
        for (const Row& d : deps) dm.exec(d.text(QStringLiteral("sql")));
    }
    // Removing the 00-001 record makes migrate treat the conversion as not yet applied. All steps
    // share one transaction, committed at the end.
    dm.exec(QStringLiteral("DELETE FROM tSchemaVersion WHERE Id = '00-001'"));
    tx.commit();
}

// Lists every index and trigger that has SQL as "type name table". Automatic indexes have NULL sql
// and are left out. The test uses this list to prove the conversion rebuilds the same set.
QSet<QString> dependents(Tfm_DM& dm) {
    QSet<QString> out;
    for (const Row& r : dm.rows(QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name FROM sqlite_master "
                                               "WHERE type IN ('index', 'trigger') AND sql IS NOT NULL")))
        out.insert(r.text(r.columns()->names().first()));
    return out;
}

// Always uses a SQLite TestHome instead of running per engine, because only embedded databases are
// converted.
class EmbeddedConversion : public ::testing::Test {
protected:
    EmbeddedConversion() : home(Engine::SQLite) {}
    Tfm_DM& dm() { return home.dm(); }
    // Binds as older versions did: plain numbers, doubles for fractions.
    qint64 exec(const QString& sql, const QVariantList& params) { return dm().insert(sql, params); }
    TestHome home;
};

TEST_F(EmbeddedConversion, OldRealValuesBecomeExactOnceAndTheDatabaseKeepsWorking) {
    const QSet<QString> before = dependents(dm());
    makeOldSchema(dm());
    // More than three NUMERIC(18,4) declarations show that makeOldSchema rewrote the tables.
    ASSERT_GT(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%NUMERIC(18,4)%'")).toInt(), 3);

    // The rows below bind the way the old schema was filled: doubles such as 1.00499, 1.00005 and
    // 0.1 + 0.2, plus empty strings in numeric columns.
    const qint64 store = exec(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES ('S9', '旧仓库', '', 0, 1)"), {});
    const qint64 item = exec(QStringLiteral("INSERT INTO tBase (code, name, ccode, sfbz) VALUES ('R9', '旧项目', 20, ?)"), {1.00499});
    const qint64 g1 = exec(QStringLiteral("INSERT INTO tProduct (code, name, zxjj, pfj, lsj, kcxx) VALUES ('G1', '旧物品', ?, ?, NULL, ?)"),
                           {1.00005, 5, QString()});
    const qint64 g2 = exec(QStringLiteral("INSERT INTO tProduct (code, name, zxjj) VALUES ('G2', '贵重物品', ?)"), {12345678901234.5678});
    const double third = 0.1 + 0.2;  // what the old program stored for 0.1 + 0.2
    exec(QStringLiteral("INSERT INTO tStoreBalance (StoreID, SPID, Status, sl, dj, je) VALUES (?, ?, '完好', ?, 1, ?)"),
         {store, g1, third, third});
    exec(QStringLiteral("INSERT INTO tStoreBalance (StoreID, SPID, Status, sl, dj, je) VALUES (?, ?, '完好', 0, 0, '')"), {store, g2});
    // The identity counter stands above the rows that are left.
    exec(QStringLiteral("INSERT INTO tRKDetail (autoid, BillNo, spid, sl) VALUES (500, 'X', ?, ?)"), {g1, 0.5});
    dm().exec(QStringLiteral("DELETE FROM tRKDetail WHERE autoid = 500"));

    ProgramSchema::migrate(dm());

    // No NUMERIC declaration may remain after migrate.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%NUMERIC(%'")).toInt(), 0);
    EXPECT_EQ(dependents(dm()), before) << "indexes and triggers are rebuilt";
    struct Expect {
        const char* sql;
        qint64 id;
        const char* value;  // "" for NULL
    } expected[] = {
        {"SELECT sfbz FROM tBase WHERE AutoID = ?", item, "1"},  // 1.00499 at the column's two places, rounded once
        {"SELECT zxjj FROM tProduct WHERE AutoID = ?", g1, "1.0001"},
        {"SELECT pfj FROM tProduct WHERE AutoID = ?", g1, "5"},
        {"SELECT lsj FROM tProduct WHERE AutoID = ?", g1, ""},
        {"SELECT kcxx FROM tProduct WHERE AutoID = ?", g1, ""},
        {"SELECT zxjj FROM tProduct WHERE AutoID = ?", g2, "12345678901234.568"},
        {"SELECT sl FROM tStoreBalance WHERE SPID = ?", g1, "0.3"},
        {"SELECT je FROM tStoreBalance WHERE SPID = ?", g2, "0"},  // text in a column that may not be NULL
    };
    for (const Expect& e : expected) {
        const Row r = dm().rows(QString::fromLatin1(e.sql), {e.id}).first();
        if (!*e.value) {
            EXPECT_TRUE(r.value(0).isNull()) << e.sql;
        } else {
            EXPECT_EQ(r.decimal(0).toShortString(), QString::fromLatin1(e.value)) << e.sql;
        }
    }
    // Every converted balance value is now stored as an integer.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tStoreBalance WHERE typeof(sl) <> 'integer' OR typeof(je) <> 'integer'"))
                  .toInt(),
              0);
    EXPECT_GT(exec(QStringLiteral("INSERT INTO tRKDetail (BillNo, spid) VALUES ('Y', ?)"), {g1}), 500);

    // The converted stock serves the program: 0.3 issued from 0.1 + 0.2.
    DocumentService svc(dm());
    NewBill nb = svc.newBill(TBillType::btCK, QStringLiteral("测试员"));
    nb.header.StoreID = store;
    BillLine l;
    l.spid = g1;
    l.sl = D("0.3");
    const BillOutcome saved = svc.save(nb.header, {l}, BillMode::Add);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    const BillOutcome approved = svc.approve(saved.id, QStringLiteral("审核员"));
    EXPECT_TRUE(approved.ok) << approved.message.toStdString();
    EXPECT_EQ(svc.currentStock(store, g1, statusSound()), Decimal(0));

    // Applied once: a second start changes nothing.
    const auto applied = Schema::applied(dm());
    ProgramSchema::migrate(dm());
    EXPECT_EQ(Schema::applied(dm()), applied);
    EXPECT_EQ(std::count(applied.begin(), applied.end(), QStringLiteral("00-001")), 1);
}

// A REAL of 1e15 cannot be converted. migrate throws ValueOutOfRange, the old NUMERIC declarations
// remain, and 00-001 is not recorded, so the conversion applies entirely or not at all.
TEST_F(EmbeddedConversion, AnOldValueBeyondTheRangeStopsTheConversionAndChangesNothing) {
    makeOldSchema(dm());
    exec(QStringLiteral("INSERT INTO tProduct (code, name, zxjj) VALUES ('G1', '旧物品', ?)"), {1e15});
    EXPECT_THROW(ProgramSchema::migrate(dm()), ValueOutOfRange);
    EXPECT_GT(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%NUMERIC(18,4)%'")).toInt(), 3);
    const auto applied = Schema::applied(dm());
    EXPECT_EQ(std::count(applied.begin(), applied.end(), QStringLiteral("00-001")), 0);
}

}  // namespace
