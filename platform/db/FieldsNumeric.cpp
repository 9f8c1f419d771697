// Numeric fields: integers of every width, large integers, floating-point, BCD and FMTBcd numbers.
#include <cfloat>
#include <cmath>

#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/FMTBcd.h"

namespace platform {

namespace {

// Rounds half to even, as the platform's Round does.
bool TryRoundToInt64(Double Value, Int64& Result) {
    // Under the default rounding mode nearbyint takes a tie to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4.
    Double rounded = std::nearbyint(Value);
    // The upper bound is exclusive because 2^63 exists as a Double but not as an Int64. The
    // condition is written as a negated "inside" test so that NaN, for which both comparisons are
    // false, is refused as well. Casting such a value would be undefined, and Result stays
    // untouched on this path.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return false;
    Result = static_cast<Int64>(rounded);
    return true;
}

// Finite values beyond the range of Single have no Single; infinities and NaN keep theirs.
bool FitsSingle(Double Value) { return !std::isfinite(Value) || std::fabs(Value) <= FLT_MAX; }

// The text that reads back as a value: rounded to Text's digits, a value near the largest double may
// round beyond it, so more digits are taken until it reads again. Below 1e308 no rounding reaches
// that far, and the text needs no reading.
String ReadableText(Double Value, const String& Text) {
    // Only a target for the trial readings; its value is not used.
    Extended number = 0;
    // The order of the tests keeps the trial reading for the rare case: infinities, NaN and
    // ordinary magnitudes return before any parsing.
    if (!std::isfinite(Value) || std::fabs(Value) < 1e308 || TryStrToFloat(Text, number)) return Text;
    // The largest double shows the need for both steps: 15 digits give 1.79769313486232e308 and 16
    // give 1.797693134862316e308, both above it, while 17 give 1.7976931348623157e308, which is
    // within range.
    for (Integer digits = 16; digits <= 17; ++digits)
        if (String longer = FloatToStrF(Value, TFloatFormat::ffGeneral, digits, 0); TryStrToFloat(longer, number))
            return longer;
    return Text;
}

}  // namespace

// ---- TNumericField ----------------------------------------------------------------------------

void TNumericField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // Must follow the inherited Create, which would otherwise have the last word, and must agree
    // with the default that PublishDescendants declares for Alignment.
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const String& Value) {
    ChangeProperty(FDisplayFormat, Value, false);
}

void TNumericField::SetEditFormat(const String& Value) {
    ChangeProperty(FEditFormat, Value, false);
}

// Chooses the pattern for the GetText methods. The display format also serves as edit format while
// no edit format is set: with DisplayFormat "0.00" alone, both texts use "0.00". An empty result
// tells the caller to use its own default layout. The reference points into the field, so it
// follows later changes of the property.
const String& TNumericField::TextFormat(bool DisplayText) const {
    return DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
}

// The setters go straight on to their write after calling this, so they depend on the raised error
// to stop them. The bounds arrive as Double for the message only; integer fields have already
// compared them as Int64.
void TNumericField::RangeError(Double Value, Double Min, Double Max) {
    DatabaseErrorFmt(SFieldRangeError, {Value, GetDisplayName(), Min, Max});
}

// ---- TIntegerField and its widths -------------------------------------------------------------

void TIntegerField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // Descendants call this Create first and then set their own data type, so the last call
    // decides. The data type, not the class, selects the buffer width in GetDataSize, GetValue and
    // SetAsLargeInt.
    SetDataType(ftInteger);
}

void TSmallintField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftSmallint);
    // The limits of a 16-bit signed buffer, used by CheckRange as long as neither MinValue nor
    // MaxValue is set.
    SetRange(-32768, 32767);
}

void TShortintField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftShortint);
    SetRange(-128, 127);
}

void TByteField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftByte);
    SetRange(0, 255);
}

void TWordField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftWord);
    SetRange(0, 65535);
}

void TLongWordField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftLongWord);
    // The upper limit lies beyond Integer, which is why ranges and values travel as Int64 through
    // this class.
    SetRange(0, 4294967295LL);
}

void TAutoIncField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftAutoInc);
}

// Sets the range of the data type. It is kept apart from the MinValue and MaxValue properties, so
// that clearing those brings this range back.
void TIntegerField::SetRange(Int64 Min, Int64 Max) {
    FMinRange = Min;
    FMaxRange = Max;
}

