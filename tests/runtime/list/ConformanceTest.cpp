// The engine's own dataset and every provider that serves rows of many items, run through the
// conformance suite. A new provider joins with one backend and one line in Backends.
#include "ConformanceSuite.h"

#include "ListFixture.h"

using namespace platform;

namespace lumo::test {

namespace {

// Feeds the typed conformance suite with eight sources of rows. Each backend fills its source from
// SeedRows in its constructor and connects a dataset that it leaves closed, since the tests open
// it themselves. The tests edit through DataSet(), while Rows() reads the source without going
// through the dataset, so a change that stayed in the dataset's buffers shows as a difference.
// Backends with row objects rely on the published properties Id and Name; those over text lines
// name their columns on the provider.
class TRow : public TPersistent {
    LUMO_CLASS(TRow, TPersistent)
public:
    Integer Id = 0;
    String Name;
};

// The object beside a line whose text is the row's name.
class TRowId : public TPersistent {
    LUMO_CLASS(TRowId, TPersistent)
public:
    Integer Id = 0;
};

class TRowItem : public TCollectionItem {
    LUMO_CLASS(TRowItem, TCollectionItem)
public:
    Integer Id = 0;
    String Name;
};

void PublishRowClasses() {
    // A test fixture, and with it a backend, is created anew for each test, so the flag keeps the
    // properties from being published again on later calls.
    static bool published = false;
    if (published) return;
    published = true;
    Published<TRow>().Property("Id", &TRow::Id, &TRow::Id).Property("Name", &TRow::Name, &TRow::Name).Attribute<FieldSizeAttribute>(10);
    Published<TRowId>().Property("Id", &TRowId::Id, &TRowId::Id);
    Published<TRowItem>()
        .Property("Id", &TRowItem::Id, &TRowItem::Id)
        .Property("Name", &TRowItem::Name, &TRowItem::Name)
        .Attribute<FieldSizeAttribute>(10);
}

// TRow and TRowItem share no base that declares Id and Name, hence the template. Returning the row
// lets the call stand inside an Add.
template <class R>
R* MakeRow(R* row, const std::pair<Integer, String>& Values) {
    row->Id = Values.first;
    row->Name = Values.second;
    return row;
}

template <class R>
std::pair<Integer, String> ValuesOf(TObject* Row) {
    // The cast is unchecked: R must be the class the row was created with, and Row must not be
    // null.
    auto* row = static_cast<R*>(Row);
    return {row->Id, row->Name};
}

// Rows that the application's handlers keep in a vector.
class TDataBackend {
public:
    TDataBackend() : FRows(SeedRows) {
        FData->GetFieldDefs()->Add("Id", ftInteger);
        FData->GetFieldDefs()->Add("Name", ftString, 10);
        // The handlers are bound to this backend's address, so it must stay where it was built;
        // the fixture holds it as a plain member.
        FData->SetOnCountRecords(TCountRecordsEvent::Bind<&TDataBackend::Count>(this));
        FData->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TDataBackend::Get>(this));
        FData->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TDataBackend::Set>(this));
        FData->SetOnInsertRecord(TInsertRecordEvent::Bind<&TDataBackend::Insert>(this));
        FData->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TDataBackend::Remove>(this));
    }
    TLumoCustomData* DataSet() const { return FData.get(); }
    TRowValues Rows() const { return FRows; }

private:
    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(FRows.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
        const auto& row = FRows.at(static_cast<std::size_t>(Index));
        // Both arms are wrapped in Variant because an Integer and a String have no common type for
        // the conditional. A field not called Id is served the name.
        Data = Field->GetFieldName() == "Id" ? Variant(row.first) : Variant(row.second);
    }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
        auto& row = FRows.at(static_cast<std::size_t>(Index));
        if (Field->GetFieldName() == "Id")
            row.first = Data.AsInteger();
        else
            row.second = Data.AsString();
    }
    // The new row starts as 0 and an empty name; its values come later through Set. Index may
    // equal the row count: with three rows, index 3 adds at the end.
    void Insert(TDataSet*, Integer Index) { FRows.insert(FRows.begin() + Index, {0, ""}); }
    void Remove(TDataSet*, Integer Index) { FRows.erase(FRows.begin() + Index); }

    // Declared before FData, so it is destroyed after it and the handlers have their rows for as
    // long as the dataset exists.
    TRowValues FRows;
    TOwned<TLumoData> FData = MakeOwned<TLumoData>(nullptr);
};

// A TLumoDataSet over a provider of type P.
template <class P>
class TProviderBackend {
public:
    TLumoCustomData* DataSet() const { return FDataSet.get(); }

protected:
    // Derived constructors call this once their source is filled. A null ItemClass is for sources
    // whose items need no class named here.
    void Bind(TClass ItemClass, const TDataInstance& Instance) {
        PublishRowClasses();
        FProvider->SetItemClass(ItemClass);
        FDataSet->SetDataProvider(FProvider.get());
        FDataSet->SetDataInstance(Instance);
    }
    // Declared before the dataset that refers to it, so the dataset is destroyed first.
    TOwned<P> FProvider = MakeOwned<P>(nullptr);
    TOwned<TLumoDataSet> FDataSet = MakeOwned<TLumoDataSet>(nullptr);
};

class TListBackend : public TProviderBackend<TLumoListProvider> {
public:
    TListBackend() {
        for (const auto& values : SeedRows) FList->Add(MakeRow(New<TRow>(), values));
        Bind(TRow::ClassInfo(), FList.get());
    }
    TRowValues Rows() const {
        TRowValues rows;
        for (Integer i = 0; i < FList->GetCount(); ++i) rows.push_back(ValuesOf<TRow>(FList->GetItems(i)));
        return rows;
    }

private:
    TOwned<TObjectList> FList = MakeOwned<TObjectList>();
};

