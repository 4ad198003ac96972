// Fair play: a searching seat decides from what it has been shown and nothing else. The deal's
// reports are recorded; at every decision the cards the seat was never shown are found from the
// reports themselves (not from the view under test), relabelled among themselves in the whole
// deal, and the relabelled reports are replayed into a fresh knowledge: the view and the move
// must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ai/candidate_moves.h"
#include "ai/imagined_deal.h"
#include "ai/level_move.h"
#include "ai_rig.h"
#include "support/search_budget.h"
#include "game/deal_driver.h"
#include "game/headless.h"
#include "game/invariants.h"

namespace kurpalotti::ai {

// A view in the failure messages: what tells the seat's knowledge apart.
static void PrintTo(const SeatView& view, std::ostream* out) {
    *out << "seat " << view.seat << ", hand " << std::hex << view.hand << ", known";
    for (CardSet known : view.known)
        *out << " " << known;
    *out << std::dec << ", trick";
    for (int i = 0; i < view.counts[kTablePile]; ++i)
        *out << " " << view.trick[i];
    *out << ", to follow " << view.topRank << ", hidden groups";
    for (const HiddenCards& hidden : view.hidden)
        *out << " " << hidden.Groups();
}

namespace {

using testing::GameTypeRules;

// One report of the deal, as the table made it.
struct Report {
    enum Kind { Deal, Opener, Refill, Burn, Play, Pickup, ForcedTake, Try } kind;
    int seat = 0;
    std::vector<Card> cards;  // drawn, landed or tried
    int count = 0;            // burnt or taken
    bool kept = false;
    int position = -1;  // the deal's position, for Deal and Opener
};

// Records the reports of the deal under way.
class Recorder final : public GameObserver {
public:
    std::vector<Report> reports;
    std::vector<DealPosition> positions;

