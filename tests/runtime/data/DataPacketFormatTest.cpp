/*
 * Checks how the own values of a TLumoDataFormat, the process-wide FormatSettings and the settings
 * of a TLumoDataPacket depend on each other. A format value left empty is looked up in
 * FormatSettings when its getter is called, while a packet keeps what it took at its construction
 * or from InitDataFormat. In the other direction, a packet can put its settings into
 * FormatSettings and take them out again. The tests may change FormatSettings freely, since the
 * base fixture restores it.
 */
#include <gtest/gtest.h>

#include "lumo/runtime/data/LumoData.h"
#include "DataPacketFixture.h"

using namespace platform;
using namespace lumo;
using lumo::test::TPacketTest;

namespace {

class DataFormat : public TPacketTest {
protected:
    void SetUp() override {
        // The base goes first, so that FormatSettings is saved before the test body can change it.
        TPacketTest::SetUp();
        FFormat = New<TLumoDataFormat>();
        FPacket = New<TLumoDataPacket>();
    }
    void TearDown() override {
        FPacket->Free();
        FFormat->Free();
        TPacketTest::TearDown();
    }

    TLumoDataFormat* FFormat = nullptr;
    TLumoDataPacket* FPacket = nullptr;
};

}  // namespace

TEST_F(DataFormat, EmptyValuesFollowTheProcessSettingsWhenRead) {
    // FFormat already exists here, so the checks below pass only if its getters read
    // FormatSettings at the call and not at construction.
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.DateSeparator = u'.';
    FormatSettings.TimeSeparator = u'-';
    FormatSettings.ShortDateFormat = "dd.mm.yyyy";
    FormatSettings.LongTimeFormat = "hh-nn";
    EXPECT_EQ(FFormat->GetDecimalSeparator(), u',');
    EXPECT_EQ(FFormat->GetDateSeparator(), u'.');
    EXPECT_EQ(FFormat->GetTimeSeparator(), u'-');
    EXPECT_EQ(FFormat->GetDateFormat(), "dd.mm.yyyy");
    EXPECT_EQ(FFormat->GetTimeFormat(), "hh-nn");

    // An own value wins over the process setting, which is still '.' and "dd.mm.yyyy".
    FFormat->SetDateSeparator(u'/');
    FFormat->SetDateFormat("yyyy/mm/dd");
    EXPECT_EQ(FFormat->GetDateSeparator(), u'/');
    EXPECT_EQ(FFormat->GetDateFormat(), "yyyy/mm/dd");
}

TEST_F(DataFormat, NulDelimiterAndQuoteCharacterBecomeTheDefaults) {
    // Other characters are set first, so that a 0 that was merely ignored would leave ';' and the
    // single quote and fail.
    FFormat->SetDelimiter(u';');
    FFormat->SetQuoteChar(u'\'');
    FFormat->SetDelimiter(0);
    FFormat->SetQuoteChar(0);
    EXPECT_EQ(FFormat->GetDelimiter(), u',');
    EXPECT_EQ(FFormat->GetQuoteChar(), u'"');
}

TEST_F(DataFormat, AssignCopiesTheOwnValuesButNotTheFileNameFlag) {
    TLumoDataFormat* source = New<TLumoDataFormat>();
    source->SetDelimiter(u';');
    source->SetQuoteChar(u'\'');
    source->SetHeaderRow(false);
    source->SetDecimalSeparator(u',');
    source->SetTimeFormat("hh:nn");
    // Set on the source only, so that the last check can tell a copied flag from one left alone.
    source->SetFileNameStored(true);
    FFormat->SetDateSeparator(u'.');  // empty in the source: copied as empty
    FFormat->Assign(source);
    // The source is gone before the checks, so the values must be FFormat's own by then.
    source->Free();

    EXPECT_EQ(FFormat->GetDelimiter(), u';');
    EXPECT_EQ(FFormat->GetQuoteChar(), u'\'');
    EXPECT_FALSE(FFormat->GetHeaderRow());
    EXPECT_EQ(FFormat->GetDecimalSeparator(), u',');
    EXPECT_EQ(FFormat->GetTimeFormat(), "hh:nn");
    // The '.' set before Assign has been overwritten by the source's empty value.
    EXPECT_FALSE(FFormat->IsDateSeparatorStored());
    EXPECT_FALSE(FFormat->GetFileNameStored());
}

TEST_F(DataFormat, StoredTestsWriteOwnValuesAndEverythingOnceAFileIsNamed) {
    EXPECT_FALSE(FFormat->IsDateFormatStored() || FFormat->IsDateSeparatorStored() ||
                 FFormat->IsDecimalSeparatorStored() || FFormat->IsTimeFormatStored() ||
                 FFormat->IsTimeSeparatorStored());
    // One own value turns on its own test and leaves the time format's off.
    FFormat->SetDecimalSeparator(u',');
    EXPECT_TRUE(FFormat->IsDecimalSeparatorStored());
    EXPECT_FALSE(FFormat->IsTimeFormatStored());
    // The flag alone makes the other four true, although none of them has an own value.
    FFormat->SetFileNameStored(true);
    EXPECT_TRUE(FFormat->IsDateFormatStored() && FFormat->IsDateSeparatorStored() &&
                FFormat->IsTimeFormatStored() && FFormat->IsTimeSeparatorStored());
}

