// The units of the run-time library, initialized in the package's unit order when it loads.
#include "platform/rtl/Units.h"
#include "runtime/data/LumoData.h"
#include "runtime/samples/LumoPick.h"

namespace lumo {

LUMO_PACKAGE({"LumoData", InitializeLumoDataUnit, nullptr}, {"LumoPick", InitializeLumoPickUnit, nullptr})

}  // namespace lumo
