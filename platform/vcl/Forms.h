// Forms: forms, the screen that lists them and the application of a headless program.
#pragma once

#include <functional>
#include <vector>

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/vcl/Controls.h"

namespace platform {

enum class TPosition : Byte {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
    poOwnerFormCenter
};
using enum TPosition;
LUMO_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
          poMainFormCenter, poOwnerFormCenter)

enum class TFormBorderStyle : Byte { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
LUMO_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)

enum class TBorderIcon : Byte { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon>;
LUMO_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
LUMO_SET(TBorderIcons)

// What closing a form does with it.
enum class TCloseAction : Byte { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
LUMO_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
LUMO_EVENT(TCloseEvent)

class TCommonDialog;
struct TModalDriver;

// A form: a top-level control that the screen lists from its creation to its destruction. It
// starts hidden; its controls and owned components are its children in form files.
//
// A form of a class of its own reads itself from the form resource named after its class (and
// those of its ancestors up to TForm), as the platform does; a class without one raises
// EResNotFound. Plain TForm objects read none.
class TCustomForm : public TWinControl {
    LUMO_CLASS(TCustomForm, TWinControl)
public:
    void Create(TComponent* AOwner) override;
    // Fires OnCreate once the form is made; what it raises goes to the application's exception
    // handler, as the platform does (raised on when no handler is installed).
    void AfterConstruction() override;
    // Leaves the screen's list (and stops being the application's main form) first.
    void Destroy() override;

    // The pixels per inch the form was designed at (its positions and sizes are in them).
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer Value) { FPixelsPerInch = Value; }
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
    // The height of the form font's text at design time, which form files record; headless it is
    // kept as it was read.
    Integer GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(Integer Value) { FTextHeight = Value; }

    // Becoming visible places the form as Position says.
    void SetVisible(bool Value) override;

    // The control that has the focus: a windowed control inside the form, or null. A control of
    // another form raises EInvalidOperation, and so does a disabled or hidden one while the form
    // is shown. It is cleared when the control leaves the form.
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value);

    // Shows the form until it has a modal result and closing it is not refused; the modal driver
    // acts as the user meanwhile (see TModalDriver). A form that its OnClose frees (caFree) is
    // freed before ShowModal returns.
    TModalResult ShowModal();
    bool IsModal() const { return FModal; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // A modal form ends with mrCancel; another asks OnClose (caHide by default) and hides, or is
    // freed with caFree, at once since nothing else runs later headless.
    void Close();
    // Frees the form once the modal loop that shows it has ended, or at once outside one.
    void Release();

    const TNotifyEvent& GetOnCreate() const { return FOnCreate; }
    void SetOnCreate(const TNotifyEvent& Value) { FOnCreate = Value; }
    const TCloseEvent& GetOnClose() const { return FOnClose; }
    void SetOnClose(const TCloseEvent& Value) { FOnClose = Value; }

    // The controls, then the owned components that are no controls.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    // The component of that name that the form owns, as a T: a field of a form class read from its
    // resource. EReadError when the form has no such component of that class.
    template <class T>
    T* FormField(std::string_view Name) const {
        auto* field = dynamic_cast<T*>(FindComponent(Name));
        if (field == nullptr) MissingField(Name);
        return field;
    }
    [[noreturn]] void MissingField(std::string_view Name) const;

    void ControlLeaving(TControl* Control) override;
    // OnClose with the action, which starts as the caller's.
    virtual void DoClose(TCloseAction& Action);

private:
    TModalResult RunModal();
    bool PlayTurn(const TModalDriver& Driver);
    void CloseModal();
    void PlaceOnScreen();

    Integer FPixelsPerInch = 96;
    TPosition FPosition = poDefaultPosOnly;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    Integer FTextHeight = 0;
    TWinControl* FActiveControl = nullptr;
    bool FModal = false;
    bool FReleasing = false;
    TModalResult FModalResult = mrNone;
    TNotifyEvent FOnCreate;
    TCloseEvent FOnClose;
};

// The form that Control lies in (Control itself when it is one); null when it lies in none.
TCustomForm* GetParentForm(TControl* Control);

// Reads Instance from the form resources named after its class and its ancestors below
// RootAncestor, the topmost first; false when there is none.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);

// The user of a headless program, which programs and tests set. ShowModal gives FormTurn the
// shown form once per turn: it acts as the user would, through the User functions below, and
// answers whether it did anything. A turn that raises has acted: its exception goes to the
// application's exception hook, as a message loop's would (to ShowModal's caller without a
// hook), and the form waits for the next turn. A turn that does nothing uses the form's close
// box; a form that then still does not close raises EInvalidOperation rather than wait.
// ExecuteDialog answers a file dialog: true confirms (with the dialog's FileName set), false
// cancels. Without a driver, modal forms are closed with their close box and dialogs cancelled.
struct TModalDriver {
    std::function<bool(TCustomForm* Form)> FormTurn;
    std::function<bool(TCommonDialog* Dialog)> ExecuteDialog;
};
TModalDriver& ModalDriver();

// What the user can do; each answers false, doing nothing, when the user cannot: a control that
// is disabled or hidden (itself or a parent), a form without a close box.
bool UserClick(TControl* Control);
bool UserDblClick(TControl* Control);
// Enter clicks the form's default button and Escape its cancel button when there is one the user
// can click; any other key (or those without such a button) goes to the control's KeyPress.
bool UserKeyPress(TWinControl* Control, Char Key);
bool UserClose(TCustomForm* Form);

// The form that applications design: it publishes the form's settings.
class TForm : public TCustomForm {
    LUMO_CLASS(TForm, TCustomForm)
};

using TFormClass = TClass;

// The screen: the forms that exist, its pixels per inch (which new fonts and controls take) and
// the cursor that long operations set. Headless, tests set the pixels per inch they need.
class TScreen : public TComponent {
    LUMO_CLASS(TScreen, TComponent)
public:
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }

