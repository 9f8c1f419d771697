// Object datasets: data providers that map an application's own objects to rows and their
// published properties to fields, and the dataset that reads its rows through a provider.
//
// Item classes of the application. A provider reads the published properties of its item class.
// When a provider creates a new item (an insert into a list or an array that owns its objects), a
// TComponent descendant is made through its virtual Create with no owner; any other class is only
// allocated through its metaclass, so that its members hold their C++ defaults and no Create of
// the class runs. Such a class must therefore give every member a usable default and create what
// it needs on first use: its published properties then read as empty, zero or False.
#pragma once

#include <type_traits>
#include <vector>

#include "lumo/platform/rtl/Collections.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/Rtti.h"
#include "lumo/runtime/data/LumoData.h"
#include "lumo/runtime/list/LumoProp.h"

namespace platform {
class TGraphic;
class TMemoryStream;
class TScreen;
class TWinControl;
}  // namespace platform

namespace lumo {

class TLumoCustomDataSet;

// ---- Instances -----------------------------------------------------------------------------------

// The instance of an array provider: a dynamic array of objects whose length is the item count.
using TObjectArray = std::vector<platform::TObject*>;
using PObjectArray = TObjectArray*;

// A typed view of an object array, for an application that keeps its items as T: the items live in
// the TObjectArray that an array provider resizes, and each is checked to be a T when read.
template <class T>
class TObjectArrayOf {
public:
    TObjectArray& Items() { return FItems; }
    platform::Integer Length() const { return static_cast<platform::Integer>(FItems.size()); }
    T* operator[](platform::Integer Index) const { return platform::As<T>(FItems.at(Index)); }
    void Add(T* Item) { FItems.push_back(Item); }

private:
    TObjectArray FItems;
};

// What a provider serves: an object, or an application's object array. Only an object is ever
// class-tested; an array is never taken for one.
class TDataInstance {
public:
    TDataInstance() = default;
    TDataInstance(std::nullptr_t) {}
    TDataInstance(platform::TObject* Object) : FObject(Object) {}
    TDataInstance(PObjectArray Array) : FArray(Array) {}
    template <class T>
    TDataInstance(TObjectArrayOf<T>* Array) : FArray(Array != nullptr ? &Array->Items() : nullptr) {}

    platform::TObject* GetObject() const { return FObject; }
    PObjectArray GetArray() const { return FArray; }
    bool IsNil() const { return FObject == nullptr && FArray == nullptr; }
    // The class name of an object, "TObjectArray" for an array.
    platform::String ClassName() const;

    friend bool operator==(const TDataInstance&, const TDataInstance&) = default;

private:
    platform::TObject* FObject = nullptr;
    PObjectArray FArray = nullptr;
};

// Asks the application, once a dataset is loaded from its form, for its instance and item class.
using TInitDataInstanceEvent = platform::TEvent<void(platform::TDataSet* DataSet, TDataInstance& DataInstance,
                                                     platform::TClass& ItemClass)>;
LUMO_EVENT(TInitDataInstanceEvent)

// ---- Provider contract ---------------------------------------------------------------------------

// The base of every data provider: it serves one current instance at a time to the datasets
// attached to it, which bind their own instance before every call.
class TLumoCustomDataProvider : public platform::TComponent {
    LUMO_CLASS(TLumoCustomDataProvider, platform::TComponent)
protected:
    virtual void ClearPropNames();
    // Every attached dataset closes and clears its definitions, the last attached first.
    virtual void FieldDefsChanged();
    virtual platform::TClass DetectItemClass() const { return nullptr; }

public:
    // No item class is known and the provider has no default one.
    virtual bool GetAutoDetect() const;
    // The class the instance must belong to; null accepts any instance.
    virtual platform::TClass GetDataClass() const { return nullptr; }

protected:
    // The default item class.
    virtual platform::TClass GetItemClass() const { return nullptr; }
    virtual platform::Integer GetItemCount() const { return 0; }
    // Index runs from 0 to GetItemCount() - 1; the item may be null.
    virtual platform::TObject* GetItemValue(platform::Integer /*Index*/) const { return nullptr; }

public:
    // The name of DataClass, or "<None>".
    virtual platform::String GetMinDataClass() const;
    // The name of the item class, else "<Auto>" or "<None>".
    virtual platform::String GetMinItemClass() const;

protected:
    virtual platform::Integer GetPropCount();
    // The properties in pivot mode, else the items.
    virtual platform::Integer GetRecordCount();
    virtual void AddFieldDefs(platform::TFieldDefs* FieldDefs) = 0;
    // Leaving Value as it came (Null) reads as a null field.
    virtual void GetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Value) = 0;
    virtual void SetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Value) = 0;
    // Both end with the silent abort where the source cannot grow or shrink.
    virtual void InsertItem(platform::Integer Index) = 0;
    virtual void DeleteItem(platform::Integer Index) = 0;
    // Whether the instance is an object array rather than an object.
    virtual bool TakesArrays() const { return false; }

public:
    using inherited::Create;
    void Create(platform::TComponent* AOwner) override;
    void Destroy() override;

    // The ItemClass property: the class whose properties the provider maps, read from its field
    // (GetItemClass is the default that it starts with and falls back to).
    platform::TClass GetItemClassInUse() const { return FItemClass; }
    // Null stands for the default item class; a change tells every attached dataset.
    void SetItemClass(platform::TClass Value);
    bool GetPivotTable() const { return FPivotTable; }
    void SetPivotTable(bool Value);

protected:
    friend class TLumoCustomDataSet;

    void AddDataSet(TLumoCustomDataSet* DataSet);
    void RemoveDataSet(TLumoCustomDataSet* DataSet);
    // Refuses an instance that is not of DataClass, or not of the kind the provider serves, with
    // "'%s' is not a valid class type - expected '%s'"; nothing changes then.
    void SetInstance(const TDataInstance& Value);

    platform::TList* FDataSets = nullptr;
    TDataInstance FInstance;
    platform::TClass FItemClass = nullptr;
    // The item class last set in code (null: the default), restored when the instance is unbound,
    // so that a sharing dataset without an instance does not undo the application's choice.
    platform::TClass FChosenItemClass = nullptr;
    bool FPivotTable = false;
    platform::TStringList* FPropNames = nullptr;
};

