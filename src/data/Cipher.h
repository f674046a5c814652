#pragma once
#include <QString>

namespace lnjxc {

// The reversible cipher of passwords (Config.ini's database password and the
// operators' passwords in tUser). Works on the UTF-8 bytes of the text; each
// cipher byte is written as two capital letters.
QString EncodePassword(const QString& plain);
QString DecodePassword(const QString& cipher);

// What an operator's password is stored as: the upper-cased, trimmed text enciphered.
QString StoredPassword(const QString& typed);

}  // namespace lnjxc
