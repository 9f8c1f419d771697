#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <functional>

#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/rtl/Zip.h"
#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"
#include "LumoDataFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::FolderEntries;
using lumo::test::ReadFileText;
using lumo::test::TFileSizeLimit;
using lumo::test::THookScope;
using lumo::test::TRowSource;
using lumo::test::WriteFileText;

namespace {

// A dataset of ID (Integer) and Name (String) bound to the packet file orders.txt.
class DataPacketFiles : public lumo::test::TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        FFile = PathOf("orders.txt");
        FData = New<TLumoData>(nullptr);
        FData->SetName("Orders");
        FData->GetFieldDefs()->Add("ID", ftInteger);
        FData->GetFieldDefs()->Add("Name", ftString, 20);
        FSource.Attach(FData);
        FData->SetFileName(FFile);
    }
    void TearDown() override {
        FreeAndNil(FData);
        TPacketTest::TearDown();
    }

    void AppendRow(Integer Id, const String& Name) {
        FData->Append();
        FData->FieldByName("ID")->SetAsInteger(Id);
        FData->FieldByName("Name")->SetAsString(Name);
        FData->Post();
    }

    // The source holds Anne and Bob, and the dataset is bound to no file.
    void TwoRowsWithoutFile() {
        FData->SetFileName("");
        FSource.AddRow({1, "Anne"});
        FSource.AddRow({2, "Bob"});
    }

    // TwoRowsWithoutFile, open, with the packet holding Text as a file gave it, so that the packet
    // records the breaks each line was read with.
    TLumoDataPacket* OpenWithPacketRead(const String& Text) {
        TwoRowsWithoutFile();
        FData->Open();
        TLumoDataPacket* packet = FData->GetDataPacket();
        WriteFileText(PathOf("kept.txt"), Text);
        packet->LoadFromFile(PathOf("kept.txt"));
        return packet;
    }

    // A change handler that lets Passes notices through and raises at every later one.
    struct TRaisingHandler {
        Integer Passes = 0;
        void Notice(TObject*) {
            if (Passes-- <= 0) throw EConvertError("handler");
        }
    };

    static mode_t ModeOf(const String& Path) {
        struct stat status {};
        stat(Path.c_str(), &status);
        return status.st_mode & 07777;
    }

    std::vector<String> Names() const {
        std::vector<String> names;
        for (const auto& row : FSource.Rows) names.push_back(VarToStr(row[1]));
        return names;
    }

    String FFile;
    TRowSource FSource{{"ID", "Name"}};
    TLumoData* FData = nullptr;
};

using Strings = std::vector<String>;
namespace fs = std::filesystem;

constexpr const char* TwoRows = "ID,Name\r\n1,Anne\r\n2,Bob\r\n";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// Leaves this process Bytes more address space than it uses now.
void LimitAddressSpace(std::size_t Bytes) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + Bytes;
    setrlimit(RLIMIT_AS, &limit);
}

// A "Storage" block: a small zlib stream of Size zero bytes.
TOwned<TMemoryStream> CompressedZeros(std::size_t Size) {
    z_stream zip{};
    deflateInit(&zip, Z_BEST_SPEED);
    std::vector<Byte> zeros(1 << 20), out(1 << 16);
    std::vector<Byte> compressed;
    for (std::size_t done = 0; done <= Size; done += zeros.size()) {
        zip.next_in = zeros.data();
        zip.avail_in = done < Size ? static_cast<uInt>(zeros.size()) : 0;
        do {
            zip.next_out = out.data();
            zip.avail_out = static_cast<uInt>(out.size());
            deflate(&zip, done < Size ? Z_NO_FLUSH : Z_FINISH);
            compressed.insert(compressed.end(), out.data(), zip.next_out);
        } while (zip.avail_out == 0);
    }
    deflateEnd(&zip);
    auto block = MakeOwned<TMemoryStream>();
    auto length = static_cast<std::int32_t>(-static_cast<std::int64_t>(compressed.size()));
    block->WriteBuffer(&length, 4);
    block->WriteBuffer(compressed.data(), static_cast<NativeInt>(compressed.size()));
    block->SetPosition(0);
    return block;
}

}  // namespace

