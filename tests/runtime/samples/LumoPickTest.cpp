// Pick lists: a string list read and written as records, the split of a line into item and text,
// the list the component holds, Null values, packet files, copies from other datasets and form
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Rtti.h"
#include "lumo/runtime/samples/LumoPick.h"

using namespace platform;
using namespace lumo;

namespace {

using TLines = std::vector<String>;

// The expected lines are built from this constant through Joined, so it must not be a character
// that occurs in the sample texts; otherwise a text would split where the tables expect it whole.
constexpr char D = PickListDelimiter;

// Parts joined by the internal list's delimiter.
String Joined(std::initializer_list<String> Parts) {
    // Every part counts, empty ones included: two empty parts give a line that is just the
    // delimiter, which is a different stored line from an empty string.
    String line;
    for (const String& part : Parts) {
        // The first part is recognised by its address, which works because the loop binds
        // references into the initializer list. Comparing values would drop the delimiter between
        // equal parts, as in Joined({"", ""}).
        if (&part != Parts.begin()) line += D;
        line += part;
    }
    return line;
}

// The lines are copied, so a result can still be compared after the list has changed or been
// freed.
TLines LinesOf(TStrings* List) {
    TLines lines;
    for (Integer i = 0; i < List->GetCount(); ++i) lines.push_back(List->GetStrings(i));
    return lines;
}

void AddLines(TStrings* List, const TLines& Lines) {
    for (const String& line : Lines) List->Add(line);
}

// Item and text of every record, in view order.
std::vector<std::pair<String, String>> RowsOf(TDataSet* DataSet) {
    std::vector<std::pair<String, String>> rows;
    // The walk moves the cursor and leaves it at the end, so a test that edits after calling this
    // has to position the dataset again.
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next())
        rows.emplace_back(DataSet->FieldByName("Item")->GetAsString(), DataSet->FieldByName("Text")->GetAsString());
    return rows;
}

// NullStrictConvert as a test sets it, put back afterwards.
class TNullConvert {
public:
    // The initializer runs before the body, so the former setting is saved before it is
    // overwritten.
    explicit TNullConvert(bool Strict) : FSaved(NullStrictConvert) { NullStrictConvert = Strict; }
    // Running as a destructor, this also restores the setting when a failed ASSERT leaves the test
    // early, so later tests don't inherit it.
    ~TNullConvert() { NullStrictConvert = FSaved; }
    // A copy would put the saved value back a second time, at whatever moment it went out of
    // scope.
    TNullConvert(const TNullConvert&) = delete;
    TNullConvert& operator=(const TNullConvert&) = delete;

private:
    bool FSaved;
};

// GoogleTest builds a new fixture for each test, so every test starts with a closed component
// whose list has not been touched.
class LumoPickTest : public ::testing::Test {
protected:
    // The pick text open over the internal list holding Lines.
    TLumoPickText* OpenText(const TLines& Lines) {
        // Lines are appended to what the list already holds, and before the open, because records
        // are counted then. A test that reuses the component must close it and clear the list
        // first.
        AddLines(FText->GetListInstance(), Lines);
        FText->Open();
        return FText.get();
    }
    // Edits the first record: Field gets Value, then the post.
    void PostFirst(const String& Field, const Variant& Value) {
        // The cursor may be anywhere after an earlier walk or append, so the edit goes back to the
        // first record explicitly.
        FText->First();
        FText->Edit();
        FText->FieldByName(Field)->SetValue(Value);
        FText->Post();
    }
    // The list is asked for on each call rather than kept, since SetListInstance can replace it
    // during a test.
    TLines Lines() { return LinesOf(FText->GetListInstance()); }

    TOwned<TLumoPickText> FText = MakeOwned<TLumoPickText>(nullptr);
};

// ---- Defaults, definitions and the list ------------------------------------------------------

