// Shared by the form-file sources only; not part of the unit's interface.
#pragma once

#include "lumo/platform/rtl/SysUtils.h"

namespace platform::filer_detail {

// Deeper nesting of values or components than any form needs; a stream that goes deeper is
// refused before it can exhaust the stack.
constexpr int MaxNesting = 256;

[[noreturn]] inline void RaiseUnknownValue(int tag) {
    throw EReadError("Unknown value type " + std::to_string(tag) + " in the form stream");
}

// Counts one level of nesting while it lives.
class TNestingGuard {
public:
    explicit TNestingGuard(int& depth) : FDepth(depth) {
        if (++FDepth > MaxNesting) {
            --FDepth;
            throw EReadError("The form stream nests values too deeply");
        }
    }
    ~TNestingGuard() { --FDepth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& FDepth;
};

} // namespace platform::filer_detail
