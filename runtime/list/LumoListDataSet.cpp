// The provider-bound dataset: binding the provider to the dataset's instance, the record
// operations sent to the provider, the capability tests, instance initialisation after loading and
// nested datasets over the objects of a parent's rows.
#include "lumo/runtime/list/LumoList.h"

#include <typeinfo>

using namespace platform;

namespace lumo {

// ---- Life --------------------------------------------------------------------------------------

void TLumoCustomDataSet::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // DoOnCreateNestedDataSet treats the nested dataset as a TLumoCustomDataSet, so the class set
    // here must be that one or a descendant.
    SetNestedDataSetClass(TLumoCustomDataSet::ClassInfo());
}

// Closing may save the packet, which reads the rows through the provider: it runs while the
// provider is still attached and bound to this dataset's instance.
void TLumoCustomDataSet::Destroy() {
    if (GetActive()) Close();
    SetDataProvider(nullptr);
    inherited::Destroy();
}

void TLumoCustomDataSet::Loaded() {
    // The instance comes first, so that it is in place for whatever the inherited Loaded starts.
    InitInstance();
    inherited::Loaded();
}

void TLumoCustomDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The component is already going, so the pointer is just dropped; WatchInstance would
    // otherwise later remove a notification from a freed object.
    if (AComponent == FWatchedInstance) FWatchedInstance = nullptr;
    // Compared as stored: binding a provider that is being freed would reach its freed members.
    if (FDataProvider != nullptr && AComponent == FDataInstance.GetObject())
        SetDataInstance(nullptr);
    else if (AComponent == FDataProvider)
        SetDataProvider(nullptr);
}

// ---- Instance and provider -----------------------------------------------------------------------

TDataInstance TLumoCustomDataSet::BindDataInstance() {
    // Each call points the provider at this dataset's instance again, whatever it was bound to
    // before. Without a provider the answer is nil even if an instance is stored, except during
    // destruction, when the stored one is returned with no binding.
    if (FDataProvider == nullptr) return IsDestroying() ? FDataInstance : nullptr;
    try {
        FDataProvider->SetInstance(FDataInstance);
    } catch (...) {
        FDataInstance = nullptr;  // refused: the dataset goes on as one without an instance
        return nullptr;
    }
    return FDataInstance;
}

void TLumoCustomDataSet::SetDataInstance(const TDataInstance& Value) {
    // The same instance is still bound to the provider again, but the dataset stays open and keeps
    // its field definitions.
    if (Value == FDataInstance) {
        InternalSetDataInstance(Value);
        return;
    }
    // Nil is accepted on an open dataset, since FieldDefsChanged closes it below; another instance
    // needs it closed beforehand.
    if (!Value.IsNil()) CheckInactive();
    InternalSetDataInstance(Value);
    FieldDefsChanged();
}

void TLumoCustomDataSet::InternalSetDataInstance(const TDataInstance& Value) {
    // WatchInstance reads FDataInstance, so the field is stored first. During destruction only the
    // field changes: neither the notification nor the provider is touched.
    if (Value != FDataInstance) {
        FDataInstance = Value;
        if (IsDestroying()) return;
        WatchInstance();
    }
    if (IsDestroying() || FDataProvider == nullptr) return;
    try {
        FDataProvider->SetInstance(Value);
    } catch (...) {
        // A refused instance is replaced by nil in the field, the notification and the provider
        // before the error goes on. The caller gets the exception, except during loading, where it
        // is reported and loading continues.
        InternalSetDataInstance(nullptr);
        if (!GetComponentState().Contains(csLoading)) throw;
        InternalHandleException();
    }
}

// Free notification comes only from an instance that is a component, and only while the provider
// serves components; it is dropped from the very component it was asked of.
void TLumoCustomDataSet::WatchInstance() {
    if (FWatchedInstance != nullptr) RemoveFreeNotification(std::exchange(FWatchedInstance, nullptr));
    TObject* object = FDataInstance.GetObject();
    TClass dataClass = FDataProvider != nullptr ? FDataProvider->GetDataClass() : nullptr;
    // The old watch is already gone here, so each early return leaves nothing watched. A nil
    // instance ends here too.
    if (!Is<TComponent>(object) || dataClass == nullptr || !dataClass->InheritsFrom(TComponent::ClassInfo())) return;
    FWatchedInstance = static_cast<TComponent*>(object);
    FWatchedInstance->FreeNotification(this);
}

