// Graphics in streams and form files, and the bitmap with its BMP file format.
#include <algorithm>
#include <limits>
#include <map>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/vcl/Graphics.h"

namespace platform {

// ---- TGraphic ---------------------------------------------------------------------------------

void TGraphic::LoadFromFile(const String& FileName) {
    // Other openers may read the file meanwhile but not write to it.
    WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream* stream) { LoadFromStream(stream); });
}

void TGraphic::SaveToFile(const String& FileName) {
    // An existing file is replaced on opening, before SaveToStream runs. An empty bitmap therefore
    // leaves a file of zero bytes, which LoadFromFile loads as an empty bitmap again.
    WithFileStream(FileName, fmCreate, [this](TStream* stream) { SaveToStream(stream); });
}

// Setting true counts as a change and fires OnChange even if the flag was set already; setting
// false clears the flag silently.
void TGraphic::SetModified(bool Value) {
    if (Value)
        Changed(this);
    else
        FModified = false;
}

// The sender is ignored: handlers receive the graphic itself, with the modified flag already set.
void TGraphic::Changed(TObject*) {
    FModified = true;
    FOnChange(this);
}

void TGraphic::DefineProperties(TFiler* Filer) {
    // The lambdas call the virtual ReadData and WriteData, so a descendant can put its own framing
    // around the stream form, as TBitmap does with a length. The last argument keeps an empty
    // graphic from writing the property.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* stream) { ReadData(stream); }, [this](TStream* stream) { WriteData(stream); },
        !GetEmpty());
}

// ---- TCanvas ----------------------------------------------------------------------------------

TColor TCanvas::GetPixels(Integer X, Integer Y) const {
    if (X < 0 || Y < 0 || X >= FBitmap->GetWidth() || Y >= FBitmap->GetHeight()) return clNone;
    const TRGBQuad& pixel = FBitmap->GetScanLine(Y)[X];
    // Memory holds blue first, while a TColor has red in its lowest byte, so the bytes change
    // places: a pixel with only Red = 0xFF reads as 0x0000FF, clRed. The fourth byte is not part
    // of the result.
    return pixel.Red | (pixel.Green << 8) | (pixel.Blue << 16);
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Color) {
    if (X < 0 || Y < 0 || X >= FBitmap->GetWidth() || Y >= FBitmap->GetHeight()) return;
    TRGBQuad& pixel = FBitmap->GetScanLine(Y)[X];
    // The braces follow the field order Blue, Green, Red, Reserved. The fourth byte of the pixel
    // is kept, so setting a colour leaves its opacity alone.
    pixel = {static_cast<Byte>(Color >> 16), static_cast<Byte>(Color >> 8), static_cast<Byte>(Color), pixel.Reserved};
    // Each pixel set fires the bitmap's OnChange. Writing through GetScanLine does not, so code
    // that fills rows that way gives no notice of the change.
    FBitmap->Changed(FBitmap);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    // Draw is virtual, so the graphic's class decides how its pixels reach the canvas; a TBitmap
    // comes back to StretchPixels without blending.
    if (Graphic != nullptr && !Graphic->GetEmpty()) Graphic->Draw(this, Rect);
}

namespace {

// Weighted mean of two channel values, where adding 127 rounds to the nearest. Opacity 255 gives
// over and 0 gives under exactly; over 200, under 100 and opacity 128 give 38427 / 255 = 150.
Byte Blended(Byte over, Byte under, Byte opacity) {
    return static_cast<Byte>((over * opacity + under * (255 - opacity) + 127) / 255);
}

}  // namespace

