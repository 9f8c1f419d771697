#include "lumo/platform/rtl/SqlTimSt.h"

#include <cmath>
#include <ctime>
#include <tuple>

namespace platform {

namespace {

template <class T> T StampFromDateTime(TDateTime dateTime) {
    Word year, month, day, hour, minute, second, msec;
    DecodeDate(dateTime, year, month, day);
    DecodeTime(dateTime, hour, minute, second, msec);
    T stamp;
    stamp.Year = static_cast<SmallInt>(year);
    stamp.Month = month;
    stamp.Day = day;
    stamp.Hour = hour;
    stamp.Minute = minute;
    stamp.Second = second;
    stamp.Fractions = msec;
    return stamp;
}

template <class T> TDateTime StampToDateTime(const T& stamp) {
    bool blankDate = stamp.Year == 0 && stamp.Month == 0 && stamp.Day == 0;
    TDateTime date = blankDate ? 0 : EncodeDate(static_cast<Word>(stamp.Year), stamp.Month, stamp.Day);
    if (stamp.Fractions > 999) throw EConvertError("Invalid argument to time encode");
    TDateTime time = EncodeTime(stamp.Hour, stamp.Minute, stamp.Second, static_cast<Word>(stamp.Fractions));
    // Before the epoch the time of day counts away from zero, as the date-time number does.
    return date < 0 ? date - time : date + time;
}

template <class T> String StampToStr(std::string_view format, const T& stamp) {
    String fmt(format);
    if (fmt.empty()) {
        fmt = FormatSettings.ShortDateFormat;
        if (stamp.Hour != 0 || stamp.Minute != 0 || stamp.Second != 0 || stamp.Fractions != 0)
            fmt += " " + FormatSettings.LongTimeFormat;
    }
    return FormatDateTime(fmt, StampToDateTime(stamp));
}

// Whole minutes east of UTC of the local zone at that local date and time.
Integer LocalOffsetMinutes(TDateTime dateTime) {
    TSQLTimeStamp stamp = StampFromDateTime<TSQLTimeStamp>(dateTime);
    std::tm local{};
    local.tm_year = stamp.Year - 1900;
    local.tm_mon = stamp.Month - 1;
    local.tm_mday = stamp.Day;
    local.tm_hour = stamp.Hour;
    local.tm_min = stamp.Minute;
    local.tm_sec = stamp.Second;
    local.tm_isdst = -1;
    if (std::mktime(&local) == static_cast<std::time_t>(-1)) return 0;
    return static_cast<Integer>(local.tm_gmtoff / 60);
}

Integer OffsetMinutes(const TSQLTimeStampOffset& stamp) {
    return stamp.TimeZoneHour * 60 + stamp.TimeZoneMinute;
}

String OffsetText(const TSQLTimeStampOffset& stamp) {
    Integer total = OffsetMinutes(stamp);
    char sign = total < 0 ? '-' : '+';
    total = std::abs(total);
    return Format("%s%.2d:%.2d", {String(1, sign), total / 60, total % 60});
}

// Splits a trailing "+hh:mm" or "-hh:mm" off text; false when there is none.
bool SplitOffset(std::string_view& text, Integer& minutes) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    if (trimmed.size() < 6) return false;
    std::string_view tail = trimmed.substr(trimmed.size() - 6);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if ((tail[0] != '+' && tail[0] != '-') || !digit(tail[1]) || !digit(tail[2]) || tail[3] != ':' ||
        !digit(tail[4]) || !digit(tail[5]))
        return false;
    Integer hours = (tail[1] - '0') * 10 + (tail[2] - '0');
    Integer mins = (tail[4] - '0') * 10 + (tail[5] - '0');
    if (hours > 14 || mins > 59) return false;
    minutes = (tail[0] == '-' ? -1 : 1) * (hours * 60 + mins);
    text = trimmed.substr(0, trimmed.size() - 6);
    return true;
}

TSQLTimeStampOffset WithOffset(TDateTime dateTime, Integer minutes) {
    auto stamp = StampFromDateTime<TSQLTimeStampOffset>(dateTime);
    stamp.TimeZoneHour = static_cast<SmallInt>(minutes / 60);
    stamp.TimeZoneMinute = static_cast<SmallInt>(minutes % 60);
    return stamp;
}

bool TryTextToStamp(std::string_view text, TSQLTimeStamp& stamp) {
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, FormatSettings)) return false;
    stamp = DateTimeToSQLTimeStamp(value);
    return true;
}

