// Other income and expense: numbering per kind, the lines' rules, saving with
// its refusals, and deleting from the form and from the lists.
#include "FinanceFixture.h"
#include "finance/OtherMoneyModel.h"

using namespace lnjxc;
using namespace lnjxc::test;
using finance::MoneyField;

namespace {

// Builds other-income and other-expense models over the finance fixture's database, with the base
// records for their lists seeded in SetUp.
class OtherMoneyTest : public FinanceTest {
protected:
    // Each model is bound to the current session and to a scripted prompter, whose last message
    // and asked questions the tests read back. Loading the item and method lists must succeed
    // before anything else.
    std::unique_ptr<finance::OtherMoneyModel> other(ScriptPrompter& p, const finance::OtherMoneyKind& kind = finance::incomeKind()) {
        auto m = std::make_unique<finance::OtherMoneyModel>(dm(), Session::current(), kind, p);
        EXPECT_TRUE(m->fillLists());
        return m;
    }
    // Appends a line with item, method, amount and summary.
    static void line(finance::OtherMoneyModel& m, const QString& item, const QString& method, const char* amount,
                     const QString& memo = {}) {
        // A failed ASSERT here returns only from the helper. The fields are set on the line that
        // appendLine made current, with the amount passed as a Decimal.
        ASSERT_TRUE(m.appendLine());
        const int row = m.currentLine();
        m.setLineValue(row, MoneyField::memo, memo);
        m.setLineValue(row, MoneyField::fkxm, item);
        m.setLineValue(row, MoneyField::fkfs, method);
        m.setLineValue(row, MoneyField::fkje, QVariant::fromValue(D(amount)));
    }
    void SetUp() override {
        FinanceTest::SetUp();
        // Seeds tBase: ccode 7 holds the payment methods, 9 the income items and 10 the expense
        // items. The one row with stop set to 1 must stay out of the item list.
        for (auto [kind, code, name] : {std::tuple{7, "91", u"现金"}, std::tuple{7, "92", u"转账"}, std::tuple{9, "01", u"房租收入"},
                                        std::tuple{9, "02", u"利息收入"}, std::tuple{10, "01", u"水电费"}, std::tuple{9, "03", u"停用收入"}})
            dm().exec(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, '', ?, ?)"),
                      {QString::fromLatin1(code), QString::fromUtf16(name), QString::fromUtf16(name) == QStringLiteral("停用收入") ? 1 : 0, kind});
    }
    // Counts header rows of both kinds, since income and expense headers share tQTSZMaster.
    int headers() { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZMaster")).toInt(); }
};

TEST_P(OtherMoneyTest, ListsNumberingAndASavedDocument) {
    ScriptPrompter p;
    auto m = other(p);
    EXPECT_TRUE(m->items().contains(QStringLiteral("房租收入")));
    EXPECT_FALSE(m->items().contains(QStringLiteral("水电费"))) << "expense items belong to the expense form";
    EXPECT_FALSE(m->items().contains(QStringLiteral("停用收入")));
    EXPECT_TRUE(m->methods().contains(QStringLiteral("转账")));

    // Seven income documents today: the next is 0008; expense numbers count on their own.
    const QString today = ServerNow(dm()).date().toString(QStringLiteral("yyyyMMdd"));
    // Numbers are QS, today's date as yyyyMMdd, a dash and a four-digit sequence padded with
    // zeros, so i = 7 gives QS<today>-0007.
    for (int i = 1; i <= 7; ++i)
        dm().exec(QStringLiteral("INSERT INTO tQTSZMaster (BillNo, BillType, zje) VALUES (?, 1, 0)"),
                  {QStringLiteral("QS%1-%2").arg(today).arg(i, 4, 10, QLatin1Char('0'))});
    ASSERT_TRUE(m->add());
    EXPECT_EQ(m->header().BillNo, QStringLiteral("QS%1-0008").arg(today));
    EXPECT_EQ(m->header().OptName, QStringLiteral("测试员"));
    ScriptPrompter q;
    auto expense = other(q, finance::expenseKind());
    ASSERT_TRUE(expense->add());
    // The expense prefix QZ keeps its own count, so the seven income numbers leave it at 0001.
    EXPECT_EQ(expense->header().BillNo, QStringLiteral("QZ%1-0001").arg(today));

    line(*m, QStringLiteral("房租收入"), QStringLiteral("现金"), "1200.5");
    // A negative amount is accepted, and the summary's trailing space is trimmed by the time the
    // document is saved.
    line(*m, QStringLiteral("利息收入"), QStringLiteral("转账"), "-50", QStringLiteral("冲回 "));
    m->setLineValue(1, MoneyField::InvoiceNo, QStringLiteral("FP001"));
    m->setHandler(QStringLiteral("张三"));
    m->setMemo(QStringLiteral("三月"));
    const Decimal before = balanceOf(customer);
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    EXPECT_EQ(p.last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(m->mode(), TOpenMode::View);
    // 1200.5 + (−50) = 1150.5.
    EXPECT_EQ(m->doc().zje, D("1150.5")) << "the total is the lines' algebraic sum";
    ASSERT_EQ(m->lineCount(), 2);
    EXPECT_EQ(m->line(0).memo, QStringLiteral("房租收入")) << "an empty summary takes the item's name";
    EXPECT_EQ(m->line(1).memo, QStringLiteral("冲回"));
    EXPECT_EQ(m->line(1).fkje, D("-50"));
    EXPECT_EQ(m->line(1).InvoiceNo, QStringLiteral("FP001"));
    EXPECT_EQ(m->header().Handler, QStringLiteral("张三"));
    EXPECT_EQ(balanceOf(customer), before) << "no partner's balance moves";
    // BillType 1 marks an income header, as in the numbers seeded above.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT BillType FROM tQTSZMaster WHERE AutoID = ?"), {m->header().AutoID}).toInt(), 1);
}

TEST_P(OtherMoneyTest, RefusalsOfLinesAndSaves) {
    struct Case {
        const char* name;
        std::function<void(finance::OtherMoneyDoc&)> change;  // from a valid document with one line
        const char16_t* income;
        const char16_t* expense;
    };
    // Each case edits a copy of a valid one-line document and saves it through the service
    // directly, so the model's own line checks are bypassed. The wording differs by kind only
    // where it names income or expense, or receipt or payment method.
    const std::vector<Case> cases = {
        {"empty number", [](auto& d) { d.BillNo = QStringLiteral(" "); }, u"对不起,收入单号不能为空!", u"对不起,支出单号不能为空!"},
        {"empty date", [](auto& d) { d.date = QDate(); }, u"对不起,单据日期不能为空!", u"对不起,单据日期不能为空!"},
        {"empty operator", [](auto& d) { d.OptName = QStringLiteral(" "); }, u"对不起,操作员不能为空!", u"对不起,操作员不能为空!"},
        {"no line", [](auto& d) { d.lines.clear(); }, u"对不起,请录入收入明细!", u"对不起,请录入支出明细!"},
        {"a line without item", [](auto& d) { d.lines[0].fkxm = QStringLiteral(" "); }, u"对不起,项目名称不能为空!", u"对不起,项目名称不能为空!"},
        {"a line without method", [](auto& d) { d.lines[0].fkfs.clear(); }, u"对不起,收款方式不能为空!", u"对不起,付款方式不能为空!"},
        {"a line of 0", [](auto& d) { d.lines[0].fkje = Decimal(); }, u"请录入收入金额!", u"请录入支出金额!"},
        {"a number in use", [](auto& d) { d.BillNo = QStringLiteral("QS-TAKEN"); }, u"对不起,该单号已存在!", u"对不起,该单号已存在!"},
    };
    // The expense kind refuses this taken number too, although its BillType is 1, so the
    // uniqueness check does not go by kind.
    dm().exec(QStringLiteral("INSERT INTO tQTSZMaster (BillNo, BillType, zje) VALUES ('QS-TAKEN', 1, 0)"));
    for (const finance::OtherMoneyKind* kind : {&finance::incomeKind(), &finance::expenseKind()}) {
        ScriptPrompter p;
        auto m = other(p, *kind);
        ASSERT_TRUE(m->add());
        line(*m, QStringLiteral("房租收入"), QStringLiteral("现金"), "10");
        for (const Case& c : cases) {
            SCOPED_TRACE(kind->caption.toStdString() + ": " + c.name);
            // A fresh copy for each case, so each refusal comes from its one change alone.
            finance::OtherMoneyDoc d = m->doc();
            c.change(d);
            const finance::WriteOutcome o = finance::OtherMoneyService(dm(), *kind).save(d);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, QString::fromUtf16(kind == &finance::incomeKind() ? c.income : c.expense));
        }
    }
    // Only the seeded header remains, so no refused save wrote a row.
    EXPECT_EQ(headers(), 1);
}

TEST_P(OtherMoneyTest, LinesAreCheckedBeforeTheyAreKept) {
    ScriptPrompter p;
    auto m = other(p, finance::expenseKind());
    ASSERT_TRUE(m->add());
    // Saving with no line at all is refused with the expense wording.
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,请录入支出明细!"));
    // A new line left without an item is dropped silently.
    ASSERT_TRUE(m->appendLine());
    m->setLineValue(0, MoneyField::memo, QStringLiteral("草稿"));
    // leaveLines drops the line that holds only a summary, leaving none.
    m->leaveLines();
    EXPECT_EQ(m->lineCount(), 0);
    // An item without a method: the line cannot be left, nor a new one started.
    ASSERT_TRUE(m->appendLine());
    m->setLineValue(0, MoneyField::fkxm, QStringLiteral("水电费"));
    p.clear();
    // With an item but no method, the line is kept and the refusal for the missing method is
    // shown.
    m->leaveLines();
    EXPECT_EQ(p.last(), QStringLiteral("对不起,付款方式不能为空!"));
    EXPECT_FALSE(m->appendLine());
    EXPECT_EQ(m->lineCount(), 1);
    m->setLineValue(0, MoneyField::fkfs, QStringLiteral("现金"));
    // A zero amount blocks a new line too; a non-zero amount, even a negative one as here, lets it
    // through.
    EXPECT_FALSE(m->appendLine());
    EXPECT_EQ(p.last(), QStringLiteral("请录入支出金额!"));
    m->setLineValue(0, MoneyField::fkje, QVariant::fromValue(D("-20")));
    ASSERT_TRUE(m->appendLine());
    EXPECT_EQ(m->lineCount(), 2);
    // The header's refusal comes before the line being entered is checked.
    m->setLineValue(1, MoneyField::fkxm, QStringLiteral("水电费"));
    m->setBillNo(QString());
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,支出单号不能为空!"));
    m->setBillNo(QStringLiteral("QZ-1"));
    // With the number set, save reaches the unfinished second line and refuses it for its missing
    // method.
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,付款方式不能为空!"));
    // "删除行" asks first.
    EXPECT_FALSE(m->deleteLine(1));
    EXPECT_EQ(p.questions.last(), QStringLiteral("是否删除当前行"));
    p.answers = {true};
    ASSERT_TRUE(m->deleteLine(1));
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    // Only the kept −20 line counts toward the total.
    EXPECT_EQ(m->doc().zje, D("-20"));
    EXPECT_EQ(headers(), 1);
}

TEST_P(OtherMoneyTest, DeletingFromTheFormAndFromTheLists) {
    ScriptPrompter p;
    std::vector<qint64> ids;
    QStringList numbers;
    // Income, expense and income again, each with two lines: three headers and six detail rows.
    for (const finance::OtherMoneyKind* kind : {&finance::incomeKind(), &finance::expenseKind(), &finance::incomeKind()}) {
        auto m = other(p, *kind);
        ASSERT_TRUE(m->add());
        line(*m, QStringLiteral("房租收入"), QStringLiteral("现金"), "5");
        line(*m, QStringLiteral("利息收入"), QStringLiteral("现金"), "6");
        ASSERT_TRUE(m->save()) << p.last().toStdString();
        ids.push_back(m->header().AutoID);
        numbers << m->header().BillNo;
    }
    auto m = other(p);
    ASSERT_TRUE(m->loadBill(TRecordId(ids[0])));
    // SysCreate = 1 marks a system-made document, which the form refuses to delete even after the
    // confirmation is answered yes.
    dm().exec(QStringLiteral("UPDATE tQTSZMaster SET SysCreate = 1 WHERE AutoID = ?"), {ids[0]});
    p.answers = {true};
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,此收款单为系统自动生成,不能删除!"));
    // A list's delete: one system-made document stops them all, and is named.
    EXPECT_EQ(finance::refuseOtherMoneyListDelete(dm(), {ids[1], ids[0]}), QStringLiteral("单据(") + numbers[0] + QStringLiteral(")为系统自动生成,不能删除!"));
    // The whole batch is refused: the expense document in it stays, as the unchanged counts of 3
    // headers and 6 lines show.
    EXPECT_FALSE(finance::removeOtherMoney(dm(), {ids[1], ids[0]}).ok);
    EXPECT_EQ(headers(), 3);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZDetail")).toInt(), 6);

    // ids[1], given twice, is deleted once. Two documents with two lines each go, leaving 1 header
    // and 2 lines.
    const finance::WriteOutcome gone = finance::removeOtherMoney(dm(), {ids[1], ids[2], ids[1]});
    ASSERT_TRUE(gone.ok) << gone.message.toStdString();
    EXPECT_EQ(gone.message, QStringLiteral("删除记录成功!"));
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZDetail")).toInt(), 2);

    // Once SysCreate is cleared, the form's delete goes through.
    dm().exec(QStringLiteral("UPDATE tQTSZMaster SET SysCreate = 0 WHERE AutoID = ?"), {ids[0]});
    p.answers = {true};
    ASSERT_TRUE(m->remove()) << p.last().toStdString();
    EXPECT_EQ(p.last(), QStringLiteral("删除成功!"));
    EXPECT_FALSE(m->hasDocument()) << "the last document of the kind is shown: there is none";
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZDetail")).toInt(), 0);
}

LNJXC_DB_SUITE(OtherMoneyTest);

}  // namespace
