// Images and bevels.
#pragma once

#include "lumo/platform/vcl/Controls.h"
#include "lumo/platform/vcl/Graphics.h"

namespace platform {

// A picture shown in a control.
class TImage : public TGraphicControl {
    LUMO_CLASS(TImage, TGraphicControl)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    TPicture* GetPicture() const { return FPicture; }
    // Assigns into the image's own picture rather than keeping Value, so the pointer that
    // GetPicture returns stays the same. It needs the picture that Create makes.
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

private:
    // Owned by the image: made in Create, freed in Destroy, and null outside that span.
    TPicture* FPicture = nullptr;
    // Equals the default published in InitializeExtCtrls; change both together.
    bool FTransparent = false;
};

enum class TBevelShape : Byte { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
using enum TBevelShape;
LUMO_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
enum class TBevelStyle : Byte { bsLowered, bsRaised };
using enum TBevelStyle;
LUMO_ENUM(TBevelStyle, bsLowered, bsRaised)

// A sunken or raised line or frame.
class TBevel : public TGraphicControl {
    LUMO_CLASS(TBevel, TGraphicControl)
public:
    TBevelShape GetShape() const { return FShape; }
    void SetShape(TBevelShape Value) { FShape = Value; }
    TBevelStyle GetStyle() const { return FStyle; }
    void SetStyle(TBevelStyle Value) { FStyle = Value; }

private:
    // Shape and style start at their published defaults, so a bevel whose form file omits them
    // still matches.
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

void InitializeExtCtrls();

}  // namespace platform
