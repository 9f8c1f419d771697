// The dataset framework's shared types: field types and kinds, field-definition attributes,
// dataset states, blob stream modes, locate options, record, value and bookmark buffers.
#pragma once

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "lumo/platform/rtl/Sets.h"
#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

// The dataset headers name their sets TEnumSet; they are the platform's sets.
template <class E>
using TEnumSet = TSet<E>;

enum class TFieldType : Byte {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
    ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo,
    ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT,
    ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid,
    ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord,
    ftShortint, ftByte, ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject,
    ftSingle
};
using enum TFieldType;
inline constexpr std::size_t FieldTypeCount = static_cast<std::size_t>(TFieldType::ftSingle) + 1;

// The framework's name of each field type, as error messages and the IDE show it.
inline constexpr std::array<const char*, FieldTypeCount> FieldTypeNames{
    "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date",
    "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo",
    "ParadoxOle", "dBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString", "Largeint", "ADT",
    "Array", "Reference", "DataSet", "OraBlob", "OraClob", "Variant", "Interface", "IDispatch", "Guid",
    "TimeStamp", "FMTBcd", "FixedWideChar", "WideMemo", "OraTimeStamp", "OraInterval", "LongWord",
    "Shortint", "Byte", "Extended", "Connection", "Params", "Stream", "TimeStampOffset", "Object",
    "Single"};

LUMO_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
          ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo,
          ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT,
          ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid,
          ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord,
          ftShortint, ftByte, ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject,
          ftSingle)

inline const char* FieldTypeName(TFieldType type) { return FieldTypeNames[static_cast<std::size_t>(type)]; }

using TFieldTypes = TEnumSet<TFieldType>;

// Where a field's value comes from.
enum class TFieldKind : Byte { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
using enum TFieldKind;
using TFieldKinds = TEnumSet<TFieldKind>;
LUMO_ENUM(TFieldKind, fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate)

// Attributes of a field definition. The set has room for elements past faFixed, which the library
// uses for markers of its own.
enum class TFieldAttribute : Byte { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
using enum TFieldAttribute;
using TFieldAttributes = TEnumSet<TFieldAttribute>;
LUMO_ENUM(TFieldAttribute, faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed)
LUMO_SET(TFieldAttributes)

enum class TDataSetState : Byte {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue,
    dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};
using enum TDataSetState;
using TDataSetStates = TEnumSet<TDataSetState>;

enum class TBlobStreamMode : Byte { bmRead, bmWrite, bmReadWrite };
using enum TBlobStreamMode;

enum class TLocateOption : Byte { loCaseInsensitive, loPartialKey };
using enum TLocateOption;
using TLocateOptions = TEnumSet<TLocateOption>;

// A record buffer of the ring: a block of GetRecordSize bytes (plus what the dataset adds) that
// the dataset allocates and interprets.
using TRecordBuffer = Byte*;
// A record buffer as an integer, the form the ring's slots and some overrides use.
using TRecBuf = NativeInt;
// The byte-array form of field value buffers (an empty array counts as no buffer).
using TValueBuffer = TBytes;

// Lends a value buffer that its owner keeps for reuse, zeroed to Size bytes, for one read or
// write, so that reading a value allocates nothing once the buffer has grown. A nested lease of
// the same buffer (a handler that reaches it while it is lent) finds it taken and gets a fresh one.
class TValueBufferLease {
public:
    // Inline, as every field read leases a buffer: a small fixed Size zeroes without a call.
    TValueBufferLease(TValueBuffer& Home, std::size_t Size) : FHome(Home), FBuffer(std::move(Home)) {
        if (FBuffer.size() != Size) [[unlikely]]
            Resize(Size);
        std::fill_n(FBuffer.data(), Size, Byte{0});
    }
    ~TValueBufferLease() { FHome.swap(FBuffer); }
    TValueBufferLease(const TValueBufferLease&) = delete;
    TValueBufferLease& operator=(const TValueBufferLease&) = delete;

    TValueBuffer& Get() { return FBuffer; }

private:
    void Resize(std::size_t Size);

    TValueBuffer& FHome;
    TValueBuffer FBuffer;
};
// A bookmark: the dataset's bookmark data as bytes; empty for none.
using TBookmark = TBytes;

// Where a record buffer stands relative to the rows.
enum class TBookmarkFlag : Byte { bfCurrent, bfBOF, bfEOF, bfInserted };
using enum TBookmarkFlag;

}  // namespace platform
