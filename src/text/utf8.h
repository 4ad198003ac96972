// UTF-8 to characters and back, without losing a byte. Player names are typed by the player and
// stored by the platform, so they may hold bytes that are not UTF-8; those must come back out
// exactly as they went in.
#pragma once

#include <string>
#include <string_view>

namespace kurpalotti::utf8 {

// Each byte that does not begin a well-formed sequence (overlong forms, surrogates, values past
// U+10FFFF, cut-off sequences, stray continuation bytes) becomes one character of its own,
// U+DC80..U+DCFF. Well-formed UTF-8 never decodes to those, so Encode can tell them apart.
std::u32string Decode(std::string_view bytes);

// How many bytes the first `characters` characters of `bytes` take, counting characters as
// Decode does; the whole length when there are fewer. Reads no further than it has to.
std::size_t PrefixLength(std::string_view bytes, std::size_t characters);

// Whether the bytes are well-formed UTF-8 throughout, so that Decode gives no escaped byte.
bool IsWellFormed(std::string_view bytes);

// The inverse of Decode: Encode(Decode(b)) == b for every byte string b.
std::string Encode(std::u32string_view text);

}  // namespace kurpalotti::utf8
