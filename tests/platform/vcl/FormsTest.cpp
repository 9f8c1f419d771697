/*
 * These tests check the global hook through which exceptions caught outside user code reach the
 * application, and the Screen and Application objects that loading the library creates. The hook
 * receives just a sender, so each test throws and calls it inside the catch block, where the
 * exception is still current. It then goes to OnException if a handler is set, else to standard
 * error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "lumo/platform/vcl/Forms.h"

using namespace platform;

namespace {

struct TExceptionLog {
    TObject* Sender = nullptr;
    String Message;
    int Calls = 0;

    void Record(TObject* ASender, Exception& E) {
        Sender = ASender;
        Message = E.Message();
        ++Calls;
    }
};

template <class E>
String ReportedToStandardError(const E& error) {
    testing::internal::CaptureStderr();
    try {
        // Thrown by its static type E, so the hook meets the same class the caller passed in.
        throw error;
    } catch (...) {
        ApplicationHandleException(nullptr);
    }
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(Forms, TheLoadedLibraryProvidesScreenAndApplicationWithTheHookInstalled) {
    ASSERT_NE(Screen, nullptr);
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->GetCursor(), crHourGlass);
    Screen->SetCursor(crDefault);
    EXPECT_NE(ApplicationHandleException, nullptr);
}

TEST(Forms, TheHookPassesSenderAndExceptionToOnExceptionAndKeepsAbortSilent) {
    TExceptionLog log;
    // The handler points into the local log, so it is removed again before the test ends.
    Application->SetOnException(TExceptionEvent::Bind<&TExceptionLog::Record>(&log));
    TComponent* sender = New<TComponent>(nullptr);
    try {
        throw EConvertError("bad value");
    } catch (...) {
        ApplicationHandleException(sender);
    }
    try {
        Abort();
    } catch (...) {
        ApplicationHandleException(sender);
    }
    Application->SetOnException(nullptr);
    sender->Free();
    EXPECT_EQ(log.Calls, 1);
    EXPECT_EQ(log.Sender, sender);
    EXPECT_EQ(log.Message, "bad value");
}

// A stop is added to "bad value" but not after "done!" or to an empty message; a foreign std
// exception is printed as it is, and EAbort prints nothing.
TEST(Forms, WithoutHandlerTheMessageGoesToStandardErrorEndedByAFullStop) {
    EXPECT_EQ(ReportedToStandardError(EConvertError("bad value")), "bad value.\n");
    EXPECT_EQ(ReportedToStandardError(EConvertError("done!")), "done!\n");
    EXPECT_EQ(ReportedToStandardError(EConvertError("")), "\n");
    EXPECT_EQ(ReportedToStandardError(std::runtime_error("not ours")), "not ours\n");
    EXPECT_EQ(ReportedToStandardError(EAbort("quiet")), "");
}

TEST(Forms, OnlyTheApplicationThatInstalledTheHookRemovesIt) {
    TApplication* second = New<TApplication>(nullptr);
    TApplicationHandleExceptionProc installed = ApplicationHandleException;
    second->Free();
    EXPECT_EQ(ApplicationHandleException, installed);

    TApplication* first = Application;
    first->Free();
    EXPECT_EQ(ApplicationHandleException, nullptr);
    // Later tests use the global Application, so a new one replaces the freed one and installs the
    // hook again.
    Application = New<TApplication>(nullptr);
    EXPECT_NE(ApplicationHandleException, nullptr);
}
