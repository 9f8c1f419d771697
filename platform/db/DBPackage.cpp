// The units of the dataset framework library, run when the library loads.
#include "platform/db/Fields.h"
#include "platform/rtl/Units.h"

namespace platform {

LUMO_PACKAGE({"DB", InitializeFieldsUnit, nullptr})

}  // namespace platform
