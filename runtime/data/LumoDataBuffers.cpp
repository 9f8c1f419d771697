// Record buffers, the cursor in view order, the filter loop of every fetch, bookmarks, the field
// list's fingerprint and the sorted field list.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "lumo/runtime/data/LumoData.h"

using namespace platform;

namespace lumo {

namespace {

constexpr std::size_t HeaderSize = sizeof(TLumoRecordHeader);
static_assert(HeaderSize % alignof(Variant) == 0, "value slots follow the header aligned");

TLumoRecordHeader& HeaderOf(TRecordBuffer Buffer) { return *reinterpret_cast<TLumoRecordHeader*>(Buffer); }

Variant* SlotsOf(TRecordBuffer Buffer) { return reinterpret_cast<Variant*>(Buffer + HeaderSize); }

Integer BookmarkNumber(const void* Data) {
    Integer number;
    std::memcpy(&number, Data, sizeof number);
    return number;
}

bool IsBookmark(const TBookmark& Bookmark) { return Bookmark.size() == sizeof(Integer); }

Int64 IdentityOf(const TObject* Object) { return static_cast<Int64>(reinterpret_cast<std::intptr_t>(Object)); }

// Each field's address, shifted right by its position modulo 16, summed with wrap-around; object
// fields add the sum of their own child fields.
std::uint32_t FieldsFingerprint(TFields* Fields) {
    std::uint32_t sum = 0;
    Integer position = 0;
    for (TField* field : *Fields) {
        auto identity = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(field));
        sum += static_cast<std::uint32_t>(identity >> (position % 16));
        if (field->GetDataType() == ftADT || field->GetDataType() == ftArray)
            sum += FieldsFingerprint(static_cast<TObjectField*>(field)->GetFields());
        ++position;
    }
    return sum;
}

}  // namespace

// ---- Buffers -------------------------------------------------------------------------------------

TRecordBuffer TLumoCustomData::AllocRecordBuffer() {
    auto* buffer = new Byte[HeaderSize + static_cast<std::size_t>(SlotCount()) * sizeof(Variant)]();
    Variant* slots = SlotsOf(buffer);
    for (Integer i = 0; i < SlotCount(); ++i) new (slots + i) Variant();
    return buffer;
}

void TLumoCustomData::FreeRecordBuffer(TRecordBuffer& Buffer) {
    if (Buffer == nullptr) return;
    ++FBufferFills;
    Variant* slots = SlotsOf(Buffer);
    for (Integer i = 0; i < SlotCount(); ++i) slots[i].~Variant();
    delete[] Buffer;
    Buffer = nullptr;
}

// Only slots that a read filled hold anything to release; an empty slot is skipped.
void TLumoCustomData::ClearSlots(TRecordBuffer Buffer) {
    ++FBufferFills;
    Variant* slots = SlotsOf(Buffer);
    for (Variant* slot = slots, *end = slots + SlotCount(); slot != end; ++slot)
        if (slot->VType() != varEmpty) slot->Clear();
}

void TLumoCustomData::FillSlots(TRecordBuffer Buffer, const Variant& Value) {
    ++FBufferFills;
    Variant* slots = SlotsOf(Buffer);
    for (Integer i = 0; i < SlotCount(); ++i) slots[i] = Value;
}

// A new record starts with every field null; nothing is fetched for it.
void TLumoCustomData::InternalInitRecord(TRecordBuffer Buffer) { FillSlots(Buffer, Null()); }

// Internal calculated values stay: they belong to the source.
void TLumoCustomData::ClearCalcFields(TRecordBuffer Buffer) {
    if (GetCalcFieldsSize() <= 0) return;
    TFieldList* fields = GetFieldList();
    for (Integer i = 0; i < fields->GetCount(); ++i) {
        TField* field = fields->GetField(i);
        if (field->GetCalculated()) FieldSlot(Buffer, field) = Null();
    }
}

void TLumoCustomData::SlotMissing(TField* Field) {
    DatabaseErrorFmt(SFieldNotFound, {Field->GetDisplayName()}, this);
}

bool TLumoCustomData::GetStateRecordBuffer(TRecordBuffer& RecBuf) {
    switch (GetState()) {
        case dsBrowse:
        case dsBlockRead: RecBuf = IsEmpty() ? nullptr : ActiveBuffer(); break;
        case dsEdit:
        case dsInsert:
        case dsNewValue: RecBuf = ActiveBuffer(); break;
        case dsCalcFields:
        case dsInternalCalc: RecBuf = GetCalcBuffer(); break;
        case dsFilter: RecBuf = FFilterBuffer; break;
        default: RecBuf = nullptr; break;
    }
    return RecBuf != nullptr;
}

// ---- Fetching ------------------------------------------------------------------------------------

// Without a filter a fetch goes straight to the row; the filter loop is kept out of that path.
TGetResult TLumoCustomData::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
    if (!HasUserFilter() && !FLocateFilter && !FDetailFilter) return InternalGetRecord(Buffer, GetMode, DoCheck);
    return FilteredGetRecord(Buffer, GetMode, DoCheck);
}

