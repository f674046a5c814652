#pragma once
// The line grid of the finance documents: the lines in declared columns,
// edited in place where a column takes entries (amounts exact to four places,
// texts, fixed lists), Enter walking the editable cells and, for documents
// whose lines come and go, on to a new line after the last one; the popup
// menu "增加行" / "删除行"; the footer with the line count and the sums.
#include "data/Decimal.h"
#include "documents/DocumentKind.h"
#include "frameworks/Grid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QMenu;
class QAction;

namespace lnjxc::finance {

// One column of a finance line grid.
struct FinanceColumn {
    GridColumn grid;  // field, caption, width, format, footer summary
    documents::CellEditor editor = documents::CellEditor::None;  // None, Number, Text or Choice
    QStringList items;  // Choice
    int maxLength = 0;  // Text
};

// The lines of a finance document as a table. A document's lines model says
// what its lines hold and whether they come and go.
class TFinanceLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TFinanceLinesModel(std::vector<FinanceColumn> columns, QObject* parent);

    const std::vector<FinanceColumn>& declared() const { return columns_; }
    const std::vector<GridColumn>& gridColumns() const { return grid_; }
    void setItems(int column, const QStringList& items) { columns_[size_t(column)].items = items; }

    // ---- what a document's lines say
    virtual bool entering() const = 0;
    virtual int lineCount() const = 0;
    // A cell's value: Decimal for number columns.
    virtual QVariant value(int row, int column) const = 0;
    virtual bool setValue(int row, int column, const QVariant& value) = 0;
    // Lines that come and go (other income and expense); the default: they stay.
    virtual bool linesComeAndGo() const { return false; }
    virtual bool appendLine() { return false; }
    virtual bool deleteLine(int) { return false; }
    // The cursor goes to another line; false keeps it where it is (a refusal was shown).
    virtual bool moveToLine(int) { return true; }
    // The cursor left the grid.
    virtual void leaveLines() {}

    QString cellText(int row, int column) const;
    QString footerText(int column) const;
    // The lines were replaced, or one changed.
    void linesReset();
    void lineChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void footerChanged();
    // Where the cursor goes (after lines came or went, after a refused move).
    void focusLine(int row);

private:
    bool isNumber(int column) const { return columns_[size_t(column)].editor == documents::CellEditor::Number || columns_[size_t(column)].grid.kind == ColumnKind::Number; }
    std::vector<FinanceColumn> columns_;
    std::vector<GridColumn> grid_;
};

class TFinanceLineGrid;

class TFinanceCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TFinanceCellDelegate(TFinanceLineGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

    void commitActive();
    void dropActive();

private:
    TFinanceLineGrid* grid_;
    mutable QPointer<QWidget> active_;
};

class TFinanceLineGrid : public TGridView {
    Q_OBJECT
public:
    TFinanceLineGrid(TFinanceLinesModel* model, QWidget* parent, const QString& viewName = QStringLiteral("gd_list"));
    ~TFinanceLineGrid() override;

    TFinanceLinesModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    const std::vector<GridColumn>& columns() const override { return model_->gridColumns(); }
    QAbstractItemView* itemView() const override { return table_; }
    QHeaderView* header() const override;
    QString footerText(int column) const { return model_->footerText(column); }

    // The popup menu of lines that come and go (PM_PJ: N3 "增加行", N4 "删除行").
    QMenu* PM_PJ = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    void N3Click();
    void N4Click();

    // Enter: the next editable cell; past the last, the next line (a new one
    // after the last while entering, for lines that come and go).
    void moveNext();
    // The cursor to a line, on its first editable cell.
    void focusLine(int row);
    int currentRow() const;
    void commitEditor() { delegate_->commitActive(); }
    void dropEditor() { delegate_->dropActive(); }
    // Tab: the focus leaves the grid for the next control.
    void leave();

signals:
    void entered();
    void left();

private:
    bool editable(int column) const;
    int firstEditable() const;
    void setCurrent(int row, int column);
    void onFocusChanged(QWidget* old, QWidget* now);
    TFinanceLinesModel* model_;
    QTableView* table_;
    TFinanceCellDelegate* delegate_;
    TGridFooter* footer_;
};

}  // namespace lnjxc::finance
