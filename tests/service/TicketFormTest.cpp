// The ticket form on screen: modes, the radio group from the dictionary, the
// editors feeding the model, hostile text in every box, the closed ticket, the
// history picker's order and colours, and how the shell reaches the service
// forms (a menu that never shows, rights, the form registry).
#include "TicketFixture.h"
#include "FormHelpers.h"

#include "data/Messages.h"
#include "documents/FormEditors.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/Grid.h"
#include "frameworks/ListBase.h"
#include "frameworks/Refer.h"
#include "frameworks/Tfm_BaseForm.h"
#include "masterdata/MasterdataForms.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "service/ServiceForms.h"
#include "service/Tfm_JJLR.h"
#include "service/Tfm_SelectJJ.h"
#include "service/TicketTexts.h"
#include "shell/MainActions.h"
#include "shell/Tfm_Main.h"
#include "shell/ShellDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLayout>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace lnjxc::test {
namespace {

namespace tt = service::ticketText;
using namespace keyboard;
using service::Tfm_JJLR;

class TicketFormTest : public TicketTest {
protected:
    void SetUp() override {
        TicketTest::SetUp();
        service::registerServiceForms();
    }
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        TicketTest::TearDown();
    }
    Tfm_JJLR* open(TOpenMode mode = TOpenMode::Add, TRecordId id = {}) {
        auto* f = qobject_cast<Tfm_JJLR*>(ctx().shell.OpenDocument(ctx(), QStringLiteral("Tfm_JJLR"), mode, id, nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }
    // A picture of the form for a look, when LNJXC_SHOTS names a folder.
    static void shoot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    // Text typed into a box (keys for plain text; pasted for the rest), then the box is left.
    static void type(QLineEdit* e, const QString& text) {
        QApplication::setActiveWindow(e->window());
        e->setFocus();
        e->selectAll();
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() > 32 && c.unicode() < 127;
        if (ascii) {
            QTest::keyClicks(e, text);
        } else {
            e->setText(text);
            emit e->textEdited(e->text());
        }
        emit e->editingFinished();
    }
    static QAbstractButton* radio(Tfm_JJLR* f, const QString& text) {
        for (QAbstractButton* b : f->wxTypes->buttons())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Fills the required fields on screen.
    void fillRequired(Tfm_JJLR* f) {
        QAbstractButton* b = radio(f, QStringLiteral("送修"));
        ASSERT_NE(b, nullptr);
        b->click();
        type(f->textEditor(QStringLiteral("spdl")), QStringLiteral("空调"));
        type(f->textEditor(QStringLiteral("sppp")), QStringLiteral("格力"));
    }

    ScriptedNotifier notes;
    std::vector<QPointer<QWidget>> forms_;
};

TEST_P(TicketFormTest, AddEditViewAndClosedOnScreen) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    Tfm_JJLR* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("fm_JJLR"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("接件单录入"));
    EXPECT_EQ(f->RightsPrefix, QStringLiteral("0301"));
    EXPECT_EQ(f->ModuleCaption, QStringLiteral("维修单"));
    EXPECT_EQ(f->ReportKey, QStringLiteral("fm_JJLR"));
    // A window of its own, kept in front of its opener by ownership, not by a stay-on-top flag.
    EXPECT_TRUE(f->isWindow());
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The service types of the dictionary, the new number and the operator.
    EXPECT_EQ(f->wxTypes->buttons().size(), 3);
    EXPECT_TRUE(f->edt_BillNo->text().startsWith(QStringLiteral("JJ")));
    EXPECT_FALSE(f->edt_BillNo->isReadOnly());
    EXPECT_EQ(f->textEditor(QStringLiteral("jjy"))->text(), QStringLiteral("测试员"));
    EXPECT_EQ(f->textEditor(QStringLiteral("jjdept"))->text(), QStringLiteral("售后部"));
    EXPECT_NE(f->edt_JJDate->date(), documents::editors::noDate());
    EXPECT_FALSE(f->btn_FZ->isEnabled());
    EXPECT_TRUE(f->edt_wgdate->isReadOnly());
    EXPECT_TRUE(f->act_Save->isEnabled());
    EXPECT_FALSE(f->act_Add->isEnabled());

    fillRequired(f);
    type(f->amountEditor(QStringLiteral("wxtcbl")), QStringLiteral("10"));
    type(f->amountEditor(QStringLiteral("wxf")), QStringLiteral("200"));
    EXPECT_EQ(f->amountEditor(QStringLiteral("wxtcbl"))->text(), QStringLiteral("10%"));
    EXPECT_EQ(f->amountEditor(QStringLiteral("wxtcje"))->text(), QStringLiteral("20.00"));
    EXPECT_EQ(f->amountEditor(QStringLiteral("sfhj"))->text(), QStringLiteral("200.00"));
    f->N3Click();
    ASSERT_EQ(f->gd_Emp->rowCount(), 1);
    EXPECT_NE(f->edt_pgdate->date(), documents::editors::noDate());
    f->model().setEmployee(0, ReferValues{TRecordId(e1), QStringLiteral("张师傅"), QStringLiteral("E1"), D("1"), {}});
    EXPECT_EQ(f->gd_Emp->item(0, 3)->text(), QStringLiteral("20.00"));
    type(f->textEditor(QStringLiteral("memo")), QStringLiteral("周六上门"));
    shoot(f, "ticket-add");

    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(f->model().mode(), TOpenMode::View);
    EXPECT_TRUE(f->edt_BillNo->isReadOnly());
    EXPECT_TRUE(f->textEditor(QStringLiteral("memo"))->isReadOnly());
    EXPECT_TRUE(f->textEditor(QStringLiteral("CusName"))->placeholderText().isEmpty()) << "the typing hint only while entering";
    EXPECT_EQ(f->edt_HF->text(), tt::notFollowedUp());
    EXPECT_EQ(f->btn_FZ->text(), tt::openCaption());
    EXPECT_TRUE(f->btn_FZ->isEnabled());
    EXPECT_TRUE(radio(f, QStringLiteral("送修"))->isChecked());
    shoot(f, "ticket-view");

    f->act_Edit->trigger();
    EXPECT_EQ(f->model().mode(), TOpenMode::Edit);
    EXPECT_TRUE(f->edt_BillNo->isReadOnly());
    EXPECT_FALSE(f->btn_FZ->isEnabled());
    f->chk_wgflag->click();
    EXPECT_FALSE(f->edt_wgdate->isReadOnly());
    EXPECT_NE(f->edt_wgdate->date(), documents::editors::noDate());
    shoot(f, "ticket-edit");
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));

