// First start, the operator list and logging in; the login and connection dialogs.
#include "TestDb.h"

#include "data/Cipher.h"
#include "shell/Connection.h"
#include "shell/LoginService.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "frameworks/Tfm_BaseForm.h"
#include "shell/Tfm_Connet.h"
#include "shell/Tfm_Login.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// SHA-256 of the file's bytes, used to prove a failed connect left a foreign file exactly as it
// was.
QByteArray sha(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs once per Engine; the home is built without a database, so the first connectOnShow has to
// create one.
class FirstStart : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { home = std::make_unique<TestHome>(GetParam(), /*withDatabase=*/false); }
    std::unique_ptr<TestHome> home;
};

// SQLite only, because these cases need a database file on disk to replace or block.
class EmbeddedFirstStart : public ::testing::Test {
protected:
    void SetUp() override { home = std::make_unique<TestHome>(Engine::SQLite, /*withDatabase=*/false); }
    std::unique_ptr<TestHome> home;
};

class Login : public DbTest {
protected:
    // Inserts a non-admin operator with the password passed through StoredPassword and the given
    // stop flag, returning the new AutoID.
    qint64 addOperator(const QVariant& code, const QVariant& name, const QString& password, int stop = 0) {
        return dm().insert(QStringLiteral("INSERT INTO tUser (OptCode, OptName, OptPWD, bAdmin, Stop) VALUES (?,?,?,0,?)"),
                           {code, name, StoredPassword(password), stop});
    }
    // The ADMIN row is the single operator that a newly created database lists.
    qint64 adminId() {
        return dm().scalar(QStringLiteral("SELECT AutoID FROM tUser WHERE OptCode='ADMIN'")).toLongLong();
    }
};

}  // namespace

// The first connect creates the database, and on SQLite the file appears under db; the operator
// list then holds just the administrator, preselected because -1 names no remembered operator.
TEST_P(FirstStart, CreatesTheDatabaseOnceAndListsTheAdministrator) {
    home->writeConfig();
    ConnectionService service(home->dm());
    const ConnectOutcome first = service.connectOnShow(Config::readConnect());
    ASSERT_EQ(first.kind, ConnectOutcome::Connected) << first.message.toStdString();
    if (GetParam() == Engine::SQLite) {
        EXPECT_TRUE(QFile::exists(home->path(QStringLiteral("db/LNJXC.db"))));
    }
    LoginService login(Tfm_DM::instance());
    const OperatorList list = login.loadOperators(-1);
    ASSERT_TRUE(list.ok) << list.message.toStdString();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].text, QStringLiteral("系统管理员(ADMIN)"));
    EXPECT_EQ(list.selected, 0);

    // A change survives the next start: the database is reused, not rebuilt.
    Tfm_DM::instance().exec(QStringLiteral("UPDATE tCompany SET Name=?"), {QStringLiteral("东方五金")});
    // Closing and connecting again must reuse the database: the company name written before the
    // close is still there afterwards.
    Tfm_DM::instance().close();
    ASSERT_EQ(service.connectOnShow(Config::readConnect()).kind, ConnectOutcome::Connected);
    EXPECT_EQ(Tfm_DM::instance().scalar(QStringLiteral("SELECT Name FROM tCompany")).toString(), QStringLiteral("东方五金"));
}

TEST_F(EmbeddedFirstStart, ForeignFileIsReportedAndLeftUntouched) {
    home->writeConfig();
    QDir().mkpath(home->path(QStringLiteral("db")));
    const QString file = home->path(QStringLiteral("db/LNJXC.db"));
    // Both a text file and an empty file in place of the database must fail with the
    // connect-failure message, keep their bytes unchanged and leave no second file beside them in
    // db.
    for (const QByteArray& bytes : {QByteArray("not a database at all\n"), QByteArray()}) {
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        const QByteArray before = sha(file);
        const ConnectOutcome out = ConnectionService(home->dm()).connectOnShow(Config::readConnect());
        EXPECT_EQ(out.kind, ConnectOutcome::Failed);
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("对不起,连接数据库失败!\r"))) << out.message.toStdString();
        EXPECT_EQ(sha(file), before);
        EXPECT_EQ(QDir(home->path(QStringLiteral("db"))).entryList(QDir::Files).size(), 1);
    }
}

