/*
 * Checks how packets are kept as entries of a zip archive: several copies under one name, how many
 * of them a save or a delete retains, which copy a load takes, and what happens when the archive
 * is missing or damaged. Most tests build an archive by saving one-line packets and then read its
 * directory through the zip class, so results show as "name:first line" in the order of the
 * entries. That order carries the age of the copies, the last entry of a name being the newest.
 */
#include <gtest/gtest.h>

#include "lumo/platform/rtl/Zip.h"
#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::TPacketTest;

namespace {

class DataPacketZip : public TPacketTest {
protected:
    void SetUp() override {
        TPacketTest::SetUp();
        FPacket = New<TLumoDataPacket>();
        FZipName = PathOf("packets.zip");
    }
    void TearDown() override {
        FPacket->Free();
        TPacketTest::TearDown();
    }

    // Saves one copy whose only line is Line.
    void SaveCopy(const String& FileName, const String& Line, Integer Retention) {
        // Cleared first because Add appends; otherwise each copy would also hold the lines of
        // those before it.
        FPacket->Clear();
        FPacket->Add(Line);
        FPacket->SaveToZipFile(FZipName, FileName, Retention);
    }

    // Entry names with the first line of each, in directory order.
    std::vector<String> Entries() {
        std::vector<String> entries;
        TZipFile* zip = New<TZipFile>();
        zip->Open(FZipName, zmRead);
        for (Integer i = 0; i < zip->FileCount(); ++i) {
            TBytes data;
            zip->Read(i, data);
            String text(data.begin(), data.end());
            // Saved lines end with CR LF, so cutting at the first CR leaves the first line alone.
            entries.push_back(zip->FileName(i) + ":" + text.substr(0, text.find('\r')));
        }
        zip->Free();
        return entries;
    }

    TLumoDataPacket* FPacket = nullptr;
    String FZipName;
};

using Strings = std::vector<String>;

}  // namespace

