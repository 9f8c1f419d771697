// The data list and the providers of the platform's own lists: fields of a dataset, components of
// a form, controls of a panel, forms of the screen; resolving paths, proposing and clearing them.
#include <gtest/gtest.h>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/vcl/Forms.h"
#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// A memo-like control: one published string list.
class TNotes : public TControl {
    LUMO_CLASS(TNotes, TControl)
public:
    // FLines is still null if the lines were never asked for, which FreeAndNil accepts.
    void Destroy() override {
        FreeAndNil(FLines);
        inherited::Destroy();
    }
    // Creates the list at the first read, so the property never reads nil and a search for lists
    // with a value finds it. The member is mutable because this getter is const.
    TStrings* GetLines() const {
        if (FLines == nullptr) FLines = New<TStringList>();
        return FLines;
    }
    // Copies the lines into the control's own list. The list object stays the same, so a data list
    // bound to it keeps a valid instance.
    void SetLines(TStrings* Value) { GetLines()->Assign(Value); }

private:
    mutable TStrings* FLines = nullptr;
};

// Two published string lists, and a persistent object that refers to itself.
class TTwoNotes : public TNotes {
    LUMO_CLASS(TTwoNotes, TNotes)
public:
    void Destroy() override {
        FreeAndNil(FMore);
        FreeAndNil(FLoop);
        inherited::Destroy();
    }
    TStrings* GetMore() const {
        if (FMore == nullptr) FMore = New<TStringList>();
        return FMore;
    }
    void SetMore(TStrings* Value) { GetMore()->Assign(Value); }
    // Stays null in these tests, to give a path that breaks off halfway and a property without a
    // value.
    TAddress* Missing = nullptr;

    // TLoop is only declared at this point, so the body, which creates one, has to follow the
    // class definition.
    class TLoop* GetLoop() const;

private:
    mutable TStrings* FMore = nullptr;
    mutable class TLoop* FLoop = nullptr;
};

class TLoop : public TPersistent {
    LUMO_CLASS(TLoop, TPersistent)
public:
    // Returns the object itself, so a walk through object properties without a guard would go on
    // through Self.Self without end.
    TLoop* GetSelf() const { return const_cast<TLoop*>(this); }
};

TLoop* TTwoNotes::GetLoop() const {
    if (FLoop == nullptr) FLoop = New<TLoop>();
    return FLoop;
}

class TPlain : public TComponent {
    LUMO_CLASS(TPlain, TComponent)
};

// A component whose only candidate list is a registered one that reads nil.
class TBare : public TComponent {
    LUMO_CLASS(TBare, TComponent)
};

// These two getters stand for the ways a registered list can fail to appear: one answers nil, the
// other raises.
TObject* NoLines(TObject*) { return nullptr; }
TObject* BrokenLines(TObject*) { throw EListError("lines unavailable"); }

void PublishNotes() {
    static bool published = false;
    if (published) return;
    published = true;
    PublishTestClasses();
    Published<TNotes>().Property("Lines", &TNotes::GetLines, &TNotes::SetLines);
    Published<TLoop>().Property("Self", &TLoop::GetSelf);
    Published<TTwoNotes>()
        .Property("More", &TTwoNotes::GetMore, &TTwoNotes::SetMore)
        .Property("Missing", &TTwoNotes::Missing, &TTwoNotes::Missing)
        .Property("Loop", &TTwoNotes::GetLoop);
    // Reading a form from a stream creates its components by class name, so TNotes has to be
    // registered for the form file test.
    RegisterClasses({TNotes::ClassInfo()});
    // Neither class publishes a property by these names; the data list can reach them only through
    // this registration.
    TLumoPropertyList::RegisterListProperty(TBare::ClassInfo(), "NoLines", TStrings::ClassInfo(), &NoLines);
    TLumoPropertyList::RegisterListProperty(TPlain::ClassInfo(), "BrokenLines", TStrings::ClassInfo(), &BrokenLines);
}

// Leaves the cursor after the last row, so a test that goes on to edit must first move to the row
// it means.
std::vector<String> Column(TDataSet* DataSet, const String& Field) {
    std::vector<String> values;
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next()) values.push_back(DataSet->FieldByName(Field)->GetAsString());
    return values;
}

std::vector<String> Candidates(TLumoCustomDataList* List) {
    auto names = MakeOwned<TStringList>();
    List->GetListPropNames(names.get());
    std::vector<String> result;
    for (Integer i = 0; i < names->GetCount(); ++i) result.push_back(names->GetStrings(i));
    return result;
}

