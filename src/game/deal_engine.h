// The rules of a deal, written once: dealing, the opening seat, one turn of play and every move a
// seat can make, over a DealPosition. What a deal shows on its way is the Table's business, a
// type given as the template's argument:
//
// - the window's table (game.cpp) pumps window events, pauses, redraws piles, updates the status
//   line and labels, and reports to the game's observer, in the order the players see it;
// - a table that shows nothing (headless.h) makes all of that compile away, so a copy of a
//   position advances as fast as the rules can be computed.
//
// A Table has these members: PumpEvents(), Pause(baseTime), DrawPile(index), RedrawAll(),
// UpdatePlayerLabels(), AnnounceTurn(seat), AnnouncePickUp(seat), SetTrashVisible(visible),
// HumanPicturesOpen(), HumanToMove(), DealBegins(), DealEnds(), MoveBegins(), TurnBegins() (the
// turn has just passed to currentSeat, whose decision follows the turn's pause), CardsLeave(from,
// to, n, sorted) (the top n cards of pile `to` have just left pile `from` and are on their way:
// the next pause is their journey, `to` is drawn after it, sorted first when asked), and the
// reports of GameObserver: OnDeal, OnOpener, OnTurn, OnRefill, OnPlace, OnBurn, OnPlay, OnPickup,
// OnForcedTake, OnPass, OnTry; the deal driver (deal_driver.h) adds AfterTurn and OnEnd.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <span>

#include "game/computer_player.h"
#include "game/deal_position.h"
#include "game/legality.h"
#include "game/pacing.h"
#include "game/selection.h"
#include "piles/pile.h"
#include "piles/random.h"
#include "settings/settings.h"

namespace kurpalotti {

inline constexpr int kHandSize = 5;        // a hand is refilled up to this from the Deck
inline constexpr int kBurnsFromCards = 2;  // a ten or ace burns only cards under it
inline constexpr int kFourOfAKind = 4;     // cards of one rank on top that burn; a stall's place
inline constexpr int kStallTurns = 30;     // turns with two seats left after which the deal ends

// A move a seat chooses: the cards it lays (a bit for each card value), a try of the Deck's top
// card, or the trick picked up.
enum class MoveKind { Play, TryFromDeck, PickUp };
struct Move {
    MoveKind kind = MoveKind::Play;
    std::uint64_t cards = 0;  // for Play: bit c set for each card c laid
    bool operator==(const Move&) const = default;
};

// How a turn ended: a seat moved by itself, the human is to move, or the deal is over.
enum class TurnEnd { Moved, HumanToMove, DealOver };

inline Rank TopRank(const DealPosition& deal) {
    return RankOf(TopCard(deal.piles[kTablePile]));
}

// How many of seats 0..3 hold at least one card.
inline int SeatsWithCards(const DealPosition& deal) {
    int k = 4;
    for (int seat = 0; seat < kSeats; ++seat)
        if (CountCards(deal.piles[seat]) == 0) --k;
    return k;
}

// The stall count the seat a turn has just passed to will decide with: the end tests count the
// turn while two seats are left.
inline std::int16_t StallCountAtDecision(const DealPosition& deal) {
    return static_cast<std::int16_t>(deal.stallCount + (SeatsWithCards(deal) == 2 ? 1 : 0));
}

// Whether the seat holds a card that may be laid on the trick.
inline bool SeatCanPlay(const DealPosition& deal, const RuleSettings& rules, int seat) {
    return CanFollow(rules, TopRank(deal), CardSet(deal.piles[seat]));
}

// What the classic strategy plays with `hand` (bit c for card c) on `topRank`, as the engine
// moves a computer seat: the cards it chooses when it can follow; in Valekurpalotti those it
// would lead with when it cannot (possibly none: a pass); else the trick picked up.
inline Move ClassicMove(const RuleSettings& rules, std::uint64_t hand, Rank topRank) {
    const bool canFollow = CanFollow(rules, topRank, hand);
    if (!canFollow && rules.GameType != 1) return {MoveKind::PickUp, 0};
    return {MoveKind::Play, ClassicChoice(rules, hand, canFollow ? topRank : 0)};
}

// The classic strategy's move for the seat to move.
inline Move ClassicMoveFor(const DealPosition& deal, const RuleSettings& rules) {
    return ClassicMove(rules, CardSet(deal.piles[deal.currentSeat]), TopRank(deal));
}

// Whether the human at seat 0 is asked to move (AskedToMove); otherwise the move is made for them.
inline bool HumanCanMove(const DealPosition& deal, const RuleSettings& rules) {
    return AskedToMove(rules, TopRank(deal), CountCards(deal.piles[kDeck]),
                       CardSet(deal.piles[0]));
}

// Every seat still holding cards takes the next place; nobody's place rises past it. Returns
// the deal's places, and leaves the position ready for the next deal's places.
inline std::array<int, 4> FinishPlaces(DealPosition& deal) {
    std::array<int, 4> places{};
    for (int seat = 0; seat < kSeats; ++seat) {
        if (deal.places[seat] == 0) deal.places[seat] = deal.nextPlace;
        places[seat] = deal.places[seat];
        deal.places[seat] = 0;
    }
    deal.nextPlace = 1;
    return places;
}

// A table that shows nothing of a deal on its way (headless.h) names itself as its QuietTable;
// the engine then moves cards the shortest way to the same result. A table made from a quiet one
// by adding members (a redraw that counts, a pause that logs) names its base, not itself, so it
// sees every card on its way.
template <class Table>
concept ShowsNothing = std::same_as<typename Table::QuietTable, Table>;

template <class Table>
class DealEngine {
public:
    DealEngine(DealPosition& deal, const RuleSettings& rules, Table& table)
        : deal_(deal), rules_(rules), table_(table) {}

