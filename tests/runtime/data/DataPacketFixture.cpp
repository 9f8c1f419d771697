/*
 * Gives each packet test a scratch folder of its own and the process-wide FormatSettings back
 * afterwards, and supplies helpers for files, a file size limit and shell commands. SetUp has to
 * run before a test changes FormatSettings, because TearDown writes back the copy taken there.
 * Python scripts pass through ShellQuoted into RunCommand, which collects standard output and the
 * exit status from a popen pipe.
 */
#include "DataPacketFixture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <unistd.h>

using namespace platform;

namespace lumo::test {

void TPacketTest::SetUp() {
    FSettings = FormatSettings;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs at the same time apart, and a "/" in a parameterized test's name
    // must not become a subfolder.
    String name = "lumo-" + String(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(getpid());
    FFolder = std::filesystem::path(GetTempDirectory()) / StringReplace(name, "/", "_");
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
}

void TPacketTest::TearDown() {
    FormatSettings = FSettings;
    std::filesystem::remove_all(FFolder);
}

String TPacketTest::PathOf(const String& Name) const { return (FFolder / Name).string(); }

TFileSizeLimit::TFileSizeLimit(unsigned long Bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    FSaved = limit.rlim_cur;
    // Only the soft limit goes down; with the hard limit untouched, the destructor may raise it
    // again.
    limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error.
    FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
}

TFileSizeLimit::~TFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = FSaved;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, FSavedHandler);
}

std::vector<String> FolderEntries(const std::filesystem::path& Folder) {
    std::vector<String> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) names.push_back(entry.path().filename());
    // A directory_iterator gives no fixed order, and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

String ReadFileText(const String& Path) {
    std::ifstream in(Path, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), {});
}

void WriteFileText(const String& Path, const String& Text) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Text;
}

bool ToolPresent(const char* Tool) {
    return std::system(("command -v " + String(Tool) + " >/dev/null 2>&1").c_str()) == 0;
}

bool PythonPresent() { return ToolPresent("python3"); }

String RunCommand(const String& Command, int* ExitCode) {
    String output;
    FILE* pipe = popen(Command.c_str(), "r");
    if (pipe == nullptr) throw EInOutError("Cannot run " + Command);
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    if (ExitCode != nullptr) *ExitCode = WEXITSTATUS(status);
    return output;
}

namespace {

// A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
String ShellQuoted(const String& Text) { return "'" + StringReplace(Text, "'", "'\\''") + "'"; }

}  // namespace

String RunPython(const String& Script, std::initializer_list<String> Arguments, int* ExitCode) {
    String command = "python3 -c " + ShellQuoted(Script);
    for (const String& argument : Arguments) command += " " + ShellQuoted(argument);
    return RunCommand(command, ExitCode);
}

}  // namespace lumo::test
