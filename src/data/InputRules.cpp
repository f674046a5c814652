/*
 * Checks a document's texts and dates before a service writes them, returning the refusal text or
 * an empty string; checkTexts reports only the first field that fails, in the order given.
 */
#include "data/InputRules.h"

namespace lnjxc::inputRules {

namespace {
bool isControl(char32_t c) { return (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || c == 0x7F; }
}  // namespace

QString checkText(const TextField& f) {
    // Columns count characters, not UTF-16 units.
    qsizetype length = 0;
    // UCS-4 counts a character outside the basic plane once, where UTF-16 would count two. A
    // control character is reported before the length, even in a text that is also too long.
    for (const char32_t c : f.value.toUcs4()) {
        if (isControl(c)) return QStringLiteral("对不起,%1中含有不能保存的控制字符!").arg(f.caption);
        ++length;
    }
    if (f.maxLength > 0 && length > f.maxLength) return QStringLiteral("对不起,%1不能超过%2个字符!").arg(f.caption).arg(f.maxLength);
    return {};
}

QString checkTexts(std::initializer_list<TextField> fields) {
    for (const TextField& f : fields)
        if (QString r = checkText(f); !r.isEmpty()) return r;
    return {};
}

QString checkDate(const QDate& date) {
    // An invalid date passes here as well as a null one.
    if (!date.isValid() || (date >= kEarliestDate && date <= kLatestDate)) return {};
    return QStringLiteral("对不起,单据日期超出范围(%1至%2)!")
        .arg(kEarliestDate.toString(Qt::ISODate), kLatestDate.toString(Qt::ISODate));
}

}  // namespace lnjxc::inputRules
