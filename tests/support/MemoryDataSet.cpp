/*
 * Keeps rows as byte blocks in a vector and serves them to the dataset framework through record
 * buffers. Opening lays out one slot per data field. Fetching moves a cursor, copies a row into a
 * buffer behind its header, calculates fields and applies the filter or the locate keys. Field
 * reads and writes go to whichever buffer the dataset state selects, and posting copies the data
 * area back into the vector. The cursor is a zero-based row index, with -1 before the first row
 * and the row count after the last.
 */
#include "support/MemoryDataSet.h"

#include <algorithm>
#include <cstring>

#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"

namespace platform::test {

namespace {

// Sits at the front of each record buffer and is not part of a stored row. RecNo is the zero-based
// index into FRows and doubles as the bookmark value.
struct THeader {
    Integer RecNo;
    TBookmarkFlag Flag;
};
constexpr std::size_t HeaderSize = sizeof(THeader);

THeader& HeaderOf(TRecordBuffer Buffer) { return *reinterpret_cast<THeader*>(Buffer); }

// Copies the bytes because bookmark data need not be aligned for an Integer.
Integer BookmarkNumber(const void* Data) {
    Integer number;
    std::memcpy(&number, Data, sizeof number);
    return number;
}

// A text key matches without case or by its beginning as the options ask; other keys exactly.
bool KeyMatches(const Variant& Value, const Variant& Key, TLocateOptions Options) {
    if (!VarIsStr(Value) || !VarIsStr(Key) || Options.Empty()) return VarSameValue(Value, Key);
    String value = VarToStr(Value);
    String key = VarToStr(Key);
    // With both options set, key "sm" finds "Smith": the value is cut to "Sm" and then compared
    // without case.
    if (Options.Contains(loPartialKey)) value = value.substr(0, key.size());
    return Options.Contains(loCaseInsensitive) ? SameText(value, key) : value == key;
}

}  // namespace

// ---- Opening and closing -----------------------------------------------------------------------

void TMemoryDataSet::InternalOpen() {
    // Set first so that IsCursorOpen() already answers true while the fields are created and
    // bound; a failure puts it back.
    FCursorOpen = true;
    try {
        GetFieldDefs()->Update();
        if (GetFieldDefs()->GetCount() == 0 && GetFieldCount() == 0) DatabaseError(SNoFieldsDefined, this);
        CreateFields();
        BindFields(true);
    } catch (...) {
        FCursorOpen = false;
        throw;
    }
    // Each slot takes one presence byte plus the value. Two fields of 4 and 20 bytes get offsets 0
    // and 5, and the data area is 5 + 21 = 26 bytes long.
    FSlots.assign(GetFieldDefs()->GetCount(), TSlot{0, 0});
    FDataSize = 0;
    for (TField* field : *GetFields()) {
        if (field->GetFieldNo() <= 0) continue;
        auto size = static_cast<std::size_t>(field->GetDataSize());
        FSlots[field->GetFieldNo() - 1] = TSlot{FDataSize, size};
        FDataSize += 1 + size;
    }
    // Rows outlive InternalClose(), so a reopened dataset fits them to the current layout.
    // GetRecord() copies FDataSize bytes from each row and relies on this length.
    for (TBytes& row : FRows) row.resize(FDataSize);
    // The calculated area is not counted: AllocRecordBuffer() adds it, and it begins at offset
    // FRecordSize.
    FRecordSize = static_cast<Integer>(HeaderSize + FDataSize);
    SetBookmarkSize(sizeof(Integer));
    FCursor = -1;
}

void TMemoryDataSet::InternalClose() {
    BindFields(false);
    DestroyFields();
    FCursorOpen = false;
}

void TMemoryDataSet::InternalHandleException() {
    if (ApplicationHandleException != nullptr) ApplicationHandleException(this);
}

// ---- Record buffers ----------------------------------------------------------------------------

TRecordBuffer TMemoryDataSet::AllocRecordBuffer() {
    return new Byte[static_cast<std::size_t>(FRecordSize + GetCalcFieldsSize())]();
}

void TMemoryDataSet::FreeRecordBuffer(TRecordBuffer& Buffer) {
    delete[] Buffer;
    Buffer = nullptr;
}

void TMemoryDataSet::InternalInitRecord(TRecordBuffer Buffer) {
    // Zeroed presence bytes make every data and calculated field null. The header in front is left
    // alone, because InternalPost() reads the insert position from it.
    std::memset(Buffer + HeaderSize, 0, FDataSize + static_cast<std::size_t>(GetCalcFieldsSize()));
}

void TMemoryDataSet::ClearCalcFields(TRecordBuffer Buffer) {
    std::memset(Buffer + FRecordSize, 0, static_cast<std::size_t>(GetCalcFieldsSize()));
}

// The buffer that field values come from in the current state.
TRecordBuffer TMemoryDataSet::CurrentBuffer() {
    switch (GetState()) {
        case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
        case dsEdit:
        case dsInsert: return ActiveBuffer();
        case dsCalcFields:
        case dsInternalCalc: return GetCalcBuffer();
        // Valid only while Accepts() runs, which sets the buffer just before it enters this state.
        case dsFilter: return FFilterBuffer;
        default: return nullptr;
    }
}

// A data field's slot in the data area, a calculated field's in the calculated area; each slot is
// a presence byte followed by the value.
Byte* TMemoryDataSet::SlotOf(TRecordBuffer Buffer, TField* Field) {
    // Field numbers start at 1 and slots at 0. Fields without a positive number live in the
    // calculated area instead.
    if (Field->GetFieldNo() > 0) return Buffer + HeaderSize + FSlots.at(Field->GetFieldNo() - 1).Offset;
    return Buffer + FRecordSize + Field->GetOffset();
}

// Copies at most Size bytes of the value.
bool TMemoryDataSet::ReadSlot(TField* Field, void* Buffer, std::size_t Size) {
    TRecordBuffer record = CurrentBuffer();
    if (record == nullptr) return false;
    Byte* slot = SlotOf(record, Field);
    if (slot[0] == 0) return false;
    // A null Buffer asks only whether the field has a value.
    if (Buffer != nullptr)
        std::memcpy(Buffer, slot + 1, std::min(Size, static_cast<std::size_t>(Field->GetDataSize())));
    return true;
}

bool TMemoryDataSet::GetFieldData(TField* Field, TValueBuffer& Buffer) {
    return ReadSlot(Field, Buffer.empty() ? nullptr : Buffer.data(), Buffer.size());
}

bool TMemoryDataSet::GetFieldData(TField* Field, TValueBuffer& Buffer, bool NativeFormat) {
    return NativeFormat ? GetFieldData(Field, Buffer) : inherited::GetFieldData(Field, Buffer, false);
}

bool TMemoryDataSet::GetFieldData(TField* Field, void* Buffer) {
    return ReadSlot(Field, Buffer, static_cast<std::size_t>(Field->GetDataSize()));
}

void TMemoryDataSet::SetFieldData(TField* Field, const void* Buffer) {
    TRecordBuffer record = CurrentBuffer();
    if (!dsWriteModes.Contains(GetState()) || record == nullptr) DatabaseError(SNotEditing, this);
    if (Field->GetFieldNo() > 0 && Field->GetReadOnly() && GetState() != dsFilter)
        DatabaseErrorFmt(SFieldReadOnly, {Field->GetDisplayName()});
    // Runs before the slot is touched, so a rejected value leaves the old one in place.
    Field->Validate(Buffer);
    Byte* slot = SlotOf(record, Field);
    auto size = static_cast<std::size_t>(Field->GetDataSize());
    // A null Buffer stores null: the presence byte becomes 0 and the value bytes are cleared.
    slot[0] = Buffer != nullptr;
    if (Buffer != nullptr)
        std::memcpy(slot + 1, Buffer, size);
    else
        std::memset(slot + 1, 0, size);
    TDataSetStates quiet{dsCalcFields, dsFilter, dsNewValue, dsInternalCalc};
    if (!quiet.Contains(GetState())) DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
}

// ---- Fetching ----------------------------------------------------------------------------------

TGetResult TMemoryDataSet::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
    auto count = static_cast<Integer>(FRows.size());
    try {
        for (;;) {
            if (GetMode == gmCurrent) {
                if (FCursor < 0 || FCursor >= count) return grError;
            } else {
                // Stepping past an end parks the cursor just outside it. With 3 rows, gmNext from
                // index 2 parks at 3 and returns grEOF, and a following gmPrior lands on 2 again.
                FCursor += GetMode == gmNext ? 1 : -1;
                if (FCursor < 0) {
                    FCursor = -1;
                    return grBOF;
                }
                if (FCursor >= count) {
                    FCursor = count;
                    return grEOF;
                }
            }
            HeaderOf(Buffer) = THeader{FCursor, bfCurrent};
            std::memcpy(Buffer + HeaderSize, FRows[FCursor].data(), FDataSize);
            // Calculated before Accepts(), so that filters and locate keys can use calculated
            // fields.
            GetCalcFields(Buffer);
            if (Accepts(Buffer)) return grOK;
            // gmCurrent does not move the cursor, so looping on would test the same rejected row
            // forever.
            if (GetMode == gmCurrent) return grError;
        }
    } catch (...) {
        if (DoCheck) throw;
        return grError;
    }
}

