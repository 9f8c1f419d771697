// The platform's "set of" an enumeration: a bit mask of up to 64 elements.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {

// A set over an enumeration whose values lie in 0..63. Elements past the last named one are
// allowed, so a set can carry a marker that the enumeration does not name; a value of 64 or more
// can never be a member.
template <class E>
class TSet {
public:
    using Element = E;
    using Mask = std::uint64_t;
    static constexpr unsigned Capacity = 64;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> elements) {
        for (E e : elements) FMask |= Bit(e);
    }
    static constexpr TSet FromMask(Mask mask) {
        TSet s;
        s.FMask = mask;
        return s;
    }

    constexpr bool Contains(E e) const { return (FMask & Bit(e)) != 0; }
    constexpr void Include(E e) { FMask |= Bit(e); }
    constexpr void Exclude(E e) { FMask &= ~Bit(e); }
    constexpr bool Empty() const { return FMask == 0; }
    constexpr Mask ToMask() const { return FMask; }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromMask(a.FMask | b.FMask); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromMask(a.FMask & ~b.FMask); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromMask(a.FMask & b.FMask); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr Mask Bit(E e) {
        auto value = static_cast<unsigned>(e);
        return value < Capacity ? Mask{1} << value : 0;
    }
    Mask FMask = 0;
};

}  // namespace platform
