// The core of the run-time library: basic types, strings, objects and class references.
#pragma once

#include <compare>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using LongWord = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using NativeInt = std::intptr_t;
using Boolean = bool;
using Single = float;
using Double = double;
using Extended = double;  // as on 64-bit targets of the platform

// Days since 30 December 1899, with the time as the fraction of a day.
using TDateTime = double;
using TDate = TDateTime;
using TTime = TDateTime;

// 16-bit character of UTF-16 text.
using Char = char16_t;
using WideChar = char16_t;
using AnsiChar = char;

// Text in UTF-8.
using String = std::string;
// Text in UTF-16.
using WideString = std::u16string;
using UnicodeString = String;

using TBytes = std::vector<Byte>;

// Text in the system ANSI code page (UTF-8 unless the application sets another code page).
// A type of its own so that variants and type information can tell it from String.
class AnsiString {
public:
    AnsiString() = default;
    explicit AnsiString(std::string bytes) : FBytes(std::move(bytes)) {}
    explicit AnsiString(const char* bytes) : FBytes(bytes) {}

    const std::string& Bytes() const { return FBytes; }
    std::string& Bytes() { return FBytes; }
    std::size_t Length() const { return FBytes.size(); }
    bool IsEmpty() const { return FBytes.empty(); }
    const char* c_str() const { return FBytes.c_str(); }

    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend auto operator<=>(const AnsiString&, const AnsiString&) = default;

private:
    std::string FBytes;
};

// Fixed-point number: a 64-bit integer holding the value times 10000.
struct Currency {
    static constexpr Int64 Scale = 10000;
    Int64 Value = 0;  // scaled

    static constexpr Currency FromScaled(Int64 scaled) { return Currency{scaled}; }
    static Currency FromDouble(double value);  // rounds half away from zero; EOverflow when out of range
    static constexpr Currency FromInt(Int64 value) { return Currency{value * Scale}; }
    double ToDouble() const { return static_cast<double>(Value) / Scale; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return {a.Value + b.Value}; }
    friend constexpr Currency operator-(Currency a, Currency b) { return {a.Value - b.Value}; }
    friend constexpr Currency operator-(Currency a) { return {-a.Value}; }
};

class TObject;
struct TClassInfo;
// A class reference: the class's metaclass record.
using TClass = const TClassInfo*;

// Extension slots of a metaclass record, filled by the reflection layer.
struct TClassTypeData;

// Every metaclass record is constant-initialised: the copies that a program and each library make of
// a class's record are then identical from load time on, whichever compiler made them, and the
// dynamic linker may bind every reference to any one of them.
struct TClassInfo {
    const char* Name;
    TClass (*ParentOf)();  // the parent's ClassInfo; null for TObject
    // Allocates an instance with its members default-initialised; the virtual Create runs afterwards.
    // Null for abstract classes.
    TObject* (*Allocate)();
    // Published properties, attributes and the like; owned by the reflection layer.
    mutable TClassTypeData* TypeData = nullptr;

    std::string_view ClassName() const { return Name; }
    TClass Parent() const { return ParentOf != nullptr ? ParentOf() : nullptr; }
    bool InheritsFrom(TClass ancestor) const {
        for (TClass c = this; c != nullptr; c = c->Parent())
            if (c == ancestor) return true;
        return false;
    }
};

[[noreturn]] void AbstractError();  // raises EAbstractError
[[noreturn]] void RaiseInvalidCast();  // raises EInvalidCast

template <class T>
constexpr TObject* (*AllocatorOf())() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return []() -> TObject* { return new T(); };
}

// Declares the metaclass of a class inside its body. Self names the class, Base its parent; the
// body goes on in a private section. A class whose method hides the inherited overloads of its name
// (Delphi's reintroduce, mostly for Create) names them with a protected "using inherited::Create;":
// callers still see only the new overloads, and the compiler knows the hiding is meant.
#define LUMO_CLASS(Self, Base)                                                                       \
public:                                                                                              \
    using inherited = Base;                                                                          \
    static ::platform::TClass ClassInfo() {                                                          \
        static constinit const ::platform::TClassInfo info{#Self, &Base::ClassInfo,                  \
                                                           ::platform::AllocatorOf<Self>()};         \
        return &info;                                                                                \
    }                                                                                                \
    ::platform::TClass ClassType() const override { return ClassInfo(); }                            \
                                                                                                     \
private:

// The root of every class. The C++ constructor only sets member defaults; the platform's
// constructor is the virtual Create, its destructor the virtual Destroy. Objects are made
// with New<T>(...) and released with Free().
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass ClassInfo() {
        static constinit const TClassInfo info{"TObject", nullptr, AllocatorOf<TObject>()};
        return &info;
    }
    virtual TClass ClassType() const { return ClassInfo(); }
    std::string_view ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }

    virtual void Create() {}
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    virtual void Destroy() {}

    // Runs BeforeDestruction and the Destroy chain, then releases the memory (also when a step
    // raises). For references that may be null, FreeAndNil.
    void Free();
};

// Runs the platform's construction on a freshly allocated object: Create(args...), then
// AfterConstruction. When Create raises, the destruction steps run and the memory is released
// before the exception goes on.
template <class T, class... Args>
T* Construct(T* object, Args&&... args) {
    try {
        object->Create(std::forward<Args>(args)...);
    } catch (...) {
        object->Destroy();
        delete object;
        throw;
    }
    object->AfterConstruction();
    return object;
}

// Makes an instance of T through its virtual Create(args...).
template <class T, class... Args>
T* New(Args&&... args) {
    return Construct(new T(), std::forward<Args>(args)...);
}

