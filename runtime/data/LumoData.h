// The dataset engine: a dataset that keeps no rows of its own. Every row lives in a source outside
// the dataset and is reached through the record operations (count, get field, set field, insert,
// delete, compare); record buffers only cache field values as variants.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/StringLists.h"

namespace platform {
class TFiler;
class TList;
class TReader;
class TWriter;
}  // namespace platform

namespace lumo {

class TLumoCustomData;

// ---- Record events -----------------------------------------------------------------------------
//
// DataSet is the dataset that fires the event; Index, Index1 and Index2 are storage record indexes
// (0-based positions of rows in the source).

using TCountRecordsEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::Integer& Count)>;
using TGetFieldDataEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::Integer Index,
                                                 platform::TField* Field, platform::Variant& Data)>;
using TSetFieldDataEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::Integer Index,
                                                 platform::TField* Field, const platform::Variant& Data)>;
using TInsertRecordEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::Integer Index)>;
// Shares its signature, and so its type, with TInsertRecordEvent.
using TDeleteRecordEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::Integer Index)>;
using TCompareRecordsEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::Integer Index1,
                                                   platform::Integer Index2, platform::Integer& Result)>;
using TCreateNestedEvent = platform::TEvent<void(platform::TDataSet* DataSet, platform::TDataSet* NestedDataSet,
                                                 platform::TDataSetField* DataSetField)>;

// An event handler that is a lambda (or any other function object with one call operator): the
// handler object must stay alive while an event made from it is assigned.
//
//     auto count = [&rows](TDataSet*, Integer& Count) { Count = rows.size(); };
//     data->SetOnCountRecords(lumo::HandlerOf(count));
template <class F>
class THandlerRef {
public:
    explicit THandlerRef(F& Handler) : FHandler(&Handler) {}
    template <class R, class... Args>
    operator platform::TEvent<R(Args...)>() const {
        return platform::TEvent<R(Args...)>::template Bind<&F::operator()>(FHandler);
    }

private:
    F* FHandler;
};

template <class F>
THandlerRef<F> HandlerOf(F& Handler) {
    return THandlerRef<F>(Handler);
}

// The attribute of a field definition, past the framework's own, that marks a column that exists
// but is not shown.
inline constexpr platform::TFieldAttribute faHiddenField{6};

// Passes the exception being handled to the application's exception hook, when one is installed.
// Call it inside a catch block; the exception is not raised again.
void DoHandleException(platform::TObject* Sender);

// ---- Data packet -------------------------------------------------------------------------------
//
// A dataset's rows as delimited text lines, the format they are written in, and the name map used
// when rows are copied from another dataset.

// How a dataset's packet is kept in a form file: as the list "Strings", or as the block "Storage",
// plain or zlib-compressed.
enum class TLumoDataStorage : platform::Byte { dsStrings, dsStorage, dsCompress };
using enum TLumoDataStorage;
LUMO_ENUM(TLumoDataStorage, dsStrings, dsStorage, dsCompress)

// TargetField=SourceField lines.
class TLumoDataAssign : public platform::TStringList {
    LUMO_CLASS(TLumoDataAssign, platform::TStringList)
};

// A dataset's own choice of packet format. Separators and formats left empty (NUL) follow the
// process settings at the moment they are read.
class TLumoDataFormat : public platform::TPersistent {
    LUMO_CLASS(TLumoDataFormat, platform::TPersistent)
public:
    // From another data format: its own values, empty ones included; FileNameStored stays.
    void Assign(platform::TPersistent* Source) override;

    const platform::String& GetDateFormat() const;
    void SetDateFormat(const platform::String& Value) { FDateFormat = Value; }
    platform::Char GetDateSeparator() const;
    void SetDateSeparator(platform::Char Value) { FDateSeparator = Value; }
    platform::Char GetDecimalSeparator() const;
    void SetDecimalSeparator(platform::Char Value) { FDecimalSeparator = Value; }
    platform::Char GetDelimiter() const { return FDelimiter; }
    // NUL becomes ','.
    void SetDelimiter(platform::Char Value);
    bool GetHeaderRow() const { return FHeaderRow; }
    void SetHeaderRow(bool Value) { FHeaderRow = Value; }
    platform::Char GetQuoteChar() const { return FQuoteChar; }
    // NUL becomes the double quote.
    void SetQuoteChar(platform::Char Value);
    const platform::String& GetTimeFormat() const;
    void SetTimeFormat(const platform::String& Value) { FTimeFormat = Value; }
    platform::Char GetTimeSeparator() const;
    void SetTimeSeparator(platform::Char Value) { FTimeSeparator = Value; }

    // Set while the dataset has a FileName: the form file then keeps every separator and format.
    bool GetFileNameStored() const { return FFileNameStored; }
    void SetFileNameStored(bool Value) { FFileNameStored = Value; }

    // Raises when text written with these settings could not be read back: a delimiter equal to
    // the quote character, a line break or a half of a surrogate pair as either of them, or a date
    // format without day or month.
    void CheckReadable() const;

    bool IsDateFormatStored() const;
    bool IsDateSeparatorStored() const;
    bool IsDecimalSeparatorStored() const;
    bool IsTimeFormatStored() const;
    bool IsTimeSeparatorStored() const;

private:
    platform::Char FDelimiter = u',';
    platform::Char FQuoteChar = u'"';
    bool FHeaderRow = true;
    platform::Char FDecimalSeparator = 0;
    platform::Char FDateSeparator = 0;
    platform::Char FTimeSeparator = 0;
    platform::String FDateFormat;
    platform::String FTimeFormat;
    bool FFileNameStored = false;
};

// The rows of a dataset as text lines, with the delimiter, quote character, header flag,
// separators and formats they were written with. The delimiter and quote character are the string
// list's own.
class TLumoDataPacket : public platform::TStringList {
    LUMO_CLASS(TLumoDataPacket, platform::TStringList)
public:
    using inherited::Create;
    void Create() override;
    void Destroy() override;

    // The lines go to form files as "Strings" or "Storage" as the owning dataset's DataStorage
    // says; either is read back whatever it says.
    void DefineProperties(platform::TFiler* Filer) override;
    // The string list's assignment; from another packet it takes its delimiter and quote character.
    void Assign(platform::TPersistent* Source) override;