bool TryTextToStamp(std::string_view text, TSQLTimeStampOffset& stamp) {
    Integer minutes = 0;
    bool hasOffset = SplitOffset(text, minutes);
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, FormatSettings)) return false;
    stamp = WithOffset(value, hasOffset ? minutes : LocalOffsetMinutes(value));
    return true;
}

template <class T> T TextToStamp(std::string_view text) {
    T stamp;
    if (!TryTextToStamp(text, stamp))
        throw EConvertError(Format("'%s' is not a valid date and time", {text}));
    return stamp;
}

// Both kinds of time stamp as one custom variant type each; only the value type differs.
TSQLTimeStamp FromDateTime(TDateTime value, const TSQLTimeStamp*) {
    return DateTimeToSQLTimeStamp(value);
}
TSQLTimeStampOffset FromDateTime(TDateTime value, const TSQLTimeStampOffset*) {
    return DateTimeToSQLTimeStampOffset(value);
}
String ToText(const TSQLTimeStamp& stamp) {
    return SQLTimeStampToStr("", stamp);
}
String ToText(const TSQLTimeStampOffset& stamp) {
    return SQLTimeStampOffsetToStr("", stamp);
}

auto Fields(const TSQLTimeStamp& s) {
    return std::tie(s.Year, s.Month, s.Day, s.Hour, s.Minute, s.Second, s.Fractions);
}

int CompareStamps(const TSQLTimeStamp& a, const TSQLTimeStamp& b) {
    return Fields(a) < Fields(b) ? -1 : (Fields(b) < Fields(a) ? 1 : 0);
}

// The moment in milliseconds since the epoch at UTC, counted exactly.
Int64 UtcMilliseconds(const TSQLTimeStampOffset& s) {
    bool blankDate = s.Year == 0 && s.Month == 0 && s.Day == 0;
    auto days = static_cast<Int64>(blankDate ? 0 : EncodeDate(static_cast<Word>(s.Year), s.Month, s.Day));
    Int64 minutes = (days * 24 + s.Hour) * 60 + s.Minute - OffsetMinutes(s);
    return (minutes * 60 + s.Second) * 1000 + s.Fractions;
}

// Stamps with offsets compare as moments.
int CompareStamps(const TSQLTimeStampOffset& a, const TSQLTimeStampOffset& b) {
    Int64 x = UtcMilliseconds(a), y = UtcMilliseconds(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

template <class T> class TTimeStampVariantType final : public TCustomVariantType {
public:
    using TCustomVariantType::TCustomVariantType;

    Variant CastTo(const Variant& source, TVarType varType) const override {
        const T& stamp = source.CustomValue<T>();
        if (varType == varUString || varType == varString || varType == varOleStr)
            return VarAsType(Variant(ToText(stamp)), varType);
        return VarAsType(VarFromDateTime(StampToDateTime(stamp)), varType);
    }
    Variant Cast(const Variant& source) const override {
        if (VarIsStr(source)) {
            T stamp;
            if (!TryTextToStamp(source.AsString(), stamp)) VarCastError(source.VType(), VarType());
            return Variant::MakeCustom(VarType(), stamp);
        }
        if (VarIsEmpty(source)) return Variant::MakeCustom(VarType(), T{});
        return Variant::MakeCustom(VarType(), FromDateTime(source.AsDateTime(), Tag()));
    }
    int Compare(const Variant& left, const Variant& right) const override {
        return CompareStamps(left.CustomValue<T>(), right.CustomValue<T>());
    }

private:
    static constexpr const T* Tag() { return nullptr; }
};

const TCustomVariantType& TimeStampType() {
    static const TTimeStampVariantType<TSQLTimeStamp> type(0x0110, "SQLTimeStampVariantType");
    return type;
}

const TCustomVariantType& TimeStampOffsetType() {
    static const TTimeStampVariantType<TSQLTimeStampOffset> type(0x0111, "SQLTimeStampOffsetVariantType");
    return type;
}

template <class T> T VarToStamp(const Variant& v, const TCustomVariantType& type) {
    if (v.VType() == type.VarType()) return v.CustomValue<T>();
    if (VarIsNull(v)) {
        if (NullStrictConvert) VarCastError(varNull, type.VarType());
        return T{};
    }
    return VarAsType(v, type.VarType()).template CustomValue<T>();
}

} // namespace

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime dateTime) {
    return StampFromDateTime<TSQLTimeStamp>(dateTime);
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& timeStamp) {
    return StampToDateTime(timeStamp);
}

