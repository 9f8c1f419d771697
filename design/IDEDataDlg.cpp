/*
 * Presents the product inside the IDE through an about box and through entries on the IDE's splash
 * screen and in its own about box. RegisterProduct adds both entries; each step makes the shared
 * sign bitmap, passes its handle to an IDE service and frees the bitmap again. The index that the
 * about-box service returns is kept so that RemoveAboutBoxEntry can withdraw the entry when the
 * unit is finalized. The form is laid out at run time by FormCreate, which takes its logo from the
 * same DPI-based bitmap loader as the entries.
 */
#include "lumo/design/IDEDataDlg.h"

#include "lumo/platform/ide/DesignIntf.h"
#include "lumo/platform/rtl/ShellAPI.h"
#include "lumo/platform/rtl/Windows.h"

namespace lumo {

using namespace platform;

namespace {

constexpr Integer VersionMinor = 6;
constexpr Integer BuildMinor = 34;
constexpr TColor VisitedLinkColor = 0x800080;
constexpr TColor TrademarkColor = 8421504;

// The unit's state: the sign bitmap of one entry step, and the IDE's about-box entry.
TBitmap* SplashBitmap = nullptr;
// Meaningful only while AboutBoxEntryAdded is true; the flag, not a special index value, tells
// whether there is an entry to remove.
Integer AboutBoxIndex = 0;
bool AboutBoxEntryAdded = false;

// With the constants above this reads "Version 3.6", and BuildText reads "(Build 3.34)".
String VersionText() { return Format("Version 3.%d", {VersionMinor}); }
String BuildText() { return Format("(Build 3.%d)", {BuildMinor}); }

// A resource name suffix and the DPI its bitmap is drawn for, which is the percentage in the
// suffix applied to 96: 300 percent is 288.
struct TDpiVariant {
    const char* Suffix;
    Integer DPI;
};
// Must stay sorted from high to low, because LoadBitmapForDPI takes the first entry that fits. The
// plain name at 96 has to be last, since it is accepted for any DPI.
constexpr TDpiVariant DpiVariants[] = {{"_300", 288}, {"_250", 240}, {"_200", 192}, {"_175", 168},
                                       {"_150", 144}, {"_125", 120}, {"", 96}};

// The pixels per inch the about box is laid out for: the IDE's main window's.
Integer TargetDPI() {
    // Both the application object and its main form may be absent, in which case the screen's
    // value is used.
    TCustomForm* main = Application != nullptr ? Application->GetMainForm() : nullptr;
    return main != nullptr ? main->GetCurrentPPI() : Screen->GetPixelsPerInch();
}

void OpenInShell(const String& address) {
    ShellExecuteW(GetDesktopWindow(), u"open", UTF8ToWide(address), WideString(), WideString(), SW_SHOWNORMAL);
}

void MarkVisited(TObject* sender) { As<TLabel>(sender)->GetFont()->SetColor(VisitedLinkColor); }

// Frees the sign bitmap of the step that made it.
void FreeSplashBitmap() { FreeAndNil(SplashBitmap); }

}  // namespace

// ---- Bitmaps by DPI ---------------------------------------------------------------------------

void ScaleBitmapDPI(TBitmap* Bitmap, Integer NewDPI, Integer OldDPI) {
    // Besides skipping useless work, this keeps a zero OldDPI from becoming the divisor below.
    if (Bitmap == nullptr || NewDPI == OldDPI || NewDPI <= 0 || OldDPI <= 0) return;
    // MulDiv multiplies before it divides, so no precision is lost in between: 64 pixels from 192
    // to 240 DPI become 80.
    const Integer width = MulDiv(Bitmap->GetWidth(), NewDPI, OldDPI);
    const Integer height = MulDiv(Bitmap->GetHeight(), NewDPI, OldDPI);
    // The stretched picture is drawn into a second bitmap, because the original is the source of
    // the drawing. Assigning first takes over the original's format before the size changes, and
    // the last line puts the result back into the caller's own object.
    auto scaled = MakeOwned<TBitmap>();
    scaled->Assign(Bitmap);
    scaled->SetSize(width, height);
    scaled->GetCanvas()->StretchDraw(Rect(0, 0, width, height), Bitmap);
    Bitmap->Assign(scaled.get());
}

void LoadBitmapForDPI(TBitmap* Bitmap, const String& ResName, Integer DPI) {
    if (Bitmap == nullptr) return;
    auto tryLoadBitmapDPI = [&](const TDpiVariant& variant) {
        // At 216 DPI the 288 and 240 variants are too large, so "_200" is loaded and enlarged from
        // 192 to 216. At 72 DPI every variant is too large, but the one at 96 is taken all the
        // same and reduced.
        if (variant.DPI > DPI && variant.DPI != 96) return false;
        Bitmap->LoadFromResourceName(HInstance, ResName + variant.Suffix);
        ScaleBitmapDPI(Bitmap, DPI, variant.DPI);
        return true;
    };
    for (const TDpiVariant& variant : DpiVariants)
        if (tryLoadBitmapDPI(variant)) return;
}

// ---- The about box ----------------------------------------------------------------------------

void TLumoAboutForm::Create(TComponent* AOwner) {
    // The controls can be looked up only after the inherited call has read them from the form
    // resource. FormCreate uses the fields without checking for null, so it relies on this method
    // having completed.
    inherited::Create(AOwner);
    Image1 = FormField<TImage>("Image1");
    Label0 = FormField<TLabel>("Label0");
    Label1 = FormField<TLabel>("Label1");
    Label2 = FormField<TLabel>("Label2");
    Label3 = FormField<TLabel>("Label3");
    Label4 = FormField<TLabel>("Label4");
    Label5 = FormField<TLabel>("Label5");
    Bevel1 = FormField<TBevel>("Bevel1");
    Bevel2 = FormField<TBevel>("Bevel2");
    Button = FormField<TButton>("Button");
    Image2 = FormField<TImage>("Image2");
    Image3 = FormField<TImage>("Image3");
    Image4 = FormField<TImage>("Image4");
}

void TLumoAboutForm::FormCreate(TObject*) {
    const Integer target = TargetDPI();
    for (TControl* control : std::initializer_list<TControl*>{this, Label4, Label5}) control->GetFont()->SetName("Verdana");
    SetCaption(String("About ") + LumoProductName);
    // Drops the first letter, so the title labels show "umoData Components".
    Label0->SetCaption(String(LumoProductName).substr(1));
    Label1->SetCaption(Label0->GetCaption());
    Label2->SetCaption(VersionText() + " " + LumoIDEName + "  " + BuildText());
    Label3->SetCaption(LumoRightsNotice);
    Label4->SetCaption(LumoWebAddress);
    Label5->SetCaption(LumoMailAddress);
    Image1->SetTop(Image1->GetTop() - 2);
    for (TLabel* title : {Label0, Label1}) {
        title->GetFont()->SetSize(20);
        // The pixel height for 20 points at 96 DPI: 20 * 96 / 72 is about 27, negative because it
        // measures the characters without the leading. The trademark label's 7 points and -9
        // follow the same rule.
        title->GetFont()->SetHeight(-27);
    }

    // The form is both owner, which frees the label, and parent, which displays it.
    FAuthorLabel = New<TLabel>(this);
    FAuthorLabel->SetParent(this);
    // The 3-pixel width is only a start. With right alignment the label grows to the left when the
    // caption is set, so its right edge stays at 331 + 3 = 334; this is why the alignment is set
    // before the caption.
    FAuthorLabel->SetBounds(331, 40, 3, 13);
    FAuthorLabel->SetAlignment(taRightJustify);
    FAuthorLabel->GetFont()->SetName("Comic Sans MS");
    FAuthorLabel->GetFont()->SetHeight(-11);
    FAuthorLabel->SetTransparent(true);
    FAuthorLabel->SetCaption(LumoAuthorCredit);

    FTrademarkLabel = New<TLabel>(this);
    FTrademarkLabel->SetParent(this);
    // Automatic sizing goes off first, so the label keeps its 399 by 24 box and the long text
    // wraps inside it.
    FTrademarkLabel->SetAutoSize(false);
    FTrademarkLabel->SetBounds(16, 240, 399, 24);
    FTrademarkLabel->SetWordWrap(true);
    FTrademarkLabel->GetFont()->SetColor(TrademarkColor);
    FTrademarkLabel->GetFont()->SetName("Arial");
    FTrademarkLabel->GetFont()->SetSize(7);
    FTrademarkLabel->GetFont()->SetHeight(-9);
    FTrademarkLabel->SetTransparent(true);
    FTrademarkLabel->SetCaption(
        "Borland and the Borland logo are registered trademarks of Borland Software Corporation in the United States "
        "and other countries.");
    FTrademarkLabel->SetVisible(FTrademarkLabel->GetCurrentPPI() == GetPixelsPerInch());

    for (TLabel* label : {Label0, Label1, Label2, Label3, Label4, Label5}) label->SetTransparent(true);
    SetPosition(poScreenCenter);
    SetClientHeight(268);
    SetClientWidth(431);

    // Up to the form's own DPI the layout is finished here; the rest is for larger targets only.
    if (target <= GetPixelsPerInch()) return;
    // Closes the gap left by the hidden logos: the button area, as tall as Bevel2's top, moves up
    // to just below Bevel1, with the button centred in it. With a strip of 60, Bevel2 at 50 and a
    // button 25 high, the client height is 110 and the button's top is 72.
    const Integer strip = Bevel1->GetTop() + Bevel1->GetHeight();
    SetClientHeight(strip + Bevel2->GetTop());
    Button->SetTop(strip + (Bevel2->GetTop() - Button->GetHeight()) / 2);
    for (TImage* partner : {Image2, Image3, Image4}) partner->Hide();
    // Below 120 DPI there is no larger logo; the form's own one stays.
    if (target >= 120) {
        auto logo = MakeOwned<TBitmap>();
        LoadBitmapForDPI(logo.get(), "VANTORCOMPONENTS", target);
        Image1->GetPicture()->Assign(logo.get());
    }
    // Has to come last, because all positions above are in unscaled units. From 96 to 144
    // everything grows by half, while the logo bitmap was already loaded for the target DPI.
    ScaleBy(target, GetPixelsPerInch());
}

void TLumoAboutForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TLumoAboutForm::Label4Click(TObject* Sender) {
    OpenInShell(LumoWebAddress);
    MarkVisited(Sender);
}

void TLumoAboutForm::Label5Click(TObject* Sender) {
    // The address constant already starts with the mail scheme, so only the subject is added:
    // "LumoData Components 3.6 RAD Studio 13 Florence".
    OpenInShell(String(LumoMailAddress) + "?subject=" + LumoProductName + " 3." + IntToStr(VersionMinor) + " " +
                LumoIDEName);
    MarkVisited(Sender);
}

// The pointer is not kept, because FormClose asks for the form to be freed on closing.
void ShowAboutForm() { New<TLumoAboutForm>(Application)->ShowModal(); }

// ---- The IDE's product entries ----------------------------------------------------------------

String LumoEntryTitle() { return String(LumoProductName) + " 3." + IntToStr(VersionMinor) + " " + BuildText(); }

String LumoEntryDescription() {
    return String(LumoProductName) + " package contains a set of data access components for database developers." +
           "\r\n\r\n" + LumoVisitSentence;
}

// Frees any earlier bitmap first, so repeated calls do not pile up. The handle still belongs to
// SplashBitmap and is valid only until FreeSplashBitmap runs.
HBITMAP CreateSplashBitmap() {
    FreeSplashBitmap();
    SplashBitmap = New<TBitmap>();
    LoadBitmapForDPI(SplashBitmap, "VANTORSPLASHSIGN", Screen->GetPixelsPerInch());
    return SplashBitmap->GetHandle();
}

void AddSplashScreenEntry() {
    if (SplashScreenServices == nullptr) return;
    // Set up before the bitmap is made, so the bitmap is freed even when the service call raises.
    TFinally free(FreeSplashBitmap);
    SplashScreenServices->AddPluginBitmap(LumoEntryTitle(), CreateSplashBitmap());
}

void AddAboutBoxEntry() {
    InterfacePtr<IOTAAboutBoxServices> service = Supports<IOTAAboutBoxServices>(BorlandIDEServices);
    if (!service) return;
    TFinally free(FreeSplashBitmap);
    AboutBoxIndex = service->AddPluginInfo(LumoEntryTitle(), LumoEntryDescription(), CreateSplashBitmap());
    // Reached only when the service has returned an index; after an exception the flag stays false
    // and nothing is removed later.
    AboutBoxEntryAdded = true;
}

void RemoveAboutBoxEntry() {
    if (!AboutBoxEntryAdded) return;
    // Cleared before the service is called, so a second call does nothing even if this one fails.
    AboutBoxEntryAdded = false;
    if (InterfacePtr<IOTAAboutBoxServices> service = Supports<IOTAAboutBoxServices>(BorlandIDEServices))
        service->RemovePluginInfo(AboutBoxIndex);
}

void RegisterProduct() {
    ForceDemandLoadState(dlDisable);
    AddSplashScreenEntry();
    AddAboutBoxEntry();
}

// Makes the form's handlers available by name; nothing here connects them to events directly. The
// package runs this as the unit's initialization.
void InitializeIDEDataDlg() {
    Published<TLumoAboutForm>()
        .Method<&TLumoAboutForm::FormCreate>("FormCreate")
        .Method<&TLumoAboutForm::FormClose>("FormClose")
        .Method<&TLumoAboutForm::Label4Click>("Label4Click")
        .Method<&TLumoAboutForm::Label5Click>("Label5Click");
}

}  // namespace lumo
