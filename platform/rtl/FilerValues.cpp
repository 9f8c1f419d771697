// The values of the binary form-file format: tags, numbers, strings, lists, sets, binary blocks.
#include <cstring>
#include <limits>

#include "lumo/platform/rtl/Filer.h"

namespace platform {

// The extended reads and writes copy the first ten bytes of a long double straight from memory.
// That is the whole value only where long double is the x87 format with its 64-bit mantissa, so
// the build stops on platforms where it is a plain double or a quad.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the 10-byte extended format needs x87 long double");

namespace {

// There is no terminating zero, so this is written and compared as exactly four bytes and must not
// be used as a C string.
constexpr char Signature[4] = {'T', 'P', 'F', '0'};

[[noreturn]] void ReadError(const String& message) {
    throw EReadError(message);
}

// Reads Count elements into Target, growing it while reading, so that a length that runs past the
// stream fails at the stream's end instead of allocating all of it first.
template <class Container> void ReadElements(TReader& reader, Container& target, std::size_t count) {
    // The limit counts elements, not bytes: a count of 150,000 grows the target to 65,536, then
    // 131,072, then 150,000, and for 16-bit characters a full pass takes 128 KB.
    constexpr std::size_t ChunkElements = 64 * 1024;
    target.clear();
    while (target.size() < count) {
        std::size_t start = target.size();
        target.resize(start + std::min(count - start, ChunkElements));
        reader.Read(target.data() + start, (target.size() - start) * sizeof(target[0]));
    }
}

} // namespace

// ---- TFiler -----------------------------------------------------------------------------------

void TFiler::Create(TStream* Stream, Integer BufSize) {
    inherited::Create();
    if (Stream == nullptr) throw EFilerError("A filer needs a stream");
    FStream = Stream;
    // The floor of 16 keeps the buffer from being empty for a zero or negative BufSize. With an
    // empty buffer TWriter::Write would loop forever copying zero bytes, and FillBuffer would ask
    // for zero bytes and report the end of the stream.
    FBuffer.resize(std::max<Integer>(BufSize, 16));
}

// ---- TReader ----------------------------------------------------------------------------------

void TReader::Destroy() {
    // The buffer reads ahead, so the stream may stand beyond the last byte consumed. Stepping back
    // by the unread rest lets the next user go on right after the form: with 4096 bytes fetched
    // and 1000 consumed, the position goes back by 3096.
    if (FStream != nullptr && FBufEnd > FBufPos)
        FStream->SetPosition(FStream->GetPosition() - static_cast<Int64>(FBufEnd - FBufPos));
    inherited::Destroy();
}

// Overwrites the whole buffer, so it may run only when every buffered byte is consumed. A short
// read is fine; zero or a negative count means the end of the stream and leaves the buffer empty.
bool TReader::FillBuffer() {
    Integer count = FStream->Read(FBuffer.data(), static_cast<Integer>(FBuffer.size()));
    FBufPos = 0;
    FBufEnd = count > 0 ? static_cast<std::size_t>(count) : 0;
    return FBufEnd > 0;
}

// Copies in pieces, so a value may straddle two fills: with 3 bytes left, an 8-byte read takes
// those 3, refills and takes 5 more. A Count of zero touches neither buffer nor stream.
void TReader::Read(void* Buffer, std::size_t Count) {
    auto* target = static_cast<Byte*>(Buffer);
    while (Count > 0) {
        if (FBufPos == FBufEnd && !FillBuffer())
            ReadError("Stream read error: the form stream ends too early");
        std::size_t now = std::min(Count, FBufEnd - FBufPos);
        std::memcpy(target, FBuffer.data() + FBufPos, now);
        FBufPos += now;
        target += now;
        Count -= now;
    }
}

TValueType TReader::ReadValue() {
    Byte tag;
    Read(&tag, 1);
    return static_cast<TValueType>(tag);
}

// Peeks at the tag. This works across a refill too, because the refill comes before the copy, so
// FBufPos is at least 1 afterwards.
TValueType TReader::NextValue() {
    TValueType result = ReadValue();
    --FBufPos; // the byte just read is still in the buffer
    return result;
}

// The end mark is only peeked at, so ReadListEnd must still consume it.
bool TReader::EndOfList() {
    return NextValue() == vaNull;
}

void TReader::PropValueError() {
    ReadError("Invalid property value");
}

void TReader::CheckValue(TValueType Value) {
    if (ReadValue() != Value) PropValueError();
}

void TReader::ReadSignature() {
    char signature[4];
    Read(signature, 4);
    if (std::memcmp(signature, Signature, 4) != 0) ReadError("Invalid stream format: no form-file signature");
}

// The prefix is optional: WritePrefix leaves it out when no flag is set. A high nibble of F marks
// one, with the flags in the low bits. AChildPos is assigned only with ffChildPos, otherwise the
// caller's value stays.
void TReader::ReadPrefix(TFilerFlags& Flags, Integer& AChildPos) {
    Flags = 0;
    Byte prefix;
    Read(&prefix, 1);
    if ((prefix & 0xF0) != 0xF0) {
        // Without the mark this byte is already the length of the class name, so it goes back for
        // ReadStr.
        --FBufPos;
        return;
    }
    Flags = prefix & (ffInherited | ffChildPos | ffInline);
    if (Flags & ffChildPos) AChildPos = ReadInteger();
}

void TReader::ReadListBegin() {
    CheckValue(vaList);
}

void TReader::ReadListEnd() {
    CheckValue(vaNull);
}

// Expects the tag to be consumed already and reads just the payload, sign-extended to 64 bits: the
// byte FF after vaInt8 gives -1.
Int64 TReader::ReadIntegerOfType(TValueType Type) {
    switch (Type) {
    case vaInt8: {
        std::int8_t value;
        Read(&value, 1);
        return value;
    }
    case vaInt16: {
        std::int16_t value;
        Read(&value, 2);
        return value;
    }
    case vaInt32: {
        std::int32_t value;
        Read(&value, 4);
        return value;
    }
    case vaInt64: {
        Int64 value;
        Read(&value, 8);
        return value;
    }
    default:
        PropValueError();
    }
}

Integer TReader::ReadInteger() {
    TValueType type = ReadValue();
    // vaInt64 is refused whatever the value, since the cast below could cut it. WriteInteger uses
    // that tag only for numbers outside the 32-bit range.
    if (type != vaInt8 && type != vaInt16 && type != vaInt32) PropValueError();
    return static_cast<Integer>(ReadIntegerOfType(type));
}

Int64 TReader::ReadInt64() {
    TValueType type = ReadValue();
    if (type != vaInt8 && type != vaInt16 && type != vaInt32 && type != vaInt64) PropValueError();
    return ReadIntegerOfType(type);
}

bool TReader::ReadBoolean() {
    TValueType type = ReadValue();
    if (type != vaTrue && type != vaFalse) PropValueError();
    return type == vaTrue;
}

long double TReader::ReadExtendedBits() {
    long double value = 0;
    Read(&value, 10);
    return value;
}

// Any number: the float kinds and the integer widths, so that a float property reads whichever
// the writer chose.
long double TReader::ReadNumber() {
    TValueType type = ReadValue();
    switch (type) {
    case vaExtended:
        return ReadExtendedBits();
    case vaDouble:
    case vaDate: {
        double value;
        Read(&value, 8);
        return value;
    }
    case vaSingle: {
        float value;
        Read(&value, 4);
        return value;
    }
    case vaCurrency: {
        Int64 scaled;
        Read(&scaled, 8);
        // The 64-bit mantissa of long double holds any Int64 exactly, so nothing is lost before
        // the division.
        return static_cast<long double>(scaled) / Currency::Scale;
    }
    default:
        return static_cast<long double>(ReadIntegerOfType(type)); // raises for other kinds
    }
}

Extended TReader::ReadFloat() {
    return static_cast<Extended>(ReadNumber());
}

Single TReader::ReadSingle() {
    return static_cast<Single>(ReadNumber());
}

Double TReader::ReadDouble() {
    return static_cast<Double>(ReadNumber());
}

TDateTime TReader::ReadDate() {
    return static_cast<TDateTime>(ReadNumber());
}

// A currency tag goes straight from the scaled integer to the result, so amounts survive a round
// trip exactly. The way through ReadNumber and double has only 53 bits of mantissa and is left to
// the other number kinds.
Currency TReader::ReadCurrency() {
    if (NextValue() == vaCurrency) {
        ReadValue();
        Int64 scaled;
        Read(&scaled, 8);
        return Currency::FromScaled(scaled);
    }
    return Currency::FromDouble(static_cast<double>(ReadNumber()));
}

String TReader::ReadStr() {
    Byte length;
    Read(&length, 1);
    String result(length, '\0');
    Read(result.data(), length);
    return result;
}

// Returns UTF-8 for each accepted tag. vaString has a one-byte length, the others four bytes, and
// for vaWString the length counts 16-bit units. vaString and vaLString hold ANSI text and are
// converted; vaUTF8String passes through as it is.
String TReader::ReadString() {
    TValueType type = ReadValue();
    std::uint32_t length = 0;
    switch (type) {
    case vaWString:
        Read(&length, 4);
        {
            WideString text;
            ReadElements(*this, text, length);
            return WideToUTF8(text);
        }
    case vaString: {
        Byte shortLength;
        Read(&shortLength, 1);
        length = shortLength;
        break;
    }
    case vaLString:
    case vaUTF8String:
        Read(&length, 4);
        break;
    default:
        PropValueError();
    }
    String bytes;
    ReadElements(*this, bytes, length);
    return type == vaUTF8String ? bytes : AnsiToUTF8(AnsiString(std::move(bytes)));
}

WideString TReader::ReadWideString() {
    // ReadString needs to see the tag itself, hence the peek; only the wide case consumes it here.
    if (NextValue() != vaWString) return UTF8ToWide(ReadString());
    ReadValue();
    std::uint32_t length;
    Read(&length, 4);
    WideString result;
    ReadElements(*this, result, length);
    return result;
}

Char TReader::ReadChar() {
    WideString text = ReadWideString();
    // Exactly one UTF-16 unit is accepted, so an empty string and a character that needs a
    // surrogate pair both raise.
    if (text.size() != 1) PropValueError();
    return text[0];
}

String TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        PropValueError();
    }
}

