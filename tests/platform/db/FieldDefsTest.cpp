// Field definitions and their flat list, fields made from definitions, the field collections, name
// lists and the byte converter's variants.
#include <gtest/gtest.h>

#include "lumo/platform/db/DBBitConverter.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/StringLists.h"
#include "lumo/platform/rtl/TypInfo.h"
#include "support/MemoryDataSet.h"

namespace platform::test {
namespace {

class FieldDefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FData = New<TMemoryDataSet>(nullptr);
        FData->SetName("Data");
    }
    void TearDown() override { FData->Free(); }

    // Id, then Address (an object definition with Street and City), then a hidden column.
    void AddAddressDefs() {
        TFieldDefs* defs = FData->GetFieldDefs();
        defs->Add("Id", ftInteger, 0, true);
        TFieldDef* address = defs->Add("Address", ftADT);
        address->GetChildDefs()->Add("Street", ftString, 30);
        address->GetChildDefs()->Add("City", ftString, 20);
        TFieldDef* hidden = defs->Add("Secret", ftString, 5);
        hidden->SetAttributes({faHiddenCol});
    }

    TMemoryDataSet* FData = nullptr;
};

TEST_F(FieldDefsTest, DefinitionNamesAreUniqueWithoutCaseAndFindRaisesForMissingNames) {
    TFieldDefs* defs = FData->GetFieldDefs();
    defs->Add("Name", ftString, 10);
    EXPECT_THROW(defs->Add("NAME", ftInteger), EDatabaseError);
    EXPECT_THROW(defs->Add("", ftInteger), EDatabaseError);
    EXPECT_EQ(defs->GetCount(), 1);
    EXPECT_EQ(defs->Find("name")->GetSize(), 10);
    try {
        defs->Find("Other");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Data: Field 'Other' not found");
    }
}

TEST_F(FieldDefsTest, FlatListNamesChildDefinitionsAfterTheirParentAndLeavesOutHiddenColumns) {
    AddAddressDefs();
    TFieldDefList* list = FData->GetFieldDefList();
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetStrings(1), "Address");
    EXPECT_EQ(list->GetStrings(2), "Address.Street");
    EXPECT_EQ(list->FieldByName("address.city")->GetSize(), 20);
    EXPECT_EQ(list->Find("Secret"), nullptr);

    FData->GetFieldDefs()->SetHiddenFields(true);
    FData->GetFieldDefs()->Add("More", ftInteger);
    EXPECT_EQ(list->GetCount(), 6);
}

TEST_F(FieldDefsTest, RequiredAndFieldNumberFollowTheDefinition) {
    AddAddressDefs();
    TFieldDef* id = FData->GetFieldDefs()->GetItem(0);
    EXPECT_TRUE(id->GetRequired());
    EXPECT_TRUE(id->GetAttributes().Contains(faRequired));
    EXPECT_EQ(FData->GetFieldDefs()->GetItem(2)->GetFieldNo(), 3);
}

TEST_F(FieldDefsTest, AssignCopiesDefinitionsWithTheirChildren) {
    AddAddressDefs();
    TFieldDefs* copy = New<TFieldDefs>(static_cast<TPersistent*>(nullptr));
    copy->Assign(FData->GetFieldDefs());
    ASSERT_EQ(copy->GetCount(), 3);
    TFieldDef* address = copy->GetItem(1);
    EXPECT_EQ(address->GetDataType(), ftADT);
    ASSERT_TRUE(address->HasChildDefs());
    EXPECT_EQ(address->GetChildDefs()->GetItem(1)->GetName(), "City");
    EXPECT_TRUE(copy->GetItem(2)->GetAttributes().Contains(faHiddenCol));
    copy->Free();
}

