// Operators and their rights as an administrator keeps them: operators taken
// from the employees, the built-in ADMIN, stopping, the rights page and what a
// granted right then opens for the operator. With LNJXC_SCREENSHOTS set the
// list and the dialog's pages are saved as pictures.
#include "../shell/ShellLogin.h"
#include "Business.h"
#include "FailingWrites.h"
#include "FormHelpers.h"

#include "data/Cipher.h"
#include "shell/LoginService.h"
#include "shell/MainActions.h"
#include "frameworks/Shell.h"
#include "shell/ShellDialogs.h"
#include "shell/Tfm_Main.h"
#include "shell/Tfm_Navigate.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Grid.h"
#include "masterdata/GroupSms.h"
#include "masterdata/Operators.h"
#include "masterdata/Tfm_Employee.h"
#include "masterdata/Tfm_User.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Every test runs with the current session's OperatorIsAdmin set: a copy of the session is
// changed, the session is reset, and the copy is installed in its place.
class OperatorsTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Session s = Session::current();
        s.OperatorIsAdmin = true;
        Session::resetForTests();
        Session::assign(s);
    }
    // Only tests that depend on the embedded engine check this: the busy-lock test and the
    // snapshots.
    bool sqlite() const { return GetParam() == Engine::SQLite; }
    // The code must be in tEmployee, because first() needs at least one row.
    Row employee(const char* code) {
        return dm().rows(QStringLiteral("SELECT * FROM tEmployee WHERE code=?"), {QString::fromLatin1(code)}).first();
    }
    // The busy-lock test reads a positive result as the operator still existing.
    qint64 userId(const char* code) {
        return dm().scalar(QStringLiteral("SELECT AutoID FROM tUser WHERE OptCode=?"), {QString::fromLatin1(code)}).toLongLong();
    }
    // The operator's stored rights as "code/state", by code.
    QStringList rights(const char* code) {
        // FLAG=2 limits the rows to operator rights. Ordering by AUTHCODE keeps the list in a
        // fixed order, so tests can compare it with a literal list.
        QStringList out;
        for (const Row& r : dm().rows(QStringLiteral("SELECT AUTHCODE, STATEINDEX FROM TRUAUTH WHERE PID=? AND FLAG=2 ORDER BY AUTHCODE"),
                                      {QString::fromLatin1(code)}))
            out << r.text(QStringLiteral("AUTHCODE")) + QLatin1Char('/') + r.text(QStringLiteral("STATEINDEX"));
        return out;
    }
    // The employee made an operator through the dialog: the code box's button picks it, then "保存(&S)".
    std::unique_ptr<Tfm_UserEdit> addOperator(const char* employeeCode) {
        // The picker is set up before the code button fires, so the dialog takes this employee's
        // row as the chosen one. It stays alive until the save has run.
        ScriptedPicker picker;
        picker.result = TModalResult::Ok;
        picker.row = employee(employeeCode);
        // The dialog is returned so callers can check its result, its visibility and the messages
        // it raised.
        auto d = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Add, {});
        d->btn_Code->trigger();
        d->btn_Save->click();
        return d;
    }
    void grant(const char* code, std::initializer_list<const char*> rightCodes) {
        // The tree is built from the stored catalogue, so each code checked here must exist there.
        // Its granted() set is what the rights dialog would save.
        TRightsTree t;
        t.build(OperatorService::readCatalog(dm()));
        for (const char* c : rightCodes) t.setChecked(t.find(QLatin1String(c)), true);
        ASSERT_TRUE(OperatorService::saveRights(dm(), QLatin1String(code), t.granted()).ok);
    }
    static QStringList codes(const TListBase& list) {
        QStringList out;
        // The codes follow the grid's display order, which is what the list tests compare against.
        for (const Row& r : list.grid()->rows()) out << r.text(QStringLiteral("OptCode"));
        return out;
    }
    static void focus(TListBase& list, const char* code) {
        // Only the current row changes. The existing selection is left alone, which the ADMIN
        // multi-select case relies on.
        list.grid()->setCurrentRow(list.grid()->findRow(QStringLiteral("OptCode"), QLatin1String(code)));
    }
};

