// Editing: what a post, a cancel and a delete send to the source, in which order and at which
// storage index, and how failures are undone.
#include "LumoDataFixture.h"

namespace lumo::test {
namespace {

using TLog = std::vector<String>;

TEST_F(LumoDataTest, InsertAndPostStoreTheNewRowThenItsValuesInOrderOfFirstWrite) {
    LogEvents(FData);
    FData->Open();
    FData->Insert();
    FData->FieldByName("Name")->SetAsString("new");
    FData->FieldByName("Id")->SetAsInteger(9);
    FData->FieldByName("Name")->SetAsString("newer");
    FData->Post();
    EXPECT_EQ(TakeLog(), (TLog{"[BeforeInsert]", "[OnNewRecord]", "[AfterInsert]", "[BeforePost]", "insert 0",
                               "set 0 Name=newer", "set 0 Id=9", "[AfterPost]"}));
    EXPECT_EQ(FData->GetRecordCount(), 4);
    EXPECT_EQ(FData->FieldByName("Name")->GetAsString(), "newer");  // read back from the source
    EXPECT_EQ(FData->GetRecNo(), 1);
}

TEST_F(LumoDataTest, EditAndPostStoreOnlyTheWrittenFields) {
    LogEvents(FData);
    FData->Open();
    FData->Next();
    FData->Edit();
    FData->FieldByName("Name")->Clear();
    FData->Post();
    EXPECT_EQ(TakeLog(),
              (TLog{"[BeforeEdit]", "[AfterEdit]", "[BeforePost]", "set 1 Name=null", "[AfterPost]"}));
    EXPECT_TRUE(VarIsNull(FSource.Value(1, "Name")));
}

TEST_F(LumoDataTest, DeleteAndCancel) {
    LogEvents(FData);
    FData->Open();
    FData->Last();
    FData->Delete();
    EXPECT_EQ(TakeLog(), (TLog{"[BeforeDelete]", "delete 2", "[AfterDelete]"}));
    EXPECT_EQ(FData->GetRecordCount(), 2);
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 2);
    FData->Edit();
    FData->FieldByName("Id")->SetAsInteger(20);
    FData->Cancel();
    EXPECT_EQ(TakeLog(), (TLog{"[BeforeEdit]", "[AfterEdit]", "[BeforeCancel]", "[AfterCancel]"}));
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 2);
}

TEST_F(LumoDataTest, NewRowsGoBeforeTheCurrentRowOrAfterTheLast) {
    FData->Open();
    FData->SetRecNo(3);
    FData->Insert();
    FData->Post();
    FData->Append();
    FData->Post();
    EXPECT_EQ(TakeLog(),
              (TLog{"insert 2", "insert 4"}));  // no field written: the row stays as the source made it
    EXPECT_EQ(FData->GetRecordCount(), 5);
    EXPECT_EQ(FData->GetRecNo(), 5);

    TRowSource empty({"Id", "Name"});
    TLumoData* data = MakeData(empty);
    data->Open();
    data->Insert();
    data->FieldByName("Id")->SetAsInteger(1);
    data->Post();
    EXPECT_EQ(empty.Log, (TLog{"insert 0", "set 0 Id=1"}));
    EXPECT_EQ(data->FieldByName("Id")->GetAsInteger(), 1);
    data->Free();
}

TEST_F(LumoDataTest, WholeRecordsAreInsertedAndAppended) {
    FData->Open();
    FData->AppendRecord({4, "four"});
    FData->First();
    FData->InsertRecord({0, "zero"});
    EXPECT_EQ(TakeLog(), (TLog{"insert 3", "set 3 Id=4", "set 3 Name=four", "insert 0", "set 0 Id=0",
                               "set 0 Name=zero"}));
    EXPECT_EQ(FData->GetRecordCount(), 5);
}

TEST_F(LumoDataTest, InsertWhoseValuesFailIsTakenOutOfTheSource) {
    FData->Open();
    FData->Next();
    auto fail = [](TDataSet*, Integer, TField*, const Variant&) { throw EDatabaseError("value refused"); };
    FData->SetOnSetFieldData(HandlerOf(fail));
    FData->Insert();
    FData->FieldByName("Id")->SetAsInteger(9);
    EXPECT_THROW(FData->Post(), EDatabaseError);
    EXPECT_EQ(TakeLog(), (TLog{"insert 1", "delete 1"}));
    EXPECT_EQ(FData->GetRecordCount(), 3);
    EXPECT_EQ(FSource.Rows.size(), 3u);
    EXPECT_EQ(FData->GetState(), dsInsert);
    FData->Cancel();
    EXPECT_EQ(FData->FieldByName("Id")->GetAsInteger(), 2);
}

TEST_F(LumoDataTest, FailuresOfInsertEditAndDeleteChangeNothingMore) {
    FData->Open();
    auto failInsert = [](TDataSet*, Integer) { throw Exception("no room"); };
    FData->SetOnInsertRecord(HandlerOf(failInsert));
    FData->Insert();
    EXPECT_THROW(FData->Post(), Exception);
    EXPECT_TRUE(TakeLog().empty());  // nothing to remove
    FData->Cancel();
    FSource.Attach(FData);

    // An edit is not undone: values written before the failing one stay in the source.
    auto failName = [this](TDataSet* DataSet, Integer Index, TField* Field, const Variant& Data) {
        if (Field->GetFieldName() == "Name") throw Exception("bad name");
        FSource.Set(DataSet, Index, Field, Data);
    };
    FData->SetOnSetFieldData(HandlerOf(failName));
    FData->Edit();
    FData->FieldByName("Id")->SetAsInteger(10);
    FData->FieldByName("Name")->SetAsString("ten");
    EXPECT_THROW(FData->Post(), Exception);
    EXPECT_EQ(FData->GetState(), dsEdit);
    EXPECT_TRUE(VarSameValue(FSource.Value(0, "Id"), 10));
    FData->Cancel();

    auto failDelete = [](TDataSet*, Integer) { throw EDatabaseError("locked"); };
    FData->SetOnDeleteRecord(HandlerOf(failDelete));
    Integer errors = 0;
    auto onError = [&errors](TDataSet*, EDatabaseError&, TDataAction& Action) {
        ++errors;
        Action = daFail;
    };
    FData->OnDeleteError = HandlerOf(onError);
    EXPECT_THROW(FData->Delete(), EDatabaseError);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(FData->GetRecordCount(), 3);
}

TEST_F(LumoDataTest, FieldWrittenTwiceIsStoredOnceAndANewEditStartsClean) {
    FData->Open();
    FData->Edit();
    FData->FieldByName("Id")->SetAsInteger(5);
    FData->FieldByName("Id")->SetAsInteger(6);
    FData->Post();
    FData->Edit();  // a new edit begins with no modified fields
    FData->Post();
    EXPECT_EQ(TakeLog(), (TLog{"set 0 Id=6"}));
}

}  // namespace
}  // namespace lumo::test