class TArrayBackend : public TProviderBackend<TLumoArrayProvider> {
public:
    TArrayBackend() {
        for (const auto& values : SeedRows) FArray.push_back(MakeRow(New<TRow>(), values));
        // The array holds plain pointers and frees nothing itself, so the provider is told to own
        // the row objects.
        FProvider->SetOwnsObjects(true);
        // The address is passed, so edits made through the dataset act on FArray itself, which
        // Rows() reads.
        Bind(TRow::ClassInfo(), &FArray);
    }
    ~TArrayBackend() {
        // The dataset goes while the array and its rows still exist; the rows left in the array
        // are freed after it.
        FDataSet.reset();
        for (TObject* row : FArray) row->Free();
    }
    TRowValues Rows() const {
        TRowValues rows;
        for (TObject* row : FArray) rows.push_back(ValuesOf<TRow>(row));
        return rows;
    }

private:
    TObjectArray FArray;
};

class TCollectionBackend : public TProviderBackend<TLumoCollectionProvider> {
public:
    TCollectionBackend() {
        PublishRowClasses();
        // Add creates the item itself, and the cast holds because FItems was constructed with
        // TRowItem's class.
        for (const auto& values : SeedRows) MakeRow(static_cast<TRowItem*>(FItems->Add()), values);
        Bind(nullptr, FItems.get());
    }
    TRowValues Rows() const {
        TRowValues rows;
        for (Integer i = 0; i < FItems->GetCount(); ++i) rows.push_back(ValuesOf<TRowItem>(FItems->GetItems(i)));
        return rows;
    }

private:
    TOwned<TCollection> FItems = MakeOwned<TCollection>(TRowItem::ClassInfo());
};

// Lines whose text is the name, each with an object holding the id.
class TStringListBackend : public TProviderBackend<TLumoStringListProvider> {
public:
    TStringListBackend() {
        // The list becomes the owner of the TRowId objects, which nothing else here frees.
        FLines->SetOwnsObjects(true);
        for (const auto& [id, name] : SeedRows) {
            auto* row = New<TRowId>();
            row->Id = id;
            FLines->AddObject(name, row);
        }
        // The line's text becomes the field Name, while Id comes from the published property of
        // the object beside it.
        FProvider->SetItemFieldName("Name");
        FProvider->SetItemFieldSize(10);
        Bind(TRowId::ClassInfo(), FLines.get());
    }
    TRowValues Rows() const {
        TRowValues rows;
        for (Integer i = 0; i < FLines->GetCount(); ++i)
            rows.push_back({static_cast<TRowId*>(FLines->GetObjects(i))->Id, FLines->GetStrings(i)});
        return rows;
    }

private:
    TOwned<TStringList> FLines = MakeOwned<TStringList>();
};

// Lines "id=name" of a values list of type P over a string list of type L.
template <class P, class L>
class TValuesBackend : public TProviderBackend<P> {
public:
    TValuesBackend() {
        // The seed row {2, "30"} becomes the line "2=30": the part before the sign is the Id, the
        // part after it the Name.
        for (const auto& [id, name] : SeedRows) FLines->Add(Text(std::to_string(id) + "=" + name));
        // The base class depends on P, so its members are found only through this->.
        this->FProvider->SetItemFieldName("Id");
        this->FProvider->SetValueFieldName("Name");
        this->FProvider->SetValueFieldSize(10);
        this->Bind(nullptr, FLines.get());
    }
    // Going through Variant brings narrow and wide text to the same Integer and String, so both
    // list types compare with the seed rows.
    TRowValues Rows() const {
        TRowValues rows;
        for (Integer i = 0; i < FLines->GetCount(); ++i)
            rows.push_back({Variant(FLines->GetNames(i)).AsInteger(), Variant(FLines->GetValueFromIndex(i)).AsString()});
        return rows;
    }

private:
    static typename L::TText Text(const String& Line) {
        if constexpr (std::is_same_v<typename L::TText, WideString>)
            return Variant(Line).AsWideString();
        else
            return Line;
    }
    TOwned<L> FLines = MakeOwned<L>();
};

using TValuesListBackend = TValuesBackend<TLumoValuesListProvider, TStringList>;
using TWideValuesListBackend = TValuesBackend<TLumoWideValuesListProvider, TWideStringList>;

// A table's own list of rows.
class TTableBackend {
public:
    TTableBackend() {
        // FTable is a member and so already constructed here; the row class is published before a
        // test opens the table.
        PublishRowClasses();
        for (const auto& values : SeedRows) FTable->GetDataInstance()->Add(MakeRow(New<TRow>(), values));
    }
    TLumoCustomData* DataSet() const { return FTable.get(); }
    TRowValues Rows() const {
        TRowValues rows;
        TObjectList* list = FTable->GetDataInstance();
        for (Integer i = 0; i < list->GetCount(); ++i) rows.push_back(ValuesOf<TRow>(list->GetItems(i)));
        return rows;
    }

private:
    TOwned<TLumoTable> FTable{CreateFor<TLumoTable>(nullptr, TRow::ClassInfo())};
};

using Backends = ::testing::Types<TDataBackend, TListBackend, TArrayBackend, TCollectionBackend, TStringListBackend,
                                  TValuesListBackend, TWideValuesListBackend, TTableBackend>;

}  // namespace

// Each of the suite's five tests runs once per backend, 40 in all. A backend's position in the
// list becomes part of the suite name, as in Providers/ConformanceTest/0, so reordering the list
// renames the tests.
INSTANTIATE_TYPED_TEST_SUITE_P(Providers, ConformanceTest, Backends);

}  // namespace lumo::test
