// Two workstations at once, and a workstation that dies in the middle of an
// approval.
#include "StockFixture.h"
#include "Workstations.h"
#include "stock/detail/StockCore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;

// Runs work on two connections to the same target through test::atOnce, with work receiving the
// connection and its index (0 or 1), and unpacks the first two outcomes into a pair for structured
// bindings.
template <typename Work>
std::pair<BillOutcome, BillOutcome> atOnce(const ConnectionTarget& target, Work work) {
    const auto out = test::atOnce<BillOutcome>(target, work);
    return {out[0], out[1]};
}

class StockConcurrencyTest : public StockTest {
protected:
    // Builds one line per goods, every line with the same quantity and price.
    std::vector<L> manyLines(const std::vector<qint64>& goods, const char* sl, const char* dj) {
        std::vector<L> out;
        for (qint64 g : goods) {
            L l;
            l.spid = g;
            l.sl = D(sl);
            l.dj = D(dj);
            out.push_back(l);
        }
        return out;
    }
    // Adds the n goods inside one transaction committed at the end, so setup is a single commit
    // rather than n.
    std::vector<qint64> makeGoods(int n) {
        std::vector<qint64> g;
        Transaction tx(dm());
        for (int i = 0; i < n; ++i) g.push_back(addGoods(QStringLiteral("C%1").arg(i), QStringLiteral("并发%1").arg(i)));
        tx.commit();
        return g;
    }
};

// Each of the three rounds saves a fresh 200-line receipt, and two workstations approve that same
// document at once.
TEST_P(StockConcurrencyTest, TwoApprovalsOfOneDocumentOneSucceeds) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const std::vector<qint64> goods = makeGoods(200);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 id = saveDoc(K::btCG, s, manyLines(goods, "1", "2"));
        const auto [a, b] = atOnce(dm().target(), [&](Tfm_DM& ws, int i) {
            return DocumentService(ws).approve(id, QStringLiteral("审核员%1").arg(i));
        });
        // Exactly one approval must win; the other must fail with the already-approved message
        // rather than an engine error.
        EXPECT_NE(a.ok, b.ok) << a.message.toStdString() << " / " << b.message.toStdString();
        EXPECT_EQ((a.ok ? b : a).message, QStringLiteral("对不起,该单据已审核,不能再审!"));
        // Each round adds 1 at price 2 per goods, so after round r (from 0) the first goods holds
        // r + 1 and the last is worth 2(r + 1); after round 2 that is 3 and 6.
        EXPECT_EQ(balance(s, goods[0]).sl, Decimal(round + 1));
        EXPECT_EQ(balance(s, goods[199]).je, Decimal(2 * (round + 1)));
        // Only 200 movement rows may exist for the bill, so the losing approval wrote no partial
        // movements.
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tStockMove WHERE BillID = ?"), {id}).toInt(), 200);
    }
}

// Each goods has 3 in stock while two issues want 2 each; only one can fit, leaving 1.
TEST_P(StockConcurrencyTest, TwoIssuesOfTheLastStockOneSucceeds) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const std::vector<qint64> goods = makeGoods(100);
    post(K::btCG, s, manyLines(goods, "3", "1"));
    const qint64 first = saveDoc(K::btPF, s, manyLines(goods, "2", "5"));
    const qint64 second = saveDoc(K::btLS, s, manyLines(goods, "2", "5"));
    const auto [a, b] = atOnce(dm().target(), [&](Tfm_DM& ws, int i) {
        return DocumentService(ws).approve(i == 0 ? first : second, QStringLiteral("审核员"));
    });
    EXPECT_NE(a.ok, b.ok) << a.message.toStdString() << " / " << b.message.toStdString();
    // The loser's message reports the stock it found after the winner: 1 left, 2 wanted.
    EXPECT_TRUE((a.ok ? b : a).message.contains(QStringLiteral("库存数量只有1,不足2!"))) << (a.ok ? b : a).message.toStdString();
    // Every goods ends at 1, so the losing issue left none of its 100 lines applied.
    for (qint64 g : goods) ASSERT_EQ(balance(s, g).sl, Decimal(1));
}

