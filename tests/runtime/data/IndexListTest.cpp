#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "lumo/runtime/data/LumoData.h"

using namespace platform;
using namespace lumo;

namespace {

// A dataset whose rows are integer keys ordered by value; it counts and can fail comparisons.
class TKeyedData : public TLumoCustomData {
public:
    std::vector<int> Keys;
    int Comparisons = 0;
    int FailAfter = -1;  // raise at that comparison
    bool Chaotic = false;  // answers that contradict each other
    bool Adversary = false;  // keys chosen while sorting, always the worst for the sort
    std::mt19937 Random{7};

    void SetKeys(std::vector<int> keys) {
        Keys = std::move(keys);
        SetRecordCount(static_cast<Integer>(Keys.size()));
    }
    void SetAdversary(int Count) {
        Adversary = true;
        Fixed = 0;
        SetKeys(std::vector<int>(static_cast<std::size_t>(Count), Count));
    }

protected:
    Integer CompareRecords(Integer Index1, Integer Index2) override {
        if (++Comparisons == FailAfter) throw EConvertError("comparison failed");
        if (Chaotic) return static_cast<Integer>(Random() % 3) - 1;
        if (Adversary) FixKeysAgainstTheSort(Index1, Index2);
        return (Keys[Index1] > Keys[Index2]) - (Keys[Index1] < Keys[Index2]);
    }

private:
    // McIlroy's adversary: every key starts unknown ("gas", above every known key); comparing two
    // unknown keys fixes one of them as the next smallest, preferring the row that was compared
    // last (the pivot's likely partner), which drives any quicksort towards its worst case. The
    // answers stay consistent with the keys that are finally fixed.
    void FixKeysAgainstTheSort(Integer Index1, Integer Index2) {
        const int gas = static_cast<int>(Keys.size());
        if (Keys[Index1] == gas && Keys[Index2] == gas) Keys[Index1 == Candidate ? Index1 : Index2] = Fixed++;
        if (Keys[Index1] == gas)
            Candidate = Index1;
        else if (Keys[Index2] == gas)
            Candidate = Index2;
    }
    int Fixed = 0;
    Integer Candidate = -1;
};

class TOpenIndexList : public TLumoIndexList {
public:
    using TLumoIndexList::NewCapacity;
};

std::vector<int> Slots(const TLumoIndexList* list) {
    std::vector<int> slots;
    for (Integer i = 0; i < list->GetCount(); ++i) slots.push_back(list->GetItem(i));
    return slots;
}

bool IsPermutation(const TLumoIndexList* list) {
    std::vector<int> slots = Slots(list);
    std::sort(slots.begin(), slots.end());
    std::vector<int> identity(slots.size());
    std::iota(identity.begin(), identity.end(), 0);
    return slots == identity;
}

class IndexListTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = New<TKeyedData>(nullptr);
        list = New<TOpenIndexList>(data);
    }
    void TearDown() override {
        list->Free();
        data->Free();
    }
    // Sorts the given keys and returns the slots.
    std::vector<int> Sort(std::vector<int> keys) {
        data->SetKeys(std::move(keys));
        list->Update();
        return Slots(list);
    }
    // Appends a row with the key to the source and places it.
    void Append(int key) {
        data->Keys.push_back(key);
        list->Insert(static_cast<Integer>(data->Keys.size()) - 1);
    }

    TKeyedData* data = nullptr;
    TOpenIndexList* list = nullptr;
};

}  // namespace

TEST_F(IndexListTest, CapacityGrowsInStepsThatDoubleWithEachPowerOfTwo) {
    const std::pair<Integer, Integer> table[] = {{-1, 0},  {0, 0},     {1, 4},       {5, 8},
                                                 {32, 32}, {33, 40},   {65, 80},     {100, 112},
                                                 {129, 160}, {1000, 1024}, {1025, 1280}, {4097, 5120}};
    for (auto [count, capacity] : table) EXPECT_EQ(list->NewCapacity(count), capacity) << count;
}

