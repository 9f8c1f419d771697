// Text fields (ANSI and UTF-16), GUID fields and Boolean fields.
#include "platform/db/Fields.h"

namespace platform {

namespace {

constexpr const char* SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";

}  // namespace

// ---- TStringField -----------------------------------------------------------------------------

void TStringField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftString);
    SetSize(20);
}

void TStringField::CheckTypeSize(Integer Value) const {
    if (Value < 0) DatabaseError(SInvalidFieldSize);
}

void TStringField::SetFieldType(TFieldType Value) {
    if (Value == ftString || Value == ftFixedChar) SetDataType(Value);
}

void TStringField::SetFixedChar(bool Value) { SetFieldType(Value ? ftFixedChar : ftString); }

// The buffer holds at most Size bytes and the terminating zero.
bool TStringField::GetValue(AnsiString& Value) {
    TValueBuffer buffer(static_cast<std::size_t>(GetSize()) + 1, 0);
    if (!GetData(buffer)) return false;
    auto end = std::find(buffer.begin(), buffer.end(), Byte{0});
    Value = AnsiString(std::string(buffer.begin(), end));
    return true;
}

void TStringField::SetAsAnsiString(const AnsiString& Value) {
    TValueBuffer buffer(static_cast<std::size_t>(GetSize()) + 1, 0);
    std::memcpy(buffer.data(), Value.c_str(), std::min(Value.Length(), buffer.size() - 1));
    SetData(buffer);
}

AnsiString TStringField::GetAsAnsiString() {
    AnsiString value;
    GetValue(value);
    return value;
}

String TStringField::GetAsString() { return AnsiToUTF8(GetAsAnsiString()); }
void TStringField::SetAsString(const String& Value) { SetAsAnsiString(UTF8ToAnsi(Value)); }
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
    SetSize(38);
}

void TGuidField::CheckTypeSize(Integer Value) const {
    if (Value < 38) DatabaseError(SInvalidFieldSize);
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
    TValueBuffer buffer(chars * sizeof(Char), 0);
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
    TValueBuffer buffer((chars + 1) * sizeof(Char), 0);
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
