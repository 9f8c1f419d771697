#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/Units.h"

using namespace platform;

namespace {

std::vector<std::string> trace;

class TShape : public TObject {
    LUMO_CLASS(TShape, TObject)
public:
    void Create() override {
        inherited::Create();
        trace.push_back("TShape.Create:" + DefaultName());
    }
    void Destroy() override {
        trace.push_back("TShape.Destroy");
        inherited::Destroy();
    }
    virtual std::string DefaultName() const { return "shape"; }
};

class TCircle : public TShape {
    LUMO_CLASS(TCircle, TShape)
public:
    void Create() override {
        inherited::Create();
        trace.push_back("TCircle.Create");
        if (FailInCreate) throw EConvertError("bad circle");
    }
    void Destroy() override {
        trace.push_back("TCircle.Destroy");
        inherited::Destroy();
        if (FailInDestroy) throw EConvertError("bad close");
    }
    std::string DefaultName() const override { return "circle"; }
    static inline bool FailInCreate = false;
    static inline bool FailInDestroy = false;
};

class TAbstractShape : public TShape {
    LUMO_CLASS(TAbstractShape, TShape)
public:
    virtual double Area() const = 0;
};

}  // namespace

TEST(ObjectModel, CreateReachesTheMostDerivedOverrideAndDestroyRunsTheChain) {
    trace.clear();
    TShape* shape = New<TCircle>();
    shape->Free();
    EXPECT_EQ(trace, (std::vector<std::string>{"TShape.Create:circle", "TCircle.Create", "TCircle.Destroy",
                                              "TShape.Destroy"}));
}

TEST(ObjectModel, FailedCreateRunsDestroyAndRethrows) {
    trace.clear();
    TCircle::FailInCreate = true;
    EXPECT_THROW(New<TCircle>(), EConvertError);
    TCircle::FailInCreate = false;
    EXPECT_EQ(trace.back(), "TShape.Destroy");
}

TEST(ObjectModel, ClassReferencesKnowTheirAncestryAndBuildTheNamedClass) {
    TClass cls = TCircle::ClassInfo();
    EXPECT_EQ(cls->ClassName(), "TCircle");
    EXPECT_TRUE(cls->InheritsFrom(TShape::ClassInfo()));
    EXPECT_TRUE(cls->InheritsFrom(TObject::ClassInfo()));
    EXPECT_FALSE(TShape::ClassInfo()->InheritsFrom(cls));
    EXPECT_EQ(TAbstractShape::ClassInfo()->Allocate, nullptr);

    trace.clear();
    TShape* shape = NewOf<TShape>(cls);
    EXPECT_EQ(shape->ClassType(), cls);
    EXPECT_EQ(trace.front(), "TShape.Create:circle");
    EXPECT_TRUE(Is<TCircle>(shape));
    EXPECT_EQ(As<TCircle>(shape), shape);
    FreeAndNil(shape);
    EXPECT_EQ(shape, nullptr);

    TObject* plain = New<TObject>();
    EXPECT_FALSE(Is<TShape>(plain));
    EXPECT_THROW(As<TShape>(plain), EInvalidCast);
    EXPECT_THROW(NewOf<TShape>(TObject::ClassInfo()), EInvalidCast);
    plain->Free();
}

