// The units of the VCL library, run when the library loads.
#include "platform/rtl/Units.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace platform {

LUMO_PACKAGE({"Graphics", InitializeGraphics, FinalizeGraphics}, {"Controls", InitializeControls, FinalizeControls},
             {"Forms", InitializeForms, FinalizeForms})

}  // namespace platform
