// The document entry form without its widgets: save checks, line rules,
// approval, rights and state refusals, concurrent operators, browsing, the
// report data, and a kind declared as a description with rules of its own.
#include "DocFixture.h"

#include "documents/DocumentReport.h"
#include "documents/DocumentTexts.h"

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

// The refusal text a save gets when another operator saved the same document after this model's
// copy was loaded; compared whole against the prompter's last notice.
const QString kModified = QStringLiteral("对不起,本单据已被其他操作员修改过,不能保存!\r\r若要编辑,请单击\"取消\"按钮后重新\"编辑\"");

// Unwraps a Decimal held in a QVariant, as the report data sets return their values.
Decimal dec(const QVariant& v) { return v.value<Decimal>(); }

class DocumentModelTest : public DocTest {
protected:
    // A saved (unapproved) receipt of g1 10 @ 12.5; returns its id.
    qint64 savedReceipt(ScriptPrompter& p) {
        // Saves with EXPECT rather than ASSERT so the function can still return a value, and
        // streams every notice so a failed save shows its reason.
        auto m = model(p);
        enter(*m, {{g1, "10", "12.5"}});
        EXPECT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
        return m->billId().value();
    }
    // The column name is spliced into the statement text while the id is bound, so only literal
    // column names from the tests themselves are passed here.
    QString headerText(qint64 id, const char* column) {
        return dm().scalar(QStringLiteral("SELECT %1 FROM tRKMaster WHERE AutoID = ?").arg(QLatin1String(column)), {id}).toString();
    }
};

TEST_P(DocumentModelTest, SaveRefusesInThePartsOrderAndWritesNothing) {
    // Each case starts from a complete entry, breaks one part, and expects the save to fail with
    // that part's message, nothing written and the form still in Add mode.
    struct Case {
        const char* name;
        std::function<void(DocumentModel&)> breakIt;
        const char16_t* message;
        // False for the cases that need a document with no posted line, where enter() is given no
        // lines.
        bool withLines = true;
    };
    // The order of the cases follows the order of the checks; "number before store" breaks both
    // the number and the store and expects the number's message, so the number is checked before
    // the store.
    const Case cases[] = {
        {"empty number", [](DocumentModel& m) { m.setBillNo(QStringLiteral("  ")); }, u"对不起,采购单号不能为空!"},
        {"number before store", [](DocumentModel& m) { m.setBillNo({}); m.setStore(TRecordId(), {}); }, u"对不起,采购单号不能为空!"},
        {"no date", [](DocumentModel& m) { m.setDate(QDate()); }, u"对不起,单据日期不能为空!"},
        {"store cleared", [](DocumentModel& m) { m.setStore(TRecordId(), {}); }, u"对不起,仓库不能为空!"},
        {"no supplier", [](DocumentModel& m) { m.setPartner(TRecordId(), {}); }, u"对不起,供应商不能为空!"},
        {"paid without method", [](DocumentModel& m) { m.setPaid(Decimal::fromString(QStringLiteral("10"))); }, u"有付款金额时,必须选择付款方式!"},
        {"no lines", [](DocumentModel&) {}, u"对不起,请录入采购物品明细!", false},
        {"only an empty new line", [](DocumentModel& m) { m.appendLine(); }, u"对不起,请录入采购物品明细!", false},
        {"line without quantity", [](DocumentModel& m) { m.setLineValue(0, LineField::sl, QVariant::fromValue(Decimal())); }, u"请录入数量!"},
    };
    for (const Case& c : cases) {
        ScriptPrompter p;
        auto m = model(p);
        // One line of g1, 2 @ 3, so the line checks pass unless the case breaks them.
        if (c.withLines) enter(*m, {{g1, "2", "3"}});
        else enter(*m, {});
        c.breakIt(*m);
        // Cleared so that last() is the save's own message and not one left from entering.
        p.notices.clear();
        EXPECT_FALSE(m->save()) << c.name;
        EXPECT_EQ(p.last(), QString::fromUtf16(c.message)) << c.name;
        // A refused save leaves the model in Add mode, so the operator's entries are not lost.
        EXPECT_EQ(m->mode(), TOpenMode::Add) << c.name << ": the entries stay";
        EXPECT_EQ(countHeaders(), 0) << c.name;
    }
}

