#pragma once
// Forms under test: dialogs and lists shown without a modal loop, a picker
// window that answers by script, and the operator at the keyboard.
#include "frameworks/EditBase.h"
#include "frameworks/Grid.h"
#include "frameworks/ListBase.h"
#include "frameworks/Refer.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lnjxc::test {

// An edit dialog shown without its modal loop; it outlives its closing so its
// result can be read. Further arguments go to the dialog's constructor.
template <class Dialog, class... Args>
std::unique_ptr<Dialog> showDialog(AppContext& ctx, TOpenMode mode, TRecordId id, Args&&... args) {
    auto d = std::make_unique<Dialog>(ctx, std::forward<Args>(args)...);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->OpenMode = mode;
    d->RecordID = id;
    d->show();
    return d;
}

// A list shown under an instance name ("fm_Xchild" a window, "fm_X" a picker).
template <class Form>
std::unique_ptr<Form> showList(AppContext& ctx, const QString& instance, TSelectMode mode = TSelectMode::List) {
    auto f = std::make_unique<Form>(ctx);
    f->setObjectName(instance);
    f->SelectMode = mode;
    f->resize(1100, 560);
    f->show();
    return f;
}

// Stands in for the picker window: records what it was opened with and
// answers with a scripted result and row.
class ScriptedPicker : public PickerOpener {
public:
    ScriptedPicker() { install(this); }
    ~ScriptedPicker() override { install(nullptr); }
    Outcome open(AppContext&, const CatalogueInfo& cat, const PickFilter& filter, QWidget* owner) override {
        opened << cat.formName;
        owners.push_back(owner);
        filters.push_back(filter);
        Outcome o;
        o.result = result;
        o.current = row;
        return o;
    }
    QStringList opened;
    std::vector<PickFilter> filters;
    std::vector<QWidget*> owners;  // the window each picker would belong to
    TModalResult result = TModalResult::Cancel;
    std::optional<Row> row;
};

// A right-click at `at` in a view's viewport, then a click on `item` in the
// menu that opens; false when no menu opened.
inline bool chooseFromContextMenu(QAbstractItemView* view, const QPoint& at, QAction* item) {
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    QWidget* viewport = view->viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menuEvent);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    QApplication::processEvents();
    return chosen;
}

// Saves a picture of the window to look at, when LNJXC_SCREENSHOTS names a folder.
inline void snapshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QApplication::processEvents();  // pending layouts, as the event loop would run them
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Plays the operator in the next modal dialog of class Dialog: once it is
// shown, `step` runs on it; a dialog the step leaves open is then closed.
template <class Dialog>
class ModalScript {
public:
    explicit ModalScript(std::function<void(Dialog&)> step) : step_(std::move(step)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d) return;
            timer_.stop();
            ran = true;
            step_(*d);
            if (d->isVisible()) d->close();
        });
        timer_.start();
    }
    bool ran = false;

private:
    std::function<void(Dialog&)> step_;
    QTimer timer_;
};

// The operator at the next modal window of class Dialog, with the keyboard:
// once it is shown and has become the active window, records whether it
// belongs to `owner` and stands in front of it, then runs `keys` on it. A
// window the keys leave open is closed.
template <class Dialog>
class KeyboardAt {
public:
    KeyboardAt(QWidget* owner, std::function<void(Dialog&)> keys) : keys_(std::move(keys)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, owner] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d) return;
            // The window system's turn to activate the new window.
            if (QApplication::activeWindow() != d && ++ticks_ < 200) return;
            timer_.stop();
            ran = true;
            active = QApplication::activeWindow() == d;
            owned = owner && d->parentWidget() == owner->window();
            inFront = owner && d->windowHandle() && d->windowHandle()->transientParent() == owner->window()->windowHandle();
            focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            keys_(*d);
            if (d->isVisible()) d->close();
        });
        timer_.start();
    }
    bool ran = false, owned = false, inFront = false, active = false;
    QString focus;  // the control that had the cursor when the window came up

