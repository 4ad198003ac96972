// The files' place and the writes that cannot be made: the XDG rules for the state folder, and a
// folder that cannot be written, where the game plays on and says so in one line.
#include <cstdlib>

#include "saved_rig.h"

namespace kurpalotti::saved_test {
namespace {

// Sets an environment variable for as long as it lives, or unsets it for a null value.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Only an absolute XDG_STATE_HOME names the folder; otherwise it is ~/.local/state.
TEST(SavedFiles, TheStateFolderFollowsTheXdgRules) {
    const struct {
        const char* stateHome;
        const char* folder;
    } rows[] = {
        {nullptr, "/home/pelaaja/.local/state/Kurpalotti"},
        {"", "/home/pelaaja/.local/state/Kurpalotti"},
        {"relative/state", "/home/pelaaja/.local/state/Kurpalotti"},
        {"./state", "/home/pelaaja/.local/state/Kurpalotti"},
        {"/var/lib/pelaaja", "/var/lib/pelaaja/Kurpalotti"},
    };
    Environment home("HOME", "/home/pelaaja");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stateHome ? row.stateHome : "(unset)");
        Environment state("XDG_STATE_HOME", row.stateHome);
        EXPECT_EQ(saved::SavedFiles::DefaultFolder().toStdString(), row.folder);
    }
}

// A file where the state folder should be: nothing can be saved there. The game plays whole
// deals on, and the log has one line, however many saves failed.
TEST(SavedFiles, AFolderThatCannotBeWrittenLeavesTheGamePlayingWithOneLineSaid) {
    StateFolder folder;
    folder.Put(folder.path() + QStringLiteral("/../notes"), "not a folder");
    const QString blocked = folder.path() + QStringLiteral("/../notes/Kurpalotti");
    std::vector<std::string> lines;
    saved::SavedFiles files(blocked, [&](std::string_view l) { lines.emplace_back(l); });
    struct Ends : GameObserver {
        int deals = 0;
        void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
                   const std::array<int, 4>&) override {
            ++deals;
        }
    } ends;
    TableGame game(&files, 6);
    game.game.SetObserver(&ends);
    game.game.StartUp();
    for (int moves = 0; moves < 400 && ends.deals < 2; ++moves) {
        MakePlainMove(game.game);
        ASSERT_TRUE(game.WaitsForHuman());
    }
    EXPECT_EQ(ends.deals, 2);
    game.game.NewGame();
    EXPECT_TRUE(game.WaitsForHuman());
    // The saves are written on their own thread, which a loaded machine may not have run at all
    // while these deals were played: the player is told at the first decision after a save has
    // failed, so one more is reached once every save has been tried.
    files.Flush();
    MakePlainMove(game.game);
    ASSERT_TRUE(game.WaitsForHuman());
    // The player is told once, in the game's language, and plays on.
    EXPECT_EQ(game.table.errors, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot be saved"), std::string::npos) << lines[0];
    EXPECT_EQ(files.ReadStatistics(), saved::Statistics{});
    EXPECT_FALSE(files.Load());
    EXPECT_EQ(lines.size(), 1u);
}

// What the game keeps is what the next start reads, and a new game removes it.
TEST(SavedFiles, KeepAGameForTheNextStartUntilANewGameBegins) {
    StateFolder folder;
    saved::SavedFiles files(folder.path());
    TableGame game(&files, 9);
    game.game.StartUp();
    MakePlainMove(game.game);
    const std::optional<SavedGame> kept = files.Load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(saved::EncodeSavedGame(*kept), saved::EncodeSavedGame(game.game.Snapshot()));
    EXPECT_FALSE(QFile::exists(folder.game() + ".bad"));

    // Gone as the new game's cards are dealt, kept again at its first move of the human.
    bool looked = false, goneWhileDealing = false;
    game.table.onPump = [&] {
        if (looked) return;
        looked = true;
        files.Flush();
        goneWhileDealing = !QFile::exists(folder.game());
    };
    game.game.NewGame();
    EXPECT_TRUE(looked && goneWhileDealing);
    const std::optional<SavedGame> next = files.Load();
    ASSERT_TRUE(next);
    EXPECT_NE(next->gameId, kept->gameId);
    EXPECT_EQ(next->dealsEnded, 0);
}

}  // namespace
}  // namespace kurpalotti::saved_test
