#pragma once
#include "frameworks/GridColumn.h"

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <optional>

namespace lnjxc {

// What a cell shows: shared by the flat and the tree model.
class GridCells {
public:
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    void bind(const RowSet& rows);  // resolves each column's field in the row set
    void setCaption(int column, const QString& caption);
    int sourceIndex(int column) const { return column >= 0 && size_t(column) < source_.size() ? source_[size_t(column)] : -1; }
    QVariant data(const Row& row, int column, int role) const;
    QString displayText(const Row& row, int column) const;
    // A number column's value: money and quantities (Number) exact on every engine.
    Decimal number(const Row& row, int column) const;
    Decimal number(const RowSet& rows, int row, int column) const;
    RowColorFn rowColor;

private:
    QString numberText(const Row& row, int column, const QString& format) const;
    std::vector<GridColumn> columns_;
    std::vector<int> source_;
};

// The flat grid's model: a fully fetched row set shown in load order or sorted
// by one column; sorting permutes an index, the rows are never copied.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGridModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return cells_.columns(); }
    // A column's header text (captions that follow a chosen kind).
    void setColumnCaption(int column, const QString& caption);
    void setRows(RowSet rows);
    const RowSet& rows() const { return rows_; }
    void setRowColor(RowColorFn fn) { cells_.rowColor = std::move(fn); }

    // View row <-> row of the row set.
    int sourceRow(int viewRow) const;
    int viewRow(int sourceRow) const;

    // Sorts by a column (stable; empty values first ascending); -1 restores load order.
    void sortBy(int column, Qt::SortOrder order);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Footer text of a column over every loaded row.
    QString summaryText(int column) const;
    // Which rows enter the footer sums negated (returns counted against
    // receipts); counts are not affected. Null: every row as it is.
    void setSummarySign(SummarySignFn fn);

    // Marks of a tickable column, by source row.
    bool ticked(int sourceRow, int column) const;
    void setTicked(int sourceRow, int column, bool on);
    void tickAll(int column, bool on);
    std::vector<int> tickedRows(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QString computeSummary(int column) const;
    qint64 sortNumber(int row, int column) const;
    bool isTickable(int column) const;
    void resetTicks();
    std::vector<std::vector<char>> ticks_;  // per column (tickable ones only), per source row
    RowSet rows_;
    GridCells cells_;
    std::vector<int> order_;    // view row -> source row
    std::vector<int> inverse_;  // source row -> view row
    mutable std::vector<std::optional<QString>> summaries_;  // computed once per load
    SummarySignFn summarySign_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The tree list's model: rows linked by key and parent columns. A row whose
// parent is not among the rows is shown at the top level.
class TTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TTreeModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return cells_.columns(); }
    void setKeys(QString keyField, QString parentField);
    void setRows(RowSet rows);
    const RowSet& rows() const { return rows_; }
    void setRowColor(RowColorFn fn) { cells_.rowColor = std::move(fn); }

    int sourceRow(const QModelIndex& index) const;
    QModelIndex indexOfRow(int sourceRow, int column = 0) const;
    // Rows in display order (depth first), for "the last row".
    std::vector<int> displayOrder() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    struct Node {
        int parent = -1;  // source row of the parent, -1 at the top
        int position = 0; // place among its siblings
        std::vector<int> children;
    };
    const std::vector<int>& childrenOf(int sourceRow) const { return sourceRow < 0 ? roots_ : nodes_[size_t(sourceRow)].children; }

    RowSet rows_;
    GridCells cells_;
    QString keyField_ = QStringLiteral("AutoID");
    QString parentField_ = QStringLiteral("pid");
    std::vector<Node> nodes_;
    std::vector<int> roots_;
};

}  // namespace lnjxc
