/*
 * Checks how a dataset's rows turn into delimited lines of text and back: quoting, dates and
 * booleans, header names, line breaks inside values, and what is undone when a load fails. The
 * fixture ties a dataset to a source of rows held in memory, so a test can look at both ends. A
 * save is judged by the packet's lines, a load by the rows that reach the source. Field
 * definitions and the source have to be in place before the dataset opens, and the format before
 * the save or load that uses it. Failure tests also check that rows, index, cursor and global
 * settings are as they were before the call.
 */
#include <gtest/gtest.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"
#include "LumoDataFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::THookScope;
using lumo::test::TRowSource;

namespace {

// Opens the packet helpers of the dataset to the tests.
class TPacketData : public TLumoData {
    LUMO_CLASS(TPacketData, TLumoData)
public:
    using TLumoData::GetLoadFieldList;
    using TLumoData::GetLoadFieldText;
    using TLumoData::GetSaveFieldText;
    using TLumoData::LoadDataPacket;
    using TLumoData::SaveDataPacket;
};

// ID (Integer), Name (String), Active (Boolean), Born (Date) over a source of rows.
class DataPacketText : public lumo::test::TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        // Made after the base fixture is set up and freed before it is torn down. FSource is a
        // member, so it is still alive when TearDown frees the dataset attached to it.
        FData = MakeData(FSource, "Data");
    }
    void TearDown() override {
        FreeAndNil(FData);
        TPacketTest::TearDown();
    }

    static TPacketData* MakeData(TRowSource& Source, const String& Name) {
        auto* data = New<TPacketData>(nullptr);
        data->SetName(Name);
        data->GetFieldDefs()->Add("ID", ftInteger);
        data->GetFieldDefs()->Add("Name", ftString, 30);
        data->GetFieldDefs()->Add("Active", ftBoolean);
        data->GetFieldDefs()->Add("Born", ftDate);
        Source.Attach(data);
        return data;
    }

    // With these characters the name O'Neil; Pat needs both rules of quoting: the semicolon forces
    // quotes around it, and the apostrophe inside is doubled, giving 'O''Neil; Pat'.
    void UseWorkedExampleFormat() {
        FData->GetDataFormat()->SetDelimiter(u';');
        FData->GetDataFormat()->SetQuoteChar(u'\'');
        FData->GetDataFormat()->SetDateSeparator(u'.');
        FData->GetDataFormat()->SetDateFormat("dd.mm.yyyy");
    }

    std::vector<String> PacketLines() const {
        std::vector<String> lines;
        for (Integer i = 0; i < FData->GetDataPacket()->GetCount(); ++i) lines.push_back(FData->GetDataPacket()->GetStrings(i));
        return lines;
    }

    // Loads Lines as the packet of an open dataset with no rows yet.
    void LoadLines(std::initializer_list<String> Lines) {
        // Opening comes first because an open dataset without a file loads the packet held in
        // memory. Lines added earlier would already be read by Open, and the explicit load would
        // not be the only one.
        FData->Open();
        for (const String& line : Lines) FData->GetDataPacket()->Add(line);
        FData->LoadDataPacket(false);
    }

    TRowSource FSource{{"ID", "Name", "Active", "Born"}};
    TPacketData* FData = nullptr;
    // Kept in the fixture so that the writing and the reading step of a test share one stream. The
    // test replaces it with an empty one before each write.
    TOwned<TMemoryStream> FBlock;  // a "Storage" block written and read back
};

using Lines = std::vector<String>;

// Counts the instructions this thread runs in user space, where the machine has the hardware
// counter for it: a measure of work that the load of other processes does not change.
class TInstructionCounter {
public:
    // The counter starts disabled and leaves out kernel and hypervisor work. Process 0 with CPU -1
    // means the calling thread on whichever CPU it runs. The call goes through syscall because the
    // C library has no wrapper for it. Where the kernel or the machine refuses, the handle stays
    // negative and Available returns false.
    TInstructionCounter() {
        perf_event_attr attributes{};
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.size = sizeof attributes;
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.disabled = 1;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        FHandle = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
    }
    ~TInstructionCounter() {
        if (FHandle >= 0) close(FHandle);
    }
    // A copy would hold the same descriptor and close it a second time.
    TInstructionCounter(const TInstructionCounter&) = delete;
    TInstructionCounter& operator=(const TInstructionCounter&) = delete;

