// A TLumoDataSet over a list of application objects with the benchmark rows as published
// properties: opening it and scrolling through every row reading four property fields, against
// reading the same four properties through the platform's reflection and through plain member
// access (and, through bench/peers, a Qt table model over QObjects); and sorting the dataset by its
// string property, against std::sort of the objects with the same comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "BenchRows.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;
using namespace lumo;
using namespace bench;

namespace {

class TBenchItem : public TPersistent {
    LUMO_CLASS(TBenchItem, TPersistent)
public:
    Integer Id = 0;
    String Name;
    Double Amount = 0;
    TDateTime BirthDate = 0;
};

void PublishBenchItem() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TBenchItem>()
        .Property("Id", &TBenchItem::Id, &TBenchItem::Id)
        .Property("Name", &TBenchItem::Name, &TBenchItem::Name)
        .Property("Amount", &TBenchItem::Amount, &TBenchItem::Amount)
        .Property("BirthDate", TypeInfoTDateTime(), &TBenchItem::BirthDate, &TBenchItem::BirthDate);
}

// The benchmark rows as items, and a dataset over them.
struct TBenchItems {
    explicit TBenchItems(Integer Count) {
        PublishBenchItem();
        for (const TBenchRow& row : MakeBenchRows(Count)) {
            auto* item = New<TBenchItem>();
            item->Id = row.Id;
            item->Name = row.Name;
            item->Amount = row.Amount;
            item->BirthDate = row.BirthDate;
            Items->Add(item);
        }
        Provider->SetItemClass(TBenchItem::ClassInfo());
        DataSet->SetDataProvider(Provider.get());
        DataSet->SetDataInstance(Items.get());
    }
    TBenchItem* Item(Integer Index) const { return static_cast<TBenchItem*>(Items->GetItems(Index)); }

    TOwned<TObjectList> Items = MakeOwned<TObjectList>();
    TOwned<TLumoListProvider> Provider = MakeOwned<TLumoListProvider>(nullptr);
    TOwned<TLumoDataSet> DataSet = MakeOwned<TLumoDataSet>(nullptr);
};

Double Sum(Integer Id, const String& Name, Double Amount, TDateTime BirthDate) {
    return Id + static_cast<Double>(Name.size()) + Amount + BirthDate;
}

// ---- Scrolling and reading -----------------------------------------------------------------------

void LumoScrollRead(benchmark::State& state, Integer Count) {
    TLumoDataSet* data = Shared<TBenchItems>(Count).DataSet.get();
    for (auto _ : state) {
        data->Open();
        benchmark::DoNotOptimize(ScrollReadFourFields(data));
    }
    data->Close();
}

// The four values of every item as Read gives them.
template <class Read>
void ScrollItems(benchmark::State& state, Integer Count, Read read) {
    TBenchItems& items = Shared<TBenchItems>(Count);
    for (auto _ : state) {
        Double sum = 0;
        for (Integer i = 0; i < Count; ++i) sum += read(items.Item(i));
        benchmark::DoNotOptimize(sum);
    }
}

// The four properties by name through the generic reader, converted as the fields convert them.
void ReflectionScrollRead(benchmark::State& state, Integer Count) {
    ScrollItems(state, Count, [](TBenchItem* item) {
        return Sum(GetPropValue(item, "Id").AsInteger(), GetPropValue(item, "Name").AsString(),
                   GetPropValue(item, "Amount").AsDouble(), GetPropValue(item, "BirthDate").AsDateTime());
    });
}

void MembersScrollRead(benchmark::State& state, Integer Count) {
    ScrollItems(state, Count, [](TBenchItem* item) { return Sum(item->Id, item->Name, item->Amount, item->BirthDate); });
}

// ---- Sorting ---------------------------------------------------------------------------------------

void LumoSortByName(benchmark::State& state, Integer Count) {
    TLumoDataSet* data = Shared<TBenchItems>(Count).DataSet.get();
    data->Open();
    for (auto _ : state) data->SetIndexFieldNames("Name");
    data->SetIndexFieldNames("");
    data->Close();
}

// The comparison the dataset makes of two string values: the locale's case-insensitive order of
// their UTF-16 texts.
void StdSortByName(benchmark::State& state, Integer Count) {
    TBenchItems& items = Shared<TBenchItems>(Count);
    std::vector<Integer> order(static_cast<std::size_t>(Count));
    std::iota(order.begin(), order.end(), 0);
    for (auto _ : state) {
        std::sort(order.begin(), order.end(), [&](Integer a, Integer b) {
            return WideCompareText(UTF8ToWide(items.Item(a)->Name), UTF8ToWide(items.Item(b)->Name)) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register("DataSetScrollRead", "Lumo", LumoScrollRead);
    Register("DataSetScrollRead", "Reflection", ReflectionScrollRead);
    Register("DataSetScrollRead", "Members", MembersScrollRead);
    Register("DataSetSortByStringProperty", "Lumo", LumoSortByName);
    Register("DataSetSortByStringProperty", "StdSort", StdSortByName);
    return RunRegistered(argc, argv);
}
