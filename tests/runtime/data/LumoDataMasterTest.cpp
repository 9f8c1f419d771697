// Master-detail linking: a detail shows the source rows whose key values equal the master's.
#include "LumoDataFixture.h"
#include "LumoDataViewOrder.h"

#include "lumo/platform/db/DataSource.h"

namespace lumo::test {
namespace {

using TOrder = std::vector<Integer>;

// Customers 1 and 2 with their orders; customer 3 has none.
class LumoDataMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Integer custNo : {1, 2, 3}) FCustomers.AddRow({custNo, "C" + std::to_string(custNo)});
        FOrders.AddRow({100, 2, "x"});
        FOrders.AddRow({101, 1, "y"});
        FOrders.AddRow({102, 2, "z"});
        FOrders.AddRow({103, 1, "x"});
        FMaster = New<TLumoData>(nullptr);
        FMaster->GetFieldDefs()->Add("CustNo", ftInteger);
        FMaster->GetFieldDefs()->Add("Name", ftString, 10);
        FCustomers.Attach(FMaster);
        FMasterSource = New<TDataSource>(nullptr);
        FMasterSource->SetDataSet(FMaster);
        FDetail = New<TLumoData>(nullptr);
        FDetail->GetFieldDefs()->Add("OrderNo", ftInteger);
        FDetail->GetFieldDefs()->Add("CustNo", ftInteger);
        FDetail->GetFieldDefs()->Add("Item", ftString, 10);
        FOrders.Attach(FDetail);
        FDetail->SetDataSource(FMasterSource);
        FDetail->SetMasterFields("CustNo");
    }
    void TearDown() override {
        FreeAndNil(FDetail);
        FreeAndNil(FMasterSource);
        FreeAndNil(FMaster);
    }
    void OpenBoth() {
        FMaster->Open();
        FDetail->Open();
    }

    TRowSource FCustomers{{"CustNo", "Name"}};
    TRowSource FOrders{{"OrderNo", "CustNo", "Item"}};
    TLumoData* FMaster = nullptr;
    TDataSource* FMasterSource = nullptr;
    TLumoData* FDetail = nullptr;
};

TEST_F(LumoDataMasterTest, TheDetailFollowsTheMastersCurrentRow) {
    OpenBoth();
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{1, 3}));
    FDetail->Next();
    FMaster->Next();
    EXPECT_EQ(FDetail->FieldByName("OrderNo")->GetAsInteger(), 100);  // from the first row on
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 2}));
    FMaster->Next();
    EXPECT_TRUE(FDetail->IsEmpty());
    FMaster->First();
    FDetail->SetIndexFieldNames("OrderNo DESC");
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{3, 1}));
    EXPECT_TRUE(FDetail->Locate("Item", "y", {}));
    EXPECT_FALSE(FDetail->Locate("OrderNo", 100, {}));  // another customer's row
}

TEST_F(LumoDataMasterTest, UnchangedKeyValuesLeaveTheDetailOnItsRow) {
    FCustomers.Rows[1][0] = 1;  // the second customer row has the same key
    OpenBoth();
    FDetail->Last();
    FMaster->Next();
    EXPECT_EQ(FDetail->FieldByName("OrderNo")->GetAsInteger(), 103);
}

TEST_F(LumoDataMasterTest, ANewDetailRowTakesTheMastersKey) {
    OpenBoth();
    FMaster->Next();
    FDetail->Append();
    EXPECT_EQ(FDetail->FieldByName("CustNo")->GetAsInteger(), 2);
    FDetail->FieldByName("OrderNo")->SetAsInteger(104);
    FDetail->Post();
    EXPECT_EQ(FOrders.Value(4, "CustNo"), Variant(2));
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 2, 4}));
}

