// Every sample dataset through the conformance suite: the list, array and table dataset of each
// business class, over items whose values the test reaches through their published properties, and
// the pick text over lines "id,name".
#include "../list/ConformanceSuite.h"

#include "lumo/runtime/samples/LumoDemo.h"
#include "lumo/runtime/samples/LumoDemoCountry.h"
#include "lumo/runtime/samples/LumoDemoCustomer.h"
#include "lumo/runtime/samples/LumoDemoItems.h"
#include "lumo/runtime/samples/LumoDemoOrders.h"
#include "lumo/runtime/samples/LumoDemoParts.h"
#include "lumo/runtime/samples/LumoDemoTreeItem.h"
#include "lumo/runtime/samples/LumoDemoVendors.h"
#include "lumo/runtime/samples/LumoPick.h"

using namespace platform;

namespace lumo::test {

namespace {

// The properties of business class T that stand for the suite's id and name.
template <class T>
struct TShape;

// Each use specialises TShape for one business class. The primary template is only declared, so a
// backend over a class with no SAMPLE_SHAPE line fails to compile instead of running with wrong
// names.
#define SAMPLE_SHAPE(Name, Id, Text)                          \
    template <>                                               \
    struct TShape<T##Name> {                                  \
        static constexpr const char* IdField = Id;            \
        static constexpr const char* NameField = Text;        \
    };
// The strings are property names looked up at run time, so the compiler does not notice a misspelt
// one. Both values of a seed row go through them, the first to the id property and the second to
// the name property.
SAMPLE_SHAPE(Child, "EmpNo", "FirstName")
SAMPLE_SHAPE(Employee, "EmpNo", "LastName")
SAMPLE_SHAPE(Country, "Area", "Name")
SAMPLE_SHAPE(Customer, "CustNo", "Company")
SAMPLE_SHAPE(Items, "ItemNo", "Qty")
SAMPLE_SHAPE(Orders, "EmpNo", "ShipToContact")
SAMPLE_SHAPE(Parts, "PartNo", "Description")
SAMPLE_SHAPE(Vendors, "VendorNo", "VendorName")
SAMPLE_SHAPE(TreeItem, "ID", "ItemName")
#undef SAMPLE_SHAPE

template <class T>
T* MakeItem(const TRowValue& Values) {
    // The item stays owned while its properties are set, so an exception from a setter frees it.
    // After release() the caller must hand it to a container or free it.
    TOwned<T> item(New<T>());
    SetPropValue(item.get(), TShape<T>::IdField, Variant(Values.first));
    SetPropValue(item.get(), TShape<T>::NameField, Variant(Values.second));
    return item.release();
}

template <class T>
TRowValue ValuesOf(TObject* Item) {
    // AsInteger and AsString bring the values back to the types of a seed row, whatever types the
    // properties themselves have.
    return {GetPropValue(Item, TShape<T>::IdField).AsInteger(), GetPropValue(Item, TShape<T>::NameField).AsString()};
}

template <class T>
TRowValues RowsOf(TObjectList* List) {
    TRowValues rows;
    // Reads the stored objects directly rather than through the dataset, so the rows show what
    // reached the list, in list order.
    for (Integer i = 0; i < List->GetCount(); ++i) rows.push_back(ValuesOf<T>(List->GetItems(i)));
    return rows;
}

// The list dataset over a business list of the application, which owns its items.
template <class T>
class TListBackend : public TShape<T> {
public:
    TListBackend() {
        // The list is filled before it is attached, so the dataset first sees it with all seed
        // rows in place.
        for (const TRowValue& values : SeedRows) FList->Add(MakeItem<T>(values));
        FDataSet->SetDataInstance(FList.get());
    }
    TLumoCustomData* DataSet() const { return FDataSet.get(); }
    TRowValues Rows() const { return RowsOf<T>(FList.get()); }

private:
    // Declared before the dataset because members are destroyed in reverse order: the dataset,
    // which was given a plain pointer to this list, goes first.
    TOwned<typename TSampleSet<T>::List> FList = MakeOwned<typename TSampleSet<T>::List>();
    TOwned<typename TSampleSet<T>::ListDataSet> FDataSet = MakeOwned<typename TSampleSet<T>::ListDataSet>(nullptr);
};

// The array dataset over a typed array of the application, whose provider owns the items.
template <class T>
class TArrayBackend : public TShape<T> {
public:
    TArrayBackend() {
        for (const TRowValue& values : SeedRows) FArray.Add(MakeItem<T>(values));
        FDataSet->GetDataProvider()->SetOwnsObjects(true);
        // The dataset receives the address of the array's own storage, not a copy of the pointer
        // list, so Rows() can read FArray to see what the dataset did to it.
        FDataSet->SetDataInstance(&FArray.Items());
    }
    ~TArrayBackend() {
        // The dataset goes before the items, so it is never alive while the array holds freed
        // pointers. The loop then frees the items still in the array.
        FDataSet.reset();
        for (TObject* item : FArray.Items()) item->Free();
    }
    TLumoCustomData* DataSet() const { return FDataSet.get(); }
    TRowValues Rows() const {
        TRowValues rows;
        for (Integer i = 0; i < FArray.Length(); ++i) rows.push_back(ValuesOf<T>(FArray[i]));
        return rows;
    }

private:
    TObjectArrayOf<T> FArray;
    TOwned<typename TSampleSet<T>::ArrayDataSet> FDataSet = MakeOwned<typename TSampleSet<T>::ArrayDataSet>(nullptr);
};

// The table dataset over its own list.
template <class T>
class TTableBackend : public TShape<T> {
public:
    TTableBackend() {
        // No separate list is kept here: seeding and Rows() both go through GetDataInstance(), the
        // list that belongs to the dataset.
        for (const TRowValue& values : SeedRows) FDataSet->GetDataInstance()->Add(MakeItem<T>(values));
    }
    TLumoCustomData* DataSet() const { return FDataSet.get(); }
    TRowValues Rows() const { return RowsOf<T>(FDataSet->GetDataInstance()); }

private:
    TOwned<typename TSampleSet<T>::TableDataSet> FDataSet = MakeOwned<typename TSampleSet<T>::TableDataSet>(nullptr);
};

// The id is the item of a line, the name its text.
class TPickTextBackend {
public:
    // No TShape is needed, since lines of text have no business class. These two constants give
    // the field names that the other backends inherit from TShape.
    static constexpr const char* IdField = "Item";
    static constexpr const char* NameField = "Text";

