// Storage, type tests, conversions and custom type registration of variants.
#include "lumo/platform/rtl/Variants.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "lumo/platform/rtl/VariantData.h"

namespace platform {

// Read by CompareNull on each call, for = and <> from the first and for the ordering operators
// from the second. A change therefore takes effect at once and for all threads.
TNullCompareRule NullEqualityRule = TNullCompareRule::ncrLoose;
TNullCompareRule NullMagnitudeRule = TNullCompareRule::ncrLoose;
// While true, converting Null raises a cast error; when false, Null converts to 0, False, an empty
// text or a nil interface. VarToStr and VarToStrDef don't depend on it.
bool NullStrictConvert = true;

using A = VariantAccess;

// ---- Storage ----------------------------------------------------------------------------------

namespace {

using TTextBox = detail::TVarBox<String>;

// The box of the last text variant this thread released, kept for its next text: reading rows
// releases one row's text as it makes the next one's. Only a box whose text storage holds at most
// SpareTextCapacity characters is kept, with that storage, so that a short text copied into the
// next variant needs no allocation. Both are plain and reached directly, without a lookup of the
// library's thread storage on every use; the keeper, made at the thread's first keep, frees the
// box when the thread ends, and a box released after that is freed at once.
constexpr std::size_t SpareTextCapacity = 64;
// None means that no keeper exists yet in this thread, Made that its destructor will run at thread
// end, and Ended that it has run and no box may be kept any more.
enum class TKeeperState : unsigned char { None, Made, Ended };
[[gnu::tls_model("initial-exec")]] thread_local TTextBox* SpareTextBox = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local TKeeperState SpareKeeperState = TKeeperState::None;

struct TSpareTextBoxKeeper {
    // SpareTextBox and SpareKeeperState need no destruction themselves, so variants destroyed
    // later in the thread's shutdown can still read them. Ended then makes ReleaseTextBox delete
    // at once, as nothing would free a box kept after this point.
    ~TSpareTextBoxKeeper() {
        delete std::exchange(SpareTextBox, nullptr);
        SpareKeeperState = TKeeperState::Ended;
    }
};
thread_local TSpareTextBoxKeeper SpareTextBoxKeeper;

// Returns a box with one reference, owned by the caller. The exchange empties the slot, so the
// same box can't be handed out twice.
TTextBox* TakeTextBox(String&& value) {
    TTextBox* box = std::exchange(SpareTextBox, nullptr);
    if (box == nullptr) return new TTextBox(std::move(value));
    // The box came from ReleaseComplex with its count at 0 and belongs to this thread alone, so a
    // relaxed store is enough.
    box->RefCount.store(1, std::memory_order_relaxed);
    box->Value = std::move(value);
    return box;
}

// Takes over a box whose last reference is gone, and either keeps or deletes it. There is one slot
// per thread: if two text variants are released in a row, the first box is kept and the second
// deleted.
void ReleaseTextBox(TTextBox* box) noexcept {
    bool keep = SpareTextBox == nullptr && SpareKeeperState != TKeeperState::Ended &&
                box->Value.capacity() <= SpareTextCapacity;
    if (!keep) {
        delete box;
        return;
    }
    // Naming the keeper makes the thread construct it, which registers its destructor. Without
    // this step the kept box would leak at thread end. The state variable spares later calls that
    // access.
    if (SpareKeeperState == TKeeperState::None) {
        (void)&SpareTextBoxKeeper;
        SpareKeeperState = TKeeperState::Made;
    }
    // Clearing drops the characters but leaves the capacity, which is what makes the box worth
    // keeping.
    box->Value.clear();
    SpareTextBox = box;
}

}  // namespace

// Only String boxes come from the spare slot; the boxes of the other two string types are
// allocated each time.
Variant::Variant(String value) : FVType(varUString) { FShared = TakeTextBox(std::move(value)); }

Variant::Variant(AnsiString value) : FVType(varString) {
    FShared = new detail::TVarBox<AnsiString>(std::move(value));
}

Variant::Variant(WideString value) : FVType(varOleStr) {
    FShared = new detail::TVarBox<WideString>(std::move(value));
}

// The variant holds its own reference, given back in ReleaseComplex. A nil interface is allowed
// and still gives the type varUnknown, not varEmpty.
Variant::Variant(const InterfacePtr<IInterface>& value) : FVType(varUnknown) {
    FUnknown = value.Get();
    if (FUnknown != nullptr) FUnknown->_AddRef();
}

Variant::Variant(const InterfacePtr<IDispatch>& value) : FVType(varDispatch) {
    FDispatch = value.Get();
    if (FDispatch != nullptr) FDispatch->_AddRef();
}

// Called with FVType and FBits already copied from other.
void Variant::CopyComplex(const Variant& other) {
    // Arrays are cloned, so a change to one copy doesn't show in the other; texts and custom
    // values share one counted box. The last branch takes whatever remains for a box, so a
    // fixed-size type must not get here: its bits would be used as a pointer.
    if (FVType & varArray) {
        FArray = detail::CloneArray(*other.FArray);
    } else if (FVType == varUnknown) {
        if (FUnknown != nullptr) FUnknown->_AddRef();
    } else if (FVType == varDispatch) {
        if (FDispatch != nullptr) FDispatch->_AddRef();
    } else {
        // Relaxed order is enough, because other already holds a reference that keeps the box
        // alive during the copy.
        FShared->RefCount.fetch_add(1, std::memory_order_relaxed);
    }
}

// Must take the same branches as CopyComplex, or references leak or are given back twice. The type
// and pointer are left as they were, so the caller has to overwrite or abandon them. The
// acquire-release decrement makes the last owner see the other threads' work on the box before it
// is freed.
void Variant::ReleaseComplex() noexcept {
    if (FVType & varArray) {
        delete FArray;
    } else if (FVType == varUnknown) {
        if (FUnknown != nullptr) FUnknown->_Release();
    } else if (FVType == varDispatch) {
        if (FDispatch != nullptr) FDispatch->_Release();
    } else if (FShared->RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Text boxes go through the spare slot; boxes of the other types are freed directly.
        if (FVType == varUString)
            ReleaseTextBox(static_cast<TTextBox*>(FShared));
        else
            delete FShared;
    }
}

Variant Unassigned() {
    return Variant();
}

Variant VarFromDateTime(TDateTime value) {
    return A::FromBits(varDate, value);
}

Variant VarAsError(HRESULT code) {
    return A::FromBits(varError, code);
}

// ---- Type tests -------------------------------------------------------------------------------

bool VarIsClearInterface(const Variant& v) { return A::BitsAs<void*>(v) == nullptr; }

bool VarIsStr(const Variant& v) {
    TVarType t = v.VType();
    return t == varString || t == varUString || t == varOleStr;
}

// Boolean counts as ordinal, while Currency and dates do not. Empty and Null don't either,
// although Empty converts to 0.
bool VarIsOrdinal(const Variant& v) {
    switch (v.VType()) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
        return true;
    default:
        return false;
    }
}