// An empty dataset of the engine, with handlers that answer no rows.
void NoRows(TLumoData* Data) {
    // Static, so that the handlers made from these lambdas still have them after this function
    // returns and the dataset goes on calling.
    static auto count = [](TDataSet*, Integer& Count) { Count = 0; };
    static auto get = [](TDataSet*, Integer, TField*, Variant&) {};
    Data->SetOnCountRecords(HandlerOf(count));
    Data->SetOnGetFieldData(HandlerOf(get));
}

class DataListTest : public ::testing::Test {
protected:
    void SetUp() override { PublishNotes(); }
    template <class P>
    P* Provide() {
        // The form owns the provider and frees it; the data list only refers to it.
        auto* provider = New<P>(FForm.get());
        FList->SetDataProvider(provider);
        return provider;
    }
    // Declared before FList, so the data list is destroyed first, while the provider and the
    // components it refers to still exist.
    TOwned<TForm> FForm = MakeOwned<TForm>(nullptr);
    TOwned<TLumoDataList> FList = MakeOwned<TLumoDataList>(nullptr);
};

}  // namespace

// A grid over the data list edits the field objects themselves.
TEST_F(DataListTest, TheFieldsOfADataSetAreRowsWhosePropertiesAreEdited) {
    auto* data = New<TLumoData>(FForm.get());
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 10);
    NoRows(data);
    // The field objects are made from the definitions when the dataset opens; before that there
    // would be no rows to show.
    data->Open();
    Provide<TLumoFieldsProvider>();
    FList->SetListComponent(data);
    FList->SetListPropName("Fields");
    EXPECT_EQ(FList->GetDataInstance(), data->GetFields());
    EXPECT_EQ(FList->GetListClassName(), "TFields");
    FList->Open();
    EXPECT_EQ(Column(FList.get(), "FieldName"), (std::vector<String>{"Id", "Name"}));
    // Column left the cursor past the end. Last moves it to the row of the field Name, the one
    // whose label is checked below.
    FList->Last();
    FList->Edit();
    FList->FieldByName("DisplayLabel")->SetAsString("Full name");
    FList->Post();
    EXPECT_EQ(data->FieldByName("Name")->GetDisplayLabel(), "Full name");
    EXPECT_THROW(FList->Delete(), EAbort);
    // Append alone is accepted and the refusal comes at Post, which leaves the row in insert
    // state. Cancel is needed to leave it, and the dataset still has its two fields.
    FList->Append();
    EXPECT_THROW(FList->Post(), EAbort);
    FList->Cancel();
    EXPECT_EQ(data->GetFields()->GetCount(), 2);
}

TEST_F(DataListTest, FieldListsShowTheirLinesBeforeTheFieldsPropertiesAndPivot) {
    auto* data = New<TLumoData>(FForm.get());
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 10);
    NoRows(data);
    data->Open();
    auto* provider = Provide<TLumoFieldListProvider>();
    FList->SetListComponent(data);
    FList->SetListPropName("FieldList");
    FList->Open();
    // The line's own text takes the first column, ahead of the published properties of the field
    // object beside it.
    EXPECT_EQ(FList->GetFields()->GetField(0)->GetFieldName(), "_Item");
    EXPECT_EQ(Column(FList.get(), "_Item"), (std::vector<String>{"Id", "Name"}));
    EXPECT_EQ(Column(FList.get(), "FieldName"), (std::vector<String>{"Id", "Name"}));
    // Deleting a line would take the field out of its dataset's list while the field lives on.
    EXPECT_THROW(FList->Delete(), EAbort);
    EXPECT_EQ(data->GetFieldList()->GetCount(), 2);

    provider->SetPivotTable(true);
    FList->Open();
    EXPECT_EQ(FList->FindField("_Item"), nullptr);
    // Pivoted, a row stands for a property and a column for an item. The row FieldName holds "Id"
    // in _Values for the first field and "Name" in _Values_1 for the second.
    EXPECT_TRUE(FList->Locate("_Names", "FieldName", {}));
    EXPECT_EQ(FList->FieldByName("_Values")->GetAsString(), "Id");
    EXPECT_EQ(FList->FieldByName("_Values_1")->GetAsString(), "Name");
}