// Messages the tests compare against notes: the success message and the no-right refusal.
const QString kDone = QStringLiteral("操作成功!");
const QString kNoRight = QStringLiteral("对不起,您无该项操作权限!");

}  // namespace

TEST_P(OperatorsTest, AnEmployeeBecomesAnOperatorWithTheInitialPassword) {
    auto d = addOperator("E002");
    // The success note is the only message raised, and result() 1 is what a saved add dialog
    // reports.
    EXPECT_EQ(notes.infos, QStringList({kDone}));
    EXPECT_EQ(d->result(), 1);
    const Row u = dm().rows(QStringLiteral("SELECT * FROM tUser WHERE OptCode='E002'")).first();
    EXPECT_EQ(u.text(QStringLiteral("OptName")), QStringLiteral("李四"));
    EXPECT_EQ(u.text(QStringLiteral("OptPY")), QStringLiteral("LS"));
    EXPECT_EQ(u.integer(QStringLiteral("bAdmin")), 0);
    EXPECT_EQ(u.integer(QStringLiteral("Stop")), 0);
    // The stored password must equal EncodePassword of the initial one, so a new operator can log
    // in with it straight away.
    EXPECT_EQ(u.text(QStringLiteral("OptPWD")), EncodePassword(QStringLiteral("374915")));
    EXPECT_TRUE(rights("E002").isEmpty()) << "a new operator holds no rights";

    // The login takes the initial password as typed, blanks around it too.
    LoginService login(dm());
    // Both spellings succeed, so the login ignores blanks around the typed password.
    for (const char* typed : {"374915", " 374915 "}) {
        const LoginOutcome out = login.login(QStringLiteral("李四(E002)"), userId("E002"), QLatin1String(typed), QStringLiteral("LNJXC"));
        EXPECT_TRUE(out.ok) << typed << out.message.toStdString();
        EXPECT_EQ(out.values.OperatorName, QStringLiteral("李四"));
    }
    EXPECT_EQ(login.login(QStringLiteral("李四(E002)"), userId("E002"), QStringLiteral("516273"), QStringLiteral("LNJXC")).message,
              QStringLiteral("对不起,密码错误!"));

    // The same employee a second time, and no employee at all: refused, the dialog stays open.
    notes.infos.clear();
    auto again = addOperator("E002");
    EXPECT_EQ(notes.infos, QStringList({QStringLiteral("对不起,该用户编码已存在!")}));
    EXPECT_TRUE(again->isVisible());
    auto none = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Add, {});
    none->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,用户编码不能为空!"));
    // The count is 3: ADMIN, E001 and the E002 just added. Neither the duplicate add nor the empty
    // save wrote a row.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tUser")).toInt(), 3);

    // Stopped: still listed at the login, refused there; the list shows it only with " 显示停用记录".
    auto edit = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Edit, TRecordId(userId("E002")));
    edit->editor<QCheckBox>(QStringLiteral("Stop"))->setChecked(true);
    edit->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), kDone);
    bool listed = false;
    // The stopped operator still appears among the login's choices.
    for (const OperatorItem& i : login.loadOperators(-1).items) listed = listed || i.text == QStringLiteral("李四(E002)");
    EXPECT_TRUE(listed);
    // A stopped operator gets the same refusal as a missing one, even with the right password.
    EXPECT_EQ(login.login(QStringLiteral("李四(E002)"), userId("E002"), QStringLiteral("374915"), QStringLiteral("LNJXC")).message,
              QStringLiteral("对不起,该用户不存在!"));
    auto list = showList<Tfm_User>(ctx(), QStringLiteral("fm_Userchild"));
    // Without the show-stop box, the stopped E002 is hidden.
    EXPECT_EQ(codes(*list), QStringList({"ADMIN", "E001"}));
    list->chk_ShowStop->click();
    EXPECT_EQ(codes(*list), QStringList({"ADMIN", "E001", "E002"}));
    // Searching by name finds part of it; by code without regard to case.
    list->cmb_Query->setCurrentIndex(2);
    list->edt_Value->setText(QStringLiteral("四"));
    list->LoadList();
    EXPECT_EQ(codes(*list), QStringList({"E002"}));
    list->cmb_Query->setCurrentIndex(1);
    list->edt_Value->setText(QStringLiteral("e00"));
    list->LoadList();
    // "e00" matches both E001 and E002, which shows the code search ignores case.
    EXPECT_EQ(codes(*list), QStringList({"E001", "E002"}));
    list->close();
}