    // The packet's delimiter and quote character: any character of the Basic Multilingual Plane,
    // written into the text as UTF-8 (the Text forms). An ASCII one is also the string list's own.
    platform::Char GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(platform::Char Value);
    platform::Char GetQuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(platform::Char Value);
    const platform::String& GetDelimiterText() const { return FDelimiterText; }
    const platform::String& GetQuoteText() const { return FQuoteText; }

protected:
    virtual TLumoDataFormat* CreateSaveFormat();

public:
    // Takes the delimiter, quote character and header flag as DataFormat holds them, the separators
    // and formats as its getters give them. Nothing for a nil DataFormat.
    virtual void InitDataFormat(TLumoDataFormat* DataFormat);
    // Makes the packet's separators and formats the process settings.
    virtual void LoadDataFormat();
    // Puts back the process settings that SaveDataFormat remembered.
    virtual void RestDataFormat();
    // Remembers the process settings that LoadDataFormat replaces.
    virtual void SaveDataFormat();

    // Removes all but the Retention newest entries named FileName; a negative Retention keeps all.
    virtual void DeleteFromZipFile(const platform::String& ZipFileName, const platform::String& FileName,
                                   platform::Integer Retention);
    virtual bool FileExistsInZipFile(const platform::String& ZipFileName, const platform::String& FileName);
    // The lines of the newest entry named FileName; nothing without one.
    virtual void LoadFromZipFile(const platform::String& ZipFileName, const platform::String& FileName);
    // Adds the lines as the archive's newest entry named FileName, after applying the retention.
    virtual void SaveToZipFile(const platform::String& ZipFileName, const platform::String& FileName,
                               platform::Integer Retention);

    // The form-file readers and writers of "Strings" and "Storage".
    void ReadStringData(platform::TReader* Reader);
    void WriteStringData(platform::TWriter* Writer);
    void ReadStreamData(platform::TStream* Stream);
    void WriteStreamData(platform::TStream* Stream);

    // Reading text also remembers the line break that ended each line (CR LF, CR or LF), so that
    // a quoted value split over lines is joined again with its own break.
    using inherited::LoadFromStream;
    void LoadFromStream(platform::TStream* Stream) override;
    // The break after line Index as the text that was read had it (an assignment from another
    // packet brings that packet's); the list's LineBreak once the lines changed since.
    platform::String LineBreakAfter(platform::Integer Index) const;
    // The string list's exchange of lines; the breaks read after them go with them, also when a
    // change handler raises.
    void ExchangeLines(platform::TStringListOf<platform::TStrings>* Other) override;

    bool GetHeaderRow() const { return FHeaderRow; }
    void SetHeaderRow(bool Value) { FHeaderRow = Value; }
    platform::Char GetDecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(platform::Char Value) { FDecimalSeparator = Value; }
    platform::Char GetDateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(platform::Char Value) { FDateSeparator = Value; }
    platform::Char GetTimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(platform::Char Value) { FTimeSeparator = Value; }
    const platform::String& GetDateFormat() const { return FDateFormat; }
    void SetDateFormat(const platform::String& Value) { FDateFormat = Value; }
    const platform::String& GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const platform::String& Value) { FTimeFormat = Value; }

private:
    friend class TLumoCustomData;  // CreateDataPacket binds the packet to its dataset

    // The owning dataset's DataStorage; a packet of no dataset keeps its lines as a list.
    TLumoDataStorage GetDataStorage() const;
    bool HasDataToWrite(platform::TFiler* Filer) const;

protected:
    void Changed() override;
    void LinesExchanged(platform::TStringListOf<platform::TStrings>* Other) override;

private:

    platform::Char FDelimiter = u',';
    platform::Char FQuoteChar = u'"';
    platform::String FDelimiterText = ",";
    platform::String FQuoteText = "\"";
    bool FHeaderRow = true;
    platform::Char FDecimalSeparator = 0;
    platform::Char FDateSeparator = 0;
    platform::Char FTimeSeparator = 0;
    platform::String FDateFormat;
    platform::String FTimeFormat;
    TLumoDataFormat* FSaveFormat = nullptr;
    TLumoCustomData* FCustomData = nullptr;
    enum class TLineEnd : std::uint8_t { CrLf, Cr, Lf };
    std::vector<TLineEnd> FLineEnds;  // of the text read, by line; empty once the lines change
    bool FReadingText = false;
    bool FKeepLineEnds = false;  // the next change notice is an exchange's or assignment's own
};

// Publishes the properties of the data format and the data packet.
void PublishDataPacketProperties();

// ---- Field list --------------------------------------------------------------------------------

// A field and its position in the dataset's flat field list.
struct TLumoFieldItem {
    platform::Int64 Value;  // the field object's address
    platform::Integer Index;
};

// The dataset's flat field list; finds a field's position by binary search over field identities
// instead of scanning the list.
class TLumoFieldList : public platform::TFieldList {
    LUMO_CLASS(TLumoFieldList, platform::TFieldList)
public:
    void Destroy() override;
    platform::Integer IndexOfObject(platform::TObject* AObject) const override;
    // -1 when the object is not in the list.
    platform::Integer FindObject(platform::TObject* AObject) const;
    // IndexOfObject without a call while the list is up to date: every field read asks this.
    platform::Integer CachedIndexOf(platform::TObject* AObject) const {
        return GetUpdated() ? HashedIndexOf(AObject) : IndexOfObject(AObject);
    }

protected:
    void UpdateList() override;
    void QuickSort(platform::Integer L, platform::Integer R);

private:
    // Every entry by the object's address, built with the list, so that reading a field finds its
    // slot without a search: open addressing with room for twice the entries, so a probe always
    // ends at an empty place.
    struct THashedItem {
        const platform::TObject* Object = nullptr;
        platform::Integer Index = -1;
    };
    platform::Integer HashedIndexOf(const platform::TObject* AObject) const {
        for (std::size_t place = HashOf(AObject) & FHashMask;; place = (place + 1) & FHashMask) {
            const THashedItem& item = FHashed[place];
            if (item.Object == AObject || item.Object == nullptr) return item.Index;
        }
    }
    static std::size_t HashOf(const platform::TObject* AObject) {
        auto address = reinterpret_cast<std::uintptr_t>(AObject);
        return (address >> 4) ^ (address >> 9);
    }

