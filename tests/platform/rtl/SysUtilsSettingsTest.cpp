/*
 * Checks what a TFormatSettings record holds and how the conversion functions use it. The first
 * test reads the global FormatSettings, which calls without a settings argument fall back on; the
 * others build a record from a locale name and pass it explicitly. One shared moment runs through
 * the date tests, first as expected text and at the end as a value written and parsed again.
 */
#include <gtest/gtest.h>

#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

namespace {

String Text(Char c) {
    String text;
    AppendChar(text, c);
    return text;
}

// A date counts whole days and a time is a fraction of a day, so the two add up to Saturday,
// December 26, 2026, 14:05:09.
const TDateTime SampleMoment = EncodeDate(2026, 12, 26) + EncodeTime(14, 5, 9, 0);

}  // namespace

// The process starts with the documented, reproducible settings.
TEST(FormatSettingsDefaults, MatchTheDocumentedValues) {
    const TFormatSettings& s = FormatSettings;
    EXPECT_EQ(Text(s.DecimalSeparator) + Text(s.ThousandSeparator) + Text(s.DateSeparator) + Text(s.TimeSeparator),
              ".,-:");
    EXPECT_EQ(s.ShortDateFormat, "yyyy/mm/dd");
    EXPECT_EQ(s.LongDateFormat, "dddd, mmmm d, yyyy");
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(s.TimeAMString + "/" + s.TimePMString, "AM/PM");
    EXPECT_EQ(s.LongMonthNames[11] + " " + s.ShortMonthNames[0] + " " + s.LongDayNames[0] + " " + s.ShortDayNames[6],
              "December Jan Sunday Sat");
    // The slash in yyyy/mm/dd stands for DateSeparator, so the text shows dashes.
    EXPECT_EQ(DateToStr(SampleMoment), "2026-12-26");
    EXPECT_EQ(DateTimeToStr(SampleMoment), "2026-12-26 14:05:09");
    EXPECT_EQ(FormatDateTime("dddddd t", SampleMoment), "Saturday, December 26, 2026 14:05");
    EXPECT_EQ(FloatToStr(1234.5), "1234.5");
}

TEST(FormatSettingsFromLocale, ReadsSeparatorsFormatsAndNames) {
    const TFormatSettings german = TFormatSettings::FromLocale("de_DE");
    EXPECT_EQ(Text(german.DecimalSeparator) + Text(german.ThousandSeparator) + Text(german.DateSeparator), ",..");
    EXPECT_EQ(german.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(german.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(german.LongMonthNames[2], "M\u00E4rz");
    EXPECT_EQ(german.CurrencyString, "\u20AC");
    EXPECT_EQ(DateTimeToStr(SampleMoment, german), "26.12.2026 14:05:09");
    EXPECT_EQ(FormatDateTime("dddddd", SampleMoment, german), "Samstag, 26. Dezember 2026");
    // The amount groups by thousands and keeps two decimals: 1234.5 becomes 1.234,50, with the
    // sign in front and the currency after.
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2, german), "-1.234,50 \u20AC");

    const TFormatSettings american = TFormatSettings::FromLocale("en_US");
    EXPECT_EQ(american.ShortDateFormat, "m/d/yyyy");
    EXPECT_EQ(american.ShortTimeFormat, "h:nn ampm");
    EXPECT_EQ(DateTimeToStr(SampleMoment, american), "12/26/2026 2:05:09 PM");
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2, american), "-$1,234.50");

    // Direction marks around the separators are left out, so the text reads back.
    EXPECT_EQ(TFormatSettings::FromLocale("ar_EG").ShortDateFormat, "d/m/yyyy");
}

TEST(FormatSettingsFromLocale, DateTimesReadBackInEveryLocale) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "fi_FI", "ja_JP", "ko_KR", "ar_EG", "nl_NL", ""}) {
        const TFormatSettings settings = TFormatSettings::FromLocale(locale);
        TDateTime value;
        ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(SampleMoment, settings), value, settings)) << locale;
        // Exact equality can hold because the moment has no milliseconds, which a format ending in
        // seconds would drop.
        EXPECT_EQ(value, SampleMoment) << locale;
        EXPECT_EQ(StrToFloat(FloatToStr(-1234.5, settings), settings), -1234.5) << locale;
    }
}
