// The provider-bound dataset: binding, structural changes, shared providers, capabilities, free
// notification, instance initialisation from a form file and nested datasets.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "lumo/platform/rtl/Filer.h"
#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// A component with one published property, as an instance of a provider of components.
class TGadget : public TComponent {
    LUMO_CLASS(TGadget, TComponent)
public:
    // The value 7 is what AFreedProviderOrComponentInstanceIsDropped reads back through the "Size"
    // field, so the two must change together.
    Integer Size = 7;
};

// Serves one component, so that its instance is watched for freeing.
class TGadgetProvider : public TLumoObjectProvider {
    LUMO_CLASS(TGadgetProvider, TLumoObjectProvider)
public:
    // A TGadget passes as an instance because it descends from TComponent, while a TObjectList
    // does not. The freeing test needs that difference when it puts this provider back after a
    // list provider.
    TClass GetDataClass() const override { return TComponent::ClassInfo(); }
};

// The root of a form file: it streams the components it owns and answers OnInitInstance.
class TTestForm : public TComponent {
    LUMO_CLASS(TTestForm, TComponent)
public:
    // Hands the owned components to the writer in index order and ignores the root argument, so
    // the order in which a test creates dataset and provider decides their order in the stream.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (Integer i = 0; i < GetComponentCount(); ++i) Proc(GetComponents(i));
    }
    // Answers OnInitInstance from the form's own People. The item class is set even when People is
    // null, and the first half of the form file test needs exactly that: it expects the provider
    // to ignore the class when no instance came with it.
    void InitPeople(TDataSet*, TDataInstance& DataInstance, TClass& ItemClass) {
        DataInstance = People;
        ItemClass = TPerson::ClassInfo();
    }
    // Borrowed, not owned. It has to be set before ReadComponent runs, because the handler is
    // called while the form is being loaded.
    TObject* People = nullptr;
};

// Kept at namespace scope so that the handler, a lambda without captures, can count in it. The
// test that uses it sets it to 0 before loading.
Integer HandledExceptions = 0;

// The static flag turns repeated calls into no-ops, so each test that needs the classes can call
// this first and still work when run alone or in another order.
void PublishDataSetClasses() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TGadget>().Property("Size", &TGadget::Size, &TGadget::Size);
    // Publishing the handler under a name lets the form stream refer to it, and reading then binds
    // the loaded dataset to the loaded form's InitPeople rather than to that of the form that was
    // written.
    Published<TTestForm>().Method<&TTestForm::InitPeople>("InitPeople");
    RegisterClasses({TTestForm::ClassInfo(), TGadget::ClassInfo()});
}

// Reads one field from every row through its text value. It moves the cursor: afterwards the
// dataset is at Eof, on its last row, and the form file test counts on that position.
std::vector<String> Column(TDataSet* DataSet, const String& Field) {
    std::vector<String> values;
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next()) values.push_back(DataSet->FieldByName(Field)->GetAsString());
    return values;
}

// Numbers the people from 1 in the order given, so {"a", "b"} yields Ids 1 and 2. The caller has
// to take ownership of the returned list, as the tests do with TOwned.
TObjectList* MakePeople(std::initializer_list<const char*> Names) {
    auto* list = New<TObjectList>();
    Integer id = 0;
    for (const char* name : Names) list->Add(TPerson::Make(++id, name));
    return list;
}

}  // namespace

using DataSetTest = ListProviderTest;

TEST_F(DataSetTest, WithoutAProviderThereIsNoInstanceAndNothingIsStored) {
    auto data = MakeOwned<TLumoDataSet>(nullptr);
    // With no provider to serve it, the list is not kept: the instance stays nil and the dataset
    // does not count as reading from one.
    data->SetDataInstance(FList);
    EXPECT_TRUE(data->GetDataInstance().IsNil());
    EXPECT_FALSE(data->GetDataReaded());
    // No provider means nobody supplies field definitions, so one is added by hand to give Open a
    // field to work with.
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->Open();
    EXPECT_EQ(data->GetRecordCount(), 0);
    data->Append();
    // The appended row has nowhere to go, so Post ends in EAbort and the list still holds its
    // three people.
    EXPECT_THROW(data->Post(), EAbort);
    EXPECT_EQ(FList->GetCount(), 3);

    data->Close();
    data->SetDataProvider(FProvider);  // a new provider starts without an instance
    EXPECT_TRUE(data->GetDataInstance().IsNil());
}

