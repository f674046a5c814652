// The template store on both engines: upload, versions, the workstation's
// cache, damaged and foreign files, and the manager's marks.
#include "data/Config.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplates.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <TestDb.h>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

// A fixture over the test database, parameterised by the suite registered at the end of the file.
class ReportTemplatesTest : public test::DbTest {
protected:
    // Uploads record the session's operator as uploader, which the first test reads back as
    // row.upname.
    void SetUp() override {
        DbTest::SetUp();
        Session s;
        s.OperatorName = QStringLiteral("管理员");
        Session::assign(s);
    }

    // A template file in the operator's folder, titled so that versions can be told apart.
    QString templateFile(const QString& title) {
        // Empty reports that differ only in title, so titleOfCache can tell which upload reached
        // the cache.
        ReportTemplate t = ReportTemplate::emptyReport();
        t.title = title;
        return writeFile(QStringLiteral("upload-") + title + QStringLiteral(".rmf"), t.toBytes());
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        // Names are relative to the test home, so report/A-1.rmf overwrites the cached copy that
        // loadCached reads, as the damaged-cache test relies on.
        const QString path = home->path(name);
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value;
        // the path is returned even when the write failed.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Defaults for an Add of one fm_Employee template at version 1; tests change openMode, autoId
    // or version to make edits.
    TemplateUpload newUpload(const QString& code, const QString& file, bool isDefault = false) {
        TemplateUpload u;
        u.openMode = TOpenMode::Add;
        u.reportKey = QStringLiteral("fm_Employee");
        u.code = code;
        u.name = QStringLiteral("员工列表") + code;
        u.version = 1;
        u.filePath = file;
        u.isDefault = isDefault;
        return u;
    }
    QString titleOfCache(const QString& code) {
        ReportEngine e;
        QString msg;
        // A failed load returns its message in angle brackets, so a title comparison shows why the
        // cache could not be read.
        return ReportTemplates(dm()).loadCached(code, e, &msg) ? e.reportTemplate().title : QStringLiteral("<%1>").arg(msg);
    }
};

}  // namespace

TEST_P(ReportTemplatesTest, UploadVersionBumpDownloadAndCache) {
    ReportTemplates store(dm());
    QString msg;
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("001"), templateFile(QStringLiteral("v1")), true), &msg)) << msg.toStdString();
    EXPECT_EQ(msg, QStringLiteral("报表上传成功!"));
    // The upload leaves the uploading workstation's cache alone.
    EXPECT_FALSE(QFile::exists(ReportTemplates::cacheFile(QStringLiteral("001"))));
    EXPECT_EQ(Config::reportVersion(QStringLiteral("001")), 0);

    TemplateRow row;
    ASSERT_TRUE(store.find(QStringLiteral("001"), &row, &msg));
    EXPECT_EQ(row.frmName, QStringLiteral("fm_Employee"));
    EXPECT_EQ(row.version, 1);
    EXPECT_EQ(row.upname, QStringLiteral("管理员"));
    EXPECT_EQ(row.dtdate, QDate::currentDate());
    EXPECT_TRUE(row.isDefault);

    QString code;
    // One default, not stopped, for fm_Employee gives Choice::Default and its code, with no
    // chooser.
    ASSERT_EQ(store.defaultTemplate(QStringLiteral("fm_Employee"), &code, &msg), ReportTemplates::Choice::Default);
    EXPECT_EQ(code, QStringLiteral("001"));

    // First print: downloaded into report/001.rmf, version recorded.
    ASSERT_TRUE(store.ensureCached(code, &msg)) << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_EQ(titleOfCache(code), QStringLiteral("v1"));
    EXPECT_EQ(Config::reportVersion(code), 1);

    // A changed file under the same version does not reach a workstation holding it.
    TemplateUpload same = newUpload(code, templateFile(QStringLiteral("v1-changed")), true);
    same.openMode = TOpenMode::Edit;
    // An edit addresses the row through the autoId that find returned.
    same.autoId = row.autoId;
    ASSERT_TRUE(store.upload(same, &msg)) << msg.toStdString();
    ASSERT_TRUE(store.ensureCached(code, &msg));
    // The stored version is still 1, equal to the recorded 1, so the cached v1 is kept although
    // the stored file changed.
    EXPECT_EQ(titleOfCache(code), QStringLiteral("v1"));

    // A higher version is fetched before the next print.
    TemplateUpload bumped = newUpload(code, templateFile(QStringLiteral("v2")), true);
    bumped.openMode = TOpenMode::Edit;
    bumped.autoId = row.autoId;
    // Version 2 is above the recorded 1, so ensureCached fetches v2 and records 2.
    bumped.version = 2;
    ASSERT_TRUE(store.upload(bumped, &msg));
    ASSERT_TRUE(store.ensureCached(code, &msg));
    EXPECT_EQ(titleOfCache(code), QStringLiteral("v2"));
    EXPECT_EQ(Config::reportVersion(code), 2);
    // No temporary files are left beside the cache.
    EXPECT_EQ(QDir(Paths::dir(QStringLiteral("report"))).entryList(QDir::Files), QStringList{QStringLiteral("001.rmf")});

    // Deleting the cache folder makes the next print download again.
    QDir(Paths::dir(QStringLiteral("report"))).removeRecursively();
    // A missing cache file on its own is enough to make it download again.
    ASSERT_TRUE(store.ensureCached(code, &msg));
    EXPECT_EQ(titleOfCache(code), QStringLiteral("v2"));
}

