#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace lnjxc {

// Money and quantities: a fixed-point number with four decimal places.
// Values are rounded half away from zero; they are never summed as double.
//
// The range is what the money and quantity columns hold (NUMERIC(18,4)):
// ±99,999,999,999,999.9999. A result outside it is never wrapped: the
// arithmetic, the conversions and the rounding throw ValueOutOfRange
// (app/Messages.h: a DbError, so every service reports it as a failure, with
// the catalogue's text Text::ValueOutOfRange).
class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kOne = 10000;
    static constexpr int64_t kMaxRaw = 999'999'999'999'999'999;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : raw_(int64_t(v) * kOne) {}  // NOLINT: implicit on purpose, every int fits
    // A binary fraction is no price: fromString, fromDouble or fromRaw say what is meant.
    Decimal(double) = delete;
    Decimal(float) = delete;
    Decimal(long double) = delete;

    // From ten-thousandths.
    static constexpr Decimal fromRaw(int64_t raw) {
        if (raw > kMaxRaw || raw < -kMaxRaw) outOfRange();
        Decimal d;
        d.raw_ = raw;
        return d;
    }
    static constexpr Decimal max() { return fromRaw(kMaxRaw); }
    // The shortest decimal that reads back as `v`, rounded once to four places.
    // Infinite, NaN and out-of-range values throw.
    static Decimal fromDouble(double v);

    enum class Parse { Ok, Invalid, OutOfRange };
    // Reads "123", "-1.5", "1,234.50", " 7 ", "1.5e3", rounding once to `places`
    // (0..4) decimal places. Never throws; `*out` is set only on Ok.
    static Parse parse(const QString& text, Decimal* out, int places = kScale);
    // The same at four places: ok=false (and 0) for text that is no number; a
    // number out of range throws.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    // Numbers and numeric text whose value is meant (NULL gives 0). Values read
    // from the database go through Row::decimal / Dialect::decimal instead,
    // which know how the engine stores them.
    static Decimal fromVariant(const QVariant& v);

    // What a grid cell or a printed field shows for a value beyond the range (a sum).
    static QString outOfRangeMark() { return QStringLiteral("####"); }

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / kOne; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }

    // Rounded to `places` (0..4) decimal places, half away from zero.
    Decimal rounded(int places) const;
    // Plain text with exactly `places` decimals ("12.50" for 2), rounded half
    // away from zero; never throws.
    QString toString(int places) const;
    // Shortest text: no trailing zeros, no point for whole numbers ("12.5", "3").
    QString toShortString() const;
    // What goes to a bound parameter.
    QVariant toVariant() const;

    constexpr Decimal operator-() const { return fromRaw(-raw_); }
    // Sums of two values in range never leave int64: the range check is enough.
    constexpr Decimal operator+(Decimal o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(raw_ - o.raw_); }
    // Product rounded to four places.
    Decimal operator*(Decimal o) const;
    // Division rounded to four places; division by zero gives 0.
    Decimal operator/(Decimal o) const;
    constexpr Decimal& operator+=(Decimal o) { return *this = *this + o; }
    constexpr Decimal& operator-=(Decimal o) { return *this = *this - o; }
    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) = default;

private:
    [[noreturn]] static void outOfRange();
    int64_t raw_ = 0;
};

// A cell's or a box's value as a Decimal: a Decimal as it is, numbers and
// number text exactly, anything else 0.
inline Decimal decimalOf(const QVariant& v) { return Decimal::fromVariant(v); }

}  // namespace lnjxc

Q_DECLARE_METATYPE(lnjxc::Decimal)