// While the dataset is open, giving it the instance it already has changes nothing, and another
// provider or another instance raises EDatabaseError and leaves the old binding in place. Null is
// the exception: it is accepted, closes the dataset and clears its field definitions.
TEST_F(DataSetTest, TheSameInstanceKeepsTheDataSetOpenAnotherNeedsItClosed) {
    FDataSet->Open();
    FDataSet->SetDataInstance(FList);
    EXPECT_TRUE(FDataSet->GetActive());
    // The new provider is owned by FDataSet, so it is freed with the dataset although the
    // assignment is refused.
    EXPECT_THROW(FDataSet->SetDataProvider(New<TLumoListProvider>(FDataSet)), EDatabaseError);
    auto other = TOwned<TObjectList>(MakePeople({"x"}));
    EXPECT_THROW(FDataSet->SetDataInstance(other.get()), EDatabaseError);
    EXPECT_EQ(FDataSet->GetDataInstance(), TDataInstance(FList));
    FDataSet->SetDataInstance(nullptr);
    EXPECT_FALSE(FDataSet->GetActive());
    EXPECT_EQ(FDataSet->GetFieldDefs()->GetCount(), 0);
}

TEST_F(DataSetTest, DataSetsSharingAProviderEachReadTheirOwnInstance) {
    auto other = TOwned<TObjectList>(MakePeople({"a", "b"}));
    auto second = MakeOwned<TLumoDataSet>(nullptr);
    second->SetDataProvider(FProvider);
    second->SetDataInstance(other.get());
    FDataSet->Open();
    second->Open();
    EXPECT_EQ(FDataSet->GetRecordCount(), 3);
    EXPECT_EQ(second->GetRecordCount(), 2);
    std::vector<String> names;
    // Reading the two datasets in turn makes the shared provider switch between the lists for each
    // value. If it stayed on the list it served last, the names would not alternate as p1, a, p2,
    // b.
    for (Integer i = 0; i < 2; ++i) {
        names.push_back(FDataSet->FieldByName("Name")->GetAsString());
        names.push_back(second->FieldByName("Name")->GetAsString());
        FDataSet->Next();
        second->Next();
    }
    EXPECT_EQ(names, (std::vector<String>{"p1", "a", "p2", "b"}));
    // The values follow the field order, Id and then Name. The new people land at index 2 of the
    // list that had two and at index 3 of the list that had three, so each row went to its own
    // dataset's list.
    second->AppendRecord({9, "c"});
    FDataSet->AppendRecord({8, "p4"});
    EXPECT_EQ(other->GetCount(), 3);
    EXPECT_EQ(static_cast<TPerson*>(other->GetItems(2))->Name, "c");
    EXPECT_EQ(static_cast<TPerson*>(FList->GetItems(3))->Name, "p4");
}

