// Lists of pointers and of objects.
#pragma once

#include <string>
#include <vector>

#include "lumo/platform/rtl/System.h"

namespace platform {

// The list errors, shared by every list of the platform; E is the list's exception class.
template <class E>
[[noreturn]] void RaiseListIndexError(Integer Index) {
    throw E("List index out of bounds (" + std::to_string(Index) + ")");
}
template <class E>
[[noreturn]] void RaiseListCapacityError(Integer Capacity) {
    throw E("List capacity out of bounds (" + std::to_string(Capacity) + ")");
}

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// A list of untyped pointers. Every bad index raises EListError "List index out of bounds (%d)".
// Descendants hear of every non-null item that enters or leaves through Notify.
class TList : public TObject {
    LUMO_CLASS(TList, TObject)
public:
    void Destroy() override;

    Integer GetCount() const { return FCount; }
    Integer GetCapacity() const { return static_cast<Integer>(FList.size()); }
    // Below Count or above the platform's maximum raises EListError "List capacity out of bounds (%d)".
    void SetCapacity(Integer NewCapacity);
    void* GetItems(Integer Index) const;
    void SetItems(Integer Index, void* Item);

    Integer Add(void* Item);
    // Index may be Count, which appends.
    void Insert(Integer Index, void* Item);
    void Delete(Integer Index);
    // Deletes the first occurrence; returns its former index or -1.
    Integer Remove(void* Item);
    // Takes the first occurrence out without the deletion notice; returns Item, or null if absent.
    void* Extract(void* Item);
    Integer IndexOf(const void* Item) const;
    void Move(Integer CurIndex, Integer NewIndex);
    void Exchange(Integer Index1, Integer Index2);
    // Deletes every item and releases the storage.
    virtual void Clear();
    // Drops the null items.
    void Pack();

protected:
    virtual void Notify(void*, TListNotification) {}

private:
    void CheckIndex(Integer Index) const;
    void Grow();

    std::vector<void*> FList;  // its size is the capacity
    Integer FCount = 0;
};

// A list of objects. While OwnsObjects is set (the default), deleted items are freed: Delete,
// Remove, Clear, replacing an item and freeing the list; Extract hands an item back unfreed.
class TObjectList : public TList {
    LUMO_CLASS(TObjectList, TList)
public:
    using TList::Create;
    virtual void Create(bool AOwnsObjects);

    bool GetOwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    TObject* GetItems(Integer Index) const { return static_cast<TObject*>(TList::GetItems(Index)); }
    void SetItems(Integer Index, TObject* Item) { TList::SetItems(Index, Item); }
    Integer Add(TObject* Item) { return TList::Add(Item); }
    void Insert(Integer Index, TObject* Item) { TList::Insert(Index, Item); }
    Integer Remove(TObject* Item) { return TList::Remove(Item); }
    TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
    Integer IndexOf(const TObject* Item) const { return TList::IndexOf(Item); }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    bool FOwnsObjects = true;
};

}  // namespace platform
