#pragma once
// What a document's texts and dates may hold before a service writes them: no
// control characters (a NUL ends a text on the server), no more characters
// than the column holds, and a date the database can store. The services
// check these themselves so both engines refuse alike, with the program's
// texts instead of the server's.
#include <QDate>
#include <QString>
#include <initializer_list>

namespace lnjxc::inputRules {

// The dates a document may carry.
inline const QDate kEarliestDate{1753, 1, 1};
inline const QDate kLatestDate{9999, 12, 31};

// A text field as it will be stored (already trimmed) and its column's length.
struct TextField {
    QString caption;  // what the operator calls the field ("备注")
    QString value;
    int maxLength;
};

// The first refusal among the fields, or empty: "对不起,备注中含有不能保存的
// 控制字符!" (anything below a space other than tab, line feed and carriage
// return, and DEL), "对不起,备注不能超过300个字符!".
QString checkText(const TextField& field);
QString checkTexts(std::initializer_list<TextField> fields);
// Empty for a date in the range, else "对不起,单据日期超出范围(1753-01-01至9999-12-31)!".
// A null date is the caller's "date empty" refusal.
QString checkDate(const QDate& date);

}  // namespace lnjxc::inputRules