    bool Available() const { return FHandle >= 0; }

    // Call only when Available is true. The reset comes before the enable, so each call counts its
    // own work from zero, and the disable comes before the read, so reading is not counted. A read
    // that does not deliver the whole eight-byte count gives -1.
    template <class F>
    long long Count(F&& Work) {
        ioctl(FHandle, PERF_EVENT_IOC_RESET, 0);
        ioctl(FHandle, PERF_EVENT_IOC_ENABLE, 0);
        Work();
        ioctl(FHandle, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        return read(FHandle, &count, sizeof count) == sizeof count ? count : -1;
    }

private:
    int FHandle = -1;
};

String Repeated(const String& Text, std::size_t Times) {
    String result;
    for (std::size_t i = 0; i < Times; ++i) result += Text;
    return result;
}

}  // namespace

TEST_F(DataPacketText, TheWorkedExampleWritesThreeLinesAndReadsBack) {
    FSource.AddRow({1, "O'Neil; Pat", true, VarFromDateTime(EncodeDate(1980, 3, 2))});
    FSource.AddRow({2, "Lee", false, Null()});
    UseWorkedExampleFormat();
    FData->Open();
    FData->SaveDataPacket(false);
    // Row 2 has False and Null at its end. Both are written as empty values, and the delimiters of
    // empty values at the end of a line are dropped, so the line is "2;Lee" and not "2;Lee;;".
    EXPECT_EQ(PacketLines(), (Lines{"ID;Name;Active;Born", "1;'O''Neil; Pat';True;02.03.1980", "2;Lee"}));

    // Each call cuts the value it returns and the delimiter after it off the front of line, so the
    // loop ends once the text is used up.
    String line = PacketLines()[1];
    Lines values;
    while (!line.empty()) values.push_back(FData->GetLoadFieldText(line));
    EXPECT_EQ(values, (Lines{"1", "O'Neil; Pat", "True", "02.03.1980"}));

    TRowSource copy{{"ID", "Name", "Active", "Born"}};
    TPacketData* other = MakeData(copy, "Other");
    other->Open();
    other->GetDataPacket()->Assign(FData->GetDataPacket());
    // 02.03.1980 reads as 2 March only under the format that wrote it, so the second packet gets
    // the same separator and pattern before it loads.
    other->GetDataPacket()->SetDateSeparator(u'.');
    other->GetDataPacket()->SetDateFormat("dd.mm.yyyy");
    other->LoadDataPacket(false);
    // Freed before the assertions, since a failing ASSERT leaves the test at once. The loaded rows
    // stay in copy.
    other->Free();
    ASSERT_EQ(copy.Rows.size(), 2u);
    EXPECT_EQ(copy.Value(0, "Name").AsString(), "O'Neil; Pat");
    EXPECT_EQ(copy.Value(0, "Born").AsDateTime(), EncodeDate(1980, 3, 2));
    EXPECT_TRUE(copy.Value(0, "Active").AsBoolean());
    EXPECT_TRUE(VarIsNull(copy.Value(1, "Active")));  // False went out empty and comes back null
    EXPECT_TRUE(VarIsNull(copy.Value(1, "Born")));
}

TEST_F(DataPacketText, FalseAndTheZeroDateAreWrittenEmptyAndEmptyRowsAreSkipped) {
    // All four values of this row come out empty, so its line is empty too, and loading makes no
    // row of it: two saved rows come back as one.
    FSource.AddRow({Null(), "", false, VarFromDateTime(0.0)});
    FSource.AddRow({3, "", true, VarFromDateTime(0.0)});
    FData->Open();
    FData->SaveDataPacket(false);
    // In "3,,True" the empty name keeps its delimiter because a value follows it, while the zero
    // date at the end leaves nothing behind.
    EXPECT_EQ(PacketLines(), (Lines{"ID,Name,Active,Born", "", "3,,True"}));

    FData->Close();
    // Emptied while the dataset is closed, so a row found after reopening can only have come from
    // the packet.
    FSource.Rows.clear();
    FData->Open();  // without a file, opening loads the packet held in memory
    ASSERT_EQ(FSource.Rows.size(), 1u);
    EXPECT_EQ(FSource.Value(0, "ID").AsInteger(), 3);
    EXPECT_TRUE(VarIsNull(FSource.Value(0, "Born")));
}

