// Reading and replacing files: what stands at a path decides what a read gives, without ever
// blocking or reading what is no plain file; a replacement goes through a new file renamed into
// place, through a symbolic link to the file it names.
#include "files/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kurpalotti::files {
namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        std::string pattern = fs::temp_directory_path() / "kurpalotti-files-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Get(const std::string& path) {
    const ReadResult read = ReadWhole(path, 1 << 20);
    return read.status == ReadStatus::Ok ? read.bytes
                                         : "<" + std::to_string(int(read.status)) + ">";
}

TEST(SafeFileTest, AReadTakesOnlyAPlainFileOfAllowedSize) {
    const Folder folder;
    Put(folder / "plain", "sisältö\n");
    Put(folder / "large", std::string(2000, 'x'));
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink(folder / "plain", folder / "link");
    fs::create_symlink(folder / "fifo", folder / "link-to-fifo");
    struct Row {
        std::string path;
        ReadStatus status;
        std::string bytes;
    };
    const std::vector<Row> rows = {
        {folder / "plain", ReadStatus::Ok, "sisältö\n"},
        {folder / "link", ReadStatus::Ok, "sisältö\n"},
        {folder / "missing", ReadStatus::Absent, ""},
        {folder / "plain/below", ReadStatus::Absent, ""},
        {folder / "folder", ReadStatus::NotAFile, ""},
        {folder / "fifo", ReadStatus::NotAFile, ""},
        {folder / "link-to-fifo", ReadStatus::NotAFile, ""},
        {"/dev/zero", ReadStatus::NotAFile, ""},
        {folder / "large", ReadStatus::TooLarge, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const ReadResult read = ReadWhole(row.path, 1000);
        EXPECT_EQ(read.status, row.status);
        EXPECT_EQ(read.bytes, row.bytes);
    }
}

TEST(SafeFileTest, AReplacementLeavesOnlyTheNewFileForThePlayerAlone) {
    const Folder folder;
    const std::string file = folder / "sub/dir/asetukset.conf";
    EXPECT_EQ(ReplaceWhole(file, "eka", kLockWait), WriteProblem::None);
    Put(file + ".save-AbCdEf", "leftover of a killed save");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(ReplaceWhole(file, "toka", kLockWait), WriteProblem::None);
    EXPECT_EQ(Get(file), "toka");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"asetukset.conf"});
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SafeFileTest, AReplacementWritesThroughASymbolicLink) {
    const Folder folder;
    fs::create_directory(folder / "dotfiles");
    Put(folder / "dotfiles/asetukset", "vanha");
    fs::create_symlink(folder / "dotfiles/asetukset", folder / "linkki");
    EXPECT_EQ(ReplaceWhole(folder / "linkki", "uusi", kLockWait), WriteProblem::None);
    EXPECT_TRUE(fs::is_symlink(folder / "linkki"));
    EXPECT_EQ(Get(folder / "dotfiles/asetukset"), "uusi");
}

TEST(SafeFileTest, WhatCannotBeReplacedIsLeftAndNamed) {
    const Folder folder;
    fs::create_directory(folder / "folder-in-place");
    Put(folder / "file-in-folders-place", "keep me");
    ASSERT_EQ(::mkfifo((folder / "fifo-in-place").c_str(), 0600), 0);
    EXPECT_EQ(ReplaceWhole(folder / "folder-in-place", "x", kLockWait), WriteProblem::NotAFile);
    EXPECT_EQ(ReplaceWhole(folder / "fifo-in-place", "x", kLockWait), WriteProblem::NotAFile);
    EXPECT_EQ(ReplaceWhole(folder / "file-in-folders-place/file", "x", kLockWait),
              WriteProblem::NotAFile);
    EXPECT_EQ(Get(folder / "file-in-folders-place"), "keep me");
    EXPECT_TRUE(fs::is_directory(folder / "folder-in-place"));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo-in-place"));
}

// Only where permission bits count: root writes anywhere.
TEST(SafeFileTest, AReadOnlyFolderIsNamedAsSuch) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const Folder folder;
    fs::create_directory(folder / "ro");
    ASSERT_EQ(::chmod((folder / "ro").c_str(), 0555), 0);
    EXPECT_EQ(ReplaceWhole(folder / "ro/file", "x", kLockWait), WriteProblem::FolderNotWritable);
    ::chmod((folder / "ro").c_str(), 0755);
}

}  // namespace
}  // namespace kurpalotti::files
