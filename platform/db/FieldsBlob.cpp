// Byte fields, blob fields over the dataset's blob stream, variant fields and interface fields.
#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Streams.h"

namespace platform {

namespace {

bool IsByteArray(const Variant& Value) {
    return VarType(Value) == (varArray | varByte) && VarArrayDimCount(Value) == 1;
}

TBytes ByteArrayToBytes(const Variant& Value) {
    auto count = static_cast<std::size_t>(VarArrayHighBound(Value, 1) - VarArrayLowBound(Value, 1) + 1);
    TBytes bytes(count);
    if (count == 0) return bytes;
    std::memcpy(bytes.data(), VarArrayLock(Value), count);
    VarArrayUnlock(Value);
    return bytes;
}

Variant BytesToByteArray(const TBytes& Bytes) {
    Variant array = VarArrayCreate({0, static_cast<Integer>(Bytes.size()) - 1}, varByte);
    if (!Bytes.empty()) {
        std::memcpy(VarArrayLock(array), Bytes.data(), Bytes.size());
        VarArrayUnlock(array);
    }
    return array;
}

TBytes TextBytes(const std::string& Text) { return TBytes(Text.begin(), Text.end()); }

TBytes WideBytes(const WideString& Text) {
    TBytes bytes(Text.size() * sizeof(Char));
    if (!bytes.empty()) std::memcpy(bytes.data(), Text.data(), bytes.size());
    return bytes;
}

WideString BytesToWide(const TBytes& Bytes) {
    WideString text(Bytes.size() / sizeof(Char), u'\0');
    if (!text.empty()) std::memcpy(text.data(), Bytes.data(), text.size() * sizeof(Char));  // no null source
    return text;
}

// The blob stream of a field, freed when the scope ends.
class TBlobStreamScope {
public:
    TBlobStreamScope(TField* Field, TBlobStreamMode Mode)
        : FStream(Field->GetDataSet()->CreateBlobStream(Field, Mode)) {}
    TBlobStreamScope(const TBlobStreamScope&) = delete;
    TBlobStreamScope& operator=(const TBlobStreamScope&) = delete;
    ~TBlobStreamScope() {
        if (FStream != nullptr) FStream->Free();
    }
    TStream* operator->() const { return FStream; }
    TStream* Get() const { return FStream; }

private:
    TStream* FStream;
};

}  // namespace

// ---- TBinaryField -----------------------------------------------------------------------------

void TBinaryField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetSize(16);
}

void TBytesField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftBytes);
}

void TVarBytesField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftVarBytes);
}

void TBinaryField::CheckTypeSize(Integer Value) const {
    if (Value <= 0) DatabaseError(SInvalidFieldSize);
}

// The field reads and writes the non-native form, a variant byte array; the dataset converts it to
// the bytes it holds natively.
Variant TBinaryField::GetAsVariant() {
    Variant value;
    return ReadVariant(value, false) ? value : Null();
}

// A byte array longer than Size, or anything that is no byte array or text, does not fit.
void TBinaryField::SetVarValue(const Variant& Value) {
    Variant bytes = VarIsStr(Value) ? BytesToByteArray(TextBytes(Value.AsAnsiString().Bytes())) : Value;
    if (!IsByteArray(bytes) || VarArrayHighBound(bytes, 1) - VarArrayLowBound(bytes, 1) + 1 > GetSize())
        DatabaseErrorFmt(SInvalidVarByteArray, {GetDisplayName()});
    WriteVariant(bytes, false);
}

TBytes TBinaryField::GetAsBytes() {
    Variant value = GetAsVariant();
    return IsByteArray(value) ? ByteArrayToBytes(value) : TBytes();
}

void TBinaryField::SetAsBytes(const TBytes& Value) { SetVarValue(BytesToByteArray(Value)); }

String TBinaryField::GetAsString() {
    TBytes bytes = GetAsBytes();
    return AnsiToUTF8(AnsiString(std::string(bytes.begin(), bytes.end())));
}

void TBinaryField::SetAsString(const String& Value) { SetAsBytes(TextBytes(UTF8ToAnsi(Value).Bytes())); }

