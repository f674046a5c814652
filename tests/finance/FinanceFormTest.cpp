// The finance document forms as an operator works them: a receipt that
// settles a customer's documents, the type switch on screen, other income
// entered line by line, printing only once saved, and the shell's openers.
#include "FinanceFixture.h"
#include "FormChecks.h"
#include "FormHelpers.h"

#include "frameworks/AppContext.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "finance/FinanceForms.h"
#include "finance/FinanceLineGrid.h"
#include "finance/OtherMoneyModel.h"
#include "finance/SettlementModel.h"
#include "frameworks/ButtonEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::finance;

namespace {

class FinanceFormTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        registerFinanceForms();
    }
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        FinanceTest::TearDown();
    }

    // Opened as the main window's action opens it: by class name, in add mode.
    template <typename Form>
    Form* open(const char* className, TOpenMode mode = TOpenMode::Add, TRecordId id = {}) {
        QWidget* w = ctx().shell.OpenDocument(ctx(), QLatin1String(className), mode, id, nullptr);
        auto* f = qobject_cast<Form*>(w);
        if (f) forms_.emplace_back(f);
        return f;
    }
    static QString cell(TFinanceLineGrid* g, int row, int column) { return g->model()->cellText(row, column); }
    static bool setCell(TFinanceLineGrid* g, int row, int column, const QString& text) {
        return g->model()->setData(g->model()->index(row, column), text, Qt::EditRole);
    }
    // A picture of the form for a look, when LNJXC_SHOTS names a folder.
    static void shoot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    // The partner typed into its box and resolved as leaving the box does.
    static void typePartner(TSettlementForm* f, const QString& name) {
        f->edt_Unit->setText(name);
        f->edt_Unit->lookup();
    }
    static void typeAmount(QLineEdit* e, const QString& text) {
        QApplication::setActiveWindow(e->window());
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    ScriptedNotifier notes;
    std::vector<QPointer<QWidget>> forms_;
};

TEST_P(FinanceFormTest, ReceiptSettlesTheCustomersDocumentsOnScreen) {
    const qint64 unit = partner(QStringLiteral("K01"), QStringLiteral("城东\"五金\"店"), QStringLiteral("客户"), "300");
    trade(TBillType::btPF, unit, day0, "600");
    trade(TBillType::btLS, unit, day0.addDays(1), "800", "50", "50");

    auto* f = open<TSettlementForm>("Tfm_SKGLEdit");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("销售收款单"));
    EXPECT_EQ(f->objectName(), QStringLiteral("fm_SKGLEdit"));
    // Entered and deleted, never edited or approved.
    for (QToolButton* b : {f->btn_Edit, f->btn_SP, f->btn_QS}) EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_TRUE(f->edt_BillNo->text().startsWith(QStringLiteral("SK")));
    EXPECT_EQ(f->edt_OptName->text(), QStringLiteral("测试员"));
    EXPECT_EQ(f->cmb_Type->currentText(), QStringLiteral("销售收款"));
    EXPECT_TRUE(f->chk_usejc->isChecked());
    EXPECT_EQ(f->labelOf(f->edt_Unit)->text(), QStringLiteral("客户名称："));
    EXPECT_EQ(f->cmb_FKFS->count(), 3);  // the built-in payment methods

    typePartner(f, QStringLiteral("K01"));
    EXPECT_EQ(f->edt_Unit->text(), QStringLiteral("城东\"五金\"店"));
    EXPECT_EQ(f->edt_scjc->text(), QStringLiteral("300.00"));
    TFinanceLineGrid* g = f->gd_list();
    ASSERT_EQ(g->model()->rowCount(), 2);
    // The balance alone is spread at once; the amount spreads again.
    EXPECT_EQ(cell(g, 0, 6), QStringLiteral("300.00"));
    EXPECT_EQ(cell(g, 1, 5), QStringLiteral("700.00"));  // 800 - 50 discount - 50 paid at once
    typeAmount(f->edt_fkje, QStringLiteral("1000"));
    EXPECT_EQ(f->edt_kyje->text(), QStringLiteral("1300.00"));
    EXPECT_EQ(cell(g, 0, 6), QStringLiteral("600.00"));
    EXPECT_EQ(cell(g, 1, 6), QStringLiteral("700.00"));
    EXPECT_EQ(g->footerText(0), QStringLiteral("合计：2"));
    EXPECT_EQ(g->footerText(6), QStringLiteral("1300.00"));
    EXPECT_TRUE(f->edt_bcjc->text().isEmpty());
    // Only the share and the remark take entries.
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g->model()->flags(g->model()->index(0, 6)) & Qt::ItemIsEditable);
    ASSERT_TRUE(setCell(g, 0, 7, QStringLiteral("月结")));
    f->cmb_FKFS->setCurrentIndex(0);
    emit f->cmb_FKFS->textActivated(f->cmb_FKFS->currentText());

    // Printing waits for the save.
    f->btn_Report->defaultAction()->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据保存后才能打印!"));
    shoot(f, "receipt_entering");

    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_FALSE(f->model().entering());
    EXPECT_EQ(f->edt_bcjc->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(f->edt_fkje->isReadOnly());
    EXPECT_TRUE(f->btn_Print->isEnabled());
    EXPECT_EQ(balanceOf(unit), D("0"));
    EXPECT_EQ(cell(g, 0, 7), QStringLiteral("月结"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT fkfs FROM tSFKMaster")).toString(), QStringLiteral("现金"));
    shoot(f, "receipt_settled");

    // Deleting gives the balance back and shows the last document (none left).
    notes.answers = {true};
    f->act_Delete->trigger();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前单据"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除成功!"));
    EXPECT_EQ(balanceOf(unit), D("300"));
    EXPECT_FALSE(f->model().hasDocument());
    EXPECT_TRUE(f->edt_BillNo->text().isEmpty());
}

