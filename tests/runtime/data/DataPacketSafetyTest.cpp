// What a save does to the files it replaces and to the packet when it fails: links, permissions,
// temporary files, folders the user may not write to, full disks, and archive entry names.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>

#include "platform/rtl/Zip.h"
#include "runtime/data/LumoData.h"
#include "tests/runtime/data/DataPacketFixture.h"
#include "tests/runtime/data/LumoDataFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::FolderEntries;
using lumo::test::ReadFileText;
using lumo::test::TFileSizeLimit;
using lumo::test::THookScope;
using lumo::test::TRowSource;
using lumo::test::WriteFileText;

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<String>;

// A dataset of ID (Integer) and Name (String) over a source of two rows.
class DataPacketSafety : public lumo::test::TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        FSource.AddRow({1, "Anne"});
        FSource.AddRow({2, "Bob"});
        FData = New<TLumoData>(nullptr);
        FData->SetName("Orders");
        FData->GetFieldDefs()->Add("ID", ftInteger);
        FData->GetFieldDefs()->Add("Name", ftString, 20);
        FSource.Attach(FData);
    }
    void TearDown() override {
        // FSource is a member and is destroyed with the fixture, after this, so the dataset never
        // outlives the rows it is attached to.
        FreeAndNil(FData);
        TPacketTest::TearDown();
    }

    void AppendRow(Integer Id, const String& Name) {
        FData->Append();
        FData->FieldByName("ID")->SetAsInteger(Id);
        FData->FieldByName("Name")->SetAsString(Name);
        FData->Post();
    }

    // The mask keeps the permission, set-id and sticky bits and drops the file type. If stat
    // fails, the zeroed status gives 0, which matches no expected mode.
    static mode_t ModeOf(const String& Path) {
        struct stat status {};
        stat(Path.c_str(), &status);
        return status.st_mode & 07777;
    }

    TRowSource FSource{{"ID", "Name"}};
    TLumoData* FData = nullptr;
};

// The text a save of the two source rows must give: 9 + 8 + 7 = 24 bytes with the line ends. The
// size limits below are chosen around this number.
constexpr const char* TwoRows = "ID,Name\r\n1,Anne\r\n2,Bob\r\n";

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature, so both are asked.
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// Leaves this process Bytes more address space than it uses now.
void LimitAddressSpace(std::size_t Bytes) {
    std::size_t pages = 0;
    // The first number in statm is the total size of the address space in pages, hence the
    // multiplication by the page size below.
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
    // The "<=" adds one last pass without input that ends the stream with Z_FINISH. For 512 MiB
    // that is 512 passes of 1 MiB and one more. Size should be a multiple of 1 MiB, or the stream
    // holds more zeros than asked for.
    for (std::size_t done = 0; done <= Size; done += zeros.size()) {
        zip.next_in = zeros.data();
        zip.avail_in = done < Size ? static_cast<uInt>(zeros.size()) : 0;
        // A full output buffer may mean that deflate has more to give, so it is called again until
        // some room is left.
        do {
            zip.next_out = out.data();
            zip.avail_out = static_cast<uInt>(out.size());
            deflate(&zip, done < Size ? Z_NO_FLUSH : Z_FINISH);
            compressed.insert(compressed.end(), out.data(), zip.next_out);
        } while (zip.avail_out == 0);
    }
    deflateEnd(&zip);
    auto block = MakeOwned<TMemoryStream>();
    // A negative length marks the data as compressed. The size is made signed before the minus, as
    // negating an unsigned size would wrap around.
    auto length = static_cast<std::int32_t>(-static_cast<std::int64_t>(compressed.size()));
    block->WriteBuffer(&length, 4);
    block->WriteBuffer(compressed.data(), static_cast<NativeInt>(compressed.size()));
    block->SetPosition(0);
    return block;
}

}  // namespace

TEST_F(DataPacketSafety, AFailedSaveAtCloseLeavesNoPacketForTheNextOpen) {
    THookScope hook;
    FData->SetFileName(PathOf("missing/orders.txt"));  // its folder does not exist
    FData->Open();
    AppendRow(3, "Cleo");
    // Close must not throw here, as nothing catches it; the failed save shows up as one call of
    // the hook.
    FData->Close();
    EXPECT_EQ(hook.Calls, 1);
    EXPECT_EQ(FData->GetDataPacket()->GetCount(), 0);

    FSource.AddRow({4, "Dan"});  // the application goes on with its rows
    FData->Open();
    // Anne, Bob, Cleo and Dan: the second Open must not bring back the three rows of the failed
    // save.
    EXPECT_EQ(FSource.Rows.size(), 4u);
}

TEST_F(DataPacketSafety, ASaveKeepsLinksPermissionsAndTheUsersOwnFiles) {
    String real = PathOf("real.txt");
    String link = PathOf("orders.txt");
    WriteFileText(real, "old\r\n");
    // With the usual umask a new file would get 0644, so a save that lost the old mode would show.
    chmod(real.c_str(), 0640);
    // The relative target is resolved from the link's own folder.
    fs::create_symlink("real.txt", link);
    // A file under a name that looks like a temporary one: the save may neither overwrite nor
    // remove it.
    WriteFileText(link + ".~tmp", "the user's own file");
    FData->Open();
    FData->SaveToFile(link, false);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(real), TwoRows);
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(ReadFileText(link + ".~tmp"), "the user's own file");
    EXPECT_EQ(FolderEntries(FFolder), (Strings{"orders.txt", "orders.txt.~tmp", "real.txt"}));
}

