// Floating-point and currency text: general, exponent, fixed, number and currency formats, format
// masks, and reading numbers back.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

// The most significant digits that a float format shows, the digits a double holds (past them the
// formats show zeros), and the digits of a Currency.
constexpr int MaxPrecision = 18;
constexpr int DoubleDigits = 17;
constexpr int CurrencyPrecision = 19;
constexpr int Unlimited = 9999;
// The powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal number 0.D1D2D3... x 10^Exponent. Digits has no trailing zeros; no digits is zero.
struct TDecimal {
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;

    bool IsZero() const { return Digits.empty(); }
    // The digit at a position counted from the first digit, '0' outside the digits.
    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(Digits.size()) ? Digits[index] : '0';
    }
};

void TrimTrailingZeros(TDecimal& number) {
    while (!number.Digits.empty() && number.Digits.back() == '0') number.Digits.pop_back();
    if (number.Digits.empty()) number = TDecimal{};
}

// A finite value with the significant digits of a double, correctly rounded from its binary value.
TDecimal ToDecimal(double value) {
    TDecimal number;
    if (value == 0) return number;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, DoubleDigits - 1);
    const std::string_view text(buffer, result.ptr - buffer);  // d.ddddde+xx
    const std::size_t e = text.find('e');
    number.Negative = value < 0;
    number.Digits = String(1, text[0]) + String(text.substr(2, e - 2));
    number.Exponent = std::stoi(String(text.substr(e + 1))) + 1;
    TrimTrailingZeros(number);
    return number;
}

TDecimal ToDecimal(Currency value) {
    TDecimal number;
    const UInt64 magnitude = value.Value < 0 ? 0 - static_cast<UInt64>(value.Value) : static_cast<UInt64>(value.Value);
    number.Negative = value.Value < 0;
    number.Digits = UIntToStr(magnitude);
    number.Exponent = static_cast<int>(number.Digits.size()) - 4;
    TrimTrailingZeros(number);
    return number;
}

// Rounds half away from zero to at most precision significant digits and decimals digits after the
// point, as the platform rounds its decimal digits.
TDecimal Rounded(TDecimal number, int precision, int decimals) {
    if (number.IsZero()) return number;
    const int keep = std::min(precision, number.Exponent + std::min(decimals, Unlimited));
    if (keep >= static_cast<int>(number.Digits.size())) return number;
    if (keep < 0) return TDecimal{};
    const bool roundUp = number.Digits[keep] >= '5';
    number.Digits.resize(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && number.Digits[i] == '9') number.Digits[i--] = '0';
        if (i >= 0) {
            ++number.Digits[i];
        } else {
            number.Digits.insert(number.Digits.begin(), '1');
            ++number.Exponent;
        }
    }
    TrimTrailingZeros(number);
    return number;
}

