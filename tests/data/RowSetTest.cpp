// Rows held as typed cells: what each engine hands over reads back as its
// driver would hand it, across block boundaries and repeated texts; rows built
// by the program, rows in another order and computed money columns.
#include "TestDb.h"

#include "data/Database.h"
#include "data/LargeBlocks.h"
#include "data/NativeFetch.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Inherits dm() from DbTest, and the tests below run for each engine through LNJXC_DB_SUITE at the
// end of the namespace.
class RowSetTest : public DbTest {};

TEST_P(RowSetTest, CellsReadBackAsTheEngineHandsThemOver) {
    // The braced placeholders are type names that the dialect's ddl() turns into each engine's
    // column types.
    dm().exec(dm().dialect().ddl(QStringLiteral("CREATE TABLE tCells (id {BIGINT}, amount {NUM:18,4}, name {TEXT:50}, at {DATETIME}, pic {BLOB})")));
    // The bytes include a zero and 0xff, so the blob must come back as raw bytes and not as text.
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold. Reading it back
    // exactly shows the id stays a 64-bit integer throughout.
    dm().exec(QStringLiteral("INSERT INTO tCells VALUES (?, ?, ?, ?, ?)"),
              {qint64(9007199254740993LL), QVariant::fromValue(Decimal::fromString(QStringLiteral("12.5"))), QStringLiteral(" 彩电 O'Neil "), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 30)),
               bytes});
    // This row sets only id, so every other column is NULL. With ORDER BY id DESC it comes second,
    // because 2 is below the large id.
    dm().exec(QStringLiteral("INSERT INTO tCells (id) VALUES (?)"), {2});
    const RowSet rs = dm().rows(QStringLiteral("SELECT id, amount, name, at, pic, amount + amount AS twice FROM tCells ORDER BY id DESC"));
    ASSERT_EQ(rs.size(), 2);
    const Row r = rs.first();
    EXPECT_EQ(r.id(QStringLiteral("ID")), 9007199254740993LL) << "64-bit keys exact; names without regard to case";
    EXPECT_EQ(r.decimal(QStringLiteral("amount")), Decimal::fromString(QStringLiteral("12.5")));
    // 12.5 + 12.5 = 25 is compared as a Decimal, so the result does not depend on how many places
    // the engine reports.
    EXPECT_EQ(r.decimal(QStringLiteral("twice")), Decimal(25));
    EXPECT_EQ(r.value(QStringLiteral("name")).toString(), QStringLiteral(" 彩电 O'Neil ")) << "stored as given";
    EXPECT_EQ(r.text(QStringLiteral("name")), QStringLiteral("彩电 O'Neil")) << "text is trimmed";
    EXPECT_EQ(r.dateTime(QStringLiteral("at")), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 30)));
    // text() on a date-time cell gives the form yyyy-MM-dd HH:mm:ss.
    EXPECT_EQ(r.text(QStringLiteral("at")), QStringLiteral("2026-03-31 23:59:30"));
    EXPECT_EQ(r.value(QStringLiteral("pic")).toByteArray(), bytes);
    if (GetParam() == Engine::PostgreSQL) {
        // NUMERIC as the driver hands it over: its text with the column's places.
        EXPECT_EQ(r.value(QStringLiteral("amount")).toString(), QStringLiteral("12.5000"));
        EXPECT_EQ(rs.type(0, 1), CellType::Decimal);
        EXPECT_EQ(r.value(QStringLiteral("at")).toDateTime(), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 30)));
    }
    // On the all-NULL row each accessor falls back: isNull is true, text is empty and decimal is
    // zero. An unknown column gives an invalid QVariant.
    const Row empty = rs.at(1);
    for (const char* c : {"amount", "name", "at", "pic"}) {
        EXPECT_TRUE(empty.isNull(QLatin1String(c))) << c;
        EXPECT_TRUE(empty.text(QLatin1String(c)).isEmpty()) << c;
    }
    EXPECT_EQ(empty.decimal(QStringLiteral("amount")), Decimal(0));
    EXPECT_FALSE(empty.value(QStringLiteral("nosuch")).isValid());
}