TEST_F(DataPacketText, ValuesAreQuotedOnlyWhereReadingNeedsItAndReadBackUnchanged) {
    FData->Open();
    // A value is quoted when it holds the delimiter, a CR or an LF, or when it starts with the
    // quote character; quotes inside it are then doubled. So "lead with one leading quote becomes
    // three quotes, lead and one quote, while mid"dle stays bare because a quote matters to the
    // reader only at the start of a value.
    struct TCase {
        String Value;
        String Written;
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {",first", "\",first\""},
        {"\"lead", "\"\"\"lead\""},
        {"\"", "\"\"\"\""},
        {"\"\"", "\"\"\"\"\"\""},
        {"mid\"dle", "mid\"dle"},
        {"", ""},
        {"ends,", "\"ends,\""},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(FData->GetSaveFieldText(c.Value), c.Written);
        // The text after the value shows that reading stops at the value's own end and takes
        // exactly one delimiter with it.
        String line = c.Written + ",next";
        EXPECT_EQ(FData->GetLoadFieldText(line), c.Value);
        EXPECT_EQ(line, "next");
    }
}

TEST_F(DataPacketText, DelimiterAndQuoteMayBeAnyCharacterOfTheBasicPlane) {
    FSource.AddRow({1, "\u2018quoted\u2019 \u00A7 7", true, Null()});
    FSource.AddRow({2, "caf\u00E9\u2018", false, Null()});
    FSource.AddRow({3, "\u00A2", false, Null()});  // shares its first byte with the delimiter
    // In UTF-8 this delimiter takes two bytes (C2 A7) and the quote below three (E2 80 98).
    // Splitting at a single byte would cut through other characters: the cent sign of row 3 is C2
    // A2.
    FData->GetDataFormat()->SetDelimiter(u'\u00A7');
    FData->GetDataFormat()->SetQuoteChar(u'\u2018');
    FData->Open();
    FData->SaveDataPacket(false);
    // The first name starts with the quote character, so it is wrapped and its own leading quote
    // doubled, which puts three in a row. The name of row 2 has that character only at its end and
    // stays bare.
    EXPECT_EQ(PacketLines(), (Lines{"ID\u00A7Name\u00A7Active\u00A7Born",
                                    "1\u00A7\u2018\u2018\u2018quoted\u2019 \u00A7 7\u2018\u00A7True",
                                    "2\u00A7caf\u00E9\u2018", "3\u00A7\u00A2"}));
    FSource.Rows.clear();
    FData->Close();
    FData->Open();
    ASSERT_EQ(FSource.Rows.size(), 3u);
    EXPECT_EQ(FSource.Value(0, "Name").AsString(), "\u2018quoted\u2019 \u00A7 7");
    EXPECT_TRUE(FSource.Value(0, "Active").AsBoolean());
    EXPECT_EQ(FSource.Value(1, "Name").AsString(), "caf\u00E9\u2018");
}

TEST_F(DataPacketText, AWideMemoTravelsAsItsText) {
    TRowSource source{{"ID", "Notes"}};
    source.AddRow({1, "first \u00FCber"});
    source.AddRow({2, Null()});
    // Declared after source, so it is destroyed first and the rows outlive the dataset attached to
    // them.
    auto data = MakeOwned<TPacketData>(nullptr);
    data->GetFieldDefs()->Add("ID", ftInteger);
    data->GetFieldDefs()->Add("Notes", ftWideMemo);
    source.Attach(data.get());
    data->Open();
    data->SaveDataPacket(false);
    EXPECT_EQ(data->GetDataPacket()->GetStrings(1), "1,first \u00FCber");
    EXPECT_EQ(data->GetDataPacket()->GetStrings(2), "2");
    data->LoadDataPacket(false);  // replaces the rows
    ASSERT_EQ(source.Rows.size(), 2u);
    EXPECT_EQ(source.Value(0, "Notes").AsString(), "first \u00FCber");
    EXPECT_TRUE(VarIsNull(source.Value(1, "Notes")));
}

