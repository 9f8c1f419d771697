/*
 * Answers file dialogs through the modal driver and builds message boxes as ordinary forms at run
 * time. A file dialog's Execute asks ExecuteDialog for a yes or no, and the driver leaves its
 * answer in the dialog object itself. MessageDlg needs no such callback: it turns the button set
 * into real TButton controls and runs ShowModal, so the driver's form turns answer it.
 */
#include "lumo/platform/vcl/Dialogs.h"

#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"

namespace platform {

bool TCommonDialog::Execute() {
    // With no ExecuteDialog installed the && stops short and the dialog counts as cancelled.
    const TModalDriver& driver = ModalDriver();
    return driver.ExecuteDialog && driver.ExecuteDialog(this);
}

bool TOpenDialog::Execute() {
    // On cancel FileName is left as it stands, without an extension added.
    if (!inherited::Execute()) return false;
    // With DefaultExt "txt", "report" becomes "report.txt" while "report.csv" stays. The dot is
    // added here, so DefaultExt is held without one.
    if (!FDefaultExt.empty() && !FFileName.empty() && ExtractFileExt(FFileName).empty())
        FFileName += "." + FDefaultExt;
    return true;
}

namespace {

struct TButtonKind {
    TMsgDlgBtn Button;
    const char* Caption;
    TModalResult Result;
};

// The table order is the order in which buttons are made, and also the last resort of FirstOf.
constexpr TButtonKind ButtonKinds[] = {
    {mbYes, "Yes", mrYes},          {mbNo, "No", mrNo},           {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel}, {mbAbort, "Abort", mrAbort},  {mbRetry, "Retry", mrRetry},
    {mbIgnore, "Ignore", mrIgnore}, {mbAll, "All", mrAll},        {mbNoToAll, "NoToAll", mrNoToAll},
    {mbYesToAll, "YesToAll", mrYesToAll}, {mbHelp, "Help", mrNone}, {mbClose, "Close", mrClose},
};

String CaptionOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return Application->GetTitle();
    }
}

// For Abort and Retry neither preferred list matches, so the table yields mbAbort for both roles.
// An empty set yields mbOK, which then matches no button.
TMsgDlgBtn FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> preferred) {
    for (TMsgDlgBtn button : preferred)
        if (buttons.Contains(button)) return button;
    for (const TButtonKind& kind : ButtonKinds)
        if (buttons.Contains(kind.Button)) return kind.Button;
    return mbOK;
}

}  // namespace

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer) {
    auto form = MakeOwned<TForm>(Application);
    form->SetCaption(CaptionOf(DlgType));
    form->SetBorderStyle(bsDialog);
    // UserClose needs the system menu icon; without it a driver that does nothing could not close
    // the message.
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->SetPosition(poScreenCenter);
    TLabel* text = New<TLabel>(form.get());
    text->SetName("Message");
    text->SetParent(form.get());
    text->SetCaption(Msg);
    const TMsgDlgBtn defaultButton = FirstOf(Buttons, {mbOK, mbYes});
    const TMsgDlgBtn cancelButton = FirstOf(Buttons, {mbCancel, mbNo, mbOK});
    for (const TButtonKind& kind : ButtonKinds) {
        if (!Buttons.Contains(kind.Button)) continue;
        TButton* button = New<TButton>(form.get());
        button->SetName(kind.Caption);
        button->SetParent(form.get());
        button->SetCaption(kind.Caption);
        button->SetModalResult(kind.Result);
        // One button may hold both roles: with OK alone it answers Enter and Escape. Yes with No
        // splits them.
        button->SetDefault(kind.Button == defaultButton);
        button->SetCancel(kind.Button == cancelButton);
    }
    return form->ShowModal();
}

void InitializeDialogs() {
    Published<TOpenDialog>()
        .Property("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt)
        .Property("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName)
        .Property("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter)
        .Property("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir)
        .Property("Options", &TOpenDialog::GetOptions, &TOpenDialog::SetOptions)
        .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing})
        .Property("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
    // TSaveDialog publishes nothing of its own here.
    RegisterClasses({TOpenDialog::ClassInfo(), TSaveDialog::ClassInfo()});
}

}  // namespace platform
