// The design-time package's side of loading: what a package tells the IDE that loads it, and the
// macro that declares a package's units together with that information.
#pragma once

#include "lumo/platform/rtl/Units.h"

namespace platform {

struct TDesignPackageInfo {
    const char* Description;  // shown in the IDE's list of installed packages
    TUnitTable* Units;        // in the package's unit order, with their Register procedures
};

// The name under which a package exports its information.
inline constexpr const char* DesignPackageInfoEntry = "LumoDesignPackageInfo";

}  // namespace platform

// Declares a design-time package: its description and its units, as LUMO_PACKAGE does, each unit
// optionally with its Register procedure as a fourth member. Use once per package library:
//     LUMO_DESIGN_PACKAGE("My Components 1.0", {"MyReg", nullptr, nullptr, RegisterMyComponents})
#define LUMO_DESIGN_PACKAGE(Description, ...)                                                           \
    LUMO_PACKAGE(__VA_ARGS__)                                                                           \
    extern "C" __attribute__((visibility("default"))) const ::platform::TDesignPackageInfo*             \
    LumoDesignPackageInfo() {                                                                           \
        static const ::platform::TDesignPackageInfo info{Description, &LumoPackageUnits()};            \
        return &info;                                                                                   \
    }
