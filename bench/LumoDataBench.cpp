// A TLumoData over the application's rows: opening it and scrolling through every row reading four
// fields, and appending rows, each against the same handler calls made directly (and, through
// bench/peers, Free Pascal's TBufDataset on its own rows).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRows.h"

using namespace platform;
using namespace lumo;
using namespace bench;

namespace {

struct TScrollRows {
    explicit TScrollRows(Integer Count) { Table.Rows = MakeBenchRows(Count); }
    TBenchTable Table;
};

Double Fold(Integer Id, const String& Name, Double Amount, TDateTime BirthDate) {
    return Id + static_cast<Double>(Name.size()) + Amount + BirthDate;
}

void LumoScrollRead(benchmark::State& state, Integer Count) {
    TLumoData* data = MakeBenchData(Shared<TScrollRows>(Count).Table);
    for (auto _ : state) {
        data->Open();
        benchmark::DoNotOptimize(ScrollReadFourFields(data));
    }
    data->Free();
}

// The same four handler calls per row, and the same conversions of the values they give.
void HandlersScrollRead(benchmark::State& state, Integer Count) {
    TBenchTable& table = Shared<TScrollRows>(Count).Table;
    TLumoData* data = MakeBenchData(table);
    data->Open();
    TBenchFields fields(data);
    for (auto _ : state) {
        Double sum = 0;
        for (Integer i = 0; i < Count; ++i) {
            Variant idValue, nameValue, amountValue, dayValue;
            table.Get(data, i, fields.Id, idValue);
            table.Get(data, i, fields.Name, nameValue);
            table.Get(data, i, fields.Amount, amountValue);
            table.Get(data, i, fields.BirthDate, dayValue);
            sum += Fold(idValue.AsInteger(), nameValue.AsString(), amountValue.AsDouble(), dayValue.AsDateTime());
        }
        benchmark::DoNotOptimize(sum);
    }
    data->Free();
}

void LumoAppendPost(benchmark::State& state, Integer Count) {
    std::vector<TBenchRow> source = MakeBenchRows(Count);
    TBenchTable table;
    table.Rows.reserve(source.size());
    TLumoData* data = MakeBenchData(table);
    data->Open();
    TBenchFields fields(data);
    for (auto _ : state) {
        for (const TBenchRow& row : source) {
            data->Append();
            fields.Id->SetAsInteger(row.Id);
            fields.Name->SetAsString(row.Name);
            fields.Amount->SetAsFloat(row.Amount);
            fields.BirthDate->SetAsDateTime(row.BirthDate);
            data->Post();
        }
        benchmark::DoNotOptimize(table.Rows.data());
    }
    data->Free();
}

// The handler calls that a post makes: a new row, then its four values as the variants the fields
// give.
void HandlersAppendPost(benchmark::State& state, Integer Count) {
    std::vector<TBenchRow> source = MakeBenchRows(Count);
    TBenchTable fieldTable;
    TLumoData* data = MakeBenchData(fieldTable);
    data->Open();
    TBenchFields fields(data);
    TBenchTable table;
    table.Rows.reserve(source.size());
    for (auto _ : state) {
        Integer i = 0;
        for (const TBenchRow& row : source) {
            table.Insert(data, i);
            table.Set(data, i, fields.Id, Variant(row.Id));
            table.Set(data, i, fields.Name, Variant(UTF8ToAnsi(row.Name)));
            table.Set(data, i, fields.Amount, Variant(row.Amount));
            table.Set(data, i, fields.BirthDate, VarFromDateTime(row.BirthDate));
            ++i;
        }
        benchmark::DoNotOptimize(table.Rows.data());
    }
    data->Free();
}

}  // namespace

int main(int argc, char** argv) {
    Register("ScrollRead", "Lumo", LumoScrollRead);
    Register("ScrollRead", "Handlers", HandlersScrollRead);
    Register("AppendPost", "Lumo", LumoAppendPost);
    Register("AppendPost", "Handlers", HandlersAppendPost);
    return RunRegistered(argc, argv);
}
