// The list-provider registry: a list of entries searched from the newest.
#include "lumo/runtime/list/LumoProp.h"

#include <vector>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

namespace {

struct TProviderItem {
    TClass OwnerClass;  // null: any owner
    TClass PropClass;   // null: any property class
    String PropName;    // empty: any name
    TLumoProviderClass ProviderClass;
    TClass ProviderItemClass;  // null: none
};

using TProviderList = std::vector<TProviderItem>;

TProviderList* ProviderList = nullptr;

// The built-in entries; the string-list providers add theirs for TStrings and TWideStrings.
TProviderList* NewProviderList() {
    auto* list = new TProviderList();
    list->push_back({nullptr, TCollection::ClassInfo(), "", TLumoCollectionProvider::ClassInfo(), nullptr});
    return list;
}

TProviderList& GetProviderList() {
    if (ProviderList == nullptr) ProviderList = NewProviderList();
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
    delete ProviderList;
    ProviderList = nullptr;
}

}  // namespace lumo