// An untyped provider told its item class in code keeps it while a dataset without an instance
// shares it: the other dataset goes on creating and writing people.
TEST_F(DataSetTest, AnItemClassSetInCodeSurvivesASharingDataSetWithoutAnInstance) {
    auto provider = MakeOwned<TLumoListProvider>(nullptr);
    provider->SetItemClass(TPerson::ClassInfo());
    auto people = MakeOwned<TLumoDataSet>(nullptr);
    people->SetDataProvider(provider.get());
    people->SetDataInstance(FList);
    auto empty = MakeOwned<TLumoDataSet>(nullptr);
    empty->SetDataProvider(provider.get());
    people->Open();
    empty->Open();
    // The dataset has no list to look at, so its Name field can only come from the item class set
    // on the provider.
    EXPECT_EQ(empty->FindField("Name")->GetDataType(), ftString);
    people->AppendRecord({4, "p4"});
    ASSERT_TRUE(Is<TPerson>(static_cast<TObject*>(FList->GetItems(3))));
    EXPECT_EQ(Person(3)->Name, "p4");

    people->Close();
    // Clearing the definitions makes the next Open build them afresh from the provider. Otherwise
    // the old definitions would still offer Name and hide that the shared provider had lost its
    // item class.
    people->GetFieldDefs()->Clear();
    people->Open();
    EXPECT_EQ(Column(people.get(), "Name"), (std::vector<String>{"p1", "p2", "p3", "p4"}));
    provider->SetItemClass(nullptr);  // back to the provider's own default
    EXPECT_EQ(provider->GetItemClassInUse(), TObject::ClassInfo());
}

TEST_F(DataSetTest, FieldsComeFromTheItemClassOrFromPersistentFieldsWithoutAnInstance) {
    // Removing the instance leaves the provider's item class alone, so Open still finds the fields
    // of a person and simply shows no rows.
    FDataSet->SetDataInstance(nullptr);
    FDataSet->Open();
    EXPECT_EQ(FDataSet->FindField("Name")->GetDataType(), ftString);
    EXPECT_EQ(FDataSet->GetRecordCount(), 0);

    auto data = MakeOwned<TLumoDataSet>(nullptr);
    // This provider has neither an instance nor an item class set, and the dataset has no fields
    // of its own, so there is nothing to build definitions from and Open has to fail.
    data->SetDataProvider(New<TLumoObjectProvider>(data.get()));
    try {
        data->Open();
        ADD_FAILURE() << "opened without fields";
    } catch (const EDatabaseError& e) {
        // Looks for the text inside the message instead of comparing the whole, so a component
        // name in front of it does not matter.
        EXPECT_NE(String(e.what()).find(SNoFieldsDefined), String::npos);
    }
}

// The instance stays bound throughout: reading goes on under the designing flag and only storing
// is switched off. Storing returns once the flag is cleared, without binding the list again.
TEST_F(DataSetTest, AtDesignTimeAnInstanceGivenToTheDataSetIsReadOnly) {
    FDataSet->SetDesigning(true);
    EXPECT_TRUE(FDataSet->GetDataReaded());
    EXPECT_FALSE(FDataSet->GetDataStored());
    FDataSet->SetDesigning(false);
    EXPECT_TRUE(FDataSet->GetDataStored());
}

TEST_F(DataSetTest, AnInstanceOfTheWrongClassIsRefusedAndTheDataSetStaysUsable) {
    // The expected message begins with the provider's name, so the provider needs one here.
    FProvider->SetName("People");
    // TStringList is a list in name only: it does not descend from TList, the class this provider
    // demands.
    auto strings = MakeOwned<TStringList>();
    try {
        FDataSet->SetDataInstance(strings.get());
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "People: 'TStringList' is not a valid class type - expected 'TList'");
    }
    EXPECT_TRUE(FDataSet->GetDataInstance().IsNil());
    // An instance need not be a class object, it can also be an array. The list provider has to
    // refuse that kind as well.
    TObjectArray array;
    EXPECT_THROW(FDataSet->SetDataInstance(&array), EDatabaseError);
    // After two refusals the right list binds and opens as usual, which shows that a failed
    // assignment leaves nothing behind.
    FDataSet->SetDataInstance(FList);
    FDataSet->Open();
    EXPECT_EQ(FDataSet->GetRecordCount(), 3);
}