// A provider made with its item class: Create(AOwner), then SetItemClass(AItemClass); a null
// AItemClass keeps the default.
template <class P>
    requires std::is_base_of_v<TLumoCustomDataProvider, P>
P* CreateFor(platform::TComponent* AOwner, platform::TClass AItemClass) {
    platform::TOwned<P> provider(platform::New<P>(AOwner));
    provider->SetItemClass(AItemClass);
    return provider.release();
}

// ---- Field definitions and values from published properties ----------------------------------

// On a published property: the size of its string field.
class FieldSizeAttribute : public platform::TCustomAttribute {
    LUMO_CLASS(FieldSizeAttribute, platform::TCustomAttribute)
public:
    using inherited::Create;
    void Create(platform::Integer Value) {
        inherited::Create();
        FValue = Value;
    }
    platform::Integer GetValue() const { return FValue; }

private:
    platform::Integer FValue = 0;
};

// On a published property: its field exists but is not shown.
class FieldInvisibleAttribute : public platform::TCustomAttribute {
    LUMO_CLASS(FieldInvisibleAttribute, platform::TCustomAttribute)
};

using platform::Memo;
using platform::WideMemo;

// The mapping of an item class's published properties to fields and values, shared by every
// concrete provider.
class TLumoCommonDataProvider : public TLumoCustomDataProvider {
    LUMO_CLASS(TLumoCommonDataProvider, TLumoCustomDataProvider)
protected:
    void ClearPropNames() override;
    virtual platform::String DefaultClassFieldName() const { return "_Class"; }
    virtual platform::String DefaultIndexFieldName() const { return "_Index"; }
    virtual platform::String DefaultNamesFieldName() const { return "_Names"; }
    virtual platform::String DefaultRecNoFieldName() const { return "_RecNo"; }
    virtual platform::String DefaultValuesFieldName() const { return "_Values"; }
    virtual platform::Integer DefaultClassFieldSize() const { return 20; }
    virtual platform::Integer DefaultNamesFieldSize() const { return 40; }
    virtual platform::Integer DefaultStringFieldSize() const { return 80; }

public:
    virtual bool GetOwnsObjects() const { return FOwnsObjects; }

protected:
    // The pivot rows of AClass, each name after Prefix; sub-objects in place, depth-first.
    virtual void AddDefaultPropNames(platform::TStrings* Strings, platform::TClass AClass,
                                     const platform::String& Prefix);
    virtual void AddDefaultFieldDefs(platform::TFieldDefs* FieldDefs, platform::TClass AClass);
    // Null, and nothing added, for ftUnknown; a FieldSize of 0 asks GetDefaultFieldSize.
    virtual platform::TFieldDef* AddPropertyFieldDef(platform::TFieldDefs* FieldDefs, platform::TClass AClass,
                                                     platform::PPropInfo PropInfo, platform::TFieldType FieldType,
                                                     platform::Integer FieldSize);
    virtual platform::Integer GetDefaultFieldSize(platform::TClass AClass, platform::PPropInfo PropInfo,
                                                  platform::TFieldType FieldType);
    // PropName may be a dotted path from Instance. A last segment that names no property raises
    // "Property '%s' not found"; a path through a nil object reads Null and stores nothing.
    virtual platform::Variant GetPropertyValue(platform::TObject* Instance, const platform::String& PropName);
    virtual void SetPropertyValue(platform::TObject* Instance, const platform::String& PropName,
                                  const platform::Variant& Value);

    platform::Integer GetPropCount() override;
    // Counted at every open and refresh of a dataset: the field routes start afresh.
    platform::Integer GetRecordCount() override;
    void AddFieldDefs(platform::TFieldDefs* FieldDefs) override;
    void GetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Value) override;
    void SetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Value) override;
    void InsertItem(platform::Integer Index) override;
    void DeleteItem(platform::Integer Index) override;

    // A new item of the item class, by the rule at the top of this header.
    platform::TObject* CreateItem() const;

public:
    using inherited::Create;
    void Create(platform::TComponent* AOwner) override;

    bool GetExactMatch() const { return FExactMatch; }
    void SetExactMatch(bool Value);
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }
    bool GetAddClassField() const { return FAddClassField; }
    void SetAddClassField(bool Value);
    bool GetAddIndexField() const { return FAddIndexField; }
    void SetAddIndexField(bool Value);
    bool GetAddRecNoField() const { return FAddRecNoField; }
    void SetAddRecNoField(bool Value);
    const platform::String& GetClassFieldName() const { return FClassFieldName; }
    void SetClassFieldName(const platform::String& Value);
    platform::Integer GetClassFieldSize() const { return FClassFieldSize; }
    void SetClassFieldSize(platform::Integer Value);
    const platform::String& GetIndexFieldName() const { return FIndexFieldName; }
    void SetIndexFieldName(const platform::String& Value);
    const platform::String& GetNamesFieldName() const { return FNamesFieldName; }
    void SetNamesFieldName(const platform::String& Value);
    platform::Integer GetNamesFieldSize() const { return FNamesFieldSize; }
    void SetNamesFieldSize(platform::Integer Value);
    const platform::String& GetRecNoFieldName() const { return FRecNoFieldName; }
    void SetRecNoFieldName(const platform::String& Value);
    platform::Integer GetStringFieldSize() const { return FStringFieldSize; }
    void SetStringFieldSize(platform::Integer Value);
    const platform::String& GetValuesFieldName() const { return FValuesFieldName; }
    void SetValuesFieldName(const platform::String& Value);

    bool IsClassFieldNameStored() const { return FClassFieldName != DefaultClassFieldName(); }
    bool IsClassFieldSizeStored() const { return FClassFieldSize != DefaultClassFieldSize(); }
    bool IsIndexFieldNameStored() const { return FIndexFieldName != DefaultIndexFieldName(); }
    bool IsNamesFieldNameStored() const { return FNamesFieldName != DefaultNamesFieldName(); }
    bool IsNamesFieldSizeStored() const { return FNamesFieldSize != DefaultNamesFieldSize(); }
    bool IsRecNoFieldNameStored() const { return FRecNoFieldName != DefaultRecNoFieldName(); }
    bool IsStringFieldSizeStored() const { return FStringFieldSize != DefaultStringFieldSize(); }
    bool IsValuesFieldNameStored() const { return FValuesFieldName != DefaultValuesFieldName(); }

