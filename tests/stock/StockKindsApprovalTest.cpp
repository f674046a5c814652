// The five stock documents approved and un-approved through the stock
// procedures: what each does to quantity and value, what is refused and with
// which text, and re-pricing's stock check at approval.
#include "StockFixture.h"
#include "documents/StockKinds.h"
#include "queries/StockQueryDocuments.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;

// A stocktaking line counting `sl` against the recorded stock `kcsl`.
L counted(qint64 goods, const char* sl, const char* kcsl) {
    L l = line(goods, sl);
    l.yksl = l.sl - Decimal::fromString(QString::fromLatin1(kcsl));
    return l;
}

class StockKindsApprovalTest : public StockTest {};

TEST_P(StockKindsApprovalTest, ApprovalEffectsUnapprovalAndRefusals) {
    const qint64 a = addStore(QStringLiteral("一号仓")), b = addStore(QStringLiteral("二号仓"));
    struct Case {
        const char* name;
        K kind;
        bool toB;  // a transfer into the second store (otherwise into the first)
        std::function<std::vector<L>(qint64)> lines;
        const char* aSl;  // the first store after approval
        const char* aJe;
        const char* bSl;  // the second store after approval
        const char* bJe;
        const char16_t* refusal = nullptr;  // the approval is refused with this text (%1 the goods' code)
        const char* stock = "10";           // the first store holds this quantity at 2.00 before
    };
    const Case cases[] = {
        {"other receipt adds at its price", K::btRK, false, [](qint64 g) { return std::vector<L>{line(g, "5", "4")}; }, "15", "40", "0", "0"},
        {"other issue takes out at the cost", K::btCK, false, [](qint64 g) { return std::vector<L>{line(g, "4", "9")}; }, "6", "12", "0", "0"},
        {"transfer moves the cost to the receiving store", K::btDB, true, [](qint64 g) { return std::vector<L>{line(g, "4", "9")}; }, "6",
         "12", "4", "8"},
        {"transfer into its own store nets to nothing", K::btDB, false, [](qint64 g) { return std::vector<L>{line(g, "4", "9")}; }, "10",
         "20", "0", "0"},
        {"stocktaking gain at the cost", K::btPD, false, [](qint64 g) { return std::vector<L>{counted(g, "12", "10")}; }, "12", "24", "0",
         "0"},
        {"stocktaking loss at the cost", K::btPD, false, [](qint64 g) { return std::vector<L>{counted(g, "7", "10")}; }, "7", "14", "0", "0"},
        {"two counts of one key count the book stock once", K::btPD, false,
         [](qint64 g) { return std::vector<L>{counted(g, "6", "10"), counted(g, "5", "10")}; }, "11", "22", "0", "0"},
        {"re-pricing the whole stock", K::btTJ, false, [](qint64 g) { return std::vector<L>{line(g, "10", "3")}; }, "10", "30", "0", "0"},
        {"re-pricing part of the stock", K::btTJ, false, [](qint64 g) { return std::vector<L>{line(g, "4", "5")}; }, "10", "32", "0", "0"},
        {"re-pricing one key in two lines measures the value before once", K::btTJ, false,
         [](qint64 g) { return std::vector<L>{line(g, "0.1", "2"), line(g, "0.2", "2")}; }, "0.3", "0.6", "0", "0", nullptr, "0.3"},
        {"re-pricing more than the stock in two lines", K::btTJ, false,
         [](qint64 g) { return std::vector<L>{line(g, "6", "3"), line(g, "5", "3")}; }, "10", "20", "0", "0",
         u"商品(%1,物品%1)调价数量不能大于当前库存数量!"},
        {"re-pricing a negative quantity", K::btTJ, false, [](qint64 g) { return std::vector<L>{line(g, "-1", "3")}; }, "10", "20", "0",
         "0", u"对不起,执行审核过程失败!\r\r对不起,调价数量不能小于0!"},
        {"other issue beyond the stock", K::btCK, false, [](qint64 g) { return std::vector<L>{line(g, "11", "9")}; }, "10", "20", "0", "0",
         u"对不起,执行审核过程失败!\r\r对不起,物品(%1,物品%1)在仓库(一号仓)的完好库存"},
        {"stocktaking loss beyond the stock now", K::btPD, false, [](qint64 g) { return std::vector<L>{counted(g, "0", "11")}; }, "10",
         "20", "0", "0", u"对不起,执行审核过程失败!\r\r对不起,物品(%1,物品%1)在仓库(一号仓)的完好库存"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("K%1").arg(++n);
        const qint64 g = addGoods(code, QStringLiteral("物品") + code, D("1"));
        const Decimal stock = D(c.stock);
        const qint64 receipt = post(K::btCG, a, {line(g, c.stock, stock == D("10") ? "2" : "1")});
        const Bal before = balance(a, g);
        const qint64 doc = saveDoc(c.kind, a, c.lines(g), c.kind == K::btDB ? (c.toB ? b : a) : 0);
        const BillOutcome o = approve(doc);
        if (c.refusal) {
            EXPECT_FALSE(o.ok);
            QString text = QString::fromUtf16(c.refusal);
            if (text.contains(QLatin1String("%1"))) text = text.arg(code);
            EXPECT_TRUE(o.message.startsWith(text)) << o.message.toStdString();
            EXPECT_FALSE(approved(doc));
        } else {
            ASSERT_TRUE(o.ok) << o.message.toStdString();
        }
        EXPECT_EQ(balance(a, g).sl, D(c.aSl));
        EXPECT_EQ(balance(a, g).je, D(c.aJe));
        EXPECT_EQ(balance(b, g).sl, D(c.bSl));
        EXPECT_EQ(balance(b, g).je, D(c.bJe));
        if (c.refusal) continue;
        // Un-approval takes back exactly what the approval did.
        const BillOutcome back = unapprove(doc);
        ASSERT_TRUE(back.ok) << back.message.toStdString();
        EXPECT_EQ(balance(a, g).sl, before.sl);
        EXPECT_EQ(balance(a, g).je, before.je);
        EXPECT_EQ(balance(b, g).sl, Decimal(0));
        EXPECT_EQ(balance(b, g).je, Decimal(0));
        EXPECT_TRUE(unapprove(receipt).ok);
    }
}

// Stock issued between the entry of a re-pricing and its approval: the check
// before approval refuses it, and so does the stock procedure under lock when
// the stock goes after that check.
TEST_P(StockKindsApprovalTest, RepricingRaceWithAnIssue) {
    const qint64 a = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("R1"), QStringLiteral("扳手"), D("1"));
    post(K::btCG, a, {line(g, "10", "2")});
    const qint64 doc = saveDoc(K::btTJ, a, {line(g, "10", "3")});
    EXPECT_EQ(stockdocs::refuseBeforeApproval(dm(), K::btTJ, doc), QString());

    post(K::btCK, a, {line(g, "3", "0")});
    const QString text = QStringLiteral("商品(R1,扳手)调价数量不能大于当前库存数量!");
    EXPECT_EQ(stockdocs::refuseBeforeApproval(dm(), K::btTJ, doc), text);
    // A query list approving it asks the same before its question.
    StockQueryDocuments listed;
    EXPECT_EQ(listed.refuseApprove(dm(), doc).value_or(QString()), text);
    // The procedure makes the same check inside the approval's transaction.
    const BillOutcome o = approve(doc);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, text);
    EXPECT_FALSE(approved(doc));
    EXPECT_EQ(balance(a, g).sl, D("7"));
    EXPECT_EQ(balance(a, g).je, D("14"));
    // Other kinds have no check before approval.
    EXPECT_EQ(stockdocs::refuseBeforeApproval(dm(), K::btCK, doc), QString());
}

LNJXC_DB_SUITE(StockKindsApprovalTest);

}  // namespace
