// Any bytes as the saved game and as the statistics file. A saved game that is read must be one
// the game can be in: it is put back into a game on a table that shows nothing, which must then
// play on (the plain player moving for the human) without a broken invariant, a crash or a
// hang, and it must read back the same once written again. Statistics that are read must count
// a deal and read back the same.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "game/game.h"
#include "game/invariants.h"
#include "saved/saved_game_format.h"
#include "saved/statistics.h"
#include "settings_checks.h"
#include "support/memory_store.h"
#include "support/plain_player.h"
#include "support/quiet_table.h"

namespace kurpalotti::fuzz {
namespace {

// The game the file describes, resumed: the store holds the rules and levels it was saved under.
class ResumeJournal final : public GameJournal {
public:
    explicit ResumeJournal(const SavedGame& game) : game_(game) {}
    std::optional<SavedGame> Load() override { return game_; }

private:
    SavedGame game_;
};

void PlayOn(const SavedGame& saved) {
    testing::QuietTable table;
    testing::MemoryStore store;
    const RuleSettings& rules = saved.rules;
    store.Set("Rules", "GameType", std::to_string(rules.GameType));
    store.Set("Rules", "DeucesWild", rules.DeucesWild ? "True" : "False");
    store.Set("Rules", "Only10s", rules.Only10s ? "True" : "False");
    store.Set("Rules", "RoyalsAfter", std::to_string(rules.RoyalsAfter));
    store.Set("Rules", "RoyalsCanOpen", rules.RoyalsCanOpen ? "True" : "False");
    for (int seat = 1; seat < kSeats; ++seat)
        store.Set("Players", "AI" + std::to_string(seat), std::to_string(saved.levels[seat - 1]));
    ResumeJournal journal(saved);
    Game game(table, store);
    game.SetJournal(&journal);
    // A game that plays on for ever would be a hang: libFuzzer's timeout reports it.
    game.StartUp();
    Check(game.Idle() && table.humanInput && game.state().currentSeat == 0,
          "a resumed game does not wait for the human");
    for (int move = 0; move < 8; ++move) {
        testing::MakePlainMove(game);
        if (auto broken = FindBrokenInvariant(game.state())) Fail("broken invariant", *broken);
    }
}

}  // namespace
}  // namespace kurpalotti::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kurpalotti;
    using namespace kurpalotti::fuzz;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const saved::DecodedGame game = saved::DecodeSavedGame(bytes);
    if (game.game) {
        const saved::DecodedGame again = saved::DecodeSavedGame(saved::EncodeSavedGame(*game.game));
        Check(again.game.has_value(), "a saved game written again does not read", again.problem);
        Check(saved::EncodeSavedGame(*again.game) == saved::EncodeSavedGame(*game.game),
              "a saved game reads back otherwise");
        PlayOn(*game.game);
    }

    const saved::DecodedStatistics statistics = saved::DecodeStatistics(bytes);
    if (statistics.statistics) {
        saved::Statistics counted = *statistics.statistics;
        counted.Count({{1, 2, 3, 4}, {0, 0, 0}, 1, 1});
        const saved::DecodedStatistics again =
            saved::DecodeStatistics(saved::EncodeStatistics(counted));
        Check(again.statistics.has_value(), "statistics written again do not read", again.problem);
        Check(*again.statistics == counted, "statistics read back otherwise");
    }
    return 0;
}