TEST_F(DataPacketZip, RetentionKeepsThatManyEarlierCopiesAndLeavesOtherEntries) {
    // Retention counts earlier copies, not the one being saved, and -1 keeps them all. With 2, the
    // copies 1, 2 and 3 shrink to the newest two, 2 and 3, before 4 joins them. ORDERS.TXT counts
    // as the same name, and other.txt neither counts nor goes.
    struct TCase {
        Integer Retention;
        Strings Expected;
    } cases[] = {
        {-1, {"orders.txt:1", "other.txt:x", "ORDERS.TXT:2", "orders.txt:3", "orders.txt:4"}},
        {0, {"other.txt:x", "orders.txt:4"}},
        {2, {"other.txt:x", "ORDERS.TXT:2", "orders.txt:3", "orders.txt:4"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Retention);
        // Each case starts without an archive, so copies from the case before cannot count towards
        // its retention.
        DeleteFile(FZipName);
        SaveCopy("orders.txt", "1", -1);
        SaveCopy("other.txt", "x", -1);
        SaveCopy("ORDERS.TXT", "2", -1);
        SaveCopy("orders.txt", "3", -1);
        SaveCopy("orders.txt", "4", c.Retention);
        EXPECT_EQ(Entries(), c.Expected);
    }
}

TEST_F(DataPacketZip, DeletingWithRetentionKeepsTheNewestCopiesOnly) {
    SaveCopy("a.txt", "1", -1);
    SaveCopy("b.txt", "x", -1);
    SaveCopy("a.txt", "2", -1);
    // A delete adds no entry, so a retention of 1 leaves exactly one copy of the name.
    FPacket->DeleteFromZipFile(FZipName, "A.txt", 1);
    EXPECT_EQ(Entries(), (Strings{"b.txt:x", "a.txt:2"}));
    FPacket->DeleteFromZipFile(FZipName, "a.txt", 5);  // fewer copies than kept: nothing goes
    EXPECT_EQ(Entries(), (Strings{"b.txt:x", "a.txt:2"}));
    FPacket->DeleteFromZipFile(FZipName, "a.txt", 0);
    EXPECT_EQ(Entries(), (Strings{"b.txt:x"}));
    // Deleting from an archive that does not exist does nothing, and does not create one.
    FPacket->DeleteFromZipFile(PathOf("missing.zip"), "a.txt", 0);
    EXPECT_FALSE(FileExists(PathOf("missing.zip")));
}

TEST_F(DataPacketZip, LoadingTakesTheLastEntryOfTheNameIgnoringCase) {
    SaveCopy("orders.txt", "old", -1);
    SaveCopy("ORDERS.txt", "new", -1);
    SaveCopy("other.txt", "other", -1);
    FPacket->Clear();
    FPacket->LoadFromZipFile(FZipName, "Orders.TXT");
    EXPECT_EQ(FPacket->GetText(), "new\r\n");

    // Neither a missing entry nor a missing archive raises an error, and the packet keeps the text
    // it had.
    FPacket->LoadFromZipFile(FZipName, "absent.txt");
    FPacket->LoadFromZipFile(PathOf("missing.zip"), "orders.txt");
    EXPECT_EQ(FPacket->GetText(), "new\r\n");
}

TEST_F(DataPacketZip, ExistenceNeedsTheArchiveAndAnEntryOfTheName) {
    // No archive exists yet at this point; the answer is false and not an exception.
    EXPECT_FALSE(FPacket->FileExistsInZipFile(FZipName, "orders.txt"));
    SaveCopy("orders.txt", "1", -1);
    EXPECT_TRUE(FPacket->FileExistsInZipFile(FZipName, "ORDERS.TXT"));
    EXPECT_FALSE(FPacket->FileExistsInZipFile(FZipName, "other.txt"));
}

TEST_F(DataPacketZip, ADamagedArchiveRaisesAndIsLeftAsItWas) {
    SaveCopy("orders.txt", "1", -1);
    String bytes = lumo::test::ReadFileText(FZipName);
    // Half the archive lacks the directory, which a zip file keeps at its end; the second text has
    // the right size but nothing of a zip in it.
    for (String damaged : {bytes.substr(0, bytes.size() / 2), String(bytes.size(), 'x')}) {
        lumo::test::WriteFileText(FZipName, damaged);
        EXPECT_THROW(FPacket->LoadFromZipFile(FZipName, "orders.txt"), EZipException);
        EXPECT_THROW(SaveCopy("orders.txt", "2", 0), EZipException);
        EXPECT_THROW(SaveCopy("orders.txt", "2", -1), EZipException);
        // The saves must fail before they write: the file still has the same bytes after attempts
        // with retention 0 and with -1.
        EXPECT_EQ(lumo::test::ReadFileText(FZipName), damaged);
    }
}

TEST_F(DataPacketZip, UnzipAndPythonReadTheArchive) {
    if (!lumo::test::PythonPresent()) GTEST_SKIP() << "python3 is not installed";
    SaveCopy("orders.txt", "1,Anne", -1);
    SaveCopy("orders.txt", "2,Bob", -1);
    if (lumo::test::ToolPresent("unzip")) {
        int exitCode = -1;
        String listing = lumo::test::RunCommand("unzip -l '" + FZipName + "'", &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_NE(listing.find("orders.txt"), String::npos);
        EXPECT_NE(listing.find("2 files"), String::npos);
    }
    String output = lumo::test::RunPython(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "for i in z.infolist(): print(i.filename, i.compress_type, repr(z.read(i).decode()))\n",
        {FZipName});
    // Method 8 is deflate. Both copies of the name are listed, oldest first, each with the CR LF
    // that ends its line.
    EXPECT_EQ(output, "orders.txt 8 '1,Anne\\r\\n'\norders.txt 8 '2,Bob\\r\\n'\n");
}
