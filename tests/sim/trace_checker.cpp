/*
 * Replays a simulator trace against its own model of the piles and notes each departure from the
 * rules as text in a report. Run checks the rules line, takes the optional levels line, then calls
 * Deal for one deal after another; Deal lays out the piles, checks the opener and calls Turn until
 * a turn ends the deal. Turn settles what the last move left behind and then hands over to Move or
 * StrongMove. A failed check throws TraceMismatch, which Run catches before it resumes at the next
 * deal line, while the scores and the deal count carry over from deal to deal.
 */
#include "trace_checker.h"

#include <algorithm>
#include <bitset>
#include <set>

#include "rules_model.h"
#include "trace_events.h"

namespace kurpalotti::sim::testing {

namespace {

// Indices into piles_. Piles 0 to 3 are the hands, so a seat number is also the index of its pile.
constexpr int kDeck = 4;
constexpr int kTable = 5;
constexpr int kTrash = 6;
constexpr int kHandSize = 5;
constexpr int kStallTurns = 30;

std::string List(const std::vector<int>& cards) {
    std::string out = "[";
    for (std::size_t i = 0; i < cards.size(); ++i)
        out += (i ? "," : "") + std::to_string(cards[i]);
    return out + "]";
}

std::string List(const std::array<int, 4>& values) {
    return List(std::vector<int>(values.begin(), values.end()));
}

// The trace's lines, read one event at a time.
class Cursor {
public:
    explicit Cursor(std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos) {
                // The unfinished line is still kept, so its content is checked as well as the
                // missing newline being reported.
                unterminated_ = true;
                lines_.push_back(text);
                break;
            }
            lines_.push_back(text.substr(0, end));
            text.remove_prefix(end + 1);
        }
    }

    bool AtEnd() const { return next_ >= lines_.size(); }
    bool Unterminated() const { return unterminated_; }
    int Line() const { return static_cast<int>(next_); }  // 1-based number of the line last read

    TraceEvent Next() {
        if (AtEnd()) Fail("the trace ends in the middle of a deal");
        // next_ moves on before the line is parsed, so when parsing throws, Line() already gives
        // the number of the bad line.
        return ParseTraceEvent(lines_[next_++]);
    }

    // Whether the next line is an event of this kind; nothing is read.
    bool NextIs(Ev ev) const {
        if (AtEnd()) return false;
        try {
            return ParseTraceEvent(lines_[next_]).ev == ev;
        } catch (const TraceMismatch&) {
            // An unreadable line answers false and stays unread, so the Next() that follows
            // reports it under its own line number.
            return false;
        }
    }

    // Skips to the next line that is a deal, leaving it unread; hands back the scores of an
    // "end" passed on the way, if any.
    void SkipToDeal(std::array<int, 4>& scores) {
        // The scores of a passed "end" are taken over as the trace states them, so that the totals
        // expected in later deals build on the trace's own sums. Unreadable lines are stepped over
        // without a further report, as the deal already has its discrepancy.
        while (!AtEnd()) {
            try {
                const TraceEvent e = ParseTraceEvent(lines_[next_]);
                if (e.ev == Ev::Deal) return;
                if (e.ev == Ev::End) scores = e.scores;
            } catch (const TraceMismatch&) {
            }
            ++next_;
        }
    }

private:
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    bool unterminated_ = false;
};

class Replay {
public:
    // The cursor holds views into the trace and the other two are kept by reference, so the text,
    // the rules and the report must outlive this object.
    Replay(std::string_view trace, const TraceRules& rules, TraceReport& report)
        : cursor_(trace), rules_(rules), report_(report) {}

