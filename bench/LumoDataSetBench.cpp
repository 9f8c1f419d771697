// A TLumoDataSet over a list of application objects: opening it and scrolling through every row
// reading four property fields (integer, string, float, date), against reading the same four
// properties through the platform's reflection and through plain member access; and sorting the
// dataset by its string property, against std::sort of the objects with the same comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "lumo/runtime/list/LumoList.h"

using namespace platform;
using namespace lumo;

namespace {

class TBenchItem : public TPersistent {
    LUMO_CLASS(TBenchItem, TPersistent)
public:
    Integer Id = 0;
    String Name;
    Double Amount = 0;
    TDateTime Day = 0;
};

void PublishBenchItem() {
    static bool published = false;
    if (published) return;
    published = true;
    Published<TBenchItem>()
        .Property("Id", &TBenchItem::Id, &TBenchItem::Id)
        .Property("Name", &TBenchItem::Name, &TBenchItem::Name)
        .Property("Amount", &TBenchItem::Amount, &TBenchItem::Amount)
        .Property("Day", TypeInfoTDateTime(), &TBenchItem::Day, &TBenchItem::Day);
}

// The items in a shuffled order of their names, and a dataset over them.
struct TBenchItems {
    explicit TBenchItems(Integer Count) {
        PublishBenchItem();
        UInt64 seed = 88172645463325252ull;
        for (Integer i = 0; i < Count; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            auto* item = New<TBenchItem>();
            item->Id = i;
            item->Name = "Name " + std::to_string(seed % 1000000);
            item->Amount = i * 0.5;
            item->Day = 45000.0 + i % 1000;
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

// One set of items per count, shared by a figure and its baselines so that they read the same memory.
TBenchItems& Shared(Integer Count) {
    static std::map<Integer, std::unique_ptr<TBenchItems>> items;
    std::unique_ptr<TBenchItems>& entry = items[Count];
    if (!entry) entry = std::make_unique<TBenchItems>(Count);
    return *entry;
}

double Sum(Integer Id, const String& Name, Double Amount, TDateTime Day) {
    return Id + static_cast<double>(Name.size()) + Amount + Day;
}

// ---- Scrolling and reading -----------------------------------------------------------------------

void FigureScrollRead(benchmark::State& state, Integer Count) {
    TLumoDataSet* data = Shared(Count).DataSet.get();
    long before = bench::MaxResidentKilobytes();
    for (auto _ : state) benchmark::DoNotOptimize(bench::ScrollReadFourFields(data));
    state.counters["rss_growth_kb"] = static_cast<double>(bench::MaxResidentKilobytes() - before);
}

// The four values of every item as Read gives them.
template <class Read>
void ScrollItems(benchmark::State& state, Integer Count, Read read) {
    TBenchItems& items = Shared(Count);
    for (auto _ : state) {
        double sum = 0;
        for (Integer i = 0; i < Count; ++i) sum += read(items.Item(i));
        benchmark::DoNotOptimize(sum);
    }
}

// The four properties by name through the generic reader, converted as the fields convert them.
void BaselineScrollReflection(benchmark::State& state, Integer Count) {
    ScrollItems(state, Count, [](TBenchItem* item) {
        return Sum(GetPropValue(item, "Id").AsInteger(), GetPropValue(item, "Name").AsString(),
                   GetPropValue(item, "Amount").AsDouble(), GetPropValue(item, "Day").AsDateTime());
    });
}

void BaselineScrollMembers(benchmark::State& state, Integer Count) {
    ScrollItems(state, Count, [](TBenchItem* item) { return Sum(item->Id, item->Name, item->Amount, item->Day); });
}

// ---- Sorting ---------------------------------------------------------------------------------------

void FigureSortByName(benchmark::State& state, Integer Count) {
    TLumoDataSet* data = Shared(Count).DataSet.get();
    data->Open();
    for (auto _ : state) {
        data->SetIndexFieldNames("Name");
        state.PauseTiming();
        data->SetIndexFieldNames("");
        state.ResumeTiming();
    }
    data->Close();
}

// The comparison the dataset makes of two string values: the locale's case-insensitive order of
// their UTF-16 texts.
void BaselineSortByName(benchmark::State& state, Integer Count) {
    TBenchItems& items = Shared(Count);
    std::vector<Integer> order(static_cast<std::size_t>(Count));
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](Integer a, Integer b) {
            return WideCompareText(UTF8ToWide(items.Item(a)->Name), UTF8ToWide(items.Item(b)->Name)) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    using lumo::bench::Register;
    Register("DataSetScrollRead", FigureScrollRead, {{"Reflection", BaselineScrollReflection}, {"Members", BaselineScrollMembers}},
             "QtModel");
    Register("DataSetSortByStringProperty", FigureSortByName, {{"StdSort", BaselineSortByName}}, nullptr, {1000000});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
