// The strong player's work in a test, counted in imagined turns a decision. Under
// AddressSanitizer and UndefinedBehaviorSanitizer an imagined turn costs several times what it
// costs in the Release build, and the tests that search only need a search done, not a strong
// move: there they get a quarter of the turns, on the same positions and with the same checks.
#pragma once

#include <algorithm>

namespace kurpalotti::testing {

// The budget to give a search that `normal` turns would be given in the Release build.
constexpr long SearchBudget(long normal) {
#ifdef KURPALOTTI_TESTS_SANITIZED
    // Never under 2000 turns: some tens of imagined deals, each move open tried in every one.
    return std::min(normal, std::max(normal / 4, 2000L));
#else
    return normal;
#endif
}

}  // namespace kurpalotti::testing
