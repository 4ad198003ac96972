// Traces stored when the engine was rebuilt around the deal position, from the simulator as it
// stood before: the same seed and rules must give the same trace, byte for byte, for ever. A
// change that alters one move of the classic strategy, one card dealt or one event's order
// shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "simulation.h"

namespace kurpalotti::sim {
namespace {

struct StoredTrace {
    const char* file;
    long deals;
    std::uint32_t seed;
    RuleSettings rules;
};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StoredTraces, TheSameSeedAndRulesGiveTheSameTrace) {
    const StoredTrace traces[] = {
        {"default-seed7.jsonl", 4, 7, RuleSettings{}},
        {"valekurpalotti-seed11.jsonl", 4, 11, RuleSettings{1, false, false, 7, false}},
        // Face cards that can never be played: the second deal ends by the loop rule after
        // some 2,200 turns.
        {"loops-seed253035.jsonl", 2, 253035, RuleSettings{2, true, true, 11, false}},
    };
    for (const StoredTrace& t : traces) {
        SCOPED_TRACE(t.file);
        const std::string stored = Bytes(std::string(KURPALOTTI_TRACE_DIR "/") + t.file);
        ASSERT_FALSE(stored.empty());
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        SimOptions options;
        options.deals = t.deals;
        options.seed = t.seed;
        options.rules = t.rules;
        options.trace = out;
        Simulate(options);
        std::string produced(static_cast<std::size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        ASSERT_EQ(std::fread(produced.data(), 1, produced.size(), out), produced.size());
        std::fclose(out);
        EXPECT_TRUE(produced == stored)
            << "the trace differs from the stored one (" << produced.size() << " bytes against "
            << stored.size() << ")";
    }
}

}  // namespace
}  // namespace kurpalotti::sim