TEST_F(DataPacketFiles, OpeningLoadsTheFileAndClosingSavesOnlyAChangeOrAMissingFile) {
    WriteFileText(FFile, "ID,Name\r\n1,Anne\r\n2,Bob\r\n");
    FData->Open();
    EXPECT_EQ(Names(), (Strings{"Anne", "Bob"}));
    EXPECT_EQ(FData->GetDataPacket()->GetCount(), 0);  // a dataset with a file keeps no packet text

    WriteFileText(FFile, "changed behind the dataset's back\r\n");
    FData->Close();  // nothing changed: nothing written
    EXPECT_EQ(ReadFileText(FFile), "changed behind the dataset's back\r\n");

    WriteFileText(FFile, "ID,Name\r\n1,Anne\r\n");
    FData->Open();
    DeleteFile(FFile);
    FData->Close();  // the file went missing: written again
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n");

    FData->Open();
    AppendRow(2, "Cleo");
    FData->Close();
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n2,Cleo\r\n");
}

TEST_F(DataPacketFiles, AFileThatFailedToLoadIsNeverWrittenOver) {
    THookScope hook;
    WriteFileText(FFile, "ID,Name\r\n1,Anne\r\nnot a number,Bob\r\n");
    FData->Open();  // the error goes to the application; the dataset opens with the rows it had
    EXPECT_EQ(hook.Calls, 2);
    EXPECT_EQ(Names(), (Strings{}));
    AppendRow(3, "Cleo");
    FData->Close();
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\nnot a number,Bob\r\n");

    // Saving under another name still works, and after the close everything is as usual again.
    FSource.Rows.clear();
    WriteFileText(FFile, "ID,Name\r\n1,Anne\r\n");
    FData->Open();
    AppendRow(2, "Bob");
    FData->SaveToFile(PathOf("copy.txt"), false);
    FData->Close();
    EXPECT_EQ(ReadFileText(PathOf("copy.txt")), "ID,Name\r\n1,Anne\r\n2,Bob\r\n");
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n2,Bob\r\n");
}

TEST_F(DataPacketFiles, RenamingAnOpenDatasetSavesChangedRowsUnderTheOldName) {
    WriteFileText(FFile, "ID,Name\r\n1,Anne\r\n");
    FData->Open();
    FData->SetFileName(PathOf("other.txt"));  // unchanged rows: stays open, nothing written
    EXPECT_TRUE(FData->GetActive());
    EXPECT_FALSE(FileExists(PathOf("other.txt")));

    AppendRow(2, "Bob");
    FData->SetFileName(PathOf("third.txt"));
    EXPECT_FALSE(FData->GetActive());
    EXPECT_EQ(ReadFileText(PathOf("other.txt")), "ID,Name\r\n1,Anne\r\n2,Bob\r\n");
    EXPECT_FALSE(FileExists(PathOf("third.txt")));
    EXPECT_TRUE(FData->GetDataFormat()->GetFileNameStored());
    FData->SetFileName("");
    EXPECT_FALSE(FData->GetDataFormat()->GetFileNameStored());
}

TEST_F(DataPacketFiles, WithoutAFileEveryOpenLoadsThePacketHeldInMemory) {
    FData->SetFileName("");
    FData->GetDataPacket()->SetText("ID,Name\r\n1,Anne\r\n");
    FData->Open();
    AppendRow(2, "Bob");
    FData->Close();
    FData->Open();
    EXPECT_EQ(Names(), (Strings{"Anne"}));
    EXPECT_EQ(FData->GetDataPacket()->GetCount(), 2);

    // With a file named but missing, the packet in memory is loaded and the first close creates the file.
    FData->Close();
    FData->SetFileName(FFile);
    FData->Open();
    EXPECT_EQ(Names(), (Strings{"Anne"}));
    FData->Close();
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n");
}

