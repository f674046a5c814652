#pragma once
// The document entry form without its widgets: the header and lines of the
// document shown, the open mode, the line rules and every toolbar operation in
// the order and with the texts of the form. The form maps this state to its
// controls; tests drive it directly.
#include "data/Rights.h"
#include "data/Vocabulary.h"
#include "documents/DocumentKind.h"
#include "stock/DocumentService.h"

#include <QDate>
#include <QObject>
#include <optional>
#include <vector>

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::documents {

// How the model speaks to the operator: notices and Yes/No questions. The form
// answers through its notifier; tests by script. Never called while a
// transaction is open.
class DocumentPrompter {
public:
    virtual ~DocumentPrompter() = default;
    virtual void notice(const QString& text) = 0;
    virtual bool ask(const QString& text) = 0;
};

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
    bool exists = false;  // a header is shown (loaded, or a new one being added)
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

class DocumentModel : public QObject {
    Q_OBJECT
public:
    DocumentModel(Tfm_DM& dm, const Session& session, const DocumentKind& kind, DocumentPrompter& prompter,
                  QObject* parent = nullptr);

    const DocumentKind& kind() const { return kind_; }
    Tfm_DM& dm() const { return dm_; }
    const Session& session() const { return session_; }

    // ---- state
    TOpenMode mode() const { return mode_; }
    bool entering() const { return mode_ != TOpenMode::View; }
    TRecordId billId() const { return billId_; }
    bool hasDocument() const { return header_.exists; }
    bool approved() const { return header_.exists && !header_.SHDate.isNull(); }
    // Something was entered since the document was loaded, added or edit began.
    bool dirty() const { return dirty_; }
    const DocHeader& header() const { return header_; }
    const QString& editVersion() const { return editVersion_; }
    // A header value by column or joined name ("BillNo", "StoreName", "yhe"); invalid for unknown names.
    QVariant headerValue(const QString& field) const;

    // ---- loading (LoadBill): the document `id` of this kind, or an empty one
    // for none. A read failure is shown and leaves the form as it was.
    bool loadBill(TRecordId id);

    // ---- toolbar operations; each checks its right, then the state, asks
    // where the form asks, and shows the outcome. True when it was done.
    bool add();
    bool edit();
    void cancel();
    bool save();
    bool remove();
    bool approve();
    bool unapprove();
    bool browse(BillStep step);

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
    void notice(const QString& text) const { prompter_.notice(text); }
    bool ask(const QString& text) { return prompter_.ask(text); }

signals:
    // The header and lines were replaced, or the mode changed.
    void documentChanged();
    void headerChanged();
    void linesAboutToReset();
    void linesReset();
    void lineAboutToBeInserted(int row);
    void lineInserted(int row);
    void lineAboutToBeRemoved(int row);
    void lineRemoved(int row);
    void lineChanged(int row);
    // Where the cursor goes next (after goods were chosen, after a refused post).
    void focusLine(int row, lnjxc::documents::LineField field);

private:
    bool hasRight(TRightOp op);
    bool refuse(const QString& text);
    bool needDocument();
    bool requireState(qint64 id, bool approved, const QString& refusal);
    bool choose(qint64& idField, QString& nameField, TRecordId id, const QString& name);
    bool approveDocument();
    bool beginLine(int& row);
    void replaceLines(std::vector<DocLine> lines);
    void removeLineAt(int row);
    void fillCurrentStock();
    void setMode(TOpenMode m);
    void changed();
    bool lineUntouched() const;

    Tfm_DM& dm_;
    const Session& session_;
    const DocumentKind& kind_;
    DocumentPrompter& prompter_;
    DocumentService service_;

    TOpenMode mode_ = TOpenMode::View;
    TRecordId billId_;
    DocHeader header_;
    QString editVersion_;
    std::vector<DocLine> lines_;
    int current_ = -1;
    LineState lineState_ = LineState::Browse;
    DocLine snapshot_;      // the line before its edit began
    bool touched_ = false;  // the line being inserted received a value
    bool dirty_ = false;
    bool reshaping_ = false;
};

}  // namespace lnjxc::documents