TEST_F(LumoPickTest, BothListsStartWithTheirDefaultsAndAlwaysHaveAList) {
    auto list = MakeOwned<TLumoPickList>(nullptr);
    EXPECT_EQ(list->GetListFieldName(), "Item");
    EXPECT_EQ(list->GetListFieldSize(), 20);
    EXPECT_EQ(FText->GetTextFieldName(), "Text");
    EXPECT_EQ(FText->GetTextFieldSize(), 80);

    // Rows can be read and stored before the first open: asking makes the internal list.
    EXPECT_TRUE(list->GetDataReaded());
    EXPECT_TRUE(list->GetDataStored());
    // An ASSERT, because the following checks go through this pointer.
    ASSERT_NE(list->GetListInstance(), nullptr);
    EXPECT_EQ(list->GetListInstance()->GetDelimiter(), D);
    EXPECT_EQ(list->GetListInstance()->GetCount(), 0);

    // An empty list opens as an empty dataset, and a posted record becomes a line.
    list->Open();
    EXPECT_TRUE(list->IsEmpty());
    ASSERT_EQ(list->GetFieldDefs()->GetCount(), 1);
    EXPECT_EQ(list->GetFieldDefs()->GetItem(0)->GetName(), "Item");
    EXPECT_EQ(list->GetFieldDefs()->GetItem(0)->GetDataType(), ftString);
    EXPECT_EQ(list->GetFieldDefs()->GetItem(0)->GetSize(), 20);
    list->Append();
    list->FieldByName("Item")->SetAsString("first");
    list->Post();
    // With a single field the value is the whole line and no delimiter is added. TLumoPickText
    // differs: an item posted alone is stored with a delimiter after it.
    EXPECT_EQ(LinesOf(list->GetListInstance()), (TLines{"first"}));

    OpenText({});
    TFieldDefs* defs = FText->GetFieldDefs();
    ASSERT_EQ(defs->GetCount(), 2);
    EXPECT_EQ(defs->GetItem(0)->GetName(), "Item");
    EXPECT_EQ(defs->GetItem(0)->GetSize(), 20);
    EXPECT_EQ(defs->GetItem(1)->GetName(), "Text");
    EXPECT_EQ(defs->GetItem(1)->GetDataType(), ftString);
    EXPECT_EQ(defs->GetItem(1)->GetSize(), 80);
}

