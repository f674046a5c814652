#pragma once
// The other income and expense form without its widgets: the document shown,
// the open mode, the lines being entered (a line is checked before it is kept,
// and a new line left without an item is dropped), and the toolbar operations
// with the form's texts.
#include "finance/FinanceModel.h"
#include "finance/OtherMoneyService.h"

namespace lnjxc::finance {

// The fields of a line the grid edits.
enum class MoneyField { memo, fkxm, fkfs, fkje, InvoiceNo };

class OtherMoneyModel : public FinanceDocumentModel<OtherMoneyService, OtherMoneyKind, OtherMoneyDoc> {
    Q_OBJECT
public:
    OtherMoneyModel(Tfm_DM& dm, const Session& session, const OtherMoneyKind& kind, documents::DocumentPrompter& prompter,
                    QObject* parent = nullptr);

    // The item and method lists of the line cells (read by fillLists).
    const QStringList& items() const { return items_; }
    const QStringList& methods() const { return methods_; }
    // Reads the item and method lists; a read failure is shown and answers false.
    bool fillLists();

    // ---- lines
    int lineCount() const { return int(doc_.lines.size()); }
    const OtherMoneyLine& line(int row) const { return doc_.lines[size_t(row)]; }
    QVariant lineValue(int row, MoneyField f) const;
    int currentLine() const { return current_; }
    // The cursor's line changed since it was kept, or was appended and not kept yet.
    bool lineOpen() const { return editing_; }
    Decimal total() const;
    // Moves the cursor; the line being entered is kept first (a refusal is shown and the cursor stays).
    bool moveToLine(int row);
    // "增加行" or moving past the last line: the line being entered is kept first.
    bool appendLine();
    bool setLineValue(int row, MoneyField f, const QVariant& value);
    // Keeps the line being entered after its checks (item, method, amount).
    bool postLine();
    // "删除行": asks, then drops the line.
    bool deleteLine(int row);
    // The cursor left the grid: a line with an item is kept (or refused), one without is dropped.
    void leaveLines();

signals:
    // The cursor's line after lines came or went, or after a refused keep.
    void focusLine(int row);

protected:
    void documentSet() override;
    bool beforeSave() override;

private:
    // Drops the line being entered (a new one) or puts back what it held.
    void discardLine();
    void resetCursor();

    QStringList items_, methods_;
    int current_ = -1;
    bool editing_ = false;    // the current line is being entered
    bool inserting_ = false;  // ... and is a new one
    OtherMoneyLine before_;   // what an edited line held when its edit began
};

}  // namespace lnjxc::finance
