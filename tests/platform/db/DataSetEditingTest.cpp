#include <algorithm>
#include <fstream>
#include <functional>

#include "DataSetFixture.h"

using namespace platform;
using namespace platform::test;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

struct DataSetEditing : ::testing::Test {
    TMemoryDataSet* Data = NewRows(5);
    void TearDown() override { Data->Free(); }

    std::vector<Integer> Ids() {
        Data->First();
        return WalkIds(Data, true);
    }
};

// The same steps as tests/platform/db/fpc/eventorder.pas, which wrote the expected trace with Free
// Pascal's TBufDataset.
void RunEventScript(TDataSet* Data, TEventLog& Log) {
    auto step = [&](const char* name) { Log.Add(std::string("-- ") + name); };
    TField* id = Data->FieldByName("Id");
    TField* name = Data->FieldByName("Name");
    step("First"), Data->First();
    step("Next"), Data->Next();
    step("Last"), Data->Last();
    step("Next at the end"), Data->Next();
    step("Prior"), Data->Prior();
    step("MoveBy -10"), Data->MoveBy(-10);
    step("Edit"), Data->Edit();
    step("Set a field"), name->SetAsString("Edited");
    step("Post"), Data->Post();
    step("Edit and cancel"), Data->Edit(), Data->Cancel();
    step("Next"), Data->Next();
    step("Insert"), Data->Insert();
    step("Set the fields"), id->SetAsInteger(10), name->SetAsString("New");
    step("Post"), Data->Post();
    step("Append"), Data->Append();
    step("Post without a required value");
    try {
        Data->Post();
    } catch (const EAbort&) {
        Log.Add("silent abort");
    }
    step("Set the fields"), id->SetAsInteger(11), name->SetAsString("Last");
    step("Post"), Data->Post();
    step("Insert and cancel"), Data->Insert(), Data->Cancel();
    step("Delete"), Data->Delete();
    step("Edit then scroll"), Data->Edit(), name->SetAsString("Scrolled"), Data->Prior();
    step("Close"), Data->Close();
}

TEST_F(DataSetEditing, EventOrderFollowsTheFreePascalTraceExceptWhereDelphiDiffers) {
    auto* source = New<TDataSource>(nullptr);
    source->SetDataSet(Data);
    Data->FieldByName("Name")->SetRequired(true);
    TEventLog log;
    log.PostErrorAction = daAbort;
    log.Attach(Data, source);

    RunEventScript(Data, log);

    std::vector<std::string> expected = ReadLines(LUMO_TEST_DATA_DIR "/db/event_order.txt");
    ASSERT_FALSE(expected.empty());
    // Delphi's Cancel of an insert scrolls back to the record it started at; Free Pascal's does not.
    auto cancel = std::find(expected.begin(), expected.end(), "-- Insert and cancel");
    ASSERT_NE(cancel, expected.end());
    auto beforeCancel = std::find(cancel, expected.end(), "BeforeCancel");
    beforeCancel = expected.insert(beforeCancel + 1, "BeforeScroll");
    auto afterCancel = std::find(beforeCancel, expected.end(), "AfterCancel");
    expected.insert(afterCancel + 1, "AfterScroll 11");
    EXPECT_EQ(log.Lines, expected);
    source->Free();
}

TEST_F(DataSetEditing, InsertGoesBeforeTheCurrentRowAppendAfterTheLast) {
    Data->MoveBy(2);
    Data->InsertRecord({20, "Inserted"});
    EXPECT_EQ(CurrentId(Data), 20);
    Data->AppendRecord({30, "Appended"});
    EXPECT_EQ(CurrentId(Data), 30);
    EXPECT_EQ(Ids(), (std::vector<Integer>{1, 2, 20, 3, 4, 5, 30}));
}

TEST_F(DataSetEditing, InsertIntoAnEmptyDatasetGivesItsFirstRow) {
    TMemoryDataSet* empty = NewRows(0);
    EXPECT_TRUE(empty->IsEmpty());
    empty->Edit();  // an empty dataset inserts instead
    EXPECT_EQ(empty->GetState(), dsInsert);
    empty->FieldByName("Id")->SetAsInteger(7);
    empty->Post();
    EXPECT_EQ(empty->GetRecordCount(), 1);
    EXPECT_EQ(CurrentId(empty), 7);
    empty->Free();
}

TEST_F(DataSetEditing, EditPostsOrCancelsTheActiveRow) {
    Data->Next();
    Data->Edit();
    Data->FieldByName("Name")->SetAsString("Changed");
    EXPECT_TRUE(Data->GetModified());
    Data->Post();
    EXPECT_EQ(Data->FieldByName("Name")->GetAsString(), "Changed");

    Data->Edit();
    Data->FieldByName("Name")->SetAsString("Dropped");
    Data->Cancel();
    EXPECT_EQ(Data->GetState(), dsBrowse);
    EXPECT_EQ(Data->FieldByName("Name")->GetAsString(), "Changed");
    EXPECT_EQ(CurrentId(Data), 2);
}

