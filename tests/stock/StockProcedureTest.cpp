// The stock procedures: the checks on header and lines made under lock,
// refusals as typed reasons with their texts, and one application per document.
#include "StockFixture.h"
#include "stock/detail/StockCore.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;
using R = StockRefusalKind;

class StockProcedureTest : public StockTest {};

TEST_P(StockProcedureTest, EveryRuleRefusesWithItsReason) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 s2 = addStore(QStringLiteral("二号仓"));
    const qint64 g = addGoods(QStringLiteral("G0"), QStringLiteral("货品0"));
    // A saved purchase with one line of quantity 1 and not yet approved. It serves the rows
    // needing a plain document, and id + 1000 serves as the document that does not exist.
    const qint64 id = saveDoc(K::btCG, s, {line(g, "1")});
    // The service refuses to save these; documents changed behind its back
    // still meet the procedure's own checks.
    auto changed = [&](K kind, const QString& sql, std::vector<L> lines = {}) {
        // Saves a document of `kind` with one line unless others are given; a transfer (btDB) also
        // gets s2 as its receiving store. Then `sql` is run with the new document's AutoID bound
        // to its `?`, so the header or lines break one rule after saving.
        const qint64 doc = saveDoc(kind, s, lines.empty() ? std::vector<L>{line(g, "1")} : lines, kind == K::btDB ? s2 : 0);
        if (!sql.isEmpty()) dm().exec(sql, {doc});
        return doc;
    };
    // Detail rows are found through the header's BillNo rather than its AutoID, so statements on
    // tRKDetail append this subquery to reach the document's lines.
    const QString detail = QStringLiteral(" WHERE BillNo = (SELECT BillNo FROM tRKMaster WHERE AutoID = ?)");
    struct Call {
        const char* name;
        qint64 id;
        bool undo;
        std::optional<K> kind;
        R reason;
        const char16_t* text;  // the service's message for it (nullptr: not checked)
    };
    // Header-level refusals (missing, not approved) come back as bare messages. Rule failures
    // found while applying come back as a common prefix, "\r\r", then the specific reason. In the
    // wrong-kind row the purchase is asked for as a receipt (btRK).
    const Call calls[] = {
        {"missing header", id + 1000, false, std::nullopt, R::Missing, u"对不起,当前单据不存在!"},
        {"another kind asked for", id, false, K::btRK, R::WrongKind, nullptr},
        {"not approved", id, true, std::nullopt, R::NotApproved, u"对不起,该单据未审核,不能弃审!"},
        {"no lines", changed(K::btRK, QStringLiteral("DELETE FROM tRKDetail") + detail), false, std::nullopt, R::NoLines,
         u"对不起,当前单据没有物品明细,不能审核!"},
        {"store empty", changed(K::btRK, QStringLiteral("UPDATE tRKMaster SET StoreID = 0 WHERE AutoID = ?")), false, std::nullopt,
         R::NoStore, u"对不起,执行审核过程失败!\r\r对不起,仓库不能为空!"},
        {"store unknown", changed(K::btRK, QStringLiteral("UPDATE tRKMaster SET StoreID = 99999 WHERE AutoID = ?")), false,
         std::nullopt, R::UnknownStore, u"对不起,执行审核过程失败!\r\r对不起,仓库(99999)不存在!"},
        {"receiving store empty", changed(K::btDB, QStringLiteral("UPDATE tRKMaster SET StoreID2 = NULL WHERE AutoID = ?")), false,
         std::nullopt, R::NoTargetStore, u"对不起,执行审核过程失败!\r\r对不起,入库仓库不能为空!"},
        {"goods empty", changed(K::btRK, QStringLiteral("UPDATE tRKDetail SET spid = NULL") + detail), false, std::nullopt, R::NoGoods,
         u"对不起,执行审核过程失败!\r\r对不起,物品编码不能为空!"},
        {"goods unknown", changed(K::btRK, QStringLiteral("UPDATE tRKDetail SET spid = 99999") + detail), false, std::nullopt,
         R::UnknownGoods, u"对不起,执行审核过程失败!\r\r对不起,物品(99999)不存在!"},
        {"condition unknown", changed(K::btRK, QStringLiteral("UPDATE tRKDetail SET status = '丢失'") + detail), false,
         std::nullopt, R::UnknownCondition, u"对不起,执行审核过程失败!\r\r对不起,物品状态(丢失)不存在!"},
        {"re-pricing a negative quantity", changed(K::btTJ, QString(), {line(g, "-1", "3")}), false, std::nullopt,
         R::RepricingNegative, u"对不起,执行审核过程失败!\r\r对不起,调价数量不能小于0!"},
    };

    // Outside a transaction the procedures refuse to run at all.
    EXPECT_THROW(stockcore::p_UpdateStore(dm(), id, QStringLiteral("x")), DbError);
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        {
            Transaction tx(dm());
            // c.kind is the kind the caller demands; nullopt lets the document's own kind stand.
            const stockcore::ProcedureResult r = c.undo ? stockcore::p_UndoUpdateStore(dm(), c.id, c.kind)
                                                        : stockcore::p_UpdateStore(dm(), c.id, QStringLiteral("x"), c.kind);
            ASSERT_FALSE(r.ok());
            // The ASSERT before this ends the test on an unexpected success, so refusal is never
            // dereferenced when empty.
            EXPECT_EQ(r.refusal->kind, c.reason);
        }
        // Rows with a null text are checked only at the procedure level.
        if (c.text) {
            const BillOutcome o = c.undo ? unapprove(c.id) : approve(c.id);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, QString::fromUtf16(c.text));
        }
    }
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tStockMove")));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE SHDate IS NOT NULL")));
}