// Currency counts as a float here although it is stored as a scaled integer; varDate is left out
// although it is stored as a Double.
bool VarIsFloat(const Variant& v) {
    TVarType t = v.VType();
    return t == varSingle || t == varDouble || t == varCurrency;
}

bool VarIsNumeric(const Variant& v) {
    return VarIsOrdinal(v) || VarIsFloat(v);
}

String VarTypeAsText(TVarType varType) {
    static constexpr std::array<const char*, 22> names{
        "Empty",    "Null",     "Smallint", "Integer",  "Single",  "Double",  "Currency", "Date",
        "OleStr",   "Dispatch", "Error",    "Boolean",  "Variant", "Unknown", "Decimal",  "",
        "ShortInt", "Byte",     "Word",     "LongWord", "Int64",   "UInt64"};
    // The mask removes the array flag, which comes back as a prefix at the end: varInteger with
    // varArray is looked up as 3 and gives "Array Integer".
    TVarType base = varType & varTypeMask;
    String text;
    // The array is indexed by type code. Its blank entry is a code without a name, and such a code
    // goes on to the later branches and ends as a hexadecimal number.
    if (base < names.size() && names[base][0] != '\0')
        text = names[base];
    else if (base == varString)
        text = "String";
    else if (base == varUString)
        text = "UnicodeString";
    else if (const TCustomVariantType* custom = FindCustomVariantType(base))
        text = custom->Name();
    else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "$%04X", static_cast<unsigned>(base));
        text = hex;
    }
    if (varType & varArray) text = "Array " + text;
    return text;
}

