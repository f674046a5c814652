/*
 * Reads and writes Config.ini through IniFile, with one section per concern: Connect, Login,
 * ShowStop, Report and SysSet. Every read loads the file afresh and gives a default for a missing
 * key. Single-key writes go through IniFile::writeValue, while writeConnect loads, changes and
 * saves the whole [Connect] section in one pass. Passwords cross this layer enciphered by the
 * Cipher functions.
 */
#include "data/Config.h"

#include "data/Cipher.h"
#include "data/IniFile.h"
#include "data/Paths.h"

namespace lnjxc {

namespace {
// Shared path for all single-key setters; the boolean return and *error come straight from
// IniFile.
bool writeOne(const QString& section, const QString& key, const QString& value, QString* error) {
    return IniFile::writeValue(Config::path(), section, key, value, error);
}
// A fresh load on each call means a value written earlier is seen by the next read.
IniFile loaded() {
    IniFile ini(Config::path());
    ini.load();
    return ini;
}
}  // namespace

bool ConnectSettings::isEmbedded() const {
    const QString s = serverName.trimmed();
    return s.isEmpty() || s == QLatin1String(".");
}

int ConnectSettings::serverPort() const {
    const QString p = dbPort.trimmed();
    // "1433", the file's own default for DBPort, counts as unset. Text that is not a number, or a
    // number outside 1..65535, also falls back: "abc" and "70000" give 5432, while "6543" gives
    // 6543.
    if (p.isEmpty() || p == QLatin1String("1433")) return 5432;
    bool ok = false;
    const int n = p.toInt(&ok);
    return ok && n > 0 && n < 65536 ? n : 5432;
}

QString Config::path() { return Paths::file(QStringLiteral("Config.ini")); }

ConnectSettings Config::readConnect(const QString& serverDefault) {
    const IniFile ini = loaded();
    const QString sec = QStringLiteral("Connect");
    ConnectSettings s;
    s.serverName = ini.readString(sec, QStringLiteral("ServerName"), serverDefault).trimmed();
    s.userName = ini.readString(sec, QStringLiteral("UserName"), QStringLiteral("sa")).trimmed();
    // A missing PWD decodes the built-in cipher text instead, so readConnect always returns a
    // plain-text password.
    s.password = DecodePassword(ini.readString(sec, QStringLiteral("PWD"), QLatin1String(kDefaultPwdCipher)));
    s.dbPort = ini.readString(sec, QStringLiteral("DBPort"), QStringLiteral("1433")).trimmed();
    s.dbAlias = ini.readString(sec, QStringLiteral("DBAlias"), QStringLiteral("LNJXC")).trimmed();
    return s;
}

bool Config::writeConnect(const ConnectSettings& s, QString* error) {
    IniFile ini(path());
    // Loads first so the save starts from the file's current contents; a failed load stops before
    // any key is changed.
    if (!ini.load()) {
        if (error) *error = ini.error();
        return false;
    }
    const QString sec = QStringLiteral("Connect");
    ini.writeString(sec, QStringLiteral("ServerName"), s.serverName.trimmed());
    ini.writeString(sec, QStringLiteral("UserName"), s.userName.trimmed());
    // The password is trimmed before enciphering here, whereas writePassword enciphers the text as
    // given.
    ini.writeString(sec, QStringLiteral("PWD"), EncodePassword(s.password.trimmed()));
    ini.writeString(sec, QStringLiteral("DBPort"), s.dbPort.trimmed());
    ini.writeString(sec, QStringLiteral("DBAlias"), s.dbAlias.trimmed());
    if (!ini.save()) {
        if (error) *error = ini.error();
        return false;
    }
    return true;
}

bool Config::writePassword(const QString& plain, QString* error) {
    return writeOne(QStringLiteral("Connect"), QStringLiteral("PWD"), EncodePassword(plain), error);
}

// -1 stands for no remembered operator.
int Config::loginUserId() { return loaded().readInteger(QStringLiteral("Login"), QStringLiteral("UserID"), -1); }

bool Config::setLoginUserId(qint64 id, QString* error) {
    return writeOne(QStringLiteral("Login"), QStringLiteral("UserID"), QString::number(id), error);
}

bool Config::showStop(const QString& formName) {
    return loaded().readBool(QStringLiteral("ShowStop"), formName, false);
}

bool Config::setShowStop(const QString& formName, bool show, QString* error) {
    // Stored as "1" or "0" for readBool to read back.
    return writeOne(QStringLiteral("ShowStop"), formName, show ? QStringLiteral("1") : QStringLiteral("0"), error);
}

int Config::reportVersion(const QString& code) {
    return loaded().readInteger(QStringLiteral("Report"), code, 0);
}

bool Config::setReportVersion(const QString& code, int version, QString* error) {
    return writeOne(QStringLiteral("Report"), code, QString::number(version), error);
}

int Config::sysSetInteger(const QString& key) { return loaded().readInteger(QStringLiteral("SysSet"), key, 0); }

bool Config::setSysSetInteger(const QString& key, int value, QString* error) {
    return writeOne(QStringLiteral("SysSet"), key, QString::number(value), error);
}

}  // namespace lnjxc
