// Integers and Booleans as text.
#include <limits>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

int DigitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The platform's integer syntax: leading spaces, a sign, then decimal digits or hexadecimal ones after
// '$', '0x' or 'x'; nothing may follow. Hexadecimal text may use every bit of T, so $FFFFFFFF is -1 as
// an Integer.
template <class T>
bool ReadInteger(std::string_view text, T& value) {
    using Unsigned = std::make_unsigned_t<T>;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int base = 10;
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    if (pos == text.size()) return false;
    const Unsigned limit = base == 16 ? std::numeric_limits<Unsigned>::max()
                                      : static_cast<Unsigned>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    // magnitude * base + digit stays within limit: no division per digit, and none by a variable
    // base, which would cost more than the digits of a short number.
    const Unsigned most = base == 16 ? limit / 16 : limit / 10;
    const auto lastDigit = static_cast<int>(base == 16 ? limit % 16 : limit % 10);
    Unsigned magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos], base);
        if (digit < 0) return false;
        if (magnitude > most || (magnitude == most && digit > lastDigit)) return false;
        magnitude = magnitude * base + digit;
    }
    value = static_cast<T>(negative ? 0 - magnitude : magnitude);
    return true;
}

[[noreturn]] void InvalidInteger(std::string_view text) {
    throw EConvertError(Format("'%s' is not a valid integer value", {text}));
}

}  // namespace

String IntToStr(Int64 value) { return std::to_string(value); }

String UIntToStr(UInt64 value) { return std::to_string(value); }


bool TryStrToInt(std::string_view text, Integer& value) { return ReadInteger(text, value); }

Integer StrToInt(std::string_view text) {
    Integer value;
    if (!TryStrToInt(text, value)) InvalidInteger(text);
    return value;
}

Integer StrToIntDef(std::string_view text, Integer def) {
    Integer value;
    return TryStrToInt(text, value) ? value : def;
}

bool TryStrToInt64(std::string_view text, Int64& value) { return ReadInteger(text, value); }

Int64 StrToInt64(std::string_view text) {
    Int64 value;
    if (!TryStrToInt64(text, value)) InvalidInteger(text);
    return value;
}

Int64 StrToInt64Def(std::string_view text, Int64 def) {
    Int64 value;
    return TryStrToInt64(text, value) ? value : def;
}

// A number (non-zero is True) or the words True and False in any case.
bool TryStrToBool(std::string_view text, bool& value) {
    Extended number;
    if (TryStrToFloat(text, number)) {
        value = number != 0;
        return true;
    }
    if (SameText(text, "True")) {
        value = true;
        return true;
    }
    if (SameText(text, "False")) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(std::string_view text) {
    bool value;
    if (!TryStrToBool(text, value)) throw EConvertError(Format("'%s' is not a valid boolean value", {text}));
    return value;
}

String BoolToStr(bool value, bool useBoolStrs) {
    if (useBoolStrs) return value ? "True" : "False";
    return value ? "-1" : "0";
}

}  // namespace platform
