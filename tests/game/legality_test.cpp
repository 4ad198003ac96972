#include "game/legality.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "support/recording_table.h"
#include "support/reference_rules.h"
#include "support/rules.h"

namespace kurpalotti {
namespace {

using kurpalotti::testing::RecordingTable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The refusals word for word, as the player reads them on the status line. They are written
// out here rather than taken from the text catalogue, so that a changed word is caught too.
const std::string kCannotOpenWithFaceCards =
    "Et voi aloittaa tikkiä kuvakorteilla. Valitse ysi tai pienempi kortti.";
const std::string kOnlyOneBurnCard = "Et voi pelata kuin yhden kaatokortin kerrallaan.";
const std::string kCannotBurnLowCardsWithAce =
    "Et voi kaataa ässällä kuvakortteja pienempiä kortteja. Valitse kymppi.";
const std::string kNoFaceCardsBelowSeven =
    "Et voi pelata kuvakortteja seiskaa pienempien korttien päälle. Valitse ysi tai pienempi "
    "kortti.";
const std::string kCannotBurnFaceCardsWithTen =
    "Et voi kaataa kympillä kuvakortteja. Valitse ässä.";

using kurpalotti::testing::Rules;

std::string Describe(const RuleSettings& r, Rank top, Rank played) {
    std::ostringstream out;
    out << "top " << top << ", played " << played << " (GameType " << r.GameType << ", DeucesWild "
        << r.DeucesWild << ", Only10s " << r.Only10s << ", RoyalsAfter " << r.RoyalsAfter
        << ", RoyalsCanOpen " << r.RoyalsCanOpen << ")";
    return out.str();
}

// The rules table as the tests read it, cell by cell: nothing when `played` may go on `top`,
// otherwise the refusal the player is shown.
std::optional<std::string> Expected(const RuleSettings& r, Rank top, Rank played) {
    return kurpalotti::testing::RefusalOf(r, top, played);
}

// Every combination of rule values that can change an answer, and the game types, which
// must not.
std::vector<RuleSettings> AllRuleSets() {
    std::vector<RuleSettings> sets;
    for (int gameType : {0, 1, 2})
        for (bool deucesWild : {false, true})
            for (bool only10s : {false, true})
                for (bool royalsCanOpen : {false, true})
                    for (int royalsAfter : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13})
                        sets.push_back(
                            Rules(deucesWild, only10s, royalsAfter, royalsCanOpen, gameType));
    return sets;
}

// Every cell of the table under every rule combination: RefusalFor gives the refusal, CheckPlay
// the same answer, and only a refusal asked about with showReason reaches the status line,
// once, unforced.
TEST(PlayLegality, EveryCellUnderEveryRuleCombination) {
    std::vector<std::string> wrong;
    for (const RuleSettings& rules : AllRuleSets()) {
        for (Rank top = 0; top <= 13; ++top) {
            for (Rank played = 1; played <= 13; ++played) {
                const std::optional<std::string> expected = Expected(rules, top, played);
                const std::string cell = Describe(rules, top, played);
                const std::string want = expected ? "refused: " + *expected : "allowed";

                const std::optional<std::string> refusal = RefusalFor(rules, top, played);
                if (refusal != expected)
                    wrong.push_back(cell + ": RefusalFor gave " +
                                    (refusal ? "refused: " + *refusal : "allowed") + ", expected " +
                                    want);

                GameState game;
                RecordingTable quiet(game);
                if (CheckPlay(rules, quiet, top, played, false) != !expected)
                    wrong.push_back(cell + ": quiet CheckPlay answered wrongly, expected " + want);
                if (!quiet.log.empty())
                    wrong.push_back(cell +
                                    ": quiet CheckPlay touched the table: " + quiet.log.front());

                RecordingTable shown(game);
                if (CheckPlay(rules, shown, top, played, true) != !expected)
                    wrong.push_back(cell + ": CheckPlay with reason answered wrongly, expected " +
                                    want);
                const std::vector<std::string> wantLog =
                    expected ? std::vector<std::string>{"ShowStatus " + *expected}
                             : std::vector<std::string>{};
                if (shown.log != wantLog)
                    wrong.push_back(cell + ": CheckPlay with reason wrote " +
                                    std::to_string(shown.log.size()) + " calls" +
                                    (shown.log.empty() ? "" : ", first: " + shown.log.front()) +
                                    "; expected " + want);
            }
        }
    }
    std::string report;
    for (std::size_t i = 0; i < std::min<std::size_t>(wrong.size(), 40); ++i)
        report += wrong[i] + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong answers, the first of them:\n" << report;
}

// Cases written out in full, so that a slip in the table reading above cannot hide a fault.
TEST(PlayLegality, NamedCases) {
    const RuleSettings standard = Rules(true, false, 7, true);
    struct Case {
        RuleSettings rules;
        Rank top;
        Rank played;
        std::optional<std::string> refusal;  // nothing: allowed
    };
    const std::optional<std::string> allowed;
    const Case cases[] = {
        {standard, 7, 7, allowed},
        {standard, 7, 6, "Valitse seiska tai isompi kortti."},
        {standard, 3, 9, allowed},
        {standard, 9, 3, "Valitse ysi tai isompi kortti."},
        // face cards on low cards only from RoyalsAfter up; the text names seven regardless
        {Rules(true, false, 7, true), 6, 11, kNoFaceCardsBelowSeven},
        {Rules(true, false, 7, true), 7, 11, allowed},
        {Rules(true, false, 7, true), 8, 11, allowed},
        {Rules(true, false, 7, true), 9, 11, allowed},
        {Rules(true, false, 5, true), 5, 12, allowed},
        {Rules(true, false, 5, true), 4, 12, kNoFaceCardsBelowSeven},
        {Rules(true, false, 3, true), 3, 13, allowed},
        {Rules(true, false, 9, true), 8, 13, kNoFaceCardsBelowSeven},
        // opening an empty table
        {Rules(true, false, 7, false), 0, 13, kCannotOpenWithFaceCards},
        {Rules(true, false, 7, true), 0, 13, allowed},
        {Rules(true, false, 7, false), 0, 1, allowed},
        {Rules(true, false, 7, true), 0, 1, allowed},
        {Rules(true, true, 7, false), 0, 1, kCannotOpenWithFaceCards},
        {Rules(true, true, 7, true), 0, 1, allowed},
        {Rules(false, true, 7, false), 0, 2, allowed},
        {Rules(false, true, 7, false), 0, 10, allowed},
        // on a face card
        {Rules(true, false, 7, true), 12, 10, kCannotBurnFaceCardsWithTen},
        {Rules(true, true, 7, true), 12, 10, allowed},
        {Rules(false, false, 7, false), 12, 1, allowed},
        {Rules(false, true, 7, false), 12, 1, allowed},
        {Rules(false, false, 7, false), 12, 2, allowed},
        {Rules(false, true, 7, false), 12, 2, allowed},
        {standard, 12, 11, "Valitse rouva tai isompi kortti."},
        {standard, 11, 13, allowed},
        {standard, 13, 9, "Valitse kuningas tai isompi kortti."},
        {standard, 11, 3, "Valitse jätkä tai isompi kortti."},
        // the ace on low cards
        {Rules(true, false, 7, true), 5, 1, kCannotBurnLowCardsWithAce},
        {Rules(true, false, 3, true), 9, 1, kCannotBurnLowCardsWithAce},
        {Rules(true, true, 7, true), 5, 1, kNoFaceCardsBelowSeven},
        {Rules(true, true, 7, true), 8, 1, allowed},
        {Rules(true, true, 7, true), 7, 1, allowed},
        // on a ten nothing, on an ace only while the ace is an ordinary card
        {standard, 10, 10, kOnlyOneBurnCard},
        {standard, 10, 2, kOnlyOneBurnCard},
        {Rules(true, true, 7, true), 10, 13, kOnlyOneBurnCard},
        {Rules(true, false, 7, true), 1, 1, kOnlyOneBurnCard},
        {Rules(true, false, 7, true), 1, 2, kOnlyOneBurnCard},
        {Rules(true, false, 7, true), 1, 13, kOnlyOneBurnCard},
        {Rules(true, true, 7, true), 1, 1, allowed},
        {Rules(true, true, 7, true), 1, 10, allowed},
        {Rules(true, true, 7, true), 1, 2, allowed},
        {Rules(true, true, 7, true), 1, 5, "Valitse ässä tai isompi kortti."},
        {Rules(true, true, 7, true), 1, 12, "Valitse ässä tai isompi kortti."},
        // on a two
        {Rules(false, false, 7, true), 2, 9, "Valitse kakkonen."},
        {Rules(false, true, 7, true), 2, 1, "Valitse kakkonen."},
        {Rules(true, false, 7, true), 2, 9, allowed},
        {Rules(true, false, 7, false), 2, 13, allowed},
        {Rules(false, false, 7, true), 2, 2, allowed},
        {Rules(true, false, 7, true), 2, 2, allowed},
    };
    for (const Case& c : cases) {
        const std::string cell = Describe(c.rules, c.top, c.played);
        EXPECT_EQ(Expected(c.rules, c.top, c.played), c.refusal) << "table reading, " << cell;
        EXPECT_EQ(RefusalFor(c.rules, c.top, c.played), c.refusal) << cell;
        GameState game;
        RecordingTable table(game);
        EXPECT_EQ(CheckPlay(c.rules, table, c.top, c.played, true), !c.refusal) << cell;
        if (c.refusal)
            EXPECT_THAT(table.statuses, ElementsAre(*c.refusal)) << cell;
        else
            EXPECT_THAT(table.statuses, IsEmpty()) << cell;
    }
}

// One more card of the rank already selected: allowed for every rank but the burn cards, which
// go down one at a time.
TEST(PlayLegality, SameRankAgainRefusesOnlyBurnCards) {
    for (bool only10s : {false, true}) {
        const RuleSettings rules = Rules(true, only10s, 7, true);
        for (Rank rank = 1; rank <= 13; ++rank) {
            const bool burnCard = kurpalotti::testing::IsBurnRank(rules, rank);
            GameState game;
            RecordingTable table(game);
            EXPECT_EQ(CheckPlay(rules, table, rank, rank, true), !burnCard)
                << "rank " << rank << ", Only10s " << only10s;
            if (burnCard)
                EXPECT_THAT(table.statuses, ElementsAre(kOnlyOneBurnCard)) << "rank " << rank;
            else
                EXPECT_THAT(table.statuses, IsEmpty()) << "rank " << rank;
        }
    }
}

// The status line hears of a refusal only when the caller asks for the reason, exactly once,
// and never of an allowed card; the text is not forced, so a demo keeps its own line.
TEST(PlayLegality, StatusLineWrittenOnlyForARefusalAskedAbout) {
    const RuleSettings rules = Rules(true, false, 7, true);
    GameState game;
    {
        RecordingTable table(game);
        EXPECT_FALSE(CheckPlay(rules, table, 7, 6, true));
        EXPECT_THAT(table.log, ElementsAre("ShowStatus Valitse seiska tai isompi kortti."));
        EXPECT_EQ(table.statusLine, "Valitse seiska tai isompi kortti.");
    }
    {
        RecordingTable table(game);
        EXPECT_FALSE(CheckPlay(rules, table, 7, 6, false));
        EXPECT_FALSE(CheckPlay(rules, table, 10, 10, false));
        EXPECT_FALSE(CheckPlay(rules, table, 6, 11, false));
        EXPECT_THAT(table.log, IsEmpty());
    }
    {
        RecordingTable table(game);
        EXPECT_TRUE(CheckPlay(rules, table, 7, 7, true));
        EXPECT_TRUE(CheckPlay(rules, table, 0, 13, true));
        EXPECT_TRUE(CheckPlay(rules, table, 2, 9, true));
        EXPECT_THAT(table.log, IsEmpty());
    }
    {
        // A quiet question after a shown refusal leaves the line as it was.
        RecordingTable table(game);
        EXPECT_FALSE(CheckPlay(rules, table, 12, 10, true));
        EXPECT_FALSE(CheckPlay(rules, table, 5, 1, false));
        EXPECT_TRUE(CheckPlay(rules, table, 5, 10, true));
        EXPECT_THAT(table.statuses, ElementsAre(kCannotBurnFaceCardsWithTen));
        EXPECT_EQ(table.statusLine, kCannotBurnFaceCardsWithTen);
    }
    {
        GameState demo;
        demo.demoMode = true;
        RecordingTable table(demo);
        EXPECT_FALSE(CheckPlay(rules, table, 10, 3, true));
        EXPECT_THAT(table.log, ElementsAre("ShowStatus " + kOnlyOneBurnCard));
        EXPECT_THAT(table.statuses, IsEmpty());
    }
}

// A pile holding one card of each given rank, cards of a rank told apart by suit, with marks.
Pile PileOf(std::initializer_list<Rank> ranks, std::initializer_list<CardMark> marks) {
    Pile pile;
    int used[14] = {};
    int slot = 0;
    for (Rank r : ranks)
        pile.cards[slot++] = static_cast<Card>((r - 1) * 4 + used[r]++);
    std::copy(marks.begin(), marks.end(), pile.marks.begin());
    return pile;
}

TEST(MarkedRank, SelectionCombinations) {
    struct Case {
        const char* what;
        bool deucesWild;
        Pile pile;
        bool wildBefore;
        Rank rank;
        bool wildAfter;
    };
    const Case cases[] = {
        {"nothing selected", true, PileOf({8, 2, 5}, {0, 0, 0}), false, 0, false},
        {"nothing selected, flag already set", true, PileOf({8, 2, 5}, {0, 0, 0}), true, 0, true},
        {"refused marks are no selection", true, PileOf({8, 2, 5}, {2, 2, 2}), false, 0, false},
        {"empty hand", true, PileOf({}, {}), false, 0, false},
        {"only twos, wild", true, PileOf({2, 9, 2}, {1, 0, 1}), false, 0, true},
        {"two twos and an eight, wild", true, PileOf({2, 2, 8}, {1, 1, 1}), false, 8, true},
        {"an eight before the twos, wild", true, PileOf({8, 2, 2}, {1, 1, 1}), false, 8, true},
        {"a refused eight beside a wild two", true, PileOf({8, 2}, {2, 1}), false, 0, true},
        {"twos then an eight, not wild", false, PileOf({2, 2, 8}, {1, 1, 1}), false, 8, false},
        {"an eight then twos, not wild", false, PileOf({8, 2, 2}, {1, 1, 1}), false, 2, false},
        {"only twos, not wild", false, PileOf({2, 5, 2}, {1, 0, 1}), false, 2, false},
        {"not wild never clears the flag", false, PileOf({2, 2, 8}, {1, 1, 1}), true, 8, true},
        {"a later slot replaces an earlier one", true, PileOf({5, 9}, {1, 1}), false, 9, false},
        {"a later slot replaces an earlier one", true, PileOf({9, 5}, {1, 1}), false, 5, false},
        {"several of one rank", true, PileOf({13, 4, 13}, {1, 0, 1}), false, 13, false},
    };
    for (const Case& c : cases) {
        RuleSettings rules = Rules(c.deucesWild, false, 7, true);
        bool wildTwo = c.wildBefore;
        const Pile before = c.pile;
        EXPECT_EQ(MarkedRank(rules, c.pile, wildTwo), c.rank) << c.what;
        EXPECT_EQ(wildTwo, c.wildAfter) << c.what;
        EXPECT_EQ(c.pile, before) << c.what;
    }
}

// Slots past the last card may keep marks from cards that have left the pile; they are no
// selection.
TEST(MarkedRank, LooksOnlyAtTheCardsOfThePile) {
    const RuleSettings rules = Rules(true, false, 7, true);
    Pile pile = PileOf({8, 2}, {1, 0});
    pile.marks[2] = 1;
    pile.marks[3] = 1;
    pile.marks[52] = 1;
    bool wildTwo = false;
    EXPECT_EQ(MarkedRank(rules, pile, wildTwo), 8);
    EXPECT_FALSE(wildTwo);

    Pile twos = PileOf({2}, {1});
    twos.marks[1] = 1;
    wildTwo = false;
    EXPECT_EQ(MarkedRank(rules, twos, wildTwo), 0);
    EXPECT_TRUE(wildTwo);
}

}  // namespace
}  // namespace kurpalotti