TEST_P(DocumentModelTest, LineRules) {
    ScriptPrompter p;
    // Posts a purchase of 7 of g1 into the store so that a stock read can be told apart from no
    // read (7 against zero).
    post(TBillType::btCG, store, {{g1, D("7"), D("10")}});
    auto m = model(p);
    ASSERT_TRUE(m->add());
    // Goods before the store: no current stock is read.
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    EXPECT_EQ(m->line(0).CurKC, Decimal());
    EXPECT_EQ(m->line(0).Code, QStringLiteral("G001"));
    EXPECT_EQ(m->line(0).bill.dj, D("12.5")) << "the latest purchase price is proposed";
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    EXPECT_EQ(m->line(0).CurKC, Decimal()) << "choosing the store refreshes no line";
    ASSERT_TRUE(m->chooseGoods(0, TRecordId(g1), GoodsFrom::TypedCode));
    EXPECT_EQ(m->line(0).CurKC, D("7"));
    // Stock is kept per goods, store and condition; nothing of g1 was posted as damaged, so the
    // stock read falls back to zero.
    ASSERT_TRUE(m->setLineValue(0, LineField::status, statusDamaged()));
    EXPECT_EQ(m->line(0).CurKC, Decimal()) << "another condition, another stock key";
    // je = sl × dj, exact to four places.
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("3.1415"))));
    ASSERT_TRUE(m->setLineValue(0, LineField::dj, QVariant::fromValue(D("12.3456"))));
    // 3.1415 × 12.3456 = 38.7837024, which is 38.7837 at four places.
    EXPECT_EQ(m->line(0).bill.je, D("38.7837"));
    // An amount beyond what the columns hold is refused; the line keeps its values.
    EXPECT_FALSE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("99999999999999"))));
    EXPECT_EQ(p.last(), text(Text::ValueOutOfRange));
    EXPECT_EQ(m->line(0).bill.sl, D("3.1415"));
    EXPECT_EQ(m->line(0).bill.je, D("38.7837"));
    // A quantity of 0 cannot be posted; a negative one can.
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(Decimal())));
    EXPECT_FALSE(m->appendLine());
    EXPECT_EQ(p.last(), QStringLiteral("请录入数量!"));
    // A negative quantity is accepted, after which appending works.
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("-3"))));
    EXPECT_EQ(m->lineState(), DocumentModel::LineState::Insert) << "the first line is still being entered";
    ASSERT_TRUE(m->appendLine());
    EXPECT_EQ(m->lineState(), DocumentModel::LineState::Insert);
    EXPECT_EQ(m->currentLine(), 1);
    EXPECT_EQ(m->lineCount(), 2);
    EXPECT_EQ(m->line(1).bill.status, statusSound());
    // A line appended and left unfilled goes away; one with something typed but no goods is refused.
    ASSERT_TRUE(m->moveToLine(0));
    EXPECT_EQ(m->lineCount(), 1);
    EXPECT_EQ(m->lineState(), DocumentModel::LineState::Browse);
    ASSERT_TRUE(m->setLineValue(0, LineField::memo, QStringLiteral("改")));
    EXPECT_EQ(m->lineState(), DocumentModel::LineState::Edit) << "a posted line is edited in place";
    ASSERT_TRUE(m->appendLine());
    ASSERT_TRUE(m->setLineValue(1, LineField::memo, QStringLiteral("备注")));
    p.notices.clear();
    EXPECT_FALSE(m->moveToLine(0));
    EXPECT_EQ(p.last(), QStringLiteral("对不起,物品编码不能为空!"));
    // Leaving the grid drops a line without goods and keeps one with goods.
    m->leaveLines();
    EXPECT_EQ(m->lineCount(), 1);
    // Deleting a line asks; No keeps it.
    p.answers = {false};
    EXPECT_FALSE(m->deleteLine(0));
    EXPECT_EQ(p.questions.last(), QStringLiteral("是否删除当前行"));
    EXPECT_EQ(m->lineCount(), 1);
    // Nothing changes in view mode.
    m->cancel();
    EXPECT_FALSE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
    EXPECT_FALSE(m->appendLine());
}

