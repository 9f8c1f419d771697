// The blob stream: a memory stream whose memory is the storage of the field's value variant.
#include <algorithm>
#include <cstring>

#include "lumo/platform/db/Fields.h"
#include "lumo/runtime/data/LumoData.h"

namespace lumo {

using namespace platform;

namespace {

// The storage of a blob value by field type: ANSI text, UTF-16 text or bytes.
enum class TBlobStorage { Ansi, Wide, Bytes };

TBlobStorage StorageOf(TFieldType DataType) {
    if (DataType == ftMemo) return TBlobStorage::Ansi;
    if (DataType == ftWideMemo) return TBlobStorage::Wide;
    return TBlobStorage::Bytes;
}

bool HasValue(const Variant& Value) {
    return !VarIsNull(Value) && !VarIsEmpty(Value);
}

// The stream addresses its bytes as one block, which holds only for byte arrays that start at 0.
void CheckByteArray(const Variant& Value, TBlobField* Field) {
    if (VarType(Value) != (varArray | varByte) || VarArrayDimCount(Value) != 1 ||
        VarArrayLowBound(Value, 1) != 0)
        throw EVariantInvalidArgError(Format("Field '%s' holds a variant array that is not a byte array",
                                             {Field->GetDisplayName()}));
}

NativeInt ByteCount(const Variant& Array) {
    return VarArrayHighBound(Array, 1) + 1;
}

}  // namespace

TStream* TLumoCustomData::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
    return New<TLumoBlobStream>(As<TBlobField>(Field), Mode);
}

void TLumoBlobStream::Create(TBlobField* Field, TBlobStreamMode Mode) {
    inherited::Create();
    if (Field == nullptr || !Is<TLumoCustomData>(Field->GetDataSet())) RaiseInvalidCast();
    FField = Field;
    FDataSet = static_cast<TLumoCustomData*>(Field->GetDataSet());
    FFieldData = Null();
    FStreamData = Null();
    TRecordBuffer buffer = nullptr;
    if (!FDataSet->GetRecordBuffer(buffer)) return;
    if (Mode != bmRead) {
        if (Field->GetReadOnly()) DatabaseErrorFmt(SFieldReadOnly, {Field->GetDisplayName()}, FDataSet);
        TDataSetState state = FDataSet->GetState();
        if (state != dsEdit && state != dsInsert) DatabaseError(SNotEditing, FDataSet);
    }
    if (Mode == bmWrite)
        Truncate();
    else
        ReadBlobData();
}

void TLumoBlobStream::Destroy() {
    if (FModified) WriteBack();
    inherited::Destroy();
}

Integer TLumoBlobStream::Write(const void* Buffer, Integer Count) {
    Integer result = inherited::Write(Buffer, Count);
    FModified = true;
    return result;
}

void TLumoBlobStream::Truncate() {
    Clear();
    FModified = true;
}

void TLumoBlobStream::ReadBlobData() {
    FDataSet->GetFieldData(FField, &FFieldData, true);
    if (!HasValue(FFieldData)) return;
    switch (StorageOf(FField->GetBlobType())) {
        case TBlobStorage::Ansi:
            SetSize(static_cast<Int64>(FFieldData.AsAnsiString().Length()));
            break;
        case TBlobStorage::Wide:
            SetSize(2 * static_cast<Int64>(FFieldData.AsWideString().size()));
            break;
        case TBlobStorage::Bytes:
            // A value that is no array reads as an empty stream.
            if (!VarIsArray(FFieldData)) break;
            CheckByteArray(FFieldData, FField);
            SetSize(ByteCount(FFieldData));
            break;
    }
}

// The capacity is exactly what the stream asks for: the storage always has the stream's size.
void* TLumoBlobStream::Realloc(NativeInt& NewCapacity) {
    if (NewCapacity == GetCapacity()) return GetMemory();
    Variant storage = NewCapacity == 0 ? Null() : ResizedStorage(NewCapacity);
    ReleaseStorage();
    FStreamData = std::move(storage);
    return StorageMemory();
}

// New storage of NewCapacity bytes that starts with the current content: the stream's own storage,
// or at the first allocation the field's value.
Variant TLumoBlobStream::ResizedStorage(NativeInt NewCapacity) const {
    const Variant& content = VarIsNull(FStreamData) ? FFieldData : FStreamData;
    switch (StorageOf(FField->GetDataType())) {
        case TBlobStorage::Ansi: {
            AnsiString text = HasValue(content) ? content.AsAnsiString() : AnsiString();
            text.Bytes().resize(static_cast<std::size_t>(NewCapacity));
            return Variant(std::move(text));
        }
        case TBlobStorage::Wide: {
            // An odd last byte still needs a place while the stream lives; the value handed back
            // drops it.
            WideString text = HasValue(content) ? content.AsWideString() : WideString();
            text.resize(static_cast<std::size_t>((NewCapacity + 1) / 2));
            return Variant(std::move(text));
        }
        case TBlobStorage::Bytes:
            break;
    }
    if (NewCapacity > INT32_MAX) throw EStreamError("Out of memory while expanding memory stream");
    Variant bytes = VarArrayCreate({0, static_cast<Integer>(NewCapacity - 1)}, varByte);
    if (HasValue(content)) {
        // A value that is no array cannot take bytes: the variant array error goes to the caller.
        const void* source = VarArrayLock(content);
        NativeInt count = std::min(ByteCount(content), NewCapacity);
        std::memcpy(VarArrayLock(bytes), source, static_cast<std::size_t>(count));
        VarArrayUnlock(bytes);
        VarArrayUnlock(content);
    }
    return bytes;
}

// The stream's memory: the locked data of the byte array or the first character of the text.
// The storage was just made by the stream itself, so the text is not copied to make it writable.
void* TLumoBlobStream::StorageMemory() {
    switch (VarType(FStreamData)) {
        case varNull: return nullptr;
        case varString: return FStreamData.UniqueStringValue<AnsiString>()->Bytes().data();
        case varOleStr: return FStreamData.UniqueStringValue<WideString>()->data();
        default: return VarArrayLock(FStreamData);
    }
}

void TLumoBlobStream::ReleaseStorage() {
    if (VarIsArray(FStreamData)) VarArrayUnlock(FStreamData);
}

// The value goes back through the dataset's own field write, which checks the state and lists the
// field for the post; any failure is reported and dropped so that freeing the stream completes.
void TLumoBlobStream::WriteBack() {
    try {
        const Variant* value = &FStreamData;
        Variant trimmed;
        if (VarType(FStreamData) == varOleStr && GetSize() % 2 != 0) {
            trimmed = FStreamData.AsWideString().substr(0, static_cast<std::size_t>(GetSize() / 2));
            value = &trimmed;
        }
        FDataSet->SetFieldData(FField, value, true);
        FField->SetModified(true);
        FDataSet->DataEvent(deFieldChange, reinterpret_cast<NativeInt>(FField));
    } catch (...) {
        DoHandleException(FDataSet);
    }
}

}  // namespace lumo
