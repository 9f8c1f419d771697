// The typed datasets: their own provider, construction with an instance, ownership, typed instance
// events, form files that keep the provider's settings, and the table's own list of objects.
#include <gtest/gtest.h>

#include "lumo/platform/rtl/Filer.h"
#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// Counts the tracks freed, so that tests see who frees what.
class TTrack : public TPersistent {
    LUMO_CLASS(TTrack, TPersistent)
public:
    // The counter is static, so it outlives the object being destroyed and can be read after the
    // free. It runs on from test to test within the process, which is why the fixture sets it back
    // to zero before a test body starts.
    void Destroy() override {
        ++Freed;
        inherited::Destroy();
    }
    static inline Integer Freed = 0;
    Integer Id = 0;
    String Title;
};

// Has the same two properties as TTrack but descends from TCollectionItem, because a TCollection
// creates its own items from the class it is given. It lets the collection dataset be checked by
// the same Title column as the other kinds.
class TTrackItem : public TCollectionItem {
    LUMO_CLASS(TTrackItem, TCollectionItem)
public:
    Integer Id = 0;
    String Title;
};

// The root of a form file; it streams the components it owns and answers the typed events.
class TTypedForm : public TComponent {
    LUMO_CLASS(TTypedForm, TComponent)
public:
    // Hands the owned components to Proc in index order, so a component must have the form as its
    // owner to get into the form file. The second parameter is not used.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (Integer i = 0; i < GetComponentCount(); ++i) Proc(GetComponents(i));
    }
    // Answers through both reference parameters at once. A form whose Tracks was not set, such as
    // the one that writes the file, answers with a null list but still with the TTrack class.
    void InitTracks(TDataSet*, TList*& DataInstance, TClass& ItemClass) {
        DataInstance = Tracks;
        ItemClass = TTrack::ClassInfo();
    }
    // A table is asked for the item class alone, since it holds a list of its own. With TableClass
    // left null the answer is a nil class, the case the events test uses to reach the default item
    // class.
    void InitTableClass(TDataSet*, TClass& ItemClass) { ItemClass = TableClass; }
    TList* Tracks = nullptr;
    TClass TableClass = nullptr;
};

// A provider that tells whether it was still loading when Loaded came.
class TLoadingProvider : public TLumoListProvider {
    LUMO_CLASS(TLoadingProvider, TLumoListProvider)
protected:
    void Loaded() override {
        // The state must be noted before the inherited call, because TComponent's Loaded takes
        // csLoading out of the component state. Read afterwards, the flag would be false however
        // the provider had been loaded.
        LoadedWhileLoading = GetComponentState().Contains(csLoading);
        inherited::Loaded();
    }

public:
    bool LoadedWhileLoading = false;
};

class TLoadingList : public TLumoList {
    LUMO_CLASS(TLoadingList, TLumoList)
protected:
    // Replaces the provider that the dataset would make for itself, again without an owner. The
    // form file test recognises this kind by a dynamic_cast to TLoadingProvider and only then
    // checks the recorded flag.
    TLumoListProvider* CreateDataProvider() override { return New<TLoadingProvider>(nullptr); }
};

void PublishTypedClasses() {
    // The fixture calls this before every test, while the classes are to be published and
    // registered once per process. The static flag turns the later calls into no-ops.
    static bool published = false;
    if (published) return;
    published = true;
    Published<TTrack>().Property("Id", &TTrack::Id, &TTrack::Id).Property("Title", &TTrack::Title, &TTrack::Title);
    Published<TTrackItem>()
        .Property("Id", &TTrackItem::Id, &TTrackItem::Id)
        .Property("Title", &TTrackItem::Title, &TTrackItem::Title);
    // A form file stores an event as the name of a method, and reading looks that name up on the
    // root component. Without these two entries the OnInitInstance handlers could not be written
    // or found again.
    Published<TTypedForm>()
        .Method<&TTypedForm::InitTracks>("InitTracks")
        .Method<&TTypedForm::InitTableClass>("InitTableClass");
    RegisterClasses({TTypedForm::ClassInfo(), TTrack::ClassInfo(), TLoadingList::ClassInfo()});
}

