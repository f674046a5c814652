#pragma once
#include "data/Decimal.h"
#include "data/Messages.h"
#include "data/Vocabulary.h"
#include "stock/BillKinds.h"
#include "stock/StockMessages.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// A store, partner or person box holds no choice: NULL, or 0 after the box was cleared.
inline bool idEmpty(qint64 id) { return id <= 0; }

// The header columns a document form writes. Ids <= 0 mean "none" (a cleared
// box) and are stored as NULL.
struct BillHeader {
    qint64 AutoID = 0;  // 0 until the first save
    QString BillNo;
    QDateTime dtDate;
    QString OptName;
    TBillType BillType = TBillType::btCG;
    qint64 StoreID = 0;
    qint64 StoreID2 = 0;
    qint64 UnitID = 0;
    qint64 LYRID = 0;
    QString wply, Handler, fkfs, memo, InvoiceNo, SHXX, JJDH;
    Decimal yhe, fkje;
    // Computed by the save from the lines (see DocumentService::computeTotals).
    Decimal zje, zsl, wfje;
};

// One document line as the forms write it. cbj and LYDetailID are written
// for consumption and return lines, kcsl/yksl for stocktaking, kcsl/kcdj for
// re-pricing.
struct BillLine {
    qint64 spid = 0;
    Decimal sl, dj, je;
    QString status = statusSound();
    QString memo;
    Decimal cbj;
    qint64 LYDetailID = 0;
    Decimal kcsl, yksl, kcdj;
};

// A document is opened, and saved, in one of the open modes of every form.
using BillMode = TOpenMode;

// The outcome of an operation: `message` is the text to show (also on
// success: "保存成功!", "审核成功!", ...). `id` is the header's AutoID after a
// save; `version` the row version taken by beginEdit; `refusal` why the stock
// core refused an approval or un-approval.
struct BillOutcome : WriteOutcome {
    QString version;
    std::optional<StockRefusal> refusal;
};

// A new document's header: kind, operator and the client's date are always
// set; the number is empty when numbering failed (then `message` tells why).
struct NewBill {
    BillHeader header;
    bool numbered = false;
    QString message;
};

// The approval state of one document as the forms read it before an operation
// (not ok: `message` holds the read failure).
struct BillState : Outcome {
    bool exists = false;
    bool approved = false;
};

// Quantity and unit cost of one stock key as its balance row holds them.
struct StockFigures {
    Decimal sl, dj;
};

// The one public entry for writes of stock documents: numbering, saving header
// and lines, approving and un-approving through the stock procedures,
// deleting. Each write is one transaction whose guards (number free, row
// version unchanged, approval state, every approval rule) are checked inside
// it under lock, headers before balances, so two workstations can never
// approve one document twice, save over each other or delete an approved
// document. A transaction that meets a deadlock, a serialization failure or a
// busy database is run again a few times before the operator is told the
// document is busy. Questions to the operator and right checks belong to the
// caller and come before the call.
class DocumentService {
public:
    explicit DocumentService(Tfm_DM& dm);

    NewBill newBill(TBillType kind, const QString& operatorName, const QDate& clientDate = QDate::currentDate());

    // Starts editing: refuses a missing or approved document, and one that
    // receipts or payments settle; returns the row version.
    BillOutcome beginEdit(qint64 id);

    // Saves header and lines in one transaction. Add: the number must be free
    // ("对不起,该单号已存在!"), also from settlement lines that still name it.
    // Edit: the document must exist, be unapproved, be settled by no receipt or
    // payment and still have `editVersion`. Stores, goods and conditions must
    // exist (an empty condition is stored as sound); a date is required, and
    // texts and the date must fit their columns. On success header.AutoID and
    // the totals are set.
    BillOutcome save(BillHeader& header, const std::vector<BillLine>& lines, BillMode mode,
                     const QString& editVersion = QString());

    // Approves (p_UpdateStore, which stamps the approver) or un-approves
    // (p_UndoUpdateStore, which clears the stamp) in one transaction; a
    // refusal carries its reason in `refusal` and its text in `message`. A
    // document that receipts or payments settle is not un-approved.
    BillOutcome approve(qint64 id, const QString& approverName);
    BillOutcome unapprove(qint64 id);

    // Deletes an unapproved document, settled by no receipt or payment, with its lines.
    BillOutcome remove(qint64 id);

    BillState state(qint64 id);
    // The requisition links, read before a question is asked (the procedures
    // ask again under lock); throw DbError. The approved consumption and
    // return documents drawing on requisition `requisitionNo`, by AutoID.
    QStringList approvedDrawingDocuments(const QString& requisitionNo);
    // What stops the approval of consumption or return `billNo`: a requisition
    // it draws on is unapproved, or it would take a requisition line past its
    // bounds (more than is open, or below what was drawn).
    std::optional<StockRefusal> drawingRefusal(const QString& billNo, TBillType kind);
    // Stock of one key; 0 when it has no row. The statement stays prepared.
    Decimal currentStock(qint64 storeId, qint64 spid, const QString& status);
    // Quantity and cost of one key; 0 and 0 when it has no row.
    StockFigures balance(qint64 storeId, qint64 spid, const QString& status);

    // zje, zsl and wfje from the lines, and the money columns some kinds set
    // themselves (consumption: cash, nothing paid; return: booked as paid;
    // old-parts intake: nothing paid).
    static void computeTotals(BillHeader& header, const std::vector<BillLine>& lines);

    static QString modifiedByOtherMessage();

private:
    BillOutcome runProcedure(StockOp op, qint64 id, const QString& approverName);
    std::optional<QString> checkCatalogues(const BillHeader& h, const std::vector<BillLine>& lines);
    void writeLines(const BillHeader& h, const std::vector<BillLine>& lines);

    Tfm_DM& dm_;
};

}  // namespace lnjxc
