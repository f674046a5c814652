#include "documents/LineGrid.h"

#include "documents/DocumentModel.h"
#include "frameworks/ButtonEdit.h"
#include "data/Messages.h"
#include "frameworks/DisplayFormat.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <optional>

namespace lnjxc::documents {

namespace {

// The cursor leaves a line only when the line being edited can be posted; a
// refused post keeps it where it is (the refusal has been shown).
class LineSelection : public QItemSelectionModel {
public:
    LineSelection(TLinesModel* model, QObject* parent) : QItemSelectionModel(model, parent), lines_(model) {}
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        QModelIndex target = index;
        DocumentModel& doc = lines_->doc();
        // While lines come and go the view only follows; the document has settled its cursor.
        if (index.isValid() && !doc.reshaping() && index.row() != doc.currentLine()) {
            const int column = index.column();
            if (!doc.moveToLine(index.row())) return;
            // Leaving a line appended but never filled drops it: rows may have moved.
            target = doc.currentLine() >= 0 ? lines_->index(doc.currentLine(), column) : QModelIndex();
        }
        QItemSelectionModel::setCurrentIndex(target, command);
    }

private:
    TLinesModel* lines_;
};

}  // namespace

// ---------------------------------------------------------------- model

TLinesModel::TLinesModel(DocumentModel& doc, QObject* parent) : QAbstractTableModel(parent), doc_(doc), cols_(doc.kind().lines) {
    for (const LineColumn& c : cols_) {
        grid_.push_back(c.grid);
        fields_.push_back(lineFieldOf(c.grid.field));
    }
    connect(&doc_, &DocumentModel::linesAboutToReset, this, [this] { beginResetModel(); });
    connect(&doc_, &DocumentModel::linesReset, this, [this] {
        endResetModel();
        emit footerChanged();
    });
    connect(&doc_, &DocumentModel::lineAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&doc_, &DocumentModel::lineInserted, this, [this] {
        endInsertRows();
        emit footerChanged();
    });
    connect(&doc_, &DocumentModel::lineAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&doc_, &DocumentModel::lineRemoved, this, [this] {
        endRemoveRows();
        emit footerChanged();
    });
    connect(&doc_, &DocumentModel::lineChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit footerChanged();
    });
}

int TLinesModel::columnOf(LineField f) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == f) return int(i);
    return -1;
}

int TLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : doc_.lineCount(); }
int TLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QString TLinesModel::cellText(int row, int c) const {
    const QVariant v = doc_.lineValue(row, fields_[size_t(c)]);
    if (!isNumberField(fields_[size_t(c)])) return v.toString();
    const Decimal d = decimalOf(v);
    if (d.isZero() && doc_.line(row).bill.spid <= 0) return {};
    return DisplayFormat::numberExact(d, cols_[size_t(c)].grid.format);
}

QVariant TLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LineField f = fields_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::EditRole: {
        const QVariant v = doc_.lineValue(index.row(), f);
        if (!isNumberField(f)) return v.toString();
        const Decimal d = decimalOf(v);
        return d.isZero() ? QString() : d.toShortString();
    }
    case Qt::TextAlignmentRole:
        return isNumberField(f) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

bool TLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    const LineColumn& c = cols_[size_t(index.column())];
    const LineField f = fields_[size_t(index.column())];
    switch (c.editor) {
    case CellEditor::None:
    case CellEditor::Goods: return false;  // goods are chosen through the grid's owner
    case CellEditor::Number: {
        const QString text = value.toString().trimmed();
        Decimal d;
        if (text.isEmpty()) return doc_.setLineValue(index.row(), f, QVariant());  // an emptied cell
        if (Decimal::parse(text, &d) != Decimal::Parse::Ok) return false;
        return doc_.setLineValue(index.row(), f, QVariant::fromValue(d));
    }
    case CellEditor::Choice:
    case CellEditor::Text: return doc_.setLineValue(index.row(), f, value.toString());
    }
    return false;
}

Qt::ItemFlags TLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (doc_.entering() && cols_[size_t(index.column())].editor != CellEditor::None) fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant TLinesModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return {};
    return section >= 0 && size_t(section) < cols_.size() ? cols_[size_t(section)].grid.caption : QString();
}

QString TLinesModel::footerText(int c) const {
    if (c < 0 || size_t(c) >= cols_.size()) return {};
    const GridColumn& g = cols_[size_t(c)].grid;
    switch (g.summary) {
    case SummaryKind::Count: return DisplayFormat::number(Decimal(doc_.lineCount()), g.summaryFormat);
    case SummaryKind::Sum:
        try {
            return DisplayFormat::numberExact(doc_.sum(fields_[size_t(c)]), g.summaryFormat);
        } catch (const ValueOutOfRange&) {
            return Decimal::outOfRangeMark();  // a sum beyond what the columns hold
        }
    case SummaryKind::Label: return g.summaryFormat;
    case SummaryKind::None: break;
    }
    return {};
}

// ---------------------------------------------------------------- cell editors

TLineDelegate::TLineDelegate(TLineGrid* grid) : TEditingDelegate(grid), lines_(grid) {}

bool TLineDelegate::isGoodsEditor(const QWidget* editor) const { return editor && editor->property("lnjxcGoods").toBool(); }

namespace {
// The code typed into a goods editor, when it differs from what the editor opened with.
std::optional<QString> typedCode(const QWidget* editor) {
    const QString text = static_cast<const QLineEdit*>(editor)->text().trimmed();
    if (text == editor->property("lnjxcOriginal").toString().trimmed()) return std::nullopt;
    return text;
}
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
}  // namespace