TEST_F(EmbeddedFirstStart, UnwritableFolderReportsTheFailedCreation) {
    home->writeConfig();
    // "db" is a file, so no database can be made inside it.
    QFile f(home->path(QStringLiteral("db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const ConnectOutcome out = ConnectionService(home->dm()).connectOnShow(Config::readConnect());
    EXPECT_EQ(out.kind, ConnectOutcome::Failed);
    // The prefix differs from the foreign-file case, so the two failures can be told apart.
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("对不起,附加失败!\r\r"))) << out.message.toStdString();
}

// Items come out in code order, A01, ADMIN, B01, C01, each as name(code); a NULL name yields empty
// text rather than "(C01)", and a stopped operator is still listed. selected is the index of the
// given id, 2 for B01, falling back to 0 for an unknown id and to -1 when the list is empty.
TEST_P(Login, OperatorListAndPreselection) {
    const qint64 b = addOperator(QStringLiteral("B01"), QStringLiteral("张三"), QStringLiteral("x"));
    addOperator(QStringLiteral("C01"), QVariant(), QString());  // NULL name: listed with an empty text
    addOperator(QStringLiteral("A01"), QStringLiteral("李四"), QStringLiteral("x"), 1);  // stopped: still listed
    LoginService login(dm());
    OperatorList list = login.loadOperators(b);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].text, QStringLiteral("李四(A01)"));
    EXPECT_EQ(list.items[1].text, QStringLiteral("系统管理员(ADMIN)"));
    EXPECT_EQ(list.items[2].text, QStringLiteral("张三(B01)"));
    EXPECT_EQ(list.items[3].text, QString());
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(login.loadOperators(987654).selected, 0);  // deleted operator: the first item

    dm().exec(QStringLiteral("DELETE FROM tUser"));
    list = login.loadOperators(-1);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
}

