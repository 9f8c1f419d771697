// The data packet of a dataset: its rows as delimited text lines, the format they are written in,
// and the name map used when rows are copied from another dataset.
#pragma once

#include "platform/rtl/Filer.h"
#include "platform/rtl/StringLists.h"

namespace lumo {

class TLumoCustomData;

// How a dataset's packet is kept in a form file: as the list "Strings", or as the block "Storage",
// plain or zlib-compressed.
enum class TLumoDataStorage : platform::Byte { dsStrings, dsStorage, dsCompress };
using enum TLumoDataStorage;
LUMO_ENUM(TLumoDataStorage, dsStrings, dsStorage, dsCompress)

// TargetField=SourceField lines.
class TLumoDataAssign : public platform::TStringList {
    LUMO_CLASS(TLumoDataAssign, platform::TStringList)
};

// A dataset's own choice of packet format. Separators and formats left empty (NUL) follow the
// process settings at the moment they are read.
class TLumoDataFormat : public platform::TPersistent {
    LUMO_CLASS(TLumoDataFormat, platform::TPersistent)
public:
    // From another data format: its own values, empty ones included; FileNameStored stays.
    void Assign(platform::TPersistent* Source) override;

    const platform::String& GetDateFormat() const;
    void SetDateFormat(const platform::String& Value) { FDateFormat = Value; }
    platform::Char GetDateSeparator() const;
    void SetDateSeparator(platform::Char Value) { FDateSeparator = Value; }
    platform::Char GetDecimalSeparator() const;
    void SetDecimalSeparator(platform::Char Value) { FDecimalSeparator = Value; }
    platform::Char GetDelimiter() const { return FDelimiter; }
    // NUL becomes ','.
    void SetDelimiter(platform::Char Value);
    bool GetHeaderRow() const { return FHeaderRow; }
    void SetHeaderRow(bool Value) { FHeaderRow = Value; }
    platform::Char GetQuoteChar() const { return FQuoteChar; }
    // NUL becomes the double quote.
    void SetQuoteChar(platform::Char Value);
    const platform::String& GetTimeFormat() const;
    void SetTimeFormat(const platform::String& Value) { FTimeFormat = Value; }
    platform::Char GetTimeSeparator() const;
    void SetTimeSeparator(platform::Char Value) { FTimeSeparator = Value; }

    // Set while the dataset has a FileName: the form file then keeps every separator and format.
    bool GetFileNameStored() const { return FFileNameStored; }
    void SetFileNameStored(bool Value) { FFileNameStored = Value; }

    bool IsDateFormatStored() const;
    bool IsDateSeparatorStored() const;
    bool IsDecimalSeparatorStored() const;
    bool IsTimeFormatStored() const;
    bool IsTimeSeparatorStored() const;

private:
    platform::Char FDelimiter = u',';
    platform::Char FQuoteChar = u'"';
    bool FHeaderRow = true;
    platform::Char FDecimalSeparator = 0;
    platform::Char FDateSeparator = 0;
    platform::Char FTimeSeparator = 0;
    platform::String FDateFormat;
    platform::String FTimeFormat;
    bool FFileNameStored = false;
};

// The rows of a dataset as text lines, with the delimiter, quote character, header flag,
// separators and formats they were written with. The delimiter and quote character are the string
// list's own.
class TLumoDataPacket : public platform::TStringList {
    LUMO_CLASS(TLumoDataPacket, platform::TStringList)
public:
    using inherited::Create;
    void Create() override;
    void Destroy() override;

    // The lines go to form files as "Strings" or "Storage" as the owning dataset's DataStorage
    // says; either is read back whatever it says.
    void DefineProperties(platform::TFiler* Filer) override;

protected:
    virtual TLumoDataFormat* CreateSaveFormat();

public:
    // Takes the delimiter, quote character and header flag as DataFormat holds them, the separators
    // and formats as its getters give them. Nothing for a nil DataFormat.
    virtual void InitDataFormat(TLumoDataFormat* DataFormat);
    // Makes the packet's separators and formats the process settings.
    virtual void LoadDataFormat();
    // Puts back the process settings that SaveDataFormat remembered.
    virtual void RestDataFormat();
    // Remembers the process settings that LoadDataFormat replaces.
    virtual void SaveDataFormat();

    // Removes all but the Retention newest entries named FileName; a negative Retention keeps all.
    virtual void DeleteFromZipFile(const platform::String& ZipFileName, const platform::String& FileName,
                                   platform::Integer Retention);
    virtual bool FileExistsInZipFile(const platform::String& ZipFileName, const platform::String& FileName);
    // The lines of the newest entry named FileName; nothing without one.
    virtual void LoadFromZipFile(const platform::String& ZipFileName, const platform::String& FileName);
    // Adds the lines as the archive's newest entry named FileName, after applying the retention.
    virtual void SaveToZipFile(const platform::String& ZipFileName, const platform::String& FileName,
                               platform::Integer Retention);

    // The form-file readers and writers of "Strings" and "Storage".
    void ReadStringData(platform::TReader* Reader);
    void WriteStringData(platform::TWriter* Writer);
    void ReadStreamData(platform::TStream* Stream);
    void WriteStreamData(platform::TStream* Stream);

    bool GetHeaderRow() const { return FHeaderRow; }
    void SetHeaderRow(bool Value) { FHeaderRow = Value; }
    platform::Char GetDecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(platform::Char Value) { FDecimalSeparator = Value; }
    platform::Char GetDateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(platform::Char Value) { FDateSeparator = Value; }
    platform::Char GetTimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(platform::Char Value) { FTimeSeparator = Value; }
    const platform::String& GetDateFormat() const { return FDateFormat; }
    void SetDateFormat(const platform::String& Value) { FDateFormat = Value; }
    const platform::String& GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const platform::String& Value) { FTimeFormat = Value; }

    TLumoCustomData* GetCustomData() const { return FCustomData; }
    void SetCustomData(TLumoCustomData* Value) { FCustomData = Value; }

private:
    // The owning dataset's DataStorage; a packet of no dataset keeps its lines as a list.
    TLumoDataStorage GetDataStorage() const;
    bool HasDataToWrite(platform::TFiler* Filer) const;

    bool FHeaderRow = true;
    platform::Char FDecimalSeparator = 0;
    platform::Char FDateSeparator = 0;
    platform::Char FTimeSeparator = 0;
    platform::String FDateFormat;
    platform::String FTimeFormat;
    TLumoDataFormat* FSaveFormat = nullptr;
    TLumoCustomData* FCustomData = nullptr;
};

// Publishes the properties of the data format and the data packet.
void PublishDataPacketProperties();

}  // namespace lumo
