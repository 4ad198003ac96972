// The run's figures, as a table for people and as one JSON object for scripts.
#include <cstdio>
#include <string>

#include "simulation.h"

namespace kurpalotti::sim {

namespace {

std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

double PerSecond(long count, double seconds) {
    return seconds > 0 ? count / seconds : 0;
}

}  // namespace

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
    json += Format("\"violations\":%zu,\"seconds\":%.6f,", r.violations.size(), r.seconds);
    json += Format("\"turns_per_second\":%.0f,\"deals_per_second\":%.0f}\n",
                   PerSecond(r.turns, r.seconds), PerSecond(r.deals, r.seconds));
    return json;
}

std::string SummaryTable(const SimResult& r) {
    std::string text = Format("Kurpalotti simulation: %ld deals, seed %u\n", r.deals, r.seed);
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
    text += "places                   1st    2nd    3rd    4th    score\n";
    for (int seat = 0; seat < 4; ++seat) {
        const auto& p = r.places[seat];
        text += Format("  seat %d           %7ld%7ld%7ld%7ld %8ld\n", seat, p[0], p[1], p[2], p[3],
                       r.scores[seat]);
    }
    text += Format("%-22s%12zu\n", "violations", r.violations.size());
    text += Format("%-22s%12.3f\n", "seconds", r.seconds);
    text += Format("%-22s%12.0f\n", "turns per second", PerSecond(r.turns, r.seconds));
    text += Format("%-22s%12.0f\n", "deals per second", PerSecond(r.deals, r.seconds));
    return text;
}

}  // namespace kurpalotti::sim