bool TMemoryDataSet::Accepts(TRecordBuffer Buffer) {
    bool filtering = GetFiltered() && OnFilterRecord.Assigned();
    if (!filtering && !FLocating) return true;
    FFilterBuffer = Buffer;
    // In this state CurrentBuffer() returns the candidate row instead of the active record. The
    // guard below restores the state even if the filter handler throws.
    TDataSetState saved = SetTempState(dsFilter);
    bool accept = true;
    TFinally restore([&] { RestoreState(saved); });
    if (FLocating) accept = MatchesLocateKeys();
    // The handler is asked only about rows whose keys matched, so a locate finds only rows that
    // also pass the filter.
    if (accept && filtering) OnFilterRecord(this, accept);
    return accept;
}

void TMemoryDataSet::InternalSetToRecord(TRecordBuffer Buffer) { FCursor = HeaderOf(Buffer).RecNo; }

Integer TMemoryDataSet::GetRecNo() {
    CheckActive();
    TRecordBuffer buffer = GetState() == dsCalcFields ? GetCalcBuffer() : ActiveBuffer();
    // An empty dataset, or a record not flagged as current, has no number and gives -1. Other
    // numbers count from 1.
    if (IsEmpty() || GetBookmarkFlag(buffer) != bfCurrent) return -1;
    return HeaderOf(buffer).RecNo + 1;
}

