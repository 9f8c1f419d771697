/*
 * Stores pointers in a vector whose size is the capacity, with FCount marking how many leading
 * slots are in use. Add goes through Insert, while Remove, Extract and Clear go through Delete, so
 * shifting and notices are handled in few places. Changes are made before Notify is called, so a
 * handler sees the list already updated.
 */
#include "lumo/platform/rtl/Lists.h"

#include <algorithm>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {
constexpr Integer MaxListSize = 0x7FFFFFFF / 16;  // the platform's bound
}

void TList::Destroy() {
    // Clear deletes item by item, so an owning list frees its objects here.
    Clear();
    inherited::Destroy();
}

void TList::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= FCount) RaiseListIndexError<EListError>(Index);
}

void TList::SetCapacity(Integer NewCapacity) {
    if (NewCapacity < FCount || NewCapacity > MaxListSize) RaiseListCapacityError<EListError>(NewCapacity);
    FList.resize(static_cast<std::size_t>(NewCapacity), nullptr);
    FList.shrink_to_fit();
}

// The platform's growth steps: 4, then 16, then a quarter of the capacity.
void TList::Grow() {
    // From empty the capacity runs 0, 4, 8, 12, 28, 44, 60, 76, 95: steps of 4 up to 8, of 16 up
    // to 64, then a quarter (76 / 4 = 19).
    Integer capacity = GetCapacity();
    Integer delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
    SetCapacity(std::min(capacity + delta, MaxListSize));
}

void* TList::GetItems(Integer Index) const {
    CheckIndex(Index);
    return FList[Index];
}

void TList::SetItems(Integer Index, void* Item) {
    CheckIndex(Index);
    void* old = FList[Index];
    // Storing the same pointer again must send no notices, or an owning list would free the object
    // it still holds.
    if (old == Item) return;
    FList[Index] = Item;
    if (old != nullptr) Notify(old, lnDeleted);
    if (Item != nullptr) Notify(Item, lnAdded);
}

Integer TList::Add(void* Item) {
    Integer index = FCount;
    Insert(index, Item);
    return index;
}

void TList::Insert(Integer Index, void* Item) {
    if (Index < 0 || Index > FCount) RaiseListIndexError<EListError>(Index);
    if (FCount == GetCapacity()) Grow();
    // Shifts from the back, since source and target overlap; Index == FCount moves nothing.
    std::move_backward(FList.begin() + Index, FList.begin() + FCount, FList.begin() + FCount + 1);
    FList[Index] = Item;
    ++FCount;
    if (Item != nullptr) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
    CheckIndex(Index);
    void* item = FList[Index];
    std::move(FList.begin() + Index + 1, FList.begin() + FCount, FList.begin() + Index);
    // Clears the vacated last slot, so no stale pointer stays past FCount.
    FList[--FCount] = nullptr;
    if (item != nullptr) Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item) {
    Integer index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

void* TList::Extract(void* Item) {
    Integer index = IndexOf(Item);
    if (index < 0) return nullptr;
    FList[index] = nullptr;  // so that Delete sends no deletion notice
    Delete(index);
    Notify(Item, lnExtracted);
    return Item;
}

Integer TList::IndexOf(const void* Item) const {
    auto end = FList.begin() + FCount;
    auto found = std::find(FList.begin(), end, Item);
    return found == end ? -1 : static_cast<Integer>(found - FList.begin());
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    auto first = FList.begin();
    // NewIndex is the item's final position. With A B C D, Move(0, 2) gives B C A D and Move(2, 0)
    // gives C A B D.
    if (CurIndex < NewIndex)
        std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
    else
        std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
}

void TList::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[Index1], FList[Index2]);
}

void TList::Clear() {
    while (FCount > 0) Delete(FCount - 1);
    // Accepted only because FCount is now 0; SetCapacity rejects a value below the count.
    SetCapacity(0);
}

void TList::Pack() {
    auto end = FList.begin() + FCount;
    // Keeps the order of the rest: A, null, B, null becomes A, B with a count of 2 and the same
    // capacity. No notices are sent, as nulls never get one.
    auto packedEnd = std::remove(FList.begin(), end, nullptr);
    std::fill(packedEnd, end, nullptr);
    FCount = static_cast<Integer>(packedEnd - FList.begin());
}

void TObjectList::Create(bool AOwnsObjects) {
    inherited::Create();
    FOwnsObjects = AOwnsObjects;
}

void TObjectList::Notify(void* Ptr, TListNotification Action) {
    inherited::Notify(Ptr, Action);
    if (FOwnsObjects && Action == lnDeleted) static_cast<TObject*>(Ptr)->Free();
}

}  // namespace platform
