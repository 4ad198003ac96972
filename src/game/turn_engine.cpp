// One turn: close the move just made (refill, place, burn), choose who moves next, test for the
// end of the deal, then make the computer's move or hand the move to the human.
#include <algorithm>
#include <array>

#include "game/computer_player.h"
#include "game/game.h"
#include "game/invariants.h"
#include "game/legality.h"
#include "game/table_view.h"
#include "piles/transfers.h"
#include "text/locale.h"
#include "text/possessive.h"
#include "text/shown_name.h"

namespace kurpalotti {

namespace {

constexpr int kHandSize = 5;        // a hand is refilled up to this from the Deck
constexpr int kBurnsFromCards = 2;  // a ten or ace burns only cards under it
constexpr int kFourOfAKind = 4;     // cards of one rank on top that burn; a stall's place
constexpr int kStallTurns = 30;     // turns with two seats left after which the deal ends

Rank TopRank(const GameState& state) {
    return RankOf(TopCard(state.piles[kTablePile]));
}

// The cards from slot `from` up to the top, in slot order.
std::span<const Card> CardsFrom(const Pile& pile, int from) {
    return {pile.cards.data() + from, static_cast<std::size_t>(CountCards(pile) - from)};
}

}  // namespace

bool Game::PlayTurn() {
    const bool again = TurnSteps();
    CheckState();
    observer_->AfterTurn(state);
    return again;
}

bool Game::TurnSteps() {
    view_.PumpEvents();

    // Refill the hand of the seat that moved last.
    const int s = state.currentSeat;
    Pile& deck = state.piles[kDeck];
    const int n = std::min(kHandSize - CountCards(state.piles[s]), CountCards(deck));
    if (n > 0) {
        std::array<Card, kHandSize> drawn{};
        const int deckCount = CountCards(deck);
        for (int i = 0; i < n; ++i)
            drawn[i] = deck.cards[deckCount - 1 - i];
        TransferTop(state, view_, kDeck, s, n, true);
        observer_->OnRefill(s, {drawn.data(), static_cast<std::size_t>(n)});
    }

    // A hand can only run empty here once the Deck has.
    if (CountCards(state.piles[s]) == 0 && state.places[s] == 0) {
        state.places[s] = state.nextPlace++;
        observer_->OnPlace(s, state.places[s]);
    }

    const bool burnt = TableBurns();
    if (burnt) Burn();

    // Who moves next.
    bool humanMoves;
    if (burnt && CountCards(state.piles[s]) > 0) {
        humanMoves = s == 0 && !state.demoMode && HumanCanMove();  // again at once, unannounced
    } else {
        PassTurn(s);
        humanMoves = state.currentSeat == 0 && !state.demoMode && HumanCanMove();
        if (humanMoves) view_.SetHumanPicturesEnabled(true);
    }

    if (!EndTests()) return false;

    if (humanMoves) {
        view_.ShowStatus(Locale::ChooseCardsToPlay, false);
        SetHumanInput(true);
        return false;
    }

    AutomaticMove();
    return true;
}

// A ten or (while Only10s is off) an ace burns the cards under it; four of one rank on top burn
// whatever the rank, but twos never do.
bool Game::TableBurns() const {
    const Pile& table = state.piles[kTablePile];
    const int c = CountCards(table);
    const Rank t = TopRank(state);
    if (c >= kBurnsFromCards && t == 10) return true;
    if (c >= kBurnsFromCards && t == 1 && !state.rules.Only10s) return true;
    if (t == 2 || c < kFourOfAKind) return false;
    for (int i = c - kFourOfAKind; i < c - 1; ++i)
        if (RankOf(table.cards[i]) != t) return false;
    return true;
}

void Game::Burn() {
    const int c = CountCards(state.piles[kTablePile]);
    view_.SetTrashVisible(true);
    Pause(state, view_, kPauseBurn);
    TransferTop(state, view_, kTablePile, kTrash, c, false);
    Pause(state, view_, kPauseBurn);
    view_.SetTrashVisible(false);
    view_.PumpEvents();
    observer_->OnBurn(c);
}

// The turn goes clockwise to the next seat that holds cards, then is announced.
void Game::PassTurn(int from) {
    for (int step = 1; step < kSeats; ++step) {
        const int seat = (from + step) % kSeats;
        if (CountCards(state.piles[seat]) > 0) {
            state.currentSeat = static_cast<std::int16_t>(seat);
            break;
        }
    }
    view_.UpdatePlayerLabels();
    // In a demo the announcement would not reach the line: it is not even written.
    if (StatusLineWrites(state.demoMode, false)) {
        const std::string name = ShownName(state.pileTitles[state.currentSeat]);
        view_.ShowStatus(FillIn(Locale::TurnOf, Possessive(name, state.frame.Language)), false);
    }
    view_.PumpEvents();
    Pause(state, view_, kPauseTurn);
    observer_->OnTurn(state.currentSeat);
}

// False when the deal is over: one seat left (it takes the trick), two seats going round for
// too long, or three or more seats back in a position they have been in before.
bool Game::EndTests() {
    const int k = SeatsWithCards();
    if (k <= 1) {
        TakeTrick(state.currentSeat);
        state.dealOver = true;
        return false;
    }
    if (k == 2) {
        if (++state.stallCount < kStallTurns) return true;
        state.stallCount = 0;
    } else if (!positions_.SeenBefore(state)) {
        return true;
    }
    for (auto& place : state.places)
        if (place == 0) place = kFourOfAKind;
    state.dealOver = true;
    return false;
}

bool Game::SeatCanPlay(int seat) const {
    const Pile& hand = state.piles[seat];
    const Rank t = TopRank(state);
    const int n = CountCards(hand);
    for (int i = 0; i < n; ++i)
        if (Allows(state.rules, t, RankOf(hand.cards[i]))) return true;
    return false;
}

// The human is never left waiting with no move: with the Deck empty and nothing playable, or a
// lone burn card on the table, the move is made for them.
bool Game::HumanCanMove() const {
    const Rank t = TopRank(state);
    if (t == 10 || (t == 1 && !state.rules.Only10s)) return false;
    return CountCards(state.piles[kDeck]) > 0 || SeatCanPlay(0);
}

void Game::AutomaticMove() {
    const int seat = state.currentSeat;
    Pile& hand = state.piles[seat];
    const bool canPlay = SeatCanPlay(seat);
    if (canPlay || state.rules.GameType == 1) {
        // Valekurpalotti: a seat that cannot follow leads as on an empty table instead.
        ChooseCards(state.rules, hand, canPlay ? TopRank(state) : 0);
        const int before = CountCards(state.piles[kTablePile]);
        PlayMarked(state, view_, seat, kTablePile, 2);
        view_.UpdatePlayerLabels();
        if (CountCards(state.piles[kTablePile]) > before)
            observer_->OnPlay(seat, CardsFrom(state.piles[kTablePile], before));
        else
            observer_->OnPass(seat);
        return;
    }
    if (StatusLineWrites(state.demoMode, false))
        view_.ShowStatus(FillIn(Locale::PicksUpCards, ShownName(state.pileTitles[seat])), false);
    TakeTrick(seat);
}

void Game::TakeTrick(int seat) {
    const int c = CountCards(state.piles[kTablePile]);
    TransferTop(state, view_, kTablePile, seat, c, true);
    observer_->OnPickup(seat, c);
}

void Game::CheckState() const {
#ifndef NDEBUG
    if (auto broken = FindBrokenInvariant(state)) ReportBrokenInvariant(*broken);
#endif
}

}  // namespace kurpalotti
