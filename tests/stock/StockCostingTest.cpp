// Costing of the stock procedures: moving weighted average per store, goods
// and condition, the cost recorded on lines, refusals, and the requisition kinds.
#include "StockFixture.h"
#include "stock/detail/StockCore.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// One document to save and approve in a case; store and store2 index the test's stores, and store2
// = -1 means no receiving store.
struct Step {
    TBillType kind;
    int store;   // index into the case's stores
    std::vector<L> lines;  // L::spid is an index into the case's goods
    int store2 = -1;
};

// Expected balance after a case; dj is checked only when given, and status defaults to sound
// stock.
struct Expect {
    int store;
    int goods;
    const char* sl;
    const char* je;
    const char* dj = nullptr;
    QString status = statusSound();
};

struct CostCase {
    const char* name;
    std::vector<Step> steps;         // all approved but the last, which may be refused
    std::vector<Expect> balances;    // after the last step
    // An empty entry stands for a NULL cost and is compared with Decimal(-1) from lineCosts.
    std::vector<const char*> lastCbj;  // cbj of the last document's lines ("" = NULL)
    const char* refusal = nullptr;   // the last step's approval is refused with this text
};

// Parses exact decimal text, so expected amounts such as "22.5" compare without rounding.
Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }
// A stocktaking line whose yksl keeps its sign: "3" is a gain and "-5" a loss.
L count(int goods, const char* yksl) {
    L l;
    l.spid = goods;
    l.yksl = D(yksl);
    return l;
}

using K = TBillType;

