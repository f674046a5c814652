#pragma once
// The figures of the service reports, each over a bound filter:
// - the technicians' commissions of completed tickets, per ticket and staff
//   member (the detail, with a subtotal per employee) and per employee (the
//   summary), both from the shares the tickets store (tService_TC.tcje);
// - the repair gross profit of completed tickets: charges and settlement less
//   commissions, the cost of the parts consumed for the ticket (the lines of
//   consumption documents naming it, approved or not), other expense and freight;
// - the requisition summaries: requisitioned, consumed, returned and
//   outstanding quantities and the consumption's amount and average price,
//   by goods and condition or by requisitioner.
// Statement failures throw DbError.
#include "data/Database.h"
#include "frameworks/SqlFilter.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

namespace lnjxc::service {

// ---------------------------------------------------------------- commissions

// Completed tickets whose completion time lies in the whole days [begin, end],
// and their staff whose employee's name contains `staff` (empty: everyone
// named); with `exactName` the name must be `staff` itself and, when given,
// the employee's code `code` (the drill from a summary row).
struct CommissionFilter {
    QDate begin, end;
    QString staff;
    bool exactName = false;
    QString code;
};

struct CommissionLine {
    int OrdFlag = 0;     // 1: an employee's subtotal (no ticket)
    qint64 AutoID = 0;   // the ticket (tService.AutoID); 0 on a subtotal
    QString CODE, NAME;  // the employee
    QString BillNo, wxtype, CusName, Mobile, spdl, sppp, spxh, bxgz, fwxz, fwfs, fwy, gzyy, wxcs, sycl, cqyy, wxxm;
    QDateTime wgdate;
    std::optional<Decimal> wxf, wxtcbl, wxtcje, clf, cltcbl, cltcje, qttcje, tchj, tcxs;
    Decimal tcje;        // the member's share; on a subtotal the employee's total
};

// Per employee (code order) the ticket rows by completion time, then the
// employee's subtotal "小计".
std::vector<CommissionLine> commissionDetail(Tfm_DM& dm, const CommissionFilter& filter);
RowSet toRowSet(const std::vector<CommissionLine>& rows);

struct CommissionTotal {
    qint64 EmpID = 0;
    QString CODE, NAME;
    Decimal tcje;
};
// Per employee in code order; employees without share in the period are left out.
std::vector<CommissionTotal> commissionSummary(Tfm_DM& dm, const CommissionFilter& filter);
RowSet toRowSet(const std::vector<CommissionTotal>& rows);

// ---------------------------------------------------------------- repair gross profit

struct RepairProfitFilter {
    QDate begin, end;  // completion days; an empty date leaves its side open
    SqlFilter where;   // conditions over the ticket A
};

// wxlr = sfhj + jsje − tchj − clcb − qtzc − fhyf, a missing value counting 0.
Decimal repairProfitOf(const Row& ticket);
// The completed tickets in order of intake, with clcb (empty without
// consumption lines) and wxlr.
RowSet repairProfit(Tfm_DM& dm, const RepairProfitFilter& filter);
// The bare statement of repairProfit (for the benchmark beside it).
QString repairProfitSql(const Dialect& dialect, const RepairProfitFilter& filter, QVariantList* values);

// ---------------------------------------------------------------- requisition summaries

enum class RequisitionGrouping { ByGoods, ByRequisitioner };
// Groups in code order: the goods key (spid, status, SPCode ... TypeName) or
// the requisitioner's (Autoid, Code, Name, PY), then lysl, hysl, thsl, sl (0
// when `kindChosen`), je and dj (empty when hysl is 0).
RowSet requisitionSummary(Tfm_DM& dm, RequisitionGrouping grouping, const SqlFilter& where, bool kindChosen);

// ---------------------------------------------------------------- recordings

// A recording written for playing: the file, or why nothing was written.
struct RecordingFile {
    enum class State { Written, Missing, Empty, Failed } state = State::Failed;
    QString path;     // Written: the WAV file
    QString message;  // Missing / Failed: the text to show
};
// Writes the recording of tRecord `id` as "tmp" + yyyyMMddHHmmss + ".wav" into
// `folder` (created when missing). A null recording writes nothing (Empty).
RecordingFile writeRecording(Tfm_DM& dm, qint64 id, const QString& folder, const QDateTime& now);

}  // namespace lnjxc::service