TBytes TReader::ReadBinary() {
    CheckValue(vaBinary);
    std::uint32_t count;
    Read(&count, 4);
    TBytes result;
    ReadElements(*this, result, count);
    return result;
}

// FPropName holds the property now being read, and a call that offers another name does nothing.
// Clearing it before ReadData marks the property as taken, so a later call with the same name
// cannot read a second value.
void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
    if (ReadData && !FPropName.empty() && SameText(Name, FPropName)) {
        FPropName.clear();
        ReadData(this);
    }
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&,
                                   bool) {
    if (ReadData && !FPropName.empty() && SameText(Name, FPropName)) {
        FPropName.clear();
        // The block is taken whole from the form stream before the callback runs. ReadData can
        // therefore seek freely and stop early, and the next value still starts in the right
        // place.
        TBytes data = ReadBinary();
        auto stream = MakeOwned<TMemoryStream>();
        stream->WriteBuffer(data.data(), static_cast<Integer>(data.size()));
        stream->SetPosition(0);
        ReadData(stream.get());
    }
}

// ---- TWriter ----------------------------------------------------------------------------------

void TWriter::Destroy() {
    if (FStream != nullptr) FlushBuffer();
    inherited::Destroy();
}

void TWriter::FlushBuffer() {
    if (FBufPos > 0) FStream->WriteBuffer(FBuffer.data(), static_cast<Integer>(FBufPos));
    FBufPos = 0;
}