    // --- The visible card movements

    // Moves the n top cards of pile `from` to pile `to` one at a time, showing each card leave
    // and arrive with a pause between, sorting the destination after each card when asked. A
    // table that shows nothing sees only the end, which one move and one sort give alike: the
    // cards arrive top first either way, and a sorted pile is the same set in the same order.
    void TransferTop(int from, int to, int n, bool sortDestination) {
        if constexpr (ShowsNothing<Table>) {
            if (n <= 0) return;
            MoveTop(deal_.piles[from], deal_.piles[to], n);
            if (sortDestination) SortPile(deal_.piles[to]);
            return;
        }
        for (int i = 0; i < n; ++i) {
            table_.PumpEvents();
            MoveTop(deal_.piles[from], deal_.piles[to], 1);
            table_.PumpEvents();
            table_.Pause(kPauseCardStep);
            table_.PumpEvents();
            table_.DrawPile(from);
            table_.PumpEvents();
            table_.CardsLeave(from, to, 1, sortDestination);
            table_.Pause(kPauseCardStep);
            table_.PumpEvents();
            if (sortDestination) SortPile(deal_.piles[to]);
            table_.PumpEvents();
            table_.DrawPile(to);
            table_.PumpEvents();
        }
    }

    // Shows the selection of pile `from`, moves it onto pile `to` (cards of firstRank first, so
    // beneath the others) and shows both piles again.
    void PlayMarked(int from, int to, Rank firstRank) {
        table_.Pause(kPausePlay);
        table_.PumpEvents();
        table_.DrawPile(from);
        table_.PumpEvents();
        const int before = CountCards(deal_.piles[to]);
        MoveSelection(deal_.piles[from], deal_.piles[to], firstRank);
        table_.PumpEvents();
        table_.Pause(kPausePlay);
        table_.PumpEvents();
        table_.DrawPile(from);
        table_.PumpEvents();
        table_.CardsLeave(from, to, CountCards(deal_.piles[to]) - before, false);
        table_.Pause(kPauseCardStep);
        table_.PumpEvents();
        table_.DrawPile(to);
        table_.PumpEvents();
    }

    // --- The deal

    // The per-deal state of a new deal: seat 3 deals, nobody has a place, no loop is known.
    void Reset() {
        deal_.places.fill(0);
        deal_.dealer = 3;
        deal_.currentSeat = 0;
        deal_.nextPlace = 1;
        deal_.openingPhase = true;
        deal_.openingRank = 3;
        deal_.stallCount = 0;
        deal_.dealOver = false;
        deal_.loopRecord.Clear();
    }

    // Shuffles the whole deck into the Deck and deals five cards to each seat, one at a time,
    // starting with the seat after the dealer; a seat's label shows as soon as it holds a card.
    void Deal(Random& random) {
        table_.DealBegins();
        ClearAllPiles(deal_.piles);
        table_.UpdatePlayerLabels();
        table_.RedrawAll();
        table_.PumpEvents();
        FillAndShuffle(deal_.piles[kDeck], random);
        table_.DrawPile(kDeck);
        table_.PumpEvents();
        table_.Pause(kPausePlay);
        int seat = (deal_.dealer + 1) % kSeats;
        if constexpr (ShowsNothing<Table>) {
            // The same cards to the same seats, each hand sorted once it is whole.
            for (int card = 0; card < kHandSize * kSeats; ++card, seat = (seat + 1) % kSeats)
                MoveTop(deal_.piles[kDeck], deal_.piles[seat], 1);
            for (int s = 0; s < kSeats; ++s)
                SortPile(deal_.piles[s]);
            table_.DealEnds();
            table_.OnDeal(deal_);
            return;
        }
        for (int round = 0; round < kHandSize; ++round) {
            for (int i = 0; i < kSeats; ++i) {
                table_.UpdatePlayerLabels();
                table_.PumpEvents();
                TransferTop(kDeck, seat, 1, true);
                seat = (seat + 1) % kSeats;
            }
        }
        table_.DealEnds();
        table_.OnDeal(deal_);
    }

