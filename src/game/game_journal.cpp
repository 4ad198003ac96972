#include "game/game_journal.h"

#include <cstdio>
#include <sstream>

#include "game/deal_engine.h"
#include "game/deal_log.h"
#include "game/invariants.h"

namespace kurpalotti {

namespace {

// The most points a deal gives: 3 + 2 + 1 + 0.
constexpr std::int64_t kPointsPerDeal = 6;
// Draws in one turn of the generator's state: a state that draws nothing but zeros for that
// long draws nothing else ever.
constexpr int kStateWords = 624;

// Decimal words of at most 32 bits, one blank between them: the engine would keep wider words
// and draw values past 1 from them.
bool PlainWords(const std::string& text) {
    if (text.empty()) return false;
    std::uint64_t word = 0;
    bool inWord = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            word = word * 10 + static_cast<std::uint64_t>(c - '0');
            if (word > 0xFFFFFFFFu) return false;
            inWord = true;
        } else if (c == ' ' && inWord) {
            word = 0;
            inWord = false;
        } else {
            return false;
        }
    }
    return inWord;
}

// The human decides where the position opens the human's turn: the opening rank is the human's
// to lay on an empty trick.
std::optional<std::string> FindImpossibleOpening(const DealPosition& p) {
    if (p.openingPhase && (p.currentSeat != 0 || !HasRank(p.piles[0], p.openingRank) ||
                           CountCards(p.piles[kTablePile]) > 0))
        return "the human cannot open with the opening rank";
    return std::nullopt;
}

// A deal as dealt: five cards to each seat, the rest in the Deck, nothing played, seat 3 dealing.
std::optional<std::string> FindImpossibleDeal(const DealPosition& p) {
    for (int seat = 0; seat < kSeats; ++seat)
        if (CountCards(p.piles[seat]) != kHandSize || p.places[seat] != 0)
            return Formatted("seat %d was not dealt a full hand", seat);
    if (CountCards(p.piles[kDeck]) != kDeckSize - kSeats * kHandSize)
        return "the Deck does not hold the cards left after the deal";
    if (p.dealer != 3 || p.currentSeat != 0 || !p.openingPhase || p.openingRank != 3 ||
        p.nextPlace != 1 || p.stallCount != 0 || p.dealOver || p.loopRecord.size() != 0)
        return "the deal's start is not a fresh deal";
    return std::nullopt;
}

// What every position the game keeps must be, move or no move.
std::optional<std::string> FindImpossiblePosition(const DealPosition& p) {
    if (auto broken = FindBrokenInvariant(p)) return broken;
    if (p.dealer < 0 || p.dealer >= kSeats) return Formatted("the dealer is seat %d", p.dealer);
    if (p.nextPlace < 1 || p.nextPlace > 5) return Formatted("the next place is %d", p.nextPlace);
    if (CountCards(p.piles[kDeck]) > 0 && p.nextPlace != 1)
        return "a seat has a place while the Deck still holds cards";
    if (p.stallCount < 0 || p.stallCount >= kStallTurns)
        return Formatted("the stall count is %d", p.stallCount);
    if (p.openingRank != 0 && (p.openingRank < 3 || p.openingRank > 9))
        return Formatted("the opening rank is %d", p.openingRank);
    if (p.openingPhase && p.openingRank == 0) return "an opening without an opening rank";
    return std::nullopt;
}

// The deal's start, and where its moves lead: the position the save names.
std::optional<std::string> FindImpossibleLog(const SavedGame& saved) {
    const DealLog& log = saved.log;
    const DealPosition& start = log.start;
    for (int pile = 0; pile < kPileCount; ++pile)
        for (int slot = 0; slot < kPileSlots; ++slot)
            if (start.piles[pile].marks[slot] != kUnmarked)
                return Formatted("pile %d has a mark in slot %d", pile, slot);
    if (auto broken = FindImpossiblePosition(start)) return broken;
    if (saved.newDealPending) {
        if (log.startsAtDeal || !log.moves.empty())
            return "moves are kept for a deal that has ended";
        if (!SamePosition(start, saved.position)) return "the deal's end is not its position";
        return std::nullopt;
    }
    if (log.startsAtDeal) {
        if (auto broken = FindImpossibleDeal(start)) return broken;
    } else if (!start.dealOver) {
        if (CountCards(start.piles[start.currentSeat]) == 0)
            return Formatted("seat %d is to move without cards", start.currentSeat);
        if (SeatsWithCards(start) < 2) return "only one seat holds cards";
        if (auto broken = FindImpossibleOpening(start)) return broken;
    }
    std::string fault;
    const std::optional<ReplayedDeal> replayed = Replay(log, saved.rules, nullptr, &fault);
    if (!replayed) return fault;
    if (!SamePosition(replayed->position, saved.position))
        return "the moves do not lead to the position kept";
    return std::nullopt;
}

}  // namespace

ComputerLevels LevelsOf(const FrameSettings& frame) {
    ComputerLevels levels;
    for (int seat = 1; seat < kSeats; ++seat)
        levels[seat - 1] = frame.AI[seat] >= kLevelClassic && frame.AI[seat] <= kHighestLevel
                               ? frame.AI[seat]
                               : kLevelClassic;
    return levels;
}

std::string RandomText(const Random& random) {
    std::ostringstream out;
    out << random;
    return out.str();
}

bool RandomFromText(const std::string& text, Random& random) {
    if (!PlainWords(text)) return false;
    std::istringstream in(text);
    Random read;
    if (!(in >> read)) return false;
    // Exactly the text the engine writes for the state it read: nothing left over, no word
    // written in another way.
    if (RandomText(read) != text) return false;
    Random probe = read;
    bool drawsMore = false;
    for (int i = 0; i < 2 * kStateWords; ++i) {
        const double value = probe.Next();
        if (value < 0 || value >= 1) return false;
        if (i >= kStateWords && value != 0) drawsMore = true;
    }
    if (!drawsMore) return false;
    random = read;
    return true;
}

std::optional<std::string> FindImpossibleSave(const SavedGame& saved) {
    if (auto broken = FindImpossiblePosition(saved.position)) return broken;
    if (saved.gameId == 0) return "the game has no identity";
    if (saved.dealsEnded < 0) return Formatted("%d deals have ended", saved.dealsEnded);
    std::int64_t points = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        if (saved.scores[seat] < 0)
            return Formatted("seat %d has %d points", seat, saved.scores[seat]);
        points += saved.scores[seat];
    }
    if (points > kPointsPerDeal * static_cast<std::int64_t>(saved.dealsEnded))
        return Formatted("%lld points in %d deals", static_cast<long long>(points),
                         saved.dealsEnded);
    if (saved.rules.GameType < 0 || saved.rules.GameType > 2)
        return Formatted("game type %d", saved.rules.GameType);
    for (std::int16_t level : saved.levels)
        if (level < kLevelClassic || level > kHighestLevel) return Formatted("level %d", level);
    Random random;
    if (!RandomFromText(saved.random, random)) return "the random generator's state is broken";
    return FindImpossibleLog(saved);
}

}  // namespace kurpalotti
