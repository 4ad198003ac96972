#include "game/invariants.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kurpalotti {

std::optional<std::string> FindBrokenInvariant(const GameState& state) {
    std::array<int, kDeckSize> seen{};
    for (int p = 0; p < kPileCount; ++p) {
        const Pile& pile = state.piles[p];
        const int n = CountCards(pile);
        for (int i = 0; i < n; ++i) {
            const Card card = pile.cards[i];
            if (card < 0 || card >= kDeckSize)
                return "pile " + std::to_string(p) + " holds " + std::to_string(card);
            ++seen[card];
        }
        for (int i = n; i < kPileSlots; ++i)
            if (pile.cards[i] != kNoCard)
                return "pile " + std::to_string(p) + " has a gap at slot " + std::to_string(n);
    }
    for (int card = 0; card < kDeckSize; ++card)
        if (seen[card] != 1)
            return "card " + std::to_string(card) + " is on the table " +
                   std::to_string(seen[card]) + " times";

    if (state.currentSeat < 0 || state.currentSeat >= kSeats)
        return "currentSeat is " + std::to_string(state.currentSeat);

    // Places 1 .. nextPlace-1 each once. A deal that ends stalled or going round gives place 4
    // to every seat still holding cards.
    std::array<int, 5> held{};
    for (int seat = 0; seat < kSeats; ++seat) {
        const int place = state.places[seat];
        if (place < 0 || place > 4)
            return "seat " + std::to_string(seat) + " has place " + std::to_string(place);
        if (place != 0) ++held[place];
        if (place != 0 && place != 4 && CountCards(state.piles[seat]) != 0)
            return "seat " + std::to_string(seat) + " has a place but holds cards";
    }
    const bool stalled = held[4] >= 2 && state.dealOver;
    for (int place = 1; place <= 4; ++place) {
        const int expected = place < state.nextPlace ? 1 : 0;
        if (place == 4 && stalled) continue;
        if (held[place] != expected)
            return "place " + std::to_string(place) + " is held " + std::to_string(held[place]) +
                   " times with nextPlace " + std::to_string(state.nextPlace);
    }
    return std::nullopt;
}

void ReportBrokenInvariant(const std::string& what) {
    std::fprintf(stderr, "Kurpalotti: broken invariant: %s\n", what.c_str());
    std::abort();
}

std::string DescribeTable(const GameState& state) {
    static constexpr const char* kNames[kPileCount] = {"seat 0", "seat 1", "seat 2", "seat 3",
                                                       "Deck",   "Table",  "Trash"};
    std::string text;
    for (int p = 0; p < kPileCount; ++p) {
        text += kNames[p];
        text += ":";
        const Pile& pile = state.piles[p];
        for (int i = 0; i < CountCards(pile); ++i) {
            text += " " + std::to_string(pile.cards[i]);
            if (pile.marks[i] != kUnmarked) text += "*" + std::to_string(pile.marks[i]);
        }
        text += "\n";
    }
    text += "currentSeat " + std::to_string(state.currentSeat) + ", places";
    for (int place : state.places) text += " " + std::to_string(place);
    text += ", nextPlace " + std::to_string(state.nextPlace) + "\n";
    return text;
}

}  // namespace kurpalotti
