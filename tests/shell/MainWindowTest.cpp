// The main window: actions and rights, menus, child windows, the window list,
// the navigation desktop and leaving the program.
#include "FormChecks.h"
#include "ShellLogin.h"
#include "TestDb.h"

#include "frameworks/DocumentForm.h"
#include "shell/MainActions.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "data/Rights.h"
#include "frameworks/Shell.h"
#include "shell/ShellDialogs.h"
#include "shell/Tfm_Main.h"
#include "shell/Tfm_Navigate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// A list window standing in for a form built elsewhere: it lists itself in the
// window list when shown, as the list bases do.
class StandInList : public QWidget {
public:
    // Keeps the context so that showEvent can reach the shell. The title set here is the caption
    // the window-list test expects to find.
    explicit StandInList(AppContext& ctx, QWidget* parent = nullptr) : QWidget(parent), ctx_(ctx) {
        setWindowTitle(QStringLiteral("部门信息"));
    }

protected:
    // Adds itself to the shell's window list on each show, before the base handling.
    // ChildWindowsAndTheWindowList triggers the same action twice and still expects a single
    // entry, so the second trigger must not show a new window.
    void showEvent(QShowEvent* e) override {
        ctx_.shell.addWindowEntry(this, windowTitle());
        QWidget::showEvent(e);
    }

private:
    AppContext& ctx_;
};

// Stands in for a document form. It records what the main window passes through the document
// interface. It is built as a top-level window (Qt::Window) so the tests can check ownership,
// modality and flags of a separate window.
class StandInDocument : public QWidget, public IDocumentForm {
public:
    StandInDocument(AppContext&, QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {}
    void setOpenMode(TOpenMode mode) override { openMode = mode; }
    void setBillID(TRecordId id) override { billId = id; }
    // Empty until setOpenMode is called, so a test can tell a missing call apart from any mode.
    std::optional<TOpenMode> openMode;
    // Starts at 999 rather than an empty id. A later isNone() check therefore proves that
    // setBillID was really called with no id.
    TRecordId billId = TRecordId(999);
};

// Registers a stand-in for every form class of the table that is not part of
// the program yet, and removes them again.
class StandIns {
public:
    StandIns() {
        for (const MainAction& a : mainActions()) {
            if (a.formClass.isEmpty() || FormRegistry::contains(a.formClass) || a.kind == ActionKind::ShowDesktop) continue;
            if (a.kind == ActionKind::Document || a.kind == ActionKind::ModalDocument)
                FormRegistry::registerForm(a.formClass, [](AppContext& c, QWidget* p) -> QWidget* { return new StandInDocument(c, p); });
            else
                FormRegistry::registerForm(a.formClass, [](AppContext& c, QWidget* p) -> QWidget* { return new StandInList(c, p); });
            added_ << a.formClass;
        }
    }
    // Runs when the object leaves scope at the end of a test, so later tests see the registry as
    // it was.
    ~StandIns() {
        for (const QString& c : added_) FormRegistry::unregisterForm(c);
    }

private:
    QStringList added_;
};

// Fixture for the main window: DbTest prepares the database, then the program's real forms are
// registered before any test opens the window.
class MainWindow : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        registerAppForms();
    }
    // The main window is destroyed before DbTest::TearDown, so the window and its children go away
    // while the context and database still exist.
    void TearDown() override {
        main.reset();
        DbTest::TearDown();
    }
    // Showing the window is what opens the desktop and fills the status bar, as
    // ChildWindowsAndTheWindowList checks right after this call.
    void openMain() {
        main = std::make_unique<Tfm_Main>(ctx());
        main->resize(1280, 800);
        main->show();
    }
    // Returns the object names of the MDI sub-windows' widgets in the MDI area's list order. The
    // desktop appears under desktopChildName().
    QStringList subWindowNames() const {
        QStringList out;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) out << s->widget()->objectName();
        return out;
    }
    // Looks the desktop up by its object name among the shell's children. Returns null if it was
    // never opened.
    Tfm_Navigate* desktop() const {
        return qobject_cast<Tfm_Navigate*>(main->ctx().shell.findChild(desktopChildName()));
    }
    std::unique_ptr<Tfm_Main> main;
};

}  // namespace

