/*
 * Rebuilds a deal from its log by making the logged moves again, one after another, through a
 * DealDriver. Replay chooses the table, one that passes events to an observer or one that does
 * nothing with them, and ReplayOn does the same work on either. Each move is checked by
 * MoveAllowed against the position the earlier moves led to, so one refused move ends the whole
 * replay.
 */
#include "game/deal_log.h"

#include <algorithm>

#include "game/computer_player.h"
#include "game/deal_driver.h"
#include "game/headless.h"
#include "game/legality.h"
#include "game/selection.h"

namespace kurpalotti {

namespace {

template <class Table>
std::optional<ReplayedDeal> ReplayOn(const DealLog& log, const RuleSettings& rules, Table& table,
                                     std::string* fault) {
    const auto refuse = [fault](std::string why) -> std::optional<ReplayedDeal> {
        if (fault) *fault = std::move(why);
        return std::nullopt;
    };
    ReplayedDeal out;
    // The driver advances this copy in place, so the log's own start stays as it was.
    out.position = log.start;
    DealDriver<Table> driver(out.position, rules, table);
    // Whoever hears the replay starts from what the start shows each seat.
    table.OnDeal(out.position);
    if (log.startsAtDeal) {
        driver.engine().FindOpener();
        out.next = driver.StartTurn(true);
    } else {
        // The start is already at a decision, so starting a turn here would run that turn's
        // opening steps twice.
        out.next = NextAt(out.position, rules);
    }
    for (std::size_t i = 0; i < log.moves.size(); ++i) {
        const Move& move = log.moves[i];
        if (out.next == TurnEnd::DealOver)
            return refuse("move " + std::to_string(i + 1) + " comes after the deal's end");
        const bool human = out.next == TurnEnd::HumanToMove;
        if (!MoveAllowed(out.position, rules, move, human))
            return refuse("move " + std::to_string(i + 1) + " is not one seat " +
                          std::to_string(out.position.currentSeat) + " could make");
        // Exactly i moves come before this decision, so a log cut to its first i moves leads back
        // to it.
        if (human) out.humanMoves.push_back(i);
        driver.MoveFromLog(move, human);
        // Also runs after the last move, so the result stands at the next decision or at the
        // deal's end.
        out.next = driver.StartTurn(true);
    }
    return out;
}

}  // namespace

void ClearMarks(DealPosition& deal) {
    for (Pile& pile : deal.piles)
        pile.marks.fill(kUnmarked);
}

bool SamePosition(const DealPosition& a, const DealPosition& b) {
    for (int p = 0; p < kPileCount; ++p)
        if (a.piles[p].cards != b.piles[p].cards) return false;
    // The four-iterator std::equal below also tells records of different length apart.
    const auto loopA = a.loopRecord.Entries(), loopB = b.loopRecord.Entries();
    return a.currentSeat == b.currentSeat && a.dealer == b.dealer &&
           a.openingPhase == b.openingPhase && a.openingRank == b.openingRank &&
           a.nextPlace == b.nextPlace && a.places == b.places && a.stallCount == b.stallCount &&
           a.dealOver == b.dealOver &&
           std::equal(loopA.begin(), loopA.end(), loopB.begin(), loopB.end());
}

TurnEnd NextAt(const DealPosition& deal, const RuleSettings& rules) {
    if (deal.dealOver) return TurnEnd::DealOver;
    if (deal.currentSeat == 0 && HumanCanMove(deal, rules)) return TurnEnd::HumanToMove;
    // Also the answer for seat 0 when it has no move to choose; ReplayOn then judges its move as a
    // computer seat's.
    return TurnEnd::Moved;
}

std::optional<ReplayedDeal> Replay(const DealLog& log, const RuleSettings& rules,
                                   GameObserver* observer, std::string* fault) {
    if (observer) {
        ObservedTable table(*observer);
        return ReplayOn(log, rules, table, fault);
    }
    NoTable table;
    return ReplayOn(log, rules, table, fault);
}

bool MoveAllowed(const DealPosition& deal, const RuleSettings& rules, const Move& move,
                 bool human) {
    const int seat = deal.currentSeat;
    if (seat < 0 || seat >= kSeats) return false;
    switch (move.kind) {
        case MoveKind::Play: {
            // Any card outside the hand leaves a bit: cards 0110 against hand 0011 leave 0100,
            // which is refused.
            if ((move.cards & ~CardSet(deal.piles[seat])) != 0) return false;
            const Rank top = TopRank(deal);
            if (human)
                return SelectionAllowed(rules, top, move.cards,
                                        deal.openingPhase ? deal.openingRank : Rank{0});
            if (move == ClassicMoveFor(deal, rules)) return true;
            if (SelectionAllowed(rules, top, move.cards)) return true;
            // With 0 as the top rank, the cards are judged as a lead instead of against the pile.
            return rules.GameType == 1 && !SeatCanPlay(deal, rules, seat) &&
                   SelectionAllowed(rules, 0, move.cards);
        }
        case MoveKind::TryFromDeck:
            // A human who must open has to play, so trying from the deck is refused then.
            return CountCards(deal.piles[kDeck]) > 0 && !(human && deal.openingPhase);
        case MoveKind::PickUp:
            return CountCards(deal.piles[kTablePile]) > 0 ||
                   (!human && move == ClassicMoveFor(deal, rules));
    }
    return false;
}

}  // namespace kurpalotti
