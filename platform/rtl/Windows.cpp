/*
 * Rounded integer scaling and a constant desktop handle, neither of which keeps any state.
 */
#include "lumo/platform/rtl/Windows.h"

#include <limits>

namespace platform {

Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
    if (Denominator == 0) return -1;
    const Int64 product = Int64{Number} * Numerator;
    const Int64 divisor = Denominator < 0 ? -Int64{Denominator} : Int64{Denominator};
    // Two Integers multiply within 64 bits, so only the quotient is range-checked. Rounding works
    // on magnitudes: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
    const Int64 magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    const Int64 result = (product < 0) != (Denominator < 0) ? -magnitude : magnitude;
    if (result < std::numeric_limits<Integer>::min() || result > std::numeric_limits<Integer>::max()) return -1;
    return static_cast<Integer>(result);
}

// Headless, the desktop is a fixed number that no other window uses.
HWND GetDesktopWindow() { return 0x10010; }

}  // namespace platform
