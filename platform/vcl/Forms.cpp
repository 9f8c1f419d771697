#include "lumo/platform/vcl/Forms.h"

#include <cstdio>
#include <exception>

namespace platform {

TScreen* Screen = nullptr;
TApplication* Application = nullptr;

namespace {

// The application whose HandleException the run-time library's hook reaches.
TApplication* HookOwner = nullptr;

void CallHookOwner(TObject* Sender) { HookOwner->HandleException(Sender); }

void WriteError(const String& Message) { std::fprintf(stderr, "%s\n", Message.c_str()); }

}  // namespace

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

}  // namespace platform