// A full buffer is flushed only when more bytes arrive, so the last bytes stay in memory until
// FlushBuffer or Destroy.
void TWriter::Write(const void* Buffer, std::size_t Count) {
    auto* source = static_cast<const Byte*>(Buffer);
    while (Count > 0) {
        if (FBufPos == FBuffer.size()) FlushBuffer();
        std::size_t now = std::min(Count, FBuffer.size() - FBufPos);
        std::memcpy(FBuffer.data() + FBufPos, source, now);
        FBufPos += now;
        source += now;
        Count -= now;
    }
}

void TWriter::WriteValue(TValueType Value) {
    Write(&Value, 1);
}

void TWriter::WriteSignature() {
    Write(Signature, 4);
}

void TWriter::WritePrefix(TFilerFlags Flags, Integer AChildPos) {
    if (Flags == 0) return;
    Byte prefix = 0xF0 | Flags;
    Write(&prefix, 1);
    if (Flags & ffChildPos) WriteInteger(AChildPos);
}

void TWriter::WriteListBegin() {
    WriteValue(vaList);
}

void TWriter::WriteListEnd() {
    WriteValue(vaNull);
}

// Picks the narrowest width that holds the value. Tag included, 127 takes 2 bytes, 128 takes 3,
// 40,000 takes 5 and 3,000,000,000 takes 9.
void TWriter::WriteInteger(Int64 Value) {
    if (Value >= INT8_MIN && Value <= INT8_MAX) {
        auto value = static_cast<std::int8_t>(Value);
        WriteValue(vaInt8);
        Write(&value, 1);
    } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
        auto value = static_cast<std::int16_t>(Value);
        WriteValue(vaInt16);
        Write(&value, 2);
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        auto value = static_cast<std::int32_t>(Value);
        WriteValue(vaInt32);
        Write(&value, 4);
    } else {
        WriteValue(vaInt64);
        Write(&Value, 8);
    }
}

