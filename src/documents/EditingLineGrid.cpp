#include "documents/EditingLineGrid.h"

#include "frameworks/DecimalInput.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace lnjxc::documents {

namespace {
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
bool plainEnter(const QKeyEvent* e) { return isEnter(e) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)); }
}  // namespace

// ---------------------------------------------------------------- cell editors

TEditingDelegate::TEditingDelegate(TEditingLineGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* TEditingDelegate::plainEditor(QWidget* parent, CellEditor kind, const QStringList& items, int maxLength) const {
    switch (kind) {
    case CellEditor::Choice: {
        auto* box = new QComboBox(parent);
        box->addItems(items);
        return box;
    }
    case CellEditor::Number: {
        auto* e = new QLineEdit(parent);
        makeDecimalInput(e);
        return e;
    }
    case CellEditor::Text: {
        auto* e = new QLineEdit(parent);
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    }
    case CellEditor::None:
    case CellEditor::Goods: break;
    }
    return nullptr;
}

QWidget* TEditingDelegate::opened(QWidget* editor, const QModelIndex& index, const QString& field) const {
    if (!editor) return nullptr;
    editor->setObjectName(QStringLiteral("edt_") + field);
    active_ = editor;
    activeIndex_ = index;
    return editor;
}

void TEditingDelegate::writePlain(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
    const auto* box = qobject_cast<QComboBox*>(editor);
    const QString text = box ? box->currentText() : static_cast<QLineEdit*>(editor)->text();
    if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
}

void TEditingDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == active_) active_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TEditingDelegate::commitActive() {
    if (QWidget* editor = active_) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        active_ = nullptr;
    }
}

