#include "game/legality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_rules.h"
#include "support/rules.h"

namespace kurpalotti {
namespace {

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

// The refusal of `played` on `top` as the player reads it, in Finnish; nothing when allowed.
std::optional<std::string> Refused(const RuleSettings& r, Rank top, Rank played) {
    const Refusal refusal = RefusalOf(r, top, played);
    if (!refusal) return std::nullopt;
    return RefusalWords(refusal, kLanguageFinnish);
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

// Every cell of the table under every rule combination: the refusal, word for word, and Allows
// and AllowedRanks the same answer.
TEST(PlayLegality, EveryCellUnderEveryRuleCombination) {
    std::vector<std::string> wrong;
    for (const RuleSettings& rules : AllRuleSets()) {
        for (Rank top = 0; top <= 13; ++top) {
            for (Rank played = 1; played <= 13; ++played) {
                const std::optional<std::string> expected = Expected(rules, top, played);
                const std::string cell = Describe(rules, top, played);
                const std::string want = expected ? "refused: " + *expected : "allowed";

                const std::optional<std::string> refusal = Refused(rules, top, played);
                if (refusal != expected)
                    wrong.push_back(cell + ": the refusal was " +
                                    (refusal ? "refused: " + *refusal : "allowed") + ", expected " +
                                    want);
                if (Allows(rules, top, played) != !expected)
                    wrong.push_back(cell + ": Allows answered wrongly, expected " + want);
                if (((AllowedRanks(rules, top) >> played) & 1) != (expected ? 0 : 1))
                    wrong.push_back(cell + ": AllowedRanks answered wrongly, expected " + want);
            }
            if ((AllowedRanks(rules, top) & ~0x3FFEu) != 0)
                wrong.push_back(Describe(rules, top, 0) +
                                ": AllowedRanks names a rank outside 1..13");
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
        EXPECT_EQ(Refused(c.rules, c.top, c.played), c.refusal) << cell;
        EXPECT_EQ(Allows(c.rules, c.top, c.played), !c.refusal) << cell;
    }
}

// One more card of the rank already selected: allowed for every rank but the burn cards, which
// go down one at a time.
TEST(PlayLegality, SameRankAgainRefusesOnlyBurnCards) {
    for (bool only10s : {false, true}) {
        const RuleSettings rules = Rules(true, only10s, 7, true);
        for (Rank rank = 1; rank <= 13; ++rank) {
            const bool burnCard = kurpalotti::testing::IsBurnRank(rules, rank);
            EXPECT_EQ(Allows(rules, rank, rank), !burnCard)
                << "rank " << rank << ", Only10s " << only10s;
            EXPECT_EQ(Refused(rules, rank, rank),
                      burnCard ? std::optional<std::string>(kOnlyOneBurnCard) : std::nullopt)
                << "rank " << rank;
        }
    }
}

}  // namespace
}  // namespace kurpalotti