    // The lowest rank 3..9 decides, looking at the seats after the dealer in turn; the dealer's
    // own hand is never looked at. Only the human is held to the rank found.
    void FindOpener() {
        for (Rank r = 3; r <= 9; ++r) {
            for (int k = 1; k <= 3; ++k) {
                const int seat = (deal_.dealer + k) % kSeats;
                if (!HasRank(deal_.piles[seat], r)) continue;
                // A turn passes the turn on first, so it starts from the seat before the opener.
                deal_.currentSeat = static_cast<std::int16_t>((seat + kSeats - 1) % kSeats);
                deal_.openingPhase = deal_.currentSeat == deal_.dealer;
                deal_.openingRank = deal_.openingPhase ? r : 0;
                table_.OnOpener(deal_);
                return;
            }
        }
        deal_.currentSeat = deal_.dealer;
        deal_.openingPhase = false;
        deal_.openingRank = 0;
        table_.OnOpener(deal_);
    }

    // --- A turn

    // Closes the move just made (refill, place, burn), chooses who moves next and tests for the
    // end of the deal. `humanAtSeat0` says whether seat 0 is the human's (not in a demo). Ends
    // at the decision of the seat to move: HumanToMove when the human decides, Moved when a
    // seat moves by itself (which the caller then makes), DealOver when the deal has ended.
    TurnEnd StartTurn(bool humanAtSeat0) {
        table_.PumpEvents();

        // Refill the hand of the seat that moved last.
        const int s = deal_.currentSeat;
        Pile& deck = deal_.piles[kDeck];
        const int n = std::min(kHandSize - CountCards(deal_.piles[s]), CountCards(deck));
        if (n > 0) {
            std::array<Card, kHandSize> drawn{};
            const int deckCount = CountCards(deck);
            for (int i = 0; i < n; ++i)
                drawn[i] = deck.cards[deckCount - 1 - i];
            TransferTop(kDeck, s, n, true);
            table_.OnRefill(s, std::span<const Card>(drawn.data(), static_cast<std::size_t>(n)));
        }

        // A hand can only run empty here once the Deck has.
        if (CountCards(deal_.piles[s]) == 0 && deal_.places[s] == 0) {
            deal_.places[s] = deal_.nextPlace++;
            table_.OnPlace(s, deal_.places[s]);
        }

        const bool burnt = TableBurns();
        if (burnt) Burn();

        // Who moves next.
        bool humanMoves;
        if (burnt && CountCards(deal_.piles[s]) > 0) {
            // The same seat again at once, unannounced.
            humanMoves = s == 0 && humanAtSeat0 && HumanCanMove(deal_, rules_);
        } else {
            PassTurn(s);
            humanMoves = deal_.currentSeat == 0 && humanAtSeat0 && HumanCanMove(deal_, rules_);
            if (humanMoves) table_.HumanPicturesOpen();
        }

        if (!EndTests()) return TurnEnd::DealOver;
        if (humanMoves) {
            table_.HumanToMove();
            return TurnEnd::HumanToMove;
        }
        return TurnEnd::Moved;
    }

    // One whole turn: the seat to move moves by itself unless the human is to move.
    TurnEnd PlayTurn(bool humanAtSeat0) {
        const TurnEnd end = StartTurn(humanAtSeat0);
        if (end == TurnEnd::Moved) AutomaticMove();
        return end;
    }

    // The classic strategy's move for the seat to move: the cards it chooses when it can follow;
    // in Valekurpalotti, the cards it would lead with when it cannot; else the trick picked up.
    void AutomaticMove() {
        const int seat = deal_.currentSeat;
        Pile& hand = deal_.piles[seat];
        const bool canPlay = SeatCanPlay(deal_, rules_, seat);
        if (canPlay || rules_.GameType == 1) {
            const int before = CountCards(deal_.piles[kTablePile]);
            if constexpr (ShowsNothing<Table>) {
                // Nobody sees the selection: the chosen cards move as if marked, unmarked.
                MoveSelection(hand, deal_.piles[kTablePile], 2,
                              ChooseSlots(rules_, hand, canPlay ? TopRank(deal_) : 0));
            } else {
                ChooseCards(rules_, hand, canPlay ? TopRank(deal_) : 0);
                PlayMarked(seat, kTablePile, 2);
            }
            if (canPlay) table_.UpdatePlayerLabels();
            ReportPlay(seat, before);
            return;
        }
        table_.AnnouncePickUp(seat);
        TakeTrick(seat);
    }

