#pragma once
// What tells one stock document from another. Every document form is the one
// document entry form over a kind's description (names, rights, captions,
// messages, line columns, report fields) and the kind's rules (what it does
// beyond the template when goods, a store or a partner are chosen, when a line
// changes or is posted, before approval, and what it adds to the report).
// A kind is declared, never written as a form of its own: it starts from the
// purchase receipt's description and states what differs.
//
//   const DocumentKind& purchaseReturn() {
//       static const DocumentKind k = [] {
//           DocumentKind d = purchaseReceipt();
//           d.kind = TBillType::btCT;
//           d.className = QStringLiteral("Tfm_CGTHEdit");
//           d.formName = QStringLiteral("fm_CGTHEdit");
//           d.caption = billCaption(d.kind);
//           d.rightsPrefix = QStringLiteral("0402");
//           d.autoApproveRow = 2;
//           d.billNoLabel = QStringLiteral("退货单号：");
//           ...                       // captions, messages, report fields
//           d.rules = &returnRules;   // only where the kind behaves otherwise
//           return d;
//       }();
//       return k;
//   }
//
// and is listed in documentKinds(), which registers its form class.
#include "frameworks/GridColumn.h"
#include "stock/BillKinds.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace lnjxc {
class Row;
}

namespace lnjxc::documents {

class DocumentModel;
class DocumentRules;

// The fields of a document line the forms and rules address.
// TJCE, the value a re-pricing changes ((dj - kcdj) × sl), is calculated and never stored.
enum class LineField { spid, Code, Name, prop, spdl, sppp, spxh, spdw, sptm, status, CurKC, sl, dj, je, memo, cbj, kcsl, yksl, kcdj, TJCE, None };
// Field name as the grid, the report and the line query name it ("Code", "name", "sl"); LineField::None for others.
LineField lineFieldOf(const QString& name);
QString lineFieldName(LineField f);
bool isNumberField(LineField f);

// Header editors beyond number, date, operator, store, handler and memo.
enum HeaderPart : unsigned {
    hpPartner = 1u << 0,      // edt_Unit: the trading partner (UnitID)
    hpSource = 1u << 1,       // cmb_LY shown: the item source or use (wply)
    hpDiscount = 1u << 2,     // edt_yhe
    hpPayment = 1u << 3,      // cmb_FKFS and edt_fkje; a kind without them saves fkje 0
    hpInvoice = 1u << 4,      // edt_InvoiceNo
    hpTotals = 1u << 5,       // edt_zje and edt_wfje at the foot
    hpSecondStore = 1u << 6,  // edt_StoreName2: the receiving store of a transfer
    hpContact = 1u << 7,      // edt_SHXX: the customer's contact text (SHXX), after the partner
    hpPerson = 1u << 8,       // edt_LYR: the employee who takes or brings back the parts (LYRID), picked
    hpTicketNo = 1u << 9,     // edt_JJDH: the service ticket's number (JJDH), free text
    hpDrawn = 1u << 10,       // lines come only from requisition lines: no line is added by hand
    hpPaidKept = 1u << 11,    // no payment box, but the paid amount stored is kept (the kind's totals use it)
    hpMemoInHeader = 1u << 12,  // edt_Memo is the header's last editor (a row of its own), not the foot's
};

// How a line cell is edited.
enum class CellEditor {
    None,    // read-only
    Goods,   // the goods code: typed text is looked up, the button opens the goods picker
    Choice,  // a fixed list of `items`
    Number,  // a quantity or price, exact to the column's four places
    Text,
};

// One column of the line grid.
struct LineColumn {
    GridColumn grid;  // field, caption, width, display format, shown or hidden, footer summary
    CellEditor editor = CellEditor::None;
    bool focusable = false;  // the cursor stops on it (Enter walks the focusable columns)
    bool entryOnly = false;  // shown only while a document is being entered (the current stock)
    QStringList items;       // Choice
    int maxLength = 0;       // Text
};

// A field offered to templates under its caption.
struct ReportAlias {
    QString field;
    QString caption;
};

// Everything a kind of stock document declares. Member texts are the
// program's own, used exactly as they stand.
struct DocumentKind {
    TBillType kind = TBillType::btCG;
    QString className;     // "Tfm_CGGLEdit"
    QString formName;      // "fm_CGGLEdit": instance name, ReportKey, grid layout file
    QString caption;       // "采购进货单": window caption and ModuleCaption
    QString windowCaption; // the window's caption where it differs from `caption`
    QString rightsPrefix;  // "0401"; an operation's right is the prefix and its two digits
    int autoApproveRow = 0;  // the AutoApprove row that approves right after saving
    QString priceColumn;   // the tProduct column proposed as a line's price; empty: the rules set it
    QStringList partnerTypes;  // partner types offered by the partner box
    TDictKind sourceKind = TDictKind::ItemSource;  // dictionary kind listed in cmb_LY (item sources or uses)
    unsigned parts = 0;    // HeaderPart bits
    bool numberFixed = false;  // the proposed number cannot be changed, not even while adding