TEST_P(ReportTemplatesTest, DamagedCacheIsReportedAndReplacedByTheNextDownload) {
    ReportTemplates store(dm());
    QString msg;
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("A-1"), templateFile(QStringLiteral("good"))), &msg));
    ASSERT_TRUE(store.ensureCached(QStringLiteral("A-1"), &msg));
    // Overwrites the cached copy with bytes that are not a template.
    writeFile(QStringLiteral("report/A-1.rmf"), QByteArray("\xD0\xCF\x11\xE0 truncated"));

    ReportEngine e;
    EXPECT_FALSE(store.loadCached(QStringLiteral("A-1"), e, &msg));
    // The damaged cache is reported as a foreign file, named by its file name with extension.
    EXPECT_EQ(msg, foreignTemplateMessage(QStringLiteral("A-1.rmf")));
    // The failed load resets the recorded version to 0, so the next ensureCached sees the stored 1
    // as newer and downloads.
    EXPECT_EQ(Config::reportVersion(QStringLiteral("A-1")), 0);

    ASSERT_TRUE(store.ensureCached(QStringLiteral("A-1"), &msg));
    EXPECT_EQ(titleOfCache(QStringLiteral("A-1")), QStringLiteral("good"));
    EXPECT_EQ(Config::reportVersion(QStringLiteral("A-1")), 1);
}

