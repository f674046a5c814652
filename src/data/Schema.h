#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// One step of the schema: tables, indexes and seed rows. Steps are applied in
// list order, each once; the ids of the applied steps are kept in tSchemaVersion.
struct Migration {
    QString id;           // unique and never changed, e.g. "01-001"
    QString description;
    std::function<void(Tfm_DM&)> apply;  // throws DbError
};

// The data layer's own steps; each subsystem declares and defines its steps in
// its folder, and the program's whole list is put together above them all
// (shell/ProgramSchema.h).
void appendAppMigrations(std::vector<Migration>& out);  // shell, catalogues, rights, reports, SMS
// Money and quantities of databases made before they were stored exactly (SchemaDecimal.cpp).
void appendExactDecimalMigrations(std::vector<Migration>& out);
// Text indexes of databases made while SQLite's NOCASE folded A-Z only, rebuilt
// in the order of the folding NOCASE every connection now has (Schema.cpp).
void appendTextCaseMigrations(std::vector<Migration>& out);

// Brings the rights catalogue (TAUTHLIST) in step with the codes the program
// checks; Schema::migrate runs it on every connection.
void syncRightsCatalog(Tfm_DM& dm);

class Schema {
public:
    // Applies the steps of `steps` (in order) not yet applied and synchronises
    // the rights catalogue, all in one transaction. Throws DbError.
    static void migrate(Tfm_DM& dm, const std::vector<Migration>& steps);
    // Ids of the applied steps (empty when the database has no schema table).
    static std::vector<QString> applied(Tfm_DM& dm);
    // True when the connected database carries our schema table.
    static bool isOurs(Tfm_DM& dm);

    // Runs one statement of schema source, its type markers expanded for the connection's engine.
    static void ddl(Tfm_DM& dm, const QString& source);
    // The money and quantity columns of a table ({NUM:p,s}) with their scale,
    // keyed by the lower-case column name.
    static QHash<QString, int> decimalColumns(Tfm_DM& dm, const QString& table);

    // Seeds an identity column after rows with explicit keys were inserted (PostgreSQL).
    static void resetIdentity(Tfm_DM& dm, const QString& table, const QString& column = QStringLiteral("AutoID"));
};

}  // namespace lnjxc
