// The part of a player's name that the table shows. Names are kept exactly as stored, of any
// length; what is drawn, written on the status line or put in a box is bounded, so that a name
// of megabytes costs no more than an ordinary one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kurpalotti {

// The longest name shown whole, in characters.
inline constexpr std::size_t kShownNameLength = 100;

// The name itself when it has at most kShownNameLength characters; otherwise its first
// kShownNameLength - 1 characters followed by "…".
std::string ShownName(std::string_view name);

}  // namespace kurpalotti