// Checks the desktop entries against the action table: every entry's action exists and carries the
// same right code. Buttons and links are counted separately; the expected 45 buttons are written
// as 5 × 4 + 25.
TEST(MainActionTable, DesktopEntriesRunTheActionsWithTheirCodes) {
    int buttons = 0, links = 0;
    for (const DesktopEntry& e : desktopEntries()) {
        // The desktop and the menu must ask for the same right, or the two ways into one form
        // could disagree.
        const MainAction* a = findMainAction(e.action);
        ASSERT_NE(a, nullptr) << e.action.toStdString();
        EXPECT_EQ(e.right, a->right) << e.caption.toStdString();
        (e.link ? links : buttons)++;
    }
    EXPECT_EQ(buttons, 5 * 4 + 25);
    EXPECT_EQ(links, 41);
    // Every page begins with the four catalogue buttons.
    for (const DesktopPage& p : desktopPages()) {
        // Takes the first four non-link captions of each page, in table order.
        QStringList first;
        for (const DesktopEntry& e : desktopEntries())
            if (e.page == p.name && !e.link && first.size() < 4) first << e.caption;
        EXPECT_EQ(first, QStringList({QStringLiteral("物品信息"), QStringLiteral("往来单位"), QStringLiteral("仓库信息"),
                                      QStringLiteral("员工信息")}));
    }
    // Codes and names are unique; every right code is in the catalogue.
    QSet<QString> names;
    // The set catches duplicate action names. Empty right codes mean no right is needed, so only
    // non-empty codes are looked up in the catalogue.
    for (const MainAction& a : mainActions()) {
        EXPECT_FALSE(names.contains(a.name)) << a.name.toStdString();
        names.insert(a.name);
        if (!a.right.isEmpty()) {
            EXPECT_TRUE(rightExists(a.right)) << a.right.toStdString();
        }
    }
    // Pins the table size, so an action added or removed shows up here.
    EXPECT_EQ(mainActions().size(), 83u);
}

// fromWindowsColor takes the colour number with red in the low byte. So 0x0000FF gives pure red,
// and the background colour is checked as red DF, green F2, blue FD.
TEST(MainActionTable, WindowsColourNumberIsBlueGreenRed) {
    EXPECT_EQ(Tfm_Navigate::backgroundColor(), QColor(0xDF, 0xF2, 0xFD));
    EXPECT_EQ(Tfm_Navigate::fromWindowsColor(0x0000FF), QColor(Qt::red));
}

// Only visible top-level actions are collected. The result must also equal mainMenus(), so the
// menu bar and that list stay in step.
TEST_P(MainWindow, MenuBarHoldsTheNineEntriesInOrder) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    openMain();
    QStringList bar;
    for (QAction* a : main->menuBar()->actions())
        if (a->isVisible()) bar << a->text();
    EXPECT_EQ(bar, QStringList({QStringLiteral("【采购管理】"), QStringLiteral("【销售管理】"), QStringLiteral("【库存管理】"),
                                QStringLiteral("【帐务管理】"), QStringLiteral("【基础设置】"), QStringLiteral("【系统管理】"),
                                QStringLiteral("【系统帮助】"), QStringLiteral("【窗口列表】"), QStringLiteral("【退出系统】")}));
    EXPECT_EQ(mainMenus(), bar);

    // Walking the menus gives back the table: separators, sub-menus and order.
    QStringList walked, expected;
    // Walks a menu recursively. Separators become "—", and sub-menu items are prefixed with the
    // sub-menu's text and " ▸ ". barlst_Window is skipped because it is not in the action table.
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* m, const QString& prefix) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) walked << QStringLiteral("—");
            else if (a->menu()) walk(a->menu(), a->text() + QStringLiteral(" ▸ "));
            else if (a->objectName() != QLatin1String("barlst_Window")) walked << prefix + a->objectName();
        }
    };
    // Top-level items without a menu are taken by object name, like the table's plain actions.
    for (QAction* top : main->menuBar()->actions())
        if (top->menu()) walk(top->menu(), QString());
        else walked << top->objectName();
    // Builds the expected sequence from the table: a separator before each action flagged with
    // one, then the optional sub-menu prefix and the action name.
    for (const MainAction& a : mainActions()) {
        if (a.separator) expected << QStringLiteral("—");
        expected << (a.submenu.isEmpty() ? QString() : a.submenu + QStringLiteral(" ▸ ")) + a.name;
    }
    // The menu has one extra separator in front of act_Exit that has no flag in the table.
    expected.insert(expected.indexOf(QStringLiteral("act_Exit")), QStringLiteral("—"));  // above the open windows
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(main->action(QStringLiteral("act_CGHZ_Vendor"))->text(), QStringLiteral("按供应商汇总"));
}

