// Loads arbitrary bytes as a BMP bitmap and as a PNG image; what loads is saved, loaded again and
// drawn stretched onto a small bitmap. Errors are expected; crashes, leaks, huge allocations and
// reads past a buffer are what the fuzzer looks for.
#include "lumo/platform/vcl/Graphics.h"
#include "lumo/platform/vcl/PngImage.h"

using namespace platform;

namespace {

template <class G>
void LoadSaveDraw(const uint8_t* data, size_t size) {
    auto graphic = MakeOwned<G>();
    auto input = MakeOwned<TBytesStream>(TBytes(data, data + size));
    try {
        graphic->LoadFromStream(input.get());
    } catch (const EInvalidGraphic&) {
        return;
    }
    auto saved = MakeOwned<TMemoryStream>();
    graphic->SaveToStream(saved.get());
    saved->SetPosition(0);
    auto again = MakeOwned<G>();
    again->LoadFromStream(saved.get());
    auto canvas = MakeOwned<TBitmap>();
    canvas->SetSize(7, 5);
    canvas->GetCanvas()->StretchDraw(Rect(-2, 1, 9, 4), again.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadSaveDraw<TBitmap>(data, size);
    LoadSaveDraw<TPngImage>(data, size);
    return 0;
}
