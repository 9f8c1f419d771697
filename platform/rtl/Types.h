// Points and rectangles of the platform's coordinate system (right and bottom are exclusive).
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {

struct TPoint {
    Integer X = 0;
    Integer Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;

    Integer Width() const { return Right - Left; }
    Integer Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom) { return {Left, Top, Right, Bottom}; }
inline TRect Bounds(Integer Left, Integer Top, Integer Width, Integer Height) {
    return {Left, Top, Left + Width, Top + Height};
}

}  // namespace platform