// Each row runs its setter twice. While the dataset is open it must raise and leave both value and
// definitions alone; once closed it must take effect and empty the definitions, so that the next
// open builds them from the current names and sizes.
TEST_F(LumoPickTest, FieldNamesAndSizesFallBackToDefaultsAndRebuildTheDefinitions) {
    struct TCase {
        const char* Name;
        // Setter and getter are stored as functions so that name and size properties, which differ
        // in type, can share one loop; sizes are compared as text for the same reason.
        std::function<void(TLumoPickText*)> Set;
        std::function<String(TLumoPickText*)> Get;
        const char* Expected;
    };
    auto listSize = [](TLumoPickText* p) { return IntToStr(p->GetListFieldSize()); };
    auto textSize = [](TLumoPickText* p) { return IntToStr(p->GetTextFieldSize()); };
    auto listName = [](TLumoPickText* p) { return p->GetListFieldName(); };
    auto textName = [](TLumoPickText* p) { return p->GetTextFieldName(); };
    const TCase cases[] = {
        {"list size 0", [](TLumoPickText* p) { p->SetListFieldSize(0); }, listSize, "20"},
        {"list size -5", [](TLumoPickText* p) { p->SetListFieldSize(-5); }, listSize, "20"},
        {"list size 7", [](TLumoPickText* p) { p->SetListFieldSize(7); }, listSize, "7"},
        {"text size 0", [](TLumoPickText* p) { p->SetTextFieldSize(0); }, textSize, "80"},
        {"list name empty", [](TLumoPickText* p) { p->SetListFieldName(""); }, listName, "Item"},
        {"text name empty", [](TLumoPickText* p) { p->SetTextFieldName(""); }, textName, "Text"},
        {"text name Note", [](TLumoPickText* p) { p->SetTextFieldName("Note"); }, textName, "Note"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // A new component per row keeps one row's setting from showing up in the next.
        auto pick = MakeOwned<TLumoPickText>(nullptr);
        pick->Open();
        String before = test.Get(pick.get());
        EXPECT_THROW(test.Set(pick.get()), EDatabaseError) << "refused while open";
        EXPECT_EQ(test.Get(pick.get()), before);
        EXPECT_EQ(pick->GetFieldDefs()->GetCount(), 2);

        pick->Close();
        test.Set(pick.get());
        EXPECT_EQ(test.Get(pick.get()), test.Expected);
        // This holds even where the value ends up as it was: a list size of 0 falls back to 20,
        // which it was before, and the definitions are still emptied.
        EXPECT_EQ(pick->GetFieldDefs()->GetCount(), 0) << "the next open builds them again";
        pick->Open();
        EXPECT_EQ(pick->GetFieldDefs()->GetItem(0)->GetName(), pick->GetListFieldName());
        EXPECT_EQ(pick->GetFieldDefs()->GetItem(0)->GetSize(), pick->GetListFieldSize());
        EXPECT_EQ(pick->GetFieldDefs()->GetItem(1)->GetName(), pick->GetTextFieldName());
        EXPECT_EQ(pick->GetFieldDefs()->GetItem(1)->GetSize(), pick->GetTextFieldSize());
    }

    // One name for both fields: the framework's duplicate-name error at open.
    FText->SetTextFieldName("Item");
    EXPECT_THROW(FText->Open(), EDatabaseError);
    // The failed open must not leave the dataset half open.
    EXPECT_FALSE(FText->GetActive());
}

// ---- Split and join ---------------------------------------------------------------------------

TEST_F(LumoPickTest, ALineSplitsAtItsFirstDelimiter) {
    struct TCase {
        String Line, Item, Text;
    };
    // Only the first delimiter separates. With three parts a, b and c the item is "a" and the text
    // keeps the second delimiter between b and c. Without a delimiter the whole line is the item.
    const TCase cases[] = {
        {Joined({"apple", "a fruit"}), "apple", "a fruit"},
        {"no delimiter", "no delimiter", ""},
        {Joined({"", "only text"}), "", "only text"},
        {Joined({"only item", ""}), "only item", ""},
        {Joined({"a", "b", "c"}), "a", Joined({"b", "c"})},
        {"", "", ""},
    };
    TLines lines;
    for (const TCase& test : cases) lines.push_back(test.Line);
    OpenText(lines);
    auto rows = RowsOf(FText.get());
    // The sizes must match before the loop, because one index runs through both rows and cases.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].first, cases[i].Item);
        EXPECT_EQ(rows[i].second, cases[i].Text);
    }
}

TEST_F(LumoPickTest, WritingAPartKeepsTheOtherPart) {
    struct TCase {
        String Line;
        const char* Field;
        String Value, Stored;
    };
    // Writing the item replaces what stands before the first delimiter, and writing the text
    // replaces everything after it, so a text of "z" over a, b, c leaves only a and z. Either
    // write puts a delimiter in: "plain" with the item "new" is stored as "new" plus the
    // delimiter.
    const TCase cases[] = {
        {Joined({"a", "b"}), "Item", "z", Joined({"z", "b"})},
        {Joined({"a", "b"}), "Text", "z", Joined({"a", "z"})},
        {"plain", "Text", "new", Joined({"plain", "new"})},
        {"plain", "Item", "new", Joined({"new", ""})},
        {Joined({"a", "b", "c"}), "Item", "z", Joined({"z", "b", "c"})},
        {Joined({"a", "b", "c"}), "Text", "z", Joined({"a", "z"})},
        // An item holding the delimiter is stored as it is; read back, the line splits there.
        {Joined({"a", "b"}), "Item", Joined({"x", "y"}), Joined({"x", "y", "b"})},
        // A line break stays inside the one line.
        {Joined({"a", "b"}), "Text", "two\r\nlines", Joined({"a", "two\r\nlines"})},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Stored);
        // Closing and clearing come first because OpenText only appends; without them PostFirst
        // would edit the line left by the previous row.
        FText->Close();
        FText->GetListInstance()->Clear();
        OpenText({test.Line});
        PostFirst(test.Field, test.Value);
        EXPECT_EQ(Lines(), (TLines{test.Stored}));
    }
    // The last row's record is still open here, so this reads its line break back as part of one
    // text in one record.
    EXPECT_EQ(RowsOf(FText.get()), (std::vector<std::pair<String, String>>{{"a", "two\r\nlines"}}));
}

