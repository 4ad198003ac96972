// Cards on their way, as numbers: where a glide starts and lands for the piles' real drawings,
// which side a card shows on the way, and where it stands at a moment of the journey.
#include "view/glide.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kurpalotti {
namespace {

GameState TableForGlides() {
    GameState state;
    state.pileTitles = {"Pelaaja 1", "Pelaaja 2", "Pelaaja 3", "Pelaaja 4",
                        "Pakka",     "Tikki",     "Kaatopakka"};
    state.frame.CardBack = 54;
    return state;
}

PileDrawing DrawnAt(const GameState& state, int index) {
    return DrawingOf(state, index, kPicturePlaces[index], 60);
}

// The drawings of a transfer of the top card of `from` to `to`: before it left, and as `to`
// shows it once it has landed (sorted, as hands are).
struct Transfer {
    PileDrawing source;
    PileDrawing landing;
    Card card;
};

Transfer MoveTopCard(GameState& state, int from, int to) {
    Transfer t;
    t.source = DrawnAt(state, from);
    t.card = TopCard(state.piles[from]);
    MoveTop(state.piles[from], state.piles[to], 1);
    if (to < kSeats) SortPile(state.piles[to]);
    t.landing = DrawnAt(state, to);
    return t;
}

// Where a drawing shows a card, on the table.
std::pair<int, int> PlaceOf(const PileDrawing& d, Card card) {
    for (int i = 0; i < d.cellCount; ++i)
        if (d.cells[i].stands == card)
            return {d.picture.left + d.cells[i].x, d.picture.top + d.cells[i].y};
    ADD_FAILURE() << "card " << card << " is not drawn";
    return {0, 0};
}

bool ShowsFace(CellMode mode) {
    return mode == CellMode::Face || mode == CellMode::HighlightedFace;
}

struct TransferCase {
    const char* name;
    int from;
    int to;
    bool debug;
    bool faceAtStart;
    bool faceAtEnd;
};

void PrintTo(const TransferCase& c, std::ostream* os) {
    *os << c.name;
}

class GlideEnds : public ::testing::TestWithParam<TransferCase> {};

// Each kind of transfer starts where the source showed the card and lands where the
// destination shows it, with the side each shows; a card the human may not see stays a back.
TEST_P(GlideEnds, StartAndLandWhereThePicturesShowTheCard) {
    const TransferCase& c = GetParam();
    GameState state = TableForGlides();
    state.frame.debugMode = c.debug;
    state.piles[kDeck] = PileHolding({0, 9, 17, 22, 30, 41, 51});
    state.piles[0] = PileHolding({4, 12, 40});
    state.piles[1] = PileHolding({5, 13, 45});
    state.piles[3] = PileHolding({6, 14, 46});
    state.piles[kTablePile] = PileHolding({7, 15, 23, 31, 39, 47});
    const Transfer t = MoveTopCard(state, c.from, c.to);
    const Glide glide = PlanGlide(t.source, t.landing, std::span<const Card>(&t.card, 1));
    ASSERT_EQ(glide.count, 1);
    const Flight& f = glide.flights[0];
    EXPECT_EQ(std::make_pair(f.from.x, f.from.y), PlaceOf(t.source, t.card));
    EXPECT_EQ(std::make_pair(f.to.x, f.to.y), PlaceOf(t.landing, t.card));
    EXPECT_EQ(ShowsFace(f.from.mode), c.faceAtStart);
    EXPECT_EQ(ShowsFace(f.to.mode), c.faceAtEnd);
    // A back shows the back design, never the card.
    EXPECT_EQ(f.from.card, c.faceAtStart ? t.card : 54);
    EXPECT_EQ(f.to.card, c.faceAtEnd ? t.card : 54);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, GlideEnds,
    ::testing::Values(TransferCase{"DeckToHuman", kDeck, 0, false, false, true},
                      TransferCase{"DeckToComputer", kDeck, 1, false, false, false},
                      TransferCase{"DeckToComputerUnderDebug", kDeck, 1, true, false, true},
                      TransferCase{"DeckToTrick", kDeck, kTablePile, false, false, true},
                      TransferCase{"TrickToHuman", kTablePile, 0, false, true, true},
                      TransferCase{"TrickToComputer", kTablePile, 3, false, true, false},
                      TransferCase{"TrickToTrash", kTablePile, kTrash, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlidePlan, AComputerSeatsChosenCardsStartFaceUpTheOthersStayUnseen) {
    GameState state = TableForGlides();
    state.piles[2] = PileHolding({8, 9, 20, 33});
    state.piles[2].marks[1] = kSelected;  // the chosen card, shown before it is played
    state.piles[kTablePile] = PileHolding({4});
    const PileDrawing chosen = DrawnAt(state, 2);
    MoveSelection(state.piles[2], state.piles[kTablePile], 2);
    const PileDrawing landing = DrawnAt(state, kTablePile);
    const Card played = 9;
    const Glide glide = PlanGlide(chosen, landing, std::span<const Card>(&played, 1));
    ASSERT_EQ(glide.count, 1);
    EXPECT_EQ(glide.flights[0].from.mode, CellMode::Face);
    EXPECT_EQ(glide.flights[0].from.card, 9);
    EXPECT_EQ(std::make_pair(glide.flights[0].to.x, glide.flights[0].to.y), PlaceOf(landing, 9));
}

// A play of more cards than the trick's picture shows (four fives and a wild two): a card that
// lands beneath the four shown lands on the first cell, with the look it left with.
TEST(GlidePlan, CardsLandingUnseenGoToTheTricksFirstCellAsTheyLeft) {
    GameState state = TableForGlides();
    state.piles[0] = PileHolding({5, 16, 17, 18, 19, 40});
    for (int i = 0; i < 5; ++i)
        state.piles[0].marks[i] = kSelected;
    state.piles[kTablePile] = PileHolding({4, 8});
    const PileDrawing hand = DrawnAt(state, 0);
    MoveSelection(state.piles[0], state.piles[kTablePile], 2);
    const PileDrawing landing = DrawnAt(state, kTablePile);
    const std::vector<Card> played = {5, 16, 17, 18, 19};
    const Glide glide = PlanGlide(hand, landing, played);
    ASSERT_EQ(glide.count, 5);
    int unseen = 0;
    for (int i = 0; i < glide.count; ++i) {
        const Flight& f = glide.flights[i];
        SCOPED_TRACE(played[i]);
        EXPECT_EQ(f.from.y, hand.picture.top) << "raised as selected";
        EXPECT_EQ(f.to.mode, CellMode::Face);
        EXPECT_EQ(f.to.card, played[i]);
        bool shown = false;
        for (int c = 0; c < landing.cellCount; ++c)
            shown = shown || landing.cells[c].stands == played[i];
        if (shown) {
            EXPECT_EQ(std::make_pair(f.to.x, f.to.y), PlaceOf(landing, played[i]));
        } else {
            ++unseen;
            EXPECT_EQ(std::make_pair(f.to.x, f.to.y),
                      std::make_pair(landing.picture.left, landing.picture.top));
        }
    }
    EXPECT_EQ(unseen, 1);

    PileDrawing blank;  // a source that showed nothing, to a landing that shows nothing either
    const Card nowhere = 16;
    EXPECT_EQ(PlanGlide(blank, blank, std::span<const Card>(&nowhere, 1)).count, 0);
}

TEST(GlidePlan, ACardTurnsOverAtHalfWayAndEasesInAndOut) {
    Flight f;
    f.from = Cell{100, 200, 54, CellMode::Back, 7};
    f.to = Cell{300, 0, 7, CellMode::Face, 7};
    struct Moment {
        double t;
        double x, y, width;
        CellMode mode;
    };
    for (const Moment& m :
         {Moment{0, 100, 200, 1, CellMode::Back}, Moment{0.25, 125, 175, 0.75, CellMode::Back},
          Moment{0.5, 200, 100, 0, CellMode::Face}, Moment{0.75, 275, 25, 0.75, CellMode::Face},
          Moment{1, 300, 0, 1, CellMode::Face}, Moment{1.5, 300, 0, 1, CellMode::Face}}) {
        SCOPED_TRACE(m.t);
        const CardInFlight c = InFlight(f, m.t);
        EXPECT_DOUBLE_EQ(c.x, m.x);
        EXPECT_DOUBLE_EQ(c.y, m.y);
        EXPECT_DOUBLE_EQ(c.width, m.width);
        EXPECT_EQ(c.mode, m.mode);
        EXPECT_EQ(c.card, m.mode == CellMode::Back ? 54 : 7);
    }
    // The same side at both ends: the card keeps its width all the way.
    f.from = Cell{0, 0, 7, CellMode::Face, 7};
    EXPECT_DOUBLE_EQ(InFlight(f, 0.5).width, 1);
    EXPECT_DOUBLE_EQ(InFlight(f, 0.1).width, 1);
}

}  // namespace
}  // namespace kurpalotti