    notes.answers = {true};
    f->btn_FZ->click();
    EXPECT_EQ(notes.questions.last(), tt::askClose());
    EXPECT_EQ(f->btn_FZ->text(), tt::closedCaption());
    f->act_Edit->trigger();
    EXPECT_EQ(notes.lastInfo(), tt::closedNoEdit());
    shoot(f, "ticket-closed");
}

// A whole ticket from the keyboard alone: the customer by its code, the
// category by typed initials, the brand and the service staff chosen in their
// pickers with Enter, the service type with the arrows, the fees typed, the
// remark from the input method, Alt+S; the ticket, its staff and its figures
// reach the database.
TEST_P(TicketFormTest, AWholeTicketFromTheKeyboard) {
    registerMasterdataForms();
    KeyNavigator::install();
    PickerOpener::install(nullptr);  // the program's own pickers
    partner(QStringLiteral("华南商场"), QStringLiteral("客户"), QStringLiteral("李四"), QStringLiteral("13900001111"), {},
            QStringLiteral("江城路1号"));
    dictionary(2, QStringLiteral("KT"), QStringLiteral("空调"));
    dictionary(2, QStringLiteral("BX"), QStringLiteral("冰箱"));
    dictionary(3, QStringLiteral("GL"), QStringLiteral("格力"));
    dictionary(3, QStringLiteral("MD"), QStringLiteral("美的"));
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    employee(QStringLiteral("E2"), QStringLiteral("李师傅"));

    Tfm_JJLR* f = open();
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(focusName(), QStringLiteral("edt_CusName")) << "entry begins at the customer unit";

    // The customer by its code: the partner fills contact, telephone and address.
    keys(QStringLiteral("P1"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->model().ticket().CusName, QStringLiteral("华南商场"));
    EXPECT_EQ(f->textEditor(QStringLiteral("Phone"))->text(), QStringLiteral("13900001111"));
    EXPECT_EQ(focusName(), QStringLiteral("edt_Mobile"));

    // The category by its code; the brand from its picker (Ctrl+Enter), chosen with Down and Enter.
    ASSERT_TRUE(enterTo(QStringLiteral("edt_spdl")));
    keys(QStringLiteral("KT"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->model().ticket().spdl, QStringLiteral("空调"));
    ASSERT_EQ(focusName(), QStringLiteral("edt_sppp"));
    {
        KeyboardAt<TListBase> brand(f, [](TListBase& picker) { chooseRow(picker, QStringLiteral("name"), QStringLiteral("美的")); });
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(brand.ran) << "Ctrl+Enter opens the brand picker";
        EXPECT_TRUE(brand.owned) << "owned by the ticket";
        EXPECT_TRUE(brand.inFront);
        EXPECT_TRUE(brand.active) << "the picker takes the keyboard";
    }
    EXPECT_EQ(f->model().ticket().sppp, QStringLiteral("美的"));

    // The service type, reached with Tab past the empty purchase date in the
    // entry order (after the appliance, before the fault), chosen with Space and the arrows.
    ASSERT_TRUE(tabTo(QStringLiteral("rb_WXType0"), 12));
    key(Qt::Key_Space);
    for (int i = 0; i < 5 && f->model().ticket().wxtype != QStringLiteral("送修"); ++i) key(Qt::Key_Right);
    EXPECT_EQ(f->model().ticket().wxtype, QStringLiteral("送修"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("edt_BXGZ"));

    // The staff grid: Enter adds a row (the dispatch time is stamped), Enter
    // on its empty name opens the employee picker, Enter there chooses; Enter
    // walks the cells and leaves the grid after the last.
    ASSERT_TRUE(enterTo(QStringLiteral("gd_Emp")));
    key(Qt::Key_Return);
    ASSERT_EQ(f->model().staffCount(), 1);
    EXPECT_NE(f->edt_pgdate->date(), documents::editors::noDate());
    EXPECT_EQ(focusName(), QStringLiteral("gd_Emp"));
    {
        KeyboardAt<TListBase> staff(f, [](TListBase& picker) { chooseRow(picker, QStringLiteral("name"), QStringLiteral("张师傅")); });
        key(Qt::Key_Return);
        ASSERT_TRUE(staff.ran) << "Enter on a row without an employee opens the picker";
        EXPECT_TRUE(staff.owned);
        EXPECT_TRUE(staff.active);
    }
    EXPECT_EQ(f->model().staff(0).EmpID, e1);
    EXPECT_EQ(focusName(), QStringLiteral("gd_Emp"));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("edt_gzyy")) << "the grid is left after its last cell";

    // Fees: 200 at 10 %.
    ASSERT_TRUE(enterTo(QStringLiteral("edt_wxf")));
    keys(QStringLiteral("200"));
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("edt_wxtcbl"));
    keys(QStringLiteral("10"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->amountEditor(QStringLiteral("wxtcje"))->text(), QStringLiteral("20.00"));
    EXPECT_EQ(f->gd_Emp->item(0, 3)->text(), QStringLiteral("20.00"));

    ASSERT_TRUE(enterTo(QStringLiteral("edt_memo")));
    keys(QStringLiteral("周六上门"));
    const QString billNo = f->edt_BillNo->text();
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << notes.infos.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(f->model().mode(), TOpenMode::View);

    const RowSet rs = dm().rows(QStringLiteral("SELECT * FROM tService WHERE BillNo = ?"), {billNo});
    ASSERT_EQ(rs.size(), 1);
    const Row& r = rs.first();
    EXPECT_EQ(r.text(QStringLiteral("CusName")), QStringLiteral("华南商场"));
    EXPECT_EQ(r.text(QStringLiteral("Mobile")), QStringLiteral("李四"));
    EXPECT_EQ(r.text(QStringLiteral("Address")), QStringLiteral("江城路1号"));
    EXPECT_EQ(r.text(QStringLiteral("spdl")), QStringLiteral("空调"));
    EXPECT_EQ(r.text(QStringLiteral("sppp")), QStringLiteral("美的"));
    EXPECT_EQ(r.text(QStringLiteral("wxtype")), QStringLiteral("送修"));
    EXPECT_EQ(r.text(QStringLiteral("memo")), QStringLiteral("周六上门"));
    EXPECT_EQ(r.text(QStringLiteral("fwy")), QStringLiteral("张师傅"));
    EXPECT_EQ(r.decimal(QStringLiteral("wxf")), D("200"));
    EXPECT_EQ(r.decimal(QStringLiteral("wxtcje")), D("20"));
    EXPECT_EQ(r.decimal(QStringLiteral("tchj")), D("20"));
    EXPECT_FALSE(r.value(QStringLiteral("pgdate")).isNull()) << "dispatched with its staff";
    const RowSet tc = dm().rows(QStringLiteral("SELECT EmpID, tcje FROM tService_TC WHERE BillNo = ?"), {billNo});
    ASSERT_EQ(tc.size(), 1);
    EXPECT_EQ(tc.first().id(QStringLiteral("EmpID")), e1);
    EXPECT_EQ(tc.first().decimal(QStringLiteral("tcje")), D("20"));

    // Edited from the keyboard too: Alt+E, the cursor at the customer, Shift+Tab
    // round to the remark (the linked documents' buttons, enabled now, take Enter as a press).
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(f->model().mode(), TOpenMode::Edit);
    EXPECT_EQ(focusName(), QStringLiteral("edt_CusName"));
    for (int i = 0; i < 3 && focusName() != QStringLiteral("edt_memo"); ++i) key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), QStringLiteral("edt_memo"));
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("改约周日"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT memo FROM tService WHERE BillNo = ?"), {billNo}).toString(), QStringLiteral("改约周日"));
}

TEST_P(TicketFormTest, EveryBoxTakesHostileTextAndAmountsKeepTheirRange) {
    ScriptedPicker pickers;  // a must-pick box whose text matches nothing: the picker is left
    Tfm_JJLR* f = open();
    ASSERT_NE(f, nullptr);
    fillRequired(f);
    QString text300;
    while (text300.size() < 300) text300 += QStringLiteral("'%_\"😀");
    const QStringList skip{QStringLiteral("fwy")};
    for (const service::TextColumn& c : service::ticketTextColumns()) {
        const QString column = QString::fromLatin1(c.name);
        QLineEdit* e = f->textEditor(column);
        if (!e || skip.contains(column) || column == QLatin1String("spdl") || column == QLatin1String("sppp")) continue;
        // Pickers that open on text matching nothing are left.
        type(e, text300);
    }
    notes.infos.clear();
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << notes.infos.join(QLatin1Char('|')).toStdString();
    const service::Ticket back = *svc().load(f->model().billId().value(), nullptr);
    EXPECT_TRUE(back.memo.startsWith(QStringLiteral("'%_\"😀")));
    EXPECT_LE(back.memo.size(), 300);

    // The money boxes take no more than the columns hold; a product beyond the range is refused with its text.
    f->act_Edit->trigger();
    QLineEdit* rate = f->amountEditor(QStringLiteral("wxtcbl"));
    type(rate, QStringLiteral("9999"));
    const QString before = f->amountEditor(QStringLiteral("wxf"))->text();  // 0.00: the typed repair item had no price
    type(f->amountEditor(QStringLiteral("wxf")), QStringLiteral("99999999999999"));
    EXPECT_EQ(notes.lastInfo(), text(Text::ValueOutOfRange));
    EXPECT_EQ(f->amountEditor(QStringLiteral("wxf"))->text(), before);
    type(f->amountEditor(QStringLiteral("qtf")), QStringLiteral("123456789012345678"));
    EXPECT_NE(f->amountEditor(QStringLiteral("qtf"))->text(), QStringLiteral("123456789012345678.00"));
}

TEST_P(TicketFormTest, HistoryPickerListsNewestFirstInTheStatesColours) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    service::Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    t.CusName = QStringLiteral("华南商场");
    t.Phone = QStringLiteral("13900001111");
    saveNew(t);  // accepted
    t.BillNo = QStringLiteral("JJ20240106-0001");
    t.jjdate = t.jjdate.addDays(1);
    t.pgdate = t.jjdate;
    t.staff = {staff(e1)};
    saveNew(t);  // dispatched
    t.BillNo = QStringLiteral("JJ20240107-0001");
    t.jjdate = t.jjdate.addDays(1);
    t.pgdate = t.jjdate;
    t.wgflag = true;
    t.wgdate = t.jjdate;
    const qint64 done = saveNew(t);  // completed
    dm().exec(QStringLiteral("UPDATE tService SET HF = '满意' WHERE AutoID = ?"), {done});

    service::Tfm_SelectJJ picker(ctx());
    picker.LookupField = QStringLiteral("Phone");
    picker.LookupValue = QStringLiteral("0000111");
    picker.show();
    TDataGrid* g = picker.grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("请双击相关的历史维修记录来选择用户信息"));
    const RowSet& rows = g->rows();
    EXPECT_EQ(rows.at(0).text(QStringLiteral("BillNo")), QStringLiteral("JJ20240107-0001"));
    EXPECT_EQ(rows.at(2).text(QStringLiteral("BillNo")), QStringLiteral("JJ20240105-0001"));
    EXPECT_EQ(rows.at(0).text(QStringLiteral("Status")), tt::completed());
    EXPECT_EQ(rows.at(0).integer(QStringLiteral("HFFlag")), 1);
    EXPECT_EQ(rows.at(1).text(QStringLiteral("Status")), tt::dispatched());
    QAbstractItemModel* m = g->table()->model();
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(174, 0, 174));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(2, 2, 255));
    shoot(&picker, "ticket-history");
    // Enter chooses the current row.
    g->setCurrentRow(1);
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picker.result(), 1);
    EXPECT_GT(picker.chosenId(), 0);
}