TEST_F(IndexListTest, UpdateSortsAndReleasesTheArrayWithoutRows) {
    EXPECT_EQ(Sort({30, 10, 20, 15}), (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(list->GetCapacity(), 4);

    data->Comparisons = 0;
    EXPECT_EQ(Sort({5}), (std::vector<int>{0}));
    EXPECT_EQ(data->Comparisons, 0);

    EXPECT_EQ(Sort({}), std::vector<int>{});
    EXPECT_EQ(list->GetCapacity(), 0);
}

TEST_F(IndexListTest, UpdateWithAnUnchangedCountResortsTheCurrentPermutation) {
    Sort({3, 1, 2});
    data->Keys = {1, 3, 2};  // changed behind the list: same count, new order
    list->Update();
    EXPECT_EQ(Slots(list), (std::vector<int>{0, 2, 1}));

    data->Keys.push_back(0);  // a row added outside the engine: rebuilt from storage order
    data->SetRecordCount(4);
    list->Update();
    EXPECT_EQ(Slots(list), (std::vector<int>{3, 0, 2, 1}));
}

TEST_F(IndexListTest, InsertPlacesANewRowAfterEveryEqualKey) {
    Sort({});
    Append(20);
    EXPECT_EQ(list->GetCapacity(), 4);
    Append(10);
    Append(20);
    Append(10);
    EXPECT_EQ(Slots(list), (std::vector<int>{1, 3, 0, 2}));
}

TEST_F(IndexListTest, InsertGrowsAFullListByNewCapacity) {
    Sort(std::vector<int>(32, 1));
    EXPECT_EQ(list->GetCapacity(), 32);
    Append(0);
    EXPECT_EQ(list->GetCapacity(), 40);
    EXPECT_EQ(list->GetItem(0), 32);
    EXPECT_TRUE(IsPermutation(list));
}

TEST_F(IndexListTest, ModifyMovesARowToTheSlotOfItsNewKey) {
    Sort({10, 20, 30, 40});
    struct Case { int row; int key; std::vector<int> slots; };
    const Case cases[] = {
        {1, 20, {0, 1, 2, 3}},  // unchanged key stays
        {0, 35, {1, 2, 0, 3}},  // moves right
        {3, 5, {3, 1, 2, 0}},   // moves left, to the front
        {2, 99, {3, 1, 0, 2}},  // to the end
        {1, 35, {3, 0, 1, 2}},  // equal key to row 0: after it
    };
    for (const Case& c : cases) {
        data->Keys[c.row] = c.key;
        list->Modify(c.row);
        EXPECT_EQ(Slots(list), c.slots) << "row " << c.row << " key " << c.key;
    }
}

TEST_F(IndexListTest, DeleteRemovesTheRowAndRenumbersTheRowsBehindIt) {
    EXPECT_EQ(Sort({1, 3, 0, 2}), (std::vector<int>{2, 0, 3, 1}));
    list->Delete(1);
    EXPECT_EQ(Slots(list), (std::vector<int>{1, 0, 2}));
    list->Delete(1);
    list->Delete(0);
    list->Delete(0);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(IndexListTest, ARowMissingFromTheListIsLeftAlone) {
    Sort({3, 1, 2});
    data->Comparisons = 0;
    list->Modify(7);
    EXPECT_EQ(data->Comparisons, 0);
    list->Delete(7);
    EXPECT_EQ(Slots(list), (std::vector<int>{1, 2, 0}));
}

TEST_F(IndexListTest, AFailingComparisonLeavesAPermutation) {
    std::vector<int> keys(200);
    for (int i = 0; i < 200; ++i) keys[i] = (i * 37) % 101;
    for (int failAfter : {1, 50, 400}) {
        data->Comparisons = 0;
        data->FailAfter = failAfter;
        data->SetKeys(keys);
        EXPECT_THROW(list->Update(), EConvertError);
        EXPECT_TRUE(IsPermutation(list)) << failAfter;
    }
    data->Comparisons = 0;
    data->FailAfter = 1;
    EXPECT_THROW(Append(5), EConvertError);
    EXPECT_EQ(list->GetCount(), 200);
}

// The partition exchange as the sort order is defined, whose placing of equal keys users see.
std::vector<int> PartitionExchangeOrder(const std::vector<int>& Keys) {
    std::vector<int> slots(Keys.size());
    std::iota(slots.begin(), slots.end(), 0);
    auto compare = [&](int a, int b) { return a == b ? 0 : (Keys[a] > Keys[b]) - (Keys[a] < Keys[b]); };
    auto sort = [&](auto& self, int L, int R) -> void {
        int i;
        do {
            i = L;
            int j = R;
            const int pivot = slots[L + (R - L) / 2];
            do {
                while (compare(slots[i], pivot) < 0) ++i;
                while (compare(slots[j], pivot) > 0) --j;
                if (i <= j) std::swap(slots[i++], slots[j--]);
            } while (i <= j);
            if (L < j) self(self, L, j);
            L = i;
        } while (i < R);
    };
    if (slots.size() > 1) sort(sort, 0, static_cast<int>(slots.size()) - 1);
    return slots;
}

TEST_F(IndexListTest, EqualKeysEndWhereThePartitionExchangePutsThem) {
    std::mt19937 random(11);
    for (int n : {2, 7, 200, 5000}) {
        for (int distinct : {2, n / 3 + 1, 1 << 30}) {
            std::vector<int> keys(static_cast<std::size_t>(n));
            for (int& key : keys) key = static_cast<int>(random() % static_cast<unsigned>(distinct));
            Sort({});  // from storage order, not from the last case's permutation
            EXPECT_EQ(Sort(keys), PartitionExchangeOrder(keys)) << n << " rows, " << distinct << " keys";
        }
    }
}

TEST_F(IndexListTest, NoKeyOrderMakesTheSortQuadratic) {
    for (int n : {1000, 20000}) {
        data->Comparisons = 0;
        data->SetAdversary(n);
        list->Update();
        double log2n = std::log2(n);
        EXPECT_LT(data->Comparisons, 8 * n * log2n) << n << " rows";  // quadratic: about n * n / 2
        std::vector<int> slots = Slots(list);
        EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end(), [&](int a, int b) { return data->Keys[a] < data->Keys[b]; }))
            << n << " rows";
        EXPECT_TRUE(IsPermutation(list));
    }
}

TEST_F(IndexListTest, ContradictoryComparisonsStayInsideTheList) {
    data->Chaotic = true;
    for (int n = 2; n < 400; ++n) {
        Sort(std::vector<int>(n));
        ASSERT_TRUE(IsPermutation(list)) << n;
    }
    Append(0);
    data->Keys[4] = 1;
    list->Modify(4);
    EXPECT_TRUE(IsPermutation(list));
}

TEST(IndexList, RefusesADataSetOfAnotherKind) {
    EXPECT_THROW(New<TLumoIndexList>(nullptr), EInvalidCast);
}
