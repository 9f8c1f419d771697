// The units of the VCL library, run when the library loads.
#include "lumo/platform/rtl/Units.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/Graphics.h"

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