void TCanvas::StretchPixels(const TRect& Rect, const TPixelBuffer& Pixels, bool Blend) {
    const Integer Width = Pixels.Width();
    const Integer Height = Pixels.Height();
    const Integer targetWidth = Rect.Width();
    const Integer targetHeight = Rect.Height();
    // Also keeps the divisions below from dividing by zero.
    if (targetWidth <= 0 || targetHeight <= 0 || Width <= 0 || Height <= 0) return;
    // Only the loop bounds are clipped. The source position is still measured from Rect's own
    // corner, so a rectangle partly outside the bitmap shows the matching part of the image, not a
    // squeezed one.
    const Integer top = std::max(Rect.Top, 0);
    const Integer bottom = std::min(Rect.Bottom, FBitmap->GetHeight());
    const Integer left = std::max(Rect.Left, 0);
    const Integer right = std::min(Rect.Right, FBitmap->GetWidth());
    for (Integer y = top; y < bottom; ++y) {
        // The doubled terms place the sample at the centre of the target row without fractions.
        // Two source rows onto four target rows give 2/8, 6/8, 10/8 and 14/8, that is rows 0, 0,
        // 1, 1. The last row gives (2 * targetHeight - 1) * Height / (2 * targetHeight), which
        // stays below Height.
        const Int64 sourceY = (Int64{2 * (y - Rect.Top) + 1} * Height) / (Int64{2} * targetHeight);
        TRGBQuad* row = FBitmap->GetScanLine(y);
        for (Integer x = left; x < right; ++x) {
            const Int64 sourceX = (Int64{2 * (x - Rect.Left) + 1} * Width) / (Int64{2} * targetWidth);
            const TRGBQuad& source = Pixels.Row(static_cast<Integer>(sourceY))[sourceX];
            TRGBQuad& target = row[x];
            // Blending keeps the target's fourth byte and uses the source's only as opacity; a
            // plain draw copies all four bytes.
            if (Blend)
                target = {Blended(source.Blue, target.Blue, source.Reserved),
                          Blended(source.Green, target.Green, source.Reserved),
                          Blended(source.Red, target.Red, source.Reserved), target.Reserved};
            else
                target = source;
        }
    }
    // One notice for the whole drawing, whatever its number of pixels.
    FBitmap->Changed(FBitmap);
}

// ---- The BMP file format ----------------------------------------------------------------------

namespace {

constexpr Cardinal FileHeaderSize = 14;
constexpr Cardinal InfoHeaderSize = 40;
constexpr Cardinal BI_RGB = 0;
constexpr Cardinal BI_BITFIELDS = 3;
// More pixels than any image the platform's dialogs show; a header that claims more is damaged.
constexpr Int64 MaxPixels = Int64{1} << 28;

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic("Bitmap image is not valid"); }

// BMP numbers are little-endian. Putting them together byte by byte works at any alignment and on
// any host: 36 00 00 00 in hexadecimal gives 54.
Cardinal Get16(const Byte* p) { return p[0] | (p[1] << 8); }
Cardinal Get32(const Byte* p) { return Get16(p) | (Get16(p + 2) << 16); }

