// The design-time package as the IDE sees it: loaded by the host from its shared library for the
// whole program, unloaded and loaded again on the way, and unloaded at the end.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "lumo/platform/ide/DSDesign.h"
#include "lumo/platform/ide/DesignEditors.h"
#include "lumo/platform/ide/PackageHost.h"
#include "lumo/platform/ide/ToolsAPI.h"
#include "lumo/platform/rtl/Resources.h"
#include "lumo/platform/vcl/PngImage.h"
#include "lumo/runtime/list/LumoList.h"
#include "lumo/runtime/samples/LumoPick.h"

using namespace platform;
using namespace lumo;

namespace {

// Components an application derives from the library's bases.
class TAppData : public TLumoData {
    // Adds nothing to its base and is not named in the package's palette, so any editor found for
    // it must have been registered for a base class.
    LUMO_CLASS(TAppData, TLumoData)
};
class TAppProvider : public TLumoListProvider {
    LUMO_CLASS(TAppProvider, TLumoListProvider)
};

// Shared by the tests below. Whoever unloads the package must store the newly loaded one in
// Package, since later tests and TearDown use it.
TOwned<TPackageHost> Host;
TDesignPackage* Package = nullptr;
InterfacePtr<TIDEAboutBox> AboutBox;

// Google Test calls SetUp before the first test and TearDown after the last one, so one load of
// the package serves them all.
class TIDE : public ::testing::Environment {
public:
    void SetUp() override {
        Splash = InterfacePtr<TIDESplashScreen>(New<TIDESplashScreen>());
        AboutBox = InterfacePtr<TIDEAboutBox>(New<TIDEAboutBox>());
        Services = InterfacePtr<IInterface>(static_cast<IInterface*>(New<TIDEServices>(AboutBox.Get())));
        SplashScreenServices = Splash.Get();
        // The global is a plain pointer, and Services holds the reference that keeps the object
        // alive. Both globals must be set before LoadPackage, because the package registers itself
        // with the IDE while it loads.
        BorlandIDEServices = Services.Get();
        Host = MakeOwned<TPackageHost>();
        Package = Host->LoadPackage(LUMO_DESIGN_PACKAGE_FILE);
        SplashScreenServices = nullptr;  // the splash screen goes once the IDE has started
    }

