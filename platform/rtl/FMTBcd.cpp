/*
 * Converts packed decimals to and from text, integers, doubles and currency, and lets variants
 * hold them. The work is done on a Decimal, a string of digits with a count of places: Unpack
 * checks and expands a TBcd, Parse and FromUnsigned build a Decimal from text or an integer, and
 * Pack normalises, rounds and stores the result. The variant type mostly calls these same
 * conversions, and its one shared instance supplies the type code.
 */
#include "lumo/platform/rtl/FMTBcd.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

constexpr Byte NegativeBit = 0x80;
constexpr Byte PlacesMask = 0x3F;
constexpr int MaxPlaces = PlacesMask;

// A decimal as its digits and the number of them after the point; the working form of a TBcd.
struct Decimal {
    bool Negative = false;
    String Digits; // '0' to '9', at least Places of them once normalised
    int Places = 0;

    int IntegerDigits() const { return static_cast<int>(Digits.size()) - Places; }
    bool IsZero() const { return Digits.find_first_not_of('0') == String::npos; }
};

[[noreturn]] void InvalidBcd() {
    throw EBcdException("Invalid BCD value");
}
[[noreturn]] void BcdOverflow() {
    throw EBcdOverflowException("BCD overflow");
}

// Adds one unit in the last place.
void Increment(Decimal& d) {
    for (auto it = d.Digits.rbegin(); it != d.Digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached when the digits are all nines or there are none: 99 becomes 100, and an empty string
    // becomes 1, which is how 0.5 rounds to 1.
    d.Digits.insert(d.Digits.begin(), '1');
}

// Keeps at most places decimals, rounding half away from zero.
void RoundToPlaces(Decimal& d, int places) {
    if (d.Places <= places) return;
    // Digits must hold at least as many as are dropped, or this unsigned subtraction wraps.
    // Rounding 2.45 to one place keeps 24, sees the 5 and goes up to 2.5.
    std::size_t keep = d.Digits.size() - static_cast<std::size_t>(d.Places - places);
    bool up = d.Digits[keep] >= '5';
    d.Digits.resize(keep);
    d.Places = places;
    if (up) Increment(d);
}

// Drops the zeros before the first significant integer digit, and those after the last decimal
// unless keepPlaces.
void Normalise(Decimal& d, bool keepPlaces = false) {
    // Without this padding the unsigned difference in the next loop would wrap and the loop could
    // run past the string.
    if (static_cast<int>(d.Digits.size()) < d.Places)
        d.Digits.insert(0, static_cast<std::size_t>(d.Places) - d.Digits.size(), '0');
    std::size_t lead = 0;
    // Stops at the point, so 007.50 loses both leading zeros but 0.05 keeps the digits 05. A zero
    // without decimals ends up with no digits.
    while (lead < d.Digits.size() - static_cast<std::size_t>(d.Places) && d.Digits[lead] == '0')
        ++lead;
    d.Digits.erase(0, lead);
    while (!keepPlaces && d.Places > 0 && d.Digits.back() == '0') {
        d.Digits.pop_back();
        --d.Places;
    }
}

// Zero packs as the all-zero TBcd.
TBcd Pack(Decimal d, bool keepPlaces = false) {
    Normalise(d, keepPlaces);
    if (d.IntegerDigits() > MaxFMTBcdFractionSize) BcdOverflow();
    // There is room for 64 digits in Fraction and for 63 places in the low six bits; the larger
    // excess decides. Ten integer digits with sixty decimals make 70 digits, so six decimals go.
    int excess = std::max(static_cast<int>(d.Digits.size()) - MaxFMTBcdFractionSize, d.Places - MaxPlaces);
    if (excess > 0) {
        // There are enough decimals to drop, since the integer digits alone fit. Sixty-four nines
        // followed by .5 carry into a 65th digit, which the second pass reports as overflow.
        RoundToPlaces(d, d.Places - excess);
        return Pack(std::move(d), keepPlaces); // rounding may carry into a new digit
    }
    TBcd bcd;
    if (d.IsZero() && !keepPlaces) return bcd;
    bcd.Precision = static_cast<Byte>(d.Digits.size());
    // A zero loses its sign. -12.5 packs as Precision 3, SignSpecialPlaces 0x81 and the Fraction
    // bytes 0x12 and 0x50.
    bcd.SignSpecialPlaces = static_cast<Byte>((d.Negative && !d.IsZero() ? NegativeBit : 0) | d.Places);
    for (std::size_t i = 0; i < d.Digits.size(); ++i) {
        Byte digit = static_cast<Byte>(d.Digits[i] - '0');
        bcd.Fraction[i / 2] |= i % 2 == 0 ? static_cast<Byte>(digit << 4) : digit;
    }
    return bcd;
}

Decimal Unpack(const TBcd& bcd) {
    if (bcd.Precision > MaxFMTBcdFractionSize) InvalidBcd();
    Decimal d;
    d.Negative = (bcd.SignSpecialPlaces & NegativeBit) != 0;
    d.Places = bcd.SignSpecialPlaces & PlacesMask;
    for (std::size_t i = 0; i < bcd.Precision; ++i) {
        Byte digit = i % 2 == 0 ? bcd.Fraction[i / 2] >> 4 : bcd.Fraction[i / 2] & 0x0F;
        if (digit > 9) InvalidBcd();
        d.Digits += static_cast<char>('0' + digit);
    }
    if (static_cast<int>(d.Digits.size()) < d.Places)
        d.Digits.insert(0, static_cast<std::size_t>(d.Places) - d.Digits.size(), '0');
    return d;
}

String DecimalSeparatorText() {
    String separator;
    AppendChar(separator, FormatSettings.DecimalSeparator);
    return separator;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [spaces][sign]digits[separator digits][e[sign]digits][spaces], with a digit somewhere before the exponent.
std::optional<Decimal> Parse(std::string_view text, std::string_view separator) {
    Decimal d;
    std::size_t pos = 0, end = text.size();
    while (pos < end && text[pos] == ' ')
        ++pos;
    while (end > pos && text[end - 1] == ' ')
        --end;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) d.Negative = text[pos++] == '-';
    for (; pos < end && IsDigit(text[pos]); ++pos)
        d.Digits += text[pos];
    if (text.substr(pos, separator.size()) == separator && pos < end) {
        for (pos += separator.size(); pos < end && IsDigit(text[pos]); ++pos, ++d.Places)
            d.Digits += text[pos];
    }
    if (d.Digits.empty()) return std::nullopt;
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negative = pos < end && text[pos] == '-';
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) ++pos;
        int exponent = 0;
        auto [next, error] = std::from_chars(text.data() + pos, text.data() + end, exponent);
        if (error != std::errc() || next == text.data() + pos || exponent > 1000) return std::nullopt;
        pos = static_cast<std::size_t>(next - text.data());
        if (negative) {
            // Only the place count changes: 1.5e-3 keeps the digits 15 but has four places, and
            // Normalise adds the missing zeros later.
            d.Places += exponent;
        } else if (exponent <= d.Places) {
            d.Places -= exponent;
        } else {
            // The point moves past the last digit: 1.5e3 has the digits 15 and one place, so two
            // zeros are appended to give 1500.
            d.Digits.append(static_cast<std::size_t>(exponent - d.Places), '0');
            d.Places = 0;
        }
    }
    if (pos != end) return std::nullopt;
    return d;
}

