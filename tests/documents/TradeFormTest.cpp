// The trade documents' forms on screen: each kind's captions and boxes, the
// customer's contact box of the issues, the main window's actions, and a
// printed wholesale issue.
#include "DocFixture.h"
#include "FormChecks.h"
#include "FormHelpers.h"

#include "shell/MainActions.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "frameworks/Tfm_BaseForm.h"
#include "shell/Tfm_Main.h"
#include "shell/Tfm_Navigate.h"
#include "documents/DocumentForms.h"
#include "documents/LineGrid.h"
#include "documents/StockDocumentForm.h"
#include "documents/TradeKinds.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Refer.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

// The picker answers with this partner.
void choose(ScriptedPicker& picker, qint64 id, const QString& name) {
    auto cols = std::make_shared<const Columns>(QStringList{QStringLiteral("AutoID"), QStringLiteral("name")});
    picker.row = Row(cols, {id, name});
    picker.result = TModalResult::Ok;
}

// Parameterised database fixture for the trade document forms. Every form a test opens is kept in
// forms_ and deleted in TearDown, so windows do not outlive the test.
class TradeFormTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // Forms are registered before anything opens one; openDocument and the main window's
        // actions depend on this registration.
        registerDocumentForms();
        KeyNavigator::install();  // Enter and the arrows between controls, as the program runs
        QStringList rights;
        // Logs in with the receipt rights of every document kind, so no form or action in these
        // tests is switched off for lack of a right.
        for (const DocumentKind* k : documentKinds()) rights << receiptRights(k->rightsPrefix);
        login(rights);
        // The dealer's address, contact, phone and mobile are joined with commas into the contact
        // text the tests expect, "杭州市解放路1号,李经理,0571-1234567,13900001111".
        dealer = addPartner(QStringLiteral("U004"), QStringLiteral("城东经销商"), QStringLiteral("经销商"));
        dm().exec(QStringLiteral("UPDATE tUnit SET address = ?, contact = ?, phone = ?, mobile = ? WHERE AutoID = ?"),
                  {QStringLiteral("杭州市解放路1号"), QStringLiteral("李经理"), QStringLiteral("0571-1234567"), QStringLiteral("13900001111"), dealer});
        // The pfj prices (20 and 42.5) are what the wholesale issue prices its lines at: 3 × 20 =
        // 60 plus 1.5 × 42.5 = 63.75 gives the printed total 123.75.
        dm().exec(QStringLiteral("UPDATE tProduct SET pfj = ?, lsj = ? WHERE AutoID = ?"), {D("20").toVariant(), D("25").toVariant(), g1});
        dm().exec(QStringLiteral("UPDATE tProduct SET pfj = ?, lsj = ? WHERE AutoID = ?"), {D("42.5").toVariant(), D("48").toVariant(), g2});
    }
    void TearDown() override {
        // Clears the report hooks so one test's chooser and preview lambdas cannot reach the next
        // test.
        reports::ReportFlows::setHooks({});
        // QPointer goes null once its widget is deleted, so forms that were already destroyed, or
        // tracked twice, end up as a harmless delete of nullptr.
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        DocTest::TearDown();
    }

    // Yields null if openDocument returns nothing or a widget that is not a TStockDocumentForm.
    // Only non-null forms are tracked, and callers assert on the result.
    TStockDocumentForm* open(TBillType kind, TOpenMode mode, TRecordId id = {}) {
        auto* f = qobject_cast<TStockDocumentForm*>(openDocument(ctx(), kind, mode, id, nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }
    static QString labelText(TStockDocumentForm* f, QWidget* editor) {
        QLabel* l = f->labelOf(editor);
        // An editor with no caption, or with a caption hidden on the form, gives an empty string,
        // so hidden captions compare as empty in the joined label list.
        return l && l->isVisibleTo(f) ? l->text() : QString();
    }
    static void shoot(QWidget* w, const QString& name) {
        // Screenshots are taken only when LNJXC_SHOTS names a folder. The folder is created if
        // needed and each grab is saved as <name>.png.
        const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    ScriptedNotifier notes;
    ScriptedPicker picker;
    std::vector<QPointer<QWidget>> forms_;
    // Holds the AutoID of the 经销商 partner added in SetUp.
    qint64 dealer = 0;
};

// For each trade kind, checks the form's names, its six captions in a fixed order, the contact
// box, the bill number prefix and the partner picker. The contact box is expected only on the two
// issues, PF and LS.
TEST_P(TradeFormTest, EachKindsFormShowsItsOwnCaptions) {
    const struct {
        TBillType kind;
        const char* objectName;
        const char16_t* title;
        const char16_t* labels;  // number, store, partner, pay method, paid, open amount
        bool contact;
    } cases[] = {
        {TBillType::btCT, "fm_CGTHEdit", u"采购退货单", u"退货单号：|出库仓库：|供 应 商：|收款方式：|收款金额：|转入结存款金额：", false},
        {TBillType::btPF, "fm_XSGLEdit", u"批发出库单", u"批发单号：|出库仓库：|客户名称：|收款方式：|收款金额：|未收金额：", true},
        {TBillType::btPT, "fm_XSTHEdit", u"批发退货单", u"退货单号：|入库仓库：|客户名称：|付款方式：|付款金额：|转入结存款金额：", false},
        {TBillType::btLS, "fm_LSGLEdit", u"零售出库单", u"零售单号：|出库仓库：|客户名称：|收款方式：|收款金额：|未收金额：", true},
        {TBillType::btLT, "fm_LSTHEdit", u"零售退货单", u"退货单号：|入库仓库：|客户名称：|付款方式：|付款金额：|转入结存款金额：", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objectName);
        TStockDocumentForm* f = open(c.kind, TOpenMode::Add);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), QLatin1String(c.objectName));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf16(c.title));
        EXPECT_EQ(f->ModuleCaption, QString::fromUtf16(c.title));
        EXPECT_EQ(f->ReportKey, QLatin1String(c.objectName));
        EXPECT_EQ(f->RightsPrefix, f->kind().rightsPrefix);
        // Order matches the labels column: number, store, partner, pay method, paid and open
        // amount, joined with '|'.
        const QStringList labels{labelText(f, f->edt_BillNo),   labelText(f, f->edt_StoreName), labelText(f, f->edt_Unit),
                                 labelText(f, f->cmb_FKFS),     labelText(f, f->edt_fkje),      labelText(f, f->edt_wfje)};
        EXPECT_EQ(labels.join(u'|'), QString::fromUtf16(c.labels));
        EXPECT_EQ(f->edt_SHXX->isVisibleTo(f), c.contact);
        if (c.contact) {
            EXPECT_EQ(labelText(f, f->edt_SHXX), QStringLiteral("联系信息："));
        }
        // The item use combo exists on every kind but must not be shown.
        EXPECT_FALSE(f->cmb_LY->isVisibleTo(f)) << "the item use stays hidden";
        // Every visible editor has to carry a caption; any editor left without one is listed by
        // name.
        EXPECT_EQ(unlabelledEditors(f), QStringList());
        EXPECT_EQ(f->edt_BillNo->text().left(2), billPrefix(c.kind));
        // The partner box offers the kind's partners.
        choose(picker, dealer, QStringLiteral("城东经销商"));
        // The scripted picker answers Ok with the dealer. The test checks that the unit list was
        // opened, that it was filtered to this kind's partnerTypes, and that the header's UnitID
        // took the chosen id.
        f->edt_Unit->pick();
        EXPECT_EQ(picker.opened.last(), QStringLiteral("fm_Units"));
        EXPECT_EQ(picker.filters.back().types, f->kind().partnerTypes);
        EXPECT_EQ(f->model().header().bill.UnitID, dealer);
        shoot(f, QLatin1String(c.objectName) + QStringLiteral("-add"));
        f->close();
    }
}

