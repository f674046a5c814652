#pragma once
#include "frameworks/GridColumn.h"

#include <QWidget>

class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;

namespace lnjxc {

class TGridModel;
class TTreeModel;
class TGridFooter;

// What the list, query and document forms need of a grid, flat or tree. The
// grid shows a fully fetched row set; rows are addressed by their position in
// that row set ("source row"), whatever the sort order on screen.
class TGridBase : public QWidget {
    Q_OBJECT
public:
    // `viewName` names the view (its objectName, "gd_List" / "gd_list"); it
    // prefixes the default column names and names the layout file.
    TGridBase(const QString& viewName, QWidget* parent);

    QString viewName() const { return objectName(); }
    virtual void setColumns(std::vector<GridColumn> columns) = 0;
    virtual const std::vector<GridColumn>& columns() const = 0;
    // The component name of a column ("gd_Listcode").
    QString columnName(int column) const;
    int columnIndex(const QString& nameOrField) const;

    // Loads rows (the list is then open); `close()` empties and closes it.
    virtual void setRows(RowSet rows) = 0;
    virtual const RowSet& rows() const = 0;
    void close();
    bool isOpen() const { return open_; }
    int rowCount() const { return rows().size(); }
    bool isEmpty() const { return rows().isEmpty(); }

    virtual int currentRow() const = 0;  // -1 when none
    virtual bool setCurrentRow(int sourceRow) = 0;
    // The current row; nullopt when none.
    std::optional<Row> currentRecord() const;
    // The selected rows in the order they were selected; single selection: the current row.
    virtual std::vector<int> selectedRows() const = 0;
    virtual void selectRow(int sourceRow) = 0;
    // The row shown last (after sorting); -1 when empty.
    virtual int lastRow() const = 0;
    // The first row whose `field` equals `value` (trimmed text); -1 when none.
    int findRow(const QString& field, const QString& value) const;

    virtual void setMultiSelect(bool on) = 0;
    virtual bool multiSelect() const = 0;

    virtual void clearSort() {}
    virtual void setRowColor(RowColorFn fn) = 0;

    // Layout: one entry per declared column, in declaration order.
    std::vector<ColumnLayout> layout() const;
    virtual void applyLayout(const std::vector<ColumnLayout>& layout);
    int visibleColumnCount() const;
    virtual QAbstractItemView* itemView() const = 0;
    // The column header of the view.
    virtual QHeaderView* header() const = 0;

signals:
    // The operator moved, resized, showed or hid a column.
    void layoutEdited();
    void rowActivated(int sourceRow);    // double click
    void charTyped(const QString& text); // a character key in the grid
    void currentRowChanged(int sourceRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void installHeaderMenu(QHeaderView* header);
    void setOpen(bool open) { open_ = open; }
    bool programmatic_ = false;  // layout changes made by the program are not the operator's
    // Widths of the columns, hidden ones included (a hidden header section reports 0).
    int widthOf(const QHeaderView* header, int column) const;
    void rememberWidths(const std::vector<GridColumn>& columns);
    // Declared widths and visibility onto the header.
    void showColumns(const std::vector<GridColumn>& columns);
    std::vector<int> widths_;

private:
    bool open_ = false;
};

// The flat grid: table view, sortable by a header click (ascending, then
// descending), multi-row selection, header menu to show and hide columns, and a
// footer with the columns' summaries.
class TDataGrid : public TGridBase {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr, const QString& viewName = QStringLiteral("gd_List"));

    void setColumns(std::vector<GridColumn> columns) override;
    const std::vector<GridColumn>& columns() const override;
    void setRows(RowSet rows) override;
    const RowSet& rows() const override;
    int currentRow() const override;
    bool setCurrentRow(int sourceRow) override;
    std::vector<int> selectedRows() const override;
    void selectRow(int sourceRow) override;
    int lastRow() const override;
    void setMultiSelect(bool on) override;
    bool multiSelect() const override { return multi_; }
    void clearSort() override;
    void sortBy(int column, Qt::SortOrder order);
    void setRowColor(RowColorFn fn) override;
    void applyLayout(const std::vector<ColumnLayout>& layout) override;
    QAbstractItemView* itemView() const override;
    QHeaderView* header() const override;

    TGridModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    void setFooterVisible(bool on);
    QString footerText(int column) const;
    // Rows whose values enter the footer sums negated.
    void setSummarySign(SummarySignFn fn);
    // A column's header text.
    void setColumnCaption(int column, const QString& caption);

private:
    void onHeaderClicked(int section);
    TGridModel* model_;
    QTableView* table_;
    TGridFooter* footer_;
    bool multi_ = true;
};

// The tree list: key and parent columns link the rows; one node at a time.
class TTreeGrid : public TGridBase {
    Q_OBJECT
public:
    explicit TTreeGrid(QWidget* parent = nullptr, const QString& viewName = QStringLiteral("gd_list"));

    void setKeys(const QString& keyField, const QString& parentField);
    void setColumns(std::vector<GridColumn> columns) override;
    const std::vector<GridColumn>& columns() const override;
    void setRows(RowSet rows) override;
    const RowSet& rows() const override;
    int currentRow() const override;
    bool setCurrentRow(int sourceRow) override;
    std::vector<int> selectedRows() const override;
    void selectRow(int sourceRow) override { setCurrentRow(sourceRow); }
    int lastRow() const override;
    void setMultiSelect(bool) override {}
    bool multiSelect() const override { return false; }
    void setRowColor(RowColorFn fn) override;
    QAbstractItemView* itemView() const override;
    QHeaderView* header() const override;

    TTreeModel* model() const { return model_; }
    QTreeView* tree() const { return tree_; }

private:
    TTreeModel* model_;
    QTreeView* tree_;
};

}  // namespace lnjxc