// Does not return, which is why ToInt64 and AsInterface can end with this call and no return
// statement.
void VarCastError(TVarType sourceType, TVarType destType) {
    throw EVariantTypeCastError(Format("Could not convert variant of type (%s) into type (%s)",
                                       {VarTypeAsText(sourceType), VarTypeAsText(destType)}));
}

void VarOverflowError(TVarType sourceType, TVarType destType) {
    throw EVariantOverflowError(Format("Overflow while converting variant of type (%s) into type (%s)",
                                       {VarTypeAsText(sourceType), VarTypeAsText(destType)}));
}

// ---- Conversions ------------------------------------------------------------------------------

namespace {

const TCustomVariantType* CustomTypeOf(const Variant& v) {
    TVarType t = v.VType();
    // The upper bound keeps array types out, as their array flag lies above the mask.
    return t >= varFirstCustom && t <= varTypeMask ? FindCustomVariantType(t) : nullptr;
}

// True when v is Null and converts to the empty value of destType; raises while NullStrictConvert.
bool NullToDefault(const Variant& v, TVarType destType) {
    // Callers that have already matched varNull ignore the result and call this only for the
    // exception.
    if (v.VType() != varNull) return false;
    if (NullStrictConvert) VarCastError(varNull, destType);
    return true;
}

// The text of a string variant (varUString, varString or varOleStr) as UTF-8.
String TextOfString(const Variant& v) {
    switch (v.VType()) {
    case varUString:
        return A::Shared<String>(v);
    case varString:
        return AnsiToUTF8(A::Shared<AnsiString>(v));
    // Takes anything else for an OleStr, so the caller must have checked the type with VarIsStr or
    // its own switch.
    default:
        return WideToUTF8(A::Shared<WideString>(v));
    }
}

// The text of a string variant as UTF-8; false for other types.
bool StringOf(const Variant& v, String& text) {
    // On false the text is left untouched, and the caller goes on to the non-string types.
    if (!VarIsStr(v)) return false;
    text = TextOfString(v);
    return true;
}

// Rounds half to even, as the platform's Round.
Int64 RoundToInt64(Double value, TVarType sourceType, TVarType destType) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    Double rounded = std::nearbyint(value);
    // The upper bound is exclusive because 2^63 is exact as a Double but one too large for Int64.
    // The negation also catches NaN, whose cast to an integer would be undefined.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        VarOverflowError(sourceType, destType);
    return static_cast<Int64>(rounded);
}

// Rounds half to even in integers, so no digits are lost in a Double. For 2.5 the rest is exactly
// half and whole is 2, which stays; for 3.5 the odd 3 becomes 4; for -3.5 the division gives -3,
// and the sign of scaled turns it into -4.
Int64 RoundCurrency(Int64 scaled) {
    Int64 whole = scaled / Currency::Scale;
    Int64 rest = scaled % Currency::Scale; // same sign as scaled
    Int64 twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > Currency::Scale || (twice == Currency::Scale && whole % 2 != 0)) whole += scaled < 0 ? -1 : 1;
    return whole;
}

