#include "frameworks/WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QLayout>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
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

// The forms and dialogs; the main window fills the screen by itself, menus
// and calendars are placed by Qt beside what opened them.
bool placedWindow(const QWidget* w) {
    if (!w || !w->isWindow() || !qobject_cast<const QDialog*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool known(const QMargins& m) { return !m.isNull(); }

// The window's contents go into a scroll area, apart from what stays in view;
// the contents keep the size `whole` they had in the window.
void scrollContents(QWidget* window, const QSize& whole) {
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
    inner->setMinimumSize(whole.width(), std::max(whole.height() - keptHeight, 0));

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

class Placer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (placedWindow(w)) fitToScreen(w);
        }
        return false;
    }
};

}  // namespace

void install() {
    static QPointer<Placer> placer;
    if (placer || !qApp) return;
    placer = new Placer(qApp);
    qApp->installEventFilter(placer);
}

QMargins frameOf(const QWidget* window) {
    if (window && window->windowHandle() && known(window->windowHandle()->frameMargins())) return window->windowHandle()->frameMargins();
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
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        // The contents keep the size they were made for; the window shows what fits.
        const bool fixed = window->minimumSize() == window->maximumSize();
        scrollContents(window, size);
        // The scroll bar of the direction that does not fit takes room of the
        // other one: that one grows by it where the area allows.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        if (size.height() > room.height() && size.width() <= room.width()) size.rwidth() += bar;
        if (size.width() > room.width() && size.height() <= room.height()) size.rheight() += bar;
        size = size.boundedTo(room);
        if (fixed) window->setFixedSize(size);
        else window->setMinimumSize(window->minimumSize().boundedTo(size));
        window->resize(size);
    }
    // Where the frame would stand: the window's own place, or centred over its
    // opener (on the area when none), moved inside the area, title bar first.
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    QPoint at = window->frameGeometry().topLeft();
    if (!window->testAttribute(Qt::WA_Moved)) {
        const QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QRect over = opener && opener->isVisible() ? opener->frameGeometry() : area;
        at = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    at.setX(std::max(std::min(at.x(), area.right() + 1 - outer.width()), area.left()));
    at.setY(std::max(std::min(at.y(), area.bottom() + 1 - outer.height()), area.top()));
    if (at != window->frameGeometry().topLeft() || !window->testAttribute(Qt::WA_Moved)) window->move(at);
}

}  // namespace lnjxc::WindowPlacement
