// The settings file as the game's own process writes it: in the folder the environment names,
// and never left half-written by a program killed in the middle of a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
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

// Starts settings_writer with XDG_CONFIG_HOME set to the given folder.
Writer StartWriter(const std::vector<std::string>& arguments, const QString& configHome) {
    std::vector<std::string> texts = {SETTINGS_WRITER};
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

// The process number in the lock file that a save keeps beside the settings file, or 0.
pid_t LockHolder(const QString& settingsFile) {
    const QByteArray text = testing::FileBytes(settingsFile + QStringLiteral(".lock"));
    return static_cast<pid_t>(text.left(text.indexOf('\n')).toLongLong());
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

// Kills the writer thirty times, at moments spread over the saves that follow its first. After
// every kill the file must hold all 18 keys of one of the two settings, whole. A save holds a lock
// file with its process number from before it writes until the new file is in place, so a lock
// file naming the killed process shows that the kill landed inside a save.
TEST(SettingsWriterTest, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    const SettingsDir home;
    const auto first = SavedTexts(testing::LoopState(0));
    const auto second = SavedTexts(testing::LoopState(1));
    int interruptedSaves = 0;
    int seen[2] = {0, 0};
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const Writer writer = StartWriter({"loop"}, home.Root());
        ASSERT_GT(writer.pid, 0);
        const bool saved = WaitForSave(writer);
        std::this_thread::sleep_for(std::chrono::milliseconds((round * 7) % 50));
        kill(writer.pid, SIGKILL);
        const int status = WaitForExit(writer.pid);
        close(writer.output);
        ASSERT_TRUE(saved) << "the writer never finished a save; lock file: \""
                           << testing::FileBytes(home.File() + ".lock").toStdString() << '"';
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early";
        if (LockHolder(home.File()) == writer.pid) ++interruptedSaves;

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
    EXPECT_GT(interruptedSaves, 0) << "no kill landed inside a save";
    std::printf("kills inside a save: %d of 30; files holding the first settings %d, second %d\n",
                interruptedSaves, seen[0], seen[1]);
}

}  // namespace
}  // namespace kurpalotti