void TLumoCustomDataSet::SetDataProvider(TLumoCustomDataProvider* Value) {
    if (Value == FDataProvider) return;
    if (Value != nullptr) CheckInactive();
    // This method does not assign FDataProvider itself: the change of the field rests on
    // RemoveDataSet and AddDataSet, so both calls are needed. The old provider is released before
    // the new one is added.
    if (FDataProvider != nullptr) {
        RemoveFreeNotification(FDataProvider);
        FDataProvider->RemoveDataSet(this);
    }
    if (Value != nullptr) {
        Value->AddDataSet(this);
        Value->FreeNotification(this);
    }
    FieldDefsChanged();
    // The instance belonged to the old provider and is dropped; TLumoCustomDataList extends this
    // step and resolves its list anew for the new provider.
    UpdateInstance();
}

bool TLumoCustomDataSet::GetInternalDataProvider() const {
    return FDataProvider != nullptr && FDataProvider->GetComponentStyle().Contains(csSubComponent);
}

void TLumoCustomDataSet::FieldDefsChanged() {
    if (GetActive()) Close();
    // Empty definitions matter at the next open: InternalInitFieldDefs turns to the provider only
    // when there are none, so leftovers would keep the old fields.
    GetFieldDefs()->Clear();
}

void TLumoCustomDataSet::UpdateInstance() {
    if (GetActive()) Close();
    SetDataInstance(nullptr);
}

void TLumoCustomDataSet::InitInstance() {
    // The event only fills a gap: an instance that is already set is kept, and without a provider
    // nobody is asked.
    if (!GetDataInstance().IsNil() || FDataProvider == nullptr) return;
    TDataInstance instance;
    // The event handler gets the class in use as a starting value and may replace it; left alone,
    // the same class is set again below.
    TClass itemClass = FDataProvider->GetItemClassInUse();
    DoOnInitInstance(instance, itemClass);
    if (instance.IsNil()) return;
    SetDataInstance(instance);
    // The provider is tested again because SetDataInstance has run other code in between.
    if (FDataProvider != nullptr) FDataProvider->SetItemClass(itemClass);
}

void TLumoCustomDataSet::DoOnInitInstance(TDataInstance& DataInstance, TClass& ItemClass) {
    if (FOnInitInstance.Assigned()) FOnInitInstance(this, DataInstance, ItemClass);
}

// ---- Definitions, record operations and capabilities ----------------------------------------------

void TLumoCustomDataSet::InternalInitFieldDefs() {
    // The engine builds the fields when definitions exist already, or when there is no instance
    // and the provider is absent or detects by itself. With no definitions, no instance and
    // detection off, the provider still describes the fields, which TLumoCommonDataProvider does
    // from its item class alone.
    bool useEngine = GetFieldDefs()->GetCount() > 0 ||
                     (GetDataInstance().IsNil() && (FDataProvider == nullptr || FDataProvider->GetAutoDetect()));
    if (useEngine) {
        inherited::InternalInitFieldDefs();
        return;
    }
    FDataProvider->AddFieldDefs(GetFieldDefs());
    // The inherited method is not called on this path, so the internal calculated fields have to
    // be added here.
    InitInternalCalcFieldDefs();
}

void TLumoCustomDataSet::DoOnCountRecords(Integer& Count) {
    // Without an instance Count keeps the value the caller passed in. Reading and writing a field
    // are likewise skipped quietly, with Data untouched.
    if (!GetDataInstance().IsNil()) Count = FDataProvider->GetRecordCount();
}

void TLumoCustomDataSet::DoOnGetFieldData(Integer Index, TField* Field, Variant& Data) {
    if (!GetDataInstance().IsNil()) FDataProvider->GetFieldData(Index, Field, Data);
}

void TLumoCustomDataSet::DoOnSetFieldData(Integer Index, TField* Field, const Variant& Data) {
    if (!GetDataInstance().IsNil()) FDataProvider->SetFieldData(Index, Field, Data);
}

void TLumoCustomDataSet::DoOnInsertRecord(Integer Index) {
    // Insertion and deletion cannot be skipped quietly like a read, as the caller would go on as
    // if the row had changed. Abort stops the operation with a silent exception.
    if (GetDataInstance().IsNil()) Abort();
    FDataProvider->InsertItem(Index);
}

void TLumoCustomDataSet::DoOnDeleteRecord(Integer Index) {
    if (GetDataInstance().IsNil()) Abort();
    FDataProvider->DeleteItem(Index);
}

bool TLumoCustomDataSet::GetDataReaded() { return !GetDataInstance().IsNil(); }

bool TLumoCustomDataSet::GetDataStored() {
    if (GetDataInstance().IsNil()) return false;
    // At run time any instance counts as stored data; at design time only an internal one does.
    return GetComponentState().Contains(csDesigning) ? GetInternalDataInstance() : true;
}

// ---- Nested datasets -----------------------------------------------------------------------------