    std::vector<TLumoFieldItem> FList;
    platform::Integer FCount = 0;
    std::vector<THashedItem> FHashed = std::vector<THashedItem>(1);
    std::size_t FHashMask = 0;  // FHashed's size less one
};

// ---- Index list --------------------------------------------------------------------------------

// The index field values of every row, fetched once for a sort of the whole index list, each field
// kept in the form that compares fastest to the sign CompareValues gives: whole numbers as Int64,
// texts of ASCII letters and digits as their folded bytes, other texts as UTF-16, anything else as
// the variant.
class TLumoSortKeys {
public:
    // Fetches the keys where the dataset's order is that of its index field values: index fields
    // and no OnCompareRecords handler. False, with nothing fetched, otherwise.
    bool Fetch(TLumoCustomData* DataSet);
    // CompareRecords of the two rows, descending fields and Reversed included.
    platform::Integer Compare(platform::Integer Index1, platform::Integer Index2) const;

private:
    enum class TKeyKind { Integer, Folded, Text, Value };
    struct TColumn {
        TKeyKind Kind = TKeyKind::Value;
        bool Descending = false;
        std::vector<platform::Int64> Integers;
        std::vector<std::string> Folded;
        std::vector<platform::WideString> Texts;
        std::vector<platform::Variant> Values;
        void TakeSortForm();
    };
    platform::Integer CompareColumn(const TColumn& Column, platform::Integer Index1, platform::Integer Index2) const;

    std::vector<TColumn> FColumns;
    bool FReversed = false;
    TLumoCustomData* FDataSet = nullptr;
};

// Storage record indexes in view order: slot p holds the source row shown at view position p. The
// list keeps no values; every comparison asks the dataset.
class TLumoIndexList : public platform::TObject {
    LUMO_CLASS(TLumoIndexList, platform::TObject)
protected:
    using inherited::Create;  // reintroduced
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
    template <class TCompare>
    void SortSlots(platform::Integer L, platform::Integer R, platform::Integer Depth, const TCompare& Compare);
    template <class TCompare>
    void HeapSort(platform::Integer L, platform::Integer R, const TCompare& Compare);
    // The list's and the dataset's comparisons are this library's own: no override could order rows
    // otherwise than their fetched keys do.
    bool ComparesByKeys() const;

    platform::Integer FCount = 0;
    std::vector<platform::Integer> FList;
    TLumoCustomData* FDataSet = nullptr;
};

// ---- Blob stream -------------------------------------------------------------------------------

// A memory stream over the value of a blob field in the current record. Its memory is the storage
// of a variant: ANSI text for memos, UTF-16 text for wide memos, a byte array otherwise, so that the
// value is handed back to the record without converting its bytes.
class TLumoBlobStream : public platform::TMemoryStream {
    LUMO_CLASS(TLumoBlobStream, platform::TMemoryStream)
protected:
    using inherited::Create;  // reintroduced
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
    void* StorageMemory();
    void ReleaseStorage();
    void WriteBack();

    platform::TBlobField* FField = nullptr;
    TLumoCustomData* FDataSet = nullptr;
    bool FModified = false;
    platform::Variant FFieldData;
    platform::Variant FStreamData;
};

// ---- The dataset -------------------------------------------------------------------------------

// The head of a record buffer; one variant slot per entry of the field list follows it, Unassigned
// for a value not fetched yet.
struct TLumoRecordHeader {
    platform::Integer RecordNumber;  // the view position of the row
    platform::TBookmarkFlag BookmarkFlag;
};

// Key fields of a ";"-separated name list, found once for a filter that reads them on every row.
// Fields is empty while the names are not resolved: the filter then reads by the names.
struct TLumoKeyFields {
    std::vector<platform::TField*> Fields;
    bool IsArray = false;  // the names read as a variant array: they hold a ";"
};