// Text with the thousand separators taken out, as the platform reads numbers held in variants.
String WithoutThousands(String text) {
    // With equal separators the erase would also remove the decimal point, and a separator outside
    // ASCII takes more than one byte in UTF-8, so a single char can't match it. In both cases the
    // text is left as it is.
    if (FormatSettings.ThousandSeparator == FormatSettings.DecimalSeparator ||
        FormatSettings.ThousandSeparator >= 0x80)
        return text;
    // With a comma as thousand separator "1,234.5" becomes "1234.5", which the number parsers
    // accept.
    std::erase(text, static_cast<char>(FormatSettings.ThousandSeparator));
    return text;
}

Int64 ToInt64(const Variant& v, TVarType destType) {
    switch (v.VType()) {
    case varEmpty:
        return 0;
    case varNull:
        NullToDefault(v, destType);
        return 0;
    case varSmallint:
        return A::BitsAs<SmallInt>(v);
    case varInteger:
        return A::BitsAs<Integer>(v);
    case varShortInt:
        return A::BitsAs<ShortInt>(v);
    case varByte:
        return A::BitsAs<Byte>(v);
    case varWord:
        return A::BitsAs<Word>(v);
    case varLongWord:
        return A::BitsAs<LongWord>(v);
    case varInt64:
    // A UInt64 is read as the same 64 bits; the cast at the end of AsUInt64 turns them back into
    // the original value.
    case varUInt64:
        return A::BitsAs<Int64>(v);
    case varBoolean:
        // True is -1 as a number, so arithmetic on Booleans counts downwards.
        return A::BitsAs<bool>(v) ? -1 : 0;
    case varSingle:
        return RoundToInt64(A::BitsAs<Single>(v), v.VType(), destType);
    case varDouble:
    case varDate:
        return RoundToInt64(A::BitsAs<Double>(v), v.VType(), destType);
    case varCurrency:
        return RoundCurrency(A::BitsAs<Int64>(v));
    default:
        break;
    }
    String text;
    Int64 value = 0;
    if (StringOf(v, text)) {
        // Text must hold a whole number. Unlike a Double it is not rounded, so "1.5" raises a cast
        // error.
        if (!TryStrToInt64(text, value)) VarCastError(v.VType(), destType);
        return value;
    }
    // The custom type converts itself to Int64 and the result is read again from the top, so
    // CastTo must not return another custom value without end.
    if (const TCustomVariantType* custom = CustomTypeOf(v)) return custom->CastTo(v, varInt64).AsInt64();
    VarCastError(v.VType(), destType);
}

Double ToDouble(const Variant& v, TVarType destType) {
    switch (v.VType()) {
    case varSingle:
        return A::BitsAs<Single>(v);
    case varDouble:
    case varDate:
        return A::BitsAs<Double>(v);
    case varCurrency:
        return static_cast<Double>(A::BitsAs<Int64>(v)) / Currency::Scale;
    case varUInt64:
        // Handled here and not through ToInt64, where values from 2^63 up would turn negative.
        return static_cast<Double>(A::BitsAs<UInt64>(v));
    default:
        break;
    }
    String text;
    if (StringOf(v, text)) {
        Extended value = 0;
        if (!TryStrToFloat(WithoutThousands(text), value, FormatSettings)) VarCastError(v.VType(), destType);
        return value;
    }
    if (const TCustomVariantType* custom = CustomTypeOf(v)) return custom->CastTo(v, varDouble).AsDouble();
    // The remaining types are ordinals, Boolean, Empty and Null, along with those for which
    // ToInt64 raises.
    return static_cast<Double>(ToInt64(v, destType));
}

} // namespace

