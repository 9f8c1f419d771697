#include <gtest/gtest.h>

#include "IdeFixture.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/ide/DSDesign.h"

using namespace platform;
using namespace platform::test;

namespace {

std::vector<String> trace;

// Notes what the dataset looks like when the fields editor calls it.
class TTracingDesigner : public TDSDesigner {
    LUMO_CLASS(TTracingDesigner, TDSDesigner)
public:
    void BeginCreateFields() override { Note("begin"); }
    void EndCreateFields() override { Note("end"); }

private:
    void Note(const char* step) {
        trace.push_back(String(step) + (GetDataSet()->GetActive() ? " open " : " closed ") +
                        IntToStr(GetDataSet()->GetFieldCount()));
    }
};

class TTracingDataSetEditor : public TDataSetEditor {
    LUMO_CLASS(TTracingDataSetEditor, TDataSetEditor)
public:
    TDSDesignerClass GetDSDesignerClass() override { return TTracingDesigner::ClassInfo(); }
};

struct FieldsEditor : ModuleFilesTest {
    TFormDesigner* Module = nullptr;
    TMemoryDataSet* Data = nullptr;

    void SetUp() override {
        ModuleFilesTest::SetUp();
        trace.clear();
        Module = Modules->OpenModule(WriteForm(NewModule("Module1", {"Data1"}).get(), "Module1.dfm"));
        Data = static_cast<TMemoryDataSet*>(Module->GetComponent("Data1"));
        Data->GetFieldDefs()->Add("Id", ftInteger);
        Data->GetFieldDefs()->Add("Name", ftString, 20);
    }

    std::vector<String> FieldComponents(TDataSet* DataSet) {
        std::vector<String> names;
        for (TField* field : *DataSet->GetFields()) names.push_back(field->GetName() + "=" + field->GetFieldName());
        return names;
    }
};

TEST_F(FieldsEditor, DoubleClickAddsPersistentFieldsForTheDefinitionsAroundTheDesignerCalls) {
    Data->Open();
    auto editor = MakeOwned<TTracingDataSetEditor>(Data, InterfacePtr<IDesigner>(Module));
    EXPECT_EQ(GetVerbItems(editor.get()), std::vector<TVerbItem>{{"Fields Edit&or..."}});
    editor->Edit();

    EXPECT_EQ(trace, (std::vector<String>{"begin closed 0", "end closed 2"}));
    EXPECT_TRUE(Data->GetActive());
    EXPECT_FALSE(Data->GetDefaultFields());
    EXPECT_EQ(FieldComponents(Data), (std::vector<String>{"Data1Id=Id", "Data1Name=Name"}));
    EXPECT_EQ(Data->FieldByName("Id")->GetOwner(), Module->GetRoot());
    EXPECT_TRUE(Module->GetModified());

    // Nothing left to add: the module is not marked again.
    Module->Save();
    trace.clear();
    editor->ExecuteVerb(0);
    EXPECT_EQ(trace, (std::vector<String>{"begin closed 2", "end closed 2"}));
    EXPECT_FALSE(Module->GetModified());
}

TEST_F(FieldsEditor, PersistentFieldsTakeFreeNamesAndComeBackFromTheFormFile) {
    New<TComponent>(Module->GetRoot())->SetName("Data1Id");
    EXPECT_EQ(ShowFieldsEditor(Module, Data, TDSDesigner::ClassInfo()), 2);
    Module->Save();
    String path = Module->GetFileName();
    Modules->CloseModule(Module);

    TFormDesigner* reopened = Modules->OpenModule(path);
    auto* data = static_cast<TDataSet*>(reopened->GetComponent("Data1"));
    EXPECT_EQ(FieldComponents(data), (std::vector<String>{"Data1Id1=Id", "Data1Name=Name"}));
    EXPECT_TRUE(Is<TIntegerField>(data->FieldByName("Id")));
    EXPECT_EQ(data->FieldByName("Name")->GetSize(), 20);
}

class TIndexLinkProperty : public TFieldLinkProperty {
    LUMO_CLASS(TIndexLinkProperty, TFieldLinkProperty)
public:
    String GetIndexFieldNames() override { return String(); }
    void SetIndexFieldNames(const String&) override {}
    String GetMasterFields() override { return String(); }
    void SetMasterFields(const String&) override {}
};

TEST_F(FieldsEditor, LinkPropertyEditsDatasetsOnly) {
    auto link = MakeOwned<TIndexLinkProperty>(InterfacePtr<IDesigner>(Module), 1);
    link->SetPropEntry(0, Data, GetPropInfo(Data, "Name"));
    EXPECT_EQ(link->GetDataSet(), Data);
    link->SetPropEntry(0, Module->GetRoot(), GetPropInfo(Module->GetRoot(), "Name"));
    EXPECT_THROW(link->GetDataSet(), EInvalidCast);
}

}  // namespace
