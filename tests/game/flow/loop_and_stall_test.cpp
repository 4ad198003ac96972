// Deals that would never end: two seats playing on for ever end at the stall limit, three or
// more seats that come back to a position they have been in end at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_rig.h"
#include "support/game_access.h"
#include "support/locale.h"

namespace kurpalotti::flow {
namespace {

class LoopAndStallTest : public FlowTest {
protected:
    // Calls PlayTurn until it returns false; the number of calls, at most `limit`.
    int PlayUntilStopped(int limit) {
        for (int call = 1; call <= limit; ++call)
            if (!testing::PlayTurn(game)) return call;
        return limit + 1;
    }
};

// Seats 1 and 2 alone hold cards, twos are not wild. Seat 1 leads its jack, seat 2 can only
// lay a two on it, seat 1 cannot follow a two and picks both up; seat 2 leads its four, seat 1
// lays the two on it, seat 2 cannot follow and picks up. Six calls later the table is as it
// was, for ever.
Layout TwoSeatsGoingRound() {
    return Position({}, {C(11, 0), C(12, 0)}, {C(2, 1), C(4, 1), C(9, 1)}, {});
}

TEST_F(LoopAndStallTest, TwoSeatsGoingRoundStallAfterThirtyCalls) {
    Writable(game).rules.DeucesWild = false;
    Start(TwoSeatsGoingRound(), 2);
    Writable(game).places = {1, 0, 0, 2};
    Writable(game).nextPlace = 3;
    const PileTable start = Writable(game).piles;

    for (int call = 1; call <= 6; ++call)
        ASSERT_TRUE(testing::PlayTurn(game)) << "call " << call;
    ASSERT_EQ(Writable(game).piles, start) << "the two seats are back where they began";
    ASSERT_EQ(Writable(game).currentSeat, 2);
    EXPECT_EQ(Writable(game).stallCount, 6);

    // A position seen before does not end a deal of two seats: only the stall limit does.
    EXPECT_EQ(6 + PlayUntilStopped(40), 30);
    EXPECT_TRUE(Writable(game).dealOver);
    EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{1, 4, 4, 2}));
    EXPECT_EQ(Writable(game).stallCount, 0);
}

TEST_F(LoopAndStallTest, TheStallEndsTheDealEvenWhenTheHumanWasAboutToMove) {
    struct Case {
        int stallBefore;
        bool dealOver;
    };
    for (const Case& c : {Case{28, false}, Case{29, true}}) {
        SCOPED_TRACE("stall count " + std::to_string(c.stallBefore));
        Start(Position({C(9, 0), C(11, 0)}, {C(3, 1), C(4, 1)}, {}, {}, {C(5, 0)}), 1);
        Writable(game).places = {0, 0, 1, 2};
        Writable(game).nextPlace = 3;
        Writable(game).stallCount = static_cast<std::int16_t>(c.stallBefore);
        table.humanInput = false;
        const std::size_t statuses = table.statuses.size();

        EXPECT_FALSE(testing::PlayTurn(game));

        EXPECT_EQ(Writable(game).dealOver, c.dealOver);
        EXPECT_EQ(Writable(game).currentSeat, 0);
        if (c.dealOver) {
            EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{4, 4, 1, 2}));
            EXPECT_EQ(Writable(game).stallCount, 0);
            EXPECT_FALSE(table.humanInput);
            EXPECT_EQ(std::count(table.statuses.begin() + statuses, table.statuses.end(),
                                 std::string(Locale::ChooseCardsToPlay)),
                      0);
        } else {
            EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{0, 0, 1, 2}));
            EXPECT_EQ(Writable(game).stallCount, 29);
            EXPECT_TRUE(table.humanInput);
        }
    }
}

// Every seat holds one ten and a king, and kings may not open. A seat on the move leads its
// lowest ten on the empty table; nothing may follow a lone ten, so the next seat picks it up
// and the one after leads again. The tens wander round the table without end.
Layout TensGoingRound(bool withSeatZero) {
    Layout layout = Position({}, {C(10, 0), C(13, 0)}, {C(10, 1), C(13, 1)}, {C(10, 2), C(13, 2)});
    if (withSeatZero) layout.hands[0] = {C(10, 3), C(13, 3)};
    return layout;
}

TEST_F(LoopAndStallTest, ThreeOrMoreSeatsBackInAPositionSeenBeforeEndTheDeal) {
    struct Case {
        const char* what;
        bool withSeatZero;  // played by the computer in demo mode
        int calls;          // the call that meets a position seen before
        std::array<std::int16_t, 4> places;
        std::array<std::int32_t, 4> scores;
    };
    const Case cases[] = {
        // Seat 3 is to lead its ten for the second time with every card where it was at call 9.
        {"three seats", false, 21, {1, 4, 4, 4}, {3, 0, 0, 0}},
        {"four seats in demo mode", true, 41, {4, 4, 4, 4}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writable(game).demoMode = c.withSeatZero;
        Writable(game).rules.RoyalsCanOpen = false;
        Writable(game).scores = {};
        Start(TensGoingRound(c.withSeatZero), 3);
        if (!c.withSeatZero) {
            Writable(game).places = {1, 0, 0, 0};
            Writable(game).nextPlace = 2;
        }

        EXPECT_EQ(PlayUntilStopped(200), c.calls);

        EXPECT_TRUE(Writable(game).dealOver);
        EXPECT_EQ(Writable(game).places, c.places);
        EXPECT_EQ(Writable(game).stallCount, 0);
        testing::EndDeal(game);
        EXPECT_EQ(Writable(game).scores, c.scores) << "place 4 is worth nothing";
    }
}

// The same looping deal twice: Start begins each with ResetDeal, as the main loop does, and the
// second deal runs as long as the first.
TEST_F(LoopAndStallTest, EachDealStartsWithNoPositionsSeen) {
    for (int deal = 1; deal <= 2; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        Writable(game).rules.RoyalsCanOpen = false;
        Start(TensGoingRound(false), 3);
        Writable(game).places = {1, 0, 0, 0};
        Writable(game).nextPlace = 2;
        EXPECT_EQ(PlayUntilStopped(200), 21);
        EXPECT_EQ(Writable(game).places, (std::array<std::int16_t, 4>{1, 4, 4, 4}));
    }
}

}  // namespace
}  // namespace kurpalotti::flow