TEST_P(DocumentModelTest, ReceiptSavedApprovedUnapprovedEditedDeleted) {
    ScriptPrompter p;
    auto m = model(p);
    // Three lines: 10 × 12.5 = 125, 2.5 × 30.1234 = 75.3085 and 5 × 14 = 70, so the total is
    // 270.3085 over a quantity of 17.5.
    enter(*m, {{g1, "10", "12.5"}, {g2, "2.5", "30.1234"}, {g1, "5", "14"}});
    m->setHandler(QStringLiteral("王五"));
    // With a discount of 0.3085, wfje below is 270.3085 − 0.3085 = 270.
    m->setDiscount(D("0.3085"));
    ASSERT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("保存成功!")});
    EXPECT_EQ(m->mode(), TOpenMode::View);
    const qint64 id = m->billId().value();
    EXPECT_EQ(m->header().bill.zje, D("270.3085"));
    EXPECT_EQ(m->header().bill.zsl, D("17.5"));
    EXPECT_EQ(m->header().bill.wfje, D("270"));
    EXPECT_EQ(m->lineCount(), 3);
    EXPECT_EQ(m->line(1).bill.dj, D("30.1234"));
    // The proposed number starts with the kind's prefix.
    EXPECT_TRUE(m->header().bill.BillNo.startsWith(QStringLiteral("CG")));

    // Approval asks, runs the stock procedure and stamps the approver.
    p.clear();
    p.answers = {true};
    ASSERT_TRUE(m->approve());
    EXPECT_EQ(p.questions, QStringList{QStringLiteral("请确认是否审核当前单据")});
    EXPECT_EQ(p.last(), QStringLiteral("审核成功!"));
    EXPECT_TRUE(m->approved());
    EXPECT_EQ(m->header().SHName, QStringLiteral("测试员"));
    // g1 holds 10 @ 12.5 plus 5 @ 14: 15 units worth 125 + 70 = 195, so 195 / 15 = 13; g2 holds
    // the single line of 2.5 worth 75.3085.
    const Bal b1 = balance(store, g1), b2 = balance(store, g2);
    EXPECT_EQ(b1.sl, D("15"));
    EXPECT_EQ(b1.je, D("195"));
    EXPECT_EQ(b1.dj, D("13")) << "the moving average of 10 @ 12.5 and 5 @ 14";
    EXPECT_EQ(b2.sl, D("2.5"));
    EXPECT_EQ(b2.je, D("75.3085"));

    // An approved document is neither edited nor deleted.
    p.clear();
    EXPECT_FALSE(m->edit());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,该单据已审核,不能编辑!"));
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,该单据已审核,不能删除!"));

    // Un-approval always asks and takes the stock back.
    p.clear();
    p.answers = {true};
    ASSERT_TRUE(m->unapprove());
    EXPECT_EQ(p.questions, QStringList{QStringLiteral("请确认是否弃审当前单据")});
    EXPECT_EQ(p.last(), QStringLiteral("弃审成功!"));
    EXPECT_FALSE(m->approved());
    // After un-approval g1's stock is back to zero, so both of its lines were taken back.
    EXPECT_EQ(balance(store, g1).sl, Decimal());

    // Edited: one quantity changed, saved again under the same number.
    const QString billNo = m->header().bill.BillNo;
    ASSERT_TRUE(m->edit());
    ASSERT_TRUE(m->setLineValue(2, LineField::sl, QVariant::fromValue(D("6"))));
    ASSERT_TRUE(m->save());
    EXPECT_EQ(m->header().bill.BillNo, billNo);
    EXPECT_EQ(m->header().bill.zsl, D("18.5"));
    EXPECT_EQ(m->lineCount(), 3);

    // Deleted after the question; the kind's last document (none) is shown.
    p.clear();
    p.answers = {true};
    ASSERT_TRUE(m->remove());
    EXPECT_EQ(p.questions, QStringList{QStringLiteral("请确认是否删除当前单据")});
    EXPECT_EQ(p.last(), QStringLiteral("删除成功!"));
    EXPECT_FALSE(m->hasDocument());
    EXPECT_EQ(countHeaders(), 0);
    // The details are looked up by number, because the header row is already gone.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {billNo}).toInt(), 0);
    // The service that approval and removal use reports the id as gone as well.
    EXPECT_FALSE(DocumentService(dm()).state(id).exists);
}

