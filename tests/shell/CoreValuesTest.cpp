// Values without a database: cipher, INI file, Config.ini keys, system parameters.
#include "data/Cipher.h"
#include "data/Config.h"
#include "data/Decimal.h"
#include "data/IniFile.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "shell/SysParams.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lnjxc;

namespace {

// Reads the whole file and decodes it as UTF-8, so a test can search the saved Config.ini for the
// lines it expects to survive.
QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Replaces the file's contents with the given raw bytes, so a test can plant any encoding or
// layout; the ASSERT inside returns only from this helper, so a failed open is reported but the
// calling test carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets a fresh temporary folder as the program folder, so every Config read and write
// goes to ini() there; TearDown passes an empty path to undo the override.
class ProgramDir : public ::testing::Test {
protected:
    void SetUp() override { Paths::overrideProgramDir(dir.path()); }
    void TearDown() override { Paths::overrideProgramDir(QString()); }
    // Config.ini does not exist in the fresh folder until a test writes it, which is what the
    // defaults test relies on.
    QString ini() const { return dir.filePath(QStringLiteral("Config.ini")); }
    QTemporaryDir dir;
};

}  // namespace

TEST(Cipher, PinnedVectorAndShape) {
    // Stored passwords decipher only with the constants they were written with:
    // this vector pins them.
    EXPECT_EQ(EncodePassword(QStringLiteral("516273")), EncodePassword(QStringLiteral("516273")));
    const QString c = EncodePassword(QStringLiteral("516273"));
    EXPECT_EQ(c, QStringLiteral("EHHGCYHYBYDC"));
    EXPECT_EQ(c.size(), 12);
    // Two letters stand for each input byte, so the six-byte input gives twelve letters; only the
    // even positions, the first letter of each pair, are bounded, since the highest byte value 255
    // divided by 26 is 9, the tenth letter.
    for (int i = 0; i < c.size(); i += 2) {
        EXPECT_GE(c[i], QLatin1Char('A'));
        EXPECT_LE(c[i], QLatin1Char('J'));  // first letter of a pair: byte / 26 <= 9
    }
    // Empty text maps to empty text in both directions.
    EXPECT_EQ(EncodePassword(QString()), QString());
    EXPECT_EQ(DecodePassword(QString()), QString());
}

TEST(Cipher, RoundTripsAndPrefixes) {
    const QStringList texts = {QStringLiteral("a"), QStringLiteral("Secret Pass 1"), QStringLiteral("中文密码"),
                               QStringLiteral("  blanks kept  "), QStringLiteral("'\"%_;--")};
    for (const QString& t : texts) {
        const QString c = EncodePassword(t);
        EXPECT_EQ(DecodePassword(c), t) << t.toStdString();
        // UTF-8 bytes, not characters, set the length: "a" gives 2 letters, while each of the four
        // CJK characters takes three bytes, so "中文密码" gives 24.
        EXPECT_EQ(c.size(), t.toUtf8().size() * 2);
        // The key depends only on the bytes before: equal prefixes, equal cipher prefixes.
        EXPECT_TRUE(EncodePassword(t + QStringLiteral("XYZ")).startsWith(c));
    }
    // A dangling letter is ignored.
    EXPECT_EQ(DecodePassword(EncodePassword(QStringLiteral("ab")) + QStringLiteral("Q")), QStringLiteral("ab"));
}

TEST_F(ProgramDir, ConfigDefaultsWhenFileMissing) {
    const ConnectSettings login = Config::readConnect(QStringLiteral("."));
    EXPECT_EQ(login.serverName, QStringLiteral("."));
    EXPECT_EQ(login.userName, QStringLiteral("sa"));
    EXPECT_EQ(login.password, DecodePassword(QStringLiteral("TOMQANSUDWZYXCOR")));
    EXPECT_EQ(login.dbPort, QStringLiteral("1433"));
    EXPECT_EQ(login.dbAlias, QStringLiteral("LNJXC"));
    // The "." server name counts as embedded; after a real host is written the same check turns
    // false.
    EXPECT_TRUE(login.isEmbedded());
    EXPECT_EQ(Config::readConnect(QStringLiteral("127.0.0.1")).serverName, QStringLiteral("127.0.0.1"));
    // The other keys have no file to read and fall back to -1, false and 0.
    EXPECT_EQ(Config::loginUserId(), -1);
    EXPECT_FALSE(Config::showStop(QStringLiteral("fm_Deptchild")));
    EXPECT_EQ(Config::reportVersion(QStringLiteral("CGGL")), 0);
    EXPECT_EQ(Config::sysSetInteger(QStringLiteral("SelectLYMode")), 0);
}

