// The kurpalotti-sim program from the outside: its arguments, exit status, summary and trace.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulation.h"
#include "strict_json.h"
#include "trace_checker.h"

// POSIX leaves this declaration to the program. The simulator is started with the test's own
// environment.
extern char** environ;

namespace kurpalotti::sim {
namespace {

namespace fs = std::filesystem;
using testing::Json;

// A private directory for one test's files, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string and not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "kurpalotti-sim-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Reads the bytes unchanged, so traces can be compared exactly. A file that cannot be opened reads
// as empty text.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failed start and a death by signal both leave the status at -1, which no expected exit status
// equals.
struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the simulator with its stdout in a file, or on `stdoutPath` (a full device, say).
Outcome RunSim(const std::vector<std::string>& args, const char* stdoutPath = nullptr) {
    // Lives until the function returns, after the output files in it have been read back.
    TempDir dir;
    const std::string outPath = stdoutPath ? stdoutPath : dir / "out", errPath = dir / "err";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child opens its own output files. With files instead of pipes the test can wait first
    // and read afterwards, since no full pipe can block the simulator.
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> all{KURPALOTTI_SIM};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of the full argument list, which must not change until
    // the program has been spawned. The closing null ends the list, as exec requires.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KURPALOTTI_SIM, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return outcome;
    int status = 0;
    // Waiting comes before reading, so the files hold everything the simulator wrote.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    // Output sent to a given path is not read back and stays empty: /dev/full, for one, would
    // yield zero bytes without end.
    if (!stdoutPath) outcome.out = Slurp(outPath);
    outcome.err = Slurp(errPath);
    return outcome;
}

// The quotes make an empty argument or a trailing space visible in a failure message, as in
// '--seed' ''.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args)
        text += " '" + a + "'";
    return text;
}

TEST(SimCommandLine, BadArgumentExitsTwoWithOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the one line on stderr must name
    };
    // The cases cover missing values, text that is not a whole number, values out of range, and
    // level lists with too few, too many or unknown entries. "Strong" is refused for its capital
    // and "easy " for its space, as the plain lower-case names are accepted in a later test.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--deals"}, "--deals"},
        {{"--deals", "5", "--seed"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--deals", "-1"}, "--deals"},
        {{"--deals", "12abc"}, "--deals"},
        {{"--deals", "1e3"}, "--deals"},
        {{"--game-type", "3"}, "--game-type"},
        {{"--game-type", "-1"}, "--game-type"},
        {{"--deuces-wild", "2"}, "--deuces-wild"},
        {{"--only10s", "yes"}, "--only10s"},
        {{"--royals-after", "0"}, "--royals-after"},
        {{"--royals-after", "14"}, "--royals-after"},
        {{"--royals-can-open", "1.0"}, "--royals-can-open"},
        {{"--deals", "5", "--seed", "7", "--json", "--only10s", "x"}, "--only10s"},
        {{"--levels", "1,0,0"}, "--levels"},
        {{"--levels", "1,0,0,0,0"}, "--levels"},
        {{"--levels", "1,x,0,0"}, "--levels"},
        {{"--levels", "1,,0,0"}, "--levels"},
        {{"--levels", "easy,Strong,0,0"}, "--levels"},
        {{"--levels", "master,0,0,0"}, "--levels"},
        {{"--levels", "0,0,0,easy "}, "--levels"},
        {{"--threads", "0"}, "--threads"},
        {{"--budget", "0"}, "--budget"},
        {{"--trace"}, "--trace"},
        {{"--trace", "/nonexistent-dir/trace.jsonl"}, "/nonexistent-dir/trace.jsonl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kurpalotti-sim" + Joined(c.args));
        const Outcome o = RunSim(c.args);
        EXPECT_EQ(o.status, 2);
        // One newline in all, and that one at the very end, together mean exactly one complete
        // line.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.err.ends_with('\n')) << o.err;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << "nothing is played after a bad argument";
    }
    // Asking for a trace in a directory that is not there must not create the directory.
    EXPECT_FALSE(fs::exists("/nonexistent-dir"));
}

// A word that is no option is called so, not a option missing its value.
TEST(SimCommandLine, AnUnknownOptionIsCalledUnknown) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frobnicate"}, {"--deals", "3", "--frobnicate", "7"},
          {"stray"}}) {
        SCOPED_TRACE("kurpalotti-sim" + Joined(args));
        const Outcome o = RunSim(args);
        EXPECT_EQ(o.status, 2);
        // With more than two arguments the stray word is the third, after a valid "--deals 3";
        // otherwise it is the first.
        EXPECT_NE(o.err.find("unknown option " + args[args.size() > 2 ? 2 : 0]),
                  std::string::npos)
            << o.err;
        EXPECT_EQ(o.err.find("missing value"), std::string::npos) << o.err;
    }
}