// Worked moving averages: 10 at 1 and 10 at 2 make 20 worth 30, so issuing 5 takes 7.5 and records
// cost 1.5. 1 at 1 and 2 at 0 make 3 worth 1, so a retail issue of 1 takes 0.3333 and leaves 2
// worth 0.6667 with average 0.3334. 3 at 1 and 0.0001 at 700 make 3.0001 worth 3.07, so
// transferring 1 carries 1.0233. Re-pricing 4 of 10 at 3 to 5 gives 30 − 12 + 20 = 38.
const std::vector<CostCase> kCases = {
    {"receipts at two prices then an issue at the average",
     {{K::btCG, 0, {line(0, "10", "1")}}, {K::btCG, 0, {line(0, "10", "2")}}, {K::btPF, 0, {line(0, "5", "9")}}},
     {{0, 0, "15", "22.5", "1.5"}},
     {"1.5"}},
    {"issuing the whole stock leaves value 0 despite an inexact average",
     {{K::btCG, 0, {line(0, "1", "1")}}, {K::btRK, 0, {line(0, "2", "0")}}, {K::btLS, 0, {line(0, "1", "5")}},
      {K::btCK, 0, {line(0, "2", "5")}}},
     {{0, 0, "0", "0"}},
     {""}},
    {"an issue takes value in proportion to quantity, never quantity times a rounded cost",
     {{K::btCG, 0, {line(0, "1000", "1")}}, {K::btCG, 0, {line(0, "0.0001", "600")}}, {K::btPF, 0, {line(0, "1000", "9")}}},
     {{0, 0, "0.0001", "0.0001", "1"}},
     {"1.0001"}},
    {"a customer return after a proportional issue comes back at a cost that is not negative",
     {{K::btCG, 0, {line(0, "1000", "1")}}, {K::btCG, 0, {line(0, "0.0001", "600")}}, {K::btPF, 0, {line(0, "1000", "9")}},
      {K::btLT, 0, {line(0, "2", "8")}}},
     {{0, 0, "2.0001", "2.0001", "1"}},
     {"1"}},
    {"a transfer of part of the stock carries its value in proportion",
     {{K::btCG, 0, {line(0, "3", "1")}}, {K::btCG, 0, {line(0, "0.0001", "700")}}, {K::btDB, 0, {line(0, "1")}, 1}},
     {{0, 0, "2.0001", "2.0467", "1.0233"}, {1, 0, "1", "1.0233", "1.0233"}},
     {""}},
    {"a stocktaking loss takes value in proportion",
     {{K::btCG, 0, {line(0, "3", "1")}}, {K::btCG, 0, {line(0, "0.0001", "700")}}, {K::btPD, 0, {count(0, "-3")}}},
     {{0, 0, "0.0001", "0.0001", "1"}},
     {""}},
    {"re-pricing part of a stock with an inexact average re-values that part in proportion",
     {{K::btCG, 0, {line(0, "1", "1")}}, {K::btRK, 0, {line(0, "2", "0")}}, {K::btTJ, 0, {line(0, "1", "3")}}},
     {{0, 0, "3", "3.6667", "1.2222"}},
     {""}},
    {"a receipt at a negative price that would leave a negative value is refused",
     {{K::btCG, 0, {line(0, "2", "1")}}, {K::btRK, 0, {line(0, "1", "-5")}}},
     {{0, 0, "2", "2", "1"}},
     {""},
     "对不起,执行审核过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存金额将为-3,库存金额不能小于0!"},
    {"retail issue records the cost of the part issued",
     {{K::btCG, 0, {line(0, "1", "1")}}, {K::btRK, 0, {line(0, "2", "0")}}, {K::btLS, 0, {line(0, "1", "5")}}},
     {{0, 0, "2", "0.6667", "0.3334"}},
     {"0.3333"}},
    {"customer return at current cost after the stock ran out",
     {{K::btCG, 0, {line(0, "10", "3")}}, {K::btPF, 0, {line(0, "10", "8")}}, {K::btLT, 0, {line(0, "2", "8")}}},
     {{0, 0, "2", "6", "3"}},
     {"3"}},
    {"wholesale return of goods never stocked takes the latest purchase price",
     {{K::btPT, 0, {line(1, "4", "8")}}},
     {{0, 1, "4", "10", "2.5"}},
     {"2.5"}},
    {"transfer carries the cost to the receiving store",
     {{K::btCG, 0, {line(0, "4", "2.5")}}, {K::btCG, 1, {line(0, "4", "1")}}, {K::btDB, 0, {line(0, "4")}, 1}},
     {{0, 0, "0", "0"}, {1, 0, "8", "14", "1.75"}},
     {""}},
    {"stocktaking gain at the current cost",
     {{K::btCG, 0, {line(0, "10", "2")}}, {K::btPD, 0, {count(0, "3")}}},
     {{0, 0, "13", "26", "2"}},
     {""}},
    {"stocktaking loss at the average cost",
     {{K::btCG, 0, {line(0, "10", "2")}}, {K::btCG, 0, {line(0, "10", "3")}}, {K::btPD, 0, {count(0, "-5")}}},
     {{0, 0, "15", "37.5", "2.5"}},
     {""}},
    {"re-pricing the whole stock",
     {{K::btCG, 0, {line(0, "10", "2")}}, {K::btTJ, 0, {line(0, "10", "3")}}},
     {{0, 0, "10", "30", "3"}},
     {""}},
    {"re-pricing part of the stock",
     {{K::btCG, 0, {line(0, "10", "3")}}, {K::btTJ, 0, {line(0, "4", "5")}}},
     {{0, 0, "10", "38", "3.8"}},
     {""}},
    {"purchase return at the average cost",
     {{K::btCG, 0, {line(0, "10", "1")}}, {K::btCG, 0, {line(0, "10", "2")}}, {K::btCT, 0, {line(0, "4", "2")}}},
     {{0, 0, "16", "24", "1.5"}},
     {""}},
    {"conditions are kept apart",
     {{K::btCG, 0, {line(0, "5", "1", statusDamaged())}}, {K::btCG, 0, {line(0, "5", "2")}}},
     {{0, 0, "5", "5", "1", statusDamaged()}, {0, 0, "5", "10", "2"}},
     {""}},
    {"an issue beyond the stock is refused, naming goods, store and quantity",
     {{K::btCG, 0, {line(0, "2", "1")}}, {K::btPF, 0, {line(0, "1", "5"), line(0, "5", "5")}}},
     {{0, 0, "2", "2", "1"}},
     {"", ""},
     "对不起,执行审核过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存数量只有1,不足5!"},
    {"a sound issue does not draw on damaged stock",
     {{K::btCG, 0, {line(0, "5", "1", statusDamaged())}}, {K::btLS, 0, {line(0, "1", "5")}}},
     {{0, 0, "5", "5", "1", statusDamaged()}},
     {""},
     "对不起,执行审核过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存数量只有0,不足1!"},
    {"a transfer beyond the stock of the issuing store is refused",
     {{K::btCG, 1, {line(0, "5", "1")}}, {K::btDB, 0, {line(0, "1")}, 1}},
     {{1, 0, "5", "5", "1"}},
     {""},
     "对不起,执行审核过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存数量只有0,不足1!"},
    {"re-pricing more than the stock is refused",
     {{K::btCG, 0, {line(0, "3", "1")}}, {K::btTJ, 0, {line(0, "4", "5")}}},
     {{0, 0, "3", "3", "1"}},
     {""},
     "商品(G0,货品0)调价数量不能大于当前库存数量!"},
};

