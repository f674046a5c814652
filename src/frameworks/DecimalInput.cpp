/*
 * Puts a right alignment and a regular-expression validator on a line editor, so it accepts an
 * optional minus sign, up to fourteen digits and a clamped number of decimals.
 */
#include "frameworks/DecimalInput.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace lnjxc {

void makeDecimalInput(QLineEdit* editor, int places) {
    // Places outside 0..4 are clamped. With 2, the pattern allows partial entries such as "-",
    // "12." and "-12.3".
    places = std::clamp(places, 0, 4);
    const QRegularExpression number(places == 0 ? QStringLiteral(R"(-?\d{0,14})")
                                                : QStringLiteral(R"(-?\d{0,14}(\.\d{0,%1})?)").arg(places));
    editor->setValidator(new QRegularExpressionValidator(number, editor));
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace lnjxc
