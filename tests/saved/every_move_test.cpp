// A move once made stays made: the game is kept after every move, the human's and the computer
// seats', so an end of the program at any moment resumes at the position after the last move
// made. Undo goes back to the human's earlier decisions and leaves the deal out of the
// statistics; the demo puts the game aside; New Game asks first, and a deal left counts as the
// human's last place.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

#include "game/deal_log.h"
#include "game/headless.h"
#include "saved/json_fields.h"
#include "saved_rig.h"
#include "support/scripted_moves.h"

namespace kurpalotti::saved_test {
namespace {

using kurpalotti::testing::ScriptedMoves;

// An end of the program in the middle of anything: thrown from the table's event pump.
struct Killed {};

// A position the game reached at a decision, and how many pumps of the table came before it.
struct Decision {
    int pumpsBefore = 0;
    DealPosition position;
};

// The choices of both sides follow from the position alone, so that a resumed game chooses as
// the game that never stopped. Between them they make every kind of move: plays, tries of the
// Deck by the human and by computer seats, pick-ups.
std::optional<Move> ComputerChoice(const DealPosition& deal) {
    const int deck = CountCards(deal.piles[kDeck]);
    if (deck > 0 && (deck + deal.currentSeat) % 4 == 0) return Move{MoveKind::TryFromDeck, 0};
    return std::nullopt;  // the classic strategy
}

void HumanMoves(Game& game) {
    const GameState& state = game.state();
    const int deck = CountCards(state.piles[kDeck]);
    const int trick = CountCards(state.piles[kTablePile]);
    if (!state.openingPhase && deck > 0 && deck % 3 == 0) {
        game.OnPileClicked(kDeck, 0);
    } else if (!state.openingPhase && trick > 0 && (deck + trick) % 7 == 0) {
        game.OnPileClicked(kTablePile, 0);
    } else {
        return kurpalotti::testing::MakePlainMove(game);
    }
    game.OnAction();
}

// A game whose computer seats 1..3 are played by a scripted player (as the strong player would
// be) and whose table can be made to end the program at its n-th pump.
struct StoppableGame {
    std::vector<std::string> calls;
    ScriptedMoves moves{calls};
    TableGame game;
    int pumps = 0;
    int stopAt = 0;  // 0: never
    std::vector<Decision>* decisions = nullptr;

    StoppableGame(GameJournal* journal, std::uint32_t seed) : game(journal, seed) {
        for (const char* key : {"AI1", "AI2", "AI3"})
            game.store.Set("Players", key, "1");
        game.game.SetComputerMoves(&moves);
        moves.move = [this](const DealPosition& deal) {
            if (decisions) decisions->push_back({pumps, deal});
            return ComputerChoice(deal);
        };
        game.table.onPump = [this] {
            if (++pumps == stopAt) throw Killed{};
        };
    }

