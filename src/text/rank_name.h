// The names of the card ranks, used to fill texts such as "Valitse %s.".
#pragma once

#include <cstdint>
#include <string_view>

#include "piles/pile.h"

namespace kurpalotti {

// The name of rank 1 (ace) to 13 (king) in the catalogue of the Language value (1 English, any
// other value Finnish); any other rank gives an empty text rather than failing, since the value
// may come from an empty pile's top.
std::string_view RankName(Rank rank, std::int16_t language);

// The Finnish name.
std::string_view RankName(Rank rank);

}  // namespace kurpalotti
