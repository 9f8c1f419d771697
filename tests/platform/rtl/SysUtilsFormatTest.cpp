/*
 * Checks the text that Format produces for integers, strings, pointers and floating-point numbers,
 * and the errors it raises for bad input. Most tests pack several specifiers into one bracketed
 * format, so padding at either end is visible, and hand the finished strings to a shared
 * comparison. Format reads its separators and currency layout from process-wide settings, so the
 * test that changes them uses a fixture that puts the invariant ones back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

namespace {

// Actual is computed while the list is being built, so an exception from one Format call ends the
// test before any row is compared.
struct TCase {
    String Actual;
    const char* Expected;
};

void ExpectAll(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

// Runs a test under other process settings and restores them afterwards.
class FormatWithSettings : public testing::Test {
protected:
    // This sets the invariant settings and does not restore whatever was there before. It runs
    // after a failed expectation too, so later tests in the process do not inherit the comma and
    // euro layout.
    void TearDown() override { FormatSettings = TFormatSettings::Invariant(); }
};

}  // namespace

TEST(Format, IntegerSpecifiers) {
    // For integers the width counts the sign, but the precision is a minimum number of digits
    // without it, so -42 with .4 becomes -0042. A SmallInt is widened to 32 bits before it is
    // shown in hexadecimal, hence eight digits for -1.
    ExpectAll({
        {Format("[%d|%5d|%-5d|%.4d|%.4d]", {42, 42, 42, 42, -42}), "[42|   42|42   |0042|-0042]"},
        {Format("[%x|%.4x|%X|%u]", {255, 10, 48879, 7}), "[FF|000A|BEEF|7]"},
        {Format("%d", {std::numeric_limits<Int64>::min()}), "-9223372036854775808"},
        {Format("%d", {std::numeric_limits<UInt64>::max()}), "18446744073709551615"},
        // Negative integers show in two's complement of their own width.
        {Format("[%x|%u|%x|%x]", {-1, -1, SmallInt{-1}, Int64{-1}}),
         "[FFFFFFFF|4294967295|FFFFFFFF|FFFFFFFFFFFFFFFF]"},
        {IntToHex(-1, 2) + " " + IntToHex(Int64{-1}, 2) + " " + IntToHex(255, 4), "FFFFFFFF FFFFFFFFFFFFFFFF 00FF"},
    });
}

TEST(Format, TextAndPointers) {
    const WideString wide = u"w\u00E9";
    ExpectAll({
        {Format("[%s|%10s|%-10s|%.2s]", {"abc", "de", "fg", "hij"}), "[abc|        de|fg        |hi]"},
        // Width and precision count characters, not bytes.
        {Format("[%4s|%.1s]", {"\u00E9", "\u00E9t\u00E9"}), "[   \u00E9|\u00E9]"},
        {Format("%s+%s+%s+%s", {wide, Char{u'c'}, 'x', AnsiString("a")}), "w\u00E9+c+x+a"},
        {Format("%p", {reinterpret_cast<const void*>(0x1234)}), "0000000000001234"},
        {Format("100%% of %s", {"it"}), "100% of it"},
    });
}

TEST(Format, IndexesAndStarsPickArguments) {
    // An index also moves the position for the specifiers after it: after %0:s the next plain %s
    // takes argument 1, which is b. A star uses up an argument of its own, so 6 is the width for
    // 42, then 8 and 2 are width and precision for 3.14159.
    ExpectAll({
        {Format("[%1:s %0:s %s]", {"a", "b"}), "[b a b]"},
        {Format("[%2:s %s %0:s]", {"a", "b", "c", "d"}), "[c d a]"},
        {Format("[%*d|%-*.*f]", {6, 42, 8, 2, 3.14159}), "[    42|3.14    ]"},
        {Format("[%.*s]", {2, "abc"}), "[ab]"},
    });
}

TEST(Format, FloatSpecifiers) {
    // The precision means decimals for %f, %n and %m but significant digits for %e and %g. Doubles
    // near the largest Currency value lie 0.125 apart, so its .58 can only come from the exact
    // scaled integer.
    ExpectAll({
        {Format("[%f|%.3f|%.0f|%e|%.3e|%g|%.3g]", {1.5, 2.0 / 3, 2.5, 1.5, 12345.678, 1.5, 12345.678}),
         "[1.50|0.667|3|1.50000000000000E+000|1.23E+004|1.5|1.23E4]"},
        {Format("[%g|%g|%e]", {1e20, 1e-7, 1e20}), "[1E20|1E-7|1.00000000000000E+020]"},
        {Format("[%n|%.0n|%m]", {1234567.891, 1234567.5, 1234.5}), "[1,234,567.89|1,234,568|\u00A41,234.50]"},
        // Currency keeps all its digits.
        {Format("[%f|%.4n|%m]", {Currency::FromScaled(9223372036854775807), Currency::FromScaled(12345678),
                                 Currency::FromScaled(-15000)}),
         "[922337203685477.58|1,234.5678|(\u00A41.50)]"},
        {Format("%8.2f|%-8.1e", {-1.005, 1.0}), "   -1.00|1.0E+000"},
    });
}

TEST_F(FormatWithSettings, FloatsUseTheProcessSettings) {
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'\u00A0';
    FormatSettings.CurrencyString = "\u20AC";
    FormatSettings.CurrencyFormat = 3;
    // Currency format 3 puts the symbol after the amount with a blank between them.
    EXPECT_EQ(Format("%f %n %m", {1.5, 1234.5, 2.0}), "1,50 1\u00A0234,50 2,00 \u20AC");
}

TEST(Format, BadFormatsAndArgumentsNameTheFormat) {
    // Each call is wrapped in a function so that it throws inside the try block below and not
    // while the table is built. Arguments are not converted between kinds: an integer is refused
    // for %f and a bool for %d. A width from a star must be an integer that fits, which 1 shifted
    // left by 40 does not.
    const std::vector<std::pair<std::function<String()>, const char*>> cases = {
        {[] { return Format("%d", {1.5}); }, "Format '%d' invalid or incompatible with argument"},
        {[] { return Format("%f", {1}); }, "Format '%f' invalid or incompatible with argument"},
        {[] { return Format("%s", {42}); }, "Format '%s' invalid or incompatible with argument"},
        {[] { return Format("%d", {true}); }, "Format '%d' invalid or incompatible with argument"},
        {[] { return Format("%y", {1}); }, "Format '%y' invalid or incompatible with argument"},
        {[] { return Format("abc %", {1}); }, "Format 'abc %' invalid or incompatible with argument"},
        {[] { return Format("%5.", {1}); }, "Format '%5.' invalid or incompatible with argument"},
        {[] { return Format("%*d", {"x", 1}); }, "Format '%*d' invalid or incompatible with argument"},
        {[] { return Format("%*d", {Int64{1} << 40, 1}); }, "Format '%*d' invalid or incompatible with argument"},
        {[] { return Format("%d %d", {1}); }, "No argument for format '%d %d'"},
        {[] { return Format("%3:d", {1}); }, "No argument for format '%3:d'"},
    };
    for (const auto& [format, message] : cases) {
        try {
            format();
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "no error for " << message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}