TEST_F(LumoDataMasterTest, DetailFieldsFollowMasterFieldsUntilOwnNamesAreSet) {
    EXPECT_EQ(FDetail->GetDetailFields(), "CustNo");
    EXPECT_FALSE(FDetail->IsDetailFieldsStored());
    FDetail->SetDetailFields("CustNo");  // the text it reads already
    EXPECT_FALSE(FDetail->IsDetailFieldsStored());
    FDetail->SetDetailFields("OrderNo");
    EXPECT_TRUE(FDetail->IsDetailFieldsStored());
    FDetail->SetMasterFields("Name");
    EXPECT_EQ(FDetail->GetDetailFields(), "OrderNo");
    FDetail->SetMasterFields("OrderNo");  // the own names again: they follow from now on
    EXPECT_FALSE(FDetail->IsDetailFieldsStored());
    EXPECT_EQ(FDetail->GetDetailFields(), "OrderNo");
}

TEST_F(LumoDataMasterTest, KeyListsOfDifferentLengthsMatchNoRow) {
    FDetail->SetMasterFields("CustNo;Name");
    FDetail->SetDetailFields("CustNo");
    OpenBoth();
    EXPECT_TRUE(FDetail->IsEmpty());
}

TEST_F(LumoDataMasterTest, WithoutMasterFieldsEveryRowShowsUnlessTheMasterIsEmptyOrInserting) {
    FDetail->SetMasterFields("");
    OpenBoth();
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 1, 2, 3}));
    FMaster->Insert();
    FDetail->Close();
    FDetail->Open();
    EXPECT_TRUE(FDetail->IsEmpty());
}

TEST_F(LumoDataMasterTest, ClosingTheMasterShowsAllRows) {
    OpenBoth();
    FMaster->Close();
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 1, 2, 3}));
}

TEST_F(LumoDataMasterTest, CheckDetailsAppliesTheMastersValuesAgain) {
    OpenBoth();
    FDetail->Next();
    FDetail->CheckDetails();  // unchanged: stays
    EXPECT_EQ(FDetail->GetRecordIndex(), 3);
    FMaster->DisableControls();  // the link hears nothing of this change
    FMaster->Edit();
    FMaster->FieldByName("CustNo")->SetAsInteger(2);
    EXPECT_EQ(FDetail->GetRecordIndex(), 3);
    FDetail->CheckDetails();
    EXPECT_EQ(FDetail->GetRecordIndex(), 0);
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 2}));
    FMaster->Cancel();
    FMaster->EnableControls();
}

// ---- Bad input ----

TEST_F(LumoDataMasterTest, ACircularLinkIsRefusedAndThePreviousSourceStays) {
    auto* detailSource = New<TDataSource>(nullptr);
    detailSource->SetDataSet(FDetail);
    EXPECT_THROW(FDetail->SetDataSource(detailSource), EDatabaseError);
    EXPECT_EQ(FDetail->GetDataSource(), FMasterSource);
    try {
        FMaster->SetDataSource(detailSource);  // the detail already follows the master
        FAIL() << "no error";
    } catch (const EDatabaseError& E) {
        EXPECT_NE(E.Message().find(SCircularDataLink), String::npos) << E.Message();
    }
    EXPECT_EQ(FMaster->GetDataSource(), nullptr);
    detailSource->Free();
}

TEST_F(LumoDataMasterTest, DetailNamesTheDetailLacksFailTheOpenAndSwitchTheFilterOff) {
    FDetail->SetDetailFields("Nope");
    FMaster->Open();
    EXPECT_THROW(FDetail->Open(), EDatabaseError);
    EXPECT_FALSE(FDetail->GetActive());
    FDetail->SetDetailFields("");
    FDetail->Open();
    EXPECT_THROW(FDetail->SetDetailFields("Nope"), EDatabaseError);
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 1, 2, 3}));  // the filter went off
}

TEST_F(LumoDataMasterTest, MasterNamesTheMasterLacksLetItGo) {
    OpenBoth();
    EXPECT_THROW(FDetail->SetMasterFields("Nope"), EDatabaseError);
    EXPECT_EQ(StorageOrder(FDetail), (TOrder{0, 1, 2, 3}));
}

}  // namespace
}  // namespace lumo::test
