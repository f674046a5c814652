// Password change, system parameters, company details, backup and restore.
#include "ShellLogin.h"
#include "TestDb.h"

#include "shell/BackupService.h"
#include "shell/Connection.h"
#include "shell/LoginService.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "shell/ShellServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The tests run for each Engine parameter. companyName reads Name from tCompany. reconnect reopens
// the shared Tfm_DM on the target that ConnectionService derives from the test home's settings,
// which a test needs after a restore that closed the connection.
class ShellServices : public DbTest {
protected:
    QString companyName() { return dm().scalar(QStringLiteral("SELECT Name FROM tCompany")).toString(); }
    void reconnect() {
        QString error;
        // A failed ASSERT here leaves only this helper, so the calling test carries on, and its
        // next query runs on a closed connection.
        ASSERT_TRUE(Tfm_DM::instance().open(ConnectionService::ownTarget(home->settings()), &error)) << error.toStdString();
    }
};

}  // namespace

// The operator is stored with "Abc" and logs in with "abc", so the login comparison ignores letter
// case.
TEST_P(ShellServices, PasswordChangeRules) {
    addClerk(dm(), QStringLiteral("B01"), QStringLiteral("张三"), QStringLiteral("Abc"));
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("B01"), QStringLiteral("abc")));
    PasswordService service(dm());
    struct Case {
        const char* name;
        QString oldPwd, newPwd, confirm;
        // The table gives the expected check result: a refusal message, or empty when the checks
        // pass. The old password is compared ignoring case ("aBC" matches "Abc"). The confirmation
        // must match the new password in case ("NEW" does not match "new"), but surrounding spaces
        // do not count (" new " matches "new").
        QString message;  // empty: the checks pass
    } cases[] = {
        {"confirmation differs in letter case", QStringLiteral("Abc"), QStringLiteral("new"), QStringLiteral("NEW"),
         QStringLiteral("对不起,密码确认错误!")},
        {"confirmation differs", QStringLiteral("Abc"), QStringLiteral("new"), QStringLiteral("ne"),
         QStringLiteral("对不起,密码确认错误!")},
        {"wrong old password", QStringLiteral("Abd"), QStringLiteral("new"), QStringLiteral("new"),
         QStringLiteral("对不起,旧密码错误!")},
        {"old password in another case", QStringLiteral("aBC"), QStringLiteral("new"), QStringLiteral(" new "), {}},
        {"empty new password", QStringLiteral("ABC"), QString(), QString(), {}},
    };
    for (const Case& c : cases) {
        const Outcome out = service.check(c.oldPwd, c.newPwd, c.confirm);
        // ok must be true exactly when no message is expected.
        EXPECT_EQ(out.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
    }
    // The empty password is stored as the empty cipher and logs in from then on.
    const Outcome applied = service.apply(QString());
    EXPECT_TRUE(applied.ok);
    EXPECT_EQ(applied.message, QStringLiteral("修改密码成功!"));
    // The empty password is stored in the same transformed form that StoredPassword gives for an
    // empty string, not as empty text.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT OptPWD FROM tUser WHERE OptCode='B01'")).toString(), StoredPassword(QString()));
    EXPECT_TRUE(loginAs(dm(), QStringLiteral("B01"), QString()));
    // Once the change is applied, the old password no longer logs in.
    EXPECT_FALSE(loginAs(dm(), QStringLiteral("B01"), QStringLiteral("Abc")));

    // The operator's row has gone meanwhile.
    dm().exec(QStringLiteral("DELETE FROM tUser WHERE OptCode='B01'"));
    // With the row gone, check reports a missing user. apply reports ChangedByOther instead,
    // because its write finds no row.
    EXPECT_EQ(service.check(QString(), QStringLiteral("x"), QStringLiteral("x")).message, QStringLiteral("对不起,该用户不存在!"));
    const Outcome gone = service.apply(QStringLiteral("x"));
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.message, text(Text::ChangedByOther));
}

