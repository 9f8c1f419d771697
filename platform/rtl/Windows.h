// The few routines of the desktop's system interface that the platform's callers use, headless.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {

// A window of the desktop: a number that names it, 0 for none.
using HWND = NativeInt;

// Number * Numerator / Denominator through a 64-bit product, rounded to the nearest integer (half
// away from zero); -1 when Denominator is 0 or the result does not fit an Integer.
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);

// The desktop's own window.
HWND GetDesktopWindow();

}  // namespace platform
