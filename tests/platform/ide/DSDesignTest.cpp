/*
 * Tests the fields editor, which turns a dataset's field definitions into persistent field
 * components, and the dialog that links a detail dataset to its master. The fields tests run the
 * editor on a dataset in a module opened from a form file, and two of them save, close and reopen
 * the module to compare what was read back. The link tests use no module: a property editor is
 * pointed at a detail dataset, and a callback in ModalDriver plays the user while the form is up.
 * That callback is shared state, so it is set before Edit and reset after the test.
 */
#include <gtest/gtest.h>

#include "IdeFixture.h"
#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/ide/DSDesign.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"

using namespace platform;
using namespace platform::test;

namespace {

// Kept outside the designer because the tests hand over a designer class and never hold the
// instance that is made from it.
std::vector<String> trace;

// Notes what the dataset looks like when the fields editor calls it.
class TTracingDesigner : public TDSDesigner {
    LUMO_CLASS(TTracingDesigner, TDSDesigner)
public:
    void BeginCreateFields() override { Note("begin"); }
    void EndCreateFields() override { Note("end"); }

private:
    // An entry joins the step, the dataset's state and its field count, so a call before any field
    // exists on a closed dataset gives "begin closed 0".
    void Note(const char* step) {
        trace.push_back(String(step) + (GetDataSet()->GetActive() ? " open " : " closed ") +
                        IntToStr(GetDataSet()->GetFieldCount()));
    }
};

class TTracingDataSetEditor : public TDataSetEditor {
    LUMO_CLASS(TTracingDataSetEditor, TDataSetEditor)
public:
    // Hands out a class, not an object; this is how the tracing designer gets between the editor
    // and the dataset.
    TDSDesignerClass GetDSDesignerClass() override { return TTracingDesigner::ClassInfo(); }
};

struct FieldsEditor : ModuleFilesTest {
    TFormDesigner* Module = nullptr;
    TMemoryDataSet* Data = nullptr;

    void SetUp() override {
        // The base creates the temporary folder that WriteForm writes into, so it has to run
        // first.
        ModuleFilesTest::SetUp();
        trace.clear();
        // The module built here lives only until the end of this statement; from then on the form
        // file carries its content.
        Module = Modules->OpenModule(WriteForm(NewModule("Module1", {"Data1"}).get(), "Module1.dfm"));
        Data = static_cast<TMemoryDataSet*>(Module->GetComponent("Data1"));
        // These are definitions, not fields: the dataset still has no field components, which is
        // why the first trace entry counts 0.
        Data->GetFieldDefs()->Add("Id", ftInteger);
        Data->GetFieldDefs()->Add("Name", ftString, 20);
    }