String ExponentText(int exponent, int minDigits, bool plusSign) {
    String digits = IntToStr(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return (exponent < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

String Sign(const TDecimal& number) { return number.Negative && !number.IsZero() ? "-" : ""; }

// Digits before the point, with thousand separators when asked; "0" when there are none.
String IntegerPart(const TDecimal& number, const TFormatSettings& settings, bool thousands) {
    if (number.Exponent <= 0) return "0";
    String result;
    for (int i = 0; i < number.Exponent; ++i) {
        result += number.DigitAt(i);
        const int remaining = number.Exponent - 1 - i;
        if (thousands && remaining > 0 && remaining % 3 == 0) AppendChar(result, settings.ThousandSeparator);
    }
    return result;
}

String FixedText(const TDecimal& number, int digits, const TFormatSettings& settings, bool thousands) {
    String result = IntegerPart(number, settings, thousands);
    if (digits > 0) {
        AppendChar(result, settings.DecimalSeparator);
        for (int i = 0; i < digits; ++i) result += number.DigitAt(number.Exponent + i);
    }
    return result;
}

String GeneralText(const TDecimal& number, int precision, int exponentDigits, const TFormatSettings& settings) {
    if (number.IsZero()) return "0";
    const int length = static_cast<int>(number.Digits.size());
    if (number.Exponent > precision || number.Exponent < -3) {
        String result = Sign(number) + number.Digits[0];
        if (length > 1) {
            AppendChar(result, settings.DecimalSeparator);
            result += number.Digits.substr(1);
        }
        return result + "E" + ExponentText(number.Exponent - 1, exponentDigits, false);
    }
    return Sign(number) + FixedText(number, std::max(length - number.Exponent, 0), settings, false);
}

String ScientificText(const TDecimal& number, int precision, int exponentDigits, const TFormatSettings& settings) {
    String result = Sign(number) + number.DigitAt(0);
    if (precision > 1) {
        AppendChar(result, settings.DecimalSeparator);
        for (int i = 1; i < precision; ++i) result += number.DigitAt(i);
    }
    const int exponent = number.IsZero() ? 0 : number.Exponent - 1;
    return result + "E" + ExponentText(exponent, std::max(exponentDigits, 1), true);
}

String CurrencyText(const TDecimal& number, int digits, const TFormatSettings& settings) {
    const String amount = FixedText(number, digits, settings, true);
    const String& symbol = settings.CurrencyString;
    if (!number.Negative || number.IsZero()) {
        switch (settings.CurrencyFormat) {
            case 1: return amount + symbol;
            case 2: return symbol + " " + amount;
            case 3: return amount + " " + symbol;
            default: return symbol + amount;
        }
    }
    switch (settings.NegCurrFormat) {
        case 1: return "-" + symbol + amount;
        case 2: return symbol + "-" + amount;
        case 3: return symbol + amount + "-";
        case 4: return "(" + amount + symbol + ")";
        case 5: return "-" + amount + symbol;
        case 6: return amount + "-" + symbol;
        case 7: return amount + symbol + "-";
        case 8: return "-" + amount + " " + symbol;
        case 9: return "-" + symbol + " " + amount;
        case 10: return amount + " " + symbol + "-";
        case 11: return symbol + " " + amount + "-";
        case 12: return symbol + " -" + amount;
        case 13: return amount + "- " + symbol;
        case 14: return "(" + symbol + " " + amount + ")";
        case 15: return "(" + amount + " " + symbol + ")";
        default: return "(" + symbol + amount + ")";
    }
}

// The platform's float formats over the exact decimal digits of a value.
String DecimalToText(const TDecimal& exact, TFloatFormat format, int precision, int digits,
                     const TFormatSettings& settings) {
    switch (format) {
        case TFloatFormat::ffGeneral:
            return GeneralText(Rounded(exact, precision, Unlimited), precision, std::clamp(digits, 0, 4), settings);
        case TFloatFormat::ffExponent:
            return ScientificText(Rounded(exact, precision, Unlimited), precision, std::clamp(digits, 0, 4), settings);
        default: break;
    }
    digits = std::clamp(digits, 0, 18);
    const TDecimal number = Rounded(exact, precision, digits);
    // More digits before the point than the precision holds: the general format.
    if (number.Exponent > precision) return GeneralText(Rounded(exact, precision, Unlimited), precision, 0, settings);
    switch (format) {
        case TFloatFormat::ffFixed: return Sign(number) + FixedText(number, digits, settings, false);
        case TFloatFormat::ffNumber: return Sign(number) + FixedText(number, digits, settings, true);
        default: return CurrencyText(number, digits, settings);
    }
}

// NAN, INF and -INF, which every format shows alike; empty for finite values.
String SpecialText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return {};
}

// ---- Format masks ----

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The sections of a mask, split at ';' outside quotes.
std::vector<std::string_view> MaskSections(std::string_view mask) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (quote != 0) {
            if (mask[i] == quote) quote = 0;
        } else if (IsQuote(mask[i])) {
            quote = mask[i];
        } else if (mask[i] == ';' && sections.size() < 2) {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(mask.substr(start));
    return sections;
}

// What a mask section asks for.
struct TMask {
    int IntegerPlaces = 0;   // '0' and '#' before the point
    int IntegerZeros = 0;    // integer digits always shown: from the first '0' to the point
    int FractionPlaces = 0;  // '0' and '#' after the point
    int FractionZeros = 0;   // fraction digits always shown: up to the last '0'
    bool Thousands = false;
    bool Scientific = false;
    int ExponentDigits = 0;
};

// Length of an exponent specifier (E+, E-, e+, e- and its zeros) at pos, or 0.
std::size_t ExponentSpecifier(std::string_view section, std::size_t pos) {
    if ((section[pos] != 'E' && section[pos] != 'e') || pos + 1 >= section.size()) return 0;
    if (section[pos + 1] != '+' && section[pos + 1] != '-') return 0;
    std::size_t end = pos + 2;
    while (end < section.size() && section[end] == '0') ++end;
    return end - pos;
}

TMask AnalyseMask(std::string_view section) {
    TMask mask;
    bool afterPoint = false;
    int firstIntegerZero = -1;  // its place among the integer placeholders
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++mask.FractionPlaces;
                if (c == '0') mask.FractionZeros = mask.FractionPlaces;
            } else {
                if (c == '0' && firstIntegerZero < 0) firstIntegerZero = mask.IntegerPlaces;
                ++mask.IntegerPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            mask.Thousands = true;
        } else if (const std::size_t length = ExponentSpecifier(section, i); length > 0 && !mask.Scientific) {
            mask.Scientific = true;
            mask.ExponentDigits = std::min(static_cast<int>(length) - 2, 4);
            i += length - 1;
        }
    }
    if (firstIntegerZero >= 0) mask.IntegerZeros = mask.IntegerPlaces - firstIntegerZero;
    return mask;
}

