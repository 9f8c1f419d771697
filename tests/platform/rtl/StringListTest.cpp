/*
 * Checks the narrow and wide string lists: parsing and writing delimited text, names and values,
 * sorting, object ownership, change events, and streaming in several encodings. Many tests run a
 * table of cases, each on a list of its own, and compare lines through LinesOf, which gives UTF-8
 * for either width. Two states outlast a test: the counter in TCounted, reset where its value
 * matters, and the ANSI code page, set back to UTF-8 by each test that changes it. Lists, streams
 * and filers made with New are freed by hand unless a TOwned holds them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/StringLists.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

namespace {

using TLines = std::vector<std::string>;

TLines LinesOf(const TStrings* list) {
    TLines lines;
    for (Integer i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetStrings(i));
    return lines;
}

TLines LinesOf(const TWideStrings* list) {
    TLines lines;
    for (Integer i = 0; i < list->GetCount(); ++i) lines.push_back(WideToUTF8(list->GetStrings(i)));
    return lines;
}

// The list keeps its default settings and is not sorted, so order and equal lines stay as given.
// The caller frees it.
TStringList* ListOf(const TLines& lines) {
    auto* list = New<TStringList>();
    for (const std::string& line : lines) list->Add(line);
    return list;
}

class TCounted : public TObject {
    LUMO_CLASS(TCounted, TObject)
public:
    // Free ends here, so the counter tells when a list destroyed an object it holds.
    void Destroy() override {
        ++Destroyed;
        inherited::Destroy();
    }
    static inline int Destroyed = 0;
};

struct TChangeLog {
    std::vector<std::string> Events;
    void Changing(TObject*) { Events.push_back("changing"); }
    void Changed(TObject*) { Events.push_back("changed"); }
};

// Keeps what DefineProperties hands the filer.
class TRecordingFiler : public TFiler {
    LUMO_CLASS(TRecordingFiler, TFiler)
public:
    String Name;
    bool HasData = false;
    TReaderProc ReadData;
    TWriterProc WriteData;

    // Keeps the two procedures without running them, so the caller decides when data moves. Each
    // call replaces what the former one left.
    void DefineProperty(const String& AName, const TReaderProc& AReadData, const TWriterProc& AWriteData,
                        bool AHasData) override {
        Name = AName;
        ReadData = AReadData;
        WriteData = AWriteData;
        HasData = AHasData;
    }
    void DefineBinaryProperty(const String&, const TStreamProc&, const TStreamProc&, bool) override {
        ADD_FAILURE() << "string lists define no binary property";
    }
};

// Streams source's lines the way a form file does and reads them into target.
template <class TList>
void StreamLines(TList* source, TList* target) {
    auto* stream = New<TMemoryStream>();
    auto* filer = New<TRecordingFiler>(stream);
    // This records procedures that work on source. WriteData has to run before target's
    // DefineProperties below puts target's procedures in their place; without that second call
    // ReadData would read back into source.
    source->DefineProperties(filer);
    auto* writer = New<TWriter>(stream);
    filer->WriteData(writer);
    writer->Free();
    stream->SetPosition(0);
    target->DefineProperties(filer);
    auto* reader = New<TReader>(stream);
    filer->ReadData(reader);
    reader->Free();
    filer->Free();
    stream->Free();
}

std::string SavedBytes(TStrings* list) {
    auto* stream = New<TStringStream>(String());
    list->SaveToStream(stream);
    String bytes = stream->GetDataString();
    stream->Free();
    return bytes;
}

}  // namespace

// The expected items come from Free Pascal's TStringList (tests/platform/rtl/fpc/StringListCases.pas)
// except where marked: there the platform's own parser differs and wins.
TEST(StringList, DelimitedTextSplitsAsThePlatformParses) {
    struct TCase {
        std::string Text;
        bool Strict;
        TLines Items;
    };
    // Without Strict, blanks separate items too and are trimmed around them: "a b,c" gives a, b
    // and c, where Strict keeps "a b" whole. A closing quote ends its item even with no delimiter
    // after it, so "a"b,c gives three items. In the last row Strict makes an item of the blank
    // after "x", and the quotes around y are kept as text because a blank comes before them.
    const TCase cases[] = {
        {"", false, {}},
        {"   ", false, {}},
        {"   ", true, {"   "}},
        {"a,b,c", false, {"a", "b", "c"}},
        {" a , b ,c ", false, {"a", "b", "c"}},
        {" a , b ,c ", true, {" a ", " b ", "c "}},
        {"a b,c", false, {"a", "b", "c"}},
        {"a b,c", true, {"a b", "c"}},
        {",a", false, {"", "a"}},
        {"a,", false, {"a", ""}},
        {"a, ", false, {"a"}},  // Free Pascal adds an empty item
        {"a,,b", false, {"a", "", "b"}},
        {"a, ,b", false, {"a", "", "b"}},
        {"\"a,b\",c", false, {"a,b", "c"}},
        {"\"a\"\"b\",c", false, {"a\"b", "c"}},
        {"\"a\"b,c", false, {"a", "b", "c"}},
        {"\"abc", false, {"abc"}},
        {"\"\"", false, {""}},
        {"\"x\" , \"y\"", true, {"x", " ", " \"y\""}},
    };
    for (const TCase& test : cases) {
        auto* list = New<TStringList>();
        list->SetStrictDelimiter(test.Strict);
        list->SetDelimitedText(test.Text);
        EXPECT_EQ(LinesOf(list), test.Items) << "[" << test.Text << "] strict " << test.Strict;
        list->Free();

        auto* wide = New<TWideStringList>();
        wide->SetStrictDelimiter(test.Strict);
        wide->SetDelimitedText(UTF8ToWide(test.Text));
        EXPECT_EQ(LinesOf(wide), test.Items) << "wide [" << test.Text << "] strict " << test.Strict;
        wide->Free();
    }
}

TEST(StringList, DelimitedTextQuotesWhereTheItemsNeedIt) {
    struct TCase {
        TLines Items;
        bool Strict;
        std::string Text;
    };
    // A lone empty item is written as two quotes, since empty text reads back as no items at all;
    // two empty items need none, as the comma already tells them apart. Without Strict a blank,
    // the delimiter or a quote inside an item calls for quotes, and inner quotes are doubled. With
    // Strict blanks stay bare.
    const TCase cases[] = {
        {{"a", "b"}, false, "a,b"},
        {{"a b", "c"}, false, "\"a b\",c"},
        {{"a b", "c"}, true, "a b,c"},
        {{"a,b", "say \"hi\""}, false, "\"a,b\",\"say \"\"hi\"\"\""},
        {{""}, false, "\"\""},
        {{"", ""}, false, ","},
        {{"a", ""}, false, "a,"},
        {{"\ttab"}, true, "\ttab"},
        {{}, false, ""},
    };
    for (const TCase& test : cases) {
        TStringList* list = ListOf(test.Items);
        list->SetStrictDelimiter(test.Strict);
        EXPECT_EQ(list->GetDelimitedText(), test.Text);
        list->SetDelimitedText(list->GetDelimitedText());
        EXPECT_EQ(LinesOf(list), test.Items) << test.Text;  // reads back
        list->Free();
    }
}

TEST(StringList, CommaTextUsesCommaAndDoubleQuoteWhateverTheListsSettings) {
    TStringList* list = ListOf({"a;b", "c d", "it's"});
    list->SetDelimiter(';');
    list->SetQuoteChar('\'');
    // Each item needs quotes here: the first holds the delimiter, the second a blank, the third
    // the quote character, which is doubled. With comma and double quote only the blank still
    // calls for them.
    EXPECT_EQ(list->GetDelimitedText(), "'a;b';'c d';'it''s'");
    EXPECT_EQ(list->GetCommaText(), "a;b,\"c d\",it's");
    // The semicolon and the single quotes are plain text in comma text, though they are the list's
    // own settings.
    list->SetCommaText("x;y,'z'");
    EXPECT_EQ(LinesOf(list), (TLines{"x;y", "'z'"}));
    EXPECT_EQ(list->GetDelimiter(), ';');
    list->Free();
}

// Free Pascal reads the whole line as the value of a line without separator and keeps "A=" when a
// value is set empty; the platform reads an empty value and deletes the line.
TEST(StringList, NamesAndValuesFollowTheFirstSeparator) {
    struct TCase {
        std::string Line;
        std::string Name;
        std::string Value;
        std::string AfterSettingV;
    };
    // Only the first separator counts, so a=b=c has the value b=c. A line without one has neither
    // name nor value, and setting its value builds the line from the empty name: abc becomes =v
    // and its old text is gone.
    const TCase cases[] = {
        {"n=v", "n", "v", "n=v"},
        {"n=", "n", "", "n=v"},
        {"=v", "", "v", "=v"},
        {"abc", "", "", "=v"},
        {"a=b=c", "a", "b=c", "a=v"},
    };
    for (const TCase& test : cases) {
        TStringList* list = ListOf({test.Line});
        EXPECT_EQ(list->GetNames(0), test.Name) << test.Line;
        EXPECT_EQ(list->GetValueFromIndex(0), test.Value) << test.Line;
        list->SetValueFromIndex(0, "v");
        EXPECT_EQ(LinesOf(list), TLines{test.AfterSettingV}) << test.Line;
        list->SetValueFromIndex(0, "");
        EXPECT_EQ(list->GetCount(), 0) << test.Line;
        list->Free();
    }

    TStringList* list = ListOf({"A=1", "b=2", "=3"});
    EXPECT_EQ(list->GetValues("B"), "2");  // names match without case
    EXPECT_EQ(list->GetValues(""), "3");
    EXPECT_EQ(list->GetValues("x"), "");
    EXPECT_EQ(list->IndexOfName("b"), 1);
    // Finds b=2 without regard to case but writes the name as given here, so the line becomes
    // B=two. An unknown name adds a line, and so does index -1, with an empty name.
    list->SetValues("B", "two");
    list->SetValues("C", "3");
    list->SetValueFromIndex(-1, "4");
    EXPECT_EQ(LinesOf(list), (TLines{"A=1", "B=two", "=3", "C=3", "=4"}));
    list->SetValues("A", "");
    EXPECT_EQ(LinesOf(list), (TLines{"B=two", "=3", "C=3", "=4"}));
    list->SetNameValueSeparator(':');
    list->SetValues("k", "x=y");
    EXPECT_EQ(list->GetValues("k"), "x=y");
    list->Free();
}

namespace {

// A list that keeps no lines of its own: every read makes its line anew.
class TMadeLines : public TStrings {
public:
    Integer GetCount() const override { return static_cast<Integer>(FLines.size()); }
    String GetStrings(Integer Index) const override { return FLines.at(static_cast<std::size_t>(Index)); }
    // Add is not overridden, so the lines the test adds arrive here; an Index equal to the count
    // appends.
    void Insert(Integer Index, const String& S) override { FLines.insert(FLines.begin() + Index, S); }
    void Delete(Integer Index) override { FLines.erase(FLines.begin() + Index); }
    void Clear() override { FLines.clear(); }

private:
    std::vector<String> FLines;
};

}  // namespace

TEST(StringList, LinesAreViewedInPlaceWhereKeptAndCopiedElsewhere) {
    TOwned<TStringList> kept(ListOf({"name=value", "plain"}));
    String buffer;
    // The view points into the list here and stays good only while that line is kept unchanged;
    // the buffer is left alone.
    std::string_view line = kept->GetStringView(0, buffer);
    EXPECT_EQ(line, "name=value");
    EXPECT_EQ(line.data(), kept->GetStringView(0, buffer).data());  // the list's own text, not a copy
    EXPECT_TRUE(buffer.empty());

    auto made = MakeOwned<TMadeLines>();
    made->Add("name=value");
    made->Add("plain");
    // This list has no text to point at, so the line is put into buffer and the view refers to
    // that. The next call with the same buffer may overwrite it, so a view has to be used first.
    line = made->GetStringView(0, buffer);
    EXPECT_EQ(line, "name=value");
    EXPECT_EQ(line.data(), buffer.data());
    for (TStrings* list : {static_cast<TStrings*>(kept.get()), static_cast<TStrings*>(made.get())}) {
        EXPECT_EQ(list->GetNames(0), "name");
        EXPECT_EQ(list->GetValueFromIndex(0), "value");
        EXPECT_EQ(list->NamePart(list->GetStringView(1, buffer)), "");
        EXPECT_EQ(list->ValuePart(list->GetStringView(1, buffer)), "");
        EXPECT_EQ(list->IndexOfName("NAME"), 0);
    }
}

TEST(StringList, TextSplitsAtLineBreaksAndLinesMayHoldThem) {
    struct TCase {
        std::string Text;
        TLines Lines;
    };
    // CR, LF and CR LF each end a line, and a break at the very end starts no further one, so a
    // followed by two LFs has two lines, not three. In the fifth row the first CR stands alone and
    // the second pairs with the LF, which leaves an empty line between a and b.
    const TCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\n", {"a", ""}},
        {"a\rb\rc\r\nd\ne", {"a", "b", "c", "d", "e"}},  // breaks of one kind between those of the other
        {"a\nb\nc\rd", {"a", "b", "c", "d"}},
    };
    for (const TCase& test : cases) {
        auto* list = New<TStringList>();
        list->SetText(test.Text);
        EXPECT_EQ(LinesOf(list), test.Lines) << test.Text;
        list->Free();
    }

    TStringList* list = ListOf({"one\r\ntwo", "three"});
    // A break inside a line does not split it while in the list, but the joined text no longer
    // shows the difference.
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetText(), "one\r\ntwo\r\nthree\r\n");
    list->SetLineBreak("|");
    EXPECT_EQ(list->GetText(), "one\r\ntwo|three|");
    list->SetText("a\r\nb|c|");
    EXPECT_EQ(LinesOf(list), (TLines{"a\r\nb", "c"}));
    list->Free();
}

TEST(StringList, SortedListsKeepOrderAndApplyTheDuplicatesRule) {
    struct TCase {
        TDuplicates Duplicates;
        TLines Lines;
        bool Raises;
    };
    const TCase cases[] = {
        {dupIgnore, {"apple", "Banana", "cherry"}, false},
        {dupAccept, {"apple", "banana", "Banana", "cherry"}, false},  // before its equals
        {dupError, {"apple", "Banana", "cherry"}, true},
    };
    for (const TCase& test : cases) {
        auto* list = New<TStringList>();
        // Set while the list is empty, so each Add below finds its own place: the lines come in as
        // cherry, Banana, apple.
        list->SetSorted(true);
        list->SetDuplicates(test.Duplicates);
        list->Add("cherry");
        list->Add("Banana");
        list->Add("apple");
        if (test.Raises) {
            try {
                list->Add("banana");
                ADD_FAILURE() << "no duplicate error";
            } catch (const EStringListError& error) {
                EXPECT_EQ(error.Message(), "Duplicates not allowed in this list");
            }
        } else {
            // Both rules give 1, for different reasons: dupIgnore returns the place of the Banana
            // already there, dupAccept puts the new line at 1 and moves Banana to 2.
            EXPECT_EQ(list->Add("banana"), 1);
        }
        EXPECT_EQ(LinesOf(list), test.Lines);
        Integer index = -1;
        EXPECT_TRUE(list->Find("BANANA", index));
        EXPECT_EQ(index, 1);
        // A failed Find still sets index to the place for insertion: after apple and one Banana
        // that is 2, after a second banana 3.
        EXPECT_FALSE(list->Find("blueberry", index));
        EXPECT_EQ(index, test.Duplicates == dupAccept ? 3 : 2);  // where it would go
        EXPECT_EQ(list->IndexOf("Cherry"), test.Duplicates == dupAccept ? 3 : 2);
        list->Free();
    }
}

TEST(StringList, SortingFollowsCaseSensitivityAndRejectsPositionalEdits) {
    TStringList* list = ListOf({"b", "B", "a", "A"});
    list->SetDuplicates(dupAccept);
    list->SetSorted(true);
    EXPECT_EQ(LinesOf(list), (TLines{"a", "A", "b", "B"}));  // stable: equal lines keep their order
    // The order changes its rule but here not its result. A is still at 1, while ordering by byte
    // values would put A (65) before a (97), at 0.
    list->SetCaseSensitive(true);
    EXPECT_EQ(list->IndexOf("A"), 1);
    EXPECT_EQ(list->IndexOf("c"), -1);

    for (const std::function<void()>& edit : std::vector<std::function<void()>>{
             [&] { list->Insert(0, "x"); },
             [&] { list->SetStrings(0, "x"); },
             [&] { list->Move(0, 1); },
         }) {
        try {
            edit();
            ADD_FAILURE() << "a sorted list took a positional edit";
        } catch (const EStringListError& error) {
            EXPECT_EQ(error.Message(), "Operation not allowed on sorted list");
        }
    }
    EXPECT_EQ(list->GetCount(), 4);
    list->Free();

    auto* wide = New<TWideStringList>();
    wide->SetSorted(true);
    wide->Add(u"Zebra");
    wide->Add(u"émile");
    wide->Add(u"apple");
    // The é sorts with e, before Z, although its code U+00E9 is above that of Z, so the order
    // follows language rules and not code units.
    EXPECT_EQ(LinesOf(wide), (TLines{"apple", "émile", "Zebra"}));
    EXPECT_EQ(wide->IndexOf(u"ÉMILE"), 1);
    wide->Free();
}

TEST(StringList, EveryBadIndexRaisesTheListIndexError) {
    TStringList* list = ListOf({"a", "b"});
    struct TCase {
        const char* Operation;
        std::function<void()> Call;
        Integer Index;
    };
    // Valid indexes are 0 and 1, so 2 is the first bad one from above. Insert may also take 2,
    // which appends, so its row uses 3. Where two indexes are given, the message names the bad
    // one.
    const TCase cases[] = {
        {"GetStrings", [&] { list->GetStrings(2); }, 2},
        {"SetStrings", [&] { list->SetStrings(-1, "x"); }, -1},
        {"GetObjects", [&] { list->GetObjects(5); }, 5},
        {"SetObjects", [&] { list->SetObjects(2, nullptr); }, 2},
        {"Insert past Count", [&] { list->Insert(3, "x"); }, 3},
        {"Delete", [&] { list->Delete(2); }, 2},
        {"Exchange", [&] { list->Exchange(0, 2); }, 2},
        {"Move to", [&] { list->Move(0, 2); }, 2},
        {"Names", [&] { list->GetNames(-1); }, -1},
        {"ValueFromIndex", [&] { list->GetValueFromIndex(2); }, 2},
        {"GetStringView", [&] { String buffer; list->GetStringView(-1, buffer); }, -1},
    };
    for (const TCase& test : cases) {
        try {
            test.Call();
            ADD_FAILURE() << test.Operation << " did not raise";
        } catch (const EStringListError& error) {
            EXPECT_EQ(error.Message(), "List index out of bounds (" + std::to_string(test.Index) + ")")
                << test.Operation;
        }
    }
    EXPECT_THROW(list->SetCapacity(1), EStringListError);
    EXPECT_EQ(LinesOf(list), (TLines{"a", "b"}));
    list->Free();
}

TEST(StringList, OwnedObjectsAreFreedWithTheirLinesOnly) {
    TCounted::Destroyed = 0;
    auto* list = New<TStringList>(true);
    TObject* kept = New<TCounted>();
    list->AddObject("a", New<TCounted>());
    list->AddObject("b", kept);
    list->AddObject("c", New<TCounted>());
    list->AddObject("d", New<TCounted>());
    // Moving 1 to 3 turns a b c d into a c d b, and the exchange makes it c a d b, with kept in
    // the last line.
    list->Move(1, 3);  // moving frees nothing
    list->Exchange(0, 1);
    EXPECT_EQ(LinesOf(list), (TLines{"c", "a", "d", "b"}));
    EXPECT_EQ(list->IndexOfObject(kept), 3);
    // Takes kept out of the owning list, so that Clear can't destroy it and the test can free it
    // at the end.
    list->SetObjects(3, nullptr);  // replacing an object frees nothing
    list->Delete(0);
    // The object of c is the first to go. Clear destroys those of a and d, which makes 3, and Free
    // that of e, which makes 4.
    EXPECT_EQ(TCounted::Destroyed, 1);
    list->Clear();
    EXPECT_EQ(TCounted::Destroyed, 3);
    list->AddObject("e", New<TCounted>());
    list->Free();
    EXPECT_EQ(TCounted::Destroyed, 4);
    kept->Free();
}

TEST(StringList, ChangeEventsFireAroundEachChangeOrOnceForAnUpdate) {
    TChangeLog log;
    auto* list = New<TStringList>();
    list->SetOnChanging(TNotifyEvent::Bind<&TChangeLog::Changing>(&log));
    list->SetOnChange(TNotifyEvent::Bind<&TChangeLog::Changed>(&log));
    EXPECT_TRUE(list->GetOnChange().Assigned());

    list->Add("a");
    EXPECT_EQ(log.Events, (std::vector<std::string>{"changing", "changed"}));
    log.Events.clear();
    // Updates nest: the first call raises changing, the inner EndUpdate raises nothing and only
    // the outer one raises changed, however many edits lie between.
    list->BeginUpdate();
    list->BeginUpdate();
    list->Add("b");
    list->SetCommaText("x,y,z");
    list->EndUpdate();
    EXPECT_EQ(log.Events, (std::vector<std::string>{"changing"}));
    list->EndUpdate();
    EXPECT_EQ(log.Events, (std::vector<std::string>{"changing", "changed"}));

    log.Events.clear();
    list->EndUpdate();  // unbalanced: ignored
    list->Clear();
    list->Clear();  // nothing to clear, no change
    EXPECT_EQ(log.Events, (std::vector<std::string>{"changing", "changed"}));
    list->Free();
}

TEST(StringList, ExchangingLinesSwapsLinesAndObjectsAndKeepsEachListsSettings) {
    TObject* object = New<TCounted>();
    TOwned<TStringList> sorted(ListOf({"a", "m"}));
    sorted->SetSorted(true);
    sorted->SetDelimiter(';');
    TOwned<TStringList> plain(ListOf({"z", "b"}));
    // The object belongs to z and has to travel with it, past the sorting, to index 1.
    plain->SetObjects(0, object);
    TChangeLog log;
    sorted->SetOnChanging(TNotifyEvent::Bind<&TChangeLog::Changing>(&log));
    sorted->SetOnChange(TNotifyEvent::Bind<&TChangeLog::Changed>(&log));

    sorted->ExchangeLines(plain.get());
    EXPECT_EQ(LinesOf(sorted.get()), (TLines{"b", "z"}));  // a sorted list sorts what it receives
    EXPECT_EQ(sorted->GetObjects(1), object);
    EXPECT_EQ(LinesOf(plain.get()), (TLines{"a", "m"}));
    EXPECT_EQ(sorted->GetDelimiter(), ';');
    EXPECT_EQ(plain->GetDelimiter(), ',');
    EXPECT_EQ(log.Events, (std::vector<std::string>{"changing", "changed"}));

    // Two empty lists: no change.
    sorted->Clear();
    plain->Clear();
    log.Events.clear();
    sorted->ExchangeLines(plain.get());
    EXPECT_TRUE(log.Events.empty());
    object->Free();
}

TEST(StringList, AssignCopiesLinesObjectsAndSettingsAndEqualsComparesLines) {
    TCounted::Destroyed = 0;
    TObject* object = New<TCounted>();
    TStringList* source = ListOf({"x=1", "y"});
    source->SetObjects(1, object);
    source->SetDelimiter(';');
    source->SetQuoteChar('\'');
    source->SetNameValueSeparator(':');
    source->SetStrictDelimiter(true);
    source->SetLineBreak("\n");
    source->SetWriteBOM(false);

    TStringList* target = ListOf({"old"});
    target->Assign(source);
    EXPECT_EQ(LinesOf(target), (TLines{"x=1", "y"}));
    EXPECT_EQ(target->GetObjects(1), object);
    EXPECT_EQ(target->GetDelimiter(), ';');
    EXPECT_EQ(target->GetQuoteChar(), '\'');
    EXPECT_EQ(target->GetNameValueSeparator(), ':');
    EXPECT_TRUE(target->GetStrictDelimiter());
    EXPECT_EQ(target->GetLineBreak(), "\n");
    EXPECT_FALSE(target->GetWriteBOM());
    EXPECT_TRUE(target->Equals(source));

    target->SetStrings(0, "X=1");
    EXPECT_FALSE(target->Equals(source));  // exact comparison
    // Adding a list to itself doubles it once: the number of lines to add has to be fixed before
    // the first is added, or the loop would never reach its end.
    target->AddStrings(target);
    EXPECT_EQ(LinesOf(target), (TLines{"X=1", "y", "X=1", "y"}));

    EXPECT_THROW(target->Assign(static_cast<TPersistent*>(nullptr)), EConvertError);
    source->Free();
    target->Free();
    EXPECT_EQ(TCounted::Destroyed, 0);  // neither list owns the object
    object->Free();
}

TEST(StringList, FormFilesKeepTheLinesAsTheStringsProperty) {
    // A break inside a line would split it if the lines were stored as one joined text, so each
    // has to be stored on its own.
    TStringList* source = ListOf({"a\r\nb", "", "c=d"});
    TStringList* target = ListOf({"old"});
    StreamLines(source, target);
    EXPECT_EQ(LinesOf(target), LinesOf(source));  // line breaks inside lines survive

    auto* wideSource = New<TWideStringList>();
    wideSource->Add(u"\u00E9t\u00E9");
    auto* wideTarget = New<TWideStringList>();
    StreamLines(wideSource, wideTarget);
    EXPECT_EQ(LinesOf(wideTarget), TLines{"\u00E9t\u00E9"});

    auto* stream = New<TMemoryStream>();
    auto* filer = New<TRecordingFiler>(stream);
    struct TCase {
        TStringList* List;
        TPersistent* Ancestor;
        bool HasData;
    };
    TStringList* empty = New<TStringList>();
    TStringList* same = ListOf(LinesOf(source));
    // Without an ancestor the lines are data as soon as there are any. With one, they are data
    // only where the two lists differ, so source against same gives false and source against empty
    // true.
    const TCase cases[] = {
        {source, nullptr, true},    {empty, nullptr, false},   {source, same, false},
        {source, empty, true},      {empty, wideSource, true},  // an ancestor that is no list of this width
    };
    for (const TCase& test : cases) {
        filer->SetAncestor(test.Ancestor);
        test.List->DefineProperties(filer);
        EXPECT_EQ(filer->Name, "Strings");
        EXPECT_EQ(filer->HasData, test.HasData);
    }
    for (TObject* object :
         std::initializer_list<TObject*>{filer, stream, empty, same, source, target, wideSource, wideTarget})
        object->Free();
}

TEST(StringList, LoadingDetectsTheByteOrderMarkAndSavingWritesItBack) {
    struct TCase {
        std::string Bytes;
        TLines Lines;
        TTextEncoding Encoding;
        std::string Saved;
    };
    using namespace std::string_literals;
    // A mark at the start chooses the encoding and no mark means teAnsi; saving writes the mark
    // again and ends each line with CR LF, even the last. Texts with zero bytes carry the s
    // suffix, without which the string would end at the first zero. The marks are separate
    // literals because a hex escape would take the following letter a as one more digit.
    const TCase cases[] = {
        {"a\r\nb", {"a", "b"}, teAnsi, "a\r\nb\r\n"},
        {"", {}, teAnsi, ""},
        {"\xEF\xBB\xBF" "a\nb\r\n", {"a", "b"}, teUTF8, "\xEF\xBB\xBF" "a\r\nb\r\n"},
        {"\xFF\xFE" "a\0\r\0\n\0\xE9\0"s, {"a", "é"}, teUnicode, "\xFF\xFE" "a\0\r\0\n\0\xE9\0\r\0\n\0"s},
        {"\xFE\xFF\0a\0\r"s, {"a"}, teBigEndianUnicode, "\xFE\xFF\0a\0\r\0\n"s},
        {"\xFF\xFE" "a\0b"s, {"a"}, teUnicode, "\xFF\xFE" "a\0\r\0\n\0"s},  // an odd last byte is dropped
    };
    for (const TCase& test : cases) {
        auto* stream = New<TStringStream>(String(test.Bytes));
        auto* list = ListOf({"replaced"});
        list->LoadFromStream(stream);
        EXPECT_EQ(LinesOf(list), test.Lines);
        EXPECT_EQ(list->GetEncoding(), test.Encoding);
        EXPECT_EQ(list->GetWriteBOM(), test.Encoding != teAnsi);
        EXPECT_EQ(SavedBytes(list), test.Saved);

        stream->SetPosition(0);
        auto* wide = New<TWideStringList>();
        wide->LoadFromStream(stream);
        EXPECT_EQ(LinesOf(wide), test.Lines);
        wide->Free();
        stream->Free();
        list->Free();
    }

    TStringList* list = ListOf({"line"});
    EXPECT_EQ(SavedBytes(list), "line\r\n");  // ANSI until something is loaded
    auto* stream = New<TStringStream>(String("\xEF\xBB\xBF" "x"));
    list->LoadFromStream(stream);
    list->SetWriteBOM(false);
    EXPECT_EQ(SavedBytes(list), "x\r\n");
    stream->Free();
    list->Free();
}

TEST(StringList, ReadsAndWritesTheAnsiCodePage) {
    SetAnsiCodePage("ISO-8859-1");
    auto* stream = New<TStringStream>(String("caf\xE9"));
    auto* list = New<TStringList>();
    list->LoadFromStream(stream);
    // The line was converted when loaded, so it reads the same under another code page. Saving
    // converts again and needs the first page back.
    SetAnsiCodePage("UTF-8");
    EXPECT_EQ(LinesOf(list), TLines{"café"});
    SetAnsiCodePage("ISO-8859-1");
    EXPECT_EQ(SavedBytes(list), "caf\xE9\r\n");
    SetAnsiCodePage("UTF-8");
    stream->Free();
    list->Free();
}

// Long texts are saved in pieces of whole lines; the bytes are those of the whole text saved at once,
// which a list of one line holding that whole text gives.
TEST(StringList, LongTextsSaveAsTheirWholeTextEncodes) {
    // Each pair is a code page and a mark to load. With no mark the code page decides how text is
    // saved; with one the mark does.
    const std::vector<std::pair<const char*, std::string>> encodings = {
        {"UTF-8", ""}, {"ISO-8859-1", ""}, {"UTF-8", "\xEF\xBB\xBF"}, {"UTF-8", "\xFF\xFE"}, {"UTF-8", "\xFE\xFF"},
    };
    const std::vector<String> breaks = {"\r\n", "\n", "", "\u00B6"};
    // The code page is shared by the whole program, so it is set back even if a check throws.
    TFinally restore([] { SetAnsiCodePage("UTF-8"); });
    for (const auto& [codePage, mark] : encodings) {
        SetAnsiCodePage(codePage);
        for (const String& lineBreak : breaks) {
            SCOPED_TRACE(std::string(codePage) + " mark " + std::to_string(mark.size()) + " break " + lineBreak);
            auto* list = New<TStringList>();
            auto* whole = New<TStringList>();
            for (TStringList* each : {list, whole}) {
                auto* stream = New<TStringStream>(String(mark));
                each->LoadFromStream(stream);  // takes the encoding of the mark
                stream->Free();
                each->SetLineBreak(lineBreak);
            }
            // Each line ends in a lead byte and begins with a continuation byte: joined without
            // a break they make one character.
            for (int i = 0; i < 8000; ++i) list->Add("\xA9line " + std::to_string(i) + " caf\u00E9 \u20AC \xC3");
            // GetText puts a break after the last line as well. The list whole adds its own when
            // saved, so one is cut here; with the empty break nothing is cut.
            String text = list->GetText();
            whole->Add(text.substr(0, text.size() - lineBreak.size()));
            EXPECT_TRUE(SavedBytes(list) == SavedBytes(whole));  // too long to show
            list->Free();
            whole->Free();
        }
    }
}

TEST(StringList, FilesRoundTripAndOnlyLoadingSplitsLines) {
    String name =
        (std::filesystem::temp_directory_path() / ("lumo-lines-" + std::to_string(::getpid()) + ".txt"))
            .string();
    TStringList* list = ListOf({"one\r\ntwo", "thr\u00E9e"});
    // The file holds only breaks, not where lines began, so the two lines come back as three.
    list->SaveToFile(name);
    auto* loaded = New<TStringList>();
    loaded->LoadFromFile(name);
    EXPECT_EQ(LinesOf(loaded), (TLines{"one", "two", "thr\u00E9e"}));

    // Removes the test's file and also sets up the failed load that follows.
    std::filesystem::remove(name);
    EXPECT_THROW(loaded->LoadFromFile(name), EFOpenError);
    EXPECT_EQ(loaded->GetCount(), 3);  // a failed load keeps the lines
    loaded->Free();
    list->Free();
}