TEST_P(OperatorsTest, OneGrantedOperationOpensExactlyWhatItAllows) {
    addOperator("E002");
    auto list = showList<Tfm_User>(ctx(), QStringLiteral("fm_Userchild"));
    focus(*list, "E002");
    // The script runs on the dialog that act_Auth opens modally. The ran flag shows it actually
    // opened.
    ModalScript<Tfm_UserEdit> script([](Tfm_UserEdit& d) {
        EXPECT_TRUE(d.rightsPageActive());
        EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.pnl_Edit))) << "the rights page alone";
        EXPECT_EQ(d.trv_Auth->model().caption(TRightsTree::kRoot), QStringLiteral("用户权限〖李四〗"));
        EXPECT_TRUE(d.trv_Auth->model().granted().empty());
        d.trv_Auth->toggle(d.trv_Auth->model().find(QStringLiteral("020301")));
        // One granted leaf leaves its ancestors partly checked, up to the root.
        EXPECT_EQ(d.trv_Auth->item(TRightsTree::kRoot)->checkState(0), Qt::PartiallyChecked);
        d.btn_Save->click();
    });
    list->act_Auth->trigger();
    EXPECT_TRUE(script.ran);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("设置用户权限成功!"));
    // Granting 020301 stores four rows: each ancestor with state 3 and the leaf with state 2. The
    // next test reads them back as Partial and Checked.
    EXPECT_EQ(rights("E002"), QStringList({"00/3", "02/3", "0203/3", "020301/2"}));
    list->close();

    // Logged in as that operator: the main window enables exactly the actions
    // those codes allow (of the forms that are part of the program).
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("E002"), QStringLiteral("374915")));
    registerAppForms();
    // The same four codes as stored above. An action's right must be one of them, unless the
    // action needs no right.
    const QSet<QString> held{"00", "02", "0203", "020301"};
    Tfm_Main main(ctx());
    main.resize(1280, 800);
    main.show();
    for (const MainAction& a : mainActions()) {
        // An action counts only if its form is registered in the program. An empty right means no
        // grant is needed.
        const bool allowed = main.isAvailable(a.name) && (a.right.isEmpty() || held.contains(a.right));
        EXPECT_EQ(main.action(a.name)->isEnabled(), allowed) << a.name.toStdString();
    }
    EXPECT_TRUE(main.action(QStringLiteral("act_Emp"))->isEnabled());
    EXPECT_FALSE(main.action(QStringLiteral("act_User"))->isEnabled());
    EXPECT_FALSE(main.action(QStringLiteral("act_Dept"))->isEnabled());

    // On the desktop: a refused right shows the refusal, the employees open.
    auto* nav = qobject_cast<Tfm_Navigate*>(ctx().shell.findChild(desktopChildName()));
    ASSERT_NE(nav, nullptr);
    notes.infos.clear();
    ASSERT_TRUE(nav->clickEntry(QStringLiteral("物品信息")));
    // Exactly one refusal, raised by the goods entry.
    EXPECT_EQ(notes.infos, QStringList({kNoRight}));
    ASSERT_TRUE(nav->clickEntry(QStringLiteral("员工信息")));
    // The count stays at 1, so opening employees raised no new message.
    EXPECT_EQ(notes.infos.size(), 1);
    auto* employees = qobject_cast<Tfm_Employee*>(ctx().shell.findChild(QStringLiteral("fm_Employeechild")));
    ASSERT_NE(employees, nullptr);
    // In the employee list only adding is granted.
    ModalScript<Tfm_EmployeeEdit> adding([](Tfm_EmployeeEdit&) {});
    employees->act_Add->trigger();
    // Adding is allowed: its dialog opens and no refusal is added.
    EXPECT_TRUE(adding.ran);
    EXPECT_EQ(notes.infos.size(), 1);
    employees->act_Edit->trigger();
    employees->act_Del->trigger();
    // Edit and delete each add one refusal, three in all.
    EXPECT_EQ(notes.infos, QStringList({kNoRight, kNoRight, kNoRight}));
    // Child windows are closed while main is still alive.
    main.mdiArea()->closeAllSubWindows();
}

