// kurpalotti-sim: plays N deals of one game with the computer at every seat and prints what
// happened. Exit status 0 when every invariant held, 1 when one broke, 2 for a bad argument, 3
// when the trace or the summary could not be written whole.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/whole_number.h"
#include "simulation.h"

namespace {

using kurpalotti::sim::SimOptions;
using kurpalotti::tools::WholeNumber;

// Exit status when the trace or the summary could not be written whole.
constexpr int kTraceNotWritten = 3;

// The options that take a value; any other word is no option of ours.
constexpr std::string_view kValueOptions[] = {
    "--trace",   "--levels",      "--threads",     "--budget",       "--deals",
    "--seed",    "--game-type",   "--deuces-wild", "--only10s",      "--royals-after",
    "--royals-can-open"};

constexpr const char* kUsage =
    "usage: kurpalotti-sim [--deals N] [--seed S] [--game-type T] [--deuces-wild 0|1]\n"
    "                      [--only10s 0|1] [--royals-after R] [--royals-can-open 0|1]\n"
    "                      [--levels L0,L1,L2,L3] [--threads N] [--budget TURNS]\n"
    "                      [--trace FILE|-] [--json]\n";

// The usage, with the names the levels go by.
std::string Usage() {
    std::string usage = kUsage;
    usage += "A level is its stored number or its name:";
    for (const kurpalotti::ai::LevelName& level : kurpalotti::ai::Levels())
        usage += " " + std::string(level.name) + " (" +
                 std::to_string(static_cast<int>(level.level)) + ")";
    return usage + ".\n";
}

int BadArgument(const std::string& what) {
    std::fprintf(stderr, "kurpalotti-sim: %s\n", what.c_str());
    return 2;
}

// Four levels, one per seat, separated by commas: each a stored number or a level's name.
bool ParseLevels(std::string_view text, std::array<int, 4>& levels) {
    for (int seat = 0; seat < 4; ++seat) {
        const std::size_t comma = seat < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return false;
        const std::optional<int> level = kurpalotti::ai::StoredLevelNamed(text.substr(0, comma));
        if (!level) return false;
        levels[seat] = *level;
        text.remove_prefix(seat < 3 ? comma + 1 : comma);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    options.seed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const char* tracePath = nullptr;
    bool json = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json") {
            json = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            const bool written =
                std::fputs(Usage().c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
            return written ? 0 : kTraceNotWritten;
        }
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) ==
            std::end(kValueOptions))
            return BadArgument("unknown option " + std::string(arg));
        if (i + 1 >= argc) return BadArgument("missing value for " + std::string(arg));
        const std::string_view value = argv[++i];
        long long n = 0;
        auto number = [&](long long low, long long high) {
            return WholeNumber(value, low, high, n);
        };
        const std::string bad = "bad value for " + std::string(arg) + ": " + std::string(value);
        if (arg == "--trace") {
            tracePath = argv[i];
        } else if (arg == "--levels") {
            if (!ParseLevels(value, options.levels)) return BadArgument(bad);
        } else if (arg == "--threads") {
            if (!number(1, 256)) return BadArgument(bad);
            options.search.threads = static_cast<int>(n);
        } else if (arg == "--budget") {
            if (!number(1, 1'000'000'000)) return BadArgument(bad);
            options.search.turnBudget = static_cast<long>(n);
        } else if (arg == "--deals") {
            if (!number(0, 1'000'000'000)) return BadArgument(bad);
            options.deals = static_cast<long>(n);
        } else if (arg == "--seed") {
            if (!number(0, 4294967295LL)) return BadArgument(bad);
            options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--game-type") {
            if (!number(0, 2)) return BadArgument(bad);
            options.rules.GameType = static_cast<std::int16_t>(n);
        } else if (arg == "--deuces-wild") {
            if (!number(0, 1)) return BadArgument(bad);
            options.rules.DeucesWild = n != 0;
        } else if (arg == "--only10s") {
            if (!number(0, 1)) return BadArgument(bad);
            options.rules.Only10s = n != 0;
        } else if (arg == "--royals-after") {
            if (!number(1, 13)) return BadArgument(bad);
            options.rules.RoyalsAfter = static_cast<std::int16_t>(n);
        } else if (arg == "--royals-can-open") {
            if (!number(0, 1)) return BadArgument(bad);
            options.rules.RoyalsCanOpen = n != 0;
        }
    }

    std::FILE* trace = nullptr;
    if (tracePath) {
        trace = std::strcmp(tracePath, "-") == 0 ? stdout : std::fopen(tracePath, "w");
        if (!trace) return BadArgument(std::string("cannot write the trace to ") + tracePath);
        options.trace = trace;
    }

    if (!json) std::fprintf(stderr, "seed %u\n", options.seed);
    const kurpalotti::sim::SimResult result = kurpalotti::sim::Simulate(options);
    // A trace cut short (a full disk, a closed pipe) is no trace: say so and fail.
    const bool traceWritten =
        !trace || (std::fflush(trace) == 0 && !std::ferror(trace) &&
                   (trace == stdout || std::fclose(trace) == 0));

    const std::string summary =
        json ? kurpalotti::sim::SummaryJson(result) : kurpalotti::sim::SummaryTable(result);
    // With the trace on stdout, stdout stays pure JSON Lines: the summary goes to stderr.
    std::FILE* summaryOut = trace == stdout ? stderr : stdout;
    // A summary cut short (a full disk, a closed pipe) is no summary either.
    const bool summaryWritten = std::fputs(summary.c_str(), summaryOut) >= 0 &&
                                std::fflush(summaryOut) == 0 && !std::ferror(summaryOut);
    for (const std::string& violation : result.violations)
        std::fprintf(stderr, "kurpalotti-sim: broken invariant in %s\n", violation.c_str());
    if (!traceWritten) {
        std::fprintf(stderr, "kurpalotti-sim: the trace could not be written whole to %s\n",
                     tracePath);
        return kTraceNotWritten;
    }
    if (!summaryWritten) {
        std::fprintf(stderr, "kurpalotti-sim: the summary could not be written whole\n");
        return kTraceNotWritten;
    }
    return result.violations.empty() ? 0 : 1;
}