    // Starts (or resumes) and plays until `deals` deals have ended or the table stops it.
    void Play(int deals) {
        game.game.StartUp();
        while (game.game.state().scores[0] + game.game.state().scores[1] +
                   game.game.state().scores[2] + game.game.state().scores[3] <
               6 * deals) {
            ASSERT_TRUE(game.WaitsForHuman());
            if (decisions) decisions->push_back({pumps, game.game.state()});
            HumanMoves(game.game);
        }
    }
};

constexpr std::uint32_t kSeed = 20261216;
constexpr int kDeals = 2;

TEST(EveryMove, AnEndAtAnyMomentResumesAfterTheLastMoveMade) {
    MemoryJournal reference;
    std::vector<Decision> decisions;
    StoppableGame whole(&reference, kSeed);
    whole.decisions = &decisions;
    whole.Play(kDeals);
    const std::array<std::int32_t, 4> finalScores = whole.game.game.state().scores;
    ASSERT_GT(decisions.size(), 40u);
    const int firstDecision = decisions.front().pumpsBefore;

    // Ends spread over both deals: during the computer seats' turns and pauses, tried cards,
    // pick-ups, burns, refills, deals and deals' ends.
    int checked = 0, atComputer = 0, atHuman = 0, atDealEnd = 0;
    for (int stop = firstDecision + 1; stop < whole.pumps; stop += 37) {
        SCOPED_TRACE("ended at pump " + std::to_string(stop));
        MemoryJournal journal;
        {
            StoppableGame stopped(&journal, kSeed);
            stopped.stopAt = stop;
            EXPECT_THROW(stopped.Play(kDeals), Killed);
        }
        ASSERT_FALSE(journal.saves.empty());
        const SavedGame saved = journal.Last();

        // The next decision the game that never stopped came to after this moment: the move in
        // flight was made, and is where the save resumes.
        const Decision* next = nullptr;
        for (const Decision& decision : decisions)
            if (decision.pumpsBefore >= stop) {
                next = &decision;
                break;
            }
        ASSERT_NE(next, nullptr);

        MemoryJournal resumedJournal;
        resumedJournal.toResume = saved;
        std::vector<Decision> after;
        StoppableGame resumed(&resumedJournal, kSeed + 1);  // a seed that would deal otherwise
        resumed.decisions = &after;
        resumed.Play(kDeals);
        ASSERT_FALSE(after.empty());
        EXPECT_TRUE(SamePosition(after.front().position, next->position))
            << "resumed at\n"
            << DescribeTable(after.front().position) << "instead of\n"
            << DescribeTable(next->position);
        // A move that ended the deal is kept at the deal's end, which the resumed game scores
        // before it deals the next deal (the decision compared above).
        if (!saved.newDealPending && !saved.position.dealOver) {
            // A human without a move (no card that may follow, the Deck empty) is moved for by
            // the classic strategy: no decision of the player's, so the test looks past it.
            DealPosition at = saved.position;
            while (at.currentSeat == 0 && NextAt(at, saved.rules) == TurnEnd::Moved) {
                MakeMove(at, saved.rules, ClassicMoveFor(at, saved.rules));
                NoTable table;
                DealEngine<NoTable>(at, saved.rules, table).StartTurn(true);
            }
            EXPECT_TRUE(SamePosition(at, next->position))
                << DescribeTable(at) << "instead of\n" << DescribeTable(next->position);
            (next->position.currentSeat == 0 ? atHuman : atComputer)++;
        } else {
            ++atDealEnd;
        }
        // And it goes on exactly as the game that never stopped.
        EXPECT_EQ(resumed.game.game.state().scores, finalScores);
        ++checked;
    }
    EXPECT_GT(checked, 30);
    EXPECT_GT(atComputer, 5);
    EXPECT_GT(atHuman, 5);
    EXPECT_GT(atDealEnd, 0);
}

// A card tried from the Deck is seen the moment it turns: ended in the pause that shows it, the
// game resumes with the card where it went, never back on the Deck.
TEST(EveryMove, ATriedCardStaysTriedWhenTheProgramEndsDuringItsPause) {
    MemoryJournal journal;
    StoppableGame game(&journal, kSeed);
    game.game.game.StartUp();
    int tries = 0;
    for (int move = 0; move < 200 && tries < 5; ++move) {
        ASSERT_TRUE(game.game.WaitsForHuman());
        const GameState& state = game.game.game.state();
        if (state.openingPhase || CountCards(state.piles[kDeck]) == 0) {
            HumanMoves(game.game.game);
            continue;
        }
        const Card top = TopCard(state.piles[kDeck]);
        const int deckBefore = CountCards(state.piles[kDeck]);
        // End the program at the second pump of the try: the card has left the Deck.
        game.stopAt = game.pumps + 2;
        game.game.game.OnPileClicked(kDeck, 0);
        EXPECT_THROW(game.game.game.OnAction(), Killed);
        const SavedGame saved = journal.Last();
        EXPECT_EQ(CountCards(saved.position.piles[kDeck]), deckBefore - 1);
        EXPECT_NE(TopCard(saved.position.piles[kDeck]), top);
        EXPECT_EQ(saved.log.moves.back(), (Move{MoveKind::TryFromDeck, 0}));
        ++tries;
        break;
    }
    EXPECT_EQ(tries, 1);
}

// The human's moves of the deal so far, as the log keeps them.
int HumanMovesIn(const SavedGame& saved) {
    const auto replayed = Replay(saved.log, saved.rules);
    return replayed ? static_cast<int>(replayed->humanMoves.size()) : -1;
}

// A game started and kept in `journal`, waiting for the human's first move.
class Undo : public ::testing::Test {
protected:
    void SetUp() override { g.StartUp(); }

