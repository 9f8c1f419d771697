// Controls: the mouse cursor identifiers of the screen, and the tree of controls that forms are
// made of. Headless: a control keeps its bounds, texts and settings, and nothing is painted.
#pragma once

#include <vector>

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/TypInfo.h"
#include "lumo/platform/vcl/Graphics.h"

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

// How a modal form ended: one of the results below, or a button's own number.
using TModalResult = Integer;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

// A key the user typed; a handler may change it.
using TKeyPressEvent = TEvent<void(TObject* Sender, Char& Key)>;
LUMO_EVENT(TKeyPressEvent)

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
    const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(const TNotifyEvent& Value) { FOnDblClick = Value; }
    // What a click and a double click of the user do: OnClick, OnDblClick.
    virtual void Click();
    virtual void DblClick();
    // Scales position, size and (unless it follows the parent's) the font by M / D.
    void ScaleBy(Integer M, Integer D) { ChangeScale(M, D); }

    // Form streaming: a control is written as a child of its parent.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    bool IsFontStored() const { return !FParentFont; }

protected:
    // Left and top become MulDiv(x, M, D), width and height the scaled right and bottom edges
    // minus them, the font's height MulDiv(height, M, D) when the font is the control's own.
    virtual void ChangeScale(Integer M, Integer D);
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
    TNotifyEvent FOnDblClick;
};

// A control without children of its own: labels, images, bevels.
class TGraphicControl : public TControl {
    LUMO_CLASS(TGraphicControl, TControl)
};

// A control that holds controls: its children, in the order they came, freed with it. Its
// windowed children also have a place in its tab order.
class TWinControl : public TControl {
    LUMO_CLASS(TWinControl, TControl)
public:
    // Frees the child controls, last first, before the control itself goes.
    void Destroy() override;
    void SetParent(TWinControl* AParent) override;

    // The position in the parent's tab order; -1 without a parent. Setting it moves the control
    // there (clamped to the list); before the control has a parent it is kept until it gets one.
    Integer GetTabOrder() const;
    void SetTabOrder(Integer Value);
    // The windowed children in tab order.
    const std::vector<TWinControl*>& GetTabList() const { return FTabList; }

    const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(const TKeyPressEvent& Value) { FOnKeyPress = Value; }
    // What a key the user types into the control does: OnKeyPress, which may change the key.
    virtual void KeyPress(Char& Key);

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
    // Told when Control (a child, or a control inside one) leaves the tree below this control.
    virtual void ControlLeaving(TControl*) {}
    void FontChanged(TObject* Sender) override;
    // The children first, then the control itself.
    void ChangeScale(Integer M, Integer D) override;

private:
    friend class TControl;

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    Integer FPendingTabOrder = -1;
    TKeyPressEvent FOnKeyPress;
};


// The unit's initialization: cursor names and the published properties of controls.
void InitializeControls();
void FinalizeControls();

}  // namespace platform
