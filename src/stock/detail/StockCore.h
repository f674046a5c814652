#pragma once
// The stock core's own entry points. Forms and the other subsystems never
// include this header: every stock write goes through DocumentService, which
// runs these inside its transactions.
#include "stock/BillKinds.h"
#include "stock/StockMessages.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::stockcore {

// The dictionary kind of stores in tBase.
inline constexpr int kStoreKind = 1;

// A document header as the stock core reads it.
struct Header {
    qint64 id = 0;
    QString billNo;
    int billType = 0;
    qint64 store = 0;
    qint64 store2 = 0;
    QString storeName;   // empty when the store does not exist
    QString storeName2;
    bool approved = false;
    QString version;     // UpdateTime, the row version
    QDateTime date;      // dtDate: the month its movements count in
};

// Reads header `id`; with `lock`, under a row lock held to the end of the
// caller's transaction (headers are always locked before any balance). The
// header row is locked alone and the store names read after it, so a header
// that another transaction changed while this one waited is named as it is now.
std::optional<Header> readHeader(Tfm_DM& dm, qint64 id, bool lock);

// The numbers of the receipts and payments whose lines settle the trade
// document `billNo`, in order of number. Called with the document's header
// locked: a receipt or payment locks the headers it settles before it reads them.
QStringList settlingDocuments(Tfm_DM& dm, const QString& billNo);

// The numbers of the approved consumption and return documents whose lines
// draw on the lines of requisition `requisitionNo`, in order of AutoID.
QStringList approvedDrawingDocuments(Tfm_DM& dm, const QString& requisitionNo);

// What stops the approval of consumption or return `billNo` (of `kind`)
// before it is asked for: the unapproved requisitions its lines draw on (in
// order of AutoID), or else a requisition line it would take past its bounds
// (more than is open, or below what was drawn); none when nothing does. Read
// without locks: the approval asks again under lock.
std::optional<StockRefusal> drawingRefusal(Tfm_DM& dm, const QString& billNo, TBillType kind);

// Applied, or refused with the reason. A refused call may leave empty balance
// rows behind; the caller rolls its transaction back.
struct ProcedureResult {
    std::optional<StockRefusal> refusal;
    bool ok() const { return !refusal; }
};

// Approves document `id`: checks every approval rule under lock, applies the
// lines to tStoreBalance at moving weighted average cost per store, goods and
// condition (an issue takes value in proportion to quantity, the last unit
// what is left), records the cost on the lines of the kinds that keep it, the
// drawn quantities on requisition lines, a movement record (tStockMove) of
// everything it changed, and stamps the approver. `kind`, when given, must be
// the header's kind. Locks: the header, then the requisition headers drawn
// on, then the balance keys sorted by (store, goods, condition): the rows
// there are, then the missing ones, created in that order.
//
// Runs inside the caller's transaction and never commits. Statement failures
// throw DbError; so does a call outside a transaction.
ProcedureResult p_UpdateStore(Tfm_DM& dm, qint64 id, const QString& approver,
                              std::optional<TBillType> kind = std::nullopt);

// Takes back exactly what p_UpdateStore did for document `id`, from its
// movement record, and clears the stamp. Refused when a balance would go below
// zero or keep value without quantity, and for a requisition that approved
// consumption or return documents draw on. Locks as p_UpdateStore.
ProcedureResult p_UndoUpdateStore(Tfm_DM& dm, qint64 id, std::optional<TBillType> kind = std::nullopt);

}  // namespace lnjxc::stockcore
