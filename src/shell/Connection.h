#pragma once
#include "data/Config.h"
#include "data/Database.h"

namespace lnjxc {

// What became of connecting when the login dialog is shown.
struct ConnectOutcome {
    enum Kind {
        Connected,  // on the operator's database
        Failed,     // message to show; the dialog stays open with an empty list
        Terminate,  // message to show, then the program ends (first-start password reset)
    };
    Kind kind = Failed;
    QString message;
};

// The first connection: the operator's database; failing that the first-start
// path (embedded: create the database file; server: create the database through
// the maintenance database); failing that the maintenance database with an empty
// password, which is then stored in Config.ini.
class ConnectionService {
public:
    explicit ConnectionService(Tfm_DM& dm) : dm_(dm) {}

    ConnectOutcome connectOnShow(const ConnectSettings& s);
    // Opens the operator's database again (logging in). False with the message to show.
    bool reconnect(const ConnectSettings& s, QString* message);

    // The embedded database file for the settings: <program>/db/<DBAlias>.db.
    static QString embeddedPath(const ConnectSettings& s);
    static ConnectionTarget ownTarget(const ConnectSettings& s);
    static ConnectionTarget maintenanceTarget(const ConnectSettings& s, bool emptyPassword);

    // Builds a new embedded database (schema and seed rows) at `path`: written
    // to a temporary file first, then renamed into place. Never overwrites.
    static bool createEmbedded(const QString& path, QString* error);
    // Creates the database `name` through the maintenance connection `dm`.
    static bool createServerDatabase(Tfm_DM& maintenance, const QString& name, QString* error);
    static bool serverDatabaseExists(Tfm_DM& maintenance, const QString& name);

    static QString connectFailed(const QString& provider) {
        return QStringLiteral("对不起,连接数据库失败!\r") + provider;
    }
    static QString attachFailed(const QString& provider) {
        return QStringLiteral("对不起,附加失败!\r\r") + provider;
    }

private:
    bool openOwn(const ConnectSettings& s, QString* provider);
    Tfm_DM& dm_;
};

}  // namespace lnjxc
