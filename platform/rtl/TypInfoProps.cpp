// Published properties and methods: registration, lookup and the typed accessors.
#include "lumo/platform/rtl/TypInfo.h"

#include <algorithm>
#include <unordered_map>

#include "lumo/platform/rtl/Rtti.h"
#include "lumo/platform/rtl/TypInfoAccess.h"

namespace platform {

using detail::AccessOf;
using detail::FindAccess;
using detail::InvalidPropertyType;
using detail::WriteThrough;

namespace {

// A class that has type data; the serial numbers tell the order in which classes were given it.
struct TTypedClass {
    TClass Class;
    TClassTypeData* Data;
    Int64 Serial;
};

Int64 LastTypeDataSerial = 0;

std::vector<TTypedClass>& TypedClasses() {
    static std::vector<TTypedClass> classes;
    return classes;
}

TClassTypeData& ClassTypeData(TClass cls) {
    if (cls->TypeData == nullptr) {
        auto* data = new TClassTypeData();  // lives as long as the class record, or until released
        data->Info.Kind = tkClass;
        data->Info.Name = String(cls->ClassName());
        data->Info.TypeData.ClassType = cls;
        cls->TypeData = data;
        TypedClasses().push_back({cls, data, ++LastTypeDataSerial});
    }
    return *cls->TypeData;
}

// The classes from the root down to cls.
std::vector<TClass> AncestryOf(TClass cls) {
    std::vector<TClass> chain;
    for (TClass c = cls; c != nullptr; c = c->Parent()) chain.push_back(c);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Every published method by its code, to check what is bound to an event property.
std::unordered_map<const void*, const TMethodInfo*>& PublishedCodes() {
    static std::unordered_map<const void*, const TMethodInfo*> codes;
    return codes;
}

// A code that another class published first stays known as that class's.
void FreeTypeData(TClassTypeData* data) {
    for (const auto& method : data->Methods) {
        auto found = PublishedCodes().find(method->Code);
        if (found != PublishedCodes().end() && found->second == method.get()) PublishedCodes().erase(found);
    }
    for (TCustomAttribute* attribute : data->Attributes) attribute->Free();
    for (const auto& property : data->Properties)
        for (TCustomAttribute* attribute : property->Attributes) attribute->Free();
    delete data;
}

// Whether values of the C++ type whose record is natural can be published as type declared.
bool FitsStorage(PTypeInfo declared, PTypeInfo natural) {
    if (declared == natural) return true;
    if (declared->Kind != natural->Kind) return false;
    switch (declared->Kind) {
        case tkInteger:
        case tkChar:
        case tkWChar:
            return declared->TypeData.OrdType == natural->TypeData.OrdType;
        case tkFloat: {
            auto storage = [](TFloatType t) { return t == TFloatType::ftExtended ? TFloatType::ftDouble : t; };
            return storage(declared->TypeData.FloatType) == storage(natural->TypeData.FloatType);
        }
        case tkInt64:
        case tkLString:
        case tkUString:
        case tkWString:
        case tkVariant:
            return true;
        case tkMethod:  // an event type of the same signature under its own name
            return *declared->TypeData.Signature == *natural->TypeData.Signature;
        default:  // enumerations, sets, classes, interfaces: only their own record
            return false;
    }
}

template <class V>
V ReadAs(TObject* instance, PPropInfo info) {
    return AccessOf<V>(info).Read(instance, *info);
}

template <class V>
void WriteAs(TObject* instance, PPropInfo info, const V& value) {
    WriteThrough(AccessOf<V>(info), instance, info, value);
}

void CheckRange(PPropInfo info, Int64 value) {
    const TTypeData& data = info->PropType->TypeData;
    if (info->PropType->Kind != tkSet && (value < data.MinValue || value > data.MaxValue))
        throw ERangeError("Range check error");
}

// ---- Text conversions between the three string kinds

void ConvertText(const String& from, String& to) { to = from; }
void ConvertText(const AnsiString& from, String& to) { to = AnsiToUTF8(from); }
void ConvertText(const WideString& from, String& to) { to = WideToUTF8(from); }
void ConvertText(const String& from, AnsiString& to) { to = UTF8ToAnsi(from); }
void ConvertText(const WideString& from, AnsiString& to) { to = WideToAnsi(from); }
void ConvertText(const String& from, WideString& to) { to = UTF8ToWide(from); }
void ConvertText(const AnsiString& from, WideString& to) { to = AnsiToWide(from); }
void ConvertText(const WideString& from, WideString& to) { to = from; }

template <class A>
constexpr bool IsTextAccess = std::is_same_v<A, detail::TPropAccess<String>> ||
                              std::is_same_v<A, detail::TPropAccess<AnsiString>> ||
                              std::is_same_v<A, detail::TPropAccess<WideString>>;

// Calls f with the access of a string property; any other property raises.
template <class F>
void VisitText(PPropInfo info, F f) {
    std::visit(
        [&](const auto& access) {
            if constexpr (IsTextAccess<std::remove_cvref_t<decltype(access)>>)
                f(access);
            else
                InvalidPropertyType(info);
        },
        info->Access);
}

template <class T>
T ReadText(TObject* instance, PPropInfo info) {
    T result;
    VisitText(info, [&](const auto& access) { ConvertText(access.Read(instance, *info), result); });
    return result;
}

template <class T>
void WriteText(TObject* instance, PPropInfo info, const T& value) {
    VisitText(info, [&](const auto& access) {
        std::remove_cvref_t<decltype(access.Read(instance, *info))> converted;
        ConvertText(value, converted);
        WriteThrough(access, instance, info, converted);
    });
}

}  // namespace

PTypeInfo ClassTypeInfo(TClass cls) { return &ClassTypeData(cls).Info; }

bool TPropInfo::IsWritable() const {
    return std::visit([](const auto& access) { return static_cast<bool>(access.Write); }, Access);
}

// ---- Registration

namespace detail {

TPropInfo& AddProperty(TClass cls, std::string_view name, PTypeInfo type, PTypeInfo natural,
                       TPropAccessor access) {
    TClassTypeData& data = ClassTypeData(cls);
    for (const auto& existing : data.Properties)
        if (SameText(existing->Name, name))
            throw EPropertyError(Format("Property %s is published twice by %s", {name, cls->ClassName()}));
    if (!FitsStorage(type, natural))
        throw EPropertyError(
            Format("Type %s does not fit property %s.%s", {type->Name, cls->ClassName(), name}));
    auto info = std::make_unique<TPropInfo>();
    info->PropType = type;
    info->Name = String(name);
    info->Owner = cls;
    info->Access = std::move(access);
    data.Properties.push_back(std::move(info));
    return *data.Properties.back();
}

void InvalidPropertyType(PPropInfo info) {
    throw EPropertyError(Format("Invalid property type: %s", {info->PropType->Name}));
}

void RaiseReadOnly(PPropInfo info) { throw EPropertyError(Format("Property '%s' is read-only", {info->Name})); }

void AddClassAttribute(TClass cls, TCustomAttribute* attribute) { ClassTypeData(cls).Attributes.push_back(attribute); }

void AddMethod(TClass cls, std::string_view name, void* code, const std::type_info& signature) {
    TClassTypeData& data = ClassTypeData(cls);
    for (const auto& existing : data.Methods)
        if (SameText(existing->Name, name))
            throw EPropertyError(Format("Method %s is published twice by %s", {name, cls->ClassName()}));
    auto method = std::make_unique<TMethodInfo>(TMethodInfo{String(name), cls, code, &signature});
    PublishedCodes().emplace(code, method.get());
    data.Methods.push_back(std::move(method));
}

}  // namespace detail

Int64 ClassTypeDataMark() { return LastTypeDataSerial; }

std::vector<TClass> ClassesTypedSince(Int64 Mark) {
    std::vector<TClass> classes;
    for (const TTypedClass& typed : TypedClasses())
        if (typed.Serial > Mark) classes.push_back(typed.Class);
    return classes;
}

void ForgetClassTypeData(const std::vector<TClass>& Classes) {
    std::erase_if(TypedClasses(), [&](const TTypedClass& typed) {
        if (std::find(Classes.begin(), Classes.end(), typed.Class) == Classes.end()) return false;
        FreeTypeData(typed.Data);
        return true;
    });
}

// ---- Lookup

TPropList GetPropList(TClass cls, TTypeKinds kinds) {
    TPropList list;
    for (TClass c : AncestryOf(cls)) {
        if (c->TypeData == nullptr) continue;
        for (const auto& prop : c->TypeData->Properties) {
            auto same = std::find_if(list.begin(), list.end(),
                                     [&](PPropInfo p) { return SameText(p->Name, prop->Name); });
            if (same != list.end())
                *same = prop.get();
            else
                list.push_back(prop.get());
        }
    }
    std::erase_if(list, [&](PPropInfo p) { return !kinds.Contains(p->PropType->Kind); });
    return list;
}

TPropList GetPropList(const TObject* instance, TTypeKinds kinds) { return GetPropList(instance->ClassType(), kinds); }

PPropInfo GetPropInfo(TClass cls, std::string_view name) {
    for (TClass c = cls; c != nullptr; c = c->Parent()) {
        if (c->TypeData == nullptr) continue;
        for (const auto& prop : c->TypeData->Properties)
            if (SameText(prop->Name, name)) return prop.get();
    }
    return nullptr;
}

PPropInfo GetPropInfo(const TObject* instance, std::string_view name) {
    return GetPropInfo(instance->ClassType(), name);
}

PPropInfo GetPropInfo(PTypeInfo classType, std::string_view name) {
    return classType->Kind == tkClass ? GetPropInfo(classType->TypeData.ClassType, name) : nullptr;
}

bool IsPublishedProp(TClass cls, std::string_view name) { return GetPropInfo(cls, name) != nullptr; }

bool IsPublishedProp(const TObject* instance, std::string_view name) {
    return GetPropInfo(instance, name) != nullptr;
}

PPropInfo TPropRef::Resolve(const TObject* instance) const {
    if (instance == nullptr) throw EPropertyError(Format("Property '%s' accessed without an object", {FName}));
    PPropInfo info = FInfo != nullptr ? FInfo : GetPropInfo(instance, FName);
    if (info == nullptr) throw EPropertyError(Format("Unknown property: '%s'", {FName}));
    if (!instance->InheritsFrom(info->Owner)) RaiseInvalidCast();
    return info;
}

bool PropIsType(const TObject* Instance, const TPropRef& Prop, TTypeKind TypeKind) {
    return PropType(Instance, Prop) == TypeKind;
}

TTypeKind PropType(const TObject* Instance, const TPropRef& Prop) { return Prop.Resolve(Instance)->PropType->Kind; }

bool IsStoredProp(TObject* Instance, const TPropRef& Prop) {
    PPropInfo info = Prop.Resolve(Instance);
    return info->StoredProc ? info->StoredProc(Instance) : info->StoredValue;
}

// ---- Typed accessors

Int64 GetOrdProp(TObject* Instance, const TPropRef& Prop) {
    PPropInfo info = Prop.Resolve(Instance);
    if (info->PropType->Kind == tkClass) return reinterpret_cast<Int64>(ReadAs<TObject*>(Instance, info));
    return ReadAs<Int64>(Instance, info);
}

void SetOrdProp(TObject* Instance, const TPropRef& Prop, Int64 Value) {
    PPropInfo info = Prop.Resolve(Instance);
    const auto& access = AccessOf<Int64>(info);
    CheckRange(info, Value);
    WriteThrough(access, Instance, info, Value);
}

Int64 GetInt64Prop(TObject* Instance, const TPropRef& Prop) { return ReadAs<Int64>(Instance, Prop.Resolve(Instance)); }

void SetInt64Prop(TObject* Instance, const TPropRef& Prop, Int64 Value) { SetOrdProp(Instance, Prop, Value); }

Extended GetFloatProp(TObject* Instance, const TPropRef& Prop) {
    PPropInfo info = Prop.Resolve(Instance);
    if (const auto* access = FindAccess<Currency>(info)) return access->Read(Instance, *info).ToDouble();
    return ReadAs<Double>(Instance, info);
}

void SetFloatProp(TObject* Instance, const TPropRef& Prop, Extended Value) {
    PPropInfo info = Prop.Resolve(Instance);
    if (const auto* access = FindAccess<Currency>(info))
        WriteThrough(*access, Instance, info, Currency::FromDouble(Value));
    else
        WriteAs<Double>(Instance, info, Value);
}

String GetStrProp(TObject* Instance, const TPropRef& Prop) { return ReadText<String>(Instance, Prop.Resolve(Instance)); }

void SetStrProp(TObject* Instance, const TPropRef& Prop, const String& Value) {
    WriteText(Instance, Prop.Resolve(Instance), Value);
}

WideString GetWideStrProp(TObject* Instance, const TPropRef& Prop) {
    return ReadText<WideString>(Instance, Prop.Resolve(Instance));
}

void SetWideStrProp(TObject* Instance, const TPropRef& Prop, const WideString& Value) {
    WriteText(Instance, Prop.Resolve(Instance), Value);
}

String GetEnumProp(TObject* Instance, const TPropRef& Prop) {
    PPropInfo info = Prop.Resolve(Instance);
    return GetEnumName(info->PropType, static_cast<Integer>(ReadAs<Int64>(Instance, info)));
}

void SetEnumProp(TObject* Instance, const TPropRef& Prop, std::string_view Value) {
    PPropInfo info = Prop.Resolve(Instance);
    Integer ordinal = GetEnumValue(info->PropType, Value);
    if (ordinal < 0) throw EPropertyConvertError(Format("Invalid property element: %s", {Value}));
    SetOrdProp(Instance, info, ordinal);
}

String GetSetProp(TObject* Instance, const TPropRef& Prop, bool Brackets) {
    PPropInfo info = Prop.Resolve(Instance);
    return SetToString(info->PropType, ReadAs<Int64>(Instance, info), Brackets);
}

void SetSetProp(TObject* Instance, const TPropRef& Prop, std::string_view Value) {
    PPropInfo info = Prop.Resolve(Instance);
    SetOrdProp(Instance, info, StringToSet(info->PropType, Value));
}

TObject* GetObjectProp(TObject* Instance, const TPropRef& Prop, TClass MinClass) {
    TObject* object = ReadAs<TObject*>(Instance, Prop.Resolve(Instance));
    if (MinClass != nullptr && object != nullptr && !object->InheritsFrom(MinClass)) return nullptr;
    return object;
}

void SetObjectProp(TObject* Instance, const TPropRef& Prop, TObject* Value) {
    PPropInfo info = Prop.Resolve(Instance);
    const auto& access = AccessOf<TObject*>(info);
    if (Value != nullptr && !Value->InheritsFrom(info->PropType->TypeData.ClassType))
        throw EPropertyConvertError(Format("Invalid property value: a %s is no %s",
                                           {Value->ClassName(), info->PropType->Name}));
    WriteThrough(access, Instance, info, Value);
}

TClass GetObjectPropClass(const TObject* Instance, const TPropRef& Prop) {
    PPropInfo info = Prop.Resolve(Instance);
    if (info->PropType->Kind != tkClass) InvalidPropertyType(info);
    return info->PropType->TypeData.ClassType;
}

InterfacePtr<IInterface> GetInterfaceProp(TObject* Instance, const TPropRef& Prop) {
    return ReadAs<InterfacePtr<IInterface>>(Instance, Prop.Resolve(Instance));
}

void SetInterfaceProp(TObject* Instance, const TPropRef& Prop, const InterfacePtr<IInterface>& Value) {
    WriteAs(Instance, Prop.Resolve(Instance), Value);
}

TMethod GetMethodProp(TObject* Instance, const TPropRef& Prop) { return ReadAs<TMethod>(Instance, Prop.Resolve(Instance)); }

void SetMethodProp(TObject* Instance, const TPropRef& Prop, const TMethod& Value) {
    PPropInfo info = Prop.Resolve(Instance);
    const auto& access = AccessOf<TMethod>(info);
    // A published method of another signature would be called with the wrong arguments.
    auto published = PublishedCodes().find(Value.Code);
    if (published != PublishedCodes().end() && *published->second->Signature != *info->PropType->TypeData.Signature)
        throw EPropertyConvertError(
            Format("Method %s does not fit event %s", {published->second->Name, info->PropType->Name}));
    WriteThrough(access, Instance, info, Value);
}

Variant GetVariantProp(TObject* Instance, const TPropRef& Prop) { return ReadAs<Variant>(Instance, Prop.Resolve(Instance)); }

void SetVariantProp(TObject* Instance, const TPropRef& Prop, const Variant& Value) {
    WriteAs(Instance, Prop.Resolve(Instance), Value);
}

// ---- Published methods

void* MethodAddress(TClass cls, std::string_view name) {
    for (TClass c = cls; c != nullptr; c = c->Parent()) {
        if (c->TypeData == nullptr) continue;
        for (const auto& method : c->TypeData->Methods)
            if (SameText(method->Name, name)) return method->Code;
    }
    return nullptr;
}

String MethodName(TClass cls, const void* code) {
    for (TClass c = cls; c != nullptr; c = c->Parent()) {
        if (c->TypeData == nullptr) continue;
        for (const auto& method : c->TypeData->Methods)
            if (method->Code == code) return method->Name;
    }
    return {};
}

}  // namespace platform
