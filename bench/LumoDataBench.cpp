// A TLumoData over rows held in its handlers' vectors: opening it and scrolling through every row
// reading four fields, and appending rows, each against the same handlers used directly. The
// ...VsBufDataset figures measure the same work as the fpc peer's TBufDataset baselines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "lumo/runtime/data/LumoData.h"

using namespace platform;
using namespace lumo;

namespace {

// The rows of the handlers: one vector per column. Field numbers 1 to 4 name the columns.
struct TRows {
    std::vector<Integer> Ids;
    std::vector<String> Names;
    std::vector<Double> Amounts;
    std::vector<TDateTime> Days;

    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Ids.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
        auto row = static_cast<std::size_t>(Index);
        switch (Field->GetFieldNo()) {
        case 1:
            Data = Ids[row];
            break;
        case 2:
            Data = Names[row];
            break;
        case 3:
            Data = Amounts[row];
            break;
        default:
            Data = VarFromDateTime(Days[row]);
            break;
        }
    }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
        auto row = static_cast<std::size_t>(Index);
        switch (Field->GetFieldNo()) {
        case 1:
            Ids[row] = Data.AsInteger();
            break;
        case 2:
            Names[row] = Data.AsString();
            break;
        case 3:
            Amounts[row] = Data.AsDouble();
            break;
        default:
            Days[row] = Data.AsDateTime();
            break;
        }
    }
    void Insert(TDataSet*, Integer Index) {
        Ids.insert(Ids.begin() + Index, 0);
        Names.insert(Names.begin() + Index, String());
        Amounts.insert(Amounts.begin() + Index, 0.0);
        Days.insert(Days.begin() + Index, 0.0);
    }
    void Delete(TDataSet*, Integer Index) {
        Ids.erase(Ids.begin() + Index);
        Names.erase(Names.begin() + Index);
        Amounts.erase(Amounts.begin() + Index);
        Days.erase(Days.begin() + Index);
    }
    void Reserve(std::size_t Count) {
        Ids.reserve(Count);
        Names.reserve(Count);
        Amounts.reserve(Count);
        Days.reserve(Count);
    }
};

String NameOf(Integer Row) {
    return "Name " + std::to_string(Row);
}

TRows MakeRows(Integer Count) {
    TRows rows;
    rows.Reserve(static_cast<std::size_t>(Count));
    for (Integer i = 0; i < Count; ++i) {
        rows.Ids.push_back(i);
        rows.Names.push_back(NameOf(i));
        rows.Amounts.push_back(i * 0.5);
        rows.Days.push_back(45000.0 + i % 1000);
    }
    return rows;
}

TLumoData* MakeData(TRows& Rows) {
    auto* data = New<TLumoData>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 20);
    data->GetFieldDefs()->Add("Amount", ftFloat);
    data->GetFieldDefs()->Add("Day", ftDateTime);
    data->SetOnCountRecords(TCountRecordsEvent::Bind<&TRows::Count>(&Rows));
    data->SetOnGetFieldData(TGetFieldDataEvent::Bind<&TRows::Get>(&Rows));
    data->SetOnSetFieldData(TSetFieldDataEvent::Bind<&TRows::Set>(&Rows));
    data->SetOnInsertRecord(TInsertRecordEvent::Bind<&TRows::Insert>(&Rows));
    data->SetOnDeleteRecord(TDeleteRecordEvent::Bind<&TRows::Delete>(&Rows));
    return data;
}

// ---- Scrolling and reading -----------------------------------------------------------------------

void FigureScrollRead(benchmark::State& state) {
    auto count = static_cast<Integer>(state.range(0));
    TRows rows = MakeRows(count);
    TLumoData* data = MakeData(rows);
    long before = lumo::bench::MaxResidentKilobytes();
    for (auto _ : state) benchmark::DoNotOptimize(lumo::bench::ScrollReadFourFields(data));
    state.counters["rss_growth_kb"] = static_cast<double>(lumo::bench::MaxResidentKilobytes() - before);
    data->Free();
}

