// Colours and character sets by name, the names that form streaming writes for them, and fonts.
#include "lumo/platform/vcl/Graphics.h"

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/vcl/PngImage.h"

#include "lumo/platform/rtl/TypInfo.h"
#include "lumo/platform/rtl/Windows.h"

namespace platform {

namespace {

// The platform's order: standard colours, then system colours and the special values by name.
// clLtGray and clDkGray share their values with clSilver and clGray, which name them.
constexpr TIdentMapEntry Colors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Both directions of the lookup read this one table, so a character set is written and read by
// name only while it has an entry here.
constexpr TIdentMapEntry Charsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

}  // namespace

// Takes and gives a plain Integer so that its address can be handed to RegisterIntegerConsts in
// InitializeGraphics, like the three functions of this shape below.
bool ColorToIdent(Integer Color, String& Ident) { return IntToIdent(Color, Ident, Colors); }

bool IdentToColor(std::string_view Ident, Integer& Color) { return IdentToInt(Ident, Color, Colors); }

String ColorToString(TColor Color) {
    String result;
    // The precision pads with zeros: 0x123456, which has no constant, becomes "$00123456", while
    // 0x0000FF becomes "clRed". The leading '$' lets StringToColor read the number back as
    // hexadecimal.
    if (!ColorToIdent(Color, result)) result = Format("$%.8x", {Color});
    return result;
}

TColor StringToColor(std::string_view S) {
    Integer color = 0;
    // The name has to be tried first, because StrToInt raises on text that is not a number.
    if (!IdentToColor(S, color)) color = StrToInt(S);
    return color;
}

bool CharsetToIdent(Integer Charset, String& Ident) { return IntToIdent(Charset, Ident, Charsets); }

bool IdentToCharset(std::string_view Ident, Integer& Charset) { return IdentToInt(Ident, Charset, Charsets); }

// A font copies this value in Create, so a later change reaches only fonts made afterwards.
Integer ScreenPixelsPerInch = 96;

void TFont::Create() {
    inherited::Create();
    FPixelsPerInch = ScreenPixelsPerInch;
    // Eight points in pixels: at 96 per inch 8 * 96 / 72 rounds to 11, so the height is -11, the
    // same as the field's initial value; at 120 it is -13. The field is written directly, so no
    // OnChange fires.
    FHeight = -MulDiv(8, FPixelsPerInch, 72);
}

// The common path of the setters: an equal value does nothing, and a new one is stored before the
// event, so a handler already reads it.
template <class V>
void TFont::Change(V& field, const V& value) {
    if (field == value) return;
    field = value;
    FOnChange(this);
}

void TFont::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TFont*>(Source);
    if (source == nullptr) {
        inherited::Assign(Source);
        return;
    }
    // The setters below would fire OnChange once for each value that differs. The handler is set
    // aside so that it runs once, after the font is complete.
    const TNotifyEvent onChange = FOnChange;
    FOnChange = nullptr;
    {
        // Restores the handler at the end of the block, before the single call below, and also
        // when a setter raises.
        TFinally restore([&] { FOnChange = onChange; });
        SetName(source->FName);
        SetColor(source->FColor);
        SetStyle(source->FStyle);
        SetCharset(source->FCharset);
        // Heights in pixels compare only at equal resolution. A source of height -11 at 96 per
        // inch has size 8, which a font at 120 per inch turns into height -13. This font's own
        // FPixelsPerInch stays as it was.
        if (FPixelsPerInch == source->FPixelsPerInch)
            SetHeight(source->FHeight);
        else
            SetSize(source->GetSize());
    }
    // Fires even when the source had the same values throughout.
    FOnChange(this);
}

void TFont::SetName(const TFontName& Value) { Change(FName, Value); }
void TFont::SetHeight(Integer Value) { Change(FHeight, Value); }
// The minus sign turns the usual negative height into a positive size: -11 at 96 per inch gives 8.
// A positive height gives a negative size.
Integer TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
// Rounding makes this inexact as an inverse of GetSize: at 96 per inch heights -10 and -11 both
// read as size 8, and setting 8 gives -11.
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }
void TFont::SetColor(TColor Value) { Change(FColor, Value); }
void TFont::SetStyle(TFontStyles Value) { Change(FStyle, Value); }
void TFont::SetCharset(TFontCharset Value) { Change(FCharset, Value); }

// The names must be registered for form streaming to write a colour or character set as an
// identifier. The defaults given here must match the initial values of the TFont fields, since a
// property equal to its default is left out of the form and the reader then keeps the initial
// value. Size is not stored because it follows from Height.
void InitializeGraphics() {
    RegisterIntegerConsts(TypeInfoTColor(), IdentToColor, ColorToIdent);
    RegisterIntegerConsts(TypeInfoTFontCharset(), IdentToCharset, CharsetToIdent);
    Published<TFont>()
        .Property("Charset", TypeInfoTFontCharset(), &TFont::GetCharset, &TFont::SetCharset)
        .Default(DEFAULT_CHARSET)
        .Property("Color", TypeInfoTColor(), &TFont::GetColor, &TFont::SetColor)
        .Default(clWindowText)
        .Property("Height", &TFont::GetHeight, &TFont::SetHeight)
        .Property("Name", &TFont::GetName, &TFont::SetName)
        .Property("Size", &TFont::GetSize, &TFont::SetSize)
        .Stored(false)
        .Property("Style", &TFont::GetStyle, &TFont::SetStyle)
        .Default(TFontStyles{});
    RegisterClasses({TBitmap::ClassInfo(), TPngImage::ClassInfo()});
}

// Takes back the two name registrations, in the reverse of their order.
void FinalizeGraphics() {
    UnRegisterIntegerConsts(TypeInfoTFontCharset());
    UnRegisterIntegerConsts(TypeInfoTColor());
}

}  // namespace platform
