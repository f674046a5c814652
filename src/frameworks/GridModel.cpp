/*
 * Supplies Qt models for flat and tree grids from a RowSet and a list of GridColumn descriptions.
 * GridCells maps each column to its field in the row set and turns cells into display text, edit
 * values, alignment, check state and colour; both models hand their data calls to it. The flat
 * model keeps a view-to-source row permutation for sorting, cached footer summaries and a tick
 * buffer per tickable column, all rebuilt when rows or columns are set. The tree model links rows
 * through a key and a parent field and keeps each row's parent, children and sibling position.
 */
#include "frameworks/GridModel.h"

#include "data/Messages.h"
#include "frameworks/DisplayFormat.h"

#include <QHash>
#include <algorithm>

namespace lnjxc {

namespace {
constexpr int kFreeLaterRows = 5000;
}  // namespace

// ---------------------------------------------------------------- cells

void GridCells::setColumns(std::vector<GridColumn> columns) {
    // Mappings are cleared to -1 until bind runs against a row set.
    columns_ = std::move(columns);
    source_.assign(columns_.size(), -1);
}

// Each column gets the index of its field among the row set's columns; a row set without columns
// leaves every column at -1.
void GridCells::bind(const RowSet& rows) {
    source_.assign(columns_.size(), -1);
    const auto& cols = rows.columns();
    if (!cols) return;
    for (size_t i = 0; i < columns_.size(); ++i) source_[i] = cols->indexOf(columns_[i].field);
}

void GridCells::setCaption(int column, const QString& caption) {
    if (column >= 0 && size_t(column) < columns_.size()) columns_[size_t(column)].caption = caption;
}

// Number columns read the row's exact decimal; other kinds convert the cell's variant. Either path
// may throw ValueOutOfRange, which the callers catch.
Decimal GridCells::number(const Row& row, int column) const {
    const int src = sourceIndex(column);
    return columns_[size_t(column)].kind == ColumnKind::Number ? row.decimal(src) : Decimal::fromVariant(row.value(src));
}

Decimal GridCells::number(const RowSet& rows, int row, int column) const {
    const int src = sourceIndex(column);
    return columns_[size_t(column)].kind == ColumnKind::Number ? rows.decimal(row, src) : Decimal::fromVariant(rows.value(row, src));
}

// A value beyond the decimal range shows as the out-of-range mark instead of failing.
QString GridCells::numberText(const Row& row, int column, const QString& format) const {
    try {
        return DisplayFormat::number(number(row, column), format);
    } catch (const ValueOutOfRange&) {
        return Decimal::outOfRangeMark();
    }
}

// Precedence: a null cell is blank, then the column's own display function, then formatting by
// kind.
QString GridCells::displayText(const Row& row, int column) const {
    const GridColumn& c = columns_[size_t(column)];
    const int src = sourceIndex(column);
    if (row.isNull(src)) return {};
    if (c.display) return c.display(row.value(src));
    // Money and quantities straight from their exact cells.
    if (c.kind == ColumnKind::Number) {
        // With blankZero a zero amount shows blank; a value out of range falls through to
        // numberText, which shows the mark.
        if (c.blankZero) {
            try {
                if (number(row, column).isZero()) return {};
            } catch (const ValueOutOfRange&) {
            }
        }
        return numberText(row, column, c.format);
    }
    const QVariant v = row.value(src);
    if (!v.isValid() || v.isNull()) return {};
    switch (c.kind) {
    case ColumnKind::Number: break;
    // An Integer column shows its raw text unless it has a format; then it goes through the
    // decimal formatting.
    case ColumnKind::Integer: return c.format.isEmpty() ? v.toString() : numberText(row, column, c.format);
    case ColumnKind::Date:
    case ColumnKind::DateTime: return DisplayFormat::dateTime(v, c.format);
    // A check column shows no text; its state comes from CheckStateRole.
    case ColumnKind::Check: return {};
    case ColumnKind::Text: break;
    }
    return v.toString().trimmed();
}

QVariant GridCells::data(const Row& row, int column, int role) const {
    if (column < 0 || size_t(column) >= columns_.size()) return {};
    const GridColumn& c = columns_[size_t(column)];
    switch (role) {
    case Qt::DisplayRole: return displayText(row, column);
    case Qt::EditRole:
        // Money and quantities as Decimal, whatever the engine stores.
        if (c.kind == ColumnKind::Number && !row.value(sourceIndex(column)).isNull()) {
            try {
                return QVariant::fromValue(number(row, column));
            } catch (const ValueOutOfRange&) {
                // Out of range gives an empty variant rather than a wrong number.
                return {};
            }
        }
        return row.value(sourceIndex(column));
    case Qt::TextAlignmentRole:
        if (c.kind == ColumnKind::Number || c.kind == ColumnKind::Integer)
            return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        if (c.kind == ColumnKind::Check) return QVariant(int(Qt::AlignCenter));
        return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::CheckStateRole:
        if (c.kind != ColumnKind::Check) return {};
        // Only a cell whose trimmed text is exactly "1" counts as checked; anything else,
        // including null, is unchecked.
        return row.value(sourceIndex(column)).toString().trimmed() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        // rowColor is an optional callback; an unset callback or an empty result leaves the
        // default colour.
        if (rowColor)
            if (const auto colour = rowColor(row)) return *colour;
        return {};
    default: return {};
    }
}

// ---------------------------------------------------------------- flat model

TGridModel::TGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TGridModel::setColumns(std::vector<GridColumn> columns) {
    // A column change resets bindings, summaries and ticks together, since all of them are indexed
    // by column.
    beginResetModel();
    cells_.setColumns(std::move(columns));
    cells_.bind(rows_);
    summaries_.clear();
    resetTicks();
    endResetModel();
}

void TGridModel::setColumnCaption(int column, const QString& caption) {
    cells_.setCaption(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TGridModel::setSummarySign(SummarySignFn fn) {
    summarySign_ = std::move(fn);
    summaries_.clear();
}

void TGridModel::setRows(RowSet rows) {
    beginResetModel();
    RowSet previous = std::exchange(rows_, std::move(rows));
    cells_.bind(rows_);
    // The view order starts as the identity, and inverse_ maps source rows back to view rows.
    order_.resize(size_t(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) order_[size_t(i)] = i;
    inverse_ = order_;
    summaries_.clear();
    resetTicks();
    endResetModel();
    // An active sort is reapplied to the new rows, so the sort column and order survive a reload.
    if (sortColumn_ >= 0) sortBy(sortColumn_, sortOrder_);
    // Freeing tens of thousands of rows takes a noticeable moment: a filtered
    // list is shown first and the rows it replaced go when the program is idle.
    if (previous.size() > kFreeLaterRows)
        QMetaObject::invokeMethod(this, [old = std::move(previous)] { Q_UNUSED(old); }, Qt::QueuedConnection);
}

// Out-of-range rows give -1 in both directions.
int TGridModel::sourceRow(int viewRow) const {
    return viewRow >= 0 && size_t(viewRow) < order_.size() ? order_[size_t(viewRow)] : -1;
}
int TGridModel::viewRow(int sourceRow) const {
    return sourceRow >= 0 && size_t(sourceRow) < inverse_.size() ? inverse_[size_t(sourceRow)] : -1;
}

qint64 TGridModel::sortNumber(int row, int column) const {
    try {
        return cells_.number(rows_, row, column).raw();
    } catch (const ValueOutOfRange& e) {
        // Only a sum beyond the range gets here: it sorts after every value of its sign.
        return rows_.value(row, cells_.sourceIndex(column)).toString().startsWith(QLatin1Char('-')) ? INT64_MIN : INT64_MAX;
    }
}

namespace {
// A value reduced to something cheap to compare: numbers as fixed-point
// integers, dates and text as text (dates are stored as sortable text).
struct SortKey {
    bool null = true;
    qint64 number = 0;
    QString text;
};
}  // namespace

// Rebuilds order_ from the identity each time, so repeated sorts do not compound. An invalid
// column, such as -1, clears the sort and leaves source order.
void TGridModel::sortBy(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    const int n = rows_.size();
    order_.resize(size_t(n));
    for (int i = 0; i < n; ++i) order_[size_t(i)] = i;
    if (column >= 0 && size_t(column) < cells_.columns().size()) {
        sortColumn_ = column;
        sortOrder_ = order;
        const int src = cells_.sourceIndex(column);
        const ColumnKind kind = cells_.columns()[size_t(column)].kind;
        // Integer and check columns sort by numeric value like Number columns.
        const bool numeric = kind == ColumnKind::Number || kind == ColumnKind::Integer || kind == ColumnKind::Check;
        std::vector<SortKey> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const CellType type = rows_.type(i, src);
            SortKey& k = keys[size_t(i)];
            // Null cells keep null set and skip the key computation.
            if (type == CellType::Null) continue;
            k.null = false;
            if (numeric) k.number = sortNumber(i, column);
            else if (type == CellType::DateTime || type == CellType::Date) k.text = rows_.value(i, src).toDateTime().toString(Qt::ISODate);
            else k.text = rows_.text(i, src).toCaseFolded();
        }
        const bool asc = order == Qt::AscendingOrder;
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const SortKey& x = keys[size_t(a)];
            const SortKey& y = keys[size_t(b)];
            int c;
            // A null sorts before any value: x null and y not gives 0 - 1 = -1. Descending
            // reverses this and puts nulls last.
            if (x.null || y.null) c = int(!x.null) - int(!y.null);
            else if (numeric) c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
            else c = x.text.compare(y.text);
            return asc ? c < 0 : c > 0;
        });
    } else {
        sortColumn_ = -1;
        sortOrder_ = Qt::AscendingOrder;
    }
    inverse_.resize(size_t(n));
    // inverse_ is rebuilt from the new order: if order_ is [2,0,1], source 2 sits at view 0, so
    // inverse_ becomes [1,2,0].
    for (int v = 0; v < n; ++v) inverse_[size_t(order_[size_t(v)])] = v;
    changePersistentIndexList(persistentIndexList(), persistentIndexList());
    emit layoutChanged();
}

// Computed on first request and cached per column; setRows, setColumns and setSummarySign clear
// the cache. Sorting leaves it alone, as the totals do not depend on order.
QString TGridModel::summaryText(int column) const {
    if (column < 0 || size_t(column) >= cells_.columns().size()) return {};
    summaries_.resize(cells_.columns().size());
    std::optional<QString>& cached = summaries_[size_t(column)];
    if (!cached) cached = computeSummary(column);
    return *cached;
}

QString TGridModel::computeSummary(int column) const {
    const GridColumn& c = cells_.columns()[size_t(column)];
    switch (c.summary) {
    case SummaryKind::None: return {};
    case SummaryKind::Label: return c.summaryFormat;
    // Count is the row count as a decimal: 3 rows give raw 3 × kOne, the value 3, formatted with
    // summaryFormat.
    case SummaryKind::Count: return DisplayFormat::number(Decimal::fromRaw(qint64(rows_.size()) * Decimal::kOne), c.summaryFormat);
    case SummaryKind::Sum: {
        try {
            Decimal sum;
            const int n = rows_.size();
            for (int i = 0; i < n; ++i) {
                const Decimal v = cells_.number(rows_, i, column);
                // When a sign function is set and the column is not plainSum, rows it marks
                // negative are subtracted: 10 and 5, with the second marked negative, sum to 5.
                if (summarySign_ && !c.plainSum && summarySign_(rows_, i) < 0) sum -= v;
                else sum += v;
            }
            return DisplayFormat::number(sum, c.summaryFormat);
        } catch (const ValueOutOfRange&) {
            return Decimal::outOfRangeMark();
        }
    }
    }
    return {};
}

bool TGridModel::isTickable(int column) const {
    return column >= 0 && size_t(column) < cells_.columns().size() && cells_.columns()[size_t(column)].tickable;
}

// Tick state is copied from the rows once, with "1" meaning ticked; later ticks change only this
// buffer, not the rows. Non-tickable columns keep an empty vector.
void TGridModel::resetTicks() {
    ticks_.assign(cells_.columns().size(), {});
    for (size_t c = 0; c < ticks_.size(); ++c) {
        if (!isTickable(int(c))) continue;
        const int src = cells_.sourceIndex(int(c));
        ticks_[c].resize(size_t(rows_.size()));
        for (int r = 0; r < rows_.size(); ++r)
            ticks_[c][size_t(r)] = rows_.at(r).value(src).toString().trimmed() == QLatin1String("1");
    }
}

bool TGridModel::ticked(int sourceRow, int column) const {
    // Rows here are source rows, not view rows.
    if (!isTickable(column) || sourceRow < 0 || sourceRow >= rows_.size()) return false;
    return ticks_[size_t(column)][size_t(sourceRow)];
}

void TGridModel::setTicked(int sourceRow, int column, bool on) {
    if (!isTickable(column) || sourceRow < 0 || sourceRow >= rows_.size()) return;
    ticks_[size_t(column)][size_t(sourceRow)] = on;
    // The changed cell is signalled at its current view row.
    const QModelIndex i = index(viewRow(sourceRow), column);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

// Sets every row of the column; an empty row set or a non-tickable column does nothing.
void TGridModel::tickAll(int column, bool on) {
    if (!isTickable(column) || rows_.isEmpty()) return;
    std::fill(ticks_[size_t(column)].begin(), ticks_[size_t(column)].end(), char(on));
    emit dataChanged(index(0, column), index(rows_.size() - 1, column), {Qt::CheckStateRole});
}

// Source row numbers in source order, not display order.
std::vector<int> TGridModel::tickedRows(int column) const {
    std::vector<int> out;
    if (!isTickable(column)) return out;
    for (int r = 0; r < rows_.size(); ++r)
        if (ticks_[size_t(column)][size_t(r)]) out.push_back(r);
    return out;
}

// Only check-state edits on tickable columns are accepted; the view row is mapped to its source
// row first.
bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !isTickable(index.column())) return false;
    setTicked(sourceRow(index.row()), index.column(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (isTickable(index.column())) f |= Qt::ItemIsUserCheckable;
    return f;
}

int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }
int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cells_.columns().size()); }

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    const int src = sourceRow(index.row());
    if (src < 0) return {};
    // Tickable columns answer from the tick buffer, not from the row's value.
    if (role == Qt::CheckStateRole && isTickable(index.column())) return ticked(src, index.column()) ? Qt::Checked : Qt::Unchecked;
    return cells_.data(rows_.at(src), index.column(), role);
}

