#include "DataSetFixture.h"

using namespace platform;
using namespace platform::test;

namespace {

struct TFilter {
    Integer Divisor = 2;
    bool Fail = false;
    void Accept(TDataSet* Data, bool& Accept) {
        if (Fail) throw EConvertError("filter failed");
        Accept = Data->FieldByName("Id")->GetAsInteger() % Divisor == 0;
    }
};

struct DataSetSearch : ::testing::Test {
    TMemoryDataSet* Data = NewRows(6);
    TFilter Filter;
    DataSetSearch() { Data->OnFilterRecord = TFilterRecordEvent::Bind<&TFilter::Accept>(&Filter); }
    ~DataSetSearch() override { Data->Free(); }
};

TEST_F(DataSetSearch, AFilterHidesRowsInBothDirections) {
    Data->SetFiltered(true);
    Data->First();
    EXPECT_EQ(WalkIds(Data, true), (std::vector<Integer>{2, 4, 6}));
    Data->Last();
    EXPECT_EQ(WalkIds(Data, false), (std::vector<Integer>{6, 4, 2}));
    EXPECT_EQ(Data->GetRecordCount(), 6);  // the rows are all still there
    EXPECT_EQ(Data->GetState(), dsBrowse);

    Filter.Divisor = 7;
    Data->First();
    EXPECT_TRUE(Data->IsEmpty());
    Data->SetFiltered(false);
    Data->First();
    EXPECT_EQ(WalkIds(Data, true).size(), 6u);
}

TEST_F(DataSetSearch, AFailingFilterEndsTheFetchAndRestoresTheState) {
    Data->SetFiltered(true);
    Filter.Fail = true;
    EXPECT_THROW(Data->First(), EConvertError);
    EXPECT_EQ(Data->GetState(), dsBrowse);
    EXPECT_FALSE(Data->ControlsDisabled());
    Filter.Fail = false;
    Data->First();
    EXPECT_EQ(CurrentId(Data), 2);
}

TEST_F(DataSetSearch, LocateMovesToTheFirstMatchUnderItsOptions) {
    TEventLog log;
    log.Attach(Data, nullptr);
    struct Case {
        const char* fields;
        Variant values;
        TLocateOptions options;
        Integer found;  // 0: not found, the row stays
    };
    std::vector<Case> cases{
        {"Name", Variant("Row 3"), {}, 3},
        {"Name", Variant("row 4"), {}, 0},
        {"Name", Variant("row 4"), {loCaseInsensitive}, 4},
        {"Name", Variant("Row"), {loPartialKey}, 1},
        {"Id;Name", VarArrayOf({5, "Row 5"}), {}, 5},
        {"Id;Name", VarArrayOf({5, "Row 6"}), {}, 0},
        {"Name", VarArrayOf({"Row 2"}), {}, 0},  // one side an array, the other not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Data->SetRecNo(6);
        log.Lines.clear();
        bool found = Data->Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != 0);
        EXPECT_EQ(CurrentId(Data), found ? c.found : 6);
        EXPECT_EQ(log.Lines.front(), "BeforeScroll");
        EXPECT_EQ(log.Lines.size(), found ? 2u : 1u);
    }
}

TEST_F(DataSetSearch, LookupReadsTheMatchWithoutMoving) {
    Data->Next();
    EXPECT_EQ(VarToStr(Data->Lookup("Id", 4, "Name")), "Row 4");
    Variant both = Data->Lookup("Name", "Row 5", "Id;Name");
    ASSERT_TRUE(VarIsArray(both));
    EXPECT_EQ(VarArrayGet(both, 0).AsInteger(), 5);
    EXPECT_TRUE(VarIsNull(Data->Lookup("Id", 40, "Name")));
    EXPECT_EQ(CurrentId(Data), 2);
    Data->Next();
    EXPECT_EQ(CurrentId(Data), 3);
}

}  // namespace