TEST_P(TicketFormTest, TheServiceMenuNeverShowsButItsActionsOpenWithTheirRights) {
    registerAppForms();
    // Every service form the shell names is registered by its class, or waits for its own work.
    EXPECT_TRUE(FormRegistry::contains(QStringLiteral("Tfm_JJLR")));
    EXPECT_TRUE(FormRegistry::contains(QStringLiteral("Tfm_SelectJJ")));

    login(ticketRights({TRightOp::roAdd}));
    Tfm_Main main(ctx());
    main.show();
    QMenu* menu = main.menuBar()->findChild<QMenu*>(QStringLiteral("【维修管理】"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->menuAction()->isVisible());
    for (QAction* a : main.menuBar()->actions()) {
        if (a->isVisible()) {
            EXPECT_NE(a->text(), QStringLiteral("【维修管理】"));
        }
    }
    QAction* act = main.action(QStringLiteral("act_JJLR"));
    ASSERT_NE(act, nullptr);
    EXPECT_TRUE(act->isEnabled());
    EXPECT_FALSE(main.action(QStringLiteral("act_JJCX"))->isEnabled());  // no right (and no form yet)

    act->trigger();
    auto* f = qobject_cast<Tfm_JJLR*>(QApplication::activeModalWidget());
    if (!f)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<Tfm_JJLR*>(w); j && j->isVisible()) f = j;
    ASSERT_NE(f, nullptr);
    forms_.emplace_back(f);
    EXPECT_EQ(f->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(f->model().mode(), TOpenMode::Add);
    EXPECT_EQ(f->parentWidget(), &main);
    f->close();

    login(ticketRights({TRightOp::roView}));
    main.applyRights();
    EXPECT_FALSE(act->isEnabled());
}

// The ticket's dates empty from the keyboard (Delete or Backspace), an empty
// box's calendar opens at today, and the emptied dates are saved as NULL; an
// emptied intake date is refused by the save.
TEST_P(TicketFormTest, DatesEmptyFromTheKeyboardAndSaveAsNull) {
    Tfm_JJLR* f = open();
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    fillRequired(f);
    const service::Ticket& t = f->model().ticket();
    struct Box {
        QDateEdit* box;
        std::function<bool()> empty;
    };
    const std::vector<Box> boxes{
        {f->edt_BuyDate, [&t] { return !t.BuyDate.isValid(); }},   {f->edt_YYBeginDate, [&t] { return !t.yybegin.isValid(); }},
        {f->edt_YYEndDate, [&t] { return !t.yyend.isValid(); }},   {f->edt_pgdate, [&t] { return !t.pgdate.isValid(); }},
        {f->edt_fhdate, [&t] { return !t.fhdate.isValid(); }},     {f->edt_JJDate, [&t] { return !t.jjdate.isValid(); }},
    };
    int n = 0;
    for (const Box& b : boxes) {
        const std::string name = b.box->objectName().toStdString();
        b.box->setDate(QDate(2024, 2, 3));
        ASSERT_FALSE(b.empty()) << name << " takes a date";
        b.box->setFocus();
        QTest::keyClick(b.box, ++n % 2 ? Qt::Key_Delete : Qt::Key_Backspace);
        EXPECT_TRUE(b.empty()) << name << " is emptied from the keyboard";
        EXPECT_EQ(b.box->date(), documents::editors::noDate()) << name;
    }
    // The calendar of an empty box opens at today; the box stays empty until a day is chosen.
    QDateEdit* buy = f->edt_BuyDate;
    QTest::mouseClick(buy, Qt::LeftButton, {}, QPoint(buy->width() - 6, buy->height() / 2));
    ASSERT_TRUE(buy->calendarWidget()->isVisible());
    EXPECT_EQ(buy->calendarWidget()->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(buy->calendarWidget()->monthShown(), QDate::currentDate().month());
    EXPECT_FALSE(t.BuyDate.isValid());
    buy->calendarWidget()->window()->hide();

    notes.infos.clear();
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), tt::noIntake());
    f->edt_JJDate->setDate(QDate(2024, 2, 3));
    f->act_Save->trigger();
    ASSERT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    const Row r = dm().rows(QStringLiteral("SELECT BuyDate, yybegin, yyend, pgdate, fhdate, jjdate FROM tService WHERE AutoID = ?"),
                            {f->model().billId().value()})
                      .first();
    for (const char* c : {"BuyDate", "yybegin", "yyend", "pgdate", "fhdate"}) EXPECT_TRUE(r.isNull(QLatin1String(c))) << c;
    EXPECT_EQ(r.dateTime(QStringLiteral("jjdate")).date(), QDate(2024, 2, 3));
    // Read-only in view mode: Delete leaves the date.
    f->edt_JJDate->setFocus();
    QTest::keyClick(f->edt_JJDate, Qt::Key_Delete);
    EXPECT_EQ(f->edt_JJDate->date(), QDate(2024, 2, 3));
}