TEST_F(DataSetTest, AFreedProviderOrComponentInstanceIsDropped) {
    PublishDataSetClasses();
    auto other = TOwned<TObjectList>(MakePeople({"a"}));
    auto second = MakeOwned<TLumoDataSet>(nullptr);
    second->SetDataProvider(FProvider);
    second->SetDataInstance(other.get());
    FDataSet->Open();
    second->Open();
    FreeAndNil(FProvider);  // bound to the second instance while both datasets are told
    EXPECT_EQ(FDataSet->GetDataProvider(), nullptr);
    EXPECT_EQ(second->GetDataProvider(), nullptr);
    // Losing the provider also closes the dataset, so no open rows are left without a source.
    EXPECT_FALSE(FDataSet->GetActive());

    // The gadget has no owner because the test frees it by hand below, while the dataset is still
    // open on it.
    auto* gadget = New<TGadget>(nullptr);
    auto* provider = New<TGadgetProvider>(nullptr);
    TOwned<TGadgetProvider> ownProvider(provider);
    second->SetDataProvider(provider);
    second->SetDataInstance(gadget);
    second->Open();
    EXPECT_EQ(second->FieldByName("Size")->GetAsInteger(), 7);
    gadget->Free();
    // The free notification clears the instance and closes the dataset, so no later read can reach
    // the freed gadget.
    EXPECT_TRUE(second->GetDataInstance().IsNil());
    EXPECT_FALSE(second->GetActive());

    // Changing the provider drops the free notification of the very component it was asked of, and
    // never takes a list for a component under a provider of components.
    auto* watched = New<TGadget>(nullptr);
    second->SetDataInstance(watched);
    auto list = MakeOwned<TLumoListProvider>(nullptr);
    second->SetDataProvider(list.get());
    second->SetDataInstance(other.get());
    // By now the dataset serves a list through another provider, so the gadget's end must no
    // longer concern it.
    watched->Free();
    second->SetDataProvider(provider);
    EXPECT_TRUE(second->GetDataInstance().IsNil());

    // Beside each other on one form, the owner tells the dataset that its provider goes, also when
    // it frees all its components (the provider, made last, goes first).
    auto form = MakeOwned<TTestForm>(nullptr);
    auto* sibling = New<TLumoDataSet>(form.get());
    sibling->SetDataProvider(New<TLumoListProvider>(form.get()));
    EXPECT_TRUE(sibling->GetDataProvider()->GetComponentState().Contains(csFreeNotification));
    // There is no expectation after this line: the test passes if the form can free both
    // components, the provider before the dataset that points to it, without touching freed
    // memory.
    form.reset();
}

TEST_F(DataSetTest, AFormFileKeepsTheProviderLinkAndAsksForTheInstanceWhenLoaded) {
    PublishDataSetClasses();
    auto form = MakeOwned<TTestForm>(nullptr);
    form->People = FList;
    auto* provider = New<TLumoListProvider>(form.get());
    provider->SetName("Provider");
    provider->SetAddIndexField(true);
    auto* data = New<TLumoDataSet>(form.get());
    data->SetName("People");
    data->SetDataProvider(provider);
    data->SetOnInitInstance(TInitDataInstanceEvent::Bind<&TTestForm::InitPeople>(form.get()));
    // Streams the whole form as it is at the time of the call. Writing leaves the position at the
    // end, so it is set back to 0 for ReadComponent, and the caller owns the result.
    auto write = [&] {
        auto stream = MakeOwned<TMemoryStream>();
        WriteComponent(stream.get(), form.get());
        stream->SetPosition(0);
        return stream;
    };

    // A handler that gives no instance leaves the item class alone too.
    auto stream = write();
    // People stays null in this form, so InitPeople answers with TPerson but no list, and the
    // provider below must still report TObject.
    auto empty = MakeOwned<TTestForm>(nullptr);
    ReadComponent(stream.get(), empty.get());
    auto* emptyProvider = static_cast<TLumoListProvider*>(empty->FindComponent("Provider"));
    EXPECT_EQ(emptyProvider->GetItemClassInUse(), TObject::ClassInfo());
    EXPECT_TRUE(emptyProvider->GetAddIndexField());

    data->SetDataInstance(FList);
    provider->SetItemClass(TPerson::ClassInfo());
    // Opened before the second write, so that the stream records Active as true. ItemClass is not
    // among the published properties, so the loaded provider has to get TPerson from InitPeople
    // again.
    data->Open();
    stream = write();
    auto loaded = MakeOwned<TTestForm>(nullptr);
    // Must come before ReadComponent, since the dataset asks for its instance and opens during
    // loading.
    loaded->People = FList;
    ReadComponent(stream.get(), loaded.get());
    auto* people = static_cast<TLumoDataSet*>(loaded->FindComponent("People"));
    // The link leads to the provider inside the loaded form, not to the one in the form that was
    // written.
    EXPECT_EQ(people->GetDataProvider(), loaded->FindComponent("Provider"));
    ASSERT_TRUE(people->GetActive());
    EXPECT_EQ(Column(people, "Name"), (std::vector<String>{"p1", "p2", "p3"}));
    // Column left the cursor on the last of three rows, and the index field counts from 0, hence
    // 2.
    EXPECT_EQ(people->FieldByName("_Index")->GetAsInteger(), 2);
}

