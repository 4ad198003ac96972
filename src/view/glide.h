// Cards on their way from one pile to another, worked out as numbers: where each card starts
// and lands on the table, and where it stands, which side it shows and how wide it is at any
// moment of its journey. The glide layer (glide_layer.h) only draws what this gives.
#pragma once

#include <array>
#include <span>

#include "piles/pile.h"
#include "view/pile_drawing.h"

namespace kurpalotti {

// One card's journey, both ends on the unscaled table (a picture's place plus its cell's).
struct Flight {
    Cell from;
    Cell to;
};

struct Glide {
    std::array<Flight, kPileSlots> flights;
    int count = 0;
};

// The journeys of `cards` from where the source picture last showed them (`source`, drawn
// before they left) to where the destination's picture will show them (`landing`). A card the
// source did not show starts at its top card (or its place when it showed none); a card the
// landing does not show (beneath the trick's last four) lands on its bottom cell.
Glide PlanGlide(const PileDrawing& source, const PileDrawing& landing, std::span<const Card> cards);

// Slow at both ends, fastest in the middle; 0 and 1 stay where they are.
double EaseInOut(double t);

// A card as it stands `t` (0..1) of the way through its journey: the top-left corner of its
// full-width cell, the share of its width shown (a card that turns over narrows to nothing at
// half way and widens again with its other side), and the side it shows.
struct CardInFlight {
    double x = 0;
    double y = 0;
    double width = 1;
    int card = 0;
    CellMode mode = CellMode::Face;
};
CardInFlight InFlight(const Flight& flight, double t);

}  // namespace kurpalotti
