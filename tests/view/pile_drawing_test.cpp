// The drawing of every pile worked out as numbers: steps, the hands' size and place, the seat
// labels' places, tooltips, and which cells are drawn where, in which mode and order.
#include "view/pile_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace kurpalotti {

bool operator==(const Cell& a, const Cell& b) {
    return a.x == b.x && a.y == b.y && a.card == b.card && a.mode == b.mode;
}

// Printed in failure messages as (x, y, card, mode).
void PrintTo(const Cell& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ", " << c.card << ", mode " << static_cast<int>(c.mode)
        << ")";
}

namespace {

constexpr CellMode kFace = CellMode::Face;
constexpr CellMode kBack = CellMode::Back;
constexpr CellMode kHigh = CellMode::HighlightedFace;

// A table with the usual 71 × 96 card, named seats and the fixed titles of the other piles.
GameState MakeState() {
    GameState state;
    state.pileTitles = {"Pelaaja 1", "Ville", "Äijä-Pekka", "Pelaaja 4",
                        "Pakka",     "Tikki", "Kaatopakka"};
    state.cardWidth = 71;
    state.cardHeight = 96;
    state.frame.CardBack = 54;
    return state;
}

// Fills pile `index` with `cards` from slot 0 upward and the given marks (missing marks are 0).
void Lay(GameState& state, int index, std::initializer_list<Card> cards,
         std::initializer_list<CardMark> marks = {}) {
    Pile& pile = state.piles[index];
    pile = PileHolding(cards);
    int i = 0;
    for (CardMark m : marks)
        pile.marks[i++] = m;
}

// Fills pile `index` with n distinct cards 0, 1, ..., n - 1.
void LayCount(GameState& state, int index, int n) {
    Pile& pile = state.piles[index];
    pile = Pile{};
    for (int i = 0; i < n; ++i)
        PutOnTop(pile, static_cast<Card>(i));
}

PileDrawing Draw(const GameState& state, int index, int labelWidth = 0) {
    return DrawingOf(state, index, kPicturePlaces[index], labelWidth);
}

std::vector<Cell> CellsOf(const PileDrawing& d) {
    return {d.cells.begin(), d.cells.begin() + d.cellCount};
}

// A centred start: (total - size) / 2, a half pixel going either way.
bool Centred(int start, int size, int total) {
    return std::abs(2 * start - (total - size)) <= 1;
}

TEST(PileStep, FollowsCardSizeAndSwitchesAtNineteenCards) {
    struct Case {
        int index, n, width, height, step;
    };
    const Case cases[] = {
        // 71 × 96: 17.75 → 18, 8.875 → 9, 16, 8
        {0, 1, 71, 96, 18},
        {0, 18, 71, 96, 18},
        {0, 19, 71, 96, 9},
        {0, 52, 71, 96, 9},
        {2, 5, 71, 96, 18},
        {2, 18, 71, 96, 18},
        {2, 19, 71, 96, 9},
        {1, 5, 71, 96, 16},
        {1, 18, 71, 96, 16},
        {1, 19, 71, 96, 8},
        {3, 18, 71, 96, 16},
        {3, 19, 71, 96, 8},
        {5, 1, 71, 96, 9},
        {5, 4, 71, 96, 9},
        {5, 30, 71, 96, 9},
        {0, 0, 71, 96, 18},
        // halves go to the even neighbour: 16.5 → 16, 17.5 → 18, 8.25 → 8, 8.75 → 9
        {0, 5, 66, 105, 16},
        {2, 18, 70, 96, 18},
        {0, 19, 66, 105, 8},
        {1, 5, 66, 105, 18},
        {3, 5, 66, 99, 16},
        {1, 19, 66, 105, 9},
        {3, 19, 66, 90, 8},
        {3, 19, 66, 102, 8},
        {5, 3, 66, 105, 8},
        {5, 3, 68, 96, 8},
        {5, 3, 76, 96, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PileStep(c.index, c.n, c.width, c.height), c.step)
            << "pile " << c.index << ", " << c.n << " cards, card " << c.width << " × " << c.height;
}

// A hand's picture is one card plus a step per further card, centred on the 569 × 485 table;
// the other two measures stay as they were.
TEST(HandPlace, SizedToTheFanAndCentred) {
    struct Case {
        int seat, n, cardWidth, cardHeight;
        int size;  // width for seats 0 and 2, height for seats 1 and 3
    };
    const Case cases[] = {
        {0, 5, 71, 96, 143},  {0, 18, 71, 96, 377}, {0, 19, 71, 96, 233}, {0, 1, 71, 96, 71},
        {0, 52, 71, 96, 530}, {2, 5, 71, 96, 143},  {2, 19, 71, 96, 233}, {1, 5, 71, 96, 160},
        {1, 18, 71, 96, 368}, {1, 19, 71, 96, 240}, {3, 18, 71, 96, 368}, {3, 52, 71, 96, 504},
        {0, 0, 71, 96, 53},   {1, 0, 71, 96, 80},   {0, 5, 66, 105, 130}, {1, 5, 66, 105, 177},
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        state.cardWidth = c.cardWidth;
        state.cardHeight = c.cardHeight;
        LayCount(state, c.seat, c.n);
        // A place from an earlier drawing: the measures the hand sets must not be kept from it.
        Rect before = kPicturePlaces[c.seat];
        if (c.seat % 2 == 0)
            before.left = 1, before.width = 2;
        else
            before.top = 1, before.height = 2;
        const Rect p = DrawingOf(state, c.seat, before, 40).picture;
        SCOPED_TRACE("seat " + std::to_string(c.seat) + ", " + std::to_string(c.n) + " cards");
        if (c.seat % 2 == 0) {
            EXPECT_EQ(p.width, c.size);
            EXPECT_TRUE(Centred(p.left, p.width, 569)) << "left " << p.left;
            EXPECT_EQ(p.top, before.top);
            EXPECT_EQ(p.height, before.height);
        } else {
            EXPECT_EQ(p.height, c.size);
            EXPECT_TRUE(Centred(p.top, p.height, 485)) << "top " << p.top;
            EXPECT_EQ(p.left, before.left);
            EXPECT_EQ(p.width, before.width);
        }
    }
}

TEST(HandPlace, EvenMarginsGiveExactLeft) {
    struct Case {
        int seat, n, left;
    };
    for (Case c : {Case{0, 5, 213}, {0, 18, 96}, {0, 19, 168}, {2, 5, 213}, {2, 1, 249}}) {
        GameState state = MakeState();
        LayCount(state, c.seat, c.n);
        EXPECT_EQ(Draw(state, c.seat).picture.left, c.left) << "seat " << c.seat << ", " << c.n;
    }
}

TEST(HandPlace, LabelStandsBesideTheHand) {
    struct Case {
        int seat, n, labelWidth;
    };
    for (Case c : {Case{0, 5, 60},
                   {0, 19, 37},
                   {0, 0, 50},
                   {1, 18, 44},
                   {1, 3, 44},
                   {2, 5, 70},
                   {2, 19, 70},
                   {3, 19, 55},
                   {3, 5, 55}}) {
        GameState state = MakeState();
        LayCount(state, c.seat, c.n);
        const PileDrawing d = Draw(state, c.seat, c.labelWidth);
        const Rect& p = d.picture;
        SCOPED_TRACE("seat " + std::to_string(c.seat) + ", " + std::to_string(c.n) + " cards");
        switch (c.seat) {
            case 0:  // left of the hand, its right edge 5 pixels from it
                EXPECT_EQ(d.label.left, p.left - c.labelWidth - 5);
                EXPECT_EQ(d.label.top, 440);
                break;
            case 1:  // above the hand
                EXPECT_EQ(d.label.left, 8);
                EXPECT_EQ(d.label.top, p.top - 20);
                break;
            case 2:  // right of the hand
                EXPECT_EQ(d.label.left, p.left + p.width + 5);
                EXPECT_EQ(d.label.top, 8);
                break;
            case 3:  // below the hand
                EXPECT_EQ(d.label.left, 505);
                EXPECT_EQ(d.label.top, p.top + p.height + 5);
                break;
        }
    }
    // The worked case: five cards of seat 0 start at 213, so a 60-pixel label starts at 148.
    GameState state = MakeState();
    LayCount(state, 0, 5);
    EXPECT_EQ(Draw(state, 0, 60).label.left, 148);
}

TEST(FixedPictures, KeepTheirPlaceWhateverTheyHold) {
    for (int index : {kDeck, kTablePile, kTrash}) {
        for (int n : {0, 1, 7, 52}) {
            GameState state = MakeState();
            LayCount(state, index, n);
            const Rect before{11, 22, 33, 44};
            EXPECT_EQ(DrawingOf(state, index, before, 0).picture, before)
                << "pile " << index << ", " << n << " cards";
            EXPECT_EQ(Draw(state, index).picture, kPicturePlaces[index]);
        }
    }
}

TEST(Tooltip, TitleCountAndWordForm) {
    struct Case {
        int index, n;
        const char* tooltip;
    };
    const Case cases[] = {
        {kDeck, 32, "Pakka: 32 korttia"},
        {kTablePile, 1, "Tikki: 1 kortti"},
        {kDeck, 0, "Pakka: 0 korttia"},
        {2, 5, "Äijä-Pekka: 5 korttia"},
        {kTrash, 52, "Kaatopakka: 52 korttia"},
        {0, 1, "Pelaaja 1: 1 kortti"},
        {1, 0, "Ville: 0 korttia"},
        {3, 21, "Pelaaja 4: 21 korttia"},  // ends in 1 but is not one card
        {kTablePile, 11, "Tikki: 11 korttia"},
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        LayCount(state, c.index, c.n);
        EXPECT_EQ(Draw(state, c.index).tooltip, c.tooltip);
    }
    GameState unnamed = MakeState();
    unnamed.pileTitles[1] = "";
    LayCount(unnamed, 1, 5);
    EXPECT_EQ(Draw(unnamed, 1).tooltip, ": 5 korttia");
    EXPECT_EQ(PileTooltip("Tikki", 2), "Tikki: 2 korttia");
}

// The Deck and the Trash: backs only, a stack creeping right and down every eight cards.
TEST(Stack, BacksCreepOnePixelEveryEightCards) {
    struct Slot {
        int slot, offset;
    };
    // i / 8 rounded, halves to even: 4 → 0.5 → 0, 12 → 1.5 → 2, 20 → 2.5 → 2, 28 → 3.5 → 4 ...
    const Slot slots[] = {{0, 0},  {3, 0},  {4, 0},  {5, 1},  {11, 1}, {12, 2}, {19, 2}, {20, 2},
                          {21, 3}, {27, 3}, {28, 4}, {36, 4}, {37, 5}, {44, 6}, {45, 6}, {51, 6}};
    for (int index : {kDeck, kTrash}) {
        for (bool debug : {false, true}) {
            GameState state = MakeState();
            state.frame.debugMode = debug;
            state.frame.CardBack = 12;
            LayCount(state, index, 52);
            const PileDrawing d = Draw(state, index);
            SCOPED_TRACE("pile " + std::to_string(index) + (debug ? ", debug" : ""));
            ASSERT_EQ(d.cellCount, 52);
            for (int i = 0; i < 52; ++i) {
                EXPECT_EQ(d.cells[i].mode, kBack) << "slot " << i;
                EXPECT_EQ(d.cells[i].card, 12) << "slot " << i;
            }
            for (Slot s : slots)
                EXPECT_EQ(d.cells[s.slot], (Cell{s.offset, s.offset, 12, kBack}))
                    << "slot " << s.slot;
        }
    }
}

TEST(Stack, EmptyPilesShowTheirMarkers) {
    struct Case {
        int index;
        CellMode mode;
        bool debug;
        int gameType;
    };
    const Case cases[] = {
        {kDeck, CellMode::EmptyPlace, false, 0},
        {kTrash, CellMode::EmptyPlace, false, 0},
        {kDeck, CellMode::EmptyPlace, true, 1},
        {kTrash, CellMode::EmptyPlace, true, 2},
        {kTablePile, CellMode::EmptyTablePlace, false, 0},
        {kTablePile, CellMode::EmptyTablePlace, false, 1},
        {kTablePile, CellMode::EmptyTablePlace, true, 1},
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        state.frame.debugMode = c.debug;
        state.rules.GameType = static_cast<std::int16_t>(c.gameType);
        EXPECT_EQ(CellsOf(Draw(state, c.index)), (std::vector<Cell>{{0, 0, 0, c.mode}}))
            << "pile " << c.index;
    }
}

TEST(TablePileDrawing, ShowsTheLastFourCardsTopRightmost) {
    struct Case {
        int n;
        std::vector<int> slots;  // drawn left to right at x = 0, 9, 18, 27
    };
    const Case cases[] = {
        {1, {0}},          {3, {0, 1, 2}},    {4, {0, 1, 2, 3}},
        {5, {1, 2, 3, 4}}, {7, {3, 4, 5, 6}}, {52, {48, 49, 50, 51}},
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        // Slot i holds card 51 - i, so a cell's card tells its slot.
        Pile& pile = state.piles[kTablePile];
        for (int i = 0; i < c.n; ++i)
            PutOnTop(pile, static_cast<Card>(51 - i));
        std::vector<Cell> expected;
        for (std::size_t k = 0; k < c.slots.size(); ++k)
            expected.push_back({static_cast<int>(k) * 9, 0, 51 - c.slots[k], kFace});
        EXPECT_EQ(CellsOf(Draw(state, kTablePile)), expected) << c.n << " cards";
    }
}

TEST(TablePileDrawing, FacesOrBacksByGameTypeAndDebug) {
    struct Case {
        int gameType;
        bool debug;
        CellMode mode;
    };
    for (Case c : {Case{0, false, kFace},
                   {0, true, kFace},
                   {1, false, kBack},
                   {1, true, kFace},
                   {2, false, kFace},
                   {2, true, kFace}}) {
        GameState state = MakeState();
        state.rules.GameType = static_cast<std::int16_t>(c.gameType);
        state.frame.debugMode = c.debug;
        state.frame.CardBack = 3;
        Lay(state, kTablePile, {20, 30, 40, 50, 10, 22});
        const std::vector<Card> top = {40, 50, 10, 22};
        std::vector<Cell> expected;
        for (int k = 0; k < 4; ++k)
            expected.push_back({k * 9, 0, c.mode == kBack ? 3 : top[k], c.mode});
        EXPECT_EQ(CellsOf(Draw(state, kTablePile)), expected)
            << "game type " << c.gameType << (c.debug ? ", debug" : "");
    }
}

// The whole trick: every card once, bottom first, in rows of 27 a quarter card (18) apart and a
// third of a card (32) below each other; the picture fits its cells, centred on the TablePile
// where the table leaves room, never past the table's margins.
TEST(WholeTrickDrawing, EveryCardInRowsOnTheTable) {
    struct Case {
        int n;
        Rect trick;
        Rect picture;
    };
    const Rect trick = kPicturePlaces[kTablePile];  // centre (337, 229)
    const Case cases[] = {
        {0, trick, {}},
        {1, trick, {302, 181, 71, 96}},
        {5, trick, {266, 181, 143, 96}},
        {27, trick, {22, 181, 539, 96}},  // a full row: centred, it would run past the right margin
        {28, trick, {22, 165, 539, 128}},  // two rows, as wide as a full one
        {52, trick, {22, 165, 539, 128}},
        {52, {500, 420, 98, 96}, {22, 329, 539, 128}},  // at the table's corner: kept on it
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        for (int i = 0; i < c.n; ++i)
            PutOnTop(state.piles[kTablePile], static_cast<Card>(51 - i));
        const PileDrawing d = WholeTrickDrawing(state, c.trick);
        SCOPED_TRACE(std::to_string(c.n) + " cards");
        ASSERT_EQ(d.cellCount, c.n);
        EXPECT_EQ(d.tooltip, c.n == 0 ? "Tikki: 0 korttia" : "Tikki: " + std::to_string(c.n) +
                                                                 (c.n == 1 ? " kortti" : " korttia"));
        if (c.n == 0) continue;
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(d.cells[i], (Cell{(i % 27) * 18, (i / 27) * 32, 51 - i, kFace})) << i;
            EXPECT_LE(d.cells[i].x + 71, d.picture.width);
            EXPECT_LE(d.cells[i].y + 96, d.picture.height);
        }
        EXPECT_GE(d.picture.left, 8);
        EXPECT_LE(d.picture.left + d.picture.width, 569 - 8);
        EXPECT_GE(d.picture.top, 8);
        EXPECT_LE(d.picture.top + d.picture.height, 465 - 8);
        EXPECT_EQ(d.picture, c.picture);
    }
}

// Where the game hides the trick, its cards are shown as backs, the count still to be seen.
TEST(WholeTrickDrawing, BacksWhereTheTrickIsHidden) {
    for (bool debug : {false, true}) {
        GameState state = MakeState();
        state.rules.GameType = 1;
        state.frame.debugMode = debug;
        Lay(state, kTablePile, {20, 30, 40, 50, 10, 22});
        const PileDrawing d = WholeTrickDrawing(state, kPicturePlaces[kTablePile]);
        ASSERT_EQ(d.cellCount, 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(d.cells[i].mode, debug ? kFace : kBack) << i;
        EXPECT_EQ(d.cells[5].card, debug ? 22 : 54);
    }
}

// Seat 0 is face up, debug or not: a selected card raised to y = 0, a refused one highlighted
// in the lowered row at y = 16.
TEST(HumanHand, MarksRaiseOrHighlight) {
    for (bool debug : {false, true}) {
        for (int gameType : {0, 1}) {
            GameState state = MakeState();
            state.frame.debugMode = debug;
            state.rules.GameType = static_cast<std::int16_t>(gameType);
            Lay(state, 0, {5, 17, 29, 40, 51}, {0, 1, 2, 0, 1});
            const std::vector<Cell> expected = {{0, 16, 5, kFace},
                                                {18, 0, 17, kFace},
                                                {36, 16, 29, kHigh},
                                                {54, 16, 40, kFace},
                                                {72, 0, 51, kFace}};
            EXPECT_EQ(CellsOf(Draw(state, 0)), expected)
                << "game type " << gameType << (debug ? ", debug" : "");
        }
    }
    // The lowered row follows the card height: 105 / 6 = 17.5 → 18.
    GameState tall = MakeState();
    tall.cardWidth = 66;
    tall.cardHeight = 105;
    Lay(tall, 0, {5, 17}, {2, 1});
    EXPECT_EQ(CellsOf(Draw(tall, 0)), (std::vector<Cell>{{0, 18, 5, kHigh}, {16, 0, 17, kFace}}));
}

TEST(ComputerHand, ModesByMarkAndDebug) {
    struct Case {
        bool debug;
        CellMode unmarked, selected;
    };
    for (Case c : {Case{false, kBack, kFace}, {true, kFace, kHigh}}) {
        for (int seat : {1, 2, 3}) {
            GameState state = MakeState();
            state.frame.debugMode = c.debug;
            state.frame.CardBack = 1000;
            Lay(state, seat, {7, 19, 44}, {0, 1, 0});
            const std::vector<Card> cards = {7, 19, 44};
            const std::vector<CellMode> modes = {c.unmarked, c.selected, c.unmarked};
            const PileDrawing d = Draw(state, seat);
            ASSERT_EQ(d.cellCount, 3);
            for (const Cell& cell : CellsOf(d)) {
                // Which slot a cell is comes from its offset along the hand.
                const int slot = (seat == 2 ? cell.x / 18 : cell.y / 16);
                ASSERT_GE(slot, 0);
                ASSERT_LT(slot, 3);
                EXPECT_EQ(cell.mode, modes[slot]) << "seat " << seat << ", slot " << slot;
                EXPECT_EQ(cell.card, cell.mode == kBack ? 1000 : cards[slot])
                    << "seat " << seat << ", slot " << slot;
            }
        }
    }
}

// Seats 0 and 1 lay each card over the one before; seats 2 and 3 lay slot 0 uppermost.
TEST(HandOrder, DrawingOrderAndPlacesBySeat) {
    struct Case {
        int seat;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {0, {{0, 16, 10, kFace}, {18, 16, 20, kFace}, {36, 16, 30, kFace}}},
        {1, {{0, 0, 10, kFace}, {0, 16, 20, kFace}, {0, 32, 30, kFace}}},
        {2, {{36, 0, 30, kFace}, {18, 0, 20, kFace}, {0, 0, 10, kFace}}},
        {3, {{0, 32, 30, kFace}, {0, 16, 20, kFace}, {0, 0, 10, kFace}}},
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        state.frame.debugMode = true;  // faces, so every cell names its card
        Lay(state, c.seat, {10, 20, 30});
        EXPECT_EQ(CellsOf(Draw(state, c.seat)), c.cells) << "seat " << c.seat;
    }
}

TEST(HandOrder, CrowdedHandsUseTheSmallStep) {
    struct Case {
        int seat;
        Cell first, last;  // the first and the last cell drawn
    };
    const Case cases[] = {
        {0, {0, 16, 0, kFace}, {180, 16, 20, kFace}},
        {1, {0, 0, 54, kBack}, {0, 160, 54, kBack}},
        {2, {180, 0, 54, kBack}, {0, 0, 54, kBack}},
        {3, {0, 160, 54, kBack}, {0, 0, 54, kBack}},
    };
    for (const Case& c : cases) {
        GameState state = MakeState();
        LayCount(state, c.seat, 21);
        const PileDrawing d = Draw(state, c.seat);
        ASSERT_EQ(d.cellCount, 21) << "seat " << c.seat;
        EXPECT_EQ(d.cells[0], c.first) << "seat " << c.seat;
        EXPECT_EQ(d.cells[20], c.last) << "seat " << c.seat;
    }
}

TEST(HandOrder, EmptyHandDrawsNothing) {
    for (bool debug : {false, true}) {
        for (int seat = 0; seat < kSeats; ++seat) {
            GameState state = MakeState();
            state.frame.debugMode = debug;
            LayCount(state, seat, 0);
            EXPECT_EQ(Draw(state, seat).cellCount, 0) << "seat " << seat;
        }
    }
}

TEST(HandSlotAt, EachCardButTheLastOwnsItsVisibleStripAndTheLastItsFace) {
    struct Case {
        int n;
        int cardWidth;
        int x;
        int slot;
    };
    const Case cases[] = {
        // 19 cards of width 71: step 71 / 8 = 8.875 -> 9; the last card spans 162..232.
        {19, 71, 0, 0},
        {19, 71, 8, 0},
        {19, 71, 9, 1},
        {19, 71, 161, 17},
        {19, 71, 162, 18},
        {19, 71, 232, 18},
        {19, 71, 233, -1},
        // 18 cards still use a quarter card: step 71 / 4 = 17.75 -> 18; the last spans 306..376.
        {18, 71, 17, 0},
        {18, 71, 18, 1},
        {18, 71, 305, 16},
        {18, 71, 306, 17},
        {18, 71, 376, 17},
        {18, 71, 377, -1},
        // 5 cards of width 71: step 18; the last spans 72..142.
        {5, 71, 17, 0},
        {5, 71, 18, 1},
        {5, 71, 71, 3},
        {5, 71, 72, 4},
        {5, 71, 142, 4},
        {5, 71, 143, -1},
        // Halves go to the even neighbour: 70 / 4 = 17.5 -> 18, 74 / 4 = 18.5 -> 18,
        // 66 / 4 = 16.5 -> 16, 76 / 8 = 9.5 -> 10, 68 / 8 = 8.5 -> 8.
        {5, 70, 17, 0},
        {5, 70, 18, 1},
        {5, 70, 141, 4},
        {5, 70, 142, -1},
        {5, 74, 35, 1},
        {5, 74, 36, 2},
        {5, 74, 145, 4},
        {5, 74, 146, -1},
        {5, 66, 15, 0},
        {5, 66, 16, 1},
        {5, 66, 129, 4},
        {5, 66, 130, -1},
        {19, 76, 9, 0},
        {19, 76, 10, 1},
        {19, 76, 179, 17},
        {19, 76, 180, 18},
        {19, 76, 255, 18},
        {19, 76, 256, -1},
        {19, 68, 7, 0},
        {19, 68, 8, 1},
        {19, 68, 143, 17},
        {19, 68, 144, 18},
        {19, 68, 211, 18},
        {19, 68, 212, -1},
        // One card: its whole face; no cards: nothing.
        {1, 71, 0, 0},
        {1, 71, 70, 0},
        {1, 71, 71, -1},
        {0, 71, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandSlotAt(c.x, c.n, c.cardWidth), c.slot)
            << c.n << " cards of width " << c.cardWidth << ", x " << c.x;
}

// The latest play is framed on the trick while its cards lie on top, bottom first as they
// landed: in the trick's picture (which shows four cards at most), in the whole trick, as backs
// where the trick is hidden; a play covered, taken or reordered frames nothing.
TEST(LatestPlay, FramesTheCellsOfTheCardsStillOnTop) {
    GameState state = MakeState();
    Lay(state, kTablePile, {20, 21, 30, 31, 32, 5});
    const auto modes = [](const PileDrawing& d) {
        std::vector<CellMode> m;
        for (int i = 0; i < d.cellCount; ++i)
            m.push_back(d.cells[i].mode);
        return m;
    };
    constexpr CellMode kLatest = CellMode::LatestFace;
    struct Case {
        std::vector<Card> latest;
        std::vector<CellMode> trick;  // the picture's four cells, bottom first
    };
    const Case cases[] = {
        {{5}, {kFace, kFace, kFace, kLatest}},
        {{31, 32, 5}, {kFace, kLatest, kLatest, kLatest}},
        {{20, 21, 30, 31, 32, 5}, {kLatest, kLatest, kLatest, kLatest}},  // more than is shown
        {{}, {kFace, kFace, kFace, kFace}},
        {{32}, {kFace, kFace, kFace, kFace}},          // covered since
        {{5, 32}, {kFace, kFace, kFace, kFace}},       // not in the order it landed
        {{40}, {kFace, kFace, kFace, kFace}},          // not on the trick at all
        {{1, 20, 21, 30, 31, 32, 5}, {kFace, kFace, kFace, kFace}},  // more than the trick holds
    };
    for (const Case& c : cases) {
        PileDrawing d = Draw(state, kTablePile);
        const std::vector<Cell> before = CellsOf(d);
        MarkLatestPlay(d, state.piles[kTablePile], c.latest);
        EXPECT_EQ(modes(d), c.trick) << c.latest.size() << " cards";
        for (int i = 0; i < d.cellCount; ++i) {  // only the mode changes
            EXPECT_EQ(d.cells[i].x, before[i].x);
            EXPECT_EQ(d.cells[i].card, before[i].card);
        }
    }
    PileDrawing whole = WholeTrickDrawing(state, kPicturePlaces[kTablePile]);
    MarkLatestPlay(whole, state.piles[kTablePile], std::vector<Card>{32, 5});
    EXPECT_EQ(modes(whole),
              (std::vector<CellMode>{kFace, kFace, kFace, kFace, kLatest, kLatest}));

    state.rules.GameType = 1;  // the trick lies face down
    PileDrawing hidden = Draw(state, kTablePile);
    MarkLatestPlay(hidden, state.piles[kTablePile], std::vector<Card>{5});
    EXPECT_EQ(modes(hidden),
              (std::vector<CellMode>{kBack, kBack, kBack, CellMode::LatestBack}));
    EXPECT_EQ(hidden.cells[3].card, 54) << "still the back's design";

    Lay(state, kTablePile, {});
    PileDrawing empty = Draw(state, kTablePile);
    MarkLatestPlay(empty, state.piles[kTablePile], std::vector<Card>{5});
    EXPECT_EQ(modes(empty), (std::vector<CellMode>{CellMode::EmptyTablePlace}));
}

}  // namespace
}  // namespace kurpalotti