TEST_P(ShellServices, SystemParametersAreSavedTogetherAndReadAtNextLogin) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    SysSetService service(dm());
    std::vector<SysSetRow> rows;
    QString message;
    // tSysSet is expected to hold 18 parameter rows, and the 15th row (index 14) has AutoID 15,
    // the row for the query months.
    ASSERT_TRUE(service.load(rows, &message)) << message.toStdString();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[14].autoId, 15);

    // A failing row makes the whole save fail: the first change is not applied either.
    SysSetRow first = rows[0], missing = rows[1];
    first.value = QStringLiteral("1");
    missing.autoId = 99;
    // The second row points at AutoID 99, which no row has. The whole save is then refused, and
    // row 1 keeps its "0" although its own update was valid.
    const Outcome failed = service.save({first, missing});
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, text(Text::ChangedByOther)) << "a row that is gone changed nothing";
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT SetValue FROM tSysSet WHERE AutoID=1")).toString(), QStringLiteral("0"));

    // Letters in the query months are saved as typed; the next login makes them 1 month.
    SysSetRow months = rows[14], approve = rows[2];
    // "abc" is stored unchanged. Only the login reads it as a number, and it falls back to 1
    // month.
    months.value = QStringLiteral("abc");
    approve.value = QStringLiteral("1");
    const Outcome saved = service.save({months, approve});
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.message, QStringLiteral("设置参数成功!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT SetValue FROM tSysSet WHERE AutoID=15")).toString(), QStringLiteral("abc"));
    // A new login is needed because Session takes these values at login, not when they are saved.
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    EXPECT_EQ(Session::current().DefaultQueryMonths, 1);
    EXPECT_TRUE(Session::current().AutoApprove(3));

    // Without the right 0102 nothing is written.
    addClerk(dm(), QStringLiteral("B01"), QStringLiteral("张三"), QString());
    // The clerk added here has no admin flag, and its save is refused with the rights message
    // while AutoID 15 keeps "abc".
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("B01"), QString()));
    months.value = QStringLiteral("6");
    EXPECT_EQ(service.save({months}).message, QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT SetValue FROM tSysSet WHERE AutoID=15")).toString(), QStringLiteral("abc"));
}

// The SMS account lives in the tBase row with ccode 9999: code holds the account id, name the user
// and py the wrapped password.
TEST_P(ShellServices, CompanyDetailsAndSmsAccount) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    CompanyService service(dm());

    // No account row and an empty company table: the first save creates both.
    dm().exec(QStringLiteral("DELETE FROM tBase WHERE ccode=9999"));
    dm().exec(QStringLiteral("DELETE FROM tCompany"));
    CompanyData d = service.load();
    ASSERT_TRUE(d.loaded) << d.message.toStdString();
    // A companyId of 0 means no company row was read, so the save inserts one instead of updating.
    EXPECT_EQ(d.companyId, 0);
    CompanyRecord c = d.company;
    c.name = QStringLiteral("东方五金");
    Outcome out = service.save(d, d.sms, c);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("保存成功!"));
    EXPECT_EQ(companyName(), QStringLiteral("东方五金"));
    RowSet acc = dm().rows(QStringLiteral("SELECT code, name, py FROM tBase WHERE ccode=9999"));
    ASSERT_EQ(acc.size(), 1);
    EXPECT_EQ(acc.first().text(QStringLiteral("code")), QString());
    // An empty password is still stored in wrapped form, not as empty text.
    EXPECT_EQ(acc.first().text(QStringLiteral("py")), CompanyService::wrapSmsPassword(QString()));

    // A short stored password reads as empty; the account round-trips.
    dm().exec(QStringLiteral("UPDATE tBase SET code='E1', name='u1', py='AB1' WHERE ccode=9999"));
    d = service.load();
    EXPECT_EQ(d.sms.password, QString());
    d.sms.password = QStringLiteral("s3cret");
    // Saving "s3cret" writes it wrapped, and the next load unwraps it back to the same text.
    ASSERT_TRUE(service.save(d, d.sms, d.company).ok);
    d = service.load();
    EXPECT_EQ(d.sms.id, QStringLiteral("E1"));
    EXPECT_EQ(d.sms.password, QStringLiteral("s3cret"));

    // After a failed load nothing is overwritten with the empty editors.
    dm().exec(QStringLiteral("ALTER TABLE tBase RENAME TO tBase_away"));
    const CompanyData broken = service.load();
    // The table is renamed back before the save, so the refusal that follows comes from the loaded
    // flag and not from a missing table.
    dm().exec(QStringLiteral("ALTER TABLE tBase_away RENAME TO tBase"));
    EXPECT_FALSE(broken.loaded);
    EXPECT_TRUE(broken.message.startsWith(QStringLiteral("对不起,读取短信用户失败!\r\r"))) << broken.message.toStdString();
    out = service.save(broken, SmsAccount{}, CompanyRecord{});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(companyName(), QStringLiteral("东方五金"));
    // Both the company name and the account user keep the values from before the failed load.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT name FROM tBase WHERE ccode=9999")).toString(), QStringLiteral("u1"));

    // Saving needs the right 0201.
    addClerk(dm(), QStringLiteral("B01"), QStringLiteral("张三"), QString());
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("B01"), QString()));
    // Loading still works for the clerk. Only the save is refused.
    d = service.load();
    EXPECT_TRUE(d.loaded);
    c = d.company;
    c.name = QStringLiteral("别的名字");
    EXPECT_EQ(service.save(d, d.sms, c).message, QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_EQ(companyName(), QStringLiteral("东方五金"));
}