TEST_F(DataListTest, FieldDefinitionsInsertAtTheirPosition) {
    auto* data = New<TLumoData>(FForm.get());
    data->GetFieldDefs()->Add("Id", ftInteger);
    Provide<TLumoFieldDefsProvider>();
    FList->SetListComponent(data);
    FList->SetListPropName("FieldDefs");
    FList->Open();
    FList->First();
    // Inserting at the first row must put the definition before Id. Had it been appended, index 0
    // would still hold Id and the last check would fail.
    FList->Insert();
    FList->FieldByName("Name")->SetAsString("First");
    FList->Post();
    // An assertion that ends the test, because the next line indexes the collection.
    ASSERT_EQ(data->GetFieldDefs()->GetCount(), 2);
    EXPECT_EQ(static_cast<TFieldDef*>(data->GetFieldDefs()->GetItems(0))->GetName(), "First");
}

TEST_F(DataListTest, AComponentOfTheDataClassIsItselfTheInstance) {
    New<TPlain>(FForm.get())->SetName("First");
    New<TPlain>(FForm.get())->SetName("Second");
    Provide<TLumoComponentsProvider>();
    // No path is set here: the form itself is what the components provider lists.
    FList->SetListComponent(FForm.get());
    EXPECT_EQ(FList->GetDataInstance(), FForm.get());
    FList->Open();
    // The third row is the provider, which Provide created in the same form without a name. FList
    // has no owner and so does not appear.
    EXPECT_EQ(Column(FList.get(), "Name"), (std::vector<String>{"First", "Second", ""}));
}

TEST_F(DataListTest, APanelShowsItsDirectChildControlsOnly) {
    // The form owns all four controls, so only their parents tell them apart. The one called deep
    // sits in inner rather than in panel and must be left out.
    auto* panel = New<TWinControl>(FForm.get());
    panel->SetParent(FForm.get());
    auto* inner = New<TWinControl>(FForm.get());
    inner->SetParent(panel);
    inner->SetCaption("inner");
    auto* deep = New<TControl>(FForm.get());
    deep->SetParent(inner);
    auto* label = New<TControl>(FForm.get());
    label->SetParent(panel);
    label->SetCaption("label");
    auto* provider = Provide<TLumoControlsProvider>();
    FList->SetListComponent(panel);
    FList->Open();
    EXPECT_EQ(Column(FList.get(), "Caption"), (std::vector<String>{"inner", "label"}));
    EXPECT_EQ(provider->GetMinItemClass(), "TControl");
}

TEST_F(DataListTest, TheScreenShowsTheFormsThereAreAtEachCount) {
    Provide<TLumoScreenFormsProvider>();
    FList->SetListComponent(Screen);
    // Other forms exist already, among them the fixture's own, so the test compares with this
    // count and not with a fixed number.
    Integer before = Screen->GetFormCount();
    FList->Open();
    EXPECT_EQ(FList->GetRecordCount(), before);
    {
        // Freed at the end of this block, so the last count is taken after the form is gone.
        auto extra = MakeOwned<TForm>(nullptr);
        extra->SetCaption("extra");
        // The dataset is closed and opened again after each change in the number of forms, so that
        // its rows are taken from the screen anew.
        FList->Close();
        FList->Open();
        EXPECT_EQ(FList->GetRecordCount(), before + 1);
        FList->Last();
        EXPECT_EQ(FList->FieldByName("Caption")->GetAsString(), "extra");
    }
    FList->Close();
    FList->Open();
    EXPECT_EQ(FList->GetRecordCount(), before);
}

TEST_F(DataListTest, PathsThatNameNothingAreClearedWithoutAnError) {
    auto* notes = New<TTwoNotes>(FForm.get());
    Provide<TLumoStringListProvider>();
    FList->SetListComponent(notes);
    // The paths fail in different ways: Font.Name ends in text, Missing.Street passes through a
    // null object, the three with Nothing name no property, and Owner leads to a form, which is no
    // string list.
    for (const char* path : {"Font.Name", "Missing.Street", "Nothing", "Nothing.Lines", "Font.Nothing.X", "Owner"}) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(FList->SetListPropName(path));
        EXPECT_EQ(FList->GetListPropName(), "");
        EXPECT_EQ(FList->GetDataInstance(), nullptr);
        EXPECT_EQ(FList->GetListClassName(), "");
    }
    // A good path still resolves after the failed ones. The class name reported is that of the
    // actual object, TStringList, though the property is declared as TStrings.
    FList->SetListPropName("More");
    EXPECT_EQ(FList->GetDataInstance(), notes->GetMore());
    EXPECT_EQ(FList->GetListClassName(), "TStringList");
}

