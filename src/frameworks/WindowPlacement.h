#pragma once
// Every form and dialog of the program opens wholly inside the available area
// of its screen: its title bar and close box can be seen and dragged. A window
// larger than that area is made as large as the area allows: one whose size
// can change is laid out smaller by its own layout, one of a fixed size (or a
// layout that cannot give up enough) scrolls its contents. The base form fits
// itself when it shows; install() does the same for every other dialog
// (message boxes, previews, the report designer) and places a window once
// more when the window manager has framed it, should its frame be larger than
// the one assumed.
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
// window: it shrinks to what is left of the area and is moved so that its
// frame lies inside the area. A window not framed yet has its client area
// placed below where the frame's title bar will go. A window that fits keeps
// its size, and its place when that is inside already; a message box keeps
// the size it gives itself.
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
