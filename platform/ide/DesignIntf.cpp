/*
 * Holds one process-wide demand-load state, starting at dlEnable; each set overwrites the last.
 */
#include "lumo/platform/ide/DesignIntf.h"

namespace platform {

namespace {
TDemandLoadState DemandLoadState = dlEnable;
}  // namespace

void ForceDemandLoadState(TDemandLoadState State) { DemandLoadState = State; }

TDemandLoadState GetDemandLoadState() { return DemandLoadState; }

}  // namespace platform