// The byte counts have to match the types that GetValue reads and SetAsLargeInt writes for the
// same data type. The default covers ftInteger, ftAutoInc and ftLongWord, all four bytes wide.
Integer TIntegerField::GetDataSize() const {
    switch (GetDataType()) {
        case ftSmallint:
        case ftWord: return 2;
        case ftShortint:
        case ftByte: return 1;
        default: return 4;
    }
}

namespace {

// A held value as a buffer of type T receives it.
template <class T>
T HeldInteger(const Variant& Value) {
    // Serves ReadFixedOrHeld as the converter for a held variant, instantiated with the same T as
    // the buffer variable so that both sources yield the same type.
    return static_cast<T>(VarIntegerOf(Value));
}

}  // namespace

// Reads the buffer type of the data type and widens it.
bool TIntegerField::GetValue(Int64& Value) {
    // T is deduced from the typed zero passed in, and the by-value parameter doubles as the read
    // buffer. Value is assigned only on success, so a caller's preset 0 survives a null field.
    auto read = [&]<class T>(T Narrow) {
        if (!ReadFixedOrHeld(Narrow, HeldInteger<T>)) return false;
        // Widening follows the sign of T: a byte with all bits set becomes 255 when read as Byte
        // and -1 when read as ShortInt.
        Value = Narrow;
        return true;
    };
    // These cases mirror the switch in SetAsLargeInt; a data type added to one needs the same
    // buffer type in the other, and its size in GetDataSize.
    switch (GetDataType()) {
        case ftSmallint: return read(SmallInt{0});
        case ftWord: return read(Word{0});
        case ftShortint: return read(ShortInt{0});
        case ftByte: return read(Byte{0});
        case ftLongWord: return read(LongWord{0});
        default: return read(Integer{0});
    }
}

void TIntegerField::CheckRange(Int64 Value) {
    // Both properties at 0 mean that no limits were set. One nonzero value activates the pair:
    // with MaxValue 100 and MinValue left at 0, the value -1 is refused.
    bool ownRange = FMinValue != 0 || FMaxValue != 0;
    Int64 min = ownRange ? FMinValue : FMinRange;
    Int64 max = ownRange ? FMaxValue : FMaxRange;
    if (Value < min || Value > max)
        RangeError(static_cast<Double>(Value), static_cast<Double>(min), static_cast<Double>(max));
}

// Every other setter of this class except the clearing of an empty string ends here, so the range
// check sits in one place. It has to come before the casts: 40000 cast to SmallInt would silently
// become -25536.
void TIntegerField::SetAsLargeInt(Int64 Value) {
    CheckRange(Value);
    switch (GetDataType()) {
        case ftSmallint: WriteFixed(static_cast<SmallInt>(Value)); break;
        case ftWord: WriteFixed(static_cast<Word>(Value)); break;
        case ftShortint: WriteFixed(static_cast<ShortInt>(Value)); break;
        case ftByte: WriteFixed(static_cast<Byte>(Value)); break;
        case ftLongWord: WriteFixed(static_cast<LongWord>(Value)); break;
        default: WriteFixed(static_cast<Integer>(Value)); break;
    }
}

// A null field reads as 0 here. Code that must tell null from zero tests the result of GetValue
// instead, as GetAsString, GetAsVariant and GetText do.
Int64 TIntegerField::GetAsLargeInt() {
    Int64 value = 0;
    GetValue(value);
    return value;
}

// GetValue without the virtual GetAsLargeInt, as the platform's own field does.
Integer TIntegerField::GetAsInteger() { return static_cast<Integer>(TIntegerField::GetAsLargeInt()); }
void TIntegerField::SetAsInteger(Integer Value) { SetAsLargeInt(Value); }
Double TIntegerField::GetAsFloat() { return static_cast<Double>(GetAsLargeInt()); }

void TIntegerField::SetAsFloat(Double Value) {
    Int64 rounded = 0;
    // Catches NaN, infinities and magnitudes beyond Int64, which cannot reach CheckRange as an
    // integer.
    if (!TryRoundToInt64(Value, rounded))
        RangeError(Value, static_cast<Double>(FMinRange), static_cast<Double>(FMaxRange));
    // The range is tested on the rounded number: in a smallint field 32767.4 is stored as 32767,
    // while 32767.5 rounds to 32768 and is refused.
    SetAsLargeInt(rounded);
}

