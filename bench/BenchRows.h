// The rows that every figure and every peer under bench/peers measures, and the naming of the
// measurements that bench/run.sh pairs into its table.
//
// Row i of N holds the key k = Key(i), a shuffle of 0..N-1 by a xorshift generator that the peers
// repeat: Id k, Name "Name" followed by k, Amount (k mod 100000) / 100 and BirthDate 1 January 1950
// plus k mod 20000 days.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/runtime/data/LumoData.h"

namespace bench {

using namespace platform;

inline std::vector<Integer> ShuffledKeys(Integer Count) {
    std::vector<Integer> keys(static_cast<std::size_t>(Count));
    std::iota(keys.begin(), keys.end(), 0);
    UInt64 seed = 88172645463325252ull;
    for (Integer i = Count - 1; i >= 1; --i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::swap(keys[static_cast<std::size_t>(i)], keys[seed % static_cast<UInt64>(i + 1)]);
    }
    return keys;
}

struct TBenchRow {
    Integer Id = 0;
    String Name;
    Double Amount = 0;
    TDateTime BirthDate = 0;
};

inline TBenchRow BenchRowOfKey(Integer Key) {
    static const TDateTime firstDay = EncodeDate(1950, 1, 1);
    return {Key, "Name" + std::to_string(Key), (Key % 100000) / 100.0, firstDay + Key % 20000};
}

inline std::vector<TBenchRow> MakeBenchRows(Integer Count) {
    std::vector<TBenchRow> rows;
    rows.reserve(static_cast<std::size_t>(Count));
    for (Integer key : ShuffledKeys(Count)) rows.push_back(BenchRowOfKey(key));
    return rows;
}

// The application's side, as the README writes it: rows in a vector, reached through the record
// events. Field numbers 1 to 4 name the columns.
class TBenchTable {
public:
    std::vector<TBenchRow> Rows;

    void Count(TDataSet*, Integer& Count) { Count = static_cast<Integer>(Rows.size()); }
    void Get(TDataSet*, Integer Index, TField* Field, Variant& Data) {
        const TBenchRow& row = Rows[static_cast<std::size_t>(Index)];
        switch (Field->GetFieldNo()) {
        case 1: Data = row.Id; break;
        case 2: Data = row.Name; break;
        case 3: Data = row.Amount; break;
        default: Data = VarFromDateTime(row.BirthDate); break;
        }
    }
    void Set(TDataSet*, Integer Index, TField* Field, const Variant& Data) {
        TBenchRow& row = Rows[static_cast<std::size_t>(Index)];
        switch (Field->GetFieldNo()) {
        case 1: row.Id = Data.AsInteger(); break;
        case 2: row.Name = Data.AsString(); break;
        case 3: row.Amount = Data.AsDouble(); break;
        default: row.BirthDate = Data.AsDateTime(); break;
        }
    }
    void Insert(TDataSet*, Integer Index) { Rows.insert(Rows.begin() + Index, TBenchRow{}); }
    void Delete(TDataSet*, Integer Index) { Rows.erase(Rows.begin() + Index); }
};

// A closed dataset of the four columns over Table.
template <class TData = lumo::TLumoData>
TData* MakeBenchData(TBenchTable& Table) {
    auto* data = New<TData>(nullptr);
    data->GetFieldDefs()->Add("Id", ftInteger);
    data->GetFieldDefs()->Add("Name", ftString, 20);
    data->GetFieldDefs()->Add("Amount", ftFloat);
    data->GetFieldDefs()->Add("BirthDate", ftDate);
    data->SetOnCountRecords(lumo::TCountRecordsEvent::Bind<&TBenchTable::Count>(&Table));
    data->SetOnGetFieldData(lumo::TGetFieldDataEvent::Bind<&TBenchTable::Get>(&Table));
    data->SetOnSetFieldData(lumo::TSetFieldDataEvent::Bind<&TBenchTable::Set>(&Table));
    data->SetOnInsertRecord(lumo::TInsertRecordEvent::Bind<&TBenchTable::Insert>(&Table));
    data->SetOnDeleteRecord(lumo::TDeleteRecordEvent::Bind<&TBenchTable::Delete>(&Table));
    return data;
}

// The four fields of an open dataset made by MakeBenchData.
struct TBenchFields {
    explicit TBenchFields(TDataSet* Data)
        : Id(Data->FieldByName("Id")), Name(Data->FieldByName("Name")), Amount(Data->FieldByName("Amount")),
          BirthDate(Data->FieldByName("BirthDate")) {}
    TField* Id;
    TField* Name;
    TField* Amount;
    TField* BirthDate;
};

// Reads the four fields of every row of an open dataset, as the figures and peers of a scroll do.
inline Double ScrollReadFourFields(TDataSet* Data) {
    TBenchFields fields(Data);
    Double sum = 0;
    for (; !Data->GetEof(); Data->Next())
        sum += fields.Id->GetAsInteger() + static_cast<Double>(fields.Name->GetAsString().size()) +
               fields.Amount->GetAsFloat() + fields.BirthDate->GetAsDateTime();
    return sum;
}

// One object per kind and row count, made at first use and shared by a figure and its baselines,
// so that they all read the same memory: where the allocator happened to put the texts changes the
// time of a sort more than the engine does.
template <class T>
T& Shared(Integer Count) {
    static std::map<Integer, std::unique_ptr<T>> objects;
    std::unique_ptr<T>& entry = objects[Count];
    if (!entry) entry = std::make_unique<T>(Count);
    return *entry;
}

// The row counts to measure: LUMO_BENCH_ROWS (comma-separated), else 100 000 and 1 000 000.
inline std::vector<Integer> RowCounts() {
    std::vector<Integer> counts;
    const char* text = std::getenv("LUMO_BENCH_ROWS");
    std::istringstream list(text != nullptr ? text : "100000,1000000");
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) counts.push_back(std::stoi(item));
    return counts;
}

using TMeasure = void (*)(benchmark::State&, Integer);

// Registers Measure as "Operation/N/Who" for every row count: one timed run of the operation in
// wall-clock time, as the peers time theirs. bench/run.sh repeats the programs in rounds,
// alternating them with the peers, and takes medians.
inline void Register(const char* Operation, const char* Who, TMeasure Measure) {
    for (Integer count : RowCounts()) {
        std::string name = std::string(Operation) + "/" + std::to_string(count) + "/" + Who;
        benchmark::RegisterBenchmark(name.c_str(), [count, Measure](benchmark::State& state) { Measure(state, count); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

inline int RunRegistered(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
