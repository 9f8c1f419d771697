/*
 * Checks TList and TObjectList through their public calls: item order, index errors, capacity
 * growth and who frees the items. Order and notices are compared as text: ItemsOf turns a list
 * into strings, and TRecordingList appends a string for each Notify call to a vector that belongs
 * to the test. Ownership is measured with the static counter TCounted::Destroyed, which the test
 * resets before it starts counting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

namespace {

// Records what the list tells its descendants, as "+a", "-a" (deleted) and "~a" (extracted).
class TRecordingList : public TList {
    LUMO_CLASS(TRecordingList, TList)
public:
    // Must point to a vector before the first non-null item is added, since Notify uses it
    // unchecked. The vector must also outlive the list, because Free still reports the remaining
    // items.
    std::vector<std::string>* Notices = nullptr;

protected:
    void Notify(void* Ptr, TListNotification Action) override {
        const char* sign = Action == lnAdded ? "+" : Action == lnDeleted ? "-" : "~";
        Notices->push_back(sign + std::string(static_cast<const char*>(Ptr)));
    }
};

std::vector<std::string> ItemsOf(const TList* list) {
    std::vector<std::string> items;
    for (Integer i = 0; i < list->GetCount(); ++i) {
        auto* item = static_cast<const char*>(list->GetItems(i));
        items.push_back(item != nullptr ? item : "nil");
    }
    return items;
}

// Writable arrays convert to void* without a cast, which string literals would not.
char a[] = "a", b[] = "b", c[] = "c", d[] = "d";

class TCounted : public TObject {
    LUMO_CLASS(TCounted, TObject)
public:
    void Destroy() override {
        ++Destroyed;
        inherited::Destroy();
    }
    static inline int Destroyed = 0;
};

}  // namespace

TEST(List, EditsKeepOrderAndNotifyEveryItemThatEntersOrLeaves) {
    std::vector<std::string> notices;
    auto* list = New<TRecordingList>();
    list->Notices = &notices;
    list->Add(a);
    list->Add(nullptr);  // null items are kept but never announced
    list->Insert(0, b);
    list->Insert(3, c);  // at Count appends
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"b", "a", "nil", "c"}));

    list->Move(0, 3);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"a", "nil", "c", "b"}));
    // From a, nil, c, b the move gives a, b, nil, c; the exchange then swaps the two ends.
    list->Move(3, 1);
    list->Exchange(0, 3);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"c", "b", "nil", "a"}));
    list->Pack();
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"c", "b", "a"}));

    // Replacing b sends two notices, -b and then +d.
    list->SetItems(1, d);
    EXPECT_EQ(list->Remove(c), 0);
    EXPECT_EQ(list->Remove(c), -1);
    EXPECT_EQ(list->Extract(a), a);
    EXPECT_EQ(list->Extract(a), nullptr);
    EXPECT_EQ(list->IndexOf(d), 0);
    list->Free();  // frees with the remaining item deleted

    // Move, Exchange and Pack leave no trace here, and the second Remove and Extract, which find
    // nothing, add nothing.
    EXPECT_EQ(notices, (std::vector<std::string>{"+a", "+b", "+c", "-b", "+d", "-c", "~a", "-d"}));
}

TEST(List, EveryBadIndexRaisesTheListIndexError) {
    TList* list = New<TList>();
    list->Add(a);
    list->Add(b);
    struct TCase {
        const char* Operation;
        std::function<void()> Call;
        const char* Message;
    };
    // With two items the valid indexes are 0 and 1. Insert also takes 2, which appends, so its
    // case uses 3. The cases share one list, so a call that changed it would disturb the later
    // ones.
    const TCase cases[] = {
        {"GetItems", [&] { list->GetItems(2); }, "List index out of bounds (2)"},
        {"SetItems", [&] { list->SetItems(-1, c); }, "List index out of bounds (-1)"},
        {"Insert past Count", [&] { list->Insert(3, c); }, "List index out of bounds (3)"},
        {"Delete", [&] { list->Delete(2); }, "List index out of bounds (2)"},
        {"Move from", [&] { list->Move(5, 0); }, "List index out of bounds (5)"},
        {"Move to", [&] { list->Move(0, 2); }, "List index out of bounds (2)"},
        {"Move in place", [&] { list->Move(7, 7); }, "List index out of bounds (7)"},
        {"Exchange", [&] { list->Exchange(0, -3); }, "List index out of bounds (-3)"},
        {"Capacity below Count", [&] { list->SetCapacity(1); }, "List capacity out of bounds (1)"},
    };
    for (const TCase& test : cases) {
        try {
            test.Call();
            ADD_FAILURE() << test.Operation << " did not raise";
        } catch (const EListError& error) {
            EXPECT_EQ(error.Message(), test.Message) << test.Operation;
        }
    }
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"a", "b"}));  // nothing changed
    list->Free();
}

TEST(List, GrowsInThePlatformsStepsAndClearReleasesTheStorage) {
    TList* list = New<TList>();
    std::vector<Integer> capacities;
    for (int i = 0; i < 80; ++i) {
        // A full list has to grow on the next Add, so just these calls record a new capacity.
        if (list->GetCount() == list->GetCapacity()) {
            list->Add(a);
            capacities.push_back(list->GetCapacity());
        } else {
            list->Add(a);
        }
    }
    // The steps are 4 up to capacity 12, then 16 up to 76, then 19, a quarter of 76.
    EXPECT_EQ(capacities, (std::vector<Integer>{4, 8, 12, 28, 44, 60, 76, 95}));
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCapacity(), 0);
    list->Free();
}

TEST(ObjectList, OwnedItemsAreFreedWhenTheyLeaveExceptByExtract) {
    TCounted::Destroyed = 0;
    auto* list = New<TObjectList>();
    EXPECT_TRUE(list->GetOwnsObjects());
    TObject* items[6];
    for (TObject*& item : items) list->Add(item = New<TCounted>());

    // Each removal shifts the rest down: after Delete(0) and Remove, items[2] stands at index 0.
    list->Delete(0);
    list->Remove(items[1]);
    list->SetItems(0, New<TCounted>());  // replaces items[2]
    EXPECT_EQ(TCounted::Destroyed, 3);

    TObject* extracted = list->Extract(items[3]);
    EXPECT_EQ(extracted, items[3]);
    EXPECT_EQ(TCounted::Destroyed, 3);
    list->Free();  // the replacement, items[4] and items[5]
    EXPECT_EQ(TCounted::Destroyed, 6);
    extracted->Free();

    // Built with false, the list leaves kept alone; the seventh destruction is that of extracted.
    auto* borrowing = New<TObjectList>(false);
    TObject* kept = New<TCounted>();
    borrowing->Add(kept);
    borrowing->Clear();
    borrowing->Free();
    EXPECT_EQ(TCounted::Destroyed, 7);
    kept->Free();
}
