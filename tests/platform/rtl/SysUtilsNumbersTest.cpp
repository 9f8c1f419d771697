/*
 * Checks the conversion between text and integers, booleans, floating-point numbers and Currency,
 * in both directions. Tables of fixed cases pin down syntax, rounding, limits and error messages,
 * with separators taken from explicit settings where they matter. Later tests run thousands of
 * generated values through two routes that must agree: the short conversion against the general
 * format, and directly read text against the same text with a leading blank. The generators use
 * fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ConvertErrorOf.h"
#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;
using platform::test::ErrorOf;

namespace {

// Both separators are changed together, since the invariant settings already use the comma between
// thousands.
TFormatSettings CommaDecimals() {
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DecimalSeparator = u',';
    settings.ThousandSeparator = u'.';
    return settings;
}

}  // namespace

TEST(IntegerText, ReadsThePlatformsSyntax) {
    // Hexadecimal text may fill all 32 bits, so $FFFFFFFF is -1, while the decimal 2147483648 is
    // already too large. The smallest value is written as a subtraction because its digits alone
    // do not fit an int literal.
    const std::vector<std::pair<const char*, Integer>> valid = {
        {"0", 0},           {"-17", -17},     {"+7", 7},           {"  12", 12},
        {"$FF", 255},       {"0x10", 16},     {"x1f", 31},         {"-$10", -16},
        {"$FFFFFFFF", -1},  {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : valid) EXPECT_EQ(StrToInt(text), value) << text;
    // The fallback -99 is not the value of any text here, so getting it back means the text was
    // refused. Blanks are allowed in front but not behind, and the last entry is a digit outside
    // ASCII.
    for (const char* text : {"", " ", "-", "$", "12 ", "1e3", "1.0", "2147483648", "-2147483649", "$100000000", "0x",
                             "١"})
        EXPECT_EQ(StrToIntDef(text, -99), -99) << text;
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
    EXPECT_EQ(ErrorOf([] { StrToInt("12x"); }), "'12x' is not a valid integer value");
    EXPECT_EQ(ErrorOf([] { StrToInt64(""); }), "'' is not a valid integer value");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    EXPECT_EQ(UIntToStr(std::numeric_limits<UInt64>::max()), "18446744073709551615");
}

TEST(BooleanText, NumbersAndWordsBothWays) {
    // A number is true when it is not zero, whatever its sign or fraction, and the two words are
    // matched without regard to case.
    const std::vector<std::pair<const char*, bool>> valid = {
        {"True", true}, {"false", false}, {"TRUE", true}, {"-1", true}, {"0", false}, {"2.5", true}, {" 0 ", false}};
    for (const auto& [text, value] : valid) EXPECT_EQ(StrToBool(text), value) << text;
    bool value;
    EXPECT_FALSE(TryStrToBool("yes", value));
    EXPECT_EQ(ErrorOf([] { StrToBool("Truth"); }), "'Truth' is not a valid boolean value");
    // Without the second argument the result is a number, and true is -1 and not 1.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(false, true), "False");
}

// Checked against Free Pascal's FloatToStr on Double values, except the switch to scientific
// notation below 0.0001, which follows the platform (Free Pascal switches below 0.00001).
TEST(FloatText, FloatToStrUsesFifteenSignificantDigits) {
    // Plain notation ends where 15 digits no longer reach the point: 999999999999999 is written
    // out, while 1e15 needs 16 digits and becomes 1E15. At the small end 0.0001 is still plain and
    // 0.00001 becomes 1E-5. Negative zero loses its sign.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.1, "0.1"},
        {1e20, "1E20"},
        {1.5e-7, "1.5E-7"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.00012345, "0.00012345"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
        {-0.5, "-0.5"},
        {1 / 3.0, "0.333333333333333"},
        {2 / 3.0, "0.666666666666667"},
        {100, "100"},
        {1234567890.123456789, "1234567890.12346"},
        {0, "0"},
        {-0.0, "0"},
        {-1e-300, "-1E-300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value), text);
    EXPECT_EQ(FloatToStr(-1234.5, CommaDecimals()), "-1234,5");
}

TEST(FloatText, FloatToStrFFormats) {
    using enum TFloatFormat;
    // The last two arguments are precision and digits, and the meaning of digits depends on the
    // format: decimals for fixed, number and currency, but the minimum number of exponent digits
    // for exponent and general. So 12345.678 in general format with 3 and 2 gives 1.23E04. The
    // precision cuts first: 123.456 with 4 digits rounds to 123.5, and the third decimal asked for
    // is filled with zeros, giving 123.500.
    const std::vector<std::pair<String, const char*>> cases = {
        {FloatToStrF(2.5, ffFixed, 15, 0), "3"},  // halves round away from zero
        {FloatToStrF(0.125, ffFixed, 15, 2), "0.13"},
        {FloatToStrF(1.005, ffFixed, 15, 2), "1.00"},  // 1.005 is stored below the half
        {FloatToStrF(-0.001, ffFixed, 15, 2), "0.00"},
        {FloatToStrF(123.456, ffFixed, 4, 3), "123.500"},  // digits past the precision are zeros
        {FloatToStrF(1e20, ffFixed, 15, 2), "1E20"},       // more integer digits than the precision
        {FloatToStrF(-1234567.891, ffNumber, 15, 1), "-1,234,567.9"},
        {FloatToStrF(123.0, ffNumber, 15, 0), "123"},
        {FloatToStrF(1.5, ffExponent, 4, 2), "1.500E+00"},
        {FloatToStrF(-0.000123, ffExponent, 3, 0), "-1.23E-4"},
        {FloatToStrF(0.0, ffExponent, 3, 3), "0.00E+000"},
        {FloatToStrF(12345.678, ffGeneral, 3, 2), "1.23E04"},
        {FloatToStrF(12345.678, ffGeneral, 1, 0), "1.2E4"},  // at least two digits
        {FloatToStrF(99.99, ffGeneral, 3, 0), "100"},
        {FloatToStrF(1234.5, ffCurrency, 15, 2), "\u00A41,234.50"},
        {FloatToStrF(-1234.5, ffCurrency, 15, 0), "(\u00A41,235)"},
        {FloatToStrF(std::nan(""), ffFixed, 15, 2), "NAN"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(FloatText, CurrencyPlacementFollowsTheSettings) {
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.CurrencyString = "EUR";
    // The first number is the layout for positive amounts, the second the one for negative
    // amounts. Each negative layout fixes the place of the sign or parentheses as well as that of
    // the symbol.
    const std::vector<std::tuple<int, int, const char*, const char*>> cases = {
        {0, 0, "EUR1.50", "(EUR1.50)"},   {1, 1, "1.50EUR", "-EUR1.50"}, {2, 5, "EUR 1.50", "-1.50EUR"},
        {3, 8, "1.50 EUR", "-1.50 EUR"},  {0, 12, "EUR1.50", "EUR -1.50"}, {0, 15, "EUR1.50", "(1.50 EUR)"},
    };
    for (const auto& [format, negative, positiveText, negativeText] : cases) {
        settings.CurrencyFormat = static_cast<Byte>(format);
        settings.NegCurrFormat = static_cast<Byte>(negative);
        EXPECT_EQ(FloatToStrF(1.5, TFloatFormat::ffCurrency, 15, 2, settings), positiveText);
        // The positive text comes from a double and this one from a Currency of -1.5, stored as
        // -15000, so both entry points are shown to follow the settings.
        EXPECT_EQ(CurrToStrF(Currency::FromScaled(-15000), TFloatFormat::ffCurrency, 2, settings), negativeText);
    }
}

TEST(FloatText, StrToFloatAcceptsBlanksSignsAndExponents) {
    // A number too small for a double reads as 0, but one too large, such as 1e400 below, is
    // refused. More digits than a double can hold are accepted and rounded to the nearest value.
    const std::vector<std::pair<const char*, double>> valid = {
        {" 1.5 ", 1.5},   {"1e3", 1000},   {".5", 0.5},      {"5.", 5},
        {"-1.5E-2", -0.015}, {"+2", 2},    {"1e-400", 0},    {"00012.50", 12.5},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"0.1000000000000000055511151231257827", 0.1},
        {"INF", std::numeric_limits<double>::infinity()},
        {"-inf", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& [text, value] : valid) EXPECT_EQ(StrToFloat(text), value) << text;
    // NaN is not equal to itself, so it cannot stand in the table above.
    EXPECT_TRUE(std::isnan(StrToFloat("NaN")));
    for (const char* text : {"", " ", ".", "-", "1e", "1e+", "e5", "1,5", "1 000", "1.5.2", "0x10", "1e400", "1.5x"})
        EXPECT_EQ(StrToFloatDef(text, -99), -99) << text;
    EXPECT_EQ(ErrorOf([] { StrToFloat("abc"); }), "'abc' is not a valid floating point value");
}

TEST(FloatText, OnlyTheSettingsDecimalSeparatorIsRead) {
    const TFormatSettings comma = CommaDecimals();
    EXPECT_EQ(StrToFloat("1,5", comma), 1.5);
    EXPECT_EQ(StrToFloat("-2,5e1", comma), -25);
    Extended value;
    EXPECT_FALSE(TryStrToFloat("1.5", value, comma));
    // The thousands separator is used for writing only. Even the one named in these settings is
    // refused when reading.
    EXPECT_FALSE(TryStrToFloat("1.000,5", value, comma));
    TFormatSettings wide = TFormatSettings::Invariant();
    wide.DecimalSeparator = u'\u066B';  // Arabic decimal separator, two bytes in UTF-8
    EXPECT_EQ(StrToFloat("3\u066B25", wide), 3.25);
    EXPECT_EQ(FloatToStr(3.25, wide), "3\u066B25");
}

// Checked against Free Pascal's FormatFloat, except that a value rounded to zero shows no minus sign
// and an empty negative section uses the positive one with a sign.
TEST(FloatText, FormatFloatMasks) {
    // A 0 forces a digit, a # shows one only if it is needed, and semicolons divide the mask for
    // positive, negative and zero values. The section is picked by the value before rounding: -0.4
    // takes the second section of 0;neg, and 0.001 does not take the zero section although it
    // shows as 0.00. In scientific masks the number of integer places sets the exponent, so 12345
    // with 00.0E+0 becomes 12.3E+3. Literals may stand between digits, which lets a mask lay out a
    // telephone number.
    const std::vector<std::tuple<const char*, double, const char*>> cases = {
        {"0.00", 1234.567, "1234.57"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#.##", 0.5, ".5"},
        {"#", 0, ""},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", -0.4, "0"},
        {"0.00", -0.001, "0.00"},
        {"0.00;(0.00)", -12.345, "(12.35)"},
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        {"0.00;(0.00);\"zero\"", 0.001, "0.00"},
        {"0.00;;\"zero\"", -3, "-3.00"},
        {"0;neg", -0.4, "neg"},
        {"0.###", 1.5, "1.5"},
        {"0.###", 1, "1"},
        {"000", 7, "007"},
        {"0,000.00", 12, "0,012.00"},
        {",0", 123456, "123,456"},
        {"##0.0#", 12.3456, "12.35"},
        {"0.0.0", 1.25, "1.25"},  // only the first point counts
        {"0.00E+00", 12345, "1.23E+04"},
        {"00.0E+0", 12345, "12.3E+3"},
        {"0.0E-00", 0.000123, "1.2E-04"},
        {"0.0E-00", 1234, "1.2E03"},
        {"0.00e+00", 12345, "1.23e+04"},
        {"0.00E+000", -1.5e-100, "-1.50E-100"},
        {"#E-0", 1500, "2E3"},
        {"#.##E+0", 0, "0E+0"},
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"0.0 'kg'", 3.25, "3.3 kg"},
        {"0%", 45, "45%"},
        {"(000) 000-0000", 5551234567.0, "(555) 123-4567"},
        {"x0y", 5, "x5y"},
        {"", 1.5, "1.5"},
        {"#,##0.00", 1e25, "1E25"},  // too many digits for a mask
        {"0.00E+00", 1e25, "1.00E+25"},
        {"0.00", std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& [mask, value, text] : cases) EXPECT_EQ(FormatFloat(mask, value), text) << mask << " " << value;
    // The comma and point of the mask mark positions. The characters written come from the
    // settings, so the two appear exchanged here.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, CommaDecimals()), "1.234,50");
}

TEST(CurrencyText, CurrToStrDropsTrailingZerosAndKeepsEveryDigit) {
    // The integers are amounts times 10000, so 15000 is 1.5. The smallest one has no positive
    // counterpart in 64 bits, so code that negates before writing or reading must not do so in a
    // signed integer.
    const std::vector<std::pair<Int64, const char*>> cases = {
        {15000, "1.5"},
        {1000000, "100"},
        {-1, "-0.0001"},
        {0, "0"},
        {std::numeric_limits<Int64>::max(), "922337203685477.5807"},
        {std::numeric_limits<Int64>::min(), "-922337203685477.5808"},
    };
    for (const auto& [scaled, text] : cases) {
        EXPECT_EQ(CurrToStr(Currency::FromScaled(scaled)), text);
        EXPECT_EQ(StrToCurr(text).Value, scaled) << text;
    }
    EXPECT_EQ(CurrToStr(Currency::FromScaled(-12345), CommaDecimals()), "-1,2345");
    // The amount is 12.345, an exact half in its scaled form, and rounds away from zero.
    EXPECT_EQ(CurrToStrF(Currency::FromScaled(123450), TFloatFormat::ffFixed, 2), "12.35");
    EXPECT_EQ(CurrToStrF(Currency::FromScaled(12345678900), TFloatFormat::ffNumber, 1), "1,234,567.9");
}

TEST(CurrencyText, StrToCurrRoundsAtTheFourthDecimalAndRefusesOverflow) {
    // Rounding looks at all the digits at once. 1.23454999 is below the half and gives 12345,
    // whereas rounding to five decimals first would make it 1.23455 and then 12346.
    const std::vector<std::pair<const char*, Int64>> valid = {
        {"1.23455", 12346}, {"-1.23455", -12346}, {"1.23454999", 12345}, {" 2e3 ", 20000000},
        {"0.00005", 1},     {"0.00004", 0},       {"12.5e-2", 1250},     {"000001", 10000},
    };
    for (const auto& [text, scaled] : valid) EXPECT_EQ(StrToCurr(text).Value, scaled) << text;
    Currency value;
    // The first two texts lie one unit of the fourth decimal beyond either end of the range. NAN
    // and INF are refused here although StrToFloat reads them, because a scaled integer has no
    // form for them.
    for (const char* text : {"922337203685477.5808", "-922337203685477.5809", "1e16", "", "1,5", "NAN", "INF"})
        EXPECT_FALSE(TryStrToCurr(text, value)) << text;
    EXPECT_EQ(StrToCurr("3,5", CommaDecimals()).Value, 35000);
    EXPECT_EQ(ErrorOf([] { StrToCurr("x"); }), "'x' is not a valid floating point value");
}

TEST(CurrencyText, FromDoubleRoundsHalfAwayFromZero) {
    EXPECT_EQ(Currency::FromDouble(1.5).Value, 15000);
    EXPECT_EQ(Currency::FromDouble(0.00005).Value, 1);
    EXPECT_EQ(Currency::FromDouble(-0.00005).Value, -1);
    EXPECT_EQ(Currency::FromDouble(0.285).Value, 2850);
    EXPECT_EQ(Currency::FromDouble(-922337203685477.0).Value, -9223372036854770000);
    // Doubles of this size lie 0.125 apart. The limit is 922337203685477.5807, so .5 is the last
    // one that fits and the next, .625, has to raise the overflow error.
    EXPECT_EQ(Currency::FromDouble(922337203685477.5).Value, 9223372036854775000);
    EXPECT_THROW(Currency::FromDouble(922337203685477.625), EOverflow);
    EXPECT_THROW(Currency::FromDouble(1e15), EOverflow);
    EXPECT_THROW(Currency::FromDouble(-std::numeric_limits<double>::infinity()), EOverflow);
    // NaN raises a different error class from values that are too large, so code that handles just
    // EOverflow does not catch it.
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EInvalidOp);
}

// FloatToStr is the general format with 15 digits, whatever the value.
TEST(FloatText, FloatToStrMatchesTheGeneralFormatEverywhere) {
    std::vector<double> values = {0.1,    0.3,     49.75,  -87.0,   1e14,   1e15,   123456789012345.0,
                                  1234567890123456.0,   0.0001, 0.00012, 0.00001, -0.000123456789012345,
                                  1.0000000000000050,   2.5e-5, 1e300,  -1e-300, 0.1 + 0.2,  100.0};
    std::uint64_t state = 42;
    for (int i = 0; i < 20000; ++i) {  // a fixed pseudo-random spread of magnitudes and digits
        // Unsigned arithmetic wraps around by definition, so the sequence is the same on every run
        // and platform.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 53 bits, as many as a double holds exactly, and the division
        // brings them into the range from 0 up to but not including 1.
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int digits = static_cast<int>(state % 17);
        const double scale = std::pow(10.0, static_cast<int>((state >> 5) % 24) - 8);
        // Rounds to the chosen number of decimals, from 0 to 16, before scaling by a power of ten
        // from -8 to 15. With 3 decimals 0.1234567 becomes 0.123, and a scale of 100 makes it
        // 12.3, so short and long decimals both occur.
        values.push_back(std::round(mantissa * std::pow(10.0, digits)) / std::pow(10.0, digits) * scale);
    }
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    // Each value is written with both decimal separators, so a shortcut that depends on the
    // separator is compared as well.
    for (double v : values) {
        EXPECT_EQ(FloatToStr(v), FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0)) << v;
        EXPECT_EQ(FloatToStr(v, comma), FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0, comma)) << v;
    }
}

namespace {

// Values of a fixed pseudo-random spread of magnitudes and digits, with some that sit on the edges
// of the general format.
std::vector<double> FloatSpread() {
    std::vector<double> values = {0.1,    0.3,     49.75,  -87.0,   1e14,   1e15,   123456789012345.0,
                                  1234567890123456.0,   0.0001, 0.00012, 0.00001, -0.000123456789012345,
                                  1.0000000000000050,   2.5e-5, 1e300,  -1e-300, 0.1 + 0.2,  100.0, 0.0, -0.0,
                                  // next to short decimals, powers of two, and the limits of few decimals
                                  std::nextafter(1234.56, 0.0), std::nextafter(0.3, 1.0), 0.5, 0.125, 0.001,
                                  std::nextafter(0.001, 0.0), 1125899906842.625, 2251799813685.2478,
                                  std::nextafter(4503599627370496.0, 0.0), 999999999999999.9};
    // This seed differs from that of the earlier test, so the two runs cover different values.
    std::uint64_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int digits = static_cast<int>(state % 17);
        const double scale = std::pow(10.0, static_cast<int>((state >> 5) % 24) - 8);
        const double value = std::round(mantissa * std::pow(10.0, digits)) / std::pow(10.0, digits) * scale;
        // Multiplier and increment are both odd, so the lowest bit flips at each step and the
        // signs alternate. A value that was rounded to zero may become negative zero this way.
        values.push_back(state & 1 ? -value : value);
    }
    return values;
}

// The general format of 15 digits rebuilt from the exponent format, which rounds the same digits
// without any shortcut: plain text, or "E" where the general format needs an exponent.
String GeneralFromExponent(double value, const TFormatSettings& settings) {
    const String scientific = FloatToStrF(value, TFloatFormat::ffExponent, 15, 0, settings);  // -d,dddE+x
    const std::size_t e = scientific.find('E');
    const bool negative = scientific[0] == '-';
    String digits;
    // Keeping just the digits drops the sign and the decimal separator, whatever character the
    // settings use.
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    // For zero every digit is removed: the search finds nothing and returns npos, and adding 1
    // wraps it to 0, so the erase starts at the front. The empty result is what the next line
    // recognizes, for negative zero too.
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) return "0";
    // The exponent counts from one digit before the point, so one is added to get the number of
    // integer digits: 1.5E+2 has 3 of them and is 150.
    const int integerDigits = std::stoi(scientific.substr(e + 1)) + 1;
    // The lower bound of -3 belongs to 0.0001, which is 1E-4 and still plain. 0.00001 gives -4 and
    // needs the exponent.
    if (integerDigits > 15 || integerDigits < -3) return "E";
    String text = negative ? "-" : "";
    if (integerDigits <= 0) {
        text += "0";
        // Restores the zeros between the point and the first digit. For 1.2E-4 the count is -3, so
        // the digits 12 become 00012 and the text 0.00012.
        digits.insert(0, -integerDigits, '0');
    } else {
        // Trailing zeros were removed above, so whole numbers need them back: 1E+2 has the single
        // digit 1 and is filled up to 100. Without this the text would be too short.
        if (static_cast<int>(digits.size()) < integerDigits) digits.append(integerDigits - digits.size(), '0');
        text += digits.substr(0, integerDigits);
        digits.erase(0, integerDigits);
    }
    // Digits left over here are decimals. A whole number has none and gets no separator.
    if (!digits.empty()) {
        AppendChar(text, settings.DecimalSeparator);
        text += digits;
    }
    return text;
}

}  // namespace

// Float fields write FloatToStrF's general format of 15 digits, which takes a shortcut for plain values.
TEST(FloatText, GeneralFormatShortcutMatchesTheExponentFormatsDigits) {
    for (const TFormatSettings& settings : {TFormatSettings::Invariant(), CommaDecimals()}) {
        for (double v : FloatSpread()) {
            const String general = FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0, settings);
            const String expected = GeneralFromExponent(v, settings);
            if (expected == "E") {
                // The rebuilt text does not cover scientific notation, so for such values just the
                // presence of an exponent is checked.
                EXPECT_NE(general.find('E'), String::npos) << general;
            } else {
                EXPECT_EQ(general, expected) << v;
            }
        }
    }
}

// StrToFloat reads plain text directly; a leading blank sends the same text down the general path.
TEST(FloatText, PlainTextReadsAsTheGeneralPathReadsIt) {
    // Besides malformed text these hold numbers around the limits where direct reading could go
    // wrong: 15 digits and more, an integer one above what a double holds exactly, 400 digits that
    // overflow, and a fraction so small that it becomes zero.
    std::vector<String> texts = {"0", "-0", "+0.0", "5.", ".5", "-.5", "00012.50", "1.5.2", "-", "+", ".", "-+1",
                                 "0.1000000000000000055511151231257827", "9007199254740993", String(400, '9'),
                                 "0." + String(400, '0') + "1", "999999999999999", "999999999999999.9",
                                 ".123456789012345", "0.123456789012345", "4.35", "-0.3", "1234.5678901234"};
    for (double v : FloatSpread()) texts.push_back(FloatToStr(v));
    for (const String& text : texts) {
        // Both start from the same marker, but the values are compared only after a successful
        // read, so nothing is assumed about what a refusal leaves behind.
        Extended plain = -99, general = -99;
        const bool plainRead = TryStrToFloat(text, plain);
        // Refusal has to match too: the direct path must not accept text that the general path
        // rejects, nor the other way round.
        EXPECT_EQ(plainRead, TryStrToFloat(" " + text, general)) << text;
        if (plainRead) {
            EXPECT_EQ(plain, general) << text;
            // Zero and negative zero compare equal, so the sign is checked separately for text
            // such as -0.
            EXPECT_EQ(std::signbit(plain), std::signbit(general)) << text;
        }
    }
}
