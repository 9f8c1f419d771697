// Sorting a TLumoData by IndexFieldNames on a string and on an integer key, Locate of the last row
// and a detail dataset over a large source, each against the same work done directly (and, through
// bench/peers, Free Pascal's TBufDataset on the same rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "BenchRows.h"
#include "lumo/platform/db/DataSource.h"

using namespace platform;
using namespace lumo;
using namespace bench;

namespace {

// The rows as the README keeps them: names as String in the application's rows.
struct TTableRows {
    explicit TTableRows(Integer Count) { Table.Rows = MakeBenchRows(Count); }
    TBenchTable Table;
};

// The same rows with the names kept as wide-string variants, so that handing one out copies no text.
struct TWideRows {
    explicit TWideRows(Integer Count) {
        for (const TBenchRow& row : MakeBenchRows(Count)) {
            Ids.push_back(row.Id);
            Names.push_back(UTF8ToWide(row.Name));
        }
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
        TWideRows* Rows;
        void operator()(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows->Ids.size()); }
    } CountRecords{this};
    struct {
        TWideRows* Rows;
        void operator()(TDataSet*, Integer Index, TField* Field, Variant& Data) {
            if (Field->GetFieldNo() == 1)
                Data = Rows->Ids[Index];
            else
                Data = Rows->NameValues[Index];
        }
    } GetFieldData{this};
};

TLumoData* OpenTable(Integer Count) {
    TLumoData* data = MakeBenchData(Shared<TTableRows>(Count).Table);
    data->Open();
    return data;
}

// Switching IndexFieldNames on an open dataset sorts it.
void SortBy(benchmark::State& state, TLumoData* Data, const char* FieldName) {
    for (auto _ : state) Data->SetIndexFieldNames(FieldName);
    Data->Free();
}

void LumoSortByName(benchmark::State& state, Integer Count) { SortBy(state, OpenTable(Count), "Name"); }
void LumoWideSortByName(benchmark::State& state, Integer Count) {
    SortBy(state, Shared<TWideRows>(Count).Open(), "Name");
}
void LumoSortById(benchmark::State& state, Integer Count) { SortBy(state, OpenTable(Count), "Id"); }

template <class Less>
void SortPermutation(benchmark::State& state, Integer Count, Less less) {
    std::vector<Integer> order(static_cast<std::size_t>(Count));
    std::iota(order.begin(), order.end(), 0);
    for (auto _ : state) {
        std::sort(order.begin(), order.end(), less);
        benchmark::DoNotOptimize(order.data());
    }
}

// The texts where the source keeps them, inside its variants: what the engine adds around the
// comparisons, and nothing of where the source puts its data.
void WideCompareTextSortByName(benchmark::State& state, Integer Count) {
    TWideRows& rows = Shared<TWideRows>(Count);
    auto text = [&rows](Integer Index) -> const WideString& { return *rows.NameValues[Index].StringValue<WideString>(); };
    SortPermutation(state, Count, [&](Integer a, Integer b) { return WideCompareText(text(a), text(b)) < 0; });
}

void StdSortById(benchmark::State& state, Integer Count) {
    const std::vector<TBenchRow>& rows = Shared<TTableRows>(Count).Table.Rows;
    SortPermutation(state, Count, [&](Integer a, Integer b) { return rows[a].Id < rows[b].Id; });
}

void LumoLocateLastRow(benchmark::State& state, Integer Count) {
    TLumoData* data = OpenTable(Count);
    Variant last = Shared<TTableRows>(Count).Table.Rows.back().Id;
    for (auto _ : state) benchmark::DoNotOptimize(data->Locate("Id", last, {}));
    data->Free();
}

void LoopLocateLastRow(benchmark::State& state, Integer Count) {
    const std::vector<TBenchRow>& rows = Shared<TTableRows>(Count).Table.Rows;
    Integer last = rows.back().Id;
    for (auto _ : state) {
        auto found = std::find_if(rows.begin(), rows.end(), [last](const TBenchRow& row) { return row.Id == last; });
        benchmark::DoNotOptimize(found);
    }
}

// The source's own handler calls with the engine's value test, without the dataset around them.
void HandlersLocateLastRow(benchmark::State& state, Integer Count) {
    TBenchTable& table = Shared<TTableRows>(Count).Table;
    TLumoData* data = OpenTable(Count);
    TField* id = data->FieldByName("Id");
    Variant last = table.Rows.back().Id;
    for (auto _ : state) {
        Integer found = -1;
        Variant value;
        for (Integer i = 0; i < Count && found < 0; ++i) {
            table.Get(data, i, id, value);
            if (VarSameValue(value, last)) found = i;
        }
        benchmark::DoNotOptimize(found);
    }
    data->Free();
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
        void operator()(TDataSet*, Integer& Count) { Count = 1; }
    } CountMaster;
    struct {
        TOrderRows* Rows;
        void operator()(TDataSet*, Integer, TField*, Variant& Data) { Data = Rows->MasterCustNo; }
    } GetMaster{this};
};

// Opening a detail dataset on a master row and reading every order of that customer: the detail
// filter tests every source row.
void LumoDetailRows(benchmark::State& state, Integer Count) {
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
    }
    detail->Free();
    source->Free();
    master->Free();
}

void LoopDetailRows(benchmark::State& state, Integer Count) {
    TOrderRows& rows = Shared<TOrderRows>(Count);
    for (auto _ : state) {
        Int64 sum = 0;
        for (std::size_t i = 0; i < rows.Ids.size(); ++i)
            if (rows.CustNos[i] == rows.MasterCustNo) sum += rows.Ids[i];
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register("SortByStringKey", "Lumo", LumoSortByName);
    Register("SortByStringKey", "LumoWide", LumoWideSortByName);
    Register("SortByStringKey", "WideCompareText", WideCompareTextSortByName);
    Register("SortByIntegerKey", "Lumo", LumoSortById);
    Register("SortByIntegerKey", "StdSort", StdSortById);
    Register("LocateLastRow", "Lumo", LumoLocateLastRow);
    Register("LocateLastRow", "Loop", LoopLocateLastRow);
    Register("LocateLastRow", "Handlers", HandlersLocateLastRow);
    Register("DetailRows", "Lumo", LumoDetailRows);
    Register("DetailRows", "Loop", LoopDetailRows);
    return RunRegistered(argc, argv);
}