// StandIns is created before the window opens, so every action has a form and enabling depends
// only on rights. The clerk B01 is added with an empty password so loginAs can sign in with none.
TEST_P(MainWindow, RightsEnableTheActions) {
    addClerk(dm(), QStringLiteral("B01"), QStringLiteral("张三"), QString());
    StandIns standIns;
    // An operator without rights: exactly the actions without a code.
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("B01"), QString()));
    openMain();
    // With no rights granted, an action is enabled exactly when its right code is empty.
    for (const MainAction& a : mainActions())
        EXPECT_EQ(main->action(a.name)->isEnabled(), a.right.isEmpty()) << a.name.toStdString();
    // A granted code enables its action.
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES ('B01', '0403', 2, 2)"));
    // applyRights reads the rights again after the TRUAUTH row for 0403 is inserted. act_CGDJCX
    // becomes enabled while act_CGMXCX stays off, so enabling goes code by code.
    main->applyRights();
    EXPECT_TRUE(main->action(QStringLiteral("act_CGDJCX"))->isEnabled());
    EXPECT_FALSE(main->action(QStringLiteral("act_CGMXCX"))->isEnabled());

    // An administrator: every action.
    main.reset();
    // The previous window was destroyed first, so this login starts from a fresh main window.
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    openMain();
    for (const MainAction& a : mainActions()) EXPECT_TRUE(main->action(a.name)->isEnabled()) << a.name.toStdString();

    // A form that is not part of the program: its action stays in the menu, disabled.
    FormRegistry::unregisterForm(QStringLiteral("Tfm_CGJHCX"));
    main->applyRights();
    QAction* act = main->action(QStringLiteral("act_CGDJCX"));
    EXPECT_FALSE(act->isEnabled());
    // Non-empty associated objects show that the action is still attached to a menu rather than
    // removed.
    EXPECT_FALSE(act->associatedObjects().isEmpty());
    // Running a disabled action whose form is missing opens nothing, so only the desktop remains.
    main->execute(QStringLiteral("act_CGDJCX"));
    EXPECT_EQ(subWindowNames(), QStringList({desktopChildName()}));  // no placeholder window
}

