// Type records of the platform's types, enumeration and set names.
#include "lumo/platform/rtl/TypInfo.h"

#include <cfloat>
#include <cmath>

namespace platform {

namespace {

TTypeInfo Ordinal(TTypeKind kind, const char* name, TOrdType ordType, Int64 minValue, Int64 maxValue) {
    TTypeInfo info{kind, name, {}};
    info.TypeData.OrdType = ordType;
    info.TypeData.MinValue = minValue;
    info.TypeData.MaxValue = maxValue;
    return info;
}

// T's own limits become the range, so Byte gives 0..255 and SmallInt -32768..32767. Both limits
// must fit in Int64; a 64-bit unsigned T would not.
template <class T>
TTypeInfo OrdinalOf(TTypeKind kind, const char* name, TOrdType ordType) {
    return Ordinal(kind, name, ordType, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

TTypeInfo Float(const char* name, TFloatType floatType) {
    TTypeInfo info{tkFloat, name, {}};
    info.TypeData.FloatType = floatType;
    return info;
}

TTypeInfo Interface(const char* name, const TGUID& guid, PTypeInfo parent) {
    TTypeInfo info{tkInterface, name, {}};
    info.TypeData.Guid = guid;
    info.TypeData.IntfParent = parent;
    return info;
}

// A name's position in the list is its ordinal: two names give the range 0..1, and 256 names still
// fit a byte because the highest ordinal is 255. The caller passes self, the final address of the
// record, because info here is a local whose own address would dangle. That record is still being
// built at this point, so self is only stored and not read through.
TTypeInfo Enumeration(std::string_view name, std::vector<String> names, PTypeInfo self) {
    TTypeInfo info{tkEnumeration, String(name), {}};
    info.TypeData.OrdType = names.size() <= 256 ? otUByte : otUWord;
    info.TypeData.MinValue = 0;
    info.TypeData.MaxValue = static_cast<Int64>(names.size()) - 1;
    info.TypeData.BaseType = self;
    info.TypeData.NameList = std::move(names);
    return info;
}

// Sets also carry an OrdType but are left out, so a set cannot be the element type of another set.
bool IsOrdinalKind(TTypeKind kind) {
    return kind == tkInteger || kind == tkChar || kind == tkWChar || kind == tkEnumeration || kind == tkInt64;
}

// Raised before CompType is used, which is null in the records of other kinds.
[[noreturn]] void RaiseNotASet(PTypeInfo type) {
    throw EPropertyConvertError(Format("Invalid property type: %s", {type->Name}));
}

}  // namespace

// Each record is a function-local static, built on the first call and kept at one address, which
// serves as the type's identity. The record is variadic because commas inside braces would
// otherwise split it into several macro arguments. Its expression may mention &info, as Boolean
// does to point at itself.
#define LUMO_TYPE_RECORD(Type, ...)                      \
    PTypeInfo TTypeInfoOf<Type>::Get() {                 \
        static const TTypeInfo info = __VA_ARGS__;       \
        return &info;                                    \
    }

// AnsiChar further down spells out 0..255 instead of using OrdinalOf, since char may be signed and
// would then give -128..127.
LUMO_TYPE_RECORD(Integer, OrdinalOf<Integer>(tkInteger, "Integer", otSLong))
LUMO_TYPE_RECORD(Cardinal, OrdinalOf<Cardinal>(tkInteger, "Cardinal", otULong))
LUMO_TYPE_RECORD(ShortInt, OrdinalOf<ShortInt>(tkInteger, "ShortInt", otSByte))
LUMO_TYPE_RECORD(SmallInt, OrdinalOf<SmallInt>(tkInteger, "SmallInt", otSWord))
LUMO_TYPE_RECORD(Byte, OrdinalOf<Byte>(tkInteger, "Byte", otUByte))
LUMO_TYPE_RECORD(Word, OrdinalOf<Word>(tkInteger, "Word", otUWord))
LUMO_TYPE_RECORD(Int64, OrdinalOf<Int64>(tkInt64, "Int64", otSLong))
LUMO_TYPE_RECORD(Boolean, Enumeration("Boolean", {"False", "True"}, &info))
LUMO_TYPE_RECORD(AnsiChar, Ordinal(tkChar, "AnsiChar", otUByte, 0, 255))
LUMO_TYPE_RECORD(WideChar, OrdinalOf<WideChar>(tkWChar, "WideChar", otUWord))
LUMO_TYPE_RECORD(Single, Float("Single", TFloatType::ftSingle))
LUMO_TYPE_RECORD(Double, Float("Double", TFloatType::ftDouble))
LUMO_TYPE_RECORD(Currency, Float("Currency", TFloatType::ftCurr))
LUMO_TYPE_RECORD(String, TTypeInfo{tkUString, "string", {}})
LUMO_TYPE_RECORD(AnsiString, TTypeInfo{tkLString, "AnsiString", {}})
LUMO_TYPE_RECORD(WideString, TTypeInfo{tkWString, "WideString", {}})
LUMO_TYPE_RECORD(Memo, TTypeInfo{tkUString, "Memo", {}})
LUMO_TYPE_RECORD(WideMemo, TTypeInfo{tkWString, "WideMemo", {}})
LUMO_TYPE_RECORD(Variant, TTypeInfo{tkVariant, "Variant", {}})
LUMO_TYPE_RECORD(InterfacePtr<IInterface>, Interface("IInterface", IInterface::IID, nullptr))
LUMO_TYPE_RECORD(InterfacePtr<IDispatch>, Interface("IDispatch", IDispatch::IID, TypeInfo<InterfacePtr<IInterface>>()))
#undef LUMO_TYPE_RECORD

#define LUMO_NAMED_RECORD(Function, ...)           \
    PTypeInfo Function() {                         \
        static const TTypeInfo info = __VA_ARGS__; \
        return &info;                              \
    }

LUMO_NAMED_RECORD(TypeInfoTColor, OrdinalOf<Integer>(tkInteger, "TColor", otSLong))
LUMO_NAMED_RECORD(TypeInfoTFontCharset, OrdinalOf<Byte>(tkInteger, "TFontCharset", otUByte))
LUMO_NAMED_RECORD(TypeInfoTDateTime, Float("TDateTime", TFloatType::ftDouble))
LUMO_NAMED_RECORD(TypeInfoTDate, Float("TDate", TFloatType::ftDouble))
LUMO_NAMED_RECORD(TypeInfoTTime, Float("TTime", TFloatType::ftDouble))
LUMO_NAMED_RECORD(TypeInfoExtended, Float("Extended", TFloatType::ftExtended))
#undef LUMO_NAMED_RECORD

TTypeInfo MakeEnumTypeInfo(std::string_view name, std::string_view commaSeparatedNames, PTypeInfo self) {
    std::vector<String> names;
    std::size_t start = 0;
    // With <= an empty text or a trailing comma still yields one last, empty element for the check
    // below. For "Male, Female" (12 characters) the first comma is at 4 and start becomes 5; no
    // further comma is found, so the end is 12, start becomes 13 and the loop stops.
    while (start <= commaSeparatedNames.size()) {
        std::size_t comma = commaSeparatedNames.find(',', start);
        if (comma == std::string_view::npos) comma = commaSeparatedNames.size();
        String element = Trim(commaSeparatedNames.substr(start, comma - start));
        // An element such as "A = 1" is refused here too, which matters because ordinals come from
        // position alone.
        if (!IsValidIdent(element))
            throw EPropertyError(Format("'%s' is not a valid name of enumeration %s", {element, name}));
        names.push_back(std::move(element));
        start = comma + 1;
    }
    return Enumeration(name, std::move(names), self);
}

TTypeInfo MakeSetTypeInfo(std::string_view name, PTypeInfo elementType) {
    const TTypeData& element = elementType->TypeData;
    // A set value is a 64-bit mask with one bit per ordinal, and this check is what keeps the
    // shifts in SetToString and StringToSet in range. Boolean (0..1) passes; Integer fails on its
    // negative minimum and Byte on its maximum of 255.
    if (!IsOrdinalKind(elementType->Kind) || element.MinValue < 0 || element.MaxValue >= TSet<int>::Capacity)
        throw EPropertyError(Format("%s cannot be the element type of set %s", {elementType->Name, name}));
    TTypeInfo info{tkSet, String(name), {}};
    info.TypeData.OrdType = element.MaxValue < 8 ? otUByte : element.MaxValue < 16 ? otUWord : otULong;
    // Only the pointer is kept, so the element's record must live as long as the set's.
    info.TypeData.CompType = elementType;
    return info;
}

TTypeInfo MakeMethodTypeInfo(std::string_view name, const std::type_info& signature) {
    TTypeInfo info{tkMethod, String(name), {}};
    info.TypeData.Signature = &signature;
    return info;
}

String GetEnumName(PTypeInfo TypeInfo, Integer Value) {
    const TTypeData& data = TypeInfo->TypeData;
    if (TypeInfo->Kind == tkEnumeration) {
        // The range check must come before the index, since Value may be any number, negative ones
        // included.
        if (Value < data.MinValue || Value > data.MaxValue) return {};
        return data.NameList[static_cast<std::size_t>(Value - data.MinValue)];
    }
    return IsOrdinalKind(TypeInfo->Kind) ? IntToStr(Value) : String();
}

// The search goes in ordinal order, so of two names that differ only in case the lower value wins.
// Ordinals start at 0, which leaves -1 free to mean not found.
Integer GetEnumValue(PTypeInfo TypeInfo, std::string_view Name) {
    if (TypeInfo->Kind != tkEnumeration) return -1;
    const TTypeData& data = TypeInfo->TypeData;
    for (std::size_t i = 0; i < data.NameList.size(); ++i)
        if (SameText(data.NameList[i], Name)) return static_cast<Integer>(data.MinValue + static_cast<Int64>(i));
    return -1;
}

String SetToString(PTypeInfo SetType, Int64 Value, bool Brackets) {
    if (SetType->Kind != tkSet) RaiseNotASet(SetType);
    PTypeInfo element = SetType->TypeData.CompType;
    // Unsigned, so that element 63, the sign bit of Value, is tested like any other bit.
    auto mask = static_cast<UInt64>(Value);
    String result;
    // Walks the element type's range, not the mask, so names come out in ordinal order and bits
    // above MaxValue are ignored. With elements Male and Female, 3 gives "Male,Female" and 0 gives
    // empty text, or "[]" with brackets.
    for (Int64 v = element->TypeData.MinValue; v <= element->TypeData.MaxValue; ++v) {
        if ((mask & (UInt64{1} << v)) == 0) continue;
        if (!result.empty()) result += ',';
        result += GetEnumName(element, static_cast<Integer>(v));
    }
    return Brackets ? "[" + result + "]" : result;
}

Int64 StringToSet(PTypeInfo SetType, std::string_view Value) {
    if (SetType->Kind != tkSet) RaiseNotASet(SetType);
    PTypeInfo element = SetType->TypeData.CompType;
    // Brackets count as plain separators, so they need not match, and empty text or "[]" gives 0.
    // In "[Male, Female]" the names are found at 1..4 and 7..12, setting bits 0 and 1 for a result
    // of 3.
    constexpr std::string_view delimiters = "[], ";
    UInt64 mask = 0;
    std::size_t pos = Value.find_first_not_of(delimiters);
    while (pos != std::string_view::npos) {
        // The last name may run to the end of the text; find_first_of then returns npos, which min
        // turns into the text's length.
        std::size_t end = std::min(Value.find_first_of(delimiters, pos), Value.size());
        std::string_view name = Value.substr(pos, end - pos);
        Integer ordinal = GetEnumValue(element, name);
        if (ordinal < 0) throw EPropertyConvertError(Format("Invalid property element: %s", {name}));
        // Or-ing the bit in makes a repeated name harmless.
        mask |= UInt64{1} << ordinal;
        pos = Value.find_first_not_of(delimiters, end);
    }
    return static_cast<Int64>(mask);
}

namespace detail {

Single TPropChannel<Single>::From(Double value) {
    // Only finite values are checked, so infinities and NaN pass through as they are. 1e39 raises,
    // being above FLT_MAX (about 3.4e38), where the cast would be undefined; values too small for
    // Single are rounded without an error.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) throw EOverflow("Floating point overflow");
    return static_cast<Single>(value);
}

// Reached from the interface channel's From only for a non-null value that lacks the wanted
// interface; a null one converts to null.
void RaiseInterfaceNotSupported() { throw EInvalidCast("Interface not supported"); }

}  // namespace detail

}  // namespace platform
