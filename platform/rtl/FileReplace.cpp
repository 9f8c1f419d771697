#include "lumo/platform/rtl/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The file at the end of a chain of symbolic links; a link to a missing file resolves to that
// missing file, which the first save creates.
String ResolveLinks(const String& FileName) {
    fs::path path(FileName);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

// A new, empty file named after Base in Folder, open for writing; -1 with errno set on failure.
int CreateUniqueFile(const String& Folder, const String& Base, String& Name) {
    String pattern = Folder + "." + Base + ".XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) Name = pattern;
    return fd;
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& Bytes) {
    for (std::size_t done = 0; done < Bytes.size();) {
        ssize_t written = ::pwrite(fd, Bytes.data() + done, Bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, std::string& Bytes) {
    Bytes.clear();
    char chunk[65536];
    for (off_t offset = 0;;) {
        ssize_t count = ::pread(fd, chunk, sizeof chunk, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        Bytes.append(chunk, static_cast<std::size_t>(count));
        offset += count;
    }
}

// Closes a descriptor on every exit.
struct THandle {
    int Fd;
    ~THandle() {
        if (Fd >= 0) ::close(Fd);
    }
};

}  // namespace

TFileReplacement::TFileReplacement(const String& FileName) : FFileName(FileName), FTargetName(ResolveLinks(FileName)) {
    fs::path target(FTargetName);
    String folder = target.has_parent_path() ? target.parent_path().string() + "/" : String();
    String base = target.filename().string();
    FTempHandle = CreateUniqueFile(folder, base, FTempName);
    if (FTempHandle < 0) {
        FInPlace = true;
        FTempHandle = CreateUniqueFile(GetTempDirectory(), base, FTempName);
    }
    if (FTempHandle < 0) RaiseError("no temporary file could be made", errno);
}

TFileReplacement::~TFileReplacement() {
    if (FTempHandle >= 0) ::close(FTempHandle);
    if (!FTempName.empty()) ::unlink(FTempName.c_str());
}

void TFileReplacement::Commit() {
    if (FInPlace)
        CommitInPlace();
    else
        CommitByRename();
}

// The mode and owner are the old file's (the owner where permitted), set only now so that even a
// read-only file's replacement could be written.
void TFileReplacement::CommitByRename() {
    struct stat old {};
    if (::stat(FTargetName.c_str(), &old) == 0) {
        ::fchmod(FTempHandle, old.st_mode & 07777);
        [[maybe_unused]] int owned = ::fchown(FTempHandle, old.st_uid, old.st_gid);
    } else {
        ::fchmod(FTempHandle, NewFileMode());
    }
    if (::fsync(FTempHandle) != 0) RaiseError("the new content could not be flushed", errno);
    if (::rename(FTempName.c_str(), FTargetName.c_str()) != 0) RaiseError("the file could not be replaced", errno);
    FTempName.clear();
    fs::path folder = fs::path(FTargetName).parent_path();
    THandle directory{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY)};
    if (directory.Fd >= 0) ::fsync(directory.Fd);  // the rename itself reaches the disk
}

// Written over the old content and cut to the new length; when that fails, the old content is
// written back.
void TFileReplacement::CommitInPlace() {
    std::string content;
    if (!ReadAll(FTempHandle, content)) RaiseError("the new content could not be read back", errno);
    THandle file{::open(FTargetName.c_str(), O_RDWR | O_CREAT, NewFileMode())};
    if (file.Fd < 0) RaiseError("the file could not be opened", errno);
    std::string old;
    if (!ReadAll(file.Fd, old)) RaiseError("the old content could not be read", errno);
    if (WriteAll(file.Fd, content) && ::ftruncate(file.Fd, static_cast<off_t>(content.size())) == 0 &&
        ::fsync(file.Fd) == 0)
        return;
    int error = errno;
    if (WriteAll(file.Fd, old)) {
        [[maybe_unused]] int cut = ::ftruncate(file.Fd, static_cast<off_t>(old.size()));
    }
    RaiseError("the new content could not be written", error);
}

void TFileReplacement::RaiseError(const char* Step, int Error) const {
    throw EFCreateError("Cannot create file \"" + FFileName + "\". " + Step + ": " + std::strerror(Error));
}

}  // namespace platform