    void Run() {
        if (cursor_.Unterminated()) report_.discrepancies.push_back("the last line has no newline");
        try {
            const TraceEvent first = cursor_.Next();
            if (first.ev != Ev::Rules) Fail("the first event is not \"rules\"");
            const TraceRules& r = first.rules;
            if (r.GameType != rules_.GameType || r.DeucesWild != rules_.DeucesWild ||
                r.Only10s != rules_.Only10s || r.RoyalsAfter != rules_.RoyalsAfter ||
                r.RoyalsCanOpen != rules_.RoyalsCanOpen)
                Fail("the trace names the rules " + Describe(r));
            // Without a levels line levels_ stays all zero, and every seat is then held to the
            // classic strategy's exact choice.
            if (cursor_.NextIs(Ev::Levels)) levels_ = cursor_.Next().levels;
        } catch (const TraceMismatch& m) {
            report_.discrepancies.push_back("line " + std::to_string(cursor_.Line()) + ": " +
                                            m.what);
            cursor_.SkipToDeal(scores_);
        }
        if (cursor_.AtEnd()) report_.discrepancies.push_back("the trace holds no deal");
        // This loop comes to an end even on a broken trace: Deal reads at least one line, and
        // after a mismatch the cursor stands on a later deal line or at the end.
        while (!cursor_.AtEnd()) {
            try {
                Deal();
            } catch (const TraceMismatch& m) {
                report_.discrepancies.push_back("deal " + std::to_string(dealsSeen_) + ", line " +
                                                std::to_string(cursor_.Line()) + ": " + m.what);
                cursor_.SkipToDeal(scores_);
            }
        }
        report_.scores = {scores_[0], scores_[1], scores_[2], scores_[3]};
    }

private:
    std::vector<int>& Hand(int seat) { return piles_[seat]; }
    std::vector<int>& Deck() { return piles_[kDeck]; }
    std::vector<int>& Table() { return piles_[kTable]; }
    // Rank 0 stands for an empty table, here and wherever a rank is passed to Legal as the card
    // beneath.
    int TopRank() { return Table().empty() ? 0 : RankOfCard(Table().back()); }

    TraceEvent Expect(Ev ev) {
        TraceEvent e = cursor_.Next();
        if (e.ev != ev)
            Fail(std::string("expected \"") + EvName(ev) + "\", found \"" + EvName(e.ev) + "\"");
        return e;
    }

    void ExpectSeat(const TraceEvent& e, int seat) {
        if (e.seat != seat)
            Fail(std::string("\"") + EvName(e.ev) + "\" names seat " + std::to_string(e.seat) +
                 ", the seat is " + std::to_string(seat));
    }

    // A hand is kept sorted, as every card that reaches it is sorted in.
    void IntoHand(int seat, int card) {
        auto& hand = Hand(seat);
        hand.insert(std::upper_bound(hand.begin(), hand.end(), card), card);
    }

    // The 52 cards, each in exactly one pile.
    void CheckCards() {
        std::bitset<52> seen;
        std::size_t total = 0;
        for (const auto& pile : piles_) {
            for (int card : pile) {
                // The range is tested first because bitset::test throws its own exception for an
                // index outside the set, which Run does not catch.
                if (card < 0 || card > 51 || seen.test(card))
                    Fail("card " + std::to_string(card) + " is not a card or is in two places");
                seen.set(card);
            }
            total += pile.size();
        }
        // No card was seen twice, so a total of 52 means that the whole pack is there; a smaller
        // one means that a card was lost on the way.
        if (total != 52) Fail(std::to_string(total) + " cards on the table, not 52");
    }

    void Deal() {
        const TraceEvent deal = Expect(Ev::Deal);
        // Counted before the number is checked, so messages about this deal name it correctly and
        // a deal refused below still counts towards the number expected next.
        ++dealsSeen_;
        if (deal.n != dealsSeen_)
            Fail("deal numbered " + std::to_string(deal.n) + ", expected " +
                 std::to_string(dealsSeen_));
        for (auto& pile : piles_)
            pile.clear();
        for (int seat = 0; seat < 4; ++seat) {
            if (deal.hands[seat].size() != kHandSize)
                Fail("seat " + std::to_string(seat) + " is dealt " +
                     std::to_string(deal.hands[seat].size()) + " cards");
            // IntoHand finds its place by binary search, which needs a sorted hand, and Position
            // compares hands card by card, so equal hands must have equal order.
            if (!std::is_sorted(deal.hands[seat].begin(), deal.hands[seat].end()))
                Fail("seat " + std::to_string(seat) + "'s hand is not sorted");
            piles_[seat] = deal.hands[seat];
        }
        // Four hands of 5 take 20 of the 52 cards, which leaves 32.
        if (deal.deck.size() != 32)
            Fail("the Deck keeps " + std::to_string(deal.deck.size()) + " cards");
        Deck() = deal.deck;
        CheckCards();

        // State of a single deal starts afresh here; currentSeat_ and openingRank_ are set by
        // Opener. A position left over from the deal before could end this one as a false loop.
        places_.fill(0);
        nextPlace_ = 1;
        stallCount_ = 0;
        positions_.clear();
        Opener();

        long turns = 0;
        bool over = false;
        while (!over) {
            ++turns;
            ++report_.turns;
            over = Turn();
            CheckCards();
        }
        report_.maxTurnsInDeal = std::max(report_.maxTurnsInDeal, turns);
    }

