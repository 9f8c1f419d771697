// Sort order: the IndexFieldNames text, the index fields with their descending flags, Sorted and
// Reversed, and the comparison of values and rows.
#include "LumoDataFixture.h"
#include "LumoDataViewOrder.h"

#include <algorithm>
#include <numeric>

namespace lumo::test {
namespace {

using TOrder = std::vector<Integer>;

// Rows of names and cities whose orders differ by every sort key.
class LumoDataSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSource.AddRow({"b", "x", "i", "l", 3});
        FSource.AddRow({"a", "y", "j", "l", 1});
        FSource.AddRow({"B", "a", "k", "l", 4});
        FSource.AddRow({"A", "b", "l", "l", 2});
        FData = New<TLumoData>(nullptr);
        for (const char* name : {"Name", "City", "Item", "Last"}) FData->GetFieldDefs()->Add(name, ftString, 10);
        FData->GetFieldDefs()->Add("Value", ftInteger);
        FSource.Attach(FData);
    }
    void TearDown() override { FreeAndNil(FData); }

    TRowSource FSource{{"Name", "City", "Item", "Last", "Value"}};
    TLumoData* FData = nullptr;
};

TEST_F(LumoDataSortTest, IndexTextsResolveToFieldsAndReadBackNormalised) {
    struct Case { const char* text; const char* readBack; bool fails; };
    const Case cases[] = {
        {"Name DESC;City", "Name DESC;City", false},
        {"name desc", "Name DESC", false},
        {"Name Desc", "Name DESC", false},
        {"Name ASC", "Name", false},
        {" name asc ; city desc ", "Name;City DESC", false},
        {"Item Description", "Item DESC", false},  // everything from " DESC" on is cut
        {"Last Ascent", "Last", false},
        {"Name;", "Name", false},                 // a trailing separator is harmless
        {";Name", "", true},                      // an empty item names no field
        {"Name;;City", "", true},
        {"NameDESC", "", true},
        {"Name;Nope", "", true},
    };
    FData->Open();
    for (const Case& c : cases) {
        FData->SetIndexFieldNames("");
        if (c.fails)
            EXPECT_THROW(FData->SetIndexFieldNames(c.text), EDatabaseError) << c.text;
        else
            FData->SetIndexFieldNames(c.text);
        EXPECT_EQ(FData->GetIndexFieldNames(), c.readBack) << c.text;
        EXPECT_EQ(FData->GetIndexFieldCount(), c.fails ? 0 : 1 + (String(c.readBack).find(';') != String::npos));
    }
}

TEST_F(LumoDataSortTest, DescendingAndAscendingItemsOrderTheRowsAndReversedTurnsTheWholeOrder) {
    FData->Open();
    FData->SetIndexFieldNames("Name DESC;City");  // names compare without case
    EXPECT_EQ(StorageOrder(FData), (TOrder{2, 0, 3, 1}));
    FData->SetReversed(true);
    EXPECT_EQ(StorageOrder(FData), (TOrder{1, 3, 0, 2}));
    FData->SetIndexFieldNames("Value DESC");  // reversed descending is ascending
    EXPECT_EQ(StorageOrder(FData), (TOrder{1, 3, 0, 2}));
    FData->SetSorted(false);
    EXPECT_EQ(StorageOrder(FData), (TOrder{0, 1, 2, 3}));
    EXPECT_EQ(FData->GetIndexFieldNames(), "Value DESC");
    FData->SetSorted(true);  // the same text sorts again
    EXPECT_EQ(StorageOrder(FData), (TOrder{1, 3, 0, 2}));
}

TEST_F(LumoDataSortTest, ClosedDatasetStoresTheTextAndResolvesItAtOpen) {
    FData->SetIndexFieldNames("Nope");
    EXPECT_TRUE(FData->GetSorted());
    EXPECT_EQ(FData->GetIndexFieldCount(), 0);
    FData->SetIndexFieldNames("Value");
    FData->SetReversed(true);  // inactive: takes effect at the sort of the open
    FData->Open();
    EXPECT_EQ(StorageOrder(FData), (TOrder{2, 0, 3, 1}));
    FData->Close();
    EXPECT_TRUE(FData->GetSorted());
    EXPECT_EQ(FData->GetIndexFieldCount(), 0);
}

TEST_F(LumoDataSortTest, SettingTheCurrentTextDoesNotSortAgainButOtherLetterCaseDoes) {
    FData->Open();
    FData->SetIndexFieldNames("Name");
    Integer gets = FSource.Gets;
    FData->SetIndexFieldNames("Name");
    EXPECT_EQ(FSource.Gets, gets);
    FData->SetIndexFieldNames("name");
    EXPECT_GT(FSource.Gets, gets);
    EXPECT_EQ(FData->GetIndexFieldNames(), "Name");
}

