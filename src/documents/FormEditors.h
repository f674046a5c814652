#pragma once
// What the document forms' editors share: the date box's empty date, amounts
// shown as "0.00" and read as typed, and texts and choices put into boxes
// without disturbing a box that already shows them.
#include "data/Decimal.h"
#include "frameworks/DisplayFormat.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace lnjxc::documents::editors {

// A date box shows its minimum date as empty.
inline QDate noDate() { return QDate(1900, 1, 1); }

inline QString money(Decimal d) { return DisplayFormat::numberExact(d, QStringLiteral("0.00")); }

// An amount as typed; what reads as no amount is 0.
inline Decimal amount(const QString& text) {
    Decimal d;
    return Decimal::parse(text, &d) == Decimal::Parse::Ok ? d : Decimal();
}

inline void setText(QLineEdit* e, const QString& text) {
    if (e && e->text() != text) e->setText(text);
}

inline void setChoice(QComboBox* box, const QString& text) {
    if (!box) return;
    // A value no longer offered (a stopped entry) is still shown.
    if (!text.isEmpty() && box->findText(text) < 0) box->addItem(text);
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
}

}  // namespace lnjxc::documents::editors
