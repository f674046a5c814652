// Stock checks on exact quantities and the largest amounts, on both engines.
#include "StockFixture.h"
#include "data/Messages.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;

// Builds a line from text through Decimal::fromString, so "0.1" is held exactly rather than as a
// binary fraction; dj defaults to "1", so receipts built without a price are valued at their
// quantity.
L qty(qint64 goods, const char* sl, const char* dj = "1") {
    L l;
    l.spid = goods;
    l.sl = Decimal::fromString(QString::fromLatin1(sl));
    l.dj = Decimal::fromString(QString::fromLatin1(dj));
    return l;
}
// Stocktaking lines carry the difference in yksl, negated here, so loss(g, "0.3") records a
// shortfall of 0.3.
L loss(qint64 goods, const char* yksl) {
    L l;
    l.spid = goods;
    l.yksl = -Decimal::fromString(QString::fromLatin1(yksl));
    return l;
}

class ExactStockTest : public StockTest {};

// Every check that compares quantities: 0.3 against 0.1 + 0.2, whichever side
// is made of the two lines, is exactly enough.
TEST_P(ExactStockTest, PointOnePlusPointTwoIsEnoughForPointThreeInEveryCheck) {
    const qint64 store = addStore(QStringLiteral("一号仓")), other = addStore(QStringLiteral("二号仓"));
    struct Case {
        const char* name;
        K kind;
        bool split;          // true: the stock comes from 0.1 + 0.2, the document takes 0.3; false: the reverse
        const char* left;    // stock left in the first store
        const char* value;   // its value (nullptr: the costing suites' concern)
    } cases[] = {
        {"wholesale issue", K::btPF, true, "0", "0"},       {"wholesale issue", K::btPF, false, "0", "0"},
        {"retail issue", K::btLS, true, "0", "0"},          {"other issue", K::btCK, false, "0", "0"},
        {"purchase return", K::btCT, true, "0", "0"},       {"purchase return", K::btCT, false, "0", "0"},
        {"transfer", K::btDB, true, "0", "0"},              {"transfer", K::btDB, false, "0", "0"},
        {"stocktaking loss", K::btPD, true, "0", "0"},      {"stocktaking loss", K::btPD, false, "0", "0"},
        {"re-pricing", K::btTJ, true, "0.3", "0.6"},        {"re-pricing", K::btTJ, false, "0.3", nullptr},
    };
    // Each case gets its own goods (E1, E2, ...) in the same store, so a balance left by one case
    // cannot make a later one pass or fail.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.split ? ": stock of 0.1 + 0.2" : ": document of 0.1 + 0.2"));
        ++n;
        const qint64 g = addGoods(QStringLiteral("E%1").arg(n), QStringLiteral("精确物品%1").arg(n), Decimal(1));
        // Stocktaking is expressed as losses in yksl; every other kind uses quantity lines priced
        // at 2, so re-pricing 0.3 at 2 gives the expected value 0.6.
        const std::vector<L> whole = {c.kind == K::btPD ? loss(g, "0.3") : qty(g, "0.3", "2")};
        const std::vector<L> parts = c.kind == K::btPD ? std::vector<L>{loss(g, "0.1"), loss(g, "0.2")}
                                                       : std::vector<L>{qty(g, "0.1", "2"), qty(g, "0.2", "2")};
        // The receipt and the document take opposite shapes: when split, stock arrives as 0.1 +
        // 0.2 and the document takes 0.3 in one line; otherwise stock arrives as 0.3 and the
        // document uses the two parts.
        const qint64 receipt = post(K::btCG, store, c.split ? std::vector<L>{qty(g, "0.1"), qty(g, "0.2")} : std::vector<L>{qty(g, "0.3")});
        // Only the transfer passes a second store as its target; every other kind passes 0.
        const qint64 doc = saveDoc(c.kind, store, c.split ? whole : parts, c.kind == K::btDB ? other : 0);
        const BillOutcome o = approve(doc);
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        // Issues, returns, transfers and losses must leave exactly 0, since any residue from 0.1 +
        // 0.2 would show here; re-pricing leaves the 0.3 in place.
        EXPECT_EQ(balance(store, g).sl, D(c.left));
        if (c.value) {
            EXPECT_EQ(balance(store, g).je, D(c.value));
        }
        if (c.kind == K::btDB) {
            // The transfer's whole 0.3 must arrive in the receiving store.
            EXPECT_EQ(balance(other, g).sl, D("0.3"));
        }
        // And back: un-approving both documents checks the same quantities the other way.
        ASSERT_TRUE(unapprove(doc).ok);
        const BillOutcome back = unapprove(receipt);
        ASSERT_TRUE(back.ok) << back.message.toStdString();
        // After both un-approvals quantity and value must return to exactly 0, with no rounding
        // left over.
        EXPECT_EQ(balance(store, g).sl, Decimal(0));
        EXPECT_EQ(balance(store, g).je, Decimal(0));
    }
}

TEST_P(ExactStockTest, TheLargestAmountsStayExactAndOneStepBeyondIsRefused) {
    const qint64 store = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("BIG"), QStringLiteral("贵重物品"));
    // The value of the report, and then the largest one a column holds.
    const Decimal reported = D("12345678901234.5678");
    // One unit at the reported price gives value 12345678901234.5678, which must be stored without
    // loss.
    post(K::btCG, store, {qty(g, "1", "12345678901234.5678")});
    EXPECT_EQ(balance(store, g).je, reported);
    EXPECT_EQ(dm().rows(QStringLiteral("SELECT SUM(je) FROM tStockMove WHERE SPID = ?"), {g}).first().decimal(0), reported)
        << "the balance never drifts from its movement record";
    // The second receipt of one unit at rest brings the value to exactly Decimal::max().
    const Decimal rest = Decimal::max() - reported;
    L top;
    top.spid = g;
    top.sl = Decimal(1);
    top.dj = rest;
    post(K::btCG, store, {top});
    EXPECT_EQ(balance(store, g).je, Decimal::max());
    // With quantity 2 and value Decimal::max(), the average is Decimal::max() / 2.
    EXPECT_EQ(balance(store, g).dj, Decimal::max() / Decimal(2));

    // One more ten-thousandth of value is refused with the program's message; nothing changes.
    const qint64 more = saveDoc(K::btCG, store, {qty(g, "0.0001", "1")});
    // One unit at 1 for 0.0001 would take the value past Decimal::max(), so the approval must
    // fail.
    const BillOutcome o = approve(more);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, text(Text::ValueOutOfRange));
    EXPECT_FALSE(approved(more));
    EXPECT_EQ(balance(store, g).je, Decimal::max());
    // Quantity stays 2, so the refused receipt's 0.0001 was not added either.
    EXPECT_EQ(balance(store, g).sl, Decimal(2));
}

TEST_P(ExactStockTest, ADocumentWhoseTotalLeavesTheRangeIsNotSaved) {
    const qint64 store = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("BIG"), QStringLiteral("贵重物品"));
    // Each line is valued at 60000000000000; the test expects their total of 120000000000000 to be
    // refused at save time.
    const BillOutcome o = trySave(K::btCG, store, {qty(g, "1", "60000000000000"), qty(g, "1", "60000000000000")});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, text(Text::ValueOutOfRange));
    // A refused save must not leave a document header behind.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKMaster")).toInt(), 0);
}

LNJXC_DB_SUITE(ExactStockTest);

}  // namespace