    // The forms in the order they were made; bad indexes raise EListError.
    TCustomForm* GetForms(Integer Index) const;
    Integer GetFormCount() const { return static_cast<Integer>(FForms.size()); }

    Integer GetPixelsPerInch() const { return ScreenPixelsPerInch; }
    void SetPixelsPerInch(Integer Value) { ScreenPixelsPerInch = Value; }
    // The headless desktop's size in pixels.
    Integer GetWidth() const { return 1920; }
    Integer GetHeight() const { return 1080; }

private:
    friend class TCustomForm;

    TCursor FCursor = crDefault;
    std::vector<TCustomForm*> FForms;
};

using TExceptionEvent = TEvent<void(TObject* Sender, Exception& E)>;

// The application: its main form and title, and the exceptions that components pass to the
// run-time library's hook.
class TApplication : public TComponent {
    LUMO_CLASS(TApplication, TComponent)
public:
    // Installs HandleException as ApplicationHandleException unless another hook is installed.
    void Create(TComponent* AOwner) override;
    // Removes the hook when it is this application's.
    void Destroy() override;

    // Makes a component of InstanceClass owned by the application; the first form made so becomes
    // the main form.
    TComponent* CreateForm(TComponentClass InstanceClass);
    template <class T>
    void CreateForm(T*& Reference) {
        Reference = static_cast<T*>(CreateForm(T::ClassInfo()));
    }
    // Null until the first CreateForm of a form, and again once that form is freed.
    TCustomForm* GetMainForm() const { return FMainForm; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }

    // Called inside a catch block: EAbort is silent; a platform exception goes to OnException when
    // assigned, else to ShowException; any other exception is written to standard error.
    void HandleException(TObject* Sender);
    // Writes the message to standard error, with a full stop added unless it ends in punctuation.
    void ShowException(Exception& E);

    const TExceptionEvent& GetOnException() const { return FOnException; }
    void SetOnException(const TExceptionEvent& Value) { FOnException = Value; }

private:
    friend class TCustomForm;

    TCustomForm* FMainForm = nullptr;
    String FTitle;
    TExceptionEvent FOnException;
};

// Made when the library loads and freed when it unloads.
extern TScreen* Screen;
extern TApplication* Application;

// The unit's initialization: the published properties of forms, then the screen and the
// application. The VCL's units run in the order Graphics, Controls, StdCtrls, ExtCtrls, Forms.
void InitializeForms();
void FinalizeForms();

}  // namespace platform
