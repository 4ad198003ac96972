// The strict reading of the trace's lines: what a plain JSON parse would let through quietly.
#include "strict_json.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kurpalotti::sim::testing {
namespace {

TEST(StrictJson, RefusesKeysWrittenTwiceAndTextAfterTheValue) {
    struct Case {
        std::string_view text;
        bool read;
    };
    const Case cases[] = {
        {R"({"ev":"turn","seat":1})", true},
        {R"({"ev":"turn","seat":1,"seat":2})", false},
        {R"({"ev":"deal","hands":[{"a":1},{"a":1}]})", true},  // the same key in two objects
        {R"({"ev":"deal","hands":[{"a":1,"a":2}]})", false},   // twice in a nested object
        {R"({"x":{"y":1},"y":2})", true},
        {R"({"x":{"y":1,"z":{}},"x":2})", false},
        {R"({})", true},
        {R"({"ev":"turn"} )", true},
        {R"({"ev":"turn"}x)", false},
        {R"({"ev":"turn"}{"ev":"turn"})", false},
        {R"({"ev":"turn")", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::string error;
        const auto value = ParseStrictJson(c.text, &error);
        EXPECT_EQ(value.has_value(), c.read);
        EXPECT_EQ(error.empty(), c.read) << error;
    }
    const auto value = ParseStrictJson(R"({"seat":3,"cards":[4,5]})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->at("seat"), 3);
    EXPECT_EQ(value->at("cards").size(), 2u);
}

}  // namespace
}  // namespace kurpalotti::sim::testing
