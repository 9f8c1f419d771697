// Exceptions, formatting, text and number conversions, dates and times, files.
#pragma once

#include <array>
#include <concepts>
#include <exception>
#include <initializer_list>
#include <string_view>

#include "lumo/platform/rtl/System.h"

namespace platform {

// ---- Exceptions -------------------------------------------------------------------------------

// The root of the platform's exceptions. Raised and caught by value, like any C++ exception.
class Exception : public std::exception {
public:
    explicit Exception(String message) : FMessage(std::move(message)) {}

    const String& Message() const { return FMessage; }
    void SetMessage(String message) { FMessage = std::move(message); }
    const char* what() const noexcept override { return FMessage.c_str(); }
    virtual std::string_view ClassName() const { return "Exception"; }

private:
    String FMessage;
};

// Declares an exception class with its platform name.
#define LUMO_EXCEPTION(Self, Base)                                         \
    class Self : public Base {                                             \
    public:                                                                \
        using Base::Base;                                                  \
        std::string_view ClassName() const override { return #Self; }      \
    }

// The silent exception: ends an operation without a message.
LUMO_EXCEPTION(EAbort, Exception);
LUMO_EXCEPTION(EConvertError, Exception);
LUMO_EXCEPTION(EAbstractError, Exception);
LUMO_EXCEPTION(EInvalidCast, Exception);
LUMO_EXCEPTION(EOutOfMemory, Exception);
LUMO_EXCEPTION(EIntError, Exception);
LUMO_EXCEPTION(EIntOverflow, EIntError);
LUMO_EXCEPTION(ERangeError, EIntError);
LUMO_EXCEPTION(EMathError, Exception);
LUMO_EXCEPTION(EOverflow, EMathError);
LUMO_EXCEPTION(EZeroDivide, EMathError);
LUMO_EXCEPTION(EInvalidOp, EMathError);
LUMO_EXCEPTION(EVariantError, Exception);
LUMO_EXCEPTION(EVariantTypeCastError, EVariantError);
LUMO_EXCEPTION(EVariantBadIndexError, EVariantError);
LUMO_EXCEPTION(EVariantArrayLockedError, EVariantError);
LUMO_EXCEPTION(EVariantInvalidArgError, EVariantError);
LUMO_EXCEPTION(EListError, Exception);
LUMO_EXCEPTION(EStringListError, Exception);
LUMO_EXCEPTION(EStreamError, Exception);
LUMO_EXCEPTION(EFilerError, EStreamError);
LUMO_EXCEPTION(EReadError, EFilerError);
LUMO_EXCEPTION(EWriteError, EFilerError);
LUMO_EXCEPTION(EClassNotFound, EFilerError);
LUMO_EXCEPTION(EFOpenError, EStreamError);
LUMO_EXCEPTION(EFCreateError, EStreamError);
LUMO_EXCEPTION(EInOutError, Exception);
LUMO_EXCEPTION(EPropertyError, Exception);
LUMO_EXCEPTION(EPropertyConvertError, Exception);
LUMO_EXCEPTION(EComponentError, Exception);
LUMO_EXCEPTION(EZipException, Exception);
LUMO_EXCEPTION(EZLibError, Exception);

// Raises the silent EAbort.
[[noreturn]] void Abort();

// The application's exception hook: called inside a catch block with the component that reports
// the exception; std::current_exception() is the exception being handled. Null until an
// application object installs one.
using TApplicationHandleExceptionProc = void (*)(TObject* Sender);
extern TApplicationHandleExceptionProc ApplicationHandleException;

// ---- Format -----------------------------------------------------------------------------------

// One argument of Format, like an element of the platform's array of const.
class TFormatArg {
public:
    enum class Kind { Integer, Unsigned, Float, Currency, String, WideString, Char, Pointer, Boolean };

    template <class T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char>)
    TFormatArg(T value) : FKind(Kind::Integer), FInt(value), F64Bit(sizeof(T) == 8) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                 !std::is_same_v<T, char16_t>)
    TFormatArg(T value) : FKind(Kind::Unsigned), FUInt(value), F64Bit(sizeof(T) == 8) {}
    TFormatArg(bool value) : FKind(Kind::Boolean), FInt(value) {}
    TFormatArg(double value) : FKind(Kind::Float), FFloat(value) {}
    TFormatArg(float value) : FKind(Kind::Float), FFloat(value) {}
    TFormatArg(Currency value) : FKind(Kind::Currency), FInt(value.Value) {}
    TFormatArg(char value) : FKind(Kind::String), FString(1, value) {}
    TFormatArg(Char value) : FKind(Kind::Char), FUInt(value) {}
    TFormatArg(const char* value) : FKind(Kind::String), FString(value) {}
    TFormatArg(std::string_view value) : FKind(Kind::String), FString(value) {}
    TFormatArg(const String& value) : FKind(Kind::String), FString(value) {}
    TFormatArg(const AnsiString& value) : FKind(Kind::String), FString(value.Bytes()) {}
    TFormatArg(const WideString& value) : FKind(Kind::WideString), FWide(value) {}
    TFormatArg(const void* value) : FKind(Kind::Pointer), FPointer(value) {}

