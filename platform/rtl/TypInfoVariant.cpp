// The generic property reader and writer, through variants.
#include "lumo/platform/rtl/TypInfo.h"
#include "lumo/platform/rtl/TypInfoAccess.h"

namespace platform {

namespace {

template <class A, class V>
constexpr bool Carries = std::is_same_v<std::remove_cvref_t<A>, detail::TPropAccess<V>>;

Variant OrdinalVariant(PTypeInfo type, Int64 value) {
    if (type->Kind == tkInt64 || type->Kind == tkSet) return value;
    if (type == TypeInfo<Boolean>()) return value != 0;
    if (type->Kind == tkEnumeration) return static_cast<Integer>(value);
    switch (type->TypeData.OrdType) {
        case otSByte: return static_cast<ShortInt>(value);
        case otUByte: return static_cast<Byte>(value);
        case otSWord: return static_cast<SmallInt>(value);
        case otUWord: return static_cast<Word>(value);
        case otSLong: return static_cast<Integer>(value);
        case otULong: return static_cast<LongWord>(value);
    }
    return value;
}

bool IsDateType(PTypeInfo type) {
    return type == TypeInfoTDateTime() || type == TypeInfoTDate() || type == TypeInfoTTime();
}

Variant FloatVariant(PTypeInfo type, Double value) {
    if (IsDateType(type)) return VarFromDateTime(value);
    if (type->TypeData.FloatType == TFloatType::ftSingle) return static_cast<Single>(value);
    return value;
}

Variant InterfaceVariant(PTypeInfo type, const InterfacePtr<IInterface>& value) {
    if (type == TypeInfo<InterfacePtr<IDispatch>>()) return Supports<IDispatch>(value.Get());
    return value;
}

[[noreturn]] void RaiseNoVariantForm(PPropInfo info) {
    throw EPropertyConvertError(Format("Invalid property type: %s", {info->PropType->Name}));
}

Int64 OrdinalOf(PTypeInfo type, const Variant& value) {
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
        if (object != nullptr && !object->InheritsFrom(info->PropType->TypeData.ClassType))
            RaiseInvalidPropertyValue(info);
        return object;
    }
    if (!VarIsEmpty(value) && value.AsInt64() != 0) RaiseInvalidPropertyValue(info);
    return nullptr;
}

class TObjectVariantType final : public TCustomVariantType {
public:
    using TCustomVariantType::TCustomVariantType;

    Variant CastTo(const Variant& source, TVarType varType) const override { VarCastError(source.VType(), varType); }
    Variant Cast(const Variant& source) const override { VarCastError(source.VType(), VarType()); }
    int Compare(const Variant& left, const Variant& right) const override {
        auto a = reinterpret_cast<std::uintptr_t>(left.CustomValue<TObject*>());
        auto b = reinterpret_cast<std::uintptr_t>(right.CustomValue<TObject*>());
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

const TCustomVariantType& ObjectVariantType() {
    static const TObjectVariantType type(0x0112, "ObjectVariantType");
    return type;
}

}  // namespace

TVarType VarObject() { return ObjectVariantType().VarType(); }

Variant VarFromObject(TObject* Object) { return Variant::MakeCustom(VarObject(), Object); }

bool VarIsObject(const Variant& V) { return V.VType() == VarObject(); }

TObject* VarToObject(const Variant& V) { return VarIsObject(V) ? V.CustomValue<TObject*>() : nullptr; }

Variant GetPropValue(TObject* Instance, const TPropRef& Prop, bool PreferStrings) {
    PPropInfo info = Prop.Resolve(Instance);
    PTypeInfo type = info->PropType;
    if (PreferStrings && type->Kind == tkEnumeration) return GetEnumProp(Instance, info);
    if (PreferStrings && type->Kind == tkSet) return GetSetProp(Instance, info);
    return std::visit(
        [&](const auto& access) -> Variant {
            using A = decltype(access);
            if constexpr (Carries<A, TMethod>) {
                RaiseNoVariantForm(info);
            } else {
                auto value = access.Read(Instance, *info);
                if constexpr (Carries<A, Int64>)
                    return OrdinalVariant(type, value);
                else if constexpr (Carries<A, Double>)
                    return FloatVariant(type, value);
                else if constexpr (Carries<A, TObject*>)
                    return VarFromObject(value);
                else if constexpr (Carries<A, InterfacePtr<IInterface>>)
                    return InterfaceVariant(type, value);
                else
                    return Variant(value);
            }
        },
        info->Access);
}

void SetPropValue(TObject* Instance, const TPropRef& Prop, const Variant& Value) {
    PPropInfo info = Prop.Resolve(Instance);
    if (!info->IsWritable()) detail::RaiseReadOnly(info);
    PTypeInfo type = info->PropType;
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