class StockCostingTest : public StockTest {};

// Cases run in order on shared stores; balances, goods and documents are cleared around each case
// so none leaks into the next.
TEST_P(StockCostingTest, TableOfCostingCases) {
    const qint64 stores[] = {addStore(QStringLiteral("一号仓")), addStore(QStringLiteral("二号仓"))};
    int caseNo = 0;
    for (const CostCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Fresh goods per case; G0 is named alike in every case so the texts compare.
        dm().exec(QStringLiteral("DELETE FROM tStoreBalance"));
        // G0 and G1 are recreated with the same codes and names each case, so refusal texts naming
        // "G0,货品0" stay identical; G1 is added at 2.5, the price its never-stocked return comes
        // back at.
        dm().exec(QStringLiteral("DELETE FROM tProduct WHERE code IN ('G0','G1')"));
        const qint64 goods[] = {addGoods(QStringLiteral("G0"), QStringLiteral("货品0"), D("7")),
                                addGoods(QStringLiteral("G1"), QStringLiteral("货品1"), D("2.5"))};
        ++caseNo;
        qint64 last = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            std::vector<L> ls = s.lines;
            // Step lines hold goods indices, which are replaced by the ids just created.
            for (L& l : ls) l.spid = goods[l.spid];
            last = saveDoc(s.kind, stores[s.store], ls, s.store2 >= 0 ? stores[s.store2] : 0);
            const BillOutcome o = approve(last);
            const bool lastStep = i + 1 == c.steps.size();
            // Only the last step may be refused; a refused approval must leave the document
            // unapproved and write no movements.
            if (lastStep && c.refusal) {
                EXPECT_FALSE(o.ok);
                EXPECT_EQ(o.message, QString::fromUtf8(c.refusal));
                EXPECT_FALSE(approved(last));
                EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tStockMove WHERE BillID = ?"), {last}));
            } else {
                ASSERT_TRUE(o.ok) << o.message.toStdString();
            }
        }
        for (const Expect& e : c.balances) {
            // Balances are read per status, so damaged and sound stock of one goods are checked
            // separately.
            const Bal b = balance(stores[e.store], goods[e.goods], e.status);
            EXPECT_EQ(b.sl, D(e.sl)) << "sl store " << e.store;
            EXPECT_EQ(b.je, D(e.je)) << "je store " << e.store;
            if (e.dj) {
                EXPECT_EQ(b.dj, D(e.dj)) << "dj store " << e.store;
            }
        }
        // Line costs are read from the last document even when its approval was refused; one entry
        // is expected per line.
        const std::vector<Decimal> cbj = lineCosts(last);
        ASSERT_EQ(cbj.size(), c.lastCbj.size());
        for (size_t i = 0; i < cbj.size(); ++i)
            EXPECT_EQ(cbj[i], *c.lastCbj[i] ? D(c.lastCbj[i]) : Decimal(-1)) << "line " << i;
        // Movements and documents are deleted at the end of each case so the next starts with no
        // history.
        dm().exec(QStringLiteral("DELETE FROM tStockMove"));
        dm().exec(QStringLiteral("DELETE FROM tRKDetail"));
        dm().exec(QStringLiteral("DELETE FROM tRKMaster"));
    }
}