TEST_F(DataPacketFiles, AnArchiveKeepsOneEntryPerSaveWithinTheRetention) {
    String zip = PathOf("orders.zip");
    FData->SetZipFileName(zip);
    FData->SetZipRetention(-5);
    EXPECT_EQ(FData->GetZipRetention(), -1);
    FData->Open();
    for (Integer i = 1; i <= 3; ++i) {
        AppendRow(i, "row " + IntToStr(i));
        FData->SaveToFile("", false);
    }
    FData->SetZipRetention(1);
    AppendRow(4, "row 4");
    FData->Close();
    EXPECT_FALSE(FileExists(FFile));

    TZipFile* archive = New<TZipFile>();
    archive->Open(zip, zmRead);
    EXPECT_EQ(archive->FileNames(), (Strings{"orders.txt", "orders.txt"}));
    archive->Free();

    FSource.Rows.clear();
    FData->Open();  // the newest entry
    EXPECT_EQ(Names(), (Strings{"row 1", "row 2", "row 3", "row 4"}));

    // Another name than FileName is a plain text file even with an archive.
    FData->SaveToFile(PathOf("plain.txt"), false);
    EXPECT_EQ(ReadFileText(PathOf("plain.txt")).substr(0, 9), "ID,Name\r\n");
}

TEST_F(DataPacketFiles, AFailedSaveLeavesTheOldFileAsItWas) {
    WriteFileText(FFile, "ID,Name\r\n1,Anne\r\n");
    FData->Open();
    AppendRow(2, "Bob");
    struct TRefuse {
        void GetText(TField*, String&, bool) { throw EConvertError("cannot show"); }
    } refuse;
    FData->FieldByName("Name")->OnGetText = TFieldGetTextEvent::Bind<&TRefuse::GetText>(&refuse);
    EXPECT_THROW(FData->SaveToFile("", false), EConvertError);
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n");

    FData->FieldByName("Name")->OnGetText = nullptr;
    {
        TFileSizeLimit full(20);  // the new text does not fit on the "disk"
        EXPECT_THROW(FData->SaveToFile("", false), EStreamError);
    }
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n");
}

// The packet text held in memory comes back after a failed save with the breaks it was read with,
// also when a change handler refuses its return.
TEST_F(DataPacketFiles, AFailedSaveLeavesThePacketTextWithItsBreaks) {
    struct TRefuse {
        void GetText(TField*, String&, bool) { throw EConvertError("cannot show"); }
    } refuse;
    TRaisingHandler raising;
    TLumoDataPacket* packet = OpenWithPacketRead("ID,Name\n9,\"Zo\re\"\n");
    for (bool refusedChange : {false, true}) {
        SCOPED_TRACE(refusedChange ? "a change handler refuses" : "a value cannot be shown");
        TField* name = FData->FieldByName("Name");
        if (refusedChange) {
            raising.Passes = 1;
            packet->SetOnChanging(TNotifyEvent::Bind<&TRaisingHandler::Notice>(&raising));
        } else {
            name->OnGetText = TFieldGetTextEvent::Bind<&TRefuse::GetText>(&refuse);
        }
        EXPECT_THROW(FData->SaveToFile(PathOf("saved.txt"), false), EConvertError);
        name->OnGetText = nullptr;
        packet->SetOnChanging(TNotifyEvent());
        EXPECT_EQ(packet->GetText(), "ID,Name\r\n9,\"Zo\r\ne\"\r\n");
        EXPECT_EQ(packet->LineBreakAfter(0), "\n");
        EXPECT_EQ(packet->LineBreakAfter(1), "\r");
    }
}

