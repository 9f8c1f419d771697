// The units of the VCL library, run when the library loads.
#include "platform/rtl/Units.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace platform {

namespace {

void InitializeForms() {
    Screen = New<TScreen>(nullptr);
    Application = New<TApplication>(nullptr);
}

void FinalizeForms() {
    FreeAndNil(Application);
    FreeAndNil(Screen);
}

}  // namespace

LUMO_PACKAGE({"Graphics", InitializeGraphics, FinalizeGraphics}, {"Forms", InitializeForms, FinalizeForms})

}  // namespace platform
