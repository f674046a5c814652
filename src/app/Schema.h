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

// Each subsystem appends its steps (declared here, defined in its folder).
void appendAppMigrations(std::vector<Migration>& out);      // shell, catalogues, rights, reports, SMS
void appendStockMigrations(std::vector<Migration>& out);    // stock documents, current stock, movements
void appendFinanceMigrations(std::vector<Migration>& out);  // receipts, payments, other income and expense
// Money and quantities of databases made before they were stored exactly (SchemaDecimal.cpp).
void appendExactDecimalMigrations(std::vector<Migration>& out);
void appendServiceMigrations(std::vector<Migration>& out);  // service job tickets and their staff

// Brings the rights catalogue (TAUTHLIST) in step with the codes the program
// checks; Schema::migrate runs it on every connection.
void syncRightsCatalog(Tfm_DM& dm);

class Schema {
public:
    // Every step of the program, in order.
    static const std::vector<Migration>& migrations();
    // Applies the steps not yet applied and synchronises the rights catalogue,
    // all in one transaction. Throws DbError.
    static void migrate(Tfm_DM& dm);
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