TEST_F(LumoDataSortTest, WithoutIndexFieldsTheCompareHandlerDecides) {
    FData->Open();
    FData->SetSorted(true);
    EXPECT_EQ(StorageOrder(FData), (TOrder{0, 1, 2, 3}));
    auto backwards = [](TDataSet*, Integer Index1, Integer Index2, Integer& Result) { Result = Index2 - Index1; };
    FData->SetSorted(false);
    FData->SetOnCompareRecords(HandlerOf(backwards));
    FData->SetSorted(true);
    EXPECT_EQ(StorageOrder(FData), (TOrder{3, 2, 1, 0}));
}

TEST_F(LumoDataSortTest, ValueHandlersCanTellSortingFetchesApart) {
    Integer sortingGets = 0;
    auto get = [&](TDataSet* DataSet, Integer Index, TField* Field, Variant& Data) {
        if (static_cast<TLumoData*>(DataSet)->GetIndexFieldState()) ++sortingGets;
        FSource.Get(DataSet, Index, Field, Data);
    };
    FData->SetOnGetFieldData(HandlerOf(get));
    FData->Open();
    FData->FieldByName("Name")->GetAsString();
    EXPECT_EQ(sortingGets, 0);
    FData->SetIndexFieldNames("Name");
    EXPECT_GT(sortingGets, 0);
    EXPECT_FALSE(FData->GetIndexFieldState());
}

TEST_F(LumoDataSortTest, ANewRowAndAnEditedKeyTakeTheirSortedPlaces) {
    FData->Open();
    FData->SetIndexFieldNames("Value");
    FData->Append();
    FData->FieldByName("Value")->SetAsInteger(0);
    FData->Post();
    EXPECT_EQ(FSource.Rows.size(), 5u);
    EXPECT_EQ(StorageOrder(FData), (TOrder{4, 1, 3, 0, 2}));
    FData->First();
    FData->Edit();
    FData->FieldByName("Value")->SetAsInteger(9);
    FData->Post();
    EXPECT_EQ(StorageOrder(FData), (TOrder{1, 3, 0, 2, 4}));
}

// Field i's descending flag is bit i mod 32, so field 32 shares the flag of field 0.
TEST(LumoDataSort, IndexFieldsThirtyTwoApartShareTheirDescendingFlag) {
    TRowSource source(std::vector<String>{});
    auto* data = New<TLumoData>(nullptr);
    String names;
    for (int i = 0; i <= 32; ++i) {
        String name = "F" + std::to_string(i);
        source.Columns.push_back(name);
        data->GetFieldDefs()->Add(name, ftInteger);
        names += (i > 0 ? ";" : "") + name;
    }
    for (int row = 0; row < 3; ++row) source.AddRow(std::vector<Variant>(33, row));
    source.Attach(data);
    data->Open();
    data->SetIndexFieldNames(names + " DESC");
    EXPECT_TRUE(data->GetIndexDescField(0));
    EXPECT_TRUE(data->GetIndexDescField(64));
    EXPECT_FALSE(data->GetIndexDescField(1));
    EXPECT_EQ(StorageOrder(data), (TOrder{2, 1, 0}));
    String readBack = data->GetIndexFieldNames();
    EXPECT_EQ(readBack.substr(0, 11), "F0 DESC;F1;");
    data->SetIndexDescField(32, false);  // clears field 0's flag too; the text follows, the order waits
    EXPECT_EQ(data->GetIndexFieldNames().substr(0, 6), "F0;F1;");
    EXPECT_EQ(StorageOrder(data), (TOrder{2, 1, 0}));
    data->Free();
}

class TComparingData : public TLumoData {
public:
    using TLumoData::CompareValues;
};