// A summary that cannot be written (stdout on a full device) fails the run as a trace does.
TEST(SimCommandLine, ASummaryThatCannotBeWrittenFailsTheRun) {
    // /dev/full is a device on which every write fails for lack of space; systems without it skip
    // the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--deals", "3", "--seed", "5", "--json"},
          {"--deals", "3", "--seed", "5"},
          {"--help"}}) {
        SCOPED_TRACE("kurpalotti-sim" + Joined(args) + " >/dev/full");
        const Outcome o = RunSim(args, "/dev/full");
        // Status 3 tells failed output apart from the 2 of a bad argument, and even the help text
        // has to be written successfully.
        EXPECT_EQ(o.status, 3) << o.err;
    }
}

// Returns a reference into the given object, so that object must outlive its use. A missing field
// fails the test without ending it and gives a static null value, which the kind checks below then
// refuse in turn without throwing.
const Json& Field(const Json& object, const char* key) {
    static const Json missing;
    const bool present = object.is_object() && object.contains(key);
    EXPECT_TRUE(present) << "field " << key << " missing";
    return present ? object.at(key) : missing;
}

// A number's value; a value of another kind fails the test and counts as 0.
double Number(const Json& v) {
    EXPECT_TRUE(v.is_number()) << v;
    return v.is_number() ? v.get<double>() : 0;
}

// A true or false; a value of another kind fails the test and counts as false.
bool Boolean(const Json& v) {
    EXPECT_TRUE(v.is_boolean()) << v;
    return v.is_boolean() && v.get<bool>();
}

// The items of an array; a value of another kind fails the test and has none.
const Json& Items(const Json& v) {
    // Static because a reference to it is handed out.
    static const Json none = Json::array();
    EXPECT_TRUE(v.is_array()) << v;
    return v.is_array() ? v : none;
}

// Every field of the summary, of the right kind; the counts fit together.
void ExpectSummary(const Json& s, long deals) {
    for (const char* key :
         {"deals", "seed", "turns", "plays", "pickups", "burns", "stalls", "max_turns_in_deal",
          "violations", "seconds", "turns_per_second", "deals_per_second"}) {
        EXPECT_TRUE(Field(s, key).is_number()) << key;
        EXPECT_GE(Number(Field(s, key)), 0) << key;
    }
    EXPECT_EQ(Number(Field(s, "deals")), deals);
    EXPECT_EQ(Number(Field(s, "violations")), 0);
    // The sum is a lower bound and not an equality, which leaves room for turns that are neither a
    // play nor a pickup.
    EXPECT_GE(Number(Field(s, "turns")),
              Number(Field(s, "plays")) + Number(Field(s, "pickups")));
    // No deal is longer than the longest: with 25 deals and a longest of 60 turns, the total can
    // be at most 1500.
    EXPECT_GE(Number(Field(s, "max_turns_in_deal")) * deals, Number(Field(s, "turns")));

    const Json& places = Items(Field(s, "places"));
    // A failed ASSERT in this helper leaves only the helper, here before a missing seat is looked
    // into; the calling test goes on.
    ASSERT_EQ(places.size(), 4u);
    // The outer array goes by seat, the inner one counts how often that seat took each place.
    // After 25 deals each inner array adds up to 25.
    for (const Json& seat : places) {
        ASSERT_EQ(Items(seat).size(), 4u);
        double sum = 0;
        for (const Json& n : seat)
            sum += Number(n);
        EXPECT_EQ(sum, deals) << "every seat takes one place in every deal";
    }
    const Json& scores = Items(Field(s, "scores"));
    ASSERT_EQ(scores.size(), 4u);
    double points = 0;
    for (const Json& n : scores)
        points += Number(n);
    // An upper bound only: 25 deals can give the four seats at most 150 points together.
    EXPECT_LE(points, 6.0 * deals) << "3 + 2 + 1 + 0 points at most in a deal";
}

// Checks the exit status and the single line before parsing. Text that does not parse becomes a
// null value, so the field checks that follow fail instead of the program crashing.
Json ParsedSummary(const Outcome& o) {
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << "one JSON object: " << o.out;
    std::string error;
    const auto json = testing::ParseStrictJson(o.out, &error);
    EXPECT_TRUE(json.has_value()) << error << ": " << o.out;
    return json.value_or(Json{});
}