    // The lowest rank 3..9 held by seat 0, 1 or 2 decides; the dealer, seat 3, is not looked at.
    void Opener() {
        const TraceEvent e = Expect(Ev::Opener);
        // These defaults stand when none of the three seats holds a 3 to 9: the turn is then
        // passed on from seat 3 to seat 0, with no opening rank due.
        int seat = 3, rank = 0;
        bool phase = false, found = false;
        // Rank is the outer loop, so a 4 in seat 2 beats a 5 in seat 0, and on equal ranks the
        // lower seat wins. If seat 1 decides, seat becomes (1 + 3) % 4 = 0 with no opening phase;
        // if seat 0 decides with a 4, seat becomes 3, the phase is on and the rank is 4.
        for (int r = 3; r <= 9 && !found; ++r) {
            for (int s = 0; s <= 2 && !found; ++s) {
                for (int card : Hand(s)) {
                    if (RankOfCard(card) != r) continue;
                    found = true;
                    seat = (s + 3) % 4;  // the turn is passed on to the opener first
                    phase = s == 0;
                    rank = phase ? r : 0;
                    break;
                }
            }
        }
        if (e.currentSeat != seat || e.openingPhase != phase || e.openingRank != rank)
            Fail("opener: currentSeat " + std::to_string(e.currentSeat) + ", openingPhase " +
                 std::to_string(e.openingPhase) + ", openingRank " + std::to_string(e.openingRank) +
                 "; the rule gives " + std::to_string(seat) + ", " + std::to_string(phase) + ", " +
                 std::to_string(rank));
        currentSeat_ = seat;
        openingRank_ = rank;
    }

