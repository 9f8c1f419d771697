// Searches and row tests: Locate with its options, Lookup, the find operations and Filtered.
#include "LumoDataFixture.h"
#include "LumoDataViewOrder.h"

namespace lumo::test {
namespace {

constexpr TLocateOptions kNone{};
constexpr TLocateOptions kCase{loCaseInsensitive};
constexpr TLocateOptions kPartial{loPartialKey};
constexpr TLocateOptions kBoth{loCaseInsensitive, loPartialKey};

class LumoDataLocateTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSource.AddRow({1, "one", "Paris"});
        FSource.AddRow({2, "two", "Rome"});
        FSource.AddRow({3, "Two", "Pau"});
        FSource.AddRow({4, "one", "Pamplona"});
        FData = New<TLumoData>(nullptr);
        FData->GetFieldDefs()->Add("Id", ftInteger);
        FData->GetFieldDefs()->Add("Name", ftString, 10);
        FData->GetFieldDefs()->Add("City", ftString, 10);
        FSource.Attach(FData);
        FData->BeforeScroll = HandlerOf(FCountBefore);
        FData->AfterScroll = HandlerOf(FCountAfter);
    }
    void TearDown() override { FreeAndNil(FData); }

    Integer Id() { return FData->FieldByName("Id")->GetAsInteger(); }
    // Accepts the rows of even Id; raises at Id FailAt.
    void FilterEven(Integer FailAt = 0) {
        FFailAt = FailAt;
        FData->OnFilterRecord = HandlerOf(FEven);
        FData->SetFiltered(true);
    }

    TRowSource FSource{{"Id", "Name", "City"}};
    TLumoData* FData = nullptr;
    Integer FBefore = 0;
    Integer FAfter = 0;
    Integer FFailAt = 0;

private:
    std::function<void(TDataSet*)> FCountBefore = [this](TDataSet*) { ++FBefore; };
    std::function<void(TDataSet*)> FCountAfter = [this](TDataSet*) { ++FAfter; };
    std::function<void(TDataSet*, bool&)> FEven = [this](TDataSet* DataSet, bool& Accept) {
        Integer id = DataSet->FieldByName("Id")->GetAsInteger();
        if (id == FFailAt) throw EConvertError("filter failed");
        Accept = id % 2 == 0;
    };
};

TEST_F(LumoDataLocateTest, KeysMatchUnderEachOptionCombination) {
    struct Case { const char* fields; Variant keys; TLocateOptions options; Integer found; };
    const Case cases[] = {
        {"Name", "two", kNone, 2},
        {"Name", "TWO", kNone, 0},
        {"Name", "TWO", kCase, 2},
        {"Name", "tw", kNone, 0},
        {"Name", "tw", kPartial, 2},
        {"Name", "Tw", kPartial, 3},
        {"Name", "TW", kBoth, 2},
        {"Name", "", kPartial, 1},  // every text begins with the empty text
        {"Name;City", VarArrayOf({"one", "Pam"}), kPartial, 4},
        {"Name;City", VarArrayOf({"on", "Paris"}), kPartial, 0},  // only the last key may be a prefix
        {"Name;City", VarArrayOf({"ONE", "pam"}), kBoth, 4},
        {"Name;City", VarArrayOf({"two", "Rome"}), kNone, 2},
        {"Name", VarArrayOf({"two"}), kNone, 0},  // an array against a single value
        {"Name;City", "two", kNone, 0},
        {"Name;City", VarArrayOf({"two"}), kNone, 0},  // fewer keys than fields
        {"Id", 3, kNone, 3},
        {"Id", 3, kBoth, 3},  // the options act on texts only
    };
    FData->Open();
    for (const Case& c : cases) {
        FData->First();
        bool found = FData->Locate(c.fields, c.keys, c.options);
        EXPECT_EQ(found, c.found != 0) << c.fields << " " << VarToStr(VarIsArray(c.keys) ? VarArrayGet(c.keys, 0) : c.keys);
        EXPECT_EQ(Id(), found ? c.found : 1) << c.fields;
    }
}

