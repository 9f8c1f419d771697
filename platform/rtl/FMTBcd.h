// Binary-coded decimals of up to 64 digits (the FMTBcd layout) and their custom variant type.
#pragma once

#include <array>
#include <string_view>

#include "lumo/platform/rtl/Variants.h"

namespace platform {

LUMO_EXCEPTION(EBcdException, Exception);
LUMO_EXCEPTION(EBcdOverflowException, EBcdException);

inline constexpr int MaxFMTBcdFractionSize = 64;

struct TBcd {
    Byte Precision = 0;              // number of digits, 1 to 64
    Byte SignSpecialPlaces = 0;      // bit 7: negative; bit 6: special; bits 0 to 5: digits after the point
    std::array<Byte, 32> Fraction{}; // two digits a byte, the first in the high nibble

    friend bool operator==(const TBcd&, const TBcd&) = default;
};
static_assert(sizeof(TBcd) == 34);

Word BcdPrecision(const TBcd& bcd);
Word BcdScale(const TBcd& bcd);
bool IsBcdNegative(const TBcd& bcd);

// Values are kept normalised: no leading zeros before the point, no trailing zeros after it, zero
// as the all-zero TBcd; more than 64 digits round away the last decimals. Text takes an optional sign, the
// decimal separator of FormatSettings and an exponent; EBcdException names text that is no number, and
// EBcdOverflowException a value with more than 64 digits before the point.
TBcd StrToBcd(std::string_view text);
bool TryStrToBcd(std::string_view text, TBcd& bcd);
// Digits as stored, with the decimal separator of FormatSettings.
String BcdToStr(const TBcd& bcd);
TBcd IntegerToBcd(Int64 value);
// The shortest digits that read back as the same Double; EBcdException for infinities and NaN.
TBcd DoubleToBcd(Double value);
Double BcdToDouble(const TBcd& bcd);
// Decimals places (0 to 4, rounded half away from zero), trailing zeros kept; false when the value
// needs more than Precision digits.
bool CurrToBCD(Currency value, TBcd& bcd, Integer precision = 32, Integer decimals = 4);
// Rounds to four decimals; false when the value is out of the currency range.
bool BCDToCurr(const TBcd& bcd, Currency& value);
// <0, 0, >0.
Integer BcdCompare(const TBcd& a, const TBcd& b);

// The custom variant type: text, numbers and dates convert both ways; values order by magnitude.
TVarType VarFMTBcd();
Variant VarFMTBcdCreate(); // zero
Variant VarFMTBcdCreate(const TBcd& value);
Variant VarFMTBcdCreate(std::string_view text);
Variant VarFMTBcdCreate(Double value);
bool VarIsFMTBcd(const Variant& v);
// Empty gives zero, Null too unless NullStrictConvert.
TBcd VarToBcd(const Variant& v);

} // namespace platform
