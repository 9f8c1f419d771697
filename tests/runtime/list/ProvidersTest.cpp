// The concrete providers: what each accepts as instance, which item class it serves, and how it
// inserts and deletes items under the own-objects rule.
#include <gtest/gtest.h>

#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// Counts how its instances came to be and went.
class TTracked : public TPersistent {
    LUMO_CLASS(TTracked, TPersistent)
public:
    void Create() override {
        inherited::Create();
        Created = true;
    }
    void Destroy() override {
        ++Freed;
        inherited::Destroy();
    }
    bool Created = false;
    Integer Id = 0;
    static inline Integer Freed = 0;
};

class TTrackedComponent : public TComponent {
    LUMO_CLASS(TTrackedComponent, TComponent)
public:
    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        Created = true;
    }
    bool Created = false;
    Integer Id = 0;
};

void PublishTrackedClasses() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TTracked>().Property("Id", &TTracked::Id, &TTracked::Id);
    Published<TTrackedComponent>().Property("Id", &TTrackedComponent::Id, &TTrackedComponent::Id);
}

// A TLumoDataSet over one provider and instance, with Id as its only field of interest.
struct TBound {
    TBound(TLumoCustomDataProvider* Provider, const TDataInstance& Instance) {
        DataSet->SetDataProvider(Provider);
        DataSet->SetDataInstance(Instance);
        DataSet->Open();
    }
    void InsertAt(Integer RecNo, Integer Id) {
        DataSet->SetRecNo(RecNo);
        DataSet->Insert();
        DataSet->FieldByName("Id")->SetAsInteger(Id);
        DataSet->Post();
    }
    void AppendId(Integer Id) {
        DataSet->Append();
        DataSet->FieldByName("Id")->SetAsInteger(Id);
        DataSet->Post();
    }
    TOwned<TLumoDataSet> DataSet = MakeOwned<TLumoDataSet>(nullptr);
};

class ProvidersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublishTestClasses();
        PublishTrackedClasses();
        TTracked::Freed = 0;
    }
};

}  // namespace

// Who frees a deleted item, and whether inserts are allowed, by the kind of list and the flag.
TEST_F(ProvidersTest, ListProvidersCreateAndFreeItemsOnlyWhenTheyOwnThem) {
    struct Case {
        const char* What;
        bool ObjectList;
        bool ListOwns;
        bool ProviderOwns;
        bool Inserts;
        Integer FreedByDelete;
    };
    for (const Case& c : std::vector<Case>{{"owning object list", true, true, false, true, 1},
                                           {"object list that owns nothing", true, false, true, false, 0},
                                           {"plain list", false, false, false, false, 0},
                                           {"plain list, provider owns", false, false, true, true, 1}}) {
        SCOPED_TRACE(c.What);
        TTracked::Freed = 0;
        auto kept = New<TTracked>();
        TOwned<TList> list(c.ObjectList ? New<TObjectList>(c.ListOwns) : New<TList>());
        list->Add(kept);
        auto provider = MakeOwned<TLumoListProvider>(nullptr);
        provider->SetItemClass(TTracked::ClassInfo());
        provider->SetOwnsObjects(c.ProviderOwns);
        TBound bound(provider.get(), list.get());
        EXPECT_EQ(provider->GetOwnsObjects(), c.ObjectList ? c.ListOwns : c.ProviderOwns);
        EXPECT_FALSE(provider->IsOwnsObjectsStored() && c.ObjectList);
        if (c.Inserts) {
            bound.AppendId(5);
            ASSERT_EQ(list->GetCount(), 2);
            auto* added = static_cast<TTracked*>(list->GetItems(1));
            EXPECT_EQ(added->Id, 5);
            EXPECT_FALSE(added->Created);  // allocated only: no Create of the item class ran
        } else {
            EXPECT_THROW(bound.AppendId(5), EAbort);
            bound.DataSet->Cancel();
            EXPECT_EQ(list->GetCount(), 1);
        }
        bound.DataSet->First();
        bound.DataSet->Delete();
        EXPECT_EQ(list->IndexOf(kept), -1);
        EXPECT_EQ(TTracked::Freed, c.FreedByDelete);
        if (c.FreedByDelete == 0) kept->Free();
        if (c.Inserts && !(c.ObjectList && c.ListOwns)) static_cast<TObject*>(list->GetItems(0))->Free();
    }
}

TEST_F(ProvidersTest, NewComponentItemsRunTheirComponentConstructorWithoutOwner) {
    auto list = MakeOwned<TObjectList>();
    auto provider = TOwned<TLumoListProvider>(CreateFor<TLumoListProvider>(nullptr, TTrackedComponent::ClassInfo()));
    TBound bound(provider.get(), list.get());
    bound.AppendId(1);
    bound.InsertAt(1, 0);
    auto* first = static_cast<TTrackedComponent*>(list->GetItems(0));
    EXPECT_TRUE(first->Created);
    EXPECT_EQ(first->GetOwner(), nullptr);
    EXPECT_EQ(static_cast<TTrackedComponent*>(list->GetItems(1))->Id, 1);
}

