// The units of the VCL library, run when the library loads.
#include "lumo/platform/rtl/Units.h"
#include "lumo/platform/vcl/Controls.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/Graphics.h"

namespace platform {

LUMO_PACKAGE({"Graphics", InitializeGraphics, FinalizeGraphics}, {"Controls", InitializeControls, FinalizeControls},
             {"Forms", InitializeForms, FinalizeForms})

}  // namespace platform
