// A nested dataset over a dataset field: its definitions come from the parent's, its rows follow
// the parent's current row, and it has none while the parent inserts one.
#include "LumoDataFixture.h"

#include "lumo/platform/rtl/Lists.h"

namespace lumo::test {
namespace {

// Orders, each with its own lines; the nested dataset shows the lines of the current order.
class LumoDataNested : public ::testing::Test {
protected:
    void SetUp() override {
        FOrders.AddRow({1, Null()});
        FOrders.AddRow({2, Null()});
        FLines = {{{"pen", 2}, {"ink", 1}}, {{"pad", 5}}};
        FData = New<TLumoData>(nullptr);
        FData->GetFieldDefs()->Add("Id", ftInteger);
        TFieldDef* lines = FData->GetFieldDefs()->Add("Lines", ftDataSet);
        lines->GetChildDefs()->Add("Item", ftString, 10);
        lines->GetChildDefs()->Add("Qty", ftInteger);
        FOrders.Attach(FData);
        FData->SetOnCreateNested(TCreateNestedEvent::Bind<&LumoDataNested::CreateNested>(this));
        FData->Open();
        FNested = static_cast<TLumoData*>(
            static_cast<TDataSetField*>(FData->FieldByName("Lines"))->GetNestedDataSet());
    }
    void TearDown() override { FData->Free(); }

    void CreateNested(TDataSet*, TDataSet* Nested, TDataSetField*) {
        auto* nested = As<TLumoData>(Nested);
        nested->SetOnCountRecords(TCountRecordsEvent::Bind<&LumoDataNested::CountLines>(this));
        nested->SetOnGetFieldData(TGetFieldDataEvent::Bind<&LumoDataNested::GetLine>(this));
        nested->SetOnInsertRecord(TInsertRecordEvent::Bind<&LumoDataNested::InsertLine>(this));
    }
    std::vector<std::vector<Variant>>& LinesOf(TDataSet* Nested) {
        Integer order = static_cast<TLumoData*>(Nested)->GetParentDataSet()->GetRecordIndex();
        if (order >= static_cast<Integer>(FLines.size())) FLines.resize(static_cast<std::size_t>(order) + 1);
        return FLines[static_cast<std::size_t>(order)];
    }
    void CountLines(TDataSet* Nested, Integer& Count) {
        ++FCounts;
        Count = static_cast<Integer>(LinesOf(Nested).size());
    }
    void GetLine(TDataSet* Nested, Integer Index, TField* Field, Variant& Data) {
        Data = LinesOf(Nested).at(Index).at(Field->GetFieldName() == "Item" ? 0 : 1);
    }
    void InsertLine(TDataSet* Nested, Integer Index) {
        auto& lines = LinesOf(Nested);
        lines.insert(lines.begin() + Index, {Null(), Null()});
    }

