/*
 * Runs forms without a real desktop: it creates and loads them, places them, and plays modal loops
 * in which a driver stands in for the user. A form enters the Screen list when created, reads its
 * resources, then fires OnCreate. ShowModal alternates driver turns with attempts to close until a
 * modal result survives OnClose. Exceptions from event code go through the run-time library's hook
 * to the application, or on to the caller when no hook is set. InitializeForms must run before
 * forms are shown, because placement reads Screen.
 */
#include "lumo/platform/vcl/Forms.h"

#include <cstdio>
#include <exception>

#include "lumo/platform/rtl/Filer.h"
#include "lumo/platform/rtl/Lists.h"
#include "lumo/platform/rtl/Resources.h"
#include "lumo/platform/vcl/StdCtrls.h"

namespace platform {

// Both are null before InitializeForms and after FinalizeForms, which is why form creation and
// destruction test them.
TScreen* Screen = nullptr;
TApplication* Application = nullptr;

namespace {

// The application whose HandleException the run-time library's hook reaches.
TApplication* HookOwner = nullptr;

void CallHookOwner(TObject* Sender) { HookOwner->HandleException(Sender); }

void WriteError(const String& Message) { std::fprintf(stderr, "%s\n", Message.c_str()); }

// Called inside a catch block: the exception goes to the application's hook, as a message loop
// hands it on; without a hook it goes on to the caller.
void HandOnOrRethrow(TObject* Sender) {
    // A bare throw raises the exception being handled again, so this may run only while a catch
    // block is active.
    if (ApplicationHandleException == nullptr) throw;
    ApplicationHandleException(Sender);
}

}  // namespace

// ---- TCustomForm ------------------------------------------------------------------------------

void TCustomForm::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // Set before the resource is read, so a value in the form file replaces the screen's.
    FPixelsPerInch = ScreenPixelsPerInch;
    SetColor(clBtnFace);
    SetParentFont(false);
    SetVisible(false);
    if (Screen != nullptr) Screen->FForms.push_back(this);
    // Plain TForm objects and forms being designed skip loading. For the rest, at least one
    // resource in the class chain must exist.
    if (ClassType() != TForm::ClassInfo() && !GetComponentState().Contains(csDesigning) &&
        !InitInheritedComponent(this, TForm::ClassInfo()))
        throw EResNotFound(Format("Resource %s not found", {ClassName()}));
}

void TCustomForm::AfterConstruction() {
    inherited::AfterConstruction();
    try {
        FOnCreate(this);
    } catch (...) {
        HandOnOrRethrow(this);
    }
}

void TCustomForm::Destroy() {
    // Erased before the inherited teardown, so the screen never lists a form that is partly
    // destroyed.
    if (Screen != nullptr) std::erase(Screen->FForms, this);
    if (Application != nullptr && Application->FMainForm == this) Application->FMainForm = nullptr;
    inherited::Destroy();
}

void TCustomForm::MissingField(std::string_view Name) const {
    throw EReadError(Format("Form %s has no component %s of its class", {ClassName(), Name}));
}

void TCustomForm::SetVisible(bool Value) {
    // Only the change from hidden to visible places the form. While loading, the position just
    // read from the form file is kept.
    if (Value && !GetVisible() && !GetComponentState().Contains(csLoading)) PlaceOnScreen();
    inherited::SetVisible(Value);
}

