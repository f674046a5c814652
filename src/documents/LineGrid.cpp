#include "documents/LineGrid.h"

#include "documents/DocumentModel.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DecimalInput.h"
#include "data/Messages.h"
#include "frameworks/DisplayFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace lnjxc::documents {

namespace {

Decimal decimalOf(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : Decimal::fromVariant(v); }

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
        if (!text.isEmpty() && Decimal::parse(text, &d) != Decimal::Parse::Ok) return false;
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

TLineDelegate::TLineDelegate(TLineGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

bool TLineDelegate::isGoodsEditor(const QWidget* editor) const { return editor && editor->property("lnjxcGoods").toBool(); }

namespace {
// The code typed into a goods editor, when it differs from what the editor opened with.
std::optional<QString> typedCode(const QWidget* editor) {
    const QString text = static_cast<const QLineEdit*>(editor)->text().trimmed();
    if (text == editor->property("lnjxcOriginal").toString().trimmed()) return std::nullopt;
    return text;
}
}  // namespace

QWidget* TLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const LineColumn& c = grid_->model()->column(index.column());
    QWidget* editor = nullptr;
    switch (c.editor) {
    case CellEditor::None: return nullptr;
    case CellEditor::Goods: {
        auto* e = new TButtonEdit(parent);
        e->setProperty("lnjxcGoods", true);
        const int row = index.row();
        connect(e, &TButtonEdit::buttonClicked, grid_, [grid = grid_, row] {
            grid->dropEditor();
            grid->pickerRequested(row);
        });
        editor = e;
        break;
    }
    case CellEditor::Choice: {
        auto* box = new QComboBox(parent);
        box->addItems(c.items);
        editor = box;
        break;
    }
    case CellEditor::Number: {
        auto* e = new QLineEdit(parent);
        makeDecimalInput(e);
        editor = e;
        break;
    }
    case CellEditor::Text: {
        auto* e = new QLineEdit(parent);
        if (c.maxLength > 0) e->setMaxLength(c.maxLength);
        editor = e;
        break;
    }
    }
    editor->setObjectName(QStringLiteral("edt_") + c.grid.field);
    active_ = editor;
    activeIndex_ = index;
    return editor;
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
    if (isGoodsEditor(editor)) {
        // A typed code is looked up (perhaps in the picker) once the editor is
        // gone; the typed text itself is never stored.
        const std::optional<QString> typed = typedCode(editor);
        if (!typed) return;
        const int row = index.row();
        QTimer::singleShot(0, grid_, [grid = QPointer<TLineGrid>(grid_), row, text = *typed] {
            if (grid) grid->codeEntered(row, text);
        });
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentText() != index.data(Qt::EditRole).toString()) model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    const QString text = static_cast<QLineEdit*>(editor)->text();
    if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
}

void TLineDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == active_) active_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TLineDelegate::commitActive() {
    QWidget* editor = active_;
    if (!editor) return;
    if (isGoodsEditor(editor)) {
        const std::optional<QString> typed = typedCode(editor);
        const int row = activeIndex_.row();
        dropActive();
        if (typed && row >= 0) grid_->codeEntered(row, *typed);
        return;
    }
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    active_ = nullptr;
}

void TLineDelegate::dropActive() {
    if (QWidget* editor = active_) {
        active_ = nullptr;
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

bool TLineDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (ke->key() == Qt::Key_Tab && ke->modifiers() == Qt::NoModifier) {
            // Tab writes the cell and leaves the grid for the next control.
            if (editor == active_) commitActive();
            grid_->leave();
            return true;
        }
        if (enter && (ke->modifiers() & Qt::ControlModifier) && isGoodsEditor(editor)) {
            // Ctrl+Enter presses the goods cell's button: the goods picker.
            const int row = activeIndex_.row();
            dropActive();
            grid_->pickerRequested(row);
            return true;
        }
        if (enter && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Enter writes the cell and walks on; a typed goods code is looked up
            // first and the cursor goes where the goods send it.
            if (isGoodsEditor(editor) && typedCode(editor)) {
                commitActive();
                return true;
            }
            if (editor == active_) commitActive();
            grid_->moveNext();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------- view

TLineTable::TLineTable(TLineGrid* grid) : QTableView(grid), grid_(grid) {}

void TLineTable::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Enter on the goods cell: its button, the goods picker.
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && grid_->model()->column(cur.column()).editor == CellEditor::Goods && grid_->doc().entering()) {
            grid_->pickerRequested(cur.row());
            e->accept();
            return;
        }
    }
    if (enter && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        grid_->moveNext();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

QModelIndex TLineTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    DocumentModel& doc = grid_->doc();
    const QModelIndex cur = currentIndex();
    // Moving down from the last line while entering appends a new one.
    if (action == MoveDown && doc.entering() && cur.isValid() && cur.row() == model()->rowCount() - 1) {
        if (doc.appendLine() && doc.currentLine() >= 0) return model()->index(doc.currentLine(), cur.column());
        return cur;
    }
    return QTableView::moveCursor(action, modifiers);
}

void TLineTable::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // Reached from the header by the keyboard: an empty grid starts its first
    // line while a document is entered; otherwise the cursor's cell (the first
    // line's when it stands nowhere) opens its editor.
    if (e->reason() != Qt::TabFocusReason && e->reason() != Qt::BacktabFocusReason) return;
    DocumentModel& doc = grid_->doc();
    if (doc.entering() && doc.lineCount() == 0 && doc.appendLine()) {
        grid_->focusField(doc.currentLine(), LineField::Code);
    } else if (model()->rowCount() > 0) {
        const QModelIndex cur = currentIndex();
        if (!cur.isValid()) grid_->focusField(0, LineField::Code);
        else grid_->focusField(cur.row(), grid_->model()->field(cur.column()));
    }
}

