// The run-time library's units, initialized when the library is loaded.
#include "platform/rtl/Components.h"
#include "platform/rtl/DataModule.h"
#include "platform/rtl/Units.h"

namespace platform {

LUMO_PACKAGE({"Classes", InitializeComponents, nullptr}, {"DataModules", InitializeDataModules, nullptr})

}  // namespace platform
