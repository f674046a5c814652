#pragma once
// The grid of lines edited in place, shared by the trade and the finance
// documents: a cell editor opens as the cursor reaches a cell the cursor stops
// on, Enter writes it and walks on (past the last stop, the next line; past the
// last line while entering, a new one), Tab writes it and leaves the grid,
// Down past the last line while entering adds one, the popup menu of lines
// (PM_PJ: N3 "增加行", N4 "删除行") and the footer. What the columns and lines
// are is the derived grid's business, told through the hooks below.
#include "documents/DocumentKind.h"
#include "frameworks/Grid.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QMenu;
class QAction;
class QKeyEvent;

namespace lnjxc::documents {

class TEditingLineGrid;

// The cell editors: the one open on the cursor's cell, written or dropped on
// the grid's keys.
class TEditingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TEditingDelegate(TEditingLineGrid* grid);

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // The editor open on the cursor's cell, if any.
    QWidget* activeEditor() const { return active_; }
    QModelIndex activeIndex() const { return activeIndex_; }
    // Writes the open editor's value and closes it.
    virtual void commitActive();
    // Closes the open editor without writing it.
    void dropActive();

protected:
    // The editor of a plain cell (a number, a text, a fixed list); nullptr for other kinds.
    QWidget* plainEditor(QWidget* parent, CellEditor kind, const QStringList& items, int maxLength) const;
    // The editor now open on `index`, named after its column's field.
    QWidget* opened(QWidget* editor, const QModelIndex& index, const QString& field) const;
    // Writes a plain editor's text when it differs from the cell's.
    static void writePlain(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index);
    // An editor's own keys before Enter and Tab (the goods cell); true: handled.
    virtual bool editorKey(QWidget*, QKeyEvent*) { return false; }

    TEditingLineGrid* grid_;
    mutable QPointer<QWidget> active_;
    mutable QPersistentModelIndex activeIndex_;
};

class TEditingTable : public QTableView {
    Q_OBJECT
public:
    explicit TEditingTable(TEditingLineGrid* grid);
    // The focus goes on to the control after the grid.
    void leave() { focusNextPrevChild(true); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TEditingLineGrid* grid_;
};

class TEditingLineGrid : public TGridView {
    Q_OBJECT
public:
    TEditingLineGrid(const QString& viewName, QWidget* parent);
    ~TEditingLineGrid() override;

    QTableView* table() const { return table_; }
    QAbstractItemView* itemView() const override;
    QHeaderView* header() const override;

    // The popup menu of the lines (PM_PJ: N3 "增加行", N4 "删除行"), where lines come and go.
    QMenu* PM_PJ = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    virtual void N3Click() = 0;
    void N4Click();

    // Shows the columns kept for entry mode while entering.
    void showEntryColumns(bool entering);
    // Enter: the next column the cursor stops on; past the last, the next line
    // (entering: a new line after the last one).
    void moveNext();
    // The cursor's cell opens its editor again while a document is entered.
    void reopenEditor();
    // The cursor's line.
    int currentRow() const;
    // Tab: the focus leaves the grid for the next control.
    void leave();
    // An empty grid while a document is entered: adds the first line and puts
    // the cursor in it (a kind may refuse, with its notice). False when the
    // grid is not empty or lines are not added here.
    bool startFirstLine();
    // Writes or drops the open cell editor (saving, cancelling).
    void commitEditor() { delegate_->commitActive(); }
    void dropEditor() { delegate_->dropActive(); }

    // ---- what the derived grid says
    // A document is being entered.
    virtual bool entering() const = 0;
    // Lines that come and go (added past the last, removed from the menu).
    virtual bool linesComeAndGo() const { return true; }
    // Adds a line after the last one; its row, or -1 when none was added.
    virtual int addLine() = 0;
    // Ctrl+Enter on the cursor's cell; true: handled.
    virtual bool ctrlEnter(const QModelIndex&) { return false; }
    // The grid was reached by the keyboard (Tab, Backtab).
    virtual void keyboardEntry() = 0;

signals:
    void entered();
    void left();

protected:
    // Sets the table up on the lines, their cursor and cell editors, with the footer's texts.
    void setUp(QAbstractItemModel* model, QItemSelectionModel* cursor, TEditingDelegate* delegate,
               const std::vector<GridColumn>& columns, std::function<QString(int)> footerText);
    void addLineMenu();
    // A column the cursor stops on when shown.
    virtual bool stopsOn(int column) const = 0;
    // A column shown only while entering.
    virtual bool entryOnly(int) const { return false; }
    virtual void deleteLine(int row) = 0;
    // The cursor left the grid for another control of the window.
    virtual void leaveLines() = 0;

    bool stopsAt(int column) const;
    int firstStop() const;
    void setCurrent(int row, int column);

    TEditingTable* table_;
    TEditingDelegate* delegate_ = nullptr;
    TGridFooter* footer_ = nullptr;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
};

}  // namespace lnjxc::documents
