#pragma once
#include "data/Decimal.h"

#include <QString>
#include <QStringList>

namespace lnjxc {

// Why the stock core refused to approve or un-approve a document. Each rule is
// checked once, inside the stock procedures, under the locks of the approval,
// and comes back as one of these with the data its message needs.
enum class StockRefusalKind {
    Missing,                 // the document does not exist
    WrongKind,               // the header's kind is not the kind asked for
    AlreadyApproved,
    NotApproved,
    NoLines,                 // a document without lines
    NoStore,                 // a header without store
    NoTargetStore,           // a transfer without receiving store
    UnknownStore,            // a store that does not exist: `id`
    NoGoods,                 // a line without goods
    UnknownGoods,            // goods that do not exist: `id`
    UnknownCondition,        // a condition other than sound or damaged: `status`
    Shortage,                // a balance would go below zero: goods, store, condition, `quantity` there, `amount` needed
    NegativeValue,           // a balance would hold a negative value, or value without quantity:
                             // goods, store, condition, `quantity` and `amount` left, later documents in `bills`
    RepricingNegative,       // a re-pricing line with a quantity below zero
    RepricingOverStock,      // re-priced quantity of goods and condition above the stock: goods
    RequisitionUnapproved,   // consumption or return drawing on unapproved requisitions: their numbers
    RequisitionLineMissing,  // the requisition line drawn on does not exist (re-saved or deleted): `id`
    RequisitionInUse,        // a requisition that approved consumption or return documents draw on: their numbers
    SettledByMoney,          // a trade document that receipts or payments settle: their numbers
    RequisitionOverdrawn,    // approving a consumption or return would take a requisition line's consumed or
                             // returned quantity, or the two together, past a bound (more than is open, or
                             // below what was drawn): the line's goods, its requisition in `bills`, the open
                             // `quantity`, the bound in `drawn`
    RequisitionOverdrawnByUndo,  // taking a consumption or return back would do so: the same
};

// Which of a requisition line's drawn figures a drawing refusal is about.
enum class DrawnFigure { Consumed, Returned, Together };

// The bound of a requisition line that a drawing would cross, and the line as
// it is: each of its consumed and returned quantities, and the two together,
// lies between 0 and its quantity `sl`.
struct DrawnBound {
    DrawnFigure figure = DrawnFigure::Together;
    bool above = false;    // past the upper bound (the line's quantity, or 0 for a negative line)
    bool already = false;  // the figure lies past the bound already and would go further
    Decimal sl, hys, gfs;
    // The bound is the line's quantity rather than 0: a positive line's upper
    // one, a negative line's lower one (a line of 0 counts as positive).
    bool atLineQuantity() const { return above == (sl >= Decimal(0)); }
};

struct StockRefusal {
    StockRefusalKind kind = StockRefusalKind::Missing;
    QString goodsCode, goodsName;
    QString store;   // the store's name (its id when it has none)
    QString status;  // the condition
    Decimal quantity;
    Decimal amount;
    qint64 id = 0;
    QStringList bills;
    DrawnBound drawn;  // the requisition refusals' bound
};

enum class StockOp { Approve, Unapprove };

// The texts of the stock documents, formed in this one place.
namespace stockText {

// The refusal's own text, without the line that says the procedure failed.
QString reason(const StockRefusal& r);
// The operator's text of a refusal met while doing `op`.
QString refusal(const StockRefusal& r, StockOp op);

// After the retries, a document another workstation kept locked.
QString busy();
QString missing();
QString approvedNoEdit();
QString approvedNoDelete();
QString modifiedByOther();
QString billNoTaken();
// A trade document that receipts or payments (their numbers in `bills`)
// settle cannot be un-approved, edited or deleted.
enum class SettledOp { Unapprove, Edit, Delete };
QString settled(const QStringList& bills, SettledOp op);
// Saving: stores, goods and conditions that do not exist (line numbers from 1).
QString unknownStore(qint64 id, bool transfer, bool receiving);
QString noGoods();
QString unknownGoods(int line, qint64 id);
QString unknownCondition(int line, const QString& status);

}  // namespace stockText

}  // namespace lnjxc
