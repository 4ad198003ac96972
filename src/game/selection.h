// The human's choice of cards, as one rule that every part of the game asks: the clicks that
// build a selection card by card, the moves the strong player weighs for the human (and the hint
// it gives), and the check of a saved game's moves.
//
// A selection holds cards of one rank. Under DeucesWild any number of twos may stand beside
// them: a two joins any rank already chosen, and once a two is chosen any rank may join it,
// whatever lies on the trick. A burn card goes alone. In the human's opening only the opening
// rank may be chosen.
#pragma once

#include <cstdint>

#include "game/legality.h"
#include "piles/pile.h"
#include "settings/settings.h"

namespace kurpalotti {

// The four twos, cards 4..7, as a set of cards.
inline constexpr std::uint64_t kTwos = std::uint64_t{0xF} << 4;

// Whether a card of `hand` (a set of cards) may be laid on `top` (0: the empty table); the turn
// engine asks at every computer seat's move.
inline bool CanFollow(const RuleSettings& rules, Rank top, std::uint64_t hand) {
    return (RanksOfSet(hand) & AllowedRanks(rules, top)) != 0;
}

// Whether the human holding `hand` is asked to move, with `deckCount` cards in the Deck. They
// are never left waiting with no move: with the Deck empty and nothing playable, or a lone burn
// card on the table, the move is made for them.
bool AskedToMove(const RuleSettings& rules, Rank top, int deckCount, std::uint64_t hand);

// A card offered to a selection: whether it joins, and the refusal the status line tells. A two
// joining a rank under DeucesWild is told the refusal the rank itself gives any other card
// before it joins, as the clicks have always shown it.
struct Addition {
    bool joins = false;
    Refusal told;
};

// Whether `card` may join `selection` (a set of cards, possibly empty) on `top`; `openingRank`
// is the rank the human must open with, 0 outside the opening. A card already in the selection
// is judged as a click on it is, before the click takes its rank away.
Addition JudgeAddition(const RuleSettings& rules, Rank top, Rank openingRank,
                       std::uint64_t selection, Card card);

inline bool MayAdd(const RuleSettings& rules, Rank top, Rank openingRank, std::uint64_t selection,
                   Card card) {
    return JudgeAddition(rules, top, openingRank, selection, card).joins;
}

// Whether the human can select exactly `cards` on `top`, one card at a time, each joining the
// cards before it; `openingRank` as for MayAdd.
bool SelectionAllowed(const RuleSettings& rules, Rank top, std::uint64_t cards,
                      Rank openingRank = 0);

}  // namespace kurpalotti
