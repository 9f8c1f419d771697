// The process-wide registry of list providers: which provider class serves a nested list
// property, found by the owner class, the property name and the property class.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace lumo {

// The class reference of TLumoCustomListProvider or a descendant.
using TLumoProviderClass = platform::TClass;

// A facade over one list, made with its built-in entries on first use and freed when the library
// unloads. Searches run from the newest entry, so a later registration hides an earlier one; names
// compare with SameText, classes match themselves and their descendants. Incomplete registrations
// and removals are ignored; lookups give null.
class TLumoProviderList {
public:
    TLumoProviderList() = delete;

    // An entry's key left open (a null class, an empty name) matches anything; a set key never
    // matches an open query key.
    static TLumoProviderClass GetProviderClass(platform::TClass OwnerClass, const platform::String& PropName,
                                               platform::TClass PropClass);
    // The item class of that same entry, or null.
    static platform::TClass GetProviderItemClass(platform::TClass OwnerClass, const platform::String& PropName,
                                                 platform::TClass PropClass);
    // Accepted when the entry can be found at all ((OwnerClass and PropName) or PropClass) and names a
    // provider class.
    static void RegisterListProvider(platform::TClass OwnerClass, const platform::String& PropName,
                                     platform::TClass PropClass, TLumoProviderClass ProviderClass,
                                     platform::TClass ProviderItemClass = nullptr);
    // Removes the newest entry with exactly these keys.
    static void UnRegisterListProvider(platform::TClass OwnerClass, const platform::String& PropName,
                                       platform::TClass PropClass);
};

// The unit's finalization: frees the registry.
void FinalizeLumoPropUnit();

}  // namespace lumo