TEST_P(DocumentModelTest, AutomaticApproval) {
    {
        // The second argument to login is what makes a plain save also approve, with no question
        // asked and only the approval's notice shown.
        login(receiptRights(), {1});
        ScriptPrompter p;
        auto m = model(p);
        enter(*m, {{g1, "4", "5"}});
        ASSERT_TRUE(m->save());
        EXPECT_EQ(p.notices, QStringList{QStringLiteral("审核成功!")}) << "no 保存成功!, no question";
        EXPECT_TRUE(p.questions.isEmpty());
        EXPECT_TRUE(m->approved());
        EXPECT_EQ(balance(store, g1).sl, D("4"));
    }
    {
        // Without the approve right the receipt is saved and stays unapproved.
        QStringList rights = receiptRights();
        // Without this right the save still succeeds; the failed approval shows only the no-right
        // notice and the document stays unapproved, in View mode.
        rights.removeAll(QStringLiteral("040109"));
        login(rights, {1});
        ScriptPrompter p;
        auto m = model(p);
        enter(*m, {{g1, "1", "5"}});
        ASSERT_TRUE(m->save());
        EXPECT_EQ(p.notices, QStringList{QStringLiteral("对不起,您无该项操作权限!")});
        EXPECT_TRUE(m->hasDocument());
        EXPECT_FALSE(m->approved());
        EXPECT_EQ(m->mode(), TOpenMode::View);
        // The approve button with the flag on approves without asking.
        login(receiptRights(), {1});
        p.clear();
        ASSERT_TRUE(m->approve());
        EXPECT_TRUE(p.questions.isEmpty());
        EXPECT_TRUE(m->approved());
    }
}

TEST_P(DocumentModelTest, EditStartsOnTheDocumentAsItIsNow) {
    ScriptPrompter p, q;
    // p is reused by both models so the first save's notices do not get in the way; q collects the
    // second connection's prompts.
    const qint64 id = savedReceipt(p);
    auto mine = model(p);
    ASSERT_TRUE(mine->loadBill(TRecordId(id)));
    // Another workstation changes the quantity after this one loaded the document.
    auto second = home->openSecondConnection(QStringLiteral("doc_other"));
    auto theirs = model(q, second.get());
    ASSERT_TRUE(theirs->loadBill(TRecordId(id)));
    ASSERT_TRUE(theirs->edit());
    ASSERT_TRUE(theirs->setLineValue(0, LineField::sl, QVariant::fromValue(D("8"))));
    ASSERT_TRUE(theirs->save());
    EXPECT_EQ(mine->line(0).bill.sl, D("10")) << "loaded before the change";
    // edit() reloads the document before editing starts, so the other operator's quantity of 8
    // replaces the 10 that was loaded.
    ASSERT_TRUE(mine->edit());
    EXPECT_EQ(mine->line(0).bill.sl, D("8")) << "reloaded when editing starts";
    // The version kept for the stale-save check is the header's UpdateTime as read when editing
    // started, not as first loaded.
    EXPECT_EQ(mine->editVersion(), headerText(id, "UpdateTime")) << "the version of the data shown";
    ASSERT_TRUE(mine->setLineValue(0, LineField::dj, QVariant::fromValue(D("11"))));
    ASSERT_TRUE(mine->save()) << p.notices.join(u'|').toStdString();
    // The single detail row shows the other operator's 8 next to this operator's price of 11, so
    // no change was lost.
    const Row r = dm().rows(QStringLiteral("SELECT sl, dj FROM tRKDetail")).first();
    EXPECT_EQ(r.decimal(QStringLiteral("sl")), D("8")) << "the other operator's change is kept";
    EXPECT_EQ(r.decimal(QStringLiteral("dj")), D("11"));
}

