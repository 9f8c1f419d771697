// The registries of list properties and of list providers: lists of entries searched from the
// newest.
#include "lumo/runtime/list/LumoProp.h"

#include <memory>
#include <vector>

#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/vcl/Controls.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

// ---- List properties ---------------------------------------------------------------------------

struct TPropertyItem {
    TClass OwnerClass;
    TClass PropClass;
    String PropName;
    TLumoPropertyGetter PropertyGetter;
};

using TPropertyList = std::vector<TPropertyItem>;

std::unique_ptr<TPropertyList> PropertyList;

TObject* GetDataSetFieldDefList(TObject* Instance) { return static_cast<TDataSet*>(Instance)->GetFieldDefList(); }
TObject* GetDataSetFieldDefs(TObject* Instance) { return static_cast<TDataSet*>(Instance)->GetFieldDefs(); }
TObject* GetDataSetFieldList(TObject* Instance) { return static_cast<TDataSet*>(Instance)->GetFieldList(); }
TObject* GetDataSetFields(TObject* Instance) { return static_cast<TDataSet*>(Instance)->GetFields(); }
TObject* GetControlParent(TObject* Instance) { return static_cast<TControl*>(Instance)->GetParent(); }
TObject* GetComponentOwner(TObject* Instance) { return static_cast<TComponent*>(Instance)->GetOwner(); }

TPropertyList& GetPropertyList() {
    if (PropertyList == nullptr)
        PropertyList = std::make_unique<TPropertyList>(TPropertyList{
            {TDataSet::ClassInfo(), TFieldDefList::ClassInfo(), "FieldDefList", &GetDataSetFieldDefList},
            {TDataSet::ClassInfo(), TFieldDefs::ClassInfo(), "FieldDefs", &GetDataSetFieldDefs},
            {TDataSet::ClassInfo(), TFieldList::ClassInfo(), "FieldList", &GetDataSetFieldList},
            {TDataSet::ClassInfo(), TFields::ClassInfo(), "Fields", &GetDataSetFields},
            {TControl::ClassInfo(), TWinControl::ClassInfo(), "Parent", &GetControlParent},
            {TComponent::ClassInfo(), TComponent::ClassInfo(), "Owner", &GetComponentOwner},
        });
    return *PropertyList;
}

bool Inherits(TClass cls, TClass ancestor) { return cls != nullptr && cls->InheritsFrom(ancestor); }

const TPropertyItem* FindProperty(TClass OwnerClass, const String& PropName) {
    if (OwnerClass == nullptr) return nullptr;
    const TPropertyList& list = GetPropertyList();
    for (auto item = list.rbegin(); item != list.rend(); ++item)
        if (Inherits(OwnerClass, item->OwnerClass) && SameText(item->PropName, PropName)) return &*item;
    return nullptr;
}

// ---- List providers ------------------------------------------------------------------------------

struct TProviderItem {
    TClass OwnerClass;  // null: any owner
    TClass PropClass;   // null: any property class
    String PropName;    // empty: any name
    TLumoProviderClass ProviderClass;
    TClass ProviderItemClass;  // null: none
};

using TProviderList = std::vector<TProviderItem>;

std::unique_ptr<TProviderList> ProviderList;

TProviderList& GetProviderList() {
    if (ProviderList == nullptr)
        ProviderList = std::make_unique<TProviderList>(TProviderList{
            {nullptr, TWideStrings::ClassInfo(), "", TLumoWideStringListProvider::ClassInfo(), nullptr},
            {nullptr, TCollection::ClassInfo(), "", TLumoCollectionProvider::ClassInfo(), nullptr},
            {nullptr, TStrings::ClassInfo(), "", TLumoStringListProvider::ClassInfo(), nullptr},
        });
    return *ProviderList;
}

bool ClassMatches(TClass entry, TClass query) { return entry == nullptr || (query != nullptr && query->InheritsFrom(entry)); }

bool NameMatches(const String& entry, const String& query) {
    return entry.empty() || (!query.empty() && SameText(query, entry));
}