bool Variant::AsBoolean() const {
    switch (FVType) {
    case varBoolean:
        return FBoolean;
    // Floats are tested before any rounding; through ToInt64 a Double of 0.25 would become 0 and
    // thus False.
    case varSingle:
        return FSingle != 0;
    case varDouble:
    case varDate:
        return FDouble != 0;
    default:
        break;
    }
    String text;
    if (StringOf(*this, text)) {
        bool value = false;
        if (!TryStrToBool(text, value)) VarCastError(FVType, varBoolean);
        return value;
    }
    // Asks for varBoolean directly, so that the custom type decides what is true; ToInt64 would
    // ask it for a number.
    if (const TCustomVariantType* custom = CustomTypeOf(*this))
        return custom->CastTo(*this, varBoolean).AsBoolean();
    return ToInt64(*this, varBoolean) != 0;
}

Integer Variant::AsInteger() const {
    String text;
    if (StringOf(*this, text)) {
        Integer value = 0;
        // Text is parsed as 32 bits from the start, so a number beyond that range raises a cast
        // error.
        if (!TryStrToInt(text, value)) VarCastError(FVType, varInteger);
        return value;
    }
    return static_cast<Integer>(ToInt64(*this, varInteger));
}

Int64 Variant::AsInt64() const {
    return ToInt64(*this, varInt64);
}

UInt64 Variant::AsUInt64() const {
    String text;
    if (StringOf(*this, text)) {
        UInt64 value = 0;
        // from_chars skips no blanks, so they are trimmed first. It takes no sign for an unsigned
        // type and stops at the first foreign character; the test of end therefore rejects "12x",
        // and "-1" fails as an error.
        String trimmed = Trim(text);
        auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
        if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
            VarCastError(FVType, varUInt64);
        return value;
    }
    if (FVType == varSingle || FVType == varDouble || FVType == varDate) {
        Double value = std::nearbyint(ToDouble(*this, varUInt64));
        // Values from 2^63 up to 2^64 fit UInt64 but would raise in RoundToInt64, so they are
        // converted here. Larger ones, and NaN, go on to ToInt64 and raise there.
        if (value >= 9223372036854775808.0 && value < 18446744073709551616.0)
            return static_cast<UInt64>(value);
    }
    return static_cast<UInt64>(ToInt64(*this, varUInt64));
}

Double Variant::AsDouble() const {
    return ToDouble(*this, varDouble);
}

Currency Variant::AsCurrency() const {
    switch (FVType) {
    case varCurrency:
        return Currency::FromScaled(FInt64);
    case varSingle:
    case varDouble:
    case varDate: {
        Double value = ToDouble(*this, varCurrency);
        // Negated so that NaN raises as well as an amount out of range.
        if (!(std::fabs(value) < 922337203685477.5807)) VarOverflowError(FVType, varCurrency);
        return Currency::FromDouble(value);
    }
    default:
        break;
    }
    String text;
    if (StringOf(*this, text)) {
        Currency value;
        if (!TryStrToCurr(WithoutThousands(text), value, FormatSettings)) VarCastError(FVType, varCurrency);
        return value;
    }
    if (const TCustomVariantType* custom = CustomTypeOf(*this))
        return custom->CastTo(*this, varCurrency).AsCurrency();
    Int64 value = ToInt64(*this, varCurrency);
    // The limit is checked before the number is scaled, since the stored Int64 holds the amount
    // times Currency::Scale.
    if (value > std::numeric_limits<Int64>::max() / Currency::Scale ||
        value < std::numeric_limits<Int64>::min() / Currency::Scale)
        VarOverflowError(FVType, varCurrency);
    return Currency::FromInt(value);
}

TDateTime Variant::AsDateTime() const {
    String text;
    if (StringOf(*this, text)) {
        TDateTime value = 0;
        if (!TryStrToDateTime(text, value, FormatSettings)) VarCastError(FVType, varDate);
        return value;
    }
    if (const TCustomVariantType* custom = CustomTypeOf(*this))
        return custom->CastTo(*this, varDate).AsDateTime();
    return ToDouble(*this, varDate);
}