// Both receipts create balance rows for the same store and goods at once, and neither may fail on
// the shared keys.
TEST_P(StockConcurrencyTest, TwoReceiptsCreatingTheSameStockKeysBothSucceed) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const std::vector<qint64> goods = makeGoods(100);
    const qint64 first = saveDoc(K::btCG, s, manyLines(goods, "2", "1"));
    const qint64 second = saveDoc(K::btRK, s, manyLines(goods, "3", "2"));
    const auto [a, b] = atOnce(dm().target(), [&](Tfm_DM& ws, int i) {
        return DocumentService(ws).approve(i == 0 ? first : second, QStringLiteral("审核员"));
    });
    EXPECT_TRUE(a.ok) << a.message.toStdString();
    EXPECT_TRUE(b.ok) << b.message.toStdString();
    for (qint64 g : goods) {
        // Quantities add up to 2 + 3 = 5 and values to 2 × 1 + 3 × 2 = 8.
        ASSERT_EQ(balance(s, g).sl, Decimal(5));
        ASSERT_EQ(balance(s, g).je, Decimal(8));
    }
}

TEST_P(StockConcurrencyTest, TwoSavesOfOneVersionSecondIsRefused) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const std::vector<qint64> goods = makeGoods(150);
    const qint64 id = saveDoc(K::btRK, s, manyLines(goods, "1", "1"));
    // The version is read once, before either save, so both saves present the same version.
    const QString version = DocumentService(dm()).beginEdit(id).version;
    const QString billNo = dm().scalar(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE AutoID = ?"), {id}).toString();
    const auto [a, b] = atOnce(dm().target(), [&](Tfm_DM& ws, int i) {
        BillHeader h;
        h.AutoID = id;
        h.BillNo = billNo;
        h.BillType = K::btRK;
        h.dtDate = QDate(2024, 3, 1).startOfDay();
        h.StoreID = s;
        h.memo = QStringLiteral("workstation %1").arg(i);
        // Workstation 0 saves quantity 2 on every line and workstation 1 saves 3, so the surviving
        // lines show which save won.
        return DocumentService(ws).save(h, toLines(manyLines(goods, i == 0 ? "2" : "3", "1")), BillMode::Edit, version);
    });
    EXPECT_NE(a.ok, b.ok) << a.message.toStdString() << " / " << b.message.toStdString();
    EXPECT_EQ((a.ok ? b : a).message, DocumentService::modifiedByOtherMessage());
    // The winner's lines, whole: no mixture of both saves.
    const QString winner = a.ok ? QStringLiteral("2") : QStringLiteral("3");
    const RowSet sums = dm().rows(QStringLiteral("SELECT COUNT(*) AS n, MIN(sl) AS lo, MAX(sl) AS hi FROM tRKDetail WHERE BillNo = ?"), {billNo});
    EXPECT_EQ(sums.first().integer(QStringLiteral("n")), 150);
    // Minimum and maximum both equal the winner's quantity across all 150 lines, so none of the
    // loser's lines survived.
    EXPECT_EQ(sums.first().decimal(QStringLiteral("lo")), Decimal::fromString(winner));
    EXPECT_EQ(sums.first().decimal(QStringLiteral("hi")), Decimal::fromString(winner));
}

TEST_P(StockConcurrencyTest, TwoNewDocumentsWithOneProposedNumber) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const std::vector<qint64> goods = makeGoods(50);
    // A number proposed once by newBill is given to both workstations as a new document.
    const QString number = DocumentService(dm()).newBill(K::btCG, QStringLiteral("x")).header.BillNo;
    const auto [a, b] = atOnce(dm().target(), [&](Tfm_DM& ws, int) {
        BillHeader h;
        h.BillNo = number;
        h.BillType = K::btCG;
        h.dtDate = QDate(2024, 3, 1).startOfDay();
        h.StoreID = s;
        return DocumentService(ws).save(h, toLines(manyLines(goods, "1", "1")), BillMode::Add);
    });
    EXPECT_NE(a.ok, b.ok) << a.message.toStdString() << " / " << b.message.toStdString();
    EXPECT_EQ((a.ok ? b : a).message, QStringLiteral("对不起,该单号已存在!"));
    // Only the winner's 50 lines carry the number.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {number}).toInt(), 50);
}

// ------------------------------------------------------------ crash safety
// The child: approves a document on its own connection up to the commit,
// tells the parent, and waits to be killed.

const char* const kChildFlag = "LNJXC_STOCK_CRASH_CHILD";

