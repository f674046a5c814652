// Schema steps of the service work: the job tickets and the staff of each
// ticket, the follow-up items and the call recordings stored against a ticket.

#include "service/ServiceSchema.h"

#include "data/Database.h"
#include "data/Schema.h"

namespace lnjxc {

namespace {

// FZFlag 1 closes a ticket (NULL or 0: open). The staff rows name the ticket by
// its number and the employee by AutoID; an employee named here cannot be deleted.
void createServiceTables(Tfm_DM& dm) {
    Schema::ddl(dm, QStringLiteral(
                "CREATE TABLE tService ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "FZFlag {BIT} DEFAULT 0)"));
    Schema::ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tService_BillNo ON tService (BillNo)"));

    Schema::ddl(dm, QStringLiteral(
                "CREATE TABLE tService_TC ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "EmpID {BIGINT})"));
    Schema::ddl(dm, QStringLiteral("CREATE INDEX ix_tService_TC_BillNo ON tService_TC (BillNo)"));
    Schema::ddl(dm, QStringLiteral("CREATE INDEX ix_tService_TC_EmpID ON tService_TC (EmpID)"));
}

// The ticket's own columns: customer, appliance, intake, appointment, dispatch,
// completion, fees and commissions, shipping, the manufacturer's settlement,
// the follow-up rating and the print count. Money in two decimals, rates in four.
constexpr const char* kTicketColumns[] = {
    "CusName {TEXT:100}", "Address {TEXT:100}", "Phone {TEXT:100}", "Mobile {TEXT:100}",
    "BuyDate {DATETIME}", "BuyUnit {TEXT:100}", "BuyQuatity INTEGER", "BuyPrice {NUM:18,2}",
    "BXCard {TEXT:50}", "InvoiceNo {TEXT:50}", "njm {TEXT:200}", "wjm {TEXT:50}",
    "spdl {TEXT:100}", "sppp {TEXT:100}", "spxh {TEXT:100}", "wxtype {TEXT:100}",
    "BXGZ {TEXT:300}", "xxly {TEXT:100}", "fwxz {TEXT:100}", "fwfs {TEXT:100}", "yhlx {TEXT:100}",
    "gzyy {TEXT:300}", "wxcs {TEXT:300}", "cqyy {TEXT:100}", "wxxm {TEXT:300}",
    "jjdate {DATETIME}", "yybegin {DATETIME}", "yyend {DATETIME}",
    "jjy {TEXT:100}", "jjdept {TEXT:100}", "shy {TEXT:100}",
    "pgdate {DATETIME}", "wgflag {BIT}", "wgdate {DATETIME}",
    "fwy {TEXT:1000}", "sycl {TEXT:2000}",
    "wxf {NUM:18,2}", "wxtcbl {NUM:18,4}", "wxtcje {NUM:18,2}",
    "clf {NUM:18,2}", "cltcbl {NUM:18,4}", "cltcje {NUM:18,2}",
    "qtf {NUM:18,2}", "qttcje {NUM:18,2}", "smf {NUM:18,2}", "sfhj {NUM:18,2}", "tchj {NUM:18,2}",
    "fhy {TEXT:100}", "fhdh {TEXT:100}", "fhdate {DATETIME}", "fhyf {NUM:18,2}", "qtzc {NUM:18,2}",
    "jszt {TEXT:50}", "jsje {NUM:18,2}", "memo {TEXT:300}", "OptName {TEXT:100}",
    "HF {TEXT:300}", "PrtNum INTEGER DEFAULT 0", "UpdateTime {BIGINT} NOT NULL DEFAULT 0",
};

void addTicketColumns(Tfm_DM& dm) {
    for (const char* column : kTicketColumns)
        Schema::ddl(dm, QStringLiteral("ALTER TABLE tService ADD COLUMN ") + QString::fromLatin1(column));
    Schema::ddl(dm, QStringLiteral("ALTER TABLE tService_TC ADD COLUMN tcxs {NUM:18,4}"));
    Schema::ddl(dm, QStringLiteral("ALTER TABLE tService_TC ADD COLUMN tcje {NUM:18,2}"));
    // Navigation and the queries read tickets by intake time and customer.
    Schema::ddl(dm, QStringLiteral("CREATE INDEX ix_tService_CusName ON tService (CusName)"));
    Schema::ddl(dm, QStringLiteral("CREATE INDEX ix_tService_jjdate ON tService (jjdate)"));

    // The row version: every update of a ticket counts it up.
    if (dm.dialect().isSQLite()) {
        dm.exec(QStringLiteral(
            "CREATE TRIGGER tr_tService_version AFTER UPDATE ON tService FOR EACH ROW "
            "WHEN NEW.UpdateTime IS OLD.UpdateTime "
            "BEGIN UPDATE tService SET UpdateTime = OLD.UpdateTime + 1 WHERE AutoID = NEW.AutoID; END"));
    } else {
        dm.exec(QStringLiteral(
            "CREATE FUNCTION f_tService_version() RETURNS trigger LANGUAGE plpgsql AS $$ "
            "BEGIN NEW.UpdateTime := OLD.UpdateTime + 1; RETURN NEW; END $$"));
        dm.exec(QStringLiteral(
            "CREATE TRIGGER tr_tService_version BEFORE UPDATE ON tService FOR EACH ROW "
            "EXECUTE FUNCTION f_tService_version()"));
    }

    // Follow-up items of a ticket (one row per item of dictionary kind 21).
    Schema::ddl(dm, QStringLiteral(
                "CREATE TABLE tHF ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "Name {TEXT:100}, "
                "Result {TEXT:50})"));
    Schema::ddl(dm, QStringLiteral("CREATE INDEX ix_tHF_BillNo ON tHF (BillNo)"));

    // Call recordings, stored by the telephone recorder outside the program.
    Schema::ddl(dm, QStringLiteral(
                "CREATE TABLE tRecord ("
                "AutoID {ID}, "
                "BillNo {TEXT:30}, "
                "dtdate {DATETIME} DEFAULT (") + dm.dialect().now() + QStringLiteral("), "
                "Record {BLOB})"));
    Schema::ddl(dm, QStringLiteral("CREATE INDEX ix_tRecord_BillNo ON tRecord (BillNo)"));
}

}  // namespace

void appendServiceMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("07-001"), QStringLiteral("service job tickets and their staff"), &createServiceTables});
    out.push_back({QStringLiteral("07-002"), QStringLiteral("ticket columns, staff shares, follow-up items and recordings"),
                   &addTicketColumns});
}

}  // namespace lnjxc
