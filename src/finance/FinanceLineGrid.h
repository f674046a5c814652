#pragma once
// The line grid of the finance documents: the lines in declared columns,
// edited in place where a column takes entries (amounts exact to four places,
// texts, fixed lists), Enter walking the editable cells and, for documents
// whose lines come and go, on to a new line after the last one; the popup
// menu "增加行" / "删除行"; the footer with the line count and the sums.
#include "data/Decimal.h"
#include "documents/DocumentKind.h"
#include "documents/EditingLineGrid.h"

#include <QAbstractTableModel>

namespace lnjxc::finance {

// A finance line grid's columns are the documents' line columns: the cursor
// stops on the ones that take entries.
using documents::LineColumn;

// The lines of a finance document as a table. A document's lines model says
// what its lines hold and whether they come and go.
class TFinanceLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TFinanceLinesModel(std::vector<LineColumn> columns, QObject* parent);

    const std::vector<LineColumn>& declared() const { return columns_; }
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
    std::vector<LineColumn> columns_;
    std::vector<GridColumn> grid_;
};

class TFinanceLineGrid;

class TFinanceCellDelegate : public documents::TEditingDelegate {
    Q_OBJECT
public:
    explicit TFinanceCellDelegate(TFinanceLineGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TFinanceLineGrid* lines_;
};

class TFinanceLineGrid : public documents::TEditingLineGrid {
    Q_OBJECT
public:
    TFinanceLineGrid(TFinanceLinesModel* model, QWidget* parent, const QString& viewName = QStringLiteral("gd_list"));

    TFinanceLinesModel* model() const { return model_; }
    const std::vector<GridColumn>& columns() const override { return model_->gridColumns(); }
    QString footerText(int column) const { return model_->footerText(column); }

    void N3Click() override;
    // The cursor to a line, on its first editable cell.
    void focusLine(int row);

    bool entering() const override { return model_->entering(); }
    bool linesComeAndGo() const override { return model_->linesComeAndGo(); }
    int addLine() override;
    void keyboardEntry() override;

protected:
    // The cursor stops on the editable cells.
    bool stopsOn(int column) const override;
    void deleteLine(int row) override { model_->deleteLine(row); }
    void leaveLines() override { model_->leaveLines(); }

private:
    TFinanceLinesModel* model_;
};

}  // namespace lnjxc::finance
