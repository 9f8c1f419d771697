/*
 * Converts between PNG data in a stream and a buffer of blue, green, red and opacity bytes held in
 * memory, using libpng's simplified API. Loading decodes into local storage and hands the pixels
 * to the image only after every check has passed; saving encodes into a memory block before the
 * stream is touched. Loads, assignments and real size changes end in a change notice, which is how
 * an owning picture hears of them.
 */
#include "lumo/platform/vcl/PngImage.h"

#include <png.h>

#include <algorithm>

namespace platform {

namespace {

// More pixels than any icon; a header that claims more is refused before decoding.
constexpr Int64 MaxPngPixels = Int64{1} << 26;

// The reason is often the message buffer inside a TPngImageState; it is copied into the exception
// text before unwinding destroys that state.
[[noreturn]] void InvalidPng(const char* reason) { throw EInvalidGraphic(String("PNG image is not valid: ") + reason); }

// Frees libpng's state of an image on every exit.
struct TPngImageState {
    png_image Image{};
    // libpng refuses an image structure whose version field is not set.
    TPngImageState() { Image.version = PNG_IMAGE_VERSION; }
    ~TPngImageState() { png_image_free(&Image); }
    // The structure points to state that libpng allocated; a copy would free it a second time.
    TPngImageState(const TPngImageState&) = delete;
    TPngImageState& operator=(const TPngImageState&) = delete;
};

}  // namespace

void TPngImage::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        SetSize(0, 0);
    } else if (auto* png = dynamic_cast<TPngImage*>(Source)) {
        FImage = png->FImage;
        Changed(this);
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        std::vector<TRGBQuad> pixels;
        for (Integer y = 0; y < bitmap->GetHeight(); ++y)
            for (const TRGBQuad* p = bitmap->GetScanLine(y); p != bitmap->GetScanLine(y) + bitmap->GetWidth(); ++p)
                pixels.push_back({p->Blue, p->Green, p->Red, 255});
        FImage.Take(bitmap->GetWidth(), bitmap->GetHeight(), std::move(pixels));
        Changed(this);
    } else {
        inherited::Assign(Source);
    }
}

void TPngImage::SetSize(Integer AWidth, Integer AHeight) {
    // Negative sizes count as 0 in this test, so SetSize(-5, 0) on an empty image returns without
    // a change notice.
    if (std::max(AWidth, 0) == FImage.Width() && std::max(AHeight, 0) == FImage.Height()) return;
    FImage.Resize(AWidth, AHeight);
    Changed(this);
}

TRGBQuad TPngImage::GetPixel(Integer X, Integer Y) const {
    if (X < 0 || X >= FImage.Width()) throw ERangeError("Pixel index out of range");
    return FImage.Row(Y)[X];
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
    // Only the header has been parsed here, so the limit acts before the pixel memory is
    // allocated. 8192 x 8192 is exactly 67,108,864 pixels and passes, at 256 MiB of pixels; one
    // more column is refused. The product is taken in 64 bits so that it cannot wrap.
    if (Int64{state.Image.width} * state.Image.height > MaxPngPixels) InvalidPng("the image is too large");
    // Makes libpng convert every colour type to four bytes in the order of TRGBQuad; the row
    // stride of 0 below means rows without gaps.
    state.Image.format = PNG_FORMAT_BGRA;
    std::vector<TRGBQuad> pixels(std::size_t{state.Image.width} * state.Image.height);
    if (!png_image_finish_read(&state.Image, nullptr, pixels.data(), 0, nullptr)) InvalidPng(state.Image.message);
    FImage.Take(static_cast<Integer>(state.Image.width), static_cast<Integer>(state.Image.height), std::move(pixels));
    Changed(this);
}

void TPngImage::SaveToStream(TStream* Stream) {
    if (GetEmpty()) return;
    TPngImageState state;
    state.Image.width = static_cast<png_uint_32>(FImage.Width());
    state.Image.height = static_cast<png_uint_32>(FImage.Height());
    state.Image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size needed; the second call does the writing
    // and sets size to the bytes written.
    if (!png_image_write_to_memory(&state.Image, nullptr, &size, 0, FImage.Data(), 0, nullptr))
        InvalidPng(state.Image.message);
    TBytes file(size);
    if (!png_image_write_to_memory(&state.Image, file.data(), &size, 0, FImage.Data(), 0, nullptr))
        InvalidPng(state.Image.message);
    Stream->WriteBuffer(file.data(), static_cast<NativeInt>(size));
}

void TPngImage::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    LoadFromStream(MakeOwned<TResourceStream>(Instance, ResName, RT_RCDATA).get());
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    ACanvas->StretchPixels(Rect, FImage, true);
}

}  // namespace platform
