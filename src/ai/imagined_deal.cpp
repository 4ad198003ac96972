#include "ai/imagined_deal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <utility>

namespace kurpalotti::ai {

namespace {

// Shuffles that may fail to fit what the seats' moves showed before one is taken as it comes.
constexpr int kAttempts = 8;

struct Unseen {
    std::array<Card, kDeckSize> cards;
    int n = 0;
    int next = 0;  // cards before it are placed; never past n

    // A card drawn at random among those left that have none of the ranks `ruledOut`, each
    // equally likely; the cards left stay in a random order. (The first such card of the
    // shuffled order would be a fair draw too, but it would leave the cards skipped over at the
    // front, so that the next draws and the hands filled next would get the ruled-out ranks
    // more often than their share.) False, and the next card as it comes, when no such card is
    // left; false and kNoCard when no unseen card is left at all (a view whose counts do not
    // add up).
    bool Take(RankSet ruledOut, SearchRandom& random, Card& card) {
        if (next >= n) {
            card = kNoCard;
            return false;
        }
        int fitting = 0;
        for (int i = next; i < n; ++i)
            fitting += !(ruledOut & RankBit(RankOf(cards[i])));
        if (fitting > 0) {
            int chosen = random.Below(fitting);
            int i = next;
            for (;; ++i)
                if (!(ruledOut & RankBit(RankOf(cards[i]))) && chosen-- == 0) break;
            std::swap(cards[next], cards[i]);
        }
        card = cards[next++];
        return fitting > 0;
    }
};

// A group of a seat's unseen cards with ranks ruled out, and how many unseen cards it allows.
struct Narrowed {
    int seat;
    const HiddenGroup* group;
    int choices;
};

}  // namespace

void ImagineDeal(const SeatView& view, SearchRandom& random, DealPosition& deal) {
    CardSet seen = view.hand;
    for (CardSet known : view.known)
        seen |= known;
    for (int i = 0; i < view.counts[kTablePile]; ++i)
        if (view.trick[i] >= 0) seen |= CardBit(view.trick[i]);
    Unseen unseen;
    for (CardSet rest = ~seen & ((CardSet{1} << kDeckSize) - 1); rest != 0; rest &= rest - 1)
        unseen.cards[unseen.n++] = static_cast<Card>(std::countr_zero(rest));

    // The groups that the seats' moves narrowed, the narrowest first.
    std::array<Narrowed, kSeats * HiddenCards::kMaxGroups> narrowed;
    int narrowedCount = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        const HiddenCards& hidden = view.hidden[seat];
        for (int g = 0; g < hidden.Groups(); ++g) {
            const HiddenGroup& group = hidden.Group(g);
            if (group.ruledOut == 0) continue;
            int choices = 0;
            for (int i = 0; i < unseen.n; ++i)
                choices += !(group.ruledOut & RankBit(RankOf(unseen.cards[i])));
            narrowed[narrowedCount++] = {seat, &group, choices};
        }
    }
    std::stable_sort(narrowed.begin(), narrowed.begin() + narrowedCount,
                     [](const Narrowed& a, const Narrowed& b) { return a.choices < b.choices; });

    // Shuffles until the narrowed groups fit. A face-down top card is one of the unseen cards
    // of the rank the seat must follow.
    std::array<Card, kDeckSize> trick;
    const int trickCount = view.counts[kTablePile];
    const bool hiddenTop = trickCount > 0 && view.trick[trickCount - 1] == kHiddenCard;
    const RankSet notTheTopRank = static_cast<RankSet>(~RankBit(view.topRank));
    std::array<CardSet, kSeats> hands{};
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        for (int i = unseen.n - 1; i > 0; --i)
            std::swap(unseen.cards[i], unseen.cards[random.Below(i + 1)]);
        unseen.next = 0;
        trick.fill(kNoCard);
        hands.fill(0);
        bool fits = true;
        Card card;
        if (hiddenTop) {
            fits = unseen.Take(notTheTopRank, random, card);
            trick[trickCount - 1] = card;
        }
        for (int g = 0; g < narrowedCount; ++g) {
            for (int k = 0; k < narrowed[g].group->count && unseen.next < unseen.n; ++k) {
                fits = unseen.Take(narrowed[g].group->ruledOut, random, card) && fits;
                hands[narrowed[g].seat] |= CardBit(card);
            }
        }
        if (fits) break;
    }

    // The rest of the trick in its order, face down or not. (Only a view whose counts do not
    // add up to the deck can run out of unseen cards: the trick then ends there.)
    for (int i = 0; i < trickCount; ++i) {
        if (trick[i] != kNoCard) continue;
        trick[i] = view.trick[i] != kHiddenCard ? view.trick[i]
                   : unseen.next < unseen.n     ? unseen.cards[unseen.next++]
                                                : kNoCard;
    }
    deal.piles[kTablePile] =
        PileHolding(std::span<const Card>(trick.data(), static_cast<std::size_t>(trickCount)));

    // The hands and the Trash: what is known to lie there, topped up with unseen cards.
    for (int p : {0, 1, 2, 3, kTrash}) {
        CardSet cards = p == view.seat ? view.hand : view.known[p];
        if (p < kSeats) cards |= hands[p];
        for (int k = std::popcount(cards); k < view.counts[p] && unseen.next < unseen.n; ++k)
            cards |= CardBit(unseen.cards[unseen.next++]);
        deal.piles[p] = PileOf(cards);
    }

    // The Deck takes the rest, in the shuffled order. (Only a view whose counts do not add up to
    // the deck can leave a pile short.)
    deal.piles[kDeck] = PileHolding(std::span<const Card>(
        unseen.cards.data() + unseen.next, static_cast<std::size_t>(unseen.n - unseen.next)));

    deal.currentSeat = view.seat;
    SetPublic(view, deal);
    deal.dealOver = false;
    deal.loopRecord.Clear();
}

}  // namespace kurpalotti::ai