class TLumoCustomData : public platform::TDataSet {
    LUMO_CLASS(TLumoCustomData, platform::TDataSet)
    // ---- Operations this class introduces, in slot order ----
protected:
    virtual void AssignDataPacket(platform::TDataSet* DataSet);
    virtual void AssignDataSet(platform::TDataSet* DataSet, bool Append);
    // Raise unless rows can be read, or stored.
    virtual void CheckDataReaded();
    virtual void CheckDataStored();
    virtual platform::Integer CompareRecords(platform::Integer Index1, platform::Integer Index2);
    virtual platform::Integer CompareValues(const platform::Variant& Value1, const platform::Variant& Value2);
    // Whether this object's class is one of the library's own, whose comparisons are this unit's, so
    // that a sort by index values may fetch each row's keys once. Each library class answers for
    // its own class only: a descendant, which may override the comparisons, answers False.
    virtual bool UsesLibraryComparisons() const;
    // The number of source rows; none while a parent or master has no current row.
    virtual platform::Integer CountRecords();
    virtual TLumoDataAssign* CreateDataAssign();
    virtual TLumoDataFormat* CreateDataFormat();
    virtual TLumoDataPacket* CreateDataPacket();
    virtual TLumoIndexList* CreateIndexList();
    virtual platform::String DefaultInternalCalcFieldNames();
    virtual void DetailFilter(bool& Accept);
    // The record operations: each fires its event when a handler is assigned. A descendant serves
    // its own source here and need not call the inherited method.
    virtual void DoOnCompareRecords(platform::Integer Index1, platform::Integer Index2, platform::Integer& Result);
    virtual void DoOnCountRecords(platform::Integer& Count);
    virtual void DoOnCreateNestedDataSet(platform::TDataSet* NestedDataSet, platform::TDataSetField* DataSetField);
    virtual void DoOnDeleteRecord(platform::Integer Index);
    virtual void DoOnGetFieldData(platform::Integer Index, platform::TField* Field, platform::Variant& Data);
    virtual void DoOnInsertRecord(platform::Integer Index);
    virtual void DoOnSetFieldData(platform::Integer Index, platform::TField* Field, const platform::Variant& Data);
    virtual void GetAssignFieldList(platform::TDataSet* DataSet, platform::TList* TargetList,
                                    platform::TList* SourceList);

public:
    // Rows can be read: OnCountRecords and OnGetFieldData have handlers.
    virtual bool GetDataReaded();
    // Rows can be stored: OnSetFieldData, OnInsertRecord and OnDeleteRecord have handlers as well.
    virtual bool GetDataStored();

protected:
    // The storage record index of the row a record buffer holds.
    virtual platform::Integer GetIndex(platform::TRecordBuffer Buffer);
    virtual void GetLoadFieldList(platform::TList* List);
    virtual platform::String GetLoadFieldText(platform::String& Line);

public:
    // The storage record index of the current record.
    virtual platform::Integer GetRecordIndex();

protected:
    // The cursor position in view order: -1 before the first row, RecordCount after the last.
    virtual platform::Integer GetRecordNumber() { return FRecordNumber; }
    virtual void GetSaveFieldList(platform::TList* List);
    virtual platform::String GetSaveFieldText(const platform::String& Value);
    virtual void InitInternalCalcFieldDefs();
    virtual void LoadDataPacket(bool Append);
    virtual void LocateFilter(bool& Accept);
    virtual void MasterChanged(platform::TObject* Sender);
    virtual bool MasterDetail(bool Enable);
    virtual void MasterDisabled(platform::TObject* Sender);
    // Recounts the rows of an open dataset and goes to the first.
    virtual void RefreshDataSet();
    // Reopens a nested dataset.
    virtual void RefreshDataSetField();
    virtual void SaveDataPacket(bool Sorted);

public:
    // Refuses a data source that would close a circle of links.
    virtual void SetDataSource(platform::TDataSource* Value);
    // Only on a closed dataset; a negative count is stored as 0.
    virtual void SetRecordCount(platform::Integer Value);

protected:
    virtual void SetRecordNumber(platform::Integer Value) { FRecordNumber = Value; }

public:
    // Display labels without a leading "_" and display widths within DefaultWidth.
    virtual void UpdateFields();

    // ---- Construction ----
    void Create(platform::TComponent* AOwner) override;
    void Destroy() override;

    // ---- Rows and cursor ----
    // Every source row; filters never reduce it.
    platform::Integer GetRecordCount() override { return FRecordCount; }
    platform::Integer GetRecNo() override;
    void SetRecNo(platform::Integer Value) override;
    bool GetCanModify() override { return !FReadOnly; }
    bool BookmarkValid(const platform::TBookmark& Bookmark) override;
    platform::Integer CompareBookmarks(const platform::TBookmark& Bookmark1,
                                       const platform::TBookmark& Bookmark2) override;
    void DataEvent(platform::TDataEvent Event, platform::NativeInt Info) override;

    // ---- Field values ----
    using platform::TDataSet::GetFieldData;
    using platform::TDataSet::SetFieldData;
    bool GetFieldData(platform::TField* Field, platform::TValueBuffer& Buffer) override;
    bool GetFieldData(platform::TField* Field, platform::TValueBuffer& Buffer, bool NativeFormat) override;
    bool GetFieldData(platform::TField* Field, void* Buffer) override;
    bool GetFieldData(platform::TField* Field, void* Buffer, bool NativeFormat) override;
    void SetFieldData(platform::TField* Field, const platform::TValueBuffer& Buffer) override;
    void SetFieldData(platform::TField* Field, const platform::TValueBuffer& Buffer, bool NativeFormat) override;
    void SetFieldData(platform::TField* Field, const void* Buffer) override;
    void SetFieldData(platform::TField* Field, const void* Buffer, bool NativeFormat) override;
    // The slot's value, fetched on first read; what every GetFieldData writes its buffer from.
    const platform::Variant* GetHeldValue(platform::TField* Field) override;
    // A TLumoBlobStream over the field, which must be a TBlobField; the caller owns it.
    platform::TStream* CreateBlobStream(platform::TField* Field, platform::TBlobStreamMode Mode) override;

    // ---- Fields and field definitions ----
    // Nested datasets without definitions drop their fields, so that they build them anew.
    void UpdateDataSetFields();
    // Fields in code, on a closed dataset only.
    void AddAllFields();
    platform::TField* AddDataField(const platform::String& FieldName, platform::TFieldType DataType,
                                   platform::Integer Size);
    platform::TField* AddCalcField(const platform::String& FieldName, platform::TFieldType DataType,
                                   platform::Integer Size);
    platform::TField* AddLookupField(const platform::String& FieldName, platform::TFieldType DataType,
                                     platform::Integer Size, platform::TDataSet* LookupDataSet,
                                     const platform::String& KeyFields, const platform::String& LookupKeyFields,
                                     const platform::String& LookupResultField);
    void RemoveFields();

    // ---- Searching ----
    bool Locate(const platform::String& KeyFields, const platform::Variant& KeyValues,
                platform::TLocateOptions Options) override;
    platform::Variant Lookup(const platform::String& KeyFields, const platform::Variant& KeyValues,
                             const platform::String& ResultFields) override;
    void SetFiltered(bool Value) override;

    // ---- Master and detail ----
    platform::TDataSource* GetDataSource() const override;
    // Applies the master's current key values again.
    void CheckDetails();

    // ---- Data packets and files ----
    void ClearDataPacket();
    void ClearDataSet();
    void LoadFromDataSet(platform::TDataSet* DataSet, bool Append);
    void SaveToDataPacket(platform::TDataSet* DataSet);
    // A load or save that fails leaves the rows, the packet and the file as they were.
    void LoadFromFile(const platform::String& FileName, bool Append);
    void SaveToFile(const platform::String& FileName, bool Sorted);
    void SetActive(bool Value) override;
    void Post() override;
    void Cancel() override;
    using platform::TDataSet::Delete;
    void Delete() override;

