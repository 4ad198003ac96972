#include "game/computer_player.h"

#include <bit>

namespace kurpalotti {

namespace {

constexpr int kAll = 0;
constexpr int kOne = 1;

class Chooser {
public:
    // The ranks the hand holds are read once: choosing cards does not change them.
    Chooser(const RuleSettings& rules, const Pile& hand)
        : rules_(rules), hand_(hand), ranks_(RanksHeld(hand)) {}

    // The slots chosen, bit i for slot i.
    std::uint64_t Chosen() const { return chosen_; }

    void Choose(Rank t) {
        if (t == 0) return Opening();
        if (t == 1) return OnAce();
        if (t == 2) return OnTwo();
        if (t >= 3 && t <= 9) return OnLow(t);
        if (t >= 11 && t <= 13) return OnFace(t);
        // On a ten nothing may follow.
    }

private:
    // Chooses the cards of the lowest rank in low..high that the hand holds, from slot 0 upward
    // and at most `limit` (kAll: every one); false if it holds none, as MarkLowestInRange.
    bool Take(Rank low, Rank high, int limit) {
        if (low > high || low < 0 || high > 13) return false;
        const unsigned inRange = (ranks_ >> low) & ((2u << (high - low)) - 1);
        if (inRange == 0) return false;
        chosen_ |= SlotsOfRank(hand_, static_cast<Rank>(low + std::countr_zero(inRange)), limit);
        return true;
    }
    bool Lowest(Rank low, Rank high) { return Take(low, high, kAll); }
    bool All(Rank r) { return Take(r, r, kAll); }
    bool One(Rank r) { return Take(r, r, kOne); }
    // A burn ace goes alone; a high ace (Only10s) goes with all its fellows.
    bool AcesByRule() { return rules_.Only10s ? All(1) : One(1); }

    void Opening() {
        if (Lowest(3, 9)) return;
        if (rules_.RoyalsCanOpen) {
            if (Lowest(11, 13) || AcesByRule() || One(10)) return;
        } else {
            if (One(10) || AcesByRule()) return;
        }
        TwoStep(kAll);
    }

    void OnAce() {
        if (All(1) || One(10)) return;
        TwoStep(kOne);
    }

    void OnTwo() {
        if (rules_.DeucesWild)
            Opening();
        else
            TwoStep(kOne);
    }

    void OnLow(Rank t) {
        if (Lowest(t, 9)) return;
        if (t >= rules_.RoyalsAfter) {
            if (Lowest(11, 13)) return;
            if (rules_.Only10s && All(1)) return;
        }
        if (One(10)) return;
        TwoStep(kOne);
    }

    void OnFace(Rank t) {
        if (Lowest(t, 13)) return;
        if (rules_.Only10s) {
            if (All(1) || One(10)) return;
        } else {
            if (One(1)) return;
        }
        TwoStep(kOne);
    }

    // A two is played last; under DeucesWild the cards the hand would open with go on it.
    void TwoStep(int limit) {
        if (!Take(2, 2, limit)) return;
        if (!rules_.DeucesWild) return;
        if (OnlyTwos()) {
            All(2);
            return;
        }
        // Once the opening after a two has come back here, the hand holds beside its twos only
        // cards the opening never takes (face cards while they may not open): every further
        // round would mark the same twos again, so the choice ends with them marked.
        if (openingAfterTwo_) return;
        openingAfterTwo_ = true;
        Opening();
    }

    bool OnlyTwos() const { return (ranks_ & ~(1u << 2)) == 0; }

    const RuleSettings& rules_;
    const Pile& hand_;
    const std::uint16_t ranks_;
    std::uint64_t chosen_ = 0;
    bool openingAfterTwo_ = false;
};

}  // namespace

std::uint64_t ChooseSlots(const RuleSettings& rules, const Pile& hand, Rank topRank) {
    Chooser chooser(rules, hand);
    chooser.Choose(topRank);
    return chooser.Chosen();
}

void ChooseCards(const RuleSettings& rules, Pile& hand, Rank topRank) {
    MarkSlots(hand, ChooseSlots(rules, hand, topRank));
}

std::uint64_t ClassicChoice(const RuleSettings& rules, std::uint64_t hand, Rank topRank) {
    const Pile pile = SortedPile(hand);
    std::uint64_t chosen = 0;
    for (std::uint64_t slots = ChooseSlots(rules, pile, topRank); slots != 0; slots &= slots - 1)
        chosen |= std::uint64_t{1} << pile.cards[static_cast<std::size_t>(std::countr_zero(slots))];
    return chosen;
}

}  // namespace kurpalotti
