// Collections: ordered sets of items of one class, which belong to their collection.
#pragma once

#include "lumo/platform/rtl/Persistent.h"

namespace platform {

class TCollection;
class TList;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An item of a collection. It is made by the collection (Add, Insert) and joins it in Create;
// freeing it takes it out of the collection.
class TCollectionItem : public TPersistent {
    LUMO_CLASS(TCollectionItem, TPersistent)
protected:
    using inherited::Create;  // reintroduced
public:
    // Joins Collection, when given, as its last item and takes the collection's next ID.
    virtual void Create(TCollection* Collection);
    void Destroy() override;

    TCollection* GetCollection() const { return FCollection; }
    // Leaves the present collection, if any, and joins Value, if any, as its last item.
    virtual void SetCollection(TCollection* Value);
    // Unique within the collection and never reused, unlike the index.
    Integer GetID() const { return FID; }
    // -1 outside a collection.
    Integer GetIndex() const;
    // Moves the item to Value; an index outside the collection raises EListError.
    virtual void SetIndex(Integer Value);
    // The name the designer shows; the class name unless a descendant says otherwise.
    virtual String GetDisplayName();
    // The base only reports the change.
    virtual void SetDisplayName(const String& Value);
    // The collection's name path followed by [Index].
    String GetNamePath() override;
    TPersistent* GetOwner() override;

protected:
    // Reports a change of this item, or with AllItems of the whole collection, unless the collection
    // is updating.
    void Changed(bool AllItems);

private:
    friend class TCollection;

    TCollection* FCollection = nullptr;
    Integer FID = 0;
};

// Items are freed with the collection. Bad indexes raise EListError "List index out of bounds (%d)".
class TCollection : public TPersistent {
    LUMO_CLASS(TCollection, TPersistent)
protected:
    using inherited::Create;  // reintroduced
public:
    // ItemClass is TCollectionItem or a descendant; it is the class of every item.
    virtual void Create(TClass ItemClass);
    void Destroy() override;

    TClass GetItemClass() const { return FItemClass; }
    Integer GetCount() const;
    TCollectionItem* GetItems(Integer Index) const;
    // Assigns Value to the item at Index.
    void SetItems(Integer Index, TCollectionItem* Value);

    // A new last item of ItemClass.
    TCollectionItem* Add();
    // A new item moved to Index.
    TCollectionItem* Insert(Integer Index);
    void Delete(Integer Index);
    void Clear();
    // Null when no item has that ID.
    TCollectionItem* FindItemID(Integer ID) const;
    // From another collection: clears, then adds one item per source item and assigns it.
    void Assign(TPersistent* Source) override;

    // Changes between the first BeginUpdate and the last EndUpdate are reported once, at the end.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    Integer GetUpdateCount() const { return FUpdateCount; }

    // The owner's name path and the published property that holds the collection, as
    // "Form1.Items"; the class name when there is no owner or no such property.
    String GetNamePath() override;
    // The owner's published object property that holds this collection; empty when none.
    String GetPropName();

protected:
    // Reports a change of the whole collection unless it is updating.
    void Changed();
    // After a change: of Item, or of the whole collection when Item is null.
    virtual void Update(TCollectionItem*) {}
    // An item joined (cnAdded), is leaving (cnExtracting) or is about to be freed (cnDeleting).
    virtual void Notify(TCollectionItem*, TCollectionNotification) {}
    // Called when an item joins; a descendant may name it.
    virtual void SetItemName(TCollectionItem*) {}

private:
    friend class TCollectionItem;

    // Raises EListError "Invalid property value" for an item that is not of ItemClass.
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TClass FItemClass = nullptr;
    TList* FItems = nullptr;
    Integer FUpdateCount = 0;
    Integer FNextID = 0;
    String FPropName;
};

// A collection that knows its owner, for name paths and the designer.
class TOwnedCollection : public TCollection {
    LUMO_CLASS(TOwnedCollection, TCollection)
protected:
    using inherited::Create;  // reintroduced
public:
    virtual void Create(TPersistent* AOwner, TClass ItemClass);

    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner = nullptr;
};

}  // namespace platform