TEST_P(OperatorsTest, RightsAreNeverReplacedByWhatWasNotRead) {
    addOperator("E002");
    grant("E002", {"020301"});
    const QStringList stored{"00/3", "02/3", "0203/3", "020301/2"};
    ASSERT_EQ(rights("E002"), stored);
    auto d = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Edit, TRecordId(userId("E002")));
    // An edit dialog does not open on the rights page, so the rights are read only when that tab
    // is shown.
    EXPECT_FALSE(d->rightsPageActive());
    TRightsTree& tree = d->trv_Auth->model();

    // The rights cannot be read: the tree shows nothing granted, and a save is refused.
    notes.infos.clear();
    // The table is missing only while the tab switches, which makes that one read fail. It is back
    // before the save.
    dm().exec(QStringLiteral("ALTER TABLE TRUAUTH RENAME TO TRUAUTH_AWAY"));
    d->PageControl1->setCurrentWidget(d->tab_Auth);
    dm().exec(QStringLiteral("ALTER TABLE TRUAUTH_AWAY RENAME TO TRUAUTH"));
    EXPECT_EQ(notes.infos, QStringList({QStringLiteral("对不起,读取用户权限表失败!")}));
    EXPECT_TRUE(tree.granted().empty());
    d->trv_Auth->toggle(tree.find(QStringLiteral("020302")));
    // The save is refused even though the table is back again. The failed read is remembered, not
    // retried on save, so the 020302 change writes nothing.
    d->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,读取用户权限表失败!"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(rights("E002"), stored);

    // Read again: the stored rights show. A save that fails midway leaves them as they were.
    d->PageControl1->setCurrentWidget(d->pnl_Edit);
    d->PageControl1->setCurrentWidget(d->tab_Auth);
    EXPECT_EQ(tree.state(tree.find(QStringLiteral("020301"))), TCheckState::Checked);
    EXPECT_EQ(tree.state(tree.find(QStringLiteral("0203"))), TCheckState::Partial);
    // From Partial, toggling 0203 changes its children too, including 020305, whose insert is made
    // to fail.
    d->trv_Auth->toggle(tree.find(QStringLiteral("0203")));
    refuseInserts(dm(), QStringLiteral("TRUAUTH"), QStringLiteral("AUTHCODE"), QStringLiteral("020305"));
    d->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,设置用户权限失败!"));
    EXPECT_TRUE(d->isVisible());
    // The failed save leaves all four stored rows, including those it would have rewritten before
    // reaching 020305.
    EXPECT_EQ(rights("E002"), stored);

    // The catalogue cannot be read: only the root shows and a save is refused.
    auto other = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Edit, TRecordId(userId("E002")));
    dm().exec(QStringLiteral("ALTER TABLE TAUTHLIST RENAME TO TAUTHLIST_AWAY"));
    other->PageControl1->setCurrentWidget(other->tab_Auth);
    dm().exec(QStringLiteral("ALTER TABLE TAUTHLIST_AWAY RENAME TO TAUTHLIST"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,读取权限列表失败!"));
    // A size of 1 means only the root node: without the catalogue there is nothing to hang beneath
    // it.
    EXPECT_EQ(other->trv_Auth->model().size(), 1);
    other->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,读取权限列表失败!"));
    EXPECT_EQ(rights("E002"), stored);
}

TEST_P(OperatorsTest, DeletingAnOperatorTakesItsRightsAndAdminStays) {
    addOperator("E002");
    addOperator("E004");
    grant("E002", {"0203"});
    grant("E004", {"020301"});
    auto list = showList<Tfm_User>(ctx(), QStringLiteral("fm_Userchild"));
    notes.infos.clear();
    focus(*list, "E002");
    // The confirmation is answered yes, so the delete goes ahead.
    notes.answers = {true};
    list->act_Del->trigger();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前选中的［1］条记录"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_EQ(codes(*list), QStringList({"ADMIN", "E001", "E004"}));
    EXPECT_TRUE(rights("E002").isEmpty());
    // E004 was granted 020301, which stores four rows: 00, 02, 0203 and 020301.
    EXPECT_EQ(rights("E004").size(), 4) << "another operator's rights stay";
    // A new operator under the same code starts with nothing.
    addOperator("E002");
    // The rights were removed together with E002, so the operator created again under that code
    // starts with none.
    EXPECT_FALSE(HasRight(dm(), QStringLiteral("E002"), false, QStringLiteral("0203")));

    // ADMIN, focused or only selected, is neither edited nor deleted; its rights may be set.
    list->LoadList();
    const int questions = notes.questions.size();
    focus(*list, "ADMIN");
    list->act_Edit->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,Admin用户是系统内置用户,不能编辑!"));
    list->act_Del->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,Admin用户是系统内置用户,不能删除!"));
    focus(*list, "E004");
    // E004 stays current while ADMIN is added to the selection, so the selection holds two rows
    // and ADMIN is not the focused one.
    list->grid()->selectRow(list->grid()->findRow(QStringLiteral("OptCode"), QStringLiteral("ADMIN")));
    ASSERT_EQ(list->grid()->selectedRows().size(), 2u);
    list->act_Del->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,Admin用户是系统内置用户,不能删除!"));
    // The question count is unchanged, so the ADMIN check happens before any confirmation is
    // asked.
    EXPECT_EQ(notes.questions.size(), questions) << "refused before the question";
    ModalScript<Tfm_UserEdit> adminRights([](Tfm_UserEdit& d) { EXPECT_TRUE(d.rightsPageActive()); });
    list->LoadList();
    focus(*list, "ADMIN");
    list->act_Auth->trigger();
    EXPECT_TRUE(adminRights.ran);
    // The service refuses ADMIN itself, not only the list form.
    EXPECT_EQ(OperatorService::deleteOperators(dm(), {QString::number(userId("ADMIN"))}).error,
              QStringLiteral("对不起,Admin用户是系统内置用户,不能删除!"));
    // The built-in check trims blanks and ignores case, but needs the whole word: ADMIN1 does not
    // match.
    for (const char* code : {"ADMIN", "admin", " Admin "}) EXPECT_TRUE(isBuiltInOperator(QLatin1String(code))) << code;
    EXPECT_FALSE(isBuiltInOperator(QStringLiteral("ADMIN1")));

    // Deleted meanwhile on another workstation: the delete fails whole, and a
    // rights save for it writes nothing.
    list->LoadList();
    focus(*list, "E004");
    // The row vanishes behind the list's back, as another workstation would cause.
    dm().exec(QStringLiteral("DELETE FROM tUser WHERE OptCode='E004'"));
    notes.answers = {true};
    list->act_Del->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录失败,\r") + text(Text::ChangedByOther));
    // With E004's rights also gone, the later empty check proves the refused save wrote no row.
    dm().exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID='E004'"));
    const Outcome save = OperatorService::saveRights(dm(), QStringLiteral("E004"), {{QStringLiteral("00"), TCheckState::Checked}});
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.message, text(Text::ChangedByOther));
    EXPECT_TRUE(rights("E004").isEmpty());
    list->close();
}