QVariant TGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && size_t(section) < cells_.columns().size())
        return cells_.columns()[size_t(section)].caption;
    if (o == Qt::Vertical && role == Qt::DisplayRole) return QString();  // an indicator column, no numbers
    return QAbstractTableModel::headerData(section, o, role);
}

// ---------------------------------------------------------------- tree model

TTreeModel::TTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TTreeModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    cells_.setColumns(std::move(columns));
    cells_.bind(rows_);
    endResetModel();
}

void TTreeModel::setKeys(QString keyField, QString parentField) {
    keyField_ = std::move(keyField);
    parentField_ = std::move(parentField);
}

// Builds the tree in one pass: keys are indexed, then each row is attached to the row whose key
// equals its parent field, or else placed at the top level. With duplicate keys, the last row
// holding the key is the parent found.
void TTreeModel::setRows(RowSet rows) {
    beginResetModel();
    rows_ = std::move(rows);
    cells_.bind(rows_);
    nodes_.assign(size_t(rows_.size()), Node());
    roots_.clear();
    QHash<QString, int> byKey;
    for (int i = 0; i < rows_.size(); ++i) byKey.insert(rows_.at(i).text(keyField_), i);
    for (int i = 0; i < rows_.size(); ++i) {
        const QString p = rows_.at(i).text(parentField_);
        int parentRow = byKey.value(p, -1);
        // A row may not be its own ancestor: such a link is shown at the top.
        for (int a = parentRow, guard = 0; a >= 0 && guard <= rows_.size(); a = byKey.value(rows_.at(a).text(parentField_), -1), ++guard)
            if (a == i || guard == rows_.size()) {
                parentRow = -1;
                break;
            }
        nodes_[size_t(i)].parent = parentRow;
        std::vector<int>& siblings = parentRow < 0 ? roots_ : nodes_[size_t(parentRow)].children;
        // position is the row's index among its siblings, used as its QModelIndex row.
        nodes_[size_t(i)].position = int(siblings.size());
        siblings.push_back(i);
    }
    endResetModel();
}