void TBinaryField::GetText(String& Text, bool) { Text = GetClassDesc(); }

// ---- TBlobField -------------------------------------------------------------------------------

void TBlobField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftBlob);
}

void TMemoField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftMemo);
    SetTransliterate(true);
}

void TWideMemoField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftWideMemo);
}

void TGraphicField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftGraphic);
}

void TBlobField::CheckTypeSize(Integer Value) const {
    if (Value < 0) DatabaseError(SInvalidFieldSize);
}

void TBlobField::SetFieldType(TFieldType Value) {
    switch (Value) {
        case ftBlob:
        case ftMemo:
        case ftGraphic:
        case ftFmtMemo:
        case ftParadoxOle:
        case ftDBaseOle:
        case ftTypedBinary:
        case ftOraBlob:
        case ftOraClob:
        case ftWideMemo:
        case ftStream: SetDataType(Value); break;
        default: break;
    }
}

TBytes TBlobField::GetAsBytes() {
    TBlobStreamScope stream(this, bmRead);
    TBytes bytes(static_cast<std::size_t>(stream->GetSize()));
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    return bytes;
}

void TBlobField::SetAsBytes(const TBytes& Value) {
    TBlobStreamScope stream(this, bmWrite);
    if (!Value.empty()) stream->WriteBuffer(Value.data(), static_cast<Integer>(Value.size()));
}

// A blob of a memo type holds its text as ANSI bytes, a wide memo as UTF-16.
AnsiString TBlobField::GetAsAnsiString() {
    if (IsWide()) return WideToAnsi(GetAsWideString());
    TBytes bytes = GetAsBytes();
    return AnsiString(std::string(bytes.begin(), bytes.end()));
}

void TBlobField::SetAsAnsiString(const AnsiString& Value) {
    if (IsWide())
        SetAsWideString(AnsiToWide(Value));
    else
        SetAsBytes(TextBytes(Value.Bytes()));
}

WideString TBlobField::GetAsWideString() {
    return IsWide() ? BytesToWide(GetAsBytes()) : AnsiToWide(GetAsAnsiString());
}

void TBlobField::SetAsWideString(const WideString& Value) {
    if (IsWide())
        SetAsBytes(WideBytes(Value));
    else
        SetAsAnsiString(WideToAnsi(Value));
}

String TBlobField::GetAsString() {
    return IsWide() ? WideToUTF8(GetAsWideString()) : AnsiToUTF8(GetAsAnsiString());
}

void TBlobField::SetAsString(const String& Value) {
    if (IsWide())
        SetAsWideString(UTF8ToWide(Value));
    else
        SetAsAnsiString(UTF8ToAnsi(Value));
}

Variant TBlobField::GetAsVariant() { return GetIsNull() ? Null() : BytesToByteArray(GetAsBytes()); }

Variant TMemoField::GetAsVariant() { return GetIsNull() ? Null() : Variant(GetAsAnsiString()); }

Variant TWideMemoField::GetAsVariant() { return GetIsNull() ? Null() : Variant(GetAsWideString()); }

void TBlobField::SetVarValue(const Variant& Value) {
    if (IsByteArray(Value))
        SetAsBytes(ByteArrayToBytes(Value));
    else if (VarType(Value) == varOleStr)
        SetAsWideString(Value.AsWideString());
    else if (VarType(Value) == varString)
        SetAsAnsiString(Value.AsAnsiString());
    else
        SetAsString(Value.AsString());
}

// An emptied blob stream stores a null value.
void TBlobField::Clear() { TBlobStreamScope stream(this, bmWrite); }

Integer TBlobField::GetBlobSize() {
    TBlobStreamScope stream(this, bmRead);
    return static_cast<Integer>(stream->GetSize());
}

void TBlobField::LoadFromStream(TStream* Stream) {
    TBlobStreamScope blob(this, bmWrite);
    blob->CopyFrom(Stream, 0);
}

void TBlobField::SaveToStream(TStream* Stream) {
    TBlobStreamScope blob(this, bmRead);
    Stream->CopyFrom(blob.Get(), 0);
}

