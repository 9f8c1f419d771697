// Controls: the mouse cursor identifiers of the screen, and the tree of controls that forms are
// made of. Headless: a control keeps its bounds, texts and settings, and nothing is painted.
#pragma once

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/TypInfo.h"
#include "lumo/platform/vcl/Graphics.h"
#include <vector>

namespace platform {

// A cursor: one of the standard identifiers below (all zero or negative) or an application's own.
// Its type record is TypeInfoTCursor(); form files name the standard ones (crHandPoint).
using TCursor = SmallInt;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

PTypeInfo TypeInfoTCursor();
bool CursorToIdent(Integer Cursor, String& Ident);
bool IdentToCursor(std::string_view Ident, Integer& Cursor);

LUMO_EXCEPTION(EInvalidOperation, Exception);

// Where a control docks inside its parent; headless, the setting is kept and no layout runs.
enum class TAlign : Byte { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using enum TAlign;
LUMO_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)

using TCaption = String;

class TWinControl;

// A control: bounds inside its parent, texts, font and colour, and a click. Its font follows the
// parent's while ParentFont is set; changing the font itself clears ParentFont.
class TControl : public TComponent {
    LUMO_CLASS(TControl, TComponent)
public:
    void Create(TComponent* AOwner) override;
    // Leaves the parent first.
    void Destroy() override;

    TWinControl* GetParent() const { return FParent; }
    // Moves the control into AParent's controls (out of the former parent's); null takes it out.
    // A parent that is the control itself or lies inside it raises EInvalidOperation.
    virtual void SetParent(TWinControl* AParent);

    Integer GetLeft() const { return FLeft; }
    void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    Integer GetTop() const { return FTop; }
    void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    // The area inside the control's frame; headless controls have no frame.
    Integer GetClientWidth() const { return FWidth; }
    void SetClientWidth(Integer Value) { SetWidth(Value); }
    Integer GetClientHeight() const { return FHeight; }
    void SetClientHeight(Integer Value) { SetHeight(Value); }

    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool Value) { FVisible = Value; }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value) { FEnabled = Value; }

    // Caption and Text are one text, as the platform has it.
    const TCaption& GetCaption() const { return FText; }
    virtual void SetCaption(const TCaption& Value) { FText = Value; }
    const TCaption& GetText() const { return FText; }
    void SetText(const TCaption& Value) { SetCaption(Value); }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign Value) { FAlign = Value; }

    // The pixels per inch of the screen the control is shown on: the screen's when it was made,
    // then its parent's.
    Integer GetCurrentPPI() const { return FCurrentPPI; }

    const TNotifyEvent& GetOnClick() const { return FOnClick; }
    void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
    // What a click of the user does: OnClick.
    virtual void Click();

    // Form streaming: a control is written as a child of its parent.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    bool IsFontStored() const { return !FParentFont; }

protected:
    // The own font changed: ParentFont is cleared unless the parent's font is being taken.
    virtual void FontChanged(TObject* Sender);
    // The parent's font changed, or the control came to a parent: takes it while ParentFont is set.
    void ParentFontChanged();

private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 0;
    Integer FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TCaption FText;
    String FHint;
    TFont* FFont = nullptr;
    bool FParentFont = true;
    bool FTakingParentFont = false;
    TColor FColor = clWindow;
    TCursor FCursor = crDefault;
    TAlign FAlign = alNone;
    Integer FCurrentPPI = 96;
    TNotifyEvent FOnClick;
};

// A control that holds controls: its children, in the order they came, freed with it.
class TWinControl : public TControl {
    LUMO_CLASS(TWinControl, TControl)
public:
    // Frees the child controls, last first, before the control itself goes.
    void Destroy() override;

    // Bad indexes raise EListError "List index out of bounds (%d)".
    TControl* GetControls(Integer Index) const;
    Integer GetControlCount() const { return static_cast<Integer>(FControls.size()); }
    // Whether AControl is this control or lies inside it.
    bool ContainsControl(const TControl* AControl) const;
    // Both through the control's SetParent.
    void InsertControl(TControl* AControl) { AControl->SetParent(this); }
    void RemoveControl(TControl* AControl);

    // The child controls that Root owns, in order.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    void FontChanged(TObject* Sender) override;

private:
    friend class TControl;

    std::vector<TControl*> FControls;
};

// The unit's initialization: cursor names and the published properties of controls.
void InitializeControls();
void FinalizeControls();

}  // namespace platform
