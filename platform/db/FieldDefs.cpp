/*
 * Keeps the named column definitions of a dataset and turns them into fields. A change to a
 * definition reaches TDefCollection::Update, which marks the flat list stale and, unless the
 * dataset is loading or filling the definitions itself, also clears the updated flag and calls
 * DefChanged. TFieldDefs::Update goes the other way: it has the dataset fill the collection
 * through InitFieldDefs when that flag is clear. Definitions nest through child collections that
 * share the dataset of the outermost one, and both CreateField and the flat list walk that tree
 * recursively.
 */
#include "lumo/platform/db/FieldDefs.h"

#include "lumo/platform/db/DataSet.h"

namespace platform {

// ---- TNamedItem -------------------------------------------------------------------------------

void TNamedItem::SetDisplayName(const String& Value) {
    // An item without a collection, or in one that is not a TDefCollection, has no siblings to
    // compare with and takes any name.
    auto* defs = Is<TDefCollection>(GetCollection()) ? static_cast<TDefCollection*>(GetCollection()) : nullptr;
    // The comparison with FName lets an item change the case of its own name: going from "Id" to
    // "ID" would otherwise find the item itself and raise. Empty names skip the check, so a
    // freshly added item can stay unnamed until its name is set.
    if (!Value.empty() && !AnsiSameText(Value, FName) && defs != nullptr && defs->IndexOf(Value) >= 0)
        DatabaseErrorFmt(SDuplicateName, {Value, String(defs->ClassName())});
    // Stored before the inherited call, so whatever that call notifies already reads the new name.
    FName = Value;
    inherited::SetDisplayName(Value);
}

// ---- TDefCollection ---------------------------------------------------------------------------

void TDefCollection::Create(TDataSet* ADataSet, TPersistent* AOwner, TClass AItemClass) {
    inherited::Create(AOwner, AItemClass);
    FDataSet = ADataSet;
}

// Returns null for an unknown name; TFieldDefs::Find builds on this and raises instead.
TNamedItem* TDefCollection::Find(const String& AName) {
    Integer index = IndexOf(AName);
    return index >= 0 ? static_cast<TNamedItem*>(GetItems(index)) : nullptr;
}

// Linear search without regard to case; -1 when no item matches.
Integer TDefCollection::IndexOf(const String& AName) {
    for (Integer i = 0; i < GetCount(); ++i)
        if (AnsiSameText(static_cast<TNamedItem*>(GetItems(i))->GetName(), AName)) return i;
    return -1;
}

void TDefCollection::GetItemNames(TStrings* List) {
    List->BeginUpdate();
    TFinally restore([&] { List->EndUpdate(); });
    List->Clear();
    for (Integer i = 0; i < GetCount(); ++i) List->Add(static_cast<TNamedItem*>(GetItems(i))->GetName());
}

// Every change makes the dataset's flat list stale; only changes from outside the dataset's own
// update of the definitions count as changed definitions.
void TDefCollection::Update(TCollectionItem* Item) {
    inherited::Update(Item);
    if (FDataSet == nullptr) return;
    // Done before the early return below, because the flat list goes stale even when the dataset
    // itself makes the change.
    if (FDataSet->GetFieldDefList() != nullptr) FDataSet->GetFieldDefList()->SetUpdated(false);
    // While UpdateDefs runs the dataset's method the count is at least 1, so the definitions being
    // added do not report themselves as changed from outside.
    if (FInternalUpdateCount > 0 || FDataSet->GetComponentState().Contains(csLoading)) return;
    // Cleared before DefChanged, so the dataset finds the collection already marked as not
    // updated.
    FUpdated = false;
    FDataSet->DefChanged(this);
}

// Does nothing when the definitions are current or there is no dataset to ask.
void TDefCollection::UpdateDefs(void (TDataSet::*Method)()) {
    if (FUpdated || FDataSet == nullptr) return;
    {
        // The count goes up before BeginUpdate and down after EndUpdate. A notice held back until
        // EndUpdate must still find it above zero, or the dataset would be told that its own
        // update changed the definitions.
        ++FInternalUpdateCount;
        BeginUpdate();
        TFinally restore([&] {
            EndUpdate();
            --FInternalUpdateCount;
        });
        (FDataSet->*Method)();
    }
    // Set after the block has ended, since the notices inside it are part of the update. If Method
    // raises, this line is not reached and the next call tries again.
    FUpdated = true;
}

// ---- TFieldDef --------------------------------------------------------------------------------

void TFieldDef::Create(TCollection* ACollection) { inherited::Create(ACollection); }

// The child definitions belong to this definition and go with it; FChildDefs is null if they were
// never asked for.
void TFieldDef::Destroy() {
    FreeAndNil(FChildDefs);
    inherited::Destroy();
}

// The cast relies on field definitions living in a TFieldDefs. A definition outside a collection
// has no dataset.
TDataSet* TFieldDef::GetDataSet() const {
    auto* defs = static_cast<TFieldDefs*>(GetCollection());
    return defs != nullptr ? defs->GetDataSet() : nullptr;
}

TFieldDef* TFieldDef::GetParentDef() const {
    auto* defs = static_cast<TFieldDefs*>(GetCollection());
    return defs != nullptr ? defs->GetParentDef() : nullptr;
}

// With no number given, the third definition (index 2) answers 3, and that answer changes when the
// definition moves.
Integer TFieldDef::GetFieldNo() const { return FFieldNo > 0 ? FFieldNo : GetIndex() + 1; }

// The dataset has the first say in which class serves a type; the default table is used for
// definitions without a dataset. The result can be null, which CreateField reports as an unknown
// type.
TFieldClass TFieldDef::GetFieldClass() const {
    TDataSet* dataSet = GetDataSet();
    return dataSet != nullptr ? dataSet->GetFieldClass(FDataType) : DefaultFieldClasses[static_cast<std::size_t>(FDataType)];
}

// Creates the collection as a side effect, so code that merely wants to know whether there are
// children should ask HasChildDefs.
TFieldDefs* TFieldDef::GetChildDefs() const {
    if (FChildDefs == nullptr) FChildDefs = New<TFieldDefs>(static_cast<TPersistent*>(const_cast<TFieldDef*>(this)));
    return FChildDefs;
}

void TFieldDef::SetChildDefs(TFieldDefs* Value) { GetChildDefs()->Assign(Value); }

bool TFieldDef::HasChildDefs() const { return FChildDefs != nullptr && FChildDefs->GetCount() > 0; }

TFieldDef* TFieldDef::AddChild() { return GetChildDefs()->AddFieldDef(); }

// Like the other setters here, this reports a change even when the value stays the same.
void TFieldDef::SetDataType(TFieldType Value) {
    FDataType = Value;
    Changed(false);
}

void TFieldDef::SetSize(Integer Value) {
    FSize = Value;
    Changed(false);
}

void TFieldDef::SetPrecision(Integer Value) {
    FPrecision = Value;
    Changed(false);
}

void TFieldDef::SetAttributes(TFieldAttributes Value) {
    FAttributes = Value;
    Changed(false);
}

// Required has no storage of its own; it is the faRequired member of the attributes, so
// SetAttributes can change it too.
void TFieldDef::SetRequired(bool Value) {
    TFieldAttributes attributes = FAttributes;
    if (Value)
        attributes.Include(faRequired);
    else
        attributes.Exclude(faRequired);
    SetAttributes(attributes);
}

void TFieldDef::SetInternalCalcField(bool Value) {
    FInternalCalcField = Value;
    Changed(false);
}

// Copies everything but the field number, child definitions included.
void TFieldDef::Assign(TPersistent* Source) {
    if (!Is<TFieldDef>(Source)) {
        inherited::Assign(Source);
        return;
    }
    auto* source = static_cast<TFieldDef*>(Source);
    TCollection* collection = GetCollection();
    // Groups the notices of all the setters below into one update of the collection.
    if (collection != nullptr) collection->BeginUpdate();
    TFinally restore([&] { if (collection != nullptr) collection->EndUpdate(); });
    // The name goes first: if a sibling already has it, this raises before any other value has
    // been changed.
    SetName(source->GetName());
    SetDataType(source->FDataType);
    SetSize(source->FSize);
    SetPrecision(source->FPrecision);
    SetAttributes(source->FAttributes);
    SetInternalCalcField(source->FInternalCalcField);
    // AddChild appends, so the old children have to go first or the two sets would be mixed.
    if (HasChildDefs()) FChildDefs->Clear();
    if (source->HasChildDefs())
        for (Integer i = 0; i < source->FChildDefs->GetCount(); ++i) AddChild()->Assign(source->FChildDefs->GetItem(i));
}

TField* TFieldDef::CreateField(TComponent* Owner, TObjectField* ParentField, const String& FieldName,
                               bool CreateChildren) {
    // Builds the field in three stages: properties while it is still unattached, then attachment
    // to the parent or dataset, then its children.
    TFieldClass fieldClass = GetFieldClass();
    if (fieldClass == nullptr) DatabaseErrorFmt(SUnknownFieldType, {GetName()});
    TOwned<TField> field(NewOf<TField>(fieldClass, Owner));  // freed when it cannot take the definition
    // A GUID is always its 38-character text; a definition may leave the size out.
    field->SetSize(FSize == 0 && FDataType == ftGuid ? GuidSize : FSize);
    // The name must be set before the field is attached, because the receiving collection refuses
    // an empty or duplicate name.
    field->SetFieldName(FieldName.empty() ? GetName() : FieldName);
    field->SetRequired(GetRequired());
    field->SetReadOnly(FAttributes.Contains(faReadonly));
    field->SetFieldType(FDataType);
    if (FInternalCalcField) field->SetFieldKind(fkInternalCalc);
    if (Is<TBCDField>(field.get())) static_cast<TBCDField*>(field.get())->SetPrecision(FPrecision);
    if (Is<TFMTBCDField>(field.get())) static_cast<TFMTBCDField*>(field.get())->SetPrecision(FPrecision);
    // Attached before the children are made: SetParentField copies the dataset from the parent at
    // that moment, so a child would otherwise miss it.
    if (ParentField != nullptr)
        field->SetParentField(ParentField);
    else
        field->SetDataSet(GetDataSet());
    // Runs after attachment and before the children, so the dataset can adjust a field that
    // already has its place.
    if (GetDataSet() != nullptr) GetDataSet()->SetFieldProps(field.get(), this);
    // Child fields are made for ADT and array types; other types keep their children as
    // definitions. Each child is named after its own definition and creates its own children in
    // turn.
    if (CreateChildren && (FDataType == ftADT || FDataType == ftArray) && HasChildDefs())
        for (Integer i = 0; i < FChildDefs->GetCount(); ++i)
            FChildDefs->GetItem(i)->CreateField(Owner, static_cast<TObjectField*>(field.get()));
    return field.release();
}

// ---- TFieldDefs -------------------------------------------------------------------------------

void TFieldDefs::Create(TPersistent* AOwner) {
    TDataSet* dataSet = nullptr;
    // Child definitions take the dataset of their parent definition, so every level of nesting
    // reports to the same one.
    if (Is<TFieldDef>(AOwner)) {
        FParentDef = static_cast<TFieldDef*>(AOwner);
        dataSet = FParentDef->GetDataSet();
    } else {
        dataSet = As<TDataSet>(AOwner);
    }
    inherited::Create(dataSet, AOwner, TFieldDef::ClassInfo());
}

TFieldDef* TFieldDefs::AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }

