// The purchase receipt's form as an operator works it: by keyboard alone, two
// workstations on one document, edit start on fresh data, the modes on screen.
#include "DocFixture.h"
#include "FormHelpers.h"
#include "FormChecks.h"

#include "frameworks/Notifier.h"
#include "frameworks/Tfm_BaseForm.h"
#include "frameworks/Shell.h"
#include "documents/DocumentForms.h"
#include "documents/LineGrid.h"
#include "documents/StockDocumentForm.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/GridLayout.h"
#include "frameworks/Refer.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

// Stands in for the goods picker: answers with the row it is given.
class GoodsPicker : public PickerOpener {
public:
    // Installed on construction, so every form a test opens reaches this picker rather than the
    // real one; the destructor installs nullptr again so the installed opener does not outlive the
    // object.
    GoodsPicker() { install(this); }
    ~GoodsPicker() override { install(nullptr); }
    // Each call records the catalogue's form name and answers Ok with the primed row once choose()
    // has been called, or Cancel with no current row before that; the keyboard test expects
    // exactly one call, to fm_Product.
    Outcome open(AppContext&, const CatalogueInfo& cat, const PickFilter&, QWidget*) override {
        opened << cat.formName;
        Outcome o;
        o.result = row ? TModalResult::Ok : TModalResult::Cancel;
        o.current = row;
        return o;
    }
    void choose(qint64 id, const QString& name) {
        // The row carries only AutoID and name, so whatever the form reads from a picked goods row
        // must come from these two columns.
        auto cols = std::make_shared<const Columns>(QStringList{QStringLiteral("AutoID"), QStringLiteral("name")});
        row = Row(cols, {id, name});
    }
    QStringList opened;
    std::optional<Row> row;
};

// Opens purchase receipts as real forms with the keyboard navigation the program installs, answers
// the form's notices and questions through `notes`, and answers goods lookups through `picker`.
class DocumentFormTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        registerDocumentForms();
        KeyNavigator::install();  // Enter and the arrows between controls, as the program runs
    }
    // QPointer turns null when a form has already deleted itself (a closed form with
    // WA_DeleteOnClose), so deleting f.data() is then a delete of nullptr and does nothing.
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        DocTest::TearDown();
    }

    // Always opens the purchase receipt kind (btCG); `on` lets a second workstation open it over
    // its own connection. A refused open returns nullptr and is not kept for TearDown.
    TStockDocumentForm* open(TOpenMode mode, TRecordId id = {}, AppContext* on = nullptr) {
        QWidget* w = openDocument(on ? *on : ctx(), TBillType::btCG, mode, id, nullptr);
        auto* f = qobject_cast<TStockDocumentForm*>(w);
        if (f) forms_.emplace_back(f);
        return f;
    }
    // The key helpers send to the focus widget, and focus only moves inside the active window, so
    // a form must be active before it is typed into.
    static void activate(QWidget* w) {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Falls back to the class name when the focused widget has no object name, so a failed focus
    // check still says what holds the keyboard.
    static QString focusName() {
        return focused() ? (focused()->objectName().isEmpty() ? QString::fromLatin1(focused()->metaObject()->className()) : focused()->objectName()) : QString();
    }
    // Keys typed where the focus is, as the operator types them.
    static void type(const QString& text) { keyboard::keys(text); }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { keyboard::key(k, m); }
    // Reads the text the grid shows, not the stored value, so the checks below also cover display
    // formatting, such as a price keeping all four decimals.
    static QString cell(TStockDocumentForm* f, int row, const char* field) {
        TLinesModel* m = f->gd_list()->model();
        return m->cellText(row, m->columnOf(lineFieldOf(QLatin1String(field))));
    }
    static bool columnShown(TStockDocumentForm* f, const char* field) {
        return !f->gd_list()->table()->isColumnHidden(f->gd_list()->model()->columnOf(lineFieldOf(QLatin1String(field))));
    }
    // A picture of the form for a look, when LNJXC_SHOTS names a folder.
    static void shoot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }

    // Notices and questions go through `notes`: answers are queued before an action that asks, and
    // lastInfo() is the latest notice.
    ScriptedNotifier notes;
    GoodsPicker picker;
    std::vector<QPointer<QWidget>> forms_;
};

