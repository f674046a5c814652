// The shared failure texts and the log file, the embedded database's instance
// lock, the rights catalogue kept in step on every connection, and the finance
// tables.
#include "TestDb.h"

#include "data/InstanceLock.h"
#include "data/Log.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "shell/ProgramSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class WriteResults : public DbTest {};

}  // namespace

TEST_P(WriteResults, FailureNoticesCarryTheDatabaseMessageAndGoToTheLog) {
    QFile::remove(Log::path());
    try {
        dm().rows(QStringLiteral("SELECT * FROM tNoSuchTable WHERE AutoID=?"), {1});
        FAIL() << "the statement should fail";
    } catch (const DbError& e) {
        const QString notice = failure(Text::ReadFailed, e);
        EXPECT_EQ(notice, QStringLiteral("对不起,读取数据表失败\r\r") + e.providerMessage());
        EXPECT_FALSE(e.providerMessage().isEmpty());
        EXPECT_EQ(failure(Text::ReadFailedEx, e, 1), QStringLiteral("对不起,读取数据表失败!\r") + e.providerMessage());
    }
    // The log holds the notice and the statement, one line each entry.
    EXPECT_TRUE(Log::path().startsWith(QDir(Paths::programDir()).filePath(QStringLiteral("log"))));
    const QString log = readAll(Log::path());
    EXPECT_TRUE(log.contains(QStringLiteral("对不起,读取数据表失败 | ")));
    EXPECT_TRUE(log.contains(QStringLiteral("statement: SELECT * FROM tNoSuchTable WHERE AutoID=?")));
    EXPECT_FALSE(log.contains(u'\r'));

    // A single-row write that found nothing is one text, whatever the caller's own.
    const QString sql = QStringLiteral("UPDATE tCompany SET Name=? WHERE AutoID=?");
    try {
        requireOneRow(dm().exec(sql, {QStringLiteral("x"), 987654}), sql);
        FAIL() << "no row was changed";
    } catch (const DbError& e) {
        EXPECT_EQ(failure(Text::WriteFailed, e), text(Text::ChangedByOther));
        EXPECT_EQ(failure(QStringLiteral("保存失败"), e), text(Text::ChangedByOther));
    }
    EXPECT_EQ(requireOneRow(dm().exec(sql, {QStringLiteral("x"), dm().scalar(QStringLiteral("SELECT MIN(AutoID) FROM tCompany"))}), sql), 1);

    // A deadlock, serialization failure or busy database that outlasted the
    // retries says the data is busy, never the server's text; other kinds keep it.
    const QString busy = QStringLiteral("对不起,数据正被其他操作员使用,请稍后再试!");
    for (DbErrorKind kind : {DbErrorKind::Deadlock, DbErrorKind::Serialization, DbErrorKind::Busy}) {
        const DbError e(QStringLiteral("server detail"), sql, kind);
        EXPECT_EQ(failure(Text::WriteFailed, e), busy);
        EXPECT_EQ(failure(QStringLiteral("保存失败"), e), busy);
    }
    const DbError unique(QStringLiteral("server detail"), sql, DbErrorKind::UniqueViolation);
    EXPECT_EQ(failure(Text::WriteFailed, unique), QStringLiteral("对不起,写数据表失败\r\rserver detail"));
}

TEST(LogFile, RotatesBySizeAndKeepsThreeOldFiles) {
    QTemporaryDir dir;
    Paths::overrideProgramDir(dir.path());
    Log::setMaxBytes(2000);
    const QString entry(60, QChar(u'记'));  // 180 bytes of UTF-8 and the prefix
    for (int i = 0; i < 100; ++i) Log::write(QStringLiteral("test"), entry + QString::number(i));
    const QString base = Log::path();
    for (const QString& f : QStringList{base, base + QStringLiteral(".1"), base + QStringLiteral(".2"), base + QStringLiteral(".3")}) {
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        EXPECT_LE(QFileInfo(f).size(), 2000) << f.toStdString();
    }
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".4")));
    EXPECT_TRUE(readAll(base).contains(entry + QStringLiteral("99")));  // the newest entry is in the current file
    EXPECT_TRUE(readAll(base + QStringLiteral(".1")).contains(QStringLiteral("[test] ")));
    Log::setMaxBytes(0);  // back to the default
    EXPECT_EQ(Log::maxBytes(), 1 << 20);
    Paths::overrideProgramDir(QString());
}

