// The control tree: parents and children, fonts that follow the parent's, and form streaming of
// controls as children of their parents.
#include "lumo/platform/vcl/Controls.h"

#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/Windows.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr TIdentMapEntry Cursors[] = {
    {crDefault, "crDefault"},     {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},   {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},       {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},           {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},     {crNo, "crNo"},               {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
    {crNone, "crNone"},
};

TTypeInfo CursorTypeInfo() {
    TTypeInfo info{tkInteger, "TCursor", {}};
    info.TypeData.OrdType = otSWord;
    info.TypeData.MinValue = std::numeric_limits<SmallInt>::min();
    info.TypeData.MaxValue = std::numeric_limits<SmallInt>::max();
    return info;
}

}  // namespace

PTypeInfo TypeInfoTCursor() {
    static const TTypeInfo info = CursorTypeInfo();
    return &info;
}

bool CursorToIdent(Integer Cursor, String& Ident) { return IntToIdent(Cursor, Ident, Cursors); }

bool IdentToCursor(std::string_view Ident, Integer& Cursor) { return IdentToInt(Ident, Cursor, Cursors); }

// ---- TControl ---------------------------------------------------------------------------------

void TControl::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FCurrentPPI = ScreenPixelsPerInch;
    FFont = New<TFont>();
    FFont->SetOnChange(TNotifyEvent::Bind<&TControl::FontChanged>(this));
}

void TControl::Destroy() {
    if (FParent != nullptr) FParent->RemoveControl(this);
    FreeAndNil(FFont);
    inherited::Destroy();
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (FParent != nullptr) FParent->RemoveControl(this);
    if (AParent == nullptr) return;
    AParent->FControls.push_back(this);
    FParent = AParent;
    FCurrentPPI = AParent->FCurrentPPI;
    ParentFontChanged();
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    ParentFontChanged();
}

void TControl::FontChanged(TObject*) {
    if (!FTakingParentFont) FParentFont = false;
}

void TControl::ParentFontChanged() {
    if (!FParentFont || FParent == nullptr) return;
    FTakingParentFont = true;
    TFinally restore([this] { FTakingParentFont = false; });
    FFont->Assign(FParent->FFont);
}

void TControl::Click() { FOnClick(this); }

void TControl::DblClick() { FOnDblClick(this); }

void TControl::ChangeScale(Integer M, Integer D) {
    if (M == D) return;
    const Integer left = MulDiv(FLeft, M, D);
    const Integer top = MulDiv(FTop, M, D);
    SetBounds(left, top, MulDiv(FLeft + FWidth, M, D) - left, MulDiv(FTop + FHeight, M, D) - top);
    if (!FParentFont) FFont->SetHeight(MulDiv(FFont->GetHeight(), M, D));
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

// ---- TWinControl ------------------------------------------------------------------------------

void TWinControl::SetParent(TWinControl* AParent) {
    if (AParent == GetParent()) return;
    if (AParent != nullptr && ContainsControl(AParent))
        throw EInvalidOperation("A control cannot have itself as its parent");
    inherited::SetParent(AParent);
    if (AParent == nullptr) return;
    AParent->FTabList.push_back(this);
    if (FPendingTabOrder >= 0) SetTabOrder(std::exchange(FPendingTabOrder, -1));
}

Integer TWinControl::GetTabOrder() const {
    if (GetParent() == nullptr) return FPendingTabOrder;
    const auto& list = GetParent()->FTabList;
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(Integer Value) {
    if (GetParent() == nullptr) {
        FPendingTabOrder = Value;
        return;
    }
    auto& list = GetParent()->FTabList;
    std::erase(list, this);
    const auto position = static_cast<std::size_t>(std::clamp(Value, 0, static_cast<Integer>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), this);
}

void TWinControl::KeyPress(Char& Key) { FOnKeyPress(this, Key); }

void TWinControl::Destroy() {
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        RemoveControl(child);
        child->Free();
    }
    inherited::Destroy();
}

TControl* TWinControl::GetControls(Integer Index) const {
    if (Index < 0 || Index >= GetControlCount()) RaiseListIndexError<EListError>(Index);
    return FControls[static_cast<std::size_t>(Index)];
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
    for (const TControl* c = AControl; c != nullptr; c = c->FParent)
        if (c == this) return true;
    return false;
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (AControl->FParent != this) return;
    for (TWinControl* parent = this; parent != nullptr; parent = parent->GetParent()) parent->ControlLeaving(AControl);
    std::erase(FControls, AControl);
    std::erase(FTabList, AControl);
    AControl->FParent = nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TControl* control : FControls)
        if (control->GetOwner() == Root) Proc(control);
}

void TWinControl::FontChanged(TObject* Sender) {
    inherited::FontChanged(Sender);
    for (TControl* control : FControls) control->ParentFontChanged();
}

void TWinControl::ChangeScale(Integer M, Integer D) {
    for (TControl* control : FControls) control->ChangeScale(M, D);
    inherited::ChangeScale(M, D);
}

// ---- Registration -----------------------------------------------------------------------------

void InitializeControls() {
    RegisterIntegerConsts(TypeInfoTCursor(), IdentToCursor, CursorToIdent);
    Published<TControl>()
        .Property("Left", &TControl::GetLeft, &TControl::SetLeft)
        .Property("Top", &TControl::GetTop, &TControl::SetTop)
        .Property("Width", &TControl::GetWidth, &TControl::SetWidth)
        .Property("Height", &TControl::GetHeight, &TControl::SetHeight)
        .Property("Align", &TControl::GetAlign, &TControl::SetAlign)
        .Default(alNone)
        .Property("Caption", &TControl::GetCaption, &TControl::SetCaption)
        .Property("Color", TypeInfoTColor(), &TControl::GetColor, &TControl::SetColor)
        .Default(clWindow)
        .Property("Cursor", TypeInfoTCursor(), &TControl::GetCursor, &TControl::SetCursor)
        .Default(crDefault)
        .Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled)
        .Default(true)
        .Property("Font", &TControl::GetFont, &TControl::SetFont)
        .Stored(&TControl::IsFontStored)
        .Property("Hint", &TControl::GetHint, &TControl::SetHint)
        .Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont)
        .Default(true)
        .Property("Visible", &TControl::GetVisible, &TControl::SetVisible)
        .Default(true)
        .Property("OnClick", &TControl::GetOnClick, &TControl::SetOnClick);
    Published<TWinControl>().Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder).Default(-1);
    RegisterClasses({TControl::ClassInfo(), TGraphicControl::ClassInfo(), TWinControl::ClassInfo()});
}

void FinalizeControls() { UnRegisterIntegerConsts(TypeInfoTCursor()); }

}  // namespace platform
