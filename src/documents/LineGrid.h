#pragma once
// The line grid of the document entry form: the document's lines in the kind's
// columns, edited in place. Cell editors open as the cursor reaches a cell,
// Enter walks the columns the cursor stops on and, past the last one, the next
// line (a new one after the last line while entering), the goods cell looks
// typed codes up and its button (Ctrl+Enter) opens the goods picker, and the
// footer shows the line count and the sums.
#include "documents/DocumentKind.h"
#include "frameworks/Grid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QMenu;
class QAction;

namespace lnjxc::documents {

class DocumentModel;
class TLineGrid;

// The lines of the document as a table, one column per declared line column.
class TLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TLinesModel(DocumentModel& doc, QObject* parent = nullptr);

    DocumentModel& doc() const { return doc_; }
    const std::vector<GridColumn>& gridColumns() const { return grid_; }
    const LineColumn& column(int c) const { return cols_[size_t(c)]; }
    LineField field(int c) const { return fields_[size_t(c)]; }
    int columnOf(LineField f) const;
    // A value as its cell shows it: numbers in the column's format, but never
    // hiding a decimal the value holds; nothing in the number cells of a line
    // without goods.
    QString cellText(int row, int c) const;
    QString footerText(int c) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void footerChanged();

private:
    DocumentModel& doc_;
    std::vector<LineColumn> cols_;
    std::vector<GridColumn> grid_;
    std::vector<LineField> fields_;
};

// The cell editors of the line columns.
class TLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TLineDelegate(TLineGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor open on the cursor's cell, if any.
    QWidget* activeEditor() const { return active_; }
    QModelIndex activeIndex() const { return activeIndex_; }
    // Writes the open editor's value and closes it; a typed goods code is looked up.
    void commitActive();
    // Closes the open editor without writing it.
    void dropActive();

private:
    bool isGoodsEditor(const QWidget* editor) const;
    TLineGrid* grid_;
    mutable QPointer<QWidget> active_;
    mutable QPersistentModelIndex activeIndex_;
};

class TLineTable : public QTableView {
    Q_OBJECT
public:
    explicit TLineTable(TLineGrid* grid);
    // The focus goes on to the control after the grid.
    void leave() { focusNextPrevChild(true); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TLineGrid* grid_;
};

class TLineGrid : public TGridView {
    Q_OBJECT
public:
    TLineGrid(DocumentModel& doc, QWidget* parent, const QString& viewName = QStringLiteral("gd_list"));
    ~TLineGrid() override;

    DocumentModel& doc() const { return model_->doc(); }
    TLinesModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    TLineDelegate* delegate() const { return delegate_; }
    const std::vector<GridColumn>& columns() const override { return model_->gridColumns(); }
    QAbstractItemView* itemView() const override;
    QHeaderView* header() const override;
    QString footerText(int column) const { return model_->footerText(column); }

    // The popup menu of the lines (PM_PJ: N3 "增加行", N4 "删除行").
    QMenu* PM_PJ = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    void N3Click();
    void N4Click();

    // Shows the columns kept for entry mode (the current stock) while entering.
    void showEntryColumns(bool entering);
    // Enter: the next column the cursor stops on; past the last, the next line
    // (entering: a new line after the last one).
    void moveNext();
    // Puts the cursor on a line at the first shown column the cursor stops on,
    // from `field` onwards.
    void focusField(int row, LineField field);
    // The cursor's line.
    int currentRow() const;
    // Tab: the focus leaves the grid for the next control.
    void leave();
    // Writes or drops the open cell editor (saving, cancelling).
    void commitEditor() { delegate_->commitActive(); }
    void dropEditor() { delegate_->dropActive(); }

    // Typed goods code and the goods button, handed to the form (they need the picker).
    void codeEntered(int row, const QString& text) { emit codeTyped(row, text); }
    void pickerRequested(int row) { emit goodsPickRequested(row); }

signals:
    void codeTyped(int row, const QString& text);
    void goodsPickRequested(int row);
    void entered();
    void left();

private:
    bool stopsAt(int column) const;
    int firstStop() const;
    void setCurrent(int row, int column);
    void onFocusChanged(QWidget* old, QWidget* now);
    TLinesModel* model_;
    TLineTable* table_;
    TLineDelegate* delegate_;
    TGridFooter* footer_;
};

}  // namespace lnjxc::documents