TEST(InstanceLock, SharedByInstancesExclusiveOnlyAlone) {
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(QStringLiteral("LNJXC.db"));
    InstanceLock first, second;
    ASSERT_TRUE(first.lockShared(db));
    ASSERT_TRUE(second.lockShared(db)) << "running instances share the database";
    EXPECT_TRUE(QFile::exists(InstanceLock::lockFileFor(db)));

    EXPECT_FALSE(first.tryExclusive()) << "another instance holds it";
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(first.exclusive());
    EXPECT_FALSE(second.tryExclusive()) << "the refused conversion kept the first one's shared lock";

    second.release();
    ASSERT_TRUE(first.tryExclusive());
    EXPECT_TRUE(first.exclusive());
    // An instance starting while a restore holds the database is refused.
    InstanceLock late;
    QString why;
    EXPECT_FALSE(late.lockShared(db, &why));
    EXPECT_EQ(why, QStringLiteral("数据库正在恢复数据,请稍后再试"));
    first.release();
    EXPECT_TRUE(late.lockShared(db));
}

TEST_P(WriteResults, EveryEmbeddedConnectionHoldsTheInstanceLock) {
    if (GetParam() != Engine::SQLite) {
        EXPECT_EQ(dm().instanceLock(), nullptr);
        return;
    }
    ASSERT_NE(dm().instanceLock(), nullptr);
    EXPECT_TRUE(dm().instanceLock()->held());
    auto other = home->openSecondConnection(QStringLiteral("other"));
    ASSERT_NE(other->instanceLock(), nullptr);
    EXPECT_FALSE(dm().instanceLock()->tryExclusive());
    other->close();
    EXPECT_EQ(other->instanceLock(), nullptr);
    EXPECT_TRUE(dm().instanceLock()->tryExclusive());
}

// Codes the program learns after a database was made reach it at the next
// connection; captions follow the program; codes no longer checked stay.
TEST_P(WriteResults, RightsCatalogueIsKeptInStepOnEveryConnection) {
    const int all = int(rightsCatalog().size());
    ASSERT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TAUTHLIST")).toInt(), all);
    dm().exec(QStringLiteral("DELETE FROM TAUTHLIST WHERE CODE IN ('0709', '070901', '0712')"));
    dm().exec(QStringLiteral("UPDATE TAUTHLIST SET NAME='旧名称', PATH='旧' WHERE CODE='0101'"));
    dm().exec(QStringLiteral("INSERT INTO TAUTHLIST (CODE, PCODE, NAME, PATH) VALUES ('0199', '01', '已不用', '')"));
    ProgramSchema::migrate(dm());  // what every login runs after connecting
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TAUTHLIST WHERE CODE IN ('0709', '0712')")).toInt(), 2);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT NAME FROM TAUTHLIST WHERE CODE='0101'")).toString(), QStringLiteral("用户信息"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT PATH FROM TAUTHLIST WHERE CODE='0101'")).toString(), rightPath(QStringLiteral("0101")));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TAUTHLIST")).toInt(), all + 1);
}

TEST_P(WriteResults, FinanceTablesHoldUniqueBillNumbers) {
    for (const QString& table : {QStringLiteral("tSFKMaster"), QStringLiteral("tQTSZMaster")}) {
        SCOPED_TRACE(table.toStdString());
        dm().exec(QStringLiteral("INSERT INTO %1 (BillNo, BillType, SysCreate) VALUES (?, 1, 0)").arg(table),
                  {QStringLiteral("SK20240105-0001")});
        EXPECT_THROW(dm().exec(QStringLiteral("INSERT INTO %1 (BillNo, BillType) VALUES (?, 2)").arg(table),
                               {QStringLiteral("SK20240105-0001")}),
                     DbError);
        // Codes compare without regard to letter case.
        EXPECT_THROW(dm().exec(QStringLiteral("INSERT INTO %1 (BillNo, BillType) VALUES (?, 2)").arg(table),
                               {QStringLiteral("sk20240105-0001")}),
                     DbError);
    }
    // The lines join their header by number; the partner catalogue's check reads UnitID.
    dm().exec(QStringLiteral("INSERT INTO tSFKDetail (BillNo, YWBillNo, fkje) VALUES (?, ?, ?)"),
              {QStringLiteral("SK20240105-0001"), QStringLiteral("XS20240101-0001"), 12});
    dm().exec(QStringLiteral("INSERT INTO tQTSZDetail (BillNo, fkxm, fkfs, fkje) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("SK20240105-0001"), QStringLiteral("其他收入"), QStringLiteral("现金"), 5});
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster A JOIN tSFKDetail B ON A.BillNo=B.BillNo")).toInt(), 1);
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tSFKMaster WHERE UnitID=?"), {1}));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZMaster A JOIN tQTSZDetail B ON A.BillNo=B.BillNo")).toInt(), 1);
}

LNJXC_DB_SUITE(WriteResults);