// The digits a mask section shows, ready to be laid into its placeholders.
struct TMaskDigits {
    String Integer;
    String Fraction;
    int Exponent = 0;
};

TMaskDigits MaskDigits(const TDecimal& number, const TMask& mask) {
    TMaskDigits digits;
    // In scientific notation the integer placeholders take the leading digits and the exponent the rest.
    const int integerCount = mask.Scientific ? mask.IntegerPlaces : std::max(number.Exponent, 0);
    const int fractionStart = mask.Scientific ? mask.IntegerPlaces : number.Exponent;
    if (mask.Scientific && !number.IsZero()) digits.Exponent = number.Exponent - mask.IntegerPlaces;
    for (int i = 0; i < integerCount; ++i) digits.Integer += number.DigitAt(i);
    if (static_cast<int>(digits.Integer.size()) < mask.IntegerZeros)
        digits.Integer.insert(0, mask.IntegerZeros - digits.Integer.size(), '0');
    for (int i = 0; i < mask.FractionPlaces; ++i) digits.Fraction += number.DigitAt(fractionStart + i);
    while (static_cast<int>(digits.Fraction.size()) > mask.FractionZeros && digits.Fraction.back() == '0')
        digits.Fraction.pop_back();
    return digits;
}

// Lays the digits into the placeholders of a section: the integer digits that the placeholders cannot
// hold go to the first one; literals stay where they are.
String ApplyMask(std::string_view section, const TMask& mask, const TMaskDigits& digits,
                 const TFormatSettings& settings) {
    String result;
    const int integerLength = static_cast<int>(digits.Integer.size());
    int written = 0;       // integer digits written
    int placeholders = 0;  // integer placeholders met
    auto writeIntegerDigits = [&](int end) {
        for (; written < end && written < integerLength; ++written) {
            result += digits.Integer[written];
            const int remaining = integerLength - 1 - written;
            if (mask.Thousands && remaining > 0 && remaining % 3 == 0) AppendChar(result, settings.ThousandSeparator);
        }
    };
    std::size_t fractionIndex = 0;
    bool afterPoint = false;
    bool exponentWritten = false;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                result += c;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (!afterPoint)
                writeIntegerDigits(integerLength - (mask.IntegerPlaces - ++placeholders));
            else if (fractionIndex < digits.Fraction.size())
                result += digits.Fraction[fractionIndex++];
        } else if (c == '.') {
            if (afterPoint) continue;  // only the first point counts
            writeIntegerDigits(integerLength);
            afterPoint = true;
            if (!digits.Fraction.empty()) AppendChar(result, settings.DecimalSeparator);
        } else if (c == ',') {
            // thousand separators are placed by the digits
        } else if (const std::size_t length = ExponentSpecifier(section, i);
                   length > 0 && mask.Scientific && !exponentWritten) {
            result += c;
            result += ExponentText(digits.Exponent, mask.ExponentDigits, section[i + 1] == '+');
            exponentWritten = true;
            i += length - 1;
        } else {
            result += c;
        }
    }
    return result;
}