TTrack* MakeTrack(Integer Id, const String& Title) {
    auto* track = New<TTrack>();
    track->Id = Id;
    track->Title = Title;
    return track;
}

std::vector<String> Titles(TDataSet* DataSet) {
    std::vector<String> titles;
    // Walks from the first row to Eof, so the cursor of the dataset ends up behind the last row
    // and its earlier position is lost. An empty dataset gives an empty vector.
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next()) titles.push_back(DataSet->FieldByName("Title")->GetAsString());
    return titles;
}

TOwned<TMemoryStream> WriteForm(TComponent* Form) {
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), Form);
    // Writing leaves the position at the end of the stream, so it is rewound for the reader. This
    // covers one reading; whoever reads the same stream again has to rewind it first.
    stream->SetPosition(0);
    return stream;
}

class TypedDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublishTypedClasses();
        // Set to zero before the two tracks are made, so a test body starts from 0 whatever the
        // previous fixture freed. The tracks are Id 1 with title \"t1\" and Id 2 with title
        // \"t2\".
        TTrack::Freed = 0;
        for (Integer i = 1; i <= 2; ++i) FTracks->Add(MakeTrack(i, "t" + std::to_string(i)));
    }
    // Google Test builds a new fixture object for each test, so the list starts empty every time.
    // A TObjectList owns its items by default, and its two tracks are freed with the fixture,
    // after the counts in the test body were checked.
    TOwned<TObjectList> FTracks = MakeOwned<TObjectList>();
};

}  // namespace

TEST_F(TypedDataSetTest, EachKindOwnsAnInternalProviderOfItsType) {
    auto check = [](TLumoCustomDataSet* DataSet, TLumoCustomDataProvider* Provider, TClass ProviderClass) {
        // The lambda takes the dataset over, so it is freed at the end of the check even when the
        // ASSERT below returns early. The provider pointer is therefore not to be used after the
        // call.
        TOwned<TLumoCustomDataSet> owned(DataSet);
        ASSERT_NE(Provider, nullptr);
        EXPECT_EQ(Provider->ClassType(), ProviderClass);
        EXPECT_EQ(Provider->GetName(), "InternalDataProvider");
        EXPECT_EQ(Provider->GetOwner(), nullptr);
        EXPECT_TRUE(DataSet->GetInternalDataProvider());
        EXPECT_EQ(DataSet->GetDataProvider(), Provider);
    };
    auto* array = New<TLumoArray>(nullptr);
    check(array, array->GetDataProvider(), TLumoArrayProvider::ClassInfo());
    auto* list = New<TLumoList>(nullptr);
    check(list, list->GetDataProvider(), TLumoListProvider::ClassInfo());
    auto* table = New<TLumoTable>(nullptr);
    check(table, table->GetDataProvider(), TLumoListProvider::ClassInfo());
    auto* object = New<TLumoObject>(nullptr);
    check(object, object->GetDataProvider(), TLumoObjectProvider::ClassInfo());
    auto* collection = New<TLumoCollection>(nullptr);
    check(collection, collection->GetDataProvider(), TLumoCollectionProvider::ClassInfo());
    EXPECT_EQ(TLumoCustomTable::ClassInfo()->Parent(), TLumoCustomList::ClassInfo());
    EXPECT_EQ(TLumoCustomArray::ClassInfo()->Parent(), TLumoCommonDataSet::ClassInfo());
}

TEST_F(TypedDataSetTest, AnArrayMadeWithoutAnInstanceDefinesTheFieldsOfItsItemClass) {
    auto owner = MakeOwned<TComponent>(nullptr);
    // The instance is null but the item class is given, and that is enough to define the fields:
    // Open succeeds, Title is found and the record count is 0.
    auto* array = CreateFor<TLumoArray>(owner.get(), nullptr, TTrack::ClassInfo());
    EXPECT_EQ(array->GetOwner(), owner.get());
    EXPECT_FALSE(array->GetActive());
    EXPECT_EQ(array->GetDataProvider()->GetItemClassInUse(), TTrack::ClassInfo());
    EXPECT_EQ(array->GetDataInstance(), nullptr);
    array->Open();
    EXPECT_NE(array->FindField("Title"), nullptr);
    EXPECT_EQ(array->GetRecordCount(), 0);
}