String SQLTimeStampToStr(std::string_view format, const TSQLTimeStamp& timeStamp) {
    return StampToStr(format, timeStamp);
}

TSQLTimeStamp StrToSQLTimeStamp(std::string_view text) {
    return TextToStamp<TSQLTimeStamp>(text);
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime dateTime) {
    return WithOffset(dateTime, LocalOffsetMinutes(dateTime));
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime dateTime, Integer offsetHour,
                                                 Integer offsetMinute) {
    return WithOffset(dateTime, offsetHour * 60 + offsetMinute);
}

TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& timeStamp) {
    return StampToDateTime(timeStamp);
}

String SQLTimeStampOffsetToStr(std::string_view format, const TSQLTimeStampOffset& timeStamp) {
    return StampToStr(format, timeStamp) + " " + OffsetText(timeStamp);
}

TSQLTimeStampOffset StrToSQLTimeStampOffset(std::string_view text) {
    return TextToStamp<TSQLTimeStampOffset>(text);
}

TVarType VarSQLTimeStamp() {
    return TimeStampType().VarType();
}
TVarType VarSQLTimeStampOffset() {
    return TimeStampOffsetType().VarType();
}

Variant VarSQLTimeStampCreate() {
    return VarSQLTimeStampCreate(NullSQLTimeStamp);
}
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& value) {
    return Variant::MakeCustom(VarSQLTimeStamp(), value);
}
Variant VarSQLTimeStampCreate(TDateTime value) {
    return VarSQLTimeStampCreate(DateTimeToSQLTimeStamp(value));
}
Variant VarSQLTimeStampCreate(std::string_view text) {
    return VarSQLTimeStampCreate(StrToSQLTimeStamp(text));
}
bool VarIsSQLTimeStamp(const Variant& v) {
    return v.VType() == VarSQLTimeStamp();
}
TSQLTimeStamp VarToSQLTimeStamp(const Variant& v) {
    return VarToStamp<TSQLTimeStamp>(v, TimeStampType());
}

Variant VarSQLTimeStampOffsetCreate() {
    return VarSQLTimeStampOffsetCreate(NullSQLTimeStampOffset);
}
Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& value) {
    return Variant::MakeCustom(VarSQLTimeStampOffset(), value);
}
Variant VarSQLTimeStampOffsetCreate(TDateTime value) {
    return VarSQLTimeStampOffsetCreate(DateTimeToSQLTimeStampOffset(value));
}
Variant VarSQLTimeStampOffsetCreate(std::string_view text) {
    return VarSQLTimeStampOffsetCreate(StrToSQLTimeStampOffset(text));
}
bool VarIsSQLTimeStampOffset(const Variant& v) {
    return v.VType() == VarSQLTimeStampOffset();
}
TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& v) {
    return VarToStamp<TSQLTimeStampOffset>(v, TimeStampOffsetType());
}

} // namespace platform
