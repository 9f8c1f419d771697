// Field definitions: the columns a dataset knows before it has fields, with child definitions for
// object fields, and the flat list of all definitions by full name.
#pragma once

#include "lumo/platform/db/DBTypes.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Collections.h"

namespace platform {

class TFieldDefs;

// A collection item with a name that is unique in its collection (compared without case).
class TNamedItem : public TCollectionItem {
    LUMO_CLASS(TNamedItem, TCollectionItem)
public:
    const String& GetName() const { return FName; }
    void SetName(const String& Value) { SetDisplayName(Value); }
    String GetDisplayName() override { return FName; }
    void SetDisplayName(const String& Value) override;

private:
    String FName;
};

// A collection of named definitions that belongs to a dataset. Changes made outside the
// dataset's own update of the definitions mark it not updated and tell the dataset (DefChanged).
class TDefCollection : public TOwnedCollection {
    LUMO_CLASS(TDefCollection, TOwnedCollection)
protected:
    using inherited::Create;  // reintroduced
public:
    void Create(TDataSet* ADataSet, TPersistent* AOwner, TClass AItemClass);

    TNamedItem* Find(const String& AName);
    Integer IndexOf(const String& AName);
    void GetItemNames(TStrings* List);
    TDataSet* GetDataSet() const { return FDataSet; }
    bool GetUpdated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }

protected:
    void Update(TCollectionItem* Item) override;
    // Runs Method as the dataset's own update of the definitions, unless they are updated already.
    void UpdateDefs(void (TDataSet::*Method)());

private:
    TDataSet* FDataSet = nullptr;
    bool FUpdated = false;
    Integer FInternalUpdateCount = 0;
};

class TFieldDef : public TNamedItem {
    LUMO_CLASS(TFieldDef, TNamedItem)
public:
    void Create(TCollection* ACollection) override;
    void Destroy() override;
    void Assign(TPersistent* Source) override;

    // Creates the field of this definition (and, with CreateChildren, of its child definitions)
    // owned by Owner, in ParentField or else in the dataset, named FieldName or else like the
    // definition. The dataset's SetFieldProps runs for each field made.
    TField* CreateField(TComponent* Owner, TObjectField* ParentField = nullptr, const String& FieldName = "",
                        bool CreateChildren = true);
    TFieldDef* AddChild();
    bool HasChildDefs() const;

    TFieldType GetDataType() const { return FDataType; }
    void SetDataType(TFieldType Value);
    Integer GetSize() const { return FSize; }
    void SetSize(Integer Value);
    Integer GetPrecision() const { return FPrecision; }
    void SetPrecision(Integer Value);
    TFieldAttributes GetAttributes() const { return FAttributes; }
    void SetAttributes(TFieldAttributes Value);
    bool GetRequired() const { return FAttributes.Contains(faRequired); }
    void SetRequired(bool Value);
    bool GetInternalCalcField() const { return FInternalCalcField; }
    void SetInternalCalcField(bool Value);
    // The number given at creation, or else the position in the collection counted from 1.
    Integer GetFieldNo() const;
    void SetFieldNo(Integer Value) { FFieldNo = Value; }
    // Made on first use.
    TFieldDefs* GetChildDefs() const;
    void SetChildDefs(TFieldDefs* Value);
    TFieldDef* GetParentDef() const;
    TFieldClass GetFieldClass() const;
    TDataSet* GetDataSet() const;

private:
    TFieldType FDataType = ftUnknown;
    Integer FSize = 0;
    Integer FPrecision = 0;
    TFieldAttributes FAttributes;
    bool FInternalCalcField = false;
    Integer FFieldNo = 0;
    mutable TFieldDefs* FChildDefs = nullptr;
};

class TFieldDefs : public TDefCollection {
    LUMO_CLASS(TFieldDefs, TDefCollection)
protected:
    using inherited::Update;  // reintroduced
public:
    // AOwner is the dataset, or the definition whose child definitions these are.
    void Create(TPersistent* AOwner);

    TFieldDef* AddFieldDef();
    // Adds a definition; an empty name raises the framework's field-name error.
    TFieldDef* Add(const String& Name, TFieldType DataType, Integer Size = 0, bool Required = false);
    // The definition of that name; raises the field-not-found error naming the dataset.
    TFieldDef* Find(const String& Name);
    // Builds the definitions through the dataset when they are not updated.
    void Update();
    TFieldDef* GetItem(Integer Index) const;
    TFieldDef* operator[](Integer Index) const { return GetItem(Index); }
    TFieldDef* GetParentDef() const { return FParentDef; }
    bool GetHiddenFields() const { return FHiddenFields; }
    void SetHiddenFields(bool Value) { FHiddenFields = Value; }

private:
    TFieldDef* FParentDef = nullptr;
    bool FHiddenFields = false;
};

// The flat list of a dataset's definitions: every definition by its full name, child definitions
// after their parent (named "Parent.Child"). Hidden columns are left out unless HiddenFields is set.
class TFieldDefList : public TFlatList {
    LUMO_CLASS(TFieldDefList, TFlatList)
protected:
    using inherited::Find;  // reintroduced
public:
    TFieldDef* FieldByName(const String& Name) { return static_cast<TFieldDef*>(FindItem(Name, true)); }
    TFieldDef* Find(const String& Name) { return static_cast<TFieldDef*>(FindItem(Name, false)); }
    TFieldDef* GetFieldDef(Integer Index) { return static_cast<TFieldDef*>(GetObjects(Index)); }

protected:
    void UpdateList() override;
};

}  // namespace platform
