#pragma once
// The stock and trade documents' model over the document model base: the
// header and lines of the document shown, the kind's line rules, editing and
// approving. The form maps this state to its controls; tests drive it directly.
#include "documents/DocumentKind.h"
#include "documents/DocumentModelBase.h"
#include "stock/DocumentService.h"

#include <vector>

namespace lnjxc::documents {

// The header as the form shows it: the columns the save writes, the date
// editor's date, the joined names and the approval stamp.
struct DocHeader {
    BillHeader bill;
    QDate date;  // the date editor; null: empty
    QString StoreName, StoreName2, UnitName;
    QString LYR;  // the name of the employee in LYRID
    QString SHName;
    QDateTime SHDate;  // null: not approved
    QString version;   // UpdateTime as loaded with this header
};

// A line as the grid shows it: the columns the save writes and the goods'
// attributes joined for display.
struct DocLine {
    BillLine bill;
    qint64 autoid = 0;
    QString Code, Name, prop, spdl, sppp, spxh, spdw, sptm;
    Decimal CurKC;  // current stock of the line's store, goods and condition
    unsigned blank = 0;  // number fields left empty (bit per LineField): a new line's quantity and price
};

// Where chosen goods came from: the cursor goes on to the quantity after the
// picker and to the condition after a typed code.
enum class GoodsFrom { Picker, TypedCode };

class DocumentModel : public DocumentModelBase {
    Q_OBJECT
public:
    DocumentModel(Tfm_DM& dm, const Session& session, const DocumentKind& kind, DocumentPrompter& prompter,
                  QObject* parent = nullptr);

    const DocumentKind& kind() const { return kind_; }

    // ---- state
    bool approved() const override { return hasDocument() && !header_.SHDate.isNull(); }
    const DocHeader& header() const { return header_; }
    const QString& editVersion() const { return editVersion_; }
    // A header value by column or joined name ("BillNo", "StoreName", "yhe"); invalid for unknown names.
    QVariant headerValue(const QString& field) const;

    // ---- the toolbar operations of documents that are edited and approved
    bool edit() override;
    bool approve() override;
    bool unapprove() override;

    // ---- header entry (ignored outside entry mode)
    void setBillNo(const QString& billNo);  // add mode only
    void setDate(const QDate& date);
    void setStore(TRecordId id, const QString& name);
    void setStore2(TRecordId id, const QString& name);
    void setPartner(TRecordId id, const QString& name);
    void setHandler(const QString& name);
    void setSource(const QString& name);
    void setPayMethod(const QString& name);
    void setDiscount(Decimal yhe);
    void setPaid(Decimal fkje);
    void setInvoiceNo(const QString& text);
    void setMemo(const QString& text);
    void setContact(const QString& text);
    void setPerson(TRecordId id, const QString& name);
    void setTicketNo(const QString& text);

    // ---- lines
    enum class LineState { Browse, Edit, Insert };
    int lineCount() const { return int(lines_.size()); }
    const DocLine& line(int row) const { return lines_[size_t(row)]; }
    QVariant lineValue(int row, LineField f) const;
    // The line the cursor is on (-1: none) and whether it is being edited.
    int currentLine() const { return current_; }
    LineState lineState() const { return lineState_; }
    // Moves the cursor; the line being edited is posted first (a refusal is shown, the cursor stays).
    bool moveToLine(int row);
    // Appends a line ("增加行", or moving past the last line) and puts the cursor on it.
    bool appendLine();
    // Whether a line may be added now; a refusal of the kind is shown.
    bool mayAddLine();
    // A value typed into a cell: the line is put into edit state and the kind's rules run.
    bool setLineValue(int row, LineField field, const QVariant& value);
    // Goods chosen for a line (row -1: a new line). The product is read, its
    // attributes and the kind's price copied, and the cursor moves on.
    bool chooseGoods(int row, TRecordId spid, GoodsFrom from);
    // Posts the line being edited; a refusal is shown and the line stays in edit state.
    bool postLine();
    void cancelLine();
    // "删除行": asks, then drops the line from the document.
    bool deleteLine(int row);
    // The cursor left the grid: a line with goods is posted, one without is dropped.
    void leaveLines();
    // The sum of a number field over the lines; throws ValueOutOfRange beyond the columns' range.
    Decimal sum(LineField f) const;
    // Replaces every line of the document being entered (lines taken from
    // elsewhere, not typed); the line being edited is dropped with the others.
    bool takeLines(std::vector<DocLine> lines);
    // Lines are being inserted, removed or replaced (the cursor's line is already settled).
    bool reshaping() const { return reshaping_; }

    // ---- for the kinds' rules
    // Sets a line field without running the rules; announces the change. A
    // number field given no value (an invalid variant) is 0 and counts as empty.
    void putLineValue(int row, LineField f, const QVariant& value);
    // A number field of a line that holds no value (never given one, or emptied).
    bool isBlank(int row, LineField f) const;
    // Stock of a key (0 without a row); a read failure is shown and gives nullopt.
    std::optional<Decimal> readStock(qint64 storeId, qint64 spid, const QString& status);
    // Quantity and cost of a key (0 without a row); a read failure is shown and gives nullopt.
    std::optional<StockFigures> readBalance(qint64 storeId, qint64 spid, const QString& status);

signals:
    void linesAboutToReset();
    void lineAboutToBeInserted(int row);
    void lineInserted(int row);
    void lineAboutToBeRemoved(int row);
    void lineRemoved(int row);
    // Where the cursor goes next (after goods were chosen, after a refused post).
    void focusLine(int row, lnjxc::documents::LineField field);

protected:
    QString rightsPrefix() const override { return kind_.rightsPrefix; }
    qint64 documentId() const override { return header_.bill.AutoID; }
    bool loadDocument(qint64 id) override;
    void clearDocument() override;
    void documentReplaced() override;
    DocumentNumber nextNumber() override { return store_.nextNumber(); }
    void startDocument(const QString& billNo, const QDate& date, const QString& operatorName) override;
    bool beforeSave() override;
    WriteOutcome saveDocument() override;
    void saved(const WriteOutcome& outcome) override;
    QString refuseDelete(qint64 id) override;
    WriteOutcome removeDocument(qint64 id) override { return service_.remove(id); }
    std::optional<qint64> browseDocuments(BillStep step, qint64 currentId, QString* message) override {
        return store_.browse(step, currentId, message);
    }
    void entryCancelled() override { lineState_ = LineState::Browse; }

private:
    // The approval state read again right before an operation: the refusal
    // when the document is gone or its approval is not `approved`, or empty.
    QString stateRefusal(qint64 id, bool approved, const QString& refusal);
    bool choose(qint64& idField, QString& nameField, TRecordId id, const QString& name);
    bool approveDocument();
    bool beginLine(int& row);
    void replaceLines(std::vector<DocLine> lines);
    void removeLineAt(int row);
    void fillCurrentStock();
    bool lineUntouched() const;

    const DocumentKind& kind_;
    DocumentService service_;
    DocumentStore store_;

    DocHeader header_;
    QString editVersion_;
    std::vector<DocLine> lines_;
    std::vector<DocLine> loaded_;  // the lines read by loadDocument, shown by documentReplaced
    int current_ = -1;
    LineState lineState_ = LineState::Browse;
    DocLine snapshot_;      // the line before its edit began
    bool touched_ = false;  // the line being inserted received a value
    bool reshaping_ = false;
};

}  // namespace lnjxc::documents
