// The piles as a screen reader sees them (through Qt's accessibility interfaces, which AT-SPI
// shows on Linux): the human's hand and the trick as lists of named cards, a hand's card
// selectable and pressable as a click on it is; the Deck a button that tries its top card; the
// other piles pictures named with their counts.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace kurpalotti {

// Puts the piles' interfaces in place of Qt's plain ones; once per program, before any pile's
// interface is asked for.
void InstallPileAccessibility();

}  // namespace kurpalotti
