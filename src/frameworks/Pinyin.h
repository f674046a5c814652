#pragma once
#include <QString>

namespace lnjxc {

// The pinyin initials kept in the PY columns of the catalogues: the upper-case
// initial of each Chinese character's common Mandarin reading; letters
// upper-cased, digits and brackets kept, full-width forms folded to their
// ordinary forms, everything else (blanks, punctuation) dropped. Cut to
// `maxLength` characters when that is not negative.
//   张三丰 -> ZSF; 联想(北京)有限公司 -> LX(BJ)YXGS; TCL 彩电 29寸 -> TCLCD29C
QString PinyinInitials(const QString& text, int maxLength = -1);

// The initial of one character ('\0' when it has no reading).
char PinyinInitial(char32_t codePoint);

}  // namespace lnjxc