protected:
    bool FOwnsObjects = false;
    bool FAddClassField = false;
    bool FAddIndexField = false;
    bool FAddRecNoField = false;
    platform::String FClassFieldName;
    platform::String FIndexFieldName;
    platform::String FNamesFieldName;
    platform::String FRecNoFieldName;
    platform::String FValuesFieldName;
    platform::Integer FClassFieldSize = 0;
    platform::Integer FNamesFieldSize = 0;
    platform::Integer FStringFieldSize = 0;
    bool FExactMatch = false;

    // An effective change tells every attached dataset; an empty name (a size below 1) is Default.
    void SetFieldName(platform::String& Name, const platform::String& Value, const platform::String& Default);
    void SetFieldSize(platform::Integer& Size, platform::Integer Value, platform::Integer Default);
    // The extra fields switched on, which come before all others.
    platform::Integer ExtraFieldCount() const { return FAddClassField + FAddIndexField + FAddRecNoField; }

private:
    void SetSwitch(bool& Switch, bool Value);
    // The item a value column of pivot mode stands for; null when its number is not an item's.
    platform::TObject* PivotItem(const platform::String& FullName);
    // The property of pivot row Index, filling the cache again when binding another instance emptied
    // it; false for a row that is not there.
    bool PivotRowName(platform::Integer Index, platform::String& Name);
    bool IsItem(const platform::TObject* Item) const { return Item != nullptr && Item->InheritsFrom(FItemClass); }
    platform::TFieldType PropertyFieldType(platform::TClass AClass, platform::PPropInfo PropInfo) const;

    // How a property's value travels, decided once per class and property name.
    enum class TValueForm : platform::Byte { Generic, Color, Charset, Boolean, Graphic, Interface };
    struct TPropertyRoute {
        platform::TClass Class;
        platform::String Name;
        platform::PPropInfo Info;
        TValueForm Form;
        platform::TPropValueReader Generic;  // names preferred
    };
    static TValueForm FormOf(platform::PPropInfo Info);
    // The property Name of Owner's class; raises "Property '%s' not found".
    const TPropertyRoute& Route(platform::TObject* Owner, std::string_view Name);
    // Walks a dotted path to the owner of its last segment; null when a nil object is on the way.
    const TPropertyRoute* PathRoute(platform::TObject*& Instance, const platform::String& PropName);
    // PathRoute, remembered per field number for the field and item class it was found for, when
    // a field's value is read or written by the field's own name (not a copy of it, nor a dotted
    // one). A field's name and number cannot change while its dataset is open, and every open
    // counts the rows first, which forgets the routes: so the field's identity is enough. The route
    // remembered is found inline: every field read asks for it.
    const TPropertyRoute* FieldRoute(platform::TObject*& Instance, const platform::String& PropName) {
        const platform::TField* field = FFieldInUse;
        if (field != nullptr && &PropName == &field->GetFieldName()) {
            auto slot = static_cast<std::size_t>(field->GetFieldNo() - 1);  // no field number: no slot
            if (slot < FFieldRoutes.size() && FFieldRoutes[slot].Field == field &&
                FFieldRoutes[slot].Class == Instance->ClassType())
                return &FRoutes[FFieldRoutes[slot].Route];
        }
        return FindFieldRoute(Instance, PropName);
    }
    const TPropertyRoute* FindFieldRoute(platform::TObject*& Instance, const platform::String& PropName);
    // Names the field whose value the property reader and writer are asked for, while in scope; a
    // getter that reads another field through this provider gets its own and gives it back.
    class TFieldInUse {
    public:
        TFieldInUse(TLumoCommonDataProvider* Provider, const platform::TField* Field)
            : FProvider(Provider), FOuter(Provider->FFieldInUse) {
            Provider->FFieldInUse = Field;
        }
        ~TFieldInUse() { FProvider->FFieldInUse = FOuter; }
        TFieldInUse(const TFieldInUse&) = delete;
        TFieldInUse& operator=(const TFieldInUse&) = delete;

    private:
        TLumoCommonDataProvider* FProvider;
        const platform::TField* FOuter;
    };

    // Every property looked up so far: a field read asks for the same few again and again.
    std::vector<TPropertyRoute> FRoutes;
    // What a field with a plain property name last reached, at its field number less one: the
    // field and item class it was found for and its place in FRoutes.
    struct TFieldRoute {
        const platform::TField* Field = nullptr;
        platform::TClass Class = nullptr;
        std::size_t Route = 0;
    };
    std::vector<TFieldRoute> FFieldRoutes;
    const platform::TField* FFieldInUse = nullptr;

    // The persistent classes whose definitions or pivot rows are being built, outermost first: a
    // class that publishes an object of a class on this path is not expanded again.
    std::vector<platform::TClass> FClassPath;
};

// Unit routines of property values.

// Walks a dotted path: Instance becomes the owner of the last segment, PropName that segment. A
// nil object on the way leaves Instance nil.
void GetPathInstance(platform::TObject*& Instance, platform::String& PropName);
// The bytes of a one-dimensional byte array into Stream, from position 0.
void VariantToStream(const platform::Variant& Value, platform::TMemoryStream* Stream);
// Stream's whole content as a byte array with bounds 0 to size - 1.
void StreamToVariant(platform::Variant& Value, platform::TMemoryStream* Stream);
// Loads the byte array into Graphic; nothing for a nil Graphic.
void VariantToGraphic(const platform::Variant& Value, platform::TGraphic* Graphic);
// The graphic's stream form as a byte array; Unassigned for a nil or empty graphic.
platform::Variant GraphicToVariant(platform::TGraphic* Graphic);

// ---- Concrete providers --------------------------------------------------------------------------

// The base of every concrete provider whose instance is an object.
class TLumoCustomListProvider : public TLumoCommonDataProvider {
    LUMO_CLASS(TLumoCustomListProvider, TLumoCommonDataProvider)
public:
    platform::TClass GetDataClass() const override { return platform::TObject::ClassInfo(); }
    platform::TObject* GetInstance() const { return FInstance.GetObject(); }
};

