/*
 * Checks that a dataset's packet survives the form file, and that Python's zlib and csv modules
 * agree with what is written. FormText and RoundTrip both send a component through its binary
 * form, the one to get text that can be searched, the other to fill a second dataset for
 * comparison. BinaryProperty turns the hexadecimal digits in that text back into bytes, so that a
 * block's length can be checked and its data handed to Python. The CSV tests work in both
 * directions, and the tests that need python3 skip without it.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"
#include "LumoDataFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::ReadFileText;
using lumo::test::RunPython;
using lumo::test::TRowSource;
using lumo::test::WriteFileText;

namespace {

// The form file of a dataset, in its text form.
String FormText(TComponent* Component) {
    TMemoryStream* binary = New<TMemoryStream>();
    TStringStream* text = New<TStringStream>();
    WriteComponent(binary, Component);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    binary->SetPosition(0);
    ObjectBinaryToText(binary, text);
    String result = text->GetDataString();
    text->Free();
    binary->Free();
    return result;
}

// Writes Component as a form file and reads it back into Target.
void RoundTrip(TComponent* Component, TComponent* Target) {
    TMemoryStream* stream = New<TMemoryStream>();
    WriteComponent(stream, Component);
    stream->SetPosition(0);
    ReadComponent(stream, Target);
    stream->Free();
}

// The bytes of the binary property Name in a form's text form.
TBytes BinaryProperty(const String& Form, const String& Name) {
    std::size_t start = Form.find(Name + " = {");
    // A property that was not written gives no bytes; callers check the size before they use the
    // block.
    if (start == String::npos) return {};
    TBytes bytes;
    String digits;
    // Keeps the hexadecimal digits alone, since the text form breaks long values into indented
    // lines.
    for (std::size_t i = Form.find('{', start) + 1; i < Form.size() && Form[i] != '}'; ++i)
        if (std::isxdigit(static_cast<unsigned char>(Form[i]))) digits += Form[i];
    // Two digits make one byte: "0A00" gives 0x0A and 0x00.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back(Byte(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The block must have at least four bytes. They are joined unsigned, low byte first, and the final
// cast brings the sign back: FD FF FF FF is -3.
std::int32_t BlockLength(const TBytes& Block) {
    return static_cast<std::int32_t>(std::uint32_t(Block[0]) | std::uint32_t(Block[1]) << 8 |
                                     std::uint32_t(Block[2]) << 16 | std::uint32_t(Block[3]) << 24);
}

class DataPacketStreaming : public lumo::test::TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        FData = MakeData("Orders");
    }
    void TearDown() override {
        FreeAndNil(FData);
        TPacketTest::TearDown();
    }

    // The dataset has no owner, so whoever calls this has to free it.
    static TLumoData* MakeData(const String& Name) {
        TLumoData* data = New<TLumoData>(nullptr);
        data->SetName(Name);
        return data;
    }

    TLumoData* FData = nullptr;
};

}  // namespace

TEST_F(DataPacketStreaming, EachStorageKeepsThePacketThroughTheFormFile) {
    FData->GetDataPacket()->SetText("ID,Name\r\n1,\"a,b\"\r\n2,Bob\r\n");
    struct TCase {
        TLumoDataStorage Storage;
        const char* Property;
        // The sign expected of the block's length: 1 for plain, -1 for compressed, 0 where the
        // packet is written as lines and has no block.
        int Sign;
    } cases[] = {{dsStrings, "DataPacket.Strings = (", 0}, {dsStorage, "DataPacket.Storage = {", 1},
                 {dsCompress, "DataPacket.Storage = {", -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Property);
        FData->SetDataStorage(c.Storage);
        String form = FormText(FData);
        EXPECT_NE(form.find(c.Property), String::npos) << form;
        // The packet must appear in one form only, so the property of the other kind has to be
        // absent.
        EXPECT_EQ(form.find(c.Sign == 0 ? "DataPacket.Storage" : "DataPacket.Strings"), String::npos);
        if (c.Sign != 0) {
            TBytes block = BinaryProperty(form, "DataPacket.Storage");
            // Stops here if the property is missing, before BlockLength would read past the end.
            ASSERT_GE(block.size(), 4u);
            EXPECT_EQ(BlockLength(block) > 0 ? 1 : -1, c.Sign);
            // The length leaves out its own four bytes, so a block of 30 bytes holds 26 or -26.
            EXPECT_EQ(std::abs(BlockLength(block)) + 4, static_cast<Integer>(block.size()));
        }
        // Has the same name as the original, so the two differ only in what the form file has to
        // carry over.
        TLumoData* copy = MakeData("Orders");
        RoundTrip(FData, copy);
        EXPECT_EQ(copy->GetDataPacket()->GetText(), FData->GetDataPacket()->GetText());
        EXPECT_EQ(copy->GetDataStorage(), c.Storage);
        copy->Free();
    }
}

TEST_F(DataPacketStreaming, OnlyWhatHoldsDataIsWritten) {
    String form = FormText(FData);
    // An empty packet and a format without own values leave no trace in the form, so the words do
    // not occur at all.
    EXPECT_EQ(form.find("DataPacket"), String::npos);
    EXPECT_EQ(form.find("DataAssign"), String::npos);
    EXPECT_EQ(form.find("DataFormat"), String::npos) << form;

    // A named file writes every separator and format of the machine that writes the form.
    FData->SetFileName("orders.txt");
    form = FormText(FData);
    for (const char* name : {"DataFormat.DateFormat", "DataFormat.DateSeparator", "DataFormat.DecimalSeparator",
                             "DataFormat.TimeFormat", "DataFormat.TimeSeparator"})
        EXPECT_NE(form.find(name), String::npos) << name;
    TLumoData* copy = MakeData("Orders");
    RoundTrip(FData, copy);
    EXPECT_TRUE(copy->GetDataFormat()->IsDecimalSeparatorStored());
    copy->Free();
}

TEST_F(DataPacketStreaming, AnInheritedFormWithTheSamePacketWritesNoPacket) {
    FData->GetDataPacket()->SetText("ID\r\n1\r\n");
    TLumoData* ancestor = MakeData("Orders");
    // A separate packet with equal text: the comparison with the ancestor has to go by content,
    // not by object.
    ancestor->GetDataPacket()->SetText("ID\r\n1\r\n");
    TMemoryStream* stream = New<TMemoryStream>();
    // Writes only what differs from the ancestor.
    WriteDescendent(stream, FData, ancestor);
    stream->SetPosition(0);
    TStringStream* text = New<TStringStream>();
    ObjectBinaryToText(stream, text);
    EXPECT_EQ(text->GetDataString().find("DataPacket"), String::npos);
    text->Free();
    stream->Free();
    ancestor->Free();
}

TEST_F(DataPacketStreaming, PythonZlibInflatesTheCompressedBlock) {
    if (!lumo::test::PythonPresent()) GTEST_SKIP() << "python3 is not installed";
    FData->GetDataPacket()->SetText("ID,Name\r\n1,Anne\r\n");
    FData->SetDataStorage(dsCompress);
    TBytes block = BinaryProperty(FormText(FData), "DataPacket.Storage");
    ASSERT_GT(block.size(), 4u);
    String path = PathOf("block.bin");
    // Python gets the bare zlib stream, without the four length bytes that belong to the block.
    WriteFileText(path, String(block.begin() + 4, block.end()));
    // The script uses write and not print, which would add a line end that is not in the packet.
    EXPECT_EQ(RunPython("import sys, zlib; sys.stdout.write(zlib.decompress(open(sys.argv[1], 'rb').read()).decode())",
                        {path}),
              "ID,Name\r\n1,Anne\r\n");
}

// ---- Packet files and Python's csv module -----------------------------------------------------------

namespace {

class DataPacketCsv : public lumo::test::TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        FData = New<TLumoData>(nullptr);
        FData->GetFieldDefs()->Add("ID", ftInteger);
        FData->GetFieldDefs()->Add("Name", ftString, 40);
        FData->GetFieldDefs()->Add("Amount", ftFloat);
        FData->GetFieldDefs()->Add("Day", ftDate);
        // The source names its columns as the field definitions do, and the rows loaded or saved
        // go through it.
        FSource.Attach(FData);
    }
    void TearDown() override {
        FreeAndNil(FData);
        TPacketTest::TearDown();
    }

    TRowSource FSource{{"ID", "Name", "Amount", "Day"}};
    TLumoData* FData = nullptr;
};

// With newline='' the csv module sees the line ends as they are in the file. Joining with '|'
// shows where fields begin and end: the quoted "a,b" comes out as 2|a,b, while a wrongly split one
// would give 2|a|b.
const char* PrintRowsScript = R"(
import csv, sys
with open(sys.argv[1], newline='') as f:
    for row in csv.reader(f): print('|'.join(row))
)";

// The csv writer quotes only the fields that need it and ends lines with CR LF. The rows cover a
// comma, quotes inside and at the start of a value, a number with an exponent, and empty fields
// for missing values.
const char* WriteRowsScript = R"(
import csv, sys
rows = [('ID', 'Name', 'Amount', 'Day'), (1, 'plain', 1.5, '2024-02-29'), (2, 'a,b', -0.25, '1999-12-31'),
        (3, 'say "hi"', 1e-05, ''), (4, '"lead', 0, '2000-01-01'), (5, '', '', '2020-06-15')]
with open(sys.argv[1], 'w', newline='') as f: csv.writer(f).writerows(rows)
)";

}  // namespace

TEST_F(DataPacketCsv, PythonReadsAPacketFileIntoTheSameValues) {
    if (!lumo::test::PythonPresent()) GTEST_SKIP() << "python3 is not installed";
    FSource.AddRow({1, "plain", 1.5, VarFromDateTime(EncodeDate(2024, 2, 29))});
    FSource.AddRow({2, "a,b", -0.25, VarFromDateTime(EncodeDate(1999, 12, 31))});
    FSource.AddRow({3, "say \"hi\"", 12345.678, Null()});
    FSource.AddRow({4, "\"lead", 0.0, VarFromDateTime(EncodeDate(2000, 1, 1))});
    FData->Open();
    String path = PathOf("rows.csv");
    FData->SaveToFile(path, false);
    // Row 3 ends without a '|' because its last value, the null Day, is not written as a field;
    // Python sees three fields there.
    EXPECT_EQ(RunPython(PrintRowsScript, {path}),
              "ID|Name|Amount|Day\n1|plain|1.5|2024-02-29\n2|a,b|-0.25|1999-12-31\n3|say \"hi\"|12345.678\n"
              "4|\"lead|0|2000-01-01\n");
}

TEST_F(DataPacketCsv, APythonCsvFileLoadsIntoTheSameRows) {
    if (!lumo::test::PythonPresent()) GTEST_SKIP() << "python3 is not installed";
    String path = PathOf("rows.csv");
    int exitCode = -1;
    RunPython(WriteRowsScript, {path}, &exitCode);
    // The script prints nothing, so its exit status is the sign that the file exists and loading
    // makes sense.
    ASSERT_EQ(exitCode, 0);
    FData->Open();
    FData->LoadFromFile(path, false);
    // Six lines give five rows, as the first one names the columns.
    ASSERT_EQ(FSource.Rows.size(), 5u);
    EXPECT_EQ(FSource.Value(1, "Name").AsString(), "a,b");
    EXPECT_EQ(FSource.Value(2, "Name").AsString(), "say \"hi\"");
    EXPECT_EQ(FSource.Value(3, "Name").AsString(), "\"lead");
    // Rows count from 0, so this is the one with ID 3, whose amount Python writes with an
    // exponent.
    EXPECT_DOUBLE_EQ(FSource.Value(2, "Amount").AsDouble(), 1e-05);
    EXPECT_DOUBLE_EQ(FSource.Value(1, "Amount").AsDouble(), -0.25);
    EXPECT_EQ(FSource.Value(0, "Day").AsDateTime(), EncodeDate(2024, 2, 29));
    // Empty text in a date or number column must load as null, not as a zero value.
    EXPECT_TRUE(VarIsNull(FSource.Value(2, "Day")));
    EXPECT_TRUE(VarIsNull(FSource.Value(4, "Amount")));
}
