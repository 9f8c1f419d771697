// The dataset component's registration: event type records and binding record events by name.
#include "LumoDataFixture.h"

namespace lumo::test {
namespace {

TEST(LumoDataRegistration, RecordEventsOfOneSignatureKeepTheirOwnTypeNames) {
    PPropInfo insert = GetPropInfo(TLumoData::ClassInfo(), "OnInsertRecord");
    PPropInfo remove = GetPropInfo(TLumoData::ClassInfo(), "OnDeleteRecord");
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(insert->PropType->Name, "TInsertRecordEvent");
    EXPECT_EQ(remove->PropType->Name, "TDeleteRecordEvent");
    EXPECT_NE(insert->PropType, remove->PropType);
    EXPECT_EQ(GetPropInfo(TLumoData::ClassInfo(), "AfterOpen")->PropType->Name, "TDataSetNotifyEvent");
    EXPECT_EQ(GetPropInfo(TLumoData::ClassInfo(), "OnPostError")->PropType->Name, "TDataSetErrorEvent");
    EXPECT_EQ(GetPropInfo(TLumoData::ClassInfo(), "OnFilterRecord")->PropType->Name, "TFilterRecordEvent");

    // The delete event still takes what its C++ type binds, and calls it.
    auto* data = New<TLumoData>(nullptr);
    TRowSource source({"Id"});
    SetMethodProp(data, remove, TDeleteRecordEvent::Bind<&TRowSource::Delete>(&source).ToMethod());
    ASSERT_TRUE(data->GetOnDeleteRecord().Assigned());
    EXPECT_EQ(GetMethodProp(data, "OnDeleteRecord").Data, &source);
    data->Free();
}

TEST(LumoDataRegistration, MasterSourceReadsTheDataSourceOfTheLink) {
    auto* master = New<TLumoData>(nullptr);
    auto* source = New<TDataSource>(nullptr);
    source->SetDataSet(master);
    auto* detail = New<TLumoData>(nullptr);
    EXPECT_EQ(GetObjectProp(detail, "MasterSource"), nullptr);
    SetObjectProp(detail, "MasterSource", source);
    EXPECT_EQ(GetObjectProp(detail, "MasterSource"), source);
    EXPECT_EQ(static_cast<const TDataSet*>(detail)->GetDataSource(), source);
    detail->Free();
    source->Free();
    master->Free();
}

}  // namespace
}  // namespace lumo::test
