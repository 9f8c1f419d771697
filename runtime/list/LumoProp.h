// The process-wide registries of list properties (read through a getter function rather than
// published type information) and of list providers (which provider class serves a nested list
// property, found by the owner class, the property name and the property class).
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {
class TStrings;
}  // namespace platform

namespace lumo {

// Reads a registered list property of Instance, which is of the entry's owner class.
using TLumoPropertyGetter = platform::TObject* (*)(platform::TObject* Instance);

// A facade over one list, made with its built-in entries (a dataset's FieldDefList, FieldDefs,
// FieldList and Fields, a control's Parent, a component's Owner) on first use and freed when the
// library unloads. Searches run from the newest entry; names compare with SameText, classes match
// themselves and their descendants. Incomplete registrations and removals are ignored.
class TLumoPropertyList {
public:
    TLumoPropertyList() = delete;

    // The newest entry's getter for Instance's class and PropName, applied to Instance; null when
    // no entry covers them, for a null Instance, or when the value is not of MinClass (if given).
    // What the getter raises passes out unchanged.
    static platform::TObject* GetPropertyValue(platform::TObject* Instance, const platform::String& PropName,
                                               platform::TClass MinClass);
    // Appends, newest first, the names of the entries whose owner class OwnerClass inherits from and
    // whose property class inherits from PropClass (a null class matches every entry), skipping
    // names List holds already. List is not cleared.
    static void GetPropertyNames(platform::TStrings* List, platform::TClass OwnerClass, platform::TClass PropClass);
    // Needs both classes, a name and a getter; a repeated key hides the older entry.
    static void RegisterListProperty(platform::TClass OwnerClass, const platform::String& PropName,
                                     platform::TClass PropClass, TLumoPropertyGetter PropertyGetter);
    // Removes the newest entry of exactly OwnerClass (no ancestor or descendant) and PropName.
    static void UnRegisterListProperty(platform::TClass OwnerClass, const platform::String& PropName);
};

// The class reference of TLumoCustomListProvider or a descendant.
using TLumoProviderClass = platform::TClass;

// A facade over one list, made with its built-in entries (the string-list providers for TWideStrings
// and TStrings, the collection provider for TCollection) on first use and freed when the library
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

// The unit's finalization: frees both registries.
void FinalizeLumoPropUnit();

}  // namespace lumo