// The typed password is compared after trimming and without regard to case, and blank typing
// matches an empty stored password; a stopped operator and an unknown id get the same not-found
// message, and blank combo text asks for a choice before anything else. The padded database name
// comes back trimmed.
TEST_P(Login, PasswordAndOperatorChecks) {
    const qint64 clerk = addOperator(QStringLiteral("B01"), QStringLiteral("张三"), QStringLiteral("Abc"));
    const qint64 blank = addOperator(QStringLiteral("B02"), QStringLiteral("王五"), QString());
    const qint64 stopped = addOperator(QStringLiteral("B03"), QStringLiteral("赵六"), QStringLiteral("x"), 1);
    struct Case {
        const char* name;
        QString combo;
        qint64 id;
        QString typed;
        QString message;  // empty: logged in
    } cases[] = {
        {"admin default password", QStringLiteral("系统管理员(ADMIN)"), adminId(), QStringLiteral("516273"), {}},
        {"case does not matter", QStringLiteral("张三(B01)"), clerk, QStringLiteral("aBC"), {}},
        {"blanks trimmed", QStringLiteral("张三(B01)"), clerk, QStringLiteral(" abc "), {}},
        {"wrong password", QStringLiteral("张三(B01)"), clerk, QStringLiteral("abd"), QStringLiteral("对不起,密码错误!")},
        {"empty stored password", QStringLiteral("王五(B02)"), blank, QStringLiteral("  "), {}},
        {"stopped operator", QStringLiteral("赵六(B03)"), stopped, QStringLiteral("x"), QStringLiteral("对不起,该用户不存在!")},
        {"deleted operator", QStringLiteral("某人(X)"), 999999, QStringLiteral("x"), QStringLiteral("对不起,该用户不存在!")},
        {"nothing chosen", QStringLiteral("  "), clerk, QStringLiteral("abc"), QStringLiteral("请选择用户名")},
    };
    LoginService login(dm());
    for (const Case& c : cases) {
        const LoginOutcome out = login.login(c.combo, c.id, c.typed, QStringLiteral(" LNJXC "));
        EXPECT_EQ(out.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
        if (out.ok) {
            EXPECT_EQ(out.values.DatabaseName, QStringLiteral("LNJXC")) << c.name;
        }
    }
}

// The operator shares code and name with an employee of the department, and the company name is
// stored with padding. In tSysSet, rows 1 and 14 are set to approve, 15 holds letters, 16 a
// decimal, and 17 is deleted.
TEST_P(Login, LoadsOperatorCompanyAndParameters) {
    dm().exec(QStringLiteral("INSERT INTO tDepartment (Code, Name, PID) VALUES (?,?,0)"), {QStringLiteral("001"), QStringLiteral("维修部")});
    const qint64 dept = dm().scalar(QStringLiteral("SELECT AutoID FROM tDepartment WHERE Code='001'")).toLongLong();
    dm().exec(QStringLiteral("INSERT INTO tEmployee (Code, Name, DeptID) VALUES (?,?,?)"), {QStringLiteral("B01"), QStringLiteral("张三"), dept});
    const qint64 clerk = addOperator(QStringLiteral("B01"), QStringLiteral("张三"), QStringLiteral("1"));
    dm().exec(QStringLiteral("UPDATE tCompany SET Name=?, Phone=?, Fax=?, Address=?"),
              {QStringLiteral(" 东方五金 "), QStringLiteral("010-1"), QStringLiteral("010-2"), QStringLiteral("北京")});
    dm().exec(QStringLiteral("UPDATE tSysSet SET SetValue='1' WHERE AutoID IN (1,14)"));
    dm().exec(QStringLiteral("UPDATE tSysSet SET SetValue='abc' WHERE AutoID=15"));
    dm().exec(QStringLiteral("UPDATE tSysSet SET SetValue='1.25' WHERE AutoID=16"));
    dm().exec(QStringLiteral("DELETE FROM tSysSet WHERE AutoID=17"));

    const LoginOutcome out = LoginService(dm()).login(QStringLiteral("张三(B01)"), clerk, QStringLiteral("1"), QStringLiteral("LNJXC"));
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    const Session& s = out.values;
    EXPECT_FALSE(s.OperatorIsAdmin);
    EXPECT_EQ(s.OperatorAutoID, QString::number(clerk));
    EXPECT_EQ(s.OperatorCode, QStringLiteral("B01"));
    EXPECT_EQ(s.OperatorDept, QStringLiteral("维修部"));
    // The padded company name comes back trimmed.
    EXPECT_EQ(s.CompanyName, QStringLiteral("东方五金"));
    EXPECT_EQ(s.CompanyFax, QStringLiteral("010-2"));
    EXPECT_TRUE(s.AutoApprove(1));
    EXPECT_FALSE(s.AutoApprove(2));
    EXPECT_TRUE(s.AutoApprove(14));
    EXPECT_EQ(s.DefaultQueryMonths, 1);   // letters: 1 month
    EXPECT_EQ(s.GradeRateA, Decimal::fromString(QStringLiteral("1.25")));
    EXPECT_EQ(s.GradeRateB, Decimal(0));  // missing row: the start value
    EXPECT_EQ(s.GradeRateC, Decimal(1));
}

// connectAndList fills the combo with the administrator and prefills the masked password box with
// the default. A wrong password clicked in leaves the dialog open and the Session unfrozen; the
// right one confirmed with Return accepts, freezes the Session as ADMIN and saves the operator's
// id to Config.
TEST_P(Login, DialogListsOperatorsAndLogsInWithEnter) {
    home->writeConfig();
    ScriptedNotifier notes;
    Tfm_Login dlg(ctx());
    dlg.show();
    QCoreApplication::processEvents();
    dlg.connectAndList();
    ASSERT_EQ(dlg.cmb_User->count(), 1) << notes.lastInfo().toStdString();
    EXPECT_EQ(dlg.cmb_User->currentText(), QStringLiteral("系统管理员(ADMIN)"));
    EXPECT_EQ(dlg.edt_PWD->text(), QStringLiteral("516273"));
    EXPECT_EQ(dlg.edt_PWD->echoMode(), QLineEdit::Password);

    dlg.edt_PWD->setText(QStringLiteral("wrong"));
    QTest::mouseClick(dlg.btn_Login, Qt::LeftButton);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,密码错误!"));
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(Session::frozen());

    dlg.edt_PWD->setText(QStringLiteral("516273"));
    dlg.activateWindow();
    dlg.edt_PWD->setFocus();
    QTest::keyClick(dlg.edt_PWD, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted)) << notes.lastInfo().toStdString();
    EXPECT_TRUE(Session::frozen());
    EXPECT_EQ(Session::current().OperatorCode, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Session::current().OperatorIsAdmin);
    EXPECT_EQ(Config::loginUserId(), adminId());
}