TEST_F(LumoPickTest, NewRecordsAreBuiltFieldByFieldAndDeletesRemoveTheirLine) {
    OpenText({"kept"});
    // Fields are assigned in the order given, which lets the third call set the text before the
    // item and still expect the item first in the line.
    auto append = [this](std::vector<std::pair<const char*, const char*>> Values) {
        FText->Append();
        for (auto [field, value] : Values) FText->FieldByName(field)->SetAsString(value);
        FText->Post();
    };
    append({{"Item", "only item"}});
    append({{"Text", "only text"}});
    append({{"Text", "text"}, {"Item", "item"}});
    // A part that was never assigned is stored empty, but the delimiter is there in each new line.
    // The line "kept" was not edited and gains none.
    EXPECT_EQ(Lines(), (TLines{"kept", Joined({"only item", ""}), Joined({"", "only text"}), Joined({"item", "text"})}));

    // An insert goes before the current record.
    FText->First();
    // The cursor moves to the second record, so the insert lands at index 1 and the former second
    // line moves down.
    FText->Next();
    FText->Insert();
    FText->FieldByName("Item")->SetAsString("between");
    FText->Post();
    EXPECT_EQ(Lines()[1], Joined({"between", ""}));

    FText->First();
    FText->Delete();
    EXPECT_EQ(Lines().front(), Joined({"between", ""}));
    // One line at the start, three appended, one inserted and one deleted leave four.
    EXPECT_EQ(FText->GetRecordCount(), 4);
}

TEST_F(LumoPickTest, FieldsOfOtherNamesReadAndWriteTheWholeLine) {
    // Names compare exactly: "Item" is not the item field once ListFieldName is "ITEM".
    FText->SetListFieldName("ITEM");
    // The definitions are added after the name is set, since setting a name empties them. The open
    // then uses these three instead of building the usual two.
    FText->GetFieldDefs()->Add("Item", ftString, 20);
    FText->GetFieldDefs()->Add("Text", ftString, 80);
    FText->GetFieldDefs()->Add("Line", ftString, 80);
    OpenText({Joined({"a", "b"})});
    // With TextFieldName still "Text", only that field reads a part. "Item" and "Line" match
    // neither configured name and both give the complete line.
    EXPECT_EQ(FText->FieldByName("Item")->GetAsString(), Joined({"a", "b"}));
    EXPECT_EQ(FText->FieldByName("Text")->GetAsString(), "b");
    EXPECT_EQ(FText->FieldByName("Line")->GetAsString(), Joined({"a", "b"}));
    PostFirst("Line", "whole");
    // A whole-line write replaces the former delimiter too, so nothing of "a" or "b" remains.
    EXPECT_EQ(Lines(), (TLines{"whole"}));
    PostFirst("Item", "again");
    EXPECT_EQ(Lines(), (TLines{"again"}));
}

