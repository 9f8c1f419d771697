/*
 * Checks which calls ShellExecuteW refuses with SE_ERR_NOASSOC, and that a procedure installed
 * with SetShellExecuteProc takes over. The refused calls vary the address, the operation, the
 * parameters and a line break in turn.
 */
#include <gtest/gtest.h>

#include "lumo/platform/rtl/ShellAPI.h"
#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

TEST(ShellAPI, OnlyWebAndMailAddressesOpenedWithoutParametersReachTheDesktop) {
    const struct {
        const char16_t* Operation;
        const char16_t* File;
        const char16_t* Parameters;
    } refused[] = {
        {u"open", u"/etc/passwd", u""},
        {u"open", u"file:///etc/passwd", u""},
        {u"open", u"ftp://example.com/", u""},
        {u"open", u"--help", u""},
        {u"edit", u"https://example.com/", u""},
        {u"open", u"https://example.com/", u"--new-window"},
        {u"open", u"https://example.com/\nrm", u""},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ShellExecuteW(0, c.Operation, c.File, c.Parameters, u"", SW_SHOWNORMAL), SE_ERR_NOASSOC)
            << WideToUTF8(c.File);
}

TEST(ShellAPI, AProcedureSetInPlaceOfTheDesktopReceivesEveryCall) {
    // Static because the lambda captures nothing and could not reach a local variable.
    static WideString received;
    TShellExecuteProc former = SetShellExecuteProc(
        [](HWND, const WideString&, const WideString& File, const WideString&, const WideString&, Integer) -> NativeInt {
            received = File;
            return 33;
        });
    // The same path is refused in the test above, so the installed procedure is called without
    // that check.
    EXPECT_EQ(ShellExecuteW(0, u"open", u"/etc/passwd", u"", u"", SW_SHOWNORMAL), 33);
    EXPECT_EQ(received, u"/etc/passwd");
    // Puts the former procedure back, as the setting outlasts the test.
    SetShellExecuteProc(former);
}
