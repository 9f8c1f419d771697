// Field values: a field's slot in the record buffer is fetched from the source on first read and
// converted into the field's buffer layout on every read; a write turns the field buffer back into
// a variant and lists the field for the next post.
#include <algorithm>
#include <cstring>

#include "lumo/platform/rtl/FMTBcd.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/SqlTimSt.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

constexpr const char* SUnsupportedFieldType = "Unsupported field type (%s) in field %s";

// How a field type's value sits in a field buffer.
enum class TBufferLayout {
    Unknown, Unsupported, AnsiText, WideText, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, Boolean,
    Float, Single, BCD, DateTime, Bytes, Variant, Interface, Dispatch, TimeStamp, TimeStampOffset, FMTBcd
};

TBufferLayout LayoutOf(TFieldType Type) {
    switch (Type) {
        case ftUnknown: return TBufferLayout::Unknown;
        case ftString:
        case ftFixedChar:
        case ftGuid: return TBufferLayout::AnsiText;
        case ftWideString:
        case ftFixedWideChar: return TBufferLayout::WideText;
        case ftShortint: return TBufferLayout::Int8;
        case ftByte: return TBufferLayout::UInt8;
        case ftSmallint: return TBufferLayout::Int16;
        case ftWord: return TBufferLayout::UInt16;
        case ftInteger:
        case ftAutoInc: return TBufferLayout::Int32;
        case ftLongWord: return TBufferLayout::UInt32;
        case ftLargeint: return TBufferLayout::Int64;
        case ftBoolean: return TBufferLayout::Boolean;
        case ftFloat:
        case ftCurrency:
        case TFieldType::ftExtended: return TBufferLayout::Float;
        case TFieldType::ftSingle: return TBufferLayout::Single;
        case ftBCD: return TBufferLayout::BCD;
        case ftDate:
        case ftTime:
        case ftDateTime: return TBufferLayout::DateTime;
        case ftBytes:
        case ftVarBytes: return TBufferLayout::Bytes;
        case ftBlob:
        case ftMemo:
        case ftGraphic:
        case ftVariant:
        case ftWideMemo: return TBufferLayout::Variant;
        case ftInterface: return TBufferLayout::Interface;
        case ftIDispatch: return TBufferLayout::Dispatch;
        case ftTimeStamp: return TBufferLayout::TimeStamp;
        case ftTimeStampOffset: return TBufferLayout::TimeStampOffset;
        case ftFMTBcd: return TBufferLayout::FMTBcd;
        default: return TBufferLayout::Unsupported;
    }
}

bool HasLayout(TBufferLayout Layout) {
    return Layout != TBufferLayout::Unknown && Layout != TBufferLayout::Unsupported;
}

// Out of line, so that the reads and writes of every field keep a small frame. An unknown type names
// the dataset; an unsupported one names Component.
[[noreturn]] void RaiseNoLayout(TDataSet* DataSet, TField* Field, TBufferLayout Layout, TComponent* Component) {
    if (Layout == TBufferLayout::Unknown) DatabaseErrorFmt(SUnknownFieldType, {Field->GetDisplayName()}, DataSet);
    DatabaseErrorFmt(SUnsupportedFieldType, {FieldTypeName(Field->GetDataType()), Field->GetDisplayName()}, Component);
}

