/*
 * Converts Decimal values to and from text, doubles and QVariants, and rounds, multiplies and
 * divides them, all on a raw integer of ten-thousandths. fromString and fromDouble both go through
 * parse, which builds the raw value digit by digit and rounds once. Products, quotients and
 * roundings are formed in __int128, rounded half away from zero by divRound, then passed to
 * checked, which throws ValueOutOfRange instead of narrowing a value out of range. toString rounds
 * without that check.
 */
#include "data/Decimal.h"

#include "data/Messages.h"

#include <QLocale>
#include <cmath>

namespace lnjxc {

namespace {
constexpr int64_t pow10(int n) {
    int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// The integer part of a value in range has at most this many digits.
constexpr int kMaxIntegerDigits = 14;

// a / b rounded half away from zero; b != 0.
__int128 divRound(__int128 a, __int128 b) {
    // The sign is taken first and the rounding done on magnitudes, which makes it half away from
    // zero: -7 / 2 gives q = 3, remainder 1, 1·2 >= 2 so q = 4, result -4.
    const bool neg = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    __int128 q = a / b;
    if ((a % b) * 2 >= b) ++q;
    return neg ? -q : q;
}

Decimal checked(__int128 raw) {
    if (raw > Decimal::kMaxRaw || raw < -Decimal::kMaxRaw) throw ValueOutOfRange();
    return Decimal::fromRaw(int64_t(raw));
}

// ASCII only, so full-width or other script digits make the text Invalid.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
}  // namespace

void Decimal::outOfRange() { throw ValueOutOfRange(); }

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v)) outOfRange();
    Decimal d;
    // The shortest 'f' form has no exponent and gives the digits that read back as v (0.1 gives
    // "0.1", not its binary expansion), so parse rounds only once.
    if (parse(QString::number(v, 'f', QLocale::FloatingPointShortest), &d) != Parse::Ok) outOfRange();
    return d;
}

Decimal::Parse Decimal::parse(const QString& text, Decimal* out, int places) {
    places = std::clamp(places, 0, kScale);
    QString s = text.trimmed();
    // Commas are dropped wherever they stand, so "1,2,3" reads as 123.
    s.remove(QLatin1Char(','));
    qsizetype i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) neg = s[i++] == QLatin1Char('-');

    // Mantissa: digits with at most one point.
    QString digits;
    int pointPos = -1;  // digits before the point
    for (; i < s.size() && (isAsciiDigit(s[i]) || s[i] == QLatin1Char('.')); ++i) {
        if (s[i] == QLatin1Char('.')) {
            if (pointPos >= 0) return Parse::Invalid;
            pointPos = int(digits.size());
        } else {
            digits += s[i];
        }
    }
    if (digits.isEmpty()) return Parse::Invalid;
    if (pointPos < 0) pointPos = int(digits.size());

    // Exponent.
    long long exponent = 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool expNeg = false;
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) expNeg = s[i++] == QLatin1Char('-');
        if (i >= s.size()) return Parse::Invalid;
        for (; i < s.size() && isAsciiDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i].unicode() - '0'), 1000000LL);
        if (expNeg) exponent = -exponent;
    }
    if (i != s.size()) return Parse::Invalid;

    // Drop leading zeros; a zero mantissa is zero whatever the exponent.
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == QLatin1Char('0')) ++lead;
    if (lead == digits.size()) {
        *out = Decimal();
        return Parse::Ok;
    }
    digits.remove(0, lead);
    // "12.345e1": digits "12345", pointPos 2, exponent 1, so point 3 and the value is 123.45.
    const long long point = pointPos - lead + exponent;  // digits[k] has the place value 10^(point-1-k)
    // With at most 14 integer digits the loop below builds at most 18 digits, so raw plus the
    // round-up stays inside int64.
    if (point > kMaxIntegerDigits) return Parse::OutOfRange;

    auto digitAt = [&](long long place) -> int {  // the digit of 10^place
        const long long k = point - 1 - place;
        return k >= 0 && k < digits.size() ? digits[qsizetype(k)].unicode() - '0' : 0;
    };
    int64_t raw = 0;
    // "0.00005": after the leading zeros go, digits is "5" and point -4, so this loop does not run
    // and raw stays 0; the next line sees the 5 and makes raw 1, that is 0.0001.
    for (long long place = point - 1; place >= -places; --place) raw = raw * 10 + digitAt(place);
    if (digitAt(-places - 1) >= 5) ++raw;  // half away from zero: the next digit decides
    // Scales to ten-thousandths: at 2 places "1.235" gives raw 124, then 12400.
    raw *= pow10(kScale - places);
    // The round-up can still pass the range: 99999999999999.99995 becomes 10^18.
    if (raw > kMaxRaw) return Parse::OutOfRange;
    *out = fromRaw(neg ? -raw : raw);
    return Parse::Ok;
}

Decimal Decimal::fromString(const QString& text, bool* ok) {
    Decimal d;
    const Parse p = parse(text, &d);
    if (p == Parse::OutOfRange) outOfRange();
    // Invalid text leaves d at its default zero.
    if (ok) *ok = p == Parse::Ok;
    return d;
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return checked(__int128(v.toLongLong()) * kOne);
    case QMetaType::ULongLong:
        // Kept apart because toLongLong would wrap values above the int64 maximum.
        return checked(__int128(v.toULongLong()) * kOne);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        // Text and any other type go through fromString; text that is no number gives 0.
        return fromString(v.toString());
    }
}

Decimal Decimal::rounded(int places) const {
    places = std::clamp(places, 0, kScale);
    const int64_t unit = pow10(kScale - places);
    return checked(divRound(raw_, unit) * unit);
}

QString Decimal::toString(int places) const {
    // Text only: the rounding may carry just past the range (99999999999999.9999 → 100000000000000.00).
    places = std::clamp(places, 0, kScale);
    const int64_t unit = pow10(kScale - places);
    // int64 holds even a carry just past kMaxRaw, so no check is needed for text.
    const int64_t r = int64_t(divRound(raw_, unit) * unit);
    const int64_t a = r < 0 ? -r : r;
    QString s = QString::number(a / kOne);
    if (places > 0) {
        // Raw 123450 at 2 places rounds to r = 123500, so a / kOne is 12 and frac is 35: "12.35".
        const int64_t frac = (a % kOne) / unit;
        s += QLatin1Char('.') + QString::number(frac).rightJustified(places, QLatin1Char('0'));
    }
    return r < 0 ? QLatin1Char('-') + s : s;
}

QString Decimal::toShortString() const {
    QString s = toString(kScale);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QVariant Decimal::toVariant() const { return QVariant::fromValue(*this); }

// The raw product carries eight places; dividing by kOne brings it back to four.
Decimal Decimal::operator*(Decimal o) const { return checked(divRound(__int128(raw_) * o.raw_, kOne)); }

Decimal Decimal::operator/(Decimal o) const {
    if (o.raw_ == 0) return {};
    // The numerator is scaled by kOne so the quotient is in ten-thousandths: 1 / 3 gives 10^8 /
    // 30000, which rounds to 3333, that is 0.3333.
    return checked(divRound(__int128(raw_) * kOne, o.raw_));
}

}  // namespace lnjxc