    MemoryJournal journal;
    StoppableGame game{&journal, kSeed};
    Game& g = game.game.game;
};

TEST_F(Undo, GoesBackOneDecisionOfTheHumanAtATimeToTheDealsStart) {
    EXPECT_FALSE(g.CanUndo()) << "nothing to take back at the deal's start";
    const DealPosition start = g.state();

    std::vector<DealPosition> seen{start};
    for (int i = 0; i < 6 && g.state().dealOver == false; ++i) {
        ASSERT_TRUE(game.game.WaitsForHuman());
        HumanMoves(g);
        if (journal.Last().newDealPending) break;
        seen.push_back(g.state());
        EXPECT_TRUE(g.CanUndo());
    }
    ASSERT_GE(seen.size(), 4u) << "the deal ended too soon for this test";
    EXPECT_FALSE(journal.Last().undone);

    // Each Undo brings back the decision before, as a value, and keeps it.
    for (std::size_t back = seen.size() - 1; back-- > 0;) {
        g.Undo();
        EXPECT_TRUE(SamePosition(g.state(), seen[back])) << "step back to decision " << back;
        EXPECT_TRUE(game.game.WaitsForHuman());
        const SavedGame kept = journal.Last();
        EXPECT_TRUE(kept.undone);
        EXPECT_TRUE(SamePosition(kept.position, seen[back]));
        EXPECT_EQ(HumanMovesIn(kept), static_cast<int>(back));
    }
    EXPECT_FALSE(g.CanUndo());
    const std::size_t saves = journal.saves.size();
    g.Undo();  // nothing left to take back: nothing happens
    EXPECT_EQ(journal.saves.size(), saves);
    EXPECT_TRUE(SamePosition(g.state(), start));
}

TEST_F(Undo, ADealWithUndoIsToldButNotCountedAndStaysSoAcrossAnExit) {
    HumanMoves(g);
    HumanMoves(g);
    g.Undo();
    EXPECT_TRUE(journal.Last().undone);

    // Resumed: the deal still knows Undo was used in it.
    MemoryJournal after;
    after.toResume = journal.Last();
    StoppableGame resumed(&after, kSeed);
    resumed.Play(2);
    ASSERT_EQ(after.deals.size(), 2u);
    EXPECT_TRUE(after.deals[0].undone);
    EXPECT_FALSE(after.deals[1].undone) << "the next deal counts again";

    saved::Statistics statistics;
    for (const DealResult& deal : after.deals)
        EXPECT_TRUE(statistics.Count(deal));
    EXPECT_EQ(statistics.dealsUndone, 1);
    ASSERT_EQ(statistics.records.size(), 1u);
    EXPECT_EQ(statistics.records[0].seats[0].deals, 1);
}

TEST_F(Undo, IsClosedWhileTheComputerPlays) {
    HumanMoves(g);
    bool triedDuringComputerTurn = false;
    game.game.table.onPump = [&] {
        if (g.Idle()) return;
        triedDuringComputerTurn = true;
        EXPECT_FALSE(g.CanUndo());
        const std::size_t saves = journal.saves.size();
        g.Undo();
        EXPECT_EQ(journal.saves.size(), saves);
    };
    HumanMoves(g);
    EXPECT_TRUE(triedDuringComputerTurn);
    game.game.table.onPump = nullptr;
    EXPECT_TRUE(g.CanUndo());
}

// New Game and the settings' new game type ask first while something would be lost; the answer
// No keeps the game as it is, Yes leaves the deal, which counts as the human's last place.
TEST(Questions, NewGameAsksAndNoKeepsTheGame) {
    MemoryJournal journal;
    StoppableGame game(&journal, kSeed);
    Game& g = game.game.game;
    g.StartUp();
    HumanMoves(g);
    const DealPosition before = g.state();
    const std::size_t saves = journal.saves.size();

    const int asked = game.game.table.messages;
    EXPECT_TRUE(g.GameAtStake());
    // No: nothing changes, nothing is counted or saved.
    game.game.table.answer = false;
    g.NewGame();
    EXPECT_EQ(game.game.table.messages, asked + 1);
    EXPECT_EQ(game.game.table.lastButtons, MessageButtons::YesNo);
    EXPECT_TRUE(SamePosition(g.state(), before));
    EXPECT_TRUE(journal.deals.empty());
    EXPECT_EQ(journal.saves.size(), saves);
    EXPECT_TRUE(game.game.WaitsForHuman());

    // Yes: a new game, the deal left counted as the human's last place.
    game.game.table.answer = true;
    g.NewGame();
    EXPECT_EQ(game.game.table.messages, asked + 2) << "New Game asked nothing";
    EXPECT_FALSE(SamePosition(g.state(), before));
    ASSERT_EQ(journal.deals.size(), 1u) << "the deal left was not counted";
    EXPECT_EQ(journal.deals[0].places[0], 4);
    int places = 0;
    for (int place : journal.deals[0].places)
        places |= 1 << place;
    EXPECT_EQ(places, 0b11110) << "every place once";
    EXPECT_GT(journal.saves.size(), saves);
    EXPECT_EQ(journal.discards, 2) << "the start's new game and this one";
    EXPECT_EQ(g.state().scores, (std::array<std::int32_t, 4>{}));
}

// The demo plays every seat while the human's game waits; when it ends the game is back exactly
// as it was, its scores and its deal, and nothing of the demo was kept or counted.
TEST(Questions, TheDemoPutsTheGameAsideAndBringsItBack) {
    MemoryJournal journal;
    StoppableGame game(&journal, kSeed);
    Game& g = game.game.game;
    game.Play(1);
    HumanMoves(g);
    const SavedGame before = journal.Last();
    const std::size_t saves = journal.saves.size(), deals = journal.deals.size();
    int demoDeals = 0;
    std::array<std::int32_t, 4> demoScores{};
    game.game.table.onPump = [&] {
        const GameState& state = g.state();
        if (!state.demoMode) return;
        EXPECT_FALSE(g.CanUndo()) << "Undo open in the demo";
        const int total = state.scores[0] + state.scores[1] + state.scores[2] + state.scores[3];
        demoDeals = total / 6;
        if (demoDeals >= 2) {
            demoScores = state.scores;
            g.ToggleDemo();  // the demo ends in the middle of its third deal
        }
    };
    const int asked = game.game.table.messages;
    g.ToggleDemo();
    game.game.table.onPump = nullptr;
    EXPECT_GE(demoDeals, 2);
    EXPECT_FALSE(g.state().demoMode);
    EXPECT_TRUE(game.game.WaitsForHuman());
    EXPECT_TRUE(SamePosition(g.state(), before.position));
    EXPECT_EQ(g.state().scores, before.scores);
    EXPECT_NE(demoScores, before.scores);
    EXPECT_EQ(journal.discards, 1) << "the demo threw the kept game away";
    EXPECT_EQ(journal.deals.size(), deals) << "the demo's deals were counted";
    EXPECT_EQ(journal.saves.size(), saves) << "the demo saved over the kept game";
    // Only the score boxes of the demo's deals: no question.
    EXPECT_EQ(game.game.table.messages - asked, demoDeals);
    // The game goes on from there, undo and all.
    EXPECT_TRUE(g.CanUndo());
}

}  // namespace
}  // namespace kurpalotti::saved_test