TEST_P(DocumentModelTest, SecondSaveOverTheSameDocumentIsRefused) {
    ScriptPrompter p, q;
    const qint64 id = savedReceipt(p);
    auto second = home->openSecondConnection(QStringLiteral("doc_other"));
    // Both models load and start editing the same version before either of them saves.
    auto a = model(p), b = model(q, second.get());
    ASSERT_TRUE(a->loadBill(TRecordId(id)));
    ASSERT_TRUE(b->loadBill(TRecordId(id)));
    ASSERT_TRUE(a->edit());
    ASSERT_TRUE(b->edit());
    a->setHandler(QStringLiteral("甲"));
    b->setHandler(QStringLiteral("乙"));
    ASSERT_TRUE(a->save());
    q.clear();
    // b still holds the version from before a's save, so its save is refused with kModified.
    EXPECT_FALSE(b->save());
    EXPECT_EQ(q.last(), kModified);
    // After the refusal b stays in Edit mode with "乙" still entered, while the database keeps a's
    // "甲".
    EXPECT_EQ(b->mode(), TOpenMode::Edit);
    EXPECT_EQ(b->header().bill.Handler, QStringLiteral("乙")) << "the entries stay";
    EXPECT_EQ(headerText(id, "Handler"), QStringLiteral("甲"));
    // Cancel and edit again: the new version is edited and saved.
    b->cancel();
    EXPECT_EQ(b->header().bill.Handler, QStringLiteral("甲"));
    ASSERT_TRUE(b->edit());
    b->setHandler(QStringLiteral("乙"));
    ASSERT_TRUE(b->save());
    EXPECT_EQ(headerText(id, "Handler"), QStringLiteral("乙"));
}

TEST_P(DocumentModelTest, RightsAndStateRefusals) {
    ScriptPrompter p;
    const qint64 id = savedReceipt(p);
    struct Case {
        const char* name;
        const char* missingRight;
        // Each operation is run on a loaded, unapproved receipt by a user who lacks just the right
        // that the case removes.
        std::function<bool(DocumentModel&)> op;
    };
    const Case cases[] = {
        {"add", "040101", [](DocumentModel& m) { return m.add(); }},
        {"edit", "040102", [](DocumentModel& m) { return m.edit(); }},
        {"delete", "040103", [](DocumentModel& m) { return m.remove(); }},
        {"approve", "040109", [](DocumentModel& m) { return m.approve(); }},
        {"unapprove", "040110", [](DocumentModel& m) { return m.unapprove(); }},
    };
    for (const Case& c : cases) {
        QStringList rights = receiptRights();
        rights.removeAll(QString::fromLatin1(c.missingRight));
        login(rights);
        ScriptPrompter q;
        // A Yes is queued so that any question asked would be answered; the check on questions
        // below shows that the right is checked first.
        q.answers = {true};
        auto m = model(q);
        ASSERT_TRUE(m->loadBill(TRecordId(id)));
        EXPECT_FALSE(c.op(*m)) << c.name;
        EXPECT_EQ(q.notices, QStringList{noRightMessage()}) << c.name;
        EXPECT_TRUE(q.questions.isEmpty()) << c.name;
        EXPECT_EQ(m->mode(), TOpenMode::View) << c.name;
    }
    login(receiptRights());
    // Nothing shown: no data.
    {
        ScriptPrompter q;
        auto m = model(q);
        // Loading an empty id succeeds but shows nothing, and every operation is then refused with
        // the no-data message.
        ASSERT_TRUE(m->loadBill(TRecordId()));
        // Pointers to the four member functions let one loop run the same check on each of them.
        for (auto op : std::initializer_list<bool (DocumentModel::*)()>{&DocumentModel::edit, &DocumentModel::remove, &DocumentModel::approve, &DocumentModel::unapprove}) {
            EXPECT_FALSE(((*m).*op)());
            EXPECT_EQ(q.last(), QStringLiteral("对不起,当前无数据!"));
        }
    }
    // Approved by another operator since it was loaded.
    ScriptPrompter q;
    // Two answers are queued, as spares for any question the calls below might ask.
    q.answers = {true, true};
    auto m = model(q);
    ASSERT_TRUE(m->loadBill(TRecordId(id)));
    // The fixture's approve and unapprove change the state in the database behind the model, which
    // still shows the state as it was loaded.
    ASSERT_TRUE(approve(id).ok);
    EXPECT_FALSE(m->edit());
    EXPECT_EQ(q.last(), QStringLiteral("对不起,该单据已审核,不能编辑!"));
    EXPECT_FALSE(m->approve());
    EXPECT_EQ(q.last(), QStringLiteral("对不起,该单据已审核,不能再审!"));
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(q.last(), QStringLiteral("对不起,该单据已审核,不能删除!"));
    ASSERT_TRUE(unapprove(id).ok);
    // The un-approval is refused because the state is read again from the database, not taken from
    // what was loaded.
    EXPECT_FALSE(m->unapprove());
    EXPECT_EQ(q.last(), QStringLiteral("对不起,该单据未审核,不能弃审!"));
    // Deleted by another operator.
    ASSERT_TRUE(DocumentService(dm()).remove(id).ok);
    for (auto op : std::initializer_list<bool (DocumentModel::*)()>{&DocumentModel::edit, &DocumentModel::remove, &DocumentModel::approve, &DocumentModel::unapprove}) {
        q.clear();
        q.answers = {true};
        EXPECT_FALSE(((*m).*op)());
        EXPECT_EQ(q.last(), QStringLiteral("对不起,当前单据不存在!"));
        EXPECT_TRUE(q.questions.isEmpty()) << "refused before any question";
    }
}

