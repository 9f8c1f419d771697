// Format settings of a locale, read through ICU.
#include <unicode/uchar.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <memory>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

// Fills a TFormatSettings from ICU's data for one locale. FromLocale starts from the invariant
// settings and hands them by reference to ReadNumbers, ReadDates and ReadNames, which overwrite
// what ICU supplies and leave the rest, so a partial failure still gives complete settings. Date
// and time patterns are searched for a separator first and then rewritten in the platform's
// specifiers. Numbers come before the list separator, which is derived from the decimal separator.
// ICU handles sit in smart pointers that close them, also on the early returns.
struct TNumberFormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};
struct TDateFormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using TNumberFormatPtr = std::unique_ptr<UNumberFormat, TNumberFormatCloser>;
using TDateFormatPtr = std::unique_ptr<UDateFormat, TDateFormatCloser>;

constexpr int32_t TextCapacity = 256;

// A text that ICU writes into a buffer; empty when ICU fails, so the invariant value stays.
template <class TFetch>
WideString IcuText(TFetch fetch) {
    UChar buffer[TextCapacity];
    UErrorCode status = U_ZERO_ERROR;
    // A text of exactly 256 units still passes: ICU only warns that the terminator did not fit,
    // and the string is built from the length. One unit more is an overflow error and gives an
    // empty text.
    const int32_t length = fetch(buffer, TextCapacity, &status);
    if (U_FAILURE(status) || length > TextCapacity) return {};
    return WideString(buffer, length);
}

