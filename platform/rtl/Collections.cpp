#include "lumo/platform/rtl/Collections.h"

#include <string>

#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

// ---- TCollectionItem --------------------------------------------------------------------------

void TCollectionItem::Create(TCollection* Collection) {
    inherited::Create();
    SetCollection(Collection);
}

void TCollectionItem::Destroy() {
    SetCollection(nullptr);
    inherited::Destroy();
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection != nullptr) FCollection->RemoveItem(this);
    if (Value != nullptr) Value->InsertItem(this);
}

Integer TCollectionItem::GetIndex() const {
    return FCollection != nullptr ? FCollection->FItems->IndexOf(this) : -1;
}

void TCollectionItem::SetIndex(Integer Value) {
    Integer current = GetIndex();
    if (current < 0 || current == Value) return;
    FCollection->FItems->Move(current, Value);
    Changed(true);
}

String TCollectionItem::GetDisplayName() { return String(ClassName()); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() {
    if (FCollection == nullptr) return String(ClassName());
    return FCollection->GetNamePath() + "[" + std::to_string(GetIndex()) + "]";
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection != nullptr && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}

// ---- TCollection ------------------------------------------------------------------------------

void TCollection::Create(TClass ItemClass) {
    inherited::Create();
    FItemClass = ItemClass;
    FItems = New<TList>();
}

void TCollection::Destroy() {
    FUpdateCount = 1;  // no change reports while the items go
    if (FItems != nullptr) Clear();
    FreeAndNil(FItems);
    inherited::Destroy();
}

Integer TCollection::GetCount() const { return FItems->GetCount(); }

TCollectionItem* TCollection::GetItems(Integer Index) const {
    return static_cast<TCollectionItem*>(FItems->GetItems(Index));
}

void TCollection::SetItems(Integer Index, TCollectionItem* Value) { GetItems(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() { return NewOf<TCollectionItem>(FItemClass, this); }

TCollectionItem* TCollection::Insert(Integer Index) {
    if (Index < 0 || Index > GetCount()) RaiseListIndexError<EListError>(Index);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(Integer Index) {
    TCollectionItem* item = GetItems(Index);
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear() {
    if (GetCount() == 0) return;
    BeginUpdate();
    TFinally restore([&] { EndUpdate(); });
    while (GetCount() > 0) GetItems(GetCount() - 1)->Free();
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
    for (Integer i = 0, count = GetCount(); i < count; ++i)
        if (GetItems(i)->GetID() == ID) return GetItems(i);
    return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
    auto* source = Is<TCollection>(Source) ? static_cast<TCollection*>(Source) : nullptr;
    if (source == nullptr) {
        inherited::Assign(Source);
        return;
    }
    if (source == this) return;
    BeginUpdate();
    TFinally restore([&] { EndUpdate(); });
    Clear();
    for (Integer i = 0; i < source->GetCount(); ++i) Add()->Assign(source->GetItems(i));
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount == 0) return;
    --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

String TCollection::GetNamePath() {
    String result(ClassName());
    TPersistent* owner = GetOwner();
    if (owner == nullptr) return result;
    String ownerPath = owner->GetNamePath();
    if (ownerPath.empty()) return result;
    String propName = GetPropName();
    if (propName.empty()) return result;
    return ownerPath + "." + propName;
}

String TCollection::GetPropName() {
    TPersistent* owner = GetOwner();
    if (!FPropName.empty() || owner == nullptr) return FPropName;
    for (PPropInfo prop : GetPropList(owner, TTypeKinds{tkClass}))
        if (GetObjectProp(owner, prop) == this) {
            FPropName = prop->Name;
            break;
        }
    return FPropName;
}

void TCollection::InsertItem(TCollectionItem* Item) {
    if (!Item->InheritsFrom(FItemClass)) throw EListError("Invalid property value");
    FItems->Add(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    SetItemName(Item);
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    FItems->Remove(Item);
    Item->FCollection = nullptr;
    Changed();
}

// ---- TOwnedCollection -------------------------------------------------------------------------

void TOwnedCollection::Create(TPersistent* AOwner, TClass ItemClass) {
    FOwner = AOwner;
    inherited::Create(ItemClass);
}

}  // namespace platform