// Bytes of the layout, for checking byte-array buffers; the native layouts are the field's.
std::size_t LayoutSize(TField* Field, TBufferLayout Layout, bool NativeFormat) {
    auto size = static_cast<std::size_t>(Field->GetSize());
    switch (Layout) {
        case TBufferLayout::AnsiText: return size + 1;
        case TBufferLayout::WideText: return (size + 1) * sizeof(Char);
        case TBufferLayout::Int8:
        case TBufferLayout::UInt8: return 1;
        case TBufferLayout::Int16:
        case TBufferLayout::UInt16:
        case TBufferLayout::Boolean: return 2;
        case TBufferLayout::Int32:
        case TBufferLayout::UInt32:
        case TBufferLayout::Single: return 4;
        case TBufferLayout::Int64:
        case TBufferLayout::Float: return 8;
        case TBufferLayout::BCD:
        case TBufferLayout::DateTime: return NativeFormat ? static_cast<std::size_t>(Field->GetDataSize()) : 8;
        case TBufferLayout::Bytes:
            return NativeFormat ? static_cast<std::size_t>(Field->GetDataSize()) : sizeof(Variant);
        case TBufferLayout::Variant: return sizeof(Variant);
        case TBufferLayout::Interface:
        case TBufferLayout::Dispatch: return sizeof(IInterface*);
        case TBufferLayout::TimeStamp: return sizeof(TSQLTimeStamp);
        case TBufferLayout::TimeStampOffset: return sizeof(TSQLTimeStampOffset);
        case TBufferLayout::FMTBcd: return sizeof(TBcd);
        default: return 0;
    }
}

template <class T>
void Put(void* Dest, const T& Value) {
    std::memcpy(Dest, &Value, sizeof Value);
}

template <class T>
T Take(const void* Source) {
    T value;
    std::memcpy(&value, Source, sizeof value);
    return value;
}

// The first Limit characters of Text, then a zero character.
template <class C>
void PutText(void* Dest, std::basic_string_view<C> Text, std::size_t Limit) {
    std::size_t count = std::min(Text.size(), Limit);
    std::memcpy(Dest, Text.data(), count * sizeof(C));
    Put(static_cast<C*>(Dest) + count, C{0});
}

void PutAnsiText(void* Dest, const Variant& Value, std::size_t Limit) {
    AnsiString converted;
    PutText<char>(Dest, VarAnsiBytes(Value, converted), Limit);
}

void PutWideText(void* Dest, const Variant& Value, std::size_t Limit) {
    if (const WideString* text = Value.StringValue<WideString>())
        PutText<Char>(Dest, *text, Limit);
    else
        PutText<Char>(Dest, Value.AsWideString(), Limit);
}

// The characters up to the first zero character within Capacity characters, measured first, so that
// a short text is built at its length without a buffer of the whole capacity. Bytes are searched in
// place; wider characters are read by copy, as a byte buffer need not be aligned for them.
template <class C>
std::basic_string<C> TakeText(const void* Source, std::size_t Capacity) {
    std::size_t length = 0;
    if constexpr (sizeof(C) == 1) {
        length = std::basic_string_view<C>(static_cast<const C*>(Source), Capacity).find(C{0});
    } else {
        const auto* units = static_cast<const Byte*>(Source);
        while (length < Capacity && Take<C>(units + length * sizeof(C)) != C{0}) ++length;
    }
    std::basic_string<C> text(std::min(length, Capacity), C{0});
    std::memcpy(text.data(), Source, text.size() * sizeof(C));
    return text;
}

TValueBuffer ByteArrayElements(const Variant& Value) {
    if (!VarIsArray(Value)) return {};
    auto count = static_cast<std::size_t>(VarArrayHighBound(Value, 1) - VarArrayLowBound(Value, 1) + 1);
    TValueBuffer bytes(count);
    if (count > 0) {
        std::memcpy(bytes.data(), VarArrayLock(Value), count);
        VarArrayUnlock(Value);
    }
    return bytes;
}

// A byte-array field buffer grown to the layout when the caller's is smaller.
void* Reserve(void* Dest, TValueBuffer* Bytes, std::size_t Size) {
    if (Bytes == nullptr) return Dest;
    if (Bytes->size() < Size) Bytes->resize(Size, 0);
    return Bytes->data();
}

// The value of a slot written into a field buffer in the field's layout. Bytes is the byte-array
// form's buffer, null for the pointer form.
// A Currency (BCD) or date-time number, in the native layout through DataConvert.
template <class T>
void PutConverted(TDataSet* DataSet, TField* Field, T Value, void* Dest, TValueBuffer* Bytes, bool NativeFormat) {
    if (!NativeFormat) {
        Put(Dest, Value);
    } else if (Bytes != nullptr) {
        TValueBuffer source(sizeof Value);
        Put(source.data(), Value);
        DataSet->DataConvert(Field, source, *Bytes, true);
    } else {
        DataSet->DataConvert(Field, &Value, Dest, true);
    }
}

