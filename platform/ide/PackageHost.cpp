/*
 * Loads design-time packages as shared libraries and takes back what they registered before their
 * code goes away. Creating a package opens the library and fetches its information record; Install
 * then initializes its units, runs their Register procedures in an editor group of its own and
 * notes which palette classes appeared. Destroy uses these notes to undo the registrations, then
 * finalizes the units and closes the library. The host lists the loaded packages and frees them on
 * unload.
 */
#include "lumo/platform/ide/PackageHost.h"

#include <dlfcn.h>

#include <algorithm>

#include "lumo/platform/ide/DesignEditors.h"
#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

namespace {

// dlerror returns null when no error is pending, and a String cannot be built from null.
String LastLoaderError() {
    const char* error = dlerror();
    return error != nullptr ? String(error) : String();
}

std::vector<TComponentClass> PaletteClasses() {
    std::vector<TComponentClass> classes;
    for (const String& page : GetPalettePages())
        for (TComponentClass cls : GetPaletteClasses(page)) classes.push_back(cls);
    return classes;
}

bool Contains(const std::vector<TClass>& classes, TClass cls) {
    return std::find(classes.begin(), classes.end(), cls) != classes.end();
}

}  // namespace

// ---- TDesignPackage ---------------------------------------------------------------------------

void TDesignPackage::Create(const String& AFileName) {
    inherited::Create();
    FFileName = AFileName;
    FTypeDataMark = ClassTypeDataMark();  // the library initializes its units as it loads
    // RTLD_NOW makes an unresolved symbol fail here, not at some later call into the package;
    // RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded afterwards.
    FHandle = dlopen(AFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (FHandle == nullptr) throw EPackageError(Format("Can't load package %s.\n%s", {AFileName, LastLoaderError()}));
    using TInfoEntry = const TDesignPackageInfo* (*)();
    auto entry = reinterpret_cast<TInfoEntry>(dlsym(FHandle, DesignPackageInfoEntry));
    if (entry == nullptr) throw EPackageError(Format("%s is not a design-time package", {AFileName}));
    FInfo = entry();
}

void TDesignPackage::Install() {
    FInfo->Units->Initialize();
    FEditorGroup = NewEditorGroup();
    // The palette is compared before and after registration: with A before and A, B, C after, the
    // package owns B and C. A class already present is not claimed, so unloading leaves it in
    // place.
    const std::vector<TComponentClass> before = PaletteClasses();
    {
        Integer previous = SetCurrentEditorGroup(FEditorGroup);
        ForceDemandLoadState(dlEnable);
        // Runs even when a Register procedure raises, so the group is restored and the classes
        // registered up to then are known to Destroy.
        TFinally settle([&] {
            SetCurrentEditorGroup(previous);
            FDemandLoadState = ::platform::GetDemandLoadState();
            for (TComponentClass cls : PaletteClasses())
                if (!Contains(before, cls)) FComponentClasses.push_back(cls);
        });
        for (const TUnitInfo& unit : FInfo->Units->Units())
            if (unit.Register != nullptr) unit.Register();
    }
    RegisterForStreaming();
}

// The IDE reads form files that name the palette's classes.
void TDesignPackage::RegisterForStreaming() {
    for (TComponentClass cls : FComponentClasses) {
        // Has to precede RegisterClass, after which GetClass would find the name and nothing would
        // be noted. The walk up stops at the first ancestor already registered, so a base shared
        // by two of the package's classes is recorded once.
        for (TClass c = cls; c != TPersistent::ClassInfo() && GetClass(c->ClassName()) == nullptr; c = c->Parent())
            FStreamedClasses.push_back(c);
        RegisterClass(cls);
    }
}

// Registrations go first because they refer to classes inside the library, which must still be
// loaded; FInfo and FHandle are tested because Create can stop before setting them.
void TDesignPackage::Destroy() {
    UnRegisterComponents(FComponentClasses);
    for (TClass cls : FStreamedClasses) UnRegisterClass(cls);
    FreeEditorGroup(FEditorGroup);
    if (FInfo != nullptr) FInfo->Units->Finalize();
    if (FHandle != nullptr) CloseLibrary();
    inherited::Destroy();
}

std::vector<TClass> TDesignPackage::OwnTypedClasses() const {
    Dl_info package{};
    // FInfo lies inside the package library, so its base address identifies the package. Classes
    // typed since the mark may come from other libraries, and the comparison of bases drops those.
    if (FInfo == nullptr || dladdr(FInfo, &package) == 0) return {};
    std::vector<TClass> own;
    for (TClass cls : ClassesTypedSince(FTypeDataMark))
        if (Dl_info record{}; dladdr(cls, &record) != 0 && record.dli_fbase == package.dli_fbase) own.push_back(cls);
    return own;
}

// The loader keeps a library that another one still needs (a run-time library loaded with it
// that binds to its definitions); its classes and what they published then stay.
void TDesignPackage::CloseLibrary() {
    // Collected before dlclose, since dladdr cannot resolve addresses in a library that is gone.
    const std::vector<TClass> own = OwnTypedClasses();
    dlclose(FHandle);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident. That
    // handle counts as a reference, hence the second dlclose.
    void* stays = dlopen(FFileName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (stays != nullptr)
        dlclose(stays);
    else
        ForgetClassTypeData(own);
}

// ---- TPackageHost -----------------------------------------------------------------------------

void TPackageHost::Destroy() {
    while (!FPackages.empty())
        UnloadPackage(FPackages.back());
    inherited::Destroy();
}

// The loader gives the same handle for the same library, so another spelling of the path is
// recognized too. A library resident for other reasons, but not in the list, does not count as
// loaded.
bool TPackageHost::IsLoaded(const String& FileName) const {
    void* handle = dlopen(FileName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return std::any_of(FPackages.begin(), FPackages.end(),
                       [handle](const TDesignPackage* package) { return package->FHandle == handle; });
}

TDesignPackage* TPackageHost::LoadPackage(const String& FileName) {
    if (IsLoaded(FileName)) throw EPackageError(Format("Package %s is already loaded", {FileName}));
    // Owned locally until it is in the list: if Install raises, the package is destroyed and its
    // registrations so far are undone.
    auto package = MakeOwned<TDesignPackage>(FileName);
    package->Install();
    FPackages.push_back(package.get());
    return package.release();
}

// The pointer is only compared until it is found in the list, so one that is not listed is
// ignored.
void TPackageHost::UnloadPackage(TDesignPackage* Package) {
    auto found = std::find(FPackages.begin(), FPackages.end(), Package);
    if (found == FPackages.end()) return;
    FPackages.erase(found);
    Package->Free();
}

TDesignPackage* TPackageHost::GetPackages(Integer Index) const {
    if (Index < 0 || Index >= GetPackageCount()) RaiseListIndexError<EListError>(Index);
    return FPackages[static_cast<std::size_t>(Index)];
}

}  // namespace platform