Decimal FromUnsigned(UInt64 magnitude, bool negative) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude);
    return Decimal{negative, String(digits, end), 0};
}

// The value rounded half away from zero to a whole number; false when it does not fit Int64.
bool ToInt64(Decimal d, Int64& value) {
    RoundToPlaces(d, 0);
    Normalise(d);
    // Normalise leaves no digits of a zero, and from_chars would report an empty string as an
    // error.
    if (d.Digits.empty()) d.Digits = "0";
    UInt64 magnitude = 0;
    auto [end, error] = std::from_chars(d.Digits.data(), d.Digits.data() + d.Digits.size(), magnitude);
    // The negative side reaches one further, to 2^63. Negating as unsigned below then also yields
    // the lowest Int64 without signed overflow.
    UInt64 limit = d.Negative ? UInt64{1} << 63 : static_cast<UInt64>(std::numeric_limits<Int64>::max());
    if (error != std::errc() || magnitude > limit) return false;
    value = d.Negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude);
    return true;
}

int CompareMagnitude(Decimal a, Decimal b) {
    Normalise(a);
    Normalise(b);
    // With leading zeros gone, more integer digits mean the larger number. For equal counts the
    // decimals are padded so that text order is numeric order: 2.5 against 2.45 compares 250 with
    // 245.
    if (a.IntegerDigits() != b.IntegerDigits()) return a.IntegerDigits() < b.IntegerDigits() ? -1 : 1;
    int places = std::max(a.Places, b.Places);
    a.Digits.append(static_cast<std::size_t>(places - a.Places), '0');
    b.Digits.append(static_cast<std::size_t>(places - b.Places), '0');
    int order = a.Digits.compare(b.Digits);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

class TFMTBcdVariantType final : public TCustomVariantType {
public:
    using TCustomVariantType::TCustomVariantType;

    // Integer targets are rounded half away from zero, so 2.5 becomes 3. Targets not listed go
    // through Double, which can lose digits of a long decimal.
    Variant CastTo(const Variant& source, TVarType varType) const override {
        const TBcd& bcd = source.CustomValue<TBcd>();
        switch (varType) {
        case varUString:
        case varString:
        case varOleStr:
            return VarAsType(Variant(BcdToStr(bcd)), varType);
        case varCurrency: {
            Currency value;
            if (!BCDToCurr(bcd, value)) VarOverflowError(VarType(), varType);
            return value;
        }
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
        case varUInt64: {
            Int64 value = 0;
            if (!ToInt64(Unpack(bcd), value)) VarOverflowError(VarType(), varType);
            return VarAsType(Variant(value), varType);
        }
        default:
            return VarAsType(Variant(BcdToDouble(bcd)), varType);
        }
    }
    Variant Cast(const Variant& source) const override {
        switch (source.VType()) {
        case varEmpty:
            return VarFMTBcdCreate();
        case varCurrency: {
            TBcd bcd;
            // The result can be ignored: a scaled Int64 has at most 19 digits, well within the
            // default precision of 32.
            CurrToBCD(source.AsCurrency(), bcd);
            return VarFMTBcdCreate(bcd);
        }
        case varUInt64:
            return VarFMTBcdCreate(Pack(FromUnsigned(source.AsUInt64(), false)));
        case varSingle:
        case varDouble:
        case varDate:
            return VarFMTBcdCreate(DoubleToBcd(source.AsDouble()));
        default:
            break;
        }
        if (VarIsStr(source)) {
            TBcd bcd;
            if (!TryStrToBcd(source.AsString(), bcd)) VarCastError(source.VType(), VarType());
            return VarFMTBcdCreate(bcd);
        }
        return VarFMTBcdCreate(IntegerToBcd(source.AsInt64()));
    }
    int Compare(const Variant& left, const Variant& right) const override {
        return BcdCompare(left.CustomValue<TBcd>(), right.CustomValue<TBcd>());
    }
};

const TCustomVariantType& FMTBcdType() {
    // Built at the first call and shared from then on, so that VarFMTBcdCreate and VarIsFMTBcd
    // agree on one type code.
    static const TFMTBcdVariantType type(0x010F, "FMTBcdVariantType");
    return type;
}

} // namespace