TEST_F(ProgramDir, ConfigRoundTripKeepsForeignLinesAndCase) {
    // The seed file holds a comment, a lower-case section with a padded value, a key Config does
    // not own and a whole foreign section; all of them must outlive the writes below.
    writeAll(ini(), "; kept comment\n[connect]\nservername = db-host \nOther=x,y\n[Mine]\nA=1\n");
    ConnectSettings s;
    s.serverName = QStringLiteral("10.0.0.5");
    s.userName = QStringLiteral("lnjxc");
    s.password = QStringLiteral("Pa ss");
    s.dbPort = QString();
    s.dbAlias = QStringLiteral("SHOP");
    ASSERT_TRUE(Config::writeConnect(s));
    ASSERT_TRUE(Config::setLoginUserId(7));
    ASSERT_TRUE(Config::setShowStop(QStringLiteral("fm_Deptchild"), true));
    ASSERT_TRUE(Config::setReportVersion(QStringLiteral("CGGL"), 3));

    const ConnectSettings back = Config::readConnect();
    EXPECT_EQ(back.serverName, s.serverName);
    EXPECT_EQ(back.password, s.password);
    EXPECT_EQ(back.dbPort, QString());
    EXPECT_EQ(back.serverPort(), 5432);  // empty port: the server's standard port
    EXPECT_FALSE(back.isEmbedded());
    EXPECT_EQ(Config::loginUserId(), 7);
    EXPECT_TRUE(Config::showStop(QStringLiteral("fm_Deptchild")));
    EXPECT_FALSE(Config::showStop(QStringLiteral("fm_Dept")));
    EXPECT_EQ(Config::reportVersion(QStringLiteral("CGGL")), 3);

    const QString text = readAll(ini());
    EXPECT_TRUE(text.contains(QStringLiteral("; kept comment")));
    EXPECT_TRUE(text.contains(QStringLiteral("Other=x,y")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Mine]")));
    // Counted case-insensitively: one match means the existing lower-case section was updated in
    // place rather than a second one appended.
    EXPECT_EQ(text.count(QStringLiteral("[connect]"), Qt::CaseInsensitive), 1);
    // The password is stored enciphered under PWD, never as typed.
    EXPECT_TRUE(text.contains(QStringLiteral("PWD=") + EncodePassword(QStringLiteral("Pa ss"))));
}

TEST_F(ProgramDir, ConfigReadsLegacyGb18030AndOddIntegers) {
    // "测试" in GB18030, from an older installation.
    writeAll(ini(), QByteArray("[Connect]\nDBAlias=\xB2\xE2\xCA\xD4\n[Login]\nUserID=12abc\n[ShowStop]\nfm_X=2\n"));
    EXPECT_EQ(Config::readConnect().dbAlias, QStringLiteral("测试"));
    EXPECT_EQ(Config::loginUserId(), -1);  // not a whole number: the default
    // A value of 2 still reads as shown.
    EXPECT_TRUE(Config::showStop(QStringLiteral("fm_X")));
}

TEST_F(ProgramDir, FailedConfigWriteIsReported) {
    // Config.ini is a folder: the save cannot happen and must say so.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Config.ini")));
    QString error;
    // The write fails with false and the optional out-parameter receives a non-empty message.
    EXPECT_FALSE(Config::setLoginUserId(3, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SysParams, RowValuesAndFallbacks) {
    // Each row gives a parameter id, its raw text and the three Session values expected
    // afterwards: AutoApprove(1), DefaultQueryMonths and GradeRateA.
    struct Case {
        int id;
        const char* value;
        bool approve;
        int months;
        const char* rateA;
    } cases[] = {
        {1, "1", true, 0, "0"},    {1, " 1 ", true, 0, "0"}, {1, "2", false, 0, "0"}, {1, "yes", false, 0, "0"},
        {15, "3", false, 3, "0"},  {15, "abc", false, 1, "0"}, {15, "", false, 1, "0"},
        {16, "1.5", false, 0, "1.5"}, {16, "fast", false, 0, "1"}, {99, "1", false, 0, "0"},
        // Rates are exact and rounded once to four places; no group separators, nothing out of range.
        {16, "0.12345", false, 0, "0.1235"}, {16, "1,5", false, 0, "1"}, {16, "1e20", false, 0, "1"},
        {16, "inf", false, 0, "1"},
    };
    // A fresh Session per row keeps one row's apply from leaking into the next. Reading the table:
    // id 1 approves only on "1", padding trimmed; id 15 takes whole numbers, and letters or empty
    // give 1; id 16 takes a decimal, so "0.12345" becomes 0.1235, and anything unparsable or too
    // large gives 1; id 99 changes nothing.
    for (const Case& c : cases) {
        Session s;
        SysParam::apply(s, c.id, QString::fromUtf8(c.value));
        EXPECT_EQ(s.AutoApprove(1), c.approve) << c.id << " " << c.value;
        EXPECT_EQ(s.DefaultQueryMonths, c.months) << c.id << " " << c.value;
        EXPECT_EQ(s.GradeRateA, Decimal::fromString(QString::fromLatin1(c.rateA))) << c.id << " " << c.value;
    }
    // An untouched Session approves nothing.
    Session s;
    EXPECT_FALSE(s.AutoApprove(0));
    EXPECT_FALSE(s.AutoApprove(15));
}
