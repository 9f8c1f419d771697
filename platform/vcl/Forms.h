// Forms: forms, the screen that lists them and the application of a headless program.
#pragma once

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/vcl/Controls.h"
#include <vector>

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

// A form: a top-level control that the screen lists from its creation to its destruction. It
// starts hidden; its controls and owned components are its children in form files.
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

    const TNotifyEvent& GetOnCreate() const { return FOnCreate; }
    void SetOnCreate(const TNotifyEvent& Value) { FOnCreate = Value; }
    const TCloseEvent& GetOnClose() const { return FOnClose; }
    void SetOnClose(const TCloseEvent& Value) { FOnClose = Value; }

    // The controls, then the owned components that are no controls.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
    Integer FPixelsPerInch = 96;
    TPosition FPosition = poDefaultPosOnly;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TNotifyEvent FOnCreate;
    TCloseEvent FOnClose;
};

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
// application.
void InitializeForms();
void FinalizeForms();

}  // namespace platform
