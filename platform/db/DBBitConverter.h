// Fixed-width values, variants and interface references in byte-array field buffers.
#pragma once

#include <cstring>
#include <type_traits>

#include "lumo/platform/db/DBTypes.h"
#include "lumo/platform/rtl/Variants.h"

namespace platform {

// Values are stored at an offset of a byte array in the machine's (little-endian) layout. The
// checked forms raise ERangeError "Argument out of range" when the value does not fit the array;
// the unchecked ones leave that to the caller.
class TDBBitConverter {
public:
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static void From(const T& value, TBytes& bytes, std::size_t offset = 0) {
        CheckRange(bytes, offset, sizeof(T));
        UnsafeFrom(value, bytes, offset);
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static T InTo(const TBytes& bytes, std::size_t offset = 0) {
        CheckRange(bytes, offset, sizeof(T));
        return UnsafeInTo<T>(bytes, offset);
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static void UnsafeFrom(const T& value, TBytes& bytes, std::size_t offset = 0) {
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static T UnsafeInTo(const TBytes& bytes, std::size_t offset = 0) {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }

    // The area at offset holds a variant (all zero bytes are Unassigned). Storing assigns to it:
    // the variant held before is released, the new one holds its own reference.
    static void UnsafeFromVariant(const Variant& value, TBytes& bytes, std::size_t offset = 0);
    // A copy of the variant at offset; the area keeps its own.
    static Variant UnsafeInToVariant(const TBytes& bytes, std::size_t offset = 0);
    // Takes the variant at offset out of the area, which is left Unassigned.
    static Variant UnsafeTakeVariant(TBytes& bytes, std::size_t offset = 0);

    // The interface pointer at offset, as 8 bytes, without a reference of its own.
    static void UnsafeFromInterface(IInterface* value, TBytes& bytes, std::size_t offset = 0);
    // A counted reference to the interface at offset.
    static InterfacePtr<IInterface> UnsafeInToInterface(const TBytes& bytes, std::size_t offset = 0);

private:
    static void CheckRange(const TBytes& bytes, std::size_t offset, std::size_t size);
};

}  // namespace platform
