// A game on a recording table, with the helpers the deal-cycle and turn-engine tests share:
// laying out a hand-made position, reading piles back, and hooking a window command into the
// event pumps of a running turn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <span>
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

namespace kurpalotti::flow {

using kurpalotti::testing::Writable;

using kurpalotti::testing::MemoryStore;
using kurpalotti::testing::ProgramEnded;
using kurpalotti::testing::RecordingTable;
using kurpalotti::testing::Relay;

using kurpalotti::testing::C;
using kurpalotti::testing::CardsOf;

// A position laid out by hand. Hands are sorted as the game always keeps them; the Deck and the
// TablePile are listed from the bottom up. Every card not named lies in the Trash, so the
// table always holds the whole deck.
struct Layout {
    std::array<std::vector<Card>, kSeats> hands;
    std::vector<Card> deck;
    std::vector<Card> table;
};

// A layout from the four hands and the TablePile (bottom first), with an empty Deck.
inline Layout Position(std::vector<Card> seat0, std::vector<Card> seat1, std::vector<Card> seat2,
                       std::vector<Card> seat3, std::vector<Card> tablePile = {}) {
    Layout layout;
    layout.hands = {std::move(seat0), std::move(seat1), std::move(seat2), std::move(seat3)};
    layout.table = std::move(tablePile);
    return layout;
}

// The cards a layout leaves unused, in ascending order: material for a Deck of some size.
inline std::vector<Card> UnusedCards(const Layout& layout) {
    std::set<Card> used;
    for (const auto& hand : layout.hands)
        used.insert(hand.begin(), hand.end());
    used.insert(layout.deck.begin(), layout.deck.end());
    used.insert(layout.table.begin(), layout.table.end());
    std::vector<Card> unused;
    for (Card card = 0; card < kDeckSize; ++card)
        if (!used.contains(card)) unused.push_back(card);
    return unused;
}

// The layout with a Deck of `n` cards taken from those it leaves unused.
inline Layout WithDeckOf(Layout layout, int n) {
    std::vector<Card> unused = UnusedCards(layout);
    layout.deck.assign(unused.begin(), unused.begin() + n);
    return layout;
}

inline void PutCards(Pile& pile, std::vector<Card> cards) {
    pile = PileHolding(cards);
}

// The 19 keys a shut-down leaves in the store.
inline std::set<MemoryStore::Address> AllKeys() {
    std::set<MemoryStore::Address> keys;
    for (int i = 0; i < 4; ++i) {
        keys.insert({"Players", "Name" + std::to_string(i)});
        keys.insert({"Players", "AI" + std::to_string(i)});
    }
    for (const char* key : {"CardBack", "Debug", "Language", "Sound", "Speed", "AnimatedCards"})
        keys.insert({"Settings", key});
    for (const char* key : {"DeucesWild", "GameType", "Only10s", "RoyalsAfter", "RoyalsCanOpen"})
        keys.insert({"Rules", key});
    return keys;
}

inline std::set<MemoryStore::Address> KeysIn(const MemoryStore& store) {
    std::set<MemoryStore::Address> keys;
    for (const auto& [address, text] : store.values)
        keys.insert(address);
    return keys;
}

// Every report of the game as one line, so that a test can check what happened in which order.
class EventLog : public GameObserver {
public:
    std::vector<std::string> lines;

    void OnDeal(const DealPosition&) override { lines.push_back("deal"); }
    void OnTurn(int seat) override { turns.push_back(seat); }
    void OnPlace(int seat, int place) override {
        lines.push_back("place " + std::to_string(seat) + " " + std::to_string(place));
    }
    void OnBurn(int cards) override { lines.push_back("burn " + std::to_string(cards)); }
    void OnPlay(int seat, std::span<const Card>) override {
        lines.push_back("play " + std::to_string(seat));
    }
    void OnPickup(int seat, int) override { lines.push_back("pickup " + std::to_string(seat)); }
    void OnPass(int seat) override { lines.push_back("pass " + std::to_string(seat)); }
    void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
               const std::array<int, 4>&) override {
        lines.push_back("end");
    }
    void AfterTurn(const DealPosition& s) override {
        lines.push_back("after");
        if (!s.dealOver) return;
        std::array<int, 4> places;
        for (int i = 0; i < 4; ++i)
            places[i] = s.places[i] != 0 ? s.places[i] : s.nextPlace;
        finalPlaces.push_back(places);
    }

    std::vector<int> turns;  // the seats the turn passed to, in order

    // The places of each deal that has ended, the seats left holding cards counted at the
    // place that comes next.
    std::vector<std::array<int, 4>> finalPlaces;

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// A game with the default settings and seat names "Pelaaja 1".."Pelaaja 4", on a recording
// table whose every event pump runs `inject` (when set): the place where a test delivers a
// window command in the middle of a turn.
class FlowTest : public ::testing::Test {
protected:
    FlowTest() : table(Writable(game)) {
        relay.to = &table;
        testing::LoadInto(store, Writable(game));  // the store is empty: every default
        game.Seed(20240607);
        game.SetObserver(&events);
        table.onPump = [this] { Pumped(); };
    }

    // Lays out the position; the Trash takes every card not named. The rest of the state is
    // left as it is.
    void Lay(const Layout& layout) {
        std::vector<Card> all;
        for (int seat = 0; seat < kSeats; ++seat) {
            std::vector<Card> hand = layout.hands[seat];
            std::sort(hand.begin(), hand.end());
            PutCards(Writable(game).piles[seat], hand);
            all.insert(all.end(), hand.begin(), hand.end());
        }
        PutCards(Writable(game).piles[kDeck], layout.deck);
        PutCards(Writable(game).piles[kTablePile], layout.table);
        all.insert(all.end(), layout.deck.begin(), layout.deck.end());
        all.insert(all.end(), layout.table.begin(), layout.table.end());
        PutCards(Writable(game).piles[kTrash], UnusedCards(layout));
        std::sort(all.begin(), all.end());
        ASSERT_EQ(std::adjacent_find(all.begin(), all.end()), all.end())
            << "a card is laid out twice";
    }

    // A fresh deal (ResetDeal) laid out as `layout`, with `mover` as the seat that has just
    // moved and no opening rank to keep to.
    void Start(const Layout& layout, int mover) {
        testing::ResetDeal(game);
        GameState& s = Writable(game);
        s.openingPhase = false;
        s.openingRank = 0;
        Lay(layout);
        s.currentSeat = static_cast<std::int16_t>(mover);
    }

    std::vector<Card> Hand(int seat) const { return CardsOf(Writable(game).piles[seat]); }
    int Count(int pile) const { return CountCards(Writable(game).piles[pile]); }

    // The log lines written since `from`.
    std::vector<std::string> LogSince(std::size_t from) const {
        return {table.log.begin() + static_cast<std::ptrdiff_t>(from), table.log.end()};
    }
    int CountSince(std::size_t from, std::string_view prefix) const {
        int n = 0;
        for (std::size_t i = from; i < table.log.size(); ++i)
            if (table.log[i].starts_with(prefix)) ++n;
        return n;
    }

    Relay relay;
    MemoryStore store;
    Game game{relay, store};
    RecordingTable table;
    EventLog events;
    std::function<void()> inject;
    // A game that never returns to the window would hang the run; past this many pumps the
    // pump stops it as if the program had been ended.
    int pumpBudget = 2'000'000;

private:
    void Pumped() {
        if (table.pumps > pumpBudget) {
            ADD_FAILURE() << "the game never came back to the window";
            throw ProgramEnded{};
        }
        if (inject) inject();
    }
};

}  // namespace kurpalotti::flow
