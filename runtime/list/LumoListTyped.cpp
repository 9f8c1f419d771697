// The table: a list dataset over an object list of its own.
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

void TLumoCustomTable::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataInstance(CreateDataInstance());
}

void TLumoCustomTable::Destroy() {
    if (GetActive()) Close();
    DestroyDataInstance();
    inherited::Destroy();
}

TObjectList* TLumoCustomTable::CreateDataInstance() { return New<TObjectList>(true); }

void TLumoCustomTable::DestroyDataInstance() {
    if (GetActive()) Close();
    TObjectList* list = GetDataInstance();
    SetDataInstance(nullptr);
    if (list != nullptr) list->Free();
}

void TLumoCustomTable::DoOnInitInstance(TClass& ItemClass) {
    if (FOnInitInstance.Assigned()) FOnInitInstance(this, ItemClass);
}

void TLumoCustomTable::InitInstance() {
    TLumoListProvider* provider = GetDataProvider();
    if (provider == nullptr) return;
    TClass itemClass = provider->GetItemClassInUse();
    DoOnInitInstance(itemClass);
    provider->SetItemClass(itemClass);
}

}  // namespace lumo
