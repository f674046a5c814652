#include "frameworks/Tfm_BaseForm.h"

#include "frameworks/Notifier.h"
#include "frameworks/WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

namespace lnjxc {

namespace {

QSet<QWidget*>& excludedWindows() {
    static QSet<QWidget*> set;
    return set;
}

// Controls that take Enter as "next cell" (grids, multi-line editors).
bool takesTab(QWidget* w) {
    return qobject_cast<QTableView*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// Controls where the arrow keys keep their own meaning.
bool keepsArrows(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p)) return true;
        if (p->isWindow()) break;
    }
    return false;
}

// Moves the focus to the next (or previous) control of the window in tab order
// that takes the focus by Tab.
void moveFocus(QWidget* from, bool next) {
    QWidget* win = from->window();
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return;
        if (w->window() == win && w->isVisibleTo(win) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Push and tool buttons take Enter as a press.
bool pressesOnEnter(QWidget* w) { return qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w); }

bool isBaseForm(QWidget* win) { return win && (qobject_cast<Tfm_BaseForm*>(win) != nullptr || win->property("lnjxcBaseForm").toBool()); }

bool inBaseForm(QWidget* w) {
    QWidget* win = w ? w->window() : nullptr;
    if (!win || excludedWindows().contains(win)) return false;
    return isBaseForm(win);
}

}  // namespace

void KeyNavigator::install() {
    static KeyNavigator* nav = nullptr;
    if (nav || !qApp) return;
    nav = new KeyNavigator;
    nav->setParent(qApp);
    qApp->installEventFilter(nav);
}

void KeyNavigator::exclude(QWidget* window, bool excluded) {
    if (!window) return;
    if (excluded) {
        excludedWindows().insert(window);
        QObject::connect(window, &QObject::destroyed, [window] { excludedWindows().remove(window); });
    } else {
        excludedWindows().remove(window);
    }
}

bool KeyNavigator::navigate(QWidget* focus, int key) {
    if (!focus) return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A picker's list takes Enter itself: it chooses the focused row.
        if (focus->property(KeyNavigator::enterPicksProperty()).toBool()) return false;
        // An editor inside a grid cell belongs to the grid.
        QWidget* grid = focus;
        while (grid && !takesTab(grid) && !grid->isWindow()) grid = grid->parentWidget();
        if (grid && takesTab(grid) && qobject_cast<QAbstractItemView*>(grid)) {
            auto* view = static_cast<QAbstractItemView*>(grid);
            const QModelIndex cur = view->currentIndex();
            if (cur.isValid() && view->model()) {
                int row = cur.row(), col = cur.column() + 1;
                const int cols = view->model()->columnCount(cur.parent());
                auto* table = qobject_cast<QTableView*>(view);
                while (col < cols && table && table->isColumnHidden(col)) ++col;
                if (col >= cols) {
                    col = 0;
                    while (col < cols && table && table->isColumnHidden(col)) ++col;
                    ++row;
                }
                if (row < view->model()->rowCount(cur.parent())) {
                    view->setCurrentIndex(view->model()->index(row, col, cur.parent()));
                    return true;
                }
            }
            // Past the last cell, or in an empty grid, Enter goes on to the next control.
            moveFocus(view, true);
            return true;
        }
        if (grid && takesTab(grid)) return false;  // multi-line editors keep Enter
        if (pressesOnEnter(focus)) {
            // Enter on a button presses it; check boxes and radio buttons move on.
            static_cast<QAbstractButton*>(focus)->click();
            return true;
        }
        moveFocus(focus, true);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (keepsArrows(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return false;
        moveFocus(focus, key == Qt::Key_Down);
        return true;
    default:
        return false;
    }
}

bool KeyNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = ke->key();
    // Tab leaves a date or time box as it leaves every other box (the parts of
    // a date are reached with the arrow keys); an empty date box would
    // otherwise keep the cursor for ever. Also in windows that keep Enter.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && qobject_cast<QDateTimeEdit*>(w) && isBaseForm(w->window())) {
        moveFocus(w, key == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (!inBaseForm(w)) return false;
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    // The form handles the key first, then the control it was meant for still
    // receives it (e.g. Enter in the password box also logs in). A button
    // pressed by Enter has had its key.
    const bool pressed = (key == Qt::Key_Return || key == Qt::Key_Enter) && pressesOnEnter(w) && w->isEnabled();
    navigate(w, key);
    return pressed;
}

Tfm_BaseForm::Tfm_BaseForm(AppContext& ctx, QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f), ctx_(ctx) {
    setProperty("lnjxcBaseForm", true);
}

void Tfm_BaseForm::info(const QString& text) { ctx_.notifier.showInfo(this, text); }

bool Tfm_BaseForm::confirm(const QString& text, bool withIcon) { return ctx_.notifier.askYesNo(this, text, withIcon); }

void Tfm_BaseForm::FormShow() { applyStyling(this); }

QPushButton* Tfm_BaseForm::pushButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QHBoxLayout* Tfm_BaseForm::buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

void Tfm_BaseForm::noDefaultButtons(QWidget* root) {
    if (!root) return;
    // Enter moves between controls; it must never trigger a default button.
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void Tfm_BaseForm::showFromStart(QWidget* root) {
    if (!root) return;
    // An editor given a long value shows its beginning; the cursor goes to the
    // start whenever the program sets a value while the operator is elsewhere.
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (e->property("lnjxcFromStart").toBool()) continue;
        e->setProperty("lnjxcFromStart", true);
        e->setCursorPosition(0);
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            if (!e->hasFocus()) e->setCursorPosition(0);
        });
    }
}

void Tfm_BaseForm::applyStyling(QWidget* root) {
    if (!root) return;
    noDefaultButtons(root);
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (h->orientation() == Qt::Horizontal) h->setDefaultAlignment(Qt::AlignCenter);
        } else if (auto* t = qobject_cast<QTableView*>(w)) {
            t->verticalHeader()->setMinimumWidth(25);
        }
    }
}

void Tfm_BaseForm::showEvent(QShowEvent* e) {
    // Wholly on the screen, before the form puts the cursor anywhere.
    WindowPlacement::fitToScreen(this);
    // Keyboard behaviour holds for every form, also those that skip the styling.
    noDefaultButtons(this);
    FormShow();
    showFromStart(this);
    QDialog::showEvent(e);
}

void Tfm_BaseForm::keyPressEvent(QKeyEvent* e) {
    // Esc closes the form through its close handling, which may keep it open
    // (a document with unsaved edits); it never bypasses it.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace lnjxc
