#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace kurpalotti {
namespace {

TEST(Utf8, DecodesWellFormedTextToItsCharacters) {
    const std::pair<std::string_view, std::u32string> kCases[] = {
        {"", U""},
        {"Pekka", U"Pekka"},
        {"äÖ", {0xE4, 0xD6}},
        {"\xE2\x82\xAC", {0x20AC}},  // euro sign, three bytes
        {"\xED\x9F\xBF", {0xD7FF}},  // just below the surrogates
        {"\xEE\x80\x80", {0xE000}},  // just above them
        {"\xEF\xBF\xBF", {0xFFFF}},
        {"\xF0\x9D\x84\x9E", {0x1D11E}},   // four bytes
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},  // the highest character
        {std::string_view("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const auto& [bytes, text] : kCases) {
        EXPECT_EQ(utf8::Decode(bytes), text) << bytes;
    }
}

// Each byte of a malformed sequence is one character, and decoding picks up at the next byte.
TEST(Utf8, DecodesEachMalformedByteAsOneCharacter) {
    const std::pair<std::string_view, std::u32string> kCases[] = {
        {"\x80", {0xDC80}},  // a lone continuation byte
        {"\xFF", {0xDCFF}},
        {"\xC0\x80", {0xDCC0, 0xDC80}},                          // overlong
        {"\xE0\x9F\xBF", {0xDCE0, 0xDC9F, 0xDCBF}},              // overlong
        {"\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},              // a surrogate
        {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},  // past U+10FFFF
        {"\xE2\x82"
         "a",
         {0xDCE2, 0xDC82, U'a'}},  // cut off before a letter
        {"\xC3", {0xDCC3}},        // cut off at the end
    };
    for (const auto& [bytes, text] : kCases) {
        EXPECT_EQ(utf8::Decode(bytes), text);
        EXPECT_EQ(utf8::Encode(text), bytes);
    }
}

// Every byte string of up to two bytes, and every string of up to four bytes over the values
// where UTF-8's ranges begin and end, must come back from Decode and Encode unchanged.
TEST(Utf8, EncodeRestoresEveryByteString) {
    const auto round_trips = [](const std::string& bytes) {
        return utf8::Encode(utf8::Decode(bytes)) == bytes;
    };
    for (int a = 0; a < 256; ++a) {
        ASSERT_TRUE(round_trips(std::string(1, static_cast<char>(a)))) << a;
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_TRUE(round_trips(bytes)) << a << " " << b;
        }
    }
    constexpr unsigned char kBoundaries[] = {0x00, 0x61, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                             0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                             0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    for (const unsigned char a : kBoundaries) {
        for (const unsigned char b : kBoundaries) {
            for (const unsigned char c : kBoundaries) {
                for (const unsigned char d : kBoundaries) {
                    const std::string bytes{static_cast<char>(a), static_cast<char>(b),
                                            static_cast<char>(c), static_cast<char>(d)};
                    ASSERT_TRUE(round_trips(bytes)) << a << " " << b << " " << c << " " << d;
                    ASSERT_TRUE(round_trips(bytes.substr(1))) << b << " " << c << " " << d;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kurpalotti
