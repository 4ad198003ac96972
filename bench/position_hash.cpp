// A check that the headless turns stay the same card for card: plays `turns` turns of each game
// type from one seed (a new deal whenever one ends) and prints one hash per game type of
// everything the position holds after every turn: every slot's card and mark of every pile, the
// seat to move, the dealer, the opening, the places, the stall count, the deal's end and every
// digest of the loop record. Two builds that print the same hashes played the same turns.
//
//   position_hash [turns] [seed]      (300000 and 2026 when not given)
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/headless.h"

namespace kurpalotti {
namespace {

struct Fnv {
    std::uint64_t value = 0xCBF29CE484222325ull;
    void Add(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            value ^= (word >> (8 * i)) & 0xFF;
            value *= 0x100000001B3ull;
        }
    }
};

void AddPosition(Fnv& hash, const DealPosition& deal) {
    for (const Pile& pile : deal.piles) {
        for (int i = 0; i < kPileSlots; ++i) {
            hash.Add(static_cast<std::uint64_t>(static_cast<std::uint16_t>(pile.cards[i])));
            hash.Add(static_cast<std::uint64_t>(static_cast<std::uint16_t>(pile.marks[i])));
        }
    }
    hash.Add(static_cast<std::uint64_t>(deal.currentSeat));
    hash.Add(static_cast<std::uint64_t>(deal.dealer));
    hash.Add(deal.openingPhase ? 1 : 0);
    hash.Add(static_cast<std::uint64_t>(deal.openingRank));
    hash.Add(static_cast<std::uint64_t>(deal.nextPlace));
    for (std::int16_t place : deal.places)
        hash.Add(static_cast<std::uint64_t>(place));
    hash.Add(static_cast<std::uint64_t>(deal.stallCount));
    hash.Add(deal.dealOver ? 1 : 0);
    hash.Add(static_cast<std::uint64_t>(deal.loopRecord.size()));
    for (std::uint64_t digest : deal.loopRecord.Entries())
        hash.Add(digest);
}

}  // namespace
}  // namespace kurpalotti

int main(int argc, char** argv) {
    using namespace kurpalotti;
    const long turns = argc > 1 ? std::atol(argv[1]) : 300000;
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::atol(argv[2])) : 2026;
    for (int type = 0; type <= 2; ++type) {
        // The rules of position_bench's three game types.
        RuleSettings rules;
        rules.GameType = static_cast<std::int16_t>(type);
        rules.DeucesWild = type != 1;
        rules.Only10s = type == 2;
        rules.RoyalsCanOpen = type != 1;
        Random random(seed);
        DealPosition deal;
        DealHeadless(deal, rules, random);
        Fnv hash;
        AddPosition(hash, deal);
        long deals = 1;
        for (long t = 0; t < turns; ++t) {
            if (!AdvanceTurn(deal, rules)) {
                AddPosition(hash, deal);
                DealHeadless(deal, rules, random);
                ++deals;
            }
            AddPosition(hash, deal);
        }
        std::printf("game type %d: %ld turns, %ld deals, hash %016llx\n", type, turns, deals,
                    static_cast<unsigned long long>(hash.value));
    }
    return 0;
}