TEST_P(ReportTemplatesTest, MissingTemplatesAndFailedRefreshKeepTheCache) {
    ReportTemplates store(dm());
    QString msg;
    // Neither cached nor stored.
    EXPECT_FALSE(store.ensureCached(QStringLiteral("404"), &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,报表文件〔404.rmf〕未上传!"));
    EXPECT_FALSE(QFile::exists(ReportTemplates::cacheFile(QStringLiteral("404"))));
    // Cached but no longer stored.
    writeFile(QStringLiteral("report/404.rmf"), ReportTemplate::emptyReport().toBytes());
    // A cache file alone is not enough; the code must still exist in the table.
    EXPECT_FALSE(store.ensureCached(QStringLiteral("404"), &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,报表文件〔404.rmf〕未上传!"));

    // A higher version whose template went missing: reported, and the old file still prints.
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("002"), templateFile(QStringLiteral("old"))), &msg));
    ASSERT_TRUE(store.ensureCached(QStringLiteral("002"), &msg));
    // Raw SQL gives the stored row version 5 and no file.
    dm().exec(QStringLiteral("UPDATE tReport SET ver='5', REPORT=NULL WHERE code='002'"));
    // Still true, because the old cache remains usable, while msg carries the missing-file report.
    EXPECT_TRUE(store.ensureCached(QStringLiteral("002"), &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,报表文件〔002.rmf〕未上传!"));
    EXPECT_EQ(titleOfCache(QStringLiteral("002")), QStringLiteral("old"));
    // The recorded version stays 1 and not 5, so a later upload with a higher version is still
    // fetched.
    EXPECT_EQ(Config::reportVersion(QStringLiteral("002")), 1);

    // A code made only of blanks counts as empty.
    EXPECT_FALSE(store.canDownload(QStringLiteral("  "), &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,报表编码不能为空!"));
}

TEST_P(ReportTemplatesTest, UploadChecksCodesFilesAndDuplicates) {
    ReportTemplates store(dm());
    QString msg;
    const QString good = templateFile(QStringLiteral("t"));
    struct Case {
        TemplateUpload upload;
        QString message;
    };
    TemplateUpload noCode = newUpload(QStringLiteral(" "), good);
    TemplateUpload noName = newUpload(QStringLiteral("003"), good);
    noName.name = QStringLiteral("  ");
    TemplateUpload noFile = newUpload(QStringLiteral("003"), QString());
    // Both ../x and a=b are refused with badCodeMessage naming the code.
    TemplateUpload badCode = newUpload(QStringLiteral("../x"), good);
    TemplateUpload iniCode = newUpload(QStringLiteral("a=b"), good);
    // A file whose bytes are not a template is refused with foreignTemplateMessage naming the
    // file.
    TemplateUpload foreign = newUpload(QStringLiteral("003"), writeFile(QStringLiteral("other.rmf"), QByteArray("TRMReport\x01\x02")));
    const Case cases[] = {
        {noCode, QStringLiteral("对不起,报表编码不能为空!")},
        {noName, QStringLiteral("对不起,报表名称不能为空!")},
        {noFile, QStringLiteral("对不起,报表文件不能为空!")},
        {badCode, ReportTemplates::badCodeMessage(QStringLiteral("../x"))},
        {iniCode, ReportTemplates::badCodeMessage(QStringLiteral("a=b"))},
        {foreign, foreignTemplateMessage(QStringLiteral("other.rmf"))},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(store.upload(c.upload, &msg)) << c.message.toStdString();
        EXPECT_EQ(msg, c.message);
    }
    // No refused upload wrote a row.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport")).toInt(), 0);

    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("005"), good), &msg));
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("006"), good), &msg));
    // After 005 and 006 it offers 007, padded to three digits.
    EXPECT_EQ(store.nextCode(), QStringLiteral("007"));
    // Adding a code that already exists gives a different message from the rename clash below.
    EXPECT_FALSE(store.upload(newUpload(QStringLiteral("005"), good), &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,读报表编码已存在!"));
    TemplateRow r6;
    ASSERT_TRUE(store.find(QStringLiteral("006"), &r6, &msg));
    TemplateUpload clash = newUpload(QStringLiteral("005"), good);
    clash.openMode = TOpenMode::Edit;
    clash.autoId = r6.autoId;
    // Editing row 006 to take code 005 clashes with the other row.
    EXPECT_FALSE(store.upload(clash, &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,报表编码和已有编码重复!"));
    // Codes are one namespace: a different spelling of case is the same code on both engines.
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("A-1"), good), &msg));
    // a-1 is refused as the existing A-1.
    EXPECT_FALSE(store.upload(newUpload(QStringLiteral("a-1"), good), &msg));
    EXPECT_EQ(msg, QStringLiteral("对不起,读报表编码已存在!"));

    // Bad codes never become file names.
    EXPECT_FALSE(store.ensureCached(QStringLiteral("../../etc"), &msg));
    EXPECT_EQ(msg, ReportTemplates::badCodeMessage(QStringLiteral("../../etc")));
}

