#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lumo/platform/rtl/Collections.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/TypInfo.h"

using namespace platform;

namespace {

class TPart : public TCollectionItem {
    LUMO_CLASS(TPart, TCollectionItem)
public:
    String Label;
    Integer IndexInCreate = -2;

    void Create(TCollection* Collection) override {
        inherited::Create(Collection);
        IndexInCreate = GetIndex();
    }
    void Destroy() override {
        ++Destroyed;
        inherited::Destroy();
    }
    void Assign(TPersistent* Source) override {
        if (!Is<TPart>(Source)) return inherited::Assign(Source);
        Label = static_cast<TPart*>(Source)->Label;
    }
    static inline int Destroyed = 0;
};

class TStrangerItem : public TCollectionItem {
    LUMO_CLASS(TStrangerItem, TCollectionItem)
};

// Records the collection's change reports and notifications, naming items by their ID.
class TWatchedCollection : public TCollection {
    LUMO_CLASS(TWatchedCollection, TCollection)
public:
    std::vector<std::string> Log;

protected:
    void Update(TCollectionItem* Item) override {
        Log.push_back(Item != nullptr ? "update #" + std::to_string(Item->GetID()) : "update all");
    }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        const char* action = Action == cnAdded        ? "added #"
                             : Action == cnExtracting ? "extracting #"
                                                      : "deleting #";
        Log.push_back(action + std::to_string(Item->GetID()));
    }
};

class TGadget : public TPersistent {
    LUMO_CLASS(TGadget, TPersistent)
public:
    TCollection* Parts = nullptr;
    String GetNamePath() override { return "Form1.Gadget"; }
};

void PublishGadget() {
    static const bool published = [] {
        Published<TGadget>().Property("Parts", &TGadget::Parts);
        return true;
    }();
    (void)published;
}

std::vector<Integer> IDsOf(const TCollection* collection) {
    std::vector<Integer> ids;
    for (Integer i = 0; i < collection->GetCount(); ++i) ids.push_back(collection->GetItems(i)->GetID());
    return ids;
}

std::vector<std::string> Take(std::vector<std::string>& log) {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
}

}  // namespace

TEST(Collection, ItemsJoinMoveAndLeaveWithUniqueIDsAndReports) {
    auto* parts = New<TWatchedCollection>(TPart::ClassInfo());
    auto* first = static_cast<TPart*>(parts->Add());
    parts->Add();
    auto* inserted = static_cast<TPart*>(parts->Insert(0));
    EXPECT_EQ(first->GetCollection(), parts);
    EXPECT_EQ(inserted->IndexInCreate, 2);  // joins as the last item, then moves
    EXPECT_EQ(IDsOf(parts), (std::vector<Integer>{2, 0, 1}));
    EXPECT_EQ(Take(parts->Log), (std::vector<std::string>{"added #0", "update all", "added #1", "update all",
                                                          "added #2", "update all", "update all"}));

    parts->Delete(1);
    EXPECT_EQ(parts->FindItemID(0), nullptr);
    EXPECT_EQ(parts->FindItemID(1), parts->GetItems(1));
    parts->Add();  // IDs are never reused
    EXPECT_EQ(IDsOf(parts), (std::vector<Integer>{2, 1, 3}));
    parts->GetItems(1)->SetDisplayName("renamed");
    EXPECT_EQ(Take(parts->Log), (std::vector<std::string>{"deleting #0", "extracting #0", "update all",
                                                          "added #3", "update all", "update #1"}));

    parts->BeginUpdate();
    parts->Add();
    parts->GetItems(3)->SetIndex(0);
    parts->GetItems(0)->SetDisplayName("quiet");
    parts->EndUpdate();
    EXPECT_EQ(IDsOf(parts), (std::vector<Integer>{4, 2, 1, 3}));
    EXPECT_EQ(Take(parts->Log), (std::vector<std::string>{"added #4", "update all"}));

    auto* moved = static_cast<TPart*>(parts->GetItems(0));
    moved->SetCollection(nullptr);  // an item may leave and live on its own
    EXPECT_EQ(moved->GetIndex(), -1);
    EXPECT_EQ(parts->GetCount(), 3);
    moved->Free();

    TPart::Destroyed = 0;
    parts->Clear();
    EXPECT_EQ(TPart::Destroyed, 3);
    EXPECT_EQ(Take(parts->Log).back(), "update all");
    parts->Add();
    parts->Free();
    EXPECT_EQ(TPart::Destroyed, 4);
}

