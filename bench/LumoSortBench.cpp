// Sorting a TLumoData by IndexFieldNames on a string and on an integer key, Locate of the last row
// and a detail dataset over a large source, each against the same work done directly. The rows are
// keys 0..N-1 in a shuffled order; the string key of key k is "Name<k>". The Free Pascal peer
// (peers/sort_bufdataset.sh) shuffles the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "lumo/platform/db/DataSource.h"
#include "lumo/runtime/data/LumoData.h"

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

// The source of the rows, with a dataset over it. The source keeps its names as string variants,
// so that handing one out copies no text; the baselines sort the same texts directly.
struct TSortRows {
    explicit TSortRows(Integer Count) : Ids(ShuffledKeys(Count)) {
        for (Integer id : Ids) Names.push_back(UTF8ToWide("Name" + std::to_string(id)));
        NameValues.assign(Names.begin(), Names.end());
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
    std::vector<Variant> NameValues;
    struct {
        TSortRows* Rows;
        void operator()(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows->Ids.size()); }
    } CountRecords{this};
    struct {
        TSortRows* Rows;
        void operator()(TDataSet*, Integer Index, TField* Field, Variant& Data) {
            if (Field->GetFieldNo() == 1)
                Data = Rows->Ids[Index];
            else
                Data = Rows->NameValues[Index];
        }
    } GetFieldData{this};
};

// One set of rows per kind and count, made at first use and shared by a figure and its baselines,
// so that they all read the same memory: where the allocator happened to put the texts changes the
// time of a sort more than the engine does.
template <class TRows>
TRows& Shared(Integer Count) {
    static std::map<Integer, std::unique_ptr<TRows>> rows;
    std::unique_ptr<TRows>& entry = rows[Count];
    if (!entry) entry = std::make_unique<TRows>(Count);
    return *entry;
}

// Switching IndexFieldNames on an open dataset sorts it; switching it off again is not timed.
void SortByIndexFieldNames(benchmark::State& state, Integer Count, const char* FieldName) {
    TSortRows& rows = Shared<TSortRows>(Count);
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

// The same texts where the source keeps them, inside its variants: what the engine adds around the
// comparisons, and nothing of where the source puts its data.
void BaselineSortByWideCompareText(benchmark::State& state, Integer Count) {
    TSortRows& rows = Shared<TSortRows>(Count);
    auto text = [&rows](Integer Index) -> const WideString& { return *rows.NameValues[Index].StringValue<WideString>(); };
    SortPermutation(state, Count, [&](Integer a, Integer b) { return WideCompareText(text(a), text(b)) < 0; });
}

void BaselineSortByByteCompare(benchmark::State& state, Integer Count) {
    TSortRows& rows = Shared<TSortRows>(Count);
    SortPermutation(state, Count, [&](Integer a, Integer b) { return rows.Names[a] < rows.Names[b]; });
}

void BaselineSortByInteger(benchmark::State& state, Integer Count) {
    TSortRows& rows = Shared<TSortRows>(Count);
    SortPermutation(state, Count, [&](Integer a, Integer b) { return rows.Ids[a] < rows.Ids[b]; });
}

void FigureLocateLastRow(benchmark::State& state, Integer Count) {
    TSortRows& rows = Shared<TSortRows>(Count);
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
    TSortRows& rows = Shared<TSortRows>(Count);
    Integer last = rows.Ids.back();
    for (auto _ : state) {
        auto found = std::find(rows.Ids.begin(), rows.Ids.end(), last);
        benchmark::DoNotOptimize(found);
    }
}

// Orders whose customer number is their key mod 1000: every customer has Count / 1000 orders,
// spread over the whole source.
struct TOrderRows {
    static constexpr Integer Customers = 1000;
    explicit TOrderRows(Integer Count) : Ids(ShuffledKeys(Count)) {
        for (Integer id : Ids) CustNos.push_back(id % Customers);
    }

    std::vector<Integer> Ids;
    std::vector<Integer> CustNos;
    struct {
        TOrderRows* Rows;
        void operator()(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows->Ids.size()); }
    } CountRecords{this};
    struct {
        TOrderRows* Rows;
        void operator()(TDataSet*, Integer Index, TField* Field, Variant& Data) {
            Data = Field->GetFieldNo() == 1 ? Rows->Ids[Index] : Rows->CustNos[Index];
        }
    } GetFieldData{this};
    // The master: one customer row.
    Integer MasterCustNo = 500;
    struct {
        TOrderRows* Rows;
        void operator()(TDataSet*, Integer& Count) { Count = 1; }
    } CountMaster{this};
    struct {
        TOrderRows* Rows;
        void operator()(TDataSet*, Integer, TField*, Variant& Data) { Data = Rows->MasterCustNo; }
    } GetMaster{this};
};