// Builds the connection from variables the parent sets: a SQLite file, or otherwise a PostgreSQL
// database on the server pgServer() reports.
void crashChild() {
    ConnectionTarget t;
    if (qEnvironmentVariableIsSet("LNJXC_CRASH_SQLITE")) {
        t.sqliteFile = qEnvironmentVariable("LNJXC_CRASH_SQLITE");
    } else {
        const PgServer s = pgServer();
        t.engine = Engine::PostgreSQL;
        t.host = s.host;
        t.port = s.port;
        t.user = s.user;
        t.password = s.password;
        t.database = qEnvironmentVariable("LNJXC_CRASH_PGDB");
    }
    Tfm_DM dm(QStringLiteral("dying_workstation"));
    QString error;
    ASSERT_TRUE(dm.open(t, &error)) << error.toStdString();
    const qint64 id = qEnvironmentVariable("LNJXC_CRASH_BILL").toLongLong();
    // The transaction is opened and never committed, so p_UpdateStore's changes stay pending until
    // the process is killed.
    Transaction tx(dm);
    const stockcore::ProcedureResult r = stockcore::p_UpdateStore(dm, id, QStringLiteral("X"));
    // The flush makes the parent see the marker at once rather than when the buffer fills.
    std::printf("APPLIED %d\n", r.ok() ? 1 : 0);
    std::fflush(stdout);
    std::getchar();  // the parent kills this process; it never gets here by itself
    FAIL() << "the child was expected to be killed";
}

// Wraps crashChild in a Test object so RegisterTest can create it.
class CrashChildTest : public ::testing::Test {
    void TestBody() override { crashChild(); }
};

// The child's test exists only in the child process.
const bool kChildRegistered = [] {
    // Runs during static initialisation; the child test is registered only in a process with the
    // flag set, so ordinary runs never contain StockCrashChild.
    if (qEnvironmentVariableIsSet(kChildFlag))
        ::testing::RegisterTest("StockCrashChild", "ApproveAndWait", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> ::testing::Test* { return new CrashChildTest; });
    return true;
}();

// 500 goods give the child's approval many rows to write before it is stopped.
TEST_P(StockConcurrencyTest, KilledInTheMiddleOfAnApprovalLeavesTheDatabaseAsBefore) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const std::vector<qint64> goods = makeGoods(500);
    post(K::btCG, s, manyLines(goods, "2", "3"));
    const qint64 id = saveDoc(K::btCG, s, manyLines(goods, "4", "6"));
    // Balances are read in AutoID order so they can be compared row by row after the kill.
    const auto before = dm().rows(QStringLiteral("SELECT StoreID, SPID, Status, sl, dj, je FROM tStoreBalance ORDER BY AutoID"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The flag selects the child test; the bill id and the engine's database location tell it what
    // to approve and where.
    env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
    env.insert(QStringLiteral("LNJXC_CRASH_BILL"), QString::number(id));
    if (GetParam() == Engine::SQLite)
        env.insert(QStringLiteral("LNJXC_CRASH_SQLITE"), dm().target().sqliteFile);
    else
        env.insert(QStringLiteral("LNJXC_CRASH_PGDB"), home->pgDatabase());
    child.setProcessEnvironment(env);
    // Starts this same test program, filtered to the child's test.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StockCrashChild.*")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray out;
    // Reads the child's output until the marker appears, the child stops, or 60 seconds pass
    // without output.
    while (!out.contains("APPLIED") && child.state() == QProcess::Running) {
        if (!child.waitForReadyRead(60000)) break;
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("APPLIED 1")) << out.toStdString() << child.readAllStandardError().toStdString();

    // The approval is written but not committed: other workstations still see the old state.
    EXPECT_FALSE(approved(id));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));

    EXPECT_FALSE(approved(id));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tStockMove WHERE BillID = ?"), {id}));
    const auto after = dm().rows(QStringLiteral("SELECT StoreID, SPID, Status, sl, dj, je FROM tStoreBalance ORDER BY AutoID"));
    // Same row count and equal sl, dj and je in every row: the kill added and changed nothing.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        for (const char* c : {"sl", "dj", "je"})
            ASSERT_EQ(after.at(i).decimal(QString::fromLatin1(c)), before.at(i).decimal(QString::fromLatin1(c))) << c << " row " << i;
    // The lock died with the process: the document can be approved now.
    const BillOutcome o = approve(id);
    EXPECT_TRUE(o.ok) << o.message.toStdString();
    // The 2 received earlier plus the document's 4 gives 6, so the full approval now applies.
    EXPECT_EQ(balance(s, goods[0]).sl, D("6"));
}

LNJXC_DB_SUITE(StockConcurrencyTest);

}  // namespace
