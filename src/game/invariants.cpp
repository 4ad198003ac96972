/*
 * Checks a deal's position for consistency and describes it as text. The check first walks the
 * piles, gathering the cards into one 64-bit set, then tests the seat to move and the places, and
 * returns at the first fault. It changes nothing; stopping the program is left to a separate call.
 */
#include "game/invariants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kurpalotti {

std::optional<std::string> FindBrokenInvariant(const DealPosition& state) {
    // One pass over every slot of every pile: the cards first, then nothing but -1.
    static const Pile kEmpty;
    std::uint64_t seen = 0;
    for (int p = 0; p < kPileCount; ++p) {
        const Pile& pile = state.piles[p];
        int i = 0;
        for (; i < kPileSlots && pile.cards[i] != kNoCard; ++i) {
            const Card card = pile.cards[i];
            // The range is tested before the shift below, which would be undefined for a negative
            // card or one of 64 and up.
            if (card < 0 || card >= kDeckSize) return Formatted("pile %d holds %d", p, card);
            const std::uint64_t bit = std::uint64_t{1} << card;
            if (seen & bit) return Formatted("card %d is on the table twice", card);
            seen |= bit;
        }
        // The walk stopped at the first empty slot, i, so the rest must match an empty pile's
        // slots.
        if (!std::equal(pile.cards.begin() + i, pile.cards.end(), kEmpty.cards.begin()))
            return Formatted("pile %d has a card after the gap at slot %d", p, i);
        if (!TallyAgrees(pile))
            return Formatted("pile %d keeps a count of %d or a set of cards its slots do not hold",
                             p, CountCards(pile));
    }
    // The full deck is bits 0..51. Duplicates and strays have already returned, so a difference
    // here means a missing card.
    if (seen != (std::uint64_t{1} << kDeckSize) - 1) {
        for (int card = 0; card < kDeckSize; ++card)
            if (!(seen & (std::uint64_t{1} << card))) return Formatted("card %d is missing", card);
    }

    if (state.currentSeat < 0 || state.currentSeat >= kSeats)
        return Formatted("currentSeat is %d", state.currentSeat);

    // Places 1 .. nextPlace-1 each once. A deal that ends stalled or going round gives place 4
    // to every seat still holding cards.
    std::array<int, 5> held{};
    for (int seat = 0; seat < kSeats; ++seat) {
        const int place = state.places[seat];
        if (place < 0 || place > 4) return Formatted("seat %d has place %d", seat, place);
        if (place != 0) ++held[place];
        if (place != 0 && place != 4 && CountCards(state.piles[seat]) != 0)
            return Formatted("seat %d has place %d but holds cards", seat, place);
    }
    // Only a finished deal may have several seats at place 4, and then that place is left out of
    // the count below.
    const bool stalled = held[4] >= 2 && state.dealOver;
    for (int place = 1; place <= 4; ++place) {
        // With nextPlace 3, places 1 and 2 must be held once each, 3 and 4 by nobody. A single
        // seat at place 4 needs nextPlace 5.
        const int expected = place < state.nextPlace ? 1 : 0;
        if (place == 4 && stalled) continue;
        if (held[place] != expected)
            return Formatted("place %d is held %d times with nextPlace %d", place, held[place],
                           state.nextPlace);
    }
    return std::nullopt;
}

void ReportBrokenInvariant(const std::string& what) {
    std::fprintf(stderr, "Kurpalotti: broken invariant: %s\n", what.c_str());
    std::abort();
}

std::string DescribeTable(const DealPosition& state) {
    static constexpr const char* kNames[kPileCount] = {"seat 0", "seat 1", "seat 2", "seat 3",
                                                       "Deck",   "Table",  "Trash"};
    std::string text;
    for (int p = 0; p < kPileCount; ++p) {
        text += kNames[p];
        text += ":";
        const Pile& pile = state.piles[p];
        for (int i = 0; i < CountCards(pile); ++i) {
            // A marked card prints as card*mark; for an unmarked one printf ignores the surplus
            // argument.
            text += Formatted(pile.marks[i] == kUnmarked ? " %d" : " %d*%d", pile.cards[i],
                            pile.marks[i]);
        }
        text += "\n";
    }
    text += Formatted("currentSeat %d, places %d %d %d %d, nextPlace %d\n", state.currentSeat,
                    state.places[0], state.places[1], state.places[2], state.places[3],
                    state.nextPlace);
    return text;
}

}  // namespace kurpalotti
