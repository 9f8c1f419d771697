// Dates and times: encoding, the clock, and text both ways under the format settings.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

constexpr Int64 MSecsPerDayInt = 86400000;
// Day numbers of TDateTime for 1970-01-01 and for the first and last dates it encodes.
constexpr Int64 UnixEpochDay = 25569;
constexpr Int64 FirstDay = -693593;  // 0001-01-01
constexpr Int64 LastDay = 2958465;   // 9999-12-31

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
Int64 DaysFromCivil(Int64 year, int month, int day) {
    year -= month <= 2;
    const Int64 era = (year >= 0 ? year : year - 399) / 400;
    const Int64 yearOfEra = year - era * 400;
    const Int64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const Int64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(Int64 days, Int64& year, int& month, int& day) {
    days += 719468;
    const Int64 era = (days >= 0 ? days : days - 146096) / 146097;
    const Int64 dayOfEra = days - era * 146097;
    const Int64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const Int64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const Int64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

// A date-time rounded to the millisecond, as the platform decodes it: the day is the integral part
// and the time of day the fraction, which counts forwards from midnight even for days before 1899.
struct TTimeStamp {
    Int64 Day = 0;
    Int64 MSec = 0;
};

bool ToTimeStamp(TDateTime value, TTimeStamp& stamp) {
    if (!std::isfinite(value) || value < FirstDay - 1 || value > LastDay + 1) return false;
    const Int64 msecs = std::llround(value * MSecsPerDay);
    stamp.Day = msecs / MSecsPerDayInt;
    stamp.MSec = std::abs(msecs) % MSecsPerDayInt;
    return stamp.Day >= FirstDay && stamp.Day <= LastDay;
}

// The parts of a date-time, all zero for a value outside the dates it encodes.
struct TDateTimeParts {
    Word Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
    Word DayOfWeek = 0;
};

TDateTimeParts DecodeParts(TDateTime value) {
    TDateTimeParts parts;
    TTimeStamp stamp;
    if (!ToTimeStamp(value, stamp)) return parts;
    Int64 year;
    int month, day;
    CivilFromDays(stamp.Day - UnixEpochDay, year, month, day);
    parts.Year = static_cast<Word>(year);
    parts.Month = static_cast<Word>(month);
    parts.Day = static_cast<Word>(day);
    parts.Hour = static_cast<Word>(stamp.MSec / 3600000);
    parts.Minute = static_cast<Word>(stamp.MSec / 60000 % 60);
    parts.Second = static_cast<Word>(stamp.MSec / 1000 % 60);
    parts.MSec = static_cast<Word>(stamp.MSec % 1000);
    // 0001-01-01 was a Monday.
    parts.DayOfWeek = static_cast<Word>((stamp.Day - FirstDay + 1) % 7 + 1);
    return parts;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The word is in upper case.
bool StartsWithoutCase(std::string_view text, std::size_t pos, std::string_view word) {
    if (pos + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (UpperAscii(text[pos + i]) != word[i]) return false;
    return true;
}

// Writes value with at least digits digits, zeros in front, and returns the end.
char* PutPadded(char* out, unsigned value, int digits) {
    char buffer[16];
    char* const end = buffer + sizeof buffer;
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (end - begin < digits) *--begin = '0';
    return std::copy(begin, end, out);
}

void AppendPadded(String& text, unsigned value, int digits) {
    char buffer[16];
    text.append(buffer, PutPadded(buffer, value, digits));
}

// The letters that name a part of the date or time, in upper case.
bool IsSpecifier(char token) {
    switch (token) {
        case 'Y': case 'M': case 'D': case 'E': case 'H': case 'N': case 'S': case 'Z': case 'T': case 'C':
            return true;
        default:
            return false;
    }
}

// Separators are ASCII nearly always; they need no encoding then.
void AppendSeparator(String& text, Char separator) {
    if (separator < 0x80)
        text += static_cast<char>(separator);
    else
        AppendChar(text, separator);
}

// ---- FormatDateTime ----

class TDateTimeWriter {
public:
    TDateTimeWriter(TDateTime value, const TFormatSettings& settings) : FSettings(settings), FParts(DecodeParts(value)) {}

    String Write(std::string_view format) {
        if (!TryWriteNumericDate(format)) Append(format.empty() ? "C" : format, 0, false);
        return std::move(FResult);
    }

private:
    // A date format of numbers and separators only, as packets write dates, goes through one
    // buffer; it gives the text that Append gives for it. Anything else: false.
    bool TryWriteNumericDate(std::string_view format) {
        constexpr std::size_t longest = 24;  // each character writes at most two
        if (format.empty() || format.size() > longest) return false;
        char buffer[2 * longest];
        char* out = buffer;
        for (std::size_t i = 0; i < format.size();) {
            const char c = format[i];
            const char token = UpperAscii(c);
            std::size_t end = i + 1;
            while (end < format.size() && UpperAscii(format[end]) == token) ++end;
            const int count = static_cast<int>(end - i);
            if (token == 'Y')
                out = count <= 2 ? PutPadded(out, FParts.Year % 100, 2) : PutPadded(out, FParts.Year, 4);
            else if ((token == 'M' || token == 'D') && count <= 2)
                out = PutPadded(out, token == 'M' ? FParts.Month : FParts.Day, count);
            else if (IsAsciiLetter(c) || IsQuote(c) || ((c == '/' || c == ':') && !IsAsciiSeparator(c)))
                return false;
            else
                out = std::fill_n(out, count, c == '/' ? static_cast<char>(FSettings.DateSeparator)
                                             : c == ':' ? static_cast<char>(FSettings.TimeSeparator) : c);
            i = end;
        }
        FResult.assign(buffer, out);
        return true;
    }

    bool IsAsciiSeparator(char c) const { return (c == '/' ? FSettings.DateSeparator : FSettings.TimeSeparator) < 0x80; }

    // Whether the format (outside quotes) holds one of the 12-hour clock specifiers.
    static bool UsesTwelveHourClock(std::string_view format) {
        if (std::none_of(format.begin(), format.end(), [](char c) { return UpperAscii(c) == 'A'; })) return false;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (IsQuote(format[i])) {
                const std::size_t close = format.find(format[i], i + 1);
                if (close == std::string_view::npos) break;
                i = close;
            } else if (StartsWithoutCase(format, i, "AM/PM") || StartsWithoutCase(format, i, "A/P") ||
                       StartsWithoutCase(format, i, "AMPM")) {
                return true;
            }
        }
        return false;
    }

    static const String& Name(const auto& names, int index) {
        static const String none;
        return index >= 1 && index <= static_cast<int>(names.size()) ? names[index - 1] : none;
    }

    // am/pm and a/p keep the case written in the format; ampm uses the settings' strings.
    std::size_t AppendAmPm(std::string_view format, std::size_t pos) {
        const bool pm = FParts.Hour >= 12;
        if (StartsWithoutCase(format, pos, "AMPM")) {
            FResult += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            return 4;
        }
        if (StartsWithoutCase(format, pos, "AM/PM")) {
            FResult += format.substr(pm ? pos + 3 : pos, 2);
            return 5;
        }
        if (StartsWithoutCase(format, pos, "A/P")) {
            FResult += format[pm ? pos + 2 : pos];
            return 3;
        }
        FResult += 'A';
        return 1;
    }

    void AppendSpecifier(char token, int count, bool minutes, bool clock12, int nesting) {
        switch (token) {
            case 'Y':
                if (count <= 2)
                    AppendPadded(FResult, FParts.Year % 100, 2);
                else
                    AppendPadded(FResult, FParts.Year, 4);
                break;
            case 'M':
                if (minutes)
                    AppendPadded(FResult, FParts.Minute, count == 1 ? 1 : 2);
                else if (count <= 2)
                    AppendPadded(FResult, FParts.Month, count);
                else
                    FResult += Name(count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames, FParts.Month);
                break;
            case 'D':
                if (count <= 2)
                    AppendPadded(FResult, FParts.Day, count);
                else if (count <= 4)
                    FResult += Name(count == 3 ? FSettings.ShortDayNames : FSettings.LongDayNames, FParts.DayOfWeek);
                else
                    Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, nesting + 1, false);
                break;
            case 'E': AppendPadded(FResult, FParts.Year, count == 1 ? 1 : 2); break;
            case 'H': {
                unsigned hour = FParts.Hour;
                if (clock12) hour = hour % 12 == 0 ? 12 : hour % 12;
                AppendPadded(FResult, hour, count == 1 ? 1 : 2);
                break;
            }
            case 'N': AppendPadded(FResult, FParts.Minute, count == 1 ? 1 : 2); break;
            case 'S': AppendPadded(FResult, FParts.Second, count == 1 ? 1 : 2); break;
            case 'Z': AppendPadded(FResult, FParts.MSec, count == 1 ? 1 : 3); break;
            case 'T':
                Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, nesting + 1, true);
                break;
            case 'C':
                Append(FSettings.ShortDateFormat, nesting + 1, false);
                if (FParts.Hour != 0 || FParts.Minute != 0 || FParts.Second != 0) {
                    FResult += ' ';
                    Append(FSettings.LongTimeFormat, nesting + 1, true);
                }
                break;
        }
    }

    // Formats nest once (c, t, ddddd and dddddd name other formats); deeper nesting is ignored.
    // In a time format and right after an hour, m means minutes.
    void Append(std::string_view format, int nesting, bool timeFormat) {
        if (nesting > 1) return;
        const bool clock12 = UsesTwelveHourClock(format);
        char lastToken = ' ';
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            const char token = UpperAscii(c);
            if (IsQuote(c)) {
                const std::size_t close = std::min(format.find(c, i + 1), format.size());
                FResult += format.substr(i + 1, close - i - 1);
                i = close + 1;
            } else if (c == '/') {
                AppendSeparator(FResult, FSettings.DateSeparator);
                ++i;
            } else if (c == ':') {
                AppendSeparator(FResult, FSettings.TimeSeparator);
                ++i;
            } else if (token == 'A') {
                i += AppendAmPm(format, i);
            } else if (IsSpecifier(token) && IsAsciiLetter(c)) {
                std::size_t end = i + 1;
                while (end < format.size() && UpperAscii(format[end]) == token) ++end;
                const bool minutes = token == 'M' && (lastToken == 'H' || timeFormat);
                AppendSpecifier(token, static_cast<int>(end - i), minutes, clock12, nesting);
                lastToken = token;
                i = end;
            } else {
                FResult += token;  // other letters show in upper case, as the platform shows them
                ++i;
            }
        }
    }

    const TFormatSettings& FSettings;
    const TDateTimeParts FParts;
    String FResult;
};