// The getter's own error reaches the caller; the dataset is left closed, without an instance.
TEST_F(DataListTest, ARegisteredGetterThatRaisesLeavesTheDataSetClosed) {
    auto* plain = New<TPlain>(FForm.get());
    auto* notes = New<TNotes>(FForm.get());
    Provide<TLumoStringListProvider>();
    // The list is first opened on a working path, so the checks below cover a dataset that has
    // already been active and had an instance.
    FList->SetListComponent(notes);
    FList->SetListPropName("Lines");
    FList->Open();
    // Clearing the component closes the dataset; while it is open, going straight to another
    // component raises an error.
    FList->SetListComponent(nullptr);
    FList->SetListComponent(plain);
    EXPECT_THROW(FList->SetListPropName("BrokenLines"), EListError);
    EXPECT_FALSE(FList->GetActive());
    EXPECT_EQ(FList->GetDataInstance(), nullptr);
    // Clearing the path does not call the getter again, so it must succeed after the failure.
    EXPECT_NO_THROW(FList->SetListPropName(""));
}

TEST_F(DataListTest, WhileOpenOnlyClearingIsAllowed) {
    auto* notes = New<TTwoNotes>(FForm.get());
    notes->GetLines()->Add("a");
    Provide<TLumoStringListProvider>();
    FList->SetListComponent(notes);
    FList->SetListPropName("Lines");
    FList->Open();
    // Both changes are refused before they alter anything: the dataset stays open and the old path
    // stays in place.
    EXPECT_THROW(FList->SetListPropName("More"), EDatabaseError);
    EXPECT_THROW(FList->SetListComponent(FForm.get()), EDatabaseError);
    EXPECT_TRUE(FList->GetActive());
    EXPECT_EQ(FList->GetListPropName(), "Lines");
    // Null is the one component accepted while open, and it closes the dataset.
    FList->SetListComponent(nullptr);
    EXPECT_FALSE(FList->GetActive());
    EXPECT_EQ(FList->GetDataInstance(), nullptr);
}

TEST_F(DataListTest, FreeingTheListComponentLeavesTheDataSetClosedWithoutInstance) {
    // Created without an owner, so the test can free it while the data list is open on its lines.
    auto* notes = New<TNotes>(nullptr);
    Provide<TLumoStringListProvider>();
    FList->SetListComponent(notes);
    FList->SetListPropName("Lines");
    FList->Open();
    notes->Free();
    EXPECT_EQ(FList->GetListComponent(), nullptr);
    EXPECT_FALSE(FList->GetActive());
    EXPECT_EQ(FList->GetDataInstance(), nullptr);
}

// A component that is its own instance was watched twice; dropping it as the instance keeps the
// watch on it as the list component.
TEST_F(DataListTest, AListComponentThatWasTheInstanceIsStillWatched) {
    auto* form = New<TForm>(nullptr);
    // With this provider the form is both the list component and the instance.
    FList->SetDataProvider(New<TLumoComponentsProvider>(FForm.get()));
    FList->SetListComponent(form);
    // A form is no string list, so the change of provider drops it as the instance while it
    // remains the list component.
    FList->SetDataProvider(New<TLumoStringListProvider>(FForm.get()));
    EXPECT_EQ(FList->GetDataInstance(), nullptr);
    // If dropping the instance had ended the only watch, the data list would keep a pointer to the
    // freed form here.
    form->Free();
    EXPECT_EQ(FList->GetListComponent(), nullptr);
}

TEST_F(DataListTest, CandidatesAreObjectPropertiesWithValuesThenRegisteredNames) {
    auto* notes = New<TTwoNotes>(FForm.get());
    Provide<TLumoStringListProvider>();
    FList->SetListComponent(notes);
    // The provider narrows the candidates to string lists: Loop is of another class, and Missing
    // has no value.
    EXPECT_EQ(Candidates(FList.get()), (std::vector<String>{"Lines", "More"}));
    FList->SetDataProvider(nullptr);
    std::vector<String> all = Candidates(FList.get());
    // Without a provider other classes count too. Missing is left out as null, and Loop.Self is
    // listed once without going deeper. Owner and Parent come last as registered names; Parent is
    // there although no parent was set.
    EXPECT_EQ(all, (std::vector<String>{"Font", "Lines", "More", "Loop", "Loop.Self", "Owner", "Parent"}));
}