// Every filter step reads the buffer under test, which GetRecordBuffer answers in dsFilter. An
// error of any step goes to the application and ends the fetch.
TGetResult TLumoCustomData::FilteredGetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
    FFilterBuffer = Buffer;
    TDataSetState saved = SetTempState(dsFilter);
    TGetResult result = grError;
    try {
        bool accept = true;
        do {
            result = InternalGetRecord(Buffer, GetMode, DoCheck);
            if (result != grOK) break;
            accept = true;
            if (FDetailFilter) DetailFilter(accept);
            if (accept && FLocateFilter) LocateFilter(accept);
            if (accept && HasUserFilter()) OnFilterRecord(this, accept);
            if (!accept && GetMode == gmCurrent) result = grError;
        } while (!accept && result == grOK);
    } catch (...) {
        DoHandleException(this);
        result = grError;
    }
    RestoreState(saved);
    return result;
}

// A fetch only stamps the buffer and forgets its values; fields fetch them on first read.
TGetResult TLumoCustomData::InternalGetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
    if (IsParentOrMasterWithoutRow()) return grEOF;
    try {
        Int64 number = GetRecordNumber();  // a bookmark may hold any number: no step overflows
        if (GetMode == gmNext) ++number;
        if (GetMode == gmPrior) --number;
        if (number < 0) return grBOF;
        if (number >= GetRecordCount()) return grEOF;
        StampRecord(Buffer, static_cast<Integer>(number));
        return grOK;
    } catch (...) {
        if (DoCheck) throw;
        return grError;
    }
}

void TLumoCustomData::StampRecord(TRecordBuffer Buffer, Integer Number) {
    SetRecordNumber(Number);
    HeaderOf(Buffer) = TLumoRecordHeader{Number, bfCurrent};
    ClearSlots(Buffer);
    GetCalcFields(Buffer);
}

void TLumoCustomData::InternalSetToRecord(TRecordBuffer Buffer) { SetRecordNumber(HeaderOf(Buffer).RecordNumber); }

// The 1-based view position; rows that filters hide count.
Integer TLumoCustomData::GetRecNo() {
    CheckActive();
    if (GetRecordCount() == 0) return -1;
    bool calculating = GetState() == dsCalcFields;
    if (!calculating && IsEmpty()) return -1;
    TRecordBuffer buffer = calculating ? GetCalcBuffer() : ActiveBuffer();
    if (buffer == nullptr || GetBookmarkFlag(buffer) != bfCurrent) return -1;
    return HeaderOf(buffer).RecordNumber + 1;
}

void TLumoCustomData::SetRecNo(Integer Value) {
    if (Value == GetRecNo()) return;
    DoBeforeScroll();
    // Past either end the fetch stops at the first or last row; clamped, no number overflows.
    SetRecordNumber(static_cast<Integer>(std::clamp<Int64>(Value, 0, Int64{GetRecordCount()} + 1) - 1));
    Resync({rmCenter});
    DoAfterScroll();
}

// ---- Storage index -------------------------------------------------------------------------------

// A new record of a sorted dataset is always stored after the last source row; the index list
// places it. An unsorted one goes before the record it was inserted at.
Integer TLumoCustomData::GetIndex(TRecordBuffer Buffer) {
    const TLumoRecordHeader& header = HeaderOf(Buffer);
    Integer index = header.RecordNumber;
    if (header.BookmarkFlag == bfBOF) index = 0;
    if (header.BookmarkFlag == bfEOF) index = GetRecordCount();
    if (!GetSorted()) return index;
    if (header.BookmarkFlag != bfCurrent) return GetRecordCount();
    if (index >= 0 && index < GetRecordCount()) return FIndexList->GetItem(index);
    return index;
}

Integer TLumoCustomData::GetRecordIndex() {
    TRecordBuffer buffer = GetState() == dsCalcFields ? GetCalcBuffer() : ActiveBuffer();
    return buffer != nullptr ? GetIndex(buffer) : -1;
}

// ---- Bookmarks: the record number --------------------------------------------------------------

void TLumoCustomData::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) {
    Data.resize(sizeof(Integer));
    GetBookmarkData(Buffer, static_cast<void*>(Data.data()));
}

void TLumoCustomData::GetBookmarkData(TRecordBuffer Buffer, void* Data) {
    std::memcpy(Data, &HeaderOf(Buffer).RecordNumber, sizeof(Integer));
}

void TLumoCustomData::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) {
    if (IsBookmark(Data)) SetBookmarkData(Buffer, static_cast<const void*>(Data.data()));
}

void TLumoCustomData::SetBookmarkData(TRecordBuffer Buffer, const void* Data) {
    HeaderOf(Buffer).RecordNumber = BookmarkNumber(Data);
}