void TBlobField::LoadFromFile(const String& FileName) {
    auto file = MakeOwned<TFileStream>(FileName, static_cast<Word>(fmOpenRead | fmShareDenyWrite));
    LoadFromStream(file.get());
}

void TBlobField::SaveToFile(const String& FileName) {
    auto file = MakeOwned<TFileStream>(FileName, fmCreate);
    SaveToStream(file.get());
}

void TBlobField::Assign(TPersistent* Source) {
    if (Is<TBlobField>(Source)) {
        auto* source = static_cast<TBlobField*>(Source);
        if (source->GetIsNull())
            Clear();
        else
            SetAsBytes(source->GetAsBytes());
        return;
    }
    if (Is<TStrings>(Source)) {
        SetAsString(static_cast<TStrings*>(Source)->GetText());
        return;
    }
    inherited::Assign(Source);
}

void TBlobField::GetText(String& Text, bool) { Text = GetClassDesc(); }

// ---- TVariantField ----------------------------------------------------------------------------

void TVariantField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftVariant);
}

Variant TVariantField::GetAsVariant() {
    Variant value;
    return ReadVariant(value) ? value : Null();
}

void TVariantField::SetVarValue(const Variant& Value) { WriteVariant(Value); }

String TVariantField::GetAsString() { return VarToStr(GetAsVariant()); }
void TVariantField::SetAsString(const String& Value) { SetVarValue(Variant(Value)); }
WideString TVariantField::GetAsWideString() { return VarToWideStr(GetAsVariant()); }
void TVariantField::SetAsWideString(const WideString& Value) { SetVarValue(Variant(Value)); }
Integer TVariantField::GetAsInteger() { return GetAsVariant().AsInteger(); }
void TVariantField::SetAsInteger(Integer Value) { SetVarValue(Variant(Value)); }
Int64 TVariantField::GetAsLargeInt() { return GetAsVariant().AsInt64(); }
void TVariantField::SetAsLargeInt(Int64 Value) { SetVarValue(Variant(Value)); }
Double TVariantField::GetAsFloat() { return GetAsVariant().AsDouble(); }
void TVariantField::SetAsFloat(Double Value) { SetVarValue(Variant(Value)); }
Currency TVariantField::GetAsCurrency() { return GetAsVariant().AsCurrency(); }
void TVariantField::SetAsCurrency(Currency Value) { SetVarValue(Variant(Value)); }
bool TVariantField::GetAsBoolean() { return GetAsVariant().AsBoolean(); }
void TVariantField::SetAsBoolean(bool Value) { SetVarValue(Variant(Value)); }
TDateTime TVariantField::GetAsDateTime() { return VarToDateTime(GetAsVariant()); }
void TVariantField::SetAsDateTime(TDateTime Value) { SetVarValue(VarFromDateTime(Value)); }

// ---- TInterfaceField --------------------------------------------------------------------------

void TInterfaceField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftInterface);
}

void TIDispatchField::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    SetDataType(ftIDispatch);
}

// The buffer holds the bare pointer; the reference returned here is counted on its own.
InterfacePtr<IInterface> TInterfaceField::GetValue() {
    TValueBuffer buffer(sizeof(IInterface*), 0);
    if (!GetData(buffer)) return nullptr;
    return TDBBitConverter::UnsafeInToInterface(buffer);
}

void TInterfaceField::SetValue(const InterfacePtr<IInterface>& Value) {
    if (!Value) {
        Clear();
        return;
    }
    TValueBuffer buffer(sizeof(IInterface*), 0);
    TDBBitConverter::UnsafeFromInterface(Value.Get(), buffer);
    SetData(buffer);
}

Variant TInterfaceField::GetAsVariant() {
    InterfacePtr<IInterface> value = GetValue();
    return value ? Variant(value) : Null();
}

void TInterfaceField::SetVarValue(const Variant& Value) { SetValue(Value.AsInterface()); }

Variant TIDispatchField::GetAsVariant() {
    InterfacePtr<IInterface> value = GetValue();
    if (!value) return Null();
    return Variant(Supports<IDispatch>(value.Get()));
}

}  // namespace platform