TEST(LumoDataSort, ValuesCompareAsTextWhenEitherIsAString) {
    auto* data = New<TComparingData>(nullptr);
    struct Case { Variant a; Variant b; int sign; };
    const Case cases[] = {
        {10, "9", -1},          // as text
        {"9", 10, 1},
        {10, 9, 1},             // as numbers
        {Variant(Int64{-5}), Variant(Byte{3}), -1},
        {2.5, 3, -1},
        {"abc", WideString(u"ABC"), 0},  // without case, across string types
        {Null(), "a", -1},      // Null reads as the empty text
        {Null(), "", 0},
        {Variant(), 1, -1},     // Unassigned below everything
        {1, Variant(), 1},
        {Variant(), Variant(), 0},
    };
    for (const Case& c : cases) {
        Integer result = data->CompareValues(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << VarToStr(c.a) << " vs " << VarToStr(c.b);
    }
    data->Free();
}

TEST_F(LumoDataSortTest, MixedNullAndUnassignedValuesSortLikeTheirComparisons) {
    FSource.Rows[0][4] = "9";
    FSource.Rows[1][4] = 10;
    FSource.Rows[2][4] = Variant();
    FSource.Rows[3][4] = 2;
    FData->Open();
    FData->SetIndexFieldNames("Value");
    // Unassigned first; 2 below 10 as numbers, and both below "9" as texts.
    EXPECT_EQ(StorageOrder(FData), (TOrder{2, 3, 1, 0}));
}

// ---- Bad input ----

TEST_F(LumoDataSortTest, AMissingFieldClearsTheIndexAndKeepsTheDatasetUsable) {
    FData->Open();
    FData->SetIndexFieldNames("Value");
    try {
        FData->SetIndexFieldNames("Name;Nope");
        FAIL() << "no error";
    } catch (const EDatabaseError& E) {
        EXPECT_NE(E.Message().find("Nope"), String::npos) << E.Message();
    }
    EXPECT_EQ(FData->GetIndexFieldNames(), "");
    EXPECT_TRUE(FData->GetSorted());
    EXPECT_EQ(StorageOrder(FData), (TOrder{1, 3, 0, 2}));  // the previous order stays
    FData->SetReversed(true);
    EXPECT_EQ(StorageOrder(FData), (TOrder{3, 2, 1, 0}));  // storage order from then on
}

TEST_F(LumoDataSortTest, AFailingCompareHandlerLeavesEveryRowInTheView) {
    for (int i = 0; i < 40; ++i) FSource.AddRow({"n", "c", "i", "l", (i * 7) % 13});
    Integer calls = 0;
    auto failing = [&calls](TDataSet*, Integer, Integer, Integer& Result) {
        if (++calls == 30) throw EConvertError("compare failed");
        Result = 1;
    };
    FData->SetOnCompareRecords(HandlerOf(failing));
    FData->Open();
    EXPECT_THROW(FData->SetSorted(true), EConvertError);
    FData->SetOnCompareRecords({});
    TOrder order = StorageOrder(FData);
    std::sort(order.begin(), order.end());
    TOrder all(FSource.Rows.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(order, all);
}

// ---- Sorting the whole list by keys fetched once ----

// A descendant may override the comparisons, so its sorts fetch two rows' values per comparison.
class TPerComparisonData : public TLumoData {};

// Rows whose columns hold the kinds of values a sort meets, with many ties.
TRowSource MixedRows(Integer Count) {
    TRowSource source{{"Value", "Name", "Text", "Mixed"}};
    const Variant names[] = {"ab", "AB", "a1", "b", "", "Zz9", "abc"};
    const Variant texts[] = {"é", "a b", "", "Z", "e", "É", "a-b"};
    const Variant mixed[] = {10, "9", Null(), Variant(), 2.5, "x", Variant(Int64{-3})};
    for (Integer i = 0; i < Count; ++i)
        source.AddRow({Variant(Int64{(i * 7919) % 23 - 11} * 100000000000), names[(i * 5) % 7], texts[(i * 3) % 7],
                       mixed[(i * 11) % 7]});
    return source;
}

template <class TData>
TOrder SortedOrder(TRowSource& Source, const char* IndexFieldNames, bool Reversed) {
    auto* data = New<TData>(nullptr);
    data->GetFieldDefs()->Add("Value", ftLargeint);
    for (const char* name : {"Name", "Text", "Mixed"}) data->GetFieldDefs()->Add(name, ftString, 10);
    Source.Attach(data);
    data->SetReversed(Reversed);
    data->Open();
    data->SetIndexFieldNames(IndexFieldNames);
    TOrder order = StorageOrder(data);
    data->Free();
    return order;
}

TEST(LumoDataSort, KeysFetchedOnceOrderTheRowsAsComparingEachPairDoes) {
    TRowSource source = MixedRows(300);
    const std::pair<const char*, bool> cases[] = {
        {"Value", false}, {"Name", false}, {"Text", false}, {"Mixed", false},
        {"Name DESC;Value", false}, {"Text;Value DESC", true}, {"Mixed;Name", true},
    };
    for (auto [names, reversed] : cases)
        EXPECT_EQ(SortedOrder<TLumoData>(source, names, reversed), SortedOrder<TPerComparisonData>(source, names, reversed))
            << names << (reversed ? " reversed" : "");
}

TEST(LumoDataSort, ASortFetchesEachRowsKeysOnceUnlessACompareHandlerIsAssigned) {
    TRowSource source = MixedRows(200);
    Integer sortingGets = 0;
    auto* data = New<TLumoData>(nullptr);
    data->GetFieldDefs()->Add("Value", ftLargeint);
    data->GetFieldDefs()->Add("Name", ftString, 10);
    source.Attach(data);
    auto get = [&](TDataSet* DataSet, Integer Index, TField* Field, Variant& Value) {
        if (data->GetIndexFieldState()) ++sortingGets;
        source.Get(DataSet, Index, Field, Value);
    };
    data->SetOnGetFieldData(HandlerOf(get));
    data->Open();
    data->SetIndexFieldNames("Name;Value");
    EXPECT_EQ(sortingGets, 2 * 200);
    EXPECT_FALSE(data->GetIndexFieldState());

    auto keep = [](TDataSet*, Integer, Integer, Integer&) {};
    data->SetOnCompareRecords(HandlerOf(keep));
    sortingGets = 0;
    data->SetIndexFieldNames("Value");
    EXPECT_GT(sortingGets, 2 * 200);  // two rows' values for every comparison
    data->Free();
}

}  // namespace
}  // namespace lumo::test