private:
    std::function<void(Dialog&)> keys_;
    QTimer timer_;
    int ticks_ = 0;
};

// The operator at the keyboard: keys go where the cursor is, after the events
// before them (a window closed, another activated) have had their turn.
namespace keyboard {

inline QWidget* focused() { return QApplication::focusWidget(); }

inline QString focusName() {
    QApplication::processEvents();
    return focused() ? focused()->objectName() : QString();
}

inline void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QApplication::processEvents();
    if (!focused()) {
        ADD_FAILURE() << "no control has the cursor";
        return;
    }
    QTest::keyClick(focused(), k, m);
}

// Letters from the keys; Chinese text from the input method as a committed string.
inline void keys(const QString& text) {
    QApplication::processEvents();
    if (!focused()) {
        ADD_FAILURE() << "no control has the cursor";
        return;
    }
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) return QTest::keyClicks(focused(), text);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(focused(), &commit);
}

// Presses `k` until the cursor stands in `name` (and `also` holds); false,
// with the reason, when it never gets there or lands on a disabled control.
inline bool walkTo(Qt::Key k, const QString& name, int steps, const std::function<bool()>& also = {}) {
    const auto there = [&] { return focusName() == name && (!also || also()); };
    for (int i = 0; i < steps && !there(); ++i) {
        key(k);
        if (!focused() || !focused()->isEnabled() || !focused()->isVisible()) {
            ADD_FAILURE() << "the cursor landed on " << focusName().toStdString() << " on its way to " << name.toStdString();
            return false;
        }
    }
    if (!there()) ADD_FAILURE() << "the cursor stays at " << focusName().toStdString() << " on its way to " << name.toStdString();
    return there();
}
// The editors of a form's header as they stand, row by row and left to
// right, from `from` on (from the first when none): where Tab should take
// the operator.
inline QStringList editorsAsTheyStand(QWidget* header, QWidget* from = nullptr) {
    std::vector<QWidget*> standing;
    for (QWidget* w : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QLabel*>(w)) standing.push_back(w);
    std::sort(standing.begin(), standing.end(), [](QWidget* a, QWidget* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    QStringList out;
    bool reached = false;
    for (QWidget* w : standing) {
        reached = reached || !from || w == from;
        if (reached) out << w->objectName();
    }
    return out;
}

// Where Tab takes the operator from `from` (the header's first editor when
// none) until the cursor leaves the header.
inline QStringList tabbedThrough(QWidget* header, QWidget* from = nullptr) {
    if (!from) from = header->findChild<QWidget*>(editorsAsTheyStand(header).value(0), Qt::FindDirectChildrenOnly);
    if (!from) return {};
    QApplication::setActiveWindow(header->window());
    from->setFocus(Qt::OtherFocusReason);
    QStringList out{focusName()};
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Tab);
        if (!header->isAncestorOf(focused())) break;
        out << focusName();
    }
    return out;
}

inline bool enterTo(const QString& name, int steps = 60, const std::function<bool()>& also = {}) { return walkTo(Qt::Key_Return, name, steps, also); }
inline bool tabTo(const QString& name, int steps = 60) { return walkTo(Qt::Key_Tab, name, steps); }

// In a list picker: Tab to its list, Up and Down to the row whose `field`
// holds `value`, Enter.
inline void chooseRow(TListBase& picker, const QString& field, const QString& value) {
    QWidget* list = picker.grid()->itemView();
    for (int i = 0; i < 10 && focused() != list; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focused(), list) << "Tab reaches the picker's list";
    const int row = picker.grid()->findRow(field, value);
    ASSERT_GE(row, 0) << value.toStdString() << " is listed";
    while (picker.grid()->currentRow() < row) key(Qt::Key_Down);
    while (picker.grid()->currentRow() > row) key(Qt::Key_Up);
    key(Qt::Key_Return);
}

}  // namespace keyboard

}  // namespace lnjxc::test
