// The string-list providers: lines as rows, name-value lines as two fields, objects beside the
// lines, field names and sizes, the own-objects rule, and values lists in packet files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

class TLine : public TPersistent {
    LUMO_CLASS(TLine, TPersistent)
public:
    void Destroy() override {
        ++Freed;
        inherited::Destroy();
    }
    static inline Integer Freed = 0;
    Integer Weight = 0;
};

void PublishLine() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TLine>().Property("Weight", &TLine::Weight, &TLine::Weight);
}

struct TDefShape {
    String Name;
    TFieldType DataType;
    Integer Size;
    friend bool operator==(const TDefShape&, const TDefShape&) = default;
};

std::ostream& operator<<(std::ostream& out, const TDefShape& def) {
    return out << def.Name << ":" << static_cast<int>(def.DataType) << ":" << def.Size;
}

std::vector<TDefShape> Shape(TDataSet* DataSet) {
    std::vector<TDefShape> shape;
    DataSet->GetFieldDefs()->Update();
    for (Integer i = 0; i < DataSet->GetFieldDefs()->GetCount(); ++i) {
        auto* def = static_cast<TFieldDef*>(DataSet->GetFieldDefs()->GetItems(i));
        shape.push_back({def->GetName(), def->GetDataType(), def->GetSize()});
    }
    return shape;
}

std::vector<String> Lines(const TStrings* Strings) {
    std::vector<String> lines;
    for (Integer i = 0; i < Strings->GetCount(); ++i) lines.push_back(Strings->GetStrings(i));
    return lines;
}

// A string list shown through a provider of type P.
template <class P, class L = TStringList>
struct TStringsView {
    explicit TStringsView(std::initializer_list<typename L::TText> Lines = {}) {
        for (const auto& line : Lines) List->Add(line);
        DataSet->SetDataProvider(Provider.get());
        DataSet->SetDataInstance(List.get());
    }
    ~TStringsView() { DataSet.reset(); }
    TOwned<L> List = MakeOwned<L>();
    TOwned<P> Provider = MakeOwned<P>(nullptr);
    TOwned<TLumoDataSet> DataSet = MakeOwned<TLumoDataSet>(nullptr);
};

class TNullConvertOff {
public:
    TNullConvertOff() { NullStrictConvert = false; }
    ~TNullConvertOff() { NullStrictConvert = FSaved; }

private:
    bool FSaved = NullStrictConvert;
};

}  // namespace

