// Possessive forms of any name, and the turn text they fill.
//
// The first byte of the input chooses the Language setting (modulo 3: 0 Finnish, 1 English,
// 2 one of a few other values, chosen by the byte divided by 3); the rest is the name, any bytes.
// So "0Pekka" is Pekka in Finnish and "1Pekka" in English.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/fill_in.h"
#include "text/possessive.h"
#include "text/utf8.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view name, std::string_view result) {
    std::fprintf(stderr, "CHECK FAILED: %s: name of %zu bytes, result \"%.*s\"\n", what,
                 name.size(), static_cast<int>(result.size()), result.data());
    std::abort();
}

constexpr std::array<std::int16_t, 6> kOtherLanguages = {2, 3, -1, 100, -32768, 32767};

// The number of "%s" in the text, counted left to right without overlaps, as FillIn reads them.
std::size_t Placeholders(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("%s"); at != std::string_view::npos;
         at = text.find("%s", at + 2)) {
        ++count;
    }
    return count;
}

// The Finnish rules change at most the last three characters of the name and then append a
// case ending that ends in "n". A step shortens the name by at most one character and only one
// step can shorten it, the ending adds one or two, and a stem or "-us"/"-os" change adds at most
// two: so the result has between n and n + 4 characters.
void CheckFinnish(std::string_view name, const std::string& result) {
    const std::u32string chars = kurpalotti::utf8::Decode(name);
    const std::u32string out = kurpalotti::utf8::Decode(result);
    if (out.empty() || out.back() != U'n') Fail("Finnish: does not end in n", name, result);
    if (out.size() < chars.size() || out.size() > chars.size() + 4) {
        Fail("Finnish: length out of bounds", name, result);
    }
    const std::size_t kept = chars.size() >= 3 ? chars.size() - 3 : 0;
    if (out.compare(0, kept, chars, 0, kept) != 0) {
        Fail("Finnish: changed more than the last three characters", name, result);
    }
    // Escaped bytes survive: the untouched part of the name comes back byte for byte.
    const std::string head = kurpalotti::utf8::Encode(std::u32string_view(chars).substr(0, kept));
    if (!std::string_view(result).starts_with(head) || !name.starts_with(head)) {
        Fail("Finnish: bytes of the name not kept", name, result);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::int16_t language = data[0] % 3 == 2 ? kOtherLanguages[(data[0] / 3) % 6]
                                                   : static_cast<std::int16_t>(data[0] % 3);

    if (kurpalotti::utf8::Encode(kurpalotti::utf8::Decode(name)) != name) {
        Fail("UTF-8 decode and encode lose bytes", name, {});
    }

    const std::string result = kurpalotti::Possessive(name, language);
    if (kurpalotti::Possessive(name, language) != result) Fail("not repeatable", name, result);

    switch (language) {
        case 0:
            CheckFinnish(name, result);
            break;
        case 1: {
            const std::string expected = std::string(name) + (name.ends_with('s') ? "'" : "'s");
            if (result != expected) Fail("English", name, result);
            break;
        }
        default:
            if (result != name) Fail("other language: name changed", name, result);
    }

    // Every rule looks at the last three characters at most, so what comes before them only
    // passes through: the form of a name of four or more characters is its first character
    // followed by the form of the rest. (Decoding starts afresh at every character boundary, so
    // the rest decodes to the same characters.)
    const std::u32string chars = kurpalotti::utf8::Decode(name);
    if (chars.size() >= 4) {
        const std::string first = kurpalotti::utf8::Encode(chars.substr(0, 1));
        const std::string rest = kurpalotti::Possessive(name.substr(first.size()), language);
        if (result != first + rest)
            Fail("depends on more than the last three characters", name, result);
    }

    // The turn text holds the possessive exactly once, whatever "%s" the name itself holds.
    if (kurpalotti::FillIn("%s vuoro...", result) != result + " vuoro...") {
        Fail("turn text", name, result);
    }
    // The name used as a text: each of its placeholders takes the word once, and putting "%s"
    // back in for "%s" gives the text unchanged.
    const std::string filled = kurpalotti::FillIn(name, result);
    const std::size_t count = Placeholders(name);
    if (filled.size() + 2 * count != name.size() + count * result.size() ||
        kurpalotti::FillIn(name, "%s") != name) {
        Fail("FillIn over the name", name, filled);
    }
    return 0;
}
