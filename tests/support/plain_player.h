// A plain human player, for tests that play whole deals: the move it chooses, and that move made
// through the game's own input operations, as clicks on the hand and the action button.
#pragma once

#include <vector>

#include "game/game.h"
#include "game/legality.h"
#include "piles/pile.h"
#include "support/reference_rules.h"

namespace kurpalotti::testing {

// The slots of the hand holding `rank`.
inline std::vector<int> SlotsOfRank(const Pile& hand, Rank rank) {
    std::vector<int> picks;
    for (int i = 0; i < CountCards(hand); ++i)
        if (RankOf(hand.cards[i]) == rank) picks.push_back(i);
    return picks;
}

// A plain player's choice: the lowest rank that may go on the trick, all its cards (a burn
// card alone), keeping twos and burn cards for when nothing else goes; in the opening, the
// opening rank. With nothing to play: try the Deck while it lasts, else take the trick.
struct PlainMove {
    std::vector<int> picks;  // the hand's cards to select, left to right
    int pile = 0;            // kDeck or kTablePile when no card is played
};

inline PlainMove ChooseMove(const GameState& state) {
    const Pile& hand = state.piles[0];
    const Rank top = RankOf(TopCard(state.piles[kTablePile]));
    Rank pick = 0;
    if (state.openingPhase) {
        pick = state.openingRank;
    } else {
        const Rank highAce = state.rules.Only10s ? 1 : 0;
        for (Rank r : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, static_cast<int>(highAce), 2, 10, 1}) {
            if (r == 0 || SlotsOfRank(hand, r).empty() || !Allows(state.rules, top, r)) continue;
            pick = r;
            break;
        }
    }
    PlainMove move;
    if (pick != 0) {
        move.picks = SlotsOfRank(hand, pick);
        if (IsBurnRank(state.rules, pick)) move.picks.resize(1);
    } else {
        move.pile = CountCards(state.piles[kDeck]) > 0 ? kDeck : kTablePile;
    }
    return move;
}

// The plain player's move, made as the window's clicks make it; the game then plays on to the
// human's next move.
inline void MakePlainMove(Game& game) {
    const PlainMove move = ChooseMove(game.state());
    for (int slot : move.picks)
        game.OnPileClicked(0, slot);
    if (move.picks.empty()) game.OnPileClicked(move.pile, 0);
    game.OnAction();
}

}  // namespace kurpalotti::testing