    Kind GetKind() const { return FKind; }
    Int64 AsInt() const { return FInt; }
    UInt64 AsUInt() const { return FUInt; }
    double AsFloat() const { return FFloat; }
    const String& AsString() const { return FString; }
    const WideString& AsWide() const { return FWide; }
    const void* AsPointer() const { return FPointer; }
    // An Int64 or UInt64 argument; smaller integers show as 32-bit values in %u and %x.
    bool Is64Bit() const { return F64Bit; }

private:
    Kind FKind;
    union {
        Int64 FInt;
        UInt64 FUInt;
        double FFloat;
        const void* FPointer;
    };
    bool F64Bit = false;
    String FString;
    WideString FWide;
};

// The platform's Format: %[index:][-][width][.precision]type with the types d u e f g n m p s x,
// "*" for width and precision taken from the arguments, and %%. A bad format or an argument of the
// wrong kind raises EConvertError "Format '%s' invalid or incompatible with argument", a missing
// argument "No argument for format '%s'". Floats use the process FormatSettings.
String Format(std::string_view format, std::initializer_list<TFormatArg> args = {});

// ---- Format settings --------------------------------------------------------------------------

struct TFormatSettings {
    String CurrencyString;
    Byte CurrencyFormat = 0;
    Byte NegCurrFormat = 0;
    Byte CurrencyDecimals = 2;
    Char ThousandSeparator = u',';
    Char DecimalSeparator = u'.';
    Char DateSeparator = u'-';
    Char TimeSeparator = u':';
    Char ListSeparator = u',';
    String ShortDateFormat;
    String LongDateFormat;
    String TimeAMString;
    String TimePMString;
    String ShortTimeFormat;
    String LongTimeFormat;
    std::array<String, 12> ShortMonthNames;
    std::array<String, 12> LongMonthNames;
    std::array<String, 7> ShortDayNames;  // Sunday first
    std::array<String, 7> LongDayNames;
    Word TwoDigitYearCenturyWindow = 50;

    // The documented, reproducible defaults (see the README): decimal '.', thousands ',',
    // dates as yyyy-mm-dd, times as hh:nn:ss, English names.
    static TFormatSettings Invariant();
    // The settings of the user's locale, or of a named ICU locale such as "de_DE". Years show
    // with four digits.
    static TFormatSettings FromLocale();
    static TFormatSettings FromLocale(const String& localeName);
};

// The process-wide settings, used from one thread. Start as TFormatSettings::Invariant().
extern TFormatSettings FormatSettings;

// ---- Text -------------------------------------------------------------------------------------

// Conversions between the string kinds. Invalid sequences become U+FFFD; nothing is read past the
// input.
WideString UTF8ToWide(std::string_view text);
String WideToUTF8(std::u16string_view text);
AnsiString UTF8ToAnsi(std::string_view text);
String AnsiToUTF8(const AnsiString& text);
AnsiString WideToAnsi(std::u16string_view text);
WideString AnsiToWide(const AnsiString& text);
// Appends one UTF-16 character (a lone surrogate becomes U+FFFD) as UTF-8.
void AppendChar(String& text, Char ch);

// The ANSI code page that AnsiString holds, as an ICU converter name; "UTF-8" unless set.
const String& GetAnsiCodePage();
void SetAnsiCodePage(const String& converterName);  // EConvertError for an unknown name

// True when every byte is below 0x80.
bool IsAscii(std::string_view text);
// True when UTF8ToAnsi(text) gives text unchanged (ASCII text, or well-formed text while the ANSI
// code page is UTF-8), so that it can be used as it is.
bool IsAnsiAsIs(std::string_view text);

// ASCII letters without case.
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
int CompareStr(std::string_view a, std::string_view b);
// Case-insensitive by the user's locale (ICU collator at secondary strength); <0, 0, >0.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
int WideCompareText(std::u16string_view a, std::u16string_view b);
// A text's sort key under WideCompareText where one is cheap: for a text of ASCII letters and
// digits (while the collator orders such texts plainly) its lower-case bytes, which compare as
// WideCompareText compares the texts among all texts that have such a key. False, and Key
// unchanged, for any other text.
bool WideCompareTextFoldedKey(std::u16string_view Text, std::string& Key);
int WideCompareStr(std::u16string_view a, std::u16string_view b);
bool WideSameText(std::u16string_view a, std::u16string_view b);