void Put16(TBytes& out, Cardinal value) {
    out.push_back(static_cast<Byte>(value));
    out.push_back(static_cast<Byte>(value >> 8));
}
void Put32(TBytes& out, Cardinal value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits, (120 + 31) /
// 32 = 4 units, so 16 bytes of which the last is padding.
Int64 RowBytes(Int64 width, Cardinal bitCount) { return (width * bitCount + 31) / 32 * 4; }

// What the headers of a BMP file say, checked against each other and against the bytes present.
struct TBmpLayout {
    Integer Width = 0;
    Integer Height = 0;  // rows, whatever their order
    bool TopDown = false;
    Cardinal BitCount = 0;
    std::vector<TRGBQuad> Palette;
    Int64 PixelOffset = 0;  // from the file's start
};

// The buffer is allocated before reading, so the callers in ReadLayout first check that count
// bytes are present. A count of 0 reads nothing.
TBytes ReadExactly(TStream* stream, Int64 count) {
    TBytes bytes(static_cast<std::size_t>(count));
    if (count > 0) stream->ReadBuffer(bytes.data(), static_cast<NativeInt>(count));
    return bytes;
}

// Reads the headers and the palette; afterwards the stream stands right behind them.
TBmpLayout ReadLayout(TStream* stream, Int64 available) {
    if (available < FileHeaderSize + InfoHeaderSize) InvalidBitmap();
    // Reads the 14 bytes of the file header and the first field of the info header, its own size,
    // which decides how much to read next.
    TBytes file = ReadExactly(stream, FileHeaderSize + 4);
    Cardinal headerSize = Get32(&file[FileHeaderSize]);
    if (file[0] != 'B' || file[1] != 'M' || headerSize < InfoHeaderSize || headerSize > 124 ||
        FileHeaderSize + headerSize > available)
        InvalidBitmap();
    // The size field is already consumed, so an index into info is the header's offset less 4: the
    // width, at offset 4, is info[0].
    TBytes info = ReadExactly(stream, headerSize - 4);
    TBmpLayout layout;
    const auto width = static_cast<Integer>(Get32(&info[0]));
    const auto height = static_cast<Integer>(Get32(&info[4]));
    const Cardinal planes = Get16(&info[8]);
    layout.BitCount = Get16(&info[10]);
    const Cardinal compression = Get32(&info[12]);
    const Cardinal colorsUsed = Get32(&info[28]);
    // A negative height marks a top-down file. The smallest Integer is refused because it has no
    // positive counterpart for the negation below.
    if (width <= 0 || height == 0 || height == std::numeric_limits<Integer>::min() || planes != 1) InvalidBitmap();
    const Cardinal bits = layout.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) InvalidBitmap();
    // Compressed rows are refused; bit fields are accepted for 32-bit pixels alone.
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && bits == 32)) InvalidBitmap();
    layout.Width = width;
    layout.Height = height < 0 ? -height : height;
    layout.TopDown = height < 0;
    // The product is taken in 64 bits, so it cannot overflow. 16384 x 16384 is exactly the limit
    // and still passes.
    if (Int64{layout.Width} * layout.Height > MaxPixels) InvalidBitmap();

    Int64 consumed = FileHeaderSize + headerSize;
    if (compression == BI_BITFIELDS) {
        // The masks follow a plain info header, and lie inside the larger ones.
        const bool masksFollow = headerSize < 52;
        if (masksFollow && consumed + 12 > available) InvalidBitmap();
        // Offsets 40 to 51 of a larger header hold the masks, which are 36 to 47 in info because
        // of the 4 bytes read earlier. There they are part of headerSize, so consumed grows only
        // when they follow separately.
        TBytes masks = masksFollow ? ReadExactly(stream, 12) : TBytes(info.begin() + 36, info.begin() + 48);
        if (masksFollow) consumed += 12;
        // Just the masks that match the byte order of TRGBQuad are accepted, so PixelOfRow can
        // copy the bytes without looking at masks.
        if (Get32(&masks[0]) != 0x00FF0000 || Get32(&masks[4]) != 0x0000FF00 || Get32(&masks[8]) != 0x000000FF)
            InvalidBitmap();
    }
    if (bits <= 8) {
        const Cardinal maxColors = 1u << bits;
        // A count of 0 stands for the full table, 256 entries at 8 bits. A shorter table is
        // accepted, and PixelOfRow then checks each index against it.
        const Cardinal colors = colorsUsed == 0 ? maxColors : colorsUsed;
        if (colors > maxColors || consumed + Int64{colors} * 4 > available) InvalidBitmap();
        TBytes entries = ReadExactly(stream, Int64{colors} * 4);
        consumed += Int64{colors} * 4;
        for (Cardinal i = 0; i < colors; ++i)
            layout.Palette.push_back({entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2], 0});
    }
    layout.PixelOffset = Get32(&file[10]);
    // The pixels may not start inside the headers or palette, and all rows must be present. This
    // check comes before LoadFromStream allocates the image, so a small file cannot ask for a huge
    // one.
    if (layout.PixelOffset < consumed ||
        layout.PixelOffset + RowBytes(layout.Width, bits) * layout.Height > available)
        InvalidBitmap();
    // Reads past any gap before the pixels, such as a colour table in a 24-bit file, so that the
    // next read gets the first row.
    ReadExactly(stream, layout.PixelOffset - consumed);
    return layout;
}

TRGBQuad PixelOfRow(const TBmpLayout& layout, const Byte* row, Integer x) {
    switch (layout.BitCount) {
    case 32: return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    case 24: return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0};
    default: {
        const Cardinal bits = layout.BitCount;
        const Cardinal perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 2 is in byte 1
        // with shift 4 and x = 3 in the same byte with shift 0; at 1 bit, x = 0 has shift 7.
        const Cardinal shift = 8 - bits * (1 + static_cast<Cardinal>(x) % perByte);
        const Cardinal index = (row[static_cast<Cardinal>(x) / perByte] >> shift) & ((1u << bits) - 1);
        if (index >= layout.Palette.size()) InvalidBitmap();
        return layout.Palette[index];
    }
    }
}

