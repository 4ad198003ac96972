// The run's figures, as a table for people and as one JSON object for scripts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "simulation.h"

namespace kurpalotti::sim {

namespace {

// Cuts its result at 255 characters, since snprintf keeps one byte of the buffer for the
// terminator; the summaries are therefore put together from short pieces. The arguments pass
// through as they are, so each must match its conversion: %ld for a long, %zu for a size.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// Gives 0 when no time was measured, as after a run of no deals, because a division by zero would
// print inf or nan, which JSON cannot hold. 500 turns in 0.25 s give 2000.
double PerSecond(long count, double seconds) {
    return seconds > 0 ? count / seconds : 0;
}

// A seat's points per deal: the mean and the half width of its 95 % confidence interval.
struct PointsPerDeal {
    double mean = 0;
    double ci95 = 0;
};

// Works from the sums alone, without the points of each deal. Points of 1 and 3 in two deals leave
// a score of 4 and squares of 10: the mean is 2, the variance (10 - 8) / 1 = 2, and the half width
// 1.96 * sqrt(2 / 2) = 1.96.
PointsPerDeal PointsOf(const SimResult& r, int seat) {
    if (r.deals == 0) return {};
    const double n = static_cast<double>(r.deals);
    const double mean = r.scores[seat] / n;
    // One deal has no spread to estimate, and n - 1 would be 0 below.
    if (r.deals < 2) return {mean, 0};
    const double variance = (r.pointSquares[seat] - n * mean * mean) / (n - 1);
    // Rounding can push the variance of equal points a little below 0, where sqrt would give nan.
    return {mean, 1.96 * std::sqrt(std::max(0.0, variance) / n)};
}

// Decision times by level, in the order of the stored numbers: how many, the median and the
// longest, in milliseconds.
std::string TimesJson(const char* name,
                      const std::array<DecisionTimes, ai::kLevelCount>& times) {
    std::string json = Format("\"%s\":{", name);
    // Levels without a decision are written too, with zeros, so a script finds the same keys in
    // each run.
    for (int level = 0; level < ai::kLevelCount; ++level) {
        const DecisionTimes& t = times[level];
        // The temporary std::string lives until the statement ends, so the pointer from c_str
        // stays valid while Format reads it.
        json += Format("%s\"%s\":{\"count\":%ld,\"median\":%.4f,\"max\":%.4f}", level ? "," : "",
                       std::string(ai::NameOf(level)).c_str(), t.count(), t.Median(), t.max());
    }
    return json + "}";
}

}  // namespace

// The pieces are valid JSON only once joined: one may open an array that a later one closes, or
// carry the comma its neighbour needs, so none can be moved or dropped by itself. The object ends
// in a newline and has none inside.
std::string SummaryJson(const SimResult& r) {
    std::string json = Format("{\"deals\":%ld,\"seed\":%u,", r.deals, r.seed);
    json += Format(
        "\"rules\":{\"GameType\":%d,\"DeucesWild\":%s,\"Only10s\":%s,\"RoyalsAfter\":%d,"
        "\"RoyalsCanOpen\":%s},",
        r.rules.GameType, Bool(r.rules.DeucesWild), Bool(r.rules.Only10s), r.rules.RoyalsAfter,
        Bool(r.rules.RoyalsCanOpen));
    json += Format("\"turns\":%ld,\"plays\":%ld,\"pickups\":%ld,\"burns\":%ld,\"stalls\":%ld,",
                   r.turns, r.plays, r.pickups, r.burns, r.stalls);
    json +=
        Format("\"loops\":%ld,\"max_turns_in_deal\":%ld,\"places\":[", r.loops, r.maxTurnsInDeal);
    for (int seat = 0; seat < 4; ++seat) {
        const auto& p = r.places[seat];
        json += Format("%s[%ld,%ld,%ld,%ld]", seat ? "," : "", p[0], p[1], p[2], p[3]);
    }
    json += Format("],\"scores\":[%ld,%ld,%ld,%ld],", r.scores[0], r.scores[1], r.scores[2],
                   r.scores[3]);
    json += Format("\"levels\":[%d,%d,%d,%d],\"points_per_deal\":[", r.levels[0], r.levels[1],
                   r.levels[2], r.levels[3]);
    for (int seat = 0; seat < 4; ++seat) {
        const PointsPerDeal p = PointsOf(r, seat);
        json += Format("%s{\"mean\":%.4f,\"ci95\":%.4f}", seat ? "," : "", p.mean, p.ci95);
    }
    json += Format("],\"tries\":%ld,", r.tries);
    json += TimesJson("decision_ms", r.decisionTimes) + ",";
    json += TimesJson("decision_cpu_ms", r.decisionCpuTimes);
    json +=
        Format(",\"imagined_deals\":%ld,\"imagined_turns\":%ld,", r.imaginedDeals, r.imaginedTurns);
    // Only the number of violations goes here; main prints their texts to stderr.
    json += Format("\"violations\":%zu,\"seconds\":%.6f,", r.violations.size(), r.seconds);
    json += Format("\"turns_per_second\":%.0f,\"deals_per_second\":%.0f}\n",
                   PerSecond(r.turns, r.seconds), PerSecond(r.deals, r.seconds));
    return json;
}

std::string SummaryTable(const SimResult& r) {
    std::string text = Format("Kurpalotti simulation: %ld deals, seed %u\n", r.deals, r.seed);
    // The flags print as 0 or 1 here, the form the command line takes, where the JSON has true and
    // false.
    text +=
        Format("rules: GameType %d, DeucesWild %d, Only10s %d, RoyalsAfter %d, RoyalsCanOpen %d\n",
               r.rules.GameType, r.rules.DeucesWild, r.rules.Only10s, r.rules.RoyalsAfter,
               r.rules.RoyalsCanOpen);
    text += Format("%-22s%12ld\n", "turns", r.turns);
    text += Format("%-22s%12ld\n", "plays", r.plays);
    text += Format("%-22s%12ld\n", "pickups", r.pickups);
    text += Format("%-22s%12ld\n", "burns", r.burns);
    text += Format("%-22s%12ld\n", "stalls", r.stalls);
    text += Format("%-22s%12ld\n", "loops", r.loops);
    text += Format("%-22s%12ld\n", "max turns in a deal", r.maxTurnsInDeal);
    text += Format("%-22s%12ld\n", "tries from the Deck", r.tries);
    text += "places                   1st    2nd    3rd    4th    score  level  points/deal\n";
    for (int seat = 0; seat < 4; ++seat) {
        const auto& p = r.places[seat];
        const PointsPerDeal points = PointsOf(r, seat);
        text += Format("  seat %d           %7ld%7ld%7ld%7ld %8ld %6d  %.3f ± %.3f\n", seat, p[0],
                       p[1], p[2], p[3], r.scores[seat], r.levels[seat], points.mean, points.ci95);
    }
    for (int level = 0; level < ai::kLevelCount; ++level) {
        const DecisionTimes& t = r.decisionTimes[level];
        const DecisionTimes& cpu = r.decisionCpuTimes[level];
        // A level that made no decision gets no row, as its median and maximum would be mere
        // zeros.
        if (t.count() == 0) continue;
        const std::string name = std::string(ai::NameOf(level)) + " decisions";
        text += Format("%-22s%12ld decisions, median %.3f ms, max %.3f ms (CPU %.3f, %.3f)\n",
                       name.c_str(), t.count(), t.Median(), t.max(), cpu.Median(), cpu.max());
    }
    text += Format("%-22s%12zu\n", "violations", r.violations.size());
    text += Format("%-22s%12.3f\n", "seconds", r.seconds);
    text += Format("%-22s%12.0f\n", "turns per second", PerSecond(r.turns, r.seconds));
    text += Format("%-22s%12.0f\n", "deals per second", PerSecond(r.deals, r.seconds));
    return text;
}

}  // namespace kurpalotti::sim