    // One call of the turn engine; true when it ended the deal.
    bool Turn() {
        // On entry this is still the seat that moved last. The order below matters: its hand is
        // refilled, it may take a place, the trick may burn, and only then is the next seat to
        // move settled.
        const int s = currentSeat_;
        // A hand of 3 with one card left in the Deck draws min(2, 1) = 1. After a pick-up the hand
        // may exceed 5, which makes n negative, and no refill is expected.
        const int n = std::min<int>(kHandSize - static_cast<int>(Hand(s).size()),
                                    static_cast<int>(Deck().size()));
        if (n > 0) {
            const TraceEvent e = Expect(Ev::Refill);
            ExpectSeat(e, s);
            // The back of the Deck is its top, so the reversed range lists the cards in the order
            // drawn. It is a copy, which lets the loop below shorten the Deck while walking it.
            const std::vector<int> drawn(Deck().rbegin(), Deck().rbegin() + n);
            if (e.cards != drawn)
                Fail("refill " + List(e.cards) + ", the Deck's top gives " + List(drawn));
            for (int card : drawn) {
                Deck().pop_back();
                IntoHand(s, card);
            }
        }
        // The refill came first, so a hand still empty here means that the Deck has run out too.
        // The test for 0 keeps a seat from taking a second place.
        if (Hand(s).empty() && places_[s] == 0) {
            const TraceEvent e = Expect(Ev::Place);
            ExpectSeat(e, s);
            if (e.place != nextPlace_)
                Fail("place " + std::to_string(e.place) + ", expected " +
                     std::to_string(nextPlace_));
            places_[s] = nextPlace_++;
        }

        const BurnKind burn = BurnOf(rules_, Table());
        if (burn != BurnKind::None) {
            const TraceEvent e = Expect(Ev::Burn);
            if (e.count != static_cast<int>(Table().size()))
                Fail("burn of " + std::to_string(e.count) + " cards, the table holds " +
                     std::to_string(Table().size()));
            auto& trash = piles_[kTrash];
            while (!Table().empty()) {  // one card at a time, the top first
                trash.push_back(Table().back());
                Table().pop_back();
            }
            ++report_.burns;
            if (burn == BurnKind::Ten) ++report_.burnsByTen;
            if (burn == BurnKind::Ace) ++report_.burnsByAce;
            if (burn == BurnKind::FourOfAKind) ++report_.burnsByFour;
        }

        if (burn != BurnKind::None && !Hand(s).empty()) {
            ++report_.sameSeatAgain;  // the seat that burnt moves again, unannounced
        } else {
            // Tries the three other seats in order and skips those without cards. A seat that
            // burnt with its last card comes here as well, since it has nothing left to move with.
            int next = -1;
            for (int step = 1; step < 4 && next < 0; ++step)
                if (!Hand((s + step) % 4).empty()) next = (s + step) % 4;
            if (next < 0) Fail("no other seat holds cards to pass the turn to");
            ExpectSeat(Expect(Ev::Turn), next);
            currentSeat_ = next;
        }

        // Counted after the refill, so a seat that laid its whole hand while the Deck still had
        // cards counts as holding cards.
        int k = 0;
        for (int seat = 0; seat < 4; ++seat)
            k += Hand(seat).empty() ? 0 : 1;
        if (k == 0) Fail("no seat holds cards");
        if (k == 1) {  // the last seat holding cards takes the trick
            const TraceEvent e = Expect(Ev::Pickup);
            ExpectSeat(e, currentSeat_);
            TakeTrick(e);
            End();
            return true;
        }
        if (k == 2) {
            // Turns with two seats left are counted, whoever moves; the 30th ends the deal before
            // a move is read for it.
            if (++stallCount_ == kStallTurns) {
                stallCount_ = 0;
                ++report_.stalls;
                EndAllRemainingFourth();
                return true;
            }
        } else if (!positions_.insert(Position()).second) {
            ++report_.loops;
            EndAllRemainingFourth();
            return true;
        }
        Move();
        return false;
    }

    std::vector<int> Position() {
        // The key is the seat to move and piles 0 to 5; the Trash is left out, as it holds
        // whatever the others lack. The -1 after each pile keeps borders apart: hands {1,2} and {}
        // give 1,2,-1,-1, while {1} and {2} give 1,-1,2,-1.
        std::vector<int> key{currentSeat_};
        for (int p = 0; p <= kTable; ++p) {
            key.insert(key.end(), piles_[p].begin(), piles_[p].end());
            key.push_back(-1);
        }
        return key;
    }

    void EndAllRemainingFourth() {
        // Must run before End, which would give the unplaced seats nextPlace_ instead. With one
        // seat already out, the other three get place 4 and 0 points rather than place 2 and 2
        // points.
        for (int& place : places_)
            if (place == 0) place = 4;
        End();
    }

    void TakeTrick(const TraceEvent& pickup) {
        // Callers have already matched pickup.seat to the seat to move, which makes it a valid
        // hand index below. An empty table with a count of 0 is accepted and counted apart.
        if (pickup.count != static_cast<int>(Table().size()))
            Fail("pick-up of " + std::to_string(pickup.count) + " cards, the table holds " +
                 std::to_string(Table().size()));
        if (pickup.count == 0) ++report_.emptyPickups;
        while (!Table().empty()) {
            IntoHand(pickup.seat, Table().back());
            Table().pop_back();
        }
        ++report_.pickups;
    }

