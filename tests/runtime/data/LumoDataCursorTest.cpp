// Record buffers as caches, the cursor in view order, the filter loop, bookmarks, and the field list.
#include "LumoDataFixture.h"

#include "lumo/platform/db/DataSource.h"

namespace lumo::test {
namespace {

TEST_F(LumoDataTest, ScrollingFetchesNothingUntilAFieldIsRead) {
    FData->Open();
    FData->Last();
    FData->First();
    EXPECT_EQ(FSource.Gets, 0);
    TField* name = FData->FieldByName("Name");
    EXPECT_EQ(name->GetAsString(), "one");
    EXPECT_EQ(name->GetAsString(), "one");
    EXPECT_EQ(FSource.Gets, 1);  // cached until the buffer is filled again
    FData->Next();
    FData->Prior();
    EXPECT_EQ(name->GetAsString(), "one");
    EXPECT_EQ(FSource.Gets, 2);
}

TEST_F(LumoDataTest, NullIsCachedAndUnassignedAskedAtEveryRead) {
    FSource.Rows[0] = {Null(), Variant()};
    FData->Open();
    TField* id = FData->FieldByName("Id");
    TField* name = FData->FieldByName("Name");
    EXPECT_TRUE(id->GetIsNull());
    EXPECT_TRUE(id->GetIsNull());
    EXPECT_EQ(FSource.Gets, 1);
    EXPECT_FALSE(name->GetIsNull());
    EXPECT_EQ(name->GetAsString(), "");
    EXPECT_EQ(FSource.Gets, 3);
}

TEST_F(LumoDataTest, RecNoIsTheOneBasedViewPosition) {
    EXPECT_THROW(FData->GetRecNo(), EDatabaseError);
    FData->Open();
    EXPECT_EQ(FData->GetRecNo(), 1);
    FData->Last();
    EXPECT_EQ(FData->GetRecNo(), 3);
    FData->Insert();
    EXPECT_EQ(FData->GetRecNo(), -1);
    FData->Cancel();
    Integer scrolls = 0;
    auto scrolled = [&scrolls](TDataSet*) { ++scrolls; };
    FData->AfterScroll = HandlerOf(scrolled);
    FData->SetRecNo(3);
    EXPECT_EQ(scrolls, 0);
    FData->SetRecNo(2);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 2);
}

TEST(LumoDataCursor, RecNoOfAnEmptyDatasetIsMinusOne) {
    auto* data = New<TLumoData>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->Open();
    EXPECT_EQ(data->GetRecNo(), -1);
    data->Free();
}

TEST_F(LumoDataTest, RecNoCountsRowsThatAFilterHides) {
    auto skipSecond = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName("Id")->GetAsInteger() != 2;
    };
    FData->OnFilterRecord = HandlerOf(skipSecond);
    FData->SetFiltered(true);
    FData->Open();
    FData->Next();
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 3);
    EXPECT_EQ(FData->GetRecNo(), 3);
    FData->Prior();
    EXPECT_EQ(FData->GetRecNo(), 1);
}

TEST_F(LumoDataTest, FilterThatRejectsEveryRowLeavesNothingInEitherDirection) {
    auto none = [](TDataSet*, bool& Accept) { Accept = false; };
    FData->OnFilterRecord = HandlerOf(none);
    FData->SetFiltered(true);
    FData->Open();
    EXPECT_TRUE(FData->IsEmpty());
    FData->Last();
    EXPECT_TRUE(FData->IsEmpty());
    EXPECT_EQ(FData->GetRecordCount(), 3);
}