TEST(Collection, BadIndexesAndStrangersAreRefusedAndChangeNothing) {
    auto* parts = New<TCollection>(TPart::ClassInfo());
    parts->Add();
    parts->Add();
    struct TCase {
        const char* Operation;
        std::function<void()> Call;
        const char* Message;
    };
    const TCase cases[] = {
        {"Items", [&] { parts->GetItems(2); }, "List index out of bounds (2)"},
        {"Delete", [&] { parts->Delete(-1); }, "List index out of bounds (-1)"},
        {"Insert past Count", [&] { parts->Insert(3); }, "List index out of bounds (3)"},
        {"Index", [&] { parts->GetItems(0)->SetIndex(2); }, "List index out of bounds (2)"},
        {"item of another class", [&] { New<TStrangerItem>(parts); }, "Invalid property value"},
    };
    for (const TCase& test : cases) {
        try {
            test.Call();
            ADD_FAILURE() << test.Operation << " did not raise";
        } catch (const EListError& error) {
            EXPECT_EQ(error.Message(), test.Message) << test.Operation;
        }
    }
    EXPECT_EQ(IDsOf(parts), (std::vector<Integer>{0, 1}));
    parts->Free();

    auto* broken = New<TCollection>(TObject::ClassInfo());
    EXPECT_THROW(broken->Add(), EInvalidCast);
    broken->Free();
}

TEST(Collection, AssignCopiesItemByItem) {
    auto* source = New<TWatchedCollection>(TPart::ClassInfo());
    for (const char* label : {"a", "b"}) static_cast<TPart*>(source->Add())->Label = label;
    auto* target = New<TWatchedCollection>(TPart::ClassInfo());
    target->Add();
    target->Add();
    target->Add();
    Take(target->Log);

    target->Assign(source);
    ASSERT_EQ(target->GetCount(), 2);
    EXPECT_EQ(static_cast<TPart*>(target->GetItems(1))->Label, "b");
    EXPECT_EQ(IDsOf(target), (std::vector<Integer>{3, 4}));
    std::vector<std::string> log = Take(target->Log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update all"), 1);  // once, at the end
    EXPECT_EQ(log.back(), "update all");

    static_cast<TPart*>(source->GetItems(0))->Label = "z";
    target->SetItems(1, source->GetItems(0));
    EXPECT_EQ(static_cast<TPart*>(target->GetItems(1))->Label, "z");

    auto* strangers = New<TCollection>(TStrangerItem::ClassInfo());
    strangers->Add();
    EXPECT_THROW(target->Assign(strangers), EConvertError);  // the item cannot take a stranger
    EXPECT_THROW(target->Assign(static_cast<TPersistent*>(nullptr)), EConvertError);
    strangers->Free();
    source->Free();
    target->Free();
}

TEST(Collection, NamePathsFollowTheOwnersPublishedProperty) {
    PublishGadget();
    auto* gadget = New<TGadget>();
    auto* owned = New<TOwnedCollection>(gadget, TPart::ClassInfo());
    gadget->Parts = owned;
    owned->Add();
    TCollectionItem* item = owned->Add();
    EXPECT_EQ(owned->GetOwner(), gadget);
    EXPECT_EQ(owned->GetPropName(), "Parts");
    EXPECT_EQ(owned->GetNamePath(), "Form1.Gadget.Parts");
    EXPECT_EQ(item->GetNamePath(), "Form1.Gadget.Parts[1]");
    EXPECT_EQ(item->GetOwner(), owned);
    EXPECT_EQ(item->GetDisplayName(), "TPart");

    auto* unlisted = New<TOwnedCollection>(gadget, TPart::ClassInfo());  // not in any property
    EXPECT_EQ(unlisted->GetNamePath(), "TOwnedCollection");
    auto* plain = New<TCollection>(TCollectionItem::ClassInfo());
    EXPECT_EQ(plain->Add()->GetNamePath(), "TCollection[0]");
    plain->Free();
    unlisted->Free();
    owned->Free();
    gadget->Free();
}
