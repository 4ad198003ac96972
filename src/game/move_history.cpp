/*
 * Turns the reports of a deal into a list of moves, and reads that list back as captions and as
 * the cards of the latest play. Each report appends one entry with its own cards. The words are
 * made only when Describe is called, from the names, language and rules the state holds then.
 */
#include "game/move_history.h"

#include <algorithm>

#include "text/catalogue.h"
#include "text/fill_in.h"
#include "text/move_caption.h"
#include "text/shown_name.h"

namespace kurpalotti {

void MoveHistory::Add(MoveShown kind, int seat, int count, std::vector<Card> cards) {
    moves_.push_back({kind, seat, count, std::move(cards)});
}

void MoveHistory::OnPlay(int seat, std::span<const Card> landed) {
    // The cards are copied out of the span, which RemotePlay points straight at the trick's slots;
    // those change as the deal goes on.
    Add(MoveShown::Play, seat, static_cast<int>(landed.size()), {landed.begin(), landed.end()});
}

void MoveHistory::OnTry(int seat, Card card, bool kept) {
    Add(kept ? MoveShown::TryKept : MoveShown::TryRefused, seat, 1, {card});
}

bool TrickHidden(const GameState& state) {
    return state.rules.GameType == 1 && !state.frame.debugMode;
}

std::string Describe(const ShownMove& move, const GameState& state) {
    const std::int16_t language = state.frame.Language;
    const Texts& texts = TextsFor(language);
    // A burn has seat -1, which cast to an unsigned index would run far past the titles; it gets
    // an empty name, and its caption uses none.
    const std::string name = move.seat >= 0 && move.seat < kSeats
                                 ? ShownName(state.pileTitles[static_cast<std::size_t>(move.seat)])
                                 : std::string();
    const bool hidden = TrickHidden(state);
    switch (move.kind) {
        case MoveShown::Play:
            return PlayCaption(name, move.cards, hidden, language);
        case MoveShown::Pass:
            return FillIn(texts.playedNothing, name);
        case MoveShown::PickUp:
            return FillIn(texts.pickedUpTrick, name);
        case MoveShown::ForcedTake:
            return FillIn(texts.tookTrickAtEnd, name);
        case MoveShown::TryKept:
        case MoveShown::TryRefused:
            return FillIn(move.kind == MoveShown::TryKept ? texts.triedKept : texts.triedRefused,
                          PlayedCards(move.cards, hidden, language));
        case MoveShown::Burn:
            return std::string(texts.trickBurnt);
        case MoveShown::Place: {
            // Place numbers start at 1, so place 2 reads placeHeadings[1]; the clamp keeps a 0
            // from wrapping round to a huge index.
            const std::size_t place = static_cast<std::size_t>(std::clamp(move.count, 1, kSeats));
            return FillIn(texts.seatsMove, name) + " " + std::string(texts.placeHeadings[place - 1]);
        }
    }
    return {};
}

const ShownMove* LatestMove(std::span<const ShownMove> moves) {
    // After Play, Place, Place the search from the end skips both places and returns the play.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (it->kind != MoveShown::Place) return &*it;
    return nullptr;
}

std::span<const Card> LatestPlayCards(std::span<const ShownMove> moves) {
    const ShownMove* latest = LatestMove(moves);
    if (!latest || (latest->kind != MoveShown::Play && latest->kind != MoveShown::TryKept &&
                    latest->kind != MoveShown::TryRefused))
        return {};
    // This views the entry's own vector, so it holds only until the list changes.
    return latest->cards;
}

}  // namespace kurpalotti