    TRowSource FOrders{{"Id", "Lines"}};
    std::vector<std::vector<std::vector<Variant>>> FLines;
    TLumoData* FData = nullptr;
    TLumoData* FNested = nullptr;
    Integer FCounts = 0;
};

TEST_F(LumoDataNested, TakesItsDefinitionsFromTheParent) {
    ASSERT_NE(FNested, nullptr);
    EXPECT_EQ(FNested->GetOwner(), FData->FieldByName("Lines"));
    EXPECT_TRUE(FNested->GetObjectView());
    FNested->Open();
    ASSERT_EQ(FNested->GetFieldDefs()->GetCount(), 2);
    EXPECT_EQ(FNested->GetFieldDefs()->GetItem(1)->GetName(), "Qty");
    EXPECT_EQ(FNested->GetParentDataSet(), FData);
}

TEST_F(LumoDataNested, FollowsTheParentsCurrentRow) {
    FNested->Open();
    EXPECT_EQ(FNested->GetRecordCount(), 2);
    EXPECT_EQ(FNested->FieldByName("Item")->GetAsString(), "pen");
    FData->Next();
    EXPECT_TRUE(FNested->GetActive());
    EXPECT_EQ(FNested->GetRecordCount(), 1);
    EXPECT_EQ(FNested->FieldByName("Item")->GetAsString(), "pad");
    FNested->Close();
    EXPECT_EQ(FNested->GetParentDataSet(), nullptr);
}

TEST_F(LumoDataNested, HasNoRowsWhileTheParentInserts) {
    FNested->Open();
    FCounts = 0;
    FData->Insert();
    EXPECT_EQ(FNested->GetRecordCount(), 0);
    EXPECT_TRUE(FNested->IsEmpty());
    EXPECT_EQ(FCounts, 0);
    FData->Cancel();
    EXPECT_EQ(FNested->GetRecordCount(), 2);
}

TEST_F(LumoDataNested, InsertingPostsTheInsertingParentFirst) {
    FNested->Open();
    FData->Append();
    FData->FieldByName("Id")->SetAsInteger(3);
    FNested->Insert();
    EXPECT_EQ(FOrders.Log, (std::vector<String>{"insert 2", "set 2 Id=3"}));
    EXPECT_EQ(FData->GetRecordCount(), 3);
    FNested->Post();
    EXPECT_EQ(FLines.at(2).size(), 1u);
    EXPECT_EQ(FNested->GetRecordCount(), 1);
}

// A nested dataset of a persistent dataset field, as a form file holds both, opens and closes with
// its parent.
TEST_F(LumoDataNested, APersistentFieldsNestedDataSetFollowsTheParentsOpenAndClose) {
    FData->Close();
    auto persistent = [this](TField* Field, const String& Name) {
        Field->SetFieldName(Name);
        Field->SetDataSet(FData);
    };
    persistent(New<TIntegerField>(FData), "Id");
    persistent(New<TDataSetField>(FData), "Lines");
    auto* nested = New<TLumoData>(FData);
    CreateNested(FData, nested, nullptr);
    nested->SetDataSetField(static_cast<TDataSetField*>(FData->FieldByName("Lines")));
    EXPECT_FALSE(nested->GetActive());
    FData->Open();
    ASSERT_TRUE(nested->GetActive());
    EXPECT_EQ(nested->FieldByName("Item")->GetAsString(), "pen");
    FData->Next();
    EXPECT_EQ(nested->FieldByName("Item")->GetAsString(), "pad");
    FData->Close();
    EXPECT_FALSE(nested->GetActive());
    FData->Open();
    EXPECT_EQ(nested->GetRecordCount(), 2);
}

TEST(LumoDataNestedParent, NestedDatasetOpensWithItsParentAndBuildsItsDefinitions) {
    auto* parent = New<TLumoData>(nullptr);
    TFieldDef* lines = parent->GetFieldDefs()->Add("Lines", ftDataSet);
    lines->GetChildDefs()->Add("Item", ftString, 10);
    parent->Open();
    auto* nested = static_cast<TDataSetField*>(parent->FieldByName("Lines"))->GetNestedDataSet();
    ASSERT_TRUE(Is<TLumoData>(nested));
    EXPECT_TRUE(nested->GetActive());  // opened with its parent, when it made its fields
    EXPECT_EQ(nested->GetFieldDefs()->GetCount(), 1);
    parent->Free();
}

// A dataset field inside an object field finds its definition among the object field's children.
TEST(LumoDataNestedParent, ANestedDatasetInsideAnObjectFieldTakesItsDefinitionsFromThere) {
    auto parent = MakeOwned<TLumoData>(nullptr);
    TFieldDef* address = parent->GetFieldDefs()->Add("Address", ftADT);
    address->GetChildDefs()->Add("Street", ftString, 20);
    address->GetChildDefs()->Add("Visits", ftDataSet)->GetChildDefs()->Add("Day", ftDate);
    parent->Open();
    auto* visits = static_cast<TDataSetField*>(parent->FieldByName("Address.Visits"));
    TDataSet* nested = visits->GetNestedDataSet();
    EXPECT_TRUE(nested->GetActive());
    ASSERT_EQ(nested->GetFieldDefs()->GetCount(), 1);
    EXPECT_EQ(nested->GetFieldDefs()->GetItem(0)->GetName(), "Day");
}

}  // namespace
}  // namespace lumo::test
