/*
 * Keeps a Decimal value that is rounded and clamped by bounded(), and shows it as text at
 * decimals_ places. validate() grades the typed text. takeText() takes a usable entry at once
 * without reformatting it. Leaving the box (editingFinished) rewrites the text from the stored
 * value.
 */
#include "frameworks/DecimalSpinBox.h"

#include "app/Database.h"

#include <QLineEdit>

namespace lnjxc {

TDecimalSpinBox::TDecimalSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent), min_(-Decimal::max()), max_(Decimal::max()) {
    // textEdited fires only for the operator's typing, so the setText in showValue never loops
    // back into takeText.
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDecimalSpinBox::takeText);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TDecimalSpinBox::showValue);
    showValue();
}

// Rounds first and clamps second. For example, with 2 places and a maximum of 10, 10.004 rounds to
// 10.00, and 12.5 is cut to 10.
Decimal TDecimalSpinBox::bounded(Decimal v) const { return std::clamp(v.rounded(decimals_), min_, max_); }

void TDecimalSpinBox::setValue(Decimal v) {
    v = bounded(v);
    const bool changed = v != value_;
    value_ = v;
    showValue();
    if (changed) emit valueChanged(value_);
}

void TDecimalSpinBox::setDecimals(int places) {
    decimals_ = std::clamp(places, 0, Decimal::kScale);
    // Setting the value again re-rounds it to the new places, so going from 4 to 2 places turns
    // 1.2345 into 1.23.
    setValue(value_);
}

void TDecimalSpinBox::setRange(Decimal min, Decimal max) {
    min_ = min;
    // A maximum below the minimum is raised to the minimum, so the range is never inverted.
    max_ = std::max(min, max);
    setValue(value_);
}

void TDecimalSpinBox::showValue() { lineEdit()->setText(value_.toString(decimals_)); }

QValidator::State TDecimalSpinBox::validate(QString& input, int&) const {
    const QString t = input.trimmed();
    for (const QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'+' && c != u'.' && c != u',') return QValidator::Invalid;
    Decimal d;
    if (Decimal::parse(t, &d) != Decimal::Parse::Ok) return QValidator::Intermediate;
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0 && t.size() - point - 1 > decimals_) return QValidator::Intermediate;
    return d < min_ || d > max_ ? QValidator::Intermediate : QValidator::Acceptable;
}

void TDecimalSpinBox::fixup(QString& input) const { input = value_.toString(decimals_); }

void TDecimalSpinBox::takeText(const QString& text) {
    Decimal d;
    // Text that fails to parse or lies outside the range is ignored, and the value keeps its last
    // good state until editing ends.
    if (Decimal::parse(text, &d, decimals_) != Decimal::Parse::Ok || d < min_ || d > max_) return;
    if (d == value_) return;
    value_ = d;
    emit valueChanged(value_);
}

void TDecimalSpinBox::stepBy(int steps) {
    try {
        // If value plus step overflows the Decimal, the value goes to the bound in that direction.
        // A sum that only passes min_ or max_ is clamped by setValue instead: for example, 9.5 + 1
        // with a maximum of 10 gives 10.
        setValue(value_ + step_ * Decimal(steps));
    } catch (const ValueOutOfRange&) {
        setValue(steps > 0 ? max_ : min_);
    }
    selectAll();
}

QAbstractSpinBox::StepEnabled TDecimalSpinBox::stepEnabled() const {
    // A read-only box cannot step at all. Otherwise each arrow is enabled only while the value is
    // short of the bound in its direction.
    if (isReadOnly()) return StepNone;
    StepEnabled e = StepNone;
    if (value_ > min_) e |= StepDownEnabled;
    if (value_ < max_) e |= StepUpEnabled;
    return e;
}

}  // namespace lnjxc
