// Variants: values that carry a type code, with the platform's conversion and comparison rules,
// variant arrays, interface variants and custom variant types.
#pragma once

#include <atomic>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "lumo/platform/rtl/Interfaces.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

using TVarType = Word;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varUString = 0x0102;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;
// Custom variant types take codes from here up.
inline constexpr TVarType varFirstCustom = 0x010F;

LUMO_EXCEPTION(EVariantArrayCreateError, EVariantError);
LUMO_EXCEPTION(EVariantInvalidOpError, EVariantError);
LUMO_EXCEPTION(EVariantOverflowError, EVariantError);
LUMO_EXCEPTION(EVariantBadVarTypeError, EVariantError);

// How comparisons treat Null: raise, always False, or Null equal only to Null and below all else.
enum class TNullCompareRule { ncrError, ncrStrict, ncrLoose };
extern TNullCompareRule NullEqualityRule;  // ncrLoose
extern TNullCompareRule NullMagnitudeRule; // ncrLoose
// Converting Null to a number, a date, a Boolean or text raises the type-cast error while True
// (the default); gives 0, False or empty text while False.
extern bool NullStrictConvert;

class Variant;

namespace detail {

// The heap part of a string or custom value: shared between copies, so a copy only takes a
// reference. Only a variant that holds the sole reference changes it (UniqueStringValue).
struct TVarShared {
    std::atomic<int> RefCount{1};
    virtual ~TVarShared() = default;
};

template <class T> struct TVarBox final : TVarShared {
    explicit TVarBox(T value) : Value(std::move(value)) {}
    T Value;
};

struct TVarArrayData;

} // namespace detail

class Variant {
public:
    Variant() noexcept {}
    Variant(const Variant& other) : FVType(other.FVType), FBits(other.FBits) {
        if (IsComplex(FVType)) CopyComplex(other);
    }
    Variant(Variant&& other) noexcept : FVType(std::exchange(other.FVType, varEmpty)), FBits(other.FBits) {}
    Variant& operator=(const Variant& other) {
        if (this != &other) *this = Variant(other);
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            Clear();
            FVType = std::exchange(other.FVType, varEmpty);
            FBits = other.FBits;
        }
        return *this;
    }
    ~Variant() {
        if (IsComplex(FVType)) ReleaseComplex();
    }

    Variant(bool value) noexcept : FVType(varBoolean) { FBoolean = value; }
    Variant(ShortInt value) noexcept : FVType(varShortInt) { FShortInt = value; }
    Variant(Byte value) noexcept : FVType(varByte) { FByte = value; }
    Variant(SmallInt value) noexcept : FVType(varSmallint) { FSmallInt = value; }
    Variant(Word value) noexcept : FVType(varWord) { FWord = value; }
    Variant(Integer value) noexcept : FVType(varInteger) { FInteger = value; }
    Variant(LongWord value) noexcept : FVType(varLongWord) { FLongWord = value; }
    Variant(Int64 value) noexcept : FVType(varInt64) { FInt64 = value; }
    Variant(UInt64 value) noexcept : FVType(varUInt64) { FUInt64 = value; }
    // long long is a type of its own beside Int64 here.
    Variant(long long value) noexcept : Variant(static_cast<Int64>(value)) {}
    Variant(unsigned long long value) noexcept : Variant(static_cast<UInt64>(value)) {}
    Variant(Single value) noexcept : FVType(varSingle) { FSingle = value; }
    Variant(Double value) noexcept : FVType(varDouble) { FDouble = value; }
    Variant(Currency value) noexcept : FVType(varCurrency) { FInt64 = value.Value; }
    Variant(const char* value) : Variant(String(value)) {}
    Variant(std::string_view value) : Variant(String(value)) {}
    Variant(String value);     // varUString
    Variant(AnsiString value); // varString
    Variant(const char16_t* value) : Variant(WideString(value)) {}
    Variant(WideString value);                      // varOleStr
    Variant(const InterfacePtr<IInterface>& value); // varUnknown
    Variant(const InterfacePtr<IDispatch>& value);  // varDispatch
    // No variant is made from other pointers: they would silently become Booleans.
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
        Variant(T*)
    = delete;

    TVarType VType() const noexcept { return FVType; }
    void Clear() noexcept {
        if (IsComplex(FVType)) ReleaseComplex();
        FVType = varEmpty;
    }

    // The platform's conversions; a value that does not convert raises EVariantTypeCastError, Null
    // follows NullStrictConvert.
    bool AsBoolean() const;
    Integer AsInteger() const;
    Int64 AsInt64() const;
    UInt64 AsUInt64() const;
    Double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    String AsString() const;
    AnsiString AsAnsiString() const;
    WideString AsWideString() const;
    InterfacePtr<IInterface> AsInterface() const; // Empty gives null
    InterfacePtr<IDispatch> AsDispatch() const;   // asks a varUnknown for IDispatch

    // The number a variant holds as exactly that type (varInteger; varDouble or varDate), without
    // the call of a conversion: false for any other type, which then takes AsInteger or AsDouble.
    bool TryInteger(Integer& value) const noexcept {
        if (FVType != varInteger) return false;
        value = FInteger;
        return true;
    }
    bool TryDouble(Double& value) const noexcept {
        if (FVType != varDouble && FVType != varDate) return false;
        value = FDouble;
        return true;
    }

    // The text that a string variant holds, without a copy: T is String for varUString, AnsiString
    // for varString, WideString for varOleStr. Null when the variant holds another type.
    template <class T> const T* StringValue() const noexcept {
        return FVType == StringTypeOf<T>() ? &static_cast<const detail::TVarBox<T>*>(FShared)->Value : nullptr;
    }
    // The same text, writable: a text shared with other copies is copied first, so a write reaches
    // this variant only.
    template <class T> T* UniqueStringValue() {
        if (FVType != StringTypeOf<T>()) return nullptr;
        if (FShared->RefCount.load(std::memory_order_acquire) > 1) *this = Variant(T(*StringValue<T>()));
        return &static_cast<detail::TVarBox<T>*>(FShared)->Value;
    }

    // For custom variant types: a variant of type varType holding value, and the held value back
    // (only for a variant that holds that custom type).
    template <class T> static Variant MakeCustom(TVarType varType, T value) {
        Variant result;
        result.FShared = new detail::TVarBox<T>(std::move(value));
        result.FVType = varType;
        return result;
    }
    template <class T> const T& CustomValue() const {
        return static_cast<const detail::TVarBox<T>*>(FShared)->Value;
    }

