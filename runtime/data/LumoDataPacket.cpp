// The packet objects of a dataset: the data format, the data packet with its form-file properties
// and ZIP archive entries, and the dataset's factories and properties for them.
#include <cstdlib>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/ZLib.h"
#include "lumo/platform/rtl/Zip.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

// Hands a new object to Use and frees it afterwards, also when Use raises.
template <class T, class F>
void Using(T* Object, F&& Use) {
    try {
        Use(Object);
    } catch (...) {
        Object->Free();
        throw;
    }
    Object->Free();
}

// The string list keeps its delimiter and quote character as single bytes of its UTF-8 text.
char ListChar(Char Value, const char* Role) {
    if (Value > 0x7F) throw EConvertError(Format("The packet %s must be an ASCII character", {Role}));
    return static_cast<char>(Value);
}

// The length in front of a "Storage" block: signed 32-bit, little-endian.
void WriteBlockLength(TStream* Stream, Int64 Length) {
    if (Length < INT32_MIN || Length > INT32_MAX) throw EWriteError("Data packet too large for the form file");
    auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(Length));
    Byte bytes[4] = {Byte(value), Byte(value >> 8), Byte(value >> 16), Byte(value >> 24)};
    Stream->WriteBuffer(bytes, 4);
}

Int64 ReadBlockLength(TStream* Stream) {
    Byte bytes[4];
    Stream->ReadBuffer(bytes, 4);
    auto value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                 std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// The index of the last entry named FileName (ASCII letters without case) at or before From; -1
// when there is none.
Integer LastEntryNamed(TZipFile* Zip, const String& FileName, Integer From) {
    for (Integer i = From; i >= 0; --i)
        if (SameText(Zip->FileName(i), FileName)) return i;
    return -1;
}

}  // namespace

// ---- TLumoDataFormat --------------------------------------------------------------------------

void TLumoDataFormat::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TLumoDataFormat*>(Source);
    if (source == nullptr) {
        inherited::Assign(Source);
        return;
    }
    FDelimiter = source->FDelimiter;
    FQuoteChar = source->FQuoteChar;
    FHeaderRow = source->FHeaderRow;
    FDecimalSeparator = source->FDecimalSeparator;
    FDateSeparator = source->FDateSeparator;
    FTimeSeparator = source->FTimeSeparator;
    FDateFormat = source->FDateFormat;
    FTimeFormat = source->FTimeFormat;
}

const String& TLumoDataFormat::GetDateFormat() const {
    return FDateFormat.empty() ? FormatSettings.ShortDateFormat : FDateFormat;
}

Char TLumoDataFormat::GetDateSeparator() const {
    return FDateSeparator == 0 ? FormatSettings.DateSeparator : FDateSeparator;
}

Char TLumoDataFormat::GetDecimalSeparator() const {
    return FDecimalSeparator == 0 ? FormatSettings.DecimalSeparator : FDecimalSeparator;
}

void TLumoDataFormat::SetDelimiter(Char Value) { FDelimiter = Value == 0 ? u',' : Value; }

void TLumoDataFormat::SetQuoteChar(Char Value) { FQuoteChar = Value == 0 ? u'"' : Value; }

const String& TLumoDataFormat::GetTimeFormat() const {
    return FTimeFormat.empty() ? FormatSettings.LongTimeFormat : FTimeFormat;
}

Char TLumoDataFormat::GetTimeSeparator() const {
    return FTimeSeparator == 0 ? FormatSettings.TimeSeparator : FTimeSeparator;
}

bool TLumoDataFormat::IsDateFormatStored() const { return FFileNameStored || !FDateFormat.empty(); }
bool TLumoDataFormat::IsDateSeparatorStored() const { return FFileNameStored || FDateSeparator != 0; }
bool TLumoDataFormat::IsDecimalSeparatorStored() const { return FFileNameStored || FDecimalSeparator != 0; }
bool TLumoDataFormat::IsTimeFormatStored() const { return FFileNameStored || !FTimeFormat.empty(); }
bool TLumoDataFormat::IsTimeSeparatorStored() const { return FFileNameStored || FTimeSeparator != 0; }

