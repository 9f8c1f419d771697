/*
 * Answers interface queries and frees the object at count zero; GetInterface takes no reference,
 * so QueryInterface adds the caller's.
 */
#include "lumo/platform/rtl/Interfaces.h"

namespace platform {

HRESULT TInterfacedObject::QueryInterface(const TGUID& iid, void** obj) {
    *obj = GetInterface(iid);
    if (*obj == nullptr) return E_NOINTERFACE;
    _AddRef();
    return S_OK;
}

Integer TInterfacedObject::_Release() {
    Integer count = --FRefCount;
    // The local count stays readable after Free.
    if (count == 0) Free();
    return count;
}

void* TInterfacedObject::GetInterface(const TGUID& iid) {
    return iid == IInterface::IID ? static_cast<IInterface*>(this) : nullptr;
}

} // namespace platform
