/*
 * Exercises the string half of the runtime library: conversion between UTF-8, UTF-16 and the ANSI
 * code page, comparison, case mapping, and editing helpers such as trimming and quoting. Several
 * tests run a table of inputs through one or more functions and compare with literal results.
 * Conversions are expected to repair malformed input with U+FFFD instead of failing. The ANSI code
 * page is shared by the process, so tests that change it use the AnsiCodePage fixture, which puts
 * UTF-8 back. One comparison test takes its expected order from ICU itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/Variants.h"

using namespace platform;

namespace {

const String Replacement = "\uFFFD";

// Reduces a comparison result to -1, 0 or 1, so a function returning 7 and one returning 1 match
// the same table entry.
int Sign(int value) { return (value > 0) - (value < 0); }

// Runs a test with another ANSI code page and restores UTF-8 afterwards.
class AnsiCodePage : public testing::Test {
protected:
    // Runs even when an assertion ends the test early, so a code page set by one test cannot leak
    // into the next.
    void TearDown() override { SetAnsiCodePage("UTF-8"); }
};

}  // namespace

TEST(TextConversion, RoundTripsEveryPlane) {
    const String text = "a\u00E9\u20AC\U0001F600z";
    const WideString wide = UTF8ToWide(text);
    EXPECT_EQ(wide, u"a\u00E9\u20AC\U0001F600z");
    EXPECT_EQ(WideToUTF8(wide), text);
    EXPECT_EQ(UTF8ToWide(""), u"");
    EXPECT_EQ(WideToUTF8(u""), "");
}

TEST(TextConversion, MalformedUtf8BecomesReplacementCharacters) {
    // Bytes that are a valid start of a sequence and then break off share one replacement, as E2
    // 82 does. Where the second byte already rules the sequence out, each byte gets its own, so ED
    // A0 80 gives three.
    const std::vector<std::pair<std::string, WideString>> cases = {
        {"a\x80z", u"a\uFFFDz"},                 // lone continuation byte
        {"a\xC3", u"a\uFFFD"},                   // sequence cut at the end
        {"a\xE2\x82z", u"a\uFFFDz"},             // sequence cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong encoding
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {std::string("a\0b", 3), WideString(u"a\0b", 3)},   // NUL is a character
    };
    for (const auto& [bytes, wide] : cases) EXPECT_EQ(UTF8ToWide(bytes), wide) << bytes;
    // Only the bytes inside the view are read.
    const std::string buffer = "ab\xC3\xA9";
    // The view ends after C3. Reading one byte further would find A9 and give an accented e
    // instead of the replacement.
    EXPECT_EQ(UTF8ToWide(std::string_view(buffer).substr(0, 3)), u"ab\uFFFD");
}

TEST(TextConversion, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(WideToUTF8(u"a\xD800z"), "a" + Replacement + "z");
    EXPECT_EQ(WideToUTF8(u"\xDC00"), Replacement);
    EXPECT_EQ(WideToUTF8(WideString(u"x\xD83D")), "x" + Replacement);  // high surrogate at the end
    const WideString pair = u"\U0001F600";
    EXPECT_EQ(WideToUTF8(std::u16string_view(pair).substr(0, 1)), Replacement);
    String text = "c";
    AppendChar(text, u'\u00E9');
    AppendChar(text, u'\xD800');
    EXPECT_EQ(text, "c\u00E9" + Replacement);
}

TEST_F(AnsiCodePage, Utf8CodePageKeepsValidTextAndRepairsTheRest) {
    EXPECT_EQ(GetAnsiCodePage(), "UTF-8");
    EXPECT_EQ(UTF8ToAnsi("\u00E9t\u00E9").Bytes(), "\u00E9t\u00E9");
    EXPECT_EQ(AnsiToUTF8(AnsiString("a\xFF")), "a" + Replacement);
    EXPECT_EQ(AnsiToWide(AnsiString("\u00E9")), u"\u00E9");
}

// ASCII runs are read a word at a time: a sequence just before, across or after a word boundary
// must be read as the bytes one at a time would be.
TEST_F(AnsiCodePage, TextAroundWordBoundariesConvertsAsByteByByte) {
    // A word is eight bytes here. After seven letters the next byte is the last of the first word;
    // after eight it opens the second.
    const String seven = "1234567", eight = "12345678";
    struct TCase {
        std::string Bytes;
        String Utf8CodePage;  // what AnsiToUTF8 gives while the code page is UTF-8
        String Windows1252;   // and while it is windows-1252
        bool Ascii;
    };
    const std::vector<TCase> cases = {
        {"", "", "", true},
        {eight + eight + "x", eight + eight + "x", eight + eight + "x", true},
        {seven + "\xC3\xA9" + eight, seven + "\u00E9" + eight, seven + "\u00C3\u00A9" + eight, false},  // across
        {eight + "\xE2\x82\xAC", eight + "\u20AC", eight + "\u00E2\u201A\u00AC", false},              // just after
        {seven + "\xFF", seven + Replacement, seven + "\u00FF", false},                            // last of a word
        {eight + eight + "\x80", eight + eight + Replacement, eight + eight + "\u20AC", false},    // after two words
        {eight + "\xC3" + eight, eight + Replacement + eight, eight + "\u00C3" + eight, false},    // cut sequence
        {"\xC3\xA9" + eight + "\xE2\x82", "\u00E9" + eight + Replacement, "\u00C3\u00A9" + eight + "\u00E2\u201A", false},
    };
    for (const auto& c : cases) {
        SetAnsiCodePage("UTF-8");
        EXPECT_EQ(IsAscii(c.Bytes), c.Ascii) << c.Bytes;
        EXPECT_EQ(AnsiToUTF8(AnsiString(c.Bytes)), c.Utf8CodePage) << c.Bytes;
        EXPECT_EQ(Variant(AnsiString(c.Bytes)).AsString(), c.Utf8CodePage) << c.Bytes;
        EXPECT_EQ(UTF8ToAnsi(c.Bytes).Bytes(), c.Utf8CodePage) << c.Bytes;
        // Text passes as is exactly when conversion changes nothing: for valid UTF-8 here, and for
        // pure ASCII under windows-1252 below.
        EXPECT_EQ(IsAnsiAsIs(c.Bytes), c.Utf8CodePage == c.Bytes) << c.Bytes;
        SetAnsiCodePage("windows-1252");
        EXPECT_EQ(AnsiToUTF8(AnsiString(c.Bytes)), c.Windows1252) << c.Bytes;
        EXPECT_EQ(Variant(AnsiString(c.Bytes)).AsString(), c.Windows1252) << c.Bytes;
        EXPECT_EQ(IsAnsiAsIs(c.Bytes), c.Ascii) << c.Bytes;
    }
}

TEST_F(AnsiCodePage, SingleByteCodePageMapsAndSubstitutes) {
    SetAnsiCodePage("windows-1252");
    EXPECT_EQ(GetAnsiCodePage(), "windows-1252");
    EXPECT_EQ(UTF8ToAnsi("\u00E9\u20AC").Bytes(), "\xE9\x80");
    EXPECT_EQ(AnsiToUTF8(AnsiString("\xE9\x80")), "\u00E9\u20AC");
    EXPECT_EQ(WideToAnsi(u"\u0416!").Bytes(), "?!");  // a character the code page lacks
    EXPECT_EQ(AnsiToWide(AnsiString("caf\xE9")), u"caf\u00E9");
}

TEST_F(AnsiCodePage, UnknownCodePageIsRefusedAndTheOldOneStays) {
    SetAnsiCodePage("ISO-8859-1");
    EXPECT_THROW(SetAnsiCodePage("no-such-code-page"), EConvertError);
    EXPECT_EQ(GetAnsiCodePage(), "ISO-8859-1");
    // Converting shows that the old converter still works, beyond the name being unchanged: E9 is
    // the ISO-8859-1 byte, where UTF-8 would give C3 A9.
    EXPECT_EQ(UTF8ToAnsi("\u00E9").Bytes(), "\xE9");
}

TEST(TextCompare, SameTextAndCompareTextIgnoreOnlyAsciiCase) {
    EXPECT_TRUE(SameText("Field_Name", "fIELD_nAME"));
    EXPECT_FALSE(SameText("\u00E9", "\u00C9"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    // The order shows that letters fold to upper case: the underscore, 5F, lies above A at 41 but
    // below a at 61, so folding down would turn the result round.
    EXPECT_GT(CompareText("a_", "aa"), 0);  // '_' sorts after the upper-case letters
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_EQ(CompareStr("a", "a"), 0);
}

TEST(TextCompare, LocaleComparisonIgnoresCaseButNotAccents) {
    struct TPair {
        const char* A;
        const char* B;
        int Text;  // sign of AnsiCompareText
        int Str;   // sign of AnsiCompareStr
    };
    // Differences rank as letter, then accent, then case. A case difference thus counts just when
    // the rest ties, and AnsiCompareText leaves that last rank out.
    const std::vector<TPair> cases = {
        {"abc", "ABC", 0, -1},        // lower case first when case counts
        {"a", "B", -1, -1},           // letters before their case
        {"e", "\u00E9", -1, -1},      // the accent counts
        {"\u00E9", "f", -1, -1},      // but only after the letter
        {"r\u00E9sum\u00E9", "R\u00C9SUM\u00C9", 0, -1},
        {"resume", "r\u00E9sum\u00E9", -1, -1},
        {"Zebra", "apple", 1, 1},
        {"", "a", -1, -1},
    };
    for (const TPair& c : cases) {
        EXPECT_EQ(Sign(AnsiCompareText(c.A, c.B)), c.Text) << c.A << " / " << c.B;
        EXPECT_EQ(Sign(AnsiCompareText(c.B, c.A)), -c.Text) << c.B << " / " << c.A;
        EXPECT_EQ(Sign(WideCompareText(UTF8ToWide(c.A), UTF8ToWide(c.B))), c.Text) << c.A << " / " << c.B;
        EXPECT_EQ(Sign(AnsiCompareStr(c.A, c.B)), c.Str) << c.A << " / " << c.B;
        EXPECT_EQ(Sign(WideCompareStr(UTF8ToWide(c.A), UTF8ToWide(c.B))), c.Str) << c.A << " / " << c.B;
    }
    EXPECT_TRUE(AnsiSameText("\u00C4rger", "\u00E4RGER"));
    EXPECT_FALSE(AnsiSameText("Arger", "\u00C4rger"));
    EXPECT_TRUE(WideSameText(u"\u00C4rger", u"\u00E4RGER"));
}

// Texts of letters and digits take a shortcut past the collator; it must give the collator's order.
TEST(TextCompare, LetterAndDigitTextsOrderAsTheCollatorOrdersThem) {
    UErrorCode status = U_ZERO_ERROR;
    // The library collates the POSIX locale by the root order.
    const std::string_view locale = uloc_getDefault();
    UCollator* collator = ucol_open(locale.starts_with("en_US_POSIX") ? "" : locale.data(), &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Secondary strength compares letters and accents but not case, the same rule AnsiCompareText
    // follows.
    ucol_setStrength(collator, UCOL_SECONDARY);
    const std::vector<std::u16string> texts = {u"",      u"a",     u"A",      u"b",    u"Z",   u"0",
                                               u"9",     u"a0",    u"A9",     u"ab",   u"AB",  u"abc",
                                               u"Name1", u"name10", u"NAME2", u"z1a", u"Z1A", u"1z"};
    // All 18 by 18 ordered pairs run, so each text also meets itself and each pair is tried both
    // ways.
    for (const auto& a : texts)
        for (const auto& b : texts) {
            const int expected = ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()));
            EXPECT_EQ(Sign(WideCompareText(a, b)), expected) << WideToUTF8(a) << " / " << WideToUTF8(b);
            EXPECT_EQ(Sign(AnsiCompareText(WideToUTF8(a), WideToUTF8(b))), expected);
        }
    ucol_close(collator);
}

TEST(TextCompare, MalformedTextComparesWithoutFailing) {
    EXPECT_EQ(AnsiCompareText("a\xFF", "A\xFF"), 0);
    EXPECT_NE(AnsiCompareText("a\xC3", "a"), 0);
    EXPECT_NE(WideCompareText(u"a\xD800", u"a"), 0);
}

TEST(TextCase, AsciiAndFullCaseMapping) {
    EXPECT_EQ(UpperCase("stra\u00DFe \u00E9 a1"), "STRA\u00DFE \u00E9 A1");
    EXPECT_EQ(LowerCase("\u00C9T\u00C9 AB"), "\u00C9t\u00C9 ab");
    // The simple mapping touches ASCII letters alone, while the Ansi one maps full Unicode, where
    // the sharp s grows into SS and the text gets longer.
    EXPECT_EQ(AnsiUpperCase("stra\u00DFe \u00E9"), "STRASSE \u00C9");
    EXPECT_EQ(AnsiLowerCase("\u00C0B \u039F\u0394\u039F\u03A3"), "\u00E0b \u03BF\u03B4\u03BF\u03C2");  // final sigma
    // The second letter is a surrogate pair, so a mapping that worked unit by unit would miss it.
    EXPECT_EQ(WideUpperCase(u"\u00E9\U00010428"), u"\u00C9\U00010400");
    EXPECT_EQ(WideLowerCase(u"\u00C9"), u"\u00E9");
    EXPECT_EQ(AnsiUpperCase("a\xFF"), "A" + Replacement);
}

TEST(TextEdit, TrimDropsControlCharactersAndBlanksOnly) {
    EXPECT_EQ(Trim(" \t\r\nab c\x01 "), "ab c");
    EXPECT_EQ(TrimLeft("  ab  "), "ab  ");
    EXPECT_EQ(TrimRight("  ab  "), "  ab");
    // The no-break space is the bytes C2 A0. Compared as signed chars they would be negative,
    // count as below the blank and be cut off.
    EXPECT_EQ(Trim("\u00A0x\u00A0"), "\u00A0x\u00A0");  // bytes above ASCII stay
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(std::u16string_view(u" \tw\u00E9 ")), u"w\u00E9");
}

TEST(TextEdit, QuotingDoublesTheQuote) {
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");

    // Start is where pos begins and End where the call must leave it, so that a parser can go on
    // from there.
    struct TExtract {
        const char* Text;
        std::size_t Start;
        const char* Value;
        std::size_t End;
    };
    // In the first row the quote opens at 0, the doubled one at 3 and 4 yields one character, the
    // closing one is at 6, and pos ends at 7.
    const std::vector<TExtract> cases = {
        {"'it''s' rest", 0, "it's", 7},
        {"x 'a'", 2, "a", 5},
        {"'open", 0, "open", 5},  // no closing quote: to the end
        {"plain", 0, "", 0},      // no quote at pos: nothing read
        {"''", 0, "", 2},
        {"'a'", 9, "", 9},
    };
    for (const TExtract& c : cases) {
        std::size_t pos = c.Start;
        EXPECT_EQ(AnsiExtractQuotedStr(c.Text, pos, '\''), c.Value) << c.Text;
        EXPECT_EQ(pos, c.End) << c.Text;
    }
}

TEST(TextEdit, StringReplace) {
    EXPECT_EQ(StringReplace("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", false), "a+b-c");
    // The search goes on behind each match: aa at 0 is replaced, and the single a left over no
    // longer matches.
    EXPECT_EQ(StringReplace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(StringReplace("abc", "", "x"), "abc");
    // The last two arguments are replace all and ignore case. Ignoring case here reaches beyond
    // ASCII, since both spellings of the accented letter match.
    EXPECT_EQ(StringReplace("Caf\u00C9 caf\u00E9", "caf\u00E9", "tea", true, true), "tea tea");
    EXPECT_EQ(StringReplace("XaXa", "xA", "-", false, true), "-Xa");
    EXPECT_EQ(StringReplace("\xFF" "ab", "AB", "c", true, true), "\xFF" "c");  // malformed bytes stay
}

TEST(TextEdit, IsValidIdent) {
    const std::vector<std::tuple<const char*, bool, bool>> cases = {
        {"_a1", false, true},  {"Field", false, true}, {"1a", false, false}, {"", false, false},
        {"a b", false, false}, {"a.b", false, false},  {"a.b", true, true},  {"a..b", true, false},
        {"a.", true, false},   {".a", true, false},    {"\u00E9", false, false},
    };
    // With dots allowed each part between them must be an identifier itself, which is why a
    // leading, trailing or doubled dot fails.
    for (const auto& [ident, allowDots, valid] : cases) EXPECT_EQ(IsValidIdent(ident, allowDots), valid) << ident;
}
