#pragma once
// Checks over the widgets of a form.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace lnjxc::test {

// The editors of `window` that the operator can see but no label names (no
// QLabel has them as its buddy): they have no mnemonic and screen readers
// announce them without a name. Editors inside combo boxes, spin boxes and
// grids belong to those.
inline QStringList unlabelledEditors(QWidget* window) {
    QSet<const QWidget*> named;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy()) named.insert(l->buddy());
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool editor = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                            qobject_cast<QTextEdit*>(w);
        if (!editor || !w->isVisibleTo(window)) continue;
        bool owned = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
                owned = true;
        if (!owned && !named.contains(w)) out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return out;
}

// How many colours a picture shows (every third pixel of every third line): a
// rendered window with pictures and text has many, a blank area one or two.
inline int distinctColours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
    return int(seen.size());
}

}  // namespace lnjxc::test