// Serves the items of a TList (or a TObjectList) of objects.
class TLumoListProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoListProvider, TLumoCustomListProvider)
public:
    platform::TClass GetDataClass() const override { return platform::TList::ClassInfo(); }
    // A bound TObjectList's own flag, else the provider's.
    bool GetOwnsObjects() const override;
    virtual bool IsOwnsObjectsStored() const;
    platform::TList* GetInstance() const;

protected:
    platform::TClass GetItemClass() const override { return platform::TObject::ClassInfo(); }
    platform::Integer GetItemCount() const override;
    platform::TObject* GetItemValue(platform::Integer Index) const override;
    void InsertItem(platform::Integer Index) override;
    void DeleteItem(platform::Integer Index) override;
};

// Serves an application's object array, resizing it in place on insert and delete.
class TLumoArrayProvider : public TLumoCommonDataProvider {
    LUMO_CLASS(TLumoArrayProvider, TLumoCommonDataProvider)
public:
    platform::String GetMinDataClass() const override { return "<Array>"; }
    PObjectArray GetInstance() const { return FInstance.GetArray(); }

    // Index may be the length, which appends.
    static void Insert(TObjectArray& Array, platform::Integer Index, platform::TObject* Item);
    // Removes element Index without freeing it.
    static void Delete(TObjectArray& Array, platform::Integer Index);

protected:
    platform::TClass GetItemClass() const override { return platform::TObject::ClassInfo(); }
    platform::Integer GetItemCount() const override;
    platform::TObject* GetItemValue(platform::Integer Index) const override;
    void InsertItem(platform::Integer Index) override;
    void DeleteItem(platform::Integer Index) override;
    bool TakesArrays() const override { return true; }
};

// Serves one object as one row.
class TLumoObjectProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoObjectProvider, TLumoCustomListProvider)
protected:
    platform::TClass DetectItemClass() const override;
    platform::Integer GetItemCount() const override { return 1; }
    platform::TObject* GetItemValue(platform::Integer /*Index*/) const override { return FInstance.GetObject(); }
};

// Serves the items of a collection.
class TLumoCollectionProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoCollectionProvider, TLumoCustomListProvider)
public:
    platform::TClass GetDataClass() const override { return platform::TCollection::ClassInfo(); }
    platform::TCollection* GetInstance() const;

protected:
    platform::TClass DetectItemClass() const override;
    platform::Integer GetItemCount() const override;
    platform::TObject* GetItemValue(platform::Integer Index) const override;
    void InsertItem(platform::Integer Index) override;
    void DeleteItem(platform::Integer Index) override;
};

// ---- String-list providers -----------------------------------------------------------------------

// The names and sizes of the item field (a line, or the name of a values line) and of the value
// field of values lists, shared by the string-list providers. A field is one of them when its full
// name equals the name exactly.
class TLumoCommonListProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoCommonListProvider, TLumoCustomListProvider)
public:
    bool GetAutoDetect() const override { return false; }

protected:
    virtual platform::String DefaultItemFieldName() const { return "_Item"; }
    virtual platform::Integer DefaultItemFieldSize() const { return 20; }
    virtual platform::String DefaultValueFieldName() const { return "_Value"; }
    virtual platform::Integer DefaultValueFieldSize() const { return 40; }

public:
    using inherited::Create;
    void Create(platform::TComponent* AOwner) override;

    const platform::String& GetItemFieldName() const { return FItemFieldName; }
    void SetItemFieldName(const platform::String& Value) { SetFieldName(FItemFieldName, Value, DefaultItemFieldName()); }
    platform::Integer GetItemFieldSize() const { return FItemFieldSize; }
    void SetItemFieldSize(platform::Integer Value) { SetFieldSize(FItemFieldSize, Value, DefaultItemFieldSize()); }
    const platform::String& GetValueFieldName() const { return FValueFieldName; }
    void SetValueFieldName(const platform::String& Value) {
        SetFieldName(FValueFieldName, Value, DefaultValueFieldName());
    }
    platform::Integer GetValueFieldSize() const { return FValueFieldSize; }
    void SetValueFieldSize(platform::Integer Value) { SetFieldSize(FValueFieldSize, Value, DefaultValueFieldSize()); }
    bool IsItemFieldNameStored() const { return FItemFieldName != DefaultItemFieldName(); }
    bool IsItemFieldSizeStored() const { return FItemFieldSize != DefaultItemFieldSize(); }
    bool IsValueFieldNameStored() const { return FValueFieldName != DefaultValueFieldName(); }
    bool IsValueFieldSizeStored() const { return FValueFieldSize != DefaultValueFieldSize(); }

protected:
    bool IsItemField(const platform::TField* Field) const { return IsNamed(Field, FItemFieldName); }
    bool IsValueField(const platform::TField* Field) const { return IsNamed(Field, FValueFieldName); }

    platform::String FItemFieldName;
    platform::Integer FItemFieldSize = 0;
    platform::String FValueFieldName;

private:
    // Whether the field's full name is Name; a field without a parent compares its name in place.
    static bool IsNamed(const platform::TField* Field, const platform::String& Name) {
        return Field->GetParentField() == nullptr ? Field->GetFieldName() == Name : Field->GetFullName() == Name;
    }

protected:
    platform::Integer FValueFieldSize = 0;
};

// Each line of a string list S (TStrings or TWideStrings) as a row: its text is the item field;
// with an item class, the object beside the line supplies the property fields. The wide form
// defines wide-string fields and moves wide texts. TLumoStringListProvider and its wide twin are
// its two forms; their metaclasses name TLumoCommonListProvider as parent.
template <class S>
class TLumoStringsProviderOf : public TLumoCommonListProvider {
public:
    using inherited = TLumoCommonListProvider;
    using TText = typename S::TText;
    // The list class whose own OwnsObjects flag decides, and which frees its objects itself.
    using TOwningList =
        std::conditional_t<std::is_same_v<S, platform::TStrings>, platform::TStringList, platform::TWideStringList>;
    static constexpr platform::TFieldType TextFieldType =
        std::is_same_v<S, platform::TStrings> ? platform::ftString : platform::ftWideString;

