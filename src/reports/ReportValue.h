#pragma once
#include "data/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace lnjxc::reports {

// A value of the report's expression language. Numbers are fixed-point
// decimals (money is never summed as double).
struct Value {
    enum class Type { Null, Number, Text, DateTime, Bool };
    Type type = Type::Null;
    Decimal number;
    // Text values; for a number read from text or a double, the decimal it was
    // read from, so formats round once from it and not again from `number`.
    QString text;
    QDateTime dateTime;
    bool boolean = false;

    static Value null() { return {}; }
    static Value num(Decimal d) { Value v; v.type = Type::Number; v.number = d; return v; }
    // A number written as decimal text ("0.99499"); a Text value when it is none
    // or beyond Decimal's range.
    static Value numText(const QString& decimalText);
    static Value str(const QString& s) { Value v; v.type = Type::Text; v.text = s; return v; }
    static Value date(const QDateTime& dt) { Value v; v.type = Type::DateTime; v.dateTime = dt; return v; }
    static Value boolean_(bool b) { Value v; v.type = Type::Bool; v.boolean = b; return v; }
    // From a data set or a variable: numbers (and Decimal) become numbers, dates
    // date-times, text stays text.
    static Value fromVariant(const QVariant& v);

    bool isNull() const { return type == Type::Null; }
    // A number, or text that reads as one (PostgreSQL hands NUMERIC over as text).
    bool toNumber(Decimal* out) const;
    Decimal toDecimal() const;
    bool truthy() const;
    // Plain display text without a format.
    QString toText() const;
};

// Compares two values: numbers numerically, dates by time, the rest as text.
int compareValues(const Value& a, const Value& b);

// The amount in Chinese capital numerals, as written on cheques and invoices,
// rounded to the fen: 0 → 零元整, 0.5 → 伍角, 10.05 → 壹拾元零伍分,
// 1000000.10 → 壹佰万元壹角, 1000 → 壹仟元整, -12 → 负壹拾贰元整.
QString capitalAmount(Decimal amount);
// The same for a number value, rounded once from the text it was read from.
QString capitalAmount(const Value& amount);
// A number value rounded to `places` (0..4), once from the text it was read from.
Decimal roundedValue(const Value& v, int places);

// Display formats:
//   numbers: "0", "0.00", "0.##", "#,##0.00" (thousands separators), literal text
//     around the pattern ("¥#,##0.00元"); up to three sections "pos;neg;zero":
//     the negative section is written without a minus sign of its own and an
//     empty zero section prints zero as blank ("0.00;-0.00;").
//   dates: Qt's date patterns ("yyyy-MM-dd", "yyyy年M月d日", "HH:mm").
//   "CAPITAL" (or "大写"): the amount in capital numerals.
// An empty format prints the plain text. Text values are printed as they are
// unless they read as a number and the format is a number pattern.
QString formatValue(const Value& v, const QString& format);
QString formatNumber(Decimal d, const QString& format);

}  // namespace lnjxc::reports
