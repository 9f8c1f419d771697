// Module resources: every library carries named resources that its build compiled in from files
// of the source tree, found by name and type through the library's module handle, HInstance.
//
// A library's build lists its resources (cmake: lumo_resources), which defines that library's own
// HInstance; code of the library names its resources through it:
//
//     auto stream = MakeOwned<TResourceStream>(HInstance, "TLUMOABOUTFORM", RT_RCDATA);
#pragma once

#include <cstddef>
#include <string_view>

#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

// Resource types, as the platform numbers them.
using TResourceType = Word;
constexpr TResourceType RT_BITMAP = 2;
constexpr TResourceType RT_RCDATA = 10;

struct TResourceEntry {
    const char* Name;
    TResourceType Type;
    const Byte* Data;
    std::size_t Size;
};

// The resources of one library, in the order its build listed them.
struct TResourceModule {
    const char* ModuleName;
    const TResourceEntry* Entries;
    std::size_t Count;
};

using HMODULE = const TResourceModule*;
using HINSTANCE = HMODULE;
using HRSRC = const TResourceEntry*;

// The module of the library that the code naming it belongs to; every library with resources
// has its own (hidden from other libraries).
extern const HINSTANCE HInstance __attribute__((visibility("hidden")));

// Called by the resources of each library as the library loads and unloads.
void RegisterModuleResources(HMODULE Module);
void UnregisterModuleResources(HMODULE Module);
// The most recently loaded module that has a resource of that name and type (a form class's
// resource is named after the class, and class names are unique); null when none has.
HMODULE FindResourceModule(std::string_view Name, TResourceType Type);

// The resource of that name (without case) and type; null when the module has none.
HRSRC FindResource(HMODULE Module, std::string_view Name, TResourceType Type);

LUMO_EXCEPTION(EResNotFound, Exception);

// A read-only stream over a resource's bytes. A resource that the module lacks raises
// EResNotFound "Resource %s not found"; writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
    LUMO_CLASS(TResourceStream, TCustomMemoryStream)
protected:
    using inherited::Create;  // reintroduced
public:
    virtual void Create(HINSTANCE Instance, const String& ResName, TResourceType ResType);

    Integer Write(const void* Buffer, Integer Count) override;
};

}  // namespace platform
