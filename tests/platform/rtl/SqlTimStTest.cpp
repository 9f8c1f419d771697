/*
 * Checks SQL time stamps, with and without a zone offset, in their conversions to and from
 * date-times, text and variants. Stamp and WithZone build the values, and most expectations
 * convert there and back or compare two routes to one result. Text depends on the global
 * FormatSettings and the conversion of Null on NullStrictConvert, so tests that use them run in
 * the SQLTimeStampSettings fixture, which resets both afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lumo/platform/rtl/SqlTimSt.h"

using namespace platform;

namespace {

class SQLTimeStampSettings : public ::testing::Test {
protected:
    // Runs even when a test fails or throws midway, so a changed setting cannot leak into later
    // tests.
    void TearDown() override {
        FormatSettings = TFormatSettings::Invariant();
        NullStrictConvert = true;
    }
};

TSQLTimeStamp Stamp(SmallInt year, Word month, Word day, Word hour = 0, Word minute = 0, Word second = 0,
                    LongWord msec = 0) {
    return TSQLTimeStamp{year, month, day, hour, minute, second, msec};
}

// Hour and minute of the offset each carry the sign: five and a half hours west is -5 and -30.
TSQLTimeStampOffset WithZone(const TSQLTimeStamp& s, SmallInt hour, SmallInt minute) {
    return TSQLTimeStampOffset{s.Year, s.Month, s.Day, s.Hour, s.Minute, s.Second, s.Fractions, hour, minute};
}

} // namespace

TEST(SQLTimeStamp, DateTimesConvertBothWays) {
    struct Case {
        TSQLTimeStamp Stamp;
        TDateTime DateTime;
    };
    // For -1.25 the whole part goes back one day to 29 December and the .25 is six in the morning.
    // Adding date and time with their signs, -1 + 0.25, would give -0.75 instead. That is why the
    // last case subtracts its time from a negative date.
    std::vector<Case> cases{
        {Stamp(1899, 12, 30), 0},
        {Stamp(2024, 2, 29, 13, 45, 30, 250), EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250)},
        {Stamp(1899, 12, 29, 6), -1.25}, // before the epoch the time counts away from zero
        {Stamp(1, 1, 1, 23, 59, 59, 999), EncodeDate(1, 1, 1) - EncodeTime(23, 59, 59, 999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DateTime);
        EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(c.Stamp), c.DateTime);
        EXPECT_EQ(DateTimeToSQLTimeStamp(c.DateTime), c.Stamp);
    }
    EXPECT_EQ(SQLTimeStampToDateTime(NullSQLTimeStamp), 0);
    EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(Stamp(0, 0, 0, 12)), 0.5); // a time without a date
    // A day missing from that year, hour 24 and 1000 milliseconds each lie just past the limit and
    // raise instead of carrying over.
    EXPECT_THROW(SQLTimeStampToDateTime(Stamp(2023, 2, 29)), EConvertError);
    EXPECT_THROW(SQLTimeStampToDateTime(Stamp(2023, 1, 1, 24)), EConvertError);
    EXPECT_THROW(SQLTimeStampToDateTime(Stamp(2023, 1, 1, 0, 0, 0, 1000)), EConvertError);
}

TEST_F(SQLTimeStampSettings, TextUsesTheFormatSettings) {
    TSQLTimeStamp stamp = Stamp(2024, 3, 9, 8, 5, 7);
    TDateTime value = SQLTimeStampToDateTime(stamp);
    const TFormatSettings& fs = FormatSettings;
    EXPECT_EQ(SQLTimeStampToStr("", stamp),
              FormatDateTime(fs.ShortDateFormat + " " + fs.LongTimeFormat, value));
    // With an empty format, a stamp at midnight is written as the date alone.
    EXPECT_EQ(SQLTimeStampToStr("", Stamp(2024, 3, 9)), FormatDateTime(fs.ShortDateFormat, value));
    EXPECT_EQ(SQLTimeStampToStr("yyyy/mm/dd hh:nn", stamp), "2024-03-09 08:05"); // '/' is the date separator

    // Comes back equal because the stamp has whole seconds; the default text holds no fractions.
    EXPECT_EQ(StrToSQLTimeStamp(SQLTimeStampToStr("", stamp)), stamp);
    try {
        StrToSQLTimeStamp("no date");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'no date' is not a valid date and time");
    }
}

TEST_F(SQLTimeStampSettings, OffsetsTravelWithTheText) {
    TSQLTimeStampOffset east = WithZone(Stamp(2024, 3, 9, 8, 5, 7), 2, 0);
    TSQLTimeStampOffset west = WithZone(Stamp(2024, 3, 9, 8, 5, 7), -5, -30);
    String eastText = SQLTimeStampOffsetToStr("", east);
    EXPECT_EQ(eastText, SQLTimeStampToStr("", Stamp(2024, 3, 9, 8, 5, 7)) + " +02:00");
    // The offset is appended even when the format asks only for a time.
    EXPECT_EQ(SQLTimeStampOffsetToStr("hh:nn", west), "08:05 -05:30");
    EXPECT_EQ(StrToSQLTimeStampOffset(eastText), east);
    EXPECT_EQ(StrToSQLTimeStampOffset(SQLTimeStampOffsetToStr("", west)), west);
    // The date-time holds the written local time, not a moment in UTC, so it carries no offset and
    // the caller has to pass -5 and -30 again.
    EXPECT_EQ(DateTimeToSQLTimeStampOffset(SQLTimeStampOffsetToDateTime(west), -5, -30), west);
    EXPECT_DOUBLE_EQ(SQLTimeStampOffsetToDateTime(west), SQLTimeStampToDateTime(Stamp(2024, 3, 9, 8, 5, 7)));
    EXPECT_THROW(StrToSQLTimeStampOffset("+02:00"), EConvertError);
}

TEST_F(SQLTimeStampSettings, VariantsHoldTimeStamps) {
    // The 500 milliseconds reveal which conversions keep fractions.
    TSQLTimeStamp stamp = Stamp(2024, 3, 9, 8, 5, 7, 500);
    Variant v = VarSQLTimeStampCreate(stamp);
    EXPECT_EQ(VarType(v), VarSQLTimeStamp());
    EXPECT_GE(VarSQLTimeStamp(), varFirstCustom);
    EXPECT_TRUE(VarIsSQLTimeStamp(v));
    EXPECT_FALSE(VarIsSQLTimeStamp(1.5));
    EXPECT_EQ(VarTypeAsText(VarSQLTimeStamp()), "SQLTimeStampVariantType");
    EXPECT_EQ(VarToSQLTimeStamp(v), stamp);
    EXPECT_EQ(VarToSQLTimeStamp(Variant(v)), stamp);

    TDateTime value = SQLTimeStampToDateTime(stamp);
    EXPECT_DOUBLE_EQ(v.AsDateTime(), value);
    EXPECT_DOUBLE_EQ(v.AsDouble(), value);
    EXPECT_EQ(VarType(VarAsType(v, varDate)), varDate);
    EXPECT_EQ(VarToStr(v), SQLTimeStampToStr("", stamp));
    EXPECT_EQ(VarType(VarAsType(v, varOleStr)), varOleStr);

    EXPECT_EQ(VarToSQLTimeStamp(VarFromDateTime(value)), stamp);
    // Through text the fractions are lost, while the date-time above keeps them.
    EXPECT_EQ(VarToSQLTimeStamp(Variant(SQLTimeStampToStr("", stamp))), Stamp(2024, 3, 9, 8, 5, 7));
    // An unassigned variant gives the null stamp, but Null raises as long as NullStrictConvert is
    // true and gives the null stamp once it is false.
    EXPECT_EQ(VarToSQLTimeStamp(Unassigned()), NullSQLTimeStamp);
    EXPECT_EQ(VarToSQLTimeStamp(VarSQLTimeStampCreate()), NullSQLTimeStamp);
    EXPECT_THROW(VarToSQLTimeStamp(Null()), EVariantTypeCastError);
    NullStrictConvert = false;
    EXPECT_EQ(VarToSQLTimeStamp(Null()), NullSQLTimeStamp);
    EXPECT_THROW(VarToSQLTimeStamp(Variant("never")), EVariantTypeCastError);

    // Compared with other values in time order, the other value taken as a time stamp.
    EXPECT_TRUE(v == VarSQLTimeStampCreate(value));
    EXPECT_TRUE(v > VarFromDateTime(value - 1));
    EXPECT_TRUE(v < Variant(SQLTimeStampToStr("", Stamp(2025, 1, 1))));
    // Null equals no time stamp, and the comparison answers false rather than raising.
    EXPECT_FALSE(v == Null());
    EXPECT_TRUE(VarSameValue(v, VarSQLTimeStampCreate(stamp)));
}

TEST_F(SQLTimeStampSettings, OffsetVariantsCompareAsMoments) {
    // 10:00 at +02:00 is 08:00 UTC, so east and utc are equal. Further down, 09:00 at +02:00 is
    // 07:00 UTC and therefore less than utc, although its written hour is larger.
    Variant east = VarSQLTimeStampOffsetCreate(WithZone(Stamp(2024, 3, 9, 10), 2, 0));
    Variant utc = VarSQLTimeStampOffsetCreate(WithZone(Stamp(2024, 3, 9, 8), 0, 0));
    EXPECT_EQ(VarType(east), VarSQLTimeStampOffset());
    EXPECT_NE(VarSQLTimeStampOffset(), VarSQLTimeStamp());
    EXPECT_TRUE(VarIsSQLTimeStampOffset(east));
    EXPECT_TRUE(east == utc);
    EXPECT_TRUE(VarSQLTimeStampOffsetCreate(WithZone(Stamp(2024, 3, 9, 9), 2, 0)) < utc);
    // Comparing as moments leaves the stored value alone: the offset it was created with is still
    // there.
    EXPECT_EQ(VarToSQLTimeStampOffset(east).TimeZoneHour, 2);
    EXPECT_EQ(VarToStr(east), SQLTimeStampOffsetToStr("", WithZone(Stamp(2024, 3, 9, 10), 2, 0)));
    // Between the two kinds of stamp the written date and time carry over.
    EXPECT_EQ(VarToSQLTimeStamp(east), Stamp(2024, 3, 9, 10));
}
