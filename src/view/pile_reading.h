// What a screen reader reads of each pile, worked out without Qt: the pile's name with its count
// (and a seat's place once it is out), and the cards a player may know by name, each with its
// state. Only what the table shows face up is named: a computer seat's hand and the Deck are
// read as counts, a trick the game hides as cards without faces.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"

namespace kurpalotti {

struct CardReading {
    // Which card the element stands for, the same as long as the card stays in the pile: the
    // card 0..51 where its face shows, kHiddenPlace plus its place from the top where it does not.
    int id = -1;
    std::string name;       // "hertta viitonen" / "five of hearts", or "kortti" for a hidden one
    bool selected = false;  // a card of the human's hand raised for the next play
    bool refused = false;   // the card the rules just refused, shown highlighted
    bool operator==(const CardReading&) const = default;
};

inline constexpr int kHiddenPlace = 100;

struct PileReading {
    std::string name;  // "Pelaaja 1: 5 korttia", "Pelaaja 3: 1. sija", "Tikki: 3 korttia"
    // Seat 0's hand from left to right (its slots in order); the trick top card first; empty
    // for every other pile.
    std::vector<CardReading> cards;
    bool operator==(const PileReading&) const = default;
};

PileReading ReadingOf(const GameState& state, int index);

// The human's selected cards in words ("kaksi seiskaa"), empty when none is selected: what the
// action button will lay.
std::string SelectedInWords(const GameState& state);

}  // namespace kurpalotti
