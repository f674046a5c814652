#pragma once
// The desktop checks: tests named ...OnTheDesktop run on a virtual screen with
// a window manager (tests/desktop/under-window-manager.sh), where frames,
// title bars and the keyboard's way after a menu are as an operator has them,
// and are skipped on the offscreen platform. Input goes through the X server
// (xdotool) as from a real keyboard and mouse.
#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace lnjxc::test::desktop {

inline bool available() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && !QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")});
}

#define LNJXC_DESKTOP_ONLY()                                                                   \
    do {                                                                                       \
        if (!::lnjxc::test::desktop::available())                                              \
            GTEST_SKIP() << "runs under a window manager (tests/desktop/under-window-manager.sh)"; \
    } while (0)

// Lets the program run until `done` holds; false when `ms` pass first.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

inline bool framed(const QWidget* w) {
    return w->windowHandle() && w->windowHandle()->isExposed() && !w->windowHandle()->frameMargins().isNull();
}

// Shows the window and waits until the window manager has framed it and it
// is on the screen, then until its placement has settled.
inline bool showFramed(QWidget* w) {
    w->show();
    if (!waitFor([w] { return framed(w); })) return false;
    QRect last;
    // Settled once two looks a little apart find the frame where it was.
    return waitFor([&] {
        QTest::qWait(50);
        const QRect now = w->frameGeometry();
        const bool same = now == last;
        last = now;
        return same;
    });
}

inline QRect area(const QWidget* w) { return w->screen()->availableGeometry(); }

// Input through the X server, as from the operator's keyboard and mouse.
inline bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }
inline bool typeText(const QString& text) { return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}); }
inline bool pressKeys(const QStringList& keys) { return xdotool(QStringList{QStringLiteral("key")} + keys); }
// A click of `button` (1 left, 3 right) at a point of `w`.
inline bool clickAt(QWidget* w, const QPoint& at, int button = 1) {
    const QPoint g = w->mapToGlobal(at);
    return xdotool({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()), QStringLiteral("click"), QString::number(button)});
}

}  // namespace lnjxc::test::desktop
