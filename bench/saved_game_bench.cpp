// What the saved game and the statistics cost the player: reading the saved game and putting it
// back (done once at the start, after the window shows); a save as the window's thread pays for
// it at every move (the game as it stands copied and handed to the writing thread); and what the
// writing thread then spends on a save and on a deal's end (encoding, writing, flushing to the
// disk and renaming), in a state folder under $TMPDIR.
//
//   saved_game_bench [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]
//
// The game is a real one, a few moves into a deal on a table that shows nothing.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "game/game.h"
#include "saved/saved_files.h"
#include "saved/saved_game_format.h"
#include "support/memory_store.h"
#include "support/plain_player.h"
#include "support/quiet_table.h"

namespace kurpalotti {
namespace {

using testing::MakePlainMove;
using testing::MemoryStore;
using testing::QuietTable;

struct TableGame {
    QuietTable table;
    MemoryStore store;
    Game game{table, store};
};

// A state folder of the benchmark's own, holding the game a few moves into a deal.
struct KeptGame {
    QTemporaryDir dir;
    saved::SavedFiles files{dir.path() + QStringLiteral("/Kurpalotti"), [](std::string_view) {}};
    SavedGame saved;

    KeptGame() {
        TableGame played;
        played.game.SetJournal(&files);
        played.game.Seed(31);
        played.game.StartUp();
        for (int i = 0; i < 6; ++i)
            MakePlainMove(played.game);
        saved = played.game.Snapshot();
    }
};

// The start's share: the file read and checked, and the game put back on a new table.
void BM_LoadAndResume(benchmark::State& state) {
    KeptGame kept;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<TableGame>();
        state.ResumeTiming();
        const std::optional<SavedGame> loaded = kept.files.Load();
        if (!loaded || !fresh->game.Resume(*loaded)) state.SkipWithError("the game did not resume");
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndResume)->Unit(benchmark::kMillisecond)->UseRealTime();

// A save on the window's thread, as every move makes one: the game as it stands taken from the
// game and handed to the writing thread, which writes it meanwhile.
void BM_SaveOnTheWindowsThread(benchmark::State& state) {
    KeptGame kept;
    TableGame played;
    played.game.SetJournal(&kept.files);
    played.game.Seed(31);
    played.game.StartUp();
    for (int i = 0; i < 6; ++i)
        MakePlainMove(played.game);
    for (auto _ : state)
        kept.files.Save(played.game.Snapshot());
    kept.files.Flush();
    state.counters["moves"] = static_cast<double>(played.game.Snapshot().log.moves.size());
}
BENCHMARK(BM_SaveOnTheWindowsThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A save as the writing thread makes it: encoded, written, flushed to the disk and renamed.
void BM_SaveWritten(benchmark::State& state) {
    KeptGame kept;
    for (auto _ : state) {
        kept.files.Save(kept.saved);
        kept.files.Flush();
    }
    state.counters["bytes"] = static_cast<double>(saved::EncodeSavedGame(kept.saved).size());
}
BENCHMARK(BM_SaveWritten)->Unit(benchmark::kMillisecond)->UseRealTime();

// A deal's end outside demo mode: the statistics read, counted and written, then the game saved.
void BM_DealEnd(benchmark::State& state) {
    KeptGame kept;
    DealResult deal{{1, 2, 3, 4}, {0, 0, 0}, kept.saved.gameId, 0};
    for (auto _ : state) {
        ++deal.dealNumber;
        kept.files.DealEnded(deal);
        kept.files.Save(kept.saved);
        kept.files.Flush();
    }
}
BENCHMARK(BM_DealEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kurpalotti

BENCHMARK_MAIN();
