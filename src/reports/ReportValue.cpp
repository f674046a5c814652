/*
 * Turns database and expression values into the report's Value and prints them with an object's
 * display format. fromVariant sorts a Qt variant into Null, Number, Bool, DateTime or Text. For
 * numbers it keeps the decimal text they came from. toNumber, truthy, toText and compareValues
 * give the coercions between these kinds. Printing goes formatValue, then formatExact, then
 * applyNumberSection or capitalOf. Exact carries both a value and its source text, so rounding
 * works from the text whenever that parses. capitalOf writes an amount counted in fen as capital
 * currency characters built from kDigits and unit signs.
 */
#include "reports/ReportValue.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lnjxc::reports {

// Text that fails to parse as a Decimal becomes a Text value. Otherwise the trimmed text is kept
// beside the number so later rounding can start from it.
Value Value::numText(const QString& decimalText) {
    Decimal d;
    if (Decimal::parse(decimalText, &d) != Decimal::Parse::Ok) return str(decimalText);
    Value v = num(d);
    v.text = decimalText.trimmed();
    return v;
}

Value Value::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return null();
    if (v.metaType() == QMetaType::fromType<Decimal>()) return num(v.value<Decimal>());
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return numText(v.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(v.toDouble())) return str(v.toString());
        // Writing the shortest round-trip form first keeps 0.1 as "0.1" instead of its binary
        // expansion. Infinities and NaN became text on the line above.
        return numText(QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest));
    case QMetaType::Bool: return boolean_(v.toBool());
    case QMetaType::QDate: return date(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return date(v.toDateTime());
    default: return str(v.toString());
    }
}

// Null counts as a default Decimal, and Bool as 1 or 0. A DateTime never converts. Text converts
// only when it parses fully.
bool Value::toNumber(Decimal* out) const {
    switch (type) {
    case Type::Number: *out = number; return true;
    case Type::Bool: *out = Decimal(boolean ? 1 : 0); return true;
    case Type::Null: *out = Decimal(); return true;
    case Type::Text: return Decimal::parse(text, out) == Decimal::Parse::Ok;
    case Type::DateTime: return false;
    }
    return false;
}

// A failed conversion is ignored, and the result is whatever Decimal() holds.
Decimal Value::toDecimal() const {
    Decimal d;
    toNumber(&d);
    return d;
}

bool Value::truthy() const {
    switch (type) {
    case Type::Null: return false;
    case Type::Bool: return boolean;
    case Type::Number: return !number.isZero();
    case Type::Text: return !text.isEmpty();
    case Type::DateTime: return dateTime.isValid();
    }
    return false;
}

QString Value::toText() const {
    switch (type) {
    case Type::Null: return {};
    case Type::Number: return number.toShortString();
    case Type::Text: return text;
    case Type::Bool: return boolean ? QStringLiteral("是") : QStringLiteral("否");
    case Type::DateTime:
        return dateTime.time() == QTime(0, 0) ? dateTime.toString(QStringLiteral("yyyy-MM-dd"))
                                               : dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

// Two Text values always compare as strings, so "10" sorts before "9". A Number 10 against Text
// "9" converts both and gives 1. A DateTime against a number falls through to comparing their
// text.
int compareValues(const Value& a, const Value& b) {
    Decimal x, y;
    if (a.type != Value::Type::Text || b.type != Value::Type::Text) {
        if (a.type == Value::Type::DateTime && b.type == Value::Type::DateTime)
            return a.dateTime < b.dateTime ? -1 : (b.dateTime < a.dateTime ? 1 : 0);
        if (a.toNumber(&x) && b.toNumber(&y)) return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a.toText(), b.toText());
}

namespace {

const QChar kDigits[] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};

// One group of four digits (1..9999) without its group unit.
QString capitalGroup(int n) {
    static const QString units[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    QString out;
    bool zero = false;
    for (int pos = 3; pos >= 0; --pos) {
        int div = 1;
        for (int i = 0; i < pos; ++i) div *= 10;
        const int d = (n / div) % 10;
        if (d == 0) {
            if (!out.isEmpty()) zero = true;
            continue;
        }
        if (zero) out += kDigits[0];
        zero = false;
        out += kDigits[d];
        out += units[pos];
    }
    return out;
}

}  // namespace

namespace {

// A number to format: its value and, when it was read from decimal text, that
// text, from which every rounding is made once.
struct Exact {
    Decimal value;
    QString text;

    static Exact of(const Value& v) {
        Exact e;
        v.toNumber(&e.value);
        // A Number built by num() may carry an empty text. In that case rounding falls back to the
        // stored value.
        if (v.type == Value::Type::Number || v.type == Value::Type::Text) e.text = v.text;
        return e;
    }
    Decimal rounded(int places) const {
        Decimal d;
        // Parsing the source text at `places` rounds once from the digits as written, rather than
        // rounding an already stored value.
        if (!text.isEmpty() && Decimal::parse(text, &d, places) == Decimal::Parse::Ok) return d;
        return value.rounded(places);
    }
    // As text: total, even where the rounding carries past the range.
    QString toString(int places) const {
        Decimal d;
        if (!text.isEmpty() && Decimal::parse(text, &d, places) == Decimal::Parse::Ok) return d.toString(places);
        return value.toString(places);
    }
    bool roundsToZero(int places) const {
        const QString t = toString(places);
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'0' || c == u'.'; });
    }
    // Rounded to the fen, as a count of fen (it may carry just past the range).
    int64_t fen() const { return toString(2).remove(u'.').toLongLong(); }
    Exact negated() const {
        // The sign is flipped in the text too, so rounding from the text still agrees with the
        // negated value.
        Exact e{-value, text.trimmed()};
        if (e.text.startsWith(u'-')) e.text.remove(0, 1);
        else if (!e.text.isEmpty()) e.text.prepend(u'-');
        return e;
    }
};

QString capitalOf(int64_t fen);

}  // namespace

