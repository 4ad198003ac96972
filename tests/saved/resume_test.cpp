// A kept game put back: it goes on exactly as the game that never stopped, from the human's move
// and from a deal's end, through the file's text; rules or levels other than those it was saved
// under give a new game; changes of rules during play reach the kept game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/deal_log.h"
#include "game/headless.h"
#include "saved_rig.h"
#include "text/rank_name.h"

namespace kurpalotti::saved_test {
namespace {

// What the game is after each of `moves` moves of the plain player.
std::vector<std::string> Play(TableGame& g, int moves) {
    std::vector<std::string> states;
    for (int i = 0; i < moves; ++i) {
        MakePlainMove(g.game);
        EXPECT_TRUE(g.WaitsForHuman());
        states.push_back(Described(g.game));
    }
    return states;
}

TEST(Resume, GoesOnWithExactlyTheMovesOfTheGameThatNeverStopped) {
    constexpr int kMovesAfter = 80;  // enough for deals to end and new ones to be shuffled
    for (std::uint32_t seed : {1u, 77u, 20240607u}) {
        for (int stop : {0, 3, 25}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", stopped after " +
                         std::to_string(stop) + " moves");
            MemoryJournal kept;
            TableGame stopped(&kept, seed);
            stopped.game.StartUp();
            Play(stopped, stop);
            const std::string atStop = Described(stopped.game);

            MemoryJournal uninterruptedJournal;
            TableGame uninterrupted(&uninterruptedJournal, seed);
            uninterrupted.game.StartUp();
            Play(uninterrupted, stop);
            ASSERT_EQ(Described(uninterrupted.game), atStop);
            const std::vector<DealResult> dealsBefore = uninterruptedJournal.deals;
            const std::vector<std::string> expected = Play(uninterrupted, kMovesAfter);
            const std::vector<DealResult> dealsAfter(
                uninterruptedJournal.deals.begin() +
                    static_cast<std::ptrdiff_t>(dealsBefore.size()),
                uninterruptedJournal.deals.end());
            ASSERT_FALSE(dealsAfter.empty()) << "no deal ended: nothing new was shuffled";

            // The new program seeds its generator otherwise: only the file can make it the same.
            MemoryJournal resumedJournal;
            resumedJournal.toResume = kept.Last();
            TableGame resumed(&resumedJournal, seed + 1);
            resumed.game.StartUp();
            ASSERT_TRUE(resumed.WaitsForHuman());
            const GameState& at = Writable(resumed.game);
            EXPECT_EQ(resumed.table.statusLine,
                      at.openingPhase ? "Pienin kortti aloittaa. Valitse " +
                                            std::string(RankName(at.openingRank)) + "."
                                      : std::string("Valitse pelattavat kortit."));
            EXPECT_EQ(resumedJournal.discards, 0) << "the kept game was thrown away";
            ASSERT_EQ(Described(resumed.game), atStop);
            EXPECT_EQ(Play(resumed, kMovesAfter), expected);
            // The statistics hear of the same deals, by the same game and numbers.
            ASSERT_EQ(resumedJournal.deals.size(), dealsAfter.size());
            for (std::size_t i = 0; i < dealsAfter.size(); ++i) {
                EXPECT_EQ(resumedJournal.deals[i].places, dealsAfter[i].places);
                EXPECT_EQ(resumedJournal.deals[i].dealNumber, dealsAfter[i].dealNumber);
                EXPECT_EQ(resumedJournal.deals[i].gameId, kept.Last().gameId);
            }
        }
    }
}

// A game kept at a deal's end deals, on resuming, the deal the game that went on dealt, and
// comes to the same human's move: the files written on the way are the same, byte for byte.
TEST(Resume, AGameKeptAtADealsEndDealsTheNextDealAsTheGameThatWentOn) {
    MemoryJournal journal;
    TableGame game(&journal, 4711);
    game.game.StartUp();
    int dealEnds = 0;
    for (int moves = 0; moves < 400 && dealEnds < 3; ++moves) {
        const std::size_t before = journal.saves.size();
        MakePlainMove(game.game);
        for (std::size_t i = before; i + 1 < journal.saves.size(); ++i) {
            const SavedGame atEnd = *saved::DecodeSavedGame(journal.saves[i]).game;
            if (!atEnd.newDealPending) continue;
            ++dealEnds;
            SCOPED_TRACE("deal end " + std::to_string(dealEnds));
            EXPECT_EQ(atEnd.dealsEnded, dealEnds);
            MemoryJournal resumedJournal;
            resumedJournal.toResume = atEnd;
            TableGame resumed(&resumedJournal, 99);
            resumed.game.StartUp();
            ASSERT_TRUE(resumed.WaitsForHuman());
            // Every save up to the human's move, the computer seats' moves among them, the same.
            ASSERT_FALSE(resumedJournal.saves.empty());
            ASSERT_LE(i + resumedJournal.saves.size(), journal.saves.size() - 1);
            for (std::size_t k = 0; k < resumedJournal.saves.size(); ++k)
                EXPECT_EQ(resumedJournal.saves[k], journal.saves[i + 1 + k]) << "save " << k;
            EXPECT_TRUE(resumedJournal.deals.empty()) << "the deal was counted when it ended";
        }
    }
    EXPECT_EQ(dealEnds, 3);
}

// The loop record put back knows every position it knew, and no other: a resumed deal that goes
// round ends where the deal that never stopped ends.
// A position's digest as saved games have always kept it, written out slot by slot: the seat, the
// set of each hand, the Deck's count, the TablePile eight cards (each plus one) to a word and a
// last word closed with 0xFF, then a final mix.
std::uint64_t KeptDigest(int seat, const PileTable& piles) {
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    };
    std::uint64_t hash = mix(0x243F6A8885A308D3ull, static_cast<std::uint64_t>(seat));
    for (int p = 0; p < kSeats; ++p) {
        std::uint64_t held = 0;
        for (int i = 0; i < kDeckSize && piles[p].cards[i] != kNoCard; ++i)
            held |= std::uint64_t{1} << piles[p].cards[i];
        hash = mix(hash, held);
    }
    int deck = 0;
    while (deck < kDeckSize && piles[kDeck].cards[deck] != kNoCard)
        ++deck;
    hash = mix(hash, static_cast<std::uint64_t>(deck));
    std::uint64_t word = 0;
    int k = 0;
    for (int i = 0; i < kDeckSize && piles[kTablePile].cards[i] != kNoCard; ++i) {
        word = (word << 8) | static_cast<std::uint8_t>(piles[kTablePile].cards[i] + 1);
        if (++k == 8) {
            hash = mix(hash, word);
            word = 0;
            k = 0;
        }
    }
    hash = mix(hash, (word << 8) | 0xFF);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// A kept game holds its deal's digests, so a digest must never change: over many deals of every
// game type, each position the record takes in gets the digest written above.
TEST(Resume, TheLoopRecordKeepsTheDigestsSavedGamesHold) {
    int checked = 0;
    for (std::int16_t type = 0; type <= 2; ++type) {
        RuleSettings rules;
        rules.GameType = type;
        Random random(5 + type);
        DealPosition deal;
        NoTable table;
        DealEngine engine(deal, rules, table);
        for (int d = 0; d < 100; ++d) {
            engine.Reset();
            engine.Deal(random);
            engine.FindOpener();
            for (bool more = true; more;) {
                const int before = deal.loopRecord.size();
                more = engine.StartTurn(false) == TurnEnd::Moved;
                if (deal.loopRecord.size() > before) {
                    ASSERT_EQ(deal.loopRecord.Entries().back(),
                              KeptDigest(deal.currentSeat, deal.piles))
                        << "type " << type << ", deal " << d;
                    ++checked;
                }
                if (more) engine.AutomaticMove();
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(Resume, TheLoopRecordPutBackKnowsThePositionsItKnew) {
    MemoryJournal journal;
    TableGame game(&journal, 21);
    game.game.StartUp();
    std::vector<std::pair<int, PileTable>> positions;
    LoopRecord original;
    for (int i = 0; i < 40; ++i) {
        MakePlainMove(game.game);
        positions.emplace_back(game.state().currentSeat, game.state().piles);
        ASSERT_FALSE(original.SeenBefore(positions.back().first, positions.back().second));
    }
    // The same cards with seat 1 to move: a position the deal never passed through.
    const std::pair<int, PileTable> unseen{1, game.state().piles};
    LoopRecord restored;
    ASSERT_TRUE(restored.Restore(original.Entries()));
    ASSERT_EQ(restored.size(), 40);
    for (const auto& [seat, piles] : positions)
        EXPECT_TRUE(restored.SeenBefore(seat, piles));
    EXPECT_FALSE(restored.SeenBefore(unseen.first, unseen.second));

    const std::vector<std::uint64_t> tooMany(LoopRecord::kCapacity + 1, 7);
    EXPECT_FALSE(restored.Restore(tooMany));
    EXPECT_EQ(restored.size(), 41);
}

struct OtherSettings {
    const char* name;
    std::function<void(MemoryStore&)> store;
};

// The settings file edited by hand between the runs: the kept game is not played under rules
// it was not played under, and a new game begins in its place.
TEST(Resume, UnderOtherRulesOrLevelsANewGameBegins) {
    const OtherSettings cases[] = {
        {"game type", [](MemoryStore& s) { s.Set("Rules", "GameType", "2"); }},
        {"only tens burn", [](MemoryStore& s) { s.Set("Rules", "Only10s", "True"); }},
        {"face cards after nine", [](MemoryStore& s) { s.Set("Rules", "RoyalsAfter", "9"); }},
        {"a strong seat 2", [](MemoryStore& s) { s.Set("Players", "AI2", "1"); }},
    };
    MemoryJournal journal;
    TableGame first(&journal, 5);
    first.game.StartUp();
    for (int i = 0; i < 40; ++i)
        MakePlainMove(first.game);
    const SavedGame kept = journal.Last();
    ASSERT_GT(kept.scores[0] + kept.scores[1] + kept.scores[2] + kept.scores[3], 0);

    for (const OtherSettings& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryJournal next;
        next.toResume = kept;
        TableGame second(&next, 5);
        c.store(second.store);
        second.game.StartUp();
        EXPECT_TRUE(second.WaitsForHuman());
        EXPECT_EQ(second.state().scores, (std::array<std::int32_t, 4>{}));
        EXPECT_EQ(next.discards, 1) << "the kept game is still there to be resumed";
        ASSERT_EQ(second.table.logLines.size(), 1u);
    }
    // A stored level that plays as the classic one is the classic level.
    MemoryJournal next;
    next.toResume = kept;
    TableGame second(&next, 5);
    second.store.Set("Players", "AI3", "7");
    second.game.StartUp();
    EXPECT_EQ(Described(second.game), Described(first.game));
}

TEST(Resume, ChangesOfRulesAndLevelsDuringPlayReachTheKeptGame) {
    MemoryJournal journal;
    TableGame game(&journal, 12);
    game.game.StartUp();
    MakePlainMove(game.game);
    const SavedGame before = journal.Last();
    const std::size_t saves = journal.saves.size();

    // The debug view's rules panel, while the human is to move.
    RuleSettings rules = game.state().rules;
    rules.DeucesWild = false;
    game.game.SetRules(rules);
    ASSERT_EQ(journal.saves.size(), saves + 1);
    EXPECT_EQ(journal.Last().rules, rules);
    EXPECT_EQ(journal.Last().position.loopRecord.size(), 0);
    EXPECT_FALSE(journal.Last().newDealPending);
    EXPECT_EQ(journal.Last().scores, before.scores);

    // The same rules again change nothing, and write nothing.
    game.game.SetRules(rules);
    EXPECT_EQ(journal.saves.size(), saves + 1);

    // The settings dialog with a new game type, a strong seat 1 and an easy seat 3: the kept
    // game deals anew when resumed, its scores kept.
    Settings settings = SettingsOf(game.state());
    settings.rules.GameType = 2;
    settings.frame.AI[1] = kLevelStrong;
    settings.frame.AI[3] = kLevelEasy;
    game.game.ApplySettings(settings);
    EXPECT_EQ(journal.Last().rules, settings.rules);
    EXPECT_EQ(journal.Last().levels, (ComputerLevels{kLevelStrong, 0, kLevelEasy}));
    EXPECT_TRUE(journal.Last().newDealPending);

    MemoryJournal resumedJournal;
    resumedJournal.toResume = journal.Last();
    TableGame resumed(&resumedJournal, 3);
    resumed.store.Set("Rules", "GameType", "2");
    resumed.store.Set("Rules", "DeucesWild", "False");
    resumed.store.Set("Players", "AI1", "1");
    resumed.store.Set("Players", "AI3", "2");
    resumed.game.StartUp();
    EXPECT_TRUE(resumed.WaitsForHuman());
    EXPECT_EQ(resumed.state().scores, before.scores);
    EXPECT_EQ(resumedJournal.discards, 0);
}

// Only a new game throws the kept game away (its deal under way counted as the human's last
// place); the demo keeps nothing of its own and leaves the kept game as it was.
TEST(Resume, ANewGameDiscardsTheKeptGameAndTheDemoKeepsNothing) {
    MemoryJournal journal;
    TableGame game(&journal, 8);
    game.game.StartUp();
    EXPECT_EQ(journal.discards, 1);  // the start's new game
    MakePlainMove(game.game);
    const std::uint64_t firstGame = journal.Last().gameId;

    game.game.NewGame();
    EXPECT_EQ(journal.discards, 2);
    EXPECT_NE(journal.Last().gameId, firstGame);
    EXPECT_EQ(journal.Last().dealsEnded, 0);
    ASSERT_EQ(journal.deals.size(), 1u) << "the deal left was not counted";
    EXPECT_EQ(journal.deals[0].gameId, firstGame);
    EXPECT_EQ(journal.deals[0].places[0], 4);
    const SavedGame kept = journal.Last();

    int demoDeals = 0;
    const std::size_t saves = journal.saves.size();
    struct Ends : GameObserver {
        int* count;
        void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
                   const std::array<int, 4>&) override {
            ++*count;
        }
    } ends;
    ends.count = &demoDeals;
    game.game.SetObserver(&ends);
    game.table.onPump = [&] {
        if (demoDeals >= 2 && game.state().demoMode) game.game.ToggleDemo();
    };
    game.game.ToggleDemo();
    EXPECT_EQ(journal.discards, 2) << "the demo threw the kept game away";
    EXPECT_GE(demoDeals, 2);
    EXPECT_EQ(journal.deals.size(), 1u) << "a demo deal was counted";
    // Nothing was kept while the demo ran, and the kept game is back as it was.
    EXPECT_EQ(journal.saves.size(), saves);
    EXPECT_EQ(saved::EncodeSavedGame(journal.Last()), saved::EncodeSavedGame(kept));
    EXPECT_TRUE(SamePosition(game.state(), kept.position));
    EXPECT_TRUE(game.WaitsForHuman());
}

}  // namespace
}  // namespace kurpalotti::saved_test
