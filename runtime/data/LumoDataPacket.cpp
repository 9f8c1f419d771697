// The packet objects of a dataset: the data format, the data packet with its form-file properties
// and ZIP archive entries, and the dataset's factories and properties for them.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "lumo/platform/db/DBConsts.h"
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
    TOwned<T> owned(Object);
    Use(Object);
}

constexpr const char* SUnreadableFormat = "Data packets with %s cannot be read back";

bool IsSurrogate(Char Value) { return Value >= 0xD800 && Value <= 0xDFFF; }

bool IsLineBreak(Char Value) { return Value == u'\r' || Value == u'\n'; }

// The UTF-8 text of one character of the Basic Multilingual Plane.
String CharText(Char Value, const char* Role) {
    if (IsSurrogate(Value))
        throw EConvertError(Format("The packet %s must be a character of the Basic Multilingual Plane", {Role}));
    return WideToUTF8(std::u16string_view(&Value, 1));
}

// Whether a date format names the day and the month (quoted text does not count).
bool NamesDayAndMonth(const String& DateFormat) {
    bool day = false, month = false;
    char quote = 0;
    for (char c : DateFormat) {
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            day = day || c == 'd' || c == 'D';
            month = month || c == 'm' || c == 'M';
        }
    }
    return day && month;
}