// ICU reserves unquoted ASCII letters for pattern fields; letters of other scripts are literal
// text.
bool IsPatternLetter(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsSpace(Char c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F'; }
// Direction marks and the like, which ICU puts around separators for display; dropped, so that the
// text reads back.
bool IsFormatMark(Char c) { return u_charType(c) == U_FORMAT_CHAR; }

// The first character outside quotes that separates two fields of a pattern; 0 when none does.
Char FirstSeparator(std::u16string_view pattern, bool spaceSeparates) {
    bool quoted = false;
    for (Char c : pattern) {
        // A doubled quote flips the flag twice, so it leaves the state as it was.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !IsPatternLetter(c) && !IsFormatMark(c) && (spaceSeparates || !IsSpace(c)))
            return IsSpace(c) ? u' ' : c;
    }
    return 0;
}

// The platform's specifier for a run of one ICU pattern letter; empty for what it cannot show
// (eras, time zones).
String Specifier(Char letter, std::size_t count) {
    switch (letter) {
        case u'y':
        case u'Y':
        case u'u': return "yyyy";
        case u'M':
        case u'L': return count == 1 ? "m" : count == 2 ? "mm" : count == 3 ? "mmm" : "mmmm";
        case u'd': return count == 1 ? "d" : "dd";
        case u'E':
        case u'c':
        case u'e': return count <= 3 ? "ddd" : "dddd";
        // All four hour letters give the same specifier, so a 12-hour clock stays recognizable
        // only by the "ampm" that the pattern's a, b or B produces.
        case u'H':
        case u'k':
        case u'h':
        case u'K': return count == 1 ? "h" : "hh";
        // Minutes become n because m already stands for the month.
        case u'm': return count == 1 ? "n" : "nn";
        case u's': return count == 1 ? "s" : "ss";
        case u'S': return count == 1 ? "z" : "zzz";
        case u'a':
        case u'b':
        case u'B': return "ampm";
        default: return {};
    }
}

// Literal text in the platform's quotes.
String QuotedLiteral(std::u16string_view text) {
    const String literal = WideToUTF8(text);
    // A text that contains a double quote is wrapped in single quotes, so that its own quote does
    // not end the literal.
    const char quote = literal.find('"') == String::npos ? '"' : '\'';
    return quote + literal + quote;
}

// Converts an ICU date or time pattern into the platform's format. The separator, when not 0, becomes
// its specifier ('/' or ':'); other characters that the platform reads as specifiers are quoted.
String PlatformFormat(std::u16string_view pattern, Char separator, char separatorSpecifier) {
    String result;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const Char c = pattern[i];
        if (c == u'\'') {
            // 'text', with '' for a quote
            WideString text;
            std::size_t j = i + 1;
            // Collects the text up to the closing quote: d 'de' MMMM becomes d "de" mmmm. Without
            // a closing quote j stops at the end of the pattern, and the outer loop ends too.
            for (; j < pattern.size(); ++j) {
                if (pattern[j] != u'\'') {
                    text += pattern[j];
                } else if (j + 1 < pattern.size() && pattern[j + 1] == u'\'') {
                    text += u'\'';
                    ++j;
                } else {
                    break;
                }
            }
            // With '' the loop above stops at once, at j == i + 1, and has collected nothing. The
            // size check keeps a lone quote at the very end from being taken for such a pair.
            if (j == i + 1 && j < pattern.size()) text = u"'";  // '' outside quotes
            if (!text.empty()) result += QuotedLiteral(text);
            i = j + 1;
        } else if (IsPatternLetter(c)) {
            std::size_t end = i + 1;
            while (end < pattern.size() && pattern[end] == c) ++end;
            // The whole run is consumed as one field, so MMM gives mmm and not three single
            // months. Letters without a specifier add nothing.
            result += Specifier(c, end - i);
            i = end;
        } else if (IsFormatMark(c)) {
            ++i;
        } else {
            // FirstSeparator turns the special spaces into a plain one in the same way, so a space
            // separator compares equal here.
            const Char shown = IsSpace(c) ? u' ' : c;
            // The real character goes into the settings and only its placeholder into the format:
            // dd.MM.yy with separator '.' becomes dd/mm/yyyy.
            if (separator != 0 && shown == separator)
                result += separatorSpecifier;
            else if (shown == u'/' || shown == u':' || shown == u'"')
                result += QuotedLiteral(std::u16string_view(&shown, 1));
            else
                AppendChar(result, shown);
            ++i;
        }
    }
    return result;
}

Char FirstUnit(const WideString& text, Char fallback) { return text.empty() ? fallback : text[0]; }

void ReadNumbers(const char* locale, TFormatSettings& settings) {
    UErrorCode status = U_ZERO_ERROR;
    TNumberFormatPtr number(unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status));
    if (U_FAILURE(status)) return;
    auto symbol = [&](UNumberFormat* format, UNumberFormatSymbol which) {
        return IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
            return unum_getSymbol(format, which, buffer, capacity, error);
        });
    };
    // The settings hold a single UTF-16 unit here, so only the first unit of ICU's symbol is kept.
    settings.DecimalSeparator = FirstUnit(symbol(number.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL), u'.');
    settings.ThousandSeparator = FirstUnit(symbol(number.get(), UNUM_GROUPING_SEPARATOR_SYMBOL), u',');

    // The status can be reused because a failure has already returned; ICU functions do nothing
    // when they are given a failed status. If this open fails, the separators read above stay.
    TNumberFormatPtr money(unum_open(UNUM_CURRENCY, nullptr, 0, locale, nullptr, &status));
    if (U_FAILURE(status)) return;
    const WideString currency = symbol(money.get(), UNUM_CURRENCY_SYMBOL);
    if (!currency.empty()) settings.CurrencyString = WideToUTF8(currency);
    settings.CurrencyDecimals = static_cast<Byte>(unum_getAttribute(money.get(), UNUM_MAX_FRACTION_DIGITS));
    const WideString pattern = IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return unum_toPattern(money.get(), false, buffer, capacity, error);
    });
    // Only the order and spacing of the currency sign and the first digit place matter. In
    // ¤#,##0.00 the sign is at 0 and the digit at 1, so the sign comes before; in #,##0.00 ¤ it
    // comes after, with a space.
    const std::size_t sign = pattern.find(u'\u00A4');
    const std::size_t digit = pattern.find_first_of(u"#0");
    if (sign == WideString::npos || digit == WideString::npos) return;
    const bool before = sign < digit;
    // The bounds are tested first, since the sign may be the last or the first character of the
    // pattern.
    const bool spaced = before ? sign + 1 < pattern.size() && IsSpace(pattern[sign + 1])
                               : sign > 0 && IsSpace(pattern[sign - 1]);
    // $1, 1$, $ 1, 1 $ and their negatives -$1, -1$, -$ 1, -1 $.
    settings.CurrencyFormat = before ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    // Uses the same two flags as the positive format: ¤#,##0.00 gives 0 and 1, #,##0.00 ¤ gives 3
    // and 8.
    settings.NegCurrFormat = before ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
}

