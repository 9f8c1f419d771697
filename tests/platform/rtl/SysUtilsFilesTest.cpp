/*
 * Checks the splitting and changing of path text, then the calls that query, rename and delete
 * real files. The path functions are tested on plain strings. The others run against a small tree
 * that is built before each test and removed after it, so one test may rename or delete entries
 * without affecting the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"

using namespace platform;

namespace {

// A fresh directory with a file, a subdirectory and links to each, plus a dangling link.
class FilesOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the name, so the tree must be gone before the next setup: creating a
        // symlink that already exists throws.
        FDir = std::filesystem::temp_directory_path() / ("lumo-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(FDir / "sub");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any test looks at it.
        std::ofstream(FDir / "file.txt") << "x";
        std::filesystem::create_symlink(FDir / "file.txt", FDir / "link-to-file");
        std::filesystem::create_symlink(FDir / "sub", FDir / "link-to-dir");
        std::filesystem::create_symlink(FDir / "missing", FDir / "dangling");
    }
    // Symlinks are removed as links and not followed, so the order in which entries go does not
    // matter.
    void TearDown() override { std::filesystem::remove_all(FDir); }

    String PathOf(const char* name) const { return (FDir / name).string(); }

    std::filesystem::path FDir;
};

}  // namespace

TEST(FileNames, SplitAndChange) {
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        // path, ExtractFilePath, ExtractFileName, ExtractFileExt
        {"/data/packets/orders.lumo", "/data/packets/", "orders.lumo", ".lumo"},
        {"orders", "", "orders", ""},
        {"/a.b/c", "/a.b/", "c", ""},
        {"archive.tar.gz", "", "archive.tar.gz", ".gz"},
        {"/home/.profile", "/home/", ".profile", ".profile"},
        {"name.", "", "name.", "."},
        {"/dir/", "/dir/", "", ""},
        {"", "", "", ""},
    };
    // The path part keeps its closing slash, so path and name joined give the input again. The
    // extension starts at the last dot of the name alone: the dot in /a.b/c belongs to a directory
    // and does not count, while .profile is all extension.
    for (const auto& [path, dir, name, ext] : cases) {
        EXPECT_EQ(ExtractFilePath(path), dir) << path;
        EXPECT_EQ(ExtractFileName(path), name) << path;
        EXPECT_EQ(ExtractFileExt(path), ext) << path;
    }
    // A name without an extension gets the new one appended, and the dot in the directory stays
    // untouched.
    EXPECT_EQ(ChangeFileExt("/a.b/c", ".txt"), "/a.b/c.txt");
    EXPECT_EQ(ChangeFileExt("archive.tar.gz", ""), "archive.tar");
    EXPECT_EQ(ChangeFileExt("/x/data.lumo", ".zip"), "/x/data.zip");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(GetTempDirectory().back(), '/');
}

TEST_F(FilesOnDisk, FileExistsFollowsLinksUnlessTold) {
    const std::vector<std::tuple<const char*, bool, bool>> cases = {
        // name, FileExists following links, without following
        {"file.txt", true, true},  {"sub", false, false},     {"link-to-file", true, true},
        {"link-to-dir", false, true}, {"dangling", false, true}, {"nothing", false, false},
    };
    // Without following, a link counts as a file whatever it points to, because the link itself is
    // not a directory. That is why link-to-dir and dangling change their answer.
    for (const auto& [name, followed, notFollowed] : cases) {
        EXPECT_EQ(FileExists(PathOf(name)), followed) << name;
        EXPECT_EQ(FileExists(PathOf(name), false), notFollowed) << name;
    }
    EXPECT_TRUE(DirectoryExists(PathOf("sub")));
    EXPECT_TRUE(DirectoryExists(PathOf("link-to-dir")));
    EXPECT_FALSE(DirectoryExists(PathOf("file.txt")));
}

TEST_F(FilesOnDisk, RenameAndDeleteReportSuccess) {
    EXPECT_TRUE(RenameFile(PathOf("file.txt"), PathOf("renamed.txt")));
    EXPECT_FALSE(FileExists(PathOf("file.txt")));
    EXPECT_TRUE(FileExists(PathOf("renamed.txt")));
    // The source has already been moved away, so this must report failure by its result and not by
    // an exception.
    EXPECT_FALSE(RenameFile(PathOf("file.txt"), PathOf("again.txt")));
    EXPECT_TRUE(DeleteFile(PathOf("renamed.txt")));
    EXPECT_FALSE(DeleteFile(PathOf("renamed.txt")));
    EXPECT_FALSE(DeleteFile(PathOf("sub")));  // directories are no files
    EXPECT_TRUE(DirectoryExists(PathOf("sub")));
}
