// Variant arrays: bounds, element access, locking and redimension.
#include <cstring>
#include <limits>

#include "lumo/platform/rtl/VariantData.h"
#include "lumo/platform/rtl/Variants.h"

namespace platform {

using A = VariantAccess;
using detail::TVarArrayData;

namespace detail {

// The caller receives a newly allocated block. It starts unlocked because pointers handed out by
// VarArrayLock refer to the source's storage; an inherited count would make VarArrayRedim refuse
// the copy with no matching unlock to come.
TVarArrayData* CloneArray(const TVarArrayData& source) {
    auto* copy = new TVarArrayData(source);
    copy->LockCount = 0;
    return copy;
}

} // namespace detail

namespace {

// Bytes per element kept in the raw storage; 0 for the types kept as variants, -1 for none.
int ElementSize(TVarType type) {
    switch (type) {
    case varShortInt:
    case varByte:
        return 1;
    case varSmallint:
    case varWord:
    case varBoolean:
        return 2; // Booleans as 16-bit -1 or 0
    case varInteger:
    case varLongWord:
    case varSingle:
    case varError:
        return 4;
    case varDouble:
    case varCurrency:
    case varDate:
    case varInt64:
    case varUInt64:
        return 8;
    case varOleStr:
    case varDispatch:
    case varUnknown:
    case varVariant:
        return 0;
    // VarArrayCreate turns this -1 into an error, so the other functions here rely on a size of
    // zero or more and test only for raw or variant storage.
    default:
        return -1;
    }
}

[[noreturn]] void CreateError() {
    throw EVariantArrayCreateError("Error creating variant or safe array");
}
[[noreturn]] void BadIndex() {
    throw EVariantBadIndexError("Variant or safe array index out of bounds");
}
[[noreturn]] void InvalidArg() {
    throw EVariantInvalidArgError("Invalid argument");
}

TVarArrayData& ArrayData(const Variant& a) {
    if (!VarIsArray(a)) InvalidArg();
    // Gives writable data from a const variant, which is what lets VarArrayLock and VarArrayUnlock
    // change the lock count through a const reference.
    return *A::ArrayOf(a);
}

// The initial value of an element kept as a variant.
Variant EmptyElement(TVarType type) {
    // New elements carry the array's element type from the start: an unset varOleStr element reads
    // as an empty string, not as an empty variant.
    switch (type) {
    case varOleStr:
        return WideString();
    case varDispatch:
        return InterfacePtr<IDispatch>();
    case varUnknown:
        return InterfacePtr<IInterface>();
    default:
        return Variant();
    }
}

std::size_t ElementCount(const TVarArrayData& data) {
    std::size_t count = 1;
    // One dimension without elements makes the whole count zero. The product is not checked here;
    // VarArrayCreate and VarArrayRedim keep it within the Integer range before they call Resize.
    for (const auto& bound : data.Bounds)
        count *= static_cast<std::size_t>(bound.ElementCount);
    return count;
}

// Sizes the storage for the bounds, keeping the elements that remain.
void Resize(TVarArrayData& data) {
    std::size_t count = ElementCount(data);
    int size = ElementSize(data.ElementType);
    if (size > 0)
        data.Raw.resize(count * static_cast<std::size_t>(size));
    else
        data.Items.resize(count, EmptyElement(data.ElementType));
}

// Position of an element in the storage, first index fastest.
std::size_t Offset(const TVarArrayData& data, std::initializer_list<Integer> indices) {
    // With bounds 0..2 and 1..4, the indices (2, 3) give 2 * 1 for the first dimension and (3 - 1)
    // * 3 for the second, so offset 8 of 12 elements.
    if (indices.size() != data.Bounds.size()) BadIndex();
    std::size_t offset = 0, stride = 1;
    const Integer* index = indices.begin();
    for (const auto& bound : data.Bounds) {
        // Widened before subtracting, because an index near the top of the Integer range and a low
        // bound near the bottom would overflow 32 bits.
        Int64 relative = Int64{*index++} - bound.LowBound;
        if (relative < 0 || relative >= bound.ElementCount) BadIndex();
        offset += static_cast<std::size_t>(relative) * stride;
        stride *= static_cast<std::size_t>(bound.ElementCount);
    }
    return offset;
}

template <class T> Variant RawElement(const Byte* at, TVarType type) {
    T value;
    // Copied bytewise because the raw buffer holds bytes, not objects of type T, and must not be
    // read through a T pointer.
    std::memcpy(&value, at, sizeof(T));
    return A::FromBits(type, value);
}

Variant GetRaw(const TVarArrayData& data, std::size_t offset) {
    const Byte* at = data.Raw.data() + offset * static_cast<std::size_t>(ElementSize(data.ElementType));
    // The element is picked up as an unsigned pattern of its width, and the type tag passed to
    // FromBits gives it its meaning, so a Single and an Integer share the 4-byte case. The default
    // stands for 8 bytes, as VarArrayGet serves size 0 from Items.
    switch (ElementSize(data.ElementType)) {
    case 1:
        return RawElement<Byte>(at, data.ElementType);
    case 2:
        if (data.ElementType == varBoolean) {
            Word bits;
            std::memcpy(&bits, at, sizeof bits);
            // Any nonzero pattern counts as true, including a 1 written directly through a locked
            // pointer.
            return bits != 0;
        }
        return RawElement<Word>(at, data.ElementType);
    case 4:
        return RawElement<LongWord>(at, data.ElementType);
    default:
        return RawElement<UInt64>(at, data.ElementType);
    }
}

void PutRaw(TVarArrayData& data, std::size_t offset, const Variant& value) {
    int size = ElementSize(data.ElementType);
    Byte* at = data.Raw.data() + offset * static_cast<std::size_t>(size);
    // Converted before the storage is touched, so a conversion that raises leaves the old element
    // in place.
    Variant converted = VarAsType(value, data.ElementType);
    if (data.ElementType == varBoolean) {
        Word bits = converted.AsBoolean() ? 0xFFFF : 0;
        std::memcpy(at, &bits, sizeof bits);
        return;
    }
    UInt64 bits = A::BitsAs<UInt64>(converted);
    // Taking the first bytes of the 64-bit value as its low bytes relies on little-endian order.
    std::memcpy(at, &bits, static_cast<std::size_t>(size)); // the low bytes hold the value
}

} // namespace

Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType) {
    if (bounds.size() == 0 || bounds.size() % 2 != 0 || ElementSize(elementType) < 0) CreateError();
    auto* data = new TVarArrayData();
    data->ElementType = elementType;
    // Wrapped in the variant before the loop, which may raise; nothing in this function deletes
    // the block itself. The data pointer stays in use for filling in the bounds.
    Variant result = A::FromArray(data);
    std::size_t count = 1;
    for (const Integer* bound = bounds.begin(); bound != bounds.end(); bound += 2) {
        // Bounds come in low, high pairs: {1, 5} gives 5 elements, {0, -1} gives an empty
        // dimension, which is allowed, and {0, -2} gives -1 and raises.
        Int64 elements = Int64{bound[1]} - bound[0] + 1;
        if (elements < 0 || elements > std::numeric_limits<Integer>::max()) CreateError();
        count *= static_cast<std::size_t>(elements);
        // Tested after each factor, so the running product never grows far enough to wrap a 64-bit
        // size before it is caught.
        if (count > std::numeric_limits<Integer>::max()) CreateError();
        data->Bounds.push_back({bound[0], static_cast<Integer>(elements)});
    }
    Resize(*data);
    return result;
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
    // An empty list asks for the bounds {0, -1} and so yields an array with no elements. The
    // assign below keeps the count in step with these bounds.
    Variant result = VarArrayCreate({0, static_cast<Integer>(values.size()) - 1}, varVariant);
    A::ArrayOf(result)->Items.assign(values.begin(), values.end());
    return result;
}

