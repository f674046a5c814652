#pragma once
#include <QString>

namespace lnjxc {

// The database connection as Config.ini keeps it. `password` is plain text
// (the file holds it enciphered).
struct ConnectSettings {
    QString serverName;
    QString userName;
    QString password;
    QString dbPort;
    QString dbAlias;

    // The embedded database: ServerName "." or empty.
    bool isEmbedded() const;
    // The PostgreSQL port: DBPort "1433" or empty means the server's standard port.
    int serverPort() const;
};

// Typed access to every key of Config.ini in the program folder.
class Config {
public:
    static QString path();

    static constexpr const char* kDefaultPwdCipher = "TOMQANSUDWZYXCOR";

    // [Connect]; `serverDefault` is the ServerName of a file without one (".", the embedded database).
    static ConnectSettings readConnect(const QString& serverDefault = QStringLiteral("."));
    // Writes ServerName, UserName, PWD (enciphered), DBPort and DBAlias, in that order.
    static bool writeConnect(const ConnectSettings& s, QString* error = nullptr);
    // [Connect] PWD written as the cipher of the given plain text.
    static bool writePassword(const QString& plain, QString* error = nullptr);

    // [Login] UserID, default -1.
    static int loginUserId();
    static bool setLoginUserId(qint64 id, QString* error = nullptr);

    // [ShowStop] <form object name>, default false.
    static bool showStop(const QString& formName);
    static bool setShowStop(const QString& formName, bool show, QString* error = nullptr);

    // [Report] <template code>, default 0.
    static int reportVersion(const QString& code);
    static bool setReportVersion(const QString& code, int version, QString* error = nullptr);

    // [SysSet] SelectLYMode / SelectLYMode2, default 0.
    static int sysSetInteger(const QString& key);
    static bool setSysSetInteger(const QString& key, int value, QString* error = nullptr);
};

}  // namespace lnjxc