// The first run names no rule and so pins the defaults. The second changes all five rules away
// from them, so an option that was ignored would show.
TEST(SimCommandLine, JsonSummaryEchoesTheArgumentsAndHoldsEveryField) {
    const Json s = ParsedSummary(RunSim({"--deals", "25", "--seed", "123", "--json"}));
    ExpectSummary(s, 25);
    EXPECT_EQ(Number(Field(s, "seed")), 123);
    const Json& rules = Field(s, "rules");
    EXPECT_EQ(Number(Field(rules, "GameType")), 0);
    EXPECT_TRUE(Boolean(Field(rules, "DeucesWild")));
    EXPECT_FALSE(Boolean(Field(rules, "Only10s")));
    EXPECT_EQ(Number(Field(rules, "RoyalsAfter")), 7);
    EXPECT_TRUE(Boolean(Field(rules, "RoyalsCanOpen")));

    const Json other = ParsedSummary(
        RunSim({"--game-type", "2", "--deuces-wild", "0", "--only10s", "1", "--royals-after", "11",
                "--royals-can-open", "0", "--deals", "7", "--seed", "4294967295", "--json"}));
    ExpectSummary(other, 7);
    // This seed is the largest unsigned 32-bit number, and a double holds it exactly, so comparing
    // for equality is sound.
    EXPECT_EQ(Number(Field(other, "seed")), 4294967295.0);
    const Json& r = Field(other, "rules");
    EXPECT_EQ(Number(Field(r, "GameType")), 2);
    EXPECT_FALSE(Boolean(Field(r, "DeucesWild")));
    EXPECT_TRUE(Boolean(Field(r, "Only10s")));
    EXPECT_EQ(Number(Field(r, "RoyalsAfter")), 11);
    EXPECT_FALSE(Boolean(Field(r, "RoyalsCanOpen")));
}

// A strong seat: each seat's points per deal with its confidence interval, and the decision
// times by level, beside the fields every summary holds.
TEST(SimCommandLine, JsonSummaryGivesPointsPerDealAndDecisionTimesByLevel) {
    // Seat 1 plays at the strong level and the other three at classic, so both levels have
    // decisions to time.
    const Json s = ParsedSummary(RunSim(
        {"--deals", "6", "--seed", "8", "--levels", "0,1,0,0", "--budget", "5000", "--json"}));
    ExpectSummary(s, 6);
    const Json& levels = Field(s, "levels");
    ASSERT_EQ(Items(levels).size(), 4u);
    EXPECT_EQ(Number(levels.at(1)), 1);
    const Json& points = Field(s, "points_per_deal");
    ASSERT_EQ(Items(points).size(), 4u);
    for (std::size_t seat = 0; seat < 4; ++seat) {
        // The tolerance allows for a mean rounded in print: 13 points in 6 deals is 2.16667, and
        // 2.1667 still passes.
        EXPECT_NEAR(Number(Field(points.at(seat), "mean")),
                    Number(Items(Field(s, "scores")).at(seat)) / 6, 1e-4);
        EXPECT_GE(Number(Field(points.at(seat), "ci95")), 0);
    }
    for (const char* times : {"decision_ms", "decision_cpu_ms"}) {
        const Json& classic = Field(Field(s, times), "classic");
        const Json& strong = Field(Field(s, times), "strong");
        EXPECT_GT(Number(Field(strong, "count")), 0) << times;
        EXPECT_GT(Number(Field(classic, "count")), 0) << times;
        // There are six deals, and the last turn of each is not timed: 300 turns would mean 294
        // decisions over the two levels.
        EXPECT_EQ(Number(Field(strong, "count")) + Number(Field(classic, "count")),
                  Number(Field(s, "turns")) - 6)
            << times << ": every turn but the last of a deal is a decision";
        EXPECT_LE(Number(Field(strong, "median")), Number(Field(strong, "max"))) << times;
        // Medians are compared, since a single decision delayed by a busy machine hardly moves
        // them.
        EXPECT_GT(Number(Field(strong, "median")), Number(Field(classic, "median"))) << times;
    }
    EXPECT_GT(Number(Field(s, "imagined_deals")), 0);
    EXPECT_GT(Number(Field(s, "imagined_turns")), Number(Field(s, "imagined_deals")));
}

