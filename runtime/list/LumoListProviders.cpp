// The provider contract and the concrete providers over lists, arrays, single objects and
// collections.
#include "lumo/platform/db/DBConsts.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

constexpr const char* SInvalidClassType = "'%s' is not a valid class type - expected '%s'";
constexpr const char* SArrayClassName = "TObjectArray";

}  // namespace

String TDataInstance::ClassName() const {
    if (FObject != nullptr) return String(FObject->ClassName());
    return FArray != nullptr ? SArrayClassName : "";
}

// ---- TLumoCustomDataProvider ---------------------------------------------------------------------

void TLumoCustomDataProvider::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FDataSets = New<TList>();
    FItemClass = GetItemClass();
    FPropNames = New<TStringList>();
}

// The datasets hear of the provider's end through their free notification, after the list and
// the name cache are gone: nothing may reach them then.
void TLumoCustomDataProvider::Destroy() {
    FreeAndNil(FDataSets);
    FreeAndNil(FPropNames);
    inherited::Destroy();
}

void TLumoCustomDataProvider::ClearPropNames() {
    if (FPropNames != nullptr) FPropNames->Clear();
}

void TLumoCustomDataProvider::FieldDefsChanged() {
    if (FDataSets != nullptr)
        for (Integer i = FDataSets->GetCount() - 1; i >= 0; --i)
            static_cast<TLumoCustomDataSet*>(FDataSets->GetItems(i))->FieldDefsChanged();
    ClearPropNames();
}

bool TLumoCustomDataProvider::GetAutoDetect() const { return FItemClass == nullptr && GetItemClass() == nullptr; }

String TLumoCustomDataProvider::GetMinDataClass() const {
    TClass dataClass = GetDataClass();
    return dataClass != nullptr ? String(dataClass->ClassName()) : "<None>";
}

String TLumoCustomDataProvider::GetMinItemClass() const {
    if (FItemClass != nullptr) return String(FItemClass->ClassName());
    return GetAutoDetect() ? "<Auto>" : "<None>";
}

Integer TLumoCustomDataProvider::GetPropCount() { return FPropNames->GetCount(); }

Integer TLumoCustomDataProvider::GetRecordCount() { return FPivotTable ? GetPropCount() : GetItemCount(); }

// The class chosen here outlives the binding of instances; detection never overrides it.
void TLumoCustomDataProvider::SetItemClass(TClass Value) {
    FChosenItemClass = Value;
    if (Value == nullptr) Value = GetItemClass();
    if (Value == FItemClass) return;
    FItemClass = Value;
    FieldDefsChanged();
}

void TLumoCustomDataProvider::SetPivotTable(bool Value) {
    if (Value == FPivotTable) return;
    FPivotTable = Value;
    FieldDefsChanged();
}

void TLumoCustomDataProvider::AddDataSet(TLumoCustomDataSet* DataSet) {
    FDataSets->Add(DataSet);
    DataSet->FDataProvider = this;
}

void TLumoCustomDataProvider::RemoveDataSet(TLumoCustomDataSet* DataSet) {
    DataSet->FDataProvider = nullptr;
    if (FDataSets != nullptr) FDataSets->Remove(DataSet);
}

void TLumoCustomDataProvider::SetInstance(const TDataInstance& Value) {
    if (Value == FInstance) return;
    if (!Value.IsNil()) {
        TClass dataClass = GetDataClass();
        bool kindFits = (Value.GetArray() != nullptr) == TakesArrays();
        bool classFits = dataClass == nullptr || Value.GetObject() == nullptr || Value.GetObject()->InheritsFrom(dataClass);
        if (!kindFits || !classFits) {
            String expected = TakesArrays() ? SArrayClassName : GetMinDataClass();
            DatabaseErrorFmt(SInvalidClassType, {Value.ClassName(), expected}, this);
        }
    }
    FInstance = Value;
    if (FInstance.IsNil())
        FItemClass = FChosenItemClass != nullptr ? FChosenItemClass : GetItemClass();
    else if (FItemClass == nullptr)
        FItemClass = DetectItemClass();
    ClearPropNames();
}

