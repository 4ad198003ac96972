// Rule values for tests, written in one line.
#pragma once

#include <cstdint>

#include "settings/settings.h"

namespace kurpalotti::testing {

// Bools and ints convert to each other silently, so swapped arguments still compile. Rules(true,
// false, 7, true) means wild twos, burning aces, faces from seven up and faces that may open.
inline RuleSettings Rules(bool deucesWild, bool only10s, int royalsAfter, bool royalsCanOpen,
                          int gameType = 0) {
    RuleSettings rules;
    rules.GameType = static_cast<std::int16_t>(gameType);
    rules.DeucesWild = deucesWild;
    rules.Only10s = only10s;
    rules.RoyalsAfter = static_cast<std::int16_t>(royalsAfter);
    rules.RoyalsCanOpen = royalsCanOpen;
    return rules;
}

}  // namespace kurpalotti::testing