String FormatWithMask(std::string_view format, Extended value, const TFormatSettings& settings) {
    const std::vector<std::string_view> sections = MaskSections(format);
    std::size_t index = 0;
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) index = 1;
    if (value == 0 && sections.size() > 2 && !sections[2].empty()) index = 2;
    const std::string_view section = sections[index];
    if (section.empty()) return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
    const TMask mask = AnalyseMask(section);
    const TDecimal exact = ToDecimal(value);
    const TDecimal number = mask.Scientific
                                ? Rounded(exact, std::clamp(mask.IntegerPlaces + mask.FractionPlaces, 1, MaxPrecision), Unlimited)
                                : Rounded(exact, MaxPrecision, mask.FractionPlaces);
    if (!mask.Scientific && number.Exponent > MaxPrecision)
        return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
    // The sign belongs to the first section only; the others show it themselves.
    const String sign = index == 0 ? Sign(number) : "";
    return sign + ApplyMask(section, mask, MaskDigits(number, mask), settings);
}

// ---- Reading numbers ----

// A number read from text: Digits x 10^Exponent.
struct TReadNumber {
    bool Negative = false;
    String Digits;
    int Exponent = 0;
};

bool StartsWithAt(std::string_view text, std::size_t pos, std::string_view part) {
    return text.substr(std::min(pos, text.size())).starts_with(part);
}

// [blanks][sign]digits[separator digits][E[sign]digits][blanks], with the decimal separator of the
// settings only.
bool ReadNumber(std::string_view text, const TFormatSettings& settings, TReadNumber& number) {
    String separator;
    AppendChar(separator, settings.DecimalSeparator);
    const String trimmed = Trim(text);
    std::string_view s = trimmed;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) number.Negative = s[pos++] == '-';
    auto isDigit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    bool anyDigit = false;
    while (isDigit(pos)) {
        number.Digits += s[pos++];
        anyDigit = true;
    }
    if (StartsWithAt(s, pos, separator)) {
        pos += separator.size();
        while (isDigit(pos)) {
            number.Digits += s[pos++];
            --number.Exponent;
            anyDigit = true;
        }
    }
    if (!anyDigit) return false;
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e')) {
        ++pos;
        bool negative = false;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
        if (!isDigit(pos)) return false;
        int exponent = 0;
        while (isDigit(pos)) exponent = std::min(exponent * 10 + (s[pos++] - '0'), 1000000);
        number.Exponent += negative ? -exponent : exponent;
    }
    const std::size_t firstNonZero = number.Digits.find_first_not_of('0');
    number.Digits.erase(0, firstNonZero == String::npos ? number.Digits.size() : firstNonZero);
    return pos == s.size();
}

bool ReadSpecial(std::string_view text, Extended& value) {
    const String word = UpperCase(Trim(text));
    if (word == "NAN")
        value = std::numeric_limits<double>::quiet_NaN();
    else if (word == "INF" || word == "+INF")
        value = std::numeric_limits<double>::infinity();
    else if (word == "-INF")
        value = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

[[noreturn]] void InvalidFloat(std::string_view text) {
    throw EConvertError(Format("'%s' is not a valid floating point value", {text}));
}

}  // namespace

// ---- Floats ----

String FloatToStr(Extended value) { return FloatToStr(value, FormatSettings); }

namespace {

// Writes Digits / 10^Decimals in fixed notation as std::to_chars writes it; returns the end.
char* WriteFixed(char* out, bool negative, std::uint64_t digits, int decimals, std::uint64_t scale) {
    if (negative) *out++ = '-';
    out = std::to_chars(out, out + 24, digits / scale).ptr;
    if (decimals == 0) return out;
    *out++ = '.';
    std::uint64_t fraction = digits % scale;
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10) out[i] = static_cast<char>('0' + fraction % 10);
    return out + decimals;
}

