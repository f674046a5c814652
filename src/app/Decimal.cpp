/*
 * Fixed-point arithmetic on an int64 raw value counting ten-thousandths, so 1.5 is raw 15000. Text
 * is parsed digit by digit straight into the raw value; doubles are first written as six-decimal
 * text and parsed the same way; database values pick one of these two paths by their QVariant
 * type. Rounding, multiplication and division all go through divRound, which works on 128-bit
 * integers so the scaled products fit before the final division, and rounds half away from zero.
 */
#include "app/Decimal.h"

#include <cmath>

namespace lnjxc {

namespace {
// Ten to the power n; only 0 through kScale are asked for here.
constexpr int64_t pow10(int n) {
    int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// a / b rounded half away from zero.
int64_t divRound(__int128 a, __int128 b) {
    // A zero divisor gives 0 rather than a trap; operator/ checks for zero itself before calling.
    if (b == 0) return 0;
    // The sign is set aside and the magnitudes divided, so rounding up the magnitude rounds away
    // from zero. Example: a = -25, b = 10 gives q = 2, remainder 5, 5 * 2 >= 10, so q = 3 and the
    // result is -3.
    const bool neg = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    __int128 q = a / b;
    if ((a % b) * 2 >= b) ++q;
    return int64_t(neg ? -q : q);
}
}  // namespace

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v)) return {};
    // Round through the shortest decimal text so 0.1+0.2 style noise disappears.
    return fromString(QString::number(v, 'f', 6));
}

// Commas are removed wherever they stand, so "1,2,3" reads as 123. A sign is accepted only as the
// first character, and only the first point is taken; a second point, a sign later on, a space
// inside the text or any other character fails the parse.
Decimal Decimal::fromString(const QString& text, bool* ok) {
    QString s = text.trimmed();
    s.remove(QLatin1Char(','));
    bool good = !s.isEmpty();
    bool neg = false;
    int i = 0;
    if (good && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
        neg = s[0] == QLatin1Char('-');
        i = 1;
    }
    __int128 intPart = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; good && i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            const int d = c.unicode() - '0';
            if (!seenPoint) {
                intPart = intPart * 10 + d;
                // Integer parts above INT64_MAX / kOne are rejected instead of being scaled.
                if (intPart > (__int128)INT64_MAX / kOne) good = false;
            } else if (fracDigits < kScale) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == kScale) {
                roundUp = d >= 5;
                ++fracDigits;
            }
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && anyDigit) {
            // Scientific notation from a double: fall back to the double path.
            bool dok = false;
            const double d = s.toDouble(&dok);
            if (ok) *ok = dok;
            return dok ? fromDouble(d) : Decimal();
        } else {
            good = false;
        }
    }
    // A lone sign, a lone point or empty text has no digit and fails with a zero result.
    good = good && anyDigit;
    if (ok) *ok = good;
    if (!good) return {};
    // Fewer than four decimals are scaled up to ten-thousandths: "1.5" gives frac 5, times 1000,
    // so raw 15000.
    frac *= pow10(kScale - std::min(fracDigits, kScale));
    // Rounding is applied to the magnitude before the sign, so "-1.23455" becomes raw -12346.
    int64_t raw = int64_t(intPart) * kOne + frac + (roundUp ? 1 : 0);
    return fromRaw(neg ? -raw : raw);
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    // A stored Decimal is returned as it is; integer types are scaled by kOne, doubles take the
    // text path, and anything else, including numeric text from a driver, is parsed as text, where
    // unparsable text gives zero.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromRaw(v.toLongLong() * kOne);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        return fromString(v.toString());
    }
}

Decimal Decimal::rounded(int places) const {
    places = std::clamp(places, 0, kScale);
    // Example: raw 12345 (1.2345) to two places uses unit 100; 12345 / 100 is 123 remainder 45,
    // and 90 < 100, so the result is raw 12300, 1.23. For -1.235 the remainder 50 rounds up to
    // -1.24.
    const int64_t unit = pow10(kScale - places);
    return fromRaw(divRound(raw_, unit) * unit);
}

QString Decimal::toString(int places) const {
    places = std::clamp(places, 0, kScale);
    const Decimal r = rounded(places);
    // The sign is decided after rounding, so a value that rounds to zero prints without a minus
    // sign.
    const int64_t a = r.raw_ < 0 ? -r.raw_ : r.raw_;
    QString s = QString::number(a / kOne);
    if (places > 0) {
        // The fractional digits are zero-padded on the left: 1.05 at two places gives frac 5,
        // written "05".
        const int64_t frac = (a % kOne) / pow10(kScale - places);
        s += QLatin1Char('.') + QString::number(frac).rightJustified(places, QLatin1Char('0'));
    }
    return r.raw_ < 0 ? QLatin1Char('-') + s : s;
}

QString Decimal::toShortString() const {
    // toString(kScale) always contains a point here, so the zeros stripped are only fractional
    // ones: "12.5000" becomes "12.5" and "3.0000" becomes "3".
    QString s = toString(kScale);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QVariant Decimal::toVariant() const { return QVariant::fromValue(*this); }

Decimal Decimal::operator*(Decimal o) const {
    // The product of two raws carries kOne twice, so it is divided by kOne once. Example: 1.5 *
    // 2.25 gives 15000 * 22500 = 337500000, divided by 10000 is raw 33750, that is 3.375.
    return fromRaw(divRound((__int128)raw_ * o.raw_, kOne));
}

Decimal Decimal::operator/(Decimal o) const {
    if (o.raw_ == 0) return {};
    // The dividend is scaled by kOne first so the quotient keeps four places: 2 / 3 gives
    // 200000000 / 30000 = 6666.67, which rounds to raw 6667, 0.6667.
    return fromRaw(divRound((__int128)raw_ * kOne, o.raw_));
}

}  // namespace lnjxc
