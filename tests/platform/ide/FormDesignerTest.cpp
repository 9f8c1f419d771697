/*
 * Tests the form designer's modules: opening them from form files, finding components across
 * modules, and saving, closing and reopening them. The tests share two modules, one written as
 * text and the other as binary, which OpenBoth opens from files in a temporary folder. The module
 * list owns the open designers, so the fixture's pointers hold only until their module is closed.
 */
#include <gtest/gtest.h>

#include "IdeFixture.h"
#include "lumo/platform/db/DataSet.h"

using namespace platform;
using namespace platform::test;

namespace {

struct FormDesigner : ModuleFilesTest {
    TFormDesigner* Module1 = nullptr;
    TFormDesigner* Module2 = nullptr;

    // Module1 is written as text and Module2 as binary, so both forms are read whenever this runs.
    void OpenBoth() {
        Module1 = Modules->OpenModule(WriteForm(NewModule("Module1", {"Table1", "Data1"}).get(), "Module1.dfm", true));
        Module2 = Modules->OpenModule(WriteForm(NewModule("Module2", {"Orders"}).get(), "Module2.dfm"));
    }

    // The callback fills a local vector by reference and is used only during the GetComponentNames
    // call.
    static std::vector<String> DataSetNames(IDesigner* Designer) {
        std::vector<String> names;
        Designer->GetComponentNames(TypeInfo<TDataSet*>(), [&names](const String& S) { names.push_back(S); });
        return names;
    }
};

TEST_F(FormDesigner, ModulesOpenInDesigningStateAndNameEachOthersComponents) {
    OpenBoth();
    ASSERT_EQ(Modules->GetModuleCount(), 2);
    TComponent* root = Module1->GetRoot();
    EXPECT_EQ(root->GetName(), "Module1");
    EXPECT_TRUE(root->GetComponentState().Contains(csDesigning));
    EXPECT_TRUE(root->GetComponents(0)->GetComponentState().Contains(csDesigning));
    EXPECT_EQ(Modules->FindModule("module2"), Module2);

    // A module's own components come first under their bare names; those of the other module carry
    // its name in front.
    EXPECT_EQ(DataSetNames(Module1), (std::vector<String>{"Table1", "Data1", "Module2.Orders"}));
    EXPECT_EQ(DataSetNames(Module2), (std::vector<String>{"Orders", "Module1.Table1", "Module1.Data1"}));

    TComponent* orders = Module2->GetRoot()->FindComponent("Orders");
    struct Case {
        const char* Name;
        TComponent* Found;
    } cases[] = {
        {"Table1", root->FindComponent("Table1")},
        {"module2.orders", orders},
        {"Module1", root},
        {"Orders", nullptr},  // another module's component needs its module's name
        {"Nowhere.Orders", nullptr},
        {"Module2.Missing", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(Module1->GetComponent(c.Name), c.Found) << c.Name;
}

TEST_F(FormDesigner, SavingWritesModifiedModulesBackInTheirOwnForm) {
    OpenBoth();
    Module1->GetRoot()->FindComponent("Data1")->SetTag(5);
    Module1->Modified();
    // Module2 is not marked as modified, so its file must read the same after SaveAll.
    String untouched = ReadText(Module2->GetFileName());
    Modules->SaveAll();
    EXPECT_FALSE(Module1->GetModified());

    String text = ReadText(Module1->GetFileName());
    // Searching backwards from position 0 can match only at the start, so this proves that the
    // module opened from text was saved as text.
    EXPECT_EQ(text.rfind("object Module1: TDataModule", 0), 0u) << text;
    EXPECT_NE(text.find("Tag = 5"), String::npos) << text;
    EXPECT_EQ(ReadText(Module2->GetFileName()), untouched);

    String path = Module1->GetFileName();
    Modules->CloseModule(Module1);
    EXPECT_EQ(Modules->GetModuleCount(), 1);
    // Reading the file into a new module shows that the tag of 5 was really stored and not just
    // kept in memory.
    TFormDesigner* reopened = Modules->OpenModule(path);
    EXPECT_EQ(reopened->GetRoot()->FindComponent("Data1")->GetTag(), 5);
}

// Is not registered as a class, so its form file can be written but not read back.
class TUnregisteredModule : public TDataModule {
    LUMO_CLASS(TUnregisteredModule, TDataModule)
};

TEST_F(FormDesigner, FormFilesThatDoNotReadOpenNothing) {
    OpenBoth();
    auto write = [this](const char* name, const String& content) {
        auto file = MakeOwned<TStringStream>(content);
        file->SaveToFile(PathOf(name));
        return PathOf(name);
    };
    auto stranger = MakeOwned<TUnregisteredModule>(nullptr);
    stranger->SetName("Stranger");
    // The cases fail at different stages: no file, no form syntax, an unknown property, a bad
    // value in a nested component, an unknown class, and a module name already taken although the
    // file is a different one.
    struct Case {
        String Path;
        const char* Message;
    } cases[] = {
        {PathOf("missing.dfm"), "Cannot open file"},
        {write("garbage.dfm", "not a form at all"), "'object' expected on line 1"},
        {write("bogus.dfm", "object Module3: TDataModule\n  Bogus = 1\nend\n"), "Bogus"},
        {write("broken.dfm", "object Module3: TDataModule\n  object Rows: TMemoryDataSet\n    Tag = 'x'\n  end\nend\n"), "Tag"},
        {WriteForm(stranger.get(), "stranger.dfm"), "TUnregisteredModule not found"},
        {WriteForm(NewModule("Module2", {}).get(), "again.dfm"), "A module named Module2 is already open"},
    };
    for (const Case& c : cases) {
        ExpectRaises<Exception>([&] { Modules->OpenModule(c.Path); }, c.Message);
        // Checked after each failure, so a module that was read halfway cannot stay in the list.
        EXPECT_EQ(Modules->GetModuleCount(), 2) << c.Path;
    }
}

}  // namespace