// Shares typed into the staff grid are saved as typed: the commission total is
// shared only when it changes (or the staff or their coefficients change), and
// an empty total zeroes nothing. The value still in the open cell editor is
// taken by the save, whether 保存 is clicked or Alt+S pressed.
TEST_P(TicketFormTest, TypedSharesAreSavedAsTypedWithTheOpenCellTaken) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    const qint64 e2 = employee(QStringLiteral("E2"), QStringLiteral("李师傅"));
    struct Way {
        const char* name;
        std::function<void(Tfm_JJLR*)> save;
    };
    const std::vector<Way> ways{
        {"保存 clicked", [](Tfm_JJLR* f) { QTest::mouseClick(f->btn_Save, Qt::LeftButton); }},
        {"Alt+S", [](Tfm_JJLR*) { keyboard::key(Qt::Key_S, Qt::AltModifier); }},
    };
    for (const Way& way : ways) {
        Tfm_JJLR* f = open();
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        fillRequired(f);
        for (int i = 0; i < 2; ++i) {
            f->N3Click();
            f->model().setEmployee(i, ReferValues{TRecordId(i ? e2 : e1), i ? QStringLiteral("李师傅") : QStringLiteral("张师傅"), {}, D("1"), {}});
        }
        // Types into a share cell through its editor; the editor stays open.
        const auto typeShare = [f](int row, const QString& value) {
            QApplication::processEvents();  // the grid is rebuilt after each change
            f->gd_Emp->setFocus();
            f->gd_Emp->setCurrentCell(row, 3);
            QTest::keyClick(f->gd_Emp, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, f->gd_Emp) << "the cell editor opened";
            if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
            QTest::keyClicks(editor, value);
        };
        // No commission total: the typed shares are kept, the last one still being typed.
        typeShare(0, QStringLiteral("30"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeShare(1, QStringLiteral("70.5"));
        notes.infos.clear();
        way.save(f);
        ASSERT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << way.name << notes.infos.join(QLatin1Char('|')).toStdString();
        const auto shares = [this, f] {
            QStringList out;
            for (const Row& r : dm().rows(QStringLiteral("SELECT tcje FROM tService_TC WHERE BillNo = ? ORDER BY AutoID"),
                                          {f->model().ticket().BillNo}))
                out << (r.isNull(QStringLiteral("tcje")) ? QStringLiteral("null") : DisplayFormat::numberExact(r.decimal(QStringLiteral("tcje")), QStringLiteral("0.00")));
            return out;
        };
        EXPECT_EQ(shares(), QStringList({QStringLiteral("30.00"), QStringLiteral("70.50")})) << way.name;

        // A commission total typed later is shared; a share typed after that is saved as typed.
        f->act_Edit->trigger();
        type(f->amountEditor(QStringLiteral("tchj")), QStringLiteral("100"));
        EXPECT_EQ(f->gd_Emp->item(1, 3)->text(), QStringLiteral("50.00")) << way.name;
        typeShare(1, QStringLiteral("45"));
        way.save(f);
        ASSERT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << way.name;
        EXPECT_EQ(shares(), QStringList({QStringLiteral("50.00"), QStringLiteral("45.00")})) << way.name;

        // A changed coefficient shares the total anew.
        f->act_Edit->trigger();
        f->model().setCoefficient(0, D("3"));
        way.save(f);
        EXPECT_EQ(shares(), QStringList({QStringLiteral("75.00"), QStringLiteral("25.00")})) << way.name;
        f->close();
    }
}

// 增加行 posts the row the cursor is on: a row without its employee is refused
// with the grid's text and no row is added; the staff SMS refuses it the same way.
TEST_P(TicketFormTest, AddingAStaffRowAndTheSmsRefuseARowWithoutEmployee) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    service::Ticket saved = ticket(QStringLiteral("JJ20240105-0001"));
    saved.pgdate = saved.jjdate;
    saved.staff = {staff(e1)};
    const qint64 id = saveNew(saved);
    login(ticketRights({TRightOp::roAdd, TRightOp::roEdit, TRightOp::roView, TRightOp::roApprove}));
    Tfm_JJLR* f = open(TOpenMode::Edit, TRecordId(id));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->model().mode(), TOpenMode::Edit);
    f->N3Click();
    ASSERT_EQ(f->gd_Emp->rowCount(), 2);
    EXPECT_EQ(f->gd_Emp->currentRow(), 1);
    notes.infos.clear();
    f->N3Click();
    EXPECT_EQ(notes.lastInfo(), tt::noStaffName());
    EXPECT_EQ(f->gd_Emp->rowCount(), 2) << "no row after a row without employee";
    // Down on the last row adds a row as 增加行 does, with the same check.
    f->gd_Emp->setFocus();
    QTest::keyClick(f->gd_Emp, Qt::Key_Down);
    EXPECT_EQ(f->model().staffCount(), 2);

    notes.infos.clear();
    f->findChild<QAction*>(QStringLiteral("act_SMS"))->trigger();
    EXPECT_EQ(notes.infos, QStringList{tt::noStaffName()}) << "refused before the template opens";
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TSMSTASK")).toInt(), 0);
}

