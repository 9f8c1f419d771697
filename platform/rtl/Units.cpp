#include "lumo/platform/rtl/Units.h"

namespace platform {

void TUnitTable::Initialize() {
    while (FInitialized < FUnits.size()) {
        const TUnitInfo& unit = FUnits[FInitialized];
        ++FInitialized;  // a unit that fails still gets its finalization, as the platform does
        if (unit.Initialization != nullptr) unit.Initialization();
    }
}

void TUnitTable::Finalize() {
    while (FInitialized > 0) {
        const TUnitInfo& unit = FUnits[--FInitialized];
        if (unit.Finalization != nullptr) unit.Finalization();
    }
}

}  // namespace platform
