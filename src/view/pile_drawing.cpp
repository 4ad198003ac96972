/*
 * Turns the game state into lists of card cells, with positions relative to the picture's top left
 * corner and in the table's own pixels. DrawingOf fixes the picture's size first, places a seat's
 * label against it, then hands over to the helper for that kind of pile, which appends cells
 * through Add in painting order. PileStep spaces the human's fan both here and in HandSlotAt, so a
 * press finds the card that was drawn there. WholeTrickDrawing and DraggedDrawing make layouts of
 * their own, while MarkLatestPlay changes a finished trick drawing and so has to run after it.
 */
#include "view/pile_drawing.h"

#include <algorithm>

#include "game/move_history.h"
#include "text/catalogue.h"
#include "text/shown_name.h"

namespace kurpalotti {

namespace {

// a / b to the nearest whole number, halves to even (b > 0, a >= 0).
int RoundHalfEven(int a, int b) {
    int q = a / b;
    // Doubling the remainder compares it with half of b without fractions: 71 / 4 gives 17
    // remainder 3, and 6 > 4 rounds up to 18. On an exact half only an odd q moves, so 6 / 4 gives
    // 2 and 10 / 4 stays 2.
    const int twice = 2 * (a % b);
    if (twice > b || (twice == b && q % 2 == 1)) ++q;
    return q;
}

// The cell array has kPileSlots places and the bound is not checked here, so one drawing may take
// at most that many cells.
void Add(PileDrawing& d, int x, int y, int card, CellMode mode, int stands = -1) {
    d.cells[d.cellCount++] = Cell{x, y, card, mode, stands};
}

// Seat 0 is always face up: a selected card is raised, a refused one highlighted.
void DrawHumanHand(PileDrawing& d, const Pile& pile, int n, int step, std::int32_t cardHeight) {
    // Unselected cards sit a sixth of a card down, leaving room above for raised ones: cards 96
    // high are lowered by 16, which together fill the 112 pixels of seat 0's place.
    const int lowered = RoundHalfEven(cardHeight, 6);
    for (int i = 0; i < n; ++i) {
        const CardMark mark = pile.marks[i];
        Add(d, static_cast<std::int16_t>(i * step), mark == kSelected ? 0 : lowered, pile.cards[i],
            mark == kRefused ? CellMode::HighlightedFace : CellMode::Face, pile.cards[i]);
    }
}

// A computer's hand shows backs, and the chosen cards' faces just before they are played;
// under Debug every face shows, the chosen ones highlighted.
void DrawComputerHand(PileDrawing& d, const GameState& state, const Pile& pile, int index, int n,
                      int step) {
    const bool debug = state.frame.debugMode;
    const bool across = index == 2;
    // Seat 1 lays each card over the one before; seats 2 and 3 lay slot 0 uppermost.
    const bool ascending = index == 1;
    for (int k = 0; k < n; ++k) {
        // Only the painting order is reversed; the offset below still follows slot i. With three
        // cards, seats 2 and 3 paint slots 2, 1, 0, so cell k is not slot k there.
        const int i = ascending ? k : n - 1 - k;
        const bool selected = pile.marks[i] == kSelected;
        CellMode mode;
        if (debug)
            mode = selected ? CellMode::HighlightedFace : CellMode::Face;
        else
            mode = selected ? CellMode::Face : CellMode::Back;
        const int offset = static_cast<std::int16_t>(i * step);
        const int card = mode == CellMode::Back ? state.frame.CardBack : pile.cards[i];
        Add(d, across ? offset : 0, across ? 0 : offset, card, mode, pile.cards[i]);
    }
}

// Backs only, Debug or not: a stack that creeps one pixel right and down every eight cards.
void DrawStack(PileDrawing& d, const GameState& state, const Pile& pile, int n) {
    if (n == 0) return Add(d, 0, 0, 0, CellMode::EmptyPlace);
    for (int i = 0; i < n; ++i) {
        // Rounding puts the first shift at i = 5, not 8: cards 0 to 4 lie at 0, 5 to 11 at 1, 12
        // to 20 at 2.
        const int offset = RoundHalfEven(i, 8);
        Add(d, offset, offset, state.frame.CardBack, CellMode::Back, pile.cards[i]);
    }
}

// The last four cards at most, the top card rightmost; Valekurpalotti hides them.
void DrawTablePile(PileDrawing& d, const GameState& state, const Pile& pile, int n, int step) {
    if (n == 0) return Add(d, 0, 0, 0, CellMode::EmptyTablePlace);
    const bool hidden = TrickHidden(state);
    // Offsets count from the first card shown, so with six cards slots 2 to 5 take the offsets 0
    // to 3 steps.
    const int first = n > 4 ? n - 4 : 0;
    for (int i = first; i < n; ++i) {
        if (hidden)
            Add(d, (i - first) * step, 0, state.frame.CardBack, CellMode::Back, pile.cards[i]);
        else
            Add(d, (i - first) * step, 0, pile.cards[i], CellMode::Face, pile.cards[i]);
    }
}

}  // namespace

int PileStep(int index, int n, std::int32_t cardWidth, std::int32_t cardHeight) {
    // Halving the step from 19 cards on keeps a long fan short: with cards 71 wide, 18 cards span
    // 17 * 18 + 71 = 377, while 19 span 18 * 9 + 71 = 233.
    const bool crowded = n >= 19;
    switch (index) {
        case 0:
        case 2:
            return RoundHalfEven(cardWidth, crowded ? 8 : 4);
        case 1:
        case 3:
            return RoundHalfEven(cardHeight, crowded ? 12 : 6);
        case kTablePile:
            return RoundHalfEven(cardWidth, 8);
        default:
            return 0;
    }
}

int HandSlotAt(int x, int n, std::int32_t cardWidth) {
    if (n <= 0 || x < 0) return -1;
    // Seat 0's step depends on the width alone, so the height can be 0. Three cards 71 wide have a
    // step of 18: x 0 to 17 is slot 0, 18 to 35 slot 1, 36 to 106 slot 2, and 107 is past the fan.
    const int step = PileStep(0, n, cardWidth, 0);
    for (int k = 0; k < n - 1; ++k)
        if (k * step <= x && x < (k + 1) * step) return k;
    const int last = (n - 1) * step;
    return last <= x && x < last + cardWidth ? n - 1 : -1;
}

PileDrawing DraggedDrawing(const GameState& state, int from) {
    PileDrawing d;
    const Pile& pile = state.piles[from];
    const int n = CountCards(pile);
    if (from == kDeck) {
        if (n > 0) Add(d, 0, 0, state.frame.CardBack, CellMode::Back);
    } else if (from == 0) {
        const int step = RoundHalfEven(state.cardWidth, 4);
        // The number of cells so far gives the position, so selected cards close up whatever slots
        // they come from: slots 1 and 5 land at 0 and one step.
        for (int i = 0; i < n; ++i)
            if (pile.marks[i] == kSelected) Add(d, d.cellCount * step, 0, pile.cards[i], CellMode::Face);
    }
    if (d.cellCount > 0)
        d.picture = {0, 0, (d.cellCount - 1) * RoundHalfEven(state.cardWidth, 4) + state.cardWidth,
                     state.cardHeight};
    return d;
}

void MarkLatestPlay(PileDrawing& drawing, const Pile& trick, std::span<const Card> latest) {
    const int n = CountCards(trick);
    const int k = static_cast<int>(latest.size());
    if (k == 0 || k > n) return;
    // The top k cards must match in order; one mismatch leaves the whole drawing unmarked.
    for (int i = 0; i < k; ++i)
        if (trick.cards[static_cast<std::size_t>(n - k + i)] != latest[static_cast<std::size_t>(i)])
            return;
    // Counting back from the last cell relies on cells running bottom to top. The trick's picture
    // may hold fewer cells than the play has cards: five cards on four cells start at 0 and mark
    // all four.
    for (int c = std::max(drawing.cellCount - k, 0); c < drawing.cellCount; ++c) {
        CellMode& mode = drawing.cells[static_cast<std::size_t>(c)].mode;
        if (mode == CellMode::Face) mode = CellMode::LatestFace;
        if (mode == CellMode::Back) mode = CellMode::LatestBack;
    }
}

std::string PileTooltip(const std::string& title, int n, std::int16_t language) {
    const Texts& texts = TextsFor(language);
    return title + ": " + std::to_string(n) + " " +
           std::string(n == 1 ? texts.cardSingular : texts.cardPlural);
}

PileDrawing WholeTrickDrawing(const GameState& state, const Rect& tablePile) {
    constexpr int kMargin = 8;
    constexpr int kTableHeight = kClientHeight - 20;  // the status bar takes the rest
    PileDrawing d;
    const Pile& pile = state.piles[kTablePile];
    const int n = CountCards(pile);
    d.tooltip = PileTooltip(ShownName(state.pileTitles[kTablePile]), n, state.frame.Language);
    if (n == 0) return d;
    const int step = RoundHalfEven(state.cardWidth, 4);
    const int rowStep = RoundHalfEven(state.cardHeight, 3);
    // The first card takes its full width and each further one a step: (569 - 16 - 71) / 18 + 1 =
    // 27 per row. The inner max prevents division by zero, the outer keeps perRow usable as a
    // divisor.
    const int perRow =
        std::max(1, 1 + (kClientWidth - 2 * kMargin - state.cardWidth) / std::max(step, 1));
    // Rounds up, so 28 cards at 27 per row make 2 rows.
    const int rows = (n + perRow - 1) / perRow;
    const int width = (std::min(n, perRow) - 1) * step + state.cardWidth;
    const int height = (rows - 1) * rowStep + state.cardHeight;
    const int centreX = tablePile.left + tablePile.width / 2;
    const int centreY = tablePile.top + tablePile.height / 2;
    // std::clamp needs its lower bound no greater than its upper, so the spread has to fit inside
    // the margins, at most 553 wide and 449 high.
    d.picture = {std::clamp(centreX - width / 2, kMargin, kClientWidth - kMargin - width),
                 std::clamp(centreY - height / 2, kMargin, kTableHeight - kMargin - height), width,
                 height};
    const bool hidden = TrickHidden(state);
    for (int i = 0; i < n; ++i)
        Add(d, (i % perRow) * step, (i / perRow) * rowStep,
            hidden ? state.frame.CardBack : pile.cards[i], hidden ? CellMode::Back : CellMode::Face);
    return d;
}

PileDrawing DrawingOf(const GameState& state, int index, const Rect& picture, int labelWidth) {
    return DrawingOf(state, index, picture, labelWidth, state.piles[index]);
}

// Only the cards and their marks come from `pile`; the title, language, card sizes and back, Debug
// and whether the trick is hidden still come from `state`.
PileDrawing DrawingOf(const GameState& state, int index, const Rect& picture, int labelWidth,
                      const Pile& pile) {
    PileDrawing d;
    const int n = CountCards(pile);
    const int step = PileStep(index, n, state.cardWidth, state.cardHeight);
    d.tooltip = PileTooltip(ShownName(state.pileTitles[index]), n, state.frame.Language);
    d.picture = picture;

    // A hand's picture is exactly as large as its fan, centred on the table.
    if (index == 0 || index == 2) {
        // Size and position along the fan are worked out afresh, so only the other axis of
        // `picture` matters for a hand. Thirteen cards 71 wide give 12 * 18 + 71 = 287 and left =
        // 141.
        d.picture.width = (n - 1) * step + state.cardWidth;
        d.picture.left = (kClientWidth - d.picture.width) / 2;
    } else if (index == 1 || index == 3) {
        d.picture.height = (n - 1) * step + state.cardHeight;
        d.picture.top = (kClientHeight - d.picture.height) / 2;
    }
    // Bound after the resizing above, because the labels follow the fan's actual ends.
    const Rect& p = d.picture;
    switch (index) {
        case 0:
            d.label = {p.left - labelWidth - 5, kLabelPlaces[0].top};
            DrawHumanHand(d, pile, n, step, state.cardHeight);
            break;
        case 1:
            d.label = {kLabelPlaces[1].left, p.top - 20};
            DrawComputerHand(d, state, pile, index, n, step);
            break;
        case 2:
            d.label = {p.left + p.width + 5, kLabelPlaces[2].top};
            DrawComputerHand(d, state, pile, index, n, step);
            break;
        case 3:
            d.label = {kLabelPlaces[3].left, p.top + p.height + 5};
            DrawComputerHand(d, state, pile, index, n, step);
            break;
        case kTablePile:
            DrawTablePile(d, state, pile, n, step);
            break;
        default:
            DrawStack(d, state, pile, n);
    }
    return d;
}

}  // namespace kurpalotti