TEST_P(OperatorsTest, WritesTheDatabaseCannotTakeNowSayItIsBusyAndChangeNothing) {
    // The embedded database refuses a second writer at once (no waiting); a
    // server makes the second writer wait instead, so there is nothing to see.
    if (!sqlite()) GTEST_SKIP() << "a server waits for the lock";
    addOperator("E002");
    grant("E002", {"0203"});
    const QStringList stored = rights("E002");
    auto other = home->openSecondConnection(QStringLiteral("holder"));
    // BEGIN IMMEDIATE makes the second connection hold SQLite's write lock until its ROLLBACK.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    // With a zero busy timeout, dm() fails at once on the lock instead of waiting.
    dm().exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const QString busy = QStringLiteral("对不起,数据正被其他操作员使用,请稍后再试!");

    const Outcome save = OperatorService::saveRights(dm(), QStringLiteral("E002"), {{QStringLiteral("00"), TCheckState::Checked}});
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.message, busy);
    // A busy delete removes nothing: deleted is 0.
    const ListService::Outcome del = OperatorService::deleteOperators(dm(), {QString::number(userId("E002"))});
    EXPECT_FALSE(del.ok);
    EXPECT_EQ(del.deleted, 0);
    EXPECT_EQ(del.error, busy);
    const Outcome queued = queueSmsTasks(dm(), {{QStringLiteral("13900000000"), QStringLiteral("明天放假")}}, QStringLiteral("测试员"));
    EXPECT_FALSE(queued.ok);
    EXPECT_EQ(queued.message, busy);

    other->exec(QStringLiteral("ROLLBACK"));
    other->close();
    // No failed write leaves dm() inside an open transaction.
    EXPECT_FALSE(dm().inTransaction());
    EXPECT_EQ(rights("E002"), stored);
    EXPECT_GT(userId("E002"), 0) << "the operator stays";
    // No SMS task was queued while the lock was held.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TSMSTASK")).toInt(), 0);
    // Once the other writer is done the same writes go through.
    EXPECT_TRUE(queueSmsTasks(dm(), {{QStringLiteral("13900000000"), QStringLiteral("明天放假")}}, QStringLiteral("测试员")).ok);
    EXPECT_TRUE(OperatorService::saveRights(dm(), QStringLiteral("E002"), {{QStringLiteral("00"), TCheckState::Checked}}).ok);
    // Only 00 remains, stored as 2. A save replaces the whole set, so the earlier 0203 rows are
    // gone.
    EXPECT_EQ(rights("E002"), QStringList({"00/2"}));
}

