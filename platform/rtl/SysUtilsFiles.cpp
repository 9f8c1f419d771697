// File names and the file system.
#include <unistd.h>

#include <filesystem>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

constexpr char PathDelim = '/';

std::filesystem::path ToPath(std::string_view path) { return std::filesystem::path(String(path)); }

// Position of the dot that starts the extension of the last path element, or npos.
std::size_t ExtensionStart(std::string_view path) {
    const std::size_t found = path.find_last_of("./");
    return found != std::string_view::npos && path[found] == '.' ? found : std::string_view::npos;
}

}  // namespace

String ExtractFileName(std::string_view path) {
    const std::size_t delimiter = path.rfind(PathDelim);
    return String(delimiter == std::string_view::npos ? path : path.substr(delimiter + 1));
}

String ExtractFilePath(std::string_view path) {
    const std::size_t delimiter = path.rfind(PathDelim);
    return delimiter == std::string_view::npos ? String() : String(path.substr(0, delimiter + 1));
}

String ExtractFileExt(std::string_view path) {
    const std::size_t dot = ExtensionStart(path);
    return dot == std::string_view::npos ? String() : String(path.substr(dot));
}

String ChangeFileExt(std::string_view path, std::string_view ext) {
    return String(path.substr(0, std::min(ExtensionStart(path), path.size()))) + String(ext);
}

String IncludeTrailingPathDelimiter(std::string_view path) {
    String result(path);
    if (result.empty() || result.back() != PathDelim) result += PathDelim;
    return result;
}

// A file is anything but a directory. Without following, a symbolic link counts as a file even when
// its target is missing.
bool FileExists(std::string_view path, bool followLink) {
    std::error_code error;
    const std::filesystem::file_status status =
        followLink ? std::filesystem::status(ToPath(path), error) : std::filesystem::symlink_status(ToPath(path), error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool DirectoryExists(std::string_view path) {
    std::error_code error;
    return std::filesystem::is_directory(ToPath(path), error);
}

bool DeleteFile(std::string_view path) { return ::unlink(String(path).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
    std::error_code error;
    std::filesystem::rename(ToPath(from), ToPath(to), error);
    return !error;
}

String GetTempDirectory() {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    return IncludeTrailingPathDelimiter(error ? "/tmp" : directory.string());
}

}  // namespace platform