TEST_F(LumoPickTest, NullRaisesWhileStrictAndEmptiesOnlyItsPartOtherwise) {
    auto list = MakeOwned<TLumoPickList>(nullptr);
    list->GetListInstance()->Add("whole");
    list->Open();
    OpenText({Joined({"a", "b"})});
    {
        // The guard lives only in this block, so the earlier setting is back before the loose
        // guard saves it.
        TNullConvert strict(true);
        // The casts give both entries one pointer type, which the braced list needs to be deduced.
        for (TDataSet* dataSet : {static_cast<TDataSet*>(list.get()), static_cast<TDataSet*>(FText.get())}) {
            dataSet->Edit();
            dataSet->FieldByName("Item")->Clear();
            EXPECT_THROW(dataSet->Post(), EVariantTypeCastError);
            // The failed post leaves the record in edit state; cancelling drops the Null before
            // the dataset is used again.
            dataSet->Cancel();
        }
        EXPECT_EQ(LinesOf(list->GetListInstance()), (TLines{"whole"}));
        EXPECT_EQ(Lines(), (TLines{Joined({"a", "b"})}));
    }
    TNullConvert loose(false);
    list->Edit();
    list->FieldByName("Item")->Clear();
    list->Post();
    // The single field covers the whole line, so Null leaves an empty line, not a removed record.
    EXPECT_EQ(LinesOf(list->GetListInstance()), (TLines{""}));
    PostFirst("Item", Null());
    EXPECT_EQ(Lines(), (TLines{Joined({"", "b"})}));
    PostFirst("Text", Null());
    // The two posts add up: a and b become an empty item with b, then just the delimiter.
    EXPECT_EQ(Lines(), (TLines{Joined({"", ""})}));
}

TEST_F(LumoPickTest, AnAssignedListIsServedWithItsOwnDelimiterAndNeverFreed) {
    // Declared outside the inner block so that it outlives the component and can be checked after
    // the component is gone.
    auto commas = MakeOwned<TStringList>();
    // No delimiter is set here: a string list separates with a comma by default, and the component
    // must split at that instead of its internal delimiter.
    AddLines(commas.get(), {"red,warm", "blue"});
    {
        auto pick = MakeOwned<TLumoPickText>(nullptr);
        pick->GetListInstance()->Add("internal line");  // freed when the assigned list replaces it
        pick->SetListInstance(commas.get());
        pick->Open();
        EXPECT_EQ(RowsOf(pick.get()), (std::vector<std::pair<String, String>>{{"red", "warm"}, {"blue", ""}}));
        pick->Last();
        pick->Edit();
        pick->FieldByName("Text")->SetAsString("cold");
        pick->Post();
        // The list can't be exchanged while the dataset is open.
        EXPECT_THROW(pick->SetListInstance(nullptr), EDatabaseError);

        // Lines the application adds are seen once the records are counted again.
        pick->Close();
        commas->Add("green,fresh");
        pick->Open();
        EXPECT_EQ(pick->GetRecordCount(), 3);
    }
    // Reading the list after the component's destruction shows that the edits went straight into
    // it and that it was not freed.
    EXPECT_EQ(LinesOf(commas.get()), (TLines{"red,warm", "blue,cold", "green,fresh"}));

    // Nil goes back to a new, empty internal list.
    FText->SetListInstance(commas.get());
    FText->SetListInstance(nullptr);
    FText->Open();
    EXPECT_TRUE(FText->IsEmpty());
    EXPECT_NE(FText->GetListInstance(), commas.get());
    EXPECT_EQ(FText->GetListInstance()->GetDelimiter(), D);
}

TEST_F(LumoPickTest, AssigningTheListInUseAgainKeepsItAndItsLines) {
    TStrings* internal = FText->GetListInstance();
    internal->Add(Joined({"kept", "line"}));
    // Assigning the internal list to itself must not free it as a list being replaced; the
    // component would be left with a dangling pointer and the line would be lost.
    FText->SetListInstance(internal);
    ASSERT_EQ(FText->GetListInstance(), internal);
    OpenText({});
    EXPECT_EQ(RowsOf(FText.get()), (std::vector<std::pair<String, String>>{{"kept", "line"}}));
    // Still the component's own list: freeing the component frees it (the leak check sees it).

    auto assigned = MakeOwned<TStringList>();
    auto other = MakeOwned<TLumoPickList>(nullptr);
    other->SetListInstance(assigned.get());
    // A repeated assignment must not turn an outside list into an owned one, or the reset below
    // would free it and the next Add would use freed memory.
    other->SetListInstance(assigned.get());
    other.reset();
    assigned->Add("still usable");
    EXPECT_EQ(assigned->GetCount(), 1);
}

