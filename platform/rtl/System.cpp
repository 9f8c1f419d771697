#include "lumo/platform/rtl/System.h"

#include <exception>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

void TObject::Free() {
    // The memory goes also when a destruction step raises: the object is half destroyed either way.
    TFinally release([this] { delete this; });
    BeforeDestruction();
    Destroy();
}

namespace detail {

void HandleDroppedException(int uncaughtAtEntry) noexcept {
    if (ApplicationHandleException != nullptr) {
        try {
            ApplicationHandleException(nullptr);
        } catch (...) {
        }
        return;
    }
    if (std::uncaught_exceptions() == uncaughtAtEntry) std::terminate();
}

}  // namespace detail

void AbstractError() { throw EAbstractError("Abstract Error"); }

void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

}  // namespace platform
