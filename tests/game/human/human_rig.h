// A game on a recording table, brought to the point where it waits for the human, with what
// the human's tests need to look at: the hand's selection, the piles as each redraw showed them,
// and the table at the moment the turn moves on after the human's move.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/game_observer.h"
#include "game/game_state.h"
#include "piles/pile.h"
#include "settings/settings.h"
#include "support/cards.h"
#include "support/game_access.h"
#include "support/memory_store.h"
#include "support/recording_table.h"
#include "support/relay.h"
#include "support/settings_io.h"
#include "view/pile_drawing.h"

namespace kurpalotti::human {

using kurpalotti::testing::Writable;

using kurpalotti::testing::MemoryStore;
using kurpalotti::testing::ProgramEnded;
using kurpalotti::testing::RecordingTable;
using kurpalotti::testing::Relay;

using kurpalotti::testing::C;
using kurpalotti::testing::CardsOf;

using kurpalotti::testing::Drawing;
using kurpalotti::testing::MarksOf;

inline std::vector<Card> Sorted(std::vector<Card> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The table as it stood when the turn first moved on after the human's move, and how long the
// table's log and its list of statuses were at that moment.
struct AfterMove {
    GameState state;
    std::size_t logSize;
    std::size_t statuses;
};

class Watch final : public GameObserver {
public:
    std::vector<int> turns;  // the seats the turn passed to
    int deals = 0;
    std::function<void()> onTurn;

    void OnDeal(const DealPosition&) override { ++deals; }
    void OnTurn(int seat) override {
        turns.push_back(seat);
        if (onTurn) onTurn();
    }
};

// A hand-made position: seat 0's hand, sorted as the game keeps it; the TablePile, listed from
// the bottom up; cards laid on top of the Deck, the last one on top, with `deckRest` more under
// them. Seats 1..3 get five cards each and the Deck its rest from the cards not named, the
// lowest first; every other card lies in the Trash, so the table holds the whole deck.
struct Position {
    explicit Position(std::vector<Card> cards) : hand(std::move(cards)) {}
    Position& OnTable(std::vector<Card> cards) {
        table = std::move(cards);
        return *this;
    }
    Position& DeckTop(std::vector<Card> cards) {
        deckTop = std::move(cards);
        return *this;
    }
    Position& DeckRest(int n) {
        deckRest = n;
        return *this;
    }

    std::vector<Card> hand;
    std::vector<Card> table;
    std::vector<Card> deckTop;
    int deckRest = 20;
};

// Everything a click may change, to show that a click changed nothing.
struct Look {
    PileTable piles;
    HumanAction action;
    std::string caption;
    bool visible;
    std::size_t logSize;
    std::size_t statuses;
    int beeps;
    bool openingPhase;
    bool operator==(const Look&) const = default;
};

inline void PrintTo(const Look& look, std::ostream* out) {
    *out << "action " << static_cast<int>(look.action) << " '" << look.caption << "' "
         << (look.visible ? "shown" : "hidden") << ", " << look.logSize << " calls, "
         << look.statuses << " statuses, " << look.beeps << " beeps, hand marks";
    for (CardMark mark : MarksOf(look.piles[0]))
        *out << ' ' << mark;
}

class HumanMovesTest : public ::testing::Test {
protected:
    HumanMovesTest() : table(Writable(game)) {
        relay.to = &table;
        relay.state = &Writable(game);
        testing::LoadInto(store, Writable(game));  // the store is empty: every default
        game.Seed(4711);
        game.SetObserver(&watch);
        table.onPump = [this] { Pumped(); };
        watch.onTurn = [this] {
            if (!afterMove)
                afterMove = AfterMove{Writable(game), table.log.size(), table.statuses.size()};
        };
    }

    // Lays out the position with seat 3 having just moved (the human to open the deal with
    // `openingRank`; 0: the deal is under way) and runs the game; whether it then waits for the
    // human.
    bool RunToHuman(const Position& p, Rank openingRank) {
        Lay(p);
        if (HasFatalFailure()) return false;
        GameState& s = Writable(game);
        s.places = {};
        s.nextPlace = 1;
        s.stallCount = 0;
        s.dealOver = false;
        s.newDealPending = false;
        s.dealer = 3;
        s.currentSeat = 3;
        s.openingPhase = openingRank != 0;
        s.openingRank = openingRank;
        game.RunGame();
        return game.Idle() && s.currentSeat == 0 && table.humanInput;
    }

    // The same, as at a deal where seat 0 opens with threes when `opening`, and armed.
    void HumanToMove(const Position& p, bool opening = false) {
        ASSERT_TRUE(RunToHuman(p, opening ? 3 : 0)) << "the game does not wait for the human";
        ASSERT_EQ(game.PendingAction(), HumanAction::None);
        ASSERT_EQ(Hand(), Sorted(p.hand));
        Arm();
    }

    // From here on, AfterMove and the "since" helpers look at what follows.
    void Arm() {
        afterMove.reset();
        logMark = table.log.size();
        drawMark = relay.drawings.size();
        statusMark = table.statuses.size();
        turnMark = watch.turns.size();
    }

    std::vector<Card> Hand() const { return CardsOf(Writable(game).piles[0]); }
    int Count(int pile) const { return CountCards(Writable(game).piles[pile]); }

    int SlotOf(Card card) const {
        const std::vector<Card> hand = Hand();
        const auto at = std::find(hand.begin(), hand.end(), card);
        EXPECT_NE(at, hand.end()) << "card " << card << " is not in the hand";
        return static_cast<int>(at - hand.begin());
    }
    void Click(Card card) { game.OnPileClicked(0, SlotOf(card)); }
    // A press at x on the hand, on the card the table finds there.
    void PressHand(int x) {
        const GameState& s = game.state();
        const int slot = HandSlotAt(x, CountCards(s.piles[0]), s.cardWidth);
        if (slot >= 0) game.OnPileClicked(0, slot);
    }

    // The selected cards of the hand, in slot order.
    std::vector<Card> Selected() const {
        const Pile& hand = Writable(game).piles[0];
        std::vector<Card> selected;
        for (int i = 0; i < CountCards(hand); ++i)
            if (hand.marks[i] == kSelected) selected.push_back(hand.cards[i]);
        return selected;
    }

    Look Now() const {
        return {Writable(game).piles, game.PendingAction(),       table.actionCaption,
                table.actionVisible,  table.log.size(),           table.statuses.size(),
                table.beeps,          Writable(game).openingPhase};
    }

    std::vector<std::string> LogSince(std::size_t from) const {
        return {table.log.begin() + static_cast<std::ptrdiff_t>(from), table.log.end()};
    }
    // The calls since `from` that draw a pile or sleep: the shape of a flash or a transfer.
    std::vector<std::string> DrawsAndSleepsSince(std::size_t from) const {
        std::vector<std::string> lines;
        for (const std::string& line : LogSince(from))
            if (line.starts_with("DrawPile") || line.starts_with("Sleep")) lines.push_back(line);
        return lines;
    }
    std::vector<Drawing> DrawingsOf(int index, std::size_t from) const {
        std::vector<Drawing> found;
        for (std::size_t i = from; i < relay.drawings.size(); ++i)
            if (relay.drawings[i].index == index) found.push_back(relay.drawings[i]);
        return found;
    }
    std::vector<std::string> StatusesSince(std::size_t from) const {
        return {table.statuses.begin() + static_cast<std::ptrdiff_t>(from), table.statuses.end()};
    }

    // Lays out the position; nothing else changes.
    void Lay(const Position& p) {
        std::set<Card> used(p.hand.begin(), p.hand.end());
        used.insert(p.table.begin(), p.table.end());
        used.insert(p.deckTop.begin(), p.deckTop.end());
        const std::size_t named = p.hand.size() + p.table.size() + p.deckTop.size();
        ASSERT_EQ(used.size(), named) << "a card is laid out twice";

        std::vector<Card> unused;
        for (Card card = 0; card < kDeckSize; ++card)
            if (!used.contains(card)) unused.push_back(card);
        auto take = [&](std::size_t n) {
            EXPECT_LE(n, unused.size()) << "not enough cards left";
            n = std::min(n, unused.size());
            std::vector<Card> taken(unused.begin(),
                                    unused.begin() + static_cast<std::ptrdiff_t>(n));
            unused.erase(unused.begin(), unused.begin() + static_cast<std::ptrdiff_t>(n));
            return taken;
        };

        PileTable& piles = Writable(game).piles;
        Put(piles[0], Sorted(p.hand));
        for (int seat = 1; seat < kSeats; ++seat)
            Put(piles[seat], take(5));
        std::vector<Card> deck = take(static_cast<std::size_t>(p.deckRest));
        deck.insert(deck.end(), p.deckTop.begin(), p.deckTop.end());
        Put(piles[kDeck], deck);
        Put(piles[kTablePile], p.table);
        Put(piles[kTrash], unused);
    }

    Relay relay;
    MemoryStore store;
    Game game{relay, store};
    RecordingTable table;
    Watch watch;
    std::function<void()> inject;  // runs at every event pump while set
    std::optional<AfterMove> afterMove;
    std::size_t logMark = 0, drawMark = 0, statusMark = 0, turnMark = 0;
    // A game that never comes back to the window would hang the run: past this many pumps the
    // pump ends it as if the program had been closed.
    int pumpBudget = 1'000'000;

private:
    static void Put(Pile& pile, const std::vector<Card>& cards) {
        pile = PileHolding(cards);
    }

    void Pumped() {
        if (table.pumps > pumpBudget) {
            ADD_FAILURE() << "the game never came back to the window";
            throw ProgramEnded{};
        }
        if (inject) inject();
    }
};

}  // namespace kurpalotti::human