    // Lists top-level fields only, in the dataset's order; children of object fields are reached
    // through their parent.
    std::vector<String> FieldComponents(TDataSet* DataSet) {
        std::vector<String> names;
        for (TField* field : *DataSet->GetFields()) names.push_back(field->GetName() + "=" + field->GetFieldName());
        return names;
    }
};

TEST_F(FieldsEditor, DoubleClickAddsPersistentFieldsForTheDefinitionsAroundTheDesignerCalls) {
    // Opened first so the test can show that the dataset is closed around both designer calls and
    // active again afterwards.
    Data->Open();
    auto editor = MakeOwned<TTracingDataSetEditor>(Data, InterfacePtr<IDesigner>(Module));
    EXPECT_EQ(GetVerbItems(editor.get()), std::vector<TVerbItem>{{"Fields Edit&or..."}});
    editor->Edit();

    EXPECT_EQ(trace, (std::vector<String>{"begin closed 0", "end closed 2"}));
    EXPECT_TRUE(Data->GetActive());
    EXPECT_FALSE(Data->GetDefaultFields());
    EXPECT_EQ(FieldComponents(Data), (std::vector<String>{"Data1Id=Id", "Data1Name=Name"}));
    // The module's root owns the new fields, not the dataset they belong to.
    EXPECT_EQ(Data->FieldByName("Id")->GetOwner(), Module->GetRoot());
    EXPECT_TRUE(Module->GetModified());

    // Nothing left to add: the module is not marked again.
    Module->Save();
    // Without this the two entries of the first run would still be in front. The Save before it
    // clears the modified mark, so the later check speaks for the second run alone.
    trace.clear();
    editor->ExecuteVerb(0);
    EXPECT_EQ(trace, (std::vector<String>{"begin closed 2", "end closed 2"}));
    EXPECT_FALSE(Module->GetModified());
}

TEST_F(FieldsEditor, PersistentFieldsTakeFreeNamesAndComeBackFromTheFormFile) {
    // Takes the name the Id field would get, which forces the editor on to Data1Id1.
    New<TComponent>(Module->GetRoot())->SetName("Data1Id");
    EXPECT_EQ(ShowFieldsEditor(Module, Data, TDSDesigner::ClassInfo()), 2);
    Module->Save();
    // Read before closing, since Module is not used after CloseModule.
    String path = Module->GetFileName();
    Modules->CloseModule(Module);

    TFormDesigner* reopened = Modules->OpenModule(path);
    auto* data = static_cast<TDataSet*>(reopened->GetComponent("Data1"));
    EXPECT_EQ(FieldComponents(data), (std::vector<String>{"Data1Id1=Id", "Data1Name=Name"}));
    // Class and size have to survive the round trip: ftInteger comes back as TIntegerField, and
    // Name keeps the 20 of its definition.
    EXPECT_TRUE(Is<TIntegerField>(data->FieldByName("Id")));
    EXPECT_EQ(data->FieldByName("Name")->GetSize(), 20);
}

// Child fields of object fields are named after their full names and come back from the form file
// inside their parent field.
TEST_F(FieldsEditor, ChildFieldsOfObjectFieldsAreNamedAndComeBackInsideTheirParent) {
    TFieldDef* address = Data->GetFieldDefs()->Add("Address", ftADT);
    address->GetChildDefs()->Add("Street", ftString, 30);
    TFieldDef* pair = Data->GetFieldDefs()->Add("Pair", ftArray);
    pair->GetChildDefs()->Add("Pair[0]", ftInteger);
    pair->GetChildDefs()->Add("Pair[1]", ftInteger);
    // The result counts top-level fields: Id, Name, Address and Pair make 4, and the three child
    // fields are left out.
    EXPECT_EQ(ShowFieldsEditor(Module, Data, TDSDesigner::ClassInfo()), 4);
    auto children = [](TDataSet* DataSet, const char* Parent) {
        std::vector<String> names;
        // The unchecked cast holds because Parent names an ftADT or ftArray field in these calls.
        for (TField* field : *static_cast<TObjectField*>(DataSet->FieldByName(Parent))->GetFields())
            names.push_back(field->GetName() + "=" + field->GetFullName());
        return names;
    };
    EXPECT_EQ(children(Data, "Address"), std::vector<String>{"Data1AddressStreet=Address.Street"});
    Module->Save();
    String path = Module->GetFileName();
    Modules->CloseModule(Module);

    TFormDesigner* reopened = Modules->OpenModule(path);
    auto* data = static_cast<TDataSet*>(reopened->GetComponent("Data1"));
    EXPECT_EQ(FieldComponents(data),
              (std::vector<String>{"Data1Id=Id", "Data1Name=Name", "Data1Address=Address", "Data1Pair=Pair"}));
    EXPECT_EQ(children(data, "Address"), std::vector<String>{"Data1AddressStreet=Address.Street"});
    // A child's name is the dataset's name plus its full name without the characters an identifier
    // cannot hold: Pair.Pair[0] loses its dot and brackets and becomes Data1PairPair0.
    EXPECT_EQ(children(data, "Pair"),
              (std::vector<String>{"Data1PairPair0=Pair.Pair[0]", "Data1PairPair1=Pair.Pair[1]"}));
    // The module finds a child field by name like other components, although its parent is the
    // Address field and not the dataset.
    auto* street = dynamic_cast<TField*>(reopened->GetComponent("Data1AddressStreet"));
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->GetParentComponent(), data->FieldByName("Address"));
    EXPECT_EQ(street->GetDataSet(), data);
    EXPECT_EQ(street->GetSize(), 30);
}

