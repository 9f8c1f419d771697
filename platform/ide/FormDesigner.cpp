/*
 * Turns form files into live component trees and writes them back. Opening a module brings the
 * file to binary form, peeks at the root's class and name, creates that root, streams the form
 * into it and hands it to a designer, which owns it from then on. The module list holds counted
 * references to its designers, while each designer points back at the list with a plain pointer.
 * Closing clears that pointer and the root, so a designer still referenced elsewhere answers null
 * instead of reaching freed objects.
 */
#include "lumo/platform/ide/FormDesigner.h"

#include <algorithm>
#include <cstring>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

// The class and name of a form stream's root, read ahead of the form itself.
struct TRootHeader {
    String ClassName;
    String Name;
};

TRootHeader ReadRootHeader(TStream* Stream) {
    TRootHeader header;
    {
        // The inner scope ends the reader before the stream is rewound, so nothing it does on
        // destruction can disturb the final position.
        auto reader = MakeOwned<TReader>(Stream);
        reader->ReadSignature();
        TFilerFlags flags = 0;
        Integer childPos = 0;
        // The prefix values are not used, but they stand between the signature and the class name
        // and have to be read past.
        reader->ReadPrefix(flags, childPos);
        header.ClassName = reader->ReadStr();
        header.Name = reader->ReadStr();
    }
    Stream->SetPosition(0);
    return header;
}

// The size test keeps memcmp inside the buffer; a file shorter than four bytes counts as text.
bool IsBinaryForm(TCustomMemoryStream* Stream) {
    return Stream->GetSize() >= 4 && std::memcmp(Stream->GetMemory(), "TPF0", 4) == 0;
}

}  // namespace

// ---- TFormDesigner ----------------------------------------------------------------------------

void TFormDesigner::Create(TDesignModules* AModules, TComponent* ARoot, const String& AFileName, bool ATextForm) {
    inherited::Create();
    FModules = AModules;
    FRoot = ARoot;
    FFileName = AFileName;
    FTextForm = ATextForm;
}

void TFormDesigner::Destroy() {
    Close();
    inherited::Destroy();
}

// Runs twice for a module closed through the list, once from CloseModule and again from Destroy,
// which then finds the root already null.
void TFormDesigner::Close() {
    FModules = nullptr;
    FreeAndNil(FRoot);
}

void* TFormDesigner::GetInterface(const TGUID& iid) {
    if (iid == IDesigner::IID) return static_cast<IDesigner*>(this);
    return inherited::GetInterface(iid);
}

// The roots themselves are not listed, only the components they hold. A Button1 here is reported
// as "Button1", one in an open Form2 as "Form2.Button1".
void TFormDesigner::GetComponentNames(PTypeInfo TypeData, const TGetStrProc& Proc) {
    if (FRoot == nullptr || TypeData == nullptr || TypeData->Kind != tkClass) return;
    TClass cls = GetTypeData(TypeData)->ClassType;
    auto namesOf = [cls, &Proc](TComponent* root, const String& prefix) {
        for (Integer i = 0; i < root->GetComponentCount(); ++i)
            if (TComponent* component = root->GetComponents(i);
                !component->GetName().empty() && component->InheritsFrom(cls))
                Proc(prefix + component->GetName());
    };
    namesOf(FRoot, String());
    if (FModules == nullptr) return;
    for (Integer i = 0; i < FModules->GetModuleCount(); ++i)
        if (TComponent* root = FModules->GetModules(i)->GetRoot(); root != FRoot) namesOf(root, root->GetName() + ".");
}

// Only the first dot splits: "Form2.Button1" looks up module "Form2", then "Button1" in it. A
// plain name may also be the root's own.
TComponent* TFormDesigner::GetComponent(const String& Name) {
    if (FRoot == nullptr) return nullptr;
    std::size_t dot = Name.find('.');
    if (dot == String::npos) return SameText(FRoot->GetName(), Name) ? FRoot : FRoot->FindComponent(Name);
    TFormDesigner* module = FModules != nullptr ? FModules->FindModule(std::string_view(Name).substr(0, dot)) : nullptr;
    return module != nullptr ? module->FRoot->FindComponent(std::string_view(Name).substr(dot + 1)) : nullptr;
}

void TFormDesigner::Save() {
    if (FRoot == nullptr) return;
    // Streaming into memory first means that an error while writing components leaves the existing
    // file untouched.
    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), FRoot);
    if (FTextForm) {
        auto text = MakeOwned<TMemoryStream>();
        // Writing left the position at the end; the conversion reads from the current position.
        binary->SetPosition(0);
        ObjectBinaryToText(binary.get(), text.get());
        text->SaveToFile(FFileName);
    } else {
        binary->SaveToFile(FFileName);
    }
    // Reached only after the file is written, so a save that raises leaves the module marked
    // modified.
    FModified = false;
}

// ---- TDesignModules ---------------------------------------------------------------------------

void TDesignModules::Destroy() {
    while (!FModules.empty())
        CloseModule(FModules.back().Get());
    inherited::Destroy();
}

TFormDesigner* TDesignModules::OpenModule(const String& FileName) {
    auto binary = MakeOwned<TMemoryStream>();
    auto file = MakeOwned<TMemoryStream>();
    file->LoadFromFile(FileName);
    bool textForm = !IsBinaryForm(file.get());
    if (textForm)
        ObjectTextToBinary(file.get(), binary.get());
    else
        binary->LoadFromStream(file.get());
    binary->SetPosition(0);

    TRootHeader header = ReadRootHeader(binary.get());
    // Checked before any component exists, so a duplicate name leaves nothing to undo.
    if (FindModule(header.Name) != nullptr)
        throw EComponentError(Format("A module named %s is already open", {header.Name}));
    // TOwned frees a partly read root if streaming raises; release() below passes it to the
    // designer.
    TOwned<TComponent> root(NewOf<TComponent>(FindClass(header.ClassName), nullptr));
    // Set before reading, so that components already see the designing state while their
    // properties load.
    root->SetDesigning(true);
    root->SetName(header.Name);
    ReadComponent(binary.get(), root.get());

    InterfacePtr<TFormDesigner> module(New<TFormDesigner>(this, root.release(), FileName, textForm));
    FModules.push_back(module);
    return module.Get();
}

void TDesignModules::CloseModule(TFormDesigner* Module) {
    auto found = std::find_if(FModules.begin(), FModules.end(),
                              [Module](const InterfacePtr<TFormDesigner>& m) { return m.Get() == Module; });
    if (found == FModules.end()) return;
    // This reference keeps the designer alive after the erase, so that Close can still run on it.
    // Erasing first means the list holds no designer without a root, which FindModule relies on
    // when it dereferences FRoot.
    InterfacePtr<TFormDesigner> closing = *found;
    FModules.erase(found);
    closing->Close();
}

// Indexes follow the order of opening; closing a module moves the later ones down by one.
TFormDesigner* TDesignModules::GetModules(Integer Index) const {
    if (Index < 0 || Index >= GetModuleCount()) RaiseListIndexError<EListError>(Index);
    return FModules[static_cast<std::size_t>(Index)].Get();
}

TFormDesigner* TDesignModules::FindModule(std::string_view Name) const {
    for (const InterfacePtr<TFormDesigner>& module : FModules)
        if (SameText(module->FRoot->GetName(), Name)) return module.Get();
    return nullptr;
}

void TDesignModules::SaveAll() {
    for (const InterfacePtr<TFormDesigner>& module : FModules)
        if (module->GetModified()) module->Save();
}

}  // namespace platform