TEST_F(TypedDataSetTest, MadeWithAnInstanceEachKindShowsItsRows) {
    // The array holds the same two pointers as FTracks and does not own them, so the array and the
    // list dataset show the same objects. The tracks stay the property of FTracks.
    TObjectArray tracks{FTracks->GetItems(0), FTracks->GetItems(1)};
    auto array = TOwned<TLumoArray>(CreateFor<TLumoArray>(nullptr, &tracks, TTrack::ClassInfo()));
    auto list = TOwned<TLumoList>(CreateFor<TLumoList>(nullptr, FTracks.get(), TTrack::ClassInfo()));
    // An object dataset shows its one instance as a single row. Given the second track it must
    // list just \"t2\".
    auto object = TOwned<TLumoObject>(CreateFor<TLumoObject>(nullptr, FTracks->GetItems(1)));
    auto items = MakeOwned<TCollection>(TTrackItem::ClassInfo());
    static_cast<TTrackItem*>(items->Add())->Title = "i1";
    auto collection = TOwned<TLumoCollection>(CreateFor<TLumoCollection>(nullptr, items.get()));
    EXPECT_EQ(array->GetDataInstance(), &tracks);
    EXPECT_EQ(list->GetDataInstance(), FTracks.get());
    // The element type is spelled out because the four pointers have different static types, from
    // which a braced list cannot deduce a common one.
    for (TLumoCustomDataSet* data : std::initializer_list<TLumoCustomDataSet*>{array.get(), list.get(), object.get(), collection.get()})
        data->Open();
    EXPECT_EQ(Titles(array.get()), (std::vector<String>{"t1", "t2"}));
    EXPECT_EQ(Titles(list.get()), (std::vector<String>{"t1", "t2"}));
    EXPECT_EQ(Titles(object.get()), (std::vector<String>{"t2"}));
    EXPECT_EQ(Titles(collection.get()), (std::vector<String>{"i1"}));
}

TEST_F(TypedDataSetTest, AListLeavesItsInstanceAliveAndATableFreesItsOwn) {
    auto* list = CreateFor<TLumoList>(nullptr, FTracks.get(), TTrack::ClassInfo());
    list->Open();
    list->Free();
    EXPECT_EQ(TTrack::Freed, 0);
    EXPECT_EQ(FTracks->GetCount(), 2);

    // Only the class is passed, so the table works on a list of its own. The two appended records
    // become tracks there: deleting the first brings Freed to 1, and freeing the table frees the
    // other and brings it to 2. The two tracks of FTracks are not part of this count.
    auto* table = CreateFor<TLumoTable>(nullptr, TTrack::ClassInfo());
    EXPECT_TRUE(table->GetInternalDataInstance());
    table->Open();
    table->AppendRecord({7, "own"});
    table->AppendRecord({8, "two"});
    ASSERT_EQ(table->GetDataInstance()->GetCount(), 2);
    EXPECT_EQ(static_cast<TTrack*>(table->GetDataInstance()->GetItems(0))->Title, "own");
    table->First();
    table->Delete();
    EXPECT_EQ(TTrack::Freed, 1);
    table->Free();
    EXPECT_EQ(TTrack::Freed, 2);
}

TEST_F(TypedDataSetTest, AnotherListWhileOpenIsRefusedAndNilCloses) {
    auto list = TOwned<TLumoList>(CreateFor<TLumoList>(nullptr, FTracks.get(), TTrack::ClassInfo()));
    list->Open();
    auto other = MakeOwned<TObjectList>();
    // The refusal must leave the old binding as it was, which the next line checks. A null
    // instance takes the other path: it is accepted while the dataset is open, closes it and
    // clears the binding.
    EXPECT_THROW(list->SetDataInstance(other.get()), EDatabaseError);
    EXPECT_EQ(list->GetDataInstance(), FTracks.get());
    list->SetDataInstance(nullptr);
    EXPECT_FALSE(list->GetActive());
    EXPECT_EQ(list->GetDataInstance(), nullptr);
}

