/*
 * Keeps the entry state of the other income and expense form's line grid: a cursor index, whether
 * the cursor's line is open for editing, whether that line is a new appended one, and a copy of
 * the line as it was before its edit. Each entry that moves the cursor, appends or saves first
 * settles the open line. It either keeps the line after the service's line checks or drops a new
 * line that was left blank. The signals tell the grid which line to redraw or focus.
 */
#include "finance/OtherMoneyModel.h"

#include "documents/DocumentTexts.h"

namespace lnjxc::finance {

namespace {
// A line is blank only when every text field is empty after trimming and the amount is zero, so a
// memo of only spaces still counts as blank.
bool blank(const OtherMoneyLine& l) {
    return l.memo.trimmed().isEmpty() && l.fkxm.trimmed().isEmpty() && l.fkfs.trimmed().isEmpty() && l.fkje.isZero() &&
           l.InvoiceNo.trimmed().isEmpty();
}
}  // namespace

OtherMoneyModel::OtherMoneyModel(Tfm_DM& dm, const Session& session, const OtherMoneyKind& kind, documents::DocumentPrompter& prompter,
                                 QObject* parent)
    : FinanceDocumentModel(dm, session, kind, prompter, parent) {}

bool OtherMoneyModel::fillLists() {
    const OtherMoneyService::Lists l = service_.lists();
    if (!l.ok) return refuse(l.message);
    items_ = l.items;
    methods_ = l.methods;
    return true;
}

void OtherMoneyModel::documentSet() { resetCursor(); }

void OtherMoneyModel::resetCursor() {
    current_ = doc_.lines.empty() ? -1 : 0;
    editing_ = inserting_ = false;
}

Decimal OtherMoneyModel::total() const {
    Decimal t;
    for (const OtherMoneyLine& l : doc_.lines) t += l.fkje;
    return t;
}

QVariant OtherMoneyModel::lineValue(int row, MoneyField f) const {
    if (row < 0 || row >= lineCount()) return {};
    const OtherMoneyLine& l = line(row);
    switch (f) {
    case MoneyField::memo: return l.memo;
    case MoneyField::fkxm: return l.fkxm;
    case MoneyField::fkfs: return l.fkfs;
    case MoneyField::fkje: return QVariant::fromValue(l.fkje);
    case MoneyField::InvoiceNo: return l.InvoiceNo;
    }
    return {};
}

bool OtherMoneyModel::postLine() {
    if (!editing_) return true;
    if (const QString r = service_.checkLine(line(current_)); !r.isEmpty()) {
        notice(r);
        emit focusLine(current_);
        return false;
    }
    editing_ = inserting_ = false;
    return true;
}

void OtherMoneyModel::discardLine() {
    if (!editing_) return;
    // A new line is erased rather than restored, and the cursor falls back to the line before it,
    // or to -1 when none remain.
    if (inserting_) {
        doc_.lines.erase(doc_.lines.begin() + current_);
        current_ = std::min(current_, lineCount() - 1);
        editing_ = inserting_ = false;
        emit linesReset();
        emit focusLine(current_);
        return;
    }
    doc_.lines[size_t(current_)] = before_;
    editing_ = false;
    emit lineChanged(current_);
}

bool OtherMoneyModel::moveToLine(int row) {
    // A row equal to the cursor counts as success and a row out of range as failure, and neither
    // touches the open line.
    if (row == current_ || row < 0 || row >= lineCount()) return row == current_;
    // A line appended and never filled is no line of the document.
    if (inserting_ && blank(line(current_))) {
        // The blank line is always the last one, since appendLine adds at the end, so erasing it
        // leaves lower rows in place: with four lines and the blank at index 3, moving to row 1
        // erases it and lands on row 1.
        discardLine();
        current_ = std::min(row, lineCount() - 1);
        emit focusLine(current_);
        return true;
    }
    if (!postLine()) return false;
    current_ = row;
    return true;
}

bool OtherMoneyModel::appendLine() {
    if (!entering()) return false;
    // Appending while an untouched new line is open keeps that line instead of stacking a second
    // blank one.
    if (inserting_ && blank(line(current_))) return true;
    if (!postLine()) return false;
    doc_.lines.emplace_back();
    current_ = lineCount() - 1;
    editing_ = inserting_ = true;
    before_ = OtherMoneyLine();
    emit linesReset();
    emit focusLine(current_);
    return true;
}

bool OtherMoneyModel::setLineValue(int row, MoneyField f, const QVariant& value) {
    if (!entering() || row < 0 || row >= lineCount()) return false;
    if (row != current_ && !moveToLine(row)) return false;
    OtherMoneyLine& l = doc_.lines[size_t(current_)];
    // The first change to a kept line copies it into before_, so discardLine can put the whole
    // line back.
    if (!editing_) {
        before_ = l;
        editing_ = true;
    }
    switch (f) {
    case MoneyField::memo: l.memo = value.toString(); break;
    case MoneyField::fkxm: l.fkxm = value.toString(); break;
    case MoneyField::fkfs: l.fkfs = value.toString(); break;
    case MoneyField::fkje:
        l.fkje = decimalOf(value);
        break;
    case MoneyField::InvoiceNo: l.InvoiceNo = value.toString(); break;
    }
    touched();
    emit lineChanged(current_);
    return true;
}

bool OtherMoneyModel::deleteLine(int row) {
    if (!entering() || row < 0 || row >= lineCount()) return false;
    if (!ask(documents::docText::askDeleteLine())) return false;
    doc_.lines.erase(doc_.lines.begin() + row);
    // Deleting above the cursor shifts it down so it stays on the same line; deleting the cursor's
    // own line ends any edit; emptying the grid leaves the cursor at -1.
    if (row < current_) --current_;
    else if (row == current_) editing_ = inserting_ = false;
    current_ = std::min(current_, lineCount() - 1);
    touched();
    emit linesReset();
    emit focusLine(current_);
    return true;
}

void OtherMoneyModel::leaveLines() {
    if (!editing_) return;
    // Only the item decides here: a line with an amount but no item is dropped, not refused.
    if (line(current_).fkxm.trimmed().isEmpty()) discardLine();
    else postLine();
}

bool OtherMoneyModel::beforeSave() {
    if (!editing_) return true;
    // A line appended and never filled is no line of the document.
    if (inserting_ && blank(line(current_))) discardLine();
    if (!editing_) return true;
    // The header's refusals come first; then the line being entered is kept, its checks now.
    if (const QString r = service_.checkHeader(doc_); !r.isEmpty()) return refuse(r);
    // A refusal of the open line is shown and focused by postLine, and it stops the save.
    return postLine();
}

}  // namespace lnjxc::finance