String Variant::AsString() const {
    if (VarIsStr(*this)) return TextOfString(*this);
    switch (FVType) {
    case varEmpty:
        return {};
    case varNull:
        NullToDefault(*this, varUString);
        return {};
    case varBoolean:
        return FBoolean ? "True" : "False";
    case varSingle:
        return FloatToStr(FSingle);
    case varDouble:
        return FloatToStr(FDouble);
    case varCurrency:
        return CurrToStr(Currency::FromScaled(FInt64));
    case varDate:
        // A date without whole days is shown as a time only: 0.25 prints as six o'clock, 1.25 with
        // its date.
        return std::trunc(FDouble) == 0 ? TimeToStr(FDouble) : DateTimeToStr(FDouble);
    case varUInt64:
        return UIntToStr(FUInt64);
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return IntToStr(ToInt64(*this, varUString));
    default:
        break;
    }
    if (const TCustomVariantType* custom = CustomTypeOf(*this))
        return custom->CastTo(*this, varUString).AsString();
    VarCastError(FVType, varUString);
}

AnsiString Variant::AsAnsiString() const {
    if (FVType == varString) return A::Shared<AnsiString>(*this);
    // OleStr goes straight to the code page, without the detour through UTF-8 that the last line
    // takes for other types.
    if (FVType == varOleStr) return WideToAnsi(A::Shared<WideString>(*this));
    if (FVType == varNull) {
        NullToDefault(*this, varString);
        return {};
    }
    return UTF8ToAnsi(AsString());
}

// The returned view points into Value or Converted, so both must stay alive and unchanged while it
// is used. Converted is written only when a conversion is needed. Ascii is set to true only for a
// UTF-8 text found to be ASCII; false says nothing about the bytes.
std::string_view VarAnsiBytes(const Variant& Value, AnsiString& Converted, bool* Ascii) {
    if (Ascii != nullptr) *Ascii = false;
    if (const AnsiString* ansi = Value.StringValue<AnsiString>()) return ansi->Bytes();
    if (const String* text = Value.StringValue<String>()) {
        // Every ANSI code page reads ASCII as it is.
        if (IsAscii(*text)) {
            if (Ascii != nullptr) *Ascii = true;
            return *text;
        }
        if (IsAnsiAsIs(*text)) return *text;
    }
    Converted = Value.AsAnsiString();
    return Converted.Bytes();
}

WideString Variant::AsWideString() const {
    if (FVType == varOleStr) return A::Shared<WideString>(*this);
    if (FVType == varString) return AnsiToWide(A::Shared<AnsiString>(*this));
    // Null is handled before AsString so that the exception names varOleStr and not varUString.
    if (FVType == varNull) {
        NullToDefault(*this, varOleStr);
        return {};
    }
    return UTF8ToWide(AsString());
}

InterfacePtr<IInterface> Variant::AsInterface() const {
    switch (FVType) {
    // Empty gives a nil interface without raising, whatever NullStrictConvert says.
    case varEmpty:
        return nullptr;
    case varNull:
        NullToDefault(*this, varUnknown);
        return nullptr;
    case varUnknown:
        return FUnknown;
    case varDispatch:
        return static_cast<IInterface*>(FDispatch);
    default:
        VarCastError(FVType, varUnknown);
    }
}

InterfacePtr<IDispatch> Variant::AsDispatch() const {
    switch (FVType) {
    case varEmpty:
        return nullptr;
    case varNull:
        NullToDefault(*this, varDispatch);
        return nullptr;
    case varDispatch:
        return FDispatch;
    case varUnknown: {
        // A nil interface stays nil; only a live object that does not support IDispatch raises.
        if (FUnknown == nullptr) return nullptr;
        InterfacePtr<IDispatch> dispatch = Supports<IDispatch>(FUnknown);
        if (!dispatch) VarCastError(varUnknown, varDispatch);
        return dispatch;
    }
    default:
        VarCastError(FVType, varDispatch);
    }
}