    platform::TClass GetDataClass() const override { return S::ClassInfo(); }
    // A bound owning list's own flag, else the provider's.
    bool GetOwnsObjects() const override;
    virtual bool IsOwnsObjectsStored() const;
    S* GetInstance() const { return static_cast<S*>(FInstance.GetObject()); }

protected:
    platform::Integer GetItemCount() const override { return GetInstance()->GetCount(); }
    platform::TObject* GetItemValue(platform::Integer Index) const override { return GetInstance()->GetObjects(Index); }
    // The extra fields, the item field, then the property fields of the objects.
    void AddFieldDefs(platform::TFieldDefs* FieldDefs) override;
    void GetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Value) override;
    void SetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Value) override;
    // With an item class, only a provider that owns its objects inserts: a line with a new object.
    void InsertItem(platform::Integer Index) override;
    void DeleteItem(platform::Integer Index) override;

    // A text field of the list's width, placed at Position.
    static void AddTextFieldDef(platform::TFieldDefs* FieldDefs, const platform::String& Name, platform::Integer Size,
                                platform::Integer Position);
    // The text copied into the variant's own storage, which the text variant released last may lend
    // (the previous row's, when rows are read one after another), so that a short line costs no
    // allocation.
    static platform::Variant TextValue(typename S::TTextView Text) {
        platform::Variant value{TText()};
        value.template UniqueStringValue<TText>()->assign(Text);
        return value;
    }
    // Through the variant's own conversion, so that Null follows NullStrictConvert.
    static TText ValueText(const platform::Variant& Value);
};

// Name-value lines as two fields: the name part in the item field ("_Name"), the value part in the
// value field ("_Value"), directly behind it.
template <class Base>
class TLumoValuesProviderOf : public Base {
public:
    using inherited = Base;
    using typename Base::TText;

protected:
    platform::String DefaultItemFieldName() const override { return "_Name"; }
    void AddFieldDefs(platform::TFieldDefs* FieldDefs) override;
    void GetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Value) override;
    // An empty value keeps the line as "name=": the list's own value writer would delete it.
    void SetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Value) override;
};

extern template class TLumoStringsProviderOf<platform::TStrings>;
extern template class TLumoStringsProviderOf<platform::TWideStrings>;

class TLumoStringListProvider : public TLumoStringsProviderOf<platform::TStrings> {
    LUMO_CLASS(TLumoStringListProvider, TLumoCommonListProvider)
};

class TLumoWideStringListProvider : public TLumoStringsProviderOf<platform::TWideStrings> {
    LUMO_CLASS(TLumoWideStringListProvider, TLumoCommonListProvider)
};

extern template class TLumoValuesProviderOf<TLumoStringListProvider>;
extern template class TLumoValuesProviderOf<TLumoWideStringListProvider>;

class TLumoValuesListProvider : public TLumoValuesProviderOf<TLumoStringListProvider> {
    LUMO_CLASS(TLumoValuesListProvider, TLumoStringListProvider)
};

class TLumoWideValuesListProvider : public TLumoValuesProviderOf<TLumoWideStringListProvider> {
    LUMO_CLASS(TLumoWideValuesListProvider, TLumoWideStringListProvider)
};

// ---- Providers of the platform's own lists -------------------------------------------------------

// A provider over a list the platform keeps, with fixed data and item classes; rows are neither
// inserted nor deleted (the silent abort).
class TLumoFieldsProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoFieldsProvider, TLumoCustomListProvider)
public:
    platform::TClass GetDataClass() const override;
    platform::TFields* GetInstance() const;

protected:
    platform::TClass GetItemClass() const override;
    platform::Integer GetItemCount() const override;
    platform::TObject* GetItemValue(platform::Integer Index) const override;
};

// The fields of a dataset's flat field list, with the list's line ("_Item") before their properties.
class TLumoFieldListProvider : public TLumoStringListProvider {
    LUMO_CLASS(TLumoFieldListProvider, TLumoStringListProvider)
public:
    platform::TClass GetDataClass() const override;

protected:
    platform::TClass GetItemClass() const override;
    // The dataset keeps this list in step with its own: a line is never taken out (silent abort).
    void DeleteItem(platform::Integer) override { platform::Abort(); }
};

class TLumoFieldDefsProvider : public TLumoCollectionProvider {
    LUMO_CLASS(TLumoFieldDefsProvider, TLumoCollectionProvider)
public:
    platform::TClass GetDataClass() const override;

protected:
    platform::TClass GetItemClass() const override;
};

class TLumoFieldDefListProvider : public TLumoStringListProvider {
    LUMO_CLASS(TLumoFieldDefListProvider, TLumoStringListProvider)
public:
    platform::TClass GetDataClass() const override;

protected:
    platform::TClass GetItemClass() const override;
    // The dataset keeps this list in step with its own: a line is never taken out (silent abort).
    void DeleteItem(platform::Integer) override { platform::Abort(); }
};

// The components a component owns, in the order of its Components.
class TLumoComponentsProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoComponentsProvider, TLumoCustomListProvider)
public:
    platform::TClass GetDataClass() const override { return platform::TComponent::ClassInfo(); }
    platform::TComponent* GetInstance() const { return static_cast<platform::TComponent*>(FInstance.GetObject()); }

protected:
    platform::TClass GetItemClass() const override { return platform::TComponent::ClassInfo(); }
    platform::Integer GetItemCount() const override { return GetInstance()->GetComponentCount(); }
    platform::TObject* GetItemValue(platform::Integer Index) const override { return GetInstance()->GetComponents(Index); }
};

// The direct child controls of a windowed control.
class TLumoControlsProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoControlsProvider, TLumoCustomListProvider)
public:
    platform::TClass GetDataClass() const override;
    platform::TWinControl* GetInstance() const;

protected:
    platform::TClass GetItemClass() const override;
    platform::Integer GetItemCount() const override;
    platform::TObject* GetItemValue(platform::Integer Index) const override;
};

