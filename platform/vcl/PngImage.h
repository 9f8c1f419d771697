// PNG images (the palette icons are PNG images), read and written through libpng.
#pragma once

#include "lumo/platform/vcl/Graphics.h"

namespace platform {

// A PNG image: its pixels in memory with their opacity; the stream form is the PNG file format,
// every colour type and depth read, 8-bit RGBA written.
class TPngImage : public TGraphic {
    LUMO_CLASS(TPngImage, TGraphic)
public:
    // Another PNG image: a copy; a bitmap: its pixels, opaque; null: empty.
    void Assign(TPersistent* Source) override;

    bool GetEmpty() const override { return FImage.Empty(); }
    Integer GetWidth() const override { return FImage.Width(); }
    void SetWidth(Integer Value) override { SetSize(Value, FImage.Height()); }
    Integer GetHeight() const override { return FImage.Height(); }
    void SetHeight(Integer Value) override { SetSize(FImage.Width(), Value); }
    // Keeps the pixels that remain inside; new ones are transparent.
    void SetSize(Integer AWidth, Integer AHeight);

    // The pixel at X, Y (0, 0 at the top left); its Reserved byte is the opacity.
    TRGBQuad GetPixel(Integer X, Integer Y) const;

    // The rest of the stream is the PNG file; a damaged one raises EInvalidGraphic and the image
    // stays as it was. An empty stream loads an empty image, and an empty image saves nothing.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // The RCDATA resource of that name of the module; EResNotFound when it has none.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    TPixelBuffer FImage;
};

}  // namespace platform
