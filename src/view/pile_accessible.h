// The piles as a screen reader sees them (through Qt's accessibility interfaces, which AT-SPI
// shows on Linux): the human's hand and the trick as lists of named cards, a hand's card
// selectable and pressable as a click on it is; the Deck a button that tries its top card; the
// other piles pictures named with their counts.
//
// Each card is an element of its own for as long as the picture lives, standing for its card
// (or, where the trick hides its faces, for its place from the top) wherever it moves in the
// pile: a reader that keeps copies of names never finds a card renamed under it, and an element
// whose card has left answers as a card no longer shown rather than not at all.
#pragma once

#include "view/pile_reading.h"

namespace kurpalotti {

class PilePicture;

// Puts the piles' interfaces in place of Qt's plain ones; once per program, before any pile's
// interface is asked for.
void InstallPileAccessibility();

// Tells a screen reader how `picture`'s cards changed from `before` to what it reads now: the
// cards that left and came (so a reader's copy of the list follows), the marks that changed.
void TellReadingChanged(PilePicture& picture, const PileReading& before);

}  // namespace kurpalotti