// A level goes by its name or its stored number, the same game either way; the usage names them
// all, and the easy seats' decisions are timed under their own name.
TEST(SimCommandLine, LevelsGoByNameOrNumber) {
    // Both runs share the seed and the budget, so the spelling of the levels is the only
    // difference between them.
    const std::vector<std::string> common = {"--deals",  "4",    "--seed", "12",
                                             "--budget", "2000", "--json"};
    std::vector<std::string> named = common, numbered = common;
    named.insert(named.end(), {"--levels", "easy,strong,classic,0"});
    numbered.insert(numbered.end(), {"--levels", "2,1,0,0"});
    const Json byName = ParsedSummary(RunSim(named));
    const Json byNumber = ParsedSummary(RunSim(numbered));
    // The summary gives levels as their numbers even when they were named on the command line.
    EXPECT_EQ(Field(byName, "levels"), Json::parse("[2,1,0,0]"));
    // Only results of the play are compared; the timings differ from run to run.
    EXPECT_EQ(Field(byName, "scores"), Field(byNumber, "scores"));
    EXPECT_EQ(Field(byName, "turns"), Field(byNumber, "turns"));
    EXPECT_GT(Number(Field(Field(Field(byName, "decision_ms"), "easy"), "count")), 0);

    const Outcome help = RunSim({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* name : {"easy (2)", "classic (0)", "strong (1)"})
        EXPECT_NE(help.out.find(name), std::string::npos) << help.out;
}

// Without --seed the seed comes from the clock; the one reported is the one that was played.
TEST(SimCommandLine, ReportedClockSeedReplaysTheSameGame) {
    // The clock's seed is not known beforehand, so it is taken from the first summary and given to
    // the second run.
    const Json first = ParsedSummary(RunSim({"--deals", "40", "--json"}));
    const double seed = Number(Field(first, "seed"));
    // The cast drops the decimals that to_string would write for a double, such as 123.000000, and
    // leaves a whole number for the option.
    const Json again = ParsedSummary(RunSim(
        {"--deals", "40", "--seed", std::to_string(static_cast<unsigned long>(seed)), "--json"}));
    // These counts depend on the cards and the play. The seconds and the rates are left out
    // because they vary even for the same seed.
    for (const char* key : {"turns", "plays", "pickups", "burns", "stalls", "max_turns_in_deal"})
        EXPECT_EQ(Number(Field(first, key)), Number(Field(again, key))) << key;
    for (std::size_t seat = 0; seat < 4; ++seat)
        EXPECT_EQ(Number(Items(Field(first, "scores")).at(seat)),
                  Number(Items(Field(again, "scores")).at(seat)));

    // Without --json the results come as a table on stdout, while the seed goes to stderr.
    const Outcome table = RunSim({"--deals", "40"});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.err.find("seed "), std::string::npos) << "the clock's seed is printed";
    for (const char* word : {"turns", "plays", "pickups", "burns", "stalls", "violations"})
        EXPECT_NE(table.out.find(word), std::string::npos) << word << " in\n" << table.out;
}

// Compares three accounts of one game: the program's trace file, the trace the library writes for
// the same options, and the replay's own count of turns, plays, pickups and burns against the
// summary.
TEST(SimCommandLine, TraceFileHoldsTheWholeGameAndPassesTheReplay) {
    TempDir dir;
    const std::string path = dir / "trace.jsonl";
    const Outcome o = RunSim({"--deals", "12", "--seed", "31", "--game-type", "1", "--only10s", "1",
                              "--royals-can-open", "0", "--trace", path, "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string trace = Slurp(path);

    // These must match the command line above. DeucesWild and RoyalsAfter are set in neither
    // place, so the program and the library must also agree on their defaults.
    SimOptions options;
    options.deals = 12;
    options.seed = 31;
    options.rules.GameType = 1;
    options.rules.Only10s = true;
    options.rules.RoyalsCanOpen = false;
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream keeps its text in memory that it allocates and enlarges itself.
    options.trace = open_memstream(&buffer, &size);
    Simulate(options);
    // The buffer and its size are reliable only once the stream is flushed or closed, so this
    // comes before the copy; afterwards the buffer is the caller's to free.
    std::fclose(options.trace);
    const std::string library(buffer, size);
    std::free(buffer);
    EXPECT_EQ(trace, library) << "the program writes the game the library plays";

    // The replay is told the rules separately and in full, with the defaults true and 7 written
    // out.
    const testing::TraceReport report = testing::CheckTrace(trace, {1, true, true, 7, false});
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(report.discrepancies.empty()) << report.discrepancies.front();
    EXPECT_EQ(report.deals, 12);
    const Json s = ParsedSummary(o);
    EXPECT_EQ(Number(Field(s, "turns")), report.turns);
    EXPECT_EQ(Number(Field(s, "plays")), report.plays);
    EXPECT_EQ(Number(Field(s, "pickups")), report.pickups);
    EXPECT_EQ(Number(Field(s, "burns")), report.burns);
}

// A trace that cannot be written whole (here to a device that is always full) is a failure, named
// on stderr, never a cut trace with status 0.
TEST(SimCommandLine, ATraceThatCannotBeWrittenFailsWithAMessage) {
    // Only the trace goes to the full device; stdout is an ordinary file here, so the failure can
    // come from the trace alone.
    const Outcome o = RunSim({"--deals", "50", "--seed", "3", "--trace", "/dev/full", "--json"});
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.err.find("/dev/full"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace kurpalotti::sim
