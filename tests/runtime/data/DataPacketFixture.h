// What the packet tests share: a scratch folder per test, the process settings put back after
// each test, and the command-line peers that check interoperability.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"

namespace lumo::test {

class TPacketTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside this test's own scratch folder.
    platform::String PathOf(const platform::String& Name) const;

    std::filesystem::path FFolder;
    platform::TFormatSettings FSettings;
};

// While it lives, no file of this process grows beyond Bytes: writes past it fail as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(unsigned long Bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    unsigned long FSaved;
    void (*FSavedHandler)(int);
};

// The names in a folder, sorted.
std::vector<platform::String> FolderEntries(const std::filesystem::path& Folder);

platform::String ReadFileText(const platform::String& Path);
void WriteFileText(const platform::String& Path, const platform::String& Text);

// Whether python3 is on the PATH; tests of interoperability skip without it.
bool PythonPresent();
bool ToolPresent(const char* Tool);
// Runs a shell command and returns its standard output; ExitCode receives its exit status.
platform::String RunCommand(const platform::String& Command, int* ExitCode = nullptr);
// Runs a Python script with the arguments (quoted for the shell) and returns its output.
platform::String RunPython(const platform::String& Script, std::initializer_list<platform::String> Arguments,
                           int* ExitCode = nullptr);

}  // namespace lumo::test
