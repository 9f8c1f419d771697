// The ring of record buffers and the cursor: fetching, scrolling, resynchronising, bookmarks.
#include <algorithm>

#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/DataSource.h"

namespace platform {

// ---- The ring ----------------------------------------------------------------------------------

// The ring holds Value buffers in view plus the spare one that fetches fill first.
void TDataSet::SetBufListSize(Integer Value) {
    std::size_t wanted = Value > 0 ? static_cast<std::size_t>(Value) + 1 : 0;
    while (FBuffers.size() > wanted) {
        TRecordBuffer buffer = FBuffers.back();
        FBuffers.pop_back();
        FreeRecordBuffer(buffer);
    }
    while (FBuffers.size() < wanted) {
        TRecordBuffer buffer = AllocRecordBuffer();
        FBuffers.push_back(buffer);
    }
}

// Moves one buffer to another place of the ring, the buffers between shifting by one; the ring is
// small, so swapping it along beats a general rotation, and a copy call for every scroll.
void TDataSet::MoveBuffer(Integer CurIndex, Integer NewIndex) {
    Integer step = CurIndex < NewIndex ? 1 : -1;
    for (Integer i = CurIndex; i != NewIndex; i += step) std::swap(FBuffers[i], FBuffers[i + step]);
}

void TDataSet::ClearBuffers() {
    FRecordCount = 0;
    FActiveRecord = 0;
    FCurrentRecord = -1;
    FBOF = true;
    FEOF = true;
}

void TDataSet::ActivateBuffers() {
    FRecordCount = 1;
    FActiveRecord = 0;
    FCurrentRecord = 0;
    FBOF = false;
    FEOF = false;
}

// The ring is as large as the largest window of the links that watch the dataset, at least 1.
void TDataSet::UpdateBufferCount() {
    if (!IsCursorOpen()) return;
    Integer count = 1;
    for (TDataSource* source : FDataSources)
        for (TDataLink* link : source->FDataLinks) count = std::max(count, link->FBufferCount);
    SetBufferCount(count);
}

void TDataSet::SetBufferCount(Integer Value) {
    if (FBufferCount == Value) return;
    auto shiftLinks = [this](Integer delta) {
        for (TDataSource* source : FDataSources)
            for (TDataLink* link : source->FDataLinks) link->FFirstRecord = std::max(0, link->FFirstRecord + delta);
    };
    if (FBufferCount > Value && FRecordCount > 0) {
        // Keep the records from the lowest first record of the links on, with the active one.
        Integer delta = FActiveRecord;
        for (TDataSource* source : FDataSources)
            for (TDataLink* link : source->FDataLinks) delta = std::min(delta, link->FFirstRecord);
        delta = std::max(delta, FActiveRecord - Value + 1);
        std::rotate(FBuffers.begin(), FBuffers.begin() + delta, FBuffers.end());
        FActiveRecord -= delta;
        if (FCurrentRecord != -1) FCurrentRecord -= delta;
        FRecordCount = std::min(FRecordCount - delta, Value);
        shiftLinks(-delta);
    }
    SetBufListSize(Value);
    FBufferCount = Value;
    GetNextRecords();
    shiftLinks(GetPriorRecords());
}

void TDataSet::SetCurrentRecord(Integer Index) {
    if (FCurrentRecord == Index) return;
    TRecordBuffer buffer = FBuffers[Index];
    switch (GetBookmarkFlag(buffer)) {
        case bfCurrent:
        case bfInserted: InternalSetToRecord(buffer); break;
        case bfBOF: InternalFirst(); break;
        case bfEOF: InternalLast(); break;
    }
    FCurrentRecord = Index;
}

void TDataSet::UpdateCursorPos() {
    if (FRecordCount > 0) SetCurrentRecord(FActiveRecord);
}

void TDataSet::CursorPosChanged() { FCurrentRecord = -1; }

// Fetches the record after the last one of the ring; a full ring drops its first record.
bool TDataSet::GetNextRecord() {
    TGetMode mode = gmNext;
    if (FRecordCount > 0) {
        if (FCurrentRecord != FRecordCount - 1) SetCurrentRecord(FRecordCount - 1);
        // A new record that was already stored takes its place again instead of being skipped.
        if (FState == dsInsert && FCurrentRecord == FActiveRecord && GetBookmarkFlag(ActiveBuffer()) == bfCurrent)
            mode = gmCurrent;
    }
    if (GetRecord(FBuffers[FRecordCount], mode, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    if (FRecordCount == 0)
        ActivateBuffers();
    else if (FRecordCount < FBufferCount)
        ++FRecordCount;
    else
        MoveBuffer(0, FRecordCount);
    FCurrentRecord = FRecordCount - 1;
    return true;
}

// Fetches the record before the first one of the ring; the active record stays the same record
// while the ring grows, a full ring drops its last record.
bool TDataSet::GetPriorRecord() {
    if (FRecordCount > 0) SetCurrentRecord(0);
    if (GetRecord(FBuffers[FRecordCount], gmPrior, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    if (FRecordCount == 0) {
        ActivateBuffers();
    } else {
        MoveBuffer(FRecordCount, 0);
        if (FRecordCount < FBufferCount) {
            ++FRecordCount;
            ++FActiveRecord;
        }
    }
    FCurrentRecord = 0;
    return true;
}

Integer TDataSet::GetNextRecords() {
    Integer result = 0;
    while (FRecordCount < FBufferCount && GetNextRecord()) ++result;
    return result;
}

Integer TDataSet::GetPriorRecords() {
    Integer result = 0;
    while (FRecordCount < FBufferCount && GetPriorRecord()) ++result;
    return result;
}

// Refills the ring around the record the cursor stands on. Without rmExact a vanished record
// gives way to its neighbour; with rmCenter the record lands in the middle of the ring.
void TDataSet::Resync(TResyncMode Mode) {
    if (FBuffers.empty()) return;
    TRecordBuffer spare = FBuffers[FRecordCount];
    if (Mode.Contains(rmExact)) {
        CursorPosChanged();
        if (GetRecord(spare, gmCurrent, true) != grOK) DatabaseError(SRecordNotFound, this);
    } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK &&
               GetRecord(spare, gmPrior, false) != grOK) {
        ClearBuffers();
        DataEvent(deDataSetChange, 0);
        return;
    }
    Integer before = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    TFinally restore([&] { DataEvent(deDataSetChange, 0); });
    while (before > 0 && GetPriorRecord()) --before;
    GetNextRecords();
    GetPriorRecords();
}

// ---- Navigation --------------------------------------------------------------------------------

void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    auto finish = [this] {
        FBOF = true;
        DataEvent(deDataSetChange, 0);
        DoAfterScroll();
    };
    TFinally restore([&] { finish(); });
    InternalFirst();
    GetNextRecord();
    GetNextRecords();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    auto finish = [this] {
        FEOF = true;
        DataEvent(deDataSetChange, 0);
        DoAfterScroll();
    };
    TFinally restore([&] { finish(); });
    InternalLast();
    GetPriorRecord();
    GetPriorRecords();
}

void TDataSet::Next() { MoveBy(1); }

void TDataSet::Prior() { MoveBy(-1); }

// Moves the active record by Distance records, fetching where the ring ends; answers how far it
// moved. The links learn how many buffers the ring shifted.
Integer TDataSet::MoveBy(Integer Distance) {
    CheckBrowseMode();
    Integer moved = 0;
    DoBeforeScroll();
    if (!((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF))) return 0;
    FBOF = false;
    FEOF = false;
    Integer shifted = 0;
    auto move = [&] {
        for (; Distance > 0; --Distance, ++moved) {
            if (FActiveRecord < FRecordCount - 1) {
                ++FActiveRecord;
                continue;
            }
            bool full = FRecordCount >= FBufferCount;
            if (!GetNextRecord()) {
                FEOF = true;
                break;
            }
            if (full) --shifted;
            FActiveRecord = FRecordCount - 1;
        }
        for (; Distance < 0; ++Distance, --moved) {
            if (FActiveRecord > 0) {
                --FActiveRecord;
                continue;
            }
            bool full = FRecordCount >= FBufferCount;
            if (!GetPriorRecord()) {
                FBOF = true;
                break;
            }
            if (full) ++shifted;
            FActiveRecord = 0;
        }
    };
    TryFinally(move, [&] {
        DataEvent(deDataSetScroll, shifted);
        DoAfterScroll();
    });
    return moved;
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    DoBeforeRefresh();
    UpdateCursorPos();
    InternalRefresh();
    Resync({});
    DoAfterRefresh();
}

bool TDataSet::FindFirst() {
    FFound = FindRecord(true, true);
    return FFound;
}

bool TDataSet::FindLast() {
    FFound = FindRecord(true, false);
    return FFound;
}

bool TDataSet::FindNext() {
    FFound = FindRecord(false, true);
    return FFound;
}

bool TDataSet::FindPrior() {
    FFound = FindRecord(false, false);
    return FFound;
}

// ---- Bookmarks ---------------------------------------------------------------------------------

bool TDataSet::BookmarkAvailable() {
    return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && !IsEmpty() &&
           GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() {
    TBookmark bookmark;
    if (BookmarkAvailable()) {
        bookmark.resize(FBookmarkSize);
        GetBookmarkData(ActiveBuffer(), bookmark);
    }
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
    if (Bookmark.empty()) return;
    // A bookmark of another size cannot be one of this dataset's.
    if (Bookmark.size() != static_cast<std::size_t>(FBookmarkSize)) DatabaseError(SRecordNotFound, this);
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(Bookmark);
    Resync({rmExact, rmCenter});
    DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark&) { return false; }

Integer TDataSet::CompareBookmarks(const TBookmark&, const TBookmark&) { return 0; }

}  // namespace platform