// While a form loads, a refused instance goes to the application's exception handler and the rest
// of the form still loads.
TEST_F(DataSetTest, AnInstanceRefusedWhileLoadingGoesToTheExceptionHandler) {
    PublishDataSetClasses();
    auto form = MakeOwned<TTestForm>(nullptr);
    // Here the dataset is created before its provider, the reverse of the test above, so its link
    // names a component that comes later in the stream.
    auto* data = New<TLumoDataSet>(form.get());
    data->SetName("People");
    auto* provider = New<TLumoListProvider>(form.get());
    provider->SetName("Provider");
    data->SetDataProvider(provider);
    data->SetOnInitInstance(TInitDataInstanceEvent::Bind<&TTestForm::InitPeople>(form.get()));
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), form.get());
    stream->SetPosition(0);

    auto strings = MakeOwned<TStringList>();
    auto loaded = MakeOwned<TTestForm>(nullptr);
    // InitPeople will hand this string list to a list provider, which refuses it for its class.
    loaded->People = strings.get();
    HandledExceptions = 0;
    TApplicationHandleExceptionProc saved = ApplicationHandleException;
    ApplicationHandleException = [](TObject*) { ++HandledExceptions; };
    // Puts the global handler back however the test ends, also when an ASSERT returns early, so
    // later tests do not count into this one.
    TFinally restore([saved] { ApplicationHandleException = saved; });
    ReadComponent(stream.get(), loaded.get());
    EXPECT_EQ(HandledExceptions, 1);
    auto* people = static_cast<TLumoDataSet*>(loaded->FindComponent("People"));
    ASSERT_NE(people, nullptr);
    EXPECT_TRUE(people->GetDataInstance().IsNil());
    EXPECT_NE(people->GetDataProvider(), nullptr);
}

// A dataset that saves its packet as it closes on being freed saves its own rows, whichever
// instance the shared provider served last.
TEST_F(DataSetTest, ADataSetFreedWhileOpenSavesItsOwnRows) {
    auto other = TOwned<TObjectList>(MakePeople({"other"}));
    auto second = MakeOwned<TLumoDataSet>(nullptr);
    second->SetDataProvider(FProvider);
    second->SetDataInstance(other.get());
    // The process id keeps test runs side by side from writing to the same file.
    String path = ::testing::TempDir() + "/freed-while-open-" + std::to_string(::getpid()) + ".csv";
    // Removes a leftover of the same name, so whatever is read later was written by this run.
    std::remove(path.c_str());
    FDataSet->SetFileName(path);
    FDataSet->Open();
    second->Open();
    // Opening and reading the second dataset last leaves the shared provider on the list with
    // "other", the worst moment for FDataSet to be freed and save.
    EXPECT_EQ(second->FieldByName("Name")->GetAsString(), "other");
    FreeAndNil(FDataSet);
    std::ifstream file(path);
    String text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Finding p3 shows that the rows were saved, and the absence of "other" shows that they came
    // from the right list.
    EXPECT_NE(text.find("p3"), String::npos);
    EXPECT_EQ(text.find("other"), String::npos);
    std::remove(path.c_str());
}

