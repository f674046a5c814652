// Schema steps of the service work: the job tickets and the staff of each
// ticket. The ticket forms add their own columns in later steps; the employee
// catalogue's delete check and the query lists read these tables already.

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

}  // namespace

void appendServiceMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("07-001"), QStringLiteral("service job tickets and their staff"), &createServiceTables});
}

}  // namespace lnjxc
