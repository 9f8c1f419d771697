// The message of the conversion error that an action raises, for tables of bad input.
#pragma once

#include "lumo/platform/rtl/SysUtils.h"

namespace platform::test {

template <class F>
String ErrorOf(F action) {
    try {
        action();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace platform::test