TEST_F(FieldDefsTest, CreateFieldMakesTheFieldClassOfTheTypeWithTheDefinitionsSettings) {
    FData->GetFieldDefs()->Add("Price", ftBCD, 2);
    TFieldDef* def = FData->GetFieldDefs()->Add("Code", ftString, 8, true);
    def->SetAttributes(def->GetAttributes() + TFieldAttributes{faReadonly});
    TField* code = def->CreateField(FData);
    EXPECT_TRUE(Is<TStringField>(code));
    EXPECT_EQ(code->GetSize(), 8);
    EXPECT_TRUE(code->GetRequired());
    EXPECT_TRUE(code->GetReadOnly());
    EXPECT_EQ(code->GetDataSet(), FData);
    EXPECT_EQ(code->GetFieldKind(), fkData);
    EXPECT_EQ(FData->GetFields()->GetCount(), 1);
    TFieldDef* price = FData->GetFieldDefs()->GetItem(0);
    price->SetInternalCalcField(true);
    TField* priceField = price->CreateField(FData);
    EXPECT_TRUE(Is<TBCDField>(priceField));
    EXPECT_EQ(priceField->GetFieldKind(), fkInternalCalc);
}

TEST_F(FieldDefsTest, ObjectDefinitionsMakeChildFieldsNamedBelowTheirParent) {
    AddAddressDefs();
    auto* address = static_cast<TObjectField*>(FData->GetFieldDefs()->GetItem(1)->CreateField(FData));
    ASSERT_TRUE(Is<TADTField>(address));
    ASSERT_EQ(address->GetFieldCount(), 2);
    TField* city = address->GetFields()->GetField(1);
    EXPECT_EQ(city->GetFullName(), "Address.City");
    EXPECT_EQ(city->GetParentField(), address);
    EXPECT_EQ(city->GetDataSet(), FData);
    EXPECT_EQ(FData->GetFields()->GetCount(), 1);
    EXPECT_EQ(FData->GetFieldList()->GetCount(), 3);
    EXPECT_EQ(FData->GetFieldList()->FieldByName("Address.Street"), address->GetFields()->GetField(0));
}

TEST_F(FieldDefsTest, AnUnknownTypeCannotMakeAField) {
    TFieldDef* def = FData->GetFieldDefs()->Add("Odd", ftCursor);
    EXPECT_THROW(def->CreateField(FData), EDatabaseError);
    EXPECT_EQ(FData->GetFields()->GetCount(), 0);
}

TEST_F(FieldDefsTest, FieldsRefuseDuplicateAndMissingNames) {
    auto* first = New<TIntegerField>(FData);
    first->SetFieldName("Id");
    first->SetDataSet(FData);
    auto* second = New<TIntegerField>(FData);
    second->SetFieldName("ID");
    EXPECT_THROW(second->SetDataSet(FData), EDatabaseError);
    EXPECT_EQ(second->GetDataSet(), nullptr);
    EXPECT_THROW(FData->GetFields()->FieldByName("Name"), EDatabaseError);
    EXPECT_THROW(FData->GetFields()->CheckFieldNames("Id; Name"), EDatabaseError);
    FData->GetFields()->CheckFieldNames("Id ; id");
}

TEST_F(FieldDefsTest, IndexMovesAFieldAndFreeingItLeavesTheCollection) {
    TField* fields[3];
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        fields[i] = New<TStringField>(FData);
        fields[i]->SetFieldName(names[i]);
        fields[i]->SetDataSet(FData);
    }
    fields[2]->SetIndex(0);
    EXPECT_EQ(FData->GetFields()->GetField(0), fields[2]);
    TStrings* flat = FData->GetFieldList();  // stale after the move, rebuilt on the search
    EXPECT_EQ(flat->IndexOfObject(fields[2]), 0);
    EXPECT_EQ(fields[0]->GetIndex(), 1);
    fields[0]->Free();
    EXPECT_EQ(FData->GetFields()->GetCount(), 2);
    EXPECT_EQ(FData->GetFieldList()->GetCount(), 2);
    EXPECT_THROW(FData->GetFields()->GetField(2), EDatabaseError);
}

