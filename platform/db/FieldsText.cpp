// Text fields (ANSI and UTF-16), GUID fields and Boolean fields.
#include "lumo/platform/db/Fields.h"

namespace platform {

// ---- TStringField -----------------------------------------------------------------------------

void TStringField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftString);
    SetDefaultSize(20);
}

void TStringField::CheckTypeSize(Integer Value) const {
    if (Value < 0) DatabaseError(SInvalidFieldSize);
}

void TStringField::SetFieldType(TFieldType Value) {
    if (Value == ftString || Value == ftFixedChar) SetDataType(Value);
}

void TStringField::SetFixedChar(bool Value) { SetFieldType(Value ? ftFixedChar : ftString); }

namespace {

// The text that a buffer of Size bytes and a terminating zero keeps of Bytes: at most Size bytes,
// up to the first zero.
std::string_view BufferedText(std::string_view Bytes, std::size_t Size) {
    Bytes = Bytes.substr(0, Size);
    return Bytes.substr(0, Bytes.find('\0'));
}

}  // namespace

// The buffer holds at most Size bytes and the terminating zero; a held value is read as the buffer
// would keep it. Ascii tells whether every byte before the zero is below 0x80.
bool TStringField::ReadText(std::string& Bytes, bool& Ascii) {
    auto size = static_cast<std::size_t>(GetSize());
    bool ansiLayout = GetDataType() != ftWideString && GetDataType() != ftFixedWideChar;
    if (const Variant* held = ansiLayout ? HeldValue() : nullptr) {
        if (VarIsNull(*held)) return false;
        AnsiString converted;
        bool ascii = false;
        std::string_view text = BufferedText(VarAnsiBytes(*held, converted, &ascii), size);
        Ascii = ascii || IsAscii(text);
        Bytes.assign(text);
        return true;
    }
    TValueBufferLease lease = LeaseIOBuffer(size + 1);
    TValueBuffer& buffer = lease.Get();
    if (!GetData(buffer)) return false;
    std::string_view text =
        BufferedText(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()), buffer.size());
    Ascii = IsAscii(text);
    Bytes.assign(text);
    return true;
}

bool TStringField::GetValue(AnsiString& Value) {
    bool ascii = false;
    return ReadText(Value.Bytes(), ascii);
}

void TStringField::WriteText(std::string_view Bytes) {
    TValueBufferLease lease = LeaseIOBuffer(static_cast<std::size_t>(GetSize()) + 1);
    TValueBuffer& buffer = lease.Get();
    std::memcpy(buffer.data(), Bytes.data(), std::min(Bytes.size(), buffer.size() - 1));
    SetData(buffer);
}

void TStringField::SetAsAnsiString(const AnsiString& Value) { WriteText(Value.Bytes()); }

AnsiString TStringField::GetAsAnsiString() {
    AnsiString value;
    GetValue(value);
    return value;
}

// Every ANSI code page extends ASCII, so ASCII text needs no conversion to or from UTF-8. One
// return of the text, so that it is built in place and never copied out.
String TStringField::GetAsString() {
    String text;
    bool ascii = true;
    if (ReadText(text, ascii) && !ascii) text = AnsiToUTF8(AnsiString(std::move(text)));
    return text;
}

void TStringField::SetAsString(const String& Value) {
    if (IsAscii(Value))
        WriteText(Value);
    else
        SetAsAnsiString(UTF8ToAnsi(Value));
}
WideString TStringField::GetAsWideString() { return AnsiToWide(GetAsAnsiString()); }
void TStringField::SetAsWideString(const WideString& Value) { SetAsAnsiString(WideToAnsi(Value)); }
Integer TStringField::GetAsInteger() { return StrToInt(GetAsString()); }
void TStringField::SetAsInteger(Integer Value) { SetAsString(IntToStr(Value)); }
Int64 TStringField::GetAsLargeInt() { return StrToInt64(GetAsString()); }
void TStringField::SetAsLargeInt(Int64 Value) { SetAsString(IntToStr(Value)); }
Double TStringField::GetAsFloat() { return StrToFloat(GetAsString()); }
void TStringField::SetAsFloat(Double Value) { SetAsString(FloatToStr(Value)); }
Currency TStringField::GetAsCurrency() { return StrToCurr(GetAsString()); }
void TStringField::SetAsCurrency(Currency Value) { SetAsString(CurrToStr(Value)); }
TDateTime TStringField::GetAsDateTime() { return StrToDateTime(GetAsString()); }
void TStringField::SetAsDateTime(TDateTime Value) { SetAsString(DateTimeToStr(Value)); }