TEST_P(StockCostingTest, UnapprovalTakesBackExactlyWhatApprovalDid) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G0"), QStringLiteral("货品0"));
    const qint64 r1 = post(K::btCG, s, {line(g, "10", "1")});
    const qint64 r2 = post(K::btCG, s, {line(g, "10", "2")});
    // 20 worth 30 gives average 1.5, so issuing 15 takes 22.5 and leaves 5 worth 7.5.
    const qint64 issue = post(K::btPF, s, {line(g, "15", "9")});
    EXPECT_EQ(lineCosts(issue), std::vector<Decimal>{D("1.5")});
    EXPECT_EQ(balance(s, g).je, D("7.5"));

    // Taking the second receipt back would leave -5: refused, naming the quantity there.
    BillOutcome o = unapprove(r2);
    EXPECT_FALSE(o.ok);
    // Removing r2's 10 from the 5 left would give −5, so the refusal reports 5 against 10 and r2
    // stays approved.
    EXPECT_EQ(o.message, QStringLiteral("对不起,执行弃审过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存数量只有5,不足10!"));
    EXPECT_TRUE(approved(r2));

    // Out of order un-approval subtracts exactly what each approval added.
    ASSERT_TRUE(unapprove(issue).ok);
    // Un-approving the issue clears its line cost back to NULL, read here as −1.
    EXPECT_EQ(lineCosts(issue), std::vector<Decimal>{Decimal(-1)});
    EXPECT_EQ(balance(s, g).sl, D("20"));
    EXPECT_EQ(balance(s, g).je, D("30"));
    ASSERT_TRUE(unapprove(r1).ok);
    EXPECT_EQ(balance(s, g).sl, D("10"));
    EXPECT_EQ(balance(s, g).je, D("20"));
    // Taking back r1 removes exactly its 10 worth 10, leaving r2's 10 worth 20 at 2.
    EXPECT_EQ(balance(s, g).dj, D("2"));
    ASSERT_TRUE(unapprove(r2).ok);
    EXPECT_EQ(balance(s, g).sl, Decimal(0));
    EXPECT_EQ(balance(s, g).je, Decimal(0));
    // Once every document is taken back, no movement row is left.
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tStockMove")));
}

// Un-approving one approved document out of a history: refused when a balance
// would be left with a negative value or value without quantity, naming the
// later documents that used the stock; {n} is the number of step n.
struct UndoCase {
    // Worked cases: 10 at 1 and 10 at 100 make 20 worth 1010, an issue of 5 takes 252.5, and
    // removing the second receipt would leave 757.5 − 1000 = −242.5. In the transfer case 20 worth
    // 40 is re-priced to 100, and half is moved out, leaving 10 worth 50; removing the first
    // receipt would leave quantity 0 with value 40.
    const char* name;
    std::vector<Step> steps;  // all approved
    int undo;                 // the step taken back
    const char* refusal;      // nullptr: the un-approval goes through
    Expect balance;           // after the attempt
};

