// Seat names that a careless store or text conversion would change: format directives, control
// characters, INI syntax, non-Latin letters, blanks at the ends and a very long name.
#pragma once

#include <string>
#include <vector>

namespace kurpalotti::testing {

inline std::vector<std::string> AwkwardNames() {
    using namespace std::string_literals;
    return {
        ""s,
        "%s %d %n %%"s,
        "tab\there, line\nbreak\r\nand \x01\x1b\x7f"s,
        "nul\0inside"s,
        "Äänekoski Öljymäki ÅÄÖ"s,
        "🂡 😀 ♠♥♦♣ 日本"s,
        "  blanks at both ends  "s,
        "Smith, John, Jr."s,
        "@Variant(x)"s,
        "@@twice"s,
        "[Players]\nName0=hijacked"s,
        "key=value; \"quoted\" \\backslash\\"s,
        std::string(100000, 'x') + "end"s,
    };
}

}  // namespace kurpalotti::testing