// Runs Work, reporting memory running out as the platform's error naming What is read.
template <class F>
void ReadingInMemory(const String& What, F&& Work) {
    try {
        Work();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory reading " + What);
    }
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

// Deletes from an open archive all but the Retention newest entries named FileName; a negative
// Retention keeps them all.
void DeleteOlderEntries(TZipFile* Zip, const String& FileName, Integer Retention) {
    if (Retention < 0) return;
    Integer i = Zip->FileCount() - 1;
    for (; Retention > 0; --Retention, --i) {
        i = LastEntryNamed(Zip, FileName, i);
        if (i < 0) return;
    }
    for (; i >= 0; --i)
        if (SameText(Zip->FileName(i), FileName)) Zip->Delete(i);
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

void TLumoDataFormat::CheckReadable() const {
    const char* problem = nullptr;
    if (FDelimiter == FQuoteChar)
        problem = "the same delimiter and quote character";
    else if (IsLineBreak(FDelimiter) || IsLineBreak(FQuoteChar))
        problem = "a line break as delimiter or quote character";
    else if (IsSurrogate(FDelimiter) || IsSurrogate(FQuoteChar))
        problem = "half of a surrogate pair as delimiter or quote character";
    else if (!NamesDayAndMonth(GetDateFormat()))
        problem = "a date format without day or month";
    if (problem != nullptr) DatabaseErrorFmt(SUnreadableFormat, {String(problem)});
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

// One update with the string list's own, so that a change handler that raises leaves nothing
// assigned (OnChanging) or everything (OnChange): from another packet the delimiter, the quote
// character and the breaks recorded for the lines come with them.
void TLumoDataPacket::Assign(TPersistent* Source) {
    auto* lines = dynamic_cast<TStrings*>(Source);
    if (lines == nullptr || lines == this) {
        inherited::Assign(Source);
        return;
    }
    TFinally noticed([this]() noexcept { FKeepLineEnds = false; });  // an outer update tells no notice
    BeginUpdate();
    TFinally update([this] { EndUpdate(); });
    inherited::Assign(Source);
    if (auto* packet = dynamic_cast<TLumoDataPacket*>(Source)) {
        SetDelimiter(packet->FDelimiter);
        SetQuoteChar(packet->FQuoteChar);
        FLineEnds = packet->FLineEnds;
        FKeepLineEnds = true;
    } else {
        SetDelimiter(static_cast<Byte>(lines->GetDelimiter()));
        SetQuoteChar(static_cast<Byte>(lines->GetQuoteChar()));
    }
}

void TLumoDataPacket::SetDelimiter(Char Value) {
    FDelimiterText = CharText(Value, "delimiter");
    FDelimiter = Value;
    if (Value < 0x80) inherited::SetDelimiter(static_cast<char>(Value));
}

void TLumoDataPacket::SetQuoteChar(Char Value) {
    FQuoteText = CharText(Value, "quote character");
    FQuoteChar = Value;
    if (Value < 0x80) inherited::SetQuoteChar(static_cast<char>(Value));
}

TLumoDataFormat* TLumoDataPacket::CreateSaveFormat() { return New<TLumoDataFormat>(); }

void TLumoDataPacket::InitDataFormat(TLumoDataFormat* DataFormat) {
    if (DataFormat == nullptr) return;
    DataFormat->CheckReadable();
    SetDelimiter(DataFormat->GetDelimiter());
    SetQuoteChar(DataFormat->GetQuoteChar());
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
    {
        BeginUpdate();
        TFinally restore([&] { EndUpdate(); });
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
    }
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
    ReadingInMemory("the data packet's Storage block", [&] {
        auto block = MakeOwned<TMemoryStream>();
        block->CopyFrom(Stream, std::llabs(length));
        block->SetPosition(0);
        if (length > 0) {
            LoadFromStream(block.get());
            return;
        }
        auto text = MakeOwned<TMemoryStream>();
        ZDecompressStream(block.get(), text.get());
        block.reset();  // the compressed copy is no longer needed
        text->SetPosition(0);
        LoadFromStream(text.get());
    });
}

namespace {

// The code unit at Offset of text in Encoding: a byte, or two for the UTF-16 encodings.
Char CodeUnit(const Byte* Text, std::size_t Offset, TTextEncoding Encoding) {
    switch (Encoding) {
    case teUnicode: return static_cast<Char>(Text[Offset] | Text[Offset + 1] << 8);
    case teBigEndianUnicode: return static_cast<Char>(Text[Offset] << 8 | Text[Offset + 1]);
    default: return Text[Offset];
    }
}

// Where the CR and LF code units of a text lie, asked with rising positions; two-byte units are
// read one by one.
class TBreakFinder {
public:
    TBreakFinder(const String& Text, TTextEncoding Encoding)
        : FText(Text), FEncoding(Encoding),
          FWidth(Encoding == teUnicode || Encoding == teBigEndianUnicode ? 2 : 1), FBytes(Text) {}

    std::size_t Width() const { return FWidth; }

    // The first break from Pos on, the text's size when none follows.
    std::size_t Next(std::size_t Pos) {
        if (FWidth == 1) return FBytes.Next(Pos);
        for (; Pos + FWidth <= FText.size(); Pos += FWidth)
            if (Char unit = UnitAt(Pos); unit == u'\r' || unit == u'\n') return Pos;
        return FText.size();
    }

    Char UnitAt(std::size_t Pos) const {
        return CodeUnit(reinterpret_cast<const Byte*>(FText.data()), Pos, FEncoding);
    }

private:
    const String& FText;
    TTextEncoding FEncoding;
    std::size_t FWidth;
    TLineBreakFinder<char> FBytes;
};

// Reads a text in place, so that the list reads the bytes without another copy of them.
class TTextReadStream : public TCustomMemoryStream {
    LUMO_CLASS(TTextReadStream, TCustomMemoryStream)
public:
    void SetText(const String& Text) { SetPointer(const_cast<char*>(Text.data()), static_cast<NativeInt>(Text.size())); }
    Integer Write(const void*, Integer) override { return 0; }
};

}  // namespace

void TLumoDataPacket::LoadFromStream(TStream* Stream) {
    String bytes = ReadStreamRest(Stream);
    {
        auto text = MakeOwned<TTextReadStream>();
        text->SetText(bytes);
        FReadingText = true;
        TFinally reading([this] { FReadingText = false; });
        inherited::LoadFromStream(text.get());
    }
    // The list splits at CR LF, CR and LF only with its default break, and the byte-order mark
    // names the width; CR and LF are single code units in every encoding it reads.
    FLineEnds.clear();
    if (GetLineBreak() != String("\r\n")) return;
    TTextEncoding encoding = GetEncoding();
    TBreakFinder breaks(bytes, encoding);
    std::size_t width = breaks.Width();
    std::size_t size = bytes.size();
    FLineEnds.reserve(static_cast<std::size_t>(GetCount()));
    for (std::size_t pos = breaks.Next(!GetWriteBOM() ? 0 : encoding == teUTF8 ? 3 : 2); pos < size;
         pos = breaks.Next(pos)) {
        bool cr = breaks.UnitAt(pos) == u'\r';
        bool crLf = cr && pos + 2 * width <= size && breaks.UnitAt(pos + width) == u'\n';
        FLineEnds.push_back(crLf ? TLineEnd::CrLf : cr ? TLineEnd::Cr : TLineEnd::Lf);
        pos += crLf ? 2 * width : width;
    }
}

String TLumoDataPacket::LineBreakAfter(Integer Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= FLineEnds.size()) return GetLineBreak();
    switch (FLineEnds[static_cast<std::size_t>(Index)]) {
    case TLineEnd::Cr: return "\r";
    case TLineEnd::Lf: return "\n";
    default: return "\r\n";
    }
}

// The other list's notice comes first; when its handler raises, this packet's own notice never
// comes, and no later change may keep the breaks.
void TLumoDataPacket::ExchangeLines(TStringListOf<TStrings>* Other) {
    TFinally noticed([this]() noexcept { FKeepLineEnds = false; });
    inherited::ExchangeLines(Other);
}

// The breaks change hands with the lines; a list that is no packet has none to give or take.
void TLumoDataPacket::LinesExchanged(TStringListOf<TStrings>* Other) {
    if (!Is<TLumoDataPacket>(Other)) return;
    auto* other = static_cast<TLumoDataPacket*>(Other);
    std::swap(FLineEnds, other->FLineEnds);
    FKeepLineEnds = other->FKeepLineEnds = true;
}

// Any change forgets the breaks but the own notice of an exchange or an assignment, which brought
// them; a change that a handler of that notice makes forgets them too.
void TLumoDataPacket::Changed() {
    if (!std::exchange(FKeepLineEnds, false) && !FReadingText) FLineEnds.clear();
    inherited::Changed();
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
    auto zip = MakeOwned<TZipFile>();
    zip->Open(ZipFileName, zmReadWrite);
    DeleteOlderEntries(zip.get(), FileName, Retention);
    zip->Close();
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
    auto zip = MakeOwned<TZipFile>();
    zip->Open(ZipFileName, zmRead);
    Integer index = LastEntryNamed(zip.get(), FileName, zip->FileCount() - 1);
    if (index >= 0) {
        TStream* read = nullptr;
        zip->Read(index, read);
        TOwned<TStream> entry(read);
        ReadingInMemory("entry \"" + FileName + "\" of archive \"" + ZipFileName + "\"",
                        [&] { LoadFromStream(entry.get()); });
    }
    zip->Close();
}

// The retention and the new copy go into one rewrite of the archive: a failed save leaves it as
// it was.
void TLumoDataPacket::SaveToZipFile(const String& ZipFileName, const String& FileName, Integer Retention) {
    auto zip = MakeOwned<TZipFile>();
    zip->Open(ZipFileName, FileExists(ZipFileName) ? zmReadWrite : zmWrite);
    DeleteOlderEntries(zip.get(), FileName, Retention);
    auto text = MakeOwned<TMemoryStream>();
    SaveToStream(text.get());
    text->SetPosition(0);
    zip->Add(text.get(), FileName, zcDeflate);
    zip->Close();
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
        .Property("Delimiter", &P::GetDelimiter, &P::SetDelimiter).Default(u',')
        .Property("QuoteChar", &P::GetQuoteChar, &P::SetQuoteChar).Default(u'"')
        .Property("HeaderRow", &P::GetHeaderRow, &P::SetHeaderRow).Default(true)
        .Property("DecimalSeparator", &P::GetDecimalSeparator, &P::SetDecimalSeparator)
        .Property("DateSeparator", &P::GetDateSeparator, &P::SetDateSeparator)
        .Property("TimeSeparator", &P::GetTimeSeparator, &P::SetTimeSeparator)
        .Property("DateFormat", &P::GetDateFormat, &P::SetDateFormat)
        .Property("TimeFormat", &P::GetTimeFormat, &P::SetTimeFormat);
}

}  // namespace lumo
