// Field definitions that the common provider builds from an item class's published properties.
#include <gtest/gtest.h>

#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// Every type that ExactMatch maps to a field type of its own width.
class TMeasures : public TPersistent {
    LUMO_CLASS(TMeasures, TPersistent)
public:
    Byte AByte = 0;
    ShortInt AShortInt = 0;
    Cardinal ACardinal = 0;
    AnsiChar AChar = 0;
    Single ASingle = 0;
    // Held in a Double but published with TypeInfoExtended, so to the provider it is an Extended
    // property and ExactMatch gives ftExtended.
    Double AExtended = 0;
    SmallInt ASmallInt = 0;
    Word AWord = 0;
};

// Two persistent classes that publish each other.
class TNodeB;
class TNodeA : public TPersistent {
    LUMO_CLASS(TNodeA, TPersistent)
public:
    Integer Weight = 0;
    // Stays null in these tests. The definitions below it are built from the declared class
    // TNodeB, not from an object.
    TNodeB* Next = nullptr;
};
class TNodeB : public TPersistent {
    LUMO_CLASS(TNodeB, TPersistent)
public:
    String Label;
    TNodeA* Back = nullptr;
};

// Safe to call from several tests, since the static flag lets the classes be published once. The
// order of the Property calls matters for the node classes, whose field names are compared in
// sequence.
void PublishDefinitionClasses() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TMeasures>()
        .Property("AByte", &TMeasures::AByte, &TMeasures::AByte)
        .Property("AShortInt", &TMeasures::AShortInt, &TMeasures::AShortInt)
        .Property("ACardinal", &TMeasures::ACardinal, &TMeasures::ACardinal)
        .Property("AChar", &TMeasures::AChar, &TMeasures::AChar)
        .Property("ASingle", &TMeasures::ASingle, &TMeasures::ASingle)
        .Property("AExtended", TypeInfoExtended(), &TMeasures::AExtended, &TMeasures::AExtended)
        .Property("ASmallInt", &TMeasures::ASmallInt, &TMeasures::ASmallInt)
        .Property("AWord", &TMeasures::AWord, &TMeasures::AWord);
    Published<TNodeA>().Property("Weight", &TNodeA::Weight, &TNodeA::Weight).Property("Next", &TNodeA::Next, &TNodeA::Next);
    Published<TNodeB>().Property("Label", &TNodeB::Label, &TNodeB::Label).Property("Back", &TNodeB::Back, &TNodeB::Back);
}

// The tests fill this with brace lists, so the order of the members is the column order of the
// expectation tables. Size is 0 for types that carry no size.
struct TDefCase {
    const char* Name;
    TFieldType Type;
    Integer Size;
    bool ReadOnly;
    bool Hidden;
};

// Compares by position, so the order of the definitions counts as well as their content.
void ExpectDefs(TFieldDefs* Defs, const std::vector<TDefCase>& Cases) {
    // Stops this helper on a different count, before the loop could index past the end of Cases.
    // It does not stop the calling test, which goes on with its next check.
    ASSERT_EQ(Defs->GetCount(), static_cast<Integer>(Cases.size()));
    for (Integer i = 0; i < Defs->GetCount(); ++i) {
        const TDefCase& c = Cases[static_cast<std::size_t>(i)];
        TFieldDef* def = Defs->GetItem(i);
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(def->GetName(), c.Name);
        EXPECT_EQ(def->GetDataType(), c.Type);
        EXPECT_EQ(def->GetSize(), c.Size);
        EXPECT_EQ(def->GetAttributes().Contains(faReadonly), c.ReadOnly);
        EXPECT_EQ(def->GetAttributes().Contains(faHiddenField), c.Hidden);
    }
}

// Lists one level. The parts of an object field have to be asked for through its GetChildDefs.
std::vector<String> DefNames(TFieldDefs* Defs) {
    std::vector<String> names;
    for (Integer i = 0; i < Defs->GetCount(); ++i) names.push_back(Defs->GetItem(i)->GetName());
    return names;
}

}  // namespace

using DefinitionsTest = ListProviderTest;

