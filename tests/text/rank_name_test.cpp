/*
 * Checks RankName in both languages against two tables ordered by rank, then checks that ranks
 * beyond either end of the tables give an empty name, both without a language and in English.
 */
#include "text/rank_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace kurpalotti {
namespace {

constexpr std::string_view kFinnishRanks[] = {"ässä",     "kakkonen", "kolmonen", "nelonen", "viitonen",
                                         "kuutonen", "seiska",   "kasi",     "ysi",     "kymppi",
                                         "jätkä",    "rouva",    "kuningas"};
constexpr std::string_view kEnglishRanks[] = {"ace",   "two",  "three", "four", "five",  "six", "seven",
                                         "eight", "nine", "ten",   "jack", "queen", "king"};

// Language 1 gives the English names; 0 and every other value the Finnish ones, as does the
// form without a language.
TEST(RankName, NamesEveryRankFromAceToKingInTheLanguage) {
    // Ranks count from 1 and the tables from 0, hence rank - 1: rank 11 reads index 10, "jätkä"
    // and "jack".
    for (Rank rank = 1; rank <= 13; ++rank) {
        const std::string_view finnish = kFinnishRanks[rank - 1];
        EXPECT_EQ(RankName(rank), finnish) << "rank " << rank;
        EXPECT_EQ(RankName(rank, 1), kEnglishRanks[rank - 1]) << "rank " << rank;
        for (const std::int16_t language : {0, 2, -1, 32767}) {
            EXPECT_EQ(RankName(rank, language), finnish) << "rank " << rank << ", " << language;
        }
    }
}

TEST(RankName, IsEmptyOutsideAceToKing) {
    // 0 and 14 lie just outside the range, -32768 and 32767 at the ends of a 16-bit integer.
    for (const Rank rank : {Rank{0}, Rank{14}, Rank{-1}, Rank{-32768}, Rank{32767}}) {
        EXPECT_EQ(RankName(rank), "") << "rank " << rank;
        EXPECT_EQ(RankName(rank, 1), "") << "rank " << rank;
    }
}

}  // namespace
}  // namespace kurpalotti