TEST_P(StockProcedureTest, ADocumentIsAppliedOnceWhateverTheCaller) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G0"), QStringLiteral("货品0"));
    const qint64 id = saveDoc(K::btCG, s, {line(g, "1")});
    {
        // The procedure stamps the approval itself: run twice in one
        // transaction, the second call finds the document approved.
        Transaction tx(dm());
        ASSERT_TRUE(stockcore::p_UpdateStore(dm(), id, QStringLiteral("x")).ok());
        EXPECT_EQ(balance(s, g).sl, D("1"));
        // The first call stamped the approval inside this same transaction, so the repeat is
        // refused as AlreadyApproved and the balance stays at 1 rather than 2.
        const stockcore::ProcedureResult again = stockcore::p_UpdateStore(dm(), id, QStringLiteral("x"));
        ASSERT_FALSE(again.ok());
        EXPECT_EQ(again.refusal->kind, R::AlreadyApproved);
        EXPECT_EQ(balance(s, g).sl, D("1"));
        tx.rollback();
    }
    EXPECT_FALSE(approved(id));
    EXPECT_FALSE(balance(s, g).exists);

    ASSERT_TRUE(approve(id).ok);
    EXPECT_EQ(approve(id).message, QStringLiteral("对不起,该单据已审核,不能再审!"));
    {
        Transaction tx(dm());
        // Inside the transaction the undo brings the quantity to 0 but leaves the row. A second
        // undo is refused as NotApproved, not applied twice.
        ASSERT_TRUE(stockcore::p_UndoUpdateStore(dm(), id).ok());
        const stockcore::ProcedureResult again = stockcore::p_UndoUpdateStore(dm(), id);
        ASSERT_FALSE(again.ok());
        EXPECT_EQ(again.refusal->kind, R::NotApproved);
        EXPECT_EQ(balance(s, g).sl, Decimal(0));
        tx.rollback();
    }
    EXPECT_TRUE(approved(id));
    EXPECT_EQ(balance(s, g).sl, D("1"));
}

TEST_P(StockProcedureTest, ALargeDocumentIsSavedAndAppliedWhole) {
    // More goods than one statement's list holds, lines in no order, two conditions.
    const qint64 s = addStore(QStringLiteral("一号仓"));
    std::vector<qint64> goods;
    {
        Transaction tx(dm());
        // 1100 goods are added in one committed transaction before any document uses them.
        for (int i = 0; i < 1100; ++i) goods.push_back(addGoods(QStringLiteral("B%1").arg(i), QStringLiteral("大单%1").arg(i)));
        tx.commit();
    }
    std::vector<L> lines;
    // 7 and 1100 share no factor, so (i * 7) % 1100 visits every goods exactly once in a shuffled
    // order (0, 7, 14, … with 158 giving 6). Each line is 3 at price 2, a value of 6.
    for (size_t i = 0; i < goods.size(); ++i) lines.push_back(line(goods[(i * 7) % goods.size()], "3", "2"));
    // Every third goods (0, 3, …, 1098: 367 of them) gets a damaged line of 1 at price 4, for 1467
    // lines in all.
    for (size_t i = 0; i < goods.size(); i += 3) lines.push_back(line(goods[i], "1", "4", statusDamaged()));
    const qint64 receipt = post(K::btCG, s, lines);
    const qint64 issue = post(K::btPF, s, lines);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tStockMove WHERE BillID = ?"), {receipt}).toInt(), int(lines.size()));
    // The count covers every document's detail rows, and it must equal the line count of a single
    // document.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE cbj IS NOT NULL")).toInt(), int(lines.size()));
    ASSERT_TRUE(unapprove(issue).ok);
    for (size_t i = 0; i < goods.size(); ++i) {
        // With the issue taken back, only the receipt remains: sound value 3 × 2 = 6 per goods,
        // and damaged quantity 1 exactly where i is a multiple of 3.
        ASSERT_EQ(balance(s, goods[i]).je, D("6")) << i;
        ASSERT_EQ(balance(s, goods[i], statusDamaged()).sl, i % 3 == 0 ? D("1") : Decimal(0)) << i;
    }
    ASSERT_TRUE(unapprove(receipt).ok);
    // SUM is read through the dialect's decimal conversion before it is compared with zero.
    EXPECT_EQ(dm().dialect().decimal(dm().scalar(QStringLiteral("SELECT SUM(sl) FROM tStoreBalance"))), Decimal(0));
}

LNJXC_DB_SUITE(StockProcedureTest);

}  // namespace
