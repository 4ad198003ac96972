#include "text/fill_in.h"

namespace kurpalotti {

namespace {
constexpr std::string_view kPlaceholder = "%s";
}  // namespace

// The search always resumes in the text after the placeholder just filled, never inside the
// inserted word: that keeps the result exact and the work bounded by the text's length.
std::string FillIn(std::string_view text, std::string_view word) {
    std::string result;
    result.reserve(text.size() + word.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(kPlaceholder); at != std::string_view::npos;
         at = text.find(kPlaceholder, from)) {
        result.append(text.substr(from, at - from));
        result.append(word);
        from = at + kPlaceholder.size();
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace kurpalotti
