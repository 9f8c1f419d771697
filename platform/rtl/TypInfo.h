// Run-time type information: one record per type, the published properties of classes with
// typed and generic accessors, and published methods that form files bind to event properties.
//
// Types. TypeInfo<T>() is the record of a C++ type that stands for one platform type (Integer,
// Boolean, Double, String, WideString, Currency, TObject descendants as T*, Memo, WideMemo ...).
// Platform types that share their C++ type with another have named records: TypeInfoTColor(),
// TypeInfoTFontCharset(), TypeInfoTDateTime(), TypeInfoTDate(), TypeInfoTTime(), TypeInfoExtended().
// A record's address is the type's identity. Enumerations, sets and event types are registered
// once with their names, at namespace scope in the namespace of the enumeration (for an event type,
// of one of its parameter types; platform when they are all the platform's):
//
//     enum class TSex : Byte { Male, Female };
//     LUMO_ENUM(TSex, Male, Female)
//     using TSexes = TSet<TSex>;
//     LUMO_SET(TSexes)
//     using TSexChangeEvent = TEvent<void(TObject* Sender, TSex Sex)>;
//     LUMO_EVENT(TSexChangeEvent)
//
// Properties. A class publishes its properties once, from its unit's initialization, one line per
// property in declaration order; the type record follows from the reader unless one is named:
//
//     Published<TChild>()
//         .Property("EmpNo", &TChild::GetEmpNo, &TChild::SetEmpNo)
//         .Property("FirstName", &TChild::GetFirstName, &TChild::SetFirstName)
//             .Attribute<FieldSizeAttribute>(15)
//         .Property("BirthDate", TypeInfoTDate(), &TChild::GetBirthDate, &TChild::SetBirthDate)
//         .Property("Count", &TChild::GetCount)                       // read-only
//         .Property("Kind", &TChild::GetKind, &TChild::SetKind).Default(TKind::kNone)
//         .Property("Left", &TChild::GetCoord, &TChild::SetCoord).Index(0)
//         .Method<&TChild::ChildClick>("ChildClick")
//         .ClassAttribute<ComponentPlatformsAttribute>(pidWin32 | pidWin64);
//
// Readers are const member functions taking nothing (or the index), writers member functions taking
// the value (or the index and the value); a data member may serve as either. A property published
// again by a descendant replaces the inherited one at its place in the list.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/Interfaces.h"
#include "lumo/platform/rtl/Sets.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/Variants.h"