// Dates that reach a row as text (the embedded engine's storage, results of a
// union or a subquery) read back in each stored form; an impossible date is none.
TEST_P(RowSetTest, DateTimesReadFromTheirText) {
    // February 2024 has no 30th, so that case checks that an impossible date gives a null
    // QDateTime rather than a date rolled into March.
    const QDate day(2024, 3, 5);
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2024-03-05 09:07:30", QDateTime(day, QTime(9, 7, 30))},
        {"2024-03-05 09:07:30.250", QDateTime(day, QTime(9, 7, 30, 250))},
        {"2024-03-05T09:07:30", QDateTime(day, QTime(9, 7, 30))},
        {"2024-03-05 09:07", QDateTime(day, QTime(9, 7))},
        {"2024-03-05", day.startOfDay()},
        {"2024-02-30 10:00:00", QDateTime()},
        {"2024-03-05 09:07:3x", QDateTime()},
    };
    for (const auto& c : cases) {
        // CAST(? AS TEXT) makes the engine return text, so the date parsing inside Row is what
        // gets exercised.
        const RowSet rs = dm().rows(QStringLiteral("SELECT CAST(? AS TEXT) AS at"), {QString::fromLatin1(c.text)});
        EXPECT_EQ(rs.first().dateTime(QStringLiteral("at")), c.expected) << c.text;
    }
}

TEST_P(RowSetTest, ManyRowsAcrossBlocksAndRepeatedTexts) {
    // More rows than the growing blocks and several full blocks, texts that
    // repeat (kept once) beside texts that never do.
    constexpr int kRows = 20000;
    // All 20000 inserts run through one prepared statement inside one transaction, committed once.
    Transaction tx(dm());
    PreparedStatement add = dm().prepare(QStringLiteral("INSERT INTO tBase (code, name, py, memo, ccode, stop) VALUES (?, ?, ?, ?, 99, ?)"));
    // For row i, name cycles through seven texts (i % 7), py is NULL every third row, memo repeats
    // its text i % 100 times, and stop alternates. For example, row 3 has name suffix 3, a NULL
    // py, three memo repeats and stop 1.
    for (int i = 0; i < kRows; ++i)
        add.exec({QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("名称%1").arg(i % 7),
                  i % 3 ? QVariant(QStringLiteral("py")) : QVariant(QMetaType(QMetaType::QString)),
                  QStringLiteral("备注").repeated(i % 100), i % 2});
    tx.commit();
    const RowSet rs = dm().rows(QStringLiteral("SELECT code, name, py, memo, stop FROM tBase WHERE ccode = 99 ORDER BY code"));
    ASSERT_EQ(rs.size(), kRows);
    for (int i = 0; i < kRows; ++i) {
        const Row r = rs.at(i);
        // Codes are zero-padded to six digits, so ORDER BY code returns the rows in insertion
        // index order.
        ASSERT_EQ(r.text(QStringLiteral("code")), QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
        ASSERT_EQ(r.text(QStringLiteral("name")), QStringLiteral("名称%1").arg(i % 7));
        ASSERT_EQ(r.isNull(QStringLiteral("py")), i % 3 == 0);
        ASSERT_EQ(r.text(QStringLiteral("memo")), QStringLiteral("备注").repeated(i % 100));
        ASSERT_EQ(r.integer(QStringLiteral("stop")), i % 2);
    }
    // A column of seven names repeated costs its cells, not its texts again.
    const size_t codes = dm().rows(QStringLiteral("SELECT code FROM tBase WHERE ccode = 99 ORDER BY code")).memoryBytes();
    const size_t withNames = dm().rows(QStringLiteral("SELECT code, name FROM tBase WHERE ccode = 99 ORDER BY code")).memoryBytes();
    // The byte difference divided by 20000 rows is the name column's cost per row, and it must
    // stay below 12 bytes.
    EXPECT_LT(double(withNames - codes) / kRows, 12.0);
}

TEST_P(RowSetTest, RowsBuiltReorderedAndComputed) {
    // The column list is shared through a shared_ptr, and each Row built here points at the same
    // list.
    auto cols = std::make_shared<const Columns>(QStringList{QStringLiteral("k"), QStringLiteral("sl"), QStringLiteral("dj")});
    std::vector<Row> rows;
    for (int i = 0; i < 5; ++i)
        rows.emplace_back(cols, std::vector<QVariant>{i, QVariant::fromValue(Decimal(i)), QVariant::fromValue(Decimal::fromString(QStringLiteral("1.25")))});
    const RowSet set(cols, rows);
    ASSERT_EQ(set.size(), 5);
    EXPECT_EQ(set.at(3).decimal(QStringLiteral("sl")), Decimal(3));
    EXPECT_EQ(set.at(3).value(QStringLiteral("dj")).value<Decimal>(), Decimal::fromString(QStringLiteral("1.25")));

    // reordered takes row indexes in the wanted order: {4, 2, 0} picks the rows with k = 4, 2 and
    // 0.
    const RowSet back = set.reordered({4, 2, 0});
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.at(1).integer(QStringLiteral("k")), 2);
    // withDecimalColumn appends je, computed per row. Returning nullopt leaves that cell NULL.
    const RowSet priced = back.withDecimalColumn(QStringLiteral("je"), [](const Row& r) -> std::optional<Decimal> {
        if (r.integer(QStringLiteral("k")) == 0) return std::nullopt;
        return r.decimal(QStringLiteral("sl")) * r.decimal(QStringLiteral("dj"));
    });
    // For k = 4, sl 4 × dj 1.25 = 5. For k = 2, 2 × 1.25 = 2.5. For k = 0 the lambda returns
    // nullopt.
    EXPECT_EQ(priced.at(0).decimal(QStringLiteral("je")), Decimal(5));
    EXPECT_EQ(priced.at(1).decimal(QStringLiteral("je")), Decimal::fromString(QStringLiteral("2.5")));
    EXPECT_TRUE(priced.at(2).isNull(QStringLiteral("je")));
    EXPECT_EQ(priced.at(2).integer(QStringLiteral("k")), 0) << "the other columns are shared";
    EXPECT_EQ(set.columnNames().size(), 3) << "the source row set is unchanged";

    // A lone Row takes its cells in column order, and a default QVariant is a NULL cell.
    const Row alone(cols, {7, QVariant(), QStringLiteral("x")});
    EXPECT_EQ(alone.integer(QStringLiteral("k")), 7);
    EXPECT_TRUE(alone.isNull(QStringLiteral("sl")));
}