// The platform reads T, t, Y and y as True and writes T or F.
bool TStringField::GetAsBoolean() {
    String text = GetAsString();
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

void TStringField::SetAsBoolean(bool Value) { SetAsString(Value ? "T" : "F"); }

Variant TStringField::GetAsVariant() {
    AnsiString value;
    return GetValue(value) ? Variant(value) : Null();
}

void TStringField::SetVarValue(const Variant& Value) { SetAsAnsiString(Value.AsAnsiString()); }

void TStringField::GetText(String& Text, bool) { Text = GetAsString(); }

// ---- TGuidField -------------------------------------------------------------------------------

void TGuidField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftGuid);
    SetDefaultSize(GuidSize);
}

void TGuidField::CheckTypeSize(Integer Value) const {
    if (Value < GuidSize) DatabaseError(SInvalidFieldSize);
}

// ---- TWideStringField -------------------------------------------------------------------------

void TWideStringField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftWideString);
}

void TWideStringField::SetFieldType(TFieldType Value) {
    if (Value == ftWideString || Value == ftFixedWideChar) SetDataType(Value);
}

// The buffer holds at most Size UTF-16 characters and a terminating 16-bit zero.
bool TWideStringField::GetValue(WideString& Value) {
    auto chars = static_cast<std::size_t>(GetSize()) + 1;
    TValueBufferLease lease = LeaseIOBuffer(chars * sizeof(Char));
    TValueBuffer& buffer = lease.Get();
    if (!GetData(buffer)) return false;
    Value.clear();
    for (std::size_t i = 0; i < chars; ++i) {
        Char ch;
        std::memcpy(&ch, buffer.data() + i * sizeof(Char), sizeof(Char));
        if (ch == 0) break;
        Value.push_back(ch);
    }
    return true;
}

void TWideStringField::SetAsWideString(const WideString& Value) {
    auto chars = static_cast<std::size_t>(GetSize());
    TValueBufferLease lease = LeaseIOBuffer((chars + 1) * sizeof(Char));
    TValueBuffer& buffer = lease.Get();
    std::memcpy(buffer.data(), Value.data(), std::min(Value.size(), chars) * sizeof(Char));
    SetData(buffer);
}

WideString TWideStringField::GetAsWideString() {
    WideString value;
    GetValue(value);
    return value;
}

String TWideStringField::GetAsString() { return WideToUTF8(GetAsWideString()); }
void TWideStringField::SetAsString(const String& Value) { SetAsWideString(UTF8ToWide(Value)); }
AnsiString TWideStringField::GetAsAnsiString() { return WideToAnsi(GetAsWideString()); }
void TWideStringField::SetAsAnsiString(const AnsiString& Value) { SetAsWideString(AnsiToWide(Value)); }

Variant TWideStringField::GetAsVariant() {
    WideString value;
    return GetValue(value) ? Variant(WideToUTF8(value)) : Null();
}

void TWideStringField::SetVarValue(const Variant& Value) { SetAsWideString(Value.AsWideString()); }

// ---- TBooleanField ----------------------------------------------------------------------------

void TBooleanField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftBoolean);
    SetDisplayValues("True;False");
}

bool TBooleanField::GetValue(bool& Value) {
    Word word = 0;
    if (!ReadFixed(word)) return false;
    Value = word != 0;
    return true;
}

bool TBooleanField::GetAsBoolean() {
    bool value = false;
    GetValue(value);
    return value;
}

// A WordBool True has all 16 bits set.
void TBooleanField::SetAsBoolean(bool Value) { WriteFixed<Word>(Value ? 0xFFFF : 0); }

String TBooleanField::GetAsString() {
    bool value = false;
    return GetValue(value) ? FTextValues[value] : String();
}

// An empty text is False or True when that one's text is empty, else null; otherwise the text
// may be any leading part of either text, in any letter case.
void TBooleanField::SetAsString(const String& Value) {
    if (Value.empty()) {
        if (FTextValues[false].empty())
            SetAsBoolean(false);
        else if (FTextValues[true].empty())
            SetAsBoolean(true);
        else
            Clear();
        return;
    }
    auto startsWith = [&Value](const String& text) { return AnsiSameText(Value, text.substr(0, Value.size())); };
    if (startsWith(FTextValues[false]))
        SetAsBoolean(false);
    else if (startsWith(FTextValues[true]))
        SetAsBoolean(true);
    else
        ValueError(SInvalidBoolValue, Value);
}

Variant TBooleanField::GetAsVariant() {
    bool value = false;
    return GetValue(value) ? Variant(value) : Null();
}

void TBooleanField::SetVarValue(const Variant& Value) { SetAsBoolean(Value.AsBoolean()); }

void TBooleanField::SetDisplayValues(const String& Value) {
    FDisplayValues = Value;
    std::size_t separator = Value.find(';');
    FTextValues[true] = Value.substr(0, separator);
    FTextValues[false] = separator == String::npos ? String() : Value.substr(separator + 1);
    PropertyChanged(true);
}

Integer TBooleanField::GetDefaultWidth() const {
    return static_cast<Integer>(std::max(FTextValues[false].size(), FTextValues[true].size()));
}

}  // namespace platform