void TMemoryDataSet::SetRecNo(Integer Value) {
    if (Value == GetRecNo()) return;
    CheckBrowseMode();
    DoBeforeScroll();
    FCursor = Value - 1;
    Resync({rmCenter});
    DoAfterScroll();
}

// Counts all stored rows, including those the filter hides.
Integer TMemoryDataSet::GetRecordCount() { return static_cast<Integer>(FRows.size()); }

// ---- Editing -----------------------------------------------------------------------------------

// A new record goes before the record it was inserted at, first into an empty dataset, last when
// appended.
void TMemoryDataSet::InternalPost() {
    inherited::InternalPost();
    TRecordBuffer buffer = ActiveBuffer();
    TBytes row(buffer + HeaderSize, buffer + HeaderSize + FDataSize);
    const THeader& header = HeaderOf(buffer);
    if (GetState() != dsInsert) {
        FRows.at(header.RecNo) = row;
        return;
    }
    auto count = static_cast<Integer>(FRows.size());
    // With 3 rows, inserting at index 1 puts the new row at 1 and moves the old one to 2; an
    // appended record, flagged bfEOF, goes to 3.
    Integer at = header.Flag == bfEOF ? count : header.Flag == bfBOF ? 0 : std::clamp(header.RecNo, 0, count);
    FRows.insert(FRows.begin() + at, row);
    FCursor = at;
}

void TMemoryDataSet::InternalDelete() {
    Integer at = HeaderOf(ActiveBuffer()).RecNo;
    FRows.erase(FRows.begin() + at);
    // The next row has moved into this index. After deleting the last of 3 rows the cursor is 2,
    // equal to the new count, so it stands past the end.
    FCursor = at;
}

// ---- Bookmarks ---------------------------------------------------------------------------------

void TMemoryDataSet::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) { GetBookmarkData(Buffer, Data.data()); }

void TMemoryDataSet::GetBookmarkData(TRecordBuffer Buffer, void* Data) {
    std::memcpy(Data, &HeaderOf(Buffer).RecNo, sizeof(Integer));
}