// The published properties in the order form files list them.
TEST(PublishedPropertiesTest, ProvidersAndTheDataSetPublishInFormFileOrder) {
    auto names = [](TClass Class) {
        std::vector<String> result;
        for (PPropInfo info : GetPropList(Class)) result.push_back(info->Name);
        return result;
    };
    const std::vector<String> settings = {"PivotTable",     "AddClassField",  "AddIndexField",  "AddRecNoField",
                                          "ClassFieldName", "ClassFieldSize", "IndexFieldName", "NamesFieldName",
                                          "NamesFieldSize", "RecNoFieldName", "StringFieldSize", "ValuesFieldName"};
    // Builds the expected list from the common head, OwnsObjects where it applies and the shared
    // settings: 5 + 1 + 12 = 18 names with it, 17 without. The comparisons include the order, so a
    // newly published property has to be added here at its exact place.
    auto provider = [&](bool OwnsObjects) {
        std::vector<String> result = {"Name", "Tag", "MinDataClass", "MinItemClass", "ExactMatch"};
        if (OwnsObjects) result.push_back("OwnsObjects");
        result.insert(result.end(), settings.begin(), settings.end());
        return result;
    };
    EXPECT_EQ(names(TLumoListProvider::ClassInfo()), provider(true));
    EXPECT_EQ(names(TLumoArrayProvider::ClassInfo()), provider(true));
    EXPECT_EQ(names(TLumoObjectProvider::ClassInfo()), provider(false));
    EXPECT_EQ(names(TLumoCollectionProvider::ClassInfo()), provider(false));
    // The base class publishes just the first four names. ExactMatch and the field settings come
    // in further down the hierarchy.
    EXPECT_EQ(names(TLumoCustomListProvider::ClassInfo()),
              (std::vector<String>{"Name", "Tag", "MinDataClass", "MinItemClass"}));
    EXPECT_EQ(names(TLumoDataSet::ClassInfo()),
              (std::vector<String>{"Name",           "Tag",          "Active",       "AutoCalcFields", "DataAssign",
                                   "DataFormat",     "DataPacket",   "DataProvider", "DataSetField",   "DataStorage",
                                   "DetailFields",   "DefaultWidth", "FieldOptions", "FileName",       "Filtered",
                                   "IndexFieldNames", "InternalCalcFieldNames", "MasterFields", "MasterSource",
                                   "ObjectView",     "ReadOnly",     "ZipFileName",  "ZipRetention",   "AfterCancel",
                                   "AfterClose",     "AfterDelete",  "AfterEdit",    "AfterInsert",    "AfterOpen",
                                   "AfterPost",      "AfterRefresh", "AfterScroll",  "BeforeCancel",   "BeforeClose",
                                   "BeforeDelete",   "BeforeEdit",   "BeforeInsert", "BeforeOpen",     "BeforePost",
                                   "BeforeRefresh",  "BeforeScroll", "OnCalcFields", "OnCreateNested", "OnDeleteError",
                                   "OnEditError",    "OnFilterRecord", "OnInitInstance", "OnNewRecord", "OnPostError"}));
}

// ---- Nested datasets ------------------------------------------------------------------------------

class NestedDataSetTest : public ListProviderTest {
protected:
    // Gives the three people two, one and no children, so that moving through the parent covers a
    // full, a short and an empty collection. The base SetUp must run first, because Person reads
    // the list it prepares.
    void SetUp() override {
        ListProviderTest::SetUp();
        for (const char* name : {"ann", "bob"}) static_cast<TChild*>(Person(0)->GetChildren()->Add())->Name = name;
        static_cast<TChild*>(Person(1)->GetChildren()->Add())->Name = "cid";
    }
    // The cast relies on "Children" being a dataset field, as it is in both parents used here. The
    // nested dataset belongs to that field's side, so callers open it but do not free it.
    TDataSet* Children(TDataSet* Parent) {
        return static_cast<TDataSetField*>(Parent->FieldByName("Children"))->GetNestedDataSet();
    }
};