TEST_F(DataSetEditing, DeleteMovesToTheNextRowOrTheLastOne) {
    Data->Next();
    Data->Delete();
    EXPECT_EQ(CurrentId(Data), 3);
    Data->Last();
    Data->Delete();
    EXPECT_EQ(CurrentId(Data), 4);
    EXPECT_EQ(Ids(), (std::vector<Integer>{1, 3, 4}));
}

TEST_F(DataSetEditing, ScrollingPostsAPendingEdit) {
    Data->Edit();
    Data->FieldByName("Name")->SetAsString("Kept");
    Data->Next();
    EXPECT_EQ(Data->GetState(), dsBrowse);
    Data->First();
    EXPECT_EQ(Data->FieldByName("Name")->GetAsString(), "Kept");
}

TEST_F(DataSetEditing, MisuseRaisesTheFrameworkErrorAndLeavesTheDatasetUsable) {
    struct Case {
        const char* what;
        std::function<void()> misuse;
        std::string message;
    };
    std::vector<Case> cases{
        {"post while browsing", [&] { Data->Post(); }, "Rows: Dataset not in edit or insert mode"},
        {"write while browsing", [&] { Data->FieldByName("Name")->SetAsString("x"); },
         "Rows: Dataset not in edit or insert mode"},
        {"unknown field", [&] { Data->FieldByName("Nope"); }, "Rows: Field 'Nope' not found"},
        {"unknown field in a list", [&] { Data->GetFieldValue("Id;Nope"); }, "Rows: Field 'Nope' not found"},
        {"bookmark of another size", [&] { Data->GotoBookmark(TBookmark{1, 2}); }, "Rows: Record not found"},
        {"bookmark past the rows", [&] { Data->GotoBookmark(TBookmark{9, 0, 0, 0}); }, "Rows: Record not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.misuse();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(Data->GetState(), dsBrowse);
        Data->First();
        EXPECT_EQ(WalkIds(Data, true), (std::vector<Integer>{1, 2, 3, 4, 5}));
    }
}

TEST_F(DataSetEditing, AValueThatDoesNotConvertLeavesTheFieldAsItWas) {
    Data->Edit();
    EXPECT_THROW(Data->FieldByName("Id")->SetAsString("not a number"), EDatabaseError);
    EXPECT_EQ(Data->FieldByName("Id")->GetAsInteger(), 1);
    Data->Cancel();
}

TEST_F(DataSetEditing, AReadOnlyDatasetRefusesEveryChange) {
    Data->SetReadOnly(true);
    std::vector<std::function<void()>> changes{[&] { Data->Edit(); }, [&] { Data->Insert(); },
                                               [&] { Data->Append(); }, [&] { Data->Delete(); }};
    for (const auto& change : changes) {
        EXPECT_THROW(change(), EDatabaseError);
        EXPECT_EQ(Data->GetState(), dsBrowse);
    }
}

TEST_F(DataSetEditing, OpeningWithoutFieldsFailsAndStaysClosed) {
    auto* bare = New<TMemoryDataSet>(nullptr);
    EXPECT_THROW(bare->Open(), EDatabaseError);
    EXPECT_FALSE(bare->GetActive());
    EXPECT_THROW(bare->First(), EDatabaseError);  // closed: the framework's closed-dataset error
    bare->Free();
}

// A failed post keeps the record in its edit state; the error handler decides what happens next.
struct PostErrors : DataSetEditing {
    TEventLog Log;
    Integer Tries = 0;
    void SetUp() override {
        Data->FieldByName("Name")->SetRequired(true);
        Log.Attach(Data, nullptr);
        Data->Append();
        Data->FieldByName("Id")->SetAsInteger(9);
    }
};

TEST_F(PostErrors, FailRaisesTheError) {
    Log.PostErrorAction = daFail;
    try {
        Data->Post();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'Name' must have a value");
    }
    EXPECT_EQ(Data->GetState(), dsInsert);
    EXPECT_EQ(Data->FieldByName("Id")->GetAsInteger(), 9);
}

TEST_F(PostErrors, AbortEndsSilently) {
    Log.PostErrorAction = daAbort;
    EXPECT_THROW(Data->Post(), EAbort);
    EXPECT_EQ(Data->GetState(), dsInsert);
    Data->Cancel();
    EXPECT_EQ(Data->GetRecordCount(), 5);
}

struct RetryingLog : TEventLog {
    TDataSet* Data = nullptr;
    void PostError(TDataSet*, EDatabaseError&, TDataAction& Action) {
        Add("OnPostError");
        Data->FieldByName("Name")->SetAsString("Filled in");
        Action = daRetry;
    }
};

TEST_F(PostErrors, RetryRunsThePostAgain) {
    RetryingLog retrying;
    retrying.Data = Data;
    Data->OnPostError = TDataSetErrorEvent::Bind<&RetryingLog::PostError>(&retrying);
    Data->Post();
    EXPECT_EQ(retrying.Lines, std::vector<std::string>{"OnPostError"});
    EXPECT_EQ(Data->FieldByName("Name")->GetAsString(), "Filled in");
    EXPECT_EQ(Data->GetRecordCount(), 6);
}

}  // namespace
