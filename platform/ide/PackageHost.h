// The IDE's package loading: a design-time package is a shared library that the host opens, whose
// units it initializes and whose Register procedures it calls in the package's unit order. The
// palette classes they register are registered for form files too. What a package registered
// (palette classes, editors) belongs to it and leaves with it when the host unloads it.
#pragma once

#include <vector>

#include "lumo/platform/ide/DesignIntf.h"
#include "lumo/platform/ide/DesignPackage.h"
#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

LUMO_EXCEPTION(EPackageError, Exception);

class TDesignPackage : public TObject {
    LUMO_CLASS(TDesignPackage, TObject)
public:
    using inherited::Create;  // reintroduced
    // Opens the library and finds its package information: EPackageError when either fails.
    virtual void Create(const String& AFileName);
    // Takes back what the package registered, runs its unit finalizations (last unit first) and
    // closes the library; once the library has left the process, what its classes published is
    // freed.
    void Destroy() override;

    const String& GetFileName() const { return FFileName; }
    String GetDescription() const { return FInfo->Description; }
    // What the package's Register procedures asked for with ForceDemandLoadState; dlEnable unless
    // they did.
    TDemandLoadState GetDemandLoadState() const { return FDemandLoadState; }

private:
    friend class TPackageHost;
    // Runs the unit initializations, then each unit's Register procedure in unit order, with the
    // package's editor group current.
    void Install();
    void RegisterForStreaming();

    // The classes given type data since the library loaded whose records lie in it.
    std::vector<TClass> OwnTypedClasses() const;
    // Closes the library; when it leaves the process, forgets the type data of its classes.
    void CloseLibrary();

    String FFileName;
    void* FHandle = nullptr;
    Int64 FTypeDataMark = 0;  // the classes given type data from the library's load on
    const TDesignPackageInfo* FInfo = nullptr;
    Integer FEditorGroup = 0;
    TDemandLoadState FDemandLoadState = dlEnable;
    std::vector<TClass> FComponentClasses;  // put on the palette by the package
    std::vector<TClass> FStreamedClasses;   // registered for form files by the host
};

class TPackageHost : public TObject {
    LUMO_CLASS(TPackageHost, TObject)
public:
    // Unloads every package, the last loaded first.
    void Destroy() override;

    // Loads and installs a package. A library that does not open, is no design-time package, is
    // loaded already, or whose initialization or registration raises, raises EPackageError (or the
    // error it raised), and leaves nothing of it behind.
    TDesignPackage* LoadPackage(const String& FileName);
    void UnloadPackage(TDesignPackage* Package);
    Integer GetPackageCount() const { return static_cast<Integer>(FPackages.size()); }
    TDesignPackage* GetPackages(Integer Index) const;

private:
    // Whether the library is one of the loaded packages (under this or another name).
    bool IsLoaded(const String& FileName) const;

    std::vector<TDesignPackage*> FPackages;
};

}  // namespace platform
