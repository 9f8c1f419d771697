/*
 * These tests cover the path of image and colour data: between numbers and names, between files
 * and pixels, and through form files and back. Sample files are read into byte arrays, loaded
 * through a memory stream and checked pixel by pixel; damaged copies are derived from valid ones
 * in memory. A colour number holds red in its lowest byte, while a pixel record starts with blue,
 * so the same colour looks reversed in the two kinds of check. A small component defined here
 * publishes colour, charset and bitmap properties for the form file tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/vcl/ExtCtrls.h"
#include "lumo/platform/vcl/Graphics.h"
#include "lumo/platform/vcl/PngImage.h"

#include "FormText.h"

using namespace platform;
using platform::test::FormText;
using platform::test::ReadFormText;

namespace {

// Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
// array, which then shows up as a failure in the test that uses it.
TBytes FileBytes(const String& name) {
    std::ifstream in(String(LUMO_TEST_DATA_DIR) + "/bitmaps/" + name, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

// Callers pass the result straight to a load call: the temporary stream lives until that full
// expression ends, so the loader must be done with it by then.
TOwned<TBytesStream> StreamOf(const TBytes& bytes) { return MakeOwned<TBytesStream>(bytes); }

// Takes the stream's whole content from its start, wherever the current position is.
TBytes BytesOf(TMemoryStream* stream) {
    const auto* data = static_cast<const Byte*>(stream->GetMemory());
    return TBytes(data, data + stream->GetSize());
}

TOwned<TBitmap> BitmapFrom(const TBytes& bytes) {
    auto bitmap = MakeOwned<TBitmap>();
    bitmap->LoadFromStream(StreamOf(bytes).get());
    return bitmap;
}

struct TColorCase {
    TColor Color;
    const char* Text;
};

// A component whose fields stand behind published properties. It owns its bitmap, made after the
// inherited part exists and freed before that part goes.
struct TSwatch : public TComponent {
    LUMO_CLASS(TSwatch, TComponent)
public:
    void Create(TComponent* AOwner) override {
        inherited::Create(AOwner);
        FGlyph = New<TBitmap>();
    }
    void Destroy() override {
        FreeAndNil(FGlyph);
        inherited::Destroy();
    }
    TBitmap* GetGlyph() const { return FGlyph; }
    // Copies the image into the bitmap already held and does not keep the pointer, so Value
    // remains the caller's.
    void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

    // This start value and that of FCharset repeat the defaults declared in PublishSwatch. A
    // property at its default is left out of the form file, so if the two differed, reading the
    // file back would give another value than was written.
    TColor FColor = clWindow;
    TColor FTint = clBlack;
    Byte FCharset = DEFAULT_CHARSET;
    TBitmap* FGlyph = nullptr;
};

void PublishSwatch() {
    // Several tests call this in one process; the flag keeps the properties from being published
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    Published<TSwatch>()
        .Property("Color", TypeInfoTColor(), &TSwatch::FColor, &TSwatch::FColor)
        .Default(clWindow)
        .Property("Tint", TypeInfoTColor(), &TSwatch::FTint, &TSwatch::FTint)
        .Property("Charset", TypeInfoTFontCharset(), &TSwatch::FCharset, &TSwatch::FCharset)
        .Default(DEFAULT_CHARSET)
        .Property("Glyph", &TSwatch::GetGlyph, &TSwatch::SetGlyph);
    RegisterClass(TSwatch::ClassInfo());
}

}  // namespace

TEST(Graphics, ColoursReadAsTheirConstantsNameElseAsThePlatformsHexadecimalNumber) {
    // Two constants may share one number, and then one name has to win: clLtGray reads as clSilver
    // and clDkGray as clGray. Numbers without a name are padded to eight hexadecimal digits, and
    // -1 becomes $FFFFFFFF, which must wrap back to -1 when read.
    const TColorCase cases[] = {
        {clRed, "clRed"},           {clBlack, "clBlack"},     {clBtnFace, "clBtnFace"},
        {clNone, "clNone"},         {clDefault, "clDefault"}, {clMenuBar, "clMenuBar"},
        {clLtGray, "clSilver"},     {clDkGray, "clGray"},     {0x00FF8000, "$00FF8000"},
        {-1, "$FFFFFFFF"},          {clScrollBar, "clScrollBar"},
    };
    for (const TColorCase& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), c.Text) << c.Color;
        EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    }
}

TEST(Graphics, TextBecomesAColourByNameWithoutCaseOrAsAnyIntegerAndOtherTextIsRefused) {
    const TColorCase cases[] = {{clAqua, "CLAQUA"}, {255, "255"}, {-16, "-16"}, {0x00FF8000, "$FF8000"}};
    for (const TColorCase& c : cases) EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    // "red" lacks the prefix of the constants' names, and "$GG" starts like a number but has no
    // hexadecimal digits; neither may fall back to some colour.
    for (const char* bad : {"clReddish", "", "$GG", "red"}) EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Graphics, CharsetsConvertByIdentifierAndNumbersWithoutOneAreReportedMissing) {
    const std::pair<Integer, const char*> cases[] = {
        {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
        {HANGEUL_CHARSET, "HANGEUL_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"}};
    for (const auto& [charset, name] : cases) {
        String ident;
        EXPECT_TRUE(CharsetToIdent(charset, ident));
        EXPECT_EQ(ident, name);
        // Starts at a value no case expects, so a conversion that reports success without storing
        // anything is noticed.
        Integer value = -1;
        EXPECT_TRUE(IdentToCharset(LowerCase(name), value));
        EXPECT_EQ(value, charset);
    }
    // On failure the output argument must stay untouched, so callers can put a fallback in it
    // beforehand; the same holds for the number below.
    String ident = "kept";
    EXPECT_FALSE(CharsetToIdent(3, ident));
    EXPECT_EQ(ident, "kept");
    Integer value = 42;
    EXPECT_FALSE(IdentToCharset("LATIN_CHARSET", value));
    EXPECT_EQ(value, 42);
}

TEST(Graphics, FormFilesNameColoursAndCharsetsAndKeepTheGlyph) {
    PublishSwatch();
    auto swatch = MakeOwned<TSwatch>(nullptr);
    swatch->SetName("Swatch");
    swatch->FColor = clRed;
    // A colour without a name is written to the form as a plain decimal number, unlike
    // ColorToString's hexadecimal: 0x123456 is 1193046.
    swatch->FTint = 0x123456;
    swatch->FCharset = RUSSIAN_CHARSET;
    swatch->FGlyph->SetSize(2, 1);
    swatch->FGlyph->GetCanvas()->SetPixels(1, 0, clLime);

    String text = FormText(swatch.get());
    EXPECT_NE(text.find("Color = clRed"), String::npos) << text;
    EXPECT_NE(text.find("Tint = 1193046"), String::npos) << text;
    EXPECT_NE(text.find("Charset = RUSSIAN_CHARSET"), String::npos) << text;
    EXPECT_NE(text.find("Glyph.Data = {"), String::npos) << text;

    auto copy = MakeOwned<TSwatch>(nullptr);
    ReadFormText(text, copy.get());
    EXPECT_EQ(copy->FColor, clRed);
    EXPECT_EQ(copy->FTint, 0x123456);
    EXPECT_EQ(copy->FCharset, RUSSIAN_CHARSET);
    EXPECT_EQ(copy->FGlyph->GetWidth(), 2);
    EXPECT_EQ(copy->FGlyph->GetCanvas()->GetPixels(1, 0), clLime);

    // A swatch with its start values must not mention Color at all, since clWindow is the declared
    // default.
    auto defaults = MakeOwned<TSwatch>(nullptr);
    EXPECT_EQ(FormText(defaults.get()).find("Color"), String::npos);
}

TEST(Graphics, AnUnknownColourNameInAFormIsAReadErrorAndNumbersStillRead) {
    PublishSwatch();
    auto swatch = MakeOwned<TSwatch>(nullptr);
    EXPECT_THROW(ReadFormText("object Swatch: TSwatch\n  Color = clReddish\nend\n", swatch.get()), EReadError);
    // Numbers remain readable where names are usual: 255 has only the red byte set and equals
    // clRed, and 204 is RUSSIAN_CHARSET. The same swatch is used again after the failed read.
    ReadFormText("object Swatch: TSwatch\n  Color = 255\n  Charset = 204\nend\n", swatch.get());
    EXPECT_EQ(swatch->FColor, clRed);
    EXPECT_EQ(swatch->FCharset, RUSSIAN_CHARSET);
}

TEST(Bitmap, ReadsBmpFilesOfEveryUncompressedDepthInEitherRowOrder) {
    struct TPixelCase {
        const char* File;
        Integer Width, Height;
        TPixelFormat Format;
        Integer X, Y;
        TColor Color;
    };
    // 0x563412 means red 0x12, green 0x34 and blue 0x56. In the ten pixel wide mono1 row, x = 9
    // lies in the second byte, so it checks that bits are counted across bytes. The topdown32
    // cases take opposite corners, which would come out wrong if the rows were flipped.
    const TPixelCase cases[] = {
        {"rgb24.bmp", 3, 2, pf24bit, 0, 0, clRed},       {"rgb24.bmp", 3, 2, pf24bit, 2, 0, clBlue},
        {"rgb24.bmp", 3, 2, pf24bit, 2, 1, 0x563412},    {"palette8.bmp", 2, 2, pf8bit, 1, 0, 0x3C3228},
        {"palette8.bmp", 2, 2, pf8bit, 0, 1, 0x5A5046},  {"mono1.bmp", 10, 1, pf1bit, 0, 0, clWhite},
        {"mono1.bmp", 10, 1, pf1bit, 1, 0, clBlack},     {"mono1.bmp", 10, 1, pf1bit, 9, 0, clWhite},
        {"topdown32.bmp", 2, 2, pf32bit, 0, 0, 0x010203}, {"topdown32.bmp", 2, 2, pf32bit, 1, 1, 0x0A0B0C},
    };
    for (const TPixelCase& c : cases) {
        auto bitmap = BitmapFrom(FileBytes(c.File));
        EXPECT_EQ(bitmap->GetWidth(), c.Width) << c.File;
        EXPECT_EQ(bitmap->GetHeight(), c.Height) << c.File;
        EXPECT_EQ(bitmap->GetPixelFormat(), c.Format) << c.File;
        EXPECT_EQ(bitmap->GetCanvas()->GetPixels(c.X, c.Y), c.Color) << c.File << " " << c.X << "," << c.Y;
    }
}

TEST(Bitmap, SavesTheBmpFileThatAnIndependentWriterMakes) {
    const TBytes original = FileBytes("rgb24.bmp");
    auto bitmap = BitmapFrom(original);
    auto saved = MakeOwned<TMemoryStream>();
    bitmap->SaveToStream(saved.get());
    // The whole file is compared byte for byte, so headers and row padding have to agree as well
    // as the pixels.
    EXPECT_EQ(BytesOf(saved.get()), original);

    bitmap->SetPixelFormat(pf32bit);
    // The fourth byte of a pixel has no colour, but a 32 bit file has room for it; 200 is neither
    // 0 nor 255, so a writer that fills in a constant is caught.
    bitmap->GetScanLine(0)[0].Reserved = 200;
    // Empties the stream first; otherwise the bytes of the first save would still be in it.
    saved->Clear();
    bitmap->SaveToStream(saved.get());
    auto again = BitmapFrom(BytesOf(saved.get()));
    EXPECT_EQ(again->GetPixelFormat(), pf32bit);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 3; ++x) EXPECT_EQ(again->GetScanLine(y)[x], bitmap->GetScanLine(y)[x]);
}

TEST(Bitmap, ADamagedFileIsRefusedAndTheBitmapKeepsItsImage) {
    const TBytes valid = FileBytes("rgb24.bmp");
    // Each call starts from a fresh copy of the valid file, so every patched case has one damaged
    // field and the refusal can be traced to it.
    auto patched = [&](std::size_t offset, std::initializer_list<Byte> bytes) {
        TBytes result = valid;
        std::copy(bytes.begin(), bytes.end(), result.begin() + static_cast<std::ptrdiff_t>(offset));
        return result;
    };
    // Numbers in the headers are little endian: FF FF FF 7F is the largest positive width, FE FF
    // FF FF is -2, and 00 00 01 00 is a height of 65536. The pixel offset of 20 points into the
    // headers, which take more than that.
    const std::pair<const char*, TBytes> cases[] = {
        {"signature", patched(0, {'B', 'N'})},
        {"huge width", patched(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative width", patched(18, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"huge height", patched(22, {0x00, 0x00, 0x01, 0x00})},
        {"planes", patched(26, {2, 0})},
        {"16 bits", patched(28, {16, 0})},
        {"compressed", patched(30, {1, 0, 0, 0})},
        {"pixels before headers", patched(10, {20, 0, 0, 0})},
        {"header size", patched(14, {0xFF, 0, 0, 0})},
        {"truncated", TBytes(valid.begin(), valid.end() - 1)},
        {"only a file header", TBytes(valid.begin(), valid.begin() + 14)},
        {"bit fields cut short", [] {
             TBytes bitFields = FileBytes("topdown32.bmp");
             // Leaves the 14 bytes of the file header and 44 after them, so the file ends before
             // its pixels begin.
             return TBytes(bitFields.begin(), bitFields.begin() + 58);
         }()},
    };
    auto bitmap = MakeOwned<TBitmap>();
    // The sample file is 3 pixels wide, so a width of 4 after each failed load proves that the
    // loader checks everything before it replaces the image.
    bitmap->SetSize(4, 4);
    for (const auto& [what, bytes] : cases) {
        EXPECT_THROW(bitmap->LoadFromStream(StreamOf(bytes).get()), EInvalidGraphic) << what;
        EXPECT_EQ(bitmap->GetWidth(), 4) << what;
    }
}

TEST(Bitmap, AnEmptyBitmapSavesNothingAndAnEmptyStreamLoadsOne) {
    auto bitmap = MakeOwned<TBitmap>();
    EXPECT_TRUE(bitmap->GetEmpty());
    auto saved = MakeOwned<TMemoryStream>();
    bitmap->SaveToStream(saved.get());
    EXPECT_EQ(saved->GetSize(), 0);

    // One zero side is enough to make a bitmap empty.
    bitmap->SetSize(3, 0);
    EXPECT_TRUE(bitmap->GetEmpty());
    // Given a size again so that the load has something to clear: a stream without bytes is a
    // valid empty bitmap, not a damaged file.
    bitmap->SetSize(3, 3);
    bitmap->LoadFromStream(saved.get());
    EXPECT_TRUE(bitmap->GetEmpty());
}

TEST(Bitmap, ResizingKeepsThePixelsInsideAndAssignCopiesOrClears) {
    auto bitmap = MakeOwned<TBitmap>();
    bitmap->SetSize(3, 3);
    bitmap->GetCanvas()->SetPixels(1, 1, clYellow);
    bitmap->GetCanvas()->SetPixels(2, 2, clRed);
    // Narrower and taller at once: (1, 1) lies in both sizes and stays, (1, 3) is new and black,
    // and (2, 2) is now outside, where reading gives clNone.
    bitmap->SetSize(2, 4);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixels(1, 1), clYellow);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixels(1, 3), clBlack);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixels(2, 2), clNone);

    int changes = 0;
    struct TCounter {
        int* Count;
        void Changed(TObject*) { ++*Count; }
    } counter{&changes};
    auto copy = MakeOwned<TBitmap>();
    copy->SetOnChange(TNotifyEvent::Bind<&TCounter::Changed>(&counter));
    copy->Assign(bitmap.get());
    // Copying size and pixels counts as one change, so a listener is told once and not for each
    // step.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(copy->GetModified());
    EXPECT_EQ(copy->GetHeight(), 4);
    EXPECT_EQ(copy->GetCanvas()->GetPixels(1, 1), clYellow);
    copy->Assign(nullptr);
    EXPECT_TRUE(copy->GetEmpty());
    auto stranger = MakeOwned<TComponent>(nullptr);
    // A component is no graphic, and neither side knows how to convert it, which is an error and
    // not an empty result.
    EXPECT_THROW(copy->Assign(stranger.get()), EConvertError);
}

TEST(PngImage, ReadsPngFilesWithTheirOpacityAndSavesWhatItReadsBack) {
    auto png = MakeOwned<TPngImage>();
    png->LoadFromStream(StreamOf(FileBytes("rgba.png")).get());
    ASSERT_EQ(png->GetWidth(), 3);
    ASSERT_EQ(png->GetHeight(), 2);
    // The record is in the order blue, green, red, opacity, so this is opaque red.
    EXPECT_EQ(png->GetPixel(0, 0), (TRGBQuad{0, 0, 255, 255}));
    EXPECT_EQ(png->GetPixel(1, 0).Reserved, 128);
    EXPECT_EQ(png->GetPixel(2, 0).Reserved, 0);
    EXPECT_EQ(png->GetPixel(0, 1), (TRGBQuad{0x56, 0x34, 0x12, 255}));

    auto saved = MakeOwned<TMemoryStream>();
    png->SaveToStream(saved.get());
    auto again = MakeOwned<TPngImage>();
    again->LoadFromStream(StreamOf(BytesOf(saved.get())).get());
    // Pixels with opacity 0 are left out of the comparison: their colour is invisible and need not
    // survive saving.
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 3; ++x)
            if (png->GetPixel(x, y).Reserved != 0) {
                EXPECT_EQ(again->GetPixel(x, y), png->GetPixel(x, y));
            }

    auto gray = MakeOwned<TPngImage>();
    gray->LoadFromStream(StreamOf(FileBytes("gray.png")).get());
    // A grey file has one value per pixel, which is spread to all three colours and made fully
    // opaque.
    EXPECT_EQ(gray->GetPixel(1, 0), (TRGBQuad{200, 200, 200, 255}));
}

TEST(PngImage, ADamagedFileIsRefusedAndTheImageKeepsItsPixels) {
    const TBytes valid = FileBytes("rgba.png");
    TBytes badSignature = valid;
    // Position 1 holds the P of the PNG signature.
    badSignature[1] = 'Q';
    TBytes hugeHeader = valid;
    // The width follows 8 bytes of signature, 4 of length and 4 of chunk type, with its highest
    // byte first. A width of 3 thus becomes 0x7F000003, over two thousand million, which must be
    // refused before memory is asked for.
    hugeHeader[16] = 0x7F;  // width far beyond any icon
    const std::pair<const char*, TBytes> cases[] = {
        {"signature", badSignature},
        {"huge", hugeHeader},
        {"truncated", TBytes(valid.begin(), valid.begin() + 40)},
        {"bitmap", FileBytes("rgb24.bmp")},
    };
    auto png = MakeOwned<TPngImage>();
    // A size unlike the sample's 3 by 2, so that a partly loaded image would show.
    png->SetSize(5, 5);
    for (const auto& [what, bytes] : cases) {
        EXPECT_THROW(png->LoadFromStream(StreamOf(bytes).get()), EInvalidGraphic) << what;
        EXPECT_EQ(png->GetWidth(), 5) << what;
    }
}

TEST(Canvas, StretchDrawTakesThePixelUnderEachCentreAndBlendsTransparentImages) {
    auto source = MakeOwned<TBitmap>();
    source->SetSize(2, 1);
    source->GetCanvas()->SetPixels(0, 0, clRed);
    source->GetCanvas()->SetPixels(1, 0, clBlue);
    auto target = MakeOwned<TBitmap>();
    target->SetSize(5, 2);
    // Two source pixels cover four: the centres of x = 1 and x = 2 map to 0.75 and 1.25, so the
    // first takes pixel 0 and the second pixel 1. Column 4 lies outside the rectangle and stays
    // black.
    target->GetCanvas()->StretchDraw(Rect(0, 0, 4, 2), source.get());
    const TColor expected[] = {clRed, clRed, clBlue, clBlue, clBlack};
    for (Integer x = 0; x < 5; ++x) EXPECT_EQ(target->GetCanvas()->GetPixels(x, 1), expected[x]) << x;

    auto png = MakeOwned<TPngImage>();
    png->LoadFromStream(StreamOf(FileBytes("rgba.png")).get());
    auto backdrop = MakeOwned<TBitmap>();
    backdrop->SetSize(3, 2);
    for (Integer x = 0; x < 3; ++x) backdrop->GetCanvas()->SetPixels(x, 0, clWhite);
    // With an opacity of 128 the white behind keeps 127 of 255 parts, so red and blue become 0x7F
    // while green stays full.
    backdrop->GetCanvas()->StretchDraw(Rect(0, 0, 3, 2), png.get());
    EXPECT_EQ(backdrop->GetCanvas()->GetPixels(0, 0), clRed);       // opaque
    EXPECT_EQ(backdrop->GetCanvas()->GetPixels(1, 0), 0x7FFF7F);    // half green over white
    EXPECT_EQ(backdrop->GetCanvas()->GetPixels(2, 0), clWhite);     // transparent
}

TEST(Picture, HoldsACopyOfAnyGraphicAndFormFilesNameItsClass) {
    auto png = MakeOwned<TPngImage>();
    png->LoadFromStream(StreamOf(FileBytes("rgba.png")).get());
    auto picture = MakeOwned<TPicture>();
    picture->Assign(png.get());
    // Freed before the picture is looked at, so a picture that had kept the pointer could not
    // pass.
    png.reset();
    ASSERT_TRUE(Is<TPngImage>(picture->GetGraphic()));
    EXPECT_EQ(picture->GetWidth(), 3);

    auto image = MakeOwned<TImage>(nullptr);
    image->SetName("Logo");
    image->SetPicture(picture.get());
    const String text = FormText(image.get());
    // The data starts with the length 09 and the class name, from which the reader knows what
    // graphic to make before it reads the image itself.
    EXPECT_NE(text.find("Picture.Data = {\n    0954506E67496D616765"), String::npos) << text;  // "TPngImage"
    auto read = MakeOwned<TImage>(nullptr);
    ReadFormText(text, read.get());
    ASSERT_TRUE(Is<TPngImage>(read->GetPicture()->GetGraphic()));
    EXPECT_EQ(static_cast<TPngImage*>(read->GetPicture()->GetGraphic())->GetPixel(1, 0).Reserved, 128);
    // Four letters, "TObj", name no graphic class, so the reader cannot make an object for the
    // data.
    EXPECT_THROW(ReadFormText("object Logo: TImage\n  Picture.Data = {04544F626A}\nend\n", read.get()), EReadError);

    auto copy = MakeOwned<TPicture>();
    copy->Assign(picture.get());
    EXPECT_NE(copy->GetGraphic(), picture->GetGraphic());
    // Asking for the bitmap of a picture that holds a PNG does not convert it: the graphic is
    // replaced by a new empty bitmap. The original picture keeps its PNG because the copy has its
    // own object.
    TBitmap* bitmap = copy->GetBitmap();
    EXPECT_TRUE(bitmap->GetEmpty());
    EXPECT_EQ(copy->GetGraphic(), bitmap);
    copy->Assign(nullptr);
    EXPECT_EQ(copy->GetGraphic(), nullptr);
}

TEST(Bitmap, AHandleFindsItsBitmapWhileItLives) {
    TBitmap* bitmap = New<TBitmap>();
    // The handle is a plain number that does not keep the bitmap alive. Asking twice gives the
    // same one, and after Free the lookup has to return null and not a dead pointer.
    const HBITMAP handle = bitmap->GetHandle();
    EXPECT_NE(handle, 0);
    EXPECT_EQ(bitmap->GetHandle(), handle);
    EXPECT_EQ(BitmapOfHandle(handle), bitmap);
    bitmap->Free();
    EXPECT_EQ(BitmapOfHandle(handle), nullptr);
    EXPECT_EQ(BitmapOfHandle(0), nullptr);
}
