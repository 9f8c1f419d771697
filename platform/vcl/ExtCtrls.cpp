/*
 * Manages the picture that an image owns and publishes the properties of images and bevels, so
 * that form files can set them.
 */
#include "lumo/platform/vcl/ExtCtrls.h"

namespace platform {

void TImage::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // SetPicture assigns into this object, so it has to exist before any property is read.
    FPicture = New<TPicture>();
}

void TImage::Destroy() {
    FreeAndNil(FPicture);
    inherited::Destroy();
}

void InitializeExtCtrls() {
    Published<TImage>()
        .Property("Picture", &TImage::GetPicture, &TImage::SetPicture)
        .Property("Transparent", &TImage::GetTransparent, &TImage::SetTransparent)
        .Default(false);
    Published<TBevel>()
        .Property("Shape", &TBevel::GetShape, &TBevel::SetShape)
        .Default(bsBox)
        .Property("Style", &TBevel::GetStyle, &TBevel::SetStyle)
        .Default(bsLowered);
    // Registration lets form files name these classes.
    RegisterClasses({TImage::ClassInfo(), TBevel::ClassInfo()});
}

}  // namespace platform