TEST_P(FinanceFormTest, TheTypeSwitchTurnsTheLinesOffAndOn) {
    const qint64 unit = supplierOf("0");
    trade(TBillType::btCG, unit, day0, "400");
    auto* f = open<TSettlementForm>("Tfm_FKGLEdit");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("采购付款单"));
    EXPECT_EQ(f->labelOf(f->edt_bcjc)->text(), QStringLiteral("付款后结存："));
    typePartner(f, QStringLiteral("V1"));
    ASSERT_EQ(f->gd_list()->model()->rowCount(), 1);

    f->chk_usejc->click();
    EXPECT_FALSE(f->model().doc().usejc);
    f->cmb_Type->setCurrentIndex(1);
    emit f->cmb_Type->activated(1);
    EXPECT_EQ(f->model().doc().fklx, QStringLiteral("付预付款"));
    EXPECT_EQ(f->gd_list()->model()->rowCount(), 0);
    EXPECT_FALSE(f->gd_list()->isEnabled());
    EXPECT_FALSE(f->chk_usejc->isEnabled());
    EXPECT_TRUE(f->chk_usejc->isChecked());

    // A refund typed as 200 shows as 200.00 and is stored as -200.
    f->cmb_Type->setCurrentIndex(2);
    emit f->cmb_Type->activated(2);
    typeAmount(f->edt_fkje, QStringLiteral("200"));
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(f->edt_fkje->text(), QStringLiteral("200.00"));
    EXPECT_EQ(f->edt_bcjc->text(), QStringLiteral("-200.00"));
    EXPECT_EQ(balanceOf(unit), D("-200"));

    // Back to settling in a new document: the list waits for the partner.
    f->act_Add->trigger();
    f->cmb_Type->setCurrentIndex(0);
    emit f->cmb_Type->activated(0);
    EXPECT_TRUE(f->gd_list()->isEnabled());
    EXPECT_EQ(f->gd_list()->model()->rowCount(), 0);
    f->act_Cancel->trigger();
    EXPECT_FALSE(f->model().entering());
    EXPECT_EQ(f->edt_fkje->text(), QStringLiteral("200.00"));
}

