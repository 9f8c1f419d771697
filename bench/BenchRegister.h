// Registers a figure beside each of its baselines, so that bench/ratios.py prints every ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "lumo/platform/rtl/System.h"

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

}  // namespace lumo::bench
