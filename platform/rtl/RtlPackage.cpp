// The run-time library's units, initialized when the library is loaded.
#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/DataModule.h"
#include "lumo/platform/rtl/Units.h"

namespace platform {

LUMO_PACKAGE({"Classes", InitializeComponents, nullptr}, {"DataModules", InitializeDataModules, nullptr})

}  // namespace platform
