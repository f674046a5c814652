// Schema steps of the finance documents: receipts and payments that settle
// trade documents, and other income and expense. The documents' forms come
// with the finance subsystem; the partner catalogue's delete check and the
// query lists read these tables already.

#include "finance/FinanceSchema.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QRegularExpression>

namespace lnjxc {

namespace {

void ddl(Tfm_DM& dm, const QString& source) { dm.exec(dm.dialect().ddl(source)); }

// Receipts from customers (BillType 1) and payments to suppliers (2). scjc is
// the partner's balance read when the partner was chosen, bcjc the balance
// after the document; SysCreate 1 marks a row the system made, which cannot be
// deleted. The lines settle trade documents of tRKMaster by their number.
void createReceiptTables(Tfm_DM& dm) {
    ddl(dm, QStringLiteral(
                "CREATE TABLE tSFKMaster ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "dtDate {DATETIME}, "
                "OptName {TEXT:100}, "
                "UnitID {BIGINT}, "
                "fkfs {TEXT:100}, "
                "fkje {NUM:18,4}, "
                "Handler {TEXT:100}, "
                "memo {TEXT:300}, "
                "InvoiceNo {TEXT:50}, "
                "SHName {TEXT:100}, "
                "SHDate {DATETIME}, "
                "fklx {TEXT:30}, "
                "scjc {NUM:18,4}, "
                "kyje {NUM:18,4}, "
                "bcjc {NUM:18,4}, "
                "BillType INTEGER, "
                "usejc SMALLINT, "
                "fsje {NUM:18,4}, "
                "SysCreate SMALLINT DEFAULT 0, "
                "OrdDate {DATETIME})"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tSFKMaster_BillNo ON tSFKMaster (BillNo)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tSFKMaster_UnitID ON tSFKMaster (UnitID)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tSFKMaster_dtDate ON tSFKMaster (dtDate)"));

    ddl(dm, QStringLiteral(
                "CREATE TABLE tSFKDetail ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "YWBillNo {TEXT:30}, "
                "dtDate {DATETIME}, "
                "zje {NUM:18,4}, "
                "yhe {NUM:18,4}, "
                "yfje {NUM:18,4}, "
                "wfje {NUM:18,4}, "
                "fkje {NUM:18,4}, "
                "memo {TEXT:300})"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tSFKDetail_BillNo ON tSFKDetail (BillNo)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tSFKDetail_YWBillNo ON tSFKDetail (YWBillNo)"));
}

// Other income (BillType 1) and other expense (2): items and payment methods
// are kept by name; zje is the sum of the lines.
void createOtherIncomeTables(Tfm_DM& dm) {
    ddl(dm, QStringLiteral(
                "CREATE TABLE tQTSZMaster ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "dtDate {DATETIME}, "
                "OptName {TEXT:100}, "
                "Handler {TEXT:100}, "
                "memo {TEXT:300}, "
                "BillType INTEGER, "
                "zje {NUM:18,4}, "
                "SysCreate SMALLINT DEFAULT 0)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tQTSZMaster_BillNo ON tQTSZMaster (BillNo)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tQTSZMaster_dtDate ON tQTSZMaster (dtDate)"));

    ddl(dm, QStringLiteral(
                "CREATE TABLE tQTSZDetail ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "memo {TEXT:300}, "
                "fkxm {TEXT:100}, "
                "fkfs {TEXT:100}, "
                "InvoiceNo {TEXT:50}, "
                "fkje {NUM:18,4})"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tQTSZDetail_BillNo ON tQTSZDetail (BillNo)"));
}

// The partner's running balance moves by exactly what receipts and payments
// add: amounts and shares carry four places like the trade documents they
// settle, so the balance does too. PostgreSQL changes the column's type; the
// embedded engine rebuilds the table with the column's new declaration (its
// type, range and scale checks), keeping rows, indexes and the key counter.
void widenPartnerBalance(Tfm_DM& dm) {
    const Dialect& d = dm.dialect();
    if (d.isPostgres()) {
        dm.exec(QStringLiteral("ALTER TABLE tUnit ALTER COLUMN jcje TYPE NUMERIC(18,4)"));
        return;
    }
    const QString create = dm.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'tUnit'")).toString();
    QString widened = create;
    widened.replace(d.ddl(QStringLiteral("jcje {NUM:18,2}")), d.ddl(QStringLiteral("jcje {NUM:18,4}")));
    // A database from before money was stored exactly: its later conversion takes the new scale.
    widened.replace(QRegularExpression(QStringLiteral(R"(\bjcje\s+NUMERIC\s*\(\s*18\s*,\s*2\s*\))"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("jcje NUMERIC(18,4)"));
    if (widened == create) return;
    // The table keeps its own statement (a renamed table's would be rewritten
    // by the engine): the rows wait in a copy while it is made again.
    QString copy = widened;
    copy.replace(QRegularExpression(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+("?)tUnit\1)"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("CREATE TABLE tUnit_widened"));
    const RowSet indexes =
        dm.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = 'tUnit' AND type IN ('index', 'trigger') AND sql IS NOT NULL"));
    const QVariant sequence = dm.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'tUnit'"));
    dm.exec(copy);
    dm.exec(QStringLiteral("INSERT INTO tUnit_widened SELECT * FROM tUnit"));
    dm.exec(QStringLiteral("DROP TABLE tUnit"));
    dm.exec(widened);
    dm.exec(QStringLiteral("INSERT INTO tUnit SELECT * FROM tUnit_widened"));
    dm.exec(QStringLiteral("DROP TABLE tUnit_widened"));
    for (const Row& r : indexes) dm.exec(r.text(QStringLiteral("sql")));
    if (sequence.isValid() && !sequence.isNull())
        dm.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = 'tUnit'"), {sequence.toLongLong()});
}

}  // namespace

void appendFinanceMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("06-001"), QStringLiteral("receipts, payments, other income and expense"),
                   [](Tfm_DM& dm) {
                       createReceiptTables(dm);
                       createOtherIncomeTables(dm);
                   }});
    out.push_back({QStringLiteral("06-002"), QStringLiteral("partner balances at four places like the documents they settle"),
                   &widenPartnerBalance});
}

}  // namespace lnjxc