TEST_F(DataFormat, APacketStartsWithTheProcessSettingsOfItsConstruction) {
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ShortDateFormat = "dd.mm.yyyy";
    TLumoDataPacket* packet = New<TLumoDataPacket>();
    // Going back to the saved settings before the checks shows that the packet holds copies: its
    // decimal separator stays ',' whatever the process uses now.
    FormatSettings = FSettings;
    EXPECT_EQ(packet->GetDecimalSeparator(), u',');
    EXPECT_EQ(packet->GetDateFormat(), "dd.mm.yyyy");
    EXPECT_EQ(packet->GetTimeFormat(), FSettings.LongTimeFormat);
    EXPECT_EQ(packet->GetDelimiter(), ',');
    EXPECT_EQ(packet->GetQuoteChar(), '"');
    EXPECT_TRUE(packet->GetHeaderRow());
    packet->Free();
}

TEST_F(DataFormat, InitDataFormatTakesRawListSettingsAndTheGettersOfTheRest) {
    FFormat->SetDelimiter(u';');
    FFormat->SetQuoteChar(u'\'');
    FFormat->SetHeaderRow(false);
    FFormat->SetDateFormat("dd.mm.yyyy");
    FormatSettings.TimeSeparator = u'.';  // no own value: the process setting of this moment
    FPacket->InitDataFormat(FFormat);
    EXPECT_EQ(FPacket->GetDelimiter(), ';');
    EXPECT_EQ(FPacket->GetQuoteChar(), '\'');
    EXPECT_FALSE(FPacket->GetHeaderRow());
    EXPECT_EQ(FPacket->GetDateFormat(), "dd.mm.yyyy");
    EXPECT_EQ(FPacket->GetTimeSeparator(), u'.');
    EXPECT_EQ(FPacket->GetDecimalSeparator(), FSettings.DecimalSeparator);

    // A null format is accepted and changes nothing, so the ';' from the call before remains.
    FPacket->InitDataFormat(nullptr);
    EXPECT_EQ(FPacket->GetDelimiter(), ';');
}

TEST_F(DataFormat, AFormatWhoseTextCouldNotBeReadBackIsRefused) {
    struct TCase {
        const char* Name;
        Char Delimiter;
        Char Quote;
        const char* DateFormat;
    } cases[] = {
        {"delimiter is the quote", u';', u';', ""},
        {"line feed delimiter", u'\n', u'"', ""},
        {"carriage return quote", u',', u'\r', ""},
        {"half a surrogate pair", u'\xD800', u'"', ""},
        {"no day", u',', u'"', "yyyy/mm"},
        {"no month", u',', u'"', "dd 'of the year' yyyy"},
    };
    // This line is the witness that a refused format leaves the packet's content alone: the count
    // has to stay 1 after each case.
    FPacket->Add("kept");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // FFormat lives on from case to case, so all three values are set each time. An empty
        // DateFormat falls back to the process setting, which leaves the delimiter or the quote as
        // the reason for refusal in the first four cases.
        FFormat->SetDelimiter(c.Delimiter);
        FFormat->SetQuoteChar(c.Quote);
        FFormat->SetDateFormat(c.DateFormat);
        EXPECT_THROW(FPacket->InitDataFormat(FFormat), EDatabaseError);
        EXPECT_EQ(FPacket->GetDelimiter(), u',');
        EXPECT_EQ(FPacket->GetCount(), 1);
    }
    // Characters beyond ASCII are accepted as long as each is a whole character, and "d/m/yy"
    // passes because it has both a day and a month.
    FFormat->SetDelimiter(u'\u00A7');
    FFormat->SetQuoteChar(u'\u2018');
    FFormat->SetDateFormat("d/m/yy");
    FPacket->InitDataFormat(FFormat);
    EXPECT_EQ(FPacket->GetDelimiter(), u'\u00A7');
    EXPECT_EQ(FPacket->GetQuoteText(), "\u2018");
}

TEST_F(DataFormat, TheSwapPutsInThePacketFormatAndBackOnlyTheFiveSettings) {
    FPacket->SetDecimalSeparator(u',');
    FPacket->SetDateSeparator(u'.');
    FPacket->SetTimeSeparator(u'-');
    FPacket->SetDateFormat("dd.mm.yyyy");
    FPacket->SetTimeFormat("hh-nn-ss");
    // Saving comes before loading: RestDataFormat has to bring back what the process had before
    // the packet's values went in.
    FPacket->SaveDataFormat();
    FPacket->LoadDataFormat();
    EXPECT_EQ(FormatSettings.DecimalSeparator, u',');
    EXPECT_EQ(FormatSettings.DateSeparator, u'.');
    EXPECT_EQ(FormatSettings.TimeSeparator, u'-');
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(FormatSettings.LongTimeFormat, "hh-nn-ss");
    // The short time format and the thousand separator are not among the five, so they must keep
    // their values even during the swap.
    EXPECT_EQ(FormatSettings.ShortTimeFormat, FSettings.ShortTimeFormat);
    EXPECT_EQ(FormatSettings.ThousandSeparator, FSettings.ThousandSeparator);

    FPacket->RestDataFormat();
    EXPECT_EQ(FormatSettings.DecimalSeparator, FSettings.DecimalSeparator);
    EXPECT_EQ(FormatSettings.DateSeparator, FSettings.DateSeparator);
    EXPECT_EQ(FormatSettings.TimeSeparator, FSettings.TimeSeparator);
    EXPECT_EQ(FormatSettings.ShortDateFormat, FSettings.ShortDateFormat);
    EXPECT_EQ(FormatSettings.LongTimeFormat, FSettings.LongTimeFormat);
}
