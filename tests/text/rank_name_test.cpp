#include "text/rank_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kurpalotti {
namespace {

TEST(RankName, NamesEveryRankFromAceToKing) {
    constexpr std::string_view kNames[] = {
        "ässä", "kakkonen", "kolmonen", "nelonen", "viitonen", "kuutonen", "seiska",
        "kasi", "ysi",      "kymppi",   "jätkä",   "rouva",    "kuningas"};
    for (Rank rank = 1; rank <= 13; ++rank) {
        EXPECT_EQ(RankName(rank), kNames[rank - 1]) << "rank " << rank;
    }
}

TEST(RankName, IsEmptyOutsideAceToKing) {
    for (const Rank rank : {Rank{0}, Rank{14}, Rank{-1}, Rank{-32768}, Rank{32767}}) {
        EXPECT_EQ(RankName(rank), "") << "rank " << rank;
    }
}

}  // namespace
}  // namespace kurpalotti
