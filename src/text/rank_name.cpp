#include "text/rank_name.h"

#include "text/catalogue.h"

namespace kurpalotti {

// The names are kept with the other texts; this only guards the index.
std::string_view RankName(Rank rank, std::int16_t language) {
    const auto& names = TextsFor(language).rankNames;
    if (rank < 1 || rank > static_cast<Rank>(names.size())) return {};
    return names[static_cast<std::size_t>(rank - 1)];
}

std::string_view RankName(Rank rank) {
    return RankName(rank, kLanguageFinnish);
}

}  // namespace kurpalotti