// Each index carries its source row in internalId; an invalid index gives -1.
int TTreeModel::sourceRow(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    return int(index.internalId());
}

QModelIndex TTreeModel::indexOfRow(int sourceRow, int column) const {
    if (sourceRow < 0 || sourceRow >= rows_.size()) return {};
    return createIndex(nodes_[size_t(sourceRow)].position, column, quintptr(sourceRow));
}

// Depth-first, parents before children, siblings in row order; roots and children are pushed
// reversed so the first one pops first. Example: roots [0,3], with 0 having children [1,2], give
// 0, 1, 2, 3.
std::vector<int> TTreeModel::displayOrder() const {
    std::vector<int> out;
    std::vector<int> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const int r = stack.back();
        stack.pop_back();
        out.push_back(r);
        const auto& ch = nodes_[size_t(r)].children;
        stack.insert(stack.end(), ch.rbegin(), ch.rend());
    }
    return out;
}

QModelIndex TTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // The parent's source row selects the sibling list; the index row is a position in that list
    // and the id is the child's source row.
    const std::vector<int>& ch = childrenOf(sourceRow(parent));
    if (row < 0 || size_t(row) >= ch.size() || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column, quintptr(ch[size_t(row)]));
}

QModelIndex TTreeModel::parent(const QModelIndex& child) const {
    const int r = sourceRow(child);
    if (r < 0) return {};
    // A top-level row has parent -1, for which indexOfRow returns an invalid index.
    return indexOfRow(nodes_[size_t(r)].parent);
}

int TTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 carries children.
    if (parent.isValid() && parent.column() != 0) return 0;
    return int(childrenOf(sourceRow(parent)).size());
}

int TTreeModel::columnCount(const QModelIndex&) const { return int(cells_.columns().size()); }

QVariant TTreeModel::data(const QModelIndex& index, int role) const {
    const int r = sourceRow(index);
    if (r < 0) return {};
    return cells_.data(rows_.at(r), index.column(), role);
}

// Unlike the flat model, other roles and the vertical header return nothing.
QVariant TTreeModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && size_t(section) < cells_.columns().size())
        return cells_.columns()[size_t(section)].caption;
    return {};
}

}  // namespace lnjxc
