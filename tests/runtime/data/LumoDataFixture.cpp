#include "LumoDataFixture.h"

#include <algorithm>

namespace lumo::test {

namespace {

String Describe(const Variant& Data) {
    if (VarIsNull(Data)) return "null";
    if (VarIsArray(Data) || VarType(Data) == varUnknown || VarType(Data) == varDispatch)
        return VarTypeAsText(VarType(Data));
    return VarToStr(Data);
}

}  // namespace

void TRowSource::Attach(TLumoData* Data) {
    Data->SetOnCountRecords(TCountRecordsEvent::Bind<&TRowSource::Count>(this));
    Data->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TRowSource::Get>(this));
    Data->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TRowSource::Set>(this));
    Data->SetOnInsertRecord(TInsertRecordEvent::Bind<&TRowSource::Insert>(this));
    Data->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TRowSource::Delete>(this));
}

std::size_t TRowSource::ColumnOf(const String& Name) const {
    auto it = std::find(Columns.begin(), Columns.end(), Name);
    if (it == Columns.end()) throw Exception("no column " + Name);
    return static_cast<std::size_t>(it - Columns.begin());
}

void TRowSource::Count(TDataSet*, Integer& Count) {
    Count = static_cast<Integer>(Rows.size());
}

void TRowSource::Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
    ++Gets;
    Data = Rows.at(Index).at(ColumnOf(Field->GetFieldName()));
}

void TRowSource::Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
    Log.push_back("set " + std::to_string(Index) + " " + Field->GetFieldName() + "=" + Describe(Data));
    Rows.at(Index).at(ColumnOf(Field->GetFieldName())) = Data;
}

void TRowSource::Insert(TDataSet*, Integer Index) {
    Log.push_back("insert " + std::to_string(Index));
    Rows.insert(Rows.begin() + Index, std::vector<Variant>(Columns.size(), Null()));
}

void TRowSource::Delete(TDataSet*, Integer Index) {
    Log.push_back("delete " + std::to_string(Index));
    Rows.erase(Rows.begin() + Index);
}

void LumoDataTest::SetUp() {
    FSource.AddRow({1, "one"});
    FSource.AddRow({2, "two"});
    FSource.AddRow({3, "three"});
    FData = MakeData(FSource);
}

void LumoDataTest::TearDown() {
    FreeAndNil(FData);
}

TLumoData* LumoDataTest::MakeData(TRowSource& Source) {
    auto* data = New<TLumoData>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 10);
    Source.Attach(data);
    return data;
}

void LumoDataTest::LogEvents(TLumoData* Data) {
    auto bind = [this](TDataSetNotifyEvent& Event, const char* Name) {
        FEventHandlers.emplace_back(
            [this, Name](TDataSet*) { FSource.Log.push_back(String("[") + Name + "]"); });
        Event = HandlerOf(FEventHandlers.back());
    };
    bind(Data->BeforeInsert, "BeforeInsert");
    bind(Data->OnNewRecord, "OnNewRecord");
    bind(Data->AfterInsert, "AfterInsert");
    bind(Data->BeforeEdit, "BeforeEdit");
    bind(Data->AfterEdit, "AfterEdit");
    bind(Data->BeforePost, "BeforePost");
    bind(Data->AfterPost, "AfterPost");
    bind(Data->BeforeCancel, "BeforeCancel");
    bind(Data->AfterCancel, "AfterCancel");
    bind(Data->BeforeDelete, "BeforeDelete");
    bind(Data->AfterDelete, "AfterDelete");
}

std::vector<String> LumoDataTest::TakeLog() {
    return std::exchange(FSource.Log, {});
}

THookScope::THookScope() : FSaved(ApplicationHandleException) {
    Calls = 0;
    Message.clear();
    ApplicationHandleException = &THookScope::Hook;
}

THookScope::~THookScope() {
    ApplicationHandleException = FSaved;
}

void THookScope::Hook(TObject*) {
    ++Calls;
    try {
        throw;
    } catch (const Exception& E) {
        Message = E.Message();
    } catch (...) {
        Message = "?";
    }
}

}  // namespace lumo::test
