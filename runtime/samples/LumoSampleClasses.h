// The pattern that every sample business class follows: a plain persistent class whose published
// properties read and write its private fields, and around it a typed array and list, an array and
// a list provider that name it as their item class, typed instance events, and an array, a list and
// a table dataset that create those providers. A sample unit writes its classes as lists of
// properties and names each class once:
//
//     #define LUMO_COUNTRY_PROPERTIES(Property) Property(WideString, Name, 24) Property(Double, Area)
//     LUMO_SAMPLE_CLASS(Country, LUMO_COUNTRY_PROPERTIES)
//     LUMO_SAMPLE_LIST(Country)
//     LUMO_SAMPLE_DATASETS(Country)
//
// An entry is Property(Type, Name) or Property(Type, Name, FieldSize); Type is one of the names in
// sample_types. Items made by a provider on insert are only allocated (see LumoList.h): every field
// starts at its C++ default.
#pragma once

#include "lumo/platform/rtl/Components.h"
#include "lumo/runtime/list/LumoList.h"

namespace lumo {

// The types a property list names. TDate stands for the platform's TDate, whose C++ type is a Double
// but whose type record is its own.
namespace sample_types {
using platform::Boolean;
using platform::Currency;
using platform::Double;
using platform::Integer;
using platform::String;
using platform::WideString;
struct TDate;
}  // namespace sample_types

// The C++ type and the type record of a property list's type.
template <class T>
struct TSampleType {
    using Value = T;
    static platform::PTypeInfo Info() { return platform::TypeInfo<T>(); }
};
template <>
struct TSampleType<sample_types::TDate> {
    using Value = platform::TDate;
    static platform::PTypeInfo Info() { return platform::TypeInfoTDate(); }
};

#define LUMO_SAMPLE_VALUE(Type) ::lumo::TSampleType<::lumo::sample_types::Type>::Value

#define LUMO_SAMPLE_FIELD(Type, Name, ...)                                           \
public:                                                                              \
    LUMO_SAMPLE_VALUE(Type) Get##Name() const { return F##Name; }                    \
    void Set##Name(const LUMO_SAMPLE_VALUE(Type)& Value) { F##Name = Value; }        \
                                                                                     \
private:                                                                             \
    LUMO_SAMPLE_VALUE(Type) F##Name{};

#define LUMO_SAMPLE_PUBLISH(Type, Name, ...)                                                                \
    .Property(#Name, ::lumo::TSampleType<::lumo::sample_types::Type>::Info(), &TSelf::F##Name, &TSelf::F##Name) \
        __VA_OPT__(.Attribute<::lumo::FieldSizeAttribute>(__VA_ARGS__))

// Inside the body of business class Self: the fields of the property list List with their getters
// and setters, and PublishProperties, which publishes them in that order (each property reads and
// writes its field) and hands back the builder for properties of the class's own.
#define LUMO_SAMPLE_PROPERTIES(Self, List)                 \
    List(LUMO_SAMPLE_FIELD)                                \
                                                           \
public:                                                    \
    static ::platform::TPublished<Self> PublishProperties() { \
        using TSelf = Self;                                \
        ::platform::TPublished<Self> published;            \
        published List(LUMO_SAMPLE_PUBLISH);               \
        return published;                                  \
    }                                                      \
                                                           \
private:

// A business class with nothing beyond its properties.
#define LUMO_SAMPLE_CLASS(Name, List)                  \
    class T##Name : public ::platform::TPersistent {   \
        LUMO_CLASS(T##Name, ::platform::TPersistent)   \
        LUMO_SAMPLE_PROPERTIES(T##Name, List)          \
    };

// The typed Items of a business list over the inherited object list; an index outside the list is
// the list's own index error, an item of another class an invalid cast.
template <class T>
class TSampleListOf : public platform::TObjectList {
public:
    T* GetItem(platform::Integer Index) const { return platform::As<T>(GetItems(Index)); }
    void SetItem(platform::Integer Index, T* Value) { SetItems(Index, Value); }
};

// A business list with nothing beyond its typed Items.
#define LUMO_SAMPLE_LIST(Name)                                     \
    class T##Name##List : public ::lumo::TSampleListOf<T##Name> {  \
        LUMO_CLASS(T##Name##List, ::platform::TObjectList)          \
    };

// A provider of class Base whose default item class is T.
template <class Base, class T>
class TSampleProviderOf : public Base {
protected:
    platform::TClass GetItemClass() const override { return T::ClassInfo(); }
};

// A typed dataset of class Base that creates a provider of class P and shows it as one.
template <class Base, class P>
class TSampleDataSetOf : public Base {
protected:
    P* CreateDataProvider() override { return platform::New<P>(nullptr); }

public:
    P* GetDataProvider() const { return static_cast<P*>(Base::GetDataProvider()); }
};

// A sample array or list dataset, whose OnInitInstance hands out the instance as T. The handler is
// kept under that type, so it is never called through another signature; without one, a handler
// set through the base class answers.
template <class Base, class P, class T>
class TSampleInstanceDataSetOf : public TSampleDataSetOf<Base, P> {
public:
    using TInitInstanceEvent = TInitTypedInstanceEvent<T>;

    const TInitInstanceEvent& GetOnInitInstance() const { return FOnInitSampleInstance; }
    void SetOnInitInstance(const TInitInstanceEvent& Value) { FOnInitSampleInstance = Value; }

protected:
    void DoOnInitInstance(TDataInstance& DataInstance, platform::TClass& ItemClass) override {
        if (!FOnInitSampleInstance.Assigned()) {
            Base::DoOnInitInstance(DataInstance, ItemClass);
            return;
        }
        T instance = nullptr;
        FOnInitSampleInstance(this, instance, ItemClass);
        DataInstance = TDataInstance(instance);
    }

private:
    TInitInstanceEvent FOnInitSampleInstance;
};

// The classes that surround business class T, named by LUMO_SAMPLE_DATASETS.
template <class T>
struct TSampleSet;

// The array and array-pointer types, the two providers, the two instance events and the three
// datasets of business class TName, whose list TNameList is declared already.
#define LUMO_SAMPLE_DATASETS(Name)                                                                           \
    using T##Name##Array = ::lumo::TObjectArrayOf<T##Name>;                                                  \
    using P##Name##Array = T##Name##Array*;                                                                  \
    class TLumo##Name##ArrayProvider : public ::lumo::TSampleProviderOf<::lumo::TLumoArrayProvider, T##Name> { \
        LUMO_CLASS(TLumo##Name##ArrayProvider, ::lumo::TLumoArrayProvider)                                   \
    };                                                                                                       \
    class TLumo##Name##ListProvider : public ::lumo::TSampleProviderOf<::lumo::TLumoListProvider, T##Name> {   \
        LUMO_CLASS(TLumo##Name##ListProvider, ::lumo::TLumoListProvider)                                     \
    };                                                                                                       \
    using TInit##Name##ArrayInstanceEvent = ::lumo::TInitTypedInstanceEvent<P##Name##Array>;                 \
    using TInit##Name##ListInstanceEvent = ::lumo::TInitTypedInstanceEvent<T##Name##List*>;                  \
    LUMO_EVENT(TInit##Name##ArrayInstanceEvent)                                                              \
    LUMO_EVENT(TInit##Name##ListInstanceEvent)                                                               \
    class TLumo##Name##Array : public ::lumo::TSampleInstanceDataSetOf<::lumo::TLumoArray,                   \
                                                                       TLumo##Name##ArrayProvider, P##Name##Array> { \
        LUMO_CLASS(TLumo##Name##Array, ::lumo::TLumoArray)                                                   \
    };                                                                                                       \
    class TLumo##Name##List : public ::lumo::TSampleInstanceDataSetOf<::lumo::TLumoList,                     \
                                                                      TLumo##Name##ListProvider, T##Name##List*> { \
        LUMO_CLASS(TLumo##Name##List, ::lumo::TLumoList)                                                     \
    };                                                                                                       \
    class TLumo##Name##Table : public ::lumo::TSampleDataSetOf<::lumo::TLumoTable, TLumo##Name##ListProvider> { \
        LUMO_CLASS(TLumo##Name##Table, ::lumo::TLumoTable)                                                   \
    };                                                                                                       \
    template <>                                                                                              \
    struct TSampleSet<T##Name> {                                                                             \
        using List = T##Name##List;                                                                          \
        using ArrayProvider = TLumo##Name##ArrayProvider;                                                    \
        using ListProvider = TLumo##Name##ListProvider;                                                      \
        using ArrayDataSet = TLumo##Name##Array;                                                             \
        using ListDataSet = TLumo##Name##List;                                                               \
        using TableDataSet = TLumo##Name##Table;                                                             \
    };

// The component-platforms attribute (32-bit and 64-bit Windows) on each class C.
template <class... C>
void MarkComponentPlatforms() {
    (platform::Published<C>().template ClassAttribute<platform::ComponentPlatformsAttribute>(platform::pidWin32 |
                                                                                            platform::pidWin64),
     ...);
}

// Publishes T's properties (handing back the builder, for properties of the class's own), the typed
// DataProvider and OnInitInstance of its datasets in the places of the inherited ones, and registers
// its components for form files. The providers and the table carry the component-platforms
// attribute.
template <class T>
platform::TPublished<T> PublishSampleSet() {
    using S = TSampleSet<T>;
    using A = typename S::ArrayDataSet;
    using L = typename S::ListDataSet;
    using D = typename S::TableDataSet;
    platform::Published<A>()
        .Property("DataProvider", &A::GetDataProvider)
        .Property("OnInitInstance", &A::GetOnInitInstance, &A::SetOnInitInstance);
    platform::Published<L>()
        .Property("DataProvider", &L::GetDataProvider)
        .Property("OnInitInstance", &L::GetOnInitInstance, &L::SetOnInitInstance);
    platform::Published<D>().Property("DataProvider", &D::GetDataProvider);
    MarkComponentPlatforms<typename S::ArrayProvider, typename S::ListProvider, D>();
    platform::RegisterClasses({A::ClassInfo(), L::ClassInfo(), D::ClassInfo(), S::ArrayProvider::ClassInfo(),
                               S::ListProvider::ClassInfo()});
    return T::PublishProperties();
}

// Puts the five components of T on the palette page "LumoDemo": the list, array and table datasets,
// the list and the array provider.
template <class T>
void RegisterSampleSet() {
    using S = TSampleSet<T>;
    platform::RegisterComponents("LumoDemo", {S::ListDataSet::ClassInfo(), S::ArrayDataSet::ClassInfo(),
                                              S::TableDataSet::ClassInfo(), S::ListProvider::ClassInfo(),
                                              S::ArrayProvider::ClassInfo()});
}

}  // namespace lumo