TEST_F(DataPacketText, ReadingFollowsTheRunOfQuotesAtTheEnd) {
    FData->Open();
    // Three quotes at the start are the opening one and a doubled one, so the delimiter behind
    // them belongs to the value. In the second case the single quote after x then closes it, which
    // gives the value ",x and leaves y.
    struct TCase {
        String Line;
        String Value;
        String Rest;
    } cases[] = {
        {"\"\",x", "", "x"},                 // two quotes: a closed empty value
        {"\"\"\",x\",y", "\",x", "y"},       // three quotes stay open across the delimiter
        {"\"ab\"cd,x", "ab", ""},            // no quote at the end: open to the end of the line, and
                                             // the text after the first closing quote is dropped
        {"\"open,x", "\"open,x", ""},        // never closed: the text as it is
        {"\"", "\"", ""},
        {",x", "", "x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        String line = c.Line;
        EXPECT_EQ(FData->GetLoadFieldText(line), c.Value);
        EXPECT_EQ(line, c.Rest);
    }
}

TEST_F(DataPacketText, AQuotedValueOverManyDelimitersReadsWhole) {
    FData->Open();
    // The line has 150,003 characters and 50,000 delimiters, each of which the reader has to pass
    // over before it can tell that no quote closes the value.
    String open = "\"" + Repeated("ab,", 50000) + "ab";
    String line = open;
    EXPECT_EQ(FData->GetLoadFieldText(line), open);  // never closed: the rest of the line as it is
    EXPECT_EQ(line, "");

    // Here the quote after the last repeated comma closes the value, so that comma still belongs
    // to it and the next one ends it.
    line = "\"" + Repeated("ab,", 50000) + "\",next,last";
    EXPECT_EQ(FData->GetLoadFieldText(line), Repeated("ab,", 50000));
    EXPECT_EQ(line, "next,last");
}

// Four times the line costs about four times the work; a reader that moves the rest of the line at
// every delimiter costs sixteen times as much.
TEST_F(DataPacketText, ReadingALineCostsWorkInProportionToItsLength) {
    TInstructionCounter counter;
    if (!counter.Available()) GTEST_SKIP() << "no hardware instruction counter on this machine";
    FData->Open();
    // The line is built outside the counted work, and anew for each length because reading uses it
    // up. The quote is never closed, so every delimiter in it gets looked at.
    auto cost = [&](std::size_t Pieces) {
        String line = "\"" + Repeated("ab,", Pieces);
        return counter.Count([&] { FData->GetLoadFieldText(line); });
    };
    long long shortLine = cost(20000);
    long long longLine = cost(80000);
    // The limit of 8 lies a factor of two above the 4 expected of proportional work and a factor
    // of two below the 16 of quadratic work, which leaves room for fixed costs.
    EXPECT_LT(longLine, 8 * shortLine) << shortLine << " instructions, then " << longLine;
}

// A text file, an archive entry and a "Storage" block split a line at CR LF, CR and LF alike; a
// value holding any of them comes back whole, with its own break.
TEST_F(DataPacketText, ValuesWithLineBreaksSurviveAFileAnArchiveEntryAndAStorageBlock) {
    // The values put breaks at the start, at the end, alone, in reversed order and next to quotes
    // and delimiters. The fifth is written as three quotes, CR LF and three quotes, so a line of
    // the file ends inside a run of quotes.
    const Lines values = {"two\r\nlines", "lone\nfeed", "lone\rreturn", "a,\"b\"\r\n,c", "\"\r\n\"",
                          "\r\n",         "end\n",      "\n\r",         "\r\r\n\n",   "plain"};
    String file = PathOf("rows.txt"), zip = PathOf("rows.zip");
    // Each carrier is a pair of functions on a packet, so one loop body covers all three. They
    // capture by reference and therefore use the stream that FBlock holds at the time of the call.
    struct TCarrier {
        const char* Name;
        std::function<void(TLumoDataPacket*)> Write, Read;
    } carriers[] = {
        {"file", [&](TLumoDataPacket* P) { P->SaveToFile(file); }, [&](TLumoDataPacket* P) { P->LoadFromFile(file); }},
        {"archive", [&](TLumoDataPacket* P) { P->SaveToZipFile(zip, "rows.txt", -1); },
         [&](TLumoDataPacket* P) { P->LoadFromZipFile(zip, "rows.txt"); }},
        {"Storage", [&](TLumoDataPacket* P) { P->WriteStreamData(FBlock.get()); },
         [&](TLumoDataPacket* P) {
             // Writing leaves the position at the end of the stream; without the rewind there
             // would be nothing to read.
             FBlock->SetPosition(0);
             P->ReadStreamData(FBlock.get());
         }},
    };
    FData->Open();
    for (const TCarrier& carrier : carriers) {
        SCOPED_TRACE(carrier.Name);
        FSource.Rows.clear();
        // False and the zero date go out empty, so the name is the last value on each line and its
        // breaks stand right before the quote and the break that end the line.
        for (std::size_t i = 0; i < values.size(); ++i) FSource.AddRow({Integer(i), values[i], false, 0.0});
        // The rows were changed behind the open dataset, so it has to read them again before it
        // can save them.
        FData->Refresh();
        FData->SaveDataPacket(false);
        FBlock = MakeOwned<TMemoryStream>();
        carrier.Write(FData->GetDataPacket());
        // Emptied so that the lines loaded below can only come from the carrier.
        FData->GetDataPacket()->Clear();
        carrier.Read(FData->GetDataPacket());
        FData->LoadDataPacket(false);
        Lines names;
        for (const auto& row : FSource.Rows) names.push_back(row[1].AsString());
        EXPECT_EQ(names, values);
    }
}

// A quote that no later line closes leaves every line its own row, read as before; one that a later
// line closes makes one row of them, whose failure names its first line.
TEST_F(DataPacketText, AnOpenQuoteJoinsLinesOnlyUpToTheLineThatClosesIt) {
    // In the first case the blank line lies inside the quotes and is part of the value, not an
    // empty row to skip. In the last, the delimiter after Anne does not end the value, and x is
    // dropped because the header names only two columns.
    struct TCase {
        const char* Name;
        String Text;
        Lines Names;
    } cases[] = {
        {"closed two lines on", "ID,Name\n1,\"two\n\n3\"\n4,Dan\n", {"two\n\n3", "Dan"}},
        {"never closed", "ID,Name\r\n1,\"Anne\r\n2,Bob\r\n3,Cy\r\n", {"\"Anne", "Bob", "Cy"}},
        {"open at the end of the file", "ID,Name\r\n1,Anne\r\n2,\"Bob", {"Anne", "\"Bob"}},
        {"open after a delimiter", "ID,Name\r\n1,\"Anne,\r\nSmith\",x\r\n", {"Anne,\r\nSmith"}},
    };
    String file = PathOf("rows.txt");
    FData->Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        lumo::test::WriteFileText(file, c.Text);
        FData->GetDataPacket()->LoadFromFile(file);
        FData->LoadDataPacket(false);
        Lines names;
        for (const auto& row : FSource.Rows) names.push_back(row[1].AsString());
        EXPECT_EQ(names, c.Names);
    }
    THookScope hook;
    lumo::test::WriteFileText(file, "ID,Name\r\n1,Anne\r\nx,\"two\r\nlines\"\r\n");
    FData->GetDataPacket()->LoadFromFile(file);
    // EXPECT_THROW checks the type alone, so the inner handler compares the message and throws the
    // exception on.
    EXPECT_THROW(
        try { FData->LoadDataPacket(false); } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(), "Data: Error loading line 2 from DataPacket:\r'x,\"two\r\nlines\"'");
            throw;
        },
        EDatabaseError);
}

