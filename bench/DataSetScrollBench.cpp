// A full forward scroll of the in-memory test dataset reading four fields (integer, string, float,
// date-time) of every row through AsInteger, AsString, AsFloat and AsDateTime, against a plain
// loop that reads the same values from a vector of rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "support/MemoryDataSet.h"

using namespace platform;

namespace {

constexpr Integer RowCount = 10000;

struct TRow {
    Integer Id;
    String Name;
    Double Amount;
    TDateTime Stamp;
};

std::vector<TRow> MakeRows() {
    std::vector<TRow> rows;
    for (Integer i = 0; i < RowCount; ++i) rows.push_back({i, "Name " + std::to_string(i), i * 1.5, 45000.0 + i});
    return rows;
}

test::TMemoryDataSet* MakeDataSet(const std::vector<TRow>& Rows) {
    auto* data = New<test::TMemoryDataSet>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 20);
    data->GetFieldDefs()->Add("Amount", ftFloat);
    data->GetFieldDefs()->Add("Stamp", ftDateTime);
    data->Open();
    for (const TRow& row : Rows) data->AppendRecord({row.Id, row.Name, row.Amount, VarFromDateTime(row.Stamp)});
    return data;
}

// Both sides fold the same values into one number, taking the text as a String of its own.
Double Fold(Integer Id, const String& Name, Double Amount, TDateTime Stamp) {
    return Id + static_cast<Double>(Name.size()) + Amount + Stamp;
}

void FigureScrollReadingFourFields(benchmark::State& state) {
    test::TMemoryDataSet* data = MakeDataSet(MakeRows());
    TField* id = data->FieldByName("Id");
    TField* name = data->FieldByName("Name");
    TField* amount = data->FieldByName("Amount");
    TField* stamp = data->FieldByName("Stamp");
    for (auto _ : state) {
        Double sum = 0;
        for (data->First(); !data->GetEof(); data->Next())
            sum += Fold(id->GetAsInteger(), name->GetAsString(), amount->GetAsFloat(), stamp->GetAsDateTime());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
    data->Free();
}

void BaselineScrollReadingFourFields(benchmark::State& state) {
    std::vector<TRow> rows = MakeRows();
    for (auto _ : state) {
        Double sum = 0;
        for (const TRow& row : rows) {
            benchmark::DoNotOptimize(&row);
            String name = row.Name;
            sum += Fold(row.Id, name, row.Amount, row.Stamp);
            benchmark::DoNotOptimize(name);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

}  // namespace

BENCHMARK(FigureScrollReadingFourFields)->Name("MemoryDataSetScroll/10000/MemoryDataSet");
BENCHMARK(BaselineScrollReadingFourFields)->Name("MemoryDataSetScroll/10000/Loop");
BENCHMARK_MAIN();