void TCustomForm::PlaceOnScreen() {
    TControl* centre = nullptr;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter: centre = Application != nullptr ? Application->GetMainForm() : nullptr; break;
    case poOwnerFormCenter: centre = dynamic_cast<TCustomForm*>(GetOwner()); break;
    // The other positions leave the bounds as they are.
    default: return;
    }
    // Without a form to centre on, or when that form is this one, the screen is used. A 400 by 200
    // form on the 1920 by 1080 screen lands at left 760, top 440.
    const TRect area = centre != nullptr && centre != this
                           ? Bounds(centre->GetLeft(), centre->GetTop(), centre->GetWidth(), centre->GetHeight())
                           : Bounds(0, 0, Screen->GetWidth(), Screen->GetHeight());
    SetBounds(area.Left + (area.Width() - GetWidth()) / 2, area.Top + (area.Height() - GetHeight()) / 2, GetWidth(),
              GetHeight());
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
    if (Value != nullptr) {
        if (Value == this || !ContainsControl(Value))
            throw EInvalidOperation(Format("%s is not a control of form %s", {Value->GetName(), GetName()}));
        // A hidden form accepts a disabled or hidden control, so the focus can be chosen before
        // the form is shown. Null skips the checks and clears the focus.
        if (GetVisible() && !(Value->GetEnabled() && Value->GetVisible()))
            throw EInvalidOperation("Cannot focus a disabled or invisible window");
    }
    FActiveControl = Value;
}

void TCustomForm::ControlLeaving(TControl* Control) {
    // Tests containment, not just equality: removing a panel also clears the focus of an edit
    // inside it.
    if (auto* windowed = dynamic_cast<TWinControl*>(Control);
        FActiveControl != nullptr && windowed != nullptr && windowed->ContainsControl(FActiveControl))
        FActiveControl = nullptr;
}

TModalResult TCustomForm::ShowModal() {
    // A form already on show is refused, which also rules out a nested ShowModal on the same form.
    if (FModal || GetVisible()) throw EInvalidOperation("Cannot make a visible window modal");
    const TModalResult result = RunModal();
    // The form may be freed only here, after RunModal has left and its cleanup has touched the
    // members. The result is copied first because Free ends the object.
    if (FReleasing) Free();
    return result;
}

TModalResult TCustomForm::RunModal() {
    // Clears the result of an earlier showing, which would otherwise end the loop after its first
    // turn.
    FModalResult = mrNone;
    SetVisible(true);
    FModal = true;
    // Runs on return and on exceptions alike, so a failed loop does not leave the form modal or
    // visible.
    TFinally leave([this] {
        FModal = false;
        inherited::SetVisible(false);
    });
    const TModalDriver& driver = ModalDriver();
    for (;;) {
        const bool acted = PlayTurn(driver);
        // An idle turn with no result presses the close box. Close then sets mrCancel, since the
        // form is modal.
        if (!acted && FModalResult == mrNone) UserClose(this);
        if (FModalResult != mrNone) CloseModal();
        // Tested again because CloseModal resets the result to mrNone when OnClose refuses or
        // raises. An active turn then leads to another; an idle one raises below, since repeating
        // it could loop forever.
        if (FModalResult != mrNone) return FModalResult;
        if (!acted) throw EInvalidOperation(Format("Nothing closes the modal form %s", {GetName()}));
    }
}

// A turn that raises has acted: its exception is handed on and the form waits for the next turn.
bool TCustomForm::PlayTurn(const TModalDriver& Driver) {
    try {
        return Driver.FormTurn && Driver.FormTurn(this);
    } catch (...) {
        HandOnOrRethrow(this);
        return true;
    }
}

void TCustomForm::CloseModal() {
    TCloseAction action = caHide;
    try {
        DoClose(action);
    } catch (...) {
        // A close handler that raises counts as a refusal: the form stays open. The reset comes
        // first because HandOnOrRethrow may itself raise.
        FModalResult = mrNone;
        HandOnOrRethrow(this);
        return;
    }
    if (action == caNone) FModalResult = mrNone;
    // The form is still modal here, so Release only marks it and ShowModal frees it later.
    if (action == caFree) Release();
}

void TCustomForm::Close() {
    // Only records the result. OnClose is asked later by CloseModal, so it fires once per attempt.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    // Release frees the form at once here, so nothing may touch the members after it.
    if (action == caFree)
        Release();
    else if (action != caNone)
        Hide();
}

void TCustomForm::Release() {
    if (FModal)
        FReleasing = true;
    else
        Free();
}

