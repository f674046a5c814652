#pragma once
// Every form and dialog of the program opens wholly inside the available area
// of its screen: its title bar and close box can be seen and dragged. A window
// larger than that area (a form of a fixed size on a small screen) is made as
// large as the area allows and its contents scroll. The base form fits itself
// when it shows; install() does the same for every other dialog (message
// boxes, previews, the report designer).
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace lnjxc::WindowPlacement {

// Fits each dialog as it is shown. Installed once on the application.
void install();

// Fits a window that is being shown into the available area of its screen.
void fitToScreen(QWidget* window);

// Fits `window` into `area`, where the window manager adds `frame` around the
// window: it shrinks to what is left of the area (its contents scrolling from
// then on) and is moved so that its frame lies inside the area. A window that
// fits keeps its size, and its place when that is inside already.
void fit(QWidget* window, const QRect& area, const QMargins& frame);

// The frame the window manager puts around `window`: the one it has, else one
// of another window shown already, else a usual title bar and border.
QMargins frameOf(const QWidget* window);

// Set (true) on a child of a window's top layout that stays in view when the
// rest of the window scrolls (a tool bar).
inline const char* staysInViewProperty() { return "lnjxcStaysInView"; }
// The object name of the scroll area a window's contents were put into.
inline QString scrollAreaName() { return QStringLiteral("lnjxcScrollArea"); }

}  // namespace lnjxc::WindowPlacement
