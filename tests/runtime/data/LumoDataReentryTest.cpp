// Handlers that call back into their own dataset, and record numbers at the ends of the integer
// range.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "lumo/runtime/data/LumoData.h"
#include "LumoDataFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::LumoDataTest;

namespace {

// Wraps the source's handlers so that each may first run a call back into the dataset.
struct TReentrantSource {
    lumo::test::TRowSource& Source;
    std::function<void(TLumoData*)> OnGet, OnInsert;
    Integer Inserts = 0;

    void Get(TDataSet* DataSet, Integer Index, TField* Field, Variant& Data) {
        if (OnGet) std::exchange(OnGet, nullptr)(static_cast<TLumoData*>(DataSet));
        Source.Get(DataSet, Index, Field, Data);
    }
    void Insert(TDataSet* DataSet, Integer Index) {
        ++Inserts;
        if (OnInsert) std::exchange(OnInsert, nullptr)(static_cast<TLumoData*>(DataSet));
        Source.Insert(DataSet, Index);
    }
};

}  // namespace

TEST_F(LumoDataTest, AHandlerCannotCloseReopenPostDeleteOrResortItsOwnDataset) {
    TReentrantSource reentrant{FSource, nullptr, nullptr};
    FData->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TReentrantSource::Get>(&reentrant));
    FData->SetOnInsertRecord(TInsertRecordEvent::Bind<&TReentrantSource::Insert>(&reentrant));
    FData->Open();
    struct TCase {
        const char* Name;
        std::function<void(TLumoData*)> Call;
    } calls[] = {
        {"close", [](TLumoData* Data) { Data->Close(); }},
        {"reopen", [](TLumoData* Data) { Data->SetActive(false); Data->SetActive(true); }},
        {"post", [](TLumoData* Data) { Data->Post(); }},
        {"cancel", [](TLumoData* Data) { Data->Cancel(); }},
        {"delete", [](TLumoData* Data) { Data->Delete(); }},
        {"sort", [](TLumoData* Data) { Data->SetIndexFieldNames("Name"); }},
    };
    for (const TCase& c : calls) {
        SCOPED_TRACE(c.Name);
        // Reading a value: the dataset is still open and nothing was deleted.
        FData->First();
        reentrant.OnGet = c.Call;
        EXPECT_THROW(FData->FieldByName("Name")->GetAsString(), EDatabaseError);
        EXPECT_TRUE(FData->GetActive());
        EXPECT_EQ(FSource.Rows.size(), 3u);

        // Locating by one key, which scans the key values only: the same refusal ends the scan.
        reentrant.OnGet = c.Call;
        EXPECT_FALSE(FData->Locate("Id", 3, {}));
        EXPECT_TRUE(FData->GetActive());
        EXPECT_EQ(FSource.Rows.size(), 3u);

        // Inserting: the re-entrant call is refused, the failed post takes the row out again.
        reentrant.OnInsert = c.Call;
        reentrant.Inserts = 0;
        FData->Append();
        FData->FieldByName("Id")->SetAsInteger(9);
        EXPECT_THROW(FData->Post(), EDatabaseError);
        EXPECT_EQ(reentrant.Inserts, 1);
        EXPECT_EQ(FSource.Rows.size(), 3u);
        FData->Cancel();
    }
    // Navigation inside a handler stays allowed.
    reentrant.OnGet = [](TLumoData* Data) { Data->Last(); };
    FData->First();
    EXPECT_NO_THROW(FData->FieldByName("Name")->GetAsString());
    FData->Close();
    EXPECT_NO_THROW(FData->Open());
}

// A handler may move the cursor, and the buffer that the read began with may then hold another row:
// the fetched value is the read's answer, and never becomes another row's value.
TEST_F(LumoDataTest, AValueFetchedByAHandlerThatMovesTheCursorNeverLandsInAnotherRow) {
    TReentrantSource reentrant{FSource, nullptr, nullptr};
    FData->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TReentrantSource::Get>(&reentrant));
    FData->Open();
    struct TCase {
        const char* Name;
        std::function<void(TLumoData*)> Move;
        const char* Landed;  // the Name of the row the cursor ends on
    } cases[] = {
        {"last", [](TLumoData* Data) { Data->Last(); }, "three"},
        {"next twice", [](TLumoData* Data) { Data->Next(); Data->Next(); }, "three"},
        {"next and back", [](TLumoData* Data) { Data->Next(); Data->Prior(); }, "one"},
        {"refresh", [](TLumoData* Data) { Data->Refresh(); }, "one"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FData->First();
        reentrant.OnGet = c.Move;
        EXPECT_EQ(FData->FieldByName("Name")->GetAsString(), "one");
        EXPECT_EQ(FData->FieldByName("Name")->GetAsString(), c.Landed);
        FData->First();
        EXPECT_EQ(FData->FieldByName("Name")->GetAsString(), "one");
    }
}

TEST_F(LumoDataTest, RecordNumbersAtTheEndsOfTheIntegerRangeStopAtTheFirstOrLastRow) {
    FData->Open();
    FData->SetRecNo(INT_MIN);
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 1);
    FData->SetRecNo(INT_MAX);
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 3);
    EXPECT_EQ(FData->MoveBy(INT_MIN), -2);
    EXPECT_EQ(FData->MoveBy(INT_MAX), 2);

    for (Integer number : {INT_MAX, INT_MIN}) {
        TBookmark far(sizeof(Integer));
        std::memcpy(far.data(), &number, sizeof number);
        EXPECT_FALSE(FData->BookmarkValid(far));
        EXPECT_THROW(FData->GotoBookmark(far), EDatabaseError);  // no row there
        FData->Next();
        FData->Prior();
    }
}