    // Labels of the header and foot editors.
    QString billNoLabel, storeLabel, store2Label, partnerLabel, sourceLabel;
    QString payMethodLabel, paidLabel, openLabel;
    QString handlerLabel = QStringLiteral("经手人：");
    QString personLabel, ticketLabel;
    QString memoLabel = QStringLiteral("备注信息：");
    // The condition a new line starts with.
    QString newLineStatus = statusSound();
    // Save refusals, in the order they are checked.
    QString noNumber;
    QString noStore = QStringLiteral("对不起,仓库不能为空!");
    QString noStore2;
    QString noPartner;
    QString payWithoutMethod;
    QString noPerson;
    QString noLines;

    std::vector<LineColumn> lines;  // the line grid, in order
    std::vector<ReportAlias> headerFields;  // "报表字段"
    std::vector<ReportAlias> lineFields;    // "明细字段"
    const DocumentRules* rules = nullptr;   // nullptr: the template's rules

    bool has(HeaderPart p) const { return (parts & p) != 0; }
    const DocumentRules& rulesOrTemplate() const;
};

// What a line check refuses: the text shown and the column the cursor goes to.
struct LineRefusal {
    QString text;  // empty: the line may be posted
    LineField focus = LineField::None;
};

// The template's behaviour, which a kind overrides where it behaves otherwise.
class DocumentRules {
public:
    virtual ~DocumentRules() = default;

    // Goods were chosen for a line (its spid is set): the product row read for
    // it is copied into the line; the template proposes the kind's price column.
    virtual void fillGoods(DocumentModel& doc, int row, const Row& goods) const;
    // A field of a line received a value: the template sets je = sl × dj and
    // reads the current stock when the goods or the condition change.
    virtual void lineChanged(DocumentModel& doc, int row, LineField field) const;
    // The checks before a line is posted: goods present, quantity not 0.
    virtual LineRefusal checkLine(const DocumentModel& doc, int row) const;
    // A new line may be refused (kinds that need their store first); empty: allowed.
    virtual QString refuseNewLine(const DocumentModel& doc) const;
    // The store is about to change to `store` (entry mode): false keeps the old
    // store (the kind could not take the new one; it told the operator why).
    // The template takes nothing from the store.
    virtual bool storeChanging(DocumentModel& doc, qint64 store) const;
    // The store or the second store was chosen; the template takes nothing else from it.
    virtual void storeChosen(DocumentModel& doc) const;
    // The partner was chosen; the template takes nothing else from it.
    virtual void partnerChosen(DocumentModel& doc) const;
    // After the approval state was read and before the question: a refusal text; empty goes on.
    virtual QString refuseApproval(DocumentModel& doc) const;
    // The same before un-approval: a refusal text; empty goes on.
    virtual QString refuseUnapproval(DocumentModel& doc) const;
    // Values of "报表字段" that are no header column (calculated customer fields),
    // computed once when the report data are built. A field the description
    // names takes its place and caption there; the others follow the header's.
    virtual void reportHeaderExtras(const DocumentModel& doc, std::vector<ReportAlias>& fields, std::vector<QVariant>& values) const;

    static const DocumentRules& templateRules();
};

// A line column of text (or a choice, a goods code) and one of numbers in `format`.
LineColumn lineColumn(const char* field, const char16_t* caption, int width, CellEditor editor, bool focusable);
LineColumn numberColumn(const char* field, const char16_t* caption, int width, const char* format, CellEditor editor, bool focusable);

// The line grid of the template: goods, condition (hidden), current stock
// (entry only, captioned `stockCaption`), quantity, price, amount, remark.
std::vector<LineColumn> templateLineColumns(const QString& stockCaption = QStringLiteral("当前库存"));
// The template's "明细字段".
std::vector<ReportAlias> templateLineFields();

// Names a description after its kind as the kind is declared: the kind, its
// form's class and instance name, caption and right module.
void nameKind(DocumentKind& d, TBillType kind);

// The purchase receipt, the first kind told.
const DocumentKind& purchaseReceipt();
// The purchase receipt's description for another kind without partner and
// payment: `unit` names the form ("RKGLEdit": Tfm_RKGLEdit, fm_RKGLEdit), the
// caption is the kind's, no price column, no header parts, the template's rules.
DocumentKind kindWithoutPartner(TBillType kind, int autoApproveRow);

// The kinds the program knows: the purchase receipt and the kinds other
// subsystems add (once each, before their forms are registered).
const DocumentKind* findKind(TBillType kind);
const std::vector<const DocumentKind*>& documentKinds();
void addDocumentKind(const DocumentKind& kind);

}  // namespace lnjxc::documents
