// Decimal: exact arithmetic within the columns' range, reading text and
// doubles with one rounding, and refusal of everything beyond the range.
#include "data/Database.h"
#include "data/Messages.h"

#include <QVariant>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>

using namespace lnjxc;

// A binary fraction never becomes money by accident: `Decimal d = 2.5;` does not compile.
static_assert(!std::is_convertible_v<double, Decimal>);
// double and float cannot construct a Decimal even explicitly, while int converts implicitly. This
// is why Decimal(42) and Decimal(0) appear below.
static_assert(!std::is_constructible_v<Decimal, double>);
static_assert(!std::is_constructible_v<Decimal, float>);
static_assert(std::is_convertible_v<int, Decimal>);

namespace {

// Shorthand for writing the arithmetic operands as text.
Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

}  // namespace

// Rounding is half away from zero: 1.005 gives 1.01 and -1.005 gives -1.01. -0.4 at zero places
// gives "0" with no sign, and toString pads to the requested places, as in "0.00".
TEST(Decimal, ParsesRoundsAndFormats) {
    struct Case {
        const char* in;
        int places;
        const char* out;
    } cases[] = {
        {"0", 2, "0.00"},        {"1.005", 2, "1.01"},   {"-1.005", 2, "-1.01"},  {"12345.6789", 2, "12345.68"},
        {"0.00005", 4, "0.0001"}, {"-0.4", 0, "0"},      {"1000000.10", 2, "1000000.10"},
    };
    for (const Case& c : cases) {
        const Decimal d = Decimal::fromString(QString::fromLatin1(c.in));
        EXPECT_EQ(d.rounded(c.places).toString(c.places), QString::fromLatin1(c.out)) << c.in;
    }
    // Sums stay exact where doubles drift.
    Decimal sum;
    // Ten additions of 0.1 equal exactly 1. The same loop in double arithmetic ends slightly below
    // 1.
    for (int i = 0; i < 10; ++i) sum = sum + Decimal::fromString(QStringLiteral("0.1"));
    EXPECT_EQ(sum, Decimal::fromString(QStringLiteral("1")));
}

TEST(Decimal, TextIsReadWithOneRounding) {
    using P = Decimal::Parse;
    struct Case {
        const char* text;
        int places;
        P status;
        const char* value;  // shortest text when Ok
    } cases[] = {
        {"0.000049999", 4, P::Ok, "0"},        {"0.00005", 4, P::Ok, "0.0001"},     {"-0.00005", 4, P::Ok, "-0.0001"},
        {"0.99499", 2, P::Ok, "0.99"},          {"1.00499", 2, P::Ok, "1"},          {"0.995", 2, P::Ok, "1"},
        {"1.5e3", 4, P::Ok, "1500"},            {"2.5E-4", 4, P::Ok, "0.0003"},      {"1e-5", 4, P::Ok, "0"},
        {"0e999999", 4, P::Ok, "0"},            {".5", 4, P::Ok, "0.5"},             {"5.", 4, P::Ok, "5"},
        {" +7 ", 4, P::Ok, "7"},                {"1,234.50", 4, P::Ok, "1234.5"},    {"-0", 4, P::Ok, "0"},
        {"99999999999999.9999", 4, P::Ok, "99999999999999.9999"},
        {"9.99999999999999e13", 4, P::Ok, "99999999999999.9"},
        {"99999999999999.99995", 4, P::OutOfRange, ""}, {"99999999999999.995", 2, P::OutOfRange, ""},
        {"100000000000000", 4, P::OutOfRange, ""},      {"-1e14", 4, P::OutOfRange, ""},
        {"", 4, P::Invalid, ""},   {"-", 4, P::Invalid, ""},  {".", 4, P::Invalid, ""},    {"1.2.3", 4, P::Invalid, ""},
        {"1e", 4, P::Invalid, ""}, {"e5", 4, P::Invalid, ""}, {"12abc", 4, P::Invalid, ""}, {"１２", 4, P::Invalid, ""},
        {"inf", 4, P::Invalid, ""},
    };
    for (const Case& c : cases) {
        // Preset to 42 so the else branch can prove that a failed parse leaves the output
        // untouched.
        Decimal d = Decimal(42);
        EXPECT_EQ(Decimal::parse(QString::fromUtf8(c.text), &d, c.places), c.status) << c.text;
        if (c.status == P::Ok) EXPECT_EQ(d.toShortString(), QString::fromLatin1(c.value)) << c.text;
        else EXPECT_EQ(d, Decimal(42)) << c.text << ": nothing is set on failure";
    }
    // With an ok flag, unreadable text yields zero and ok = false. A readable value beyond the
    // range still throws instead of being reported through ok.
    bool ok = true;
    EXPECT_EQ(Decimal::fromString(QStringLiteral("abc"), &ok), Decimal());
    EXPECT_FALSE(ok);
    EXPECT_THROW(Decimal::fromString(QStringLiteral("1e20"), &ok), ValueOutOfRange);
}