// The account row and the company row are written together: a company row
// deleted by another operator after the dialog read it leaves both as they were.
TEST_P(ShellServices, CompanySaveWritesBothRowsOrNeither) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    CompanyService service(dm());
    CompanyData d = service.load();
    ASSERT_TRUE(d.loaded);
    // A positive companyId makes the save an update of that row, so a row that has gone cannot be
    // recreated.
    ASSERT_GT(d.companyId, 0);
    const QString accountBefore = dm().scalar(QStringLiteral("SELECT name FROM tBase WHERE ccode=9999")).toString();
    auto other = home->openSecondConnection(QStringLiteral("other"));
    ASSERT_EQ(other->exec(QStringLiteral("DELETE FROM tCompany WHERE AutoID=?"), {d.companyId}), 1);
    // The second connection is closed before the save, so only the missing row, not a held lock,
    // makes the save fail.
    other.reset();

    CompanyRecord c = d.company;
    c.name = QStringLiteral("新名称");
    SmsAccount sms = d.sms;
    sms.user = QStringLiteral("新用户");
    const Outcome out = service.save(d, sms, c);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, text(Text::ChangedByOther));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tCompany")).toInt(), 0) << "no row was made up";
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT name FROM tBase WHERE ccode=9999")).toString(), accountBefore)
        << "the account row was rolled back with it";
}

TEST(BackupName, ProposedName) {
    // The name is "Bak_LNService_" followed by year, month, day, hour and minute, each
    // zero-padded: 3 March 2024 14:05 gives 202403031405.
    EXPECT_EQ(BackupService::proposedBaseName(QDateTime(QDate(2024, 3, 3), QTime(14, 5))),
              QStringLiteral("Bak_LNService_202403031405"));
}

TEST_P(ShellServices, BackupChangeRestoreBringsTheRowBack) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    dm().exec(QStringLiteral("UPDATE tCompany SET Name=?"), {QStringLiteral("备份前")});
    // A name with a quote and a space: it reaches the engine as a value, not as SQL text.
    const QString file = QDir(BackupService::backupFolder()).filePath(QStringLiteral("it's a copy.BAK"));
    QFile::remove(file);
    // The file first holds 12 bytes of "old contents". The size check below, over 1000 bytes,
    // shows the backup replaced them.
    QFile old(file);  // an existing file is replaced
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    int ticks = 0;
    // The progress callback only counts calls, and at least one call is expected during a backup.
    const BackupOutcome b = BackupService(dm()).backup(file, [&ticks](int) { ++ticks; });
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    EXPECT_EQ(b.message, QStringLiteral("备份成功"));
    EXPECT_FALSE(b.terminate);
    EXPECT_GT(ticks, 0);
    EXPECT_GT(QFileInfo(file).size(), 1000);

    dm().exec(QStringLiteral("UPDATE tCompany SET Name=?"), {QStringLiteral("备份后")});
    const BackupOutcome r = BackupService(dm()).restore(file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("恢复成功,请重新运行软件!"));
    EXPECT_TRUE(r.terminate);
    // A successful restore leaves the shared connection closed and sets terminate, so the test has
    // to reconnect before reading.
    EXPECT_FALSE(Tfm_DM::instance().isOpen());
    reconnect();
    // The name written after the backup is gone, and the one from before it is back.
    EXPECT_EQ(companyName(), QStringLiteral("备份前"));
}

