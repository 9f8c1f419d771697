#include "DataSetFixture.h"

using namespace platform;
using namespace platform::test;

namespace {

std::vector<Integer> Range(Integer from, Integer to) {
    std::vector<Integer> ids;
    for (Integer id = from; from <= to ? id <= to : id >= to; id += from <= to ? 1 : -1) ids.push_back(id);
    return ids;
}

// A dataset watched by a link whose window sets the size of the ring.
struct Watched {
    TMemoryDataSet* Data;
    TDataSource* Source = New<TDataSource>(nullptr);
    TRecordingLink* Link = New<TRecordingLink>();

    Watched(Integer RowCount, Integer Window) : Data(NewRows(RowCount)) {
        Source->SetDataSet(Data);
        Link->SetDataSource(Source);
        Link->SetBufferCount(Window);
    }
    ~Watched() {
        Link->Free();
        Source->Free();
        Data->Free();
    }
    bool WindowHoldsActiveRecord() const {
        return Link->GetActiveRecord() >= 0 && Link->GetActiveRecord() < Link->GetBufferCount() &&
               Data->GetActiveRecord() < Data->GetBufferCount();
    }
};

struct RingSize : ::testing::TestWithParam<Integer> {};

TEST_P(RingSize, NavigationVisitsEveryRowInBothDirections) {
    Watched w(7, GetParam());
    EXPECT_EQ(w.Data->GetBufferCount(), GetParam());

    w.Data->First();
    EXPECT_TRUE(w.Data->GetBof());
    std::vector<Integer> forward;
    for (; !w.Data->GetEof(); w.Data->Next()) {
        forward.push_back(CurrentId(w.Data));
        EXPECT_EQ(w.Data->GetRecNo(), CurrentId(w.Data));
        EXPECT_TRUE(w.WindowHoldsActiveRecord());
    }
    EXPECT_EQ(forward, Range(1, 7));
    EXPECT_EQ(CurrentId(w.Data), 7);  // Next at the end stays on the last row

    w.Data->Last();
    EXPECT_TRUE(w.Data->GetEof());
    EXPECT_EQ(WalkIds(w.Data, false), Range(7, 1));
    EXPECT_EQ(CurrentId(w.Data), 1);
}

TEST_P(RingSize, MoveByAnswersHowFarItMoved) {
    Watched w(7, GetParam());
    EXPECT_EQ(w.Data->MoveBy(4), 4);
    EXPECT_EQ(CurrentId(w.Data), 5);
    EXPECT_EQ(w.Data->MoveBy(10), 2);
    EXPECT_TRUE(w.Data->GetEof());
    EXPECT_EQ(w.Data->MoveBy(1), 0);
    EXPECT_EQ(w.Data->MoveBy(-100), -6);
    EXPECT_TRUE(w.Data->GetBof());
    EXPECT_EQ(CurrentId(w.Data), 1);
    EXPECT_TRUE(w.WindowHoldsActiveRecord());
}

TEST_P(RingSize, EditsInTheMiddleKeepTheRingInStep) {
    Watched w(7, GetParam());
    w.Data->MoveBy(3);
    w.Data->InsertRecord({40, "Inserted"});
    w.Data->Next();
    w.Data->Delete();
    EXPECT_EQ(CurrentId(w.Data), 5);
    w.Data->First();
    EXPECT_EQ(WalkIds(w.Data, true), (std::vector<Integer>{1, 2, 3, 40, 5, 6, 7}));
    EXPECT_TRUE(w.WindowHoldsActiveRecord());
}

TEST(RingResize, ShrinkingTheRingKeepsTheActiveRecord) {
    Watched w(20, 10);
    w.Data->MoveBy(15);
    w.Link->SetBufferCount(3);
    EXPECT_EQ(w.Data->GetBufferCount(), 3);
    EXPECT_EQ(CurrentId(w.Data), 16);
    EXPECT_TRUE(w.WindowHoldsActiveRecord());
    EXPECT_EQ(WalkIds(w.Data, true), Range(16, 20));
    w.Link->SetBufferCount(8);
    EXPECT_EQ(CurrentId(w.Data), 20);
    EXPECT_EQ(WalkIds(w.Data, false), Range(20, 1));
}

INSTANTIATE_TEST_SUITE_P(SmallerAndLargerThanTheRows, RingSize, ::testing::Values(1, 3, 7, 10));

// A filter whose fetches may raise, and an AfterScroll that counts and may raise as well.
struct TFailingScroll {
    bool FetchFails = false;
    bool AfterScrollFails = false;
    Integer AfterScrolls = 0;
    void Accept(TDataSet*, bool&) {
        if (FetchFails) throw EConvertError("fetch failed");
    }
    void AfterScroll(TDataSet*) {
        ++AfterScrolls;
        if (AfterScrollFails) throw EInvalidCast("after scroll failed");
    }
};

TEST(ScrollErrors, AFetchThatRaisesStillEndsTheScrollAndItsErrorGoesOn) {
    Watched w(5, 1);
    TFailingScroll scroll;
    w.Data->OnFilterRecord = TFilterRecordEvent::Bind<&TFailingScroll::Accept>(&scroll);
    w.Data->AfterScroll = TDataSetNotifyEvent::Bind<&TFailingScroll::AfterScroll>(&scroll);
    w.Data->SetFiltered(true);
    w.Data->Next();
    w.Link->Lines.clear();
    scroll.AfterScrolls = 0;

    scroll.FetchFails = true;
    EXPECT_THROW(w.Data->Next(), EConvertError);
    EXPECT_EQ(w.Link->Lines, (std::vector<std::string>{"scrolled 0"}));
    EXPECT_EQ(scroll.AfterScrolls, 1);
    EXPECT_EQ(CurrentId(w.Data), 2);

    // The fetch's error wins over one of AfterScroll; without a fetch error, AfterScroll's goes on.
    scroll.AfterScrollFails = true;
    EXPECT_THROW(w.Data->Next(), EConvertError);
    EXPECT_EQ(scroll.AfterScrolls, 2);
    scroll.FetchFails = false;
    EXPECT_THROW(w.Data->Next(), EInvalidCast);
    EXPECT_EQ(scroll.AfterScrolls, 3);
}

TEST(DataSetBookmarks, GotoBookmarkReturnsToTheRowInTheMiddleOfTheRing) {
    Watched w(20, 5);
    w.Data->MoveBy(12);
    TBookmark bookmark = w.Data->GetBookmark();
    ASSERT_EQ(bookmark.size(), 4u);
    w.Data->First();
    TBookmark first = w.Data->GetBookmark();

    w.Data->GotoBookmark(bookmark);
    EXPECT_EQ(CurrentId(w.Data), 13);
    EXPECT_EQ(w.Data->GetActiveRecord(), 2);
    EXPECT_TRUE(w.Data->BookmarkValid(bookmark));
    EXPECT_FALSE(w.Data->BookmarkValid(TBookmark{}));
    EXPECT_GT(w.Data->CompareBookmarks(bookmark, first), 0);
    EXPECT_EQ(w.Data->CompareBookmarks(TBookmark{}, TBookmark{}), 0);

    w.Data->SetRecNo(4);
    EXPECT_EQ(CurrentId(w.Data), 4);
    w.Data->Insert();
    EXPECT_TRUE(w.Data->GetBookmark().empty());  // a new record has no bookmark yet
    EXPECT_EQ(w.Data->GetRecNo(), -1);
    w.Data->Cancel();
    EXPECT_EQ(CurrentId(w.Data), 4);
}

TEST(DataLinkNotices, ALinkHearsTheEditingCycleInOrder) {
    Watched w(3, 1);
    w.Link->Lines.clear();
    w.Data->Next();
    w.Data->Edit();
    w.Data->FieldByName("Name")->SetAsString("Changed");
    w.Data->Post();
    w.Data->Close();
    EXPECT_EQ(w.Link->Lines, (std::vector<std::string>{"scrolled 1", "editing", "record changed -",
                                                        "record changed Name", "update data", "not editing",
                                                        "dataset changed", "inactive"}));
}

TEST(DataLinkNotices, DisabledControlsHearOneChangeWhenEnabledAgain) {
    Watched w(5, 2);
    w.Link->Lines.clear();
    w.Data->DisableControls();
    w.Data->DisableControls();
    w.Data->Last();
    w.Data->Prior();
    w.Data->EnableControls();
    EXPECT_TRUE(w.Link->Lines.empty());
    w.Data->EnableControls();
    EXPECT_EQ(w.Link->Lines, std::vector<std::string>{"dataset changed"});
    EXPECT_EQ(CurrentId(w.Data), 4);
}

TEST(DataLinkNotices, ClosingWhileControlsAreDisabledStillDeactivatesTheLinks) {
    Watched w(2, 1);
    w.Data->DisableControls();
    w.Data->Close();
    EXPECT_FALSE(w.Link->GetActive());
    w.Data->Open();
    w.Data->EnableControls();
    EXPECT_TRUE(w.Link->GetActive());
}

TEST(DataSourceEvents, TheSourceReportsStateAndDataChanges) {
    TMemoryDataSet* data = NewRows(2);
    auto* source = New<TDataSource>(nullptr);
    TEventLog log;
    log.Attach(data, source);
    source->SetDataSet(data);  // from inactive to browse
    source->Edit();            // AutoEdit puts the dataset in edit mode
    EXPECT_EQ(data->GetState(), dsEdit);
    data->Cancel();
    source->SetAutoEdit(false);
    source->Edit();
    EXPECT_EQ(data->GetState(), dsBrowse);
    source->SetEnabled(false);
    EXPECT_EQ(source->GetState(), dsInactive);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"StateChange dsBrowse", "BeforeEdit", "StateChange dsEdit",
                                                   "AfterEdit", "BeforeCancel", "StateChange dsBrowse",
                                                   "AfterCancel", "StateChange dsInactive"}));
    source->Free();
    data->Free();
}

TEST(DataSetRefresh, RefreshStaysOnTheCurrentRow) {
    Watched w(9, 4);
    w.Data->MoveBy(6);
    w.Data->Refresh();
    EXPECT_EQ(CurrentId(w.Data), 7);
    EXPECT_TRUE(w.WindowHoldsActiveRecord());
}

}  // namespace