const TProviderItem* Find(TClass OwnerClass, const String& PropName, TClass PropClass) {
    const TProviderList& list = GetProviderList();
    for (auto item = list.rbegin(); item != list.rend(); ++item)
        if (ClassMatches(item->OwnerClass, OwnerClass) && ClassMatches(item->PropClass, PropClass) &&
            NameMatches(item->PropName, PropName))
            return &*item;
    return nullptr;
}

bool CanBeFound(TClass OwnerClass, const String& PropName, TClass PropClass) {
    return (OwnerClass != nullptr && !PropName.empty()) || PropClass != nullptr;
}

}  // namespace

// ---- TLumoPropertyList ---------------------------------------------------------------------------

TObject* TLumoPropertyList::GetPropertyValue(TObject* Instance, const String& PropName, TClass MinClass) {
    if (Instance == nullptr) return nullptr;
    const TPropertyItem* item = FindProperty(Instance->ClassType(), PropName);
    if (item == nullptr) return nullptr;
    TObject* value = item->PropertyGetter(Instance);
    return MinClass == nullptr || (value != nullptr && value->InheritsFrom(MinClass)) ? value : nullptr;
}

void TLumoPropertyList::GetPropertyNames(TStrings* List, TClass OwnerClass, TClass PropClass) {
    const TPropertyList& list = GetPropertyList();
    for (auto item = list.rbegin(); item != list.rend(); ++item) {
        bool applies = (OwnerClass == nullptr || OwnerClass->InheritsFrom(item->OwnerClass)) &&
                       (PropClass == nullptr || item->PropClass->InheritsFrom(PropClass));
        if (applies && List->IndexOf(item->PropName) < 0) List->Add(item->PropName);
    }
}

void TLumoPropertyList::RegisterListProperty(TClass OwnerClass, const String& PropName, TClass PropClass,
                                             TLumoPropertyGetter PropertyGetter) {
    if (OwnerClass == nullptr || PropName.empty() || PropClass == nullptr || PropertyGetter == nullptr) return;
    GetPropertyList().push_back({OwnerClass, PropClass, PropName, PropertyGetter});
}

void TLumoPropertyList::UnRegisterListProperty(TClass OwnerClass, const String& PropName) {
    if (OwnerClass == nullptr || PropName.empty()) return;
    TPropertyList& list = GetPropertyList();
    for (auto item = list.rbegin(); item != list.rend(); ++item) {
        if (item->OwnerClass == OwnerClass && SameText(item->PropName, PropName)) {
            list.erase(std::next(item).base());
            return;
        }
    }
}

// ---- TLumoProviderList ---------------------------------------------------------------------------

TLumoProviderClass TLumoProviderList::GetProviderClass(TClass OwnerClass, const String& PropName, TClass PropClass) {
    const TProviderItem* item = Find(OwnerClass, PropName, PropClass);
    return item != nullptr ? item->ProviderClass : nullptr;
}

TClass TLumoProviderList::GetProviderItemClass(TClass OwnerClass, const String& PropName, TClass PropClass) {
    const TProviderItem* item = Find(OwnerClass, PropName, PropClass);
    return item != nullptr ? item->ProviderItemClass : nullptr;
}

void TLumoProviderList::RegisterListProvider(TClass OwnerClass, const String& PropName, TClass PropClass,
                                             TLumoProviderClass ProviderClass, TClass ProviderItemClass) {
    if (!CanBeFound(OwnerClass, PropName, PropClass) || ProviderClass == nullptr) return;
    GetProviderList().push_back({OwnerClass, PropClass, PropName, ProviderClass, ProviderItemClass});
}

void TLumoProviderList::UnRegisterListProvider(TClass OwnerClass, const String& PropName, TClass PropClass) {
    if (!CanBeFound(OwnerClass, PropName, PropClass)) return;
    TProviderList& list = GetProviderList();
    for (auto item = list.rbegin(); item != list.rend(); ++item) {
        if (item->OwnerClass == OwnerClass && item->PropClass == PropClass && SameText(item->PropName, PropName)) {
            list.erase(std::next(item).base());
            return;
        }
    }
}

void FinalizeLumoPropUnit() {
    PropertyList.reset();
    ProviderList.reset();
}

}  // namespace lumo