TEST_F(DataPacketText, HeaderNamesChooseTheFieldOfEachColumn) {
    FData->Open();
    // Names match without regard to case, and a repeated name gets its field only the first time.
    // An unmatched column keeps an empty place, so that later columns still line up with their
    // values; at the end of the header it is left out, as "Born,Unknown" gives Born alone.
    struct TCase {
        String Header;
        String Fields;
    } cases[] = {
        {"Name,id", "Name,ID"},
        {"ID,ID,Name", "ID,-,Name"},
        {"Unknown,Born", "-,Born"},
        {"Born,Unknown", "Born"},
        {"", ""},
    };
    TList* list = New<TList>();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Header);
        FData->GetDataPacket()->Clear();
        FData->GetDataPacket()->Add(c.Header);
        // Each call fills the list afresh, which lets the cases share it.
        FData->GetLoadFieldList(list);
        String fields;
        for (Integer i = 0; i < list->GetCount(); ++i) {
            auto* field = static_cast<TField*>(list->GetItems(i));
            fields += (i > 0 ? "," : "") + (field != nullptr ? field->GetFieldName() : String("-"));
        }
        EXPECT_EQ(fields, c.Fields);
    }
    // Without a header row the text of the packet plays no part in the choice: it still holds the
    // empty line of the last case, yet the dataset's four fields are listed.
    FData->GetDataPacket()->SetHeaderRow(false);
    FData->GetLoadFieldList(list);
    EXPECT_EQ(list->GetCount(), 4);  // by position, in field order
    list->Free();
}

