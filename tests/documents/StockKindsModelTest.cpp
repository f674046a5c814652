// The stock documents on the document editing model: the store first, the
// stock figures of stocktaking and re-pricing lines and their arithmetic, the
// store pass, the transfer's price, the line and save checks, and approval
// through the form's steps.
#include "StockDocFixture.h"

#include "documents/DocumentTexts.h"

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

using K = TBillType;
using F = LineField;

// QVariant::value gives a default-constructed Decimal when the variant holds none, so a blank cell
// reads as that default.
Decimal dec(const QVariant& v) { return v.value<Decimal>(); }

class StockKindsModelTest : public StockDocTest {
protected:
    // A new document in add mode; an onStore of 0 leaves the store unset, and any store other than
    // the first is given the second store's name.
    std::unique_ptr<DocumentModel> open(ScriptPrompter& p, const DocumentKind& kind, qint64 onStore) {
        auto m = model(p, nullptr, kind);
        EXPECT_TRUE(m->add());
        if (onStore) m->setStore(TRecordId(onStore), onStore == store ? QStringLiteral("一号仓库") : QStringLiteral("二号仓库"));
        return m;
    }
    Decimal value(const DocumentModel& m, int row, F f) { return dec(m.lineValue(row, f)); }
    // Writes to whichever line is current, so it follows the last chooseGoods.
    bool set(DocumentModel& m, F f, const char* v) { return m.setLineValue(m.currentLine(), f, QVariant::fromValue(D(v))); }
    // The column is spliced into the query text and the id bound; the dialect turns whatever the
    // engine returns into a Decimal for the comparisons.
    Decimal headerDecimal(qint64 id, const char* column) {
        return dm().dialect().decimal(dm().scalar(QStringLiteral("SELECT %1 FROM tRKMaster WHERE AutoID = ?").arg(QLatin1String(column)), {id}));
    }
};

TEST_P(StockKindsModelTest, StocktakingAndRepricingTakeNoLineBeforeTheStore) {
    const std::pair<const DocumentKind*, const char16_t*> cases[] = {{&stockdocs::stocktaking(), u"请先选择盘点仓库!"},
                                                                      {&stockdocs::costRepricing(), u"请先选择调价仓库!"}};
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(kind->className.toStdString());
        ScriptPrompter p;
        auto m = open(p, *kind, 0);
        EXPECT_FALSE(m->appendLine());
        EXPECT_FALSE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
        EXPECT_FALSE(m->mayAddLine());
        EXPECT_EQ(m->lineCount(), 0);
        // Each of the three refusals before the store gives the kind's text once; choosing the
        // store afterwards is enough for goods to be taken.
        EXPECT_EQ(p.notices, QStringList(3, QString::fromUtf16(text)));
        m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
        EXPECT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
        EXPECT_EQ(m->lineCount(), 1);
    }
}

TEST_P(StockKindsModelTest, StocktakingCountsAgainstTheRecordedStock) {
    post(K::btCG, store, {line(g1, "12", "3.5")});
    ScriptPrompter p;
    auto m = open(p, stockdocs::stocktaking(), store);
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    // Before a count: the whole recorded stock is the difference.
    EXPECT_EQ(value(*m, 0, F::kcsl), D("12"));
    EXPECT_EQ(value(*m, 0, F::dj), D("3.5"));
    // With the count blank the difference is 0 - 12 = -12, and its amount -12 × 3.5 = -42.
    EXPECT_EQ(value(*m, 0, F::yksl), D("-12"));
    EXPECT_EQ(value(*m, 0, F::je), D("-42"));
    EXPECT_TRUE(m->isBlank(0, F::sl));
    EXPECT_FALSE(m->postLine());
    EXPECT_EQ(p.last(), QStringLiteral("请录入数量!"));
    // A count of 0 is a count.
    ASSERT_TRUE(set(*m, F::sl, "0"));
    EXPECT_TRUE(m->postLine());
    ASSERT_TRUE(set(*m, F::sl, "15"));
    // A count of 15 against 12 gives +3, worth 3 × 3.5 = 10.5.
    EXPECT_EQ(value(*m, 0, F::yksl), D("3"));
    EXPECT_EQ(value(*m, 0, F::je), D("10.5"));
    // An emptied count is no count again.
    ASSERT_TRUE(m->setLineValue(0, F::sl, QVariant()));
    EXPECT_FALSE(m->postLine());
    ASSERT_TRUE(set(*m, F::sl, "14"));
    // Goods without a balance row: recorded stock and cost 0.
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g2), GoodsFrom::Picker));
    EXPECT_EQ(value(*m, 1, F::kcsl), D("0"));
    ASSERT_TRUE(set(*m, F::sl, "5"));
    EXPECT_EQ(value(*m, 1, F::yksl), D("5"));
    EXPECT_EQ(value(*m, 1, F::je), D("0"));
    ASSERT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
    const qint64 id = m->billId().value();
    // Totals are of the differences, not the counts: 14 - 12 = 2 for g1 plus 5 for g2 gives 7
    // pieces, worth 2 × 3.5 + 5 × 0 = 7.
    EXPECT_EQ(headerDecimal(id, "zsl"), D("7"));
    EXPECT_EQ(headerDecimal(id, "zje"), D("7"));
    EXPECT_EQ(headerDecimal(id, "wfje"), D("7"));
    // Saved as counted; the approval applies the counts.
    p.answers = {true};
    ASSERT_TRUE(m->approve()) << p.notices.join(u'|').toStdString();
    // Approval sets each balance to its count, 14 and 5.
    EXPECT_EQ(balance(store, g1).sl, D("14"));
    EXPECT_EQ(balance(store, g2).sl, D("5"));
    // Loaded again, the lines show the figures they were counted against.
    post(K::btCK, store, {line(g1, "1", "0")});
    ASSERT_TRUE(m->loadBill(TRecordId(id)));
    EXPECT_EQ(value(*m, 0, F::kcsl), D("12"));
    EXPECT_EQ(value(*m, 0, F::yksl), D("2"));
}