void TMemoryDataSet::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) {
    if (Data.size() == sizeof(Integer)) SetBookmarkData(Buffer, static_cast<const void*>(Data.data()));
}

void TMemoryDataSet::SetBookmarkData(TRecordBuffer Buffer, const void* Data) {
    HeaderOf(Buffer).RecNo = BookmarkNumber(Data);
}

TBookmarkFlag TMemoryDataSet::GetBookmarkFlag(TRecordBuffer Buffer) { return HeaderOf(Buffer).Flag; }

void TMemoryDataSet::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) { HeaderOf(Buffer).Flag = Value; }

void TMemoryDataSet::InternalGotoBookmark(const TBookmark& Bookmark) { InternalGotoBookmark(Bookmark.data()); }

void TMemoryDataSet::InternalGotoBookmark(const void* Bookmark) { FCursor = BookmarkNumber(Bookmark); }

bool TMemoryDataSet::BookmarkValid(const TBookmark& Bookmark) {
    // A bookmark is a plain row index, so after an insert or delete ahead of it, it names a
    // different row.
    if (Bookmark.size() != sizeof(Integer)) return false;
    Integer number = BookmarkNumber(Bookmark.data());
    return number >= 0 && number < static_cast<Integer>(FRows.size());
}

Integer TMemoryDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) {
    // Without two full bookmarks only emptiness counts: two empty ones are equal, and an empty one
    // ranks after a filled one.
    if (Bookmark1.size() != sizeof(Integer) || Bookmark2.size() != sizeof(Integer))
        return static_cast<Integer>(Bookmark1.empty()) - static_cast<Integer>(Bookmark2.empty());
    Integer a = BookmarkNumber(Bookmark1.data());
    Integer b = BookmarkNumber(Bookmark2.data());
    return a < b ? -1 : a > b ? 1 : 0;
}

// ---- Searching ---------------------------------------------------------------------------------

bool TMemoryDataSet::MatchesLocateKeys() {
    Variant values = GetFieldValue(FLocateFields);
    if (VarIsArray(values) != VarIsArray(FLocateValues)) return false;
    if (!VarIsArray(values)) return KeyMatches(values, FLocateValues, FLocateOptions);
    Integer high = VarArrayHighBound(values, 1);
    if (high != VarArrayHighBound(FLocateValues, 1)) return false;
    for (Integer i = 0; i <= high; ++i) {
        TLocateOptions options = FLocateOptions;
        // Only the last key may match partially; with two keys, the first must match in full.
        if (i < high) options.Exclude(loPartialKey);
        if (!KeyMatches(VarArrayGet(values, i), VarArrayGet(FLocateValues, i), options)) return false;
    }
    return true;
}

// Scans the rows in order into the spare buffer; the cursor stays on the row found.
bool TMemoryDataSet::LocateRecord(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    CheckBrowseMode();
    UpdateCursorPos();
    // The scan moves the cursor away from the active record, so the framework must not go on
    // assuming that the two agree.
    CursorPosChanged();
    FLocateFields = KeyFields;
    FLocateValues = KeyValues;
    FLocateOptions = Options;
    FLocating = true;
    // Starting before the first row makes gmNext test row 0 first. GetRecord() skips rows that do
    // not match, so a single call scans the whole vector.
    FCursor = -1;
    TFinally restore([&] { FLocating = false; });
    return GetRecord(TempBuffer(), gmNext, true) == grOK;
}

bool TMemoryDataSet::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    // Fires even when nothing is found, whereas the buffers are refilled and the after-scroll
    // event fires only on success.
    DoBeforeScroll();
    bool found = LocateRecord(KeyFields, KeyValues, Options);
    if (found) {
        Resync({rmExact, rmCenter});
        DoAfterScroll();
    }
    return found;
}

Variant TMemoryDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    if (!LocateRecord(KeyFields, KeyValues, {})) return Null();
    // The found row is in the spare buffer. This state makes field reads use the calculation
    // buffer, so the result comes from that row while the active record stays as it is.
    TDataSetState saved = SetTempState(dsCalcFields);
    TFinally restore([&] { RestoreState(saved); });
    CalculateFields(TempBuffer());
    return GetFieldValue(ResultFields);
}

}  // namespace platform::test
