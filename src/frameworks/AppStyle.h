#pragma once
#include <QColor>

class QApplication;

namespace lnjxc {

// The application-wide look: Fusion style, a CJK font, Chinese standard dialogs.
class AppStyle {
public:
    // Installs style, font, palette, Qt's Chinese translations and the keyboard
    // navigation of the base forms. Safe to call more than once.
    static void apply(QApplication& app);
    // The colour of the light editor background.
    static QColor editColor() { return QColor(0xFA, 0xFA, 0xFA); }
    // Stopped catalogue rows and similar marked rows.
    static QColor styleRed() { return QColor(Qt::red); }
    // Unapproved documents in the query lists.
    static QColor styleUnapproved() { return QColor(174, 0, 174); }
};

}  // namespace lnjxc