    // Unloading removes the about-box entry once, and takes back the palette and the editors.
    void TearDown() override {
        // Exactly one entry must be left even after a test has unloaded and reloaded the package
        // on the way.
        ASSERT_EQ(AboutBox->GetEntries().size(), 1u);
        Host->UnloadPackage(Package);
        EXPECT_TRUE(AboutBox->GetEntries().empty());
        // A foreign entry serves as bait. If destroying the host made the package remove its entry
        // again, this one could vanish and the count would drop from 1 to 0.
        AboutBox->AddPluginInfo("Another product", "", 0);
        Host.reset();
        EXPECT_EQ(AboutBox->GetEntries().size(), 1u);  // nothing removed a second time
        EXPECT_TRUE(GetPalettePages().empty());
        auto data = MakeOwned<TLumoData>(nullptr);
        // The dataset class belongs to the runtime library and can still be created, but without
        // the package the designer falls back to its default editor.
        EXPECT_EQ(GetComponentEditor(data.get(), nullptr)->ClassName(), "TDefaultEditor");
        // The plain pointer is cleared before the reference behind it is dropped, so it does not
        // point to a destroyed object.
        BorlandIDEServices = nullptr;
        Services = nullptr;
        AboutBox = nullptr;
        Splash = nullptr;
    }

private:
    InterfacePtr<TIDESplashScreen> Splash;
    InterfacePtr<IInterface> Services;
};

// Initialising this variable registers the environment before main runs the tests. Google Test
// takes ownership of the object, so it must not be deleted here.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TIDE);

std::vector<String> ClassNames(std::string_view Page) {
    std::vector<String> names;
    for (TComponentClass cls : GetPaletteClasses(Page)) names.push_back(String(cls->ClassName()));
    return names;
}

// No designer is passed, as only the class of the editor is of interest and no command is run.
String EditorOf(TComponent* Component) { return String(GetComponentEditor(Component, nullptr)->ClassName()); }

String PropertyEditorOf(TComponent* Component, const char* Property) {
    return String(GetEditorClass(GetPropInfo(Component, Property), Component->ClassType())->ClassName());
}

TEST(DesignPackage, DescribesItselfAndAsksToBeLoadedWithTheIDE) {
    EXPECT_EQ(Package->GetDescription(), "LumoData Components 3.6");
    EXPECT_EQ(Package->GetDemandLoadState(), dlDisable);
}

TEST(DesignPackage, FillsTheTwoPalettePagesInTheUnitsOrder) {
    // The pages stand in the order of registration, not of the alphabet, which would put
    // "LumoData" first.
    EXPECT_EQ(GetPalettePages(), (std::vector<String>{"LumoDemo", "LumoData"}));
    // The whole page is compared in order, so a component that is added, removed or registered
    // elsewhere in the sequence needs a change here too.
    EXPECT_EQ(ClassNames("LumoData"),
              (std::vector<String>{"TLumoDataSet", "TLumoDataList", "TLumoList", "TLumoArray", "TLumoTable",
                                   "TLumoObject", "TLumoCollection", "TLumoListProvider", "TLumoArrayProvider",
                                   "TLumoObjectProvider", "TLumoCollectionProvider", "TLumoStringListProvider",
                                   "TLumoValuesListProvider", "TLumoWideStringListProvider",
                                   "TLumoWideValuesListProvider", "TLumoFieldsProvider", "TLumoFieldListProvider",
                                   "TLumoFieldDefsProvider", "TLumoFieldDefListProvider", "TLumoControlsProvider",
                                   "TLumoComponentsProvider", "TLumoScreenFormsProvider", "TLumoData"}));
    EXPECT_EQ(ClassNames("LumoDemo"),
              (std::vector<String>{"TLumoChildList", "TLumoChildArray", "TLumoChildTable", "TLumoChildListProvider",
                                   "TLumoChildArrayProvider", "TLumoEmployeeList", "TLumoEmployeeArray",
                                   "TLumoEmployeeTable", "TLumoEmployeeListProvider", "TLumoEmployeeArrayProvider",
                                   "TLumoPickList", "TLumoPickText"}));
}

TEST(DesignPackage, EditorsReachEveryDatasetAndProviderOfTheLibraryAndOfTheApplication) {
    auto app = MakeOwned<TAppData>(nullptr);
    auto pick = MakeOwned<TLumoPickText>(nullptr);
    auto table = MakeOwned<TLumoTable>(nullptr);
    auto dataList = MakeOwned<TLumoDataList>(nullptr);
    // One class derived by the application, one sample and one dataset of the library itself, to
    // show that the registration reaches descendants and is not tied to single classes.
    for (TComponent* dataSet : {static_cast<TComponent*>(app.get()), static_cast<TComponent*>(pick.get()),
                                static_cast<TComponent*>(table.get())}) {
        EXPECT_EQ(EditorOf(dataSet), "TLumoDataSetEditor") << dataSet->ClassName();
        EXPECT_EQ(PropertyEditorOf(dataSet, "MasterFields"), "TLumoDataFieldLinkProperty");
        EXPECT_EQ(PropertyEditorOf(dataSet, "DetailFields"), "TLumoDataFieldLinkProperty");
        EXPECT_EQ(PropertyEditorOf(dataSet, "IndexFieldNames"), "TLumoIndexFieldNamesProperty");
    }
    // The provider property keeps the standard editor for object references, so the package's
    // property editors cover only the properties that they name.
    EXPECT_EQ(PropertyEditorOf(table.get(), "DataProvider"), "TClassProperty");
    EXPECT_EQ(PropertyEditorOf(dataList.get(), "ListPropName"), "TLumoListPropNameProperty");
    // The list can hold only plain pointers of one type, so ownership is released here and each
    // provider is freed at the end of its pass. The checks in between are expectations, which do
    // not leave the loop early.
    for (TComponent* provider : {static_cast<TComponent*>(MakeOwned<TAppProvider>(nullptr).release()),
                                 static_cast<TComponent*>(MakeOwned<TLumoStringListProvider>(nullptr).release())}) {
        EXPECT_EQ(EditorOf(provider), "TLumoDataProviderEditor") << provider->ClassName();
        provider->Free();
    }
}

bool LibraryIsMapped() {
    // With RTLD_NOLOAD the call loads nothing and gives a handle only if the library is already in
    // the process. That handle adds a reference, so it must be closed again, or the library would
    // stay mapped after the host unloads it.
    void* handle = dlopen(LUMO_DESIGN_PACKAGE_FILE, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

// An unloaded package leaves the process entirely, so loading it again starts afresh.
TEST(DesignPackage, UnloadsWhollyAndLoadsAgain) {
    Host->UnloadPackage(Package);
    // The old pointer refers to an unloaded package, so it is cleared until the new load gives a
    // valid one.
    Package = nullptr;
    EXPECT_FALSE(LibraryIsMapped());
    EXPECT_TRUE(GetPalettePages().empty());
    EXPECT_TRUE(AboutBox->GetEntries().empty());

    // SetUp has cleared SplashScreenServices by now, so this load also shows that the package can
    // start without a splash screen.
    Package = Host->LoadPackage(LUMO_DESIGN_PACKAGE_FILE);
    EXPECT_TRUE(LibraryIsMapped());
    EXPECT_EQ(GetPalettePages(), (std::vector<String>{"LumoDemo", "LumoData"}));
    EXPECT_EQ(ClassNames("LumoDemo").size(), 12u);
    // One entry and not two: the first load's entry went with its package, and the second load
    // added its own.
    EXPECT_EQ(AboutBox->GetEntries().size(), 1u);
    auto data = MakeOwned<TLumoData>(nullptr);
    EXPECT_EQ(EditorOf(data.get()), "TLumoDataSetEditor");
}

TEST(DesignPackage, TheSplashScreenAndTheAboutBoxListTheProduct) {
    ASSERT_EQ(AboutBox->GetEntries().size(), 1u);
    EXPECT_EQ(AboutBox->GetEntries()[0]->Title, "LumoData Components 3.6 (Build 3.34)");
}

TEST(DesignPackage, CarriesThePaletteIconsOfFiveClassesAtFourSizes) {
    // The icons are resources of the package's module, found by name as the IDE does.
    for (const char* cls : {"TLUMOCUSTOMDATA", "TLUMOCUSTOMDATALIST", "TLUMOCUSTOMDATAPROVIDER", "TLUMODATA",
                            "TLUMODATASET"})
        for (auto [suffix, size] : {std::pair{"_PNG", 24}, {"16_PNG", 16}, {"32_PNG", 32}, {"128_PNG", 128}}) {
            // The 24-pixel icon has no number in its name. TLUMODATA gives "TLUMODATA_PNG" for 24
            // pixels and "TLUMODATA16_PNG" for 16, and five classes at four sizes make 20
            // resources.
            const String name = String(cls) + suffix;
            HMODULE module = FindResourceModule(name, RT_RCDATA);
            // Loading needs a valid module, so a missing resource ends the test here and its name
            // is printed.
            ASSERT_NE(module, nullptr) << name;
            auto icon = MakeOwned<TPngImage>();
            icon->LoadFromResourceName(module, name);
            EXPECT_EQ(icon->GetWidth(), size) << name;
            EXPECT_EQ(icon->GetHeight(), size) << name;
            EXPECT_EQ(icon->GetPixel(0, 0).Reserved, 0) << name;  // a transparent corner
        }
    // TLumoTable is on the palette but has no icon under its own name, which also shows that the
    // search reports a missing resource as null.
    EXPECT_EQ(FindResourceModule("TLUMOTABLE_PNG", RT_RCDATA), nullptr);
}

}  // namespace
