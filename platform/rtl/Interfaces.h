// Reference-counted interfaces in the platform's style: IInterface (IUnknown) with QueryInterface
// by GUID, IDispatch as an interface of its own, TInterfacedObject and a counted reference.
#pragma once

#include <array>
#include <utility>

#include "lumo/platform/rtl/System.h"

namespace platform {

struct TGUID {
    LongWord D1 = 0;
    Word D2 = 0;
    Word D3 = 0;
    std::array<Byte, 8> D4{};

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
};

using HRESULT = Integer;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// Interfaces derive virtually from IInterface, so an object that implements several of them has one
// reference count and one QueryInterface.
class IInterface {
public:
    static constexpr TGUID IID{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    // Sets obj to the interface that iid names (with a reference taken) and answers S_OK, or sets
    // it to null and answers E_NOINTERFACE.
    virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
    virtual Integer _AddRef() = 0;
    virtual Integer _Release() = 0;

protected:
    ~IInterface() = default; // released through _Release only
};
using IUnknown = IInterface;

// The automation interface; the library only needs to tell it from IInterface.
class IDispatch : public virtual IInterface {
public:
    static constexpr TGUID IID{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

protected:
    ~IDispatch() = default;
};

// An object whose lifetime follows its interface references: the last _Release frees it. The count
// stays above zero while Create runs, so references taken and dropped there do not free the object.
class TInterfacedObject : public TObject, public virtual IInterface {
    LUMO_CLASS(TInterfacedObject, TObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    Integer _AddRef() override { return ++FRefCount; }
    Integer _Release() override;
    void AfterConstruction() override { --FRefCount; }
    Integer RefCount() const { return FRefCount; }

protected:
    // The interface of this object that iid names, as a pointer of that interface's own type
    // (static_cast<IDispatch*>(this) for IDispatch), without a reference taken; null when it has
    // none. Overrides add their interfaces and end with the inherited call.
    virtual void* GetInterface(const TGUID& iid);

private:
    Integer FRefCount = 1;
};

// A counted reference to an interface: copying takes a reference, destruction drops it.
template <class I> class InterfacePtr {
public:
    InterfacePtr() = default;
    InterfacePtr(std::nullptr_t) {}
    InterfacePtr(I* intf) : FIntf(intf) {
        if (FIntf != nullptr) FIntf->_AddRef();
    }
    InterfacePtr(const InterfacePtr& other) : InterfacePtr(other.FIntf) {}
    InterfacePtr(InterfacePtr&& other) noexcept : FIntf(std::exchange(other.FIntf, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr other) noexcept {
        std::swap(FIntf, other.FIntf);
        return *this;
    }
    ~InterfacePtr() {
        if (FIntf != nullptr) FIntf->_Release();
    }

    // Takes over a reference that the caller already holds (as QueryInterface hands out).
    static InterfacePtr Adopt(I* intf) {
        InterfacePtr result;
        result.FIntf = intf;
        return result;
    }

    I* Get() const { return FIntf; }
    I* operator->() const { return FIntf; }
    explicit operator bool() const { return FIntf != nullptr; }
    friend bool operator==(const InterfacePtr& a, const InterfacePtr& b) { return a.FIntf == b.FIntf; }

private:
    I* FIntf = nullptr;
};

// The platform's Supports: the interface I of intf, or null when intf is null or lacks it.
template <class I> InterfacePtr<I> Supports(IInterface* intf) {
    void* obj = nullptr;
    if (intf == nullptr || intf->QueryInterface(I::IID, &obj) != S_OK) return nullptr;
    return InterfacePtr<I>::Adopt(static_cast<I*>(obj));
}

} // namespace platform