private:
    friend struct VariantAccess;
    friend Variant Null() noexcept;

    template <class T> static constexpr TVarType StringTypeOf() noexcept {
        if constexpr (std::is_same_v<T, String>)
            return varUString;
        else if constexpr (std::is_same_v<T, AnsiString>)
            return varString;
        else {
            static_assert(std::is_same_v<T, WideString>, "a string type of the variant");
            return varOleStr;
        }
    }
    static constexpr bool IsComplex(TVarType type) noexcept {
        return type == varOleStr || type == varDispatch || type == varUnknown || type >= varString;
    }
    void CopyComplex(const Variant& other);
    void ReleaseComplex() noexcept;

    TVarType FVType = varEmpty;
    union {
        UInt64 FBits = 0;
        bool FBoolean;
        ShortInt FShortInt;
        Byte FByte;
        SmallInt FSmallInt;
        Word FWord;
        Integer FInteger;
        LongWord FLongWord;
        Int64 FInt64; // also varCurrency, scaled
        UInt64 FUInt64;
        Single FSingle;
        Double FDouble; // also varDate
        IInterface* FUnknown;
        IDispatch* FDispatch;
        detail::TVarShared* FShared;
        detail::TVarArrayData* FArray;
    };
};

static_assert(sizeof(Variant) == 16);

// Inline: every first read of a field starts from Null.
inline Variant Null() noexcept {
    Variant result;
    result.FVType = varNull;
    return result;
}
Variant Unassigned();
Variant VarFromDateTime(TDateTime value); // varDate
// A varError variant holding an error code.
Variant VarAsError(HRESULT code);

// The type tests that every field read makes are inline.
inline TVarType VarType(const Variant& v) { return v.VType(); }
bool VarIsClearInterface(const Variant& v);  // an interface variant holding null
// Unassigned, or an interface variant holding null.
inline bool VarIsClear(const Variant& v) {
    return v.VType() == varEmpty || ((v.VType() == varUnknown || v.VType() == varDispatch) && VarIsClearInterface(v));
}
inline bool VarIsNull(const Variant& v) { return v.VType() == varNull; }

