// The positions a deal has passed through while three or more seats held cards, to notice a deal
// that goes round for ever: with every move decided by the position, a position seen twice will
// come again and again. It is part of the deal's position, so it copies with it; a copy takes
// only the positions recorded, and nothing is ever allocated.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "piles/pile.h"

namespace kurpalotti {

class LoopRecord {
public:
    // More positions than a deal passes through without a repeat or a move of the human: under
    // the rules that loop the most (face cards that can never be played) the longest of 250,000
    // simulated deals passed through some 3,600.
    static constexpr int kCapacity = 8192;

    LoopRecord() = default;
    LoopRecord(const LoopRecord& other) : count_(other.count_), summary_(other.summary_) {
        std::copy_n(other.seen_.begin(), count_, seen_.begin());
    }
    LoopRecord& operator=(const LoopRecord& other) {
        count_ = other.count_;
        summary_ = other.summary_;
        std::copy_n(other.seen_.begin(), count_, seen_.begin());
        return *this;
    }

    // Records the position made of the seat to move and the cards of the hands, the Deck and the
    // TablePile in slot order; true when it was recorded before. Between two clearings the
    // record serves one deal, whose hands are sorted and whose Deck is drawn from its top only. A
    // record that is full counts every further position as a repeat, so that even then no deal goes
    // on for ever.
    bool SeenBefore(int seat, const PileTable& piles);
    void Clear() {
        count_ = 0;
        summary_.fill(0);
    }
    int size() const { return count_; }

    // The digests recorded, oldest first: a saved game keeps them, so that a resumed deal ends
    // going round exactly where it would have.
    std::span<const std::uint64_t> Entries() const {
        return {seen_.data(), static_cast<std::size_t>(count_)};
    }
    // Puts back what Entries gave; false (and nothing changed) when there are more than fit.
    bool Restore(std::span<const std::uint64_t> entries) {
        if (entries.size() > static_cast<std::size_t>(kCapacity)) return false;
        Clear();
        for (std::uint64_t digest : entries) {
            seen_[count_++] = digest;
            summary_[SummaryWord(digest)] |= SummaryBit(digest);
        }
        return true;
    }

private:
    // Where a digest's bit lies in the summary.
    static int SummaryWord(std::uint64_t digest) { return static_cast<int>((digest >> 6) & 3); }
    static std::uint64_t SummaryBit(std::uint64_t digest) {
        return std::uint64_t{1} << (digest & 63);
    }

    int count_ = 0;
    // One bit for each digest's lowest eight bits: a digest whose bit is clear was never
    // recorded, and most positions are told new without a search.
    std::array<std::uint64_t, 4> summary_{};
    // Each position by a 64-bit digest of its bytes: two different positions of one deal share
    // a digest about once in 10^16 deals.
    std::array<std::uint64_t, kCapacity> seen_;
};

}  // namespace kurpalotti