    // A move the seat to move has chosen. A card tried from the Deck that may not stay costs
    // the whole trick, the turned card included.
    void MakeMove(const Move& move) {
        table_.MoveBegins();
        const int seat = deal_.currentSeat;
        switch (move.kind) {
            case MoveKind::Play: {
                Pile& hand = deal_.piles[seat];
                const int n = CountCards(hand);
                for (int i = 0; i < n; ++i)
                    hand.marks[i] = (move.cards >> hand.cards[i]) & 1 ? kSelected : kUnmarked;
                deal_.openingPhase = false;
                const int before = CountCards(deal_.piles[kTablePile]);
                PlayMarked(seat, kTablePile, 2);
                ReportPlay(seat, before);
                return;
            }
            case MoveKind::TryFromDeck: {
                const Rank t = TopRank(deal_);
                TransferTop(kDeck, kTablePile, 1, false);
                const bool kept = Allows(rules_, t, TopRank(deal_));
                table_.OnTry(seat, TopCard(deal_.piles[kTablePile]), kept);
                if (kept) return;
                table_.Pause(kPausePlay);
                return MakeMove({MoveKind::PickUp, 0});
            }
            case MoveKind::PickUp:
                TakeTrick(seat);
                return;
        }
    }

private:
    // A ten or (while Only10s is off) an ace burns the cards under it; four of one rank on top
    // burn whatever the rank, but twos never do.
    bool TableBurns() const {
        const Pile& table = deal_.piles[kTablePile];
        const int c = CountCards(table);
        const Rank t = c > 0 ? RankOf(table.cards[c - 1]) : 0;
        if (c >= kBurnsFromCards && IsBurnCard(rules_, t)) return true;
        if (t == 2 || c < kFourOfAKind) return false;
        for (int i = c - kFourOfAKind; i < c - 1; ++i)
            if (RankOf(table.cards[i]) != t) return false;
        return true;
    }

    void Burn() {
        const int c = CountCards(deal_.piles[kTablePile]);
        table_.SetTrashVisible(true);
        table_.Pause(kPauseBurn);
        TransferTop(kTablePile, kTrash, c, false);
        table_.Pause(kPauseBurn);
        table_.SetTrashVisible(false);
        table_.PumpEvents();
        table_.OnBurn(c);
    }

    // The turn goes clockwise to the next seat that holds cards, then is announced.
    void PassTurn(int from) {
        for (int step = 1; step < kSeats; ++step) {
            const int seat = (from + step) % kSeats;
            if (CountCards(deal_.piles[seat]) > 0) {
                deal_.currentSeat = static_cast<std::int16_t>(seat);
                break;
            }
        }
        table_.TurnBegins();
        table_.UpdatePlayerLabels();
        table_.AnnounceTurn(deal_.currentSeat);
        table_.PumpEvents();
        table_.Pause(kPauseTurn);
        table_.OnTurn(deal_.currentSeat);
    }

    // False when the deal is over: one seat left (it takes the trick), two seats going round for
    // too long, or three or more seats back in a position they have been in before.
    bool EndTests() {
        const int k = SeatsWithCards(deal_);
        if (k <= 1) {
            const int c = CountCards(deal_.piles[kTablePile]);
            TransferTop(kTablePile, deal_.currentSeat, c, true);
            table_.OnForcedTake(deal_.currentSeat, c);
            deal_.dealOver = true;
            return false;
        }
        if (k == 2) {
            if (++deal_.stallCount < kStallTurns) return true;
            deal_.stallCount = 0;
        } else if (!deal_.loopRecord.SeenBefore(deal_.currentSeat, deal_.piles)) {
            return true;
        }
        for (auto& place : deal_.places)
            if (place == 0) place = kFourOfAKind;
        deal_.dealOver = true;
        return false;
    }

    // The cards a play laid on the trick, above the `before` that lay there; a play that laid
    // none passed.
    void ReportPlay(int seat, int before) {
        const Pile& trick = deal_.piles[kTablePile];
        const int after = CountCards(trick);
        if (after > before)
            table_.OnPlay(seat, std::span<const Card>(trick.cards.data() + before,
                                                      static_cast<std::size_t>(after - before)));
        else
            table_.OnPass(seat);
    }

    void TakeTrick(int seat) {
        const int c = CountCards(deal_.piles[kTablePile]);
        TransferTop(kTablePile, seat, c, true);
        table_.OnPickup(seat, c);
    }

    DealPosition& deal_;
    const RuleSettings& rules_;
    Table& table_;
};

}  // namespace kurpalotti