TEST_F(DataPacketFiles, DamagedInputRaisesAndLeavesTheRowsAndThePacketAsTheyWere) {
    THookScope hook;
    // The packet text the application holds, with its own delimiter, encoding and line breaks.
    TLumoDataPacket* packet = OpenWithPacketRead("\xEF\xBB\xBFID;Name\n1;\"An\rne\"\n");
    packet->SetDelimiter(u';');
    auto expectPacketKept = [&] {
        EXPECT_EQ(packet->GetText(), "ID;Name\r\n1;\"An\r\nne\"\r\n");
        EXPECT_EQ(packet->GetDelimiter(), u';');
        EXPECT_EQ(packet->GetEncoding(), teUTF8);
        EXPECT_EQ(packet->LineBreakAfter(0), "\n");
        EXPECT_EQ(packet->LineBreakAfter(1), "\r");
    };
    String path = PathOf("damaged.txt");
    String zip = PathOf("damaged.zip");
    struct TCase {
        const char* Name;
        String Text;
    } cases[] = {
        {"unclosed quote", "ID,Name\r\n1,Anne\r\n\"2,Bob\r\n"},
        {"value that does not convert", "ID,Name\r\n1,Anne\r\n2.5.1,Bob\r\n"},
        {"binary junk", String("ID,Name\r\n1,Anne\r\n\x01\xFF\xFE,\x00\x80", 23)},
    };
    for (const TCase& c : cases)
        for (bool append : {false, true}) {
            SCOPED_TRACE(String(c.Name) + (append ? ", appending" : ", replacing"));
            WriteFileText(path, c.Text);
            EXPECT_THROW(FData->LoadFromFile(path, append), EDatabaseError);
            EXPECT_EQ(Names(), (Strings{"Anne", "Bob"}));
            EXPECT_EQ(FormatSettings.ShortDateFormat, FSettings.ShortDateFormat);
            EXPECT_EQ(FData->GetState(), dsBrowse);
            expectPacketKept();
        }
    // A data format that cannot be read is refused before anything is read.
    FData->GetDataFormat()->SetQuoteChar(u',');
    EXPECT_THROW(FData->LoadFromFile(path, false), EDatabaseError);
    FData->GetDataFormat()->SetQuoteChar(u'"');
    expectPacketKept();
    // The same through the archive entry of the bound file.
    FData->Close();
    FData->SetFileName(PathOf("orders.txt"));
    FData->SetZipFileName(zip);
    auto entry = MakeOwned<TLumoDataPacket>();
    entry->SetText("ID,Name\r\n1,Anne\r\nx,Bob\r\n");
    entry->SaveToZipFile(zip, "orders.txt", -1);
    hook.Calls = 0;
    FData->Open();
    EXPECT_EQ(hook.Calls, 2);  // the line's error, then the load's
    EXPECT_EQ(Names(), (Strings{"Anne", "Bob"}));
    expectPacketKept();
    // A damaged archive at open: the application hears of it and the dataset opens with its rows.
    FData->Close();
    WriteFileText(zip, "PK\x03\x04 cut short");
    hook.Calls = 0;
    FData->Open();
    EXPECT_EQ(hook.Calls, 1);
    EXPECT_NE(hook.Message.find("zip"), String::npos) << hook.Message;
    EXPECT_TRUE(FData->GetActive());
    EXPECT_EQ(Names(), (Strings{"Anne", "Bob"}));
    FData->SetFileName("");
}