// ---- TLumoDataPacket: format ------------------------------------------------------------------

void TLumoDataPacket::Create() {
    inherited::Create();
    FDecimalSeparator = FormatSettings.DecimalSeparator;
    FDateSeparator = FormatSettings.DateSeparator;
    FTimeSeparator = FormatSettings.TimeSeparator;
    FDateFormat = FormatSettings.ShortDateFormat;
    FTimeFormat = FormatSettings.LongTimeFormat;
    FSaveFormat = CreateSaveFormat();
}

void TLumoDataPacket::Destroy() {
    FreeAndNil(FSaveFormat);
    inherited::Destroy();
}

TLumoDataFormat* TLumoDataPacket::CreateSaveFormat() { return New<TLumoDataFormat>(); }

void TLumoDataPacket::InitDataFormat(TLumoDataFormat* DataFormat) {
    if (DataFormat == nullptr) return;
    SetDelimiter(ListChar(DataFormat->GetDelimiter(), "delimiter"));
    SetQuoteChar(ListChar(DataFormat->GetQuoteChar(), "quote character"));
    FHeaderRow = DataFormat->GetHeaderRow();
    FDecimalSeparator = DataFormat->GetDecimalSeparator();
    FDateSeparator = DataFormat->GetDateSeparator();
    FTimeSeparator = DataFormat->GetTimeSeparator();
    FDateFormat = DataFormat->GetDateFormat();
    FTimeFormat = DataFormat->GetTimeFormat();
}

void TLumoDataPacket::LoadDataFormat() {
    FormatSettings.DecimalSeparator = FDecimalSeparator;
    FormatSettings.DateSeparator = FDateSeparator;
    FormatSettings.TimeSeparator = FTimeSeparator;
    FormatSettings.ShortDateFormat = FDateFormat;
    FormatSettings.LongTimeFormat = FTimeFormat;
}

void TLumoDataPacket::RestDataFormat() {
    FormatSettings.DecimalSeparator = FSaveFormat->GetDecimalSeparator();
    FormatSettings.DateSeparator = FSaveFormat->GetDateSeparator();
    FormatSettings.TimeSeparator = FSaveFormat->GetTimeSeparator();
    FormatSettings.ShortDateFormat = FSaveFormat->GetDateFormat();
    FormatSettings.LongTimeFormat = FSaveFormat->GetTimeFormat();
}

void TLumoDataPacket::SaveDataFormat() {
    FSaveFormat->SetDecimalSeparator(FormatSettings.DecimalSeparator);
    FSaveFormat->SetDateSeparator(FormatSettings.DateSeparator);
    FSaveFormat->SetTimeSeparator(FormatSettings.TimeSeparator);
    FSaveFormat->SetDateFormat(FormatSettings.ShortDateFormat);
    FSaveFormat->SetTimeFormat(FormatSettings.LongTimeFormat);
}

// ---- TLumoDataPacket: form files --------------------------------------------------------------

TLumoDataStorage TLumoDataPacket::GetDataStorage() const {
    return FCustomData != nullptr ? FCustomData->GetDataStorage() : dsStrings;
}

bool TLumoDataPacket::HasDataToWrite(TFiler* Filer) const {
    if (TPersistent* ancestor = Filer->GetAncestor(); ancestor != nullptr) {
        auto* ancestorLines = dynamic_cast<TStrings*>(ancestor);
        return ancestorLines == nullptr || !Equals(ancestorLines);
    }
    return GetCount() > 0;
}

