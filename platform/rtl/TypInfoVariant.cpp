// The generic property reader and writer, through variants.
#include "lumo/platform/rtl/TypInfo.h"
#include "lumo/platform/rtl/TypInfoAccess.h"

namespace platform {

namespace {

// The reference and const are stripped because SetPropValue passes decltype(access), which is a
// const reference and would never compare equal to the plain channel type.
template <class A, class V>
constexpr bool Carries = std::is_same_v<std::remove_cvref_t<A>, detail::TPropAccess<V>>;

// Left undefined on purpose of the match: only a TPropAccess<V> yields a Type, so any other
// alternative of the Access variant stops VariantReader from compiling.
template <class A>
struct TChannelOf;
template <class V>
struct TChannelOf<detail::TPropAccess<V>> {
    using Type = V;
};

// Compares descriptors by address, so a floating-point type with a descriptor of its own counts as
// a plain number even if it holds dates.
bool IsDateType(PTypeInfo type) {
    return type == TypeInfoTDateTime() || type == TypeInfoTDate() || type == TypeInfoTTime();
}

[[noreturn]] void RaiseNoVariantForm(PPropInfo info) {
    throw EPropertyConvertError(Format("Invalid property type: %s", {info->PropType->Name}));
}

// The channel's value of a property whose channel is V.
template <class V>
V ReadChannel(TObject* instance, const TPropInfo& info) {
    // get_if gives null when the property travels on another channel, and the result is used
    // unchecked. V must therefore be the channel info.Access currently holds, which VariantReader
    // ensures by choosing the reader from that same descriptor.
    return std::get_if<detail::TPropAccess<V>>(&info.Access)->Read(instance, info);
}

// The variant of a channel's value as type T.
template <class V, class T>
Variant ReadAsVariant(TObject* instance, const TPropInfo& info) {
    // The cast to T settles the type of the resulting variant: the channel delivers an Int64 for
    // every ordinal, and the cast brings it back to the property's declared width.
    return Variant(static_cast<T>(ReadChannel<V>(instance, info)));
}

Variant ReadEnumName(TObject* instance, const TPropInfo& info) { return GetEnumProp(instance, &info); }
Variant ReadSetNames(TObject* instance, const TPropInfo& info) { return GetSetProp(instance, &info); }
Variant ReadBoolean(TObject* instance, const TPropInfo& info) { return ReadChannel<Int64>(instance, info) != 0; }
Variant ReadDate(TObject* instance, const TPropInfo& info) { return VarFromDateTime(ReadChannel<Double>(instance, info)); }
Variant ReadObject(TObject* instance, const TPropInfo& info) {
    return VarFromObject(ReadChannel<TObject*>(instance, info));
}
Variant ReadDispatch(TObject* instance, const TPropInfo& info) {
    // The temporary InterfacePtr lives until the end of the full expression, so the raw pointer
    // from Get() stays valid throughout the Supports call.
    return Supports<IDispatch>(ReadChannel<InterfacePtr<IInterface>>(instance, info).Get());
}
// Raises when a value is read, not when the reader is chosen, so a TPropValueReader can be
// constructed for a method property and fails only in Read.
Variant ReadNoVariantForm(TObject*, const TPropInfo& info) { RaiseNoVariantForm(&info); }

using TReadVariant = Variant (*)(TObject*, const TPropInfo&);

// The order of the tests matters. Int64 and set types leave before OrdType is consulted, Boolean
// is caught before the general enumeration case so that it gives a Boolean variant, and other
// enumerations give an Integer whatever their storage size.
TReadVariant OrdinalReader(PTypeInfo type) {
    if (type->Kind == tkInt64 || type->Kind == tkSet) return ReadAsVariant<Int64, Int64>;
    if (type == TypeInfo<Boolean>()) return ReadBoolean;
    if (type->Kind == tkEnumeration) return ReadAsVariant<Int64, Integer>;
    // Signedness counts as well as width: the ordinal 200 stays 200 as a Byte, but would become
    // -56 if cast to ShortInt.
    switch (type->TypeData.OrdType) {
        case otSByte: return ReadAsVariant<Int64, ShortInt>;
        case otUByte: return ReadAsVariant<Int64, Byte>;
        case otSWord: return ReadAsVariant<Int64, SmallInt>;
        case otUWord: return ReadAsVariant<Int64, Word>;
        case otSLong: return ReadAsVariant<Int64, Integer>;
        case otULong: return ReadAsVariant<Int64, LongWord>;
    }
    return ReadAsVariant<Int64, Int64>;
}

TReadVariant FloatReader(PTypeInfo type) {
    // Dates share the Double channel with ordinary numbers, so only this test, made first, gives
    // them a date variant.
    if (IsDateType(type)) return ReadDate;
    if (type->TypeData.FloatType == TFloatType::ftSingle) return ReadAsVariant<Double, Single>;
    return ReadAsVariant<Double, Double>;
}

// Makes every choice that depends on the type once and returns a plain function, so repeated reads
// of one property skip the dispatch. The string forms are tested before the channel, which puts
// them ahead of the Boolean case in OrdinalReader.
TReadVariant VariantReader(PPropInfo info, bool preferStrings) {
    PTypeInfo type = info->PropType;
    if (preferStrings && type->Kind == tkEnumeration) return ReadEnumName;
    if (preferStrings && type->Kind == tkSet) return ReadSetNames;
    // The visit uses only the static type of the access object; its value is fetched later, by
    // ReadChannel.
    return std::visit(
        [&](const auto& access) -> TReadVariant {
            using V = typename TChannelOf<std::remove_cvref_t<decltype(access)>>::Type;
            if constexpr (std::is_same_v<V, TMethod>)
                return ReadNoVariantForm;
            else if constexpr (std::is_same_v<V, Int64>)
                return OrdinalReader(type);
            else if constexpr (std::is_same_v<V, Double>)
                return FloatReader(type);
            else if constexpr (std::is_same_v<V, TObject*>)
                return ReadObject;
            else if constexpr (std::is_same_v<V, InterfacePtr<IInterface>>)
                return type == TypeInfo<InterfacePtr<IDispatch>>() ? ReadDispatch : ReadAsVariant<V, V>;
            else
                return ReadAsVariant<V, V>;
        },
        info->Access);
}

Int64 OrdinalOf(PTypeInfo type, const Variant& value) {
    // Going through AsBoolean limits the stored ordinal to 0 or 1, whatever number the variant
    // holds.
    if (type == TypeInfo<Boolean>()) return value.AsBoolean() ? 1 : 0;
    return value.AsInt64();
}

[[noreturn]] void RaiseInvalidPropertyValue(PPropInfo info) {
    throw EPropertyConvertError(Format("Invalid property value for %s", {info->Name}));
}

// An object property takes no address from a number: an object variant, or a cleared value or zero
// for nil.
TObject* ObjectOf(PPropInfo info, const Variant& value) {
    if (VarIsObject(value)) {
        TObject* object = VarToObject(value);
        // A nil object skips the class test, since InheritsFrom needs an instance, and is then
        // returned as a valid value for the property.
        if (object != nullptr && !object->InheritsFrom(info->PropType->TypeData.ClassType))
            RaiseInvalidPropertyValue(info);
        return object;
    }
    // An empty variant is accepted before AsInt64 is tried. The number 0 also gives nil, while 5
    // raises the invalid value error.
    if (!VarIsEmpty(value) && value.AsInt64() != 0) RaiseInvalidPropertyValue(info);
    return nullptr;
}

// Gives object references a variant type of their own. Both casts raise, so an object never turns
// silently into a number or a string.
class TObjectVariantType final : public TCustomVariantType {
public:
    using TCustomVariantType::TCustomVariantType;

