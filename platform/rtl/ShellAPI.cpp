#include "lumo/platform/rtl/ShellAPI.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <utility>

#include "lumo/platform/rtl/SysUtils.h"

extern char** environ;

namespace platform {

namespace {

TShellExecuteProc ShellExecuteProc = nullptr;

bool IsOpenableAddress(const String& file) {
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (SameText(file.substr(0, std::char_traits<char>::length(scheme)), scheme)) return true;
    return false;
}

// Starts the opener with the address as its one argument; a thread of its own collects it when it
// ends, so that the caller does not wait for the desktop.
bool StartOpener(const String& address) {
    char opener[] = "xdg-open";
    String argument = address;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

NativeInt ShellExecuteW(HWND Wnd, const WideString& Operation, const WideString& File, const WideString& Parameters,
                        const WideString& Directory, Integer ShowCmd) {
    if (ShellExecuteProc != nullptr) return ShellExecuteProc(Wnd, Operation, File, Parameters, Directory, ShowCmd);
    const String address = WideToUTF8(File);
    if (!SameText(WideToUTF8(Operation), "open") || !Parameters.empty() || !Directory.empty() ||
        !IsOpenableAddress(address) || address.find_first_of("\r\n") != String::npos)
        return SE_ERR_NOASSOC;
    return StartOpener(address) ? 42 : SE_ERR_ACCESSDENIED;
}

TShellExecuteProc SetShellExecuteProc(TShellExecuteProc Proc) { return std::exchange(ShellExecuteProc, Proc); }

}  // namespace platform
