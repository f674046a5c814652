// Schema steps of the finance documents: receipts and payments that settle
// trade documents, and other income and expense. The documents' forms come
// with the finance subsystem; the partner catalogue's delete check and the
// query lists read these tables already.

#include "finance/FinanceSchema.h"

#include "data/Database.h"
#include "data/Schema.h"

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

}  // namespace

void appendFinanceMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("06-001"), QStringLiteral("receipts, payments, other income and expense"),
                   [](Tfm_DM& dm) {
                       createReceiptTables(dm);
                       createOtherIncomeTables(dm);
                   }});
}

}  // namespace lnjxc