TEST_F(LumoPickTest, ARecordOutsideTheListRaisesTheListsIndexError) {
    OpenText({"one", "two"});
    FText->Last();
    // The dataset still stands on its second record, index 1, while the list now has no lines, so
    // the post reaches for an index that does not exist.
    FText->GetListInstance()->Clear();  // behind the dataset's back
    FText->Edit();
    FText->FieldByName("Text")->SetAsString("lost?");
    EXPECT_THROW(FText->Post(), EStringListError);
    FText->Cancel();
    // The failed post must not have added a line in place of the missing one.
    EXPECT_TRUE(Lines().empty());
}

// ---- Packets, copies and form files -----------------------------------------------------------

class LumoPickPacketTest : public LumoPickTest {
protected:
    // Runs after a failed test as well, and removing a folder that was never created is not an
    // error.
    void TearDown() override { std::filesystem::remove_all(FFolder); }
    String PathOf(const char* Name) {
        std::filesystem::create_directories(FFolder);
        return (FFolder / Name).string();
    }

    // Process id and test name together keep test processes running at the same time out of each
    // other's folders.
    std::filesystem::path FFolder =
        std::filesystem::temp_directory_path() / ("lumo-pick-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Texts that the packet must quote, and delimiters inside the texts.
    TLines FLines{Joined({"plain", "text"}),        Joined({"comma,item", "\"quoted\", text"}),
                  Joined({"", "no item"}),          Joined({"no text", ""}),
                  Joined({"nested", "b", "c"}),     "without delimiter"};
};

TEST_F(LumoPickPacketTest, APacketFileBringsBackEveryLine) {
    String file = PathOf("pick.csv");
    OpenText(FLines);
    FText->SaveToFile(file, false);

    // Loaded at open into an assigned list, one line per row; a line without delimiter comes back
    // with an empty text, which is the same record.
    auto target = MakeOwned<TStringList>();
    // The assigned list's delimiter is the one used for splitting. Left at the comma, "comma,item"
    // would be cut inside the item.
    target->SetDelimiter(D);
    auto copy = MakeOwned<TLumoPickText>(nullptr);
    copy->SetListInstance(target.get());
    copy->SetFileName(file);
    copy->Open();
    TLines expected = FLines;
    // Loading writes item and text separately, and those writes put the delimiter in, so this line
    // returns one character longer than it was saved.
    expected.back() = Joined({"without delimiter", ""});
    EXPECT_EQ(LinesOf(target.get()), expected);
    EXPECT_EQ(RowsOf(copy.get()), RowsOf(FText.get()));
}

TEST_F(LumoPickPacketTest, CopiesFromAnotherDatasetTurnNullsIntoEmptyParts) {
    // Rows and both handlers are declared before the source that calls them, so they outlive it.
    // The first two rows have a Null on one side each.
    std::vector<std::pair<Variant, Variant>> rows{{"x", Null()}, {Null(), "y"}, {"both", "set"}};
    auto count = [&rows](TDataSet*, Integer& Count) { Count = static_cast<Integer>(rows.size()); };
    auto get = [&rows](TDataSet*, Integer Index, TField* Field, Variant& Data) {
        // Any field other than "Item" gets the second value, which is enough because the source
        // defines just two fields.
        Data = Field->GetFieldName() == "Item" ? rows[Index].first : rows[Index].second;
    };
    auto source = MakeOwned<TLumoData>(nullptr);
    source->GetFieldDefs()->Add("Item", ftString, 20);
    source->GetFieldDefs()->Add("Text", ftString, 80);
    source->SetOnCountRecords(HandlerOf(count));
    source->SetOnGetFieldData(HandlerOf(get));
    source->Open();

    OpenText({"replaced"});
    FText->LoadFromDataSet(source.get(), false);
    // The former line is gone, and x with Null becomes "x" plus the delimiter. Under strict
    // conversion these Nulls would raise, so the copy has to run with it switched off.
    EXPECT_EQ(Lines(), (TLines{Joined({"x", ""}), Joined({"", "y"}), Joined({"both", "set"})}));
    EXPECT_TRUE(NullStrictConvert) << "put back after the copy";
}

TEST_F(LumoPickPacketTest, AFormFileKeepsThePropertiesAndThePacket) {
    std::vector<String> names;
    for (PPropInfo info : GetPropList(TLumoPickText::ClassInfo())) names.push_back(info->Name);
    // The comparison covers order as well as names, so adding, removing or moving a published
    // property shows up here.
    EXPECT_EQ(names, (std::vector<String>{
                         "Name", "Tag", "ListFieldName", "ListFieldSize", "Active", "AutoCalcFields", "DataAssign",
                         "DataFormat", "DataPacket", "DataStorage", "DetailFields", "DefaultWidth", "FileName",
                         "Filtered", "IndexFieldNames", "MasterFields", "MasterSource", "ObjectView", "ReadOnly",
                         "ZipFileName", "ZipRetention", "AfterCancel", "AfterClose", "AfterDelete", "AfterEdit",
                         "AfterInsert", "AfterOpen", "AfterPost", "AfterRefresh", "AfterScroll", "BeforeCancel",
                         "BeforeClose", "BeforeDelete", "BeforeEdit", "BeforeInsert", "BeforeOpen", "BeforePost",
                         "BeforeRefresh", "BeforeScroll", "OnCalcFields", "OnDeleteError", "OnEditError",
                         "OnFilterRecord", "OnNewRecord", "OnPostError", "TextFieldName", "TextFieldSize"}));
    for (TClass cls : {TLumoPickList::ClassInfo(), TLumoPickText::ClassInfo()}) {
        auto* platforms = TRttiContext().GetType(cls).GetAttribute<ComponentPlatformsAttribute>();
        ASSERT_NE(platforms, nullptr) << cls->ClassName();
        EXPECT_EQ(platforms->GetPlatforms(), pidWin32 | pidWin64);
    }

    // Item name and text size are moved off their defaults while item size and text name stay on
    // them, which gives the form text both kinds to check.
    FText->SetName("Picks");
    FText->SetListFieldName("Code");
    FText->SetTextFieldSize(40);
    OpenText(FLines);
    FText->SaveToDataPacket(FText.get());
    // Closed before writing so that the form does not bring the copy back already open; its list
    // must be empty until the explicit open below.
    FText->Close();

    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), FText.get());
    // Writing leaves the position at the end of the stream, so it is rewound before the conversion
    // to text.
    stream->SetPosition(0);
    auto text = MakeOwned<TStringStream>();
    ObjectBinaryToText(stream.get(), text.get());
    String form = text->GetDataString();
    EXPECT_NE(form.find("ListFieldName = 'Code'"), String::npos) << form;
    EXPECT_NE(form.find("TextFieldSize = 40"), String::npos) << form;
    // The first two are at their default values and so are not written; the other two are not
    // among the published properties listed above.
    for (const char* absent : {"ListFieldSize", "TextFieldName", "FieldDefs", "ListInstance"})
        EXPECT_EQ(form.find(absent), String::npos) << absent << " in\n" << form;

    // The conversion has read the stream to its end, so it is rewound again for the component
    // reader.
    stream->SetPosition(0);
    auto copy = MakeOwned<TLumoPickText>(nullptr);
    ReadComponent(stream.get(), copy.get());
    EXPECT_EQ(copy->GetListFieldName(), "Code");
    EXPECT_EQ(copy->GetTextFieldSize(), 40);
    EXPECT_EQ(copy->GetListInstance()->GetCount(), 0) << "the list itself is not streamed";
    copy->Open();
    TLines expected = FLines;
    expected.back() = Joined({"without delimiter", ""});
    // The lines can only have come from the streamed packet, as the copy's list was empty just
    // before the open.
    EXPECT_EQ(LinesOf(copy->GetListInstance()), expected);
}

}  // namespace
