#include "finance/FinanceLineGrid.h"

#include "data/Messages.h"
#include "frameworks/DecimalInput.h"
#include "frameworks/DisplayFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace lnjxc::finance {

using documents::CellEditor;

namespace {

Decimal decimalOf(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : Decimal::fromVariant(v); }

// The cursor leaves a line only when the document lets it (a line being
// entered is checked first); while lines are replaced the view only follows.
class LineCursor : public QItemSelectionModel {
public:
    LineCursor(TFinanceLinesModel* model, QObject* parent) : QItemSelectionModel(model, parent), lines_(model) {}
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        if (index.isValid() && currentIndex().isValid() && index.row() != currentIndex().row() && !lines_->moveToLine(index.row())) return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TFinanceLinesModel* lines_;
};

class LineTable : public QTableView {
public:
    explicit LineTable(TFinanceLineGrid* grid) : QTableView(grid), grid_(grid) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            grid_->moveNext();
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        TFinanceLinesModel* m = grid_->model();
        const QModelIndex cur = currentIndex();
        // Down from the last line while entering starts a new one.
        if (action == MoveDown && m->entering() && m->linesComeAndGo() && cur.isValid() && cur.row() == m->rowCount() - 1) {
            if (m->appendLine()) return m->index(m->rowCount() - 1, cur.column());
            return cur;
        }
        return QTableView::moveCursor(action, modifiers);
    }
    void focusInEvent(QFocusEvent* e) override {
        QTableView::focusInEvent(e);
        // Reached by the keyboard: an empty grid of lines that come and go starts
        // its first line while a document is entered; otherwise the cursor's
        // line (the first when it stands nowhere) takes the entry.
        if (e->reason() != Qt::TabFocusReason && e->reason() != Qt::BacktabFocusReason) return;
        TFinanceLinesModel* m = grid_->model();
        if (m->entering() && m->linesComeAndGo() && m->rowCount() == 0) m->appendLine();
        else if (m->rowCount() > 0) grid_->focusLine(currentIndex().isValid() ? currentIndex().row() : 0);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (grid_->PM_PJ && grid_->model()->entering()) grid_->PM_PJ->exec(e->globalPos());
    }

private:
    TFinanceLineGrid* grid_;
};

}  // namespace

// ---------------------------------------------------------------- model

TFinanceLinesModel::TFinanceLinesModel(std::vector<FinanceColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    for (const FinanceColumn& c : columns_) grid_.push_back(c.grid);
}

void TFinanceLinesModel::linesReset() {
    beginResetModel();
    endResetModel();
    emit footerChanged();
}

void TFinanceLinesModel::lineChanged(int row) {
    if (row < 0 || row >= rowCount()) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit footerChanged();
}

int TFinanceLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lineCount(); }
int TFinanceLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QString TFinanceLinesModel::cellText(int row, int column) const {
    const QVariant v = value(row, column);
    const GridColumn& g = columns_[size_t(column)].grid;
    if (isNumber(column)) {
        // Money shows as "0.00" without hiding a decimal it holds; 0 as nothing.
        const Decimal d = decimalOf(v);
        return d.isZero() ? QString() : DisplayFormat::numberExact(d, g.format);
    }
    if (g.kind == ColumnKind::Date || g.kind == ColumnKind::DateTime) return DisplayFormat::dateTime(v, g.format);
    return v.toString();
}

QString TFinanceLinesModel::footerText(int column) const {
    if (column < 0 || size_t(column) >= columns_.size()) return {};
    const GridColumn& g = columns_[size_t(column)].grid;
    switch (g.summary) {
    case SummaryKind::Count: return DisplayFormat::number(Decimal(lineCount()), g.summaryFormat);
    case SummaryKind::Sum:
        try {
            Decimal sum;
            for (int r = 0; r < lineCount(); ++r) sum += decimalOf(value(r, column));
            return DisplayFormat::numberExact(sum, g.summaryFormat);
        } catch (const ValueOutOfRange&) {
            return Decimal::outOfRangeMark();
        }
    case SummaryKind::Label: return g.summaryFormat;
    case SummaryKind::None: break;
    }
    return {};
}

QVariant TFinanceLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        if (!isNumber(index.column())) return v.toString();
        const Decimal d = decimalOf(v);
        return d.isZero() ? QString() : d.toShortString();
    }
    case Qt::TextAlignmentRole:
        return isNumber(index.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

bool TFinanceLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    switch (columns_[size_t(index.column())].editor) {
    case CellEditor::Number: {
        const QString text = value.toString().trimmed();
        Decimal d;
        if (!text.isEmpty() && Decimal::parse(text, &d) != Decimal::Parse::Ok) return false;
        return setValue(index.row(), index.column(), QVariant::fromValue(d));
    }
    case CellEditor::Text:
    case CellEditor::Choice: return setValue(index.row(), index.column(), value.toString());
    case CellEditor::None:
    case CellEditor::Goods: return false;
    }
    return false;
}

Qt::ItemFlags TFinanceLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (entering() && columns_[size_t(index.column())].editor != CellEditor::None) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TFinanceLinesModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size()) return {};
    return columns_[size_t(section)].grid.caption;
}

// ---------------------------------------------------------------- cell editors