// The lines a load sets aside go there and back by exchange, whose change notices a handler may
// raise from before or after the lines change hands; or it raises at every change once the lines
// are set aside, also while the settings go back.
TEST_F(DataPacketFiles, APacketWhoseChangeHandlerRaisesKeepsItsLinesAndTheirBreaks) {
    TRaisingHandler raising;
    TLumoDataPacket* packet = OpenWithPacketRead("ID;Name\n9;\"Zo\re\"\n");
    packet->SetDelimiter(u';');
    packet->SetHeaderRow(false);
    WriteFileText(PathOf("other.txt"), TwoRows);
    struct TCase {
        const char* Name;
        bool Changing;
        Integer Passes;
    } cases[] = {{"OnChanging", true, 0},
                 {"OnChange", false, 0},
                 {"OnChanging after the first", true, 1},
                 {"OnChange after the first", false, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        raising.Passes = c.Passes;
        TNotifyEvent handler = TNotifyEvent::Bind<&TRaisingHandler::Notice>(&raising);
        c.Changing ? packet->SetOnChanging(handler) : packet->SetOnChange(handler);
        EXPECT_THROW(FData->LoadFromFile(PathOf("other.txt"), false), EConvertError);
        packet->SetOnChanging(TNotifyEvent());
        packet->SetOnChange(TNotifyEvent());
        EXPECT_EQ(packet->GetText(), "ID;Name\r\n9;\"Zo\r\ne\"\r\n");
        EXPECT_EQ(packet->LineBreakAfter(0), "\n");
        EXPECT_EQ(packet->LineBreakAfter(1), "\r");
        EXPECT_EQ(packet->GetDelimiter(), u';');
        EXPECT_FALSE(packet->GetHeaderRow());
        EXPECT_EQ(Names(), (Strings{"Anne", "Bob"}));
    }
}

// Breaks go with the lines they ended; lines that a change handler changes during the exchange
// have none recorded any more.
TEST_F(DataPacketFiles, ExchangedLinesTakeTheirBreaksUnlessAHandlerChangesThem) {
    auto read = MakeOwned<TLumoDataPacket>();
    auto other = MakeOwned<TLumoDataPacket>();
    WriteFileText(PathOf("read.txt"), "a\rb\n");
    read->LoadFromFile(PathOf("read.txt"));
    other->Add("c");
    read->ExchangeLines(other.get());
    EXPECT_EQ(other->LineBreakAfter(0), "\r");
    EXPECT_EQ(other->LineBreakAfter(1), "\n");
    EXPECT_EQ(read->LineBreakAfter(0), "\r\n");
    auto addLine = [&](TObject*) {
        read->SetOnChange(TNotifyEvent());
        read->Add("d");
    };
    read->SetOnChange(HandlerOf(addLine));
    other->ExchangeLines(read.get());
    EXPECT_EQ(read->GetText(), "a\r\nb\r\nd\r\n");
    EXPECT_EQ(read->LineBreakAfter(0), "\r\n");
}

// The assignment tells of its change once, at the end: a handler that raises then leaves the
// lines with the delimiter and quote character they were written with.
TEST_F(DataPacketFiles, AnAssignmentWhoseChangeHandlerRaisesKeepsTheDelimiterWithTheLines) {
    auto from = MakeOwned<TLumoDataPacket>();
    from->SetDelimiter(u'\u00A7');
    from->SetQuoteChar(u'\'');
    from->Add("1\u00A7'a\u00A7b'");
    auto to = MakeOwned<TLumoDataPacket>();
    Integer notices = 0;
    auto raising = [&](TObject*) {
        ++notices;
        throw EConvertError("handler");
    };
    to->SetOnChange(HandlerOf(raising));
    EXPECT_THROW(to->Assign(from.get()), EConvertError);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(to->GetText(), from->GetText());
    EXPECT_EQ(to->GetDelimiter(), u'\u00A7');
    EXPECT_EQ(to->GetQuoteChar(), u'\'');
}

TEST_F(DataPacketFiles, AFailedSaveAtCloseLeavesNoPacketForTheNextOpen) {
    THookScope hook;
    TwoRowsWithoutFile();
    FData->SetFileName(PathOf("missing/orders.txt"));  // its folder does not exist
    FData->Open();
    AppendRow(3, "Cleo");
    FData->Close();
    EXPECT_EQ(hook.Calls, 1);
    EXPECT_EQ(FData->GetDataPacket()->GetCount(), 0);

    FSource.AddRow({4, "Dan"});  // the application goes on with its rows
    FData->Open();
    EXPECT_EQ(FSource.Rows.size(), 4u);
}

TEST_F(DataPacketFiles, ASaveKeepsLinksPermissionsAndTheUsersOwnFiles) {
    TwoRowsWithoutFile();
    String real = PathOf("real.txt");
    String link = PathOf("orders.txt");
    WriteFileText(real, "old\r\n");
    chmod(real.c_str(), 0640);
    fs::create_symlink("real.txt", link);
    WriteFileText(link + ".~tmp", "the user's own file");
    FData->Open();
    FData->SaveToFile(link, false);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(real), TwoRows);
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(ReadFileText(link + ".~tmp"), "the user's own file");
    EXPECT_EQ(FolderEntries(FFolder), (Strings{"orders.txt", "orders.txt.~tmp", "real.txt"}));
}

