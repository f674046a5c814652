#pragma once
// The parts documents of the service work as kinds of the one document entry
// form: the repair requisition (Tfm_LYGLEdit, parts issued to an employee),
// the consumption (Tfm_HYGLEdit) and the return (Tfm_GFGLEdit) that take
// their lines from approved requisition lines, and the old-parts intake
// (Tfm_JJRKEdit). Beside them, what the requisition-line picker reads.
#include "documents/DocumentKind.h"
#include "documents/DocumentModel.h"

#include <QDate>
#include <QString>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::service {

const documents::DocumentKind& repairRequisition();      // kind 6
const documents::DocumentKind& requisitionConsumption(); // kind 7
const documents::DocumentKind& requisitionReturn();      // kind 8
const documents::DocumentKind& oldPartsIntake();         // kind 16

// Joins the four kinds to the program's document kinds (once).
void addRequisitionKinds();

// Why consumption or return `billNo` (of `kind`) may not be approved, asked
// before the question: a requisition it draws on is unapproved, or it draws
// more than is open on a requisition line; empty when nothing stops it. The
// stock procedure asks again under lock. Statement failures throw DbError.
QString refuseDrawing(Tfm_DM& dm, const QString& billNo, TBillType kind);

// ---------------------------------------------------------------- the requisition-line picker

// The picker's filter boxes. Empty texts and null dates set no condition.
struct RequisitionFilter {
    QDate begin, end;
    QString billNo;    // 领用单号, contained
    QString person;    // 领用人, contained in the requisitioner's name
    QString ticketNo;  // 接件单号, contained
    QString goods;     // 物品编码: contained in the goods' code or name
    QString quantity;  // 领用数: a number, the requisitioned quantity exactly
};

// The approved requisitions with at least one open line passing the line
// filters (open: sl - hys - gfs not 0), or the notice that stops the search
// (a quantity that is no number; a failed read).
struct RequisitionSearch {
    RowSet rows;
    QString refusal;
};
RequisitionSearch findRequisitions(Tfm_DM& dm, const RequisitionFilter& filter);

// The open lines of requisition `billNo`, with the goods' attributes.
// Statement failures throw DbError.
RowSet openRequisitionLines(Tfm_DM& dm, const QString& billNo);

// How many lines one pick takes at most.
inline constexpr int kMaxPickedLines = 100;

// Requisition lines taken onto a consumption or return: each line with its
// open quantity, the requisition line's price, cost, condition and remark,
// and its id in LYDetailID; and the requisition's header.
struct DrawnLines {
    std::vector<documents::DocLine> lines;
    bool headerFound = false;
    QString requisitionNo;
    qint64 StoreID = 0, LYRID = 0;
    QString StoreName, LYR, Handler, JJDH, memo;
};
// Statement failures throw DbError.
DrawnLines readDrawnLines(Tfm_DM& dm, const std::vector<qint64>& lineIds);

}  // namespace lnjxc::service
