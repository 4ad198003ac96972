#include "ai/candidate_moves.h"

#include <algorithm>
#include <array>

#include "game/computer_player.h"
#include "game/legality.h"
#include "game/selection.h"

namespace kurpalotti::ai {

namespace {

class Generator {
public:
    Generator(const RuleSettings& rules, std::vector<Move>& moves) : rules_(rules), moves_(moves) {}

    void Add(const Move& move) {
        if (std::find(moves_.begin(), moves_.end(), move) == moves_.end()) moves_.push_back(move);
    }
    void Play(CardSet cards) { Add({MoveKind::Play, cards}); }

    // The selections the human could make from `hand` on `top` (in the opening, of
    // `openingRank`): every count of one rank with every count of wild twos beside it, and the
    // twos alone, each as the selection rule takes it.
    void Selections(CardSet hand, Rank top, Rank openingRank = 0) {
        const CardSet twos = rules_.DeucesWild ? hand & RankCards(2) : 0;
        const int twoCount = std::popcount(twos);
        const auto offer = [&](CardSet cards) {
            if (SelectionAllowed(rules_, top, cards, openingRank)) Play(cards);
        };
        for (Rank r = 1; r <= 13; ++r) {
            if (rules_.DeucesWild && r == 2) continue;
            const CardSet cards = hand & RankCards(r);
            for (int m = 1; m <= std::popcount(cards); ++m)
                for (int k = 0; k <= twoCount; ++k)
                    offer(LowestOf(cards, m) | LowestOf(twos, k));
        }
        for (int k = 1; k <= twoCount; ++k)
            offer(LowestOf(twos, k));
    }

private:
    const RuleSettings& rules_;
    std::vector<Move>& moves_;
};

}  // namespace

// The human's opening: seat 0 opens the deal and nothing has happened yet. (The flag alone is not
// enough: a seat 0 moved by the classic strategy leaves it set for the rest of the deal.)
bool InOpening(const SeatView& view) {
    return view.openingPhase && view.seat == 0 &&
           view.counts[kDeck] == kDeckSize - kSeats * kHandSize && view.counts[kTablePile] == 0 &&
           view.counts[kTrash] == 0;
}

bool ChoiceIsOpen(const SeatView& view, const RuleSettings& rules) {
    return AskedToMove(rules, view.topRank, view.counts[kDeck], view.hand);
}

std::vector<Move> CandidateMoves(const SeatView& view, const RuleSettings& rules) {
    std::vector<Move> moves;
    Generator add(rules, moves);
    const bool computer = view.chooser == Chooser::Computer;
    if (computer) add.Add(ClassicMove(rules, view.hand, view.topRank));
    if (ChoiceIsOpen(view, rules)) {
        add.Selections(view.hand, view.topRank, InOpening(view) ? view.openingRank : Rank{0});
        if (view.counts[kTablePile] > 0) add.Add({MoveKind::PickUp, 0});
        if (view.counts[kDeck] > 0 && !InOpening(view)) add.Add({MoveKind::TryFromDeck, 0});
    }
    if (computer && rules.GameType == 1 && !CanFollow(rules, view.topRank, view.hand))
        add.Selections(view.hand, 0);
    return moves;
}

}  // namespace kurpalotti::ai