TEST(StringProvidersTest, DefinitionsFollowTheExtraFieldsAndPrecedeTheObjectsProperties) {
    PublishLine();
    struct {
        const char* Case;
        std::function<void(TLumoCommonDataProvider*)> Setup;
        bool Values;
        std::vector<TDefShape> Expected;
    } cases[] = {
        {"lines", nullptr, false, {{"_Item", ftString, 20}}},
        {"values", nullptr, true, {{"_Name", ftString, 20}, {"_Value", ftString, 40}}},
        {"extras and objects",
         [](TLumoCommonDataProvider* P) {
             P->SetAddIndexField(true);
             P->SetAddRecNoField(true);
             P->SetItemClass(TLine::ClassInfo());
         },
         false,
         {{"_Index", ftInteger, 0}, {"_RecNo", ftInteger, 0}, {"_Item", ftString, 20}, {"Weight", ftInteger, 0}}},
        {"values with objects", [](TLumoCommonDataProvider* P) { P->SetItemClass(TLine::ClassInfo()); }, true,
         {{"_Name", ftString, 20}, {"_Value", ftString, 40}, {"Weight", ftInteger, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TStringsView<TLumoStringListProvider> lines;
        TStringsView<TLumoValuesListProvider> values;
        TLumoCommonDataProvider* provider = c.Values ? static_cast<TLumoCommonDataProvider*>(values.Provider.get())
                                                     : lines.Provider.get();
        if (c.Setup) c.Setup(provider);
        EXPECT_EQ(Shape(c.Values ? values.DataSet.get() : lines.DataSet.get()), c.Expected);
    }
    TStringsView<TLumoWideValuesListProvider, TWideStringList> wide;
    EXPECT_EQ(Shape(wide.DataSet.get()), (std::vector<TDefShape>{{"_Name", ftWideString, 20}, {"_Value", ftWideString, 40}}));
}

TEST(StringProvidersTest, EachLineIsARowThatInsertsAndDeletesInPlace) {
    TStringsView<TLumoStringListProvider> view({"a", "b", "c"});
    TLumoDataSet* data = view.DataSet.get();
    data->Open();
    EXPECT_EQ(data->GetRecordCount(), 3);
    EXPECT_EQ(data->FieldByName("_Item")->GetAsString(), "a");
    data->Next();
    data->Insert();
    data->FieldByName("_Item")->SetAsString("new");
    data->Post();
    data->Last();
    data->Delete();
    data->First();
    data->Edit();
    data->FieldByName("_Item")->SetAsString("A");
    data->Post();
    EXPECT_EQ(Lines(view.List.get()), (std::vector<String>{"A", "new", "b"}));
}

TEST(StringProvidersTest, ValuesListsWriteOnePartAndKeepTheOther) {
    TStringsView<TLumoValuesListProvider> view({"A=B", "bare"});
    TLumoDataSet* data = view.DataSet.get();
    data->Open();
    EXPECT_EQ(data->FieldByName("_Name")->GetAsString(), "A");
    EXPECT_EQ(data->FieldByName("_Value")->GetAsString(), "B");
    data->Edit();
    data->FieldByName("_Name")->SetAsString("C");
    data->Post();
    EXPECT_EQ(view.List->GetStrings(0), "C=B");
    data->Edit();
    data->FieldByName("_Value")->SetAsString("D");
    data->Post();
    EXPECT_EQ(view.List->GetStrings(0), "C=D");

    // A line without a separator shows empty parts and gets one when a part is written.
    data->Next();
    EXPECT_EQ(data->FieldByName("_Name")->GetAsString(), "");
    EXPECT_EQ(data->FieldByName("_Value")->GetAsString(), "");
    data->Edit();
    data->FieldByName("_Value")->SetAsString("v");
    data->Post();
    EXPECT_EQ(view.List->GetStrings(1), "=v");
}

// The list's own value writer deletes the line for an empty value; the row and its name stay.
TEST(StringProvidersTest, AnEmptyValueKeepsTheLineAndItsName) {
    TStringsView<TLumoValuesListProvider> view({"A=B", "C=D"});
    TLumoDataSet* data = view.DataSet.get();
    data->Open();
    data->Edit();
    data->FieldByName("_Value")->SetAsString("");
    data->Post();
    EXPECT_EQ(Lines(view.List.get()), (std::vector<String>{"A=", "C=D"}));
    TNullConvertOff nullConvertOff;
    data->Next();
    data->Edit();
    data->FieldByName("_Value")->Clear();
    data->Post();
    EXPECT_EQ(Lines(view.List.get()), (std::vector<String>{"A=", "C="}));
    EXPECT_EQ(data->GetRecordCount(), 2);
}

// The field hands the provider ANSI text; the list always gets UTF-8, converted wherever the bytes
// do not read the same in UTF-8, and the field reads it back as that UTF-8 text.
TEST(StringProvidersTest, WrittenTextsReachTheListAsUTF8InEveryAnsiCodePage) {
    TFinally restore([] { SetAnsiCodePage("UTF-8"); });
    struct {
        const char* CodePage;
        AnsiString Bytes;
        String Line;
    } cases[] = {
        {"UTF-8", AnsiString("plain"), "plain"},
        {"UTF-8", AnsiString("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9"},
        {"UTF-8", AnsiString("bad\xFF"), Variant(AnsiString("bad\xFF")).AsString()},
        {"windows-1252", AnsiString("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CodePage + String(" ") + c.Line);
        SetAnsiCodePage(c.CodePage);
        TStringsView<TLumoStringListProvider> lines({"x"});
        TStringsView<TLumoValuesListProvider> values({"x=y"});
        for (TLumoDataSet* data : {lines.DataSet.get(), values.DataSet.get()}) {
            data->Open();
            TField* field = data->GetFields()->GetField(0);
            data->Edit();
            field->SetAsAnsiString(c.Bytes);
            data->Post();
            EXPECT_EQ(field->GetAsString(), c.Line);
        }
        EXPECT_EQ(lines.List->GetStrings(0), c.Line);
        EXPECT_EQ(values.List->GetStrings(0), c.Line + "=y");
    }
}

TEST(StringProvidersTest, OneNameForBothFieldsIsTheNameField) {
    TStringsView<TLumoValuesListProvider> view({"A=B"});
    view.Provider->SetValueFieldName("_Name");
    TLumoDataSet* data = view.DataSet.get();
    data->GetFieldDefs()->Add("_Name", ftString, 20);
    data->Open();
    EXPECT_EQ(data->FieldByName("_Name")->GetAsString(), "A");
    data->Edit();
    data->FieldByName("_Name")->SetAsString("Z");
    data->Post();
    EXPECT_EQ(view.List->GetStrings(0), "Z=B");
}

TEST(StringProvidersTest, ObjectsBesideTheLinesFollowTheOwnObjectsRule) {
    PublishLine();
    TLine::Freed = 0;
    TStringsView<TLumoStringListProvider> view({"plain"});
    view.List->SetOwnsObjects(true);
    view.Provider->SetItemClass(TLine::ClassInfo());
    TLumoDataSet* data = view.DataSet.get();
    data->Open();
    EXPECT_TRUE(data->FieldByName("Weight")->GetIsNull());  // a line without an object
    data->AppendRecord({"heavy", 9});
    auto* line = As<TLine>(view.List->GetObjects(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Weight, 9);
    data->Delete();
    EXPECT_EQ(TLine::Freed, 1);
    EXPECT_EQ(view.List->GetCount(), 1);

    // A list that does not own its objects: inserts end silently, deletes leave the objects alive.
    view.List->SetOwnsObjects(false);
    auto kept = MakeOwned<TLine>();
    view.List->AddObject("kept", kept.get());
    data->Close();
    data->Open();
    EXPECT_FALSE(view.Provider->GetOwnsObjects());
    EXPECT_THROW(data->AppendRecord({"refused", 1}), EAbort);
    data->Cancel();
    data->Last();
    data->Delete();
    EXPECT_EQ(TLine::Freed, 1);
    EXPECT_EQ(Lines(view.List.get()), (std::vector<String>{"plain"}));
}

TEST(StringProvidersTest, NamesAndSizesFallBackToTheirDefaults) {
    TStringsView<TLumoValuesListProvider> view({"A=B"});
    TLumoValuesListProvider* provider = view.Provider.get();
    TLumoDataSet* data = view.DataSet.get();
    provider->SetValueFieldSize(60);
    EXPECT_EQ(Shape(data)[1], (TDefShape{"_Value", ftString, 60}));
    data->Open();
    provider->SetItemFieldName("_Name");  // unchanged: nothing is cleared
    EXPECT_TRUE(data->GetActive());
    provider->SetItemFieldName("Key");
    EXPECT_FALSE(data->GetActive());
    EXPECT_TRUE(provider->IsItemFieldNameStored());
    provider->SetItemFieldName("");
    EXPECT_EQ(provider->GetItemFieldName(), "_Name");
    EXPECT_FALSE(provider->IsItemFieldNameStored());
    provider->SetItemFieldName("_Item");
    EXPECT_TRUE(provider->IsItemFieldNameStored());
    for (Integer size : {0, -3}) {
        provider->SetItemFieldSize(size);
        provider->SetValueFieldSize(size);
        EXPECT_EQ(provider->GetItemFieldSize(), 20);
        EXPECT_EQ(provider->GetValueFieldSize(), 40);
    }
    auto lines = MakeOwned<TLumoStringListProvider>(nullptr);
    EXPECT_EQ(lines->GetItemFieldName(), "_Item");
    EXPECT_EQ(lines->GetMinItemClass(), "<None>");
    EXPECT_FALSE(lines->GetAutoDetect());
}

TEST(StringProvidersTest, WideListsMoveWideTexts) {
    TStringsView<TLumoWideValuesListProvider, TWideStringList> view({u"Straße=Köln"});
    TLumoDataSet* data = view.DataSet.get();
    data->Open();
    EXPECT_EQ(data->FieldByName("_Name")->GetAsWideString(), u"Straße");
    data->Edit();
    data->FieldByName("_Value")->SetAsWideString(u"Zürich");
    data->Post();
    EXPECT_EQ(view.List->GetStrings(0), u"Straße=Zürich");
}

TEST(StringProvidersTest, AValuesListEditedIsSavedAsAPacketFileAndLoadedBack) {
    String path = (std::filesystem::path(::testing::TempDir()) / ("values-list-" + std::to_string(::getpid()) + ".csv")).string();
    std::filesystem::remove(path);
    {
        TStringsView<TLumoValuesListProvider> view({"red=warm", "blue=cold"});
        TLumoDataSet* data = view.DataSet.get();
        data->SetFileName(path);
        data->Open();
        data->Edit();
        data->FieldByName("_Value")->SetAsString("deep");
        data->Post();
        data->AppendRecord({"green", ""});
        data->Close();
    }
    TStringsView<TLumoValuesListProvider> loaded;
    loaded.DataSet->SetFileName(path);
    loaded.DataSet->Open();
    EXPECT_EQ(Lines(loaded.List.get()), (std::vector<String>{"red=deep", "blue=cold", "green="}));
    std::filesystem::remove(path);
}

}  // namespace lumo::test
