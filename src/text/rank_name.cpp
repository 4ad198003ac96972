#include "text/rank_name.h"

#include "text/locale.h"

namespace kurpalotti {

// The names are kept with the other texts; this only guards the index.
std::string_view RankName(Rank rank) {
    if (rank < 1 || rank > static_cast<Rank>(Locale::RankNames.size())) return {};
    return Locale::RankNames[static_cast<std::size_t>(rank - 1)];
}

}  // namespace kurpalotti