TEST_F(DataPacketText, AnEmptyHeaderLeavesNoColumnsAndAHeaderAloneLoadsNothing) {
    EXPECT_THROW(
        try { LoadLines({"", "1,a"}); } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(), "Data: There are no proper fields to load into this DataSet");
            throw;
        },
        EDatabaseError);
    // A header with a known field but no lines after it is no error; the load just ends with no
    // rows.
    FData->GetDataPacket()->Clear();
    FData->GetDataPacket()->Add("Name");
    FData->LoadDataPacket(false);
    EXPECT_TRUE(FSource.Rows.empty());
}

// The rows of a source as texts, Null shown as "null", so that a failed load shows what changed.
std::vector<String> RowTexts(const TRowSource& Source) {
    std::vector<String> rows;
    for (const auto& row : Source.Rows) {
        String text;
        // The mark after each value keeps texts of different rows apart: a Null gives "null|", an
        // empty string only "|".
        for (const Variant& value : row) text += (VarIsNull(value) ? String("null") : VarToStr(value)) + "|";
        rows.push_back(text);
    }
    return rows;
}

TEST_F(DataPacketText, AFailingLineReportsItsIndexAndTextAndLeavesTheRowsAsTheyWere) {
    THookScope hook;
    // An unusual separator, so that the check at the end can tell a restored setting from a
    // default one.
    FormatSettings.DecimalSeparator = u';';
    bool strict = NullStrictConvert;
    FSource.AddRow({9, "z", false, Null()});
    FSource.AddRow({8, "y", true, Variant(EncodeDate(1980, 3, 2))});  // as the engine writes a date
    std::vector<String> before = RowTexts(FSource);
    FData->Open();
    // By name the rows run y, z, the reverse of their storage order, so rows put back in index
    // order would not pass for the original ones.
    FData->SetIndexFieldNames("Name");
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        FData->GetDataPacket()->Clear();
        // Two good lines come before the bad one. The failure at "x", which is no integer, must
        // therefore take back rows already added, and when replacing also restore those that were
        // cleared.
        for (const char* line : {"ID,Name", "1,a", "2,b", "x,c", "4,d"}) FData->GetDataPacket()->Add(line);
        hook.Calls = 0;
        EXPECT_THROW(
            try { FData->LoadDataPacket(append); } catch (const EDatabaseError& E) {
                EXPECT_EQ(E.Message(), "Data: Error loading line 3 from DataPacket:\r'x,c'");
                throw;
            },
            EDatabaseError);
        EXPECT_EQ(RowTexts(FSource), before);  // same rows, same values, same storage order
        EXPECT_EQ(FData->GetRecordCount(), 2);
        EXPECT_EQ(hook.Calls, 1);  // the conversion error went to the application first
    }
    EXPECT_EQ(FData->GetState(), dsBrowse);
    // The frame is undone on the failing path too.
    EXPECT_EQ(FormatSettings.DecimalSeparator, u';');
    EXPECT_EQ(NullStrictConvert, strict);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    EXPECT_FALSE(FData->ControlsDisabled());
    EXPECT_EQ(FData->GetIndexFieldNames(), "Name");
}