const std::vector<UndoCase> kUndoCases = {
    {"a receipt whose value a later issue used",
     {{K::btCG, 0, {line(0, "10", "1")}}, {K::btCG, 0, {line(0, "10", "100")}}, {K::btPF, 0, {line(0, "5", "9")}}},
     1,
     "对不起,执行弃审过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存金额将为-242.5,库存金额不能小于0!"
     "\r\r已使用该库存的后续单据有：\r{2}",
     {0, 0, "15", "757.5", "50.5"}},
    {"a receipt whose taking back would leave value without quantity",
     {{K::btCG, 0, {line(0, "10", "1")}}, {K::btCG, 0, {line(0, "10", "2")}}, {K::btLS, 0, {line(0, "10", "9")}}},
     0,
     "对不起,执行弃审过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存数量将为0而金额为5!"
     "\r\r已使用该库存的后续单据有：\r{2}",
     {0, 0, "10", "15", "1.5"}},
    {"later transfers and re-pricings are named in the order they were approved",
     {{K::btCG, 0, {line(0, "10", "1")}}, {K::btCG, 0, {line(0, "10", "3")}}, {K::btTJ, 0, {line(0, "20", "5")}},
      {K::btDB, 0, {line(0, "10")}, 1}},
     0,
     "对不起,执行弃审过程失败!\r\r对不起,物品(G0,货品0)在仓库(一号仓)的完好库存数量将为0而金额为40!"
     "\r\r已使用该库存的后续单据有：\r{2}\r{3}",
     {0, 0, "10", "50", "5"}},
    {"a receipt nothing used since goes back",
     {{K::btCG, 0, {line(0, "10", "1")}}, {K::btCG, 0, {line(0, "10", "3")}}},
     0,
     nullptr,
     {0, 0, "10", "30", "3"}},
};

TEST_P(StockCostingTest, UnapprovalRefusedWhenItWouldLeaveNegativeValue) {
    const qint64 stores[] = {addStore(QStringLiteral("一号仓")), addStore(QStringLiteral("二号仓"))};
    for (const UndoCase& c : kUndoCases) {
        SCOPED_TRACE(c.name);
        dm().exec(QStringLiteral("DELETE FROM tStoreBalance"));
        dm().exec(QStringLiteral("DELETE FROM tProduct WHERE code = 'G0'"));
        const qint64 g = addGoods(QStringLiteral("G0"), QStringLiteral("货品0"));
        std::vector<qint64> ids;
        QStringList numbers;
        for (const Step& st : c.steps) {
            std::vector<L> ls = st.lines;
            for (L& l : ls) l.spid = g;
            ids.push_back(post(st.kind, stores[st.store], ls, st.store2 >= 0 ? stores[st.store2] : 0));
            // Bill numbers are collected in step order, so {n} in the expected text becomes step
            // n's number.
            numbers << dm().scalar(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE AutoID = ?"), {ids.back()}).toString();
        }
        // Only the chosen step is taken back; the balance is then compared whether the attempt was
        // refused or not.
        const BillOutcome o = unapprove(ids[size_t(c.undo)]);
        if (c.refusal) {
            QString expected = QString::fromUtf8(c.refusal);
            for (int i = 0; i < numbers.size(); ++i) expected.replace(QStringLiteral("{%1}").arg(i), numbers[i]);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, expected);
            ASSERT_TRUE(o.refusal);
            // Both refusal texts are expected to carry the NegativeValue kind, including the one
            // with quantity 0 and value left over.
            EXPECT_EQ(o.refusal->kind, StockRefusalKind::NegativeValue);
            EXPECT_TRUE(approved(ids[size_t(c.undo)]));
        } else {
            EXPECT_TRUE(o.ok) << o.message.toStdString();
        }
        const Bal b = balance(stores[c.balance.store], g);
        EXPECT_EQ(b.sl, D(c.balance.sl));
        EXPECT_EQ(b.je, D(c.balance.je));
        EXPECT_EQ(b.dj, D(c.balance.dj));
        dm().exec(QStringLiteral("DELETE FROM tStockMove"));
        dm().exec(QStringLiteral("DELETE FROM tRKDetail"));
        dm().exec(QStringLiteral("DELETE FROM tRKMaster"));
    }
}

