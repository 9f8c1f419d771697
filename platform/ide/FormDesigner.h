// The headless form designer: modules (forms and data modules) read from their form files into
// the designing state, each with its IDesigner, and saved back to the same files.
#pragma once

#include <vector>

#include "lumo/platform/ide/DesignIntf.h"

namespace platform {

class TDesignModules;

// The designer of one open module.
class TFormDesigner : public TInterfacedObject, public IDesigner {
    LUMO_CLASS(TFormDesigner, TInterfacedObject)
public:
    using inherited::Create;  // reintroduced
    // Takes over ARoot, which it frees when the module closes.
    void Create(TDesignModules* AModules, TComponent* ARoot, const String& AFileName, bool ATextForm);
    void Destroy() override;

    void Modified() override { FModified = true; }
    TComponent* GetRoot() override { return FRoot; }
    void GetComponentNames(PTypeInfo TypeData, const TGetStrProc& Proc) override;
    TComponent* GetComponent(const String& Name) override;

    bool GetModified() const { return FModified; }
    const String& GetFileName() const { return FFileName; }
    // Writes the module to its file, in the form it was read in (binary or text), and clears the
    // modified mark. The file is written only once the whole form has been streamed. A closed
    // module has nothing to save.
    void Save();

protected:
    void* GetInterface(const TGUID& iid) override;

private:
    friend class TDesignModules;
    // Frees the root; the designer then answers for no component.
    void Close();

    TDesignModules* FModules = nullptr;
    TComponent* FRoot = nullptr;
    String FFileName;
    bool FTextForm = false;
    bool FModified = false;
};

// The modules open in the IDE.
class TDesignModules : public TObject {
    LUMO_CLASS(TDesignModules, TObject)
public:
    // Closes every module, unsaved changes dropped.
    void Destroy() override;

    // Reads a form file (binary or text) into a new root of the class it names, which must be
    // registered for streaming; the root and its components are in the designing state while they
    // load. A file that does not read, or whose root has the name of an open module, raises, and
    // nothing is opened.
    TFormDesigner* OpenModule(const String& FileName);
    void CloseModule(TFormDesigner* Module);
    Integer GetModuleCount() const { return static_cast<Integer>(FModules.size()); }
    TFormDesigner* GetModules(Integer Index) const;
    // The module whose root has that name (without case); null when none is open.
    TFormDesigner* FindModule(std::string_view Name) const;
    // Saves the modules marked modified.
    void SaveAll();

private:
    std::vector<InterfacePtr<TFormDesigner>> FModules;
};

}  // namespace platform
