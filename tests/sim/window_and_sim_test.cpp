// The window's game and the simulator play one game, not two: for the same seed, rules and
// levels, the demo in the window (every step shown, paced and reported, strong seats thinking on
// their worker thread) writes the very trace the simulator writes, event for event. The strong
// seats decide from what they know, so this holds only if every listener of a deal hears the
// same events in both, the opener's included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/strong_moves.h"
#include "game/deal_driver.h"
#include "game/flow/flow_rig.h"
#include "simulation.h"
#include "support/game_access.h"
#include "support/memory_store.h"
#include "support/recording_table.h"
#include "support/settings_io.h"
#include "trace_writer.h"

namespace kurpalotti::sim {
namespace {

// What a stream written by `write` holds once closed.
template <class Write>
std::string Captured(Write&& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (!out) std::abort();
    write(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The trace's events, the lines of rules and levels before them left out.
std::vector<std::string> Events(const std::string& trace) {
    std::vector<std::string> events;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(R"({"ev":"rules")", 0) != 0 && line.rfind(R"({"ev":"levels")", 0) != 0)
            events.push_back(line);
    return events;
}

// Counts the deals that end, to stop the demo after the last one.
struct DealEnds final : GameObserver {
    int count = 0;
    void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
               const std::array<int, 4>&) override {
        ++count;
    }
};

ai::SearchSettings QuickSearch() {
    ai::SearchSettings search;
    search.threads = 1;
    search.turnBudget = 3000;
    return search;
}

// The demo's first `deals` deals in the window's game.
std::string WindowTrace(const RuleSettings& rules, std::array<std::int16_t, 4> levels,
                        std::uint32_t seed, int deals) {
    return Captured([&](std::FILE* out) {
        flow::Relay relay;
        kurpalotti::testing::MemoryStore store;
        Game game(relay, store);
        kurpalotti::testing::RecordingTable table(kurpalotti::testing::Writable(game));
        relay.to = &table;
        kurpalotti::testing::LoadInto(store, kurpalotti::testing::Writable(game));
        ai::StrongMoves strong(QuickSearch());
        TraceWriter trace(out);
        DealEnds ends;
        ObserverFan listeners{&trace, &ends};
        game.SetObserver(&listeners);
        game.SetComputerMoves(&strong);
        GameState& state = kurpalotti::testing::Writable(game);
        state.frame.AI = levels;
        state.rules = rules;
        game.Seed(seed);
        state.demoMode = true;
        table.onPump = [&] {
            if (ends.count == deals) throw kurpalotti::testing::ProgramEnded{};
        };
        try {
            game.NewGame();
            game.RunGame();
        } catch (const kurpalotti::testing::ProgramEnded&) {
        }
        game.SetComputerMoves(nullptr);
        game.SetObserver(nullptr);
    });
}

std::string SimulatorTrace(const RuleSettings& rules, std::array<int, 4> levels,
                           std::uint32_t seed, int deals) {
    return Captured([&](std::FILE* out) {
        SimOptions options;
        options.deals = deals;
        options.seed = seed;
        options.rules = rules;
        options.levels = levels;
        options.search = QuickSearch();
        options.trace = out;
        Simulate(options);
    });
}

TEST(WindowAndSimulator, TheDemoAndTheSimulatorPlayTheSameGame) {
    struct Case {
        int gameType;
        std::array<int, 4> levels;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, 5},  // the classic strategy at every seat
        {0, {1, 1, 1, 1}, 7},  // every seat strong
        {1, {0, 1, 0, 1}, 11},
        {2, {1, 0, 1, 0}, 13},
        {0, {2, 2, 0, 1}, 17},  // easy seats, seat 0 in the demo among them
    };
    constexpr int kDeals = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE("game type " + std::to_string(c.gameType) + ", seed " +
                     std::to_string(c.seed));
        RuleSettings rules;
        rules.GameType = static_cast<std::int16_t>(c.gameType);
        rules.Only10s = c.gameType == 2;
        const std::array<std::int16_t, 4> stored{
            static_cast<std::int16_t>(c.levels[0]), static_cast<std::int16_t>(c.levels[1]),
            static_cast<std::int16_t>(c.levels[2]), static_cast<std::int16_t>(c.levels[3])};
        const std::vector<std::string> window =
            Events(WindowTrace(rules, stored, c.seed, kDeals));
        const std::vector<std::string> simulator =
            Events(SimulatorTrace(rules, c.levels, c.seed, kDeals));
        ASSERT_GT(simulator.size(), 40u);
        EXPECT_EQ(std::count_if(window.begin(), window.end(),
                                [](const std::string& e) { return e.rfind(R"({"ev":"end")", 0) == 0; }),
                  kDeals);
        const std::size_t n = std::min(window.size(), simulator.size());
        std::size_t first = 0;
        while (first < n && window[first] == simulator[first])
            ++first;
        EXPECT_EQ(window.size(), simulator.size());
        if (first < n)
            ADD_FAILURE() << "event " << first << " differs:\n  window:    " << window[first]
                          << "\n  simulator: " << simulator[first];
    }
}

}  // namespace
}  // namespace kurpalotti::sim