TEST_P(FinanceFormTest, OtherIncomeIsEnteredLineByLine) {
    auto* f = open<TOtherMoneyForm>("Tfm_QTSREdit");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("其他收入单"));
    EXPECT_TRUE(f->edt_BillNo->text().startsWith(QStringLiteral("QS")));
    TFinanceLineGrid* g = f->gd_list();
    ASSERT_NE(g->PM_PJ, nullptr);

    // An item without a method cannot be left.
    g->N3->trigger();
    ASSERT_EQ(g->model()->rowCount(), 1);
    ASSERT_TRUE(setCell(g, 0, 1, QStringLiteral("其他收入")));
    EXPECT_FALSE(g->model()->appendLine());
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,收款方式不能为空!"));
    ASSERT_TRUE(setCell(g, 0, 2, QStringLiteral("现金")));
    ASSERT_TRUE(setCell(g, 0, 3, QStringLiteral("1200.5")));
    g->N3->trigger();
    ASSERT_EQ(g->model()->rowCount(), 2);
    ASSERT_TRUE(setCell(g, 1, 0, QStringLiteral("押金退回")));
    ASSERT_TRUE(setCell(g, 1, 1, QStringLiteral("其他收入")));
    ASSERT_TRUE(setCell(g, 1, 2, QStringLiteral("转账")));
    ASSERT_TRUE(setCell(g, 1, 3, QStringLiteral("-50")));
    EXPECT_EQ(g->footerText(3), QStringLiteral("1150.50"));
    // The total box shows the stored total: empty until saved.
    EXPECT_TRUE(f->edt_zje->text().isEmpty());

    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(f->edt_zje->text(), QStringLiteral("1150.50"));
    EXPECT_EQ(cell(g, 0, 0), QStringLiteral("其他收入"));  // an empty summary takes the item's name
    EXPECT_EQ(cell(g, 1, 0), QStringLiteral("押金退回"));
    EXPECT_TRUE(f->btn_Print->isEnabled());
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 3)) & Qt::ItemIsEditable);
    shoot(f, "income_saved");

    // The expense form numbers its own kind.
    auto* e = open<TOtherMoneyForm>("Tfm_QTZCEdit");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("其他支出单"));
    EXPECT_TRUE(e->edt_BillNo->text().endsWith(QStringLiteral("-0001")));
    EXPECT_EQ(e->gd_list()->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("付款方式"));
    e->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,请录入支出明细!"));
    EXPECT_TRUE(e->model().entering());
}

TEST_P(FinanceFormTest, OpenedInAddModeWithoutTheRightStartsNothing) {
    login({rightCode(QStringLiteral("0701"), TRightOp::roView)});
    auto* f = open<TSettlementForm>("Tfm_SKGLEdit");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_FALSE(f->model().entering());
    EXPECT_FALSE(f->model().hasDocument());
    EXPECT_TRUE(f->act_Add->isEnabled());
}

// Receipts and payments alike: the number is never typed, templates are not
// uploaded from these forms, and a right click on 打印 opens its menu.
// Tab goes through each form's header in the order its editors stand, then
// into the lines, then to the remark below them; the form opens at the first.
TEST_P(FinanceFormTest, TabGoesThroughTheHeaderAsItStandsThenTheLinesAndTheFoot) {
    for (const char* className : {"Tfm_SKGLEdit", "Tfm_FKGLEdit", "Tfm_QTSREdit", "Tfm_QTZCEdit"}) {
        SCOPED_TRACE(className);
        auto* f = open<documents::TDocumentFormBase>(className);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        const QStringList expected = keyboard::editorsAsTheyStand(f->Panel1);
        ASSERT_FALSE(expected.isEmpty());
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(keyboard::focusName(), expected.first()) << "the form opens at its first editor";
        EXPECT_EQ(keyboard::tabbedThrough(f->Panel1).join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        QWidget* lines = f->findChild<QTableView*>(QStringLiteral("cxGrid1"));
        ASSERT_NE(lines, nullptr);
        EXPECT_TRUE(lines == QApplication::focusWidget() || lines->isAncestorOf(QApplication::focusWidget())) << "after the header come the lines, not " << keyboard::focusName().toStdString();
        // After the lines, the remark below them.
        QWidget* next = lines->nextInFocusChain();
        while (next != f && (lines->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())) next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), QStringLiteral("edt_Memo"));
        f->close();
    }
}

TEST_P(FinanceFormTest, ReceiptAndPaymentNumberUploadAndPrintMenu) {
    for (const char* className : {"Tfm_SKGLEdit", "Tfm_FKGLEdit"}) {
        SCOPED_TRACE(className);
        auto* f = open<TSettlementForm>(className);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->model().entering());
        EXPECT_FALSE(f->edt_BillNo->text().isEmpty());
        EXPECT_TRUE(f->edt_BillNo->isReadOnly()) << "adding";
        EXPECT_FALSE(f->btn_Up->isEnabled());
        f->act_Cancel->trigger();
        EXPECT_TRUE(f->edt_BillNo->isReadOnly()) << "viewing";
        EXPECT_FALSE(f->btn_Up->isEnabled());
        f->show();
        EXPECT_EQ(f->btn_Report->contextMenuPolicy(), Qt::CustomContextMenu);
        emit f->btn_Report->customContextMenuRequested(QPoint(4, 4));
        EXPECT_TRUE(f->pm_Print->isVisible()) << "the right click opened the print menu";
        f->pm_Print->hide();
    }
}

LNJXC_DB_SUITE(FinanceFormTest);

}  // namespace