// AsInteger and AsDouble with a number of exactly that type taken inline: field reads, where most
// values arrive as that type.
inline Integer VarIntegerOf(const Variant& Value) {
    Integer number = 0;
    return Value.TryInteger(number) ? number : Value.AsInteger();
}
inline Double VarDoubleOf(const Variant& Value) {
    Double number = 0;
    return Value.TryDouble(number) ? number : Value.AsDouble();
}
// The bytes of AsAnsiString, in place where the variant holds them already (an AnsiString, or a
// String that reads the same in the ANSI code page); else converted into Converted. Ascii, when
// given, learns whether the bytes were found to be ASCII on the way (false: not known).
std::string_view VarAnsiBytes(const Variant& Value, AnsiString& Converted, bool* Ascii = nullptr);
inline bool VarIsEmpty(const Variant& v) { return v.VType() == varEmpty; }
inline bool VarIsArray(const Variant& v) { return (v.VType() & varArray) != 0; }
bool VarIsStr(const Variant& v);
bool VarIsOrdinal(const Variant& v);
bool VarIsFloat(const Variant& v);
bool VarIsNumeric(const Variant& v);
// "Integer", "UnicodeString", "Array Byte", a custom type's name.
String VarTypeAsText(TVarType varType);

// The value converted to the variant type varType; custom types convert through their handler.
// Null converts as the As... conversions do, and to a custom type gives Null when not strict.
Variant VarAsType(const Variant& v, TVarType varType);
// Null gives the empty text (or def) whatever NullStrictConvert says.
String VarToStr(const Variant& v);
String VarToStrDef(const Variant& v, const String& def);
WideString VarToWideStr(const Variant& v);
TDateTime VarToDateTime(const Variant& v);

// Unassigned matches only Unassigned, Null only Null, other values by equality.
bool VarSameValue(const Variant& a, const Variant& b);

// Comparisons by the platform's rules: the two values are compared in their common type, strings
// exactly; Null follows NullEqualityRule and NullMagnitudeRule, Unassigned is below everything else.
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

// Concatenation of two strings (a string type), else arithmetic in the common numeric type. A Null
// operand gives Null; Unassigned counts as 0 or empty text.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
// Division gives varDouble, except a currency divided by a number, which stays varCurrency.
Variant operator/(const Variant& a, const Variant& b);

// ---- Variant arrays ---------------------------------------------------------------------------

// Bounds are pairs of low and high bound, one pair per dimension. Element types: the numeric, date,
// Boolean and error types, varOleStr, varDispatch, varUnknown and varVariant.
Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType);
// A one-dimensional varVariant array with bounds 0 to count - 1.
Variant VarArrayOf(std::initializer_list<Variant> values);
Integer VarArrayDimCount(const Variant& a);              // 0 for a variant that is no array
Integer VarArrayLowBound(const Variant& a, Integer dim); // dim counts from 1
Integer VarArrayHighBound(const Variant& a, Integer dim);
Variant VarArrayGet(const Variant& a, std::initializer_list<Integer> indices);
Variant VarArrayGet(const Variant& a, Integer index);
// Stores value converted to the array's element type.
void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<Integer> indices);
void VarArrayPut(Variant& a, const Variant& value, Integer index);
// The element storage, first index fastest; for varVariant, varOleStr and the interface types the
// elements are Variant objects. The array refuses redimension until every lock is undone.
void* VarArrayLock(const Variant& a);
void VarArrayUnlock(const Variant& a);
// New high bound of the last dimension; elements that remain keep their values, new ones are empty.
void VarArrayRedim(Variant& a, Integer highBound);

// ---- Custom variant types ---------------------------------------------------------------------

// A variant type that keeps its value on the heap and defines its own conversions and comparison.
// A handler lives for the whole process once made; making it registers its code.
class TCustomVariantType {
public:
    TCustomVariantType(TVarType varType, String name);
    TCustomVariantType(const TCustomVariantType&) = delete;
    TCustomVariantType& operator=(const TCustomVariantType&) = delete;

    TVarType VarType() const { return FVarType; }
    const String& Name() const { return FName; }

    // Source holds this type and varType is another type.
    virtual Variant CastTo(const Variant& source, TVarType varType) const = 0;
    // Source holds a standard type other than Null; the result holds this type.
    virtual Variant Cast(const Variant& source) const = 0;
    // Both hold this type; <0, 0, >0.
    virtual int Compare(const Variant& left, const Variant& right) const = 0;

protected:
    ~TCustomVariantType() = default;

private:
    TVarType FVarType;
    String FName;
};

// The handler of a custom type code, or null.
const TCustomVariantType* FindCustomVariantType(TVarType varType);

// Raises EVariantTypeCastError "Could not convert variant of type (%s) into type (%s)".
[[noreturn]] void VarCastError(TVarType sourceType, TVarType destType);
// Raises EVariantOverflowError for a value out of the range of destType.
[[noreturn]] void VarOverflowError(TVarType sourceType, TVarType destType);

} // namespace platform