Integer VarArrayDimCount(const Variant& a) {
    return VarIsArray(a) ? static_cast<Integer>(A::ArrayOf(a)->Bounds.size()) : 0;
}

Integer VarArrayLowBound(const Variant& a, Integer dim) {
    const TVarArrayData& data = ArrayData(a);
    // Dimensions are numbered from 1, so dim 1 is Bounds[0].
    if (dim < 1 || dim > static_cast<Integer>(data.Bounds.size())) BadIndex();
    return data.Bounds[dim - 1].LowBound;
}

Integer VarArrayHighBound(const Variant& a, Integer dim) {
    const TVarArrayData& data = ArrayData(a);
    if (dim < 1 || dim > static_cast<Integer>(data.Bounds.size())) BadIndex();
    // For an empty dimension this is one below the low bound, so a loop from low to high runs zero
    // times.
    return data.Bounds[dim - 1].LowBound + data.Bounds[dim - 1].ElementCount - 1;
}

Variant VarArrayGet(const Variant& a, std::initializer_list<Integer> indices) {
    const TVarArrayData& data = ArrayData(a);
    std::size_t offset = Offset(data, indices);
    return ElementSize(data.ElementType) == 0 ? data.Items[offset] : GetRaw(data, offset);
}

Variant VarArrayGet(const Variant& a, Integer index) {
    return VarArrayGet(a, {index});
}

void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<Integer> indices) {
    TVarArrayData& data = ArrayData(a);
    std::size_t offset = Offset(data, indices);
    if (ElementSize(data.ElementType) > 0)
        PutRaw(data, offset, value);
    else if (data.ElementType == varVariant)
        data.Items[offset] = value;
    else
        data.Items[offset] = VarAsType(value, data.ElementType);
}

void VarArrayPut(Variant& a, const Variant& value, Integer index) {
    VarArrayPut(a, value, {index});
}

void* VarArrayLock(const Variant& a) {
    TVarArrayData& data = ArrayData(a);
    ++data.LockCount;
    // The pointer leads to packed elements for raw types but to Variant objects for the rest,
    // strings and interfaces included, so the caller must know the element type. Locks nest, and
    // each needs its own VarArrayUnlock.
    if (ElementSize(data.ElementType) > 0) return data.Raw.data();
    return data.Items.data();
}

void VarArrayUnlock(const Variant& a) {
    TVarArrayData& data = ArrayData(a);
    if (data.LockCount == 0) InvalidArg();
    --data.LockCount;
}

// Only the last dimension can change. Its index has the largest stride, so existing elements keep
// their offsets: growing 3 by 4 to 3 by 6 leaves the element at offset 8 where it was.
void VarArrayRedim(Variant& a, Integer highBound) {
    TVarArrayData& data = ArrayData(a);
    // Resizing may move the storage, which would leave pointers from VarArrayLock dangling.
    if (data.LockCount > 0) throw EVariantArrayLockedError("Variant or safe array is locked");
    auto& last = data.Bounds.back();
    Int64 elements = Int64{highBound} - last.LowBound + 1;
    UInt64 others = 1;
    for (std::size_t i = 0; i + 1 < data.Bounds.size(); ++i)
        others *= static_cast<UInt64>(data.Bounds[i].ElementCount);
    // Runs before anything is modified, so a refused size leaves bounds and elements as they were.
    if (elements < 0 || static_cast<UInt64>(elements) * others > std::numeric_limits<Integer>::max())
        InvalidArg();
    // Must precede Resize, which works out the new storage size from the bounds.
    last.ElementCount = static_cast<Integer>(elements);
    Resize(data);
}

} // namespace platform