void TLineTable::contextMenuEvent(QContextMenuEvent* e) {
    // The line menu offers its items only while a document is entered.
    if (!grid_->doc().entering()) return;
    grid_->PM_PJ->exec(e->globalPos());
}

// ---------------------------------------------------------------- grid

TLineGrid::TLineGrid(DocumentModel& doc, QWidget* parent, const QString& viewName) : TGridView(viewName, parent) {
    model_ = new TLinesModel(doc, this);
    table_ = new TLineTable(this);
    table_->setObjectName(QStringLiteral("cxGrid1"));
    table_->setModel(model_);
    table_->setSelectionModel(new LineSelection(model_, table_));
    delegate_ = new TLineDelegate(this);
    table_->setItemDelegate(delegate_);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    table_->setSortingEnabled(false);
    table_->setTabKeyNavigation(false);
    footer_ = placeTable(table_, [this](int column) { return model_->footerText(column); });
    connect(model_, &TLinesModel::footerChanged, footer_, qOverload<>(&QWidget::update));
    programmatic_ = true;
    showColumns(model_->gridColumns());
    programmatic_ = false;

    PM_PJ = new QMenu(this);
    PM_PJ->setObjectName(QStringLiteral("PM_PJ"));
    N3 = PM_PJ->addAction(QStringLiteral("增加行"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = PM_PJ->addAction(QStringLiteral("删除行"));
    N4->setObjectName(QStringLiteral("N4"));
    connect(N3, &QAction::triggered, this, &TLineGrid::N3Click);
    connect(N4, &QAction::triggered, this, &TLineGrid::N4Click);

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
    connect(qApp, &QApplication::focusChanged, this, &TLineGrid::onFocusChanged);
}

TLineGrid::~TLineGrid() {
    // Focus moves while the grid goes away are no longer its business.
    disconnect(qApp, nullptr, this, nullptr);
}

QAbstractItemView* TLineGrid::itemView() const { return table_; }
QHeaderView* TLineGrid::header() const { return table_->horizontalHeader(); }

void TLineGrid::showEntryColumns(bool entering) {
    programmatic_ = true;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->column(c).entryOnly) table_->setColumnHidden(c, !entering);
    programmatic_ = false;
    footer_->update();
}

bool TLineGrid::stopsAt(int column) const { return !table_->isColumnHidden(column) && model_->column(column).focusable; }

int TLineGrid::firstStop() const {
    QHeaderView* h = header();
    for (int v = 0; v < h->count(); ++v)
        if (stopsAt(h->logicalIndex(v))) return h->logicalIndex(v);
    return 0;
}

int TLineGrid::currentRow() const { return table_->currentIndex().isValid() ? table_->currentIndex().row() : -1; }

void TLineGrid::setCurrent(int row, int column) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row, column);
    table_->setCurrentIndex(index);
    table_->setFocus(Qt::OtherFocusReason);
    // The cell's editor is open whenever the cursor is on an editable cell
    // (also when the cursor was already there).
    if (table_->currentIndex() == index && (model_->flags(index) & Qt::ItemIsEditable) &&
        !(delegate_->activeEditor() && delegate_->activeIndex() == index))
        table_->edit(index);
}

void TLineGrid::moveNext() {
    const QModelIndex cur = table_->currentIndex();
    if (!cur.isValid()) return;
    QHeaderView* h = header();
    for (int v = h->visualIndex(cur.column()) + 1; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (stopsAt(c)) return setCurrent(cur.row(), c);
    }
    // Past the last cell: the next line, or a new one after the last while entering.
    DocumentModel& d = doc();
    if (!d.entering()) return;
    if (cur.row() + 1 < model_->rowCount()) return setCurrent(cur.row() + 1, firstStop());
    if (d.appendLine()) setCurrent(d.currentLine(), firstStop());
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
    }
    setCurrent(row, firstStop());
}

void TLineGrid::onFocusChanged(QWidget* old, QWidget* now) {
    const bool wasInside = old && (old == table_ || table_->isAncestorOf(old));
    const bool isInside = now && (now == table_ || table_->isAncestorOf(now));
    if (wasInside == isInside) return;
    // Only moves within this window count: a picker or a message box leaves the grid as it is.
    if (isInside) {
        emit entered();
    } else if (now && now->window() == window()) {
        doc().leaveLines();
        emit left();
    }
}

void TLineGrid::leave() { table_->leave(); }

void TLineGrid::N3Click() {
    DocumentModel& d = doc();
    if (d.appendLine()) focusField(d.currentLine(), LineField::Code);
}

void TLineGrid::N4Click() {
    dropEditor();
    const int row = currentRow();
    if (row >= 0) doc().deleteLine(row);
}

}  // namespace lnjxc::documents
