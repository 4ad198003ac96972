/*
 * Keeps the unseen cards of one hand in groups, oldest first, each with a count and the ranks it
 * cannot hold. Drawing adds to the newest end, laying takes from the oldest group that fits, and
 * ruling out marks every group. Removing and ruling out end in Tidy, which keeps the groups few.
 */
#include "ai/hidden_cards.h"

namespace kurpalotti::ai {

int HiddenCards::Count() const {
    int count = 0;
    for (int i = 0; i < groups_; ++i)
        count += group_[i].count;
    return count;
}

void HiddenCards::Add(int count) {
    if (count <= 0) return;
    if (groups_ > 0 && group_[groups_ - 1].ruledOut == 0) {
        group_[groups_ - 1].count = static_cast<std::int8_t>(group_[groups_ - 1].count + count);
        return;
    }
    if (groups_ == kMaxGroups) {
        // The two newest become one that rules out only what the newer did: still true.
        group_[groups_ - 2].count =
            static_cast<std::int8_t>(group_[groups_ - 2].count + group_[groups_ - 1].count);
        group_[groups_ - 2].ruledOut = group_[groups_ - 1].ruledOut;
        --groups_;
    }
    group_[groups_++] = {static_cast<std::int8_t>(count), 0};
}

bool HiddenCards::Remove(Rank rank) {
    for (int i = 0; i < groups_; ++i) {
        // With two cards that cannot be sevens and a newer one unrestricted, a laid seven skips
        // the first group and empties the second.
        if (group_[i].count == 0 || (group_[i].ruledOut & RankBit(rank))) continue;
        --group_[i].count;
        Tidy();
        return true;
    }
    return false;
}

void HiddenCards::RuleOut(RankSet ranks) {
    for (int i = 0; i < groups_; ++i)
        group_[i].ruledOut |= ranks;
    Tidy();
}

void HiddenCards::Forget() {
    const int count = Count();
    Clear();
    Add(count);
}

void HiddenCards::Tidy() {
    int kept = 0;
    for (int i = 0; i < groups_; ++i) {
        if (group_[i].count == 0) continue;
        if (kept > 0 && group_[kept - 1].ruledOut == group_[i].ruledOut) {
            group_[kept - 1].count =
                static_cast<std::int8_t>(group_[kept - 1].count + group_[i].count);
            continue;
        }
        group_[kept++] = group_[i];
    }
    // The defaulted comparison reads the whole array, so leftovers past the last group would make
    // equal knowledge compare unequal.
    for (int i = kept; i < groups_; ++i)
        group_[i] = {};
    groups_ = static_cast<std::int8_t>(kept);
}

}  // namespace kurpalotti::ai