String TIntegerField::GetAsString() {
    Int64 value = 0;
    return GetValue(value) ? IntToStr(value) : String();
}

void TIntegerField::SetAsString(const String& Value) {
    // Empty text means null, not zero, and returns before parsing, since an empty string is no
    // number.
    if (Value.empty()) {
        Clear();
        return;
    }
    Int64 number = 0;
    // ValueError has to raise; otherwise the preset 0 would be stored for unreadable text.
    if (!TryStrToInt64(Value, number)) ValueError(SInvalidIntegerValue, Value);
    SetAsLargeInt(number);
}

Variant TIntegerField::GetAsVariant() {
    Int64 value = 0;
    if (!GetValue(value)) return Null();
    // Unsigned 32-bit values keep their own variant type, because as Integer 4294967295 would turn
    // into -1. The other widths all fit an Integer.
    if (GetDataType() == ftLongWord) return Variant(static_cast<LongWord>(value));
    return Variant(static_cast<Integer>(value));
}

void TIntegerField::SetVarValue(const Variant& Value) { SetAsLargeInt(Value.AsInt64()); }

void TIntegerField::GetText(String& Text, bool DisplayText) {
    Int64 value = 0;
    if (!GetValue(value)) {
        Text.clear();
        return;
    }
    const String& format = TextFormat(DisplayText);
    // Formatting passes through Double, which holds every 32-bit integer exactly, so no digits are
    // lost.
    Text = format.empty() ? IntToStr(value) : FormatFloat(format, static_cast<Double>(value));
}

// ---- TLargeintField ---------------------------------------------------------------------------

void TLargeintField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftLargeint);
}

bool TLargeintField::GetValue(Int64& Value) { return ReadFixed(Value); }

Int64 TLargeintField::GetAsLargeInt() {
    Int64 value = 0;
    GetValue(value);
    return value;
}

void TLargeintField::SetAsLargeInt(Int64 Value) {
    // Only the MinValue and MaxValue pair is tested, again with both at 0 meaning no limits. A
    // type range like that of TIntegerField is needless, since each Int64 fits the buffer.
    if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
        RangeError(static_cast<Double>(Value), static_cast<Double>(FMinValue), static_cast<Double>(FMaxValue));
    WriteFixed(Value);
}

Integer TLargeintField::GetAsInteger() { return static_cast<Integer>(GetAsLargeInt()); }
void TLargeintField::SetAsInteger(Integer Value) { SetAsLargeInt(Value); }
// Double represents whole numbers exactly only up to 2^53; 9007199254740993 comes back as
// 9007199254740992.
Double TLargeintField::GetAsFloat() { return static_cast<Double>(GetAsLargeInt()); }

void TLargeintField::SetAsFloat(Double Value) {
    Int64 rounded = 0;
    // The bounds serve only the message. The upper literal has no exact Double and is rounded to
    // 2^63.
    if (!TryRoundToInt64(Value, rounded)) RangeError(Value, -9223372036854775808.0, 9223372036854775807.0);
    SetAsLargeInt(rounded);
}

String TLargeintField::GetAsString() {
    Int64 value = 0;
    return GetValue(value) ? IntToStr(value) : String();
}

void TLargeintField::SetAsString(const String& Value) {
    if (Value.empty()) {
        Clear();
        return;
    }
    Int64 number = 0;
    if (!TryStrToInt64(Value, number)) ValueError(SInvalidIntegerValue, Value);
    SetAsLargeInt(number);
}

Variant TLargeintField::GetAsVariant() {
    Int64 value = 0;
    return GetValue(value) ? Variant(value) : Null();
}

void TLargeintField::SetVarValue(const Variant& Value) { SetAsLargeInt(Value.AsInt64()); }

void TLargeintField::GetText(String& Text, bool DisplayText) {
    Int64 value = 0;
    if (!GetValue(value)) {
        Text.clear();
        return;
    }
    const String& format = TextFormat(DisplayText);
    // Without a format the digits come directly from the Int64; with one the value passes through
    // Double and is exact only up to 2^53.
    Text = format.empty() ? IntToStr(value) : FormatFloat(format, static_cast<Double>(value));
}

// ---- TFloatField and its kin ------------------------------------------------------------------

void TFloatField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftFloat);
}

void TCurrencyField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftCurrency);
    // Sends GetText into its currency branch when no format is set.
    SetCurrency(true);
}

