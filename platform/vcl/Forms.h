// Forms: the screen and the application of a headless program.
#pragma once

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Events.h"
#include "lumo/platform/rtl/SysUtils.h"
#include "lumo/platform/vcl/Controls.h"

namespace platform {

// The screen. Without a display it only remembers the cursor that long operations set, so that
// code and tests can see it.
class TScreen : public TComponent {
    LUMO_CLASS(TScreen, TComponent)
public:
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }

private:
    TCursor FCursor = crDefault;
};

using TExceptionEvent = TEvent<void(TObject* Sender, Exception& E)>;

// The application: it reports the exceptions that components pass to the run-time library's hook.
class TApplication : public TComponent {
    LUMO_CLASS(TApplication, TComponent)
public:
    // Installs HandleException as ApplicationHandleException unless another hook is installed.
    void Create(TComponent* AOwner) override;
    // Removes the hook when it is this application's.
    void Destroy() override;

    // Called inside a catch block: EAbort is silent; a platform exception goes to OnException when
    // assigned, else to ShowException; any other exception is written to standard error.
    void HandleException(TObject* Sender);
    // Writes the message to standard error, with a full stop added unless it ends in punctuation.
    void ShowException(Exception& E);

    const TExceptionEvent& GetOnException() const { return FOnException; }
    void SetOnException(const TExceptionEvent& Value) { FOnException = Value; }

private:
    TExceptionEvent FOnException;
};

// Made when the library loads and freed when it unloads.
extern TScreen* Screen;
extern TApplication* Application;

}  // namespace platform