void TLumoDataPacket::DefineProperties(TFiler* Filer) {
    // The storage is asked only when something is written: a reader accepts both forms.
    bool hasData = HasDataToWrite(Filer);
    bool asList = hasData && GetDataStorage() == dsStrings;
    Filer->DefineProperty(
        "Strings", [this](TReader* Reader) { ReadStringData(Reader); },
        [this](TWriter* Writer) { WriteStringData(Writer); }, asList);
    Filer->DefineBinaryProperty(
        "Storage", [this](TStream* Stream) { ReadStreamData(Stream); },
        [this](TStream* Stream) { WriteStreamData(Stream); }, hasData && !asList);
}

void TLumoDataPacket::ReadStringData(TReader* Reader) {
    Reader->ReadListBegin();
    BeginUpdate();
    try {
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    Reader->ReadListEnd();
}

void TLumoDataPacket::WriteStringData(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer i = 0, count = GetCount(); i < count; ++i) Writer->WriteString(GetStrings(i));
    Writer->WriteListEnd();
}

// The block: the length N, then N bytes of text, or -N bytes of a zlib stream of the text.
void TLumoDataPacket::ReadStreamData(TStream* Stream) {
    Int64 length = ReadBlockLength(Stream);
    if (length == 0) return;
    Using(New<TMemoryStream>(), [&](TMemoryStream* block) {
        block->CopyFrom(Stream, std::llabs(length));
        block->SetPosition(0);
        if (length > 0) {
            LoadFromStream(block);
            return;
        }
        Using(New<TMemoryStream>(), [&](TMemoryStream* text) {
            ZDecompressStream(block, text);
            text->SetPosition(0);
            LoadFromStream(text);
        });
    });
}

void TLumoDataPacket::WriteStreamData(TStream* Stream) {
    Using(New<TMemoryStream>(), [&](TMemoryStream* text) {
        SaveToStream(text);
        if (GetDataStorage() != dsCompress) {
            WriteBlockLength(Stream, text->GetSize());
            Stream->CopyFrom(text, 0);
            return;
        }
        Using(New<TMemoryStream>(), [&](TMemoryStream* compressed) {
            text->SetPosition(0);
            ZCompressStream(text, compressed);
            WriteBlockLength(Stream, -compressed->GetSize());
            Stream->CopyFrom(compressed, 0);
        });
    });
}

// ---- TLumoDataPacket: ZIP archives ------------------------------------------------------------

void TLumoDataPacket::DeleteFromZipFile(const String& ZipFileName, const String& FileName, Integer Retention) {
    if (Retention < 0 || !FileExists(ZipFileName)) return;
    Using(New<TZipFile>(), [&](TZipFile* Zip) {
        Zip->Open(ZipFileName, zmReadWrite);
        Integer i = Zip->FileCount() - 1;
        for (; Retention > 0; --Retention, --i) {
            i = LastEntryNamed(Zip, FileName, i);
            if (i < 0) {
                Zip->Close();
                return;
            }
        }
        for (; i >= 0; --i)
            if (SameText(Zip->FileName(i), FileName)) Zip->Delete(i);
        Zip->Close();
    });
}

bool TLumoDataPacket::FileExistsInZipFile(const String& ZipFileName, const String& FileName) {
    if (!FileExists(ZipFileName)) return false;
    bool found = false;
    Using(New<TZipFile>(), [&](TZipFile* Zip) {
        Zip->Open(ZipFileName, zmRead);
        found = Zip->IndexOf(FileName) >= 0;
        Zip->Close();
    });
    return found;
}

void TLumoDataPacket::LoadFromZipFile(const String& ZipFileName, const String& FileName) {
    if (!FileExists(ZipFileName)) return;
    Using(New<TZipFile>(), [&](TZipFile* Zip) {
        Zip->Open(ZipFileName, zmRead);
        Integer index = LastEntryNamed(Zip, FileName, Zip->FileCount() - 1);
        if (index >= 0) {
            TStream* entry = nullptr;
            Zip->Read(index, entry);
            Using(entry, [this](TStream* Stream) { LoadFromStream(Stream); });
        }
        Zip->Close();
    });
}