// Each unquoted ? becomes $1, $2 and so on in order. A ? inside single-quoted text (including
// around doubled quotes) or inside a double-quoted name stays as written.
TEST(NativeFetch, NumberedPlaceholdersLeaveQuotedTextAlone) {
    EXPECT_EQ(NativeFetch::numberedPlaceholders(QStringLiteral("SELECT '?', \"a?\" FROM t WHERE a = ? AND b LIKE ? ESCAPE '\\' AND c = '''?'' ?'")),
              QStringLiteral("SELECT '?', \"a?\" FROM t WHERE a = $1 AND b LIKE $2 ESCAPE '\\' AND c = '''?'' ?'"));
}

}  // namespace

LNJXC_DB_SUITE(RowSetTest);

// Blocks large enough for huge pages and the small ones both hold what is
// written into them, grown and shrunk as any vector.
TEST(LargeBlocks, VectorsOfEverySizeKeepTheirValues) {
    // Ten elements and 3 × 1024 × 1024 + 7 elements give one small block and one large one.
    for (const size_t n : {size_t(10), size_t(3) * 1024 * 1024 + 7}) {
        std::vector<qint64, LargeBlockAllocator<qint64>> v;
        for (size_t i = 0; i < n; ++i) v.push_back(qint64(i) * 3);
        v.resize(n / 2);
        v.shrink_to_fit();
        qint64 sum = 0;
        for (const qint64 x : v) sum += x;
        const qint64 m = qint64(n / 2);
        // After resizing to m = n / 2, the values are 0, 3, …, 3(m − 1), which sum to 3·m(m −
        // 1)/2. For example, n = 10 gives m = 5 and a sum of 30.
        EXPECT_EQ(sum, 3 * m * (m - 1) / 2) << n;
    }
}
