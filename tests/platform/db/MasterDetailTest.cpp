#include "DataSetFixture.h"
#include "lumo/platform/rtl/Lists.h"

using namespace platform;
using namespace platform::test;

namespace {

// A detail dataset in the way the library builds one: a master data link whose notices switch a
// filter on the master's key values.
class TDetail : public TMemoryDataSet {
    LUMO_CLASS(TDetail, TMemoryDataSet)
public:
    TMasterDataLink* Link = nullptr;
    Variant MasterValues;
    std::vector<std::string> Notices;

    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        Link = New<TMasterDataLink>(this);
        Link->OnMasterChange = TNotifyEvent::Bind<&TDetail::MasterChanged>(this);
        Link->OnMasterDisable = TNotifyEvent::Bind<&TDetail::MasterDisabled>(this);
        OnFilterRecord = TFilterRecordEvent::Bind<&TDetail::FilterByMaster>(this);
    }
    void Destroy() override {
        Close();
        FreeAndNil(Link);
        inherited::Destroy();
    }
    TDataSource* GetDataSource() const override { return Link->GetDataSource(); }

private:
    void MasterChanged(TObject*) {
        Notices.push_back("change");
        MasterValues = Link->GetDataSet()->GetFieldValue(Link->GetFieldNames());
        SetFiltered(true);
        First();
    }
    void MasterDisabled(TObject*) {
        Notices.push_back("disable");
        SetFiltered(false);
        First();
    }
    void FilterByMaster(TDataSet*, bool& Accept) { Accept = VarSameValue(GetFieldValue("CustId"), MasterValues); }
};

struct MasterDetail : ::testing::Test {
    TMemoryDataSet* Master = NewRows(3);
    TDataSource* MasterSource = New<TDataSource>(nullptr);
    TDetail* Detail = New<TDetail>(nullptr);

    MasterDetail() {
        MasterSource->SetName("MasterSource");
        MasterSource->SetDataSet(Master);
        Detail->GetFieldDefs()->Add("CustId", ftInteger);
        Detail->GetFieldDefs()->Add("Item", ftString, 10);
        Detail->Open();
        for (auto [cust, item] : std::vector<std::pair<Integer, const char*>>{
                 {1, "a"}, {2, "b"}, {1, "c"}, {3, "d"}, {2, "e"}})
            Detail->AppendRecord({cust, item});
        Detail->Link->SetDataSource(MasterSource);
        Detail->Link->SetFieldNames("Id");
    }
    ~MasterDetail() override {
        Detail->Free();
        MasterSource->Free();
        Master->Free();
    }
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (Detail->First(); !Detail->GetEof(); Detail->Next()) items.push_back(Detail->FieldByName("Item")->GetAsString());
        return items;
    }
};

TEST_F(MasterDetail, TheDetailFollowsTheMastersCurrentRow) {
    EXPECT_EQ(Detail->Link->GetFields()->GetCount(), 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"a", "c"}));
    Master->Next();
    EXPECT_EQ(Items(), (std::vector<std::string>{"b", "e"}));
    Master->Last();
    EXPECT_EQ(Items(), std::vector<std::string>{"d"});
}

// The master's scroll asks its links to leave editing before it moves.
TEST_F(MasterDetail, ScrollingTheMasterPostsTheDetailsEdit) {
    Detail->First();
    Detail->Edit();
    Detail->FieldByName("Item")->SetAsString("z");
    Master->Next();
    EXPECT_EQ(Detail->GetState(), dsBrowse);
    Master->First();
    EXPECT_EQ(Items(), (std::vector<std::string>{"z", "c"}));
}

TEST_F(MasterDetail, OnlyAChangeOfAKeyFieldCountsAsAMasterChange) {
    Master->Edit();
    Detail->Notices.clear();
    Master->FieldByName("Name")->SetAsString("Renamed");
    EXPECT_TRUE(Detail->Notices.empty());
    Master->FieldByName("Id")->SetAsInteger(2);
    EXPECT_EQ(Detail->Notices, std::vector<std::string>{"change"});
    EXPECT_EQ(Items(), (std::vector<std::string>{"b", "e"}));
    Master->Cancel();
}

TEST_F(MasterDetail, LosingTheMasterDisablesTheLink) {
    Detail->Notices.clear();
    Master->Close();
    EXPECT_EQ(Detail->Notices, std::vector<std::string>{"disable"});
    EXPECT_EQ(Items().size(), 5u);
    Master->Open();
    EXPECT_EQ(Detail->Notices, (std::vector<std::string>{"disable", "change"}));
    Detail->Link->SetDataSource(nullptr);
    EXPECT_EQ(Detail->Notices.back(), "disable");
    EXPECT_FALSE(Detail->Link->GetActive());
}

TEST_F(MasterDetail, FieldNamesThatTheMasterLacksAreRefused) {
    try {
        Detail->Link->SetFieldNames("Id;Nope");
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Rows: Field 'Nope' not found");
    }
    EXPECT_EQ(Detail->Link->GetFields()->GetCount(), 0);
}

TEST_F(MasterDetail, ACircleOfLinksIsRefused) {
    EXPECT_FALSE(Detail->IsLinkedTo(MasterSource));
    EXPECT_TRUE(Master->IsLinkedTo(MasterSource));
    auto* detailSource = New<TDataSource>(nullptr);
    detailSource->SetDataSet(Detail);
    EXPECT_TRUE(Master->IsLinkedTo(detailSource));  // the detail's source leads back to the master
    try {
        MasterSource->SetDataSet(Detail);  // the detail's own data source would lead back to it
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "MasterSource: Circular datalinks are not allowed");
    }
    EXPECT_EQ(MasterSource->GetDataSet(), Master);
    detailSource->Free();
}

}  // namespace
