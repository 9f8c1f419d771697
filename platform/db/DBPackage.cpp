// The units of the dataset framework library, run when the library loads.
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/Units.h"

namespace platform {

LUMO_PACKAGE({"DB", InitializeFieldsUnit, nullptr})

}  // namespace platform