// The forms of the screen, as many as it has at each call.
class TLumoScreenFormsProvider : public TLumoCustomListProvider {
    LUMO_CLASS(TLumoScreenFormsProvider, TLumoCustomListProvider)
public:
    platform::TClass GetDataClass() const override;
    platform::TScreen* GetInstance() const;

protected:
    platform::TClass GetItemClass() const override;
    platform::Integer GetItemCount() const override;
    platform::TObject* GetItemValue(platform::Integer Index) const override;
};

// ---- The provider-bound dataset ------------------------------------------------------------------

// A dataset whose rows come from a provider over its instance. It binds the provider to its own
// instance before every use, so that one provider may serve several datasets.
class TLumoCustomDataSet : public TLumoCustomData {
    LUMO_CLASS(TLumoCustomDataSet, TLumoCustomData)
protected:
    friend class TLumoCustomDataProvider;

    // Closes the dataset and clears its definitions.
    virtual void FieldDefsChanged();
    // Closes the dataset and drops its instance.
    virtual void UpdateInstance();

public:
    // Whether the dataset created its instance itself.
    virtual bool GetInternalDataInstance() const { return false; }

protected:
    // After loading: asks OnInitInstance for the instance and item class when there is a provider
    // and no instance.
    virtual void InitInstance();
    virtual void DoOnInitInstance(TDataInstance& DataInstance, platform::TClass& ItemClass);

public:
    using inherited::Create;
    void Create(platform::TComponent* AOwner) override;
    void Destroy() override;

    TLumoCustomDataProvider* GetDataProvider() const { return FDataProvider; }
    // A provider the dataset made itself (a sub-component).
    bool GetInternalDataProvider() const;
    // The object the current row of the parent holds in this dataset's dataset field.
    TDataInstance GetDataSetFieldInstance();

    bool GetDataReaded() override;
    // At design time only an instance the dataset made itself can store rows.
    bool GetDataStored() override;
    void SetDataSetField(platform::TDataSetField* Value) override;

protected:
    // Binds the provider to this dataset's instance; nil without a provider, and nil (the instance
    // dropped) when the provider refuses it. Every field read asks, mostly of a provider that serves
    // this dataset's instance already.
    TDataInstance GetDataInstance() {
        if (FDataProvider != nullptr && FDataProvider->FInstance == FDataInstance) return FDataInstance;
        return BindDataInstance();
    }
    // A different instance closes the dataset and clears its definitions; a non-nil one only while
    // the dataset is closed.
    void SetDataInstance(const TDataInstance& Value);
    // Stores the instance and binds the provider, without closing or clearing anything.
    void InternalSetDataInstance(const TDataInstance& Value);
    // Attaching only while closed; any change closes, clears the definitions and drops the instance.
    void SetDataProvider(TLumoCustomDataProvider* Value);
    const TInitDataInstanceEvent& GetOnInitInstance() const { return FOnInitInstance; }
    void SetOnInitInstance(const TInitDataInstanceEvent& Value) { FOnInitInstance = Value; }

    void Loaded() override;
    void Notification(platform::TComponent* AComponent, platform::TOperation Operation) override;
    void InternalInitFieldDefs() override;
    void InternalOpen() override;
    void DoOnCountRecords(platform::Integer& Count) override;
    void DoOnCreateNestedDataSet(platform::TDataSet* NestedDataSet, platform::TDataSetField* DataSetField) override;
    void DoOnDeleteRecord(platform::Integer Index) override;
    void DoOnGetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Data) override;
    void DoOnInsertRecord(platform::Integer Index) override;
    void DoOnSetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Data) override;
    void RefreshDataSetField() override;
    bool UsesLibraryComparisons() const override;

private:
    bool IsDestroying() const { return GetComponentState().Contains(platform::csDestroying); }
    // The class of the property a dotted path from AClass names; null when a part is no published
    // class property.
    static platform::TClass GetPathPropClass(platform::TClass AClass, const platform::String& Path);
    void WatchInstance();
    TDataInstance BindDataInstance();

    TDataInstance FDataInstance;
    TLumoCustomDataProvider* FDataProvider = nullptr;
    TInitDataInstanceEvent FOnInitInstance;
    // The component instance this dataset asked for free notification, if any.
    platform::TComponent* FWatchedInstance = nullptr;
};

// The published provider-bound dataset, linked to a provider component.
class TLumoDataSet : public TLumoCustomDataSet {
    LUMO_CLASS(TLumoDataSet, TLumoCustomDataSet)
public:
    using TLumoCustomDataSet::GetDataInstance;
    using TLumoCustomDataSet::GetOnCreateNested;
    using TLumoCustomDataSet::GetOnInitInstance;
    using TLumoCustomDataSet::SetDataInstance;
    using TLumoCustomDataSet::SetDataProvider;
    using TLumoCustomDataSet::SetOnCreateNested;
    using TLumoCustomDataSet::SetOnInitInstance;
};

// ---- Typed datasets ------------------------------------------------------------------------------

// OnInitInstance of a typed dataset, with the instance in the dataset's own type.
template <class T>
using TInitTypedInstanceEvent =
    platform::TEvent<void(platform::TDataSet* DataSet, T& DataInstance, platform::TClass& ItemClass)>;
using TInitArrayInstanceEvent = TInitTypedInstanceEvent<PObjectArray>;
using TInitListInstanceEvent = TInitTypedInstanceEvent<platform::TList*>;
using TInitObjectInstanceEvent = TInitTypedInstanceEvent<platform::TObject*>;
using TInitCollectionInstanceEvent = TInitTypedInstanceEvent<platform::TCollection*>;
// The same C++ type as TInitObjectInstanceEvent, with a type record of its own.
using TInitDataListInstanceEvent = TInitTypedInstanceEvent<platform::TObject*>;
LUMO_NAMED_EVENT(TInitDataListInstanceEvent)
// A table makes its own list and asks only for the item class.
using TInitTableInstanceEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::TClass& ItemClass)>;