TEST_F(LumoDataLocateTest, AFailedLocateStaysOnTheRowButFiresBeforeScroll) {
    FData->Open();
    FData->Next();
    FBefore = FAfter = 0;
    EXPECT_FALSE(FData->Locate("Name", "none", kNone));
    EXPECT_EQ(Id(), 2);
    EXPECT_EQ(FBefore, 1);
    EXPECT_EQ(FAfter, 0);
    EXPECT_TRUE(FData->Locate("Name", "one", kNone));
    EXPECT_EQ(FAfter, 1);
}

TEST_F(LumoDataLocateTest, LookupReadsTheFirstMatchInViewOrderWithoutMoving) {
    FData->Open();
    FData->SetIndexFieldNames("Id DESC");
    FData->Next();
    FBefore = FAfter = 0;
    EXPECT_EQ(FData->Lookup("Name", "one", "Id"), Variant(4));
    Variant pair = FData->Lookup("Name", "two", "Id;City");
    ASSERT_TRUE(VarIsArray(pair));
    EXPECT_EQ(VarArrayGet(pair, 1), Variant("Rome"));
    EXPECT_TRUE(VarIsNull(FData->Lookup("Name", "ONE", "Id")));  // exact only
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(FBefore + FAfter, 0);
    EXPECT_THROW(FData->Lookup("Name", "one", "Nope"), EDatabaseError);
    EXPECT_EQ(FData->GetState(), dsBrowse);
    EXPECT_EQ(Id(), 3);
}

TEST_F(LumoDataLocateTest, SearchesSeeOnlyTheRowsTheFilterAccepts) {
    FData->Open();
    FilterEven();
    EXPECT_EQ(Id(), 2);  // switching the filter goes to the first row of the new view
    FData->Next();
    FData->SetFiltered(true);  // unchanged: stays
    EXPECT_EQ(Id(), 4);
    EXPECT_TRUE(FData->Locate("Name", "one", kNone));
    EXPECT_EQ(Id(), 4);
    EXPECT_FALSE(FData->Locate("Id", 3, kNone));
    EXPECT_TRUE(FData->FindFirst());
    EXPECT_EQ(Id(), 2);
    EXPECT_TRUE(FData->FindNext());
    EXPECT_FALSE(FData->FindNext());
    EXPECT_TRUE(FData->FindPrior());
    EXPECT_EQ(Id(), 2);
    EXPECT_TRUE(FData->FindLast());
    EXPECT_EQ(Id(), 4);
}

TEST_F(LumoDataLocateTest, FindFirstOnAnEmptyDatasetFindsNothing) {
    FSource.Rows.clear();
    FData->Open();
    EXPECT_FALSE(FData->FindFirst());
    EXPECT_FALSE(FData->FindLast());
    EXPECT_FALSE(FData->Locate("Id", 1, kNone));
}

// A locate by one key field reads only the key of each row; the rows it reads, the values it
// compares (as the field gives them) and the row it finds are those of the filter loop, which a
// filter that accepts every row brings back.
TEST_F(LumoDataLocateTest, ALocateByOneKeyFieldFindsWhatTheFilterLoopFinds) {
    FSource.Rows.clear();
    const Variant ids[] = {7, 2.0, "3", Null(), Variant(Int64{5}), 4, 3};
    for (const Variant& id : ids) FSource.AddRow({id, "n", "c"});
    auto acceptAll = [](TDataSet*, bool& Accept) { Accept = true; };
    const Variant keys[] = {3, 2, "4", 5, 2.5, 9, Null()};
    for (const char* order : {"", "Id DESC"}) {
        for (const Variant& key : keys) {
            struct TOutcome { bool Found; Integer Row; Integer Gets; };
            auto locate = [&](bool filtered) {
                FData->Close();
                FData->OnFilterRecord = filtered ? TFilterRecordEvent(HandlerOf(acceptAll)) : TFilterRecordEvent();
                FData->SetFiltered(filtered);
                FData->Open();
                FData->SetIndexFieldNames(order);
                FData->Last();
                FSource.Gets = 0;
                bool found = FData->Locate("Id", key, kNone);
                return TOutcome{found, FData->GetRecordIndex(), FSource.Gets};
            };
            TOutcome scanned = locate(false);
            TOutcome filtered = locate(true);
            SCOPED_TRACE(String(order) + " key " + VarToStr(key));
            EXPECT_EQ(scanned.Found, filtered.Found);
            EXPECT_EQ(scanned.Row, filtered.Row);
            EXPECT_EQ(scanned.Gets, filtered.Gets);
        }
    }
}

