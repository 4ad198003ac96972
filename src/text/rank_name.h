// The Finnish names of the card ranks, used to fill texts such as "Valitse %s.".
#pragma once

#include <string_view>

#include "piles/pile.h"

namespace kurpalotti {

// The name of rank 1 (ace) to 13 (king); any other value gives an empty text rather than
// failing, since the value may come from an empty pile's top.
std::string_view RankName(Rank rank);

}  // namespace kurpalotti
