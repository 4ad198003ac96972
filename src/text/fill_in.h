// Putting a word into a text's "%s" places.
#pragma once

#include <string>
#include <string_view>

namespace kurpalotti {

// Replaces every "%s" of the text by the word, left to right in one pass. The word is never
// scanned again, so a name that itself holds "%s" is shown as typed.
std::string FillIn(std::string_view text, std::string_view word);

}  // namespace kurpalotti
