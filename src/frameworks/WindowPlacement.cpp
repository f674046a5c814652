#include "frameworks/WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace lnjxc::WindowPlacement {

namespace {

// A title bar and border as most window managers draw them, for a window
// whose frame is not known yet (it is known once the window is on screen).
const QMargins kUsualFrame(8, 38, 8, 8);

// Set on a window shown before its frame was known: it is placed once more
// when the window manager has framed it.
const char* const kPlaceWhenFramed = "lnjxcPlaceWhenFramed";

// The forms and dialogs; the main window fills the screen by itself, menus
// and calendars are placed by Qt beside what opened them.
bool placedWindow(const QWidget* w) {
    if (!w || !w->isWindow() || !qobject_cast<const QDialog*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool known(const QMargins& m) { return !m.isNull(); }

// The frame the window manager has put around this very window (none while it is not framed yet).
QMargins ownFrame(const QWidget* window) {
    return window && window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

bool fixedSize(const QWidget* window) { return window->minimumSize() == window->maximumSize(); }

// The smallest size the window's own layout can be laid out in.
QSize layoutMinimum(const QWidget* window) {
    QSize m = window->minimumSizeHint();
    if (!m.isValid()) m = QSize(0, 0);
    return m.expandedTo(window->minimumSize());
}

// The window's contents go into a scroll area, apart from what stays in view;
// the contents are never laid out smaller than `smallest`.
void scrollContents(QWidget* window, const QSize& smallest) {
    if (window->findChild<QScrollArea*>(scrollAreaName(), Qt::FindDirectChildrenOnly)) return;
    QLayout* old = window->layout();
    if (!old) return;
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("lnjxcScrollBody"));
    // The layout moves with every widget it holds (Qt takes a layout off its widget for this).
    inner->setLayout(old);
    std::vector<QWidget*> kept;
    for (int i = 0; i < old->count(); ++i) {
        QWidget* w = old->itemAt(i)->widget();
        if (w && w->property(staysInViewProperty()).toBool()) kept.push_back(w);
    }
    int keptHeight = 0;
    for (QWidget* w : kept) {
        old->removeWidget(w);
        keptHeight += w->sizeHint().height();
    }
    inner->setMinimumSize(smallest.width(), std::max(smallest.height() - keptHeight, 0));

    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    for (QWidget* w : kept) {
        // A part the form hid stays hidden.
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        w->setParent(window);
        root->addWidget(w);
        w->setVisible(!hidden);
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(scrollAreaName());
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    root->addWidget(area, 1);
    area->show();
    // The control the cursor goes to is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now)) area->ensureWidgetVisible(now, 8, 8);
    });
}

// Makes a window that is larger than `room` fit it. A window of a fixed size
// keeps its contents at that size and scrolls them; a window whose size can
// change is laid out smaller by its own layout, and scrolls only what its
// layout cannot give up. A message box sizes itself and is never taken apart.
QSize shrinkInto(QWidget* window, QSize size, const QSize& room) {
    if (size.width() <= room.width() && size.height() <= room.height()) return size;
    if (qobject_cast<QMessageBox*>(window)) return size.boundedTo(room);
    const bool fixed = fixedSize(window);
    const QSize smallest = fixed ? size : layoutMinimum(window);
    if (fixed || smallest.width() > room.width() || smallest.height() > room.height()) {
        scrollContents(window, smallest);
        // The scroll bar of the direction that does not fit takes room of the
        // other one: that one grows by it where the area allows.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        if (smallest.height() > room.height() && size.width() <= room.width()) size.rwidth() += bar;
        if (smallest.width() > room.width() && size.height() <= room.height()) size.rheight() += bar;
    }
    size = size.boundedTo(room);
    if (fixed) window->setFixedSize(size);
    else window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
    return size;
}

class Placer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || placing_) return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (placedWindow(w)) place(w);
            break;
        case QEvent::Resize:
            // A window that sizes itself while it is being shown (a message
            // box fitting its text) is placed for the size it took.
            if (placedWindow(w) && w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed()) place(w);
            break;
        case QEvent::Move:
        case QEvent::WindowActivate:
            if (w->property(kPlaceWhenFramed).toBool() && known(ownFrame(w))) {
                w->setProperty(kPlaceWhenFramed, QVariant());
                // Placed by a guessed frame: the real one may be larger.
                const QRect area = w->screen() ? w->screen()->availableGeometry() : QRect();
                if (!area.isEmpty() && !area.contains(w->frameGeometry())) place(w);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place(QWidget* w) {
        placing_ = true;
        fitToScreen(w);
        placing_ = false;
    }
    bool placing_ = false;
};

}  // namespace

void install() {
    static QPointer<Placer> placer;
    if (placer || !qApp) return;
    placer = new Placer(qApp);
    qApp->installEventFilter(placer);
}

QMargins frameOf(const QWidget* window) {
    if (const QMargins m = ownFrame(window); known(m)) return m;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !placedWindow(other) || !other->isVisible() || !other->windowHandle()) continue;
        if (const QMargins m = other->windowHandle()->frameMargins(); known(m)) return m;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return {};
    return kUsualFrame;
}

void fitToScreen(QWidget* window) {
    if (!placedWindow(window)) return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    fit(window, screen->availableGeometry(), frameOf(window));
}

void fit(QWidget* window, const QRect& area, const QMargins& frame) {
    if (!window || area.isEmpty()) return;
    const QSize room(std::max(area.width() - frame.left() - frame.right(), 1), std::max(area.height() - frame.top() - frame.bottom(), 1));
    const QSize size = shrinkInto(window, window->size(), room);
    // Once the window manager has framed the window, Qt moves it by its frame;
    // before that by its client area, which the window manager then frames
    // where it stands: the title bar goes above the point given.
    const bool framed = known(ownFrame(window));
    const QPoint client = framed ? QPoint() : QPoint(frame.left(), frame.top());
    if (!framed && known(frame) && window->isVisible()) window->setProperty(kPlaceWhenFramed, true);
    // Where the frame would stand: the window's own place, or centred over its
    // opener (on the area when none), moved inside the area, title bar first.
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    QPoint at = window->pos() - client;
    if (!window->testAttribute(Qt::WA_Moved)) {
        const QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QRect over = opener && opener->isVisible() ? opener->frameGeometry() : area;
        at = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    at.setX(std::max(std::min(at.x(), area.right() + 1 - outer.width()), area.left()));
    at.setY(std::max(std::min(at.y(), area.bottom() + 1 - outer.height()), area.top()));
    if (at + client != window->pos() || !window->testAttribute(Qt::WA_Moved)) window->move(at + client);
}

}  // namespace lnjxc::WindowPlacement
