// Field buffers: the forms of GetFieldData and SetFieldData, and the native and non-native layouts
// that DataConvert converts between.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "lumo/platform/db/DBBitConverter.h"
#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/FMTBcd.h"

namespace platform {

// ---- Native layouts ----------------------------------------------------------------------------

namespace {

constexpr Int64 DateDelta = 693594;  // days from 1 January 0001 to 30 December 1899
constexpr Int64 MSecsPerDayInt = 86400000;

struct TTimeStamp {
    Int64 Date;  // days since 1 January 0001, plus one
    Int64 Time;  // milliseconds since midnight
};

TTimeStamp DateTimeToTimeStamp(TDateTime Value) {
    Int64 msecs = std::llround(Value * MSecsPerDay);
    return {DateDelta + msecs / MSecsPerDayInt, std::llabs(msecs) % MSecsPerDayInt};
}

TDateTime TimeStampToDateTime(const TTimeStamp& Stamp) {
    double days = static_cast<double>(Stamp.Date - DateDelta);
    double time = static_cast<double>(Stamp.Time) / MSecsPerDay;
    return days < 0 ? days - time : days + time;
}

// Natively a date is a day count, a time milliseconds of the day, a date-time milliseconds since
// 1 January 0001 as a Double.
void DateTimeToNative(TFieldType Type, TDateTime Value, void* Dest) {
    TTimeStamp stamp = DateTimeToTimeStamp(Value);
    if (Type == ftDate) {
        auto date = static_cast<Integer>(stamp.Date);
        std::memcpy(Dest, &date, sizeof date);
    } else if (Type == ftTime) {
        auto time = static_cast<Integer>(stamp.Time);
        std::memcpy(Dest, &time, sizeof time);
    } else {
        double msecs = static_cast<double>(stamp.Date) * MSecsPerDay + static_cast<double>(stamp.Time);
        std::memcpy(Dest, &msecs, sizeof msecs);
    }
}

TDateTime NativeToDateTime(TFieldType Type, const void* Source) {
    if (Type == ftDate || Type == ftTime) {
        Integer value;
        std::memcpy(&value, Source, sizeof value);
        return Type == ftDate ? TimeStampToDateTime({value, 0}) : TimeStampToDateTime({DateDelta, value});
    }
    double msecs;
    std::memcpy(&msecs, Source, sizeof msecs);
    auto whole = static_cast<Int64>(std::trunc(msecs));
    return TimeStampToDateTime({whole / MSecsPerDayInt, whole % MSecsPerDayInt});
}

// Natively a byte field holds its bytes (ftVarBytes after a 16-bit length), up to DataSize.
void BytesToNative(TFieldType Type, const Byte* Bytes, std::size_t Count, Byte* Dest, std::size_t DestSize) {
    std::memset(Dest, 0, DestSize);
    std::size_t start = Type == ftVarBytes ? 2 : 0;
    if (DestSize < start) return;
    Count = std::min(Count, DestSize - start);
    if (Type == ftVarBytes) {
        auto length = static_cast<Word>(Count);
        std::memcpy(Dest, &length, sizeof length);
    }
    if (Count > 0) std::memcpy(Dest + start, Bytes, Count);
}

Variant NativeToBytes(TFieldType Type, const Byte* Source, std::size_t SourceSize) {
    std::size_t start = 0;
    std::size_t count = SourceSize;
    if (Type == ftVarBytes) {
        Word length = 0;
        if (SourceSize >= 2) std::memcpy(&length, Source, sizeof length);
        start = 2;
        count = std::min<std::size_t>(length, SourceSize >= 2 ? SourceSize - 2 : 0);
    }
    Variant bytes = VarArrayCreate({0, static_cast<Integer>(count) - 1}, varByte);
    if (count > 0) {
        std::memcpy(VarArrayLock(bytes), Source + start, count);
        VarArrayUnlock(bytes);
    }
    return bytes;
}

// A byte array is copied as it is stored; any other variant array element by element.
void VariantBytesToNative(TField* Field, const Variant& Value, void* Dest) {
    auto* dest = static_cast<Byte*>(Dest);
    auto destSize = static_cast<std::size_t>(Field->GetDataSize());
    if (!VarIsArray(Value)) {
        std::memset(dest, 0, destSize);  // no bytes: a zero length
        return;
    }
    Integer low = VarArrayLowBound(Value, 1);
    auto count = static_cast<std::size_t>(VarArrayHighBound(Value, 1) - low + 1);
    if (VarType(Value) == (varArray | varByte)) {
        BytesToNative(Field->GetDataType(), static_cast<const Byte*>(VarArrayLock(Value)), count, dest, destSize);
        VarArrayUnlock(Value);
        return;
    }
    TBytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<Byte>(VarArrayGet(Value, low + static_cast<Integer>(i)).AsInteger());
    BytesToNative(Field->GetDataType(), bytes.data(), count, dest, destSize);
}

Currency BcdToCurrency(TField* Field, const void* Source) {
    TBcd bcd;
    std::memcpy(&bcd, Source, sizeof bcd);
    Currency value;
    if (!BCDToCurr(bcd, value)) DatabaseErrorFmt(SFieldOutOfRange, {Field->GetDisplayName()});
    return value;
}

void CurrencyToBcd(TField* Field, const void* Source, void* Dest) {
    Currency value;
    std::memcpy(&value, Source, sizeof value);
    TBcd bcd{};
    if (!CurrToBCD(value, bcd, 32, Field->GetSize())) DatabaseErrorFmt(SFieldOutOfRange, {Field->GetDisplayName()});
    std::memcpy(Dest, &bcd, sizeof bcd);
}

bool IsByteType(TFieldType Type) { return Type == ftBytes || Type == ftVarBytes; }

// The size of a field's value in its non-native layout.
std::size_t NonNativeSize(TField* Field) {
    switch (Field->GetDataType()) {
        case ftDate:
        case ftTime:
        case ftDateTime: return sizeof(TDateTime);
        case ftBCD: return sizeof(Currency);
        case ftBytes:
        case ftVarBytes: return sizeof(Variant);
        default: return static_cast<std::size_t>(Field->GetDataSize());
    }
}

// A non-native buffer too small for the layout, padded to its size; a byte field's buffer too
// small to hold its variant reads as an empty one.
TValueBuffer PaddedNonNative(TField* Field, const TValueBuffer& Buffer) {
    std::size_t size = NonNativeSize(Field);
    if (IsByteType(Field->GetDataType())) return TValueBuffer(size, 0);
    TValueBuffer padded = Buffer;
    padded.resize(size);
    return padded;
}

}  // namespace

// ---- Field buffers -----------------------------------------------------------------------------
//
// Every form ends in the pointer form in the native layout, which a descendant overrides; the
// non-native forms go through DataConvert, with the native value in the dataset's own buffer.

bool TDataSet::GetFieldData(TField* Field, TValueBuffer& Buffer) {
    return GetFieldData(Field, Buffer.empty() ? nullptr : static_cast<void*>(Buffer.data()));
}

bool TDataSet::GetFieldData(TField* Field, TValueBuffer& Buffer, bool NativeFormat) {
    if (NativeFormat) return GetFieldData(Field, Buffer);
    TValueBufferLease native(FConvertBuffer, static_cast<std::size_t>(Field->GetDataSize()));
    bool present = GetFieldData(Field, native.Get());
    if (present && !Buffer.empty()) DataConvert(Field, native.Get(), Buffer, false);
    return present;
}

bool TDataSet::GetFieldData(TField*, void*) { return false; }

bool TDataSet::GetFieldData(TField* Field, void* Buffer, bool NativeFormat) {
    if (NativeFormat) return GetFieldData(Field, Buffer);
    TValueBufferLease lease(FConvertBuffer, static_cast<std::size_t>(Field->GetDataSize()));
    TValueBuffer& native = lease.Get();
    bool present = GetFieldData(Field, native.empty() ? nullptr : static_cast<void*>(native.data()));
    if (present && Buffer != nullptr) DataConvert(Field, native.data(), Buffer, false);
    return present;
}

void TDataSet::SetFieldData(TField* Field, const TValueBuffer& Buffer) {
    SetFieldData(Field, Buffer.empty() ? nullptr : static_cast<const void*>(Buffer.data()));
}

// A non-native byte-array buffer holds what the pointer form holds at its address (a byte field's
// variant among them), so both non-native forms share the pointer conversion.
void TDataSet::SetFieldData(TField* Field, const TValueBuffer& Buffer, bool NativeFormat) {
    if (NativeFormat || Buffer.empty()) {
        SetFieldData(Field, Buffer);
        return;
    }
    if (Buffer.size() >= NonNativeSize(Field))
        SetFieldData(Field, static_cast<const void*>(Buffer.data()), false);
    else
        SetFieldData(Field, static_cast<const void*>(PaddedNonNative(Field, Buffer).data()), false);
}

void TDataSet::SetFieldData(TField*, const void*) {}

void TDataSet::SetFieldData(TField* Field, const void* Buffer, bool NativeFormat) {
    if (NativeFormat || Buffer == nullptr) {
        SetFieldData(Field, Buffer);
        return;
    }
    TValueBufferLease native(FConvertBuffer, static_cast<std::size_t>(Field->GetDataSize()));
    DataConvert(Field, Buffer, native.Get().data(), true);
    SetFieldData(Field, static_cast<const void*>(native.Get().data()));
}

// Byte fields: to the native layout the byte-array form takes the bytes themselves, the pointer
// form the variant byte array at Source; from it both forms give a variant byte array.
// A destination too small for the layout grows; a source too small reads as zeros.
void TDataSet::DataConvert(TField* Field, const TValueBuffer& Source, TValueBuffer& Dest, bool ToNative) {
    TFieldType type = Field->GetDataType();
    auto nativeSize = static_cast<std::size_t>(Field->GetDataSize());
    std::size_t destSize = ToNative ? nativeSize : NonNativeSize(Field);
    if (Dest.size() < destSize) Dest.assign(destSize, 0);
    if (IsByteType(type) && ToNative) {
        BytesToNative(type, Source.data(), Source.size(), Dest.data(), Dest.size());
    } else if (IsByteType(type)) {
        TDBBitConverter::UnsafeFromVariant(NativeToBytes(type, Source.data(), Source.size()), Dest);
    } else if (Source.size() >= (ToNative ? NonNativeSize(Field) : nativeSize)) {
        DataConvert(Field, static_cast<const void*>(Source.data()), static_cast<void*>(Dest.data()), ToNative);
    } else {
        TValueBuffer source = Source;
        source.resize(ToNative ? NonNativeSize(Field) : nativeSize);
        DataConvert(Field, static_cast<const void*>(source.data()), static_cast<void*>(Dest.data()), ToNative);
    }
}

void TDataSet::DataConvert(TField* Field, const void* Source, void* Dest, bool ToNative) {
    TFieldType type = Field->GetDataType();
    switch (type) {
        case ftDate:
        case ftTime:
        case ftDateTime:
            if (ToNative) {
                TDateTime value;
                std::memcpy(&value, Source, sizeof value);
                DateTimeToNative(type, value, Dest);
            } else {
                TDateTime value = NativeToDateTime(type, Source);
                std::memcpy(Dest, &value, sizeof value);
            }
            return;
        case ftBCD:
            if (ToNative) {
                CurrencyToBcd(Field, Source, Dest);
            } else {
                Currency value = BcdToCurrency(Field, Source);
                std::memcpy(Dest, &value, sizeof value);
            }
            return;
        case ftBytes:
        case ftVarBytes:
            if (ToNative)
                VariantBytesToNative(Field, *static_cast<const Variant*>(Source), Dest);
            else
                *static_cast<Variant*>(Dest) = NativeToBytes(type, static_cast<const Byte*>(Source),
                                                             static_cast<std::size_t>(Field->GetDataSize()));
            return;
        default: std::memmove(Dest, Source, static_cast<std::size_t>(Field->GetDataSize())); return;
    }
}

}  // namespace platform