namespace kurpalotti::saved_test {
namespace {

// Counts at the top of what the files hold: one more deal, and what the game writes its own
// reader still takes.
TEST(CountsAtTheTop, StatisticsStopCountingWhereTheFileStopsReading) {
    constexpr std::int64_t kTop = std::int64_t{1} << 40;
    saved::Statistics statistics;
    saved::LevelRecord record{{0, 0, 0}, kTop, 7, {}};
    for (saved::SeatRecord& seat : record.seats)
        seat = {kTop, {kTop, 0, 0, 0}};
    statistics.records.push_back(record);
    statistics.dealsUndone = kTop;
    for (bool undone : {false, true}) {
        EXPECT_TRUE(statistics.Count({{1, 2, 3, 4}, {0, 0, 0}, 9, undone ? 2 : 1, undone}));
        const saved::DecodedStatistics back =
            saved::DecodeStatistics(saved::EncodeStatistics(statistics));
        ASSERT_TRUE(back.statistics) << back.problem;
        EXPECT_EQ(*back.statistics, statistics);
    }
    EXPECT_EQ(statistics.records[0].seats[0].deals, kTop);
    EXPECT_EQ(statistics.dealsUndone, kTop);
}

TEST(CountsAtTheTop, AGameAtTheTopOfItsCountsPlaysOnAndReadsBack) {
    MemoryJournal journal;
    {
        StoppableGame game(&journal, kSeed);
        game.game.game.StartUp();
        HumanMoves(game.game.game);
    }
    SavedGame top = journal.Last();
    top.dealsEnded = kMostCount;
    top.scores = {kMostCount - 1, kMostCount, 5, 0};
    ASSERT_FALSE(FindImpossibleSave(top));
    MemoryJournal after;
    after.toResume = top;
    StoppableGame game(&after, kSeed);
    game.game.game.StartUp();
    ASSERT_TRUE(game.game.WaitsForHuman());
    // To the deal's end and into the next deal.
    for (int move = 0; move < 300 && after.deals.empty(); ++move)
        HumanMoves(game.game.game);
    ASSERT_EQ(after.deals.size(), 1u);
    EXPECT_EQ(after.deals[0].dealNumber, kMostCount);
    for (const QByteArray& save : after.saves) {
        const saved::DecodedGame read = saved::DecodeSavedGame(save);
        ASSERT_TRUE(read.game) << read.problem;
    }
    const SavedGame last = *saved::DecodeSavedGame(after.saves.back()).game;
    EXPECT_EQ(last.dealsEnded, kMostCount);
    EXPECT_EQ(last.scores[1], kMostCount);
    EXPECT_LE(last.scores[0], kMostCount);
}

// A game kept by the earlier version, with the human's selection marked in it, is read: the marks
// are dropped, so no selection the rules refuse can be laid from them.
TEST(EarlierVersion, AGameKeptAtTheHumansMoveIsReadWithoutItsMarks) {
    MemoryJournal journal;
    StoppableGame game(&journal, kSeed);
    game.game.game.StartUp();
    HumanMoves(game.game.game);
    ASSERT_TRUE(game.game.WaitsForHuman());
    const SavedGame now = journal.Last();
    // The same position as the earlier version wrote it: the position at the human's move, every
    // card of the hand marked as selected.
    QJsonObject top = QJsonDocument::fromJson(saved::EncodeSavedGame(now)).object();
    QJsonObject deal = top["deal"].toObject();
    QJsonArray piles;
    for (int p = 0; p < kPileCount; ++p) {
        QJsonArray cards, marks;
        for (int i = 0; i < CountCards(now.position.piles[p]); ++i) {
            cards.append(now.position.piles[p].cards[i]);
            marks.append(p == 0 ? kSelected : kUnmarked);
        }
        piles.append(QJsonObject{{"cards", cards}, {"marks", marks}});
    }
    deal["piles"] = piles;
    deal["currentSeat"] = now.position.currentSeat;
    deal["openingPhase"] = now.position.openingPhase;
    deal["openingRank"] = now.position.openingRank;
    deal["nextPlace"] = now.position.nextPlace;
    deal["stallCount"] = now.position.stallCount;
    deal["places"] = QJsonArray{now.position.places[0], now.position.places[1],
                                now.position.places[2], now.position.places[3]};
    QJsonArray loop;
    for (std::uint64_t digest : now.position.loopRecord.Entries())
        loop.append(saved::IdentityText(digest));
    deal["loopRecord"] = loop;
    top["deal"] = deal;
    top["version"] = 1;
    top.remove("moves");
    top.remove("startsAtDeal");
    top.remove("undone");
    const saved::DecodedGame read = saved::DecodeSavedGame(QJsonDocument(top).toJson());
    ASSERT_TRUE(read.game) << read.problem;
    EXPECT_TRUE(SamePosition(read.game->position, now.position));
    for (const Pile& pile : read.game->position.piles)
        for (CardMark mark : pile.marks)
            EXPECT_EQ(mark, kUnmarked);
    EXPECT_TRUE(read.game->log.moves.empty());

    MemoryJournal resumedJournal;
    resumedJournal.toResume = read.game;
    StoppableGame resumed(&resumedJournal, kSeed);
    resumed.game.game.StartUp();
    ASSERT_TRUE(resumed.game.WaitsForHuman());
    EXPECT_TRUE(SamePosition(resumed.game.game.state(), now.position));
    EXPECT_EQ(resumed.game.table.statusLine, "Valitse pelattavat kortit.");
    EXPECT_EQ(resumed.game.game.PendingAction(), HumanAction::None) << "a selection came back";
}

}  // namespace
}  // namespace kurpalotti::saved_test
