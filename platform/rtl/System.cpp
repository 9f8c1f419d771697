#include "lumo/platform/rtl/System.h"

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

void TObject::Free() {
    // The memory goes also when a destruction step raises: the object is half destroyed either way.
    TFinally release([this] { delete this; });
    BeforeDestruction();
    Destroy();
}

void AbstractError() { throw EAbstractError("Abstract Error"); }

void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

}  // namespace platform