TEST_P(DocumentModelTest, NumberTakenMeanwhile) {
    ScriptPrompter p, q;
    auto a = model(p), b = model(q);
    enter(*a, {{g1, "1", "1"}});
    enter(*b, {{g2, "1", "1"}});
    // Both models are given the same proposed number, because proposing a number does not reserve
    // it.
    ASSERT_EQ(a->header().bill.BillNo, b->header().bill.BillNo) << "numbers are proposed, not reserved";
    ASSERT_TRUE(a->save());
    q.clear();
    // b's save finds the number already taken and refuses, staying in Add mode so that the number
    // can be changed.
    EXPECT_FALSE(b->save());
    EXPECT_EQ(q.last(), QStringLiteral("对不起,该单号已存在!"));
    EXPECT_EQ(b->mode(), TOpenMode::Add);
    // Replaces the end of the proposed number with a suffix that no saved document has, so the
    // second save goes through.
    b->setBillNo(a->header().bill.BillNo.left(10) + QStringLiteral("-0099"));
    ASSERT_TRUE(b->save());
    EXPECT_EQ(countHeaders(), 2);
}

TEST_P(DocumentModelTest, BrowsingStaysWithinTheKind) {
    ScriptPrompter p;
    const qint64 r1 = savedReceipt(p);
    // The receipts and the returns are saved alternately, so that stepping Next from r1 has to
    // pass over a document of another kind.
    saveDoc(TBillType::btCT, store, {{g1, D("1"), D("1")}});
    const qint64 r2 = savedReceipt(p);
    saveDoc(TBillType::btCT, store, {{g1, D("1"), D("1")}});
    p.clear();
    auto m = model(p);
    ASSERT_TRUE(m->browse(BillStep::First));
    EXPECT_EQ(m->billId().value(), r1);
    // At either end a step is refused with a notice and the current document stays.
    EXPECT_FALSE(m->browse(BillStep::Previous));
    EXPECT_EQ(p.last(), QStringLiteral("当前已是第一条记录!"));
    EXPECT_EQ(m->billId().value(), r1);
    ASSERT_TRUE(m->browse(BillStep::Next));
    EXPECT_EQ(m->billId().value(), r2) << "the purchase return between is skipped";
    EXPECT_FALSE(m->browse(BillStep::Next));
    EXPECT_EQ(p.last(), QStringLiteral("当前已是最后一条记录!"));
    ASSERT_TRUE(m->browse(BillStep::Last));
    EXPECT_EQ(m->billId().value(), r2);
    // A document of another kind is not shown by this kind's form.
    const qint64 other = dm().scalar(QStringLiteral("SELECT MAX(AutoID) FROM tRKMaster WHERE BillType = 11")).toLongLong();
    // Loading it succeeds but shows nothing, because the form keeps to its own kind.
    ASSERT_TRUE(m->loadBill(TRecordId(other)));
    EXPECT_FALSE(m->hasDocument());
    // Adding then cancelling shows the kind's last document.
    ASSERT_TRUE(m->add());
    // Cancelling an add goes back to the kind's last document, r2.
    m->cancel();
    EXPECT_EQ(m->billId().value(), r2);
}