TEST_F(ProvidersTest, TheArrayProviderResizesTheApplicationsArray) {
    TObjectArrayOf<TTracked> array;
    auto provider = MakeOwned<TLumoArrayProvider>(nullptr);
    provider->SetItemClass(TTracked::ClassInfo());
    EXPECT_EQ(provider->GetMinDataClass(), "<Array>");
    TBound bound(provider.get(), &array);
    EXPECT_EQ(bound.DataSet->GetRecordCount(), 0);
    EXPECT_THROW(bound.AppendId(1), EAbort);
    bound.DataSet->Cancel();
    provider->SetOwnsObjects(true);
    bound.AppendId(1);
    bound.AppendId(3);
    bound.InsertAt(2, 2);
    ASSERT_EQ(array.Length(), 3);
    EXPECT_EQ(array[0]->Id, 1);
    EXPECT_EQ(array[1]->Id, 2);
    EXPECT_EQ(array[2]->Id, 3);
    bound.DataSet->First();
    bound.DataSet->Delete();
    EXPECT_EQ(array.Length(), 2);
    EXPECT_EQ(TTracked::Freed, 1);

    provider->SetOwnsObjects(false);
    TTracked* kept = array[0];
    bound.DataSet->Delete();
    EXPECT_EQ(array.Length(), 1);
    EXPECT_EQ(TTracked::Freed, 1);
    kept->Free();
    array[0]->Free();

    auto object = MakeOwned<TTracked>();
    bound.DataSet->Close();
    EXPECT_THROW(bound.DataSet->SetDataInstance(object.get()), EDatabaseError);
}

TEST_F(ProvidersTest, TheObjectProviderShowsItsObjectAsTheOnlyRow) {
    auto person = TOwned<TPerson>(TPerson::Make(4, "solo"));
    auto provider = MakeOwned<TLumoObjectProvider>(nullptr);
    EXPECT_EQ(provider->GetMinItemClass(), "<Auto>");
    EXPECT_TRUE(provider->GetAutoDetect());
    TBound bound(provider.get(), person.get());
    EXPECT_EQ(provider->GetMinItemClass(), "TPerson");
    EXPECT_EQ(bound.DataSet->GetRecordCount(), 1);
    EXPECT_EQ(bound.DataSet->FieldByName("Name")->GetAsString(), "solo");
    EXPECT_THROW(bound.AppendId(5), EAbort);
    bound.DataSet->Cancel();
    EXPECT_THROW(bound.DataSet->Delete(), EAbort);

    // A class set before binding stays; binding nil and another object detects anew.
    bound.DataSet->SetDataInstance(nullptr);
    auto tracked = MakeOwned<TTracked>();
    bound.DataSet->SetDataInstance(tracked.get());
    EXPECT_EQ(provider->GetItemClassInUse(), TTracked::ClassInfo());
    bound.DataSet->SetDataInstance(nullptr);
    provider->SetItemClass(TPerson::ClassInfo());
    bound.DataSet->SetDataInstance(tracked.get());
    EXPECT_EQ(provider->GetItemClassInUse(), TPerson::ClassInfo());
    bound.DataSet->Open();
    EXPECT_TRUE(bound.DataSet->FieldByName("Name")->GetIsNull());
}

TEST_F(ProvidersTest, TheCollectionProviderAddsThenMovesNewItems) {
    auto children = MakeOwned<TCollection>(TChild::ClassInfo());
    for (const char* name : {"a", "b", "c"}) static_cast<TChild*>(children->Add())->Name = name;
    auto provider = MakeOwned<TLumoCollectionProvider>(nullptr);
    TBound bound(provider.get(), children.get());
    EXPECT_EQ(provider->GetItemClassInUse(), TChild::ClassInfo());
    bound.DataSet->SetRecNo(2);
    bound.DataSet->Insert();
    bound.DataSet->FieldByName("Name")->SetAsString("new");
    bound.DataSet->Post();
    std::vector<String> names;
    for (Integer i = 0; i < children->GetCount(); ++i) names.push_back(static_cast<TChild*>(children->GetItems(i))->Name);
    EXPECT_EQ(names, (std::vector<String>{"a", "new", "b", "c"}));
    bound.DataSet->First();
    bound.DataSet->Delete();
    EXPECT_EQ(children->GetCount(), 3);
    EXPECT_EQ(static_cast<TChild*>(children->GetItems(0))->Name, "new");
}

TEST_F(ProvidersTest, ClassNamesShowWhatAProviderExpects) {
    auto list = MakeOwned<TLumoListProvider>(nullptr);
    auto collection = MakeOwned<TLumoCollectionProvider>(nullptr);
    auto object = MakeOwned<TLumoObjectProvider>(nullptr);
    EXPECT_EQ(list->GetMinDataClass(), "TList");
    EXPECT_EQ(list->GetMinItemClass(), "TObject");
    EXPECT_FALSE(list->GetAutoDetect());
    EXPECT_EQ(collection->GetMinDataClass(), "TCollection");
    EXPECT_EQ(object->GetMinDataClass(), "TObject");
    list->SetItemClass(TPerson::ClassInfo());
    list->SetItemClass(nullptr);
    EXPECT_EQ(list->GetItemClassInUse(), TObject::ClassInfo());
    object->SetItemClass(TPerson::ClassInfo());
    object->SetItemClass(nullptr);
    EXPECT_EQ(object->GetItemClassInUse(), nullptr);
}

}  // namespace lumo::test
