// Sorting a TLumoData by IndexFieldNames on a string and on an integer key, Locate of the last row
// and a detail dataset over a large source, each against the same work done directly. The rows are
// keys 0..N-1 in a shuffled order; the string key of key k is "Name<k>". The Free Pascal peer
// (peers/sort_bufdataset.sh) shuffles the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "runtime/data/LumoData.h"

using namespace platform;
using namespace lumo;

namespace {

// The keys 0..Count-1, shuffled by the xorshift generator that the peer uses too.
std::vector<Integer> ShuffledKeys(Integer Count) {
    std::vector<Integer> keys(static_cast<std::size_t>(Count));
    std::iota(keys.begin(), keys.end(), 0);
    UInt64 seed = 88172645463325252ull;
    for (Integer i = Count - 1; i >= 1; --i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::swap(keys[i], keys[seed % static_cast<UInt64>(i + 1)]);
    }
    return keys;
}

// The source of the rows, with a dataset over it.
struct TSortRows {
    explicit TSortRows(Integer Count) : Ids(ShuffledKeys(Count)) {
        for (Integer id : Ids) Names.push_back(UTF8ToWide("Name" + std::to_string(id)));
    }

    TLumoData* Open() {
        auto* data = New<TLumoData>(nullptr);
        data->GetFieldDefs()->Add("Id", ftInteger);
        data->GetFieldDefs()->Add("Name", ftWideString, 20);
        data->SetOnCountRecords(HandlerOf(CountRecords));
        data->SetOnGetFieldData(HandlerOf(GetFieldData));
        data->Open();
        return data;
    }

    std::vector<Integer> Ids;
    std::vector<WideString> Names;
    struct {
        TSortRows* Rows;
        void operator()(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows->Ids.size()); }
    } CountRecords{this};
    struct {
        TSortRows* Rows;
        void operator()(TDataSet*, Integer Index, TField* Field, Variant& Data) {
            if (Field->GetFieldName() == "Id")
                Data = Rows->Ids[Index];
            else
                Data = Rows->Names[Index];
        }
    } GetFieldData{this};
};

// Switching IndexFieldNames on an open dataset sorts it; switching it off again is not timed.
void SortByIndexFieldNames(benchmark::State& state, Integer Count, const char* FieldName) {
    TSortRows rows(Count);
    TLumoData* data = rows.Open();
    for (auto _ : state) {
        data->SetIndexFieldNames(FieldName);
        state.PauseTiming();
        data->SetIndexFieldNames("");
        state.ResumeTiming();
    }
    data->Free();
}

template <class Less>
void SortPermutation(benchmark::State& state, Integer Count, Less less) {
    std::vector<Integer> order(static_cast<std::size_t>(Count));
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), less);
        benchmark::DoNotOptimize(order.data());
    }
}

void FigureSortByStringKey(benchmark::State& state, Integer Count) { SortByIndexFieldNames(state, Count, "Name"); }
void FigureSortByIntegerKey(benchmark::State& state, Integer Count) { SortByIndexFieldNames(state, Count, "Id"); }

void BaselineSortByWideCompareText(benchmark::State& state, Integer Count) {
    TSortRows rows(Count);
    SortPermutation(state, Count, [&](Integer a, Integer b) { return WideCompareText(rows.Names[a], rows.Names[b]) < 0; });
}

void BaselineSortByByteCompare(benchmark::State& state, Integer Count) {
    TSortRows rows(Count);
    SortPermutation(state, Count, [&](Integer a, Integer b) { return rows.Names[a] < rows.Names[b]; });
}

void BaselineSortByInteger(benchmark::State& state, Integer Count) {
    TSortRows rows(Count);
    SortPermutation(state, Count, [&](Integer a, Integer b) { return rows.Ids[a] < rows.Ids[b]; });
}

void FigureLocateLastRow(benchmark::State& state, Integer Count) {
    TSortRows rows(Count);
    TLumoData* data = rows.Open();
    Variant last = rows.Ids.back();
    for (auto _ : state) {
        state.PauseTiming();
        data->First();
        state.ResumeTiming();
        benchmark::DoNotOptimize(data->Locate("Id", last, {}));
    }
    data->Free();
}

void BaselineLocateLastRow(benchmark::State& state, Integer Count) {
    TSortRows rows(Count);
    Integer last = rows.Ids.back();
    for (auto _ : state) {
        auto found = std::find(rows.Ids.begin(), rows.Ids.end(), last);
        benchmark::DoNotOptimize(found);
    }
}

using TMeasure = void (*)(benchmark::State&, Integer);

// Registers a figure once under the name of each of its baselines (a peer's baselines come from the
// peer's output), so that every ratio is printed.
void Register(const char* Key, TMeasure Figure, std::initializer_list<std::pair<const char*, TMeasure>> Baselines,
              const char* Peer) {
    for (Integer count : {100000, 1000000}) {
        auto name = [&](const char* kind, const char* against) {
            return std::string(kind) + "/" + Key + "/" + std::to_string(count) + "/" + against;
        };
        auto measure = [count](TMeasure m) { return [count, m](benchmark::State& state) { m(state, count); }; };
        for (auto [against, baseline] : Baselines) {
            benchmark::RegisterBenchmark(name("Figure", against).c_str(), measure(Figure));
            benchmark::RegisterBenchmark(name("Baseline", against).c_str(), measure(baseline));
        }
        benchmark::RegisterBenchmark(name("Figure", Peer).c_str(), measure(Figure));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register("SortByStringKey", FigureSortByStringKey,
             {{"WideCompareText", BaselineSortByWideCompareText}, {"ByteCompare", BaselineSortByByteCompare}},
             "BufDataset");
    Register("SortByIntegerKey", FigureSortByIntegerKey, {{"Direct", BaselineSortByInteger}}, "BufDataset");
    Register("LocateLastRowByIntegerKey", FigureLocateLastRow, {{"Loop", BaselineLocateLastRow}}, "BufDataset");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