TEST_P(MainWindow, ChildWindowsAndTheWindowList) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    // Registered before openMain, so the action for Tfm_Dept is enabled when rights are first
    // applied.
    FormRegistry::registerForm(QStringLiteral("Tfm_Dept"), [](AppContext& c, QWidget* p) -> QWidget* { return new StandInList(c, p); });
    openMain();
    // Showing the main window opened the desktop and filled the status bar.
    ASSERT_NE(desktop(), nullptr);
    // The desktop starts on page XS. Status panels 3 and 4 carry the operator's and the company's
    // names.
    EXPECT_EQ(desktop()->currentPage(), QStringLiteral("XS"));
    EXPECT_EQ(main->statusPanel(3)->text(), QStringLiteral("操作员：系统管理员"));
    EXPECT_EQ(main->statusPanel(4)->text(), QStringLiteral("使用单位：本单位"));

    // Triggered twice, yet only one fm_Deptchild follows the desktop. The second trigger reuses
    // the open list window instead of adding another.
    main->action(QStringLiteral("act_Dept"))->trigger();
    main->action(QStringLiteral("act_Dept"))->trigger();
    EXPECT_EQ(subWindowNames(), QStringList({desktopChildName(), QStringLiteral("fm_Deptchild")}));
    // The list window just opened is the active sub-window and is shown maximised.
    QMdiSubWindow* dept = main->mdiArea()->activeSubWindow();
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(dept->widget()->objectName(), QStringLiteral("fm_Deptchild"));
    EXPECT_TRUE(dept->isMaximized());
    // The window list holds the list window and not the desktop.
    ASSERT_EQ(ctx().shell.windowEntries().size(), 1u);
    // The caption comes from StandInList's title. The desktop never calls addWindowEntry, so it is
    // not counted.
    EXPECT_EQ(ctx().shell.windowEntries()[0].caption, QStringLiteral("部门信息"));

    // processEvents lets the queued closes and deletions run before the sub-windows and window
    // entries are counted.
    main->execute(QStringLiteral("act_CloseAll"));
    QApplication::processEvents();
    EXPECT_EQ(subWindowNames(), QStringList({desktopChildName()}));
    EXPECT_TRUE(ctx().shell.windowEntries().empty());

    // The desktop survives 关闭当前窗口 and its own close box.
    main->mdiArea()->setActiveSubWindow(main->mdiArea()->subWindowList().first());
    // Both the close-current-window action and the desktop frame's own close() are tried. After
    // the events run, the desktop is still the only sub-window.
    main->execute(QStringLiteral("act_CurWindow"));
    main->mdiArea()->subWindowList().first()->close();
    QApplication::processEvents();
    EXPECT_EQ(subWindowNames(), QStringList({desktopChildName()}));

    // 最小化所有窗口 leaves the desktop as it was.
    main->execute(QStringLiteral("act_Dept"));
    // Every sub-window except the desktop ends up minimised.
    main->execute(QStringLiteral("act_MinimizeAll"));
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        EXPECT_EQ(s->isMinimized(), s->widget()->objectName() != desktopChildName());
    FormRegistry::unregisterForm(QStringLiteral("Tfm_Dept"));
}

// Unlike list windows, each run of the document action opens a new window, so two runs give two
// documents.
TEST_P(MainWindow, NewDocumentsOpenModelessOnTop) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    FormRegistry::registerForm(QStringLiteral("Tfm_CGGLEdit"), [](AppContext& c, QWidget* p) -> QWidget* { return new StandInDocument(c, p); });
    openMain();
    main->execute(QStringLiteral("act_CGGL"));
    main->execute(QStringLiteral("act_CGGL"));
    // Documents are found by dynamic_cast over all the main window's children, because they are
    // top-level windows and not MDI sub-windows.
    QList<StandInDocument*> docs;
    for (QWidget* w : main->findChildren<QWidget*>())
        if (auto* d = dynamic_cast<StandInDocument*>(w)) docs << d;
    ASSERT_EQ(docs.size(), 2);
    for (StandInDocument* d : docs) {
        // A new document gets Add mode and an empty id. It is a separate, non-modal window
        // parented to the main window, without the stays-on-top flag, and deleted on close.
        EXPECT_EQ(d->openMode, TOpenMode::Add);
        EXPECT_TRUE(d->billId.isNone()) << "a new document has no id yet";
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->isWindow());
        EXPECT_EQ(d->parentWidget(), main.get()) << "owned by the main window, so it stays in front of it";
        EXPECT_FALSE(d->windowFlags() & Qt::WindowStaysOnTopHint) << "the document's own windows must come up in front of it";
        EXPECT_EQ(d->windowModality(), Qt::NonModal);
        EXPECT_TRUE(d->testAttribute(Qt::WA_DeleteOnClose));
    }
    FormRegistry::unregisterForm(QStringLiteral("Tfm_CGGLEdit"));
}