void TWriter::WriteBoolean(bool Value) {
    WriteValue(Value ? vaTrue : vaFalse);
}

void TWriter::WriteExtendedBits(long double Value) {
    Write(&Value, 10);
}

void TWriter::WriteFloat(Extended Value) {
    WriteValue(vaExtended);
    WriteExtendedBits(Value);
}

void TWriter::WriteSingle(Single Value) {
    WriteValue(vaSingle);
    Write(&Value, 4);
}

void TWriter::WriteDouble(Double Value) {
    WriteValue(vaDouble);
    Write(&Value, 8);
}

void TWriter::WriteCurrency(Currency Value) {
    WriteValue(vaCurrency);
    Write(&Value.Value, 8);
}

void TWriter::WriteDate(TDateTime Value) {
    WriteValue(vaDate);
    Write(&Value, 8);
}

// ASCII bytes are the same in ANSI and UTF-8, so the two byte-string tags are kept for such text
// and the conversion in ReadString leaves it unchanged. Anything else goes out as UTF-16. At 256
// bytes the length no longer fits one byte and vaLString takes over.
void TWriter::WriteString(const String& Value) {
    if (!IsAscii(Value)) return WriteWideString(UTF8ToWide(Value));
    if (Value.size() <= 255) {
        WriteValue(vaString);
        WriteStr(Value);
        return;
    }
    WriteValue(vaLString);
    auto length = static_cast<std::uint32_t>(Value.size());
    Write(&length, 4);
    Write(Value.data(), Value.size());
}

void TWriter::WriteWideString(const WideString& Value) {
    WriteValue(vaWString);
    auto length = static_cast<std::uint32_t>(Value.size());
    Write(&length, 4);
    Write(Value.data(), Value.size() * sizeof(Char));
}

void TWriter::WriteChar(Char Value) {
    WriteString(WideToUTF8(std::u16string_view(&Value, 1)));
}

// The four reserved words match in any case and become bare tags without text, so "true" comes
// back from ReadIdent as "True".
void TWriter::WriteIdent(const String& Ident) {
    if (SameText(Ident, "nil"))
        WriteValue(vaNil);
    else if (SameText(Ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(Ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(Ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteStr(const String& Value) {
    // Cutting the length to a byte would turn 300 into 44, and the reader would take the remaining
    // 256 bytes for the next values.
    if (Value.size() > 255) throw EWriteError("Name longer than 255 bytes: " + Value.substr(0, 40) + "...");
    auto length = static_cast<Byte>(Value.size());
    Write(&length, 1);
    Write(Value.data(), Value.size());
}

// The length precedes the data, so the callback's output is gathered in memory first. The size
// limit also keeps the cast to Integer for ReadBuffer in range.
void TWriter::WriteBinary(const TStreamProc& WriteData) {
    auto stream = MakeOwned<TMemoryStream>();
    WriteData(stream.get());
    Int64 size = stream->GetSize();
    if (size > INT32_MAX) throw EWriteError("Binary property larger than 2 GB");
    TBytes data(static_cast<std::size_t>(size));
    stream->SetPosition(0);
    stream->ReadBuffer(data.data(), static_cast<Integer>(size));
    WriteValue(vaBinary);
    auto count = static_cast<std::uint32_t>(size);
    Write(&count, 4);
    Write(data.data(), data.size());
}

// No count is stored; an empty name ends the set. The members fsBold and fsItalic give the tag, 6
// and "fsBold", 8 and "fsItalic", then 0.
void TWriter::WriteSet(const std::vector<String>& Members) {
    WriteValue(vaSet);
    for (const String& member : Members)
        WriteStr(member);
    WriteStr("");
}

void TWriter::WritePropName(const String& Name) {
    // FPropPath already ends in a dot when it is not empty. The 255-byte limit of WriteStr applies
    // to path and name together.
    WriteStr(FPropPath + Name);
}

void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData,
                             bool HasData) {
    if (HasData && WriteData) {
        WritePropName(Name);
        WriteData(this);
    }
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
    if (HasData && WriteData) {
        WritePropName(Name);
        WriteBinary(WriteData);
    }
}

} // namespace platform