// ---- Reading dates and times ----

enum class TDateOrder { MDY, DMY, YMD };

// The order of day, month and year: that of the first of them in the short date format.
TDateOrder DateOrder(std::string_view shortDateFormat) {
    for (char c : shortDateFormat) {
        switch (UpperAscii(c)) {
            case 'E':
            case 'Y': return TDateOrder::YMD;
            case 'M': return TDateOrder::MDY;
            case 'D': return TDateOrder::DMY;
            default: break;
        }
    }
    return TDateOrder::MDY;
}

Word CurrentYear() {
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

// A number read from a date or time text, with the count of its digits (a year of two digits or
// fewer takes a century).
struct TScannedNumber {
    int Value = 0;
    int Digits = 0;
};

class TDateTimeScanner {
public:
    TDateTimeScanner(std::string_view text, const TFormatSettings& settings) : FText(text), FSettings(settings) {}

    bool AtEnd() const { return FPos == FText.size(); }

    bool ScanDate(TDateTime& date) {
        TScannedNumber n1, n2, n3;
        if (!ScanNumber(n1) || !ScanChar(FSettings.DateSeparator) || !ScanNumber(n2)) return false;
        const TDateOrder order = DateOrder(FSettings.ShortDateFormat);
        TScannedNumber year;
        TScannedNumber month = order == TDateOrder::DMY ? n2 : n1;
        TScannedNumber day = order == TDateOrder::DMY ? n1 : n2;
        if (ScanChar(FSettings.DateSeparator)) {
            if (!ScanNumber(n3)) return false;
            year = order == TDateOrder::YMD ? n1 : n3;
            if (order == TDateOrder::YMD) {
                month = n2;
                day = n3;
            }
        } else {
            year = {CurrentYear(), 4};  // the text has day and month only
        }
        ScanChar(FSettings.DateSeparator);  // a closing separator may follow
        ScanBlanks();
        if (year.Digits <= 2) year.Value = WithCentury(year.Value);
        return TryEncodeDate(static_cast<Word>(year.Value), static_cast<Word>(month.Value),
                             static_cast<Word>(day.Value), date);
    }

    // [am/pm] hour[:min[:sec[.msec]]] [am/pm], the marker at most once.
    bool ScanTime(TDateTime& time) {
        int baseHour = ScanAmPm();
        TScannedNumber hour, minute, second, msec;
        if (!ScanNumber(hour)) return false;
        if (ScanChar(FSettings.TimeSeparator)) {
            if (!ScanNumber(minute)) return false;
            if (ScanChar(FSettings.TimeSeparator)) {
                if (!ScanNumber(second)) return false;
                if (ScanChar(FSettings.DecimalSeparator) && !ScanNumber(msec)) return false;
            }
        }
        if (baseHour < 0) baseHour = ScanAmPm();
        if (baseHour >= 0) {
            if (hour.Value == 0 || hour.Value > 12) return false;
            hour.Value = hour.Value % 12 + baseHour;
        }
        ScanBlanks();
        return TryEncodeTime(static_cast<Word>(hour.Value), static_cast<Word>(minute.Value),
                             static_cast<Word>(second.Value), static_cast<Word>(msec.Value), time);
    }

private:
    void ScanBlanks() {
        while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
    }

    // Up to four digits (more while the value stays below 1000, so leading zeros do not count).
    bool ScanNumber(TScannedNumber& number) {
        ScanBlanks();
        const std::size_t start = FPos;
        number.Value = 0;
        while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9' && number.Value < 1000)
            number.Value = number.Value * 10 + (FText[FPos++] - '0');
        number.Digits = static_cast<int>(FPos - start);
        return number.Digits > 0;
    }

    bool ScanWord(std::string_view word) {
        ScanBlanks();
        if (word.empty() || FPos + word.size() > FText.size() || !AnsiSameText(FText.substr(FPos, word.size()), word))
            return false;
        FPos += word.size();
        return true;
    }

    bool ScanChar(Char separator) {
        ScanBlanks();
        if (separator < 0x80) {  // one byte: compared as it stands, as every date text asks this
            if (FPos == FText.size() || FText[FPos] != static_cast<char>(separator)) return false;
            ++FPos;
            return true;
        }
        String encoded;
        AppendSeparator(encoded, separator);
        if (!FText.substr(FPos).starts_with(encoded)) return false;
        FPos += encoded.size();
        return true;
    }

    // 0 after an AM marker, 12 after a PM marker, -1 without one.
    int ScanAmPm() {
        if (ScanWord(FSettings.TimeAMString) || ScanWord("AM")) return 0;
        if (ScanWord(FSettings.TimePMString) || ScanWord("PM")) return 12;
        return -1;
    }

    // A two-digit year falls in the hundred years that end TwoDigitYearCenturyWindow years after
    // the current one; a window of 0 takes the current century.
    int WithCentury(int year) const {
        const int window = FSettings.TwoDigitYearCenturyWindow;
        const int centuryBase = CurrentYear() - window;
        year += centuryBase / 100 * 100;
        if (window > 0 && year < centuryBase) year += 100;
        return year;
    }

    std::string_view FText;
    const TFormatSettings& FSettings;
    std::size_t FPos = 0;
};

[[noreturn]] void InvalidText(const char* message, std::string_view text) {
    throw EConvertError(Format(message, {text}));
}

}  // namespace