// A detail dataset with the two published link properties the designer reads.
class TDetailData : public TMemoryDataSet {
    LUMO_CLASS(TDetailData, TMemoryDataSet)
public:
    TDataSource* MasterSource = nullptr;
    // Not among the properties SetUp publishes; the link property reaches it through its own
    // getter and setter.
    String IndexFieldNames;
    String MasterFields;
};

// Reads and writes the link on the dataset's own properties.
class TDetailLinkProperty : public TFieldLinkProperty {
    LUMO_CLASS(TDetailLinkProperty, TFieldLinkProperty)
public:
    String GetIndexFieldNames() override { return Detail()->IndexFieldNames; }
    void SetIndexFieldNames(const String& Value) override { Detail()->IndexFieldNames = Value; }
    String GetMasterFields() override { return Detail()->MasterFields; }
    void SetMasterFields(const String& Value) override { Detail()->MasterFields = Value; }

private:
    // Relies on the component passed to SetPropEntry being a TDetailData.
    TDetailData* Detail() const { return As<TDetailData>(GetDataSet()); }
};

std::vector<String> ItemsOf(TCustomForm* Form, const char* List) {
    TStrings* items = As<TListBox>(Form->FindComponent(List))->GetItems();
    std::vector<String> lines;
    for (Integer i = 0; i < items->GetCount(); ++i) lines.push_back(items->GetStrings(i));
    return lines;
}

void Select(TCustomForm* Form, const char* List, const String& Item) {
    auto* list = As<TListBox>(Form->FindComponent(List));
    list->SetItemIndex(list->GetItems()->IndexOf(Item));
}

// Passes on UserClick's result, which the form callbacks return as their own answer.
bool Click(TCustomForm* Form, const char* Button) { return UserClick(As<TControl>(Form->FindComponent(Button))); }

// Members are destroyed in reverse order, so Link goes before its Designer and Detail, and Detail
// before the Source and Master it refers to.
struct FieldLinkDesigner : ::testing::Test {
    TOwned<TMemoryDataSet> Master = MakeOwned<TMemoryDataSet>(nullptr);
    TOwned<TDataSource> Source = MakeOwned<TDataSource>(nullptr);
    TOwned<TDetailData> Detail = MakeOwned<TDetailData>(nullptr);
    InterfacePtr<TCountingDesigner> Designer = NewCountingDesigner();
    TOwned<TDetailLinkProperty> Link = MakeOwned<TDetailLinkProperty>(Designer.Get(), 1);

    void SetUp() override {
        // SetUp runs for each test, but a local static is initialized once, so the properties are
        // published a single time.
        static bool published = (Published<TDetailData>()
                                     .Property("MasterSource", &TDetailData::MasterSource, &TDetailData::MasterSource)
                                     .Property("MasterFields", &TDetailData::MasterFields, &TDetailData::MasterFields),
                                 true);
        (void)published;
        Master->GetFieldDefs()->Add("CustNo", ftInteger);
        Master->GetFieldDefs()->Add("Company", ftString, 30);
        Source->SetDataSet(Master.get());
        // Company is an integer here and a string in the master, yet the dialog pairs the two.
        for (const char* name : {"OrderNo", "CustNo", "Company"}) Detail->GetFieldDefs()->Add(name, ftInteger);
        Detail->MasterSource = Source.get();
        Detail->IndexFieldNames = "CustNo;OrderNo";  // the unpaired OrderNo stays free
        // Pairs with the index fields by position, so the dialog starts with CustNo -> CustNo.
        Detail->MasterFields = "CustNo";
        Link->SetPropEntry(0, Detail.get(), GetPropInfo(Detail.get(), "MasterFields"));
    }
    // The driver outlives the fixture; a callback left in it would answer forms of later tests.
    void TearDown() override { ModalDriver() = {}; }
};