TEST_F(DefinitionsTest, EachPropertyKindGetsItsFieldTypeSizeAndAttributes) {
    FDataSet->Open();
    ExpectDefs(FDataSet->GetFieldDefs(),
               {{"Id", ftInteger, 0, false, false},       {"Name", ftString, 20, false, false},
                {"Note", ftMemo, 0, false, false},        {"Title", ftWideString, 24, false, false},
                {"Born", ftDate, 0, false, false},        {"Active", ftBoolean, 0, false, false},
                {"Shade", ftString, 10, false, false},    {"Shades", ftString, 20, false, false},
                {"Colour", ftString, 25, false, false},   {"Charset", ftString, 20, false, false},
                {"Balance", ftCurrency, 0, false, false}, {"Score", ftFloat, 0, false, false},
                {"Small", ftSmallint, 0, false, false},   {"Tiny", ftWord, 0, false, false},
                {"Big", ftLargeint, 0, false, false},     {"Secret", ftString, 80, false, true},
                {"Extra", ftVariant, 0, false, false},    {"Area", ftInteger, 0, true, false},
                {"Address", ftADT, 0, true, false},       {"Children", ftDataSet, 0, true, false},
                {"Picture", ftGraphic, 0, false, false}});
    // Address is a single entry in the main table and its parts are checked here, one level down.
    // Their size 80 equals the provider's default StringFieldSize.
    ExpectDefs(FDataSet->GetFieldDefs()->Find("Address")->GetChildDefs(),
               {{"Street", ftString, 80, false, false}, {"City", ftString, 80, false, false}});
    // The attributes must also reach the field objects: a hidden definition makes an invisible
    // field and a read-only one a read-only field.
    EXPECT_FALSE(FDataSet->FieldByName("Secret")->GetVisible());
    EXPECT_TRUE(FDataSet->FieldByName("Area")->GetReadOnly());
}

TEST_F(DefinitionsTest, ExactMatchMapsNumbersToTheirOwnWidths) {
    PublishDefinitionClasses();
    struct Case {
        const char* Name;
        TFieldType Plain;
        TFieldType Exact;
    };
    // Without ExactMatch narrow types share a wider field, as AByte with ftWord, or ACardinal with
    // ftInteger. ASmallInt and AWord have fitting types already and stay the same in both modes.
    const std::vector<Case> cases = {
        {"AByte", ftWord, ftByte},          {"AShortInt", ftSmallint, ftShortint}, {"ACardinal", ftInteger, ftLongWord},
        {"AChar", ftWord, ftByte},          {"ASingle", ftFloat, ftSingle},        {"AExtended", ftFloat, ftExtended},
        {"ASmallInt", ftSmallint, ftSmallint}, {"AWord", ftWord, ftWord}};
    // The fixture's list still holds people, so this test looks at definitions and reads no
    // values.
    FProvider->SetItemClass(TMeasures::ClassInfo());
    for (bool exact : {false, true}) {
        // Set while the dataset is closed, so that the following Open builds the definitions for
        // the new mode.
        FProvider->SetExactMatch(exact);
        FDataSet->Open();
        for (const Case& c : cases) {
            SCOPED_TRACE(String(c.Name) + (exact ? " exact" : ""));
            EXPECT_EQ(FDataSet->GetFieldDefs()->Find(c.Name)->GetDataType(), exact ? c.Exact : c.Plain);
        }
        FDataSet->Close();
    }
}

TEST_F(DefinitionsTest, ExtraFieldsComeFirstAndAreReadOnly) {
    // Switched on in the order class, record number, index, yet expected as index, record number,
    // class: the provider fixes the order, not the calls.
    FProvider->SetAddClassField(true);
    FProvider->SetAddRecNoField(true);
    FProvider->SetAddIndexField(true);
    // TObject publishes no properties here, which leaves just the three extra fields to compare.
    FProvider->SetItemClass(TObject::ClassInfo());
    FDataSet->Open();
    ExpectDefs(FDataSet->GetFieldDefs(), {{"_Index", ftInteger, 0, true, false},
                                          {"_RecNo", ftInteger, 0, true, false},
                                          {"_Class", ftString, 20, true, false}});
}

TEST_F(DefinitionsTest, ClassesThatPublishEachOtherStopWhereTheyRepeat) {
    PublishDefinitionClasses();
    FProvider->SetItemClass(TNodeA::ClassInfo());
    FDataSet->Open();
    EXPECT_EQ(DefNames(FDataSet->GetFieldDefs()), (std::vector<String>{"Weight", "Next"}));
    // TNodeA leads through Next to TNodeB, whose Back would lead to TNodeA again. Back is left out
    // at that point, so Label is the single child; following it would never end.
    EXPECT_EQ(DefNames(FDataSet->GetFieldDefs()->Find("Next")->GetChildDefs()), (std::vector<String>{"Label"}));
    FDataSet->Close();
    FProvider->SetPivotTable(true);
    FDataSet->Open();
    EXPECT_EQ(FDataSet->GetRecordCount(), 2);  // Weight and Next.Label
}