TBookmarkFlag TLumoCustomData::GetBookmarkFlag(TRecordBuffer Buffer) { return HeaderOf(Buffer).BookmarkFlag; }

void TLumoCustomData::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) {
    HeaderOf(Buffer).BookmarkFlag = Value;
}

void TLumoCustomData::InternalGotoBookmark(const TBookmark& Bookmark) {
    if (IsBookmark(Bookmark)) InternalGotoBookmark(static_cast<const void*>(Bookmark.data()));
}

void TLumoCustomData::InternalGotoBookmark(const void* Bookmark) { SetRecordNumber(BookmarkNumber(Bookmark)); }

bool TLumoCustomData::BookmarkValid(const TBookmark& Bookmark) {
    if (!IsBookmark(Bookmark)) return false;
    Integer number = BookmarkNumber(Bookmark.data());
    return number >= 0 && number < GetRecordCount();
}

// An unassigned bookmark sorts after every assigned one.
Integer TLumoCustomData::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) {
    bool assigned1 = IsBookmark(Bookmark1);
    bool assigned2 = IsBookmark(Bookmark2);
    if (!assigned1 || !assigned2) return assigned1 == assigned2 ? 0 : assigned1 ? -1 : 1;
    Integer number1 = BookmarkNumber(Bookmark1.data());
    Integer number2 = BookmarkNumber(Bookmark2.data());
    return number1 < number2 ? -1 : number1 > number2 ? 1 : 0;
}

// ---- Changes of the field list -------------------------------------------------------------------

bool TLumoCustomData::FieldListChanged() {
    auto sum = static_cast<Integer>(FieldsFingerprint(GetFields()));
    bool changed = sum != FFieldListSum;
    FFieldListSum = sum;
    return changed;
}

// Only two notices concern the engine itself; the others, two of them on every scroll, go on to the
// framework at once.
void TLumoCustomData::DataEvent(TDataEvent Event, NativeInt Info) {
    if (Event == deParentScroll || Event == deLayoutChange)
        FollowDataEvent(Event, Info);
    else
        inherited::DataEvent(Event, Info);
}

// Fields that moved while open would read the cached values of others: every buffer is fetched
// anew once the field list is rebuilt.
void TLumoCustomData::FollowDataEvent(TDataEvent Event, NativeInt Info) {
    if (Event == deParentScroll) {
        if (GetActive()) RefreshDataSetField();
    } else if (GetActive() && FieldListChanged()) {
        CheckBrowseMode();
        UpdateCursorPos();
        GetFieldList()->SetUpdated(false);
        Resync({});
    }
    inherited::DataEvent(Event, Info);
}

// ---- TLumoFieldList ------------------------------------------------------------------------------

void TLumoFieldList::Destroy() {
    FList.clear();
    inherited::Destroy();
}

// A list marked not updated is rebuilt first, as every read of it is.
Integer TLumoFieldList::IndexOfObject(TObject* AObject) const {
    if (!GetUpdated()) const_cast<TLumoFieldList*>(this)->Update();
    return FindObject(AObject);
}

Integer TLumoFieldList::FindObject(TObject* AObject) const {
    Int64 identity = IdentityOf(AObject);
    Integer low = 0;
    Integer high = FCount - 1;
    while (low <= high) {
        Integer middle = (low + high) >> 1;
        Int64 value = FList[static_cast<std::size_t>(middle)].Value;
        if (value == identity) return FList[static_cast<std::size_t>(middle)].Index;
        if (value < identity)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

void TLumoFieldList::UpdateList() {
    inherited::UpdateList();
    FCount = TStringList::GetCount();  // the list is being rebuilt: no second rebuild
    FList.clear();
    FList.reserve(static_cast<std::size_t>(FCount));
    for (Integer i = 0; i < FCount; ++i) FList.push_back(TLumoFieldItem{IdentityOf(GetObjects(i)), i});
    if (FCount > 1) QuickSort(0, FCount - 1);
    FHashed.assign(std::bit_ceil(2 * static_cast<std::size_t>(FCount) + 1), THashedItem{});
    FHashMask = FHashed.size() - 1;
    for (Integer i = 0; i < FCount; ++i) {
        TObject* object = GetObjects(i);
        std::size_t place = HashOf(object) & FHashMask;
        while (FHashed[place].Object != nullptr) place = (place + 1) & FHashMask;
        FHashed[place] = {object, i};
    }
}

void TLumoFieldList::QuickSort(Integer L, Integer R) {
    auto item = [this](Integer index) -> TLumoFieldItem& { return FList[static_cast<std::size_t>(index)]; };
    while (L < R) {
        Integer i = L;
        Integer j = R;
        Int64 pivot = item((L + R) >> 1).Value;
        do {
            while (item(i).Value < pivot) ++i;
            while (item(j).Value > pivot) --j;
            if (i <= j) {
                std::swap(item(i), item(j));
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j) QuickSort(L, j);
        L = i;
    }
}

}  // namespace lumo