WideString DatePattern(const char* locale, UDateFormatStyle timeStyle, UDateFormatStyle dateStyle) {
    UErrorCode status = U_ZERO_ERROR;
    // udat_open takes the time style before the date style; UDAT_NONE leaves that half out of the
    // pattern.
    TDateFormatPtr format(udat_open(timeStyle, dateStyle, locale, nullptr, 0, nullptr, 0, &status));
    if (U_FAILURE(status)) return {};
    return IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return udat_toPattern(format.get(), false, buffer, capacity, error);
    });
}

void ReadDates(const char* locale, TFormatSettings& settings) {
    const WideString shortDate = DatePattern(locale, UDAT_NONE, UDAT_SHORT);
    const WideString longDate = DatePattern(locale, UDAT_NONE, UDAT_FULL);
    const WideString shortTime = DatePattern(locale, UDAT_SHORT, UDAT_NONE);
    const WideString longTime = DatePattern(locale, UDAT_MEDIUM, UDAT_NONE);
    if (!shortDate.empty()) {
        // The separator must be stored before the format is built, because PlatformFormat replaces
        // that very character. If none is found, the invariant one is used for the replacement.
        if (const Char separator = FirstSeparator(shortDate, true); separator != 0) settings.DateSeparator = separator;
        settings.ShortDateFormat = PlatformFormat(shortDate, settings.DateSeparator, '/');
    }
    // No separator is passed, so a '/' or ':' in the long date is quoted and shown as it stands.
    if (!longDate.empty()) settings.LongDateFormat = PlatformFormat(longDate, 0, 0);
    if (!shortTime.empty()) {
        // Spaces do not count here, so in h:mm a only the colon can be the time separator.
        const Char separator = FirstSeparator(shortTime, false);
        if (separator != 0) settings.TimeSeparator = separator;
        settings.ShortTimeFormat = PlatformFormat(shortTime, settings.TimeSeparator, ':');
    }
    // Reuses the separator found in the short time, so this has to follow it.
    if (!longTime.empty()) settings.LongTimeFormat = PlatformFormat(longTime, settings.TimeSeparator, ':');
}

void ReadNames(const char* locale, TFormatSettings& settings) {
    UErrorCode status = U_ZERO_ERROR;
    TDateFormatPtr format(udat_open(UDAT_DEFAULT, UDAT_DEFAULT, locale, nullptr, 0, nullptr, 0, &status));
    if (U_FAILURE(status)) return;
    auto name = [&](UDateFormatSymbolType type, int32_t index, String& target) {
        const WideString text = IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
            return udat_getSymbols(format.get(), type, index, buffer, capacity, error);
        });
        // Each name falls back by itself: one that ICU cannot give keeps its invariant text while
        // the others are replaced.
        if (!text.empty()) target = WideToUTF8(text);
    };
    for (int32_t month = 0; month < 12; ++month) {
        name(UDAT_SHORT_MONTHS, month, settings.ShortMonthNames[month]);
        name(UDAT_MONTHS, month, settings.LongMonthNames[month]);
    }
    for (int32_t day = 0; day < 7; ++day) {  // ICU counts weekdays from 1 = Sunday
        name(UDAT_SHORT_WEEKDAYS, day + 1, settings.ShortDayNames[day]);
        name(UDAT_WEEKDAYS, day + 1, settings.LongDayNames[day]);
    }
    name(UDAT_AM_PMS, 0, settings.TimeAMString);
    name(UDAT_AM_PMS, 1, settings.TimePMString);
}

}  // namespace

TFormatSettings TFormatSettings::FromLocale() { return FromLocale(uloc_getDefault()); }

TFormatSettings TFormatSettings::FromLocale(const String& localeName) {
    // Every reader below may return early, so each field needs a usable value from the start.
    TFormatSettings settings = Invariant();
    const char* locale = localeName.c_str();
    // Has to run before the list separator is chosen below: a decimal comma gives ';', anything
    // else ','.
    ReadNumbers(locale, settings);
    ReadDates(locale, settings);
    ReadNames(locale, settings);
    // The list separator follows the decimal separator, as the platform's locales set it.
    settings.ListSeparator = settings.DecimalSeparator == u',' ? u';' : u',';
    return settings;
}

}  // namespace platform
