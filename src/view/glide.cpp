#include "view/glide.h"

#include <algorithm>
#include <cmath>

namespace kurpalotti {

namespace {

// Where `drawing` shows `card`, on the table, and whether it shows it; a card it does not show
// takes the place of cell `fallback` (the picture's corner when there is none).
struct Spot {
    Cell cell;
    bool shown = false;
};

Spot FindOnTable(const PileDrawing& drawing, int card, int fallback) {
    Spot found;
    for (int i = 0; i < drawing.cellCount; ++i)
        if (drawing.cells[i].stands == card) found = {drawing.cells[i], true};
    if (!found.shown && fallback >= 0 && fallback < drawing.cellCount)
        found.cell = drawing.cells[fallback];
    found.cell.x += drawing.picture.left;
    found.cell.y += drawing.picture.top;
    return found;
}

bool FaceUp(CellMode mode) {
    return mode == CellMode::Face || mode == CellMode::HighlightedFace ||
           mode == CellMode::LatestFace;
}

}  // namespace

Glide PlanGlide(const PileDrawing& source, const PileDrawing& landing,
                std::span<const Card> cards) {
    Glide glide;
    for (Card card : cards) {
        if (glide.count == static_cast<int>(glide.flights.size())) break;
        Spot from = FindOnTable(source, card, source.cellCount - 1);
        Spot to = FindOnTable(landing, card, 0);
        // An end that does not show the card takes the other end's look: nothing is turned
        // over that was not seen, and no other card's face is shown for it.
        if (!from.shown && !to.shown) continue;
        if (!from.shown) {
            from.cell.card = to.cell.card;
            from.cell.mode = to.cell.mode;
        }
        if (!to.shown) {
            to.cell.card = from.cell.card;
            to.cell.mode = from.cell.mode;
        }
        glide.flights[glide.count++] = {from.cell, to.cell};
    }
    return glide;
}

double EaseInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

CardInFlight InFlight(const Flight& flight, double t) {
    const double e = EaseInOut(t);
    CardInFlight c;
    c.x = flight.from.x + (flight.to.x - flight.from.x) * e;
    c.y = flight.from.y + (flight.to.y - flight.from.y) * e;
    const Cell& shown = e < 0.5 ? flight.from : flight.to;
    c.card = shown.card;
    c.mode = shown.mode;
    if (FaceUp(flight.from.mode) != FaceUp(flight.to.mode)) c.width = std::abs(1 - 2 * e);
    return c;
}

}  // namespace kurpalotti