TEST_P(DocumentFormTest, ReceiptEnteredByKeyboardAlone) {
    TStockDocumentForm* f = open(TOpenMode::Add);
    ASSERT_NE(f, nullptr);
    activate(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("采购进货单"));
    EXPECT_EQ(f->objectName(), QStringLiteral("fm_CGGLEdit"));
    EXPECT_TRUE(f->edt_BillNo->text().startsWith(QStringLiteral("CG")));
    // A new receipt puts the keyboard in the store box first.
    EXPECT_EQ(focusName(), QStringLiteral("edt_StoreName"));

    // Header: store, supplier, handler by typed text; Enter walks on.
    type(QStringLiteral("一号"));
    // Enter looks up the typed text; "一号" matches the store named 一号仓库 that the fixture created.
    key(Qt::Key_Return);
    EXPECT_EQ(f->model().header().bill.StoreID, store);
    EXPECT_EQ(focusName(), QStringLiteral("edt_Unit"));
    type(QStringLiteral("华南"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->model().header().bill.UnitID, supplier);
    EXPECT_EQ(focusName(), QStringLiteral("edt_Handler")) << "the hidden item-source box is skipped";
    type(QStringLiteral("王五"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->model().header().bill.Handler, QStringLiteral("王五")) << "a name of no employee is kept as typed";
    // These three stops are passed with Enter alone, so the walk continues with nothing typed in
    // them.
    for (const char* next : {"cmb_FKFS", "edt_fkje", "edt_InvoiceNo"}) {
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QLatin1String(next));
    }
    type(QStringLiteral("FP-2024"));
    key(Qt::Key_Return);

    // Lines: the grid starts a line; two goods by typed code, one by the picker.
    ASSERT_TRUE(f->InGrid);
    EXPECT_EQ(focusName(), QStringLiteral("edt_Code"));
    const struct {
        const char* code;  // nullptr: Ctrl+Enter, the picker
        const char* sl;
        const char* dj;
    } lines[] = {{"G001", "3.5", "12.3456"}, {"G002", "2.2501", "30.1"}, {nullptr, "100", "1.5678"}};
    // Primed before the loop so the third line, entered with Ctrl+Enter, gets H003 from the
    // picker.
    picker.choose(g3, QStringLiteral("电工胶布"));
    for (const auto& l : lines) {
        // A comma expression: with a code, type it and then press Enter; without one, Ctrl+Enter
        // opens the picker.
        if (l.code) type(QLatin1String(l.code)), key(Qt::Key_Return);
        else key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(focusName(), QStringLiteral("edt_sl")) << "after the goods: the quantity (the condition is hidden)";
        type(QLatin1String(l.sl));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("edt_dj"));
        type(QLatin1String(l.dj));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("edt_memo")) << "the amount takes no cursor";
        key(Qt::Key_Return);
    }
    EXPECT_EQ(picker.opened, QStringList{QStringLiteral("fm_Product")});
    // Three entered lines plus the empty one that Enter on the last line's memo started.
    ASSERT_EQ(f->model().lineCount(), 4) << "Enter past the last line starts a new one";
    // Line two is 2.2501 × 30.1 = 67.72801, which the grid shows as 67.728.
    EXPECT_EQ(cell(f, 1, "je"), QStringLiteral("67.728"));
    EXPECT_EQ(cell(f, 0, "dj"), QStringLiteral("12.3456")) << "no decimal hidden by the format";
    EXPECT_EQ(cell(f, 2, "Code"), QStringLiteral("H003"));
    EXPECT_TRUE(columnShown(f, "CurKC"));
    EXPECT_EQ(f->gd_list()->footerText(0), QStringLiteral("记录数：4"));

    // Saved (the empty new line is no line), approved, un-approved.
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    ASSERT_EQ(f->model().mode(), TOpenMode::View);
    EXPECT_EQ(f->model().lineCount(), 3);
    EXPECT_FALSE(columnShown(f, "CurKC"));
    const qint64 id = f->BillID.value();
    ASSERT_GT(id, 0);
    // 3.5×12.3456 + 2.2501×30.1 + 100×1.5678 = 43.2096 + 67.72801 + 156.78 = 267.71761, shown as
    // 267.7176.
    EXPECT_EQ(f->edt_zje->text(), QStringLiteral("267.7176"));
    // The quantities sum to 3.5 + 2.2501 + 100 = 105.7501.
    EXPECT_EQ(f->gd_list()->footerText(f->gd_list()->model()->columnOf(LineField::sl)), QStringLiteral("105.7501")) << "no decimal hidden";

    // One queued yes answers the confirmation that approval asks before it goes ahead.
    notes.answers = {true};
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否审核当前单据"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("审核成功!"));
    EXPECT_TRUE(f->pnl_SH->isVisible());
    // Approval is what moves the goods into the store's balance, each line at its own price.
    EXPECT_EQ(balance(store, g1).sl, D("3.5"));
    EXPECT_EQ(balance(store, g2).sl, D("2.2501"));
    EXPECT_EQ(balance(store, g3).sl, D("100"));
    EXPECT_EQ(balance(store, g3).dj, D("1.5678")) << "received at the line's price";

    notes.answers = {true};
    key(Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("弃审成功!"));
    EXPECT_FALSE(f->pnl_SH->isVisible());
    // Un-approving takes the received quantity back out.
    EXPECT_FALSE(balance(store, g1).sl > Decimal());

    // Edited: Enter walks the header into the grid, the first quantity is changed.
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(f->model().mode(), TOpenMode::Edit);
    EXPECT_EQ(focusName(), QStringLiteral("edt_StoreName"));
    // The same seven Enters that took the new header from the store box to the grid.
    for (int i = 0; i < 7; ++i) key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("edt_Code"));
    // On an existing line, Enter passes the goods cell without changing the goods.
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("edt_sl"));
    type(QStringLiteral("4"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("edt_Memo")) << "Tab leaves the grid";
    EXPECT_FALSE(f->InGrid);
    type(QStringLiteral("改数量"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(f->model().line(0).bill.sl, D("4"));
    EXPECT_EQ(f->edt_Memo->text(), QStringLiteral("改数量"));
    EXPECT_EQ(dm().rows(QStringLiteral("SELECT zsl FROM tRKMaster WHERE AutoID = ?"), {id}).first().decimal(QStringLiteral("zsl")),
              D("106.2501"));

    // Deleted.
    notes.answers = {true};
    key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除成功!"));
    EXPECT_EQ(countHeaders(), 0);
    EXPECT_FALSE(f->model().hasDocument());
}

// Both forms open the saved receipt for edit over separate connections; the first save wins and
// the second is refused.
TEST_P(DocumentFormTest, TwoFormsOnOneDocument) {
    ScriptPrompter p;
    auto m = model(p);
    enter(*m, {{g1, "10", "12.5"}});
    ASSERT_TRUE(m->save());
    const qint64 id = m->billId().value();

    auto second = home->openSecondConnection(QStringLiteral("form_other"));
    AppContext other{*second, Session::current(), ctx().notifier, ctx().shell};
    TStockDocumentForm* a = open(TOpenMode::Edit, TRecordId(id));
    TStockDocumentForm* b = open(TOpenMode::Edit, TRecordId(id), &other);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->model().mode(), TOpenMode::Edit);
    ASSERT_EQ(b->model().mode(), TOpenMode::Edit);
    for (auto [form, text] : {std::pair{a, QStringLiteral("第一个")}, std::pair{b, QStringLiteral("第二个")}}) {
        // The memo text arrives as an input-method commit, the way Chinese text reaches a box.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(form->edt_Memo, &commit);
    }
    a->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    // The refusal keeps b in edit mode with its entries, and the stored memo stays a's.
    b->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,本单据已被其他操作员修改过,不能保存!\r\r若要编辑,请单击\"取消\"按钮后重新\"编辑\""));
    EXPECT_EQ(b->model().mode(), TOpenMode::Edit);
    EXPECT_EQ(b->edt_Memo->text(), QStringLiteral("第二个")) << "the entries stay";
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT memo FROM tRKMaster WHERE AutoID = ?"), {id}).toString(), QStringLiteral("第一个"));
}

