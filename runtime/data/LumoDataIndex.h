// The sort index of a sorted dataset and the blob stream of its blob fields.
#pragma once

#include <vector>

#include "platform/db/DBTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variants.h"

namespace platform {
class TDataSet;
class TBlobField;
}  // namespace platform

namespace lumo {

class TLumoCustomData;

// Storage record indexes in view order: slot p holds the source row shown at view position p. The
// list keeps no values; every comparison asks the dataset.
class TLumoIndexList : public platform::TObject {
    LUMO_CLASS(TLumoIndexList, platform::TObject)
protected:
    // 0 for the same row, which is never compared with itself; else the dataset's order.
    virtual platform::Integer Compare(platform::Integer Index1, platform::Integer Index2);
    // Grows in steps of 4 up to 32 slots, then in steps that double with every power of two.
    virtual platform::Integer NewCapacity(platform::Integer Count);

public:
    // DataSet must be a TLumoCustomData; anything else raises EInvalidCast.
    virtual void Create(platform::TDataSet* DataSet);
    void Destroy() override;

    // Remove a row from the view and renumber the rows behind it in the source.
    virtual void Delete(platform::Integer Index);
    // Place a new row, the last of the source, at its sorted slot.
    virtual void Insert(platform::Integer Index);
    // Move a row whose values changed to the slot they call for.
    virtual void Modify(platform::Integer Index);
    // Rebuild (when the row count changed) and sort the whole list.
    virtual void Update();

    platform::Integer GetCount() const { return FCount; }
    platform::Integer GetCapacity() const { return static_cast<platform::Integer>(FList.size()); }
    // No range test: the dataset asks only for positions below its record count.
    platform::Integer GetItem(platform::Integer Index) const { return FList[Index]; }

protected:
    platform::Integer GetRecordCount() const;
    void SetCapacity(platform::Integer Count);
    void SetCount(platform::Integer Count);
    // The slot after every row that compares less than or equal to row Index.
    platform::Integer Find(platform::Integer Index);
    platform::Integer IndexOf(platform::Integer Index) const;
    void QuickSort(platform::Integer L, platform::Integer R);

private:
    platform::Integer FCount = 0;
    std::vector<platform::Integer> FList;
    TLumoCustomData* FDataSet = nullptr;
};

// A memory stream over the value of a blob field in the current record. Its memory is the storage
// of a variant: ANSI text for memos, UTF-16 text for wide memos, a byte array otherwise, so that the
// value is handed back to the record without converting its bytes.
class TLumoBlobStream : public platform::TMemoryStream {
    LUMO_CLASS(TLumoBlobStream, platform::TMemoryStream)
public:
    virtual void Create(platform::TBlobField* Field, platform::TBlobStreamMode Mode);
    // Writes the value back to the field when the stream was written to or truncated.
    void Destroy() override;
    platform::Integer Write(const void* Buffer, platform::Integer Count) override;
    void Truncate();

protected:
    void ReadBlobData();
    void* Realloc(platform::NativeInt& NewCapacity) override;

private:
    platform::Variant ResizedStorage(platform::NativeInt NewCapacity) const;
    void* StorageMemory() const;
    void ReleaseStorage();
    void WriteBack();

    platform::TBlobField* FField = nullptr;
    TLumoCustomData* FDataSet = nullptr;
    bool FModified = false;
    platform::Variant FFieldData;
    platform::Variant FStreamData;
};

}  // namespace lumo
