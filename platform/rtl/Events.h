// Events: method pointers, an object together with one of its methods.
#pragma once

#include <cstddef>
#include <utility>

#include "lumo/platform/rtl/System.h"

namespace platform {

// An event in untyped form, as reflection reads, stores and compares it: the code to call and the
// object to call it on.
struct TMethod {
    void* Code = nullptr;
    void* Data = nullptr;

    friend bool operator==(const TMethod&, const TMethod&) = default;
};

template <class Signature>
class TEvent;

// A method pointer of the given signature, or nothing. Bind<&TForm::ButtonClick>(form) makes one;
// Assigned() tells whether there is one. Calling an unassigned event does nothing and returns R().
template <class R, class... Args>
class TEvent<R(Args...)> {
public:
    // Calls the method on Data; Bind generates one per bound method.
    using TCode = R (*)(void* Data, Args... args);

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    TEvent(TCode code, void* data) : FCode(code), FData(data) {}

    template <auto Method, class T>
    static TEvent Bind(T* object) {
        return TEvent(&CallMethod<Method, T>, object);
    }

    // The untyped form; FromMethod accepts only what ToMethod of the same event type produced.
    TMethod ToMethod() const { return TMethod{reinterpret_cast<void*>(FCode), FData}; }
    static TEvent FromMethod(const TMethod& method) {
        return TEvent(reinterpret_cast<TCode>(method.Code), method.Data);
    }

    bool Assigned() const { return FCode != nullptr; }
    void* Data() const { return FData; }

    R operator()(Args... args) const {
        if (FCode == nullptr) return R();
        return FCode(FData, std::forward<Args>(args)...);
    }

    friend bool operator==(const TEvent&, const TEvent&) = default;

private:
    template <auto Method, class T>
    static R CallMethod(void* data, Args... args) {
        return (static_cast<T*>(data)->*Method)(std::forward<Args>(args)...);
    }

    TCode FCode = nullptr;
    void* FData = nullptr;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace platform
