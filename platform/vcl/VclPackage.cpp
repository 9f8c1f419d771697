// The units of the VCL library, run when the library loads.
#include "lumo/platform/rtl/Units.h"
#include "lumo/platform/vcl/Controls.h"
#include "lumo/platform/vcl/Dialogs.h"
#include "lumo/platform/vcl/ExtCtrls.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/Graphics.h"
#include "lumo/platform/vcl/StdCtrls.h"

namespace platform {

LUMO_PACKAGE({"Graphics", InitializeGraphics, FinalizeGraphics}, {"Controls", InitializeControls, FinalizeControls},
             {"StdCtrls", InitializeStdCtrls, nullptr}, {"ExtCtrls", InitializeExtCtrls, nullptr},
             {"Forms", InitializeForms, FinalizeForms}, {"Dialogs", InitializeDialogs, nullptr})

}  // namespace platform