// Makes an instance of the class that a class reference names, through its virtual Create.
// Base is the static type whose Create(args...) runs (for example TComponent with an owner).
template <class Base, class... Args>
Base* NewOf(TClass cls, Args&&... args) {
    if (cls == nullptr || cls->Allocate == nullptr || !cls->InheritsFrom(Base::ClassInfo())) RaiseInvalidCast();
    return Construct(static_cast<Base*>(cls->Allocate()), std::forward<Args>(args)...);
}

template <class T>
void FreeAndNil(T*& object) {
    T* old = object;
    object = nullptr;
    if (old != nullptr) old->Free();
}

namespace detail {

// Runs the release step of a scope that is being left. On a normal exit the step may raise; while an
// exception unwinds the scope (more in flight than when it began) the step's own exception is
// dropped, so that the first one goes on (the platform replaces it; C++ cannot carry two). The
// exceptions in flight are counted only when the step raises: a scope that is left normally, on
// every scroll, makes no call for it.
template <class Step>
void ReleaseOnExit(int uncaughtAtEntry, Step&& step) {
    try {
        step();
    } catch (...) {
        if (std::uncaught_exceptions() == uncaughtAtEntry) throw;
    }
}

// Called inside a catch block in a destructor that must not raise: hands the exception to the
// application's exception hook; without one, drops it while another exception unwinds
// (uncaughtAtEntry counts those in flight when the owner was made) and ends the program otherwise.
void HandleDroppedException(int uncaughtAtEntry) noexcept;

}  // namespace detail

// An owning pointer for an object made with New: it calls Free() on every exit from its scope.
//
//     auto data = MakeOwned<TLumoData>(nullptr);
//     data->Open();   // freed even when Open raises
//
// Its destructor never raises, so that it can be a member of any class: when Free raises there, the
// exception goes to the application's exception hook (ApplicationHandleException), as errors do that
// no caller can take; without a hook it is dropped while another exception unwinds and ends the
// program otherwise. Call reset() to receive the exception of a Free yourself.
template <class T>
class [[nodiscard]] TOwned {
public:
    TOwned() = default;
    TOwned(std::nullptr_t) {}
    explicit TOwned(T* object) : FObject(object) {}
    TOwned(TOwned&& other) noexcept : FObject(other.release()) {}
    TOwned& operator=(TOwned&& other) {
        reset(other.release());
        return *this;
    }
    ~TOwned() {
        try {
            reset();
        } catch (...) {
            detail::HandleDroppedException(FUncaught);
        }
    }

    T* get() const { return FObject; }
    T* operator->() const { return FObject; }
    T& operator*() const { return *FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    friend bool operator==(const TOwned& owned, std::nullptr_t) { return owned.FObject == nullptr; }
    // Gives up ownership without freeing.
    T* release() { return std::exchange(FObject, nullptr); }
    // Frees the object held, if any, and holds object instead.
    void reset(T* object = nullptr) {
        if (T* old = std::exchange(FObject, object); old != nullptr) old->Free();
    }

private:
    T* FObject = nullptr;
    int FUncaught = std::uncaught_exceptions();
};

template <class T, class... Args>
TOwned<T> MakeOwned(Args&&... args) {
    return TOwned<T>(New<T>(std::forward<Args>(args)...));
}

// The platform's try/finally: runs the restore code once on every exit from the scope.
//
//     DisableControls();
//     TFinally restore([&] { EnableControls(); });
//
// A restore that raises while the scope is left by an exception is dropped, so that the first
// exception goes on; on a normal exit it raises. A restore declared noexcept just runs: the scope
// then skips counting the exceptions in flight, which costs a call on each side of hot loops.
template <class Restore>
class [[nodiscard]] TFinally {
public:
    explicit TFinally(Restore restore) : FRestore(std::move(restore)) {}
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;
    ~TFinally() noexcept(false) {
        if constexpr (CannotRaise)
            FRestore();
        else
            detail::ReleaseOnExit(FUncaught, FRestore);
    }

private:
    static constexpr bool CannotRaise = std::is_nothrow_invocable_v<Restore&>;
    Restore FRestore;
    int FUncaught = CannotRaise ? 0 : std::uncaught_exceptions();
};

// The try/finally of a hot path, as a call: runs Body, then Restore, also when Body raises; a
// Restore that raises then is dropped, so that Body's exception goes on. Unlike the scope guard it
// needs no count of the exceptions in flight, which costs a call into the C++ run time on each use.
//
//     TryFinally([&] { Fetch(); }, [&] { Notify(); });
template <class Body, class Restore>
void TryFinally(Body&& body, Restore&& restore) {
    try {
        body();
    } catch (...) {
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
    restore();
}

// Undo unless it completed: runs the undo only when an exception leaves the scope, dropping its own.
template <class Undo>
class [[nodiscard]] TOnFailure {
public:
    explicit TOnFailure(Undo undo) : FUndo(std::move(undo)) {}
    TOnFailure(const TOnFailure&) = delete;
    TOnFailure& operator=(const TOnFailure&) = delete;
    ~TOnFailure() {
        if (std::uncaught_exceptions() != FUncaught) detail::ReleaseOnExit(FUncaught, FUndo);
    }

private:
    Undo FUndo;
    int FUncaught = std::uncaught_exceptions();
};

// The platform's "is": true when object is non-null and of class T or a descendant.
template <class T>
bool Is(const TObject* object) {
    return object != nullptr && object->InheritsFrom(T::ClassInfo());
}

// The platform's "as": null stays null, an object of another class raises EInvalidCast.
template <class T>
T* As(TObject* object) {
    if (object == nullptr) return nullptr;
    if (!object->InheritsFrom(T::ClassInfo())) RaiseInvalidCast();
    return static_cast<T*>(object);
}

}  // namespace platform
