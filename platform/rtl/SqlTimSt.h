// SQL time stamps, with and without a time-zone offset, and their custom variant types.
#pragma once

#include <string_view>

#include "lumo/platform/rtl/Variants.h"

namespace platform {

struct TSQLTimeStamp {
    SmallInt Year = 0;
    Word Month = 0;
    Word Day = 0;
    Word Hour = 0;
    Word Minute = 0;
    Word Second = 0;
    LongWord Fractions = 0; // milliseconds

    friend bool operator==(const TSQLTimeStamp&, const TSQLTimeStamp&) = default;
};
static_assert(sizeof(TSQLTimeStamp) == 16);

struct TSQLTimeStampOffset {
    SmallInt Year = 0;
    Word Month = 0;
    Word Day = 0;
    Word Hour = 0;
    Word Minute = 0;
    Word Second = 0;
    LongWord Fractions = 0; // milliseconds
    SmallInt TimeZoneHour = 0;
    SmallInt TimeZoneMinute = 0; // has the sign of the offset, as TimeZoneHour: -5 and -30 for -05:30

    friend bool operator==(const TSQLTimeStampOffset&, const TSQLTimeStampOffset&) = default;
};
static_assert(sizeof(TSQLTimeStampOffset) == 20);

// The blank time stamp, all fields 0; it converts to the date-time 0.
inline constexpr TSQLTimeStamp NullSQLTimeStamp{};
inline constexpr TSQLTimeStampOffset NullSQLTimeStampOffset{};

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime dateTime);
// EConvertError for fields that make no date or time; the blank time stamp gives 0.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& timeStamp);
// An empty format means the short date format, then the long time format unless the time is 0.
String SQLTimeStampToStr(std::string_view format, const TSQLTimeStamp& timeStamp);
// Reads a date and time under FormatSettings; EConvertError for other text.
TSQLTimeStamp StrToSQLTimeStamp(std::string_view text);

// The offset of the local time zone at that moment.
TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime dateTime);
TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime dateTime, Integer offsetHour,
                                                 Integer offsetMinute);
// The date and time as written, in the stamp's own zone.
TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& timeStamp);
// As SQLTimeStampToStr, followed by the offset as " +hh:mm".
String SQLTimeStampOffsetToStr(std::string_view format, const TSQLTimeStampOffset& timeStamp);
// A date and time with an optional trailing offset ("+02:00", "-05:30"); without one, the local
// zone's.
TSQLTimeStampOffset StrToSQLTimeStampOffset(std::string_view text);

// Custom variant types: text, dates and numbers convert both ways; values order by time.
TVarType VarSQLTimeStamp();
TVarType VarSQLTimeStampOffset();

Variant VarSQLTimeStampCreate(); // the blank time stamp
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& value);
Variant VarSQLTimeStampCreate(TDateTime value);
Variant VarSQLTimeStampCreate(std::string_view text);
bool VarIsSQLTimeStamp(const Variant& v);
// Strings are read, other values converted through their date-time; Empty gives the blank stamp,
// Null too unless NullStrictConvert.
TSQLTimeStamp VarToSQLTimeStamp(const Variant& v);

Variant VarSQLTimeStampOffsetCreate();
Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& value);
Variant VarSQLTimeStampOffsetCreate(TDateTime value);
Variant VarSQLTimeStampOffsetCreate(std::string_view text);
bool VarIsSQLTimeStampOffset(const Variant& v);
TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& v);

} // namespace platform
