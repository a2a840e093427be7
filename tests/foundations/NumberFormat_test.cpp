/*
 * Tests the number formatter. It rounds from a double's exact decimal expansion, with halves going
 * away from zero. It has fixed, general, width-padded and scientific forms. Results are checked
 * against the exact digits computed the slow way. It also covers parsing what a user types and the
 * system's decimal separator. ExactDecimal holds a sign, the significant digits without trailing
 * zeros and an exponent, so the value is 0.digits × 10^exponent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>
#include <limits>

#include "foundations/LocaleTable.h"
#include "foundations/NumberFormat.h"

using namespace foundations;

// The precision counts significant digits. When the rounded integer part needs more digits than
// that, the result switches to exponent form.
struct FixedCase {
    double value;
    int precision, decimals;
    char sep;
    const char* expected;
};

TEST(NumberFormat, FixedPointRoundsHalfAwayOnTheExactValue) {
    const FixedCase cases[] = {
        {2.0005, 15, 3, ',', "2,001"},      // stored a little above the half
        {1.0005, 15, 3, '.', "1.000"},      // stored a little below the half
        {1.005, 15, 2, '.', "1.00"},
        {0.125, 15, 2, '.', "0.13"},        // an exact half goes away from zero
        {-0.125, 15, 2, '.', "-0.13"},
        {2.5, 15, 0, '.', "3"},
        {-2.5, 15, 0, '.', "-3"},
        {0.045, 15, 2, '.', "0.04"},
        {1234.5678, 15, 2, '.', "1234.57"},
        {1234.5678, 6, 3, '.', "1234.570"},  // six significant digits, padded to three decimals
        {0.0, 15, 3, ',', "0,000"},
        {-0.001, 15, 2, '.', "0.00"},        // no "-" in front of nothing but zeros
        {-0.0, 15, 1, '.', "0.0"},
        {0.006, 15, 2, '.', "0.01"},         // rounding up from below the last decimal
        {0.004, 15, 2, '.', "0.00"},
        {9.9996, 15, 3, '.', "10.000"},      // the carry adds an integer digit
        {999.6, 3, 0, '.', "1E3"},           // ... which may no longer fit the precision
        {12.5, 15, 0, '.', "13"},
        {7.0, 15, 0, ',', "7"},              // no separator without decimals
        {1e20, 15, 2, '.', "1E20"},
        {123456.5, 5, 0, ',', "1,2346E5"},
        {0.000123456, 3, 8, '.', "0.00012300"},
    };
    // Each result is compared on its exact Latin-1 text, separator included.
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.precision, c.decimals, QChar(c.sep)), QString::fromLatin1(c.expected))
            << c.value << " P" << c.precision << " D" << c.decimals;
}

// General form gives the shortest text within the precision: 1E-6 goes to exponent form while
// 0.00001 stays plain.
TEST(NumberFormat, GeneralTextDropsTrailingZeros) {
    struct Case {
        double value;
        int precision;
        const char* expected;
    } cases[] = {
        {0.0, 15, "0"}, {100.0, 15, "100"}, {123.45, 15, "123.45"}, {-0.1, 15, "-0.1"},
        {0.1 + 0.2, 15, "0.3"}, {1.0 / 3.0, 15, "0.333333333333333"}, {2.0 / 3.0, 4, "0.6667"},
        {0.00001, 15, "0.00001"}, {0.000001, 15, "1E-6"}, {1.5e20, 15, "1.5E20"},
        {123456.0, 5, "1.2346E5"}, {99999.5, 5, "1E5"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value, c.precision), c.expected) << c.value;
    EXPECT_EQ(formatGeneral(2.5, 15, u','), "2,5");
}

// Rounding from the exact digits, the slow way, to check the quick path of the formatter.
static QString referenceField(double v, int decimals) {
    ExactDecimal d = exactDecimal(v);
    QByteArray digits = d.digits;
    int exp = d.exponent;
    // count is how many digits lie at or above the last kept decimal. When it is negative, every
    // digit is below half of that place and the result is zero.
    const int count = exp + decimals;
    if (count < 0) {
        digits.clear();
    } else if (count < digits.size()) {
        const bool up = digits[count] >= '5';
        digits.truncate(count);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                digits[i] = char(digits[i] + 1);
            } else {
                // When every kept digit was 9, or none was kept, the carry adds a new leading
                // digit and moves the decimal point one place right.
                digits.prepend('1');
                ++exp;
            }
        }
    }
    QString intPart, frac;
    // Integer digits past the end of the digit string are zeros, as in 1e20, whose digits are just
    // "1".
    for (int i = 0; i < exp; ++i) intPart += QChar(i < digits.size() ? digits[i] : '0');
    if (intPart.isEmpty()) intPart = "0";
    bool nonZero = false;
    // The minus sign is written only if some digit is nonzero after rounding, so -0.001 with 2
    // decimals becomes "0.00".
    for (char c : digits) nonZero |= c != '0';
    for (int k = 0; k < decimals; ++k) {
        const int i = exp + k;
        // A negative index means a zero between the point and the first significant digit.
        frac += QChar(i >= 0 && i < digits.size() ? digits[i] : '0');
    }
    QString s = (d.negative && nonZero ? "-" : "") + intPart;
    if (decimals > 0) s += "." + frac;
    return s;
}

// A fixed seed keeps the 20000 values the same on every run.
TEST(NumberFormat, QuickPathAgreesWithTheExactDigits) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> exp(-12, 12), dec(0, 12);
    for (int i = 0; i < 20000; ++i) {
        // Values near a half of the last decimal as well as arbitrary ones.
        const int d = dec(rng);
        double v = mant(rng) * std::pow(10.0, exp(rng));
        // Odd iterations place the value on the nearest double to an exact half of the last
        // decimal, where rounding is most easily wrong.
        if (i % 2) v = (std::round(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);
        ASSERT_EQ(formatField(v, 0, d), referenceField(v, d)) << std::setprecision(17) << v << " D" << d;
    }
}

// The exact digits taken the long way (800 printf digits, a double's longest expansion and more).
static ExactDecimal longWayDigits(double v) {
    ExactDecimal d;
    d.negative = std::signbit(v);
    if (v == 0.0) return d;
    char buf[900];
    // "%.799e" prints 800 significant digits, enough to give any double's binary value exactly.
    const int len = std::snprintf(buf, sizeof buf, "%.799e", std::fabs(v));
    const char* e = std::find(buf, buf + len, 'e');
    // printf writes d.ddd × 10^e, while ExactDecimal means 0.dddd × 10^exponent, so the exponent
    // is one higher.
    d.exponent = std::atoi(e + 1) + 1;
    // Only the digits are kept, which drops the decimal point.
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

// Short expansions (whole numbers, halves, powers of two) and long ones near the 40-digit edge.
TEST(NumberFormat, ExactDigitsOfShortAndLongExpansions) {
    const double values[] = {1.0, -40.0, 1040.0, 0.5, 41.25, 1e15, 9007199254740993.0, 1e22, 1e38, 1e39, 1e40,
                             std::ldexp(1.0, 127), std::ldexp(1.0, 130), std::ldexp(1.0, -20), std::ldexp(1.0, -54),
                             std::ldexp(1.0, -57), std::ldexp(1.0, -60), std::ldexp(3.0, -55), 0.1, 1.0 / 3.0,
                             123.456, 4.9e-324, 2.2250738585072014e-308, std::nextafter(1.0, 2.0), 1.7976931348623157e308};
    for (const double v : values) {
        const ExactDecimal quick = exactDecimal(v), slow = longWayDigits(v);
        EXPECT_EQ(quick.digits, slow.digits) << std::setprecision(17) << v;
        EXPECT_EQ(quick.exponent, slow.exponent) << std::setprecision(17) << v;
        EXPECT_EQ(quick.negative, slow.negative) << std::setprecision(17) << v;
    }
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> whole(-1000000, 1000000), shift(-70, 70);
    for (int i = 0; i < 5000; ++i) {
        // Integers up to a million scaled by 2^-70 to 2^70 have exact expansions of very different
        // lengths.
        const double v = std::ldexp(double(whole(rng)), shift(rng));
        const ExactDecimal quick = exactDecimal(v), slow = longWayDigits(v);
        ASSERT_EQ(quick.digits, slow.digits) << std::setprecision(17) << v;
        ASSERT_EQ(quick.exponent, slow.exponent) << std::setprecision(17) << v;
    }
}

// Non-finite values are written by name instead of as digits.
TEST(NumberFormat, NonFiniteValuesHaveNames) {
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 15, 2), "NAN");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 15, 2), "-INF");
    EXPECT_EQ(formatField(std::numeric_limits<double>::infinity(), 5, 2), "  INF");
}

// The width is a minimum: shorter text is padded on the left, and longer text is kept whole.
TEST(NumberFormat, PascalFieldsAreRightAlignedAndNeverCut) {
    struct Case {
        double value;
        int width, decimals;
        const char* expected;
    } cases[] = {
        {1.5, 8, 3, "   1.500"},
        {-1234.5, 3, 1, "-1234.5"},
        {0.125, 6, 2, "  0.13"},
        {2.675, 0, 2, "2.67"},
        {-0.004, 6, 2, "  0.00"},
        {1e20, 0, 1, "100000000000000000000.0"},
        {3.0, 4, 0, "   3"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatField(c.value, c.width, c.decimals), c.expected) << c.value;
    // The printf-style form rounds -2.5 away from zero to -3.
    EXPECT_EQ(formatPrintfF(-2.5, 7, 0), "     -3");
}

// The layout is a sign slot (blank or "-"), one digit, a point, the decimals, "E" and a signed
// four-digit exponent. That takes 9 characters plus the decimals, so width 23 leaves 14 decimals
// and width 12 leaves 3.
TEST(NumberFormat, PascalStandardScientificField) {
    struct Case {
        double value;
        int width;
        const char* expected;
    } cases[] = {
        {1.0, 23, " 1.00000000000000E+0000"},
        {-1234.5, 23, "-1.23450000000000E+0003"},
        {0.0, 23, " 0.00000000000000E+0000"},
        {0.000123, 23, " 1.23000000000000E-0004"},
        {1.0, 12, " 1.000E+0000"},
        {0.5, 10, " 5.0E-0001"},
        {9.996, 11, " 1.00E+0001"},                  // the carry moves the exponent
        {1.0, 30, "        1.00000000000000E+0000"},  // at most 14 decimals, then blanks
        {2.0, 5, " 2.0E+0000"},                     // never cut
    };
    for (const auto& c : cases) EXPECT_EQ(formatFieldExp(c.value, c.width), c.expected) << c.value;
}

// Either "." or "," counts as the decimal separator, but only one of them, and only once.
// Surrounding blanks are trimmed.
TEST(NumberFormat, UserTypedRealsTakeDotOrComma) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"1.5", 1.5}, {"1,5", 1.5}, {" -2,25 ", -2.25}, {"+3", 3.0}, {",5", 0.5}, {"5,", 5.0},
        {"1e3", 1000.0}, {"2,5E-1", 0.25},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1,2,3", std::nullopt},
        {"1.234,5", std::nullopt}, {"-", std::nullopt}, {"1 000", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseUserReal(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// The override stands in for the system locale and is cleared at the end so later tests see the
// real one.
TEST(NumberFormat, DisplaySeparatorFollowsTheSystemLocale) {
    setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(systemDecimalSeparator(), u',');
    setSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(systemDecimalSeparator(), u'.');
    setSystemLocaleOverride(std::nullopt);
}
