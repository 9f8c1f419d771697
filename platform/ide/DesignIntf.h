// The IDE's designer interface, the part that packages call while they register.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {

// Whether the IDE may load a package only when one of its components is first used.
enum class TDemandLoadState : Byte { dlEnable, dlDisable };
using enum TDemandLoadState;

// Sets the demand-load state of the package being registered; the host starts with dlEnable.
void ForceDemandLoadState(TDemandLoadState State);
TDemandLoadState GetDemandLoadState();

}  // namespace platform
