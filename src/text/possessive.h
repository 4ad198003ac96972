// A player's name in the possessive form, for the turn text "%s vuoro...".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kurpalotti {

// `language` is the Language setting: 0 Finnish genitive, 1 English "'s", any other value the
// name as it is. The name is UTF-8 but may hold any bytes; those it has are kept exactly.
std::string Possessive(std::string_view name, std::int16_t language);

}  // namespace kurpalotti
