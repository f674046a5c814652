// The receivable and payable ledgers: the totals per partner and the detail
// with its running amount, over a fixture whose figures are known.
#include "FinanceFixture.h"
#include "finance/Ledger.h"

using namespace lnjxc;
using namespace lnjxc::test;
using finance::LedgerSide;
using finance::PaymentType;

namespace {

// Shares the fixture's period bounds, so every filter below covers the same dates the fixture's
// figures were built for.
class LedgerTest : public FinanceTest {
protected:
    const QDate begin = ledgerBegin;
    const QDate end = ledgerEnd;
};

// The fixture's figures (FinanceFixture.h): opening 700, due 300, received
// 380, closing 620.
TEST_P(LedgerTest, ReceivableTotalAndDetailOfTheFixture) {
    const ReceivableFixture fx = receivableFixture();
    const QString name = fx.name;
    const qint64 wang = fx.unit;
    const Trade retail = fx.retail, returned = fx.returned;

    // An empty name in the filter stands for every partner; the detail call near the end of this
    // test shows it returns the same rows as naming the one partner.
    const finance::LedgerFilter all{begin, end, {}};
    const std::vector<finance::LedgerTotal> totals = finance::ledgerTotals(dm(), LedgerSide::Receivable, all);
    ASSERT_EQ(totals.size(), 1u) << "partners with all figures zero are left out";
    const finance::LedgerTotal& t = totals[0];
    EXPECT_EQ(t.UnitID, wang);
    EXPECT_EQ(t.Code, QStringLiteral("C001"));
    EXPECT_EQ(t.Name, name);
    // Closing is opening plus due minus received: 700 + 300 − 380 = 620.
    EXPECT_EQ(t.qcje, D("700"));
    // Due 300 is the retail issue's 450 less the returned 150; received 380 is the 100 paid on the
    // issue plus the 280 receipt.
    EXPECT_EQ(t.bcys, D("300"));
    EXPECT_EQ(t.bcsk, D("380"));
    EXPECT_EQ(t.qmys, D("620"));

    // The detail of the partner the total row names, the quote passed as it stands.
    const std::vector<finance::LedgerEntry> rows = finance::ledgerDetail(dm(), LedgerSide::Receivable, {begin, end, name});
    struct Expected {
        const char* billName;
        QString billNo;
        const char* ysje;
        const char* skje;
        const char* running;
        int ordFlag;
        int colorFlag;
    };
    const qint64 receiptId = fx.receiptId;
    const QString receiptNo = fx.receiptNo;
    // The running amount starts from the opening row and adds due minus received on each row: 700
    // + 450 − 100 = 1050, then − 150 = 900, then − 280 = 620, which is the total row's closing.
    // The opening row has OrdFlag 0 and the bills have 1; the return, with its negative due, is
    // the one row with ColorFlag 1.
    const std::vector<Expected> expected = {
        {"期初余额", {}, "0", "0", "700", 0, 0},
        {"零售出库", retail.billNo, "450", "100", "1050", 1, 0},
        {"零售退货", returned.billNo, "-150", "0", "900", 1, 1},
        {"销售收款", receiptNo, "0", "280", "620", 1, 0},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // IDs are numbered from 1 in the order the rows come back; BillID carries the bill's own
        // id.
        EXPECT_EQ(rows[i].ID, qint64(i + 1));
        EXPECT_EQ(rows[i].UnitID, wang);
        EXPECT_EQ(rows[i].Name, name);
        EXPECT_EQ(rows[i].BillName, QString::fromUtf8(expected[i].billName));
        EXPECT_EQ(rows[i].BillNo, expected[i].billNo);
        EXPECT_EQ(rows[i].ysje, D(expected[i].ysje));
        EXPECT_EQ(rows[i].skje, D(expected[i].skje));
        EXPECT_EQ(rows[i].NewLJJE, D(expected[i].running));
        EXPECT_EQ(rows[i].OrdFlag, expected[i].ordFlag);
        EXPECT_EQ(rows[i].ColorFlag, expected[i].colorFlag);
    }
    EXPECT_EQ(rows[1].BillID, retail.id);
    EXPECT_EQ(rows[3].BillID, receiptId);
    EXPECT_EQ(rows[1].dtDate.date(), QDate(2024, 3, 5));

    // The name is compared whole: a part of it finds nothing.
    EXPECT_TRUE(finance::ledgerDetail(dm(), LedgerSide::Receivable, {begin, end, QStringLiteral("王's")}).empty());
    // The totals follow the same whole-name rule: a prefix of the name yields no row.
    EXPECT_TRUE(finance::ledgerTotals(dm(), LedgerSide::Receivable, {begin, end, QStringLiteral("王'")}).empty());
    // The detail of every partner: the same rows, the period's last day included.
    EXPECT_EQ(finance::ledgerDetail(dm(), LedgerSide::Receivable, all).size(), expected.size());
    // With the end moved to 2024-04-03, a second partner has figures that are not all zero, so it
    // gets its own total row.
    EXPECT_EQ(finance::ledgerTotals(dm(), LedgerSide::Receivable, {begin, QDate(2024, 4, 3), {}}).size(), 2u);
}

TEST_P(LedgerTest, PayableSideAndItsRowSets) {
    const qint64 s = supplierOf("0");
    const qint64 c = customerOf();
    // Dated before the period, so it goes into the opening: 800 − 200 = 600.
    trade(TBillType::btCG, s, QDate(2024, 2, 1), "800", "0", "200");        // opening 600
    trade(TBillType::btCG, s, QDate(2024, 3, 2), "100.125");
    // Its due of −30 and its payment of −30 cancel in the running amount, which stays at 700.125,
    // but the payment still counts in the period's paid figure.
    trade(TBillType::btCT, s, QDate(2024, 3, 3), "30", "0", "30");          // a return paid back at once
    money(finance::paymentKind(), s, QDate(2024, 3, 4), PaymentType::Settle, "500");
    money(finance::paymentKind(), s, QDate(2024, 3, 31), PaymentType::Refund, "20");
    trade(TBillType::btLS, c, QDate(2024, 3, 2), "999");                    // the receivable side

    const std::vector<finance::LedgerTotal> totals = finance::ledgerTotals(dm(), LedgerSide::Payable, {begin, end, {}});
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].qcje, D("600"));
    // Due is 100.125 − 30 = 70.125. Paid is 500 settled − 20 refunded − 30 paid back on the return
    // = 450. Closing is 600 + 70.125 − 450 = 220.125.
    EXPECT_EQ(totals[0].bcys, D("70.125"));
    EXPECT_EQ(totals[0].bcsk, D("450"));
    EXPECT_EQ(totals[0].qmys, D("220.125"));

    const std::vector<finance::LedgerEntry> rows = finance::ledgerDetail(dm(), LedgerSide::Payable, {begin, end, {}});
    QStringList names;
    for (const auto& r : rows) names << r.BillName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("期初余额"), QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("采购付款"),
                                  QStringLiteral("采购付款")}));
    // A refund shows as a negative payment and, like the retail return, is flagged with ColorFlag
    // 1.
    EXPECT_EQ(rows.back().skje, D("-20"));
    EXPECT_EQ(rows.back().ColorFlag, 1);
    EXPECT_EQ(rows.back().NewLJJE, totals[0].qmys);

    const RowSet total = finance::toRowSet(totals);
    EXPECT_EQ(total.columnNames(), (QStringList{QStringLiteral("UnitID"), QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("qcje"),
                                                QStringLiteral("bcys"), QStringLiteral("bcsk"), QStringLiteral("qmys")}));
    EXPECT_EQ(total.first().decimal(QStringLiteral("qmys")), D("220.125"));
    const RowSet detail = finance::toRowSet(rows);
    EXPECT_EQ(detail.size(), 5);
    EXPECT_EQ(detail.at(1).decimal(QStringLiteral("NewLJJE")), D("700.125"));
    EXPECT_EQ(detail.at(4).integer(QStringLiteral("ColorFlag")), 1);
    EXPECT_EQ(detail.at(0).integer(QStringLiteral("OrdFlag")), 0);
}

LNJXC_DB_SUITE(LedgerTest);

}  // namespace
