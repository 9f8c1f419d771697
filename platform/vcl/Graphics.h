// Graphics: colours and character sets with their names, and graphics that save and load
// themselves as streams; headless, the pixels of a bitmap live in memory.
#pragma once

#include <utility>
#include <vector>

#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/IdentMaps.h"
#include "lumo/platform/rtl/Persistent.h"
#include "lumo/platform/rtl/Resources.h"
#include "lumo/platform/rtl/Sets.h"
#include "lumo/platform/rtl/Streams.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/rtl/Types.h"

namespace platform {

// ---- Colours ----------------------------------------------------------------------------------

// A colour: $00BBGGRR for an RGB value, or a system colour (clSystemColor plus the index of a
// colour of the desktop's scheme), or clNone / clDefault. Its type record is TypeInfoTColor().
using TColor = Integer;

constexpr TColor SystemColor(Integer index) { return static_cast<TColor>(0xFF000000u | static_cast<Cardinal>(index)); }

constexpr TColor clSystemColor = SystemColor(0);
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The name of a colour constant; false when the colour has none.
bool ColorToIdent(Integer Color, String& Ident);
// The colour of a constant's name (without case); false when no constant has that name.
bool IdentToColor(std::string_view Ident, Integer& Color);
// A constant's name, else the number as the platform writes it: '$' and eight hexadecimal digits.
String ColorToString(TColor Color);
// A constant's name, else an integer in the platform's syntax (decimal, or hexadecimal after '$');
// other text raises EConvertError.
TColor StringToColor(std::string_view S);

// ---- Character sets ---------------------------------------------------------------------------

// A font's character set. Its type record is TypeInfoTFontCharset().
using TFontCharset = Byte;

constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset MAC_CHARSET = 77;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset JOHAB_CHARSET = 130;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset GREEK_CHARSET = 161;
constexpr TFontCharset TURKISH_CHARSET = 162;
constexpr TFontCharset VIETNAMESE_CHARSET = 163;
constexpr TFontCharset HEBREW_CHARSET = 177;
constexpr TFontCharset ARABIC_CHARSET = 178;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset THAI_CHARSET = 222;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;
constexpr TFontCharset OEM_CHARSET = 255;

// The identifier of a character set (ANSI_CHARSET); false when the number has none.
bool CharsetToIdent(Integer Charset, String& Ident);
// The character set of an identifier (without case); false when none has that name.
bool IdentToCharset(std::string_view Ident, Integer& Charset);

// ---- Fonts -------------------------------------------------------------------------------------

enum class TFontStyle : Byte { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TSet<TFontStyle>;
LUMO_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
LUMO_SET(TFontStyles)

using TFontName = String;

// A font's description. The font keeps its height in pixels (negative: the character height
// without the internal leading); its size in points follows from it through PixelsPerInch, which
// starts as the screen's.
class TFont : public TPersistent {
    LUMO_CLASS(TFont, TPersistent)
public:
    void Create() override;
    // Another font: its name, colour, style, character set and height; the size instead when the
    // two fonts have different pixels per inch, so that the text keeps its size in points.
    void Assign(TPersistent* Source) override;

    const TFontName& GetName() const { return FName; }
    void SetName(const TFontName& Value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer Value);
    // -MulDiv(Height, 72, PixelsPerInch); setting it sets Height to -MulDiv(Size, PixelsPerInch, 72).
    Integer GetSize() const;
    void SetSize(Integer Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer Value) { FPixelsPerInch = Value; }

    const TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

private:
    template <class V>
    void Change(V& field, const V& value);

    TFontName FName = "Tahoma";
    Integer FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontCharset FCharset = DEFAULT_CHARSET;
    Integer FPixelsPerInch = 96;
    TNotifyEvent FOnChange;
};

// ---- Graphics ---------------------------------------------------------------------------------

class TCanvas;
class TBitmap;

// An image that saves itself into a stream and loads itself from one. Form files hold it as the
// binary property Data.
class TGraphic : public TPersistent {
    LUMO_CLASS(TGraphic, TPersistent)
public:
    virtual bool GetEmpty() const = 0;
    virtual Integer GetWidth() const = 0;
    virtual void SetWidth(Integer Value) = 0;
    virtual Integer GetHeight() const = 0;
    virtual void SetHeight(Integer Value) = 0;

    // From the stream's position: loads what SaveToStream wrote, or raises EInvalidGraphic and
    // keeps the image it had.
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    bool GetModified() const { return FModified; }
    void SetModified(bool Value);
    const TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

    void DefineProperties(TFiler* Filer) override;

protected:
    friend class TCanvas;
    friend class TPicture;

    // Draws the image stretched onto Rect of the canvas.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    // Marks the image modified and fires OnChange.
    virtual void Changed(TObject* Sender);
    // The form file's Data property; the base loads and saves the stream form.
    virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }

private:
    bool FModified = false;
    TNotifyEvent FOnChange;
};

LUMO_EXCEPTION(EInvalidGraphic, Exception);

// How a bitmap stores a pixel in its file; the pixels in memory are always 32-bit.
enum class TPixelFormat : Byte { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
using enum TPixelFormat;
LUMO_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)

// One pixel in memory, in the byte order of a 32-bit BMP row.
struct TRGBQuad {
    Byte Blue = 0;
    Byte Green = 0;
    Byte Red = 0;
    Byte Reserved = 0;

    friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

// The pixels of an image in memory, rows top to bottom.
class TPixelBuffer {
public:
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // Keeps the pixels that remain inside; new ones are zero (black, or transparent). Negative
    // sizes count as 0; more pixels than any image the platform shows raise EOutOfMemory.
    void Resize(Integer AWidth, Integer AHeight);
    // Takes the pixels that a reader decoded, Width x Height of them.
    void Take(Integer AWidth, Integer AHeight, std::vector<TRGBQuad> Pixels);
    // Row Y; ERangeError outside the image.
    TRGBQuad* Row(Integer Y) { return const_cast<TRGBQuad*>(std::as_const(*this).Row(Y)); }
    const TRGBQuad* Row(Integer Y) const;
    const TRGBQuad* Data() const { return FPixels.data(); }

private:
    Integer FWidth = 0;
    Integer FHeight = 0;
    std::vector<TRGBQuad> FPixels;
};

// The canvas of a bitmap: its pixels by position, and other graphics drawn onto it.
class TCanvas : public TPersistent {
    LUMO_CLASS(TCanvas, TPersistent)
public:
    // A pixel as an RGB colour; outside the bitmap reads clNone and writes nothing.
    TColor GetPixels(Integer X, Integer Y) const;
    void SetPixels(Integer X, Integer Y, TColor Color);
    // Draws Graphic stretched onto Rect (clipped to the bitmap), each target pixel taking the
    // source pixel under its centre; a graphic with transparency is blended over what is there.
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    // Draws an image's pixels stretched onto Rect; with Blend the fourth byte of each pixel is
    // its opacity.
    void StretchPixels(const TRect& Rect, const TPixelBuffer& Pixels, bool Blend);

private:
    friend class TBitmap;
    TBitmap* FBitmap = nullptr;  // made by its bitmap, and freed with it
};

// A bitmap's system handle: a number that names the bitmap while it exists.
using HBITMAP = NativeInt;

// A bitmap in memory whose stream form is the BMP file format: it writes 24-bit (pf24bit) or
// 32-bit rows, and reads uncompressed BMP files of 1, 4, 8, 24 and 32 bits per pixel (and 32-bit
// ones with the standard bit fields), bottom-up or top-down.
class TBitmap : public TGraphic {
    LUMO_CLASS(TBitmap, TGraphic)
public:
    void Create() override;
    void Destroy() override;
    // Another bitmap: a copy of its size, format and pixels; null: empty.
    void Assign(TPersistent* Source) override;

    bool GetEmpty() const override { return FImage.Empty(); }
    Integer GetWidth() const override { return FImage.Width(); }
    void SetWidth(Integer Value) override { SetSize(Value, FImage.Height()); }
    Integer GetHeight() const override { return FImage.Height(); }
    void SetHeight(Integer Value) override { SetSize(FImage.Width(), Value); }
    // Keeps the pixels that remain inside; new ones are black. Negative sizes count as 0.
    void SetSize(Integer AWidth, Integer AHeight);

    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);

    TCanvas* GetCanvas() const { return FCanvas; }
    // The bitmap's handle, made on first use; 0 for none. BitmapOfHandle finds the bitmap again.
    HBITMAP GetHandle();
    // The pixels of row Row (0 at the top); ERangeError outside the bitmap.
    TRGBQuad* GetScanLine(Integer Row) { return FImage.Row(Row); }
    const TRGBQuad* GetScanLine(Integer Row) const { return FImage.Row(Row); }

    // An empty bitmap saves nothing, and an empty stream loads an empty bitmap. A damaged header
    // raises EInvalidGraphic before anything is allocated.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // The BITMAP resource of that name of the module; EResNotFound when it has none.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    // The form file's Data holds the BMP file's length (32 bits) before the file itself.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

private:
    friend class TCanvas;

    TPixelBuffer FImage;
    TPixelFormat FPixelFormat = pfDevice;
    TCanvas* FCanvas = nullptr;
    HBITMAP FHandle = 0;
};

// The bitmap whose handle this is; null for 0 and for handles of freed bitmaps.
TBitmap* BitmapOfHandle(HBITMAP Handle);

// A picture: one graphic of any class, owned by it. Form files hold the graphic's class name
// and data as the binary property Data.
class TPicture : public TPersistent {
    LUMO_CLASS(TPicture, TPersistent)
public:
    void Destroy() override;
    // Another picture or a graphic: a copy of the graphic; null: no graphic.
    void Assign(TPersistent* Source) override;

    TGraphic* GetGraphic() const { return FGraphic; }
    // A copy of Value, of its class; null frees the graphic.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap; a graphic of another class (or none) is first replaced by an
    // empty bitmap.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
    Integer GetWidth() const { return FGraphic != nullptr ? FGraphic->GetWidth() : 0; }
    Integer GetHeight() const { return FGraphic != nullptr ? FGraphic->GetHeight() : 0; }

    const TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

    void DefineProperties(TFiler* Filer) override;

private:
    void TakeGraphic(TGraphic* Graphic);
    void GraphicChanged(TObject* Sender);
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    TGraphic* FGraphic = nullptr;
    TNotifyEvent FOnChange;
};

// The screen's pixels per inch, which new fonts take; the screen sets it.
extern Integer ScreenPixelsPerInch;

// The unit's initialization: names of colours and character sets for form streaming, and the
// published properties of fonts.
void InitializeGraphics();
void FinalizeGraphics();

}  // namespace platform
