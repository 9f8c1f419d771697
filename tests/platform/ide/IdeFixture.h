// Shared pieces of the IDE tests: a designer that counts its modifications, and an editor group
// that takes back what a test registered.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "lumo/platform/ide/DesignEditors.h"
#include "lumo/platform/ide/FormDesigner.h"
#include "lumo/platform/rtl/DataModule.h"
#include "lumo/platform/rtl/Filer.h"
#include "support/MemoryDataSet.h"

namespace platform::test {

// Runs Action, which must raise E with a message that holds Part.
template <class E, class F>
void ExpectRaises(F&& Action, const String& Part) {
    try {
        Action();
        ADD_FAILURE() << "nothing raised; expected: " << Part;
    } catch (const E& e) {
        EXPECT_NE(e.Message().find(Part), String::npos) << e.Message();
    }
}

class TCountingDesigner : public TInterfacedObject, public IDesigner {
    LUMO_CLASS(TCountingDesigner, TInterfacedObject)
public:
    Integer ModifiedCount = 0;

    void Modified() override { ++ModifiedCount; }
    TComponent* GetRoot() override { return nullptr; }
    void GetComponentNames(PTypeInfo, const TGetStrProc&) override {}
    TComponent* GetComponent(const String&) override { return nullptr; }

protected:
    void* GetInterface(const TGUID& iid) override {
        if (iid == IDesigner::IID) return static_cast<IDesigner*>(this);
        return inherited::GetInterface(iid);
    }
};

inline InterfacePtr<TCountingDesigner> NewCountingDesigner() {
    return InterfacePtr<TCountingDesigner>(New<TCountingDesigner>());
}

// Registrations made while a test runs belong to a group of its own, freed when it ends.
struct EditorGroupTest : ::testing::Test {
    Integer Group = NewEditorGroup();
    Integer Previous = SetCurrentEditorGroup(Group);

    void TearDown() override {
        SetCurrentEditorGroup(Previous);
        FreeEditorGroup(Group);
    }
};

// Form files in a folder of their own: data modules written by the test, opened by the designer.
struct ModuleFilesTest : ::testing::Test {
    std::filesystem::path Dir;
    TOwned<TDesignModules> Modules = MakeOwned<TDesignModules>();

    void SetUp() override {
        static bool registered = (RegisterClass(TMemoryDataSet::ClassInfo()), true);
        (void)registered;
        String pattern = (std::filesystem::temp_directory_path() / "lumo-ide-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override {
        Modules.reset();
        std::filesystem::remove_all(Dir);
    }

    String PathOf(const String& FileName) const { return (Dir / FileName).string(); }

    // A data module with a dataset for each name given.
    static TOwned<TDataModule> NewModule(const String& Name, std::initializer_list<const char*> DataSets) {
        auto module = MakeOwned<TDataModule>(nullptr);
        module->SetName(Name);
        for (const char* name : DataSets) New<TMemoryDataSet>(module.get())->SetName(name);
        return module;
    }

    // Writes Root as a form file, binary or as text, and returns its path.
    String WriteForm(TComponent* Root, const String& FileName, bool Text = false) const {
        auto binary = MakeOwned<TMemoryStream>();
        WriteComponent(binary.get(), Root);
        String path = PathOf(FileName);
        if (!Text) {
            binary->SaveToFile(path);
            return path;
        }
        auto text = MakeOwned<TMemoryStream>();
        binary->SetPosition(0);
        ObjectBinaryToText(binary.get(), text.get());
        text->SaveToFile(path);
        return path;
    }

    String ReadText(const String& Path) const {
        auto file = MakeOwned<TStringStream>();
        file->LoadFromFile(Path);
        return file->GetDataString();
    }
};

}  // namespace platform::test