// OnInitInstance kept under a dataset's own instance type T, so that no handler is ever called
// through another signature.
template <class T>
class TTypedInitInstance {
public:
    const TInitTypedInstanceEvent<T>& Get() const { return FEvent; }
    void Set(const TInitTypedInstanceEvent<T>& Value) { FEvent = Value; }
    // Asks the handler, if any, starting from a nil instance.
    void Fire(platform::TDataSet* DataSet, TDataInstance& DataInstance, platform::TClass& ItemClass) const {
        if (!FEvent.Assigned()) return;
        T instance = nullptr;
        FEvent(DataSet, instance, ItemClass);
        DataInstance = TDataInstance(instance);
    }

private:
    TInitTypedInstanceEvent<T> FEvent;
};

// The common base of the datasets that create and own their provider.
class TLumoCommonDataSet : public TLumoCustomDataSet {
    LUMO_CLASS(TLumoCommonDataSet, TLumoCustomDataSet)
};

// A dataset that owns its provider P, created by the virtual CreateDataProvider, sees its instance
// as T and keeps its OnInitInstance handler under that type. The Custom classes below are its kinds; their
// metaclasses name TLumoCommonDataSet as parent, as this template has no class record of its own.
template <class P, class T>
class TLumoTypedDataSet : public TLumoCommonDataSet {
public:
    using inherited = TLumoCommonDataSet;
    using TProvider = P;
    using TInstance = T;
    using TInitInstanceEvent = TInitTypedInstanceEvent<T>;

protected:
    // A new provider without an owner; a descendant chooses another class.
    virtual P* CreateDataProvider() { return platform::New<P>(nullptr); }
    // Detaches and frees the provider.
    virtual void DestroyDataProvider() {
        P* provider = GetDataProvider();
        SetDataProvider(nullptr);
        if (provider != nullptr) provider->Free();
    }

public:
    using inherited::Create;
    // The provider is a sub-component named "InternalDataProvider": form files keep its settings
    // inside the dataset's entry.
    void Create(platform::TComponent* AOwner) override {
        inherited::Create(AOwner);
        P* provider = CreateDataProvider();
        SetDataProvider(provider);
        provider->SetSubComponent(true);
        provider->SetName("InternalDataProvider");
    }
    void Destroy() override {
        if (GetActive()) Close();
        DestroyDataProvider();
        inherited::Destroy();
    }

    using inherited::GetOnCreateNested;
    using inherited::SetOnCreateNested;

    // Binds the provider to the instance, as every use does.
    T GetDataInstance() {
        TDataInstance instance = inherited::GetDataInstance();
        if constexpr (std::is_same_v<T, PObjectArray>)
            return instance.GetArray();
        else
            return platform::As<std::remove_pointer_t<T>>(instance.GetObject());
    }
    P* GetDataProvider() const { return static_cast<P*>(inherited::GetDataProvider()); }
    const TInitInstanceEvent& GetOnInitInstance() const { return FOnInitTypedInstance.Get(); }
    void SetOnInitInstance(const TInitInstanceEvent& Value) { FOnInitTypedInstance.Set(Value); }

protected:
    void SetDataInstance(T Value) { inherited::SetDataInstance(TDataInstance(Value)); }
    void SetDataProvider(P* Value) { inherited::SetDataProvider(Value); }

    void DoOnInitInstance(TDataInstance& DataInstance, platform::TClass& ItemClass) override {
        FOnInitTypedInstance.Fire(this, DataInstance, ItemClass);
    }

private:
    TTypedInitInstance<T> FOnInitTypedInstance;
};

class TLumoCustomArray : public TLumoTypedDataSet<TLumoArrayProvider, PObjectArray> {
    LUMO_CLASS(TLumoCustomArray, TLumoCommonDataSet)
};

class TLumoCustomList : public TLumoTypedDataSet<TLumoListProvider, platform::TList*> {
    LUMO_CLASS(TLumoCustomList, TLumoCommonDataSet)
};

class TLumoCustomObject : public TLumoTypedDataSet<TLumoObjectProvider, platform::TObject*> {
    LUMO_CLASS(TLumoCustomObject, TLumoCommonDataSet)
};

class TLumoCustomCollection : public TLumoTypedDataSet<TLumoCollectionProvider, platform::TCollection*> {
    LUMO_CLASS(TLumoCustomCollection, TLumoCommonDataSet)
};

// A list dataset over a TObjectList of its own, which owns its objects: every inserted row is a new
// object of the provider's item class, every deleted row's object is freed.
class TLumoCustomTable : public TLumoCustomList {
    LUMO_CLASS(TLumoCustomTable, TLumoCustomList)
protected:
    virtual platform::TObjectList* CreateDataInstance();
    // Closes, detaches and frees the own list with its objects.
    virtual void DestroyDataInstance();
    using TLumoCustomList::DoOnInitInstance;
    virtual void DoOnInitInstance(platform::TClass& ItemClass);

public:
    using inherited::Create;
    void Create(platform::TComponent* AOwner) override;
    void Destroy() override;
    bool GetInternalDataInstance() const override { return true; }

    platform::TObjectList* GetDataInstance() {
        return static_cast<platform::TObjectList*>(TLumoCustomList::GetDataInstance());
    }
    const TInitTableInstanceEvent& GetOnInitInstance() const { return FOnInitInstance; }
    void SetOnInitInstance(const TInitTableInstanceEvent& Value) { FOnInitInstance = Value; }

protected:
    // Asks the handler for the item class, whether or not there is an instance; a null answer gives
    // the provider's default item class.
    void InitInstance() override;

private:
    TInitTableInstanceEvent FOnInitInstance;
};

// The published twins: DataProvider is read-only and typed, DataInstance public (read-only on the
// table).
class TLumoArray : public TLumoCustomArray {
    LUMO_CLASS(TLumoArray, TLumoCustomArray)
public:
    using TLumoCustomArray::SetDataInstance;
};

class TLumoList : public TLumoCustomList {
    LUMO_CLASS(TLumoList, TLumoCustomList)
public:
    using TLumoCustomList::SetDataInstance;
};

class TLumoTable : public TLumoCustomTable {
    LUMO_CLASS(TLumoTable, TLumoCustomTable)
};

class TLumoObject : public TLumoCustomObject {
    LUMO_CLASS(TLumoObject, TLumoCustomObject)
public:
    using TLumoCustomObject::SetDataInstance;
};

class TLumoCollection : public TLumoCustomCollection {
    LUMO_CLASS(TLumoCollection, TLumoCustomCollection)
public:
    using TLumoCustomCollection::SetDataInstance;
};