void TEditingDelegate::dropActive() {
    if (QWidget* editor = active_) {
        active_ = nullptr;
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

bool TEditingDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab && ke->modifiers() == Qt::NoModifier) {
            // Tab writes the cell and leaves the grid for the next control.
            if (editor == active_) commitActive();
            grid_->leave();
            return true;
        }
        if (editorKey(editor, ke)) return true;
        if (plainEnter(ke)) {
            // Enter writes the cell and walks on.
            if (editor == active_) commitActive();
            grid_->moveNext();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------- view

TEditingTable::TEditingTable(TEditingLineGrid* grid) : QTableView(grid), grid_(grid) {}

void TEditingTable::keyPressEvent(QKeyEvent* e) {
    // An empty grid while entering: Down, Enter and Ctrl+Enter start the first
    // line (Ctrl+Enter then opens its goods picker).
    if ((e->key() == Qt::Key_Down || isEnter(e)) && !(e->modifiers() & Qt::AltModifier) && grid_->startFirstLine()) {
        if (isEnter(e) && (e->modifiers() & Qt::ControlModifier)) grid_->ctrlEnter(currentIndex());
        e->accept();
        return;
    }
    if (isEnter(e) && (e->modifiers() & Qt::ControlModifier) && grid_->ctrlEnter(currentIndex())) {
        e->accept();
        return;
    }
    if (plainEnter(e)) {
        grid_->moveNext();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

QModelIndex TEditingTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    // Moving down from the last line while entering appends a new one (where lines come and go).
    if (action == MoveDown && grid_->entering() && grid_->linesComeAndGo() && cur.isValid() && cur.row() == model()->rowCount() - 1) {
        const int row = grid_->addLine();
        return row >= 0 ? model()->index(row, cur.column()) : cur;
    }
    return QTableView::moveCursor(action, modifiers);
}

void TEditingTable::mousePressEvent(QMouseEvent* e) {
    // A click into an empty grid while entering starts the first line.
    if (e->button() == Qt::LeftButton && grid_->startFirstLine()) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void TEditingTable::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) grid_->keyboardEntry();
    // Back from another window (a picker) with the cursor on an editable cell: its editor opens again.
    else if (e->reason() == Qt::ActiveWindowFocusReason) grid_->reopenEditor();
}

void TEditingTable::contextMenuEvent(QContextMenuEvent* e) {
    // The line menu offers its items only while a document is entered.
    if (!grid_->PM_PJ || !grid_->entering()) return;
    grid_->PM_PJ->exec(e->globalPos());
    // Whatever the menu did (a line added, one deleted, nothing), the keyboard
    // comes back to the form once the menu is gone, into the cursor's cell:
    // its editor, not the grid around it.
    if (!isVisible()) return;
    window()->activateWindow();
    grid_->reopenEditor();
}

// ---------------------------------------------------------------- grid

TEditingLineGrid::TEditingLineGrid(const QString& viewName, QWidget* parent) : TGridView(viewName, parent) {
    table_ = new TEditingTable(this);
    table_->setObjectName(QStringLiteral("cxGrid1"));
    connect(qApp, &QApplication::focusChanged, this, &TEditingLineGrid::onFocusChanged);
}

TEditingLineGrid::~TEditingLineGrid() {
    // Focus moves while the grid goes away are no longer its business.
    disconnect(qApp, nullptr, this, nullptr);
}

void TEditingLineGrid::setUp(QAbstractItemModel* model, QItemSelectionModel* cursor, TEditingDelegate* delegate,
                             const std::vector<GridColumn>& columns, std::function<QString(int)> footerText) {
    table_->setModel(model);
    table_->setSelectionModel(cursor);
    delegate_ = delegate;
    table_->setItemDelegate(delegate_);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    table_->setSortingEnabled(false);
    table_->setTabKeyNavigation(false);
    footer_ = placeTable(table_, std::move(footerText));
    programmatic_ = true;
    showColumns(columns);
    programmatic_ = false;
}

void TEditingLineGrid::addLineMenu() {
    PM_PJ = new QMenu(this);
    PM_PJ->setObjectName(QStringLiteral("PM_PJ"));
    N3 = PM_PJ->addAction(QStringLiteral("增加行"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = PM_PJ->addAction(QStringLiteral("删除行"));
    N4->setObjectName(QStringLiteral("N4"));
    connect(N3, &QAction::triggered, this, &TEditingLineGrid::N3Click);
    connect(N4, &QAction::triggered, this, &TEditingLineGrid::N4Click);
}

QAbstractItemView* TEditingLineGrid::itemView() const { return table_; }
QHeaderView* TEditingLineGrid::header() const { return table_->horizontalHeader(); }

void TEditingLineGrid::showEntryColumns(bool entering) {
    programmatic_ = true;
    for (int c = 0; c < table_->model()->columnCount(); ++c)
        if (entryOnly(c)) table_->setColumnHidden(c, !entering);
    programmatic_ = false;
    footer_->update();
}

bool TEditingLineGrid::stopsAt(int column) const { return !table_->isColumnHidden(column) && stopsOn(column); }

int TEditingLineGrid::firstStop() const {
    QHeaderView* h = header();
    for (int v = 0; v < h->count(); ++v)
        if (stopsAt(h->logicalIndex(v))) return h->logicalIndex(v);
    return 0;
}

int TEditingLineGrid::currentRow() const { return table_->currentIndex().isValid() ? table_->currentIndex().row() : -1; }

void TEditingLineGrid::setCurrent(int row, int column) {
    QAbstractItemModel* m = table_->model();
    if (row < 0 || row >= m->rowCount()) return;
    const QModelIndex index = m->index(row, column);
    table_->setCurrentIndex(index);
    table_->setFocus(Qt::OtherFocusReason);
    if (table_->currentIndex() != index || !(m->flags(index) & Qt::ItemIsEditable)) return;
    // The cell's editor is open whenever the cursor is on an editable cell
    // (also when the cursor was already there), and it has the keyboard: an
    // editor the cursor's move opened lost it to the grid just above.
    if (QWidget* editor = delegate_->activeEditor(); editor && delegate_->activeIndex() == index)
        editor->setFocus(Qt::OtherFocusReason);
    else
        table_->edit(index);
}

void TEditingLineGrid::reopenEditor() {
    const QModelIndex cur = table_->currentIndex();
    if (!entering() || !cur.isValid()) return;
    if (QWidget* editor = delegate_->activeEditor(); editor && delegate_->activeIndex() == cur) editor->setFocus(Qt::OtherFocusReason);
    else if (!delegate_->activeEditor()) setCurrent(cur.row(), cur.column());
}

void TEditingLineGrid::moveNext() {
    const QModelIndex cur = table_->currentIndex();
    // Where no line is added by hand, Enter after the last line (or in an
    // empty grid) goes on to the next control.
    if (!cur.isValid()) {
        if (entering() && !linesComeAndGo()) leave();
        return;
    }
    QHeaderView* h = header();
    for (int v = h->visualIndex(cur.column()) + 1; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (stopsAt(c)) return setCurrent(cur.row(), c);
    }
    // Past the last cell: the next line, or a new one after the last while entering.
    if (!entering()) return;
    if (cur.row() + 1 < table_->model()->rowCount()) return setCurrent(cur.row() + 1, firstStop());
    if (!linesComeAndGo()) return leave();
    if (const int row = addLine(); row >= 0) setCurrent(row, firstStop());
}

void TEditingLineGrid::leave() { table_->leave(); }

bool TEditingLineGrid::startFirstLine() {
    if (!entering() || !linesComeAndGo() || table_->model()->rowCount() > 0) return false;
    const int row = addLine();
    if (row >= 0) setCurrent(row, firstStop());
    return true;  // also when refused: the refusal has been shown
}

void TEditingLineGrid::N4Click() {
    dropEditor();
    if (const int row = currentRow(); row >= 0) deleteLine(row);
}

void TEditingLineGrid::onFocusChanged(QWidget* old, QWidget* now) {
    const bool wasInside = old && (old == table_ || table_->isAncestorOf(old));
    const bool isInside = now && (now == table_ || table_->isAncestorOf(now));
    if (wasInside == isInside) return;
    // Only moves within this window count: a picker or a message box leaves the grid as it is.
    if (isInside) {
        emit entered();
    } else if (now && now->window() == window()) {
        leaveLines();
        emit left();
    }
}

}  // namespace lnjxc::documents