    Variant CastTo(const Variant& source, TVarType varType) const override { VarCastError(source.VType(), varType); }
    Variant Cast(const Variant& source) const override { VarCastError(source.VType(), VarType()); }
    int Compare(const Variant& left, const Variant& right) const override {
        // Equal means the same instance, not equal contents. The addresses are compared as
        // integers because ordering unrelated pointers with < has no specified result; the order
        // itself carries no meaning beyond being consistent.
        auto a = reinterpret_cast<std::uintptr_t>(left.CustomValue<TObject*>());
        auto b = reinterpret_cast<std::uintptr_t>(right.CustomValue<TObject*>());
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

const TCustomVariantType& ObjectVariantType() {
    // Built on the first call, so the type is ready even for code that runs during static
    // initialization elsewhere.
    static const TObjectVariantType type(0x0112, "ObjectVariantType");
    return type;
}

}  // namespace

TVarType VarObject() { return ObjectVariantType().VarType(); }

Variant VarFromObject(TObject* Object) { return Variant::MakeCustom(VarObject(), Object); }

bool VarIsObject(const Variant& V) { return V.VType() == VarObject(); }

// Null comes back both for a variant of another type and for one wrapping nil. Call VarIsObject
// first where the difference matters, as ObjectOf does.
TObject* VarToObject(const Variant& V) { return VarIsObject(V) ? V.CustomValue<TObject*>() : nullptr; }

TPropValueReader::TPropValueReader(PPropInfo Info, bool PreferStrings)
    : FRead(VariantReader(Info, PreferStrings)), FInfo(Info) {}

Variant GetPropValue(TObject* Instance, const TPropRef& Prop, bool PreferStrings) {
    PPropInfo info = Prop.Resolve(Instance);
    return TPropValueReader(info, PreferStrings).Read(Instance);
}

void SetPropValue(TObject* Instance, const TPropRef& Prop, const Variant& Value) {
    PPropInfo info = Prop.Resolve(Instance);
    // Checked before any conversion, so a read-only property raises this error even when the value
    // would not fit either.
    if (!info->IsWritable()) detail::RaiseReadOnly(info);
    PTypeInfo type = info->PropType;
    // Strings are taken as names here. Boolean is left out and goes through OrdinalOf, which uses
    // the variant's own conversion to Boolean.
    if (VarIsStr(Value) && type->Kind == tkEnumeration && type != TypeInfo<Boolean>())
        return SetEnumProp(Instance, info, Value.AsString());
    if (VarIsStr(Value) && type->Kind == tkSet) return SetSetProp(Instance, info, Value.AsString());
    std::visit(
        [&](const auto& access) {
            using A = decltype(access);
            // Every conversion runs before the writer, so a value that does not fit stores nothing.
            if constexpr (Carries<A, Int64>)
                SetOrdProp(Instance, info, OrdinalOf(type, Value));
            else if constexpr (Carries<A, Double>)
                detail::WriteThrough(access, Instance, info, IsDateType(type) ? Value.AsDateTime() : Value.AsDouble());
            else if constexpr (Carries<A, Currency>)
                detail::WriteThrough(access, Instance, info, Value.AsCurrency());
            else if constexpr (Carries<A, String>)
                detail::WriteThrough(access, Instance, info, Value.AsString());
            else if constexpr (Carries<A, AnsiString>)
                detail::WriteThrough(access, Instance, info, Value.AsAnsiString());
            else if constexpr (Carries<A, WideString>)
                detail::WriteThrough(access, Instance, info, Value.AsWideString());
            else if constexpr (Carries<A, Variant>)
                detail::WriteThrough(access, Instance, info, Value);
            else if constexpr (Carries<A, TObject*>)
                detail::WriteThrough(access, Instance, info, ObjectOf(info, Value));
            else if constexpr (Carries<A, InterfacePtr<IInterface>>)
                detail::WriteThrough(access, Instance, info, Value.AsInterface());
            else
                RaiseNoVariantForm(info);
        },
        info->Access);
}

}  // namespace platform