// The clerk has no rights, and StandIns gives every desktop entry a form, so the entries are
// enabled and the right is checked only when clicked.
TEST_P(MainWindow, DesktopChecksTheRightAtTheClick) {
    addClerk(dm(), QStringLiteral("B01"), QStringLiteral("张三"), QString());
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("B01"), QString()));
    StandIns standIns;
    openMain();
    ScriptedNotifier notes;
    Tfm_Navigate* nav = desktop();
    ASSERT_NE(nav, nullptr);
    nav->showPage(QStringLiteral("CG"));
    EXPECT_EQ(nav->currentPage(), QStringLiteral("CG"));
    // clickEntry returns true even though the right is refused, while the refusal is reported
    // through the notifier as one info message.
    ASSERT_TRUE(nav->clickEntry(QStringLiteral("采购进货")));
    EXPECT_EQ(notes.infos, QStringList({QStringLiteral("对不起,您无该项操作权限!")}));
    // The menu action stays disabled, because nothing has re-applied the rights.
    EXPECT_FALSE(main->action(QStringLiteral("act_CGGL"))->isEnabled());

    // A right granted while the program runs counts at the next click.
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES ('B01', '0403', 2, 2)"));
    // The right inserted while the program runs is read at this click, without applyRights. The
    // form opens and no second refusal message is added.
    ASSERT_TRUE(nav->clickEntry(QStringLiteral("采购单据查询")));
    EXPECT_EQ(notes.infos.size(), 1);
    EXPECT_TRUE(subWindowNames().contains(QStringLiteral("fm_CGJHCXchild")));

    // 修改密码 opens for every operator, as a modal dialog.
    nav->showPage(QStringLiteral("XT"));
    // clickEntry blocks while the modal dialog runs. A zero-interval timer fires inside that
    // dialog's event loop, records the modal widget's name, closes it and stops itself, otherwise
    // the test would hang.
    QString seen;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&seen, &closer] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            seen = w->objectName();
            w->close();
            closer.stop();
        }
    });
    closer.start();
    ASSERT_TRUE(FormRegistry::contains(QStringLiteral("Tfm_ChangePWD")));
    ASSERT_TRUE(nav->clickEntry(QStringLiteral("修改密码")));
    EXPECT_EQ(seen, QStringLiteral("fm_ChangePWD"));
    // Opening the password dialog adds no refusal message for this clerk.
    EXPECT_EQ(notes.infos.size(), 1);
}