TEST_F(DefinitionsTest, PivotModeHasOneValueColumnPerItemAndOneRowPerProperty) {
    FProvider->SetPivotTable(true);
    FDataSet->Open();
    // Three people give three value columns. The first has no number, and the others count on from
    // _1.
    EXPECT_EQ(DefNames(FDataSet->GetFieldDefs()),
              (std::vector<String>{"_Names", "_Values", "_Values_1", "_Values_2"}));
    std::vector<String> rows;
    for (FDataSet->First(); !FDataSet->GetEof(); FDataSet->Next()) rows.push_back(FDataSet->FieldByName("_Names")->GetAsString());
    // Address is replaced by one row for each of its parts, and Children and Picture get no row,
    // so the 21 properties become 20 rows.
    EXPECT_EQ(rows, (std::vector<String>{"Id", "Name", "Note", "Title", "Born", "Active", "Shade", "Shades", "Colour",
                                         "Charset", "Balance", "Score", "Small", "Tiny", "Big", "Secret", "Extra",
                                         "Area", "Address.Street", "Address.City"}));
    EXPECT_TRUE(FDataSet->FieldByName("_Names")->GetReadOnly());
    EXPECT_FALSE(FDataSet->FieldByName("_Values_1")->GetReadOnly());

    // Taking the instance away closes the dataset and clears its definitions. Giving the same list
    // again to an open dataset would change nothing, and the old columns would stay.
    FDataSet->SetDataInstance(nullptr);
    // Deletes from the back, so that index 1 still means the second person and one person remains.
    FList->Delete(2);
    FList->Delete(1);
    FDataSet->SetDataInstance(FList);
    FDataSet->Open();
    EXPECT_EQ(DefNames(FDataSet->GetFieldDefs()), (std::vector<String>{"_Names", "_Values"}));
}

// Every effective change closes the attached datasets and clears their definitions; the stored
// tests compare with the defaults.
TEST_F(DefinitionsTest, SettingsFallBackToTheirDefaultsAndTellTheDataSets) {
    struct Case {
        const char* What;
        std::function<void()> Change;
        bool Closes;
    };
    // The cases build on each other and must keep this order. The empty name counts as a change
    // because "Kind" was set before it and it restores "_Class", size -1 restores 80 after 30, and
    // class field size 0 stands for the default 20 already in force, so nothing closes.
    const std::vector<Case> cases = {
        {"same class field name", [&] { FProvider->SetClassFieldName("_Class"); }, false},
        {"other class field name", [&] { FProvider->SetClassFieldName("Kind"); }, true},
        {"empty class field name", [&] { FProvider->SetClassFieldName(""); }, true},
        {"class field size 0", [&] { FProvider->SetClassFieldSize(0); }, false},
        {"string field size", [&] { FProvider->SetStringFieldSize(30); }, true},
        {"string field size -1", [&] { FProvider->SetStringFieldSize(-1); }, true},
        {"same item class", [&] { FProvider->SetItemClass(TPerson::ClassInfo()); }, false},
        {"owns objects", [&] { FProvider->SetOwnsObjects(true); }, false},
        {"pivot table", [&] { FProvider->SetPivotTable(true); }, true},
        {"pivot table back", [&] { FProvider->SetPivotTable(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FDataSet->Open();
        c.Change();
        // An effective change must both close the dataset and empty its definitions, and any other
        // must do neither, so one flag serves both checks.
        EXPECT_EQ(FDataSet->GetActive(), !c.Closes);
        EXPECT_EQ(FDataSet->GetFieldDefs()->GetCount() == 0, c.Closes);
        FDataSet->Close();
    }
    // By the end of the cases each changed setting has been brought back through an empty, zero or
    // negative value, so the defaults must show.
    EXPECT_EQ(FProvider->GetClassFieldName(), "_Class");
    EXPECT_EQ(FProvider->GetClassFieldSize(), 20);
    EXPECT_EQ(FProvider->GetStringFieldSize(), 80);
    // A name equal to the default is not stored, even though it was changed and restored on the
    // way.
    EXPECT_FALSE(FProvider->IsClassFieldNameStored());
    FProvider->SetClassFieldName("Kind");
    EXPECT_TRUE(FProvider->IsClassFieldNameStored());
}

}  // namespace lumo::test