    TPickTextBackend() {
        // A seed row with id 1 and name "Ann" becomes the line "1,Ann", which Rows() takes apart
        // again.
        for (const auto& [id, name] : SeedRows) FLines->Add(std::to_string(id) + "," + name);
        FDataSet->SetListInstance(FLines.get());
    }
    TLumoCustomData* DataSet() const { return FDataSet.get(); }
    TRowValues Rows() const {
        TRowValues rows;
        for (Integer i = 0; i < FLines->GetCount(); ++i) {
            const String line = FLines->GetStrings(i);
            // Only the first comma separates, so a name may contain more of them: "3,a,b" gives id
            // 3 and name "a,b".
            std::size_t comma = line.find(',');
            rows.push_back({Variant(line.substr(0, comma)).AsInteger(), line.substr(comma + 1)});
        }
        return rows;
    }

private:
    // Must stay declared ahead of FDataSet, which holds a plain pointer to these lines and so has
    // to be destroyed first.
    TOwned<TStringList> FLines = MakeOwned<TStringList>();
    TOwned<TLumoPickText> FDataSet = MakeOwned<TLumoPickText>(nullptr);
};

// One class name expands to its list, array and table backend, so a new business class needs a
// SAMPLE_SHAPE line and one entry below.
#define SAMPLE_BACKENDS(Name) TListBackend<T##Name>, TArrayBackend<T##Name>, TTableBackend<T##Name>
using Backends = ::testing::Types<SAMPLE_BACKENDS(Child), SAMPLE_BACKENDS(Employee), SAMPLE_BACKENDS(Country),
                                  SAMPLE_BACKENDS(Customer), SAMPLE_BACKENDS(Items), SAMPLE_BACKENDS(Orders),
                                  SAMPLE_BACKENDS(Parts), SAMPLE_BACKENDS(Vendors), SAMPLE_BACKENDS(TreeItem),
                                  TPickTextBackend>;
#undef SAMPLE_BACKENDS

}  // namespace

// Runs every test registered in the suite once for each type in Backends. A new backend has to
// offer the same face as the others: a default constructor that seeds it, IdField, NameField,
// DataSet() and Rows().
INSTANTIATE_TYPED_TEST_SUITE_P(Samples, ConformanceTest, Backends);

}  // namespace lumo::test