// XDG_DATA_HOME points inside the test home, so the trash used on leaving is created there. The
// Record folder gets one file to show whether it survives.
TEST_P(MainWindow, LeavingAsksAndSendsTheRecordFolderToTheTrash) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    QDir(home->dir()).mkpath(QStringLiteral("xdg"));
    qputenv("XDG_DATA_HOME", QDir(home->dir()).filePath(QStringLiteral("xdg")).toUtf8());
    QDir(home->dir()).mkpath(QStringLiteral("Record"));
    QFile wav(Paths::file(QStringLiteral("Record/a.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write("RIFF");
    wav.close();
    openMain();
    ScriptedNotifier notes;
    // Answering No to the exit question makes close() return false. The window stays visible and
    // the Record file is untouched.
    notes.answers = {false};
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QFile::exists(Paths::file(QStringLiteral("Record/a.wav"))));
    EXPECT_EQ(notes.questions, QStringList({QStringLiteral("请确认是否退出系统")}));

    notes.answers = {true};
    // Answering Yes closes the window and removes the Record folder from its place.
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(QDir(Paths::file(QStringLiteral("Record"))).exists());
    qunsetenv("XDG_DATA_HOME");
}

// Desktop entries follow whether their form is part of the program, as the menu
// does; the operator's right is still asked at the click.
TEST_P(MainWindow, DesktopEntriesOfMissingFormsAreDisabled) {
    // StandIns is created first and two real forms are then removed, so their desktop entries and
    // menu actions have no form behind them.
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    StandIns standIns;
    FormRegistry::unregisterForm(QStringLiteral("Tfm_CGGLEdit"));  // 采购进货
    FormRegistry::unregisterForm(QStringLiteral("Tfm_CGJHCX"));    // 采购单据查询
    openMain();
    ScriptedNotifier notes;
    Tfm_Navigate* nav = desktop();
    ASSERT_NE(nav, nullptr);
    // Desktop entries are found by object name: buttons start with btn_ and links with lbl_.
    auto entry = [nav](const char* name) { return nav->findChild<QWidget*>(QLatin1String(name)); };
    ASSERT_NE(entry("btn_CGGL"), nullptr);
    EXPECT_FALSE(entry("btn_CGGL")->isEnabled());
    EXPECT_FALSE(entry("lbl_CGDJCX")->isEnabled());
    EXPECT_TRUE(entry("btn_JHTH")->isEnabled());     // 采购退货: its form is there
    EXPECT_TRUE(entry("btn_ChangePWD")->isEnabled());
    // A desktop entry and its menu action agree on enabled state.
    EXPECT_EQ(entry("btn_CGGL")->isEnabled(), main->action(QStringLiteral("act_CGGL"))->isEnabled());
    nav->showPage(QStringLiteral("CG"));
    // Clicking a disabled entry returns false, shows no message and opens no window.
    EXPECT_FALSE(nav->clickEntry(QStringLiteral("采购进货")));
    EXPECT_TRUE(notes.infos.isEmpty());
    EXPECT_EQ(subWindowNames(), QStringList({desktopChildName()}));
    // A form registered later is offered once the rights are applied again.
    FormRegistry::registerForm(QStringLiteral("Tfm_CGJHCX"), [](AppContext& c, QWidget* p) -> QWidget* { return new StandInList(c, p); });
    // Once the form is registered, applyRights enables the desktop link again as well as the menu
    // action.
    main->applyRights();
    EXPECT_TRUE(entry("lbl_CGDJCX")->isEnabled());
}

// Checks the desktop's frame flags: maximise and a system menu, but no minimise button and no
// visible system-menu item whose text contains "inimize".
TEST_P(MainWindow, DesktopCannotBeMinimised) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    openMain();
    QMdiSubWindow* frame = main->mdiArea()->subWindowList().first();
    ASSERT_EQ(frame->widget()->objectName(), desktopChildName());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowSystemMenuHint);
    for (QAction* a : frame->systemMenu()->actions()) {
        if (a->isVisible()) {
            EXPECT_FALSE(a->text().contains(QStringLiteral("inimize"))) << a->text().toStdString();
        }
    }
    // However it is asked to, it comes back maximised.
    frame->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_FALSE(frame->isMinimized());
    // The title shows the program's name once, with the desktop's caption.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("蓝岭.进销存财务一体化管理软件 - [导航窗体]"));
}

// backupTo and restoreFrom both ask first. With two No answers, no info message follows and the
// existing backup file still holds "old".
TEST_P(MainWindow, BackupAndRestoreQuestionsCarryTheQuestionIcon) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    openMain();
    const QString file = QDir(home->dir()).filePath(QStringLiteral("there.BAK"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ScriptedNotifier notes;
    // One answer per question, consumed in order: the first for the overwrite question, the second
    // for the restore question.
    notes.answers = {false, false};
    main->backupTo(file);
    main->restoreFrom(file);
    EXPECT_EQ(notes.questions, QStringList({QStringLiteral("备份文件已存在,请确认是否覆盖"), QStringLiteral("请确认是否恢复数据")}));
    EXPECT_EQ(notes.questionIcons, std::vector<bool>({true, true}));
    EXPECT_TRUE(notes.infos.isEmpty());  // No: nothing was done
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("old"));

    // The settings dialog's save asks its question with the question icon as well; answering No
    // leaves the settings unsaved.
    Tfm_SysSet sysSet(ctx());
    sysSet.show();
    notes.answers = {false};
    sysSet.save();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否保存设置!"));
    EXPECT_TRUE(notes.questionIcons.back());
}