Variant VarAsType(const Variant& v, TVarType varType) {
    // Comes first so that arrays and Null, too, can be asked for their own type and are simply
    // copied.
    if (v.VType() == varType) return v;
    // A custom value decides about each target itself, Empty and Null included, so this stands
    // before the switch.
    if (const TCustomVariantType* custom = CustomTypeOf(v)) return custom->CastTo(v, varType);
    if (VarIsArray(v)) VarCastError(v.VType(), varType);
    switch (varType) {
    case varEmpty:
        return Unassigned();
    case varNull:
        return Null();
    case varSmallint:
        return static_cast<SmallInt>(v.AsInteger());
    case varInteger:
        return v.AsInteger();
    case varSingle:
        return static_cast<Single>(v.AsDouble());
    case varDouble:
        return v.AsDouble();
    case varCurrency:
        return v.AsCurrency();
    case varDate:
        // AsDateTime yields a plain number, and VarFromDateTime gives it back its date type.
        return VarFromDateTime(v.AsDateTime());
    case varOleStr:
        return v.AsWideString();
    case varBoolean:
        return v.AsBoolean();
    case varShortInt:
        return static_cast<ShortInt>(v.AsInteger());
    case varByte:
        return static_cast<Byte>(v.AsInteger());
    case varWord:
        return static_cast<Word>(v.AsInteger());
    case varLongWord:
        return static_cast<LongWord>(v.AsInt64());
    case varInt64:
        return v.AsInt64();
    case varUInt64:
        return v.AsUInt64();
    case varString:
        return v.AsAnsiString();
    case varUString:
        return v.AsString();
    case varUnknown:
        return v.AsInterface();
    case varDispatch:
        return v.AsDispatch();
    default:
        break;
    }
    const TCustomVariantType* target = FindCustomVariantType(varType);
    if (target == nullptr) VarCastError(v.VType(), varType);
    // Cast never receives Null: it either raises here or stays Null when NullStrictConvert is off.
    if (NullToDefault(v, varType)) return Null();
    return target->Cast(v);
}

String VarToStr(const Variant& v) {
    return VarToStrDef(v, String());
}

// Null is tested before AsString, so it never raises. Only Null gives def; Empty gives an empty
// text.
String VarToStrDef(const Variant& v, const String& def) {
    return VarIsNull(v) ? def : v.AsString();
}

WideString VarToWideStr(const Variant& v) {
    return VarIsNull(v) ? WideString() : v.AsWideString();
}

// Unlike VarToStr this does not catch Null, which raises while NullStrictConvert is set.
TDateTime VarToDateTime(const Variant& v) {
    return v.AsDateTime();
}

// ---- Custom variant types ---------------------------------------------------------------------

namespace {

// A local static is built at its first use, so custom types may be registered from static
// constructors in any order. The slot is the type code minus varFirstCustom. Access takes no lock,
// so types must be registered before other threads use them.
std::array<const TCustomVariantType*, varTypeMask + 1 - varFirstCustom>& CustomTypes() {
    static std::array<const TCustomVariantType*, varTypeMask + 1 - varFirstCustom> types{};
    return types;
}

} // namespace

TCustomVariantType::TCustomVariantType(TVarType varType, String name)
    : FVarType(varType), FName(std::move(name)) {
    // The range is tested first, since the code is then used as an index. A second registration of
    // the same code raises and leaves the first in place.
    if (varType < varFirstCustom || varType > varTypeMask ||
        CustomTypes()[varType - varFirstCustom] != nullptr)
        throw EVariantError(
            Format("Custom variant type ($%x) is in use or out of range", {Integer{varType}}));
    // The table keeps the bare address, so the object must stay where it is for as long as
    // variants of its type are used.
    CustomTypes()[varType - varFirstCustom] = this;
}

// Any type code may be passed; built-in and array types lie outside the range and give null, as
// does a code nobody registered.
const TCustomVariantType* FindCustomVariantType(TVarType varType) {
    if (varType < varFirstCustom || varType > varTypeMask) return nullptr;
    return CustomTypes()[varType - varFirstCustom];
}

} // namespace platform