    // ---- Properties ----
    TLumoDataAssign* GetDataAssign() const { return FDataAssign; }
    void SetDataAssign(TLumoDataAssign* Value);
    bool IsDataAssignStored() const;
    TLumoDataFormat* GetDataFormat() const { return FDataFormat; }
    void SetDataFormat(TLumoDataFormat* Value);
    TLumoDataPacket* GetDataPacket() const { return FDataPacket; }
    void SetDataPacket(TLumoDataPacket* Value);
    bool IsDataPacketStored() const;
    TLumoDataStorage GetDataStorage() const { return FDataStorage; }
    void SetDataStorage(TLumoDataStorage Value) { FDataStorage = Value; }
    platform::String GetDetailFields() const;
    void SetDetailFields(const platform::String& Value);
    bool IsDetailFieldsStored() const { return !FDetailFields.empty(); }
    platform::Integer GetDefaultWidth() const { return FDefaultWidth; }
    // A negative width is stored as 0, which means no limit.
    void SetDefaultWidth(platform::Integer Value);
    const platform::String& GetFileName() const { return FFileName; }
    void SetFileName(const platform::String& Value);
    platform::Integer GetIndexFieldCount() const;
    platform::String GetIndexFieldNames() const;
    void SetIndexFieldNames(const platform::String& Value);
    bool GetIndexFieldState() const { return FIndexFieldState; }
    platform::TField* GetIndexField(platform::Integer Index) const;
    void SetIndexField(platform::Integer Index, platform::TField* Value);
    bool GetIndexDescField(platform::Integer Index) const;
    void SetIndexDescField(platform::Integer Index, bool Value);
    platform::String GetInternalCalcFieldNames() const;
    // The default list is stored as the empty text; a change marks the definitions at once.
    void SetInternalCalcFieldNames(const platform::String& Value);
    bool IsInternalCalcFieldNamesStored() const { return !FInternalCalcFieldNames.empty(); }
    platform::String GetMasterFields() const;
    void SetMasterFields(const platform::String& Value);
    TLumoCustomData* GetParentDataSet() const { return FParentDataSet; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool GetReversed() const { return FReversed; }
    void SetReversed(bool Value);
    bool GetSorted() const { return FIndexList != nullptr; }
    void SetSorted(bool Value);
    bool GetStoreDefs() const { return FStoreDefs; }
    void SetStoreDefs(bool Value) { FStoreDefs = Value; }
    const platform::String& GetZipFileName() const { return FZipFileName; }
    void SetZipFileName(const platform::String& Value);
    platform::Integer GetZipRetention() const { return FZipRetention; }
    void SetZipRetention(platform::Integer Value);

protected:
    // ---- Overrides of the framework ----
    void OpenCursor(bool InfoQuery) override;
    void InternalOpen() override;
    void InternalClose() override;
    void CloseCursor() override;
    bool IsCursorOpen() override { return FCursorOpen; }
    void InternalHandleException() override;
    void DoAfterOpen() override;

    platform::TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(platform::TRecordBuffer& Buffer) override;
    platform::Integer GetRecordSize() override { return FRecordSize; }
    void InternalInitRecord(platform::TRecordBuffer Buffer) override;
    void ClearCalcFields(platform::TRecordBuffer Buffer) override;
    platform::TGetResult GetRecord(platform::TRecordBuffer Buffer, platform::TGetMode GetMode, bool DoCheck) override;
    void InternalSetToRecord(platform::TRecordBuffer Buffer) override;
    void InternalFirst() override { SetRecordNumber(-1); }
    void InternalLast() override { SetRecordNumber(GetRecordCount()); }
    void GetBookmarkData(platform::TRecordBuffer Buffer, platform::TBookmark& Data) override;
    void GetBookmarkData(platform::TRecordBuffer Buffer, void* Data) override;
    void SetBookmarkData(platform::TRecordBuffer Buffer, const platform::TBookmark& Data) override;
    void SetBookmarkData(platform::TRecordBuffer Buffer, const void* Data) override;
    platform::TBookmarkFlag GetBookmarkFlag(platform::TRecordBuffer Buffer) override;
    void SetBookmarkFlag(platform::TRecordBuffer Buffer, platform::TBookmarkFlag Value) override;
    void InternalGotoBookmark(const platform::TBookmark& Bookmark) override;
    void InternalGotoBookmark(const void* Bookmark) override;
    platform::TClass GetFieldListClass() override { return TLumoFieldList::ClassInfo(); }
    bool FindRecord(bool Restart, bool GoForward) override;

    void CreateFields() override;
    void DefChanged(platform::TObject*) override { FStoreDefs = true; }
    void InternalInitFieldDefs() override;
    void SetFieldProps(platform::TField* Field, platform::TFieldDef* FieldDef) override;
    platform::TDataSet* CreateNestedDataSet(platform::TDataSetField* DataSetField) override;

    void InternalAddRecord(platform::TRecordBuffer Buffer, bool Append) override;
    void InternalAddRecord(void* Buffer, bool Append) override;
    void DoBeforeInsert() override;
    void DoOnNewRecord() override;
    void InternalEdit() override;
    void InternalPost() override;
    void InternalDelete() override;

    // ---- Helpers of the record fetch and the field buffers ----
    // The record buffer that field values come from in the current state; false when there is none.
    // Browsing is answered inline, as every field read asks this.
    bool GetRecordBuffer(platform::TRecordBuffer& RecBuf) {
        if (GetState() != platform::dsBrowse) return GetStateRecordBuffer(RecBuf);
        RecBuf = IsEmpty() ? nullptr : ActiveBuffer();
        return RecBuf != nullptr;
    }
    bool GetStateRecordBuffer(platform::TRecordBuffer& RecBuf);
    // Filtered, with an OnFilterRecord handler.
    bool HasUserFilter() const { return GetFiltered() && OnFilterRecord.Assigned(); }
    // One fetch with the filter steps, until a row passes them all.
    [[gnu::noinline]] platform::TGetResult FilteredGetRecord(platform::TRecordBuffer Buffer, platform::TGetMode GetMode,
                                                             bool DoCheck);
    // One fetch without the filter steps.
    platform::TGetResult InternalGetRecord(platform::TRecordBuffer Buffer, platform::TGetMode GetMode, bool DoCheck);
    // Records the fingerprint of the fields; true when it changed.
    bool FieldListChanged();
    // What the engine does on a parent's scroll and on a change of the field layout, before the
    // framework hears the notice.
    [[gnu::noinline]] void FollowDataEvent(platform::TDataEvent Event, platform::NativeInt Info);
    void InitFieldDefsFromDataSetField();
    void InitFieldDefsFromFields();
    void SetupIndexFields();
    void ClearIndexFields();
    // True creates the index list, false frees it.
    void SetIndexList(bool Value);
    // Scans the view for the first row that every active filter and the keys accept, and leaves it
    // in the temporary buffer; nothing raised during the scan reaches the caller.
    bool LocateRecord(const platform::String& KeyFields, const platform::Variant& KeyValues,
                      platform::TLocateOptions Options);
    // A search that a handler starts while this dataset fetches or calculates a row (inside another
    // search, a filter or a calculated field) runs in a temporary buffer of its own; when it ends,
    // the running search, the row under test and the source row number are back as they were.
    class TNestedSearch;
    // Exact equality of two values, or of two arrays element by element.
    static bool SameVarValues(const platform::Variant& Value1, const platform::Variant& Value2);
    // A row's key values against search keys under the locate options, which act on texts only;
    // the partial key applies to the last pair only.
    static bool LocateVarValues(const platform::Variant& Values, const platform::Variant& Keys,
                                platform::TLocateOptions Options);
    static bool LocateVarValue(const platform::Variant& Value, const platform::Variant& Key,
                               platform::TLocateOptions Options, bool IsLast);

    // ---- Record events, published by TLumoData ----
    const TCountRecordsEvent& GetOnCountRecords() const { return FOnCountRecords; }
    void SetOnCountRecords(const TCountRecordsEvent& Value) { FOnCountRecords = Value; }
    const TCreateNestedEvent& GetOnCreateNested() const { return FOnCreateNested; }
    void SetOnCreateNested(const TCreateNestedEvent& Value) { FOnCreateNested = Value; }
    const TGetFieldDataEvent& GetOnGetFieldData() const { return FOnGetFieldData; }
    void SetOnGetFieldData(const TGetFieldDataEvent& Value) { FOnGetFieldData = Value; }
    const TSetFieldDataEvent& GetOnSetFieldData() const { return FOnSetFieldData; }
    void SetOnSetFieldData(const TSetFieldDataEvent& Value) { FOnSetFieldData = Value; }
    const TInsertRecordEvent& GetOnInsertRecord() const { return FOnInsertRecord; }
    void SetOnInsertRecord(const TInsertRecordEvent& Value) { FOnInsertRecord = Value; }
    const TDeleteRecordEvent& GetOnDeleteRecord() const { return FOnDeleteRecord; }
    void SetOnDeleteRecord(const TDeleteRecordEvent& Value) { FOnDeleteRecord = Value; }
    const TCompareRecordsEvent& GetOnCompareRecords() const { return FOnCompareRecords; }
    void SetOnCompareRecords(const TCompareRecordsEvent& Value) { FOnCompareRecords = Value; }

private:
    friend class TLumoIndexList;
    friend class TLumoSortKeys;
    friend class TLumoBlobStream;
    // A nested provider-bound dataset reads its instance through the parent's DoOnGetFieldData.
    friend class TLumoCustomDataSet;

    // Runs a record operation of the source (Call fires a DoOn... method). While one runs, the calls
    // that would free or replace what it uses (the buffers, the fields, the row being posted, the
    // sort index) are refused by CheckNoRecordOperation.
    template <class F>
    decltype(auto) RecordOperation(F&& Call) {
        ++FRecordOperations;
        platform::TFinally done([this]() noexcept { --FRecordOperations; });
        return Call();
    }
    void CheckNoRecordOperation();

    // The value slot of a field in a record buffer: inline, as every field read asks it.
    platform::Variant& FieldSlot(platform::TRecordBuffer Buffer, platform::TField* Field) {
        platform::Integer index =
            FSlotList != nullptr ? FSlotList->CachedIndexOf(Field) : GetFieldList()->IndexOfObject(Field);
        if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(FSlotCount)) SlotMissing(Field);
        return reinterpret_cast<platform::Variant*>(Buffer + sizeof(TLumoRecordHeader))[index];
    }
    [[noreturn]] void SlotMissing(platform::TField* Field);
    platform::Integer SlotCount() const { return FSlotCount; }
    void ClearSlots(platform::TRecordBuffer Buffer);
    void FillSlots(platform::TRecordBuffer Buffer, const platform::Variant& Value);
    // The buffer becomes row Number of the view, with no value fetched yet: what every fetch does.
    void StampRecord(platform::TRecordBuffer Buffer, platform::Integer Number);
    // Inline for a dataset without parent and master, as every fetch asks.
    bool IsParentOrMasterWithoutRow() {
        return (FParentDataSet != nullptr || FMasterDataLink->GetActive()) && LinkedRowMissing();
    }
    bool LinkedRowMissing();
    // False for null; else writes the held value into the field buffer when there is one.
    bool ReadField(platform::TField* Field, void* Buffer, platform::TValueBuffer* Bytes, bool NativeFormat);
    // Fetches the value of Field for the row in Buffer into Value, which arrives Null. False when the
    // buffer no longer holds that row: a handler may move the cursor, and so fill the buffer with
    // another row or free it, and the value then belongs in no buffer. Inline, as every first read
    // of a field comes here.
    bool FetchField(platform::TRecordBuffer Buffer, platform::TField* Field, platform::Variant& Value) {
        std::uint32_t fills = FBufferFills;
        RecordOperation([&] { DoOnGetFieldData(GetIndex(Buffer), Field, Value); });
        return FBufferFills == fills;
    }
    void WriteField(platform::TField* Field, const void* Buffer, const platform::TValueBuffer* Bytes,
                    bool NativeFormat);
    bool WriteModifiedFields(platform::Integer RecIndex);
    platform::TField* AddField(const platform::String& FieldName, platform::TFieldType DataType,
                               platform::Integer Size, platform::TFieldKind Kind);
    bool IsAutomaticField(platform::TField* Field) const;
    // Finds the fields of FieldNames without raising; a missing name leaves Keys unresolved.
    void ResolveKeyFields(const platform::String& FieldNames, TLumoKeyFields& Keys);
    // The tested row's values of resolved key fields, shaped as GetFieldValue gives them.
    static platform::Variant KeyFieldValues(const TLumoKeyFields& Keys);
    // Locate by one key field without the filter loop, where nothing but the key needs the rows.
    bool ScansKeyValues();
    bool ScanKeyValues();
    // Packet text and files.
    platform::String HeaderLine(platform::TList* Fields);
    void RowLine(platform::TList* Fields, platform::String& Line);
    void AddRowLines(platform::TDataSet* DataSet, platform::TList* Fields);
    // Rest: the caller's buffer for what is left of the line, shared by the lines of one load.
    void LoadLine(platform::TList* Columns, platform::Integer Index, const platform::String& Line,
                  platform::String& Rest);
    // ClearDataSet; given Before, the deleted rows' values are kept there for a load that fails.
    class TRowsBefore;
    void ClearRows(TRowsBefore* Before);
    bool IsDesigning() const;
    // The packet text stays in memory: no file (or the dataset is being designed), and rows can be
    // stored.
    bool KeepsPacketText();
    // FileName's copy in the archive when there is one, else the file itself.
    bool BoundFileExists(const platform::String& FileName);
    // The archive entry name of a file name; refuses one without a file part.
    platform::String EntryNameOf(const platform::String& FileName);
    void WritePacketFile(const platform::String& FileName);