Word BcdPrecision(const TBcd& bcd) {
    return bcd.Precision;
}
Word BcdScale(const TBcd& bcd) {
    return bcd.SignSpecialPlaces & PlacesMask;
}
bool IsBcdNegative(const TBcd& bcd) {
    return (bcd.SignSpecialPlaces & NegativeBit) != 0;
}

bool TryStrToBcd(std::string_view text, TBcd& bcd) {
    std::optional<Decimal> d = Parse(text, DecimalSeparatorText());
    if (!d) return false;
    // Text with too many integer digits parses but cannot be packed. That counts as failure too,
    // and bcd keeps its old value.
    try {
        bcd = Pack(std::move(*d));
    } catch (const EBcdOverflowException&) {
        return false;
    }
    return true;
}

TBcd StrToBcd(std::string_view text) {
    std::optional<Decimal> d = Parse(text, DecimalSeparatorText());
    if (!d) throw EBcdException(Format("'%s' is not a valid BCD value", {text}));
    return Pack(std::move(*d));
}

String BcdToStr(const TBcd& bcd) {
    Decimal d = Unpack(bcd);
    String text = d.Negative && !d.IsZero() ? "-" : "";
    // There may be no digit before the point: 0.05 is held as 05 with two places, so the 0 is
    // written here.
    text += d.IntegerDigits() > 0 ? d.Digits.substr(0, static_cast<std::size_t>(d.IntegerDigits())) : "0";
    if (d.Places > 0)
        text += DecimalSeparatorText() + d.Digits.substr(static_cast<std::size_t>(d.IntegerDigits()));
    return text;
}

