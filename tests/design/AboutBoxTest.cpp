/*
 * Checks how the splash bitmap is chosen and scaled for a DPI, how the about form lays itself out
 * and opens its links, and how the product's entries enter and leave the IDE's splash screen and
 * about box. The tests work on process-wide state: the screen's DPI, the main form, the shell
 * procedure, the modal driver and the IDE service pointers. TIDEFixture replaces that state for
 * one test and its destructor puts it back or clears it, so the tests do not depend on each other.
 * Calls to the shell end in a recorder, and the tests read them from ShellCalls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lumo/design/IDEDataDlg.h"
#include "lumo/platform/ide/DesignIntf.h"
#include "lumo/platform/rtl/ShellAPI.h"
#include "lumo/platform/rtl/Windows.h"

using namespace platform;
using namespace lumo;

namespace {

// One recorded shell call, with its strings as UTF-8. Of the parameters and the directory only
// their emptiness is kept, as the links are expected to pass neither.
struct TShellCall {
    HWND Wnd;
    String Operation, File;
    bool NoParameters, NoDirectory;
    Integer ShowCmd;
};
// Shared by all tests and emptied by the constructor of TIDEFixture, so a test without the fixture
// would still see the calls of an earlier one.
std::vector<TShellCall> ShellCalls;

NativeInt RecordShellCall(HWND Wnd, const WideString& Operation, const WideString& File, const WideString& Parameters,
                          const WideString& Directory, Integer ShowCmd) {
    ShellCalls.push_back(
        {Wnd, WideToUTF8(Operation), WideToUTF8(File), Parameters.empty(), Directory.empty(), ShowCmd});
    // ShellExecute reports success with a value above 32, so 42 stands for a call that worked.
    return 42;
}

// The IDE as one test needs it: the screen's and the main window's DPI, the shell recorder, the
// splash screen and the services object (with or without the about box).
class TIDEFixture {
public:
    // The DPI is saved in the initializer list, before the body changes it.
    explicit TIDEFixture(Integer dpi, bool withAboutBox = true) : FSavedDPI(Screen->GetPixelsPerInch()) {
        // Set before the main form is created, so that the form is made at the test's DPI.
        Screen->SetPixelsPerInch(dpi);
        Application->CreateForm(FMainForm);
        ShellCalls.clear();
        FSavedShell = SetShellExecuteProc(RecordShellCall);
        Splash = InterfacePtr<TIDESplashScreen>(New<TIDESplashScreen>());
        if (withAboutBox) AboutBox = InterfacePtr<TIDEAboutBox>(New<TIDEAboutBox>());
        // Without an about box, AboutBox.Get() is null and the services object is made without
        // one.
        FServices = InterfacePtr<IInterface>(static_cast<IInterface*>(New<TIDEServices>(AboutBox.Get())));
        SplashScreenServices = Splash.Get();
        BorlandIDEServices = FServices.Get();
    }
    ~TIDEFixture() {
        // The global pointers are cleared in the destructor's body, while the members that own the
        // objects are still alive; members are released only after the body.
        SplashScreenServices = nullptr;
        BorlandIDEServices = nullptr;
        SetShellExecuteProc(FSavedShell);
        // The driver may still hold a test's lambda, whose captured locals are already gone when
        // the fixture is destroyed.
        ModalDriver() = {};
        FMainForm->Free();
        Screen->SetPixelsPerInch(FSavedDPI);
    }

    InterfacePtr<TIDESplashScreen> Splash;
    InterfacePtr<TIDEAboutBox> AboutBox;

private:
    Integer FSavedDPI;
    TForm* FMainForm = nullptr;
    TShellExecuteProc FSavedShell;
    InterfacePtr<IInterface> FServices;
};

// In a test with a fixture the form is declared after it, and so is freed before the main form and
// the services.
TOwned<TLumoAboutForm> AboutForm() { return TOwned<TLumoAboutForm>(New<TLumoAboutForm>(Application)); }

}  // namespace

TEST(BitmapForDPI, TheLargestVariantAtOrBelowTheTargetIsTakenAndScaledToIt) {
    const struct {
        // The expected size is 24 * DPI / 96, rounded: 130 gives 32.5 and so 33, and 60 gives 15,
        // smaller than the picture at 96.
        Integer DPI, Size;
    } cases[] = {{96, 24}, {120, 30}, {130, 33}, {144, 36}, {216, 54}, {336, 84}, {100, 25}, {60, 15}, {288, 72}};
    for (const auto& c : cases) {
        auto bitmap = MakeOwned<TBitmap>();
        LoadBitmapForDPI(bitmap.get(), "VANTORSPLASHSIGN", c.DPI);
        EXPECT_EQ(bitmap->GetWidth(), c.Size) << c.DPI;
        EXPECT_EQ(bitmap->GetHeight(), c.Size) << c.DPI;
    }
    // A null bitmap must be accepted without an exception, whereas an unknown resource name must
    // raise.
    LoadBitmapForDPI(nullptr, "VANTORSPLASHSIGN", 96);
    auto bitmap = MakeOwned<TBitmap>();
    EXPECT_THROW(LoadBitmapForDPI(bitmap.get(), "VANTORCOMPONENTS", 96), EResNotFound);
}

TEST(BitmapForDPI, ScalingStretchesThePictureAndLeavesTheBitmapAloneWhenThereIsNothingToDo) {
    auto bitmap = MakeOwned<TBitmap>();
    LoadBitmapForDPI(bitmap.get(), "VANTORSPLASHSIGN", 192);
    const TColor corner = bitmap->GetCanvas()->GetPixels(0, 0);
    // Doubling the bitmap moves the pixel at (14, 24) to (28, 48), where the colour is compared
    // again at the end.
    const TColor middle = bitmap->GetCanvas()->GetPixels(14, 24);
    // Equal DPIs, and a zero or negative DPI on either side of the pairs tried here, must leave
    // the 48 pixels loaded for 192 DPI as they are.
    for (auto [newDPI, oldDPI] : {std::pair{96, 96}, {0, 96}, {96, 0}, {-1, 96}}) {
        ScaleBitmapDPI(bitmap.get(), newDPI, oldDPI);
        EXPECT_EQ(bitmap->GetWidth(), 48) << newDPI << " " << oldDPI;
    }
    ScaleBitmapDPI(nullptr, 192, 96);
    ScaleBitmapDPI(bitmap.get(), 192, 96);
    EXPECT_EQ(bitmap->GetWidth(), 96);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixels(0, 0), corner);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixels(28, 48), middle);
}

TEST(AboutBox, At96DpiItShowsPartnerLogosAndTheTrademarkNotice) {
    TIDEFixture ide(96);
    auto form = AboutForm();
    EXPECT_EQ(form->GetCaption(), "About LumoData Components");
    EXPECT_EQ(form->GetClientWidth(), 431);
    EXPECT_EQ(form->GetClientHeight(), 268);
    EXPECT_EQ(form->GetPosition(), poScreenCenter);
    EXPECT_EQ(form->GetFont()->GetName(), "Verdana");
    EXPECT_EQ(form->Label0->GetCaption(), "umoData Components");
    EXPECT_EQ(form->Label1->GetCaption(), "umoData Components");
    EXPECT_EQ(form->Label0->GetFont()->GetHeight(), -27);
    // Both labels carry the same caption, with Label0 one pixel to the right of Label1.
    EXPECT_EQ(form->Label1->GetLeft() + 1, form->Label0->GetLeft());
    EXPECT_EQ(form->Label2->GetCaption(), "Version 3.6 RAD Studio 13 Florence  (Build 3.34)");
    EXPECT_EQ(form->Label4->GetCaption(), LumoWebAddress);
    EXPECT_EQ(form->Label4->GetFont()->GetName(), "Verdana");
    EXPECT_EQ(form->Label4->GetCursor(), crHandPoint);
    EXPECT_TRUE(form->Label5->GetTransparent());
    EXPECT_EQ(form->Image1->GetTop(), 14);
    EXPECT_EQ(form->Image1->GetPicture()->GetWidth(), 32);
    for (TImage* partner : {form->Image2, form->Image3, form->Image4}) EXPECT_TRUE(partner->GetVisible());
    EXPECT_EQ(form->Image4->GetPicture()->GetWidth(), 166);
    EXPECT_EQ(form->Button->GetTop(), 132);
    EXPECT_EQ(form->Button->GetModalResult(), mrOk);
    EXPECT_TRUE(form->GetTrademarkLabel()->GetVisible());
    EXPECT_EQ(form->GetTrademarkLabel()->GetFont()->GetHeight(), -9);
    EXPECT_EQ(form->GetAuthorLabel()->GetAlignment(), taRightJustify);
    EXPECT_EQ(form->GetAuthorLabel()->GetParent(), form.get());
}

TEST(AboutBox, At192DpiItDropsTheLogoRowTakesTheLargeLogoAndDoublesInSize) {
    TIDEFixture ide(192);
    auto form = AboutForm();
    // Without the logo row the unscaled height is 218 instead of the 268 seen at 96 DPI; doubled
    // it is 436.
    EXPECT_EQ(form->GetClientHeight(), 218 * 2);
    EXPECT_EQ(form->GetClientWidth(), 431 * 2);
    for (TImage* partner : {form->Image2, form->Image3, form->Image4}) EXPECT_FALSE(partner->GetVisible());
    EXPECT_FALSE(form->GetTrademarkLabel()->GetVisible());
    EXPECT_EQ(form->Image1->GetPicture()->GetWidth(), 64);
    // The division is an integer one: (54 - 25) / 2 is 14, so the button's top is (162 + 2 + 14) *
    // 2 = 356.
    EXPECT_EQ(form->Button->GetTop(), (162 + 2 + (54 - 25) / 2) * 2);
    EXPECT_EQ(form->Button->GetWidth(), 150);
    EXPECT_EQ(form->Label0->GetFont()->GetHeight(), -54);
}

TEST(AboutBox, WithoutAMainFormTheScreensDpiDecides) {
    // No fixture is used, since it would create a main form; the DPI is therefore saved and
    // restored by hand.
    const Integer saved = Screen->GetPixelsPerInch();
    Screen->SetPixelsPerInch(144);
    // A main form left by another test would take the decision away from the screen, and the sizes
    // below would prove nothing.
    ASSERT_EQ(Application->GetMainForm(), nullptr);
    auto form = AboutForm();
    // 218 * 144 / 96 is 327, and the logo grows from 32 to 48 pixels by the same factor of 1.5.
    EXPECT_EQ(form->GetClientHeight(), MulDiv(218, 144, 96));
    EXPECT_EQ(form->Image1->GetPicture()->GetWidth(), 48);
    form.reset();
    Screen->SetPixelsPerInch(saved);
}

TEST(AboutBox, LinksOpenThroughTheShellTurnPurpleAndTheFormFreesItselfOnOk) {
    TIDEFixture ide(96);
    // Counted after the fixture has made its main form, so the comparison below concerns only the
    // about form.
    const Integer forms = Screen->GetFormCount();
    TLumoAboutForm* shown = nullptr;
    int turn = 0;
    // The script for the modal loop, one click per turn: the web link twice, the mail link, then
    // OK. The colour is checked on the second turn, when the first click has been handled. Any
    // further turn clicks OK again.
    ModalDriver().FormTurn = [&](TCustomForm* form) {
        shown = As<TLumoAboutForm>(form);
        switch (turn++) {
        case 0: return UserClick(shown->Label4);
        case 1:
            EXPECT_EQ(shown->Label4->GetFont()->GetColor(), clPurple);
            return UserClick(shown->Label4);
        case 2: return UserClick(shown->Label5);
        default: return UserClick(shown->Button);
        }
    };
    ShowAboutForm();
    EXPECT_EQ(Screen->GetFormCount(), forms);  // freed by its own FormClose
    // An assertion that stops the test, because the lines below index the first three calls.
    ASSERT_EQ(ShellCalls.size(), 3u);
    for (const TShellCall& call : ShellCalls) {
        EXPECT_EQ(call.Wnd, GetDesktopWindow());
        EXPECT_EQ(call.Operation, "open");
        EXPECT_TRUE(call.NoParameters && call.NoDirectory);
        EXPECT_EQ(call.ShowCmd, SW_SHOWNORMAL);
    }
    EXPECT_EQ(ShellCalls[0].File, LumoWebAddress);
    EXPECT_EQ(ShellCalls[1].File, LumoWebAddress);
    EXPECT_EQ(ShellCalls[2].File,
              String(LumoMailAddress) + "?subject=LumoData Components 3.6 RAD Studio 13 Florence");
}

TEST(ProductEntry, RegisteringAddsTheSplashAndAboutBoxEntriesAndUnloadingRemovesTheLatterOnce) {
    TIDEFixture ide(120);
    RegisterProduct();
    EXPECT_EQ(GetDemandLoadState(), dlDisable);
    // The fixture does not cover the demand-load state, so the test itself sets it to dlEnable
    // before going on.
    ForceDemandLoadState(dlEnable);

    ASSERT_EQ(ide.Splash->GetEntries().size(), 1u);
    const TIDEProductEntry& splash = ide.Splash->GetEntries()[0];
    EXPECT_EQ(splash.Title, "LumoData Components 3.6 (Build 3.34)");
    ASSERT_NE(splash.Bitmap, nullptr);
    // 24 * 120 / 96 is 30, the size for the fixture's DPI; the about box entry must have it too.
    EXPECT_EQ(splash.Bitmap->GetWidth(), 30);

    ASSERT_EQ(ide.AboutBox->GetEntries().size(), 1u);
    const TIDEProductEntry* about = ide.AboutBox->GetEntries()[0];
    EXPECT_EQ(about->Title, splash.Title);
    EXPECT_EQ(about->Description,
              String("LumoData Components package contains a set of data access components for database "
                     "developers.\r\n\r\n") + LumoVisitSentence);
    EXPECT_EQ(about->Bitmap->GetWidth(), 30);

    RemoveAboutBoxEntry();
    EXPECT_TRUE(ide.AboutBox->GetEntries().empty());
    // This entry takes the place of the removed one as the first in the list. The second removal
    // must leave it alone, as the product no longer has an entry of its own.
    ide.AboutBox->AddPluginInfo("Another product", "", 0);
    RemoveAboutBoxEntry();
    EXPECT_EQ(ide.AboutBox->GetEntries().size(), 1u);
}

TEST(ProductEntry, AnIDEWithoutTheAboutBoxOrTheSplashScreenGetsNoEntryAndNoCrash) {
    TIDEFixture ide(96, false);
    // Only the global pointer is cleared. The fixture still owns the splash screen, so the test
    // can check at the end that nothing was added to it.
    SplashScreenServices = nullptr;
    RegisterProduct();
    RemoveAboutBoxEntry();
    EXPECT_TRUE(ide.Splash->GetEntries().empty());
}