// Clearing the rows for a load that fails at its second deletion puts the deleted row back after
// the rows still there, so the source keeps its rows in their order.
TEST_F(DataPacketText, AClearingThatFailsPartwayPutsTheDeletedRowsBack) {
    for (Integer id : {1, 2, 3}) FSource.AddRow({id, IntToStr(id), true, Null()});
    std::vector<String> before = RowTexts(FSource);
    FData->Open();
    struct TRefuseSecond {
        Integer Deletes = 0;
        void BeforeDelete(TDataSet*) {
            if (++Deletes == 2) throw EConvertError("kept");
        }
    } refuse;
    FData->BeforeDelete = TDataSetNotifyEvent::Bind<&TRefuseSecond::BeforeDelete>(&refuse);
    FData->GetDataPacket()->Add("ID,Name");
    FData->GetDataPacket()->Add("9,nine");
    // The refusal comes while the old rows are being cleared, before any line is loaded, so it
    // arrives as it was thrown and not wrapped with a line number.
    EXPECT_THROW(FData->LoadDataPacket(false), EConvertError);
    // The rows are deleted from the end: 3 goes, deleting 2 is refused, and 3 is added again
    // behind 1 and 2.
    EXPECT_EQ(RowTexts(FSource), before);
}

TEST_F(DataPacketText, ASortedSaveFollowsTheIndexAndAnUnsortedOneTheStorageOrder) {
    // The order of storage (b, c, a), of the names and of the IDs all differ, so the lines show
    // which one a save followed.
    FSource.AddRow({2, "b", true, Null()});
    FSource.AddRow({1, "c", true, Null()});
    FSource.AddRow({3, "a", true, Null()});
    FData->Open();
    FData->SetIndexFieldNames("Name");
    FData->SaveDataPacket(true);
    EXPECT_EQ(PacketLines(), (Lines{"ID,Name,Active,Born", "3,a,True", "2,b,True", "1,c,True"}));
    FData->SaveDataPacket(false);
    EXPECT_EQ(PacketLines(), (Lines{"ID,Name,Active,Born", "2,b,True", "1,c,True", "3,a,True"}));
    EXPECT_EQ(FData->GetIndexFieldNames(), "Name");
    // The unsorted save leaves the index in force and the dataset on the first row by name, which
    // is the last one in storage.
    EXPECT_EQ(FData->FieldByName("Name")->GetAsString(), "a");
}

