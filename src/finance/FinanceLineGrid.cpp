/*
 * Turns a finance document's lines into an editable Qt table. TFinanceLinesModel adapts the
 * derived model's value and setValue to the table: it renders Decimals as display and edit text
 * and computes the footer. TFinanceCellDelegate opens the plain editor each column declares,
 * limiting number cells to two money decimals. TFinanceLineGrid wires these together with
 * LineCursor, which asks the lines model before the cursor changes rows. The lines model emits
 * footerChanged after every reset or line change, which repaints the footer, and emits focusLine
 * to move the cursor. Cells become editable only while the derived model reports entering.
 */
#include "finance/FinanceLineGrid.h"

#include "data/Messages.h"
#include "finance/FinanceKinds.h"
#include "frameworks/DecimalInput.h"
#include "frameworks/DisplayFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QItemSelectionModel>

namespace lnjxc::finance {

using documents::CellEditor;

namespace {

// The cursor leaves a line only when the document lets it (a line being
// entered is checked first); while lines are replaced the view only follows.
class LineCursor : public QItemSelectionModel {
public:
    LineCursor(TFinanceLinesModel* model, QObject* parent) : QItemSelectionModel(model, parent), lines_(model) {}
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        // Moves within one row, and moves from or to no cell, pass straight through. A row change
        // that moveToLine refuses returns before the base call, so the view's cursor stays on the
        // old line.
        if (index.isValid() && currentIndex().isValid() && index.row() != currentIndex().row() && !lines_->moveToLine(index.row())) return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TFinanceLinesModel* lines_;
};

}  // namespace

// ---------------------------------------------------------------- model

TFinanceLinesModel::TFinanceLinesModel(std::vector<LineColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    // grid_ keeps each column's grid part in declared order, so indexes into gridColumns() and
    // declared() always match.
    for (const LineColumn& c : columns_) grid_.push_back(c.grid);
}

void TFinanceLinesModel::linesReset() {
    // Nothing happens between begin and end because the derived model already holds the new lines;
    // the views simply reread everything.
    beginResetModel();
    endResetModel();
    emit footerChanged();
}

void TFinanceLinesModel::lineChanged(int row) {
    // A row outside the lines is ignored, and then the footer is not refreshed either.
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
    // A Count footer shows the number of lines whatever they hold; with three lines it shows 3 in
    // the column's summary format.
    case SummaryKind::Count: return DisplayFormat::number(Decimal(lineCount()), g.summaryFormat);
    case SummaryKind::Sum:
        try {
            Decimal sum;
            // Every line's amount is added up. If the total overflows, ValueOutOfRange is caught
            // and the out-of-range mark is shown instead of a wrong total.
            for (int r = 0; r < lineCount(); ++r) sum += decimalOf(value(r, column));
            return DisplayFormat::numberExact(sum, g.summaryFormat);
        } catch (const ValueOutOfRange&) {
            return Decimal::outOfRangeMark();
        }
    // A Label footer shows the summary format itself as fixed text.
    case SummaryKind::Label: return g.summaryFormat;
    case SummaryKind::None: break;
    }
    return {};
}

QVariant TFinanceLinesModel::data(const QModelIndex& index, int role) const {
    // The row check guards against indexes left over after the lines shrank.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        if (!isNumber(index.column())) return v.toString();
        const Decimal d = decimalOf(v);
        // A zero amount is edited as empty text, so the editor opens blank rather than showing 0.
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
        // Empty text stores a default Decimal. Text that fails to parse returns false and leaves
        // the stored value alone.
        if (!text.isEmpty() && Decimal::parse(text, &d) != Decimal::Parse::Ok) return false;
        return setValue(index.row(), index.column(), QVariant::fromValue(d));
    }
    case CellEditor::Text:
    case CellEditor::Choice: return setValue(index.row(), index.column(), value.toString());
    case CellEditor::None:
    // Goods cells and cells without an editor are never written through this path.
    case CellEditor::Goods: return false;
    }
    return false;
}

Qt::ItemFlags TFinanceLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Cells are editable only while a document is entered and the column declares an editor, so in
    // view mode every cell is read-only.
    if (entering() && columns_[size_t(index.column())].editor != CellEditor::None) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TFinanceLinesModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size()) return {};
    return columns_[size_t(section)].grid.caption;
}

// ---------------------------------------------------------------- cell editors

TFinanceCellDelegate::TFinanceCellDelegate(TFinanceLineGrid* grid) : TEditingDelegate(grid), lines_(grid) {}

QWidget* TFinanceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const LineColumn& c = lines_->model()->declared()[size_t(index.column())];
    QWidget* editor = plainEditor(parent, c.editor, c.items, c.maxLength);
    // The finance documents keep their amounts in cents.
    if (auto* number = qobject_cast<QLineEdit*>(editor); number && c.editor == CellEditor::Number) makeDecimalInput(number, kMoneyPlaces);
    return opened(editor, index, c.grid.field);
}

void TFinanceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A value that is not in the list makes findText return -1, which leaves the box with
        // nothing chosen.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TFinanceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    writePlain(editor, model, index);
}

// ---------------------------------------------------------------- grid

TFinanceLineGrid::TFinanceLineGrid(TFinanceLinesModel* model, QWidget* parent, const QString& viewName)
    : TEditingLineGrid(viewName, parent), model_(model) {
    setUp(model_, new LineCursor(model_, table_), new TFinanceCellDelegate(this), model_->gridColumns(),
          [this](int column) { return model_->footerText(column); });
    // Each footerChanged only schedules a repaint; the footer reads its texts again through
    // footerText.
    connect(model_, &TFinanceLinesModel::footerChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &TFinanceLinesModel::focusLine, this, &TFinanceLineGrid::focusLine);
    // The add and delete line menu is offered only when the lines come and go.
    if (model_->linesComeAndGo()) addLineMenu();
}

bool TFinanceLineGrid::stopsOn(int column) const { return model_->declared()[size_t(column)].editor != CellEditor::None; }

// Returns the new row's index, or -1 when the lines stay fixed or appendLine refuses.
int TFinanceLineGrid::addLine() { return model_->linesComeAndGo() && model_->appendLine() ? model_->rowCount() - 1 : -1; }

void TFinanceLineGrid::keyboardEntry() {
    // Reached by the keyboard: an empty grid of lines that come and go starts
    // its first line while a document is entered; otherwise the cursor's
    // line (the first when it stands nowhere) takes the entry.
    const QModelIndex cur = table_->currentIndex();
    if (model_->entering() && model_->linesComeAndGo() && model_->rowCount() == 0) model_->appendLine();
    else if (model_->rowCount() > 0) focusLine(cur.isValid() ? cur.row() : 0);
}

void TFinanceLineGrid::focusLine(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // The cursor keeps its column when that column is a stop, and otherwise falls back to the
    // first editable column.
    const int column = table_->currentIndex().isValid() ? table_->currentIndex().column() : firstStop();
    setCurrent(row, stopsAt(column) ? column : firstStop());
}

void TFinanceLineGrid::N3Click() {
    dropEditor();
    // The open editor is dropped before appending. The cursor moves to the new last line, on its
    // first stop, only if appendLine succeeded.
    if (model_->appendLine()) setCurrent(model_->rowCount() - 1, firstStop());
}

}  // namespace lnjxc::finance