    // The computer's move for the seat to move: it plays when it can, picks the trick up when
    // it cannot, and in game type 1 leads as on an empty table instead.
    void Move() {
        const int s = currentSeat_;
        const int t = TopRank();
        // The human's opening rank holds for seat 0's first move only.
        const int openingRank = openingRank_;
        // Cleared before the branches, so whichever strategy moves first in the deal uses it up.
        // When seat 0 opens, the first turn passes from seat 3 to seat 0, so that first move is
        // its own.
        openingRank_ = 0;
        if (levels_[s] == 1 || levels_[s] == 2) return StrongMove(openingRank);  // strong, easy
        bool canPlay = false;
        for (int card : Hand(s))
            canPlay = canPlay || Legal(rules_, t, RankOfCard(card));
        if (!canPlay && rules_.GameType != 1) {
            const TraceEvent e = Expect(Ev::Pickup);
            ExpectSeat(e, s);
            TakeTrick(e);
            return;
        }
        // In game type 1 a seat that cannot follow is judged as if the table were empty, yet its
        // cards are laid on the trick that is still there.
        const int effectiveTop = canPlay ? t : 0;
        const TraceEvent e = cursor_.Next();
        if (e.ev != Ev::Play && e.ev != Ev::Pass)
            Fail(std::string("expected \"play\" or \"pass\", found \"") + EvName(e.ev) + "\"");
        ExpectSeat(e, s);
        if (e.ev == Ev::Play && e.cards.empty()) Fail("a play of no cards");
        // Legality is checked apart from the choice, so a trace and a ComputerChoice that agree on
        // an illegal play are still caught.
        CheckLegalPlay(e.cards, effectiveTop);
        const std::vector<int> choice = ComputerChoice(rules_, Hand(s), effectiveTop);
        if (e.cards != choice)
            Fail("seat " + std::to_string(s) + " lays " + List(e.cards) + " on rank " +
                 std::to_string(t) + " from " + List(Hand(s)) + "; the computer player lays " +
                 List(choice));
        if (e.ev == Ev::Pass) {
            ++report_.passes;
            return;
        }
        if (!canPlay) ++report_.leadsInsteadOfFollowing;
        for (int card : e.cards) {
            auto& hand = Hand(s);
            // CheckHeld has shown that the card is in this hand, so find cannot return end(),
            // which erase must not be given.
            hand.erase(std::find(hand.begin(), hand.end(), card));
            Table().push_back(card);
        }
        ++report_.plays;
    }

    bool CanPlay(int seat, int top) {
        for (int card : Hand(seat))
            if (Legal(rules_, top, RankOfCard(card))) return true;
        return false;
    }