// The history picker keeps the layout the operator gave it; a lookup whose
// catalogue cannot be read says so; a repair item the box cannot hold whole is
// refused with its price, one that fits is appended with its price and keeps
// it when the box is left (no typed lookup runs on it).
TEST_P(TicketFormTest, HistoryLayoutLookupFailuresAndALongRepairItem) {
    {
        service::Tfm_SelectJJ picker(ctx());
        picker.show();
        picker.grid()->table()->horizontalHeader()->resizeSection(1, 213);
        picker.close();
    }
    {
        service::Tfm_SelectJJ picker(ctx());
        picker.show();
        EXPECT_EQ(picker.grid()->table()->columnWidth(1), 213) << "the operator's width is back";
        picker.close();
    }

    dictionary(20, QStringLiteral("XM1"), QStringLiteral("更换压缩机"), {}, "50");
    Tfm_JJLR* f = open();
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    fillRequired(f);

    // The catalogue cannot be read: the read failure is shown, the box keeps the ticket's value.
    dm().exec(QStringLiteral("ALTER TABLE tBase RENAME TO tBase_away"));
    notes.infos.clear();
    type(f->textEditor(QStringLiteral("BXGZ")), QStringLiteral("不制冷"));
    dm().exec(QStringLiteral("ALTER TABLE tBase_away RENAME TO tBase"));
    ASSERT_EQ(notes.infos.size(), 1);
    EXPECT_TRUE(notes.infos.first().startsWith(text(Text::ReadFailed))) << notes.infos.first().toStdString();
    EXPECT_TRUE(f->model().ticket().BXGZ.isEmpty());

    // A repair item the box cannot hold whole: the message, and the box, the
    // fee and the cursor as they were.
    QLineEdit* wxxm = f->textEditor(QStringLiteral("wxxm"));
    auto* wxxmBox = qobject_cast<TButtonEdit*>(wxxm);
    ASSERT_NE(wxxmBox, nullptr);
    QLineEdit* wxf = f->amountEditor(QStringLiteral("wxf"));
    const QString full(295, QLatin1Char('x'));
    type(wxxm, full);
    ASSERT_EQ(f->model().ticket().wxxm, full);
    const QString feeBefore = wxf->text();
    const service::TicketMoney moneyBefore = f->model().ticket().money;
    ScriptedPicker pickers;
    pickers.result = TModalResult::Ok;
    pickers.row = dm().rows(QStringLiteral("SELECT AutoID, name, sfbz, sfzx FROM tBase WHERE ccode = 20 AND code = 'XM1'")).first();
    wxxm->setFocus();
    notes.infos.clear();
    wxxmBox->button()->trigger();
    EXPECT_EQ(notes.infos, QStringList{tt::repairItemsFull(QStringLiteral("更换压缩机"))});
    EXPECT_EQ(f->model().ticket().wxxm, full);
    EXPECT_EQ(wxxm->text(), full);
    EXPECT_TRUE(f->model().ticket().money == moneyBefore);
    EXPECT_EQ(wxf->text(), feeBefore);
    EXPECT_TRUE(wxxm->hasFocus()) << "the cursor stays in the box";

    // One character shorter, the item fits exactly: appended with its price,
    // the cursor on to the fee.
    type(wxxm, QString(294, QLatin1Char('x')));
    notes.infos.clear();
    wxxmBox->button()->trigger();
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.infos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->model().ticket().wxxm, QString(294, QLatin1Char('x')) + QStringLiteral(",更换压缩机"));
    EXPECT_EQ(wxxm->text(), f->model().ticket().wxxm);
    EXPECT_EQ(wxf->text(), QStringLiteral("50.00"));
    EXPECT_TRUE(wxf->hasFocus()) << "the cursor goes on to the fee";
    emit wxxm->editingFinished();  // the box is left
    EXPECT_EQ(wxf->text(), QStringLiteral("50.00")) << "the fee stays";
    EXPECT_EQ(pickers.opened, QStringList(2, QStringLiteral("fm_Dictionary")));
}

// A new ticket has not been followed up; printing with no ticket shown has nothing to print.
TEST_P(TicketFormTest, NewTicketShowsNotFollowedUpAndAnEmptyFormPrintsNothing) {
    Tfm_JJLR* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edt_HF->text(), tt::notFollowedUp());
    f->close();

    Tfm_JJLR* empty = open(TOpenMode::View, TRecordId());
    ASSERT_NE(empty, nullptr);
    ASSERT_FALSE(empty->model().hasDocument());
    notes.infos.clear();
    empty->btn_ReportClick();
    EXPECT_EQ(notes.infos, QStringList{text(Text::NoData)});
}

LNJXC_DB_SUITE(TicketFormTest);

}  // namespace
}  // namespace lnjxc::test

