// The units of the run-time library, initialized in the package's unit order when it loads.
#include "platform/rtl/Units.h"
#include "runtime/data/LumoData.h"
#include "runtime/list/LumoList.h"
#include "runtime/list/LumoProp.h"

namespace lumo {

LUMO_PACKAGE({"LumoData", InitializeLumoDataUnit, nullptr}, {"LumoProp", nullptr, FinalizeLumoPropUnit},
             {"LumoList", InitializeLumoListUnit, nullptr})

}  // namespace lumo