// ReadLayout lets through 1, 4, 8, 24 and 32 only, so the default case means 32.
TPixelFormat FormatOfBits(Cardinal bits) {
    switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    default: return pf32bit;
    }
}

}  // namespace

// ---- TPixelBuffer -----------------------------------------------------------------------------

void TPixelBuffer::Resize(Integer AWidth, Integer AHeight) {
    // Negative sizes become 0 before the multiplication; two of them would otherwise give a
    // positive count.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (Int64{AWidth} * AHeight > MaxPixels) throw EOutOfMemory("Out of memory");
    std::vector<TRGBQuad> pixels(static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight));
    for (Integer y = 0; y < std::min(AHeight, FHeight); ++y)
        std::copy_n(Row(y), std::min(AWidth, FWidth), pixels.begin() + static_cast<std::ptrdiff_t>(y) * AWidth);
    // Take comes last, because Row reads the old width and pixels while the rows are copied.
    Take(AWidth, AHeight, std::move(pixels));
}

// Does not check the vector's length: Row relies on the caller passing exactly AWidth * AHeight
// pixels.
void TPixelBuffer::Take(Integer AWidth, Integer AHeight, std::vector<TRGBQuad> Pixels) {
    FWidth = AWidth;
    FHeight = AHeight;
    FPixels = std::move(Pixels);
}

const TRGBQuad* TPixelBuffer::Row(Integer Y) const {
    if (Y < 0 || Y >= FHeight) throw ERangeError("Scan line index out of range");
    return FPixels.data() + static_cast<std::ptrdiff_t>(Y) * FWidth;
}

// ---- TBitmap ----------------------------------------------------------------------------------

namespace {

// The bitmaps that have a handle, by handle. Never destroyed: bitmaps may go while the libraries
// unload, after static objects may already be gone.
std::map<HBITMAP, TBitmap*>& Handles() {
    static auto& handles = *new std::map<HBITMAP, TBitmap*>;
    return handles;
}

}  // namespace

// A handle of a freed bitmap finds nothing, since Destroy removes its entry and GetHandle counts
// upwards without reusing numbers.
TBitmap* BitmapOfHandle(HBITMAP Handle) {
    auto found = Handles().find(Handle);
    return found != Handles().end() ? found->second : nullptr;
}

HBITMAP TBitmap::GetHandle() {
    static HBITMAP last = 0x2000;
    // The handle is entered in the map once and stays the same for the bitmap's life, through
    // resizing, loading and Assign. The first one given is 0x2001, so 0 can mean none.
    if (FHandle == 0) {
        FHandle = ++last;
        Handles()[FHandle] = this;
    }
    return FHandle;
}

void TBitmap::Create() {
    inherited::Create();
    FCanvas = New<TCanvas>();
    FCanvas->FBitmap = this;
}

void TBitmap::Destroy() {
    // The entry goes first, so that BitmapOfHandle cannot return a bitmap that is being taken
    // apart.
    if (FHandle != 0) Handles().erase(FHandle);
    FreeAndNil(FCanvas);
    inherited::Destroy();
}

void TBitmap::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        SetSize(0, 0);
        return;
    }
    auto* source = dynamic_cast<TBitmap*>(Source);
    if (source == nullptr) {
        inherited::Assign(Source);
        return;
    }
    // Copies the pixels themselves, so the two bitmaps are independent afterwards. Canvas, handle
    // and OnChange stay this bitmap's own.
    FImage = source->FImage;
    FPixelFormat = source->FPixelFormat;
    Changed(this);
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
    // Clamps as Resize does, so a negative size on an empty bitmap counts as no change and fires
    // nothing.
    if (std::max(AWidth, 0) == FImage.Width() && std::max(AHeight, 0) == FImage.Height()) return;
    FImage.Resize(AWidth, AHeight);
    Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat) return;
    // The pixels in memory are not converted; the format matters when SaveToStream picks the bits
    // per pixel.
    FPixelFormat = Value;
    Changed(this);
}