void TSingleField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(TFieldType::ftSingle);
    // A Single carries about seven significant digits. Widened to Double, 0.1 becomes
    // 0.100000001490116, and limiting the text to seven digits shows 0.1 again.
    SetPrecision(7);
}

void TExtendedField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // GetValue and SetAsFloat treat this data type like ftFloat: the value passes through the
    // buffer as a Double.
    SetDataType(TFieldType::ftExtended);
}

bool TFloatField::GetValue(Double& Value) {
    if (GetDataType() != TFieldType::ftSingle) return ReadFixedOrHeld(Value, VarDoubleOf);
    Single single = 0;
    // The held value is narrowed to Single too, so it has the same precision as one read from the
    // buffer.
    if (!ReadFixedOrHeld(single, [](const Variant& Held) { return static_cast<Single>(Held.AsDouble()); }))
        return false;
    Value = single;
    return true;
}

Double TFloatField::GetAsFloat() {
    Double value = 0;
    GetValue(value);
    return value;
}

void TFloatField::SetAsFloat(Double Value) {
    // The limits are compared with the Double as given, before any narrowing to Single. Both at 0
    // mean no limits.
    if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
        RangeError(Value, FMinValue, FMaxValue);
    if (GetDataType() != TFieldType::ftSingle) {
        WriteFixed(Value);
        return;
    }
    // Has to precede the cast, which is undefined for a finite value outside the range of Single.
    // 1e39 is refused here, while infinities and NaN pass through and keep their meaning.
    if (!FitsSingle(Value)) RangeError(Value, -FLT_MAX, FLT_MAX);
    WriteFixed(static_cast<Single>(Value));
}

Int64 TFloatField::GetAsLargeInt() {
    Int64 rounded = 0;
    Double value = GetAsFloat();
    // Reading can therefore raise an error: 1e19 is a valid float but has no Int64. A null field
    // gives 0.
    if (!TryRoundToInt64(value, rounded)) RangeError(value, -9223372036854775808.0, 9223372036854775807.0);
    return rounded;
}

Integer TFloatField::GetAsInteger() { return static_cast<Integer>(GetAsLargeInt()); }
void TFloatField::SetAsInteger(Integer Value) { SetAsFloat(Value); }
void TFloatField::SetAsLargeInt(Int64 Value) { SetAsFloat(static_cast<Double>(Value)); }

String TFloatField::GetAsString() {
    Double value = 0;
    // Uses neither FPrecision nor the formats; those shape only the texts of GetText.
    return GetValue(value) ? FloatToStr(value) : String();
}

void TFloatField::SetAsString(const String& Value) {
    if (Value.empty()) {
        Clear();
        return;
    }
    Extended number = 0;
    if (!TryStrToFloat(Value, number)) ValueError(SInvalidFloatValue, Value);
    // Tested before SetAsFloat so that text such as "1e39" is reported as an invalid float value,
    // with the text itself, instead of as a range error.
    if (GetDataType() == TFieldType::ftSingle && !FitsSingle(number)) ValueError(SInvalidFloatValue, Value);
    SetAsFloat(number);
}

Variant TFloatField::GetAsVariant() {
    Double value = 0;
    return GetValue(value) ? Variant(value) : Null();
}

void TFloatField::SetVarValue(const Variant& Value) { SetAsFloat(Value.AsDouble()); }

void TFloatField::SetCurrency(bool Value) {
    ChangeProperty(FCurrency, Value, false);
}

// The platform keeps the precision between 2 and 15 significant digits.
void TFloatField::SetPrecision(Integer Value) {
    // Values outside the limits are moved to the nearest one without an error: 1 becomes 2 and 20
    // becomes 15.
    Value = std::clamp(Value, 2, 15);
    ChangeProperty(FPrecision, Value, false);
}

void TFloatField::GetText(String& Text, bool DisplayText) {
    Double value = 0;
    if (!GetValue(value)) {
        Text.clear();
        return;
    }
    const String& format = TextFormat(DisplayText);
    // An explicit format wins over FCurrency, and FCurrency over the general layout.
    if (!format.empty()) {
        Text = FormatFloat(format, value);
    } else if (FCurrency) {
        // Edit text uses the fixed layout, without currency symbol or thousands separators, so
        // that it stays plain number text.
        Text = FloatToStrF(value, DisplayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed, FPrecision,
                           FormatSettings.CurrencyDecimals);
    } else {
        Text = FloatToStrF(value, TFloatFormat::ffGeneral, FPrecision, 0);
        // Only edit text is fed back through SetAsString, so only it must be readable; display
        // text may stay rounded.
        if (!DisplayText) Text = ReadableText(value, Text);
    }
}