TEST_P(StockKindsModelTest, ChoosingTheStoreRereadsEveryLineOrNone) {
    post(K::btCG, store, {line(g1, "12", "3.5")});
    post(K::btCG, store2, {line(g1, "4", "2"), line(g2, "1", "30")});
    ScriptPrompter p;
    auto m = open(p, stockdocs::stocktaking(), store);
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(set(*m, F::sl, "10"));
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g2), GoodsFrom::Picker));
    ASSERT_TRUE(set(*m, F::sl, "3"));
    // The second store holds g1 4 at 2 and g2 1 at 30: g1's count of 10 now differs by 6, worth
    // 12, and g2's count of 3 by 2, worth 60.
    m->setStore(TRecordId(store2), QStringLiteral("二号仓库"));
    EXPECT_EQ(m->header().bill.StoreID, store2);
    EXPECT_EQ(value(*m, 0, F::kcsl), D("4"));
    EXPECT_EQ(value(*m, 0, F::dj), D("2"));
    EXPECT_EQ(value(*m, 0, F::sl), D("10"));  // the count stays
    EXPECT_EQ(value(*m, 0, F::yksl), D("6"));
    EXPECT_EQ(value(*m, 0, F::je), D("12"));
    EXPECT_EQ(value(*m, 1, F::kcsl), D("1"));
    EXPECT_EQ(value(*m, 1, F::je), D("60"));

    // A read failing half-way leaves the store and every line as they were.
    p.clear();
    // Renaming the balance table makes the store's read fail; it is renamed back straight after,
    // before the checks.
    dm().exec(QStringLiteral("ALTER TABLE tStoreBalance RENAME TO tStoreBalanceAway"));
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    dm().exec(QStringLiteral("ALTER TABLE tStoreBalanceAway RENAME TO tStoreBalance"));
    ASSERT_EQ(p.notices.size(), 1);
    EXPECT_TRUE(p.notices.first().startsWith(QStringLiteral("对不起,读取数据表失败"))) << p.notices.first().toStdString();
    EXPECT_EQ(m->header().bill.StoreID, store2);
    EXPECT_EQ(value(*m, 0, F::kcsl), D("4"));
    EXPECT_EQ(value(*m, 1, F::kcsl), D("1"));
}

