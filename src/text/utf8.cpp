#include "text/utf8.h"

#include <cstdint>

namespace kurpalotti::utf8 {

namespace {

constexpr char32_t kEscapeBase = 0xDC00;  // an invalid byte b (always >= 0x80) becomes 0xDC00 + b

bool IsEscapedByte(char32_t c) {
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The sequence length a lead byte announces and the range its second byte must fall in; the
// narrowed ranges are what rule out overlong forms, surrogates and values past U+10FFFF.
struct Lead {
    int length;  // 0: not a lead byte
    std::uint8_t low;
    std::uint8_t high;
};

Lead LeadOf(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// The length of the well-formed sequence starting at `at`, or 0 if there is none.
int SequenceAt(std::string_view bytes, std::size_t at) {
    const Lead lead = LeadOf(static_cast<std::uint8_t>(bytes[at]));
    if (lead.length == 0 || bytes.size() - at < static_cast<std::size_t>(lead.length)) return 0;
    const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
    if (second < lead.low || second > lead.high) return 0;
    for (int k = 2; k < lead.length; ++k) {
        if ((static_cast<std::uint8_t>(bytes[at + k]) & 0xC0) != 0x80) return 0;
    }
    return lead.length;
}

}  // namespace

// One pass over the bytes; a bad byte costs one character and decoding goes on at the next
// byte, so a single stray byte never swallows the letters after it.
std::u32string Decode(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto b = static_cast<std::uint8_t>(bytes[at]);
        if (b < 0x80) {
            text.push_back(b);
            ++at;
            continue;
        }
        const int length = SequenceAt(bytes, at);
        if (length == 0) {
            text.push_back(kEscapeBase + b);
            ++at;
            continue;
        }
        char32_t c = b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<std::uint8_t>(bytes[at + k]) & 0x3F);
        }
        text.push_back(c);
        at += static_cast<std::size_t>(length);
    }
    return text;
}

bool IsWellFormed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const int length = SequenceAt(bytes, at);
        if (length == 0) return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

std::size_t PrefixLength(std::string_view bytes, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < bytes.size(); ++n) {
        const bool ascii = static_cast<std::uint8_t>(bytes[at]) < 0x80;
        const int length = ascii ? 1 : SequenceAt(bytes, at);
        at += length == 0 ? 1 : static_cast<std::size_t>(length);
    }
    return at;
}

// Escaped bytes go back out as the single byte they stood for; everything else is encoded in
// the shortest form, which is the form Decode accepted.
std::string Encode(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (IsEscapedByte(c)) {
            bytes.push_back(static_cast<char>(c - kEscapeBase));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

}  // namespace kurpalotti::utf8