TEST_F(FieldLinkDesigner, StartsFromTheCurrentLinkAndOkWritesTheJoinedPairs) {
    ModalDriver().FormTurn = [](TCustomForm* form) {
        EXPECT_EQ(form->GetName(), "FieldLinkDesigner");
        EXPECT_EQ(ItemsOf(form, "DetailList"), (std::vector<String>{"OrderNo", "Company"}));
        EXPECT_EQ(ItemsOf(form, "MasterList"), std::vector<String>{"Company"});
        EXPECT_EQ(ItemsOf(form, "JoinedList"), std::vector<String>{"CustNo -> CustNo"});
        Click(form, "AddButton");  // nothing selected: nothing joined
        Select(form, "DetailList", "Company");
        Select(form, "MasterList", "Company");
        Click(form, "AddButton");
        EXPECT_EQ(ItemsOf(form, "JoinedList"), (std::vector<String>{"CustNo -> CustNo", "Company -> Company"}));
        EXPECT_EQ(ItemsOf(form, "DetailList"), std::vector<String>{"OrderNo"});
        Select(form, "JoinedList", "CustNo -> CustNo");
        Click(form, "DeleteButton");
        // Deleting a pair gives its halves back to the lists. Company is still joined, so CustNo
        // stands alone here.
        EXPECT_EQ(ItemsOf(form, "MasterList"), std::vector<String>{"CustNo"});
        return Click(form, "OKButton");
    };
    Link->Edit();
    // The index fields are rewritten from the joined pairs, so the unpaired OrderNo is dropped
    // along with the deleted CustNo.
    EXPECT_EQ(Detail->IndexFieldNames, "Company");
    EXPECT_EQ(Detail->MasterFields, "Company");
    EXPECT_TRUE(Link->GetChanged());
    // Two properties were written, but the designer hears of one modification.
    EXPECT_EQ(Designer->ModifiedCount, 1);
}

TEST_F(FieldLinkDesigner, CancelAndTheCloseBoxChangeNothing) {
    for (bool cancel : {true, false}) {
        ModalDriver().FormTurn = [cancel](TCustomForm* form) {
            // Empties the dialog's own list; the checks after Edit show that the dataset keeps its
            // link unless OK is clicked.
            Click(form, "ClearButton");
            EXPECT_TRUE(ItemsOf(form, "JoinedList").empty());
            return cancel ? Click(form, "CancelButton") : UserClose(form);
        };
        Link->Edit();
        EXPECT_EQ(Detail->IndexFieldNames, "CustNo;OrderNo");
        EXPECT_EQ(Detail->MasterFields, "CustNo");
        EXPECT_FALSE(Link->GetChanged());
        EXPECT_EQ(Designer->ModifiedCount, 0);
    }
}

TEST_F(FieldLinkDesigner, DatasetWithoutMasterOffersNoMasterFieldsAndOtherComponentsAreRefused) {
    Detail->MasterSource = nullptr;
    ModalDriver().FormTurn = [](TCustomForm* form) {
        EXPECT_TRUE(ItemsOf(form, "MasterList").empty());
        return Click(form, "CancelButton");
    };
    Link->Edit();

    auto other = MakeOwned<TComponent>(nullptr);
    // Points the same editor at a component that is no dataset; Edit has to raise.
    Link->SetPropEntry(0, other.get(), GetPropInfo(other.get(), "Name"));
    EXPECT_THROW(Link->Edit(), EInvalidCast);
}

}  // namespace
