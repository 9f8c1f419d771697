// What several benchmarks share: registering a figure beside each of its baselines, so that
// bench/ratios.py prints every ratio, the peak memory, and a scroll through a dataset reading four fields.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "lumo/platform/db/DataSet.h"
#include "lumo/platform/db/Fields.h"

namespace lumo::bench {

using TMeasure = void (*)(benchmark::State&, platform::Integer);

// Registers a figure once under the name of each of its baselines, and once under the peer's name
// when there is one (a peer's baselines come from the peer's output), so that every ratio is printed.
inline void Register(const char* Key, TMeasure Figure, std::initializer_list<std::pair<const char*, TMeasure>> Baselines,
                     const char* Peer, std::initializer_list<platform::Integer> Counts = {100000, 1000000}) {
    for (platform::Integer count : Counts) {
        auto name = [&](const char* kind, const char* against) {
            return std::string(kind) + "/" + Key + "/" + std::to_string(count) + "/" + against;
        };
        auto measure = [count](TMeasure m) { return [count, m](benchmark::State& state) { m(state, count); }; };
        for (auto [against, baseline] : Baselines) {
            benchmark::RegisterBenchmark(name("Figure", against).c_str(), measure(Figure));
            benchmark::RegisterBenchmark(name("Baseline", against).c_str(), measure(baseline));
        }
        if (Peer != nullptr) benchmark::RegisterBenchmark(name("Figure", Peer).c_str(), measure(Figure));
    }
}

inline long MaxResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Opens Data, reads the fields Id, Name, Amount and Day of every row, and closes it again.
inline double ScrollReadFourFields(platform::TDataSet* Data) {
    Data->Open();
    platform::TField* id = Data->FieldByName("Id");
    platform::TField* name = Data->FieldByName("Name");
    platform::TField* amount = Data->FieldByName("Amount");
    platform::TField* day = Data->FieldByName("Day");
    double sum = 0;
    for (; !Data->GetEof(); Data->Next())
        sum += id->GetAsInteger() + static_cast<double>(name->GetAsString().size()) + amount->GetAsFloat() +
               day->GetAsDateTime();
    Data->Close();
    return sum;
}

}  // namespace lumo::bench