TEST_F(NestedDataSetTest, ANestedCollectionGetsItsProviderFromTheRegistryAndFollowsTheParent) {
    FDataSet->Open();
    auto* nested = static_cast<TLumoCustomDataSet*>(Children(FDataSet));
    nested->Open();
    EXPECT_TRUE(Is<TLumoCollectionProvider>(nested->GetDataProvider()));
    // The provider made for the nested dataset is owned by it and so goes when the dataset goes.
    EXPECT_EQ(nested->GetDataProvider()->GetOwner(), nested);
    EXPECT_FALSE(nested->GetInternalDataProvider());
    EXPECT_EQ(Column(nested, "Name"), (std::vector<String>{"ann", "bob"}));
    // Moving the parent is enough: the nested dataset shows the next person's children without
    // being reopened.
    FDataSet->Next();
    EXPECT_EQ(Column(nested, "Name"), (std::vector<String>{"cid"}));
    FDataSet->Next();
    EXPECT_EQ(nested->GetRecordCount(), 0);

    // Two calls of Next have brought the parent from the first to the third person, so the new
    // child must end up in the empty collection of Person(2).
    nested->Append();
    nested->FieldByName("Name")->SetAsString("dee");
    nested->Post();
    EXPECT_EQ(static_cast<TChild*>(Person(2)->GetChildren()->GetItems(0))->Name, "dee");
}

// With no current person there is no Children collection to point to, so the field has to answer
// nil rather than something stale.
TEST_F(NestedDataSetTest, AParentWithoutRowsGivesNoInstance) {
    FList->Clear();
    FDataSet->Open();
    EXPECT_TRUE(static_cast<TLumoCustomDataSet*>(Children(FDataSet))->GetDataSetFieldInstance().IsNil());
}

// A number that a parent's handler answers is never taken for an object's address.
TEST_F(NestedDataSetTest, OnlyAnObjectReferenceFromTheParentNamesTheInstance) {
    TCollection* children = Person(0)->GetChildren();
    bool asObject = true;
    // This parent has no list behind it. Its single row and the value of its dataset field come
    // from the handlers below, which lets the test choose how the collection is passed.
    auto parent = MakeOwned<TLumoData>(nullptr);
    parent->SetNestedDataSetClass(TLumoDataSet::ClassInfo());
    parent->GetFieldDefs()->Add("Children", ftDataSet);
    auto count = [](TDataSet*, Integer& Count) { Count = 1; };
    auto get = [&](TDataSet*, Integer, TField*, Variant& Data) {
        // Both branches carry the same address. The first wraps it as an object reference, the
        // second as a plain Int64, so the variant's type is all that differs.
        Data = asObject ? VarFromObject(children) : Variant(reinterpret_cast<Int64>(children));
    };
    auto nest = [](TDataSet*, TDataSet* Nested, TDataSetField*) {
        auto* nested = static_cast<TLumoDataSet*>(Nested);
        // The nested dataset owns its provider, so nothing has to be freed here.
        nested->SetDataProvider(New<TLumoCollectionProvider>(nested));
    };
    parent->SetOnCountRecords(HandlerOf(count));
    parent->SetOnGetFieldData(HandlerOf(get));
    parent->SetOnCreateNested(HandlerOf(nest));
    parent->Open();
    TDataSet* nested = Children(parent.get());
    nested->Open();
    EXPECT_EQ(nested->GetRecordCount(), 2);
    asObject = false;
    // Closing and opening again makes the nested dataset ask its parent anew, this time receiving
    // the number. It then has 0 rows instead of ann and bob.
    nested->Close();
    nested->Open();
    EXPECT_EQ(nested->GetRecordCount(), 0);
}

}  // namespace lumo::test
