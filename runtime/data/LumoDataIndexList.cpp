// The sort index: a permutation of storage record indexes kept in the dataset's order.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "lumo/runtime/data/LumoData.h"

namespace lumo {

using namespace platform;

void TLumoIndexList::Create(TDataSet* DataSet) {
    inherited::Create();
    if (!Is<TLumoCustomData>(DataSet)) RaiseInvalidCast();
    FDataSet = static_cast<TLumoCustomData*>(DataSet);
}

void TLumoIndexList::Destroy() {
    SetCount(0);
    inherited::Destroy();
}

Integer TLumoIndexList::Compare(Integer Index1, Integer Index2) {
    if (Index1 == Index2) return 0;
    return FDataSet->CompareRecords(Index1, Index2);
}

Integer TLumoIndexList::NewCapacity(Integer Count) {
    if (Count <= 0) return 0;
    Int64 step = 4;
    for (auto k = static_cast<std::uint32_t>(Count - 1) >> 5; k != 0; k >>= 1) step *= 2;
    Int64 capacity = (Int64{Count - 1} / step + 1) * step;
    // Near the top of the range the rounding would pass what an Integer holds.
    return static_cast<Integer>(std::min<Int64>(capacity, INT32_MAX));
}

Integer TLumoIndexList::GetRecordCount() const {
    return FDataSet->GetRecordCount();
}

void TLumoIndexList::SetCapacity(Integer Count) {
    try {
        FList.resize(static_cast<std::size_t>(NewCapacity(Count)));
        if (FList.empty()) FList.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    } catch (const std::length_error&) {
        throw EOutOfMemory("Out of memory");
    }
}

void TLumoIndexList::SetCount(Integer Count) {
    Count = std::max(Count, 0);  // a source may count below zero; the list then holds nothing
    if (Count == 0 || Count > GetCapacity()) SetCapacity(Count);
    FCount = Count;
}

Integer TLumoIndexList::Find(Integer Index) {
    Integer lo = 0;
    Integer hi = FCount - 1;
    while (lo <= hi) {
        Integer mid = lo + (hi - lo) / 2;
        if (FList[mid] == Index) {
            // Never compare the row with itself: look at a neighbour instead.
            if (mid < hi)
                ++mid;
            else if (mid > lo)
                --mid;
            else
                break;
        }
        if (Compare(FList[mid], Index) > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo;
}

Integer TLumoIndexList::IndexOf(Integer Index) const {
    auto end = FList.begin() + FCount;
    return static_cast<Integer>(std::find(FList.begin(), end, Index) - FList.begin());
}

namespace {

Integer SortDepth(Integer L, Integer R) { return 4 * (std::bit_width(static_cast<std::uint32_t>(R - L + 1)) - 1); }

}  // namespace

// Partition exchange with the middle slot's row as pivot. The bounds on the scans only matter for a
// comparison that contradicts itself (a handler's), which could otherwise walk the scans off the list.
void TLumoIndexList::QuickSort(Integer L, Integer R) {
    if (L < R) SortSlots(L, R, SortDepth(L, R), [this](Integer Index1, Integer Index2) { return Compare(Index1, Index2); });
}

// The smaller part by recursion and the larger by the loop keep the stack O(log n) deep; a range
// still unsorted after Depth partitions (a key order that defeats the middle pivot) is finished by
// heap sort, so no order of keys costs more than O(n log n) comparisons. Above that depth the
// slots end exactly where the plain partition exchange puts them, equal keys included. The depth
// is 4 log2(n), not the usual 2 log2(n): random keys often partition deeper than 2 log2(n) with the
// middle pivot (about 2.5 to 3 log2(n)), and a range cut off there would reorder equal keys.
template <class TCompare>
void TLumoIndexList::SortSlots(Integer L, Integer R, Integer Depth, const TCompare& Compare) {
    while (L < R) {
        if (Depth-- == 0) {
            HeapSort(L, R, Compare);
            return;
        }
        Integer i = L;
        Integer j = R;
        const Integer pivot = FList[L + (R - L) / 2];
        do {
            while (i < R && Compare(FList[i], pivot) < 0) ++i;
            while (j > L && Compare(FList[j], pivot) > 0) --j;
            if (i <= j) {
                if (i != j) std::swap(FList[i], FList[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j) SortSlots(L, j, Depth, Compare);
            L = i;
        } else {
            if (i < R) SortSlots(i, R, Depth, Compare);
            R = j;
        }
    }
}

template <class TCompare>
void TLumoIndexList::HeapSort(Integer L, Integer R, const TCompare& Compare) {
    const Integer count = R - L + 1;
    auto slot = [this, L](Integer Node) -> Integer& { return FList[L + Node]; };
    auto siftDown = [&](Integer Node, Integer End) {
        for (Integer child = 2 * Node + 1; child < End; Node = child, child = 2 * Node + 1) {
            if (child + 1 < End && Compare(slot(child), slot(child + 1)) < 0) ++child;
            if (Compare(slot(Node), slot(child)) >= 0) return;
            std::swap(slot(Node), slot(child));
        }
    };
    for (Integer node = count / 2 - 1; node >= 0; --node) siftDown(node, count);
    for (Integer end = count - 1; end > 0; --end) {
        std::swap(slot(0), slot(end));
        siftDown(0, end);
    }
}

bool TLumoIndexList::ComparesByKeys() const {
    return typeid(*this) == typeid(TLumoIndexList) && FDataSet->UsesLibraryComparisons();
}

// A sort of the whole list by the library's own comparisons fetches each row's keys once
// (decorate, sort, undecorate) instead of two rows' values for every comparison; the slots end
// where the comparisons of CompareRecords would put them.
void TLumoIndexList::Update() {
    Integer count = GetRecordCount();
    if (count != FCount) {
        SetCount(count);
        for (Integer i = 0; i < FCount; ++i) FList[i] = i;
    }
    if (FCount <= 1) return;
    TLumoSortKeys keys;
    if (ComparesByKeys() && keys.Fetch(FDataSet))
        SortSlots(0, FCount - 1, SortDepth(0, FCount - 1),
                  [&keys](Integer Index1, Integer Index2) { return keys.Compare(Index1, Index2); });
    else
        QuickSort(0, FCount - 1);
}

void TLumoIndexList::Insert(Integer Index) {
    Integer slot = Find(Index);
    if (GetCapacity() == FCount) SetCapacity(GetCapacity() + 1);
    std::copy_backward(FList.begin() + slot, FList.begin() + FCount, FList.begin() + FCount + 1);
    FList[slot] = Index;
    ++FCount;
}

void TLumoIndexList::Modify(Integer Index) {
    Integer oldSlot = IndexOf(Index);
    if (oldSlot == FCount) return;  // not in the list: nothing to move
    Integer newSlot = Find(Index);
    auto at = [this](Integer slot) { return FList.begin() + slot; };
    if (newSlot > oldSlot) {
        std::copy(at(oldSlot + 1), at(newSlot), at(oldSlot));
        FList[newSlot - 1] = Index;
    } else if (newSlot < oldSlot) {
        std::copy_backward(at(newSlot), at(oldSlot), at(oldSlot + 1));
        FList[newSlot] = Index;
    }
}

void TLumoIndexList::Delete(Integer Index) {
    Integer kept = 0;
    for (Integer slot = 0; slot < FCount; ++slot) {
        Integer row = FList[slot];
        if (row == Index) continue;
        FList[kept++] = row > Index ? row - 1 : row;
    }
    std::fill(FList.begin() + kept, FList.begin() + FCount, 0);
    FCount = kept;
}

}  // namespace lumo
