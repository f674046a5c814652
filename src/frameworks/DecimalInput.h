#pragma once

class QLineEdit;

namespace lnjxc {

// Makes a line editor take a money or quantity value as the columns hold it: a
// sign, at most fourteen whole digits and four decimals, right-aligned.
void makeDecimalInput(QLineEdit* editor);

}  // namespace lnjxc