// A byte-array buffer holds the bare pointer, which the slot's variant keeps alive; the pointer form
// hands over a counted reference, which the caller releases.
void PutInterface(void* Dest, IInterface* Intf, bool Counted) {
    if (Counted && Intf != nullptr) Intf->_AddRef();
    Put(Dest, Intf);
}

void WriteFieldBuffer(TDataSet* DataSet, TField* Field, const Variant& Value, void* Buffer, TValueBuffer* Bytes,
                      bool NativeFormat) {
    TBufferLayout layout = LayoutOf(Field->GetDataType());
    if (!HasLayout(layout)) [[unlikely]]
        RaiseNoLayout(DataSet, Field, layout, DataSet);
    void* dest = Reserve(Buffer, Bytes, LayoutSize(Field, layout, NativeFormat));
    auto size = static_cast<std::size_t>(Field->GetSize());
    switch (layout) {
        case TBufferLayout::AnsiText: PutAnsiText(dest, Value, size); break;
        case TBufferLayout::WideText: PutWideText(dest, Value, size); break;
        case TBufferLayout::Int8: Put(dest, static_cast<ShortInt>(Value.AsInteger())); break;
        case TBufferLayout::UInt8: Put(dest, static_cast<Byte>(Value.AsInteger())); break;
        case TBufferLayout::Int16: Put(dest, static_cast<SmallInt>(Value.AsInteger())); break;
        case TBufferLayout::UInt16: Put(dest, static_cast<Word>(Value.AsInteger())); break;
        case TBufferLayout::Int32: Put(dest, VarIntegerOf(Value)); break;
        case TBufferLayout::UInt32: Put(dest, static_cast<LongWord>(Value.AsInteger())); break;
        case TBufferLayout::Int64: Put(dest, Value.AsInt64()); break;
        case TBufferLayout::Boolean: Put(dest, static_cast<SmallInt>(Value.AsBoolean() ? -1 : 0)); break;
        case TBufferLayout::Float: Put(dest, VarDoubleOf(Value)); break;
        case TBufferLayout::Single: Put(dest, static_cast<Single>(Value.AsDouble())); break;
        case TBufferLayout::BCD: PutConverted(DataSet, Field, Value.AsCurrency(), dest, Bytes, NativeFormat); break;
        case TBufferLayout::DateTime: PutConverted(DataSet, Field, VarDoubleOf(Value), dest, Bytes, NativeFormat); break;
        case TBufferLayout::Bytes:
            if (!NativeFormat)
                *static_cast<Variant*>(dest) = Value;
            else if (Bytes != nullptr)
                DataSet->DataConvert(Field, ByteArrayElements(Value), *Bytes, true);
            else
                DataSet->DataConvert(Field, &Value, dest, true);
            break;
        case TBufferLayout::Variant: *static_cast<Variant*>(dest) = Value; break;
        case TBufferLayout::Interface: PutInterface(dest, Value.AsInterface().Get(), Bytes == nullptr); break;
        case TBufferLayout::Dispatch:
            PutInterface(dest, static_cast<IInterface*>(Value.AsDispatch().Get()), Bytes == nullptr);
            break;
        case TBufferLayout::TimeStamp: Put(dest, VarToSQLTimeStamp(Value)); break;
        case TBufferLayout::TimeStampOffset: Put(dest, VarToSQLTimeStampOffset(Value)); break;
        case TBufferLayout::FMTBcd: Put(dest, VarToBcd(Value)); break;
        default: break;
    }
}

