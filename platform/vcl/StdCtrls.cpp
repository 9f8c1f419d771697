/*
 * Implements the behaviour of buttons and list boxes that goes beyond plain settings, and
 * publishes the properties of the standard controls for form files. A list box owns its string
 * list from Create to Destroy, and its item accessors use that list without a null test.
 */
#include "lumo/platform/vcl/StdCtrls.h"

#include "lumo/platform/vcl/Forms.h"

namespace platform {

void TButton::Click() {
    // Set before the inherited click fires OnClick, so a handler can still change the form's
    // result, for instance back to mrNone to keep a modal form open.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    inherited::Click();
}

void TListBox::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FItems = New<TStringList>();
    FItems->SetDuplicates(dupAccept);
}

void TListBox::Destroy() {
    FreeAndNil(FItems);
    inherited::Destroy();
}

// The index is tested when read, not when set: with index 2 stored and only two items left, the
// result is -1.
Integer TListBox::GetItemIndex() const { return FItemIndex >= 0 && FItemIndex < FItems->GetCount() ? FItemIndex : -1; }

void InitializeStdCtrls() {
    // Each default must equal the member's initial value, as with 13 for ItemHeight: a value equal
    // to its default is left out of the form file and comes back from the constructed object.
    Published<TLabel>()
        .Property("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment)
        .Default(taLeftJustify)
        .Property("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize)
        .Default(true)
        .Property("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent)
        .Default(false)
        .Property("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap)
        .Default(false);
    Published<TButton>()
        .Property("Cancel", &TButton::GetCancel, &TButton::SetCancel)
        .Default(false)
        .Property("Default", &TButton::GetDefault, &TButton::SetDefault)
        .Default(false)
        .Property("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult)
        .Default(mrNone);
    Published<TListBox>()
        .Property("ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight)
        .Default(13)
        .Property("Items", &TListBox::GetItems, &TListBox::SetItems)
        .Property("Sorted", &TListBox::GetSorted, &TListBox::SetSorted)
        .Default(false)
        .Property("OnDblClick", &TListBox::GetOnDblClick, &TListBox::SetOnDblClick)
        .Property("OnKeyPress", &TListBox::GetOnKeyPress, &TListBox::SetOnKeyPress);
    RegisterClasses({TLabel::ClassInfo(), TButton::ClassInfo(), TListBox::ClassInfo(), TGroupBox::ClassInfo()});
}

}  // namespace platform
