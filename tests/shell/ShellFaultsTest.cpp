// Keyboard and display rules of the base form and the shell's dialogs: Enter,
// Esc, default buttons, label buddies, long values and the connection settings.
#include "FormChecks.h"
#include "ShellLogin.h"
#include "TestDb.h"

#include "frameworks/AppContext.h"
#include "data/Config.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "shell/ShellDialogs.h"
#include "frameworks/Tfm_BaseForm.h"
#include "shell/Tfm_Connet.h"
#include "shell/Tfm_Login.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Shows the widget and waits until it is the active window, so key clicks reach it. A failed
// ASSERT here returns only from this helper, not from the calling test.
void activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// A form whose close handling keeps it open while it holds unsaved edits, as
// the document forms do.
class GuardedForm : public Tfm_BaseForm {
public:
    // Built on the program context. dirty starts true, so the first close request is refused.
    GuardedForm() : Tfm_BaseForm(AppContext::program()) {}
    bool dirty = true;
    int closeRequests = 0;

protected:
    // Counts every close request, including ones that come from Escape. While dirty the event is
    // ignored, which keeps the form open; otherwise the base handling closes it.
    void closeEvent(QCloseEvent* e) override {
        ++closeRequests;
        if (dirty) {
            e->ignore();
            return;
        }
        Tfm_BaseForm::closeEvent(e);
    }
};

// KeyNavigator is installed before each test, so Enter and Escape get the program's handling.
// Every test starts logged in as ADMIN.
class ShellDialogs : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        KeyNavigator::install();
        ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    }
    // Reads ADMIN's stored password, so a test can show it is unchanged.
    QString storedPassword() {
        return dm().scalar(QStringLiteral("SELECT OptPWD FROM tUser WHERE OptCode='ADMIN'")).toString();
    }
};

}  // namespace

// The widgets are created top to bottom, which gives the focus order line edit, check box, line
// edit, button.
TEST(BaseFormKeys, EnterPressesAFocusedButtonOnceAndPassesCheckBoxes) {
    KeyNavigator::install();
    Tfm_BaseForm form(AppContext::program());
    auto* first = new QLineEdit(&form);
    auto* check = new QCheckBox(QStringLiteral("停用"), &form);
    auto* second = new QLineEdit(&form);
    auto* button = new QPushButton(QStringLiteral("确定(&O)"), &form);
    first->move(0, 0);
    check->move(0, 30);
    second->move(0, 60);
    button->move(0, 90);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    activate(&form);

    // Enter on the check box moves focus to the next editor and does not toggle the box.
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second) << "Enter on a check box moves on";
    EXPECT_FALSE(check->isChecked());

    // Enter in an editor moves focus to the button but does not click it.
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(clicks, 0) << "Enter in an editor never reaches a button";

    // Return and keypad Enter each click the focused button exactly once. The button is not
    // auto-default, so no second, default-button click can follow.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1) << "Enter on a focused button presses it, once";
    QTest::keyClick(button, Qt::Key_Enter);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->autoDefault());
}

