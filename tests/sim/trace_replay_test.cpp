// The simulator's trace replayed by an independent referee over every rule combination, the
// summary figures held against the trace, determinism of the trace, and the referee itself
// shown to catch a trace that breaks the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "simulation.h"
#include "strict_json.h"
#include "trace_checker.h"

namespace kurpalotti::sim {
namespace {

using testing::CheckTrace;
using testing::Describe;
using testing::TraceReport;
using testing::TraceRules;

struct SimRun {
    SimResult result;
    std::string trace;
};

// Runs the simulator with its trace going to memory. The options are taken by value, so the stream
// set here does not reach the caller's copy.
SimRun Simulated(SimOptions options) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (!out) std::abort();
    options.trace = out;
    SimRun run{Simulate(options), {}};
    // Closing comes before the copy because open_memstream only settles buffer and size on a flush
    // or close. The buffer is malloc memory and has to be freed here afterwards.
    std::fclose(out);
    run.trace.assign(buffer, size);
    std::free(buffer);
    return run;
}

SimOptions Options(long deals, std::uint32_t seed, int gameType, bool deucesWild, bool only10s,
                   int royalsAfter, bool royalsCanOpen) {
    SimOptions o;
    o.deals = deals;
    o.seed = seed;
    o.rules.GameType = static_cast<std::int16_t>(gameType);
    o.rules.DeucesWild = deucesWild;
    o.rules.Only10s = only10s;
    o.rules.RoyalsAfter = static_cast<std::int16_t>(royalsAfter);
    o.rules.RoyalsCanOpen = royalsCanOpen;
    return o;
}

// Filled by position, so the order must follow the fields of TraceRules; two swapped flags would
// still compile and would give the referee other rules.
TraceRules RulesOf(const SimOptions& o) {
    return {o.rules.GameType, o.rules.DeucesWild, o.rules.Only10s, o.rules.RoyalsAfter,
            o.rules.RoyalsCanOpen};
}

// Keeps a failure message short: seven lines give the first five and "... 2 more", and an empty
// list gives an empty string.
std::string FirstFew(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        out += "\n  " + lines[i];
    if (lines.size() > 5) out += "\n  ... " + std::to_string(lines.size() - 5) + " more";
    return out;
}

// Sums the counters that the sweep prints or tests for reach. Others, such as plays and burns, are
// compared run by run and stay at zero in the total.
void Add(TraceReport& total, const TraceReport& r) {
    total.deals += r.deals;
    total.turns += r.turns;
    total.passes += r.passes;
    total.stalls += r.stalls;
    total.loops += r.loops;
    total.burnsByTen += r.burnsByTen;
    total.burnsByAce += r.burnsByAce;
    total.burnsByFour += r.burnsByFour;
    total.sameSeatAgain += r.sameSeatAgain;
    total.wildTwoFollowUps += r.wildTwoFollowUps;
    total.aceOpeningsByRule += r.aceOpeningsByRule;
    total.leadsInsteadOfFollowing += r.leadsInsteadOfFollowing;
    total.emptyPickups += r.emptyPickups;
}

// Per game type: both flags of each kind, every RoyalsAfter from 1 to 13 in steps of two, a few
// seeds each. Each run's trace is replayed and the summary is held against it.
class EveryRuleCombination : public ::testing::TestWithParam<int> {};

// Covers 2 x 2 x 7 x 2 = 56 rule combinations for one game type, with 3 seeds of 3 deals each: 168
// runs and 504 deals.
TEST_P(EveryRuleCombination, TraceReplaysCleanlyAndMatchesTheSummary) {
    constexpr long kDeals = 3;
    constexpr int kSeeds = 3;
    const int gameType = GetParam();
    TraceReport total;
    int combination = 0;
    for (bool deucesWild : {false, true})
        for (bool only10s : {false, true})
            for (int royalsAfter = 1; royalsAfter <= 13; royalsAfter += 2)
                for (bool royalsCanOpen : {false, true}) {
                    ++combination;
                    for (int k = 0; k < kSeeds; ++k) {
                        // Gives each run of the sweep its own seed, as 17 * k + 1 stays below 1000
                        // and 1000 * combination below 100000. Game type 1, combination 56, k = 2
                        // gives 156035.
                        const auto seed = static_cast<std::uint32_t>(
                            100000 * gameType + 1000 * combination + 17 * k + 1);
                        const SimOptions o = Options(kDeals, seed, gameType, deucesWild, only10s,
                                                     royalsAfter, royalsCanOpen);
                        const SimRun run = Simulated(o);
                        const TraceReport r = CheckTrace(run.trace, RulesOf(o));
                        SCOPED_TRACE(Describe(RulesOf(o)) + ", seed " + std::to_string(seed));

                        EXPECT_TRUE(r.discrepancies.empty()) << FirstFew(r.discrepancies);
                        EXPECT_TRUE(run.result.violations.empty())
                            << FirstFew(run.result.violations);
                        EXPECT_EQ(run.result.deals, kDeals);
                        // A deal that the referee gives up on does not count as ended, so this
                        // also shows that no deal was skipped.
                        EXPECT_EQ(r.deals, kDeals);
                        EXPECT_EQ(run.result.turns, r.turns);
                        EXPECT_EQ(run.result.plays, r.plays);
                        EXPECT_EQ(run.result.pickups, r.pickups);
                        EXPECT_EQ(run.result.burns, r.burns);
                        EXPECT_EQ(run.result.stalls, r.stalls);
                        EXPECT_EQ(run.result.loops, r.loops);
                        EXPECT_EQ(run.result.maxTurnsInDeal, r.maxTurnsInDeal);
                        EXPECT_EQ(run.result.places, r.places);
                        EXPECT_EQ(run.result.scores, r.scores);
                        Add(total, r);
                    }
                }

    // The sweep must have gone through the rules it is meant to check.
    std::printf(
        "game type %d: %ld deals, %ld turns; burns by ten %ld, by ace %ld, by four %ld; "
        "again after a burn %ld; after a wild two %ld; ace openings by rule %ld; leads instead "
        "of following %ld; passes %ld; empty pick-ups %ld; stalls %ld; loops %ld\n",
        gameType, total.deals, total.turns, total.burnsByTen, total.burnsByAce, total.burnsByFour,
        total.sameSeatAgain, total.wildTwoFollowUps, total.aceOpeningsByRule,
        total.leadsInsteadOfFollowing, total.passes, total.emptyPickups, total.stalls, total.loops);
    // Without these a sweep that did not meet a rule would pass and prove nothing about it. The
    // counts are tested over the whole sweep because a single run of three deals may miss some of
    // them.
    EXPECT_GT(total.burnsByTen, 0);
    EXPECT_GT(total.burnsByAce, 0);
    EXPECT_GT(total.burnsByFour, 0);
    EXPECT_GT(total.sameSeatAgain, 0);
    EXPECT_GT(total.wildTwoFollowUps, 0);
    EXPECT_GT(total.aceOpeningsByRule, 0);
    EXPECT_GT(total.passes, 0);
    EXPECT_GT(total.stalls, 0);
    EXPECT_GT(total.loops, 0);
    if (gameType == 1) {
        EXPECT_GT(total.leadsInsteadOfFollowing, 0);
    } else {
        EXPECT_GT(total.emptyPickups, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(GameTypes, EveryRuleCombination, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "GameType" + std::to_string(info.param); });

TEST(SimTrace, SameSeedAndRulesGiveTheSameTraceByteForByte) {
    for (const SimOptions& o :
         {Options(50, 42, 0, true, false, 7, true), Options(50, 42, 1, false, false, 3, false),
          Options(50, 9, 2, true, true, 11, true)}) {
        SCOPED_TRACE(Describe(RulesOf(o)));
        const SimRun first = Simulated(o);
        // A run with another seed and other rules in between would bring out state left behind in
        // the simulator, which two equal runs in a row might hide.
        Simulated(Options(20, 4242, 1, true, true, 5, false));  // nothing carries over
        const SimRun second = Simulated(o);
        // Two empty traces would be equal too, so some length is asked for first.
        EXPECT_GT(first.trace.size(), 1000u);
        EXPECT_EQ(first.trace, second.trace);
    }
}

TEST(SimTrace, DifferentSeedsGiveDifferentDeals) {
    std::vector<std::string> firstDeals;
    for (std::uint32_t seed : {1u, 2u, 3u, 1000u, 4294967295u}) {
        const SimRun run = Simulated(Options(1, seed, 0, true, false, 7, true));
        const std::size_t start = run.trace.find("{\"ev\":\"deal\"");
        ASSERT_NE(start, std::string::npos);
        firstDeals.push_back(run.trace.substr(start, run.trace.find('\n', start) - start));
    }
    for (std::size_t i = 0; i < firstDeals.size(); ++i)
        for (std::size_t j = i + 1; j < firstDeals.size(); ++j)
            EXPECT_NE(firstDeals[i], firstDeals[j]) << "runs " << i << " and " << j;
}

// --- The referee itself: a trace that breaks a rule must not pass.

std::vector<std::string> Lines(const std::string& text) {
    // Text after the last newline is dropped. As Joined ends each line with a newline, a text that
    // ends in one comes back unchanged from Lines and Joined, which lets the referee test tell
    // whether a mutation changed anything.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool Is(const std::string& line, const char* ev) {
    // A prefix test: rfind from position 0 can only match at the start. It relies on "ev" being
    // the first field and on no spaces, and the closing quote makes the name match as a whole.
    return line.rfind(std::string("{\"ev\":\"") + ev + "\"", 0) == 0;
}

// Thrown by a mutation that finds nothing in the trace to change.
struct NotApplicable {};

// The first line of the event at or after `from` that satisfies `also`.
int Find(const std::vector<std::string>& lines, const char* ev, std::size_t from = 0,
         const std::function<bool(const std::string&)>& also = nullptr) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (Is(lines[i], ev) && (!also || also(lines[i]))) return static_cast<int>(i);
    // Throwing in place of returning -1 lets a mutation nest one Find in another and use the index
    // at once.
    throw NotApplicable{};
}

std::vector<int> CardsOf(const std::string& line) {
    std::vector<int> cards;
    // The parsed value needs a name of its own: at() returns a reference into it, which would
    // dangle in the loop if the value were a temporary.
    const testing::Json value = testing::Json::parse(line);
    for (const testing::Json& item : value.at("cards"))
        cards.push_back(item.get<int>());
    return cards;
}

std::string WithCards(std::string line, const std::vector<int>& cards) {
    // The 9 is the length of "cards":[ with its quotes, so the text up to the next ] is replaced
    // and the rest of the line stays as it was.
    const std::size_t start = line.find("\"cards\":[") + 9;
    std::string list;
    for (std::size_t i = 0; i < cards.size(); ++i)
        list += (i ? "," : "") + std::to_string(cards[i]);
    return line.replace(start, line.find(']', start) - start, list);
}

// The first number after `key` in the line, changed by `change`.
std::string Changed(std::string line, const std::string& key,
                    const std::function<int(int)>& change) {
    // The key must be in the line. It may end with or without the colon, as the loop skips colons
    // and opening brackets: "scores" with Plus1 turns [4,7,2,0] into [5,7,2,0]. A minus sign is
    // not skipped, so the number must not be negative.
    std::size_t at = line.find(key) + key.size();
    while (line[at] == '[' || line[at] == ':')
        ++at;
    std::size_t end = at;
    // The cast is needed since isdigit is undefined for a negative char.
    while (std::isdigit(static_cast<unsigned char>(line[end])))
        ++end;
    return line.replace(at, end - at, std::to_string(change(std::stoi(line.substr(at, end - at)))));
}

int Plus1(int v) {
    return v + 1;
}

int Seat(const std::string& line) {
    return testing::Json::parse(line).at("seat").get<int>();
}

struct Mutation {
    const char* name;
    // Changes the lines; false, or NotApplicable, when the trace holds nothing it applies to.
    std::function<bool(std::vector<std::string>&)> apply;
};

// Each entry makes one kind of edit to the lines of a good trace. The lambdas change the lines in
// place, so the caller must pass a fresh copy to each.
const std::vector<Mutation>& Mutations() {
    static const std::vector<Mutation> mutations = {
        {"a played card the seat does not hold",
         [](auto& l) {
             const int play = Find(l, "play");
             const int refill = Find(l, "refill", play);
             auto cards = CardsOf(l[play]);
             cards[0] = CardsOf(l[refill])[0];  // still in the Deck at the time of the play
             l[play] = WithCards(l[play], cards);
             return true;
         }},
        {"a play's cards in the reverse order",
         [](auto& l) {
             // With one card the reversal would change nothing; a play holds distinct cards, so
             // two are enough to make a different line.
             const int play = Find(l, "play", 0, [](auto& s) { return CardsOf(s).size() >= 2; });
             auto cards = CardsOf(l[play]);
             std::reverse(cards.begin(), cards.end());
             l[play] = WithCards(l[play], cards);
             return true;
         }},
        {"a play that lays a different legal card",
         [](auto& l) {
             // The opening card of a deal replaced by a higher card of a rank 3..9 from the
             // same hand: legal on an empty table, but not the computer's choice.
             for (std::size_t deal = 0; deal < l.size(); ++deal) {
                 if (!Is(l[deal], "deal")) continue;
                 const testing::Json hands = testing::Json::parse(l[deal]).at("hands");
                 const int play = Find(l, "play", deal);
                 const auto cards = CardsOf(l[play]);
                 if (cards.size() != 1) continue;
                 for (const testing::Json& card : hands.at(Seat(l[play]))) {
                     const int c = card.get<int>();
                     // Rank is card / 4 + 1. If 8 (rank 3) was played, cards 12 (rank 4) to 35
                     // (rank 9) qualify and 36 (rank 10) does not.
                     if (c / 4 + 1 > cards[0] / 4 + 1 && c / 4 + 1 <= 9) {
                         l[play] = WithCards(l[play], {c});
                         return true;
                     }
                 }
             }
             // No deal offered such a card; the test then fails on the unapplied mutation and does
             // not count it as caught.
             return false;
         }},
        {"a burn left out",
         [](auto& l) {
             const int burn = Find(l, "burn");
             l.erase(l.begin() + burn);
             return true;
         }},
        {"a burn where none is due",
         [](auto& l) {
             const int turn = Find(l, "turn", Find(l, "play"));
             l.insert(l.begin() + turn, "{\"ev\":\"burn\",\"cards\":1}");
             return true;
         }},
        {"a burn of the wrong number of cards",
         [](auto& l) {
             const int burn = Find(l, "burn");
             l[burn] = Changed(l[burn], "\"cards\"", Plus1);
             return true;
         }},
        {"a refill drawn in the wrong order",
         [](auto& l) {
             // A refill of one card reads the same in either order, so it would leave the trace as
             // it was.
             const int refill =
                 Find(l, "refill", 0, [](auto& s) { return CardsOf(s).size() >= 2; });
             auto cards = CardsOf(l[refill]);
             std::reverse(cards.begin(), cards.end());
             l[refill] = WithCards(l[refill], cards);
             return true;
         }},
        {"a refill left out",
         [](auto& l) {
             l.erase(l.begin() + Find(l, "refill"));
             return true;
         }},
        {"the turn passed to the wrong seat",
         [](auto& l) {
             const int turn = Find(l, "turn", Find(l, "play"));
             // Modulo 4 keeps the seat in 0..3, which Fields::Seat demands: a turn of seat 3
             // becomes one of seat 0. The line therefore still parses and has to be refused for
             // whose turn it is.
             l[turn] = "{\"ev\":\"turn\",\"seat\":" + std::to_string((Seat(l[turn]) + 1) % 4) + "}";
             return true;
         }},
        {"a turn left out",
         [](auto& l) {
             l.erase(l.begin() + Find(l, "turn", Find(l, "play")));
             return true;
         }},
        {"the opener moved on a seat",
         [](auto& l) {
             const int opener = Find(l, "opener");
             l[opener] = Changed(l[opener], "\"currentSeat\"", [](int v) { return (v + 1) % 4; });
             return true;
         }},
        {"a card dealt twice",
         [](auto& l) {
             const int deal = Find(l, "deal");
             const testing::Json value = testing::Json::parse(l[deal]);
             const int twice = value.at("hands").at(0).at(0).get<int>();
             std::string& line = l[deal];
             // The 8 is the length of "deck":[ with its quotes. The bottom card of the Deck is
             // overwritten by seat 0's first card, so the count of cards stays right while one
             // card appears twice and another is gone.
             const std::size_t at = line.find("\"deck\":[") + 8;
             line.replace(at, line.find_first_of(",]", at) - at, std::to_string(twice));
             return true;
         }},
        {"a pick-up of the wrong number of cards",
         [](auto& l) {
             // An empty pick-up is passed over because one less than 0 would give a negative
             // count, not merely a wrong one.
             const int pickup = Find(l, "pickup", 0, [](auto& s) {
                 return s.find("\"cards\":0}") == std::string::npos;
             });
             l[pickup] = Changed(l[pickup], "\"cards\"", [](int v) { return v - 1; });
             return true;
         }},
        {"an extra pass before a play",
         [](auto& l) {
             // Takes the second play; the pass is by the very seat that is about to play.
             const int play = Find(l, "play", Find(l, "play") + 1);
             l.insert(l.begin() + play,
                      "{\"ev\":\"pass\",\"seat\":" + std::to_string(Seat(l[play])) + "}");
             return true;
         }},
        {"a place with the wrong number",
         [](auto& l) {
             const int place = Find(l, "place");
             // The colon belongs to the key here: "place" without it would first match the event's
             // name in "ev":"place".
             l[place] = Changed(l[place], "\"place\":", Plus1);
             return true;
         }},
        {"a score that does not add up",
         [](auto& l) {
             const int end = Find(l, "end");
             l[end] = Changed(l[end], "\"scores\"", Plus1);
             return true;
         }},
        {"a deal that ends before its end is due",
         [](auto& l) {
             // The first deal's lines from its twelfth event on, up to its end, left out.
             const int deal = Find(l, "deal");
             const int end = Find(l, "end", deal);
             // What stays is the deal line and the eleven after it. A shorter deal is turned down,
             // since the erase below would get a range that runs backwards.
             if (end < deal + 12) return false;
             l.erase(l.begin() + deal + 12, l.begin() + end);
             return true;
         }},
        {"a trace that stops inside a deal",
         [](auto& l) {
             // Drops the end line and the line before it, with everything that follows, so the
             // last event left is inside the first deal.
             l.resize(Find(l, "end") - 1);
             return true;
         }},
        {"no rules line",
         [](auto& l) {
             l.erase(l.begin());
             return true;
         }},
        {"a field the event does not carry",
         [](auto& l) {
             const int turn = Find(l, "turn");
             // Goes in before the closing brace, so the line is still valid JSON and it is the
             // field count in Fields::Done, 3 against 2, that refuses it.
             l[turn].insert(l[turn].size() - 1, ",\"extra\":1");
             return true;
         }},
        {"a line that is not JSON",
         [](auto& l) {
             const int turn = Find(l, "turn");
             l[turn].pop_back();
             return true;
         }},
    };
    return mutations;
}

TEST(SimTraceReferee, CatchesEveryKindOfBrokenTrace) {
    const SimOptions o = Options(10, 20240611, 0, true, false, 7, true);
    const std::string trace = Simulated(o).trace;
    // The unbroken trace has to pass first; otherwise a discrepancy in a broken copy would say
    // nothing about the change made to it.
    const TraceReport clean = CheckTrace(trace, RulesOf(o));
    ASSERT_TRUE(clean.discrepancies.empty()) << FirstFew(clean.discrepancies);
    ASSERT_EQ(clean.deals, 10);

    for (const Mutation& m : Mutations()) {
        SCOPED_TRACE(m.name);
        std::vector<std::string> lines = Lines(trace);
        bool applied = false;
        // An exception leaves applied at false, so both ways of not applying end in the same
        // assertion.
        try {
            applied = m.apply(lines);
        } catch (const NotApplicable&) {
        }
        ASSERT_TRUE(applied) << "the trace holds nothing this applies to";
        const std::string broken = Joined(lines);
        // Catches a mutation that reports success but changed nothing, such as the early end when
        // just twelve lines, the deal line included, come before the end.
        ASSERT_NE(broken, trace);
        const TraceReport r = CheckTrace(broken, RulesOf(o));
        EXPECT_FALSE(r.discrepancies.empty());
        if (!r.discrepancies.empty()) std::printf("%-45s %s\n", m.name, r.discrepancies[0].c_str());
    }
}

// A deal in which seat 0 holds a two, a three, two tens and a king and opens with threes,
// followed by seat 0's first play.
std::string OpeningPlay(const TraceRules& r, const std::string& cards) {
    // By rank = card / 4 + 1, 4 is the two, 8 the three, 36 and 37 the tens and 51 the king.
    const std::vector<int> seat0 = {4, 8, 36, 37, 51};
    // The other 47 cards in ascending order: 15 go to seats 1 to 3 and 32 to the Deck, so each
    // card of the pack is dealt once.
    std::vector<int> rest;
    for (int card = 0; card < 52; ++card)
        if (std::find(seat0.begin(), seat0.end(), card) == seat0.end()) rest.push_back(card);
    auto list = [](auto first, auto last) {
        std::string out = "[";
        for (auto it = first; it != last; ++it)
            out += (it == first ? "" : ",") + std::to_string(*it);
        return out + "]";
    };
    auto flag = [](bool b) { return b ? "true" : "false"; };
    // The cards text goes in as it is, so a case can ask for a play of no cards or of one card
    // twice. The opener names seat 3 and the turn goes to seat 0, the next one round. The trace
    // stops after the play, with no end event.
    return "{\"ev\":\"rules\",\"GameType\":" + std::to_string(r.GameType) +
           ",\"DeucesWild\":" + flag(r.DeucesWild) + ",\"Only10s\":" + flag(r.Only10s) +
           ",\"RoyalsAfter\":" + std::to_string(r.RoyalsAfter) +
           ",\"RoyalsCanOpen\":" + flag(r.RoyalsCanOpen) + "}\n" +
           "{\"ev\":\"deal\",\"n\":1,\"hands\":[" + list(seat0.begin(), seat0.end()) + "," +
           list(rest.begin(), rest.begin() + 5) + "," + list(rest.begin() + 5, rest.begin() + 10) +
           "," + list(rest.begin() + 10, rest.begin() + 15) +
           "],\"deck\":" + list(rest.begin() + 15, rest.end()) + "}\n" +
           "{\"ev\":\"opener\",\"currentSeat\":3,\"openingPhase\":true,\"openingRank\":3}\n"
           "{\"ev\":\"turn\",\"seat\":0}\n"
           "{\"ev\":\"play\",\"seat\":0,\"cards\":" +
           cards + "}\n";
}

TEST(SimTraceReferee, RefusesWhatTheLegalityTableForbids) {
    TraceRules wild;  // the default rules
    TraceRules tame = wild;
    tame.DeucesWild = false;
    TraceRules noRoyals = wild;
    noRoyals.RoyalsCanOpen = false;
    struct Case {
        TraceRules rules;
        std::string cards;
        std::string reason;
    };
    // Each reason is a piece of the referee's message and must be kept in step with its wording.
    // Rank 0 is what a card meets on an empty table, as [51] does, and again after a wild two, as
    // the king in [4,51] does.
    const std::vector<Case> cases = {
        {noRoyals, "[51]", "rank 13 may not be laid on rank 0"},
        {wild, "[37,36]", "more than one burn card"},
        {wild, "[8,4]", "lays a two above other cards"},
        {tame, "[4,8]", "after a two that is not wild"},
        {noRoyals, "[4,51]", "rank 13 may not be laid on rank 0"},  // after a wild two
        {wild, "[8,8]", "repeats a card"},
        {wild, "[]", "a play of no cards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.rules) + ", cards " + c.cards);
        const TraceReport r = CheckTrace(OpeningPlay(c.rules, c.cards), c.rules);
        // Exactly one, because the referee leaves the rest of a deal after its first discrepancy
        // and so does not add that the trace stops early.
        ASSERT_EQ(r.discrepancies.size(), 1u) << FirstFew(r.discrepancies);
        EXPECT_NE(r.discrepancies[0].find(c.reason), std::string::npos) << r.discrepancies[0];
    }
    // The same opening by the computer's own choice passes as far as the trace goes.
    const TraceReport fine = CheckTrace(OpeningPlay(wild, "[8]"), wild);
    // The one complaint left is the missing end, which shows that the lines built by OpeningPlay
    // are accepted up to there and that the refusals above come from the cards.
    ASSERT_EQ(fine.discrepancies.size(), 1u);
    EXPECT_NE(fine.discrepancies[0].find("ends in the middle of a deal"), std::string::npos)
        << fine.discrepancies[0];
}

TEST(SimTraceReferee, ReportsTheBrokenDealAndGoesOnWithTheOthers) {
    const SimOptions o = Options(10, 77, 2, true, true, 9, true);
    std::vector<std::string> lines = Lines(Simulated(o).trace);
    // Searching on from the first end gives the broken deal a whole one before it and eight after.
    const int secondDeal = Find(lines, "deal", Find(lines, "end"));
    const int turn = Find(lines, "turn", secondDeal);
    lines.erase(lines.begin() + turn);

    const TraceReport r = CheckTrace(Joined(lines), RulesOf(o));
    ASSERT_EQ(r.discrepancies.size(), 1u) << FirstFew(r.discrepancies);
    EXPECT_EQ(r.discrepancies[0].rfind("deal 2, ", 0), 0u) << r.discrepancies[0];
    // The deal with the missing turn is not counted as ended; the other nine are.
    EXPECT_EQ(r.deals, 9);
}

TEST(SimTraceReferee, HoldsTheTraceToTheRulesItWasRunWith) {
    const SimOptions o = Options(3, 5, 0, true, false, 7, true);
    TraceRules other = RulesOf(o);
    // The trace is a good one for its own rules; the referee is told of others, so it must object
    // to the rules line.
    other.Only10s = true;
    const TraceReport r = CheckTrace(Simulated(o).trace, other);
    ASSERT_FALSE(r.discrepancies.empty());
    EXPECT_NE(r.discrepancies[0].find("rules"), std::string::npos) << r.discrepancies[0];
}

}  // namespace
}  // namespace kurpalotti::sim
