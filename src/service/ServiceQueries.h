#pragma once
// The service queries as declarations on the query base: the ticket query
// (Tfm_JJCX) with its filters as one table, the appointments not dispatched
// (Tfm_YYWPG), the call recordings (Tfm_LYCX), the requisition document and
// detail queries (Tfm_LYDJCX, Tfm_LYMXCX) and summaries (Tfm_LYHZCXProduct,
// Tfm_LYHZCXLYR), the repair commission detail and summary (Tfm_WXTCMX,
// Tfm_WXTCHZ) and the repair gross profit (Tfm_WXLR). The last four show
// what the service figures (ServiceFigures.h) return.
#include "frameworks/QueryDefinition.h"

#include <QDateTime>

namespace lnjxc::service {

// The declaration of a service query by class name; throws std::logic_error
// for a class that is not declared (the thin form classes).
const QueryDefinition& serviceQuery(const char* className);
// Every service query, in menu order.
const std::vector<QueryDefinition>& serviceQueryCatalog();

// The ticket's derived state as the ticket lists show it (column Status).
QString ticketStatusSql();
// The kinds behind the requisition lists: requisition 6 (领出), consumption 7
// (耗用) and return 8 (领退); consumption and return quantities count
// negatively while no kind is chosen.
QueryFamily requisitionFamily();
// The ticket as the ticket lists open it (Tfm_JJLR under the rights 0301xx).
QueryFamily ticketFamily();

// The filter of the appointments not dispatched: tickets without dispatch
// time whose appointment lies in the whole days [begin, end] (a missing start
// or end counting as `now`), and the declaration's other filters.
SqlFilter appointmentWhere(const QueryDefinition& def, QueryFilterValues values, const QDateTime& now);

// The texts of the service queries.
namespace serviceQueryText {
inline QString noCompletionDate() { return QStringLiteral("对不起,完工日期不能为空!"); }
inline QString noEmployeeCode() { return QStringLiteral("对不起,员工编码不能为空!"); }
inline QString noGoodsCode() { return QStringLiteral("对不起,物品编码不能为空!"); }
inline QString noRequisitionerCode() { return QStringLiteral("对不起,领用人编码不能为空!"); }
inline QString noRecording() { return QStringLiteral("对不起,没找到录音文件!"); }
}  // namespace serviceQueryText

}  // namespace lnjxc::service