TEST_F(DataPacketSafety, AFailingWriteLeavesTheFileAndNoTemporaryFile) {
    String file = PathOf("orders.txt");
    String zip = PathOf("orders.zip");
    WriteFileText(file, "ID,Name\r\n1,Anne\r\n");
    FData->Open();
    {
        // The old text has 17 bytes and the new one 24, so a limit of 20 stops only the new one.
        // The block ends the limit before the test writes more files.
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
    // The bytes of the good archive serve twice: their number sets the limit, and they must still
    // be there after the failure.
    String archived = ReadFileText(zip);
    {
        TFileSizeLimit full(archived.size() - 1);  // an archive without the old copy would fit
        EXPECT_THROW(FData->SaveToFile(file, false), EZipException);
    }
    EXPECT_EQ(ReadFileText(zip), archived);
    EXPECT_EQ(FolderEntries(FFolder), (Strings{"orders.txt", "orders.zip"}));
}

TEST_F(DataPacketSafety, AFolderTheUserMayNotWriteToStillTakesTheFileInPlace) {
    fs::path folder = FFolder / "locked";
    fs::create_directory(folder);
    String file = (folder / "orders.txt").string();
    WriteFileText(file, "old\r\n");
    // Anyone may rewrite the file, but a folder of mode 0555 takes no new entry, so no temporary
    // file can be created beside it and renamed over it.
    chmod(file.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    // The other user must be able to pass through the scratch folder to reach the locked one.
    chmod(FFolder.c_str(), 0755);
    FData->Open();
    // Root may write anywhere: the save runs as an ordinary user.
    bool root = geteuid() == 0;
    if (root) {
        // Only the effective user changes. The real user stays root, which is what allows the way
        // back below.
        ASSERT_EQ(seteuid(65534), 0);
    }
    EXPECT_NO_THROW(FData->SaveToFile(file, false));
    {
        TFileSizeLimit full(10);  // in place, a failing write puts the old text back
        // The extra row makes the new text differ from the saved one, so the later comparison with
        // TwoRows can tell whether the old text came back.
        AppendRow(3, "Cleo");
        EXPECT_THROW(FData->SaveToFile(file, false), EStreamError);
    }
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    // Without write permission on this folder an ordinary user could not remove its file in
    // TearDown.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFileText(file), TwoRows);
    EXPECT_EQ(FolderEntries(folder), (Strings{"orders.txt"}));
}

TEST_F(DataPacketSafety, ArchiveEntriesAreNamedAfterTheFilePartOfEitherSeparator) {
    String zip = PathOf("orders.zip");
    FData->SetZipFileName(zip);
    FData->Open();
    for (const char* name : {"C:\\data\\orders.txt", "/data/sub/orders.txt"}) {
        FData->SetFileName(name);
        FData->SaveToFile(name, false);
    }
    auto archive = MakeOwned<TZipFile>();
    archive->Open(zip, zmRead);
    // Both paths shrink to the same name, the one with backslashes too, and the second save adds
    // an entry instead of replacing the first.
    EXPECT_EQ(archive->FileNames(), (Strings{"orders.txt", "orders.txt"}));
    archive->Close();

    String before = ReadFileText(zip);
    // None of these leaves a usable file name: the part after the last separator is empty, "." or
    // "..". Saving and loading must both refuse them, and the archive must stay as it was.
    for (const char* name : {"/some/dir/", "..", "C:\\data\\..", "."}) {
        SCOPED_TRACE(name);
        FData->SetFileName(name);
        EXPECT_THROW(FData->SaveToFile(name, false), EDatabaseError);
        EXPECT_THROW(FData->LoadFromFile(name, false), EDatabaseError);
    }
    EXPECT_EQ(ReadFileText(zip), before);
    // Closing a dataset that has a file name saves it, so the name is cleared before TearDown
    // frees the open dataset.
    FData->SetFileName("");
}

TEST_F(DataPacketSafety, RunningOutOfMemoryIsReportedAsTheOutOfMemoryErrorNamingTheInput) {
    if (AddressSanitizer) GTEST_SKIP() << "the address sanitizer keeps its own memory limits";
    // Built here, before any limit applies. It inflates to 512 MiB, twice the 256 MiB of room that
    // the child process gets.
    auto block = CompressedZeros(std::size_t{512} << 20);
    // The memory stream of a "Storage" block reports its own platform error.
    struct TCase {
        const char* Name;
        const char* Reported;
        // Held as a function so that the load runs inside the child process, after the limit is
        // set.
        std::function<void()> Load;
    } cases[] = {
        {"/dev/zero", "Out of memory reading file \"/dev/zero\"", [this] { FData->LoadFromFile("/dev/zero", false); }},
        {"Storage", "Out of memory", [&] { FData->GetDataPacket()->ReadStreamData(block.get()); }},
    };
    FData->Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The statement runs in a child process, so the lowered limit ends with it and the test
        // program keeps its memory.
        EXPECT_EXIT(
            {
                LimitAddressSpace(std::size_t{256} << 20);
                try {
                    c.Load();
                } catch (const Exception& error) {
                    // Exit status 0 means the expected message, 2 another message and 3 no
                    // exception at all. _Exit leaves without running destructors or exit handlers,
                    // which might need memory.
                    std::_Exit(error.Message().starts_with(c.Reported) ? 0 : 2);
                }
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
