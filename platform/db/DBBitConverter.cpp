#include "lumo/platform/db/DBBitConverter.h"

#include <new>

namespace platform {

namespace {

// A variant lives in a byte array that need not be aligned for it. Its bytes move to an aligned
// area for each operation and back; a variant holds no pointer to itself, so moving the bytes
// moves the variant.
class TRelocatedVariant {
public:
    TRelocatedVariant(const TBytes& bytes, std::size_t offset) {
        std::memcpy(FStorage, bytes.data() + offset, sizeof(Variant));
    }
    Variant& Get() { return *std::launder(reinterpret_cast<Variant*>(FStorage)); }
    void StoreInto(TBytes& bytes, std::size_t offset) const {
        std::memcpy(bytes.data() + offset, FStorage, sizeof(Variant));
    }

private:
    alignas(Variant) unsigned char FStorage[sizeof(Variant)];
};

}  // namespace

void TDBBitConverter::CheckRange(const TBytes& bytes, std::size_t offset, std::size_t size) {
    if (offset > bytes.size() || bytes.size() - offset < size) throw ERangeError("Argument out of range");
}

void TDBBitConverter::UnsafeFromVariant(const Variant& value, TBytes& bytes, std::size_t offset) {
    TRelocatedVariant slot(bytes, offset);
    slot.Get() = value;
    slot.StoreInto(bytes, offset);
}

Variant TDBBitConverter::UnsafeInToVariant(const TBytes& bytes, std::size_t offset) {
    TRelocatedVariant slot(bytes, offset);
    return slot.Get();  // a copy; the bytes keep their own reference
}

Variant TDBBitConverter::UnsafeTakeVariant(TBytes& bytes, std::size_t offset) {
    TRelocatedVariant slot(bytes, offset);
    Variant result = std::move(slot.Get());
    slot.StoreInto(bytes, offset);
    return result;
}

void TDBBitConverter::UnsafeFromInterface(IInterface* value, TBytes& bytes, std::size_t offset) {
    UnsafeFrom(value, bytes, offset);
}

InterfacePtr<IInterface> TDBBitConverter::UnsafeInToInterface(const TBytes& bytes, std::size_t offset) {
    return InterfacePtr<IInterface>(UnsafeInTo<IInterface*>(bytes, offset));
}

}  // namespace platform
