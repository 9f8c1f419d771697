// Variant construction, copy and comparison against the plain C++ values they hold.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lumo/platform/rtl/Variants.h"

using namespace platform;

namespace {

// At 40 characters this is longer than the in-place buffers of the common standard library strings
// (15 to 22 characters), so copying such a string has to allocate.
const String Text = "a text of some forty characters, no less";

void FigureConstructInteger(benchmark::State& state) {
    Integer i = 0;
    for (auto _ : state) {
        // The value changes on each pass (1, 2, 3 and so on), so the construction cannot be done
        // once ahead of the loop. The variant is also destroyed at the end of the body, and that
        // cost is part of the measurement.
        Variant v = ++i;
        benchmark::DoNotOptimize(v);
    }
}
void BaselineConstructInteger(benchmark::State& state) {
    Integer i = 0;
    for (auto _ : state) {
        Integer v = ++i;
        benchmark::DoNotOptimize(v);
    }
}

void FigureConstructString(benchmark::State& state) {
    for (auto _ : state) {
        // Covers the conversion from String, the copy of the text and the release of the variant
        // at the end of the pass.
        Variant v = Text;
        benchmark::DoNotOptimize(v);
    }
}
void BaselineConstructString(benchmark::State& state) {
    for (auto _ : state) {
        String v = Text;
        benchmark::DoNotOptimize(v);
    }
}

void FigureCopyInteger(benchmark::State& state) {
    // Built before the loop and therefore not timed; an iteration is one copy plus the destruction
    // of that copy.
    Variant source = 42;
    for (auto _ : state) {
        Variant copy = source;
        benchmark::DoNotOptimize(copy);
    }
}
void BaselineCopyInteger(benchmark::State& state) {
    Integer source = 42;
    for (auto _ : state) {
        Integer copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

void FigureCopyString(benchmark::State& state) {
    // The text is converted to a variant once, outside the timing, which separates this case from
    // FigureConstructString, where the conversion is what is measured.
    Variant source = Text;
    for (auto _ : state) {
        Variant copy = source;
        benchmark::DoNotOptimize(copy);
    }
}
void BaselineCopyString(benchmark::State& state) {
    String source = Text;
    for (auto _ : state) {
        String copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

void FigureCopyByteArray(benchmark::State& state) {
    // The bounds are inclusive, so 0 to 255 makes 256 elements. The vector in the baseline has to
    // keep the same size for the two to be comparable.
    Variant source = VarArrayCreate({0, 255}, varByte);
    for (auto _ : state) {
        Variant copy = source;
        benchmark::DoNotOptimize(copy);
    }
}
void BaselineCopyByteArray(benchmark::State& state) {
    // 256 zeroed bytes; each copy in the loop allocates a new buffer and copies them.
    std::vector<Byte> source(256);
    for (auto _ : state) {
        std::vector<Byte> copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

void FigureCompareInteger(benchmark::State& state) {
    Variant a = 41, b = 42;
    for (auto _ : state) {
        // Makes the compiler assume that the operand may have changed, so the comparison is done
        // again on each pass instead of being worked out once.
        benchmark::DoNotOptimize(a);
        bool less = a < b;
        benchmark::DoNotOptimize(less);
    }
}
void BaselineCompareInteger(benchmark::State& state) {
    Integer a = 41, b = 42;
    for (auto _ : state) {
        // Matters most here: with two plain integers known to be 41 and 42, the comparison could
        // otherwise be folded to a constant and the loop would measure nothing.
        benchmark::DoNotOptimize(a);
        bool less = a < b;
        benchmark::DoNotOptimize(less);
    }
}

void FigureCompareString(benchmark::State& state) {
    // The second text is the first plus one character, so the two differ only after the 40
    // characters they share.
    Variant a = Text, b = Text + "!";
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        bool less = a < b;
        benchmark::DoNotOptimize(less);
    }
}
void BaselineCompareString(benchmark::State& state) {
    // A lexicographic comparison has to pass all 40 common characters before the lengths, 40
    // against 41, decide that a is less.
    String a = Text, b = Text + "!";
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        bool less = a < b;
        benchmark::DoNotOptimize(less);
    }
}

} // namespace

// The two names of a pair are equal up to the last slash, and the final part tells the variant
// from the plain value. Keep both in step when renaming, or the pair no longer lines up in the
// results.
BENCHMARK(FigureConstructInteger)->Name("VariantConstructInteger/1/Variant");
BENCHMARK(BaselineConstructInteger)->Name("VariantConstructInteger/1/Plain");
BENCHMARK(FigureConstructString)->Name("VariantConstructString/1/Variant");
BENCHMARK(BaselineConstructString)->Name("VariantConstructString/1/Plain");
BENCHMARK(FigureCopyInteger)->Name("VariantCopyInteger/1/Variant");
BENCHMARK(BaselineCopyInteger)->Name("VariantCopyInteger/1/Plain");
BENCHMARK(FigureCopyString)->Name("VariantCopyString/1/Variant");
BENCHMARK(BaselineCopyString)->Name("VariantCopyString/1/Plain");
BENCHMARK(FigureCopyByteArray)->Name("VariantCopyByteArray/1/Variant");
BENCHMARK(BaselineCopyByteArray)->Name("VariantCopyByteArray/1/Plain");
BENCHMARK(FigureCompareInteger)->Name("VariantCompareInteger/1/Variant");
BENCHMARK(BaselineCompareInteger)->Name("VariantCompareInteger/1/Plain");
BENCHMARK(FigureCompareString)->Name("VariantCompareString/1/Variant");
BENCHMARK(BaselineCompareString)->Name("VariantCompareString/1/Plain");

// Supplies the main function, which reads the benchmark flags and runs what the lines above
// registered during static initialization.
BENCHMARK_MAIN();
