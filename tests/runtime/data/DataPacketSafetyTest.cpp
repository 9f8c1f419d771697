// What a save does to the files it replaces and to the packet when it fails: links, permissions,
// temporary files, folders the user may not write to, full disks, and archive entry names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
        FreeAndNil(FData);
        TPacketTest::TearDown();
    }

    void AppendRow(Integer Id, const String& Name) {
        FData->Append();
        FData->FieldByName("ID")->SetAsInteger(Id);
        FData->FieldByName("Name")->SetAsString(Name);
        FData->Post();
    }

    static mode_t ModeOf(const String& Path) {
        struct stat status {};
        stat(Path.c_str(), &status);
        return status.st_mode & 07777;
    }

    TRowSource FSource{{"ID", "Name"}};
    TLumoData* FData = nullptr;
};

constexpr const char* TwoRows = "ID,Name\r\n1,Anne\r\n2,Bob\r\n";

}  // namespace

TEST_F(DataPacketSafety, AFailedSaveAtCloseLeavesNoPacketForTheNextOpen) {
    THookScope hook;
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

TEST_F(DataPacketSafety, ASaveKeepsLinksPermissionsAndTheUsersOwnFiles) {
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

TEST_F(DataPacketSafety, AFailingWriteLeavesTheFileAndNoTemporaryFile) {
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

TEST_F(DataPacketSafety, AFolderTheUserMayNotWriteToStillTakesTheFileInPlace) {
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