// A handler may search its own dataset while a search tests a row (reading a key value, filtering
// or calculating it): that search gives its own answer, and the running one goes on with its own
// keys from the row it was testing and finds what it finds alone.
TEST_F(LumoDataLocateTest, ASearchStartedByAHandlerLeavesTheRunningSearchItsKeysAndRow) {
    enum TWhere { kValue, kFilter, kCalc };
    const char* whereNames[] = {"a value handler", "the filter", "a calculated field"};
    struct TSearch {
        const char* Name;
        bool Moves;  // a Locate, which ends on the row it finds
        std::function<Variant(TLumoData*)> Run;
        Variant Result;
    };
    const TSearch outers[] = {
        {"locate by Id", true, [](TLumoData* Data) { return Variant(Data->Locate("Id", 3, kNone)); }, true},
        {"locate by Name;City", true,
         [](TLumoData* Data) { return Variant(Data->Locate("Name;City", VarArrayOf({"two", "PAU"}), kCase)); }, true},
        {"lookup", false, [](TLumoData* Data) { return Data->Lookup("Id", 3, "City"); }, "Pau"},
    };
    const TSearch inners[] = {
        {"locate", true, [](TLumoData* Data) { return Variant(Data->Locate("Name", "ONE", kCase)); }, true},
        {"lookup", false, [](TLumoData* Data) { return Data->Lookup("Id", 4, "City"); }, "Pamplona"},
    };
    for (TWhere where : {kValue, kFilter, kCalc}) {
        for (const TSearch& outer : outers) {
            for (const TSearch& inner : inners) {
                SCOPED_TRACE(String(outer.Name) + " / " + inner.Name + " from " + whereNames[where]);
                FreeAndNil(FData);
                FData = New<TLumoData>(nullptr);
                FData->AddDataField("Id", ftInteger, 0);
                FData->AddDataField("Name", ftString, 10);
                FData->AddDataField("City", ftString, 10);
                if (where == kCalc) FData->AddCalcField("Tag", ftInteger, 0);
                FSource.Attach(FData);
                bool pending = false;
                Variant innerResult;
                // Once, on a row that the outer search rejects; the filter sees only the row that
                // its keys accept.
                const Integer atId = where == kFilter ? 3 : 2;
                auto runOnce = [&](Integer Id) {
                    if (pending && Id == atId) pending = false, innerResult = inner.Run(FData);
                };
                auto get = [&](TDataSet* DataSet, Integer Index, TField* Field, Variant& Value) {
                    if (where == kValue) runOnce(Index + 1);
                    FSource.Get(DataSet, Index, Field, Value);
                };
                auto calc = [&](TDataSet* DataSet) { runOnce(DataSet->FieldByName("Id")->GetAsInteger()); };
                auto filter = [&](TDataSet* DataSet, bool& Accept) { calc(DataSet), Accept = true; };
                FData->SetOnGetFieldData(HandlerOf(get));
                if (where == kFilter) FData->OnFilterRecord = HandlerOf(filter);
                FData->SetFiltered(where == kFilter);
                if (where == kCalc) FData->OnCalcFields = HandlerOf(calc);
                FData->Open();
                pending = true;
                EXPECT_EQ(VarToStr(outer.Run(FData)), VarToStr(outer.Result));
                EXPECT_FALSE(pending);
                EXPECT_EQ(VarToStr(innerResult), VarToStr(inner.Result));
                EXPECT_EQ(Id(), outer.Moves ? 3 : 1);
                EXPECT_EQ(FData->GetState(), dsBrowse);
                FData->Next();
                EXPECT_EQ(Id(), outer.Moves ? 4 : 2);
            }
        }
    }
}