void TBitmap::LoadFromStream(TStream* Stream) {
    // Counts from the current position, so a BMP image may follow other data in the stream.
    const Int64 available = Stream->GetSize() - Stream->GetPosition();
    if (available <= 0) {
        SetSize(0, 0);
        return;
    }
    const TBmpLayout layout = ReadLayout(Stream, available);
    const Int64 rowBytes = RowBytes(layout.Width, layout.BitCount);
    std::vector<TRGBQuad> pixels(static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.Height));
    TBytes row(static_cast<std::size_t>(rowBytes));
    for (Integer fileRow = 0; fileRow < layout.Height; ++fileRow) {
        Stream->ReadBuffer(row.data(), static_cast<NativeInt>(rowBytes));
        // A bottom-up file starts with the lowest row: with 3 rows, file row 0 goes to y = 2.
        const Integer y = layout.TopDown ? fileRow : layout.Height - 1 - fileRow;
        for (Integer x = 0; x < layout.Width; ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.Width) + static_cast<std::size_t>(x)] =
                PixelOfRow(layout, row.data(), x);
    }
    // The image is replaced only after every row has been read and decoded. An exception before
    // this leaves the old pixels and format, although the stream has moved on.
    FImage.Take(layout.Width, layout.Height, std::move(pixels));
    FPixelFormat = FormatOfBits(layout.BitCount);
    Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) {
    if (GetEmpty()) return;
    // The palette formats and the 15-bit and 16-bit ones are written with 24 bits, so an 8-bit
    // file that is loaded and saved grows to 24. Saving with 24 bits drops the fourth byte of each
    // pixel.
    const Cardinal bits = FPixelFormat == pf32bit || FPixelFormat == pfDevice || FPixelFormat == pfCustom ? 32 : 24;
    const Integer width = FImage.Width();
    const Integer height = FImage.Height();
    const auto rowBytes = static_cast<Cardinal>(RowBytes(width, bits));
    const Cardinal imageSize = rowBytes * static_cast<Cardinal>(height);
    TBytes out;
    out.reserve(FileHeaderSize + InfoHeaderSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The file's full length: a 2 x 2 bitmap at 24 bits has rows of 8 bytes, 16 bytes of pixels
    // and 70 in all.
    Put32(out, FileHeaderSize + InfoHeaderSize + imageSize);
    Put32(out, 0);
    // The pixels follow the two headers directly, at offset 54, as neither format written here has
    // a palette.
    Put32(out, FileHeaderSize + InfoHeaderSize);
    Put32(out, InfoHeaderSize);
    Put32(out, static_cast<Cardinal>(width));
    Put32(out, static_cast<Cardinal>(height));  // bottom-up
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, BI_RGB);
    Put32(out, imageSize);
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and colour counts
    // The positive height in the header promises bottom-up rows, so the last row is written first.
    for (Integer y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (const TRGBQuad* pixel = GetScanLine(y); pixel != GetScanLine(y) + width; ++pixel) {
            out.insert(out.end(), {pixel->Blue, pixel->Green, pixel->Red});
            if (bits == 32) out.push_back(pixel->Reserved);
        }
        // Fills the row with zeros up to rowBytes: at 24 bits, 5 pixels take 15 bytes and get one
        // more.
        out.resize(rowStart + rowBytes, 0);
    }
    Stream->WriteBuffer(out.data(), static_cast<NativeInt>(out.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    // The temporary stream lives until the end of this statement and is freed then, also when
    // loading raises.
    LoadFromStream(MakeOwned<TResourceStream>(Instance, ResName, RT_BITMAP).get());
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    ACanvas->StretchPixels(Rect, FImage, false);
}

void TBitmap::ReadData(TStream* Stream) {
    Integer size = 0;
    Stream->ReadBuffer(&size, sizeof(size));
    // Refuses a length that is negative or larger than what remains, before the image itself is
    // looked at.
    if (size < 0 || size > Stream->GetSize() - Stream->GetPosition()) InvalidBitmap();
    LoadFromStream(Stream);
}

void TBitmap::WriteData(TStream* Stream) {
    // The length has to precede the image and is known only once it is written, so the image goes
    // to memory first. The 2 x 2 bitmap at 24 bits writes the number 70 and then its 70 bytes.
    TOwned<TMemoryStream> image = MakeOwned<TMemoryStream>();
    SaveToStream(image.get());
    const auto size = static_cast<Integer>(image->GetSize());
    Stream->WriteBuffer(&size, sizeof(size));
    image->SaveToStream(Stream);
}

}  // namespace platform