QString capitalAmount(Decimal amount) { return capitalOf(Exact{amount, QString()}.fen()); }
QString capitalAmount(const Value& amount) { return capitalOf(Exact::of(amount).fen()); }
Decimal roundedValue(const Value& v, int places) { return Exact::of(v).rounded(places); }

namespace {

// For example, 100050 fen gives yuan 1000, jiao 5, cent 0, which reads 壹仟元伍角. 1203 fen gives
// 壹拾贰元零叁分, with a 零 standing in for the missing jiao.
QString capitalOf(int64_t fen) {
    if (fen == 0) return QStringLiteral("零元整");
    if (fen < 0) return QStringLiteral("负") + capitalOf(-fen);
    int64_t yuan = fen / 100;
    const int jiao = int(fen / 10 % 10);
    const int cent = int(fen % 10);

    QString out;
    if (yuan > 0) {
        static const QString groupUnits[] = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万亿")};
        int groups[4] = {0, 0, 0, 0};
        int count = 0;
        // Groups are stored lowest first, four digits each, and at most four groups are taken.
        while (yuan > 0 && count < 4) {
            groups[count++] = int(yuan % 10000);
            yuan /= 10000;
        }
        bool pendingZero = false;
        for (int g = count - 1; g >= 0; --g) {
            if (groups[g] == 0) {
                if (!out.isEmpty()) pendingZero = true;
                continue;
            }
            // A gap before this group (a zero group, or fewer than four digits
            // after a higher group) is read as one 零.
            if (!out.isEmpty() && (pendingZero || groups[g] < 1000)) out += kDigits[0];
            pendingZero = false;
            out += capitalGroup(groups[g]) + groupUnits[g];
        }
        out += u'元';
    }
    if (jiao == 0 && cent == 0) return out + u'整';
    if (jiao > 0) {
        out += kDigits[jiao];
        out += u'角';
    } else if (!out.isEmpty()) {
        // This 零 is written only when yuan were printed. An amount of only fen, such as 3 fen,
        // reads just 叁分.
        out += kDigits[0];
    }
    if (cent > 0) {
        out += kDigits[cent];
        out += u'分';
    }
    return out;
}

bool isNumberPattern(const QString& section) {
    return section.contains(u'0') || section.contains(u'#');
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

// One section of a number format applied to a non-negative value.
QString applyNumberSection(const Exact& d, const QString& section) {
    // Split into prefix, pattern and suffix.
    int start = -1, end = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        // A ',' or '.' joins the pattern only after the first 0 or #. Any earlier ones stay in the
        // prefix, and the pattern ends at the last digit symbol or separator.
        if (c == u'0' || c == u'#' || ((c == u',' || c == u'.') && start >= 0)) {
            if (start < 0) start = i;
            end = i + 1;
        }
    }
    if (start < 0) return section;
    const QString prefix = section.left(start);
    const QString pattern = section.mid(start, end - start);
    const QString suffix = section.mid(end);
    const int dot = int(pattern.indexOf(u'.'));
    const QString intPat = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int required = int(fracPat.count(u'0'));
    const int optional = int(fracPat.count(u'#'));
    // Decimal places are all the 0s and #s after the point, capped at Decimal::kScale. The 0s are
    // always printed, and trailing zeros beyond them are chopped.
    const int places = qMin(required + optional, Decimal::kScale);
    QString text = d.toString(places);
    QString intPart = text, frac;
    if (places > 0) {
        intPart = text.section(u'.', 0, 0);
        frac = text.section(u'.', 1, 1);
        while (frac.size() > required && frac.endsWith(u'0')) frac.chop(1);
    }
    const int minInt = int(intPat.count(u'0'));
    // With no required integer digit, a zero integer part is dropped. So 0.5 under "#.##" prints
    // ".5", while a zero value prints "0" through the fallback below.
    if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
    while (intPart.size() < minInt) intPart.prepend(u'0');
    // For example, 1234.5 under "#,##0.##" becomes "1234.50", then frac "5", grouped to "1,234.5".
    if (intPat.contains(u',')) intPart = groupThousands(intPart);
    QString out = intPart;
    if (!frac.isEmpty()) out += u'.' + frac;
    if (out.isEmpty()) out = QStringLiteral("0");
    return prefix + out + suffix;
}

QString formatExact(const Exact& d, const QString& format) {
    if (format == QLatin1String("CAPITAL") || format == QStringLiteral("大写")) return capitalOf(d.fen());
    const QStringList sections = format.split(u';');
    // With three or more sections, a zero value uses the third section. An empty third section
    // prints nothing.
    if (sections.size() >= 3 && d.value.isZero()) return sections[2].isEmpty() ? QString() : applyNumberSection(d, sections[2]);
    if (d.value.isNegative()) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) return applyNumberSection(d.negated(), sections[1]);
        // Rounding may make a small negative value zero: no "-0.00".
        const QString body = applyNumberSection(d.negated(), sections[0]);
        // The places checked are the characters after the first '.' of the first section, capped
        // at 4.
        return d.roundsToZero(qMin(4, int(sections[0].section(u'.', 1).size()))) ? body : u'-' + body;
    }
    return applyNumberSection(d, sections[0]);
}

}  // namespace

