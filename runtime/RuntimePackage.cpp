// The units of the run-time library, initialized in the package's unit order when it loads.
#include "lumo/platform/rtl/Units.h"
#include "lumo/runtime/data/LumoData.h"
#include "lumo/runtime/list/LumoList.h"
#include "lumo/runtime/list/LumoProp.h"
#include "lumo/runtime/samples/LumoPick.h"

namespace lumo {

LUMO_PACKAGE({"LumoData", InitializeLumoDataUnit, nullptr}, {"LumoProp", nullptr, FinalizeLumoPropUnit},
             {"LumoList", InitializeLumoListUnit, nullptr}, {"LumoPick", InitializeLumoPickUnit, nullptr})

}  // namespace lumo
