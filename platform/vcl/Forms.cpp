#include "lumo/platform/vcl/Forms.h"

#include <cstdio>
#include <exception>

#include "lumo/platform/rtl/Lists.h"

namespace platform {

TScreen* Screen = nullptr;
TApplication* Application = nullptr;

namespace {

// The application whose HandleException the run-time library's hook reaches.
TApplication* HookOwner = nullptr;

void CallHookOwner(TObject* Sender) { HookOwner->HandleException(Sender); }

void WriteError(const String& Message) { std::fprintf(stderr, "%s\n", Message.c_str()); }

}  // namespace

// ---- TCustomForm ------------------------------------------------------------------------------

void TCustomForm::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FPixelsPerInch = ScreenPixelsPerInch;
    SetColor(clBtnFace);
    SetParentFont(false);
    SetVisible(false);
    if (Screen != nullptr) Screen->FForms.push_back(this);
}

void TCustomForm::AfterConstruction() {
    inherited::AfterConstruction();
    try {
        FOnCreate(this);
    } catch (...) {
        if (ApplicationHandleException == nullptr) throw;
        ApplicationHandleException(this);
    }
}

void TCustomForm::Destroy() {
    if (Screen != nullptr) std::erase(Screen->FForms, this);
    if (Application != nullptr && Application->FMainForm == this) Application->FMainForm = nullptr;
    inherited::Destroy();
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    inherited::GetChildren(Proc, Root);
    if (Root != this) return;
    for (Integer i = 0; i < GetComponentCount(); ++i)
        if (TComponent* component = GetComponents(i); !component->HasParent()) Proc(component);
}

// ---- TScreen ----------------------------------------------------------------------------------

TCustomForm* TScreen::GetForms(Integer Index) const {
    if (Index < 0 || Index >= GetFormCount()) RaiseListIndexError<EListError>(Index);
    return FForms[static_cast<std::size_t>(Index)];
}

// ---- TApplication -----------------------------------------------------------------------------

void TApplication::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    if (ApplicationHandleException == nullptr) {
        HookOwner = this;
        ApplicationHandleException = CallHookOwner;
    }
}

void TApplication::Destroy() {
    if (HookOwner == this) {
        ApplicationHandleException = nullptr;
        HookOwner = nullptr;
    }
    inherited::Destroy();
}

TComponent* TApplication::CreateForm(TComponentClass InstanceClass) {
    TComponent* instance = NewOf<TComponent>(InstanceClass, this);
    if (FMainForm == nullptr && Is<TCustomForm>(instance)) FMainForm = static_cast<TCustomForm*>(instance);
    return instance;
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (current == nullptr) return;
    try {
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
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    WriteError(message);
}

// ---- Registration -----------------------------------------------------------------------------

void InitializeForms() {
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
        .Property("OnClose", &TForm::GetOnClose, &TForm::SetOnClose)
        .Property("OnCreate", &TForm::GetOnCreate, &TForm::SetOnCreate);
    RegisterClasses({TCustomForm::ClassInfo(), TForm::ClassInfo()});
    Screen = New<TScreen>(nullptr);
    Application = New<TApplication>(nullptr);
}

void FinalizeForms() {
    FreeAndNil(Application);
    FreeAndNil(Screen);
}

}  // namespace platform