TEST_F(LumoDataTest, BookmarksAreRecordNumbers) {
    FData->Open();
    FData->Next();
    TBookmark second = FData->GetBookmark();
    ASSERT_EQ(second.size(), 4u);
    FData->Last();
    FData->GotoBookmark(second);
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 2);

    auto mark = [](Integer Number) {
        TBookmark bookmark(4);
        std::memcpy(bookmark.data(), &Number, 4);
        return bookmark;
    };
    EXPECT_FALSE(FData->BookmarkValid({}));
    EXPECT_FALSE(FData->BookmarkValid(mark(-1)));
    EXPECT_FALSE(FData->BookmarkValid(mark(3)));
    EXPECT_TRUE(FData->BookmarkValid(mark(0)));
    EXPECT_TRUE(FData->BookmarkValid(mark(2)));

    EXPECT_EQ(FData->CompareBookmarks({}, {}), 0);
    EXPECT_EQ(FData->CompareBookmarks({}, mark(1)), 1);
    EXPECT_EQ(FData->CompareBookmarks(mark(1), {}), -1);
    EXPECT_EQ(FData->CompareBookmarks(mark(0), mark(2)), -1);
    EXPECT_EQ(FData->CompareBookmarks(mark(2), mark(2)), 0);
    EXPECT_EQ(FData->CompareBookmarks(mark(2), mark(0)), 1);
}

TEST_F(LumoDataTest, RecordIndexIsTheStorageIndexOfTheCurrentRow) {
    FData->Open();
    FData->Last();
    EXPECT_EQ(FData->GetRecordIndex(), 2);
    FData->Append();
    EXPECT_EQ(FData->GetRecordIndex(), 3);
    FData->Cancel();
    FData->First();
    FData->Insert();
    EXPECT_EQ(FData->GetRecordIndex(), 0);
}

// A grid keeps several buffers; after a reorder each must show its own field's value.
TEST_F(LumoDataTest, ReorderedFieldsAreFetchedAgainUnderTheirOwnNames) {
    auto* source = New<TDataSource>(nullptr);
    source->SetDataSet(FData);
    FData->Open();
    TField* id = FData->FieldByName("Id");
    TField* name = FData->FieldByName("Name");
    EXPECT_EQ(id->GetAsString(), "1");
    EXPECT_EQ(name->GetAsString(), "one");
    Integer before = FSource.Gets;
    name->SetIndex(0);
    EXPECT_EQ(FData->GetFields()->GetField(0), name);
    EXPECT_EQ(name->GetAsString(), "one");
    EXPECT_EQ(id->GetAsInteger(), 1);
    EXPECT_EQ(FSource.Gets, before + 2);
    FData->Next();
    EXPECT_EQ(name->GetAsString(), "two");
    source->Free();
}

TEST_F(LumoDataTest, FieldListFindsEveryFieldByIdentity) {
    FData->GetFieldDefs()->Add("Amount", ftFloat);
    FData->GetFieldDefs()->Add("Day", ftDate);
    FData->Open();
    auto* list = static_cast<TLumoFieldList*>(FData->GetFieldList());
    ASSERT_TRUE(Is<TLumoFieldList>(list));
    for (Integer i = 0; i < list->GetCount(); ++i)
        EXPECT_EQ(list->IndexOfObject(list->GetField(i)), i);
    EXPECT_EQ(list->FindObject(FData), -1);
}

TEST_F(LumoDataTest, CalculatedFieldsAreComputedAndNeverFetched) {
    FData->GetFieldDefs()->Clear();
    TField* id = FData->AddDataField("Id", ftInteger, 0);
    FData->AddDataField("Name", ftString, 10);
    TField* twice = FData->AddCalcField("Twice", ftInteger, 0);
    auto calc = [&](TDataSet*) { twice->SetAsInteger(id->GetAsInteger() * 2); };
    FData->OnCalcFields = HandlerOf(calc);
    FData->Open();
    FData->Last();
    EXPECT_EQ(twice->GetAsInteger(), 6);
    EXPECT_TRUE(twice->GetReadOnly());
    EXPECT_EQ(FSource.Gets, 2);  // Id of the first and the last row, never Twice
}

}  // namespace
}  // namespace lumo::test
