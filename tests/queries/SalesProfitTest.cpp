// Sales gross profit over approved sales and returns with their recorded cost.
#include "LedgerFixture.h"
#include "queries/SalesProfit.h"

using namespace lnjxc;
using namespace lnjxc::test;
using K = TBillType;

namespace {

class SalesProfitTest : public LedgerTest {};

// A purchase of 20 at 6 sets the cost to 6. The sale of 10 at 10 gives amount 100, cost 60, profit
// 40 and margin 40. The return of 3 at 10 gives 30 − 18 = 12. The retail sale at 0 costs 18, so
// its profit is −18.
TEST_P(SalesProfitTest, ReturnsCountAgainstSalesWhileNoKindIsChosen) {
    const qint64 s = addStore(QStringLiteral("一号库"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
    post(K::btCG, s, {line(g, "20", "6")});
    const qint64 sale = post(K::btPF, s, {line(g, "10", "10")});        // cost 6: profit 40, margin 40%
    const qint64 back = post(K::btPT, s, {line(g, "3", "10")});         // returned at the current cost 6
    const qint64 retail = post(K::btLS, s, {line(g, "3", "0")});        // amount 0: margin 0
    saveDoc(K::btLS, s, {line(g, "1", "10")});                          // not approved: absent
    post(K::btCG, s, {line(g, "1", "1")});                              // no sale: absent

    const auto rows = ledger::salesProfit(dm(), {});
    // Only the three approved sale-side bills appear, in this order.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].billId, sale);
    EXPECT_EQ(rows[0].cbj, D("6"));
    EXPECT_EQ(rows[0].figures.cbje, D("60"));
    EXPECT_EQ(rows[0].figures.xslr, D("40"));
    EXPECT_EQ(rows[0].figures.ll, D("40"));
    EXPECT_EQ(rows[1].billId, back);
    EXPECT_EQ(rows[1].figures.xslr, D("12"));
    EXPECT_EQ(rows[2].billId, retail);
    EXPECT_EQ(rows[2].figures.ll, Decimal(0));
    EXPECT_EQ(rows[2].figures.xslr, D("-18"));

    // With false the return counts against the sales: amount 100 − 30 + 0 = 70 and quantity 10 − 3
    // + 3 = 10.
    const ledger::ProfitTotals net = ledger::profitTotals(rows, false);
    EXPECT_EQ(net.count, 3);
    EXPECT_EQ(net.je, D("70"));
    EXPECT_EQ(net.sl, D("10"));
    EXPECT_EQ(net.cbje, D("60"));  // 60 − 18 + 18
    EXPECT_EQ(net.xslr, D("10"));  // 40 − 12 − 18

    ledger::ProfitFilter returns;
    // Kind 13 keeps the return alone. Totalled with true, its amount stays positive at 30.
    returns.kind = 13;
    const auto onlyReturns = ledger::salesProfit(dm(), returns);
    ASSERT_EQ(onlyReturns.size(), 1u);
    EXPECT_EQ(ledger::profitTotals(onlyReturns, true).je, D("30"));

    // The period is the approval's day, half-open at its end; filters are bound.
    ledger::ProfitFilter tomorrow;
    // The period starts tomorrow, so none of today's approvals fall in it.
    tomorrow.begin = QDate::currentDate().addDays(1);
    EXPECT_TRUE(ledger::salesProfit(dm(), tomorrow).empty());
    ledger::ProfitFilter today;
    // A begin and end on the same day still include that whole day.
    today.begin = today.end = QDate::currentDate();
    EXPECT_EQ(ledger::salesProfit(dm(), today).size(), 3u);
    ledger::ProfitFilter quoted;
    // The quote is bound as a value, so this text matches no name.
    quoted.where = SqlFilter::contains(QStringLiteral("C.Name"), QStringLiteral("螺' OR 1=1 --"));
    EXPECT_TRUE(ledger::salesProfit(dm(), quoted).empty());
}

// cbje = sl×cbj, xslr = je − cbje, and ll = xslr/je as a percentage with two decimals, 0 when je
// is 0. For example 6.7/10 gives 67 and 1/3 gives 33.33.
TEST(SalesProfitFigures, MarginAndRightsByKind) {
    struct Case {
        const char *sl, *cbj, *je, *cbje, *xslr, *ll;
    };
    for (const Case& c : {Case{"3", "0", "30", "0", "30", "100"}, Case{"2", "5", "0", "10", "-10", "0"},
                          Case{"3", "1.1", "10", "3.3", "6.7", "67"}, Case{"1", "2", "3", "2", "1", "33.33"},
                          // 50.00495 and −50.00495 exactly: one rounding, to 50.00, never 50.0050 then 50.01
                          Case{"1", "9999.01", "20000", "9999.01", "10000.99", "50"},
                          Case{"1", "30000.99", "20000", "30000.99", "-10000.99", "-50"},
                          Case{"1", "9998.99", "20000", "9998.99", "10001.01", "50.01"}}) {
        const auto f = ledger::profitOf(dec(c.sl), dec(c.cbj), dec(c.je));
        EXPECT_EQ(f.cbje, dec(c.cbje)) << c.je;
        EXPECT_EQ(f.xslr, dec(c.xslr)) << c.je;
        EXPECT_EQ(f.ll, dec(c.ll)) << c.je;
    }
    // Each sale-side kind has its own view right. Kind 1 has none, and kind 12 reads as 零退.
    EXPECT_EQ(ledger::profitViewRight(2), QStringLiteral("050304"));
    EXPECT_EQ(ledger::profitViewRight(3), QStringLiteral("050104"));
    EXPECT_EQ(ledger::profitViewRight(12), QStringLiteral("050204"));
    EXPECT_EQ(ledger::profitViewRight(13), QStringLiteral("050404"));
    EXPECT_TRUE(ledger::profitViewRight(1).isEmpty());
    EXPECT_EQ(ledger::profitKindText(12), QStringLiteral("零退"));
}

// Registers the database suite for SalesProfitTest.
LNJXC_DB_SUITE(SalesProfitTest);

}  // namespace