// The variant that a field buffer holds.
template <class T>
T TakeConverted(TDataSet* DataSet, TField* Field, const void* Source, const TValueBuffer* Bytes, bool NativeFormat) {
    if (!NativeFormat) return Take<T>(Source);
    if (Bytes == nullptr) {
        T value;
        DataSet->DataConvert(Field, Source, &value, false);
        return value;
    }
    TValueBuffer value(sizeof(T));
    DataSet->DataConvert(Field, *Bytes, value, false);
    return Take<T>(value.data());
}


Variant ReadFieldBuffer(TDataSet* DataSet, TField* Field, const void* Buffer, const TValueBuffer* Bytes,
                        bool NativeFormat) {
    TBufferLayout layout = LayoutOf(Field->GetDataType());
    if (!HasLayout(layout)) [[unlikely]]
        RaiseNoLayout(DataSet, Field, layout, nullptr);
    // A byte-array buffer shorter than the layout reads as if padded with zeros.
    std::size_t layoutSize = LayoutSize(Field, layout, NativeFormat);
    TValueBuffer padded;
    const void* source = Buffer;
    if (Bytes != nullptr && Bytes->size() < layoutSize) {
        padded = *Bytes;
        padded.resize(layoutSize, 0);
        source = padded.data();
        Bytes = &padded;
    }
    auto size = static_cast<std::size_t>(Field->GetSize());
    switch (layout) {
        case TBufferLayout::AnsiText: return Variant(AnsiString(TakeText<char>(source, size + 1)));
        case TBufferLayout::WideText: return Variant(WideToUTF8(TakeText<Char>(source, size + 1)));
        case TBufferLayout::Int8: return Variant(Take<ShortInt>(source));
        case TBufferLayout::UInt8: return Variant(Take<Byte>(source));
        case TBufferLayout::Int16: return Variant(Take<SmallInt>(source));
        case TBufferLayout::UInt16: return Variant(Take<Word>(source));
        case TBufferLayout::Int32: return Variant(Take<Integer>(source));
        case TBufferLayout::UInt32: return Variant(Take<LongWord>(source));
        case TBufferLayout::Int64: return Variant(Take<platform::Int64>(source));
        case TBufferLayout::Boolean: return Variant(Take<Word>(source) != 0);
        case TBufferLayout::Float: return Variant(Take<Double>(source));
        case TBufferLayout::Single: return Variant(static_cast<Double>(Take<platform::Single>(source)));
        case TBufferLayout::BCD: return Variant(TakeConverted<Currency>(DataSet, Field, source, Bytes, NativeFormat));
        case TBufferLayout::DateTime: {
            auto dateTime = TakeConverted<TDateTime>(DataSet, Field, source, Bytes, NativeFormat);
            return Bytes != nullptr ? Variant(dateTime) : VarFromDateTime(dateTime);
        }
        case TBufferLayout::Bytes: {
            if (!NativeFormat) return *static_cast<const Variant*>(source);
            if (Bytes == nullptr) {
                Variant value;
                DataSet->DataConvert(Field, source, &value, false);
                return value;
            }
            TValueBuffer area(sizeof(Variant), 0);
            DataSet->DataConvert(Field, *Bytes, area, false);
            return TDBBitConverter::UnsafeTakeVariant(area);
        }
        case TBufferLayout::Variant: return *static_cast<const Variant*>(source);
        case TBufferLayout::Interface: return Variant(InterfacePtr<IInterface>(Take<IInterface*>(source)));
        case TBufferLayout::Dispatch: return Variant(Supports<IDispatch>(Take<IInterface*>(source)));
        case TBufferLayout::TimeStamp: return VarSQLTimeStampCreate(Take<TSQLTimeStamp>(source));
        case TBufferLayout::TimeStampOffset: return VarSQLTimeStampOffsetCreate(Take<TSQLTimeStampOffset>(source));
        case TBufferLayout::FMTBcd: return VarFMTBcdCreate(Take<TBcd>(source));
        default: return Null();
    }
}

}  // namespace

// ---- The eight forms -----------------------------------------------------------------------------

bool TLumoCustomData::GetFieldData(TField* Field, TValueBuffer& Buffer) { return GetFieldData(Field, Buffer, true); }

