/*
 * Checks how date and time values are encoded, decoded, formatted as text and read back. A value
 * is a count of days whose whole part is the day and whose fraction is the time, and many checks
 * turn it into text through one helper that shows every field down to the millisecond. Settings
 * are passed explicitly where order or separators matter; calls without them use the process-wide
 * defaults, so these expectations need those defaults to be in their invariant state. Expectations
 * that depend on the current year are computed from the clock. Later tests compare two routes to
 * the same result, such as text against its source value or a fast path against the general one.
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

// The invariant settings with day-month-year dates separated by dots.
TFormatSettings DayFirst() {
    // A slash in a date format stands for DateSeparator and is not literal text, so this format
    // with a dot as separator writes 26.12.2026.
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.DateSeparator = u'.';
    return settings;
}

// Writes every field at fixed width, so an error of one millisecond or a slip into the next day
// shows up in the compared text.
String Stamp(TDateTime value) { return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value); }

Word ThisYear() {
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

}  // namespace

// The weekday runs from 1 for Sunday to 7 for Saturday: serial 0 is a Saturday and gives 7, serial
// 2 is Monday 1900-01-01 and gives 2. The table also holds both ends of the range, 0001-01-01 and
// 9999-12-31.
TEST(DateEncoding, DaysCountFromTheEndOf1899) {
    struct TCase {
        Word Year, Month, Day;
        double Serial;
        Word DayOfWeek;
    };
    const std::vector<TCase> cases = {
        {1899, 12, 30, 0, 7},     {1900, 1, 1, 2, 2},      {1900, 3, 1, 61, 5},     {2000, 2, 29, 36585, 3},
        {2026, 3, 7, 46088, 7},   {1, 1, 1, -693593, 2},   {9999, 12, 31, 2958465, 6}, {1899, 12, 29, -1, 6},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial) << c.Year << "-" << c.Month << "-" << c.Day;
        Word year, month, day;
        // The time is added away from zero, because the day is the part before the point. For
        // serial -1 this gives -1.75, still day -1, while adding 0.75 would give -0.25, which
        // belongs to day 0.
        DecodeDate(c.Serial + (c.Serial < 0 ? -0.75 : 0.75), year, month, day);  // the time does not count
        EXPECT_EQ((std::vector<Word>{year, month, day}), (std::vector<Word>{c.Year, c.Month, c.Day}));
        EXPECT_EQ(DayOfWeek(c.Serial), c.DayOfWeek) << c.Serial;
    }
    // A century year is a leap year if 400 divides it, so 2000 has a 29 February and 1900 has
    // none.
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
}

TEST(DateEncoding, InvalidPartsAreRefused) {
    const std::vector<std::vector<Word>> dates = {{1900, 2, 29}, {2026, 13, 1}, {2026, 0, 1}, {2026, 4, 31},
                                                  {2026, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& d : dates) {
        // The start value is a marker: a refused date must leave the output parameter as it was.
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], value));
        EXPECT_EQ(value, 123);
    }
    EXPECT_EQ(ErrorOf([] { EncodeDate(2026, 2, 30); }), "Invalid argument to date encode");
    // Each row breaks one limit by the smallest step and keeps the other parts at zero, so a
    // refusal can be traced to that part.
    for (const auto& t : std::vector<std::vector<Word>>{{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}}) {
        TDateTime value;
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], value));
    }
    EXPECT_EQ(ErrorOf([] { EncodeTime(25, 0, 0, 0); }), "Invalid argument to time encode");
}

TEST(DateEncoding, TimesAreFractionsDecodedToTheMillisecond) {
    // A half and a quarter have exact binary forms, so these can be compared without a tolerance.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    Word hour, minute, second, msec;
    // 23:59:59.999 has no exact binary fraction. Decoding has to land on the nearest millisecond,
    // or a fraction stored slightly low would come out as 998.
    DecodeTime(EncodeTime(23, 59, 59, 999), hour, minute, second, msec);
    EXPECT_EQ((std::vector<Word>{hour, minute, second, msec}), (std::vector<Word>{23, 59, 59, 999}));
    // Before 1899-12-30 the fraction still counts forwards from midnight.
    EXPECT_EQ(Stamp(-1.25), "1899-12-29 06:00:00.000");
    // The whole part of -0.75 is 0, so the day stays 1899-12-30 and the fraction counts as 18:00.
    // The values -0.75 and 0.75 therefore name the same moment.
    EXPECT_EQ(Stamp(-0.75), "1899-12-30 18:00:00.000");
    // Half a millisecond before midnight rounds into the next day.
    EXPECT_EQ(Stamp(1 - 0.4 / MSecsPerDay), "1899-12-31 00:00:00.000");
    // Values that encode no date decode to zeros and never fail.
    for (double value : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 3e6, -700000.0}) {
        Word year, month, day;
        DecodeDate(value, year, month, day);
        // The parts are unsigned, so a sum of 0 proves that all three are zero.
        EXPECT_EQ(year + month + day, 0) << value;
        EXPECT_EQ(DayOfWeek(value), 0);
        // Month and weekday names come out empty here, which leaves just the two blanks that stood
        // between the specifiers.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd mmm ddd", value), "0000-00-00  ");
    }
}

TEST(DateEncoding, ClockReadsTheLocalTime) {
    // The clock is read once into a variable, and its whole part must equal today's date. The two
    // agree as long as midnight does not pass between the calls.
    const TDateTime now = Now();
    EXPECT_EQ(Date(), std::floor(now));
    EXPECT_GE(Time(), 0);
    EXPECT_LT(Time(), 1);
    EXPECT_GT(now, EncodeDate(2024, 1, 1));
}

// Checked against Free Pascal's FormatDateTime, except that e and ee show the year.
TEST(DateText, FormatDateTimeSpecifiers) {
    // Day, month, minute and second have one digit, so padded and unpadded specifiers differ. The
    // afternoon hour separates the 12-hour from the 24-hour clock, and 45 milliseconds shows where
    // zeros are put in front.
    const TDateTime value = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 45);
    // The meaning of a letter depends on its surroundings. An m is the month unless it follows an
    // hour, and an am/pm marker turns the hour before it into the 12-hour form, so 14 becomes 2.
    // The marker keeps the letter case of the format, as in pM, while ampm takes its text from the
    // settings. Runs longer than the longest known specifier act like that one, unknown letters
    // come out in upper case, and an unclosed quote runs to the end.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"c", "2026-03-07 14:05:09"},
        {"", "2026-03-07 14:05:09"},
        {"d dd ddd dddd", "7 07 Sat Saturday"},
        {"ddddd", "2026-03-07"},
        {"dddddd", "Saturday, March 7, 2026"},
        {"ddddddd", "Saturday, March 7, 2026"},
        {"m mm mmm mmmm mmmmm", "3 03 Mar March March"},
        {"yy yyyy y yyy", "26 2026 26 2026"},
        {"e ee", "2026 2026"},
        {"h hh n nn s ss z zz zzz", "14 14 5 05 9 09 45 045 045"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"hh:mm", "14:05"},  // m after h means minutes
        {"mm/dd/yy hh:mm", "03-07-26 14:05"},
        {"h:mm am/pm", "2:05 pm"},
        {"h:mm AM/PM", "2:05 PM"},
        {"h:nn Am/pM", "2:05 pM"},
        {"h a/p", "2 p"},
        {"h ampm", "2 PM"},
        {"hh 'h' nn \"m\"", "14 h 05 m"},
        {"yyyy/mm/dd", "2026-03-07"},
        {"x q", "X Q"},
        {"'unclosed", "unclosed"},
    };
    for (const auto& [format, text] : cases) EXPECT_EQ(FormatDateTime(format, value), text) << format;
}

TEST(DateText, TwelveHourClockAndMidnight) {
    // Hour 0 and hour 12 both show as 12 on the 12-hour clock, and only the marker tells them
    // apart.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 30, 0, 0)), "12:30 am");
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(12, 30, 0, 0)), "12:30 pm");
    EXPECT_EQ(FormatDateTime("c", EncodeTime(0, 30, 0, 0)), "1899-12-30 00:30:00");
    EXPECT_EQ(FormatDateTime("yyyy yy", EncodeDate(99, 1, 2)), "0099 99");
    // Formats nest once: a short date format naming c does not recurse.
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.ShortDateFormat = "c|yyyy";
    // The inner c yields nothing, the bar is literal and yyyy gives 2026. No time follows, since
    // the value is exactly midnight.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 3, 7), settings), "|2026");
}

TEST(DateText, DateTimeToStrOmitsMidnight) {
    const TDateTime day = EncodeDate(2026, 12, 26);
    EXPECT_EQ(DateTimeToStr(day), "2026-12-26");
    EXPECT_EQ(DateTimeToStr(day + EncodeTime(1, 2, 3, 0)), "2026-12-26 01:02:03");
    // Noon is dropped here without rounding the day up.
    EXPECT_EQ(DateToStr(day + 0.5), "2026-12-26");
    EXPECT_EQ(TimeToStr(day + EncodeTime(1, 2, 3, 0)), "01:02:03");
    EXPECT_EQ(DateTimeToStr(day, DayFirst()), "26.12.2026");
}

TEST(DateText, StrToDateReadsByTheOrderOfTheShortFormat) {
    const TFormatSettings ymd = TFormatSettings::Invariant();
    const TFormatSettings dmy = DayFirst();
    TFormatSettings mdy = TFormatSettings::Invariant();
    // Only the order of day, month and year is taken from this format when reading. The yy does
    // not limit the input to two digits, as 3/7/2026 is accepted below.
    mdy.ShortDateFormat = "m/d/yy";
    mdy.DateSeparator = u'/';
    const std::vector<std::tuple<const TFormatSettings*, const char*, const char*>> cases = {
        {&ymd, "2026-03-07", "2026-03-07"},
        {&ymd, " 2026 - 3 - 7 ", "2026-03-07"},  // blanks around the parts
        {&ymd, "2026-03-07-", "2026-03-07"},     // a closing separator
        {&ymd, "0026-03-07", "0026-03-07"},      // four digits keep the year
        {&dmy, "07.03.2026", "2026-03-07"},
        {&mdy, "3/7/2026", "2026-03-07"},
        {&ymd, "2024-02-29", "2024-02-29"},
    };
    for (const auto& [settings, text, date] : cases)
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", StrToDate(text, *settings)), date) << text;

    // With two parts the year is missing and the current one is filled in. The remaining order
    // still follows the format: 3-7 is month then day for year-first settings, 7.3 is day then
    // month for day-first ones.
    const String thisYear = IntToStr(ThisYear());
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", StrToDate("3-7", ymd)), thisYear + "-03-07");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", StrToDate("7.3", dmy)), thisYear + "-03-07");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", StrToDate("3/7", mdy)), thisYear + "-03-07");

    // These fail for different reasons: too few parts, a foreign separator, a day that does not
    // exist, a year of five digits, text or a time after the date, letters, and an empty part in
    // the middle.
    for (const char* text : {"", "2026", "2026-", "2026/03/07", "2026-02-30", "12345-1-1", "2026-03-07x",
                             "2026-03-07 12:00", "a-b-c", "2026--03"}) {
        TDateTime value;
        EXPECT_FALSE(TryStrToDate(text, value, ymd)) << text;
    }
    EXPECT_EQ(ErrorOf([] { StrToDate("31.02.2026", DayFirst()); }), "'31.02.2026' is not a valid date");
}

TEST(DateText, TwoDigitYearsFallInTheCenturyWindow) {
    TFormatSettings settings = TFormatSettings::Invariant();
    const int year = ThisYear();
    // The settings are captured by reference, so the same lambda sees the window that is changed
    // between the calls below.
    auto read = [&](int twoDigits) {
        Word y, m, d;
        // The precision pads to two digits, so 1 becomes 01-1-1. The number of digits matters,
        // because a year written with four digits is taken literally.
        DecodeDate(StrToDate(Format("%.2d-1-1", {twoDigits}), settings), y, m, d);
        return static_cast<int>(y);
    };
    // The window of 50 puts two-digit years within 50 years before and after the current one.
    settings.TwoDigitYearCenturyWindow = 50;
    // In 2026 this is 76, which reads as 1976, the oldest year inside the window. One year less
    // gives 75, which lies outside and moves up a century to 2075, the current year plus 49.
    const int justInside = (year - 50) % 100;
    EXPECT_EQ(read(justInside), year - 50);
    EXPECT_EQ(read((year - 51) % 100), year + 49);
    EXPECT_EQ(read(year % 100), year);
    // The century of 01 depends on the current year, so just the last two digits are checked.
    EXPECT_EQ(read(1) % 100, 1);
    // A window of 0 keeps the current century.
    settings.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(read(99), year / 100 * 100 + 99);
    EXPECT_EQ(read(0), year / 100 * 100);
}

TEST(DateText, StrToTimeReadsHoursMinutesSecondsAndMarkers) {
    const TFormatSettings settings = TFormatSettings::Invariant();
    // The digits after the point are a count of milliseconds, not a decimal fraction, so 09.5 is 9
    // seconds and 5 milliseconds. A marker may stand before or after the time; 12 AM becomes hour
    // 0 and 12 PM stays 12.
    const std::vector<std::pair<const char*, const char*>> valid = {
        {"14:05", "14:05:00.000"},     {"14:05:09", "14:05:09.000"}, {"14:05:09.045", "14:05:09.045"},
        {"14:05:09.5", "14:05:09.005"}, {" 7 ", "07:00:00.000"},     {"2:05 PM", "14:05:00.000"},
        {"2:05 pm", "14:05:00.000"},    {"12:00 AM", "00:00:00.000"}, {"12:30 PM", "12:30:00.000"},
        {"PM 2:05", "14:05:00.000"},
    };
    for (const auto& [text, time] : valid)
        EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", StrToTime(text, settings)), time) << text;
    // With a marker the hour must lie between 1 and 12, which rules out 13:00 PM and 0:30 AM
    // although both hours are valid without one.
    for (const char* text : {"", "7:", "24:00", "13:00 PM", "0:30 AM", "14:60", "14:05 x", "AM PM 1", "1-2"}) {
        TDateTime value;
        EXPECT_FALSE(TryStrToTime(text, value, settings)) << text;
    }
    EXPECT_EQ(ErrorOf([] { StrToTime("25:00"); }), "'25:00' is not a valid time");
}

TEST(DateText, StrToDateTimeTakesADateWithOptionalTimeOrATime) {
    EXPECT_EQ(Stamp(StrToDateTime("2026-03-07 14:05:09")), "2026-03-07 14:05:09.000");
    EXPECT_EQ(Stamp(StrToDateTime("2026-03-07")), "2026-03-07 00:00:00.000");
    // A time alone lands on day 0, which is why the date shows as 1899-12-30.
    EXPECT_EQ(Stamp(StrToDateTime("14:05")), "1899-12-30 14:05:00.000");
    // Before day 0 the time has to be subtracted from the day: -1 and 06:00 make -1.25. Adding it
    // would give -0.75, which is 1899-12-30 18:00.
    EXPECT_EQ(Stamp(StrToDateTime("1899-12-29 06:00")), "1899-12-29 06:00:00.000");
    EXPECT_EQ(Stamp(StrToDateTime("7.3.2026 1:02", DayFirst())), "2026-03-07 01:02:00.000");
    for (const char* text : {"2026-03-07 25:00", "2026-03-07T14:05", "2026-03-07 14:05 x", "x"}) {
        TDateTime value;
        EXPECT_FALSE(TryStrToDateTime(text, value, FormatSettings)) << text;
    }
    EXPECT_EQ(ErrorOf([] { StrToDateTime("2026-03-07 25:00"); }), "'2026-03-07 25:00' is not a valid date and time");
}

TEST(DateText, DatesRoundTripThroughText) {
    for (const TFormatSettings& settings : {TFormatSettings::Invariant(), DayFirst()}) {
        for (double serial : {-693593.0, -1.0, 0.0, 36585.0, 46088.0, 2958465.0}) {
            // The time takes the sign of the day, with day 0 counted as positive. It has no
            // milliseconds, because the text stops at seconds and would lose them, and the
            // comparison is exact.
            const TDateTime value = serial + (serial >= 0 ? 1.0 : -1.0) * EncodeTime(13, 14, 15, 0);
            EXPECT_EQ(StrToDateTime(DateTimeToStr(value, settings), settings), value) << serial;
        }
    }
}

// Separators outside ASCII are written and read in UTF-8; ASCII ones take a shorter way.
TEST(DateText, SeparatorsOutsideAsciiWriteAndReadInUtf8) {
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.ShortDateFormat = "yyyy/mm/dd";
    settings.DateSeparator = u'\u00B7';
    settings.TimeSeparator = u'\u02D0';
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0);
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", value, settings), "2024\u00B703\u00B705 07\u02D008\u02D009");
    EXPECT_EQ(StrToDateTime("2024\u00B703\u00B705 07\u02D008\u02D009", settings), value);
    EXPECT_EQ(StrToDate("2024\u00B73\u00B75", settings), EncodeDate(2024, 3, 5));
    TDateTime unused;
    // The slash in the format is a placeholder, so a slash in the text is refused once the
    // settings name another separator.
    EXPECT_FALSE(TryStrToDate("2024\u00B703/05", unused, settings));
}

// Formats of day, month and year numbers and separators only take a shorter way; an empty quoted
// text sends the same format the general way, which must give the same text.
TEST(DateText, NumericDateFormatsWriteWhatTheGeneralWayWrites) {
    const std::vector<TDateTime> values = {
        -693593.0,                   // 0001-01-01
        2958465.75,                  // 9999-12-31
        0.0,
        -1.25,                       // before 1899 the time counts forwards
        1 - 0.4 / MSecsPerDay,       // rounds into the next day
        EncodeDate(2000, 2, 29),
        EncodeDate(2026, 11, 7),
        1e300,                       // no date: zeros
        std::numeric_limits<double>::quiet_NaN(),
    };
    // Besides common layouts these hold odd run lengths, mixed letter case, doubled separators,
    // the time separator between date parts, literal characters of several bytes, and one long
    // format with repeated parts.
    const std::vector<String> formats = {
        "yyyy-mm-dd", "d/m/y", "dd.mm.yy", "mm", "yyy", "yyyyy", "d:m", "DdMmYyYy", "yyyy--mm  dd",
        "yyyy\u5E74m\u6708d\u65E5", "yyyy/mm/dd/yyyy/mm/dd/yy",
    };
    TFormatSettings settings = TFormatSettings::Invariant();
    // The time separator changes along with the date separator, so the format d:m meets both an
    // ASCII separator and one of two bytes.
    for (Char dateSeparator : {u'-', u'.', u'\0', u'\u00B7'}) {
        settings.DateSeparator = dateSeparator;
        settings.TimeSeparator = dateSeparator == u'-' ? u':' : u'\u02D0';
        for (const String& format : formats)
            for (TDateTime value : values)
                EXPECT_EQ(FormatDateTime(format, value, settings), FormatDateTime(format + "''", value, settings))
                    << format << " " << value << " " << int(dateSeparator);
    }
    // The settings still hold the last separator of the loop. A single y writes two digits of the
    // year, while d and m are not padded.
    EXPECT_EQ(FormatDateTime("d/m/y", EncodeDate(2026, 11, 7), settings), "7\u00B711\u00B726");
    settings.DateSeparator = u'-';
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", -693593.0, settings), "0001-01-01");
}