    bool FReadOnly = false;
    bool FReversed = false;
    bool FStoreDefs = false;
    bool FCursorOpen = false;
    platform::Integer FRecordSize = 0;
    platform::Integer FSlotCount = 0;  // the value slots that follow the header of a record buffer
    // The field list as the engine's own, whose lookups FieldSlot answers inline; null when a
    // descendant makes another list class.
    TLumoFieldList* FSlotList = nullptr;
    platform::Integer FRecordCount = 0;
    platform::Integer FRecordNumber = 0;
    platform::Integer FFieldListSum = 0;
    // The data fields written since the edit or insert began, in the order of their first write.
    std::vector<platform::TField*> FModifiedFields;
    platform::TList* FIndexFields = nullptr;
    mutable platform::String FIndexFieldNames;  // reading IndexFieldNames rebuilds it
    bool FIndexFieldState = false;
    platform::Integer FIndexDescFields = 0;
    TLumoIndexList* FIndexList = nullptr;
    bool FInitCreateFields = false;
    platform::String FInternalCalcFieldNames;
    platform::TRecordBuffer FFilterBuffer = nullptr;
    TLumoCustomData* FParentDataSet = nullptr;
    platform::TMasterDataLink* FMasterDataLink = nullptr;
    TCountRecordsEvent FOnCountRecords;
    TCreateNestedEvent FOnCreateNested;
    TGetFieldDataEvent FOnGetFieldData;
    TSetFieldDataEvent FOnSetFieldData;
    TInsertRecordEvent FOnInsertRecord;
    TDeleteRecordEvent FOnDeleteRecord;
    TCompareRecordsEvent FOnCompareRecords;
    platform::TLocateOptions FLocateOptions;
    bool FLocateFilter = false;
    platform::String FLocateFields;
    TLumoKeyFields FLocateKeyFields;  // FLocateFields during the search
    platform::Variant FLocateValues;
    bool FDetailFilter = false;
    platform::String FDetailFields;
    TLumoKeyFields FDetailKeyFields;  // DetailFields as the filter last took the master's values
    platform::Variant FDetailValues;
    platform::Integer FDefaultWidth = 0;
    TLumoDataAssign* FDataAssign = nullptr;
    TLumoDataFormat* FDataFormat = nullptr;
    TLumoDataPacket* FDataPacket = nullptr;
    TLumoDataStorage FDataStorage = dsStrings;
    platform::String FFileName;
    platform::String FZipFileName;
    platform::Integer FZipRetention = 0;
    bool FOpeningFile = false;
    bool FAllowSaving = false;
    bool FFieldChange = false;
    bool FDataChanged = false;
    platform::Integer FRecordOperations = 0;
    // Counts the fillings and frees of record buffers, so that a fetch can tell whether its buffer
    // changed rows while the source answered.
    std::uint32_t FBufferFills = 0;
    // A fetched value that no buffer kept (FetchField), held until the next such fetch.
    platform::Variant FUnkeptValue;
};