TEST_F(DataPacketText, TheLoadRunsUnderThePacketFormatWithTheHourglassAndTheControlsDisabled) {
    // Records the state from inside the load, since all of it is put back before the load returns.
    // Each field starts with a value the test does not expect, so an event that never fires fails
    // the test.
    struct TSeen {
        TCursor Cursor = crDefault;
        bool Disabled = false;
        Char DateSeparator = 0;
        bool Strict = true;
        void BeforePost(TDataSet* DataSet) {
            Cursor = Screen->GetCursor();
            Disabled = DataSet->ControlsDisabled();
            DateSeparator = FormatSettings.DateSeparator;
            Strict = NullStrictConvert;
        }
    } seen;
    FData->BeforePost = TDataSetNotifyEvent::Bind<&TSeen::BeforePost>(&seen);
    FData->GetDataPacket()->SetDateSeparator(u'.');
    FData->GetDataPacket()->SetDateFormat("dd.mm.yyyy");
    LoadLines({"Born", "24.12.2001"});
    EXPECT_EQ(FSource.Value(0, "Born").AsDateTime(), EncodeDate(2001, 12, 24));
    EXPECT_EQ(seen.Cursor, crHourGlass);
    EXPECT_TRUE(seen.Disabled);
    EXPECT_EQ(seen.DateSeparator, u'.');
    EXPECT_FALSE(seen.Strict);
    EXPECT_EQ(FormatSettings.DateSeparator, FSettings.DateSeparator);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST_F(DataPacketText, PacketWorkNeedsADatasetThatCanReadOrStoreRows) {
    // This dataset has fields and opens, but no source of rows is attached to it.
    TPacketData* bare = New<TPacketData>(nullptr);
    bare->GetFieldDefs()->Add("ID", ftInteger);
    bare->Open();
    bare->GetDataPacket()->Add("ID");
    EXPECT_THROW(bare->SaveDataPacket(false), EDatabaseError);
    EXPECT_THROW(bare->LoadDataPacket(false), EDatabaseError);
    // The refused save has not cleared the packet: the line added above is still there.
    EXPECT_EQ(bare->GetDataPacket()->GetCount(), 1);
    bare->Free();
}

TEST_F(DataPacketText, RowsOfAnotherDatasetArriveThroughTheNameMap) {
    // No column shares a name with a field of FData, so the first load finds nothing to assign and
    // is refused until the name map below is filled.
    TRowSource other{{"Key", "Title"}};
    other.AddRow({7, "seven"});
    other.AddRow({8, "eight"});
    TLumoData* source = New<TLumoData>(nullptr);
    source->SetName("Source");
    source->GetFieldDefs()->Add("Key", ftInteger);
    source->GetFieldDefs()->Add("Title", ftString, 20);
    other.Attach(source);
    source->Open();
    FSource.AddRow({1, "old", true, Null()});
    FData->Open();

    EXPECT_THROW(
        try { FData->LoadFromDataSet(source, false); } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(), "Data: There are no proper fields to assign from DataSet 'Source'");
            throw;
        },
        EDatabaseError);

    // Each entry reads target=source: the field ID takes its value from Key. The lower-case "name"
    // below shows that the target is found without regard to case.
    FData->GetDataAssign()->Add("ID=Key");
    FData->GetDataAssign()->Add("name=Title");
    FData->LoadFromDataSet(source, false);
    ASSERT_EQ(FSource.Rows.size(), 2u);
    EXPECT_EQ(FSource.Value(1, "ID").AsInteger(), 8);
    EXPECT_EQ(FSource.Value(1, "Name").AsString(), "eight");
    // The copied rows are kept as the packet too, since the dataset has no file.
    EXPECT_EQ(PacketLines(), (Lines{"ID,Name,Active,Born", "7,seven", "8,eight"}));

    FData->GetDataPacket()->Clear();
    FData->SaveToDataPacket(source);
    // Saving straight from another dataset writes only the mapped fields in the header, while the
    // load above kept a packet with all four.
    EXPECT_EQ(PacketLines(), (Lines{"ID,Name", "7,seven", "8,eight"}));
    EXPECT_TRUE(source->GetEof());
    source->Free();
}

TEST_F(DataPacketText, AFailingRecordNamesItsNumberAndTheSource) {
    THookScope hook;
    TRowSource other{{"ID"}};
    other.AddRow({1});
    other.AddRow({2});
    TLumoData* source = New<TLumoData>(nullptr);
    source->SetName("Source");
    source->GetFieldDefs()->Add("ID", ftInteger);
    other.Attach(source);
    source->Open();
    FSource.AddRow({5, "kept", true, Null()});
    FData->Open();
    struct TRefuseSecond {
        void BeforePost(TDataSet* DataSet) {
            if (DataSet->FieldByName("ID")->GetAsInteger() == 2) throw EConvertError("refused");
        }
    } refuse;
    FData->BeforePost = TDataSetNotifyEvent::Bind<&TRefuseSecond::BeforePost>(&refuse);
    EXPECT_THROW(
        try { FData->LoadFromDataSet(source, false); } catch (const EDatabaseError& E) {
            EXPECT_EQ(E.Message(), "Data: Error loading record #2 from DataSet 'Source'");
            throw;
        },
        EDatabaseError);
    ASSERT_EQ(FSource.Rows.size(), 1u);  // the copy is taken back and the row it cleared comes back
    EXPECT_EQ(FSource.Value(0, "Name").AsString(), "kept");
    // The application's handler sees the original error; the exception that reaches the caller
    // carries the record number and the name of the source.
    EXPECT_EQ(hook.Message, "refused");
    source->Free();
}
