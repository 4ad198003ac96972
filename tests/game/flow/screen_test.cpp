// What the player sees while the game waits: at every pause, the screen as the window has painted
// it. The status line and the labels are painted only when window events are processed, so a
// text put up after a pause, or without the events processed before it, shows as the old one
// here; a pile is painted the moment it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_rig.h"
#include "game/pacing.h"
#include "text/possessive.h"

namespace kurpalotti::flow {
namespace {

using ScreenTest = FlowTest;
using testing::PaintedHand;
using testing::Screen;

constexpr int kTurnPause = 200;  // the pause after a turn is announced, at the default speed

std::string TurnText(const GameState& state, int seat) {
    return Possessive(state.pileTitles[seat], state.frame.Language) + " vuoro...";
}

// Through the pause after each announcement the status line names the seat to move, and that
// seat's label is the large one.
TEST_F(ScreenTest, TheTurnTextAndTheLabelsAreOnScreenThroughTheTurnsPause) {
    for (std::uint32_t seed : {3u, 17u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game.Seed(seed);
        game.NewGame();  // deals and plays up to the human's move
        ASSERT_TRUE(game.Idle());
        int announced = 0;
        std::vector<int> seatsOnScreen;
        for (const Screen& screen : table.screens) {
            if (screen.milliseconds != kTurnPause) continue;
            ++announced;
            ASSERT_GE(screen.emphasised, 0);
            seatsOnScreen.push_back(screen.emphasised);
            EXPECT_EQ(screen.status, TurnText(game.state(), screen.emphasised));
        }
        EXPECT_GT(announced, 0) << "no turn was announced before the human's move";
        // The seats announced are those the game passed the turn to, in order.
        EXPECT_EQ(seatsOnScreen, events.turns);
        table.screens.clear();
        events.turns.clear();
    }
}

// Each seat's label shows from the first pause after the seat has received its first card: the
// labels are brought up to date before every card is dealt.
TEST_F(ScreenTest, TheLabelsFollowTheDealCardByCard) {
    testing::ResetDeal(game);
    testing::DealCards(game);
    // The shuffled Deck's pause, then two pauses for each of the twenty cards.
    std::vector<Screen> deal;
    std::copy_if(table.screens.begin(), table.screens.end(), std::back_inserter(deal),
                 [](const Screen& s) { return s.milliseconds > 0; });
    ASSERT_EQ(deal.size(), 1u + 2u * 20u);
    EXPECT_EQ(deal[0].labels, (std::array<bool, 4>{false, false, false, false}));
    for (int card = 0; card < 20; ++card) {
        // Card k goes to seat k % 4, starting with seat 0; before it, the seats of the cards
        // already dealt hold cards.
        std::array<bool, 4> expected{};
        for (int seat = 0; seat < kSeats; ++seat)
            expected[seat] = seat < card;
        for (int pause : {1, 2})
            EXPECT_EQ(deal[static_cast<std::size_t>(2 * card + pause)].labels, expected)
                << "card " << card << ", pause " << pause;
    }
}

// A trick picked up goes into the hand a card at a time, and the hand is shown sorted every time
// a card arrives, not only after the last.
TEST_F(ScreenTest, APickedUpTrickIsShownSortedAfterEveryCard) {
    Layout layout =
        Position({C(3, 0), C(4, 0)}, {C(3, 1), C(6, 1)}, {C(3, 2), C(4, 2)}, {C(3, 3), C(4, 3)});
    // Seat 1 cannot follow a king: it picks up the trick, whose cards come in from the top.
    layout.table = {C(9, 0), C(5, 0), C(12, 2), C(8, 1), C(13, 0)};
    Start(layout, 0);
    table.paintedHands.clear();
    ASSERT_TRUE(testing::PlayTurn(game));
    std::vector<std::vector<Card>> seat1;
    for (const PaintedHand& hand : table.paintedHands)
        if (hand.seat == 1) seat1.push_back(hand.cards);
    ASSERT_EQ(seat1.size(), 5u) << "the hand is painted once for each card";
    for (std::size_t i = 0; i < seat1.size(); ++i) {
        EXPECT_EQ(seat1[i].size(), 3 + i);
        EXPECT_TRUE(std::is_sorted(seat1[i].begin(), seat1[i].end())) << "after card " << i + 1;
    }
}

}  // namespace
}  // namespace kurpalotti::flow
