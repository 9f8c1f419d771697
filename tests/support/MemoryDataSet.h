// A small in-memory dataset for the tests: rows are fixed-size byte blocks in a vector, record
// buffers hold a header, one slot per data field (a presence byte and the field's native bytes) and
// the calculated area.
#pragma once

#include <vector>

#include "lumo/platform/db/DataSet.h"

namespace platform::test {

class TMemoryDataSet : public TDataSet {
    LUMO_CLASS(TMemoryDataSet, TDataSet)
public:
    using TDataSet::GetFieldData;
    using TDataSet::SetFieldData;

    // The fields read through the byte-array forms; native reads come straight from the slot, as
    // in a dataset that keeps its own rows, and the framework converts the others.
    bool GetFieldData(TField* Field, TValueBuffer& Buffer) override;
    bool GetFieldData(TField* Field, TValueBuffer& Buffer, bool NativeFormat) override;
    bool GetFieldData(TField* Field, void* Buffer) override;
    void SetFieldData(TField* Field, const void* Buffer) override;
    Integer GetRecNo() override;
    void SetRecNo(Integer Value) override;
    Integer GetRecordCount() override;
    bool GetCanModify() override { return !FReadOnly; }
    bool BookmarkValid(const TBookmark& Bookmark) override;
    Integer CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) override;
    bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
    Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) override;

    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Stored rows, for tests that look behind the cursor.
    std::size_t StoredRowCount() const { return FRows.size(); }
    // The buffers of the ring, for tests that watch it.
    using TDataSet::GetActiveRecord;
    using TDataSet::GetBufferCount;

protected:
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& Buffer) override;
    Integer GetRecordSize() override { return FRecordSize; }
    TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalInitRecord(TRecordBuffer Buffer) override;
    void ClearCalcFields(TRecordBuffer Buffer) override;
    void InternalSetToRecord(TRecordBuffer Buffer) override;
    void InternalFirst() override { FCursor = -1; }
    void InternalLast() override { FCursor = static_cast<Integer>(FRows.size()); }
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() override { return FCursorOpen; }
    void InternalInitFieldDefs() override {}
    void InternalHandleException() override;
    void InternalPost() override;
    void InternalDelete() override;
    void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) override;
    void GetBookmarkData(TRecordBuffer Buffer, void* Data) override;
    void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
    void SetBookmarkData(TRecordBuffer Buffer, const void* Data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) override;
    void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void InternalGotoBookmark(const void* Bookmark) override;

private:
    struct TSlot {
        std::size_t Offset;
        std::size_t Size;
    };

    TRecordBuffer CurrentBuffer();
    Byte* SlotOf(TRecordBuffer Buffer, TField* Field);
    bool ReadSlot(TField* Field, void* Buffer, std::size_t Size);
    bool Accepts(TRecordBuffer Buffer);
    bool MatchesLocateKeys();
    bool LocateRecord(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);

    std::vector<TBytes> FRows;
    std::vector<TSlot> FSlots;  // by field number - 1
    std::size_t FDataSize = 0;
    Integer FRecordSize = 0;
    Integer FCursor = -1;
    bool FCursorOpen = false;
    bool FReadOnly = false;
    TRecordBuffer FFilterBuffer = nullptr;
    bool FLocating = false;
    String FLocateFields;
    Variant FLocateValues;
    TLocateOptions FLocateOptions;
};

}  // namespace platform::test
