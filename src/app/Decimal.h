#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace lnjxc {

// Money and quantities: a fixed-point number with four decimal places.
// Values are rounded half away from zero; they are never summed as double.
class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kOne = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : raw_(int64_t(v) * kOne) {}  // NOLINT: implicit on purpose
    static constexpr Decimal fromRaw(int64_t raw) { Decimal d; d.raw_ = raw; return d; }
    static Decimal fromDouble(double v);
    // Parses "123", "-1.5", "1,234.50", " 7 "; ok=false for anything else.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    // Numbers and numeric text from the database (NULL gives 0).
    static Decimal fromVariant(const QVariant& v);

    int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / kOne; }
    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    // Rounded to `places` (0..4) decimal places, half away from zero.
    Decimal rounded(int places) const;
    // Plain text with exactly `places` decimals ("12.50" for 2).
    QString toString(int places) const;
    // Shortest text: no trailing zeros, no point for whole numbers ("12.5", "3").
    QString toShortString() const;
    // What goes to a bound parameter.
    QVariant toVariant() const;

    Decimal operator-() const { return fromRaw(-raw_); }
    Decimal operator+(Decimal o) const { return fromRaw(raw_ + o.raw_); }
    Decimal operator-(Decimal o) const { return fromRaw(raw_ - o.raw_); }
    Decimal operator*(Decimal o) const;
    // Division rounded to four places; division by zero gives 0.
    Decimal operator/(Decimal o) const;
    Decimal& operator+=(Decimal o) { raw_ += o.raw_; return *this; }
    Decimal& operator-=(Decimal o) { raw_ -= o.raw_; return *this; }
    friend bool operator==(Decimal a, Decimal b) = default;
    friend std::strong_ordering operator<=>(Decimal a, Decimal b) = default;

private:
    int64_t raw_ = 0;
};

}  // namespace lnjxc

Q_DECLARE_METATYPE(lnjxc::Decimal)
