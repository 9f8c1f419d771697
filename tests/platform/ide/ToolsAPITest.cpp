#include <gtest/gtest.h>

#include "lumo/platform/ide/DesignIntf.h"
#include "lumo/platform/ide/ToolsAPI.h"

using namespace platform;

TEST(ToolsAPI, TheSplashScreenKeepsACopyOfTheBitmapThatItsCallerFrees) {
    InterfacePtr<TIDESplashScreen> splash(New<TIDESplashScreen>());
    TBitmap* bitmap = New<TBitmap>();
    bitmap->SetSize(24, 24);
    bitmap->GetCanvas()->SetPixels(3, 4, clRed);
    splash->AddPluginBitmap("Product 1.0", bitmap->GetHandle());
    bitmap->Free();
    splash->AddPluginBitmap("No picture", 0);

    ASSERT_EQ(splash->GetEntries().size(), 2u);
    const TIDEProductEntry& entry = splash->GetEntries()[0];
    EXPECT_EQ(entry.Title, "Product 1.0");
    ASSERT_NE(entry.Bitmap, nullptr);
    EXPECT_EQ(entry.Bitmap->GetWidth(), 24);
    EXPECT_EQ(entry.Bitmap->GetCanvas()->GetPixels(3, 4), clRed);
    EXPECT_EQ(splash->GetEntries()[1].Bitmap, nullptr);
}

TEST(ToolsAPI, TheAboutBoxIsFoundThroughTheServicesObjectOnlyWhenTheIDEHasOne) {
    InterfacePtr<TIDEAboutBox> aboutBox(New<TIDEAboutBox>());
    InterfacePtr<IInterface> services(static_cast<IInterface*>(New<TIDEServices>(aboutBox.Get())));
    InterfacePtr<IOTAAboutBoxServices> service = Supports<IOTAAboutBoxServices>(services.Get());
    ASSERT_TRUE(service);
    const Integer first = service->AddPluginInfo("First", "One", 0);
    const Integer second = service->AddPluginInfo("Second", "Two", 0);
    EXPECT_NE(first, second);
    service->RemovePluginInfo(first);
    service->RemovePluginInfo(first);
    service->RemovePluginInfo(99);
    ASSERT_EQ(aboutBox->GetEntries().size(), 1u);
    EXPECT_EQ(aboutBox->GetEntries()[0]->Title, "Second");

    InterfacePtr<IInterface> bare(static_cast<IInterface*>(New<TIDEServices>(nullptr)));
    EXPECT_FALSE(Supports<IOTAAboutBoxServices>(bare.Get()));
}

TEST(DesignIntf, DemandLoadingIsOnUntilAPackageSwitchesItOff) {
    EXPECT_EQ(GetDemandLoadState(), dlEnable);
    ForceDemandLoadState(dlDisable);
    EXPECT_EQ(GetDemandLoadState(), dlDisable);
    ForceDemandLoadState(dlEnable);
}
