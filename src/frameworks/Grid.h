#pragma once
#include "frameworks/GridColumn.h"

#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;

namespace lnjxc {

class TGridModel;
class TTreeModel;

// What every grid shares, whatever it shows: declared columns with their
// component names, the column header the operator moves, sizes, shows and
// hides, and the layout kept in GridStorage.
class TGridFooter;

class TGridView : public QWidget {
    Q_OBJECT
public:
    // `viewName` names the view (its objectName, "gd_List" / "gd_list"); it
    // prefixes the default column names and names the layout file.
    TGridView(const QString& viewName, QWidget* parent);

    QString viewName() const { return objectName(); }
    virtual const std::vector<GridColumn>& columns() const = 0;
    // The component name of a column ("gd_Listcode").
    QString columnName(int column) const;
    int columnIndex(const QString& nameOrField) const;

    // Layout: one entry per declared column, in declaration order. Visibility
    // is the operator's: a column the form hides for the time being keeps the
    // visibility the operator gave it.
    std::vector<ColumnLayout> layout() const;
    virtual void applyLayout(const std::vector<ColumnLayout>& layout);
    // Columns the operator keeps visible.
    int visibleColumnCount() const;
    // The form shows or hides a column (the dictionary's price column by kind):
    // not the operator's layout, not saved, not offered in the header menu
    // while hidden this way.
    void setColumnShown(const QString& field, bool shown);
    // Whether the column is on screen now (the operator's and the form's choice).
    bool isColumnShown(int column) const;
    virtual QAbstractItemView* itemView() const = 0;
    // The column header of the view.
    virtual QHeaderView* header() const = 0;

signals:
    // The operator moved, resized, showed or hid a column.
    void layoutEdited();

protected:
    void installHeaderMenu(QHeaderView* header);
    // Lays a table out with the footer of its summaries under it (`text`
    // gives a column's summary): one-line rows of fixed height, columns the
    // operator moves, sizes, shows and hides; the grid's focus goes to the table.
    TGridFooter* placeTable(QTableView* table, std::function<QString(int column)> text);
    bool programmatic_ = false;  // layout changes made by the program are not the operator's
    // Widths of the columns, hidden ones included (a hidden header section reports 0).
    int widthOf(const QHeaderView* header, int column) const;
    void rememberWidths(const std::vector<GridColumn>& columns);
    // Columns declared without a width (0) take the width of the values they
    // show, each time rows are loaded, until the operator or a stored layout sizes them.
    void fitColumns(const QAbstractItemModel* model);
    static bool holdsDocumentNumbers(const QString& field);
    // Declared widths and visibility onto the header.
    void showColumns(const std::vector<GridColumn>& columns);
    std::vector<int> widths_;
    std::vector<char> formHidden_;    // hidden by the form, per column
    std::vector<char> fit_;           // per column: 1 sized to its values, 2 given width grown to fit them
    std::vector<char> operatorHidden_;  // for those: the operator's own choice underneath
};

// One line under a table with each column's summary, aligned to the columns;
// sums of number columns to the right. The grid that owns it repaints it when
// its rows change.
class TGridFooter : public QWidget {
public:
    using Columns = std::function<const std::vector<GridColumn>&()>;
    using Text = std::function<QString(int column)>;
    TGridFooter(QTableView* table, Columns columns, Text text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTableView* table_;
    Columns columns_;
    Text text_;
};

// What the list, query and document forms need of a grid, flat or tree. The
// grid shows a fully fetched row set; rows are addressed by their position in
// that row set ("source row"), whatever the sort order on screen.
class TGridBase : public TGridView {
    Q_OBJECT
public:
    TGridBase(const QString& viewName, QWidget* parent) : TGridView(viewName, parent) {}

    virtual void setColumns(std::vector<GridColumn> columns) = 0;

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

signals:
    void rowActivated(int sourceRow);    // double click
    void charTyped(const QString& text); // a character key in the grid
    void currentRowChanged(int sourceRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setOpen(bool open) { open_ = open; }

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

    // Marks of a tickable column (GridColumn::tick), by source row.
    bool isTicked(int sourceRow, const QString& field) const;
    void setTicked(int sourceRow, const QString& field, bool on);
    void tickAll(const QString& field, bool on);
    std::vector<int> tickedRows(const QString& field) const;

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
