// The standard controls that dialogs are made of: labels, buttons, list boxes and group boxes.
#pragma once

#include "lumo/platform/rtl/StringLists.h"
#include "lumo/platform/vcl/Controls.h"

namespace platform {

// A text. Headless, AutoSize and WordWrap are kept as settings: no text is measured.
class TLabel : public TGraphicControl {
    LUMO_CLASS(TLabel, TGraphicControl)
public:
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }

private:
    bool FTransparent = false;
    bool FAutoSize = true;
    bool FWordWrap = false;
    TAlignment FAlignment = taLeftJustify;
};

// A push button. A click gives the form it lies in the button's ModalResult (which ends a modal
// form unless it is mrNone), then fires OnClick. Default and Cancel name the buttons that Enter
// and Escape click.
class TButton : public TWinControl {
    LUMO_CLASS(TButton, TWinControl)
public:
    void Click() override;

    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

// A list of texts of which one may be selected.
class TListBox : public TWinControl {
    LUMO_CLASS(TListBox, TWinControl)
public:
    void Create(TComponent* AOwner) override;
    void Destroy() override;

    TStrings* GetItems() const { return FItems; }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // Sorted lists keep their items in the platform's text order, duplicates included.
    bool GetSorted() const { return FItems->GetSorted(); }
    void SetSorted(bool Value) { FItems->SetSorted(Value); }
    // The selected item; -1 for none. Setting an index outside the items selects none.
    Integer GetItemIndex() const;
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    Integer GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value) { FItemHeight = Value; }

private:
    TStringList* FItems = nullptr;
    Integer FItemIndex = -1;
    Integer FItemHeight = 13;
};

// A frame with a caption around controls.
class TGroupBox : public TWinControl {
    LUMO_CLASS(TGroupBox, TWinControl)
};

void InitializeStdCtrls();

}  // namespace platform