TEST(ObjectModel, OwnedObjectsAreFreedOnEveryExit) {
    trace.clear();
    {
        auto shape = MakeOwned<TCircle>();
        EXPECT_EQ(trace.size(), 2u);
    }
    EXPECT_EQ(trace.back(), "TShape.Destroy");

    trace.clear();
    EXPECT_THROW(
        {
            auto shape = MakeOwned<TCircle>();
            throw EConvertError("later");
        },
        EConvertError);
    EXPECT_EQ(trace.back(), "TShape.Destroy");

    // A Free that raises in the destructor reaches the exception hook, also while another exception
    // unwinds, which then goes on; reset() hands it to the caller.
    static std::vector<std::string> reported;
    reported.clear();
    TApplicationHandleExceptionProc hook = ApplicationHandleException;
    ApplicationHandleException = [](TObject*) {
        try {
            throw;
        } catch (const Exception& e) {
            reported.push_back(e.Message());
        }
    };
    TCircle::FailInDestroy = true;
    { auto shape = MakeOwned<TCircle>(); }
    try {
        auto shape = MakeOwned<TCircle>();
        throw EInvalidCast("first");
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    auto shape = MakeOwned<TCircle>();
    EXPECT_THROW(shape.reset(), EConvertError);
    TCircle::FailInDestroy = false;
    ApplicationHandleException = hook;
    EXPECT_EQ(reported.size(), 2u);
}

// Runs Scope in a destructor while another exception unwinds; true when Scope's EConvertError got
// out of it.
template <class F>
bool RaisesWhileUnwinding(F Scope) {
    struct TUnwinding {
        F& Scope;
        bool& Raised;
        ~TUnwinding() {
            try {
                Scope();
            } catch (const EConvertError&) {
                Raised = true;
            }
        }
    };
    bool raised = false;
    try {
        TUnwinding unwinding{Scope, raised};
        throw EInvalidCast("first");
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    return raised;
}

TEST(ObjectModel, FinallyRestoresOnceAndKeepsTheFirstException) {
    int restored = 0;
    {
        TFinally restore([&] { ++restored; });
    }
    EXPECT_EQ(restored, 1);

    // A restore that raises on a normal exit raises; while an exception unwinds, the first one wins.
    EXPECT_THROW({ TFinally restore([] { throw EConvertError("restore"); }); }, EConvertError);
    try {
        TFinally restore([&] {
            ++restored;
            throw EConvertError("restore");
        });
        throw EInvalidCast("first");
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(restored, 2);

    // A scope entered while another exception unwinds (in a destructor) and left normally raises
    // its restore's exception: only an exception that began inside the scope makes it drop one.
    EXPECT_TRUE(RaisesWhileUnwinding([] { TFinally restore([] { throw EConvertError("restore"); }); }));

    // A restore declared noexcept runs on both exits as well.
    {
        TFinally restore([&]() noexcept { ++restored; });
    }
    EXPECT_THROW(
        {
            TFinally restore([&]() noexcept { ++restored; });
            throw EInvalidCast("first");
        },
        EInvalidCast);
    EXPECT_EQ(restored, 4);
}

TEST(ObjectModel, TryFinallyRestoresOnceAndKeepsTheBodysException) {
    int restored = 0;
    TryFinally([] {}, [&] { ++restored; });
    EXPECT_EQ(restored, 1);

    // The restore's own exception goes on after a body that completed, and is dropped after one that
    // raised; the restore runs once either way.
    EXPECT_THROW(TryFinally([] {}, [] { throw EConvertError("restore"); }), EConvertError);
    try {
        TryFinally([] { throw EInvalidCast("first"); },
                   [&] {
                       ++restored;
                       throw EConvertError("restore");
                   });
        ADD_FAILURE() << "the body's exception was lost";
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(restored, 2);

    // Inside a destructor that runs while another exception unwinds, a completed body still lets the
    // restore's exception out.
    EXPECT_TRUE(RaisesWhileUnwinding([] { TryFinally([] {}, [] { throw EConvertError("restore"); }); }));
}

TEST(ObjectModel, OnFailureUndoesOnlyWhenAnExceptionLeavesTheScope) {
    int undone = 0;
    {
        TOnFailure undo([&] { ++undone; });
    }
    EXPECT_EQ(undone, 0);

    // An undo that raises is dropped: the first exception goes on.
    try {
        TOnFailure undo([&] {
            ++undone;
            throw EConvertError("undo");
        });
        throw EInvalidCast("first");
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(undone, 1);

    // Made while another exception unwinds (in a destructor), it counts only the exceptions after it.
    struct TUnwinding {
        int& Undone;
        ~TUnwinding() {
            TOnFailure undo([&] { ++Undone; });
        }
    };
    EXPECT_THROW(
        {
            TUnwinding unwinding{undone};
            throw EInvalidCast("first");
        },
        EInvalidCast);
    EXPECT_EQ(undone, 1);
}

TEST(UnitTable, InitializesInOrderAndFinalizesInReverse) {
    static std::vector<std::string> steps;
    steps.clear();
    TUnitTable table{{"A", [] { steps.push_back("init A"); }, [] { steps.push_back("final A"); }},
                     {"B", nullptr, [] { steps.push_back("final B"); }},
                     {"C", [] { steps.push_back("init C"); }, nullptr}};
    table.Initialize();
    table.Initialize();
    table.Finalize();
    EXPECT_EQ(steps, (std::vector<std::string>{"init A", "init C", "final B", "final A"}));
}