TBcd IntegerToBcd(Int64 value) {
    UInt64 magnitude = value < 0 ? 0 - static_cast<UInt64>(value) : static_cast<UInt64>(value);
    return Pack(FromUnsigned(magnitude, value < 0));
}

TBcd DoubleToBcd(Double value) {
    if (!std::isfinite(value)) InvalidBcd();
    char text[40];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    // The point is fixed because to_chars follows neither the locale nor FormatSettings. Finite
    // values always parse, 0.1 arriving as 1e-01, so the optional is read unchecked. Values from
    // 1e64 up overflow in Pack, and very small ones round to zero.
    return Pack(*Parse(std::string_view(text, static_cast<std::size_t>(end - text)), "."));
}

Double BcdToDouble(const TBcd& bcd) {
    Decimal d = Unpack(bcd);
    if (d.IsZero()) return 0;
    // Written as a whole number with an exponent, 12.5 as 125e-1, so no decimal separator is
    // involved.
    String text = (d.Negative ? "-" : "") + d.Digits + "e-" + std::to_string(d.Places);
    Double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool CurrToBCD(Currency value, TBcd& bcd, Integer precision, Integer decimals) {
    Int64 scaled = value.Value;
    Decimal d =
        FromUnsigned(scaled < 0 ? 0 - static_cast<UInt64>(scaled) : static_cast<UInt64>(scaled), scaled < 0);
    d.Places = 4;
    RoundToPlaces(d, std::clamp(decimals, 0, 4));
    // Keeping the places stores 1.5 as 1.5000 with Precision 5. Under operator== it therefore
    // differs from the 1.5 that StrToBcd gives, while BcdCompare finds them equal.
    TBcd result = Pack(std::move(d), true);
    // The kept zeros count towards the limit; on failure bcd is left untouched.
    if (result.Precision > precision) return false;
    bcd = result;
    return true;
}

bool BCDToCurr(const TBcd& bcd, Currency& value) {
    Decimal d = Unpack(bcd);
    RoundToPlaces(d, 4);
    // Once filled up to four places, the digits read as a whole number are the scaled value: 1.5
    // becomes 15000.
    d.Digits.append(static_cast<std::size_t>(4 - d.Places), '0');
    d.Places = 0;
    Int64 scaled = 0;
    if (!ToInt64(std::move(d), scaled)) return false;
    value = Currency::FromScaled(scaled);
    return true;
}

Integer BcdCompare(const TBcd& a, const TBcd& b) {
    Decimal x = Unpack(a), y = Unpack(b);
    // A zero with the sign bit set counts as not negative, so it equals plain zero.
    bool xNegative = x.Negative && !x.IsZero(), yNegative = y.Negative && !y.IsZero();
    if (xNegative != yNegative) return xNegative ? -1 : 1;
    int magnitude = CompareMagnitude(std::move(x), std::move(y));
    // Among negatives the larger magnitude is the smaller value: for -3 against -2 the magnitudes
    // give 1, returned as -1.
    return xNegative ? -magnitude : magnitude;
}

TVarType VarFMTBcd() {
    return FMTBcdType().VarType();
}
Variant VarFMTBcdCreate() {
    return VarFMTBcdCreate(IntegerToBcd(0));
}
Variant VarFMTBcdCreate(const TBcd& value) {
    return Variant::MakeCustom(VarFMTBcd(), value);
}
Variant VarFMTBcdCreate(std::string_view text) {
    return VarFMTBcdCreate(StrToBcd(text));
}
Variant VarFMTBcdCreate(Double value) {
    return VarFMTBcdCreate(DoubleToBcd(value));
}
bool VarIsFMTBcd(const Variant& v) {
    return v.VType() == VarFMTBcd();
}

TBcd VarToBcd(const Variant& v) {
    if (VarIsFMTBcd(v)) return v.CustomValue<TBcd>();
    if (VarIsNull(v)) {
        // Null is settled before the general conversion because its outcome depends on this
        // switch.
        if (NullStrictConvert) VarCastError(varNull, VarFMTBcd());
        return IntegerToBcd(0);
    }
    return VarAsType(v, VarFMTBcd()).CustomValue<TBcd>();
}

} // namespace platform
