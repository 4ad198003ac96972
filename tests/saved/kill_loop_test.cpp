// Killed at any moment while deals are played and saved: again and again a game starts on the
// files the last one left (resuming it), plays, and is killed with SIGKILL at a random moment.
// After every kill both files read whole, nothing is ever set aside as damaged, and at the end
// the deals played were counted and the last game resumes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "files/safe_file.h"
#include "saved/statistics.h"
#include "saved_rig.h"

namespace kurpalotti::saved_test {
namespace {

// The child: the game on the files, the plain player moving for the human until it is killed.
// Its lines (a file set aside would be one) go to stderr, for the parent to see.
[[noreturn]] void PlayUntilKilled(const QString& folder, std::uint32_t seed) {
    saved::SavedFiles files(folder);
    TableGame game(&files, seed);
    try {
        game.game.StartUp();
        for (;;)
            MakePlainMove(game.game);
    } catch (...) {
    }
    std::_Exit(3);  // the game ended itself, which it never should here
}

// The game's files, and every deal the game tells them of.
class DealsTold final : public GameJournal {
public:
    explicit DealsTold(GameJournal& files) : files_(files) {}
    std::vector<DealResult> deals;

    std::optional<SavedGame> Load() override { return files_.Load(); }
    void Save(const SavedGame& game) override { files_.Save(game); }
    void DealEnded(const DealResult& deal) override {
        deals.push_back(deal);
        files_.DealEnded(deal);
    }
    void Discard() override { files_.Discard(); }
    void Flush() override { files_.Flush(); }
    std::optional<std::string> TakeFailure() override { return files_.TakeFailure(); }

private:
    GameJournal& files_;
};

// Whether the game file is replaced (a save) within `limit`.
bool SavesWithin(const QString& file, const files::FileIdentity& before,
                 std::chrono::seconds limit) {
    const std::string path = QFile::encodeName(file).toStdString();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const files::FileIdentity now = files::Identify(path);
        if (now.inode != 0 && !(now == before)) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Under AddressSanitizer every fork copies the sanitizer's shadow of the whole test program and
// every child starts slowly, about 0.2 s of CPU a kill against a few milliseconds in the Release
// build: there a third of the kills, with the same checks, still covers saves cut at every stage.
#ifdef KURPALOTTI_TESTS_SANITIZED
constexpr int kKills = 100;
#else
constexpr int kKills = 300;
#endif

TEST(KillLoop, EveryFileReadsAfterEveryKill) {
    StateFolder folder;
    std::mt19937 random(2024);
    files::FileIdentity kept;  // the game file as the last child left it
    int resumable = 0, midSave = 0;
    QStringList lastLeftovers;
    for (int kill = 0; kill < kKills; ++kill) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) PlayUntilKilled(folder.path(), static_cast<std::uint32_t>(kill));
        // The kill comes at a random moment once the child is playing: after its first save,
        // however long its start took.
        const bool saved = SavesWithin(folder.game(), kept, std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "kill " << kill << ": the child ended by itself, status " << WEXITSTATUS(status);
        ASSERT_TRUE(saved) << "kill " << kill << ": the child saved nothing in 10 s";
        kept = files::Identify(QFile::encodeName(folder.game()).toStdString());

        SCOPED_TRACE("after kill " + std::to_string(kill));
        if (QFile::exists(folder.game())) {
            const saved::DecodedGame game =
                saved::DecodeSavedGame(StateFolder::Bytes(folder.game()));
            ASSERT_TRUE(game.game) << game.problem;
            ++resumable;
        }
        if (QFile::exists(folder.statistics())) {
            const saved::DecodedStatistics statistics =
                saved::DecodeStatistics(StateFolder::Bytes(folder.statistics()));
            ASSERT_TRUE(statistics.statistics) << statistics.problem;
        }
        ASSERT_FALSE(QFile::exists(folder.game() + ".bad"));
        ASSERT_FALSE(QFile::exists(folder.statistics() + ".bad"));
        // A new file not yet renamed over the old one, not there after the last kill: this kill
        // came in the middle of a save.
        const QStringList leftovers =
            QDir(folder.path()).entryList({QStringLiteral("*.save-*")}, QDir::Files);
        for (const QString& name : leftovers)
            if (!lastLeftovers.contains(name)) {
                ++midSave;
                break;
            }
        lastLeftovers = leftovers;
    }
    EXPECT_GT(resumable, kKills / 2);
    EXPECT_GT(midSave, kKills / 10) << "only " << midSave << " kills came in the middle of a save";

    std::vector<std::string> lines;
    saved::SavedFiles files(folder.path(), [&](std::string_view l) { lines.emplace_back(l); });
    const saved::Statistics statistics = files.ReadStatistics();
    ASSERT_EQ(statistics.records.size(), 1u);
    EXPECT_GE(statistics.records[0].seats[0].deals, kKills / 60) << "too few deals were played";
    const std::optional<SavedGame> last = files.Load();
    ASSERT_TRUE(last);
    DealsTold journal(files);
    TableGame game(&journal, 1);
    game.game.StartUp();
    EXPECT_TRUE(game.WaitsForHuman());
    // A kill just after a deal's last move leaves that move saved and the deal not yet scored:
    // resuming ends the deal, and the scores gain its points, and only those.
    std::array<std::int32_t, 4> expected = last->scores;
    ASSERT_LE(journal.deals.size(), 1u);
    for (const DealResult& deal : journal.deals)
        for (int seat = 0; seat < 4; ++seat)
            expected[seat] += 4 - deal.places[seat];
    EXPECT_EQ(game.state().scores, expected);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace kurpalotti::saved_test