TEST_P(ShellServices, RestoringAFileThatIsNoBackupChangesNothing) {
    ASSERT_TRUE(loginAs(dm(), QStringLiteral("ADMIN"), QStringLiteral("516273")));
    dm().exec(QStringLiteral("UPDATE tCompany SET Name=?"), {QStringLiteral("现行")});
    const QString live = ConnectionService::embeddedPath(home->settings());
    // On SQLite the write-ahead log is folded into the main file first, so the hash covers the
    // current contents and can be compared after the failed restores.
    if (GetParam() == Engine::SQLite) dm().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QByteArray before = fileHash(live);

    const QString junk = QDir(BackupService::backupFolder()).filePath(QStringLiteral("junk.BAK"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    // An SQLite file that is not one of our databases.
    const QString foreign = QDir(BackupService::backupFolder()).filePath(QStringLiteral("foreign.BAK"));
    QFile fo(foreign);
    ASSERT_TRUE(fo.open(QIODevice::WriteOnly));
    // The file starts with SQLite's 16-byte header and is padded with zeros to 4096 bytes: it
    // looks like an SQLite file but holds none of the program's tables.
    fo.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    fo.close();

    // Three inputs that are not usable backups: random bytes, a foreign SQLite file, and a path
    // with no file at all.
    for (const QString& file : {junk, foreign, QDir(home->dir()).filePath(QStringLiteral("missing.BAK"))}) {
        const BackupOutcome r = BackupService(dm()).restore(file);
        EXPECT_FALSE(r.ok) << file.toStdString();
        EXPECT_FALSE(r.terminate) << file.toStdString();
        // Each failure message starts with the fixed prefix and two carriage returns, followed by
        // the details.
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("对不起,恢复失败!\r\r"))) << r.message.toStdString();
        // The program goes on with the database as it was.
        ASSERT_TRUE(Tfm_DM::instance().isOpen());
        EXPECT_EQ(companyName(), QStringLiteral("现行"));
    }
    if (GetParam() == Engine::SQLite) {
        // The live file is byte for byte unchanged, and no ".restore" file is left next to it.
        EXPECT_EQ(fileHash(live), before);
        EXPECT_FALSE(QFile::exists(live + QStringLiteral(".restore")));
    }
}

// Another workstation on the database: the server ends its session; the
// embedded file is not swapped while another instance has it open, even one
// that has not written anything, and the program goes on.
TEST_P(ShellServices, RestoreWithAnotherWorkstationConnected) {
    const QString file = QDir(BackupService::backupFolder()).filePath(QStringLiteral("sessions.BAK"));
    // The backup is taken before the second connection opens, so it holds the database as the
    // fixture set it up.
    ASSERT_TRUE(BackupService(dm()).backup(file).ok);
    auto other = home->openSecondConnection(QStringLiteral("other_workstation"));
    // The query makes sure the second connection is really attached to the database before the
    // restore.
    EXPECT_NO_THROW(other->scalar(QStringLiteral("SELECT 1")));
    if (GetParam() == Engine::SQLite) {
        const QString live = ConnectionService::embeddedPath(home->settings());
        const BackupOutcome refused = BackupService(dm()).restore(file);
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.terminate) << "nothing was let go: the program goes on";
        EXPECT_TRUE(refused.message.contains(QStringLiteral("数据库正被其他程序使用"))) << refused.message.toStdString();
        ASSERT_TRUE(dm().isOpen());
        EXPECT_NO_THROW(dm().exec(QStringLiteral("UPDATE tCompany SET Name=?"), {QStringLiteral("本机")}));
        // Both connections share the same file, so the other one sees the name written after the
        // refused restore.
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT Name FROM tCompany")).toString(), QStringLiteral("本机"));
        EXPECT_FALSE(QFile::exists(live + QStringLiteral(".restore")));

        // Once the other instance has ended, the restore goes through.
        other->close();
        const BackupOutcome r = BackupService(dm()).restore(file);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.terminate);
        reconnect();
        // The restored file brings back the company name from when the backup was taken.
        EXPECT_EQ(companyName(), QStringLiteral("本单位"));
        return;
    }
    // On the server engine the restore goes through while the other session is open, and that
    // session's next query throws DbError.
    const BackupOutcome r = BackupService(dm()).restore(file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_THROW(other->scalar(QStringLiteral("SELECT 1")), DbError);
    other->close();
    reconnect();
    // After reconnecting, the restored database again has at least the 18 parameter rows.
    EXPECT_GE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSysSet")).toInt(), 18);
}

TEST_P(ShellServices, BackupToAnUnwritablePlaceFails) {
    const QString file = QDir(home->dir()).filePath(QStringLiteral("no/such/folder/x.BAK"));
    const BackupOutcome b = BackupService(dm()).backup(file);
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.message.startsWith(QStringLiteral("对不起,备份失败!\r\r"))) << b.message.toStdString();
    // Unlike a successful restore, a failed backup leaves the shared connection open.
    EXPECT_TRUE(Tfm_DM::instance().isOpen());
}

// TEST_P cases need an instantiation to run. Each case reads its Engine value with GetParam,
// SQLite being one of them.
LNJXC_DB_SUITE(ShellServices);