bool TLumoCustomData::GetFieldData(TField* Field, TValueBuffer& Buffer, bool NativeFormat) {
    return ReadField(Field, Buffer.empty() ? nullptr : Buffer.data(), &Buffer, NativeFormat);
}

bool TLumoCustomData::GetFieldData(TField* Field, void* Buffer) { return GetFieldData(Field, Buffer, true); }

bool TLumoCustomData::GetFieldData(TField* Field, void* Buffer, bool NativeFormat) {
    return ReadField(Field, Buffer, nullptr, NativeFormat);
}

void TLumoCustomData::SetFieldData(TField* Field, const TValueBuffer& Buffer) { SetFieldData(Field, Buffer, true); }

void TLumoCustomData::SetFieldData(TField* Field, const TValueBuffer& Buffer, bool NativeFormat) {
    WriteField(Field, Buffer.empty() ? nullptr : Buffer.data(), &Buffer, NativeFormat);
}

void TLumoCustomData::SetFieldData(TField* Field, const void* Buffer) { SetFieldData(Field, Buffer, true); }

void TLumoCustomData::SetFieldData(TField* Field, const void* Buffer, bool NativeFormat) {
    WriteField(Field, Buffer, nullptr, NativeFormat);
}

// ---- Reading -------------------------------------------------------------------------------------

// Calculated and lookup fields live in the slot only and are never fetched. No record reads as
// null.
const Variant* TLumoCustomData::GetHeldValue(TField* Field) {
    TRecordBuffer recBuf;
    if (!GetRecordBuffer(recBuf)) {
        static const Variant none = Null();
        return &none;
    }
    Variant& slot = FieldSlot(recBuf, Field);
    if (!VarIsClear(slot) || Field->GetFieldNo() <= 0) return &slot;
    Variant fetched = Null();
    Variant& home = FetchField(recBuf, Field, fetched) ? slot : FUnkeptValue;
    home = std::move(fetched);
    return &home;
}

// Bytes is the byte-array form's buffer (Buffer is its data), null for the pointer form.
bool TLumoCustomData::ReadField(TField* Field, void* Buffer, TValueBuffer* Bytes, bool NativeFormat) {
    const Variant& value = *TLumoCustomData::GetHeldValue(Field);
    if (VarIsNull(value)) return false;
    if (Buffer != nullptr) WriteFieldBuffer(this, Field, value, Buffer, Bytes, NativeFormat);
    return true;
}

// ---- Writing -------------------------------------------------------------------------------------

// Calculated and lookup fields are written into the slot only: no read-only test, no validation,
// and no post sends them to the source.
void TLumoCustomData::WriteField(TField* Field, const void* Buffer, const TValueBuffer* Bytes, bool NativeFormat) {
    TDataSetState state = GetState();
    if (!dsWriteModes.Contains(state)) DatabaseError(SNotEditing, this);
    TRecordBuffer recBuf;
    // The key state has no record to write into.
    if (!GetRecordBuffer(recBuf)) DatabaseError(SNotEditing, this);
    if (Field->GetFieldNo() > 0) {
        if (Field->GetReadOnly() && state != dsSetKey && state != dsFilter)
            DatabaseErrorFmt(SFieldReadOnly, {Field->GetDisplayName()});
        if (Bytes != nullptr)
            Field->Validate(*Bytes);
        else
            Field->Validate(Buffer);
        if (std::find(FModifiedFields.begin(), FModifiedFields.end(), Field) == FModifiedFields.end())
            FModifiedFields.push_back(Field);
    }
    Variant value = Buffer == nullptr ? Null() : ReadFieldBuffer(this, Field, Buffer, Bytes, NativeFormat);
    FieldSlot(recBuf, Field) = std::move(value);
    constexpr TDataSetStates quiet{dsCalcFields, dsFilter, dsNewValue, dsInternalCalc};
    if (quiet.Contains(state)) return;
    DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
    if (Field->GetFieldKind() == fkData) FFieldChange = true;
}

}  // namespace lumo