TEST_P(StockKindsModelTest, RepricingLineChecks) {
    post(K::btCG, store, {line(g1, "10", "5")});
    ScriptPrompter p;
    auto m = open(p, stockdocs::costRepricing(), store);
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    // The whole stock proposed; the new cost left to the operator.
    EXPECT_EQ(value(*m, 0, F::kcsl), D("10"));
    EXPECT_EQ(value(*m, 0, F::sl), D("10"));
    EXPECT_EQ(value(*m, 0, F::kcdj), D("5"));
    EXPECT_EQ(value(*m, 0, F::je), D("0"));
    EXPECT_EQ(value(*m, 0, F::TJCE), D("-50"));
    EXPECT_TRUE(m->isBlank(0, F::dj));
    struct Case {
        const char* sl;
        const char* dj;  // nullptr: left empty
        const char16_t* refusal;
    } cases[] = {
        {"10", nullptr, u"请录入新成本价!"},
        {"12", "6", u"调价数量不能大于当前库存数量(10)!"},
        {"0", "6", u"请录入数量!"},
        {"-1", "6", u"对不起,调价数量不能小于0!"},
        {"6", "0", nullptr},  // a new cost of 0 is a cost
        {"6", "6.5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sl) + " @ " + (c.dj ? c.dj : "empty"));
        // Each case overwrites the same line; the cleared notices leave p.last() empty when the
        // line is accepted. Refusals come for a missing cost, a quantity above the 10 in stock, a
        // quantity of 0 and a negative one.
        p.clear();
        ASSERT_TRUE(set(*m, F::sl, c.sl));
        ASSERT_TRUE(c.dj ? set(*m, F::dj, c.dj) : m->setLineValue(0, F::dj, QVariant()));
        EXPECT_EQ(m->postLine(), c.refusal == nullptr);
        EXPECT_EQ(p.last(), c.refusal ? QString::fromUtf16(c.refusal) : QString());
    }
    // The last case stands: 6 at 6.5 is 39, and against the old cost 39 - 6 × 5 = 9.
    EXPECT_EQ(value(*m, 0, F::je), D("39"));
    EXPECT_EQ(value(*m, 0, F::TJCE), D("9"));
    // Goods without stock propose a quantity of 0.
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g2), GoodsFrom::Picker));
    // g2 has no stock in this store, so the quantity proposed is 0 and the line is refused for
    // want of one.
    ASSERT_TRUE(set(*m, F::dj, "1"));
    p.clear();
    EXPECT_FALSE(m->postLine());
    EXPECT_EQ(p.last(), QStringLiteral("请录入数量!"));
}

TEST_P(StockKindsModelTest, RepricingSavedApprovedAndRefusedWhenTheStockWentAway) {
    post(K::btCG, store, {line(g1, "10", "5"), line(g2, "4", "3")});
    ScriptPrompter p;
    auto m = open(p, stockdocs::costRepricing(), store);
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(set(*m, F::dj, "6.5"));
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g2), GoodsFrom::Picker));
    ASSERT_TRUE(set(*m, F::dj, "2"));
    ASSERT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
    const qint64 id = m->billId().value();
    // zje is the sum of the cost differences: g1 10 × (6.5 - 5) = 15 and g2 4 × (2 - 3) = -4 give
    // 11; zsl is 10 + 4.
    EXPECT_EQ(headerDecimal(id, "zje"), D("11"));
    EXPECT_EQ(headerDecimal(id, "zsl"), D("14"));
    EXPECT_EQ(headerDecimal(id, "wfje"), D("11"));

    // Stock issued after the save: the approval is refused before any question.
    post(K::btCK, store, {line(g2, "1", "0")});
    p.clear();
    p.answers = {true};
    EXPECT_FALSE(m->approve());
    // g2 now holds 3 against the 4 repriced; the refusal names the goods by code and name.
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("商品(G002,活动扳手)调价数量不能大于当前库存数量!")});
    EXPECT_TRUE(p.questions.isEmpty());
    EXPECT_FALSE(approved(id));

    // Back in stock: approved, the value changed by the difference.
    post(K::btCG, store, {line(g2, "1", "3")});
    p.clear();
    p.answers = {true};
    ASSERT_TRUE(m->approve()) << p.notices.join(u'|').toStdString();
    // g1's value of 50 rises by 15 to 65; g2's, 9 after the issue and 12 after the receipt of 1 at
    // 3, falls by 4 to 8.
    EXPECT_EQ(balance(store, g1).je, D("65"));
    EXPECT_EQ(balance(store, g2).je, D("8"));
}

TEST_P(StockKindsModelTest, EveryLineIsCheckedAtSave) {
    post(K::btCG, store, {line(g1, "10", "5")});
    ScriptPrompter p;
    auto m = open(p, stockdocs::costRepricing(), store);
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(set(*m, F::dj, "6"));
    ASSERT_TRUE(m->postLine());
    // The other store holds none of the goods: the pass sets the quantity to 0.
    m->setStore(TRecordId(store2), QStringLiteral("二号仓库"));
    EXPECT_EQ(value(*m, 0, F::sl), D("0"));
    p.clear();
    // The line was posted under the first store, yet the save refuses it with its new quantity of
    // 0.
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("请录入数量!")});
    EXPECT_EQ(countHeaders(), 1);  // the receipt only
}