// ---- TBCDField --------------------------------------------------------------------------------

void TBCDField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftBCD);
    SetSize(4);
}

void TBCDField::CheckTypeSize(Integer Value) const {
    // Size counts the decimals, and a Currency holds exactly four of them.
    if (Value < 0 || Value > 4) DatabaseError(SInvalidFieldSize);
}

// The field reads the non-native form, a Currency; natively the buffer holds a TBcd.
bool TBCDField::GetValue(Currency& Value) {
    Int64 scaled = 0;
    if (!ReadFixed(scaled, false)) return false;
    // The buffer integer counts ten-thousandths: 123400 stands for 12.34.
    Value = Currency::FromScaled(scaled);
    return true;
}

Currency TBCDField::GetAsCurrency() {
    Currency value;
    GetValue(value);
    return value;
}

void TBCDField::SetAsCurrency(Currency Value) {
    // Compares Currency with Currency, so the limits are exact to the last decimal. Two default
    // values mean no limits.
    if ((FMinValue != Currency() || FMaxValue != Currency()) && (Value < FMinValue || Value > FMaxValue))
        RangeError(Value.ToDouble(), FMinValue.ToDouble(), FMaxValue.ToDouble());
    // Writes the scaled integer with the same false argument as GetValue, so both sides agree on
    // the non-native form.
    WriteFixed(Value.Value, false);
}

Double TBCDField::GetAsFloat() { return GetAsCurrency().ToDouble(); }
void TBCDField::SetAsFloat(Double Value) { SetAsCurrency(Currency::FromDouble(Value)); }

Int64 TBCDField::GetAsLargeInt() {
    Int64 rounded = 0;
    // The result needs no test: a Currency ends near 922337203685477.58, far inside Int64, and
    // null arrives as the default value.
    TryRoundToInt64(GetAsFloat(), rounded);
    return rounded;
}

Integer TBCDField::GetAsInteger() { return static_cast<Integer>(GetAsLargeInt()); }
void TBCDField::SetAsInteger(Integer Value) { SetAsCurrency(Currency::FromInt(Value)); }
// The way through Double costs nothing here, since the largest whole number a Currency holds is
// well below 2^53.
void TBCDField::SetAsLargeInt(Int64 Value) { SetAsFloat(static_cast<Double>(Value)); }

String TBCDField::GetAsString() {
    Currency value;
    return GetValue(value) ? CurrToStr(value) : String();
}

void TBCDField::SetAsString(const String& Value) {
    if (Value.empty()) {
        Clear();
        return;
    }
    Currency number;
    if (!TryStrToCurr(Value, number)) ValueError(SInvalidFloatValue, Value);
    SetAsCurrency(number);
}

Variant TBCDField::GetAsVariant() {
    Currency value;
    return GetValue(value) ? Variant(value) : Null();
}

void TBCDField::SetVarValue(const Variant& Value) { SetAsCurrency(Value.AsCurrency()); }

void TBCDField::SetCurrency(bool Value) {
    ChangeProperty(FCurrency, Value, false);
}

void TBCDField::SetPrecision(Integer Value) {
    // 0 is allowed and means that no precision is given; GetDefaultWidth then uses the inherited
    // width.
    Value = std::clamp(Value, 0, 32);
    ChangeProperty(FPrecision, Value, false);
}

// Room for the digits, the sign and the decimal separator.
Integer TBCDField::GetDefaultWidth() const {
    // Precision 10 with Size 2 gives 12 characters: ten digits, a sign and a separator. With Size
    // 0 there is no separator and the width is 11.
    return FPrecision > 0 ? FPrecision + (GetSize() > 0 ? 2 : 1) : inherited::GetDefaultWidth();
}

void TBCDField::GetText(String& Text, bool DisplayText) {
    Currency value;
    if (!GetValue(value)) {
        Text.clear();
        return;
    }
    const String& format = TextFormat(DisplayText);
    if (!format.empty()) {
        // Only this branch passes through Double; the two below format the Currency itself.
        Text = FormatFloat(format, value.ToDouble());
    } else if (FCurrency) {
        Text = CurrToStrF(value, DisplayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed,
                          FormatSettings.CurrencyDecimals);
    } else {
        Text = CurrToStrF(value, TFloatFormat::ffGeneral, 0);
    }
}