    // A strong seat's move: the classic strategy's, or any the human could make in its place
    // (play a selection, pick up the trick, try the Deck's top card) while the human would be
    // asked to move; in game type 1 a seat that cannot follow may lead anything it could lead
    // on an empty table.
    void StrongMove(int openingRank) {
        const int s = currentSeat_;
        const int t = TopRank();
        const bool canPlay = CanPlay(s, t);
        // With a 10 on top, or an ace unless Only10s is set, the seat is not asked. That leaves it
        // the classic move or, in game type 1 when it cannot follow, a lead.
        const bool loneBurnCard = t == 10 || (t == 1 && !rules_.Only10s);
        // With the Deck empty and no card to follow with, there is nothing to decide, so the seat
        // is not asked then either.
        const bool asked = !loneBurnCard && (!Deck().empty() || canPlay);
        const bool classicPicksUp = !canPlay && rules_.GameType != 1;
        const std::vector<int> classic =
            classicPicksUp ? std::vector<int>{} : ComputerChoice(rules_, Hand(s), canPlay ? t : 0);
        ++report_.strongMoves;

        const TraceEvent e = cursor_.Next();
        ExpectSeat(e, s);
        switch (e.ev) {
            case Ev::Pickup:
                // A pick-up passes if the classic strategy would make it too, or if the seat is
                // asked and there is a trick to take; the second kind alone is counted as a choice
                // of its own.
                if (!classicPicksUp && !(asked && !Table().empty()))
                    Fail("seat " + std::to_string(s) + " picks up where it may not");
                if (!classicPicksUp) {
                    ++report_.chosenPickups;
                    ++report_.strongOwnChoices;
                }
                TakeTrick(e);
                return;
            case Ev::Try: {
                // A try needs a card in the Deck and is closed while the opening rank is due, as
                // that first move must be a play.
                if (!asked || Deck().empty() || openingRank != 0)
                    Fail("seat " + std::to_string(s) + " tries the Deck where it may not");
                if (e.card != Deck().back())
                    Fail("seat " + std::to_string(s) + " tries card " + std::to_string(e.card) +
                         ", the Deck's top is " + std::to_string(Deck().back()));
                const bool kept = Legal(rules_, t, RankOfCard(e.card));
                if (e.kept != kept)
                    Fail(std::string("the tried card is ") + (e.kept ? "kept" : "not kept") +
                         " on rank " + std::to_string(t));
                // The card goes on the table whether it is kept or not. A refused one is picked up
                // with the trick at once: three cards on the table plus the tried one need a
                // pick-up of 4.
                Table().push_back(Deck().back());
                Deck().pop_back();
                ++report_.tries;
                ++report_.strongOwnChoices;
                if (kept) {
                    ++report_.triesKept;
                    return;
                }
                const TraceEvent pickup = Expect(Ev::Pickup);
                ExpectSeat(pickup, s);
                TakeTrick(pickup);
                return;
            }
            case Ev::Play:
            case Ev::Pass:
                break;
            default:
                Fail(std::string("expected a move of seat ") + std::to_string(s) + ", found \"" +
                     EvName(e.ev) + "\"");
        }
        if (e.ev == Ev::Play && e.cards.empty()) Fail("a play of no cards");
        CheckHeld(e.cards);
        // When the classic move is a pick-up, classic is an empty list; without the first test a
        // pass with no cards would match it.
        const bool isClassic = !classicPicksUp && e.cards == classic;
        if (!isClassic) {
            // An empty string means that no fault was found. A move that is not the classic one
            // must pass this test or the next, which judges it as a lead on an empty table without
            // an opening rank.
            const std::string asHuman =
                asked ? SelectionFault(rules_, t, e.cards, openingRank) : "the seat is not asked";
            const bool lead =
                rules_.GameType == 1 && !canPlay && SelectionFault(rules_, 0, e.cards, 0).empty();
            if (!asHuman.empty() && !lead)
                Fail("seat " + std::to_string(s) + " lays " + List(e.cards) + " on rank " +
                     std::to_string(t) + " from " + List(Hand(s)) + ": " + asHuman);
            ++report_.strongOwnChoices;
        }
        if (e.ev == Ev::Pass) {
            ++report_.passes;
            return;
        }
        if (!canPlay) ++report_.leadsInsteadOfFollowing;
        for (int card : e.cards) {
            auto& hand = Hand(s);
            // As in Move, the earlier CheckHeld guarantees that find succeeds here.
            hand.erase(std::find(hand.begin(), hand.end(), card));
            Table().push_back(card);
        }
        ++report_.plays;
    }

    // Every card of a play is in the seat's hand, and only once.
    void CheckHeld(const std::vector<int>& cards) {
        const auto& hand = Hand(currentSeat_);
        std::bitset<52> seen;
        for (int card : cards) {
            // The hand does not shrink during this check, so a play that names one held card twice
            // would pass the search below both times; the bitset catches the repeat.
            if (card < 0 || card > 51 || seen.test(card))
                Fail("play " + List(cards) + " repeats a card or holds no card");
            seen.set(card);
            if (std::find(hand.begin(), hand.end(), card) == hand.end())
                Fail("card " + std::to_string(card) + " is not in seat " +
                     std::to_string(currentSeat_) + "'s hand " + List(hand));
        }
    }