TEST_P(DocumentModelTest, ReportDataOffersEveryNamedField) {
    ScriptPrompter p;
    auto m = model(p);
    enter(*m, {{g1, "10", "12.5"}});
    // Sets a category and a barcode on g1 that the report has to read through the line's goods.
    dm().exec(QStringLiteral("UPDATE tProduct SET spdl = '工具', sptm = '6901234567890' WHERE AutoID = ?"), {g1});
    // Choosing the goods again reads the changed product; the quantity is then set again to 10
    // before saving.
    ASSERT_TRUE(m->chooseGoods(0, TRecordId(g1), GoodsFrom::TypedCode));
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("10"))));
    m->setInvoiceNo(QStringLiteral("FP-001"));
    ASSERT_TRUE(m->save());

    const reports::ReportDataSet head = headerDataSet(*m);
    // The header data set is offered under this alias, and field references in templates are
    // written against it.
    EXPECT_EQ(head.alias(), QStringLiteral("报表字段"));
    ASSERT_EQ(head.rowCount(), 1);
    QStringList captions;
    for (const reports::ReportField& f : head.fields()) captions << f.caption;
    // Only fields that have a caption are offered, in this order; wfje has none and is left out.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("采购单号"), QStringLiteral("单据日期"), QStringLiteral("制单员"),
                                     QStringLiteral("经手人"), QStringLiteral("优惠金额"), QStringLiteral("付款方式"),
                                     QStringLiteral("付款金额"), QStringLiteral("总金额"), QStringLiteral("入库仓库"),
                                     QStringLiteral("发票号"), QStringLiteral("供应商"), QStringLiteral("总数量")}));
    EXPECT_EQ(head.value(0, head.fieldIndex(QStringLiteral("供应商"))).toString(), QStringLiteral("华南五金供应商"));
    // One line of 10 × 12.5 gives a total of 125.
    EXPECT_EQ(dec(head.value(0, head.fieldIndex(QStringLiteral("总金额")))), D("125"));
    EXPECT_EQ(head.value(0, head.fieldIndex(QStringLiteral("发票号"))).toString(), QStringLiteral("FP-001"));
    EXPECT_LT(head.fieldIndex(QStringLiteral("wfje")), 0) << "fields without a caption are not offered";

    const reports::ReportDataSet lines = lineDataSet(*m);
    EXPECT_EQ(lines.alias(), QStringLiteral("明细字段"));
    ASSERT_EQ(lines.rowCount(), 1);
    // The category and the barcode are offered to the report even though the grid hides those
    // columns.
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("物品大类"))).toString(), QStringLiteral("工具")) << "hidden columns print";
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("条码"))).toString(), QStringLiteral("6901234567890"));
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("状态"))).toString(), statusSound());
    EXPECT_EQ(dec(lines.value(0, lines.fieldIndex(QStringLiteral("金额")))), D("125"));
    // CurKC is a line field that is not offered to the report.
    EXPECT_LT(lines.fieldIndex(QStringLiteral("CurKC")), 0);

    reports::ReportEngine e;
    fillDocumentVariables(e, Session::current());
    // The unit name keeps the spaces around it as entered, while the author variable is
    // ReportAuthor() trimmed.
    EXPECT_EQ(e.variable(QStringLiteral("单位名称")).toString(), QStringLiteral(" 蓝岭五金商行 ")) << "as entered";
    EXPECT_EQ(e.variable(QStringLiteral("单位地址")).toString(), QStringLiteral("杭州市文一路8号"));
    EXPECT_EQ(e.variable(QStringLiteral("操作员")).toString(), QStringLiteral("测试员")) << "plain, not quoted";
    EXPECT_EQ(e.variable(QStringLiteral("Author")).toString(), ReportAuthor().trimmed());
}

