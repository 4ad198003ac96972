// Reading and replacing files: what stands at a path decides what a read gives, without ever
// blocking or reading what is no plain file; a replacement goes through a new file renamed into
// place, through a symbolic link to the file it names.
#include "files/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

TEST(SafeFileTest, AReplacementLeavesOnlyTheNewFileWithTheOldMode) {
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
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A save keeps the file the player's: after a run as root (sudo -E) the player can still read
// it. A first file is made as the player's other files are, 0666 less the umask.
TEST(SafeFileTest, AReplacementKeepsTheOwnerAndModeAndAFirstFileFollowsTheUmask) {
    const Folder folder;
    struct Row {
        const char* what;
        mode_t umask;
        std::optional<mode_t> oldMode;  // none: no file yet
        bool othersFile;                // the old file belongs to user 65534 (only as root)
        mode_t mode;                    // the file's mode after the save
    };
    const std::vector<Row> rows = {
        {"a first file, umask 022", 022, std::nullopt, false, 0644},
        {"a first file, umask 077", 077, std::nullopt, false, 0600},
        {"a file of mode 0640", 077, 0640, false, 0640},
        {"a file of mode 0604", 022, 0604, false, 0604},
        {"another user's file of mode 0640", 022, 0640, true, 0640},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.othersFile && ::geteuid() != 0) continue;  // only root may give a file away
        const std::string file = folder / (std::string("f") + std::to_string(&row - &rows[0]));
        if (row.oldMode) {
            Put(file, "vanha");
            ASSERT_EQ(::chmod(file.c_str(), *row.oldMode), 0);
            if (row.othersFile) {
                ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
            }
        }
        const mode_t before = ::umask(row.umask);
        EXPECT_EQ(ReplaceWhole(file, "uusi", kLockWait), WriteProblem::None);
        ::umask(before);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, row.mode);
        EXPECT_EQ(st.st_uid, row.othersFile ? 65534u : ::geteuid());
        EXPECT_EQ(st.st_gid, row.othersFile ? 65534u : ::getegid());
        EXPECT_EQ(Get(file), "uusi");
    }
}

// A program that must end in the middle of a save removes the save's new file from its signal
// handler. Here the signal is the one a write past the file size limit raises, so that it
// comes at a known point: in the middle of writing the new file.
TEST(SafeFileTest, AnAbandonedSaveLeavesNothingBehind) {
    const Folder folder;
    const std::string file = folder / "asetukset.conf";
    Put(file, "vanha");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction abandon {};
        abandon.sa_handler = [](int) {
            AbandonSaveInProgress();
            ::_exit(7);
        };
        ::sigaction(SIGXFSZ, &abandon, nullptr);
        const rlimit limit{1 << 16, 1 << 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ReplaceWhole(file, std::string(1 << 20, 'x'), kLockWait);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the signal came after the save";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"asetukset.conf"});
    EXPECT_EQ(Get(file), "vanha");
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