// ---- Encoding ----

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
    static constexpr Word Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
    if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month)) return false;
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixEpochDay);
    return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
    time = ((hour * 60 + min) * 60 + sec) * 1000.0 + msec;
    time /= MSecsPerDay;
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
    TDateTime time;
    if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError("Invalid argument to time encode");
    return time;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
    const TDateTimeParts parts = DecodeParts(date);
    year = parts.Year;
    month = parts.Month;
    day = parts.Day;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
    const TDateTimeParts parts = DecodeParts(time);
    hour = parts.Hour;
    min = parts.Minute;
    sec = parts.Second;
    msec = parts.MSec;
}

Word DayOfWeek(TDateTime date) { return DecodeParts(date).DayOfWeek; }

TDateTime Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const auto msec = static_cast<Word>(now.tv_nsec / 1000000);
    // A leap second shows as the last second of its minute.
    return EncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                      static_cast<Word>(local.tm_mday)) +
           EncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                      static_cast<Word>(std::min(local.tm_sec, 59)), msec);
}

TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
    const TDateTime now = Now();
    return now - std::floor(now);
}

// ---- Text ----

String FormatDateTime(std::string_view format, TDateTime dateTime) {
    return FormatDateTime(format, dateTime, FormatSettings);
}

String FormatDateTime(std::string_view format, TDateTime dateTime, const TFormatSettings& settings) {
    return TDateTimeWriter(dateTime, settings).Write(format);
}