TEST_P(StockCostingTest, RequisitionConsumptionAndReturn) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G0"), QStringLiteral("货品0"));
    post(K::btCG, s, {line(g, "10", "4")});
    // The requisition issues 5 from 10 at 4 and records cost 4 on its line.
    const qint64 ly = post(K::btLY, s, {line(g, "5", "9")});
    EXPECT_EQ(balance(s, g).sl, D("5"));
    EXPECT_EQ(lineCosts(ly), std::vector<Decimal>{D("4")});
    const qint64 reqLine = lineIds(ly).at(0);

    // Lines for consumption and return point at the requisition line through ly and carry its cost
    // 4.
    auto drawnLine = [&](const char* sl, qint64 lyLine) {
        L l = line(g, sl, "9");
        l.ly = lyLine;
        l.cbj = D("4");
        return l;
    };
    // hys and gfs on the requisition line count what has been consumed and what has been returned.
    auto reqCounts = [&] {
        const Row r = dm().rows(QStringLiteral("SELECT hys, gfs FROM tRKDetail WHERE autoid = ?"), {reqLine}).first();
        return std::pair{r.decimal(QStringLiteral("hys")), r.decimal(QStringLiteral("gfs"))};
    };

    const qint64 hy = post(K::btHY, s, {drawnLine("2", reqLine)});
    EXPECT_EQ(reqCounts(), std::pair(D("2"), Decimal(0)));
    EXPECT_EQ(balance(s, g).sl, D("5"));  // consumption moves no stock
    const qint64 th = post(K::btTH, s, {drawnLine("1", reqLine)});
    EXPECT_EQ(reqCounts(), std::pair(D("2"), D("1")));
    EXPECT_EQ(balance(s, g).sl, D("6"));
    // The return puts 1 back at cost 4: 6 worth 24.
    EXPECT_EQ(balance(s, g).je, D("24"));

    // Drawing more than is open (5 - 2 - 1 = 2) is refused; what is open may be drawn.
    const qint64 more = saveDoc(K::btHY, s, {drawnLine("3", reqLine)});
    EXPECT_FALSE(approve(more).ok);
    EXPECT_EQ(reqCounts(), std::pair(D("2"), D("1")));
    const qint64 rest = post(K::btHY, s, {drawnLine("2", reqLine)});
    EXPECT_EQ(reqCounts(), std::pair(D("4"), D("1")));
    // Un-approving the second consumption reduces hys from 4 back to 2.
    ASSERT_TRUE(unapprove(rest).ok);
    EXPECT_EQ(reqCounts(), std::pair(D("2"), D("1")));
    // A requisition line that does not exist is refused.
    const qint64 dangling = saveDoc(K::btTH, s, {drawnLine("1", reqLine + 1000)});
    BillOutcome o = approve(dangling);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("对不起,当前单据关联的领用明细已不存在(领用单已被修改或删除),不能审核!\r\r请编辑当前单据,重新选择领用明细。"));
    EXPECT_EQ(reqCounts(), std::pair(D("2"), D("1")));

    // The requisition cannot be taken back while approved documents draw on it.
    o = unapprove(ly);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("对不起,当前单据关联有已审核的耗用单或退回单,不能弃审!\r\r关联的单号有：\r")))
        << o.message.toStdString();
    ASSERT_TRUE(o.refusal);
    EXPECT_EQ(o.refusal->kind, StockRefusalKind::RequisitionInUse);
    // The two bills named are hy and th, the approved documents still drawing on ly; rest was
    // taken back before this point.
    EXPECT_EQ(o.refusal->bills.size(), 2);

    ASSERT_TRUE(unapprove(th).ok);
    ASSERT_TRUE(unapprove(hy).ok);
    EXPECT_EQ(reqCounts(), std::pair(Decimal(0), Decimal(0)));
    EXPECT_EQ(balance(s, g).sl, D("5"));
    // With ly taken back, its 5 at 4 return, restoring 10 worth 40.
    ASSERT_TRUE(unapprove(ly).ok);
    EXPECT_EQ(balance(s, g).sl, D("10"));
    EXPECT_EQ(balance(s, g).je, D("40"));

    // Consumption of an unapproved requisition is refused with the linked numbers.
    const qint64 hy2 = saveDoc(K::btHY, s, {drawnLine("1", reqLine)});
    o = approve(hy2);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("对不起,当前单据关联有未审核的领用单,不能审核!\r\r关联的单号有：\rLY")))
        << o.message.toStdString();
}

LNJXC_DB_SUITE(StockCostingTest);

}  // namespace
