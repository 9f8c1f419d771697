// The units of the run-time library, initialized in the package's unit order when it loads.
#include "platform/rtl/Units.h"
#include "runtime/data/LumoData.h"

namespace lumo {

LUMO_PACKAGE({"LumoData", InitializeLumoDataUnit, nullptr})

}  // namespace lumo