// A form in view mode keeps what it loaded; only the start of editing reads the document again.
TEST_P(DocumentFormTest, EditStartReloadsAChangedDocument) {
    ScriptPrompter p;
    auto m = model(p);
    enter(*m, {{g1, "10", "12.5"}});
    ASSERT_TRUE(m->save());
    const qint64 id = m->billId().value();
    TStockDocumentForm* f = open(TOpenMode::View, TRecordId(id));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cell(f, 0, "sl"), QStringLiteral("10"));
    // Another operator changes the quantity while this form shows the document.
    ASSERT_TRUE(m->edit());
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("7"))));
    m->setHandler(QStringLiteral("李四"));
    ASSERT_TRUE(m->save());
    // The saved change is not yet on screen; the view still shows the quantity it loaded.
    EXPECT_EQ(cell(f, 0, "sl"), QStringLiteral("10"));
    f->act_Edit->trigger();
    ASSERT_EQ(f->model().mode(), TOpenMode::Edit);
    EXPECT_EQ(cell(f, 0, "sl"), QStringLiteral("7"));
    EXPECT_EQ(f->edt_Handler->text(), QStringLiteral("李四"));
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << "edited on the current version";
}

TEST_P(DocumentFormTest, ModesOnScreen) {
    // Posts 20 of G001 into the store first, so the current-stock column has a known value to
    // show.
    post(TBillType::btCG, store, {{g1, D("20"), D("11")}});
    TStockDocumentForm* f = open(TOpenMode::Add);
    ASSERT_NE(f, nullptr);
    activate(f);
    DocumentModel& m = f->model();
    m.setStore(TRecordId(store), QStringLiteral("一号仓库"));
    m.setPartner(TRecordId(supplier), QStringLiteral("华南五金供应商"));
    m.setHandler(QStringLiteral("王五"));
    for (const auto& [goods, sl, dj] : {std::tuple{g1, "5", "12.5"}, std::tuple{g2, "2", "30"}, std::tuple{g3, "12.5", "2.25"}}) {
        ASSERT_TRUE(m.chooseGoods(-1, TRecordId(goods), GoodsFrom::Picker));
        m.setLineValue(m.currentLine(), LineField::sl, QVariant::fromValue(D(sl)));
        m.setLineValue(m.currentLine(), LineField::dj, QVariant::fromValue(D(dj)));
    }
    // Add: save and cancel only; the current stock shown; the number may be overtyped.
    EXPECT_TRUE(columnShown(f, "CurKC"));
    EXPECT_EQ(cell(f, 0, "CurKC"), QStringLiteral("20"));
    EXPECT_FALSE(columnShown(f, "status"));
    EXPECT_FALSE(f->edt_BillNo->isReadOnly());
    for (QAction* a : {f->act_Save, f->act_Cancel}) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : {f->act_First, f->act_Add, f->act_Edit, f->act_Delete, f->act_SH, f->act_QS, f->btn_Print})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(f->cmb_LY->isVisible());
    EXPECT_EQ(f->labelOf(f->edt_Unit)->text(), QStringLiteral("供 应 商："));
    EXPECT_EQ(unlabelledEditors(f), QStringList()) << "every box is named by its label";
    shoot(f, "receipt-add");

    // Esc does not drop the entries.
    key(Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(m.lineCount(), 3);

    f->act_Save->trigger();
    // View: browsing, add, edit, delete, approve; no stamp; the number read-only.
    EXPECT_FALSE(columnShown(f, "CurKC"));
    EXPECT_TRUE(f->edt_BillNo->isReadOnly());
    EXPECT_TRUE(f->edt_StoreName->isReadOnly());
    for (QAction* a : {f->act_First, f->act_Pre, f->act_Next, f->act_End, f->act_Add, f->act_Edit, f->act_Delete, f->act_SH})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : {f->act_Save, f->act_Cancel, f->act_QS, f->btn_Print}) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Printing is refused, with a notice, until the document is approved.
    f->btn_Report->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据审核后才能打印!"));
    EXPECT_FALSE(f->pnl_SH->isVisible());

    notes.answers = {true};
    f->act_SH->trigger();
    EXPECT_TRUE(f->pnl_SH->isVisible());
    for (QAction* a : {f->act_QS, f->btn_Print}) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // While approved the document cannot be edited, so the edit below is only reached after
    // un-approving.
    for (QAction* a : {f->act_Edit, f->act_Delete, f->act_SH}) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    shoot(f, "receipt-view-approved");

    notes.answers = {true};
    f->act_QS->trigger();
    f->act_Edit->trigger();
    ASSERT_EQ(m.mode(), TOpenMode::Edit);
    EXPECT_TRUE(columnShown(f, "CurKC"));
    EXPECT_EQ(cell(f, 0, "CurKC"), QStringLiteral("20")) << "the stock of every line when editing starts";
    EXPECT_TRUE(f->edt_BillNo->isReadOnly());
    shoot(f, "receipt-edit");

    // The line menu only while entering; Esc closes a form without pending entries.
    f->act_Cancel->trigger();
    key(Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

// A resized column is kept in a file named from the form's and the grid's object names and applied
// to the next form of that kind.
TEST_P(DocumentFormTest, GridLayoutKeptPerForm) {
    TStockDocumentForm* f = open(TOpenMode::View);
    ASSERT_NE(f, nullptr);
    QHeaderView* h = f->gd_list()->header();
    const int memo = f->gd_list()->model()->columnOf(LineField::memo);
    // 233 only needs to differ from the default width, so that finding it on reopen shows the
    // saved width was applied.
    h->resizeSection(memo, 233);
    EXPECT_TRUE(f->LayoutChanged);
    f->close();
    EXPECT_TRUE(QFile::exists(GridLayoutFile::path(QStringLiteral("fm_CGGLEditgd_list"))));
    TStockDocumentForm* g = open(TOpenMode::View);
    ASSERT_NE(g, nullptr);
    // The saved width comes back, and applying it does not count as a change.
    EXPECT_EQ(g->gd_list()->header()->sectionSize(memo), 233);
    EXPECT_FALSE(g->LayoutChanged);
}

TEST_P(DocumentFormTest, OpenerChecksTheRight) {
    QStringList rights = receiptRights();
    rights.removeAll(QStringLiteral("040104"));
    login(rights);
    // Without 040104 the opener refuses even a view, shows the no-right notice and returns no
    // form.
    EXPECT_EQ(open(TOpenMode::View, TRecordId(1)), nullptr);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    // Opened to add by an operator without the add right: view mode on an empty document.
    rights.removeAll(QStringLiteral("040101"));
    rights << QStringLiteral("040104");
    login(rights);
    // Opened through the shell by form class name, a path that must apply the same right check.
    QWidget* w = ctx().shell.OpenDocument(ctx(), QStringLiteral("Tfm_CGGLEdit"), TOpenMode::Add, TRecordId(), nullptr);
    auto* f = qobject_cast<TStockDocumentForm*>(w);
    ASSERT_NE(f, nullptr);
    forms_.emplace_back(f);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_EQ(f->model().mode(), TOpenMode::View);
    EXPECT_FALSE(f->model().hasDocument());
    EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint) << "its pickers and boxes must come up in front of it";
}

LNJXC_DB_SUITE(DocumentFormTest);

}  // namespace