void TCustomForm::DoClose(TCloseAction& Action) { FOnClose(this, Action); }

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    inherited::GetChildren(Proc, Root);
    // Owned components without a parent are children of the root alone. Those with a parent are
    // skipped, as their parent lists them.
    if (Root != this) return;
    for (Integer i = 0; i < GetComponentCount(); ++i)
        if (TComponent* component = GetComponents(i); !component->HasParent()) Proc(component);
}

TCustomForm* GetParentForm(TControl* Control) {
    TControl* top = Control;
    while (top != nullptr && top->GetParent() != nullptr) top = top->GetParent();
    return dynamic_cast<TCustomForm*>(top);
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
    std::vector<TClass> classes;
    // Walks from the object's own class upwards and stops before RootAncestor. For TChild under
    // TBase under TForm it collects TChild, TBase.
    for (TClass cls = Instance->ClassType(); cls != nullptr && cls != RootAncestor; cls = cls->Parent())
        classes.push_back(cls);
    bool found = false;
    // Read in reverse, TBase before TChild, so a descendant's values override inherited ones and
    // can refer to components the ancestor made.
    for (auto cls = classes.rbegin(); cls != classes.rend(); ++cls) {
        const String name = UpperCase(String((*cls)->ClassName()));
        HMODULE module = FindResourceModule(name, RT_RCDATA);
        // A class without a resource is skipped; one match anywhere in the chain is enough for
        // true.
        if (module == nullptr) continue;
        ReadComponent(MakeOwned<TResourceStream>(module, name, RT_RCDATA).get(), Instance);
        found = true;
    }
    return found;
}

// ---- The user of a headless program -----------------------------------------------------------

TModalDriver& ModalDriver() {
    // Made on first use and shared by every caller. Assigning to its members through the reference
    // installs the driver.
    static TModalDriver driver;
    return driver;
}

namespace {

bool UserCanReach(const TControl* control) {
    // Each level up to the top must be enabled, and each but the topmost visible. A form not yet
    // shown can therefore still be clicked.
    for (const TControl* c = control; c != nullptr; c = c->GetParent())
        if (!c->GetEnabled() || !(c->GetVisible() || c->GetParent() == nullptr)) return false;
    return true;
}

// The default (Enter) or cancel (Escape) button of the form, when the user can click one.
TButton* DialogButton(TWinControl* within, bool isDefault) {
    // Searches depth first in control order, so the first reachable match wins. A disabled default
    // button is passed over and the search goes on.
    for (Integer i = 0; i < within->GetControlCount(); ++i) {
        TControl* control = within->GetControls(i);
        if (auto* button = dynamic_cast<TButton*>(control);
            button != nullptr && (isDefault ? button->GetDefault() : button->GetCancel()) && UserCanReach(button))
            return button;
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (TButton* inner = DialogButton(windowed, isDefault)) return inner;
    }
    return nullptr;
}

}  // namespace

bool UserClick(TControl* Control) {
    if (!UserCanReach(Control)) return false;
    Control->Click();
    return true;
}

bool UserDblClick(TControl* Control) {
    if (!UserCanReach(Control)) return false;
    Control->DblClick();
    return true;
}

bool UserKeyPress(TWinControl* Control, Char Key) {
    if (!UserCanReach(Control)) return false;
    constexpr Char Enter = 13;
    constexpr Char Escape = 27;
    // Enter and Escape go to the button instead of the control. If none is found, the key falls
    // through to KeyPress.
    if (TCustomForm* form = GetParentForm(Control); form != nullptr && (Key == Enter || Key == Escape))
        if (TButton* button = DialogButton(form, Key == Enter)) {
            button->Click();
            return true;
        }
    Control->KeyPress(Key);
    return true;
}

bool UserClose(TCustomForm* Form) {
    if (!Form->GetBorderIcons().Contains(biSystemMenu) || Form->GetBorderStyle() == bsNone) return false;
    // True means that the close box was used, not that the form closed: OnClose may still refuse.
    Form->Close();
    return true;
}

