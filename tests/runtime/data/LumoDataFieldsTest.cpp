// Fields and field definitions: definitions built from persistent fields, internal calculated
// definitions, created fields and their labels and widths, fields added in code.
#include "LumoDataFixture.h"

namespace lumo::test {
namespace {

class LumoDataFields : public ::testing::Test {
protected:
    void SetUp() override {
        FForm = New<TComponent>(nullptr);
        FData = New<TLumoData>(FForm);
        FSource.Attach(FData);
    }
    void TearDown() override { FForm->Free(); }

    // A field of the form, as the form designer makes them.
    template <class F> F* Persistent(const String& Name, TObjectField* Parent = nullptr) {
        F* field = New<F>(FForm);
        field->SetFieldName(Name);
        if (Parent != nullptr)
            field->SetParentField(Parent);
        else
            field->SetDataSet(FData);
        return field;
    }

    TComponent* FForm = nullptr;
    TLumoData* FData = nullptr;
    TRowSource FSource{{"Id"}};
};

TEST_F(LumoDataFields, PersistentFieldsGiveTheDefinitionsAtOpen) {
    Persistent<TIntegerField>("Id");
    Persistent<TStringField>("Secret")->SetVisible(false);
    auto* address = Persistent<TADTField>("Address");
    Persistent<TStringField>("Street", address);
    auto* pair = Persistent<TArrayField>("Pair");
    Persistent<TIntegerField>("Pair[0]", pair);
    Persistent<TIntegerField>("Pair[1]", pair);
    Persistent<TIntegerField>("Total")->SetFieldKind(fkCalculated);
    FData->Open();
    TFieldDefs* defs = FData->GetFieldDefs();
    ASSERT_EQ(defs->GetCount(), 4);
    EXPECT_EQ(defs->GetItem(0)->GetName(), "Id");
    EXPECT_EQ(defs->GetItem(0)->GetDataType(), ftInteger);
    EXPECT_TRUE(defs->GetItem(1)->GetAttributes().Contains(faHiddenField));
    EXPECT_FALSE(defs->GetItem(0)->GetAttributes().Contains(faHiddenField));
    ASSERT_EQ(defs->GetItem(2)->GetChildDefs()->GetCount(), 1);
    EXPECT_EQ(defs->GetItem(2)->GetChildDefs()->GetItem(0)->GetName(), "Street");
    EXPECT_EQ(defs->GetItem(3)->GetDataType(), ftArray);
    EXPECT_EQ(defs->GetItem(3)->GetSize(), 2);
}

TEST_F(LumoDataFields, DefinitionsThatMissFieldsAreRebuilt) {
    FData->GetFieldDefs()->Add("Old", ftString, 5);
    Persistent<TIntegerField>("Id");
    Persistent<TStringField>("Name");
    FData->Open();
    ASSERT_EQ(FData->GetFieldDefs()->GetCount(), 2);
    EXPECT_EQ(FData->GetFieldDefs()->GetItem(1)->GetName(), "Name");
}

TEST_F(LumoDataFields, RowFieldsAreInternalCalculatedByDefault) {
    FData->GetFieldDefs()->Add("rowlevel", ftInteger);
    FData->GetFieldDefs()->Add("RowState", ftInteger);
    FData->GetFieldDefs()->Add("Other", ftInteger);
    FData->Open();
    TFieldDefs* defs = FData->GetFieldDefs();
    EXPECT_TRUE(defs->GetItem(0)->GetInternalCalcField());
    EXPECT_TRUE(defs->GetItem(1)->GetInternalCalcField());
    EXPECT_FALSE(defs->GetItem(2)->GetInternalCalcField());
    TField* level = FData->FieldByName("rowlevel");
    EXPECT_EQ(level->GetFieldKind(), fkInternalCalc);
    EXPECT_EQ(FData->FieldByName("Other")->GetFieldKind(), fkData);
    EXPECT_FALSE(level->GetVisible());
    EXPECT_TRUE(FData->FieldByName("Other")->GetVisible());
}

TEST_F(LumoDataFields, InternalCalcFieldNamesStoresOnlyAnOwnList) {
    FData->SetInternalCalcFieldNames("RowLevel;RowOrder;RowState");
    EXPECT_FALSE(FData->IsInternalCalcFieldNamesStored());
    TFieldDef* other = FData->GetFieldDefs()->Add("Other", ftInteger);
    TFieldDef* level = FData->GetFieldDefs()->Add("RowLevel", ftInteger);
    FData->SetInternalCalcFieldNames("Total; Other");
    EXPECT_TRUE(FData->IsInternalCalcFieldNamesStored());
    EXPECT_TRUE(other->GetInternalCalcField());  // marked at once
    EXPECT_FALSE(level->GetInternalCalcField());  // the default list is off
    FData->SetInternalCalcFieldNames("");
    EXPECT_EQ(FData->GetInternalCalcFieldNames(), "RowLevel;RowOrder;RowState");
    EXPECT_TRUE(other->GetInternalCalcField());  // never cleared
}

TEST_F(LumoDataFields, MarkedDefinitionsGiveHiddenFieldsWhenAllAreCreated) {
    FData->GetFieldDefs()->Add("Id", ftInteger);
    FData->GetFieldDefs()->Add("Key", ftInteger)->SetAttributes(TFieldAttributes{faHiddenField});
    FData->Open();
    EXPECT_TRUE(FData->FieldByName("Id")->GetVisible());
    EXPECT_FALSE(FData->FieldByName("Key")->GetVisible());
}

TEST_F(LumoDataFields, MarkedDefinitionsJoiningPersistentFieldsHideOnlyAtDesignTime) {
    for (bool designing : {false, true}) {
        SCOPED_TRACE(designing ? "designing" : "running");
        TearDown();
        SetUp();
        FData->GetFieldOptions()->SetAutoCreateMode(acCombineAlways);
        FData->GetFieldDefs()->Add("Id", ftInteger);
        FData->GetFieldDefs()->Add("Key", ftInteger)->SetAttributes(TFieldAttributes{faHiddenField});
        Persistent<TIntegerField>("Id");
        if (designing) FForm->SetDesigning(true);
        FData->Open();
        EXPECT_EQ(FData->FieldByName("Key")->GetVisible(), !designing);
    }
}

TEST_F(LumoDataFields, LabelsLoseOneLeadingUnderscorePerUpdate) {
    FData->GetFieldDefs()->Add("_Item", ftString, 5);
    FData->GetFieldDefs()->Add("__Code", ftString, 5);
    FData->GetFieldDefs()->Add("_", ftString, 5);
    FData->Open();
    EXPECT_EQ(FData->FieldByName("_Item")->GetDisplayLabel(), "Item");
    EXPECT_EQ(FData->FieldByName("__Code")->GetDisplayLabel(), "_Code");
    EXPECT_EQ(FData->FieldByName("_")->GetDisplayLabel(), "_");  // empty label: the field name shows
    FData->UpdateFields();
    EXPECT_EQ(FData->FieldByName("__Code")->GetDisplayLabel(), "Code");
    EXPECT_EQ(FData->FieldByName("_Item")->GetDisplayLabel(), "Item");
}

TEST_F(LumoDataFields, DefaultWidthLimitsTextFields) {
    FData->GetFieldDefs()->Add("Long", ftString, 100);
    FData->GetFieldDefs()->Add("Short", ftString, 10);
    FData->GetFieldDefs()->Add("Number", ftInteger);
    FData->Open();
    TField* longText = FData->FieldByName("Long");
    EXPECT_EQ(longText->GetDisplayWidth(), 30);
    EXPECT_EQ(FData->FieldByName("Short")->GetDisplayWidth(), 10);
    FData->FieldByName("Number")->SetDisplayWidth(50);
    FData->SetDefaultWidth(-4);
    EXPECT_EQ(FData->GetDefaultWidth(), 0);
    EXPECT_EQ(longText->GetDisplayWidth(), 100);
    EXPECT_EQ(FData->FieldByName("Number")->GetDisplayWidth(), 50);  // not a text field
    FData->SetDefaultWidth(20);
    EXPECT_EQ(longText->GetDisplayWidth(), 20);
}

TEST_F(LumoDataFields, FieldsAddedInCodeBelongToTheDatasetAndLeaveTheDefinitions) {
    FData->GetFieldDefs()->Add("Id", ftInteger);
    TField* total = FData->AddCalcField("Total", ftFloat, 0);
    EXPECT_EQ(total->GetFieldKind(), fkCalculated);
    EXPECT_TRUE(total->GetReadOnly());
    EXPECT_EQ(total->GetOwner(), FData);
    EXPECT_EQ(FData->FindField("Total"), total);
    EXPECT_EQ(FData->GetFieldDefs()->GetCount(), 1);
    auto* names = New<TLumoData>(FForm);
    TField* name = FData->AddLookupField("Name", ftString, 10, names, "Id", "Key", "Text");
    EXPECT_EQ(name->GetFieldKind(), fkLookup);
    EXPECT_EQ(name->GetLookupDataSet(), names);
    EXPECT_EQ(name->GetLookupKeyFields(), "Key");
    EXPECT_EQ(name->GetLookupResultField(), "Text");
    FData->RemoveFields();  // they are persistent
    EXPECT_EQ(FData->GetFieldCount(), 2);
}

TEST_F(LumoDataFields, AllFieldsComeAndGoWhileClosed) {
    FData->GetFieldDefs()->Add("Id", ftInteger);
    FData->GetFieldDefs()->Add("Name", ftString, 10);
    FData->AddAllFields();
    EXPECT_EQ(FData->GetFieldCount(), 2);
    EXPECT_FALSE(FData->GetActive());
    FData->RemoveFields();
    EXPECT_EQ(FData->GetFieldCount(), 0);
    FData->Open();
    EXPECT_THROW(FData->AddDataField("More", ftInteger, 0), EDatabaseError);
    EXPECT_THROW(FData->RemoveFields(), EDatabaseError);
    EXPECT_THROW(FData->AddAllFields(), EDatabaseError);
}

TEST_F(LumoDataFields, BlobStreamsAreOnlyForBlobFields) {
    FData->GetFieldDefs()->Add("Id", ftInteger);
    FData->Open();
    EXPECT_THROW(FData->CreateBlobStream(FData->FieldByName("Id"), bmRead), EInvalidCast);
}

TEST_F(LumoDataFields, DefinitionChangesAreStored) {
    EXPECT_FALSE(FData->GetStoreDefs());
    FData->GetFieldDefs()->Add("Id", ftInteger);
    EXPECT_TRUE(FData->GetStoreDefs());
}

}  // namespace
}  // namespace lumo::test