String DateToStr(TDateTime date) { return DateToStr(date, FormatSettings); }
String DateToStr(TDateTime date, const TFormatSettings& settings) { return FormatDateTime("ddddd", date, settings); }
String TimeToStr(TDateTime time) { return TimeToStr(time, FormatSettings); }
String TimeToStr(TDateTime time, const TFormatSettings& settings) { return FormatDateTime("tt", time, settings); }
String DateTimeToStr(TDateTime dateTime) { return DateTimeToStr(dateTime, FormatSettings); }
String DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings) {
    return FormatDateTime("c", dateTime, settings);
}

bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    TDateTimeScanner scanner(text, settings);
    return scanner.ScanDate(value) && scanner.AtEnd();
}

bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    TDateTimeScanner scanner(text, settings);
    return scanner.ScanTime(value) && scanner.AtEnd();
}

// A date with an optional time after it, or a time alone.
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    TDateTimeScanner scanner(text, settings);
    TDateTime date;
    TDateTime time = 0;
    if (!scanner.ScanDate(date) || !(scanner.AtEnd() || (scanner.ScanTime(time) && scanner.AtEnd())))
        return TryStrToTime(text, value, settings);
    value = date >= 0 ? date + time : date - time;
    return true;
}

TDateTime StrToDate(std::string_view text) { return StrToDate(text, FormatSettings); }

TDateTime StrToDate(std::string_view text, const TFormatSettings& settings) {
    TDateTime value;
    if (!TryStrToDate(text, value, settings)) InvalidText("'%s' is not a valid date", text);
    return value;
}

TDateTime StrToTime(std::string_view text) { return StrToTime(text, FormatSettings); }

TDateTime StrToTime(std::string_view text, const TFormatSettings& settings) {
    TDateTime value;
    if (!TryStrToTime(text, value, settings)) InvalidText("'%s' is not a valid time", text);
    return value;
}

TDateTime StrToDateTime(std::string_view text) { return StrToDateTime(text, FormatSettings); }

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings) {
    TDateTime value;
    if (!TryStrToDateTime(text, value, settings)) InvalidText("'%s' is not a valid date and time", text);
    return value;
}

}  // namespace platform
