// The units of the run-time library, initialized in the package's unit order when it loads.
#include "lumo/platform/rtl/Units.h"
#include "lumo/runtime/data/LumoData.h"
#include "lumo/runtime/list/LumoList.h"
#include "lumo/runtime/list/LumoProp.h"
#include "lumo/runtime/samples/LumoDemo.h"
#include "lumo/runtime/samples/LumoDemoCountry.h"
#include "lumo/runtime/samples/LumoDemoCustomer.h"
#include "lumo/runtime/samples/LumoDemoItems.h"
#include "lumo/runtime/samples/LumoDemoOrders.h"
#include "lumo/runtime/samples/LumoDemoParts.h"
#include "lumo/runtime/samples/LumoDemoTreeItem.h"
#include "lumo/runtime/samples/LumoDemoVendors.h"
#include "lumo/runtime/samples/LumoPick.h"

namespace lumo {

// Each entry gives a unit's name, its initializer and its finalizer, with nullptr where it has
// none: LumoProp has only a finalizer, the others only an initializer. The order of the entries
// matters, not that of the includes. LumoData stands first, so TLumoData is published and
// registered before the list and sample units initialize. Put a new unit behind those whose
// initialization it depends on.
LUMO_PACKAGE({"LumoData", InitializeLumoDataUnit, nullptr}, {"LumoProp", nullptr, FinalizeLumoPropUnit},
             {"LumoList", InitializeLumoListUnit, nullptr}, {"LumoPick", InitializeLumoPickUnit, nullptr},
             {"LumoDemo", InitializeLumoDemoUnit, nullptr},
             {"LumoDemoCountry", InitializeLumoDemoCountryUnit, nullptr},
             {"LumoDemoCustomer", InitializeLumoDemoCustomerUnit, nullptr},
             {"LumoDemoItems", InitializeLumoDemoItemsUnit, nullptr},
             {"LumoDemoOrders", InitializeLumoDemoOrdersUnit, nullptr},
             {"LumoDemoParts", InitializeLumoDemoPartsUnit, nullptr},
             {"LumoDemoVendors", InitializeLumoDemoVendorsUnit, nullptr},
             {"LumoDemoTreeItem", InitializeLumoDemoTreeItemUnit, nullptr})

}  // namespace lumo