// The same four handler calls per row, and the same conversions of the values they give.
void BaselineScrollRead(benchmark::State& state) {
    auto count = static_cast<Integer>(state.range(0));
    TRows rows = MakeRows(count);
    TLumoData* data = MakeData(rows);
    data->Open();
    TField* id = data->FieldByName("Id");
    TField* name = data->FieldByName("Name");
    TField* amount = data->FieldByName("Amount");
    TField* day = data->FieldByName("Day");
    for (auto _ : state) {
        double sum = 0;
        for (Integer i = 0; i < count; ++i) {
            Variant idValue, nameValue, amountValue, dayValue;
            rows.Get(data, i, id, idValue);
            rows.Get(data, i, name, nameValue);
            rows.Get(data, i, amount, amountValue);
            rows.Get(data, i, day, dayValue);
            String text = nameValue.AsString();
            sum += idValue.AsInteger() + static_cast<double>(text.size()) + amountValue.AsDouble() +
                   dayValue.AsDateTime();
        }
        benchmark::DoNotOptimize(sum);
    }
    data->Free();
}

// ---- Appending and posting -----------------------------------------------------------------------

void FigureAppendPost(benchmark::State& state) {
    auto count = static_cast<Integer>(state.range(0));
    std::vector<String> names;
    for (Integer i = 0; i < count; ++i)
        names.push_back(NameOf(i));
    for (auto _ : state) {
        TRows rows;
        rows.Reserve(static_cast<std::size_t>(count));
        TLumoData* data = MakeData(rows);
        data->Open();
        TField* id = data->FieldByName("Id");
        TField* name = data->FieldByName("Name");
        TField* amount = data->FieldByName("Amount");
        TField* day = data->FieldByName("Day");
        for (Integer i = 0; i < count; ++i) {
            data->Append();
            id->SetAsInteger(i);
            name->SetAsString(names[static_cast<std::size_t>(i)]);
            amount->SetAsFloat(i * 0.5);
            day->SetAsDateTime(45000.0 + i % 1000);
            data->Post();
        }
        benchmark::DoNotOptimize(rows.Ids.data());
        data->Free();
    }
}

// The same handler calls that a post makes: a new row, then its four values as the variants the
// fields give.
void BaselineAppendPost(benchmark::State& state) {
    auto count = static_cast<Integer>(state.range(0));
    std::vector<String> names;
    for (Integer i = 0; i < count; ++i) names.push_back(NameOf(i));
    TRows fieldRows;
    TLumoData* data = MakeData(fieldRows);
    data->Open();
    TField* id = data->FieldByName("Id");
    TField* name = data->FieldByName("Name");
    TField* amount = data->FieldByName("Amount");
    TField* day = data->FieldByName("Day");
    for (auto _ : state) {
        TRows rows;
        rows.Reserve(static_cast<std::size_t>(count));
        for (Integer i = 0; i < count; ++i) {
            rows.Insert(data, i);
            rows.Set(data, i, id, Variant(i));
            rows.Set(data, i, name, Variant(UTF8ToAnsi(names[static_cast<std::size_t>(i)])));
            rows.Set(data, i, amount, Variant(i * 0.5));
            rows.Set(data, i, day, Variant(45000.0 + i % 1000));
        }
        benchmark::DoNotOptimize(rows.Ids.data());
    }
    data->Free();
}

}  // namespace

BENCHMARK(FigureScrollRead)->Name("Figure/LumoScrollRead")->Arg(100000)->Arg(1000000);
BENCHMARK(BaselineScrollRead)->Name("Baseline/LumoScrollRead")->Arg(100000)->Arg(1000000);
BENCHMARK(FigureScrollRead)->Name("Figure/LumoScrollReadVsBufDataset")->Arg(100000)->Arg(1000000);
BENCHMARK(FigureAppendPost)->Name("Figure/LumoAppendPost")->Arg(100000);
BENCHMARK(BaselineAppendPost)->Name("Baseline/LumoAppendPost")->Arg(100000);
BENCHMARK(FigureAppendPost)->Name("Figure/LumoAppendPostVsBufDataset")->Arg(100000);
BENCHMARK_MAIN();