// ---- TLumoListProvider ---------------------------------------------------------------------------

TList* TLumoListProvider::GetInstance() const { return static_cast<TList*>(FInstance.GetObject()); }

bool TLumoListProvider::GetOwnsObjects() const {
    auto* list = GetInstance();
    return Is<TObjectList>(list) ? static_cast<TObjectList*>(list)->GetOwnsObjects() : FOwnsObjects;
}

bool TLumoListProvider::IsOwnsObjectsStored() const { return !Is<TObjectList>(GetInstance()) && FOwnsObjects; }

Integer TLumoListProvider::GetItemCount() const { return GetInstance()->GetCount(); }

TObject* TLumoListProvider::GetItemValue(Integer Index) const {
    return static_cast<TObject*>(GetInstance()->GetItems(Index));
}

void TLumoListProvider::InsertItem(Integer Index) {
    if (!GetOwnsObjects()) Abort();
    TOwned<TObject> item(CreateItem());
    GetInstance()->Insert(Index, item.get());
    item.release();
}

void TLumoListProvider::DeleteItem(Integer Index) {
    TList* list = GetInstance();
    if (GetOwnsObjects() && !Is<TObjectList>(list)) {
        auto* item = static_cast<TObject*>(list->GetItems(Index));
        list->Delete(Index);
        if (item != nullptr) item->Free();
        return;
    }
    list->Delete(Index);
}

// ---- TLumoArrayProvider --------------------------------------------------------------------------

void TLumoArrayProvider::Insert(TObjectArray& Array, Integer Index, TObject* Item) {
    if (Index < 0 || Index > static_cast<Integer>(Array.size())) RaiseListIndexError<EListError>(Index);
    Array.insert(Array.begin() + Index, Item);
}

void TLumoArrayProvider::Delete(TObjectArray& Array, Integer Index) {
    if (Index < 0 || Index >= static_cast<Integer>(Array.size())) RaiseListIndexError<EListError>(Index);
    Array.erase(Array.begin() + Index);
}

Integer TLumoArrayProvider::GetItemCount() const { return static_cast<Integer>(GetInstance()->size()); }

TObject* TLumoArrayProvider::GetItemValue(Integer Index) const {
    const TObjectArray& array = *GetInstance();
    if (Index < 0 || Index >= static_cast<Integer>(array.size())) RaiseListIndexError<EListError>(Index);
    return array[Index];
}

void TLumoArrayProvider::InsertItem(Integer Index) {
    if (!FOwnsObjects) Abort();
    TOwned<TObject> item(CreateItem());
    Insert(*GetInstance(), Index, item.get());
    item.release();
}

void TLumoArrayProvider::DeleteItem(Integer Index) {
    TObjectArray& array = *GetInstance();
    TObject* item = GetItemValue(Index);
    Delete(array, Index);
    if (FOwnsObjects && item != nullptr) item->Free();
}

// ---- TLumoObjectProvider -------------------------------------------------------------------------

TClass TLumoObjectProvider::DetectItemClass() const {
    return FInstance.GetObject() != nullptr ? FInstance.GetObject()->ClassType() : nullptr;
}

// ---- TLumoCollectionProvider ---------------------------------------------------------------------

TCollection* TLumoCollectionProvider::GetInstance() const { return static_cast<TCollection*>(FInstance.GetObject()); }

TClass TLumoCollectionProvider::DetectItemClass() const {
    return GetInstance() != nullptr ? GetInstance()->GetItemClass() : nullptr;
}

Integer TLumoCollectionProvider::GetItemCount() const { return GetInstance()->GetCount(); }

TObject* TLumoCollectionProvider::GetItemValue(Integer Index) const { return GetInstance()->GetItems(Index); }

void TLumoCollectionProvider::InsertItem(Integer Index) { GetInstance()->Add()->SetIndex(Index); }

void TLumoCollectionProvider::DeleteItem(Integer Index) { GetInstance()->Delete(Index); }

}  // namespace lumo