QWidget* TLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const LineColumn& c = lines_->model()->column(index.column());
    if (c.editor != CellEditor::Goods) return opened(plainEditor(parent, c.editor, c.items, c.maxLength), index, c.grid.field);
    auto* e = new TButtonEdit(parent);
    e->setProperty("lnjxcGoods", true);
    const int row = index.row();
    connect(e, &TButtonEdit::buttonClicked, lines_, [grid = lines_, row] {
        grid->dropEditor();
        grid->pickerRequested(row);
    });
    return opened(e, index, c.grid.field);
}

void TLineDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    if (isGoodsEditor(editor)) editor->setProperty("lnjxcOriginal", index.data(Qt::EditRole));
    QStyledItemDelegate::setEditorData(editor, index);
}

void TLineDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (!isGoodsEditor(editor)) return writePlain(editor, model, index);
    // A typed code is looked up (perhaps in the picker) once the editor is
    // gone; the typed text itself is never stored.
    const std::optional<QString> typed = typedCode(editor);
    if (!typed) return;
    const int row = index.row();
    QTimer::singleShot(0, lines_, [grid = QPointer<TLineGrid>(lines_), row, text = *typed] {
        if (grid) grid->codeEntered(row, text);
    });
}

void TLineDelegate::commitActive() {
    QWidget* editor = active_;
    if (!editor) return;
    if (!isGoodsEditor(editor)) return TEditingDelegate::commitActive();
    const std::optional<QString> typed = typedCode(editor);
    const int row = activeIndex_.row();
    dropActive();
    if (typed && row >= 0) lines_->codeEntered(row, *typed);
}

bool TLineDelegate::editorKey(QWidget* editor, QKeyEvent* ke) {
    if (!isGoodsEditor(editor) || !isEnter(ke)) return false;
    if (ke->modifiers() & Qt::ControlModifier) {
        // Ctrl+Enter presses the goods cell's button: the goods picker.
        const int row = activeIndex_.row();
        dropActive();
        lines_->pickerRequested(row);
        return true;
    }
    // Enter on a typed goods code looks it up first; the cursor goes where the goods send it.
    if (!(ke->modifiers() & Qt::AltModifier) && typedCode(editor)) {
        commitActive();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- grid

TLineGrid::TLineGrid(DocumentModel& doc, QWidget* parent, const QString& viewName) : TEditingLineGrid(viewName, parent) {
    model_ = new TLinesModel(doc, this);
    setUp(model_, new LineSelection(model_, table_), new TLineDelegate(this), model_->gridColumns(),
          [this](int column) { return model_->footerText(column); });
    connect(model_, &TLinesModel::footerChanged, footer_, qOverload<>(&QWidget::update));
    addLineMenu();

    connect(&doc, &DocumentModel::focusLine, this, &TLineGrid::focusField);
    // After lines come and go the view's cursor follows the document's.
    auto follow = [this] {
        const int row = this->doc().currentLine();
        const int column = qMax(0, table_->currentIndex().column());
        if (row >= 0 && table_->currentIndex().row() != row)
            table_->selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
    };
    connect(&doc, &DocumentModel::lineRemoved, this, follow);
    connect(&doc, &DocumentModel::linesReset, this, follow);
}

bool TLineGrid::stopsOn(int column) const { return model_->column(column).focusable; }
bool TLineGrid::entryOnly(int column) const { return model_->column(column).entryOnly; }
bool TLineGrid::entering() const { return doc().entering(); }
bool TLineGrid::linesComeAndGo() const { return !doc().kind().has(hpDrawn); }

int TLineGrid::addLine() {
    DocumentModel& d = doc();
    return d.appendLine() ? d.currentLine() : -1;
}

bool TLineGrid::ctrlEnter(const QModelIndex& cur) {
    // Ctrl+Enter on the goods cell: its button, the goods picker.
    if (!cur.isValid() || model_->column(cur.column()).editor != CellEditor::Goods || !doc().entering()) return false;
    pickerRequested(cur.row());
    return true;
}

void TLineGrid::keyboardEntry() {
    // Reached from the header by the keyboard: an empty grid starts its first
    // line while a document is entered; otherwise the cursor's cell (the first
    // line's when it stands nowhere) opens its editor.
    DocumentModel& d = doc();
    if (d.entering() && d.lineCount() == 0 && d.appendLine()) {
        focusField(d.currentLine(), LineField::Code);
    } else if (model_->rowCount() > 0) {
        const QModelIndex cur = table_->currentIndex();
        if (!cur.isValid()) focusField(0, LineField::Code);
        else focusField(cur.row(), model_->field(cur.column()));
    }
}

void TLineGrid::focusField(int row, LineField field) {
    if (row < 0 || row >= model_->rowCount()) return;
    const int from = model_->columnOf(field);
    QHeaderView* h = header();
    if (from >= 0) {
        // A hidden column (the condition on most kinds) sends the cursor on to the next shown one.
        for (int v = h->visualIndex(from); v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (stopsAt(c)) return setCurrent(row, c);
        }
        // A hidden column with nothing shown after it (the condition kept last):
        // the line goes on at its quantity, not back at its goods.
        if (table_->isColumnHidden(from)) {
            const int quantity = model_->columnOf(LineField::sl);
            if (quantity >= 0 && stopsAt(quantity)) return setCurrent(row, quantity);
        }
    }
    setCurrent(row, firstStop());
}

void TLineGrid::leaveLines() { doc().leaveLines(); }
void TLineGrid::deleteLine(int row) { doc().deleteLine(row); }

void TLineGrid::N3Click() {
    DocumentModel& d = doc();
    if (d.appendLine()) focusField(d.currentLine(), LineField::Code);
}

}  // namespace lnjxc::documents