// The shortest text that reads back as value, in fixed notation, as std::to_chars(fixed) gives it.
// Packets hold values of few decimals, so 0, 1, 2... decimals are tried first: the first count d at
// which a decimal m / 10^d reads back as the value is the shortest. Such an m lies within a quarter
// of value * 10^d while that is below 2^51, so it can only be the nearest integer; m and 10^d are
// exact doubles, so the division tests it exactly. Anything else: the standard conversion.
std::to_chars_result ShortestFixed(char* first, char* last, double value) {
    constexpr double limit = 2251799813685248.0;  // 2^51
    constexpr std::ptrdiff_t longest = 48;  // room for the sign, the point and every digit written here
    const double magnitude = std::fabs(value);
    std::uint64_t scale = 1;
    for (int decimals = 0; last - first >= longest && decimals < 18 && magnitude * ExactPowersOfTen[decimals] < limit;
         ++decimals, scale *= 10) {
        const double digits = std::nearbyint(magnitude * ExactPowersOfTen[decimals]);
        if (digits > 0 && digits / ExactPowersOfTen[decimals] == magnitude)
            return {WriteFixed(first, value < 0, static_cast<std::uint64_t>(digits), decimals, scale), std::errc()};
    }
    return std::to_chars(first, last, value, std::chars_format::fixed);
}

// Packets write many plain numbers. When a value's shortest exact digits are at most 15 and need no
// exponent in the platform's general format, that format shows exactly those digits, which the
// shortest conversion gives directly; anything else takes the general path.
bool TryPlainGeneralText(double value, const TFormatSettings& settings, String& text) {
    if (value == 0 || !std::isfinite(value)) return false;
    char buffer[48];
    const auto result = ShortestFixed(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return false;
    const std::string_view digits(buffer, result.ptr - buffer);
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::string_view integer = digits.substr(first, point - first);
    const std::string_view fraction = point < digits.size() ? digits.substr(point + 1) : std::string_view();
    int exponent;
    std::size_t significant;
    if (integer == "0") {
        const std::size_t zeros = fraction.find_first_not_of('0');
        exponent = -static_cast<int>(zeros);
        significant = fraction.size() - zeros;
    } else {
        exponent = static_cast<int>(integer.size());
        significant = fraction.empty() ? integer.find_last_not_of('0') + 1 : integer.size() + fraction.size();
    }
    if (significant > 15 || exponent > 15 || exponent < -3) return false;
    text.assign(digits.substr(0, point));
    if (!fraction.empty()) {
        AppendChar(text, settings.DecimalSeparator);
        text.append(fraction);
    }
    return true;
}

}  // namespace

String FloatToStr(Extended value, const TFormatSettings& settings) {
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
    String text;
    // FloatToStr and float fields write the general format of 15 digits; plain values take the shortcut.
    if (format == TFloatFormat::ffGeneral && precision == 15 && TryPlainGeneralText(value, settings, text)) return text;
    if (String special = SpecialText(value); !special.empty()) return special;
    return DecimalToText(ToDecimal(value), format, std::clamp(precision, 2, MaxPrecision), digits, settings);
}

String FormatFloat(std::string_view format, Extended value) { return FormatFloat(format, value, FormatSettings); }

String FormatFloat(std::string_view format, Extended value, const TFormatSettings& settings) {
    if (!std::isfinite(value)) return SpecialText(value);
    return FormatWithMask(format, value, settings);
}

bool TryStrToFloat(std::string_view text, Extended& value) { return TryStrToFloat(text, value, FormatSettings); }