namespace platform {

class TCustomAttribute;

// ---- Type records -----------------------------------------------------------------------------

enum class TTypeKind : Byte {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkWChar,
    tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString,
    tkClassRef, tkPointer, tkProcedure, tkMRecord
};
using enum TTypeKind;
using TTypeKinds = TSet<TTypeKind>;
inline constexpr TTypeKinds tkAny = TTypeKinds::FromMask((TTypeKinds::Mask{1} << 23) - 1);
inline constexpr TTypeKinds tkMethods{tkMethod};
inline constexpr TTypeKinds tkProperties = tkAny - tkMethods - TTypeKinds{tkUnknown};

// Storage of an ordinal type.
enum class TOrdType : Byte { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
using enum TOrdType;
// Width of a floating-point type (not brought into the namespace: the field types reuse the names).
enum class TFloatType : Byte { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeInfo;
using PTypeInfo = const TTypeInfo*;

// What a type record tells beyond its kind; each member is meaningful for the kinds noted.
struct TTypeData {
    TOrdType OrdType = otSLong;           // tkInteger, tkChar, tkWChar, tkEnumeration, tkSet
    Int64 MinValue = 0;                   // tkInteger, tkChar, tkWChar, tkEnumeration, tkInt64
    Int64 MaxValue = 0;
    PTypeInfo BaseType = nullptr;         // tkEnumeration: the enumeration itself
    std::vector<String> NameList;         // tkEnumeration: the names of MinValue..MaxValue
    PTypeInfo CompType = nullptr;         // tkSet: the element type
    TFloatType FloatType = TFloatType::ftDouble;  // tkFloat
    TClass ClassType = nullptr;           // tkClass
    TGUID Guid;                           // tkInterface
    PTypeInfo IntfParent = nullptr;       // tkInterface
    const std::type_info* Signature = nullptr;  // tkMethod: the function type R(Args...)
};

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    String Name;
    TTypeData TypeData;
};

inline const TTypeData* GetTypeData(PTypeInfo info) { return &info->TypeData; }

// The record of a C++ type; specialised below for the platform's types, enumerations, sets,
// classes and interfaces.
template <class T>
struct TTypeInfoOf;

template <class T>
PTypeInfo TypeInfo() {
    return TTypeInfoOf<T>::Get();
}

// The records of platform types that share their C++ type with another.
PTypeInfo TypeInfoTColor();        // Integer
PTypeInfo TypeInfoTFontCharset();  // Byte
PTypeInfo TypeInfoTDateTime();     // Double
PTypeInfo TypeInfoTDate();         // Double
PTypeInfo TypeInfoTTime();         // Double
PTypeInfo TypeInfoExtended();      // Double

// Text properties that the data-aware side shows as memos: a string kind of their own.
class Memo : public String {
public:
    Memo() = default;
    Memo(String text) : String(std::move(text)) {}
    Memo(const char* text) : String(text) {}
};
class WideMemo : public WideString {
public:
    WideMemo() = default;
    WideMemo(WideString text) : WideString(std::move(text)) {}
    WideMemo(const char16_t* text) : WideString(text) {}
};

#define LUMO_BUILTIN_TYPE_INFO(Type)      \
    template <>                           \
    struct TTypeInfoOf<Type> {            \
        static PTypeInfo Get();           \
    }
LUMO_BUILTIN_TYPE_INFO(Integer);
LUMO_BUILTIN_TYPE_INFO(Cardinal);
LUMO_BUILTIN_TYPE_INFO(ShortInt);
LUMO_BUILTIN_TYPE_INFO(SmallInt);
LUMO_BUILTIN_TYPE_INFO(Byte);
LUMO_BUILTIN_TYPE_INFO(Word);
LUMO_BUILTIN_TYPE_INFO(Int64);
LUMO_BUILTIN_TYPE_INFO(Boolean);
LUMO_BUILTIN_TYPE_INFO(AnsiChar);
LUMO_BUILTIN_TYPE_INFO(WideChar);
LUMO_BUILTIN_TYPE_INFO(Single);
LUMO_BUILTIN_TYPE_INFO(Double);
LUMO_BUILTIN_TYPE_INFO(Currency);
LUMO_BUILTIN_TYPE_INFO(String);
LUMO_BUILTIN_TYPE_INFO(AnsiString);
LUMO_BUILTIN_TYPE_INFO(WideString);
LUMO_BUILTIN_TYPE_INFO(Memo);
LUMO_BUILTIN_TYPE_INFO(WideMemo);
LUMO_BUILTIN_TYPE_INFO(Variant);
LUMO_BUILTIN_TYPE_INFO(InterfacePtr<IInterface>);
LUMO_BUILTIN_TYPE_INFO(InterfacePtr<IDispatch>);
#undef LUMO_BUILTIN_TYPE_INFO

// The tkClass record of a class, one per class.
PTypeInfo ClassTypeInfo(TClass cls);

template <class T>
    requires std::is_base_of_v<TObject, T>
struct TTypeInfoOf<T*> {
    static PTypeInfo Get() { return ClassTypeInfo(T::ClassInfo()); }
};

// Enumerations, sets and event types find their records through LumoTypeInfo(TTypeTag<T>), which
// LUMO_ENUM, LUMO_SET and LUMO_EVENT define next to the type (for an event type, in the namespace
// of one of its parameter types).
template <class T>
struct TTypeTag {};

template <class T>
    requires std::is_enum_v<T>
struct TTypeInfoOf<T> {
    static PTypeInfo Get() { return LumoTypeInfo(TTypeTag<T>{}); }
};

template <class E>
struct TTypeInfoOf<TSet<E>> {
    static PTypeInfo Get() { return LumoTypeInfo(TTypeTag<TSet<E>>{}); }
};

// The function type of an event type.
template <class E>
struct TEventSignature;
template <class Signature>
struct TEventSignature<TEvent<Signature>> {
    using Function = Signature;
};

template <class Signature>
struct TTypeInfoOf<TEvent<Signature>> {
    static PTypeInfo Get() { return LumoTypeInfo(TTypeTag<TEvent<Signature>>{}); }
};

// Builds the record (at address self) of an enumeration whose values are 0, 1, ... with the names
// given as one comma-separated text; raises EPropertyError when a name is no identifier.
TTypeInfo MakeEnumTypeInfo(std::string_view name, std::string_view commaSeparatedNames, PTypeInfo self);
// Builds the record of a set; the elements must lie in 0..63.
TTypeInfo MakeSetTypeInfo(std::string_view name, PTypeInfo elementType);
TTypeInfo MakeMethodTypeInfo(std::string_view name, const std::type_info& signature);

#define LUMO_ENUM(Type, ...)                                                                        \
    [[maybe_unused]] inline ::platform::PTypeInfo LumoTypeInfo(::platform::TTypeTag<Type>) {        \
        static const ::platform::TTypeInfo info =                                                   \
            ::platform::MakeEnumTypeInfo(#Type, #__VA_ARGS__, &info);                               \
        return &info;                                                                               \
    }

#define LUMO_SET(Type)                                                                               \
    [[maybe_unused]] inline ::platform::PTypeInfo LumoTypeInfo(::platform::TTypeTag<Type>) {         \
        static const ::platform::TTypeInfo info =                                                    \
            ::platform::MakeSetTypeInfo(#Type, ::platform::TypeInfo<Type::Element>());               \
        return &info;                                                                                \
    }

#define LUMO_EVENT(Type)                                                                             \
    [[maybe_unused]] inline ::platform::PTypeInfo LumoTypeInfo(::platform::TTypeTag<Type>) {         \
        static const ::platform::TTypeInfo info =                                                    \
            ::platform::MakeMethodTypeInfo(#Type, typeid(::platform::TEventSignature<Type>::Function)); \
        return &info;                                                                                \
    }

// An event type of the same signature as one that LUMO_EVENT registers is the same C++ type, yet a
// type of its own to the platform. It gets a named record, TypeInfo followed by the type's name,
// which its properties name as the properties of TColor do:
//
//     using TShadeEvent = TEvent<void(TObject* Sender, TShade Shade)>;
//     LUMO_EVENT(TShadeEvent)
//     using TTintEvent = TEvent<void(TObject* Sender, TShade Shade)>;
//     LUMO_NAMED_EVENT(TTintEvent)    // TypeInfoTTintEvent()
//     ...
//         .Property("OnTint", TypeInfoTTintEvent(), &TPen::OnTint, &TPen::OnTint)
#define LUMO_NAMED_EVENT(Type)                                                                        \
    [[maybe_unused]] inline ::platform::PTypeInfo TypeInfo##Type() {                                  \
        static const ::platform::TTypeInfo info =                                                     \
            ::platform::MakeMethodTypeInfo(#Type, typeid(::platform::TEventSignature<Type>::Function)); \
        return &info;                                                                                 \
    }

LUMO_EVENT(TNotifyEvent)

// The name of an enumeration value (an integer type gives the number as text); empty text for a
// value outside the type.
String GetEnumName(PTypeInfo TypeInfo, Integer Value);
// The value of a name, compared without case; -1 when the type has no such name.
Integer GetEnumValue(PTypeInfo TypeInfo, std::string_view Name);
// The member names of a set value, separated by commas, optionally in brackets. Members without a
// name are left out.
String SetToString(PTypeInfo SetType, Int64 Value, bool Brackets = false);
// The set value of member names separated by commas or spaces, brackets allowed; a name that is
// no member raises EPropertyConvertError.
Int64 StringToSet(PTypeInfo SetType, std::string_view Value);

// ---- Published properties ---------------------------------------------------------------------

struct TPropInfo;

namespace detail {

// Reading and writing one property through one common value type (the property's channel):
// Int64 for ordinal types and sets, Double or Currency for floats, the three string types, objects,
// method pointers, interfaces and variants.
template <class V>
struct TPropAccess {
    std::function<V(TObject*, const TPropInfo&)> Read;
    std::function<void(TObject*, const TPropInfo&, const V&)> Write;  // empty when read-only
};

using TPropAccessor =
    std::variant<TPropAccess<Int64>, TPropAccess<Double>, TPropAccess<Currency>, TPropAccess<String>,
                 TPropAccess<AnsiString>, TPropAccess<WideString>, TPropAccess<TObject*>, TPropAccess<TMethod>,
                 TPropAccess<InterfacePtr<IInterface>>, TPropAccess<Variant>>;

}  // namespace detail

// The platform's markers for "no default" and "no index".
inline constexpr Integer NoDefault = std::numeric_limits<Integer>::min();
inline constexpr Integer NoIndex = std::numeric_limits<Integer>::min();

struct TPropInfo {
    PTypeInfo PropType = nullptr;
    String Name;
    TClass Owner = nullptr;     // the class that publishes it
    Integer Index = NoIndex;    // handed to indexed readers and writers
    Integer Default = NoDefault;  // for ordinal properties
    bool StoredValue = true;
    std::function<bool(TObject*)> StoredProc;  // when set, decides instead of StoredValue
    std::vector<TCustomAttribute*> Attributes;  // created at registration, never freed
    detail::TPropAccessor Access;

    bool IsWritable() const;
};
using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

// A published method: its name and the code that an event bound to it calls (as TEvent::Bind
// makes it for the publishing class).
struct TMethodInfo {
    String Name;
    TClass Owner = nullptr;
    void* Code = nullptr;
    const std::type_info* Signature = nullptr;  // the function type R(Args...)
};

// What the reflection layer keeps per class (TClassInfo::TypeData).
struct TClassTypeData {
    TTypeInfo Info;  // the class's tkClass record
    std::vector<std::unique_ptr<TPropInfo>> Properties;  // published by this class, in order
    std::vector<std::unique_ptr<TMethodInfo>> Methods;   // published by this class
    std::vector<TCustomAttribute*> Attributes;  // declared on this class; created at registration, never freed
};

// A mark of the classes given type data so far.
Int64 ClassTypeDataMark();
// The classes given type data since Mark, in that order.
std::vector<TClass> ClassesTypedSince(Int64 Mark);
// Frees the type data of Classes, whose records went with a library that was unloaded, with its
// attributes, and forgets their published methods; the records themselves are not touched. The
// package host calls it for the classes of a package it unloaded.
void ForgetClassTypeData(const std::vector<TClass>& Classes);

// The published properties of a class, base classes first, in declaration order; kinds filters
// them by type kind.
TPropList GetPropList(TClass cls, TTypeKinds kinds = tkAny);
TPropList GetPropList(const TObject* instance, TTypeKinds kinds = tkAny);
// The published property of that name (without case), the class's own before inherited ones; null
// when there is none.
PPropInfo GetPropInfo(TClass cls, std::string_view name);
PPropInfo GetPropInfo(const TObject* instance, std::string_view name);
PPropInfo GetPropInfo(PTypeInfo classType, std::string_view name);
bool IsPublishedProp(TClass cls, std::string_view name);
bool IsPublishedProp(const TObject* instance, std::string_view name);

// Names a property of an instance: by its record, or by its name (a name the instance's class does
// not publish raises EPropertyError "Unknown property: '%s'").
class TPropRef {
public:
    TPropRef(PPropInfo info) : FInfo(info) {}
    TPropRef(const char* name) : FName(name) {}
    TPropRef(std::string_view name) : FName(name) {}
    TPropRef(const String& name) : FName(name) {}

    // The property's record; also raises when instance is null or not of the property's class.
    PPropInfo Resolve(const TObject* instance) const;

private:
    PPropInfo FInfo = nullptr;
    std::string_view FName;
};

// Both raise the missing-property error.
bool PropIsType(const TObject* Instance, const TPropRef& Prop, TTypeKind TypeKind);
TTypeKind PropType(const TObject* Instance, const TPropRef& Prop);
bool IsStoredProp(TObject* Instance, const TPropRef& Prop);

// Typed accessors. A property of another kind raises EPropertyError "Invalid property type: %s",
// writing one without a writer EPropertyError. Nothing is stored when a value does not fit.
// Ordinal properties, sets as bit masks; classes read as the object's address. Values outside
// the type's range raise ERangeError.
Int64 GetOrdProp(TObject* Instance, const TPropRef& Prop);
void SetOrdProp(TObject* Instance, const TPropRef& Prop, Int64 Value);
Int64 GetInt64Prop(TObject* Instance, const TPropRef& Prop);
void SetInt64Prop(TObject* Instance, const TPropRef& Prop, Int64 Value);
// Floating-point properties, Currency included.
Extended GetFloatProp(TObject* Instance, const TPropRef& Prop);
void SetFloatProp(TObject* Instance, const TPropRef& Prop, Extended Value);
// Any of the three string kinds, converted.
String GetStrProp(TObject* Instance, const TPropRef& Prop);
void SetStrProp(TObject* Instance, const TPropRef& Prop, const String& Value);
WideString GetWideStrProp(TObject* Instance, const TPropRef& Prop);
void SetWideStrProp(TObject* Instance, const TPropRef& Prop, const WideString& Value);
// Enumerations by name; an unknown name raises EPropertyConvertError.
String GetEnumProp(TObject* Instance, const TPropRef& Prop);
void SetEnumProp(TObject* Instance, const TPropRef& Prop, std::string_view Value);
// Sets by member names.
String GetSetProp(TObject* Instance, const TPropRef& Prop, bool Brackets = false);
void SetSetProp(TObject* Instance, const TPropRef& Prop, std::string_view Value);
// Object properties. The reader gives null when MinClass is set and the object is not of it; the
// writer refuses an object that is not of the property's class (EPropertyConvertError).
TObject* GetObjectProp(TObject* Instance, const TPropRef& Prop, TClass MinClass = nullptr);
void SetObjectProp(TObject* Instance, const TPropRef& Prop, TObject* Value);
// The declared class of an object property.
TClass GetObjectPropClass(const TObject* Instance, const TPropRef& Prop);
// Interface properties; the writer asks Value for the property's interface (EInvalidCast when it
// has none).
InterfacePtr<IInterface> GetInterfaceProp(TObject* Instance, const TPropRef& Prop);
void SetInterfaceProp(TObject* Instance, const TPropRef& Prop, const InterfacePtr<IInterface>& Value);
// Event properties.
TMethod GetMethodProp(TObject* Instance, const TPropRef& Prop);
void SetMethodProp(TObject* Instance, const TPropRef& Prop, const TMethod& Value);
// Variant properties.
Variant GetVariantProp(TObject* Instance, const TPropRef& Prop);
void SetVariantProp(TObject* Instance, const TPropRef& Prop, const Variant& Value);

// An object reference as a variant: a type of its own, so that no number is ever taken for an
// object. It converts to nothing else; two compare equal when they hold the same object.
TVarType VarObject();
Variant VarFromObject(TObject* Object);
bool VarIsObject(const Variant& V);
// The object of an object variant; null for any other variant.
TObject* VarToObject(const Variant& V);

// The generic reader: integers and characters as their own variant types, enumerations by name
// and sets by member names when PreferStrings (else as numbers, Boolean as a Boolean), Currency
// exactly, TDateTime, TDate and TTime as dates, strings in their kind, classes as object variants
// (VarFromObject), interfaces as interface variants. Method pointers and the other kinds raise
// EPropertyConvertError.
Variant GetPropValue(TObject* Instance, const TPropRef& Prop, bool PreferStrings = true);
// The generic writer: the value converted to the property's type by the variant rules, enumeration
// and set names accepted; a Null stores the type's empty value while NullStrictConvert is off and
// raises while it is on. An object property takes an object variant of the property's class, or a
// cleared value or zero for nil.
void SetPropValue(TObject* Instance, const TPropRef& Prop, const Variant& Value);

// ---- Published methods ------------------------------------------------------------------------

// The code of the published method of that name (without case) of cls or an ancestor, for a
// method pointer whose data is an object of cls; null when there is none.
void* MethodAddress(TClass cls, std::string_view name);
// The name of the published method of cls or an ancestor whose code this is; empty text when none.
String MethodName(TClass cls, const void* code);

namespace detail {

// ---- Registration machinery -------------------------------------------------------------------

template <class V>
struct TPropChannel;

template <class V>
    requires(std::is_integral_v<V> || std::is_enum_v<V>)
struct TPropChannel<V> {
    using Type = Int64;
    static Int64 To(V value) { return static_cast<Int64>(value); }
    static V From(Int64 value) { return static_cast<V>(value); }
};
template <class E>
struct TPropChannel<TSet<E>> {
    using Type = Int64;
    static Int64 To(TSet<E> value) { return static_cast<Int64>(value.ToMask()); }
    static TSet<E> From(Int64 value) { return TSet<E>::FromMask(static_cast<typename TSet<E>::Mask>(value)); }
};
template <>
struct TPropChannel<Single> {
    using Type = Double;
    static Double To(Single value) { return value; }
    static Single From(Double value);  // EOverflow beyond Single's range
};
template <class V>
struct TPropIdentity {
    using Type = V;
    static const V& To(const V& value) { return value; }
    static const V& From(const V& value) { return value; }
};
template <>
struct TPropChannel<Double> : TPropIdentity<Double> {};
template <>
struct TPropChannel<Currency> : TPropIdentity<Currency> {};
template <>
struct TPropChannel<String> : TPropIdentity<String> {};
template <>
struct TPropChannel<AnsiString> : TPropIdentity<AnsiString> {};
template <>
struct TPropChannel<WideString> : TPropIdentity<WideString> {};
template <>
struct TPropChannel<Variant> : TPropIdentity<Variant> {};
template <class Signature>
struct TPropChannel<TEvent<Signature>> {
    using Type = TMethod;
    static TMethod To(const TEvent<Signature>& value) { return value.ToMethod(); }
    static TEvent<Signature> From(const TMethod& value) { return TEvent<Signature>::FromMethod(value); }
};
template <>
struct TPropChannel<Memo> {
    using Type = String;
    static const String& To(const Memo& value) { return value; }
    static Memo From(const String& value) { return value; }
};
template <>
struct TPropChannel<WideMemo> {
    using Type = WideString;
    static const WideString& To(const WideMemo& value) { return value; }
    static WideMemo From(const WideString& value) { return value; }
};
template <class T>
    requires std::is_base_of_v<TObject, T>
struct TPropChannel<T*> {
    using Type = TObject*;
    static TObject* To(T* value) { return value; }
    // The accessors have checked the class already.
    static T* From(TObject* value) { return static_cast<T*>(value); }
};
[[noreturn]] void RaiseInterfaceNotSupported();
template <class I>
struct TPropChannel<InterfacePtr<I>> {
    using Type = InterfacePtr<IInterface>;
    static InterfacePtr<IInterface> To(const InterfacePtr<I>& value) { return InterfacePtr<IInterface>(value.Get()); }
    static InterfacePtr<I> From(const InterfacePtr<IInterface>& value) {
        if constexpr (std::is_same_v<I, IInterface>) {
            return value;
        } else {
            InterfacePtr<I> result = Supports<I>(value.Get());
            if (value && !result) RaiseInterfaceNotSupported();
            return result;
        }
    }
};

// What a member pointer reads or writes, whether it takes the property's index.
template <class M>
struct TAccessorTraits;
template <class B, class R>
struct TAccessorTraits<R (B::*)() const> {
    using Value = std::remove_cvref_t<R>;
    static constexpr bool IsReader = true;
    static Value Read(const B* obj, R (B::*m)() const, const TPropInfo&) { return (obj->*m)(); }
};
template <class B, class R>
struct TAccessorTraits<R (B::*)(Integer) const> {
    using Value = std::remove_cvref_t<R>;
    static constexpr bool IsReader = true;
    static Value Read(const B* obj, R (B::*m)(Integer) const, const TPropInfo& info) { return (obj->*m)(info.Index); }
};
template <class B, class A>
struct TAccessorTraits<void (B::*)(A)> {
    using Value = std::remove_cvref_t<A>;
    static constexpr bool IsReader = false;
    static void Write(B* obj, void (B::*m)(A), const TPropInfo&, Value value) { (obj->*m)(std::move(value)); }
};
template <class B, class A>
struct TAccessorTraits<void (B::*)(Integer, A)> {
    using Value = std::remove_cvref_t<A>;
    static constexpr bool IsReader = false;
    static void Write(B* obj, void (B::*m)(Integer, A), const TPropInfo& info, Value value) {
        (obj->*m)(info.Index, std::move(value));
    }
};
template <class B, class V>
    requires(!std::is_function_v<V>)
struct TAccessorTraits<V B::*> {
    using Value = V;
    static constexpr bool IsReader = true;
    static V Read(const B* obj, V B::*m, const TPropInfo&) { return obj->*m; }
    static void Write(B* obj, V B::*m, const TPropInfo&, V value) { obj->*m = std::move(value); }
};

template <class M>
concept PropertyReader = requires { TAccessorTraits<M>::IsReader; } && TAccessorTraits<M>::IsReader;
template <class M>
concept PropertyWriter = requires { typename TAccessorTraits<M>::Value; } && requires(M m) {
    TAccessorTraits<M>::Write(nullptr, m, std::declval<const TPropInfo&>(),
                              std::declval<typename TAccessorTraits<M>::Value>());
};

template <class C, class Reader, class Writer>
TPropAccessor MakeAccessor(Reader reader, Writer writer) {
    using V = typename TAccessorTraits<Reader>::Value;
    using Channel = TPropChannel<V>;
    TPropAccess<typename Channel::Type> access;
    access.Read = [reader](TObject* obj, const TPropInfo& info) -> typename Channel::Type {
        return Channel::To(TAccessorTraits<Reader>::Read(static_cast<const C*>(obj), reader, info));
    };
    if constexpr (!std::is_null_pointer_v<Writer>) {
        static_assert(std::is_same_v<V, typename TAccessorTraits<Writer>::Value>,
                      "the writer must take the type that the reader gives");
        access.Write = [writer](TObject* obj, const TPropInfo& info, const typename Channel::Type& value) {
            TAccessorTraits<Writer>::Write(static_cast<C*>(obj), writer, info, Channel::From(value));
        };
    }
    return access;
}

// Adds a property to cls: raises EPropertyError when cls publishes that name already or when type
// does not match the C++ type that the accessors use (natural).
TPropInfo& AddProperty(TClass cls, std::string_view name, PTypeInfo type, PTypeInfo natural,
                       TPropAccessor access);
void AddClassAttribute(TClass cls, TCustomAttribute* attribute);
// Raises EPropertyError when cls publishes a method of that name already.
void AddMethod(TClass cls, std::string_view name, void* code, const std::type_info& signature);

// The code that TEvent::Bind makes for a method of class C.
template <class M>
struct TMethodCode;
template <class B, class R, class... Args>
struct TMethodCode<R (B::*)(Args...)> {
    using Signature = R(Args...);
    template <auto Method, class C>
    static void* Of() {
        return TEvent<Signature>::template Bind<Method>(static_cast<C*>(nullptr)).ToMethod().Code;
    }
};

}  // namespace detail

// The registration builder of a class's published properties and methods (see the top of this
// header). Each modifier applies to the property added last.
template <class C>
class TPublished {
public:
    template <detail::PropertyReader Reader, class Writer = std::nullptr_t>
    TPublished& Property(std::string_view name, Reader reader, Writer writer = nullptr) {
        using V = typename detail::TAccessorTraits<Reader>::Value;
        return Property(name, TypeInfo<V>(), reader, writer);
    }
    template <detail::PropertyReader Reader, class Writer = std::nullptr_t>
    TPublished& Property(std::string_view name, PTypeInfo type, Reader reader, Writer writer = nullptr) {
        static_assert(std::is_null_pointer_v<Writer> || detail::PropertyWriter<Writer>,
                      "a writer is a member function taking the value, or a data member");
        using V = typename detail::TAccessorTraits<Reader>::Value;
        FLast = &detail::AddProperty(C::ClassInfo(), name, type, TypeInfo<V>(),
                                     detail::MakeAccessor<C>(reader, writer));
        return *this;
    }

    // The default of an ordinal or set property, which form files leave out.
    template <class V>
    TPublished& Default(V value) {
        FLast->Default = static_cast<Integer>(detail::TPropChannel<V>::To(value));
        return *this;
    }
    TPublished& NoDefault() {
        FLast->Default = ::platform::NoDefault;
        return *this;
    }
    TPublished& Stored(bool stored) {
        FLast->StoredValue = stored;
        return *this;
    }
    template <class B>
    TPublished& Stored(bool (B::*isStored)() const) {
        FLast->StoredProc = [isStored](TObject* obj) { return (static_cast<const C*>(obj)->*isStored)(); };
        return *this;
    }
    TPublished& Index(Integer index) {
        FLast->Index = index;
        return *this;
    }
    // An attribute object made at once with New<A>(args...).
    template <class A, class... Args>
    TPublished& Attribute(Args&&... args) {
        FLast->Attributes.push_back(New<A>(std::forward<Args>(args)...));
        return *this;
    }

    // An attribute of the class itself, made at once with New<A>(args...). Descendants do not
    // inherit it.
    template <class A, class... Args>
    TPublished& ClassAttribute(Args&&... args) {
        detail::AddClassAttribute(C::ClassInfo(), New<A>(std::forward<Args>(args)...));
        return *this;
    }

    // A published method, by which form files bind event handlers to event properties.
    template <auto Handler>
    TPublished& Method(std::string_view name) {
        using Code = detail::TMethodCode<decltype(Handler)>;
        detail::AddMethod(C::ClassInfo(), name, Code::template Of<Handler, C>(), typeid(typename Code::Signature));
        return *this;
    }

private:
    TPropInfo* FLast = nullptr;
};

template <class C>
TPublished<C> Published() {
    return {};
}

}  // namespace platform