TEST_F(FieldDefsTest, DisplayLabelDefaultsToTheFieldName) {
    auto* field = New<TStringField>(FData);
    field->SetFieldName("Name");
    EXPECT_EQ(field->GetDisplayName(), "Name");
    field->SetDisplayLabel("Full name");
    EXPECT_EQ(field->GetDisplayLabel(), "Full name");
    field->SetDisplayLabel("Name");
    EXPECT_FALSE(field->IsDisplayLabelStored());
    EXPECT_EQ(field->GetDisplayWidth(), 20);
    field->SetDisplayWidth(7);
    EXPECT_EQ(field->GetDisplayWidth(), 7);
}

TEST(ExtractFieldNameTest, SplitsAtSemicolonsAndTrims) {
    const String names = " Id ;Name;; Last ";
    std::vector<String> parts;
    std::size_t pos = 0;
    while (pos < names.size()) parts.push_back(ExtractFieldName(names, pos));
    EXPECT_EQ(parts, (std::vector<String>{"Id", "Name", "", "Last"}));
    EXPECT_EQ(pos, names.size());
}

TEST(DBBitConverterTest, AVariantInABufferKeepsItsOwnReference) {
    TBytes buffer(sizeof(Variant) + 3, 0);
    {
        Variant text(String("a text long enough to live on the heap"));
        TDBBitConverter::UnsafeFromVariant(text, buffer, 3);
    }
    EXPECT_EQ(TDBBitConverter::UnsafeInToVariant(buffer, 3).AsString(), "a text long enough to live on the heap");
    TDBBitConverter::UnsafeFromVariant(Variant(7), buffer, 3);
    EXPECT_EQ(TDBBitConverter::UnsafeTakeVariant(buffer, 3).AsInteger(), 7);
    EXPECT_TRUE(VarIsEmpty(TDBBitConverter::UnsafeInToVariant(buffer, 3)));
}

TEST(DBBitConverterTest, CheckedFormsRefuseValuesPastTheEnd) {
    TBytes buffer(6, 0);
    TDBBitConverter::From<Integer>(-2, buffer, 2);
    EXPECT_EQ(TDBBitConverter::InTo<Integer>(buffer, 2), -2);
    EXPECT_THROW(TDBBitConverter::From<Integer>(1, buffer, 3), ERangeError);
    EXPECT_THROW(TDBBitConverter::InTo<Int64>(buffer, 0), ERangeError);
    EXPECT_THROW(TDBBitConverter::InTo<Byte>(buffer, 7), ERangeError);
}

TEST(FieldTypeNamesTest, NameEveryTypeInThePlatformsWords) {
    EXPECT_STREQ(FieldTypeName(ftUnknown), "Unknown");
    EXPECT_STREQ(FieldTypeName(ftDBaseOle), "dBaseOle");
    EXPECT_STREQ(FieldTypeName(ftFMTBcd), "FMTBcd");
    EXPECT_STREQ(FieldTypeName(TFieldType::ftSingle), "Single");
}

TEST(FieldPropertiesTest, TheFieldPublishesThePlatformsPropertiesInOrder) {
    std::vector<String> names;
    for (PPropInfo info : GetPropList(TStringField::ClassInfo())) names.push_back(String(info->Name));
    const std::vector<String> expected{
        "Name", "Tag", "Alignment", "CustomConstraint", "ConstraintErrorMessage", "DefaultExpression", "DisplayLabel",
        "DisplayWidth", "FieldKind", "FieldName", "HasConstraints", "Index", "ImportedConstraint",
        "LookupDataSet", "LookupKeyFields", "LookupResultField", "KeyFields", "LookupCache", "Origin",
        "ReadOnly", "Required", "Visible", "OnChange", "OnGetText", "OnSetText", "OnValidate", "FixedChar",
        "Size", "Transliterate"};
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace platform::test