    // Each card of a play by the legality table: the twos first, then cards of one rank, the
    // first of them on what lies beneath (an empty table for cards after a wild two), each
    // further one on a card of its own rank.
    void CheckLegalPlay(const std::vector<int>& cards, int top) {
        CheckHeld(cards);
        std::size_t i = 0;
        // Example with wild twos: a two and two eights on a king. The two is tested on rank 13,
        // the first eight on rank 0 as if the table were empty, and the second eight on rank 8.
        for (; i < cards.size() && RankOfCard(cards[i]) == 2; ++i) {
            if (!Legal(rules_, top, 2))
                Fail("a two may not be laid on rank " + std::to_string(top));
            top = 2;
        }
        if (i == cards.size()) return;
        if (i > 0) {
            if (!rules_.DeucesWild) Fail("cards after a two that is not wild: " + List(cards));
            top = 0;
            ++report_.wildTwoFollowUps;
        }
        const int rank = RankOfCard(cards[i]);
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (RankOfCard(cards[j]) != rank)
                Fail("play " + List(cards) + " mixes ranks or lays a two above other cards");
        if (!Legal(rules_, top, rank)) {
            // An ace on an empty table is let through and counted under these two settings even
            // though Legal refuses it; other refusals are faults.
            if (top == 0 && rank == 1 && rules_.Only10s && !rules_.RoyalsCanOpen)
                ++report_.aceOpeningsByRule;
            else
                Fail("rank " + std::to_string(rank) + " may not be laid on rank " +
                     std::to_string(top) + ": " + List(cards));
        }
        // Further cards lie on their own rank, so one test of the rank on itself covers them
        // however many there are.
        if (cards.size() - i > 1 && !Legal(rules_, rank, rank))
            Fail("more than one burn card in one play: " + List(cards));
    }

    // Every seat still holding cards takes the next place; points are 4 - place.
    void End() {
        const TraceEvent e = Expect(Ev::End);
        std::array<int, 4> places{}, points{}, scores{};
        for (int seat = 0; seat < 4; ++seat) {
            // When three seats are out, nextPlace_ is 4, so the last holder gets place 4 and 4 - 4
            // = 0 points, while the first seat out gets 3. After EndAllRemainingFourth no zero is
            // left and nextPlace_ goes unused.
            places[seat] = places_[seat] == 0 ? nextPlace_ : places_[seat];
            points[seat] = 4 - places[seat];
            scores[seat] = scores_[seat] + points[seat];
        }
        if (e.places != places || e.points != points || e.scores != scores)
            Fail("end " + List(e.places) + " " + List(e.points) + " " + List(e.scores) +
                 "; expected " + List(places) + " " + List(points) + " " + List(scores));
        scores_ = scores;
        // Places run from 1 to 4, hence the - 1 for the column.
        for (int seat = 0; seat < 4; ++seat)
            ++report_.places[seat][places[seat] - 1];
        ++report_.deals;
    }

    Cursor cursor_;
    const TraceRules& rules_;
    TraceReport& report_;

    std::array<std::vector<int>, 7> piles_;  // hands sorted; Deck, table and Trash bottom to top
    // 0 means that the seat has no place yet in this deal.
    std::array<int, 4> places_{};
    std::array<int, 4> scores_{};
    int nextPlace_ = 1;
    int currentSeat_ = 0;
    int openingRank_ = 0;  // until seat 0's first move, when the human's opening is due
    // Read once ahead of the deals and kept for the whole trace; 1 and 2 lead to StrongMove, while
    // other values are held to the classic choice.
    std::array<int, 4> levels_{};
    int stallCount_ = 0;
    int dealsSeen_ = 0;
    // Positions with three or four seats holding cards, gathered over one deal.
    std::set<std::vector<int>> positions_;
};

}  // namespace

std::string Describe(const TraceRules& r) {
    return "GameType " + std::to_string(r.GameType) + ", DeucesWild " +
           std::to_string(r.DeucesWild) + ", Only10s " + std::to_string(r.Only10s) +
           ", RoyalsAfter " + std::to_string(r.RoyalsAfter) + ", RoyalsCanOpen " +
           std::to_string(r.RoyalsCanOpen);
}

TraceReport CheckTrace(std::string_view trace, const TraceRules& rules) {
    TraceReport report;
    // The replay writes straight into report, and mismatches come back as entries in
    // discrepancies, not as exceptions.
    Replay(trace, rules, report).Run();
    return report;
}

}  // namespace kurpalotti::sim::testing
