// The units of the VCL library, run when the library loads.
#include "lumo/platform/rtl/Units.h"
#include "lumo/platform/vcl/Forms.h"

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

LUMO_PACKAGE({"Forms", InitializeForms, FinalizeForms})

}  // namespace platform