// The published dataset: an application answers its record events in handlers.
class TLumoData : public TLumoCustomData {
    LUMO_CLASS(TLumoData, TLumoCustomData)
public:
    using TLumoCustomData::GetOnCompareRecords;
    using TLumoCustomData::GetOnCountRecords;
    using TLumoCustomData::GetOnCreateNested;
    using TLumoCustomData::GetOnDeleteRecord;
    using TLumoCustomData::GetOnGetFieldData;
    using TLumoCustomData::GetOnInsertRecord;
    using TLumoCustomData::GetOnSetFieldData;
    using TLumoCustomData::SetOnCompareRecords;
    using TLumoCustomData::SetOnCountRecords;
    using TLumoCustomData::SetOnCreateNested;
    using TLumoCustomData::SetOnDeleteRecord;
    using TLumoCustomData::SetOnGetFieldData;
    using TLumoCustomData::SetOnInsertRecord;
    using TLumoCustomData::SetOnSetFieldData;
};

// ---- Published properties ----------------------------------------------------------------------

// TDeleteRecordEvent is TInsertRecordEvent's C++ type; its properties name their own record.
LUMO_NAMED_EVENT(TDeleteRecordEvent)

// The published properties and events of the engine and the framework, each with its accessors,
// default and stored rule, for every dataset class that publishes them: a class names the ones it
// shows, in the order its form files list them.
//
//     TLumoPublished<TLumoData>().Active().AutoCalcFields().DataAssign();
template <class C>
class TLumoPublished {
// A property read by GetName and written by SetName, with the modifiers of TPublished that follow.
#define LUMO_DATA_PROPERTY(Name, ...)                                  \
    TLumoPublished& Name() {                                           \
        FTable.Property(#Name, &C::Get##Name, &C::Set##Name) __VA_ARGS__; \
        return *this;                                                  \
    }
// A dataset event of the framework, a field of the dataset.
#define LUMO_DATA_EVENT_FIELD(Name)                \
    TLumoPublished& Name() {                       \
        FTable.Property(#Name, &C::Name, &C::Name); \
        return *this;                              \
    }

public:
    LUMO_DATA_PROPERTY(Active, .Default(false))
    LUMO_DATA_PROPERTY(AutoCalcFields, .Default(true))
    LUMO_DATA_PROPERTY(DataAssign, .Stored(&C::IsDataAssignStored))
    LUMO_DATA_PROPERTY(DataFormat)
    LUMO_DATA_PROPERTY(DataPacket, .Stored(&C::IsDataPacketStored))
    LUMO_DATA_PROPERTY(DataStorage, .Default(dsStrings))
    LUMO_DATA_PROPERTY(DataSetField)
    LUMO_DATA_PROPERTY(DetailFields, .Stored(&C::IsDetailFieldsStored))
    LUMO_DATA_PROPERTY(DefaultWidth, .Default(30))
    LUMO_DATA_PROPERTY(FieldDefs, .Stored(&C::GetStoreDefs))
    LUMO_DATA_PROPERTY(FieldOptions)
    LUMO_DATA_PROPERTY(FileName)
    LUMO_DATA_PROPERTY(Filtered, .Default(false))
    LUMO_DATA_PROPERTY(IndexFieldNames)
    LUMO_DATA_PROPERTY(InternalCalcFieldNames, .Stored(&C::IsInternalCalcFieldNamesStored))
    LUMO_DATA_PROPERTY(MasterFields)
    TLumoPublished& MasterSource() {
        FTable.Property("MasterSource", &C::GetDataSource, &C::SetDataSource);
        return *this;
    }
    LUMO_DATA_PROPERTY(ObjectView, .Default(true))
    LUMO_DATA_PROPERTY(ReadOnly, .Default(false))
    LUMO_DATA_PROPERTY(Reversed, .Default(false))
    LUMO_DATA_PROPERTY(Sorted, .Default(false))
    LUMO_DATA_PROPERTY(StoreDefs, .Default(false))
    LUMO_DATA_PROPERTY(ZipFileName)
    LUMO_DATA_PROPERTY(ZipRetention, .Default(-1))

    LUMO_DATA_EVENT_FIELD(AfterCancel)
    LUMO_DATA_EVENT_FIELD(AfterClose)
    LUMO_DATA_EVENT_FIELD(AfterDelete)
    LUMO_DATA_EVENT_FIELD(AfterEdit)
    LUMO_DATA_EVENT_FIELD(AfterInsert)
    LUMO_DATA_EVENT_FIELD(AfterOpen)
    LUMO_DATA_EVENT_FIELD(AfterPost)
    LUMO_DATA_EVENT_FIELD(AfterRefresh)
    LUMO_DATA_EVENT_FIELD(AfterScroll)
    LUMO_DATA_EVENT_FIELD(BeforeCancel)
    LUMO_DATA_EVENT_FIELD(BeforeClose)
    LUMO_DATA_EVENT_FIELD(BeforeDelete)
    LUMO_DATA_EVENT_FIELD(BeforeEdit)
    LUMO_DATA_EVENT_FIELD(BeforeInsert)
    LUMO_DATA_EVENT_FIELD(BeforeOpen)
    LUMO_DATA_EVENT_FIELD(BeforePost)
    LUMO_DATA_EVENT_FIELD(BeforeRefresh)
    LUMO_DATA_EVENT_FIELD(BeforeScroll)
    LUMO_DATA_EVENT_FIELD(OnCalcFields)
    LUMO_DATA_EVENT_FIELD(OnDeleteError)
    LUMO_DATA_EVENT_FIELD(OnEditError)
    LUMO_DATA_EVENT_FIELD(OnFilterRecord)
    LUMO_DATA_EVENT_FIELD(OnNewRecord)
    LUMO_DATA_EVENT_FIELD(OnPostError)

    // The record events, for the classes that make their accessors public.
    LUMO_DATA_PROPERTY(OnCompareRecords)
    LUMO_DATA_PROPERTY(OnCountRecords)
    LUMO_DATA_PROPERTY(OnCreateNested)
    TLumoPublished& OnDeleteRecord() {
        FTable.Property("OnDeleteRecord", TypeInfoTDeleteRecordEvent(), &C::GetOnDeleteRecord, &C::SetOnDeleteRecord);
        return *this;
    }
    LUMO_DATA_PROPERTY(OnGetFieldData)
    LUMO_DATA_PROPERTY(OnInsertRecord)
    LUMO_DATA_PROPERTY(OnSetFieldData)

#undef LUMO_DATA_PROPERTY
#undef LUMO_DATA_EVENT_FIELD

private:
    platform::TPublished<C> FTable;
};

// The unit's initialization: publishes the properties of TLumoData and registers it for streaming.
void InitializeLumoDataUnit();

}  // namespace lumo

// Type records of the record events. Reflection finds them in the namespace of the events'
// parameter types, which are all the platform's.
#define LUMO_DATA_EVENT(Name)                                                                        \
    namespace platform {                                                                             \
    [[maybe_unused]] inline PTypeInfo LumoTypeInfo(TTypeTag<lumo::Name>) {                           \
        static const TTypeInfo info = MakeMethodTypeInfo(#Name, typeid(TEventSignature<lumo::Name>::Function)); \
        return &info;                                                                                \
    }                                                                                                \
    }
LUMO_DATA_EVENT(TCountRecordsEvent)
LUMO_DATA_EVENT(TGetFieldDataEvent)
LUMO_DATA_EVENT(TSetFieldDataEvent)
LUMO_DATA_EVENT(TInsertRecordEvent)
LUMO_DATA_EVENT(TCompareRecordsEvent)
LUMO_DATA_EVENT(TCreateNestedEvent)
#undef LUMO_DATA_EVENT
