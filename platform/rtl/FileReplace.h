// Replacing the whole content of a file so that a failure leaves the old content in place.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {

// The new content goes to a temporary file of a unique name beside the file (beside the file a
// symbolic link resolves to, so the link stays a link), which takes the old file's mode and owner,
// is flushed to disk and renamed over the old file by Commit. Where no temporary file can be made
// beside it (a folder the user may not write to), the temporary file lives in the system's
// temporary folder and Commit writes its content into the file itself, putting the old content back
// when that write fails. The temporary file is removed on every path. Failures raise EFCreateError.
class TFileReplacement {
public:
    explicit TFileReplacement(const String& FileName);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // The file that receives the new content; empty and created when the replacement is made.
    const String& GetTempName() const { return FTempName; }
    // The file that the content replaces: the file name with its links resolved.
    const String& GetTargetName() const { return FTargetName; }
    void Commit();

private:
    void CommitByRename();
    void CommitInPlace();
    [[noreturn]] void RaiseError(const char* Step, int Error) const;

    String FFileName;
    String FTargetName;
    String FTempName;
    int FTempHandle = -1;
    bool FInPlace = false;
};

}  // namespace platform