QString formatNumber(Decimal d, const QString& format) { return formatExact(Exact{d, QString()}, format); }

QString formatValue(const Value& v, const QString& format) {
    // An empty format gives the plain text form of any value kind.
    if (format.isEmpty()) return v.toText();
    const bool capital = format == QLatin1String("CAPITAL") || format == QStringLiteral("大写");
    switch (v.type) {
    case Value::Type::Null:
        // A null value prints as blank, except under the capital format, where it prints the
        // capital words for a default Decimal.
        return capital ? capitalAmount(Decimal()) : QString();
    case Value::Type::Number:
        return formatExact(Exact::of(v), format);
    case Value::Type::DateTime:
        return v.dateTime.toString(format);
    case Value::Type::Text: {
        Decimal d;
        // Text is treated as a number only when the format is capital or its first section has a 0
        // or #, and only when the whole text parses.
        if ((capital || isNumberPattern(format.section(u';', 0, 0))) && v.toNumber(&d)) return formatExact(Exact::of(v), format);
        // SQLite hands date-times over as text.
        if (!isNumberPattern(format)) {
            QDateTime dt = QDateTime::fromString(v.text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime::fromString(v.text.trimmed(), Qt::ISODate);
            if (!dt.isValid()) {
                const QDate day = QDate::fromString(v.text.trimmed(), QStringLiteral("yyyy-MM-dd"));
                if (day.isValid()) dt = QDateTime(day, QTime(0, 0));
            }
            if (dt.isValid()) return dt.toString(format);
        }
        return v.text;
    }
    case Value::Type::Bool:
        // Bool ignores the format and always prints its 是/否 text.
        return v.toText();
    }
    return v.toText();
}

}  // namespace lnjxc::reports
