// The desktop shell's open call, headless: web and mail addresses go to the desktop's opener.
#pragma once

#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/Windows.h"

namespace platform {

constexpr Integer SW_SHOWNORMAL = 1;
// Results below 33 are errors.
constexpr NativeInt SE_ERR_NOASSOC = 31;
constexpr NativeInt SE_ERR_ACCESSDENIED = 5;

// Opens File: only the verb "open" with an http:, https: or mailto: address (without case), which
// is handed to the desktop's opener (xdg-open) as its one argument, without a shell; Parameters
// and Directory must be empty. Answers 42 when the opener was started, SE_ERR_NOASSOC for anything
// else. The shell-open procedure replaces all of this when one is set.
NativeInt ShellExecuteW(HWND Wnd, const WideString& Operation, const WideString& File, const WideString& Parameters,
                        const WideString& Directory, Integer ShowCmd);

// What tests put in place of the desktop's opener: it receives every call and answers for it.
using TShellExecuteProc = NativeInt (*)(HWND Wnd, const WideString& Operation, const WideString& File,
                                        const WideString& Parameters, const WideString& Directory, Integer ShowCmd);
// Sets the procedure (null restores the desktop's opener) and answers the former one.
TShellExecuteProc SetShellExecuteProc(TShellExecuteProc Proc);

}  // namespace platform
