#include "lumo/platform/vcl/PngImage.h"

#include <png.h>

#include <algorithm>

namespace platform {

namespace {

// More pixels than any icon; a header that claims more is refused before decoding.
constexpr Int64 MaxPixels = Int64{1} << 26;

[[noreturn]] void InvalidPng(const char* reason) { throw EInvalidGraphic(String("PNG image is not valid: ") + reason); }

// Frees libpng's state of an image on every exit.
struct TPngImageState {
    png_image Image{};
    TPngImageState() { Image.version = PNG_IMAGE_VERSION; }
    ~TPngImageState() { png_image_free(&Image); }
    TPngImageState(const TPngImageState&) = delete;
    TPngImageState& operator=(const TPngImageState&) = delete;
};

}  // namespace

void TPngImage::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        SetSize(0, 0);
    } else if (auto* png = dynamic_cast<TPngImage*>(Source)) {
        FWidth = png->FWidth;
        FHeight = png->FHeight;
        FPixels = png->FPixels;
        Changed(this);
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        FWidth = bitmap->GetWidth();
        FHeight = bitmap->GetHeight();
        FPixels.clear();
        for (Integer y = 0; y < FHeight; ++y)
            for (const TRGBQuad* p = bitmap->GetScanLine(y); p != bitmap->GetScanLine(y) + FWidth; ++p)
                FPixels.push_back({p->Blue, p->Green, p->Red, 255});
        Changed(this);
    } else {
        inherited::Assign(Source);
    }
}

void TPngImage::SetSize(Integer AWidth, Integer AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == FWidth && AHeight == FHeight) return;
    if (Int64{AWidth} * AHeight > MaxPixels) throw EOutOfMemory("Out of memory");
    std::vector<TRGBQuad> pixels(static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight));
    for (Integer y = 0; y < std::min(AHeight, FHeight); ++y)
        std::copy_n(FPixels.begin() + static_cast<std::ptrdiff_t>(y) * FWidth, std::min(AWidth, FWidth),
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * AWidth);
    FPixels = std::move(pixels);
    FWidth = AWidth;
    FHeight = AHeight;
    Changed(this);
}

TRGBQuad TPngImage::GetPixel(Integer X, Integer Y) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) throw ERangeError("Pixel index out of range");
    return FPixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(X)];
}

void TPngImage::LoadFromStream(TStream* Stream) {
    const Int64 available = Stream->GetSize() - Stream->GetPosition();
    if (available <= 0) {
        SetSize(0, 0);
        return;
    }
    TBytes file(static_cast<std::size_t>(available));
    Stream->ReadBuffer(file.data(), static_cast<NativeInt>(file.size()));
    TPngImageState state;
    if (!png_image_begin_read_from_memory(&state.Image, file.data(), file.size())) InvalidPng(state.Image.message);
    if (Int64{state.Image.width} * state.Image.height > MaxPixels) InvalidPng("the image is too large");
    state.Image.format = PNG_FORMAT_BGRA;
    std::vector<TRGBQuad> pixels(std::size_t{state.Image.width} * state.Image.height);
    if (!png_image_finish_read(&state.Image, nullptr, pixels.data(), 0, nullptr)) InvalidPng(state.Image.message);
    FWidth = static_cast<Integer>(state.Image.width);
    FHeight = static_cast<Integer>(state.Image.height);
    FPixels = std::move(pixels);
    Changed(this);
}

void TPngImage::SaveToStream(TStream* Stream) {
    if (GetEmpty()) return;
    TPngImageState state;
    state.Image.width = static_cast<png_uint_32>(FWidth);
    state.Image.height = static_cast<png_uint_32>(FHeight);
    state.Image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&state.Image, nullptr, &size, 0, FPixels.data(), 0, nullptr))
        InvalidPng(state.Image.message);
    TBytes file(size);
    if (!png_image_write_to_memory(&state.Image, file.data(), &size, 0, FPixels.data(), 0, nullptr))
        InvalidPng(state.Image.message);
    Stream->WriteBuffer(file.data(), static_cast<NativeInt>(size));
}

void TPngImage::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    LoadFromStream(MakeOwned<TResourceStream>(Instance, ResName, RT_RCDATA).get());
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    ACanvas->StretchPixels(Rect, FPixels.data(), FWidth, FHeight, true);
}

}  // namespace platform