// A lookup from the filter or from a calculated field while rows are fetched for scrolling leaves
// the fetch on its row: the filter and the calculation see that row and the fetch goes on after it.
TEST_F(LumoDataLocateTest, ALookupFromTheFilterOrACalculationLeavesTheFetchOnItsRow) {
    FData->GetFieldDefs()->Clear();
    TField* id = FData->AddDataField("Id", ftInteger, 0);
    FData->AddDataField("Name", ftString, 10);
    FData->AddDataField("City", ftString, 10);
    TField* label = FData->AddCalcField("Label", ftString, 20);
    // The lookup's own scan filters and calculates the rows it reads: no lookup from those.
    bool looking = false;
    auto lookup = [&](TDataSet* DataSet, const char* Field) {
        if (std::exchange(looking, true)) return String();
        String value = VarToStr(DataSet->Lookup("Id", 4, Field));
        looking = false;
        return value;
    };
    auto calc = [&](TDataSet* DataSet) { label->SetAsString(lookup(DataSet, "City") + " " + id->GetAsString()); };
    auto filter = [&](TDataSet* DataSet, bool& Accept) {
        lookup(DataSet, "Name");
        Accept = id->GetAsInteger() % 2 == 0;
    };
    FData->OnCalcFields = HandlerOf(calc);
    FData->OnFilterRecord = HandlerOf(filter);
    FData->SetFiltered(true);
    FData->Open();
    std::vector<String> labels;
    for (; !FData->GetEof(); FData->Next()) labels.push_back(label->GetAsString());
    EXPECT_EQ(labels, (std::vector<String>{"Pamplona 2", "Pamplona 4"}));
}

// ---- Bad input ----

TEST_F(LumoDataLocateTest, ErrorsDuringTheScanReachTheHookAndTheSearchFindsNothing) {
    THookScope hook;
    FData->Open();
    EXPECT_FALSE(FData->Locate("Nope", 1, kNone));
    EXPECT_EQ(THookScope::Calls, 1);
    EXPECT_NE(THookScope::Message.find("Nope"), String::npos);
    EXPECT_TRUE(VarIsNull(FData->Lookup("Nope", 1, "Id")));
    EXPECT_EQ(THookScope::Calls, 2);
    auto failAtThree = [this](TDataSet* DataSet, Integer Index, TField* Field, Variant& Value) {
        if (Index == 2) throw EConvertError("row 3 failed");
        FSource.Get(DataSet, Index, Field, Value);
    };
    FData->SetOnGetFieldData(HandlerOf(failAtThree));
    EXPECT_FALSE(FData->Locate("Id", 4, kNone));
    EXPECT_EQ(THookScope::Calls, 3);
    EXPECT_EQ(THookScope::Message, "row 3 failed");
    FSource.Attach(FData);
    FilterEven(3);
    EXPECT_TRUE(FData->Locate("Id", 4, kNone));  // the key test rejects row 3 before the filter sees it
    EXPECT_FALSE(FData->Locate("Id", 3, kNone));
    EXPECT_EQ(THookScope::Calls, 4);
    EXPECT_EQ(THookScope::Message, "filter failed");
    EXPECT_EQ(Id(), 4);
}

TEST_F(LumoDataLocateTest, AFilterThatRaisesIsReportedAndTheDatasetStaysUsable) {
    THookScope hook;
    FData->Open();
    FilterEven(3);
    EXPECT_EQ(Id(), 2);
    FData->Next();
    EXPECT_GE(THookScope::Calls, 1);
    EXPECT_EQ(THookScope::Message, "filter failed");
    FData->SetFiltered(false);
    EXPECT_EQ(StorageOrder(FData), (std::vector<Integer>{0, 1, 2, 3}));
    EXPECT_TRUE(FData->Locate("Id", 3, kNone));
}

TEST_F(LumoDataLocateTest, AClosedDatasetRaisesToTheCaller) {
    EXPECT_THROW(FData->Locate("Id", 1, kNone), EDatabaseError);
    EXPECT_THROW(FData->Lookup("Id", 1, "Name"), EDatabaseError);
}

}  // namespace
}  // namespace lumo::test
