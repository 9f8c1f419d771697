/*
 * Keeps a process-wide list of loaded resource modules and finds entries in their tables by name
 * and type. FindResourceModule picks the module, FindResource picks the entry within it, and
 * TResourceStream presents that entry's bytes as a stream.
 */
#include "lumo/platform/rtl/Resources.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Never destroyed: libraries unregister their resources while they unload, after static objects
// may already be gone.
std::vector<HMODULE>& Modules() {
    static auto& modules = *new std::vector<HMODULE>;
    return modules;
}

}  // namespace

void RegisterModuleResources(HMODULE Module) { Modules().push_back(Module); }

void UnregisterModuleResources(HMODULE Module) { std::erase(Modules(), Module); }

HMODULE FindResourceModule(std::string_view Name, TResourceType Type) {
    const auto& modules = Modules();
    // Walks from the back, so of two modules with a matching entry the later registered one is
    // returned.
    auto found = std::find_if(modules.rbegin(), modules.rend(),
                              [&](HMODULE module) { return FindResource(module, Name, Type) != nullptr; });
    return found != modules.rend() ? *found : nullptr;
}

HRSRC FindResource(HMODULE Module, std::string_view Name, TResourceType Type) {
    // A null module counts as having no resources, so creating a stream on one raises
    // EResNotFound.
    if (Module == nullptr) return nullptr;
    for (std::size_t i = 0; i < Module->Count; ++i)
        if (const TResourceEntry& entry = Module->Entries[i]; entry.Type == Type && SameText(entry.Name, Name))
            return &entry;
    return nullptr;
}

void TResourceStream::Create(HINSTANCE Instance, const String& ResName, TResourceType ResType) {
    inherited::Create();
    HRSRC resource = FindResource(Instance, ResName, ResType);
    if (resource == nullptr) throw EResNotFound(Format("Resource %s not found", {ResName}));
    // The cast drops const from the module's data; Write below throws instead of changing it.
    SetPointer(const_cast<Byte*>(resource->Data), static_cast<NativeInt>(resource->Size));
}

Integer TResourceStream::Write(const void*, Integer) { throw EStreamError("Can't write to a read-only resource stream"); }

}  // namespace platform