// With no Config.ini the dialog shows the defaults. Blanking each required box in turn, spaces
// only, gives that box's message, writes no file and leaves the program running; the box is
// refilled before the next case. A valid save trims the server name and password, keeps the port
// empty and ends the program. The block ends the dialog's life before the saved settings are read
// back.
TEST(ConnectDialog, ValidatesSavesAndEndsTheProgram) {
    QTemporaryDir dir;
    Paths::overrideProgramDir(dir.path());
    AppControl::resetForTests();
    ScriptedNotifier notes;
    {
        Tfm_Connet dlg(AppContext::program());
        EXPECT_EQ(dlg.edt_SeverName->text(), QStringLiteral("."));
        EXPECT_EQ(dlg.edt_UserName->text(), QStringLiteral("sa"));
        EXPECT_EQ(dlg.edt_Port->text(), QStringLiteral("1433"));
        EXPECT_EQ(dlg.edt_Alias->text(), QStringLiteral("LNJXC"));
        struct Case {
            QLineEdit* box;
            const char* message;
        } cases[] = {{dlg.edt_SeverName, "对不起,服务器IP不能为空!"},
                     {dlg.edt_UserName, "对不起,数据库用户不能为空!"},
                     {dlg.edt_Alias, "对不起,数据库别名不能为空!"}};
        for (const Case& c : cases) {
            const QString keep = c.box->text();
            c.box->setText(QStringLiteral("  "));
            dlg.btn_SaveClick();
            EXPECT_EQ(notes.lastInfo(), QString::fromUtf8(c.message));
            c.box->setText(keep);
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Config.ini"))));
        EXPECT_FALSE(AppControl::terminated());

        dlg.edt_SeverName->setText(QStringLiteral(" db.example "));
        dlg.edt_PWD->setText(QStringLiteral(" CaseKept "));
        dlg.edt_Port->setText(QString());
        dlg.btn_SaveClick();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("设置成功,请重新运行软件!"));
        EXPECT_TRUE(AppControl::terminated());
    }
    const ConnectSettings s = Config::readConnect();
    EXPECT_EQ(s.serverName, QStringLiteral("db.example"));
    EXPECT_EQ(s.password, QStringLiteral("CaseKept"));
    EXPECT_EQ(s.dbPort, QString());
    // Clears the termination flag and the folder override so later tests start from defaults.
    AppControl::resetForTests();
    Paths::overrideProgramDir(QString());
}

// Once installed, Return moves focus from a to the combo, Down inside the combo changes its item
// without moving focus, and Up from b moves focus back to the combo.
TEST(KeyNavigation, EnterAndArrowsMoveBetweenControls) {
    KeyNavigator::install();
    Tfm_BaseForm form(AppContext::program());
    auto* a = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("一"), QStringLiteral("二")});
    auto* b = new QLineEdit(&form);
    a->move(0, 0);
    combo->move(0, 30);
    b->move(0, 60);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_Down);  // the combo keeps its arrows
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

LNJXC_DB_SUITE(FirstStart);
LNJXC_DB_SUITE(Login);
