#include "lumo/platform/rtl/System.h"

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

void TObject::Free() {
    BeforeDestruction();
    Destroy();
    delete this;
}

void AbstractError() { throw EAbstractError("Abstract Error"); }

void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

}  // namespace platform