void TLumoDataPacket::SaveToZipFile(const String& ZipFileName, const String& FileName, Integer Retention) {
    DeleteFromZipFile(ZipFileName, FileName, Retention);
    Using(New<TZipFile>(), [&](TZipFile* Zip) {
        Zip->Open(ZipFileName, FileExists(ZipFileName) ? zmReadWrite : zmWrite);
        Using(New<TMemoryStream>(), [&](TMemoryStream* text) {
            SaveToStream(text);
            text->SetPosition(0);
            Zip->Add(text, FileName, zcDeflate);
        });
        Zip->Close();
    });
}

// ---- The dataset's packet objects ------------------------------------------------------------

TLumoDataAssign* TLumoCustomData::CreateDataAssign() { return New<TLumoDataAssign>(); }

TLumoDataFormat* TLumoCustomData::CreateDataFormat() { return New<TLumoDataFormat>(); }

TLumoDataPacket* TLumoCustomData::CreateDataPacket() {
    TLumoDataPacket* packet = New<TLumoDataPacket>();
    packet->FCustomData = this;
    return packet;
}

void TLumoCustomData::SetDataAssign(TLumoDataAssign* Value) { FDataAssign->Assign(Value); }

bool TLumoCustomData::IsDataAssignStored() const { return FDataAssign->GetCount() > 0; }

void TLumoCustomData::SetDataFormat(TLumoDataFormat* Value) { FDataFormat->Assign(Value); }

void TLumoCustomData::SetDataPacket(TLumoDataPacket* Value) { FDataPacket->Assign(Value); }

bool TLumoCustomData::IsDataPacketStored() const { return FDataPacket->GetCount() > 0; }

// ---- Published properties ---------------------------------------------------------------------

void PublishDataPacketProperties() {
    using F = TLumoDataFormat;
    Published<F>()
        .Property("DateFormat", &F::GetDateFormat, &F::SetDateFormat).Stored(&F::IsDateFormatStored)
        .Property("DateSeparator", &F::GetDateSeparator, &F::SetDateSeparator).Stored(&F::IsDateSeparatorStored)
        .Property("DecimalSeparator", &F::GetDecimalSeparator, &F::SetDecimalSeparator)
            .Stored(&F::IsDecimalSeparatorStored)
        .Property("Delimiter", &F::GetDelimiter, &F::SetDelimiter).Default(u',')
        .Property("HeaderRow", &F::GetHeaderRow, &F::SetHeaderRow).Default(true)
        .Property("QuoteChar", &F::GetQuoteChar, &F::SetQuoteChar).Default(u'"')
        .Property("TimeFormat", &F::GetTimeFormat, &F::SetTimeFormat).Stored(&F::IsTimeFormatStored)
        .Property("TimeSeparator", &F::GetTimeSeparator, &F::SetTimeSeparator).Stored(&F::IsTimeSeparatorStored);

    using P = TLumoDataPacket;
    Published<P>()
        .Property("Delimiter", &P::GetDelimiter, &P::SetDelimiter).Default(',')
        .Property("QuoteChar", &P::GetQuoteChar, &P::SetQuoteChar).Default('"')
        .Property("HeaderRow", &P::GetHeaderRow, &P::SetHeaderRow).Default(true)
        .Property("DecimalSeparator", &P::GetDecimalSeparator, &P::SetDecimalSeparator)
        .Property("DateSeparator", &P::GetDateSeparator, &P::SetDateSeparator)
        .Property("TimeSeparator", &P::GetTimeSeparator, &P::SetTimeSeparator)
        .Property("DateFormat", &P::GetDateFormat, &P::SetDateFormat)
        .Property("TimeFormat", &P::GetTimeFormat, &P::SetTimeFormat);
}

}  // namespace lumo
