#pragma once
#include <QIcon>
#include <QString>

namespace lnjxc {

// The pictures of the navigation desktop, drawn by the program: a coloured tile
// with a white pictogram. `key` is a desktop page ("CG", "XS", "KC", "ZW", "XT"),
// "Exit", or the name of the main-window action a button runs.
QIcon desktopIcon(const QString& key, int size = 48);

}  // namespace lnjxc
