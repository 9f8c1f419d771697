#include <gtest/gtest.h>

#include "lumo/platform/db/DBConsts.h"
#include "lumo/platform/rtl/Zip.h"
#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"
#include "LumoDataFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::ReadFileText;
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
    FData->Open();  // the error goes to the application; the dataset opens with the rows before it
    EXPECT_EQ(hook.Calls, 2);
    EXPECT_EQ(Names(), (Strings{"Anne"}));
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
    std::filesystem::create_directory(FFile + ".~tmp");  // the new text cannot be written
    EXPECT_ANY_THROW(FData->SaveToFile("", false));
    EXPECT_EQ(ReadFileText(FFile), "ID,Name\r\n1,Anne\r\n");
    std::filesystem::remove(FFile + ".~tmp");
}

TEST_F(DataPacketFiles, DamagedInputRaisesAndKeepsTheRowsBeforeIt) {
    THookScope hook;
    FData->SetFileName("");
    FData->Open();
    String path = PathOf("damaged.txt");
    String zip = PathOf("damaged.zip");
    WriteFileText(zip, "PK\x03\x04 cut short");
    struct TCase {
        const char* Name;
        String Text;
    } cases[] = {
        {"unclosed quote", "ID,Name\r\n1,Anne\r\n\"2,Bob\r\n"},
        {"value that does not convert", "ID,Name\r\n1,Anne\r\n2.5.1,Bob\r\n"},
        {"binary junk", String("ID,Name\r\n1,Anne\r\n\x01\xFF\xFE,\x00\x80", 23)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileText(path, c.Text);
        EXPECT_THROW(FData->LoadFromFile(path, false), EDatabaseError);
        EXPECT_EQ(Names(), (Strings{"Anne"}));
        EXPECT_EQ(FormatSettings.ShortDateFormat, FSettings.ShortDateFormat);
        EXPECT_EQ(FData->GetState(), dsBrowse);
    }
    // A damaged archive at open: the application hears of it and the dataset opens with its rows.
    FData->Close();
    FData->SetFileName(PathOf("orders.txt"));
    FData->SetZipFileName(zip);
    hook.Calls = 0;
    FData->Open();
    EXPECT_EQ(hook.Calls, 1);
    EXPECT_NE(hook.Message.find("zip"), String::npos) << hook.Message;
    EXPECT_TRUE(FData->GetActive());
    EXPECT_EQ(Names(), (Strings{"Anne"}));
    FData->SetFileName("");
}
