#include "text/possessive.h"

#include <array>
#include <utility>

#include "text/utf8.h"

namespace kurpalotti {

namespace {

// A handful of common name endings, not a grammar: names are short and the rule only has to
// read naturally for the usual ones. Everything is matched in lower case only, exactly.
constexpr std::array<std::pair<std::u32string_view, std::u32string_view>, 6> kStemEndings = {{
    {U"tar", U"ttare"},
    {U"gas", U"kaa"},
    {U"nen", U"se"},
    {U"tys", U"tykse"},
    {U"yys", U"yyde"},
    {U"uus", U"uude"},
}};
constexpr std::u32string_view kConsonants = U"bcdfghklmnpqrstvwxz";  // "j" takes a plain "n"

// Pekka -> Peka: a double k, p or t just before the last letter loses one. For a name of two
// characters the pair is the whole name.
void WeakenDoubleConsonant(std::u32string& w) {
    if (w.size() < 2) return;
    const std::size_t first = w.size() >= 3 ? w.size() - 3 : 0;
    const char32_t c = w[first];
    if (w[first + 1] == c && (c == U'k' || c == U'p' || c == U't')) w.erase(w.size() - 2, 1);
}

// At most one ending is replaced, the first that matches in the table's order.
void ReplaceStemEnding(std::u32string& w) {
    for (const auto& [ending, stem] : kStemEndings) {
        if (w.ends_with(ending)) {
            w.replace(w.size() - ending.size(), ending.size(), stem);
            return;
        }
    }
}

// Markus -> Markukse-, Aatos -> Aatokse-.
void ReplaceShortEnding(std::u32string& w) {
    if (w.ends_with(U"us")) {
        w.replace(w.size() - 2, 2, U"ukse");
    } else if (w.ends_with(U"os")) {
        w.replace(w.size() - 2, 2, U"okse");
    }
}

// Bob -> Bobin, Pelaaja 1 -> Pelaaja 1:n, anything else just takes "n".
void AppendCaseEnding(std::u32string& w) {
    const char32_t last = w.empty() ? U' ' : w.back();
    if (kConsonants.find(last) != std::u32string_view::npos) {
        w += U"in";
    } else if (last >= U'1' && last <= U'9') {
        w += U":n";
    } else {
        w += U"n";
    }
}

// Positions count characters, so the name is worked on as characters: a name ending in "ä"
// must look the same to the rules as one ending in "a".
std::string FinnishPossessive(std::string_view name) {
    std::u32string w = utf8::Decode(name);
    WeakenDoubleConsonant(w);
    ReplaceStemEnding(w);
    ReplaceShortEnding(w);
    AppendCaseEnding(w);
    return utf8::Encode(w);
}

// Only the last character matters, and a byte 's' is always a character of its own in UTF-8,
// so the bytes can be used as they are.
std::string EnglishPossessive(std::string_view name) {
    std::string result(name);
    result += name.ends_with('s') ? "'" : "'s";
    return result;
}

}  // namespace

std::string Possessive(std::string_view name, std::int16_t language) {
    switch (language) {
        case 0:
            return FinnishPossessive(name);
        case 1:
            return EnglishPossessive(name);
        default:
            return std::string(name);
    }
}

}  // namespace kurpalotti
