// A full forward scroll of the in-memory test dataset that reads every field of every row, against
// a plain loop over a vector holding the same values.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
// The dataset the tests use; built into this program, since it is no part of a library.
#include "tests/platform/db/MemoryDataSet.cpp"

using namespace platform;

namespace {

constexpr Integer RowCount = 1000;

struct TRow {
    Integer Id;
    String Name;
    Double Amount;
};

std::vector<TRow> MakeRows() {
    std::vector<TRow> rows;
    for (Integer i = 0; i < RowCount; ++i) rows.push_back({i, "Name " + std::to_string(i), i * 1.5});
    return rows;
}

test::TMemoryDataSet* MakeDataSet(const std::vector<TRow>& Rows) {
    auto* data = New<test::TMemoryDataSet>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 20);
    data->GetFieldDefs()->Add("Amount", ftFloat);
    data->Open();
    for (const TRow& row : Rows) data->AppendRecord({row.Id, row.Name, row.Amount});
    return data;
}

void FigureScrollReadingEveryField(benchmark::State& state) {
    test::TMemoryDataSet* data = MakeDataSet(MakeRows());
    TField* id = data->FieldByName("Id");
    TField* name = data->FieldByName("Name");
    TField* amount = data->FieldByName("Amount");
    for (auto _ : state) {
        Int64 sum = 0;
        for (data->First(); !data->GetEof(); data->Next())
            sum += id->GetAsInteger() + static_cast<Int64>(name->GetAsString().size()) +
                   static_cast<Int64>(amount->GetAsFloat());
        benchmark::DoNotOptimize(sum);
    }
    data->Free();
}

void BaselineScrollReadingEveryField(benchmark::State& state) {
    std::vector<TRow> rows = MakeRows();
    for (auto _ : state) {
        Int64 sum = 0;
        for (const TRow& row : rows) {
            String text = row.Name;
            sum += row.Id + static_cast<Int64>(text.size()) + static_cast<Int64>(row.Amount);
            benchmark::DoNotOptimize(text);
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(FigureScrollReadingEveryField)->Name("Figure/DataSetScrollReadingEveryField");
BENCHMARK(BaselineScrollReadingEveryField)->Name("Baseline/DataSetScrollReadingEveryField");
BENCHMARK_MAIN();