TEST_P(StockKindsModelTest, TransferPricedAtTheIssuingStoresCost) {
    post(K::btCG, store, {line(g1, "7", "12.5")});
    ScriptPrompter p;
    auto m = open(p, stockdocs::stockTransfer(), 0);
    // Goods before the issuing store: no price, no stock.
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    // With no issuing store there is no cost to read, so the price is 0.
    EXPECT_EQ(value(*m, 0, F::dj), D("0"));
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    EXPECT_EQ(value(*m, 0, F::dj), D("0"));  // the price is read once, when the goods are chosen
    // The yes is there for the question the deletion may ask; choosing g1 again reads the first
    // store's stock and cost.
    p.answers = {true};
    ASSERT_TRUE(m->deleteLine(0));
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    EXPECT_EQ(value(*m, 0, F::CurKC), D("7"));
    EXPECT_EQ(value(*m, 0, F::dj), D("12.5"));
    ASSERT_TRUE(set(*m, F::sl, "2"));
    // 2 × 12.5 = 25.
    EXPECT_EQ(value(*m, 0, F::je), D("25"));
    p.clear();
    // A transfer needs the receiving store too; the save is refused until it is set.
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,入库仓库不能为空!"));
    m->setStore2(TRecordId(store2), QStringLiteral("二号仓库"));
    ASSERT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
    p.answers = {true};
    ASSERT_TRUE(m->approve()) << p.notices.join(u'|').toStdString();
    EXPECT_EQ(balance(store, g1).sl, D("5"));
    EXPECT_EQ(balance(store2, g1).sl, D("2"));
    // The receiving store takes the 2 at the issuing store's cost, 25 in all, and the first store
    // keeps 5.
    EXPECT_EQ(balance(store2, g1).je, D("25"));
}

TEST_P(StockKindsModelTest, OtherReceiptAndIssueSaveWithoutPartnerOrPayment) {
    // g2's retail price is set to 40 so the issue's proposed price can be told apart from its
    // purchase cost of 30.
    dm().exec(QStringLiteral("UPDATE tProduct SET lsj = ? WHERE AutoID = ?"), {D("40").toVariant(), g2});
    struct Case {
        const DocumentKind* kind;
        qint64 goods;
        const char* price;  // proposed: zxjj for the receipt, lsj for the issue
        const char16_t* noLines;
    } cases[] = {{&stockdocs::otherReceipt(), g1, "12.5", u"对不起,请录入入库物品明细!"},
                 {&stockdocs::otherIssue(), g2, "40", u"对不起,请录入出库物品明细!"}};
    // The issue needs stock of g2 to take from: 5 at 30.
    post(K::btCG, store, {line(g2, "5", "30")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->className.toStdString());
        ScriptPrompter p;
        auto m = open(p, *c.kind, store);
        EXPECT_FALSE(m->save());
        EXPECT_EQ(p.last(), QString::fromUtf16(c.noLines));
        ASSERT_TRUE(m->chooseGoods(-1, TRecordId(c.goods), GoodsFrom::Picker));
        EXPECT_EQ(value(*m, 0, F::dj), D(c.price));
        ASSERT_TRUE(set(*m, F::sl, "4"));
        ASSERT_TRUE(set(*m, F::dj, "25"));
        m->setDiscount(D("12.5"));
        m->setPaid(D("9"));  // no payment box on these kinds: saved as 0
        ASSERT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
        const qint64 id = m->billId().value();
        // 4 × 25 = 100, less the discount of 12.5 and a payment saved as 0, leaves 87.5 unpaid.
        EXPECT_EQ(headerDecimal(id, "zje"), D("100"));
        EXPECT_EQ(headerDecimal(id, "fkje"), D("0"));
        EXPECT_EQ(headerDecimal(id, "wfje"), D("87.5"));
        // No partner is chosen on these kinds, so the header's UnitID stays NULL.
        EXPECT_TRUE(dm().scalar(QStringLiteral("SELECT UnitID FROM tRKMaster WHERE AutoID = ?"), {id}).isNull());
        p.answers = {true};
        ASSERT_TRUE(m->approve()) << p.notices.join(u'|').toStdString();
    }
    // Approval took in 4 of g1 and took 4 of g2's 5 out.
    EXPECT_EQ(balance(store, g1).sl, D("4"));
    EXPECT_EQ(balance(store, g2).sl, D("1"));
}

LNJXC_DB_SUITE(StockKindsModelTest);

}  // namespace