TEST_F(DataPacketFiles, AFailingWriteLeavesTheFileAndNoTemporaryFile) {
    TwoRowsWithoutFile();
    String file = PathOf("orders.txt");
    String zip = PathOf("orders.zip");
    WriteFileText(file, "ID,Name\r\n1,Anne\r\n");
    FData->Open();
    {
        TFileSizeLimit full(20);  // the new text does not fit on the "disk"
        EXPECT_THROW(FData->SaveToFile(file, false), EStreamError);
    }
    EXPECT_EQ(ReadFileText(file), "ID,Name\r\n1,Anne\r\n");

    // Retention 0 drops the older copy and adds the new one in the same rewrite.
    FData->Close();
    FData->SetFileName(file);
    FData->SetZipFileName(zip);
    FData->SetZipRetention(0);
    FData->Open();
    FData->SaveToFile(file, false);
    String archived = ReadFileText(zip);
    {
        TFileSizeLimit full(archived.size() - 1);  // an archive without the old copy would fit
        EXPECT_THROW(FData->SaveToFile(file, false), EZipException);
    }
    EXPECT_EQ(ReadFileText(zip), archived);
    EXPECT_EQ(FolderEntries(FFolder), (Strings{"orders.txt", "orders.zip"}));
}

TEST_F(DataPacketFiles, AFolderTheUserMayNotWriteToStillTakesTheFileInPlace) {
    TwoRowsWithoutFile();
    fs::path folder = FFolder / "locked";
    fs::create_directory(folder);
    String file = (folder / "orders.txt").string();
    WriteFileText(file, "old\r\n");
    chmod(file.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    chmod(FFolder.c_str(), 0755);
    FData->Open();
    // Root may write anywhere: the save runs as an ordinary user.
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    EXPECT_NO_THROW(FData->SaveToFile(file, false));
    {
        TFileSizeLimit full(10);  // in place, a failing write puts the old text back
        AppendRow(3, "Cleo");
        EXPECT_THROW(FData->SaveToFile(file, false), EStreamError);
    }
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFileText(file), TwoRows);
    EXPECT_EQ(FolderEntries(folder), (Strings{"orders.txt"}));
}

TEST_F(DataPacketFiles, ArchiveEntriesAreNamedAfterTheFilePartOfEitherSeparator) {
    String zip = PathOf("orders.zip");
    FData->SetZipFileName(zip);
    FData->Open();
    for (const char* name : {"C:\\data\\orders.txt", "/data/sub/orders.txt"}) {
        FData->SetFileName(name);
        FData->SaveToFile(name, false);
    }
    auto archive = MakeOwned<TZipFile>();
    archive->Open(zip, zmRead);
    EXPECT_EQ(archive->FileNames(), (Strings{"orders.txt", "orders.txt"}));
    archive->Close();

    String before = ReadFileText(zip);
    for (const char* name : {"/some/dir/", "..", "C:\\data\\..", "."}) {
        SCOPED_TRACE(name);
        FData->SetFileName(name);
        EXPECT_THROW(FData->SaveToFile(name, false), EDatabaseError);
        EXPECT_THROW(FData->LoadFromFile(name, false), EDatabaseError);
    }
    EXPECT_EQ(ReadFileText(zip), before);
    FData->SetFileName("");
}

TEST_F(DataPacketFiles, RunningOutOfMemoryIsReportedAsTheOutOfMemoryErrorNamingTheInput) {
    if (AddressSanitizer) GTEST_SKIP() << "the address sanitizer keeps its own memory limits";
    auto block = CompressedZeros(std::size_t{512} << 20);
    // The memory stream of a "Storage" block reports its own platform error.
    struct TCase {
        const char* Name;
        const char* Reported;
        std::function<void()> Load;
    } cases[] = {
        {"/dev/zero", "Out of memory reading file \"/dev/zero\"", [this] { FData->LoadFromFile("/dev/zero", false); }},
        {"Storage", "Out of memory", [&] { FData->GetDataPacket()->ReadStreamData(block.get()); }},
    };
    FData->Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EXIT(
            {
                LimitAddressSpace(std::size_t{256} << 20);
                try {
                    c.Load();
                } catch (const Exception& error) {
                    std::_Exit(error.Message().starts_with(c.Reported) ? 0 : 2);
                }
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