namespace {

// Packets read many plain numbers: a sign, digits and the point, without blanks or an exponent.
// With '.' as the decimal separator such text is read as it stands and rounded as the general path
// rounds it. Up to 15 digits with at most 22 after the point, the digits as an integer and the power
// of ten are both exact doubles, so that their one correctly rounded quotient is the nearest double
// to the text, as the standard conversion finds it; longer texts take that conversion.
bool TryPlainFloat(std::string_view text, const TFormatSettings& settings, Extended& value) {
    constexpr std::size_t exactDigits = 15;
    if (settings.DecimalSeparator != u'.' || text.empty()) return false;
    const bool negative = text[0] == '-';
    const std::string_view number = text.substr(text[0] == '-' || text[0] == '+' ? 1 : 0);
    UInt64 digits = 0;
    std::size_t digitCount = 0;
    std::size_t point = number.size();
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<UInt64>(c - '0');
            ++digitCount;
        } else if (c == '.' && point == number.size()) {
            point = i;
        } else {
            return false;
        }
    }
    if (digitCount == 0) return false;
    const std::size_t fraction = point == number.size() ? 0 : number.size() - point - 1;
    double magnitude;
    if (digitCount <= exactDigits && fraction < std::size(ExactPowersOfTen)) {
        magnitude = static_cast<double>(digits) / ExactPowersOfTen[fraction];
    } else {
        const auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude);
        if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool TryStrToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
    if (TryPlainFloat(text, settings, value) || ReadSpecial(text, value)) return true;
    TReadNumber number;
    if (!ReadNumber(text, settings, number)) return false;
    if (number.Digits.empty()) {
        value = number.Negative ? -0.0 : 0.0;
        return true;
    }
    const String plain = number.Digits + "e" + IntToStr(number.Exponent);
    double magnitude = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small gives zero, too large is no value.
        if (static_cast<Int64>(number.Digits.size()) + number.Exponent > 0) return false;
        magnitude = 0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = number.Negative ? -magnitude : magnitude;
    return true;
}

Extended StrToFloat(std::string_view text) { return StrToFloat(text, FormatSettings); }

Extended StrToFloat(std::string_view text, const TFormatSettings& settings) {
    Extended value;
    if (!TryStrToFloat(text, value, settings)) InvalidFloat(text);
    return value;
}

Extended StrToFloatDef(std::string_view text, Extended def) {
    Extended value;
    return TryStrToFloat(text, value) ? value : def;
}

// ---- Currency ----

Currency Currency::FromDouble(double value) {
    if (std::isnan(value)) throw EInvalidOp("Invalid floating point operation");
    if (!(std::fabs(value) < 922337203685478.0)) throw EOverflow("Floating point overflow");
    // The whole part scales exactly in integers; only the fraction goes through a product.
    const double whole = std::trunc(value);
    const Int64 scaledFraction = static_cast<Int64>(std::round((value - whole) * Scale));
    Int64 scaled;
    if (__builtin_add_overflow(static_cast<Int64>(whole) * Scale, scaledFraction, &scaled))
        throw EOverflow("Floating point overflow");
    return FromScaled(scaled);
}

String CurrToStr(Currency value) { return CurrToStr(value, FormatSettings); }

String CurrToStr(Currency value, const TFormatSettings& settings) {
    return CurrToStrF(value, TFloatFormat::ffGeneral, 0, settings);
}

String CurrToStrF(Currency value, TFloatFormat format, int digits) {
    return CurrToStrF(value, format, digits, FormatSettings);
}

String CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings) {
    return DecimalToText(ToDecimal(value), format, CurrencyPrecision, digits, settings);
}

bool TryStrToCurr(std::string_view text, Currency& value) { return TryStrToCurr(text, value, FormatSettings); }

bool TryStrToCurr(std::string_view text, Currency& value, const TFormatSettings& settings) {
    TReadNumber number;
    if (!ReadNumber(text, settings, number)) return false;
    // Scale by 10^4, rounding half away from zero at the fifth decimal.
    const Int64 shift = static_cast<Int64>(number.Exponent) + 4;
    const Int64 integerDigits = static_cast<Int64>(number.Digits.size()) + shift;
    if (integerDigits > 19) return false;
    UInt64 magnitude = 0;
    for (Int64 i = 0; i < integerDigits; ++i) {
        const int digit = i < static_cast<Int64>(number.Digits.size()) ? number.Digits[i] - '0' : 0;
        if (magnitude > (std::numeric_limits<UInt64>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (integerDigits >= 0 && integerDigits < static_cast<Int64>(number.Digits.size()) &&
        number.Digits[integerDigits] >= '5')
        ++magnitude;
    const UInt64 limit = number.Negative ? UInt64{1} << 63 : (UInt64{1} << 63) - 1;
    if (magnitude > limit) return false;
    value = Currency::FromScaled(number.Negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude));
    return true;
}

Currency StrToCurr(std::string_view text) { return StrToCurr(text, FormatSettings); }

Currency StrToCurr(std::string_view text, const TFormatSettings& settings) {
    Currency value;
    if (!TryStrToCurr(text, value, settings)) InvalidFloat(text);
    return value;
}

}  // namespace platform