TFinanceCellDelegate::TFinanceCellDelegate(TFinanceLineGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* TFinanceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const FinanceColumn& c = grid_->model()->declared()[size_t(index.column())];
    QWidget* editor = nullptr;
    switch (c.editor) {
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
    case CellEditor::None:
    case CellEditor::Goods: return nullptr;
    }
    editor->setObjectName(QStringLiteral("edt_") + c.grid.field);
    active_ = editor;
    return editor;
}

void TFinanceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TFinanceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString text = qobject_cast<QComboBox*>(editor) ? static_cast<QComboBox*>(editor)->currentText() : static_cast<QLineEdit*>(editor)->text();
    if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
}

void TFinanceCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == active_) active_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TFinanceCellDelegate::commitActive() {
    if (QWidget* editor = active_) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        active_ = nullptr;
    }
}

void TFinanceCellDelegate::dropActive() {
    if (QWidget* editor = active_) {
        active_ = nullptr;
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

bool TFinanceCellDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QWidget*>(object) == active_) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab && ke->modifiers() == Qt::NoModifier) {
            commitActive();
            grid_->leave();
            return true;
        }
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            commitActive();
            grid_->moveNext();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------- grid

TFinanceLineGrid::TFinanceLineGrid(TFinanceLinesModel* model, QWidget* parent, const QString& viewName)
    : TGridView(viewName, parent), model_(model) {
    table_ = new LineTable(this);
    table_->setObjectName(QStringLiteral("cxGrid1"));
    table_->setModel(model_);
    table_->setSelectionModel(new LineCursor(model_, table_));
    delegate_ = new TFinanceCellDelegate(this);
    table_->setItemDelegate(delegate_);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    table_->setTabKeyNavigation(false);
    footer_ = placeTable(table_, [this](int column) { return model_->footerText(column); });
    connect(model_, &TFinanceLinesModel::footerChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &TFinanceLinesModel::focusLine, this, &TFinanceLineGrid::focusLine);
    programmatic_ = true;
    showColumns(model_->gridColumns());
    programmatic_ = false;

    if (model_->linesComeAndGo()) {
        PM_PJ = new QMenu(this);
        PM_PJ->setObjectName(QStringLiteral("PM_PJ"));
        N3 = PM_PJ->addAction(QStringLiteral("增加行"));
        N3->setObjectName(QStringLiteral("N3"));
        N4 = PM_PJ->addAction(QStringLiteral("删除行"));
        N4->setObjectName(QStringLiteral("N4"));
        connect(N3, &QAction::triggered, this, &TFinanceLineGrid::N3Click);
        connect(N4, &QAction::triggered, this, &TFinanceLineGrid::N4Click);
    }
    connect(qApp, &QApplication::focusChanged, this, &TFinanceLineGrid::onFocusChanged);
}

TFinanceLineGrid::~TFinanceLineGrid() { disconnect(qApp, nullptr, this, nullptr); }

QHeaderView* TFinanceLineGrid::header() const { return table_->horizontalHeader(); }

bool TFinanceLineGrid::editable(int column) const {
    return !table_->isColumnHidden(column) && model_->declared()[size_t(column)].editor != CellEditor::None;
}

int TFinanceLineGrid::firstEditable() const {
    QHeaderView* h = header();
    for (int v = 0; v < h->count(); ++v)
        if (editable(h->logicalIndex(v))) return h->logicalIndex(v);
    return 0;
}

int TFinanceLineGrid::currentRow() const { return table_->currentIndex().isValid() ? table_->currentIndex().row() : -1; }

void TFinanceLineGrid::setCurrent(int row, int column) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row, column);
    table_->setCurrentIndex(index);
    table_->setFocus(Qt::OtherFocusReason);
    if (table_->currentIndex() == index && (model_->flags(index) & Qt::ItemIsEditable)) table_->edit(index);
}

void TFinanceLineGrid::moveNext() {
    const QModelIndex cur = table_->currentIndex();
    if (!cur.isValid()) return;
    QHeaderView* h = header();
    for (int v = h->visualIndex(cur.column()) + 1; v < h->count(); ++v)
        if (editable(h->logicalIndex(v))) return setCurrent(cur.row(), h->logicalIndex(v));
    if (!model_->entering()) return;
    if (cur.row() + 1 < model_->rowCount()) return setCurrent(cur.row() + 1, firstEditable());
    if (model_->linesComeAndGo() && model_->appendLine()) setCurrent(model_->rowCount() - 1, firstEditable());
}

void TFinanceLineGrid::focusLine(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const int column = table_->currentIndex().isValid() ? table_->currentIndex().column() : firstEditable();
    setCurrent(row, editable(column) ? column : firstEditable());
}

void TFinanceLineGrid::leave() { focusNextPrevChild(true); }

void TFinanceLineGrid::onFocusChanged(QWidget* old, QWidget* now) {
    const bool wasInside = old && (old == table_ || table_->isAncestorOf(old));
    const bool isInside = now && (now == table_ || table_->isAncestorOf(now));
    if (wasInside == isInside) return;
    // Only moves within this window count: a message box leaves the grid as it is.
    if (isInside) {
        emit entered();
    } else if (now && now->window() == window()) {
        model_->leaveLines();
        emit left();
    }
}

void TFinanceLineGrid::N3Click() {
    dropEditor();
    if (model_->appendLine()) setCurrent(model_->rowCount() - 1, firstEditable());
}

void TFinanceLineGrid::N4Click() {
    dropEditor();
    if (const int row = currentRow(); row >= 0) model_->deleteLine(row);
}

}  // namespace lnjxc::finance
