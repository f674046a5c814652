#include "frameworks/DecimalInput.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lnjxc {

void makeDecimalInput(QLineEdit* editor) {
    static const QRegularExpression number(QStringLiteral(R"(-?\d{0,14}(\.\d{0,4})?)"));
    editor->setValidator(new QRegularExpressionValidator(number, editor));
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace lnjxc
