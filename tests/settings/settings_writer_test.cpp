// The settings file as the game's own process writes it: in the folder the environment names,
// and never left half-written by a program killed in the middle of a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "game/game_state.h"
#include "settings/qt_settings_store.h"
#include "settings_dir.h"
#include "writer_states.h"

extern char** environ;

namespace kurpalotti {
namespace {

using testing::LoadFromCopy;
using testing::SavedTexts;
using testing::SettingsDir;

// A running settings_writer and the pipe its stdout goes to.
struct Writer {
    pid_t pid = -1;
    int output = -1;
};

// Starts settings_writer with XDG_CONFIG_HOME set to the given folder, under the program and
// arguments of `under` when given.
Writer StartWriter(const std::vector<std::string>& arguments, const QString& configHome,
                   const std::vector<std::string>& under = {}) {
    std::vector<std::string> texts = under;
    texts.push_back(SETTINGS_WRITER);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).starts_with("XDG_CONFIG_HOME=")) continue;
        environment.emplace_back(*entry);
    }
    environment.push_back("XDG_CONFIG_HOME=" + configHome.toStdString());

    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (std::string& text : strings)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(texts);
    std::vector<char*> envp = pointers(environment);

    Writer writer;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return writer;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    if (posix_spawn(&writer.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        writer.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    writer.output = ends[0];
    return writer;
}

// Waits for the writer to report a finished save; false when it has not within ten seconds.
bool WaitForSave(const Writer& writer) {
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd ready{writer.output, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1) return false;
        char buffer[64];
        const ssize_t count = read(writer.output, buffer, sizeof buffer);
        if (count <= 0) return false;
        line.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

// The new files that saves write beside the settings file before renaming them over it: one
// that is still there was left by a save killed midway.
QStringList Leftovers(const QString& settingsFile) {
    const QFileInfo file(settingsFile);
    return file.dir().entryList({file.fileName() + QStringLiteral(".save-*")},
                                QDir::Files | QDir::Hidden);
}

TEST(SettingsWriterTest, TheGameSavesUnderXdgConfigHome) {
    const SettingsDir home;
    const Writer writer = StartWriter({"once", "Anna", "Bertta, B", "", "Öljy 😀"}, home.Root());
    ASSERT_GT(writer.pid, 0);
    const int status = WaitForExit(writer.pid);
    close(writer.output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_TRUE(QFileInfo(home.File()).isFile()) << home.File().toStdString();
    const GameState loaded = LoadFromCopy(home.File(), SettingsDir());
    EXPECT_EQ(loaded.pileTitles[0], "Anna");
    EXPECT_EQ(loaded.pileTitles[1], "Bertta, B");
    EXPECT_EQ(loaded.pileTitles[2], "");
    EXPECT_EQ(loaded.pileTitles[3], "Öljy 😀");
    EXPECT_EQ(loaded.frame.Speed, 5);
}

// Kills the writer thirty times, at moments spread over its saves. After every kill the file
// must hold all 19 keys of one of the two settings, whole, and at most one new file of a killed
// save may stand beside it (the next save clears it away).
TEST(SettingsWriterTest, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    const SettingsDir home;
    const auto first = SavedTexts(testing::LoopState(0));
    const auto second = SavedTexts(testing::LoopState(1));
    int interruptedSaves = 0;
    int seen[2] = {0, 0};
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const Writer writer = StartWriter({"loop"}, home.Root());
        ASSERT_GT(writer.pid, 0);
        const bool saved = WaitForSave(writer);
        std::this_thread::sleep_for(std::chrono::milliseconds((round * 7) % 50));
        kill(writer.pid, SIGKILL);
        const int status = WaitForExit(writer.pid);
        close(writer.output);
        ASSERT_TRUE(saved) << "the writer never finished a save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early";
        const QStringList left = Leftovers(home.File());
        EXPECT_LE(left.size(), 1) << "an earlier save's leftover was not cleared";
        if (!left.isEmpty()) ++interruptedSaves;

        const SettingsDir copy;
        const GameState loaded = LoadFromCopy(home.File(), copy);
        const QtSettingsStore store;
        for (const auto& [address, text] : first) {
            EXPECT_TRUE(store.Read(address.first, address.second).has_value())
                << address.first << '/' << address.second;
        }
        const auto texts = SavedTexts(loaded);
        const bool whole = texts == first || texts == second;
        EXPECT_TRUE(whole) << "a settings file that is neither save";
        if (whole) ++seen[texts == first ? 0 : 1];
    }
    const Writer last = StartWriter({"once", "A", "B", "C", "D"}, home.Root());
    ASSERT_GT(last.pid, 0);
    EXPECT_EQ(WaitForExit(last.pid), 0);
    close(last.output);
    EXPECT_TRUE(Leftovers(home.File()).isEmpty())
        << Leftovers(home.File()).join(u' ').toStdString();
    std::printf(
        "kills while the new file was written: %d of %d; files holding the first "
        "settings %d, second %d\n",
        interruptedSaves, kRounds, seen[0], seen[1]);
}

// The save killed at the two moments when its new file stands written beside the old one: when
// it is flushed to the disk, and at the rename. strace stops the writer there with SIGKILL. The
// old file must be there whole, the new one beside it; the next save clears that away and
// writes its own.
TEST(SettingsWriterTest, ASaveKilledBeforeItsRenameLeavesTheOldFileAndTheNextClearsUp) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "no strace to stop the writer at a chosen moment";
    for (const char* call : {"fsync", "rename"}) {
        SCOPED_TRACE(call);
        const SettingsDir home;
        Writer writer = StartWriter({"once", "Vanha", "B", "C", "D"}, home.Root());
        ASSERT_EQ(WaitForExit(writer.pid), 0);
        close(writer.output);
        const QByteArray before = testing::FileBytes(home.File());

        const std::string trace = std::string("trace=") + call;
        const std::string inject = std::string("inject=") + call + ":signal=KILL:when=1";
        writer = StartWriter(
            {"once", "Uusi", "B", "C", "D"}, home.Root(),
            {strace.toStdString(), "-f", "-qq", "-o", "/dev/null", "-e", trace, "-e", inject});
        const int status = WaitForExit(writer.pid);
        close(writer.output);
        if (WIFEXITED(status) && WEXITSTATUS(status) != 137 && Leftovers(home.File()).isEmpty())
            GTEST_SKIP() << "strace could not stop the writer here (status " << status << ")";
        EXPECT_EQ(testing::FileBytes(home.File()), before);
        EXPECT_EQ(Leftovers(home.File()).size(), 1);

        writer = StartWriter({"once", "Uusi", "B", "C", "D"}, home.Root());
        ASSERT_EQ(WaitForExit(writer.pid), 0);
        close(writer.output);
        EXPECT_TRUE(Leftovers(home.File()).isEmpty());
        EXPECT_EQ(LoadFromCopy(home.File(), SettingsDir()).pileTitles[0], "Uusi");
    }
}

}  // namespace
}  // namespace kurpalotti
