/*
 * Maps characters to the upper-case initials of their pinyin readings. Code points in the dense
 * range read one byte from kBmp, where '.' marks no reading; any other code point is found by
 * binary search in kOther. PinyinInitials folds full-width forms and 【】, keeps Latin letters,
 * digits and brackets, and asks the table for everything else.
 */
#include "frameworks/Pinyin.h"

#include "frameworks/PinyinTable.h"

#include <algorithm>

namespace lnjxc {

char PinyinInitial(char32_t cp) {
    using namespace pinyin_table;
    if (cp >= kBmpFirst && cp <= kBmpLast) {
        const char c = kBmp[cp - kBmpFirst];
        return c == '.' ? '\0' : c;
    }
    const Entry* end = kOther + kOtherCount;
    // lower_bound needs kOther sorted by codePoint in ascending order; a miss ends at an entry
    // with another code point, or at the end.
    const Entry* it = std::lower_bound(kOther, end, cp, [](const Entry& e, char32_t v) { return e.codePoint < v; });
    return it != end && it->codePoint == cp ? it->letter : '\0';
}

QString PinyinInitials(const QString& text, int maxLength) {
    QString out;
    out.reserve(text.size());
    for (char32_t cp : text.toUcs4()) {
        if (maxLength >= 0 && out.size() >= maxLength) break;
        // Full-width forms sit exactly 0xFEE0 above ASCII: 0xFF21 (full-width A) becomes 0x41 'A',
        // and 0xFF10 becomes '0'.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width forms
        if (cp == 0x3010) cp = '[';                       // 【
        else if (cp == 0x3011) cp = ']';                  // 】
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) {
            out += QChar(char16_t(cp >= 'a' ? cp - 32 : cp));
        } else if ((cp >= '0' && cp <= '9') || cp == '(' || cp == ')' || cp == '[' || cp == ']') {
            out += QChar(char16_t(cp));
        } else if (const char c = PinyinInitial(cp)) {
            out += QLatin1Char(c);
        }
    }
    return out;
}

}  // namespace lnjxc