// A double is turned into its shortest decimal text and then rounded once. 0.1 + 0.2 prints as
// 0.30000000000000004 and becomes 0.3. The 14-digit value's shortest text has only three places,
// giving 12345678901234.568.
TEST(Decimal, DoublesAreReadFromTheirShortestDecimal) {
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0.1 + 0.2, "0.3"},  {0.00004999, "0"},    {1.00005, "1.0001"}, {-1.00005, "-1.0001"},
        {2.675, "2.675"},    {12345678901234.5678, "12345678901234.568"}, {-0.0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decimal::fromDouble(c.value).toShortString(), QString::fromLatin1(c.expected)) << c.value;
}

TEST(Decimal, ArithmeticRoundsHalfAwayFromZero) {
    EXPECT_EQ(D("0.0001") * D("0.5"), D("0.0001"));
    EXPECT_EQ(D("-0.0001") * D("0.5"), D("-0.0001"));
    EXPECT_EQ(D("1") / D("3"), D("0.3333"));
    EXPECT_EQ(D("2") / D("3"), D("0.6667"));
    EXPECT_EQ(D("-2") / D("3"), D("-0.6667"));
    EXPECT_EQ(D("5") / Decimal(0), Decimal(0));  // the documented answer of division by zero
    EXPECT_EQ(D("429496.7296") * D("2"), D("858993.4592"));
}

TEST(Decimal, NothingBeyondTheRangeIsEverWrapped) {
    // The range is ±99999999999999.9999: fourteen integer digits and four places.
    const Decimal max = Decimal::max();
    EXPECT_EQ(max.toShortString(), QStringLiteral("99999999999999.9999"));
    // At the edge everything still works...
    EXPECT_EQ(max - max, Decimal(0));
    EXPECT_EQ(-max + max, Decimal(0));
    EXPECT_EQ(max * Decimal(1), max);
    EXPECT_EQ(max / Decimal(1), max);
    // Rounding max to two places as text carries to 100000000000000.00. The same rounding as a
    // value, rounded(0) below, is refused.
    EXPECT_EQ(max.toString(2), QStringLiteral("100000000000000.00"));  // text may carry past it
    // ...one step beyond is refused, however the value comes about.
    const std::pair<const char*, std::function<void()>> beyond[] = {
        {"max + 0.0001", [&] { (void)(max + D("0.0001")); }},
        {"-max - 0.0001", [&] { (void)(-max - D("0.0001")); }},
        {"two balances of 6e13", [&] { Decimal b = D("60000000000000"); b += D("60000000000000"); }},
        {"429,496.7296 x 4,294,967,296.0001", [&] { (void)(D("429496.7296") * D("4294967296.0001")); }},
        {"max / 0.5", [&] { (void)(max / D("0.5")); }},
        {"max rounded to whole", [&] { (void)max.rounded(0); }},
        {"fromRaw", [&] { (void)Decimal::fromRaw(Decimal::kMaxRaw + 1); }},
        {"fromDouble 1e14", [&] { (void)Decimal::fromDouble(1e14); }},
        {"fromDouble inf", [&] { (void)Decimal::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"fromDouble NaN", [&] { (void)Decimal::fromDouble(std::nan("")); }},
        {"fromString", [&] { (void)Decimal::fromString(QStringLiteral("123456789012345")); }},
        {"fromVariant", [&] { (void)Decimal::fromVariant(QVariant(qlonglong(1000000000000000))); }},
    };
    // Each operation passes the range in a different way, for example 6e13 + 6e13 = 1.2e14, or max
    // / 0.5 ≈ 2e14. Each is caught through the DbError base and must be a ValueOutOfRange carrying
    // the program's own message.
    for (const auto& [name, op] : beyond) {
        try {
            op();
            ADD_FAILURE() << name << " was not refused";
        } catch (const DbError& e) {  // services report it like any failed write
            EXPECT_NE(dynamic_cast<const ValueOutOfRange*>(&e), nullptr) << name;
            EXPECT_EQ(e.providerMessage(), text(Text::ValueOutOfRange)) << name;
        }
    }
}
