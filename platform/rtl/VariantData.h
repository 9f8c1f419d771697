// Inside view of a variant, shared by the files of the Variants unit only.
#pragma once

#include <cstring>
#include <vector>

#include "lumo/platform/rtl/Variants.h"

namespace platform {

namespace detail {

struct TVarArrayBound {
    Integer LowBound;
    Integer ElementCount;
};

// Elements of a fixed-size type live in Raw; those of the string, interface and varVariant types in
// Items. Dimensions are stored first index fastest.
struct TVarArrayData {
    TVarType ElementType = varVariant;
    std::vector<TVarArrayBound> Bounds;
    std::vector<Byte> Raw;
    std::vector<Variant> Items;
    Integer LockCount = 0;
};

TVarArrayData* CloneArray(const TVarArrayData& source);

} // namespace detail

// Reads and builds the stored parts of a variant.
struct VariantAccess {
    // The stored value of a fixed-size type (or an interface pointer) as T.
    template <class T> static T BitsAs(const Variant& v) {
        T value;
        std::memcpy(&value, &v.FBits, sizeof(T));
        return value;
    }
    template <class T> static Variant FromBits(TVarType type, T value) {
        Variant result;
        std::memcpy(&result.FBits, &value, sizeof(T));
        result.FVType = type;
        return result;
    }
    template <class T> static const T& Shared(const Variant& v) {
        return static_cast<const detail::TVarBox<T>*>(v.FShared)->Value;
    }
    static detail::TVarArrayData* ArrayOf(const Variant& v) { return v.FArray; }
    // Takes ownership of data.
    static Variant FromArray(detail::TVarArrayData* data) {
        Variant result;
        result.FArray = data;
        result.FVType = static_cast<TVarType>(data->ElementType | varArray);
        return result;
    }
};

} // namespace platform