// Opening a detail dataset on a master row and reading every order of that customer: the detail
// filter tests every source row.
void FigureDetailRows(benchmark::State& state, Integer Count) {
    TOrderRows& rows = Shared<TOrderRows>(Count);
    auto* master = New<TLumoData>(nullptr);
    master->GetFieldDefs()->Add("CustNo", ftInteger);
    master->SetOnCountRecords(HandlerOf(rows.CountMaster));
    master->SetOnGetFieldData(HandlerOf(rows.GetMaster));
    master->Open();
    auto* source = New<TDataSource>(nullptr);
    source->SetDataSet(master);
    auto* detail = New<TLumoData>(nullptr);
    detail->GetFieldDefs()->Add("Id", ftInteger);
    detail->GetFieldDefs()->Add("CustNo", ftInteger);
    detail->SetOnCountRecords(HandlerOf(rows.CountRecords));
    detail->SetOnGetFieldData(HandlerOf(rows.GetFieldData));
    detail->SetDataSource(source);
    detail->SetMasterFields("CustNo");
    for (auto _ : state) {
        detail->Open();
        Int64 sum = 0;
        for (TField* id = detail->FieldByName("Id"); !detail->GetEof(); detail->Next()) sum += id->GetAsInteger();
        benchmark::DoNotOptimize(sum);
        detail->Close();
    }
    detail->Free();
    source->Free();
    master->Free();
}

void BaselineDetailRows(benchmark::State& state, Integer Count) {
    TOrderRows& rows = Shared<TOrderRows>(Count);
    for (auto _ : state) {
        Int64 sum = 0;
        for (std::size_t i = 0; i < rows.Ids.size(); ++i)
            if (rows.CustNos[i] == rows.MasterCustNo) sum += rows.Ids[i];
        benchmark::DoNotOptimize(sum);
    }
}

// The same search as the source's own handler calls with the engine's value test, without the
// dataset around them.
void BaselineLocateByHandler(benchmark::State& state, Integer Count) {
    TSortRows& rows = Shared<TSortRows>(Count);
    TLumoData* data = rows.Open();
    TField* id = data->FieldByName("Id");
    Variant last = rows.Ids.back();
    for (auto _ : state) {
        Integer found = -1;
        Variant value;
        for (Integer i = 0; i < Count && found < 0; ++i) {
            rows.GetFieldData(data, i, id, value);
            if (VarSameValue(value, last)) found = i;
        }
        benchmark::DoNotOptimize(found);
    }
    data->Free();
}

}  // namespace

int main(int argc, char** argv) {
    using lumo::bench::Register;
    Register("SortByStringKey", FigureSortByStringKey,
             {{"WideCompareText", BaselineSortByWideCompareText}, {"ByteCompare", BaselineSortByByteCompare}},
             "BufDataset");
    Register("SortByIntegerKey", FigureSortByIntegerKey, {{"Direct", BaselineSortByInteger}}, "BufDataset");
    Register("LocateLastRowByIntegerKey", FigureLocateLastRow, {{"Loop", BaselineLocateLastRow}, {"HandlerLoop", BaselineLocateByHandler}},
             "BufDataset");
    Register("DetailRowsOfOneMasterRow", FigureDetailRows, {{"Loop", BaselineDetailRows}}, nullptr, {1000000});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