// ---- TFMTBCDField -----------------------------------------------------------------------------

void TFMTBCDField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftFMTBcd);
    SetSize(8);
}

void TFMTBCDField::CheckTypeSize(Integer Value) const {
    // A TBcd holds at most 64 digits, so there cannot be more decimals than that.
    if (Value < 0 || Value > 64) DatabaseError(SInvalidFieldSize);
}

bool TFMTBCDField::GetValue(TBcd& Value) { return ReadFixed(Value); }

TBcd TFMTBCDField::GetAsBCD() {
    TBcd value{};
    GetValue(value);
    return value;
}

// All setters of this class that store a value pass through here. There are no minimum and maximum
// to check.
void TFMTBCDField::SetAsBCD(const TBcd& Value) { WriteFixed(Value); }

Double TFMTBCDField::GetAsFloat() {
    TBcd value{};
    return GetValue(value) ? BcdToDouble(value) : 0.0;
}

void TFMTBCDField::SetAsFloat(Double Value) { SetAsBCD(DoubleToBcd(Value)); }

Currency TFMTBCDField::GetAsCurrency() {
    TBcd value{};
    Currency result;
    // Null skips the conversion and returns the default Currency. The error is only for a stored
    // number that has no Currency, such as one with 30 digits before the separator.
    if (GetValue(value) && !BCDToCurr(value, result)) DatabaseErrorFmt(SFieldOutOfRange, {GetDisplayName()});
    return result;
}

void TFMTBCDField::SetAsCurrency(Currency Value) {
    TBcd bcd{};
    // The decimals follow Size but stop at four, as a Currency has no more: Size 2 passes 2, and
    // the default Size 8 passes 4.
    if (!CurrToBCD(Value, bcd, 32, std::min(GetSize(), 4))) DatabaseErrorFmt(SFieldOutOfRange, {GetDisplayName()});
    SetAsBCD(bcd);
}

Int64 TFMTBCDField::GetAsLargeInt() {
    Int64 rounded = 0;
    Double value = GetAsFloat();
    // Unlike the same getter in TBCDField, the result must be tested, because a TBcd can lie far
    // outside Int64.
    if (!TryRoundToInt64(value, rounded)) RangeError(value, -9223372036854775808.0, 9223372036854775807.0);
    return rounded;
}

Integer TFMTBCDField::GetAsInteger() { return static_cast<Integer>(GetAsLargeInt()); }
void TFMTBCDField::SetAsInteger(Integer Value) { SetAsBCD(IntegerToBcd(Value)); }
void TFMTBCDField::SetAsLargeInt(Int64 Value) { SetAsBCD(IntegerToBcd(Value)); }

String TFMTBCDField::GetAsString() {
    TBcd value{};
    return GetValue(value) ? BcdToStr(value) : String();
}

void TFMTBCDField::SetAsString(const String& Value) {
    if (Value.empty()) {
        Clear();
        return;
    }
    TBcd number{};
    if (!TryStrToBcd(Value, number)) ValueError(SInvalidFloatValue, Value);
    SetAsBCD(number);
}

Variant TFMTBCDField::GetAsVariant() {
    TBcd value{};
    return GetValue(value) ? VarFMTBcdCreate(value) : Null();
}

void TFMTBCDField::SetVarValue(const Variant& Value) { SetAsBCD(VarToBcd(Value)); }

void TFMTBCDField::SetCurrency(bool Value) {
    ChangeProperty(FCurrency, Value, false);
}

void TFMTBCDField::SetPrecision(Integer Value) {
    Value = std::clamp(Value, 0, 64);
    ChangeProperty(FPrecision, Value, false);
}

void TFMTBCDField::GetText(String& Text, bool DisplayText) {
    TBcd value{};
    if (!GetValue(value)) {
        Text.clear();
        return;
    }
    const String& format = TextFormat(DisplayText);
    // Without a format the text is made from the TBcd itself; a format limits it to the precision
    // of a Double, some 15 digits.
    Text = format.empty() ? BcdToStr(value) : FormatFloat(format, BcdToDouble(value));
}

}  // namespace platform