// Without a data folder of the desktop there is no trash to use: the folder
// stays where it is and no trash folders appear where the program was started.
TEST(RecordFolder, StaysWhereNoTrashCanBeFound) {
    // The working folder is switched to the temporary folder, so any trash folders created by
    // mistake (files, info) would appear there and be caught.
    QTemporaryDir dir;
    const QString record = QDir(dir.path()).filePath(QStringLiteral("Record"));
    ASSERT_TRUE(QDir().mkpath(record));
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The old values are kept to restore later. qgetenv returns a null array for an unset
    // variable, which is how unset is told apart from set-to-empty.
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    // Two cases run with XDG_DATA_HOME unset: HOME unset, then HOME pointing at a folder that does
    // not exist. In both, DeleteRecordFolder returns false and the folder stays.
    for (const QByteArray& h : {QByteArray(), QDir(dir.path()).filePath(QStringLiteral("no-such-home")).toUtf8()}) {
        if (h.isEmpty()) qunsetenv("HOME");
        else qputenv("HOME", h);
        EXPECT_FALSE(Tfm_Main::DeleteRecordFolder(record)) << h.constData();
        EXPECT_TRUE(QDir(record).exists());
        EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("files")));
        EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("info")));
    }
    // With a data folder the folder goes to a trash.
    const QString xdg = QDir(dir.path()).filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(xdg));
    qputenv("XDG_DATA_HOME", xdg.toUtf8());
    // With a data folder present the call succeeds and the folder leaves its place. Nothing
    // appears in the working folder, because the trash lives under that data folder.
    EXPECT_TRUE(Tfm_Main::DeleteRecordFolder(record));
    EXPECT_FALSE(QDir(record).exists());
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("files")));
    // Restores the working folder and both variables, so other tests run in the environment they
    // started with.
    QDir::setCurrent(cwd);
    if (home.isNull()) qunsetenv("HOME");
    else qputenv("HOME", home);
    if (data.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", data);
}

// Pictures of the main window with the desktop, written when LNJXC_SHOT_DIR names a folder.
// Renders the desktop pages and the dialogs; the pictures are kept in
// LNJXC_SHOT_DIR when that names a folder.
TEST_P(MainWindow, DesktopAndDialogsRender) {
    QTemporaryDir temp;
    // Pictures go to LNJXC_SHOT_DIR when it is set and otherwise to a temporary folder that is
    // removed after the test.
    const QString dir = qEnvironmentVariable("LNJXC_SHOT_DIR").isEmpty() ? temp.path() : qEnvironmentVariable("LNJXC_SHOT_DIR");
    // A rendered window has pictures and text: many colours, not a blank area.
    const auto colours = &distinctColours;
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    openMain();
    // processEvents after maximising and resizing lets layout and painting finish before the
    // window is grabbed.
    main->showMaximized();
    main->resize(1280, 800);
    QApplication::processEvents();
    // Each page is shown and grabbed in turn. A page needs more than 50 distinct colours to count
    // as rendered.
    for (const QString& page : {QStringLiteral("XS"), QStringLiteral("KC"), QStringLiteral("XT")}) {
        desktop()->showPage(page);
        QApplication::processEvents();
        const QImage shot = main->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_GT(colours(shot), 50) << page.toStdString();
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("main_%1.png").arg(page))));
    }
    for (const char* cls : {"Tfm_Company", "Tfm_ChangePWD", "Tfm_SysSet", "Tfm_About"}) {
        // Each dialog is created through the registry with the main window as parent, grabbed,
        // then deleted right away so the next one starts alone.
        QWidget* dlg = FormRegistry::create(QLatin1String(cls), ctx(), main.get());
        ASSERT_NE(dlg, nullptr);
        dlg->show();
        QApplication::processEvents();
        const QImage shot = dlg->grab().toImage();
        // Dialogs have less content than a desktop page, so the threshold is lower: more than 10
        // colours.
        EXPECT_GT(colours(shot), 10) << cls;
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QLatin1String(cls) + QStringLiteral(".png"))));
        delete dlg;
    }
}

LNJXC_DB_SUITE(MainWindow);