    void OnDeal(const DealPosition& d) override {
        reports.clear();
        positions.clear();
        Keep(Report::Deal, d);
    }
    void OnOpener(const DealPosition& d) override { Keep(Report::Opener, d); }
    void OnRefill(int s, std::span<const Card> c) override {
        reports.push_back({Report::Refill, s, {c.begin(), c.end()}});
    }
    void OnBurn(int n) override { reports.push_back({Report::Burn, 0, {}, n}); }
    void OnPlay(int s, std::span<const Card> c) override {
        reports.push_back({Report::Play, s, {c.begin(), c.end()}});
    }
    void OnPickup(int s, int n) override { reports.push_back({Report::Pickup, s, {}, n}); }
    void OnForcedTake(int s, int n) override {
        reports.push_back({Report::ForcedTake, s, {}, n});
    }
    void OnTry(int s, Card c, bool k) override { reports.push_back({Report::Try, s, {c}, 0, k}); }

private:
    void Keep(Report::Kind kind, const DealPosition& d) {
        reports.push_back({kind, 0, {}, 0, false, static_cast<int>(positions.size())});
        positions.push_back(d);
    }
};

CardSet CardsInList(const std::vector<Card>& cards) {
    CardSet set = 0;
    for (Card card : cards)
        set |= CardBit(card);
    return set;
}

// What the reports show `seat` face up (its own hand and draws, every card it sees land face up,
// the cards it takes), and the cards of which it is told only the rank: a face-down play's top
// card, a face-down card tried and kept.
struct Shown {
    CardSet faces = 0;
    CardSet ranks = 0;
};
Shown ShownTo(const Recorder& recorder, int seat, bool faceDown) {
    Shown shown;
    CardSet trick = 0;
    const auto land = [&](int who, const std::vector<Card>& cards, bool rankTold) {
        for (Card card : cards) {
            trick |= CardBit(card);
            if (!faceDown || who == seat) shown.faces |= CardBit(card);
        }
        if (faceDown && who != seat && rankTold) shown.ranks |= CardBit(cards.back());
    };
    for (const Report& r : recorder.reports) {
        switch (r.kind) {
            case Report::Deal:
                shown.faces |= CardsIn(recorder.positions[r.position].piles[seat]);
                trick = 0;
                break;
            case Report::Opener:
                break;
            case Report::Refill:
                if (r.seat == seat) shown.faces |= CardsInList(r.cards);
                break;
            case Report::Burn:
                trick = 0;
                break;
            case Report::Play:
                land(r.seat, r.cards, true);
                break;
            case Report::Try:
                land(r.seat, r.cards, r.kept);
                break;
            case Report::Pickup:
            case Report::ForcedTake:
                if (r.seat == seat) shown.faces |= trick;
                trick = 0;
                break;
        }
    }
    return shown;
}

// A relabelling of the cards: the cards the seat never saw shuffled among themselves, each card
// whose rank it was told only among the unseen cards of that rank.
using Relabelling = std::array<Card, kDeckSize>;
Relabelling Relabel(const Shown& shown, SearchRandom& random) {
    Relabelling to;
    for (Card c = 0; c < kDeckSize; ++c)
        to[c] = c;
    const CardSet unseen = ~shown.faces & ((CardSet{1} << kDeckSize) - 1);
    const auto shuffle = [&](CardSet cards) {
        std::vector<Card> list;
        for (CardSet rest = cards; rest; rest &= rest - 1)
            list.push_back(static_cast<Card>(std::countr_zero(rest)));
        std::vector<Card> image = list;
        for (std::size_t i = image.size(); i > 1; --i)
            std::swap(image[i - 1], image[random.Below(static_cast<int>(i))]);
        for (std::size_t i = 0; i < list.size(); ++i)
            to[list[i]] = image[i];
    };
    CardSet free = unseen;
    for (Rank r = 1; r <= 13; ++r) {
        if (!(shown.ranks & unseen & RankCards(r))) continue;
        shuffle(unseen & RankCards(r));
        free &= ~RankCards(r);
    }
    shuffle(free);
    return to;
}

DealPosition Relabelled(DealPosition deal, const Relabelling& to) {
    for (int p = 0; p < kPileCount; ++p) {
        Pile& pile = deal.piles[p];
        std::array<Card, kDeckSize> cards{};
        const int n = CountCards(pile);
        for (int i = 0; i < n; ++i)
            cards[i] = to[pile.cards[i]];
        const auto marks = pile.marks;
        pile = PileHolding(std::span<const Card>(cards.data(), static_cast<std::size_t>(n)));
        pile.marks = marks;
        if (p < kSeats) SortPile(pile);
    }
    return deal;
}

// The recorded reports, relabelled, told to a knowledge that has heard nothing before.
TableKnowledge Replayed(const Recorder& recorder, const Relabelling& to, const RuleSettings& rules,
                        const std::array<bool, kSeats>& classic) {
    TableKnowledge fresh(rules);
    fresh.SetClassicSeats(classic);
    for (const Report& r : recorder.reports) {
        std::vector<Card> cards;
        for (Card card : r.cards)
            cards.push_back(to[card]);
        switch (r.kind) {
            case Report::Deal:
                fresh.OnDeal(Relabelled(recorder.positions[r.position], to));
                break;
            case Report::Opener:
                fresh.OnOpener(Relabelled(recorder.positions[r.position], to));
                break;
            case Report::Refill:
                fresh.OnRefill(r.seat, cards);
                break;
            case Report::Burn:
                fresh.OnBurn(r.count);
                break;
            case Report::Play:
                fresh.OnPlay(r.seat, cards);
                break;
            case Report::Pickup:
                fresh.OnPickup(r.seat, r.count);
                break;
            case Report::ForcedTake:
                fresh.OnForcedTake(r.seat, r.count);
                break;
            case Report::Try:
                fresh.OnTry(r.seat, cards.front(), r.kept);
                break;
        }
    }
    return fresh;
}

struct Tally {
    int decisions = 0;
    int weighed = 0;     // decisions with a real choice
    int relabelled = 0;  // relabellings that changed the cards of another pile
};

// Two deals with the searching seats at `level`, the others classic; at each of their decisions
// two relabellings are checked.
void PlayAndCheck(const RuleSettings& rules, std::uint32_t seed, int level, Tally& tally) {
    const std::array<int, kSeats> levels{level, level, 0, level};
    std::array<bool, kSeats> classic;
    for (int seat = 0; seat < kSeats; ++seat)
        classic[seat] = LevelOf(levels[seat]) == Level::Classic;
    SearchSettings search;
    search.turnBudget = kurpalotti::testing::SearchBudget(8000);
    TableKnowledge live(rules);
    live.SetClassicSeats(classic);
    Recorder recorder;
    ObserverFan listeners{&recorder, &live};
    ObservedTable table(listeners);
    Random random(seed);
    SearchRandom seeds(seed);
    DealPosition deal;
    DealDriver driver(deal, rules, table);
    std::array<std::int32_t, kSeats> scores{};

    // At a searching seat's decision: its move, and two relabellings of what it never saw.
    const auto check = [&](const DealPosition& at, Move& move) {
        const int seat = at.currentSeat;
        ++tally.decisions;
        const SeatView view = SeeAs(at, rules, live, Chooser::Computer);
        const std::uint64_t decisionSeed = seeds.Next();
        move = *DecideAt(LevelOf(level), view, rules, decisionSeed, search);
        tally.weighed += CandidateMoves(view, rules).size() > 1;
        const Shown shown = ShownTo(recorder, seat, rules.GameType == 1);
        for (int k = 0; k < 2; ++k) {
            const Relabelling to = Relabel(shown, seeds);
            const DealPosition other = Relabelled(at, to);
            ASSERT_EQ(FindBrokenInvariant(other), std::nullopt);
            for (int p = 0; p < kPileCount; ++p)
                if (p != seat && CardsIn(other.piles[p]) != CardsIn(at.piles[p])) {
                    ++tally.relabelled;
                    break;
                }
            const TableKnowledge fresh = Replayed(recorder, to, rules, classic);
            const SeatView otherView = SeeAs(other, rules, fresh, Chooser::Computer);
            ASSERT_EQ(otherView, view)
                << "the view changed: seat " << seat << ", decision " << tally.decisions;
            ASSERT_EQ(*DecideAt(LevelOf(level), otherView, rules, decisionSeed, search), move)
                << "the move changed: seat " << seat << ", decision " << tally.decisions;
        }
    };
    const auto choose = [&](const DealPosition& at) -> std::optional<Move> {
        if (classic[at.currentSeat]) return std::nullopt;
        Move move;
        check(at, move);
        return move;
    };
    for (int d = 0; d < 2 && !::testing::Test::HasFatalFailure(); ++d) {
        driver.Deal(random);
        while (!::testing::Test::HasFatalFailure() && driver.PlayTurn(choose)) {
        }
        driver.Score(scores);
    }
}

TEST(FairPlay, WhatASeatWasNeverShownNeverChangesItsViewOrItsMove) {
    // The stored levels whose seats decide from what they know: the strong and the easy player.
    const int searching[] = {1, 2};
    RuleSettings odd = GameTypeRules(0);
    odd.DeucesWild = false;
    odd.RoyalsAfter = 9;
    const std::pair<RuleSettings, std::uint32_t> games[] = {
        {GameTypeRules(0), 3}, {GameTypeRules(1), 4}, {GameTypeRules(2), 5}, {odd, 6}};
    for (int level : searching) {
        for (const auto& [rules, seed] : games) {
            SCOPED_TRACE("level " + std::to_string(level) + ", game type " +
                         std::to_string(rules.GameType) + ", seed " + std::to_string(seed));
            Tally tally;
            PlayAndCheck(rules, seed, level, tally);
            if (::testing::Test::HasFatalFailure()) return;
            EXPECT_GT(tally.weighed, 20) << "decisions with a real choice";
            EXPECT_GT(tally.relabelled, tally.decisions) << "the relabellings changed the deals";
        }
    }
}

}  // namespace
}  // namespace kurpalotti::ai