String UpperCase(std::string_view text);  // ASCII only
String LowerCase(std::string_view text);  // ASCII only
String AnsiUpperCase(std::string_view text);  // full Unicode case mapping
String AnsiLowerCase(std::string_view text);
WideString WideUpperCase(std::u16string_view text);
WideString WideLowerCase(std::u16string_view text);
String Trim(std::string_view text);  // drops characters <= ' ' at both ends
String TrimLeft(std::string_view text);
String TrimRight(std::string_view text);
WideString Trim(std::u16string_view text);
String QuotedStr(std::string_view text);
String AnsiQuotedStr(std::string_view text, char quote);
// Reads a quoted text starting at pos (which must hold the quote), doubled quotes inside; moves pos
// past the closing quote. Without a quote at pos, returns an empty text and leaves pos.
String AnsiExtractQuotedStr(std::string_view text, std::size_t& pos, char quote);
String StringReplace(std::string_view text, std::string_view from, std::string_view to, bool all = true,
                     bool ignoreCase = false);
bool IsValidIdent(std::string_view ident, bool allowDots = false);

// ---- Numbers ----------------------------------------------------------------------------------

String IntToStr(Int64 value);
String UIntToStr(UInt64 value);
// Upper-case hexadecimal digits, at least digits of them; negative values in two's complement of
// their own width (64 bits for Int64, else 32).
template <std::integral T>
String IntToHex(T value, int digits) {
    return Format("%.*x", {digits, value});
}
Integer StrToInt(std::string_view text);  // EConvertError "'%s' is not a valid integer value"
Integer StrToIntDef(std::string_view text, Integer def);
bool TryStrToInt(std::string_view text, Integer& value);
Int64 StrToInt64(std::string_view text);
Int64 StrToInt64Def(std::string_view text, Int64 def);
bool TryStrToInt64(std::string_view text, Int64& value);
bool StrToBool(std::string_view text);  // EConvertError "'%s' is not a valid boolean value"
bool TryStrToBool(std::string_view text, bool& value);
String BoolToStr(bool value, bool useBoolStrs = false);

// The general format with 15 significant digits (0.1 -> "0.1", 1e20 -> "1E20", 1.5e-7 -> "1.5E-7";
// scientific below 0.0001), with the decimal separator of the settings. NAN, INF and -INF for the
// special values.
String FloatToStr(Extended value);
String FloatToStr(Extended value, const TFormatSettings& settings);
// EConvertError "'%s' is not a valid floating point value"
Extended StrToFloat(std::string_view text);
Extended StrToFloat(std::string_view text, const TFormatSettings& settings);
Extended StrToFloatDef(std::string_view text, Extended def);
bool TryStrToFloat(std::string_view text, Extended& value);
bool TryStrToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings);
// The platform's format masks: 0 # . , E+ E- 'text' "text" and sections separated by ';'.
String FormatFloat(std::string_view format, Extended value);
String FormatFloat(std::string_view format, Extended value, const TFormatSettings& settings);
String CurrToStr(Currency value);
String CurrToStr(Currency value, const TFormatSettings& settings);
Currency StrToCurr(std::string_view text);  // EConvertError as StrToFloat
Currency StrToCurr(std::string_view text, const TFormatSettings& settings);
bool TryStrToCurr(std::string_view text, Currency& value);
bool TryStrToCurr(std::string_view text, Currency& value, const TFormatSettings& settings);
String CurrToStrF(Currency value, TFloatFormat format, int digits);
String CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);

// ---- Dates and times --------------------------------------------------------------------------

constexpr double MSecsPerDay = 86400000.0;
// EConvertError "Invalid argument to date encode" / "Invalid argument to time encode".
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
Word DayOfWeek(TDateTime date);  // 1 = Sunday
bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);
TDateTime Date();
TDateTime Time();
TDateTime Now();

String DateToStr(TDateTime date);
String DateToStr(TDateTime date, const TFormatSettings& settings);
String TimeToStr(TDateTime time);
String TimeToStr(TDateTime time, const TFormatSettings& settings);
// The date, then the time when it is not midnight (the platform's rule).
String DateTimeToStr(TDateTime dateTime);
String DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings);
// EConvertError "'%s' is not a valid date" / "... valid time" / "... valid date and time".
TDateTime StrToDate(std::string_view text);
TDateTime StrToDate(std::string_view text, const TFormatSettings& settings);
TDateTime StrToTime(std::string_view text);
TDateTime StrToTime(std::string_view text, const TFormatSettings& settings);
TDateTime StrToDateTime(std::string_view text);
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings);
bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);
// The platform's format specifiers: c d dd ddd dddd ddddd dddddd e ee m mm mmm mmmm yy yyyy h hh
// n nn s ss z zzz t tt am/pm a/p ampm / : 'text' "text".
String FormatDateTime(std::string_view format, TDateTime dateTime);
String FormatDateTime(std::string_view format, TDateTime dateTime, const TFormatSettings& settings);

// ---- Files ------------------------------------------------------------------------------------

String ExtractFileName(std::string_view path);
String ExtractFilePath(std::string_view path);  // with the trailing separator
String ExtractFileExt(std::string_view path);   // with the dot
String ChangeFileExt(std::string_view path, std::string_view ext);
String IncludeTrailingPathDelimiter(std::string_view path);
bool FileExists(std::string_view path, bool followLink = true);
bool DirectoryExists(std::string_view path);
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);
String GetTempDirectory();

}  // namespace platform