// A typed dataset made with its instance (and, for arrays and lists, its item class, set first so
// that the provider detects none from the instance): Create(AOwner) runs first, so a descendant's
// Create does too.
template <class D>
    requires(std::is_base_of_v<TLumoCustomArray, D> ||
             (std::is_base_of_v<TLumoCustomList, D> && !std::is_base_of_v<TLumoCustomTable, D>))
D* CreateFor(platform::TComponent* AOwner, typename D::TInstance ADataInstance, platform::TClass AItemClass) {
    platform::TOwned<D> dataSet(platform::New<D>(AOwner));
    dataSet->GetDataProvider()->SetItemClass(AItemClass);
    dataSet->SetDataInstance(ADataInstance);
    return dataSet.release();
}

template <class D>
    requires(std::is_base_of_v<TLumoCustomObject, D> || std::is_base_of_v<TLumoCustomCollection, D>)
D* CreateFor(platform::TComponent* AOwner, typename D::TInstance ADataInstance) {
    platform::TOwned<D> dataSet(platform::New<D>(AOwner));
    dataSet->SetDataInstance(ADataInstance);
    return dataSet.release();
}

template <class D>
    requires std::is_base_of_v<TLumoCustomTable, D>
D* CreateFor(platform::TComponent* AOwner, platform::TClass AItemClass) {
    platform::TOwned<D> dataSet(platform::New<D>(AOwner));
    dataSet->GetDataProvider()->SetItemClass(AItemClass);
    return dataSet.release();
}

// ---- The data list --------------------------------------------------------------------------------

// A dataset that finds its instance by itself: the component ListComponent, or the object that the
// path ListPropName reaches from it (published object properties A.B.C, the last one possibly a
// registered list property). The list is resolved again whenever the component, the path or the
// provider changes; a path that resolves to nothing is cleared. At design time the dataset proposes
// the path itself when there is exactly one candidate.
class TLumoCustomDataList : public TLumoCustomDataSet {
    LUMO_CLASS(TLumoCustomDataList, TLumoCustomDataSet)
protected:
    // The object the path names when it is of the provider's data class, else null.
    virtual platform::TObject* GetListInstance();

public:
    // The class name of the instance, empty without one. Read-only to its callers, though reading
    // the instance binds the provider to it.
    virtual platform::String GetListClassName() const;
    // Appends the paths that could name a list of the provider's data class: published object
    // properties with a value (descending through plain persistent objects), then the registered
    // list properties of the component's class. List is not cleared.
    virtual void GetListPropNames(platform::TStrings* List);

    using inherited::Create;
    void Destroy() override;

    // Walks the dotted PropName from Instance through published object properties: Instance becomes
    // the owner of the last name, PropName that name. False for a missing or non-object property, or
    // a nil object on the way.
    static bool FindPathInstance(platform::TObject*& Instance, platform::String& PropName);

    platform::TObject* GetDataInstance() { return inherited::GetDataInstance().GetObject(); }
    void SetDataInstance(platform::TObject* Value) { inherited::SetDataInstance(TDataInstance(Value)); }
    TLumoCustomListProvider* GetDataProvider() const {
        return static_cast<TLumoCustomListProvider*>(inherited::GetDataProvider());
    }
    void SetDataProvider(TLumoCustomListProvider* Value) { inherited::SetDataProvider(Value); }
    const TInitDataListInstanceEvent& GetOnInitInstance() const { return FOnInitInstance.Get(); }
    void SetOnInitInstance(const TInitDataListInstanceEvent& Value) { FOnInitInstance.Set(Value); }
    using inherited::GetOnCreateNested;
    using inherited::SetOnCreateNested;

    platform::TComponent* GetListComponent() const { return FListComponent; }
    // A non-nil component only while closed.
    void SetListComponent(platform::TComponent* Value);
    const platform::String& GetListPropName() const { return FListPropName; }
    // A non-empty path only while closed.
    void SetListPropName(const platform::String& Value);
    // A data list used as a nested dataset gives up its list binding.
    void SetDataSetField(platform::TDataSetField* Value) override;

protected:
    void Notification(platform::TComponent* AComponent, platform::TOperation Operation) override;
    void UpdateInstance() override;
    void DoOnInitInstance(TDataInstance& DataInstance, platform::TClass& ItemClass) override {
        FOnInitInstance.Fire(this, DataInstance, ItemClass);
    }

private:
    // Designing, and neither loading nor being destroyed.
    bool IsDesignTime() const;
    bool IsOfDataClass(const platform::TObject* Object) const;
    // Sets the path to the single candidate, if there is exactly one; never again from inside the
    // re-resolving it starts, so that a candidate that resolves to nothing is not proposed without end.
    void ProposeListPropName();

    platform::TComponent* FListComponent = nullptr;
    platform::String FListPropName;
    TTypedInitInstance<platform::TObject*> FOnInitInstance;
    bool FProposing = false;
};

// The published data list.
class TLumoDataList : public TLumoCustomDataList {
    LUMO_CLASS(TLumoDataList, TLumoCustomDataList)
};

// The unit's initialization: publishes the providers and TLumoDataSet and registers them for
// form streaming.
void InitializeLumoListUnit();

}  // namespace lumo

// Type records of the typed instance events. Reflection finds them in the namespace of the events'
// parameter types, which are the platform's.
#define LUMO_LIST_EVENT(Name)                                                                        \
    namespace platform {                                                                             \
    [[maybe_unused]] inline PTypeInfo LumoTypeInfo(TTypeTag<lumo::Name>) {                           \
        static const TTypeInfo info = MakeMethodTypeInfo(#Name, typeid(TEventSignature<lumo::Name>::Function)); \
        return &info;                                                                                \
    }                                                                                                \
    }
LUMO_LIST_EVENT(TInitArrayInstanceEvent)
LUMO_LIST_EVENT(TInitListInstanceEvent)
LUMO_LIST_EVENT(TInitObjectInstanceEvent)
LUMO_LIST_EVENT(TInitCollectionInstanceEvent)
LUMO_LIST_EVENT(TInitTableInstanceEvent)
#undef LUMO_LIST_EVENT
