// Pictures: one graphic of any class, and its class name in form files.
#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/vcl/Graphics.h"

namespace platform {

void TPicture::Destroy() {
    FreeAndNil(FGraphic);
    inherited::Destroy();
}

void TPicture::Assign(TPersistent* Source) {
    if (Source == nullptr)
        SetGraphic(nullptr);
    else if (auto* picture = dynamic_cast<TPicture*>(Source))
        SetGraphic(picture->FGraphic);
    else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
        SetGraphic(graphic);
    else
        inherited::Assign(Source);
}

// Stores a copy of Value, made in Value's own class, so the caller keeps its object. The copy is
// finished before TakeGraphic frees the old graphic: a picture can be assigned to itself, and a
// copy that raises leaves the current graphic in place.
void TPicture::SetGraphic(TGraphic* Value) {
    TGraphic* copy = nullptr;
    if (Value != nullptr) {
        TOwned<TGraphic> made(NewOf<TGraphic>(Value->ClassType()));
        made->Assign(Value);
        copy = made.release();
    }
    TakeGraphic(copy);
}

TBitmap* TPicture::GetBitmap() {
    // A graphic of another class is replaced by a new empty bitmap, so asking a picture that holds
    // a PNG image for its bitmap discards the image.
    if (!Is<TBitmap>(FGraphic)) TakeGraphic(New<TBitmap>());
    return static_cast<TBitmap*>(FGraphic);
}

// Becomes the owner of Graphic, which may be null. The handler is bound only here, so changes made
// while the graphic was copied or loaded go unreported and one notice covers the replacement.
void TPicture::TakeGraphic(TGraphic* Graphic) {
    FreeAndNil(FGraphic);
    FGraphic = Graphic;
    if (FGraphic != nullptr) FGraphic->SetOnChange(TNotifyEvent::Bind<&TPicture::GraphicChanged>(this));
    GraphicChanged(this);
}

void TPicture::GraphicChanged(TObject*) { FOnChange(this); }

void TPicture::DefineProperties(TFiler* Filer) {
    // Nothing is written for an absent or empty graphic; WriteData relies on that, as it uses
    // FGraphic without a null test.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* stream) { ReadData(stream); }, [this](TStream* stream) { WriteData(stream); },
        FGraphic != nullptr && !FGraphic->GetEmpty());
}

// The graphic's class name as a short string, then the graphic's own data.
void TPicture::ReadData(TStream* Stream) {
    // One length byte precedes the name: TPngImage is stored as 9 and then its nine characters.
    Byte length = 0;
    Stream->ReadBuffer(&length, 1);
    String className(length, '\0');
    Stream->ReadBuffer(className.data(), length);
    TClass graphicClass = FindClass(className);
    if (!graphicClass->InheritsFrom(TGraphic::ClassInfo()))
        throw EInvalidGraphic("Unknown picture file extension (" + className + ")");
    // Owned locally until its data is read, so a failing read frees it and the picture keeps its
    // old graphic.
    TOwned<TGraphic> graphic(NewOf<TGraphic>(graphicClass));
    graphic->ReadData(Stream);
    TakeGraphic(graphic.release());
}

void TPicture::WriteData(TStream* Stream) {
    const String className(FGraphic->ClassName());
    const auto length = static_cast<Byte>(className.size());
    Stream->WriteBuffer(&length, 1);
    Stream->WriteBuffer(className.data(), length);
    FGraphic->WriteData(Stream);
}

}  // namespace platform