TEST_P(TradeFormTest, ContactBoxOfTheWholesaleIssue) {
    TStockDocumentForm* f = open(TBillType::btPF, TOpenMode::Add);
    ASSERT_NE(f, nullptr);
    // The window has to be active so that the focus moves and key clicks below reach its editors.
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    const QString text = QStringLiteral("杭州市解放路1号,李经理,0571-1234567,13900001111");
    // An input method commit inserts text the way typed Chinese arrives, which plain key clicks
    // cannot produce.
    auto commit = [](QWidget* w, const QString& t) {
        QInputMethodEvent e;
        e.setCommitString(t);
        QApplication::sendEvent(w, &e);
    };
    // The customer typed into its box fills the contact box; Enter walks on into it.
    f->model().setStore(TRecordId(store), QStringLiteral("一号仓库"));
    f->edt_Unit->setFocus();
    // Typing part of the name and pressing Return resolves the customer to the dealer, fills the
    // contact box from the catalogue and moves focus into that box.
    commit(f->edt_Unit, QStringLiteral("城东"));
    QTest::keyClick(f->edt_Unit, Qt::Key_Return);
    EXPECT_EQ(f->model().header().bill.UnitID, dealer);
    EXPECT_EQ(f->edt_SHXX->text(), text);
    EXPECT_EQ(QApplication::focusWidget(), f->edt_SHXX) << "the contact box follows the customer";
    // Typed over, then the customer chosen again through the button: replaced.
    f->edt_SHXX->selectAll();
    commit(f->edt_SHXX, QStringLiteral("送货到仓库后门"));
    EXPECT_EQ(f->model().header().bill.SHXX, QStringLiteral("送货到仓库后门"));
    choose(picker, dealer, QStringLiteral("城东经销商"));
    // Choosing the customer again through the button overwrites the typed contact with the
    // catalogue text once more.
    f->edt_Unit->pick();
    EXPECT_EQ(f->edt_SHXX->text(), text);
    f->edt_SHXX->selectAll();
    // Typed over a second time, so the stored value differs from the catalogue and the checks
    // after saving can tell the two apart.
    commit(f->edt_SHXX, QStringLiteral("送货到仓库后门"));
    // One line, g1 with quantity 2, is added before saving.
    ASSERT_TRUE(f->model().chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(f->model().setLineValue(0, LineField::sl, QVariant::fromValue(D("2"))));
    shoot(f, QStringLiteral("fm_XSGLEdit-contact"));
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    // After a successful save the form is in view mode and the contact box is read-only.
    EXPECT_TRUE(f->edt_SHXX->isReadOnly()) << "view mode";
    // The catalogue changes; editing and cancelling show the stored text.
    dm().exec(QStringLiteral("UPDATE tUnit SET contact = '王经理' WHERE AutoID = ?"), {dealer});
    f->act_Edit->trigger();
    EXPECT_FALSE(f->edt_SHXX->isReadOnly());
    EXPECT_EQ(f->edt_SHXX->text(), QStringLiteral("送货到仓库后门"));
    f->act_Cancel->trigger();
    f->act_First->trigger();
    EXPECT_EQ(f->edt_SHXX->text(), QStringLiteral("送货到仓库后门"));
}

// Each main window action opens its own trade form in Add mode. The desktop's 批发出库 entry opens a
// window, and rights decide which actions are enabled.
TEST_P(TradeFormTest, MainWindowAndDesktopOpenTheTradeForms) {
    Tfm_Main main(ctx());
    main.resize(1280, 800);
    main.show();
    const struct {
        const char* action;
        const char* form;
    } cases[] = {{"act_CGGL", "fm_CGGLEdit"}, {"act_JHTH", "fm_CGTHEdit"}, {"act_LSGL", "fm_LSGLEdit"},
                 {"act_LSTH", "fm_LSTHEdit"}, {"act_XSGL", "fm_XSGLEdit"}, {"act_XSTH", "fm_XSTHEdit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* a = main.action(QLatin1String(c.action));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        main.execute(QLatin1String(c.action));
        TStockDocumentForm* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TStockDocumentForm*>(w); d && d->objectName() == QLatin1String(c.form) && d->isVisible()) f = d;
        ASSERT_NE(f, nullptr);
        forms_.emplace_back(f);
        EXPECT_EQ(f->model().mode(), TOpenMode::Add);
        f->close();
    }
    // The desktop's 批发出库 opens the wholesale issue; without the right the action is off.
    auto* nav = qobject_cast<Tfm_Navigate*>(ctx().shell.findChild(desktopChildName()));
    ASSERT_NE(nav, nullptr);
    nav->showPage(QStringLiteral("XS"));
    // The count of top-level windows before the click; the entry has to add at least one window.
    const int before = int(QApplication::topLevelWidgets().size());
    ASSERT_TRUE(nav->clickEntry(QStringLiteral("批发出库")));
    EXPECT_GT(int(QApplication::topLevelWidgets().size()), before);
    // Tracks every stock document form now open so TearDown deletes it. Duplicates with forms
    // already tracked do no harm because of the QPointer.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TStockDocumentForm*>(w)) forms_.emplace_back(w);
    // With only the rights of prefix 0401, applyRights has to leave act_CGGL enabled and switch
    // act_XSGL off.
    login(receiptRights(QStringLiteral("0401")));
    main.applyRights();
    EXPECT_FALSE(main.action(QStringLiteral("act_XSGL"))->isEnabled());
    EXPECT_TRUE(main.action(QStringLiteral("act_CGGL"))->isEnabled());
}

TEST_P(TradeFormTest, PrintedWholesaleIssueAsPdf) {
    std::vector<reports::ReportDocument> printed;
    reports::ReportFlows::Hooks h;
    // The chooser always answers 2. The preview hook stores the rendered document in printed
    // instead of showing a window.
    h.chooser = [](reports::Tfm_ReportGL&) { return 2; };
    h.preview = [&printed](reports::ReportPreview& p) { printed.push_back(p.document()); };
    reports::ReportFlows::setHooks(h);
    // A purchase receipt stocks the store with 10 of g1 and 4 of g2 before the wholesale issue
    // takes 3 and 1.5.
    post(TBillType::btCG, store, {{g1, D("10"), D("12.5")}, {g2, D("4"), D("30")}});

    ScriptPrompter p;
    // Answers yes to the one question the prompter is expected to ask.
    p.answers = {true};
    auto m = model(p, nullptr, wholesaleIssue());
    ASSERT_TRUE(m->add());
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    m->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
    m->setHandler(QStringLiteral("王五"));
    m->setMemo(QStringLiteral("月底结清"));
    m->setPayMethod(QStringLiteral("现金"));
    m->setPaid(D("50"));
    for (const auto& [goods, sl] : {std::pair{g1, "3"}, std::pair{g2, "1.5"}}) {
        ASSERT_TRUE(m->chooseGoods(-1, TRecordId(goods), GoodsFrom::Picker));
        ASSERT_TRUE(m->setLineValue(m->currentLine(), LineField::sl, QVariant::fromValue(D(sl))));
    }
    ASSERT_TRUE(m->save());
    // On failure the prompter's last message is printed with the assertion.
    ASSERT_TRUE(m->approve()) << p.last().toStdString();
    const QString billNo = m->header().bill.BillNo;

    TStockDocumentForm* f = open(TBillType::btPF, TOpenMode::View, m->billId());
    ASSERT_NE(f, nullptr);
    // The report button has to send exactly one document to the preview hook. If it does not, the
    // info notes are shown.
    f->btn_Report->click();
    ASSERT_EQ(printed.size(), 1u) << notes.infos.join(u'|').toStdString();
    const reports::ReportDocument& doc = printed.front();
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageTexts(i);
    const QString all = pages.join(u'\n');
    // The expected amounts come from the pfj prices: 63.75 is the g2 line (1.5 × 42.5), and 123.75
    // is 60 + 63.75.
    for (const QString& expected : {QStringLiteral("批发出库单"), billNo, QStringLiteral("城东经销商"), QStringLiteral("出库仓库"),
                                    QStringLiteral("杭州市解放路1号,李经理,0571-1234567,13900001111"), QStringLiteral("月底结清"),
                                    QStringLiteral("十字螺丝刀"), QStringLiteral("活动扳手"), QStringLiteral("63.75"), QStringLiteral("123.75"),
                                    QStringLiteral("收款方式"), QStringLiteral("现金")})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << " in\n" << all.toStdString();
    // Cost price must not appear anywhere in the built-in layout's text.
    EXPECT_FALSE(all.contains(QStringLiteral("成本价"))) << "the cost is offered to templates, not printed by the built-in one";

    const QString pdf = home->path(QStringLiteral("wholesale.pdf"));
    ASSERT_TRUE(doc.writePdf(pdf));
    keepForViewing(pdf, QStringLiteral("wholesale.pdf"));
    const std::optional<QString> pdfText = test::pdfText(pdf);
    // Without pdftotext the PDF is still written and kept, and only the read-back checks are
    // skipped.
    if (!pdfText) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read back";
    // 20.00 is g1's wholesale price written with two decimals.
    for (const QString& expected : {QStringLiteral("批发出库单"), billNo, QStringLiteral("客户名称"), QStringLiteral("城东经销商"),
                                    QStringLiteral("李经理"), QStringLiteral("G001"), QStringLiteral("20.00"), QStringLiteral("123.75")})
        EXPECT_TRUE(pdfText->contains(expected)) << expected.toStdString() << " in\n" << pdfText->toStdString();
}

LNJXC_DB_SUITE(TradeFormTest);

}  // namespace
