// The product's face in the IDE: the about box, the entries of the IDE's splash screen and about
// box, and bitmaps chosen by screen DPI and scaled to it.
#pragma once

#include "lumo/platform/ide/ToolsAPI.h"
#include "lumo/platform/vcl/ExtCtrls.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"

namespace lumo {

// The maker's settings that the about box and the IDE entries show.
inline constexpr const char* LumoRightsNotice = "Copyright (c) 2026 Lumo Software. All rights reserved.";
inline constexpr const char* LumoWebAddress = "https://lumodata.example.com";
inline constexpr const char* LumoMailAddress = "mailto:support@lumodata.example.com";
inline constexpr const char* LumoAuthorCredit = "by the Lumo team";
inline constexpr const char* LumoVisitSentence = "Visit https://lumodata.example.com for more information.";

inline constexpr const char* LumoProductName = "LumoData Components";
inline constexpr const char* LumoIDEName = "RAD Studio 13 Florence";

// The about box, read from its form resource TLUMOABOUTFORM. Made by ShowAboutForm; it frees
// itself when it closes.
class TLumoAboutForm : public platform::TForm {
    LUMO_CLASS(TLumoAboutForm, platform::TForm)
public:
    // Reads the form resource and finds the form's controls; a resource that lacks one raises
    // EReadError.
    void Create(platform::TComponent* AOwner) override;

    platform::TImage* Image1 = nullptr;  // the logo
    platform::TLabel* Label0 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TLabel* Label5 = nullptr;
    platform::TBevel* Bevel1 = nullptr;
    platform::TBevel* Bevel2 = nullptr;
    platform::TButton* Button = nullptr;
    platform::TImage* Image2 = nullptr;  // the partner logos
    platform::TImage* Image3 = nullptr;
    platform::TImage* Image4 = nullptr;

    // Texts, fonts, the two labels made at run time, and above 96 DPI the high-DPI layout and
    // scaling, for the pixels per inch of the application's main form (the screen's without one).
    void FormCreate(platform::TObject* Sender);
    // The form frees itself.
    void FormClose(platform::TObject* Sender, platform::TCloseAction& Action);
    // Open the web address or write a mail, and turn the link purple.
    void Label4Click(platform::TObject* Sender);
    void Label5Click(platform::TObject* Sender);

    // The labels that FormCreate makes.
    platform::TLabel* GetAuthorLabel() const { return FAuthorLabel; }
    platform::TLabel* GetTrademarkLabel() const { return FTrademarkLabel; }

private:
    platform::TLabel* FAuthorLabel = nullptr;
    platform::TLabel* FTrademarkLabel = nullptr;
};

// Rescales the bitmap in place from OldDPI to NewDPI; nothing for a null bitmap, equal DPI or
// a DPI of 0 or less.
void ScaleBitmapDPI(platform::TBitmap* Bitmap, platform::Integer NewDPI, platform::Integer OldDPI);
// Loads the variant of the named BITMAP resource of this library that best fits DPI (the first
// of "_300" (288), "_250" (240), "_200" (192), "_175" (168), "_150" (144), "_125" (120) at or
// below it, else the plain name at 96), scaled to exactly DPI. Nothing for a null bitmap.
void LoadBitmapForDPI(platform::TBitmap* Bitmap, const platform::String& ResName, platform::Integer DPI);

// Shows the about box modally; it is owned by the application.
void ShowAboutForm();

// Switches demand loading off and adds the splash-screen and about-box entries.
void RegisterProduct();
// Makes the sign bitmap (VANTORSPLASHSIGN for the screen's DPI) and answers its handle.
platform::HBITMAP CreateSplashBitmap();
// Pass the entry to the IDE's service, when the IDE offers it, then free the sign bitmap.
void AddSplashScreenEntry();
void AddAboutBoxEntry();
// Removes the about-box entry that AddAboutBoxEntry added, if any; the unit's finalization.
void RemoveAboutBoxEntry();

// The texts of the entries.
platform::String LumoEntryTitle();
platform::String LumoEntryDescription();

void InitializeIDEDataDlg();

}  // namespace lumo