TClass TLumoCustomDataSet::GetPathPropClass(TClass AClass, const String& Path) {
    // Walks declared classes, not objects, so no row is needed. For "A.B" the first pass looks up
    // "A" and moves start to 2; the second finds no dot, substr runs to the end of the text, and
    // the class of B is returned. An unknown name or a property that is no class gives null.
    std::size_t start = 0;
    while (AClass != nullptr) {
        std::size_t dot = Path.find('.', start);
        PPropInfo info = GetPropInfo(AClass, std::string_view(Path).substr(start, dot - start));
        AClass = info != nullptr && info->PropType->Kind == tkClass ? info->PropType->TypeData.ClassType : nullptr;
        if (dot == String::npos) break;
        start = dot + 1;
    }
    return AClass;
}

void TLumoCustomDataSet::DoOnCreateNestedDataSet(TDataSet* NestedDataSet, TDataSetField* DataSetField) {
    TClass itemClass = FDataProvider != nullptr ? FDataProvider->GetItemClassInUse() : nullptr;
    if (itemClass != nullptr) {
        // The class is found by the field's full name, since the field may lie inside an object
        // field; the registry is asked with the plain field name.
        TClass propClass = GetPathPropClass(itemClass, DataSetField->GetFullName());
        const String& propName = DataSetField->GetFieldName();
        TLumoProviderClass providerClass = TLumoProviderList::GetProviderClass(itemClass, propName, propClass);
        if (providerClass != nullptr) {
            auto* nested = As<TLumoCustomDataSet>(NestedDataSet);
            // The nested dataset is the provider's owner and so frees it.
            auto* provider = NewOf<TLumoCustomDataProvider>(providerClass, static_cast<TComponent*>(nested));
            nested->SetDataProvider(provider);
            TClass providerItemClass = TLumoProviderList::GetProviderItemClass(itemClass, propName, propClass);
            // A registry without an item class for this property leaves the provider's own setting
            // alone.
            if (providerItemClass != nullptr) provider->SetItemClass(providerItemClass);
        }
    }
    inherited::DoOnCreateNestedDataSet(NestedDataSet, DataSetField);
}

// Only an object reference names an instance: a number the parent answers never does.
TDataInstance TLumoCustomDataSet::GetDataSetFieldInstance() {
    TDataSetField* field = GetDataSetField();
    if (field == nullptr || !Is<TLumoCustomData>(field->GetDataSet())) return nullptr;
    auto* parent = static_cast<TLumoCustomData*>(field->GetDataSet());
    // An empty parent has no row to read, and a row being inserted has no object behind it yet.
    if (parent->IsEmpty() || parent->GetState() == dsInsert) return nullptr;
    // Null is what remains when the parent leaves the variant alone, as DoOnGetFieldData does
    // without an instance.
    Variant data = Null();
    parent->DoOnGetFieldData(parent->GetRecordIndex(), field, data);
    return VarToObject(data);
}

void TLumoCustomDataSet::InternalOpen() {
    // SetDataInstance would not do here: it clears the field definitions and demands a closed
    // dataset, and this one is just being opened.
    if (GetDataSetField() != nullptr) InternalSetDataInstance(GetDataSetFieldInstance());
    inherited::InternalOpen();
}

void TLumoCustomDataSet::RefreshDataSetField() {
    if (!GetActive() || GetDataSetField() == nullptr) return;
    TDataInstance next = GetDataSetFieldInstance();
    // The parent has moved but the object is the same, so the rows stay as they are.
    if (next == GetDataInstance()) return;
    if (GetFieldDefs()->GetCount() > 0) {
        // A pending edit is settled while the old instance is still bound, so it reaches the
        // object it was made on. Only then is the instance exchanged and the rows read again,
        // without closing.
        CheckBrowseMode();
        InternalSetDataInstance(next);
        RefreshDataSet();
        return;
    }
    // Without definitions the fields may differ for the new object, so the dataset is closed and
    // opened. A missing provider is first created through the parent dataset; InternalOpen then
    // fetches the instance itself.
    Close();
    TDataSet* holder = GetDataSetField()->GetDataSet();
    if (FDataProvider == nullptr && Is<TLumoCustomDataSet>(holder))
        static_cast<TLumoCustomDataSet*>(holder)->DoOnCreateNestedDataSet(this, GetDataSetField());
    Open();
}

void TLumoCustomDataSet::SetDataSetField(TDataSetField* Value) {
    // Read before the inherited call, which changes the field this test looks at.
    bool removed = Value == nullptr && GetDataSetField() != nullptr;
    inherited::SetDataSetField(Value);
    if (!removed) return;
    FieldDefsChanged();
    UpdateInstance();
}

bool TLumoCustomDataSet::UsesLibraryComparisons() const {
    // The types are compared exactly: a descendant, TLumoCustomDataList included, answers false.
    return typeid(*this) == typeid(TLumoCustomDataSet) || typeid(*this) == typeid(TLumoDataSet);
}

}  // namespace lumo