TEST_P(ReportTemplatesTest, DefaultsStopsAndDelete) {
    ReportTemplates store(dm());
    QString msg, code;
    const QString file = templateFile(QStringLiteral("t"));
    // No templates under the key yet, so Choose.
    ASSERT_EQ(store.defaultTemplate(QStringLiteral("fm_Employee"), &code, &msg), ReportTemplates::Choice::Choose);
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("011"), file, true), &msg));
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("012"), file, false), &msg));
    std::vector<TemplateRow> rows;
    // The key, padded with blanks, still matches both rows.
    ASSERT_TRUE(store.list(QStringLiteral(" fm_Employee "), &rows, &msg));
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] is 011, so rows[1] below is 012.
    EXPECT_EQ(rows[0].code, QStringLiteral("011"));

    // Marking a second default leaves the first marked: the chooser opens.
    ASSERT_TRUE(store.toggleDefault(rows[1].autoId, &msg));
    EXPECT_EQ(msg, QStringLiteral("设置成功!"));
    EXPECT_EQ(store.defaultTemplate(QStringLiteral("fm_Employee"), &code, &msg), ReportTemplates::Choice::Choose);
    // A stopped default is never taken as the default.
    ASSERT_TRUE(store.toggleStopped(rows[0].autoId, &msg));
    ASSERT_EQ(store.defaultTemplate(QStringLiteral("fm_Employee"), &code, &msg), ReportTemplates::Choice::Default);
    EXPECT_EQ(code, QStringLiteral("012"));
    ASSERT_TRUE(store.list(QStringLiteral("fm_Employee"), &rows, &msg));
    // Stopping keeps the default mark; only the choice of default skips it.
    EXPECT_TRUE(rows[0].stopped);
    EXPECT_TRUE(rows[0].isDefault);

    ASSERT_TRUE(store.remove(rows[1].autoId, &msg));
    EXPECT_EQ(msg, QStringLiteral("删除成功!"));
    ASSERT_TRUE(store.list(QStringLiteral("fm_Employee"), &rows, &msg));
    EXPECT_EQ(rows.size(), 1u);
    // Removing 012 leaves 011, which is default but stopped, so no default can be taken: Choose
    // again.
    EXPECT_EQ(store.defaultTemplate(QStringLiteral("fm_Employee"), &code, &msg), ReportTemplates::Choice::Choose);
}

// A template deleted by another operator after the list was read: every write
// on it reports that, and none reports success.
TEST_P(ReportTemplatesTest, WritesOnATemplateDeletedMeanwhileFail) {
    ReportTemplates store(dm());
    QString msg;
    const QString file = templateFile(QStringLiteral("t"));
    ASSERT_TRUE(store.upload(newUpload(QStringLiteral("021"), file), &msg));
    TemplateRow row;
    ASSERT_TRUE(store.find(QStringLiteral("021"), &row, &msg));
    // A second connection deletes the row, after find has read its autoId.
    auto other = home->openSecondConnection(QStringLiteral("other"));
    ASSERT_EQ(other->exec(QStringLiteral("DELETE FROM tReport WHERE AutoID=?"), {row.autoId}), 1);

    TemplateUpload edit = newUpload(QStringLiteral("021"), file);
    edit.openMode = TOpenMode::Edit;
    edit.autoId = row.autoId;
    // Every write is given the stale autoId and must fail with ChangedByOther.
    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"toggleDefault", [&] { return store.toggleDefault(row.autoId, &msg); }},
        {"toggleStopped", [&] { return store.toggleStopped(row.autoId, &msg); }},
        {"remove", [&] { return store.remove(row.autoId, &msg); }},
        {"upload", [&] { return store.upload(edit, &msg); }},
    };
    for (const auto& [name, write] : writes) {
        // Cleared first, so a message left by the previous write cannot pass the check.
        msg.clear();
        EXPECT_FALSE(write()) << name;
        EXPECT_EQ(msg, text(Text::ChangedByOther)) << name;
    }
    // The Edit upload on a missing row must not fall back to inserting one.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport")).toInt(), 0) << "the upload made no new row";
}

// Registers the parameterised cases of ReportTemplatesTest with the database suite.
LNJXC_DB_SUITE(ReportTemplatesTest);