TFieldDef* TFieldDefs::Add(const String& Name, TFieldType DataType, Integer Size, bool Required) {
    if (Name.empty()) DatabaseError(SFieldNameMissing, GetDataSet());
    // The add and the four setters reach the dataset as one change.
    BeginUpdate();
    TFinally restore([&] { EndUpdate(); });
    // Declared after the guard above, so on a failure, such as a duplicate name, the half-made
    // definition is freed while the update is still open.
    TOwned<TFieldDef> def(AddFieldDef());  // freed when it cannot take these values
    def->SetName(Name);
    def->SetDataType(DataType);
    def->SetSize(Size);
    def->SetRequired(Required);
    return def.release();
}

TFieldDef* TFieldDefs::Find(const String& Name) {
    TNamedItem* item = TDefCollection::Find(Name);
    if (item == nullptr) DatabaseErrorFmt(SFieldNotFound, {Name}, GetDataSet());
    return static_cast<TFieldDef*>(item);
}

void TFieldDefs::Update() { UpdateDefs(&TDataSet::InitFieldDefs); }

TFieldDef* TFieldDefs::GetItem(Integer Index) const {
    return static_cast<TFieldDef*>(TCollection::GetItems(Index));
}

// ---- TFieldDefList ----------------------------------------------------------------------------

namespace {

void AddDefsTo(TFieldDefList* List, const String& Prefix, TFieldDefs* Defs) {
    for (Integer i = 0; i < Defs->GetCount(); ++i) {
        TFieldDef* def = Defs->GetItem(i);
        // Leaving out a definition leaves out its children as well. HiddenFields is read from the
        // collection at hand, so a child collection goes by its own setting.
        if (def->GetDataType() == ftUnknown || (def->GetAttributes().Contains(faHiddenCol) && !Defs->GetHiddenFields()))
            continue;
        // A child "City" of "Address" gets the prefix "Address." and is listed as "Address.City",
        // directly after its parent.
        String name = Prefix + def->GetName();
        List->AddObject(name, def);
        // HasChildDefs is asked first because GetChildDefs would create an empty collection for
        // each plain column.
        if (def->HasChildDefs()) AddDefsTo(List, name + ".", def->GetChildDefs());
    }
}

}  // namespace

void TFieldDefList::UpdateList() {
    BeginUpdate();
    TFinally restore([&] { EndUpdate(); });
    Clear();
    AddDefsTo(this, "", GetDataSet()->GetFieldDefs());
}

}  // namespace platform