// ---- TScreen ----------------------------------------------------------------------------------

TCustomForm* TScreen::GetForms(Integer Index) const {
    if (Index < 0 || Index >= GetFormCount()) RaiseListIndexError<EListError>(Index);
    return FForms[static_cast<std::size_t>(Index)];
}

// ---- TApplication -----------------------------------------------------------------------------

void TApplication::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    // The first application takes the hook and later ones leave it alone. HookOwner is set first
    // because CallHookOwner uses it unchecked.
    if (ApplicationHandleException == nullptr) {
        HookOwner = this;
        ApplicationHandleException = CallHookOwner;
    }
}

void TApplication::Destroy() {
    // Only the hook's owner removes it, so destroying another application leaves handling in
    // place.
    if (HookOwner == this) {
        ApplicationHandleException = nullptr;
        HookOwner = nullptr;
    }
    inherited::Destroy();
}

TComponent* TApplication::CreateForm(TComponentClass InstanceClass) {
    TComponent* instance = NewOf<TComponent>(InstanceClass, this);
    // Set only after construction has finished, so code run while the first form is being made
    // does not yet find it as the main form.
    if (FMainForm == nullptr && Is<TCustomForm>(instance)) FMainForm = static_cast<TCustomForm*>(instance);
    return instance;
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    // Outside a catch block there is nothing to handle, and rethrowing a null pointer would be
    // undefined.
    if (current == nullptr) return;
    try {
        // Rethrown to sort it by type. EAbort is caught ahead of the general Exception so that it
        // stays silent.
        std::rethrow_exception(current);
    } catch (EAbort&) {
    } catch (Exception& E) {
        if (FOnException.Assigned())
            FOnException(Sender, E);
        else
            ShowException(E);
    } catch (std::exception& E) {
        WriteError(E.what());
    } catch (...) {
        WriteError("Unknown exception");
    }
}

void TApplication::ShowException(Exception& E) {
    String message = E.Message();
    // Compares character codes: letters and digits lie above '.' and gain a stop, while '.' and
    // '!' do not. The cast keeps bytes over 127 from turning negative where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    WriteError(message);
}

// ---- Registration -----------------------------------------------------------------------------

void InitializeForms() {
    // Width and Height are not stored; ClientWidth and ClientHeight carry the size in form files.
    // The defaults must equal the values a new form starts with, as a property at its default can
    // be left out of the file.
    Published<TForm>()
        .Property("Width", &TForm::GetWidth, &TForm::SetWidth)
        .Stored(false)
        .Property("Height", &TForm::GetHeight, &TForm::SetHeight)
        .Stored(false)
        .Property("Color", TypeInfoTColor(), &TForm::GetColor, &TForm::SetColor)
        .Default(clBtnFace)
        .Property("ParentFont", &TForm::GetParentFont, &TForm::SetParentFont)
        .Default(false)
        .Property("Visible", &TForm::GetVisible, &TForm::SetVisible)
        .Default(false)
        .Property("BorderIcons", &TForm::GetBorderIcons, &TForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Property("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle)
        .Default(bsSizeable)
        .Property("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight)
        .Property("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth)
        .Property("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch)
        .Property("Position", &TForm::GetPosition, &TForm::SetPosition)
        .Default(poDefaultPosOnly)
        .Property("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl)
        .Property("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight)
        .Default(0)
        .Property("OnClose", &TForm::GetOnClose, &TForm::SetOnClose)
        .Property("OnCreate", &TForm::GetOnCreate, &TForm::SetOnCreate);
    RegisterClasses({TCustomForm::ClassInfo(), TForm::ClassInfo()});
    Screen = New<TScreen>(nullptr);
    Application = New<TApplication>(nullptr);
}

void FinalizeForms() {
    // The application goes first, so forms it owns can still take themselves off the screen's
    // list.
    FreeAndNil(Application);
    FreeAndNil(Screen);
}

}  // namespace platform
