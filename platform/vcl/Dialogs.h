// Dialogs: the file dialogs and message dialogs, answered by the modal driver of Forms.
#pragma once

#include <initializer_list>

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/vcl/Controls.h"

namespace platform {

// A dialog of the desktop, made and freed like any component.
class TCommonDialog : public TComponent {
    LUMO_CLASS(TCommonDialog, TComponent)
public:
    // Asks the modal driver; true when the user confirmed.
    virtual bool Execute();
};

enum class TOpenOption : Byte {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using enum TOpenOption;
using TOpenOptions = TSet<TOpenOption>;
LUMO_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
          ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
          ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
          ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden)
LUMO_SET(TOpenOptions)

// A dialog that asks for a file to open. The driver sees the settings and sets FileName; a
// confirmed name without an extension gets DefaultExt.
class TOpenDialog : public TCommonDialog {
    LUMO_CLASS(TOpenDialog, TCommonDialog)
public:
    bool Execute() override;

    const String& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
    const String& GetFileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    // Pairs of a description and a pattern, all separated by '|'.
    const String& GetFilter() const { return FFilter; }
    void SetFilter(const String& Value) { FFilter = Value; }
    const String& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }

private:
    String FDefaultExt;
    String FFileName;
    String FFilter;
    String FInitialDir;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
    String FTitle;
};

// A dialog that asks for a file to save into.
class TSaveDialog : public TOpenDialog {
    LUMO_CLASS(TSaveDialog, TOpenDialog)
};

enum class TMsgDlgType : Byte { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;
LUMO_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
enum class TMsgDlgBtn : Byte { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using enum TMsgDlgBtn;
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
LUMO_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose)
LUMO_SET(TMsgDlgButtons)

// Shows a message form modally and answers the modal result of the button the user chose (the
// close box gives mrCancel). The form, owned by the application, is captioned by the type
// ("Warning", "Error", "Information", "Confirm", the application's title), shows the text in
// the label "Message" and has one button per member of Buttons, in their order, named and
// captioned after it ("Yes", "No", "OK", ...); OK, else Yes, else the first is the default,
// Cancel, else No, else OK the cancel button.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);

void InitializeDialogs();

}  // namespace platform
