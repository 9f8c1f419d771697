/*
 * Writes, changes and reads ZIP archives through TZipFile and checks them from outside with unzip
 * and Python where these are installed. Each test works in a temporary folder of its own with one
 * TZipFile, which it opens, uses and closes, often several times over. Fixtures are copied into
 * that folder or loaded into memory before a test alters them. Closing is a tested step in its own
 * right, because it writes the archive and can fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/Zip.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

TBytes BytesOf(std::string_view text) {
    return TBytes(text.begin(), text.end());
}
String TextOf(const TBytes& bytes) {
    return String(bytes.begin(), bytes.end());
}

TBytes ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Whether a command-line tool is on the PATH.
bool ToolPresent(const char* tool) {
    // The shell's "command -v" ends with 0 only when it finds the name, and the redirection keeps
    // the path it prints out of the test output.
    return std::system(("command -v " + String(tool) + " >/dev/null").c_str()) == 0;
}

// Runs a shell command and returns its standard output.
String RunCommand(const String& command, int* exitCode = nullptr) {
    String output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // fread gives 0 at the end of the output, which ends the loop. Reading until then before
    // pclose also keeps the command from blocking on a full pipe.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself, so the code has to be taken out of
    // it. Callers that don't need it pass nothing.
    if (exitCode != nullptr) *exitCode = WEXITSTATUS(status);
    return output;
}

// Python's view of an archive: per entry its name, method, CRC, size, time, attributes and a hash
// of the stored (compressed) bytes.
const char* DescribeScript = R"(
import hashlib, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z, open(sys.argv[1], "rb") as f:
    for i in z.infolist():
        f.seek(i.header_offset)
        h = f.read(30)
        f.seek(i.header_offset + 30 + int.from_bytes(h[26:28], "little") + int.from_bytes(h[28:30], "little"))
        raw = hashlib.sha1(f.read(i.compress_size)).hexdigest()
        print(i.filename, i.compress_type, i.CRC, i.file_size, i.date_time, i.external_attr, raw, z.read(i))
)";

// Gives each test an empty folder and a closed TZipFile, and removes both afterwards.
class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        String pattern = (fs::temp_directory_path() / "lumo-zip-XXXXXX").string();
        // mkdtemp replaces the six X letters in the string it is given, so pattern has to be
        // writable and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        Zip = New<TZipFile>();
    }
    void TearDown() override {
        Zip->Free();
        fs::remove_all(Dir);
    }

    String PathOf(const char* name) const { return (Dir / name).string(); }

    String CopyFixture(const char* name) {
        String path = PathOf(name);
        // copy_file raises if the target exists, so a test can copy a given fixture only once.
        fs::copy_file(fs::path(LUMO_TEST_DATA_DIR) / "zip" / name, path);
        return path;
    }

    std::vector<String> PythonDescription(const String& archive) {
        String script = PathOf("describe.py");
        if (!fs::exists(script)) WriteFileBytes(script, BytesOf(DescribeScript));
        int code = 0;
        // Error output is merged into the result, so when the script fails its message appears in
        // the assertion below.
        String lines = RunCommand("python3 " + script + " " + archive + " 2>&1", &code);
        EXPECT_EQ(code, 0) << lines;
        std::vector<String> result;
        // Cuts the output at each line feed and drops whatever follows the last one. Entry
        // contents can't break this, because Python prints bytes with their line feeds escaped.
        for (std::size_t start = 0, end; (end = lines.find('\n', start)) != String::npos; start = end + 1)
            result.push_back(lines.substr(start, end - start));
        return result;
    }

    String ReadEntry(Integer index) {
        TBytes data;
        Zip->Read(index, data);
        return TextOf(data);
    }

    // Opens and closes the archive itself, so the caller must have closed Zip first; until then a
    // new archive isn't complete. Entries are read by index, which keeps those with the same name
    // apart.
    std::vector<String> EntriesAfterReopening(const String& archive) {
        Zip->Open(archive, zmRead);
        std::vector<String> result;
        for (Integer i = 0; i < Zip->FileCount(); ++i)
            result.push_back(Zip->FileName(i) + "=" + ReadEntry(i));
        Zip->Close();
        return result;
    }

    fs::path Dir;
    TZipFile* Zip = nullptr;
};

} // namespace

TEST_F(ZipFileTest, WritesEntriesInOrderWithDuplicateNamesAndReadsThemBack) {
    String archive = PathOf("new.zip");
    Zip->Open(archive, zmWrite);
    Zip->Add(BytesOf("a,b\r\n1,2\r\n"), "orders.txt");
    Zip->Add(BytesOf("stored"), "notes.txt", zcStored);
    Zip->Add(TBytes{}, "empty.txt");
    TStringStream* newer = New<TStringStream>(String("skipped:newer"));
    // "skipped:" is eight letters long, so the entry must hold just "newer".
    newer->SetPosition(8); // a stream is added from its position on
    Zip->Add(newer, "orders.txt");
    newer->Free();
    Zip->Close();

    EXPECT_EQ(EntriesAfterReopening(archive),
              (std::vector<String>{"orders.txt=a,b\r\n1,2\r\n", "notes.txt=stored",
                                   "empty.txt=", "orders.txt=newer"}));
    Zip->Open(archive, zmRead);
    EXPECT_EQ(Zip->FileNames(), (std::vector<String>{"orders.txt", "notes.txt", "empty.txt", "orders.txt"}));
    // Names are matched without regard to case, and of two entries with the same name the first is
    // found. The later "orders.txt" can be reached only by its index, 3.
    EXPECT_EQ(Zip->IndexOf("ORDERS.txt"), 0);
    EXPECT_EQ(Zip->IndexOf("missing.txt"), -1);
    TBytes data;
    Zip->Read("Orders.TXT", data);
    EXPECT_EQ(TextOf(data), "a,b\r\n1,2\r\n");
    TStream* stream = nullptr;
    // Read hands over a stream that the caller has to free. It stands at its start, so the text
    // can be read without moving it first.
    Zip->Read(3, stream);
    EXPECT_EQ(stream->GetPosition(), 0);
    String text(static_cast<std::size_t>(stream->GetSize()), '\0');
    stream->ReadBuffer(text.data(), static_cast<NativeInt>(text.size()));
    stream->Free();
    EXPECT_EQ(text, "newer");
}

TEST_F(ZipFileTest, AnEmptyNewArchiveIsWrittenOnCloseAndCanBeAddedTo) {
    String archive = PathOf("empty.zip");
    Zip->Open(archive, zmWrite);
    // Closing has to write a file even though nothing was added, because opening for reading and
    // writing below needs an existing archive.
    Zip->Close();
    Zip->Open(archive, zmReadWrite);
    EXPECT_EQ(Zip->FileCount(), 0);
    Zip->Add(BytesOf("one"), "one.txt");
    Zip->Close();
    EXPECT_EQ(EntriesAfterReopening(archive), std::vector<String>{"one.txt=one"});
}

TEST_F(ZipFileTest, StandardToolsReadWhatIsWritten) {
    String archive = PathOf("tools.zip");
    Zip->Open(archive, zmWrite);
    Zip->Add(BytesOf("first"), "data.txt");
    Zip->Add(BytesOf("raw"), "plain.txt", zcStored);
    Zip->Add(BytesOf("second"), "data.txt");
    Zip->Close();

    if (ToolPresent("unzip")) {
        int code = 0;
        String listing = RunCommand("unzip -l " + archive, &code);
        EXPECT_EQ(code, 0) << listing;
        std::size_t first = listing.find("data.txt");
        std::size_t plain = listing.find("plain.txt");
        // Checks the order and the duplicate at once: "data.txt" must stand before "plain.txt" and
        // again after it.
        EXPECT_TRUE(first < plain && listing.find("data.txt", plain) != String::npos) << listing;
        String test = RunCommand("unzip -tq " + archive + " 2>&1", &code);
        EXPECT_EQ(code, 0) << test;
    }
    // The skip ends the test here, but the checks with unzip above have already run and still
    // count.
    if (!ToolPresent("python3")) GTEST_SKIP() << "python3 is not installed";
    std::vector<String> entries = PythonDescription(archive);
    ASSERT_EQ(entries.size(), 3u);
    // Deflate and stored methods, no file attributes, the data as added.
    EXPECT_TRUE(entries[0].starts_with("data.txt 8 ") && entries[0].ends_with(" b'first'")) << entries[0];
    // The closing bracket ends the printed date and time, so the 0 right after it is the attribute
    // field.
    EXPECT_NE(entries[0].find(") 0 "), String::npos) << entries[0];
    EXPECT_TRUE(entries[1].starts_with("plain.txt 0 ") && entries[1].ends_with(" b'raw'")) << entries[1];
    EXPECT_TRUE(entries[2].starts_with("data.txt 8 ") && entries[2].ends_with(" b'second'")) << entries[2];
}

TEST_F(ZipFileTest, ReadsArchivesOfOtherWritersIncludingDuplicateNames) {
    // The names come back in the case in which they were stored, and each of the three spellings
    // of the same name keeps its own content.
    EXPECT_EQ(EntriesAfterReopening(CopyFixture("python-duplicates.zip")),
              (std::vector<String>{"orders.txt=first copy\r\n", "Other.txt=stored entry\r\n",
                                   "ORDERS.TXT=second copy\r\n", "orders.txt=third copy\r\n"}));
    std::vector<String> infoZip = EntriesAfterReopening(CopyFixture("infozip-extras.zip"));
    ASSERT_EQ(infoZip.size(), 3u);
    EXPECT_EQ(infoZip[0], "one.txt=alpha\r\nbeta\r\n");
    EXPECT_TRUE(infoZip[1].starts_with("numbers.txt=1\n2\n") && infoZip[1].ends_with("1999\n2000\n"));
    EXPECT_EQ(infoZip[2], "tiny.txt=x");
}

TEST_F(ZipFileTest, DeleteAndAddKeepEveryOtherEntryByteForByte) {
    if (!ToolPresent("python3")) GTEST_SKIP() << "python3 is not installed";
    for (const char* fixture : {"python-duplicates.zip", "infozip-extras.zip"}) {
        String archive = CopyFixture(fixture);
        std::vector<String> before = PythonDescription(archive);
        Zip->Open(archive, zmReadWrite);
        Zip->Delete(1);
        Zip->Add(BytesOf("added"), "added.txt");
        Zip->Close();

        std::vector<String> after = PythonDescription(archive);
        // One entry was deleted and one added, so the number stays the same.
        ASSERT_EQ(after.size(), before.size()) << fixture;
        // Takes the deleted entry out of the old list as well. The new entry comes last, so all
        // lines but the last must then match. They include a hash of the compressed bytes, so an
        // entry that was packed again with a different result would show up even if its content
        // were the same.
        before.erase(before.begin() + 1);
        EXPECT_EQ(std::vector<String>(after.begin(), after.end() - 1), before) << fixture;
        EXPECT_TRUE(after.back().starts_with("added.txt 8 ")) << after.back();
        if (ToolPresent("unzip")) {
            EXPECT_EQ(std::system(("unzip -tqq " + archive).c_str()), 0) << fixture;
        }
    }
}

TEST_F(ZipFileTest, DeletingSeveralEntriesInOneSessionLeavesTheOthers) {
    String archive = CopyFixture("python-duplicates.zip");
    Zip->Open(archive, zmReadWrite);
    // Runs from the last index down: a deletion moves up the entries behind it, so those still to
    // be visited keep their numbers.
    for (Integer i = Zip->FileCount() - 1; i >= 0; --i)
        if (Zip->FileName(i) != "Other.txt") Zip->Delete(i);
    // The list of names reflects the deletions at once, before Close writes the archive.
    EXPECT_EQ(Zip->FileNames(), std::vector<String>{"Other.txt"});
    Zip->Close();
    EXPECT_EQ(EntriesAfterReopening(archive), std::vector<String>{"Other.txt=stored entry\r\n"});
}

TEST_F(ZipFileTest, MisuseRaisesTheZipError) {
    String archive = CopyFixture("python-duplicates.zip");
    // Nothing has been opened yet, so even asking for the number of entries is an error.
    EXPECT_THROW(Zip->FileCount(), EZipException);
    Zip->Open(archive, zmRead);
    EXPECT_THROW(Zip->Add(BytesOf("x"), "x.txt"), EZipException);
    EXPECT_THROW(Zip->Delete(0), EZipException);
    TBytes data;
    // The archive has four entries, so 3 is the last valid index and 4 is just past the end.
    EXPECT_THROW(Zip->Read(4, data), EZipException);
    EXPECT_THROW(Zip->Read(-1, data), EZipException);
    EXPECT_THROW(Zip->Read("missing.txt", data), EZipException);
    Zip->Close();
    EXPECT_THROW(Zip->Open(PathOf("absent.zip"), zmRead), EZipException);
    // Opening for reading and writing doesn't create a missing file; only zmWrite starts a new
    // archive. After a failed Open the object counts as closed.
    EXPECT_THROW(Zip->Open(PathOf("absent.zip"), zmReadWrite), EZipException);
    EXPECT_EQ(Zip->Mode(), zmClosed);
}

TEST_F(ZipFileTest, DamagedArchivesRaiseTheZipError) {
    TBytes good = ReadFileBytes(String(LUMO_TEST_DATA_DIR) + "/zip/python-duplicates.zip");
    // Changes bytes in a fresh copy, so the cases don't build on one another's damage. An offset
    // past the end raises through at() instead of writing outside the array.
    auto withBytes = [&](std::initializer_list<std::pair<std::size_t, Byte>> changes) {
        TBytes bytes = good;
        for (auto [offset, value] : changes) bytes.at(offset) = value;
        return bytes;
    };
    // Offsets in the fixture: the first entry's local header starts at 0, holds its CRC at 14 and
    // its data from 40 on; the central directory repeats the CRC at 232.
    ASSERT_EQ(good.size(), 461u);
    struct Case {
        const char* name;
        TBytes bytes;
        const char* message;  // opening fails with the first two, reading the first entry with the others
    };
    // The checksum case changes both copies of the CRC in the same way, so the headers still agree
    // and the error shows only once the data is unpacked. Changing just the copy in the directory
    // gives the case of headers that disagree. The cut at 300 bytes loses the end of the
    // directory.
    for (const Case& c : {Case{"not an archive", BytesOf("just some text"), "not a ZIP archive"},
                          Case{"empty file", {}, "not a ZIP archive"},
                          Case{"truncated", TBytes(good.begin(), good.begin() + 300), "not a ZIP archive"},
                          Case{"checksum", withBytes({{14, good[14] ^ 0x5A}, {232, good[232] ^ 0x5A}}), "fails its checksum"},
                          Case{"compressed data", withBytes({{41, good[41] ^ 0xFF}}), "\"orders.txt\""},
                          Case{"local header", withBytes({{0, 'X'}}), "is damaged"},
                          Case{"headers disagree", withBytes({{232, good[232] ^ 0x5A}}), "is damaged"}}) {
        String path = PathOf("damaged.zip");
        WriteFileBytes(path, c.bytes);
        try {
            Zip->Open(path, zmRead);
            TBytes data;
            Zip->Read(0, data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EZipException& e) {
            // The message must name the archive as well as the fault, whether Open or Read raised
            // it.
            EXPECT_NE(e.Message().find("damaged.zip"), String::npos) << c.name << ": " << e.Message();
            EXPECT_NE(e.Message().find(c.message), String::npos) << c.name << ": " << e.Message();
        }
        // Needed for the cases in which Open succeeded and Read failed, since the next round
        // writes to the same path. After a failed Open there is nothing left to close.
        Zip->Close();
    }
}

TEST_F(ZipFileTest, AFailedWriteLeavesTheOldArchiveAsItWas) {
    // The first entry's local header is broken, so copying it into the new archive fails.
    TBytes damaged = ReadFileBytes(String(LUMO_TEST_DATA_DIR) + "/zip/python-duplicates.zip");
    damaged[0] = 'X';
    String archive = PathOf("old.zip");
    WriteFileBytes(archive, damaged);

    // Opening succeeds despite the broken local header. The fault is met only when Close copies
    // the entries that were kept.
    Zip->Open(archive, zmReadWrite);
    Zip->Delete(1);
    EXPECT_THROW(Zip->Close(), EZipException);
    EXPECT_EQ(Zip->Mode(), zmClosed);
    // The old file must be the same byte for byte, so the new archive can't have been written over
    // it before the copying was done.
    EXPECT_EQ(ReadFileBytes(archive), damaged);
    // Counts the files in the folder: old.zip must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1)
        << "temporary file left";

    // Both calls stand inside the macro, so the test accepts the error from either opening or
    // closing.
    EXPECT_THROW(Zip->Open(PathOf("no-such-folder/new.zip"), zmWrite); Zip->Close(), EZipException);
}

// The directory's 16-bit count ends at 65 535 entries; from there on the archive carries the
// zip64 end record, which other tools and this reader read.
TEST_F(ZipFileTest, ArchivesOfAtLeast65535EntriesReadBack) {
    String archive = PathOf("many.zip");
    Zip->Open(archive, zmWrite);
    // Uses the same short name and no data each time, which keeps the archive small; duplicate
    // names are allowed.
    for (Integer i = 0; i < 65535; ++i) Zip->Add(TBytes{}, "e", zcStored);
    Zip->Close();
    // Reads the large directory back and adds two entries, giving 65537. The last index is
    // therefore 65536, which no longer fits in 16 bits.
    Zip->Open(archive, zmReadWrite);
    EXPECT_EQ(Zip->FileCount(), 65535);
    Zip->Add(BytesOf("one more"), "e");
    Zip->Add(BytesOf("last"), "last.txt");
    Zip->Close();
    Zip->Open(archive, zmRead);
    ASSERT_EQ(Zip->FileCount(), 65537);
    EXPECT_EQ(ReadEntry(65536), "last");
    Zip->Close();
    if (ToolPresent("unzip")) {
        int code = 0;
        String test = RunCommand("unzip -tq " + archive + " 2>&1", &code);
        // Prints at most 500 letters of the output, since a failing check could list thousands of
        // entries.
        EXPECT_EQ(code, 0) << test.substr(0, 500);
    }
}
