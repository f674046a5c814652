#pragma once

class QLineEdit;

namespace lnjxc {

// Makes a line editor take a money or quantity value as the columns hold it: a
// sign, at most fourteen whole digits and `places` decimals (four, as the
// columns keep; an amount entered in cents takes two), right-aligned.
void makeDecimalInput(QLineEdit* editor, int places = 4);

}  // namespace lnjxc