// Escape goes through the form's close handling, so a form that refuses to close stays open.
TEST(BaseFormKeys, EscapeClosesOnlyThroughTheCloseHandling) {
    GuardedForm form;
    auto* edit = new QLineEdit(&form);
    activate(&form);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(form.closeRequests, 1);
    EXPECT_TRUE(form.isVisible()) << "the form kept itself open";

    // Once clean, the same key closes the form, and its dialog result is Rejected.
    form.dirty = false;
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(form.closeRequests, 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
}

// Enter walks old, new and confirm password boxes to the save button. With the new password left
// empty, nothing is asked or saved on the way.
TEST_P(ShellDialogs, PasswordBoxesTakeEnterAsNextBoxNeverAsSave) {
    ScriptedNotifier notes;
    const QString before = storedPassword();
    Tfm_ChangePWD dlg(ctx());
    activate(&dlg);
    dlg.edt_Old->setFocus();
    QTest::keyClicks(dlg.edt_Old, QStringLiteral("516273"));
    QTest::keyClick(dlg.edt_Old, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.edt_New);
    QTest::keyClick(dlg.edt_New, Qt::Key_Return);  // new password left empty
    EXPECT_EQ(QApplication::focusWidget(), dlg.edt_Confirm);
    QTest::keyClick(dlg.edt_Confirm, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.btn_Save);
    EXPECT_TRUE(notes.questions.isEmpty()) << "nothing was saved by Enter in a box";
    EXPECT_TRUE(notes.infos.isEmpty());
    EXPECT_TRUE(dlg.isVisible());

    // 确定 by its key: the question comes; No keeps the password.
    QTest::keyClick(dlg.btn_Save, Qt::Key_Return);
    EXPECT_EQ(notes.questions, QStringList{QStringLiteral("请确认是否修改密码")});
    EXPECT_EQ(storedPassword(), before);
    EXPECT_TRUE(dlg.isVisible());
}

// The long address is loaded into a box and its cursor stays at 0, so the start of the text is
// what shows.
TEST_P(ShellDialogs, LongValuesShowTheirBeginning) {
    const QString address = QStringLiteral("浙江省杭州市西湖区文三路一百二十八号华星科技大厦十八层东侧一八零八室(近学院路口公交站)");
    dm().exec(QStringLiteral("UPDATE tCompany SET address=?"), {address});
    ScriptedNotifier notes;
    Tfm_Company dlg(ctx());
    activate(&dlg);
    ASSERT_EQ(dlg.edt_address->text(), address);
    EXPECT_EQ(dlg.edt_address->cursorPosition(), 0);
    // A value put in later, while the operator is in another box, too.
    dlg.edt_name->setFocus();
    // Text set from code while focus is in another box also leaves the cursor at 0.
    dlg.edt_kfh->setText(address);
    EXPECT_EQ(dlg.edt_kfh->cursorPosition(), 0);
    // Typing in a box is left alone.
    dlg.edt_zh->setFocus();
    // Typed text keeps the cursor after the last character: four characters, position 4.
    QTest::keyClicks(dlg.edt_zh, QStringLiteral("6222"));
    EXPECT_EQ(dlg.edt_zh->cursorPosition(), 4);
}

// unlabelledEditors must find no box without a label in any of the four dialogs.
TEST_P(ShellDialogs, EveryBoxIsNamedByItsLabel) {
    Tfm_Company company(ctx());
    Tfm_ChangePWD password(ctx());
    Tfm_Connet connection(ctx());
    Tfm_Login login(ctx());
    for (QWidget* w : std::initializer_list<QWidget*>{&company, &password, &connection, &login})
        EXPECT_EQ(unlabelledEditors(w), QStringList()) << w->objectName().toStdString();
    // The boxes of 企业信息 carry their own captions.
    auto labelOf = [&company](const QWidget* box) {
        for (QLabel* l : company.findChildren<QLabel*>())
            if (l->buddy() == box) return l->text();
        return QString();
    };
    EXPECT_EQ(labelOf(company.edt_name), QStringLiteral("单位全称："));
    EXPECT_EQ(labelOf(company.edt_post), QStringLiteral("邮政编码："));
    EXPECT_EQ(labelOf(company.edt_zh), QStringLiteral("银行帐号："));
}

// The program folder is moved to a temporary folder, so Config.ini is read and written there and
// not in the real install.
TEST(ConnectDialog, ShowsTheSettingsInForce) {
    QTemporaryDir dir;
    Paths::overrideProgramDir(dir.path());
    {
        // An embedded install: no server in Config.ini means this computer's database.
        Tfm_Connet dlg(AppContext::program());
        EXPECT_EQ(dlg.edt_SeverName->text(), QStringLiteral("."));
        EXPECT_TRUE(Config::readConnect().isEmbedded());
    }
    ConnectSettings s;
    s.serverName = QStringLiteral("db.example");
    s.userName = QStringLiteral("clerk");
    s.password = QStringLiteral("Pw");
    s.dbPort = QStringLiteral("5433");
    s.dbAlias = QStringLiteral("SHOP");
    // The settings are written, and a new dialog then shows every field as stored.
    ASSERT_TRUE(Config::writeConnect(s));
    {
        Tfm_Connet dlg(AppContext::program());
        EXPECT_EQ(dlg.edt_SeverName->text(), QStringLiteral("db.example"));
        EXPECT_EQ(dlg.edt_UserName->text(), QStringLiteral("clerk"));
        EXPECT_EQ(dlg.edt_PWD->text(), QStringLiteral("Pw"));
        EXPECT_EQ(dlg.edt_Port->text(), QStringLiteral("5433"));
        EXPECT_EQ(dlg.edt_Alias->text(), QStringLiteral("SHOP"));
    }
    // An empty path ends the override, so later tests use the normal program folder.
    Paths::overrideProgramDir(QString());
}

LNJXC_DB_SUITE(ShellDialogs);
