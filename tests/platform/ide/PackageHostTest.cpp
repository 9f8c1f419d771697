#include <gtest/gtest.h>

#include "IdeFixture.h"
#include "lumo/platform/ide/DesignIntf.h"
#include "lumo/platform/ide/PackageHost.h"
#include "lumo/platform/rtl/DataModule.h"

using namespace platform;
using namespace platform::test;

namespace {

std::vector<String> trace;
const char* failingUnit = nullptr;

}  // namespace

// Called by the test package.
extern "C" void IdeTestTrace(const char* Event) { trace.push_back(Event); }
extern "C" const char* IdeTestFailingUnit() { return failingUnit; }

namespace {

struct PackageHost : ::testing::Test {
    TOwned<TPackageHost> Host = MakeOwned<TPackageHost>();
    TOwned<TDataModule> Module = MakeOwned<TDataModule>(nullptr);
    TDemandLoadState DemandLoadBefore = GetDemandLoadState();  // a package's Register switches it

    void SetUp() override { trace.clear(); }
    void TearDown() override {
        failingUnit = nullptr;
        ForceDemandLoadState(DemandLoadBefore);
    }

    String ModuleEditor() { return String(GetComponentEditor(Module.get(), nullptr)->ClassName()); }
    String TagEditor() {
        return String(GetEditorClass(GetPropInfo(Module.get(), "Tag"), TDataModule::ClassInfo())->ClassName());
    }
    // Each page with its classes, as "Page: TClass TClass".
    static std::vector<String> Palette() {
        std::vector<String> pages;
        for (const String& page : GetPalettePages()) {
            String line = page + ":";
            for (TComponentClass cls : GetPaletteClasses(page)) line += " " + String(cls->ClassName());
            pages.push_back(line);
        }
        return pages;
    }
};

TEST_F(PackageHost, LoadingInitializesAndRegistersInUnitOrderAndUnloadingTakesAllBack) {
    TDesignPackage* package = Host->LoadPackage(IDE_TEST_PACKAGE);
    EXPECT_EQ(package->GetDescription(), "IDE Test Package 1.0");
    EXPECT_EQ(package->GetDemandLoadState(), dlDisable);
    EXPECT_EQ(Host->GetPackageCount(), 1);
    EXPECT_EQ(trace, (std::vector<String>{"init EditorsReg", "init Plain", "register EditorsReg", "register LastReg"}));
    EXPECT_EQ(ModuleEditor(), "TPackageModuleEditor");
    EXPECT_EQ(TagEditor(), "TPackageTagProperty");
    EXPECT_EQ(Palette(), (std::vector<String>{"Package Widgets: TPackageGadget TPackageWidget",
                                              "Package Tools: TPackageTool"}));
    EXPECT_NE(GetClass("TPackageGadget"), nullptr);  // form files may name the palette's classes

    trace.clear();
    Host->UnloadPackage(package);
    EXPECT_EQ(trace, (std::vector<String>{"final LastReg", "final Plain", "final EditorsReg"}));
    EXPECT_EQ(Host->GetPackageCount(), 0);
    EXPECT_EQ(ModuleEditor(), "TDefaultEditor");
    EXPECT_EQ(TagEditor(), "TPropertyEditor");
    EXPECT_TRUE(Palette().empty());
    EXPECT_EQ(GetClass("TPackageGadget"), nullptr);
    EXPECT_EQ(GetClass("TPackageWidget"), nullptr);
    EXPECT_NE(GetClass("TComponent"), nullptr);  // registered before the package came

    // Loaded again, it starts afresh, and the host unloads it when it goes.
    trace.clear();
    Host->LoadPackage(IDE_TEST_PACKAGE);
    EXPECT_EQ(trace.front(), "init EditorsReg");
    Host.reset();
    EXPECT_EQ(trace.back(), "final EditorsReg");
}

TEST_F(PackageHost, RegisterThatRaisesLeavesNothingOfThePackage) {
    failingUnit = "LastReg";
    EXPECT_THROW(Host->LoadPackage(IDE_TEST_PACKAGE), Exception);
    EXPECT_EQ(Host->GetPackageCount(), 0);
    EXPECT_EQ(ModuleEditor(), "TDefaultEditor");
    EXPECT_TRUE(Palette().empty());
    EXPECT_EQ(trace.back(), "final EditorsReg");
}

TEST_F(PackageHost, LibrariesThatAreNoPackageOrLoadedAlreadyAreRefused) {
    struct Case {
        const char* FileName;
        const char* Message;
    } cases[] = {
        {"/nonexistent/libNothing.so", "Can't load package /nonexistent/libNothing.so."},
        {IDE_NOT_A_PACKAGE, "is not a design-time package"},
    };
    for (const Case& c : cases) ExpectRaises<EPackageError>([&] { Host->LoadPackage(c.FileName); }, c.Message);

    Host->LoadPackage(IDE_TEST_PACKAGE);
    trace.clear();
    EXPECT_THROW(Host->LoadPackage(IDE_TEST_PACKAGE), EPackageError);
    EXPECT_TRUE(trace.empty());  // the loaded one was neither registered again nor finalized
    EXPECT_EQ(Host->GetPackageCount(), 1);
    EXPECT_EQ(ModuleEditor(), "TPackageModuleEditor");
}

}  // namespace