// Each kind in a form file with a provider setting changed; reading recreates the provider in the
// constructor, applies the setting and lets the provider finish loading like an owned component.
TEST_F(TypedDataSetTest, FormFilesKeepTheProviderSettingsInsideTheDataSet) {
    // Each factory passes the form on as owner, which is what puts the dataset among the
    // components that GetChildren streams. The declared return type turns the different pointers
    // into the common base class.
    std::vector<std::function<TLumoCustomDataSet*(TComponent*)>> kinds = {
        [](TComponent* Owner) { return New<TLumoArray>(Owner); },
        [](TComponent* Owner) { return New<TLumoList>(Owner); },
        [](TComponent* Owner) { return New<TLumoTable>(Owner); },
        [](TComponent* Owner) { return New<TLumoObject>(Owner); },
        [](TComponent* Owner) { return New<TLumoCollection>(Owner); },
        [](TComponent* Owner) { return New<TLoadingList>(Owner); },
    };
    for (const auto& make : kinds) {
        auto form = MakeOwned<TTypedForm>(nullptr);
        TLumoCustomDataSet* data = make(form.get());
        data->SetName("Data");
        auto* provider = static_cast<TLumoCommonDataProvider*>(data->GetDataProvider());
        provider->SetAddRecNoField(true);
        provider->SetRecNoFieldName("Row");
        auto stream = WriteForm(form.get());

        auto loaded = MakeOwned<TTypedForm>(nullptr);
        ReadComponent(stream.get(), loaded.get());
        SCOPED_TRACE(String(data->ClassName()));
        auto* copy = As<TLumoCustomDataSet>(loaded->FindComponent("Data"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ClassType(), data->ClassType());
        // The form gets back exactly one component, the dataset. The provider was read as part of
        // it and did not become a second component of the form.
        EXPECT_EQ(loaded->GetComponentCount(), 1);
        auto* copyProvider = static_cast<TLumoCommonDataProvider*>(copy->GetDataProvider());
        EXPECT_TRUE(copy->GetInternalDataProvider());
        EXPECT_EQ(copyProvider->GetName(), "InternalDataProvider");
        EXPECT_TRUE(copyProvider->GetAddRecNoField());
        EXPECT_EQ(copyProvider->GetRecNoFieldName(), "Row");
        // After reading, the provider must have left the loading state, while the flag checked
        // below shows it was still in that state when Loaded arrived. Together they show that the
        // provider passed through the whole loading cycle.
        EXPECT_FALSE(copyProvider->GetComponentState().Contains(csLoading));
        if (auto* loading = dynamic_cast<TLoadingProvider*>(copyProvider)) {
            EXPECT_TRUE(loading->LoadedWhileLoading);
        }
    }
}

TEST_F(TypedDataSetTest, TypedInstanceEventsAnswerAfterLoading) {
    auto form = MakeOwned<TTypedForm>(nullptr);
    auto* list = New<TLumoList>(form.get());
    list->SetName("Tracks");
    list->SetOnInitInstance(TInitListInstanceEvent::Bind<&TTypedForm::InitTracks>(form.get()));
    auto* table = New<TLumoTable>(form.get());
    table->SetName("Table");
    table->SetOnInitInstance(TInitTableInstanceEvent::Bind<&TTypedForm::InitTableClass>(form.get()));
    auto stream = WriteForm(form.get());

    auto loaded = MakeOwned<TTypedForm>(nullptr);
    // The answers are set before reading so that they are ready whenever the datasets ask. The
    // file holds the method names and not the values, and the handlers found by name belong to
    // this form, not to the one that wrote the file.
    loaded->Tracks = FTracks.get();
    loaded->TableClass = TTrack::ClassInfo();
    ReadComponent(stream.get(), loaded.get());
    auto* loadedList = As<TLumoList>(loaded->FindComponent("Tracks"));
    EXPECT_EQ(loadedList->GetDataInstance(), FTracks.get());
    EXPECT_EQ(loadedList->GetDataProvider()->GetItemClassInUse(), TTrack::ClassInfo());
    auto* loadedTable = As<TLumoTable>(loaded->FindComponent("Table"));
    EXPECT_EQ(loadedTable->GetDataProvider()->GetItemClassInUse(), TTrack::ClassInfo());
    // The handler supplied nothing but a class, yet the table has an instance, its own list.
    ASSERT_NE(loadedTable->GetDataInstance(), nullptr);

    // A table handler that leaves the class nil gives the list provider's default item class.
    stream->SetPosition(0);
    auto defaulted = MakeOwned<TTypedForm>(nullptr);
    ReadComponent(stream.get(), defaulted.get());
    EXPECT_EQ(As<TLumoTable>(defaulted->FindComponent("Table"))->GetDataProvider()->GetItemClassInUse(),
              TObject::ClassInfo());
}

TEST_F(TypedDataSetTest, ATableKeepsItsRowsInItsOwnPacket) {
    auto form = MakeOwned<TTypedForm>(nullptr);
    auto* table = CreateFor<TLumoTable>(form.get(), TTrack::ClassInfo());
    table->SetName("Table");
    table->Open();
    table->AppendRecord({1, "kept"});
    table->AppendRecord({2, "too"});
    // Puts the rows into the table's own data packet, which is then written to the form file with
    // the table. The table is closed before the form is written, so the rows that come back were
    // carried by the packet.
    table->SaveToDataPacket(table);
    table->Close();
    auto stream = WriteForm(form.get());

    auto loaded = MakeOwned<TTypedForm>(nullptr);
    ReadComponent(stream.get(), loaded.get());
    auto* copy = As<TLumoTable>(loaded->FindComponent("Table"));
    // The class was given in code when the first table was made, and no event handler supplies it
    // here. It is set before Open, so that the packet's rows can become tracks; the list then
    // holds 2 objects.
    copy->GetDataProvider()->SetItemClass(TTrack::ClassInfo());
    copy->Open();
    EXPECT_EQ(Titles(copy), (std::vector<String>{"kept", "too"}));
    EXPECT_EQ(copy->GetDataInstance()->GetCount(), 2);
}

TEST(TypedPublishedPropertiesTest, TwinsPublishLikeTheDataSetWithTheirOwnTypes) {
    auto names = [](TClass Class) {
        std::vector<String> result;
        for (PPropInfo info : GetPropList(Class)) result.push_back(info->Name);
        return result;
    };
    std::vector<String> dataSet = names(TLumoDataSet::ClassInfo());
    EXPECT_EQ(names(TLumoList::ClassInfo()), dataSet);
    EXPECT_EQ(names(TLumoArray::ClassInfo()), dataSet);
    std::vector<String> table = dataSet;
    // The vectors are compared as a whole, so the order of the properties counts as well as their
    // names. A table differs from the other kinds by this one property, and the rest must keep its
    // order.
    std::erase(table, "DataSetField");
    EXPECT_EQ(names(TLumoTable::ClassInfo()), table);
    PPropInfo provider = GetPropInfo(TLumoList::ClassInfo(), "DataProvider");
    EXPECT_FALSE(provider->IsWritable());
    EXPECT_EQ(provider->PropType->TypeData.ClassType, TLumoListProvider::ClassInfo());
    EXPECT_EQ(GetPropInfo(TLumoList::ClassInfo(), "OnInitInstance")->PropType->Name, "TInitListInstanceEvent");
    EXPECT_EQ(GetPropInfo(TLumoTable::ClassInfo(), "OnInitInstance")->PropType->Name, "TInitTableInstanceEvent");
}

}  // namespace lumo::test