TEST_P(OperatorsTest, DialogPagesByModeAndRecordNavigation) {
    addOperator("E002");
    grant("E002", {"0101"});
    auto added = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Add, {});
    // A new operator has no rights page yet.
    EXPECT_FALSE(added->PageControl1->isTabVisible(added->PageControl1->indexOf(added->tab_Auth)));
    EXPECT_TRUE(added->btn_Code->isVisible());
    // Code, name and pinyin can only come from the picked employee.
    for (const char* c : {"OptCode", "OptName", "OptPY"}) EXPECT_TRUE(added->editor<QLineEdit>(QLatin1String(c))->isReadOnly()) << c;
    // Snapshots are taken for one engine only, so each picture is saved once.
    if (sqlite()) snapshot(added.get(), QStringLiteral("fm_UserEdit_add"));
    auto edited = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::Edit, TRecordId(userId("E002")));
    EXPECT_TRUE(edited->PageControl1->isTabVisible(edited->PageControl1->indexOf(edited->tab_Auth)));
    EXPECT_FALSE(edited->btn_Code->isVisible());
    // The continue button is disabled in edit mode, and navigation is hidden there.
    EXPECT_FALSE(edited->btn_Continue->isEnabled());
    EXPECT_FALSE(edited->pnl_Navigate->isVisible());

    // View mode moves over the open operator list.
    QWidget* w = ctx().shell.ShowChildForm(ctx(), QStringLiteral("Tfm_User"), QStringLiteral("fm_User"));
    auto* list = qobject_cast<Tfm_User*>(w);
    ASSERT_NE(list, nullptr);
    list->resize(900, 420);
    if (sqlite()) snapshot(list, QStringLiteral("fm_User_list"));
    focus(*list, "ADMIN");
    auto d = showDialog<Tfm_UserEdit>(ctx(), TOpenMode::View, TRecordId(userId("ADMIN")));
    EXPECT_TRUE(d->pnl_Navigate->isVisible());
    EXPECT_FALSE(d->btn_Save->isEnabled());
    auto shownCode = [&d] { return d->editor<QLineEdit>(QStringLiteral("OptCode"))->text(); };
    auto press = [&d](const char* name) { d->pnl_Navigate->findChild<QPushButton*>(QLatin1String(name))->click(); };
    notes.infos.clear();
    press("btn_Pri");
    // At the first record, Pri only raises a note and stays on ADMIN.
    EXPECT_EQ(notes.infos, QStringList({QStringLiteral("当前已是第一条记录!")}));
    EXPECT_EQ(shownCode(), QStringLiteral("ADMIN"));
    press("btn_Next");
    EXPECT_EQ(shownCode(), QStringLiteral("E001"));
    d->PageControl1->setCurrentWidget(d->tab_Auth);
    // The rights tab follows the shown operator; its root caption names E001's employee.
    EXPECT_EQ(d->trv_Auth->model().caption(TRightsTree::kRoot), QStringLiteral("用户权限〖张三〗"));
    press("btn_End");
    EXPECT_EQ(shownCode(), QStringLiteral("E002"));
    EXPECT_EQ(d->trv_Auth->model().caption(TRightsTree::kRoot), QStringLiteral("用户权限〖李四〗"));
    EXPECT_EQ(d->trv_Auth->model().state(d->trv_Auth->model().find(QStringLiteral("0101"))), TCheckState::Checked);
    // Navigating also moves the list's current row.
    EXPECT_EQ(list->grid()->currentRecord()->text(QStringLiteral("OptCode")), QStringLiteral("E002"));
    // Nothing can be checked in view mode.
    EXPECT_FALSE(d->trv_Auth->item(TRightsTree::kRoot)->flags() & Qt::ItemIsUserCheckable);
    d->trv_Auth->toggle(TRightsTree::kRoot);
    // The toggle changes nothing: the root stays Partial because of E002's granted 0101.
    EXPECT_EQ(d->trv_Auth->model().state(TRightsTree::kRoot), TCheckState::Partial);
    press("btn_Next");
    EXPECT_EQ(notes.infos.last(), QStringLiteral("当前已是最后一条记录!"));
    press("btn_First");
    EXPECT_EQ(shownCode(), QStringLiteral("ADMIN"));
    // Two notes in all, one for each boundary hit: first record and last record.
    EXPECT_EQ(notes.infos.size(), 2);

    edited->PageControl1->setCurrentWidget(edited->tab_Auth);
    QTreeWidgetItem* module = edited->trv_Auth->item(edited->trv_Auth->model().find(QStringLiteral("01")));
    // The module and 0101 are expanded so the rights snapshot shows the granted leaf.
    module->setExpanded(true);
    edited->trv_Auth->item(edited->trv_Auth->model().find(QStringLiteral("0101")))->setExpanded(true);
    if (sqlite()) {
        snapshot(edited.get(), QStringLiteral("fm_UserEdit_rights"));
        edited->PageControl1->setCurrentWidget(edited->pnl_Edit);
        snapshot(edited.get(), QStringLiteral("fm_UserEdit_user"));
    }
    list->close();
}

LNJXC_DB_SUITE(OperatorsTest);
