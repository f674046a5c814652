#pragma once
// What the ticket hands to its report templates (report key "fm_JJLR"): the
// ticket's columns as "报表字段", its staff as "报表明细服务人员" and the lines
// of the chosen consumption document as "报表明细材料", each field under its
// caption; the built-in ticket report while no template exists; and the print
// count kept on the ticket.
#include "data/Messages.h"
#include "data/RowSet.h"
#include "reports/ReportData.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplate.h"
#include "service/Ticket.h"

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::service::ticketReport {

inline QString masterName() { return QStringLiteral("报表字段"); }
inline QString staffName() { return QStringLiteral("报表明细服务人员"); }
inline QString materialsName() { return QStringLiteral("报表明细材料"); }

// Every column of tService under its caption (AutoID, wjm and UpdateTime under their names only).
const std::vector<reports::ReportField>& masterFields();
const std::vector<reports::ReportField>& staffFields();
const std::vector<reports::ReportField>& materialFields();

// The stored ticket `id` (one row, none when it is gone). Throws DbError.
reports::ReportDataSet master(Tfm_DM& dm, qint64 id);
reports::ReportDataSet staff(const std::vector<StaffRow>& rows);
// The lines as the linked documents' reads give them (linked::lines).
reports::ReportDataSet materials(const RowSet& lines);

// The three data sets and the variables; `design` gives the designer the
// variables' samples. A read failure throws DbError.
void fill(reports::ReportEngine& engine, Tfm_DM& dm, const Session& session, qint64 ticketId, const std::vector<StaffRow>& staff,
          const RowSet& lines, bool design);

// The ticket as printed while no template exists: the company and the
// heading, the ticket's fields, the staff and the materials with their sums.
reports::ReportTemplate defaultTemplate();

// One more print of the ticket `billNo` (tService.PrtNum); the failure's text.
Outcome countPrint(Tfm_DM& dm, const QString& billNo);

}  // namespace lnjxc::service::ticketReport