TEST_F(DataListTest, AtDesignTimeTheSingleCandidateIsProposed) {
    // Set before the component is assigned, because that assignment is what brings up the
    // proposal.
    FList->SetDesigning(true);
    Provide<TLumoStringListProvider>();
    auto* notes = New<TNotes>(FForm.get());
    FList->SetListComponent(notes);
    EXPECT_EQ(FList->GetListPropName(), "Lines");
    EXPECT_EQ(FList->GetDataInstance(), notes->GetLines());

    // Without a component, design time clears the path; two candidates propose nothing.
    FList->SetListComponent(nullptr);
    EXPECT_EQ(FList->GetListPropName(), "");
    FList->SetListComponent(New<TTwoNotes>(FForm.get()));
    EXPECT_EQ(FList->GetListPropName(), "");

    // A registered candidate whose value is nil is proposed once and cleared, not again and again.
    auto* bare = New<TBare>(FForm.get());
    FList->SetListComponent(bare);
    // The name is still offered as a candidate although its getter answers nil; only the path is
    // cleared.
    EXPECT_EQ(Candidates(FList.get()), (std::vector<String>{"NoLines"}));
    EXPECT_EQ(FList->GetListPropName(), "");
    EXPECT_EQ(FList->GetDataInstance(), nullptr);
}

TEST_F(DataListTest, ANestedDataListGivesUpItsListBinding) {
    auto* parent = New<TLumoDataSet>(FForm.get());
    parent->GetFieldDefs()->Add("Kids", ftDataSet);
    // Opened so that the field Kids exists and can be linked below.
    parent->Open();
    auto* notes = New<TNotes>(FForm.get());
    Provide<TLumoStringListProvider>();
    FList->SetListComponent(notes);
    FList->SetListPropName("Lines");
    // A nested dataset takes its rows from the parent's field, so the component and the path are
    // given up together.
    FList->SetDataSetField(As<TDataSetField>(parent->FieldByName("Kids")));
    EXPECT_EQ(FList->GetListComponent(), nullptr);
    EXPECT_EQ(FList->GetListPropName(), "");
    FList->SetDataSetField(nullptr);
}

// The component, the path and the provider arrive in any order while the form loads; the list is
// resolved once all three are there.
TEST_F(DataListTest, AFormFileResolvesTheListOnceItsReferencesArrive) {
    auto* notes = New<TNotes>(FForm.get());
    notes->SetName("Notes");
    notes->SetParent(FForm.get());
    notes->GetLines()->Add("kept");
    // The provider has the same name as the path on purpose or not, the two do not clash: one is a
    // component's name, the other a property of the list component.
    auto* provider = New<TLumoStringListProvider>(FForm.get());
    provider->SetName("Lines");
    auto* list = New<TLumoDataList>(FForm.get());
    list->SetName("List");
    list->SetDataProvider(provider);
    list->SetListComponent(notes);
    list->SetListPropName("Lines");
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), FForm.get());
    // Writing leaves the stream at its end; reading has to start from the beginning.
    stream->SetPosition(0);

    // A second form, so that the loaded references must lead to its own components and not to
    // those of the first.
    auto loaded = MakeOwned<TForm>(nullptr);
    ReadComponent(stream.get(), loaded.get());
    auto* copy = As<TLumoDataList>(loaded->FindComponent("List"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetListPropName(), "Lines");
    auto* loadedNotes = As<TNotes>(loaded->FindComponent("Notes"));
    ASSERT_NE(loadedNotes, nullptr);
    // The instance has to be the lines of the loaded control; a pointer to the original's lines
    // would fail here.
    EXPECT_EQ(copy->GetDataInstance(), loadedNotes->GetLines());
    copy->Open();
    // The text was added before writing, so it shows that the content of the list went through the
    // stream as well.
    EXPECT_EQ(Column(copy, "_Item"), (std::vector<String>{"kept"}));
}

TEST(DataListPublishedTest, TheListPropertiesFollowInternalCalcFieldNames) {
    std::vector<String> names;
    for (PPropInfo info : GetPropList(TLumoDataList::ClassInfo())) names.push_back(info->Name);
    auto at = std::find(names.begin(), names.end(), "InternalCalcFieldNames");
    // Ends the test if the name is absent, since the range below starts from this position and
    // needs at least four names after it.
    ASSERT_NE(at, names.end());
    EXPECT_EQ(std::vector<String>(at + 1, at + 5),
              (std::vector<String>{"ListClassName", "ListComponent", "ListPropName", "MasterFields"}));
    EXPECT_EQ(GetPropInfo(TLumoDataList::ClassInfo(), "OnInitInstance")->PropType->Name, "TInitDataListInstanceEvent");
    EXPECT_TRUE(GetPropInfo(TLumoDataList::ClassInfo(), "DataProvider")->IsWritable());
}

}  // namespace lumo::test