// A kind declared from the purchase receipt's description with rules of its
// own: the same model serves it without a line of form code.
class TestReceiptRules : public DocumentRules {
public:
    QString refuseNewLine(const DocumentModel& doc) const override {
        // An empty string allows the new line; any text refuses it and is shown as the notice.
        // Here a store has to be chosen first.
        return doc.header().bill.StoreID > 0 ? QString() : QStringLiteral("请先选择仓库!");
    }
    // Counts the calls so the test can check that choosing a store calls the rule once; mutable
    // because the override is const.
    void storeChosen(DocumentModel&) const override { ++storeChoices; }
    QString refuseApproval(DocumentModel& doc) const override {
        // A memo of exactly "hold" refuses the approval with this text, and any other memo allows
        // it.
        return doc.header().bill.memo == QLatin1String("hold") ? QStringLiteral("暂不审核") : QString();
    }
    mutable int storeChoices = 0;
};

TEST_P(DocumentModelTest, KindIsADescriptionWithRules) {
    TestReceiptRules rules;
    // Starts from the purchase receipt's description and overrides the kind, the names, the rights
    // prefix, the automatic-approval row, the parts it shows, two messages and the rules.
    const DocumentKind kind = [&rules] {
        DocumentKind d = purchaseReceipt();
        d.kind = TBillType::btRK;
        d.className = QStringLiteral("Tfm_RKGLEdit");
        d.formName = QStringLiteral("fm_RKGLEdit");
        d.rightsPrefix = QStringLiteral("0604");
        d.autoApproveRow = 10;
        // Only these header parts are kept, so no supplier is required and the paid amount is not
        // stored.
        d.parts = hpSource | hpDiscount | hpTotals;
        d.noNumber = QStringLiteral("对不起,入库单号不能为空!");
        d.noLines = QStringLiteral("对不起,请录入入库物品明细!");
        d.rules = &rules;
        return d;
    }();
    // The rights are given under this kind's prefix "0604", which the description above uses.
    login(receiptRights(QStringLiteral("0604")));
    ScriptPrompter p;
    auto m = model(p, nullptr, kind);
    ASSERT_TRUE(m->add());
    EXPECT_TRUE(m->header().bill.BillNo.startsWith(QStringLiteral("RK")));
    // The rule's refusal of a new line comes before any line check of the model's own.
    EXPECT_FALSE(m->appendLine());
    EXPECT_EQ(p.last(), QStringLiteral("请先选择仓库!"));
    // Before any lines are entered the save reports the missing store, so the store is checked
    // before the lines.
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,仓库不能为空!"));
    // Choosing the store calls the rule's storeChosen once.
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    EXPECT_EQ(rules.storeChoices, 1);
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,请录入入库物品明细!"));
    // Row -1 appends the first line, now that the rule allows it.
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("3"))));
    m->setPaid(D("5"));  // a kind without payment saves nothing paid
    m->setMemo(QStringLiteral("hold"));
    // The save passes without a supplier because the parts set above leave the supplier out.
    ASSERT_TRUE(m->save()) << "no supplier needed: " << p.last().toStdString();
    const qint64 id = m->billId().value();
    // The stored type column matches the kind set in the description.
    EXPECT_EQ(headerText(id, "BillType").toInt(), 9);
    EXPECT_EQ(dm().rows(QStringLiteral("SELECT fkje FROM tRKMaster WHERE AutoID = ?"), {id}).first().decimal(QStringLiteral("fkje")), Decimal())
        << "fkje written 0";
    p.clear();
    p.answers = {true};
    // The memo "hold" makes the rule refuse, before the question and before any stock is posted.
    EXPECT_FALSE(m->approve());
    EXPECT_EQ(p.last(), QStringLiteral("暂不审核"));
    EXPECT_TRUE(p.questions.isEmpty()) << "refused before the question";
    EXPECT_EQ(balance(store, g1).sl, Decimal());
}

// The TEST_P cases above only run once this instantiates the fixture's parameterised suite.
LNJXC_DB_SUITE(DocumentModelTest);

}  // namespace
