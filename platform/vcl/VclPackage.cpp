// The units of the VCL library, run when the library loads.
#include "platform/rtl/Units.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

namespace platform {

LUMO_PACKAGE({"Graphics", InitializeGraphics, FinalizeGraphics}, {"Controls", InitializeControls, FinalizeControls},
             {"StdCtrls", InitializeStdCtrls, nullptr}, {"ExtCtrls", InitializeExtCtrls, nullptr},
             {"Forms", InitializeForms, FinalizeForms}, {"Dialogs", InitializeDialogs, nullptr})

}  // namespace platform
