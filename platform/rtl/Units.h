// Unit initialization and finalization: each library lists its units in order once, and the list
// runs when the library loads (initializations in order) and unloads (finalizations in reverse).
#pragma once

#include <initializer_list>
#include <vector>

namespace platform {

struct TUnitInfo {
    TUnitInfo(const char* name, void (*initialization)(), void (*finalization)(), void (*registration)() = nullptr)
        : Name(name), Initialization(initialization), Finalization(finalization), Register(registration) {}

    const char* Name;
    void (*Initialization)();  // may be null
    void (*Finalization)();    // may be null
    // A design-time unit's Register procedure, which the IDE calls after loading the package; may be null.
    void (*Register)();
};

// The units of one library, in the package's unit order.
class TUnitTable {
public:
    TUnitTable(std::initializer_list<TUnitInfo> units) : FUnits(units) {}

    // Runs every initialization not yet run, in order. Safe to call more than once.
    void Initialize();
    // Runs the finalizations of the initialized units, in reverse order.
    void Finalize();
    const std::vector<TUnitInfo>& Units() const { return FUnits; }

private:
    std::vector<TUnitInfo> FUnits;
    std::size_t FInitialized = 0;
};

}  // namespace platform

// Declares a library's units, in order, and runs them when the shared library is loaded and
// unloaded. Use once per library: LUMO_PACKAGE({"Classes", InitClasses, nullptr}, {"DB", ...}).
// The table is made on first use and freed by the unload hook, not held in a static object: the
// load hook may run before the static objects of its file are constructed, and the unload hook
// after they are destroyed. A library that is unloaded and loaded again makes a new table.
#define LUMO_PACKAGE(...)                                                                        \
    static ::platform::TUnitTable& LumoPackageUnits() {                                          \
        static ::platform::TUnitTable& units = *new ::platform::TUnitTable{__VA_ARGS__};          \
        return units;                                                                            \
    }                                                                                            \
    __attribute__((constructor)) static void LumoPackageLoad() { LumoPackageUnits().Initialize(); } \
    __attribute__((destructor)) static void LumoPackageUnload() {                                \
        ::platform::TUnitTable& units = LumoPackageUnits();                                      \
        units.Finalize();                                                                        \
        delete &units;                                                                           \
    }
