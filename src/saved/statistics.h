// How every seat has done over all the deals played outside demo mode, kept apart by the levels
// the computer seats played at, and the statistics file that holds them: JSON, version 1 (the
// format is described in docs/DESIGN.md).
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_journal.h"

namespace kurpalotti::saved {

inline constexpr const char* kStatisticsKind = "Kurpalotti statistics";
inline constexpr int kStatisticsVersion = 1;

struct SeatRecord {
    std::int64_t deals = 0;
    std::array<std::int64_t, 4> places{};  // deals finished 1st, 2nd, 3rd, 4th
    bool operator==(const SeatRecord&) const = default;
};

// The deals and games played against one set of computer levels.
struct LevelRecord {
    ComputerLevels levels{};
    std::int64_t games = 0;
    std::uint64_t lastGame = 0;  // the game whose deal was last counted here
    std::array<SeatRecord, 4> seats;
    bool operator==(const LevelRecord&) const = default;
};

struct Statistics {
    std::vector<LevelRecord> records;
    // The last deal counted, by its game and number: a deal played again after the program
    // ended between counting it and saving the game is not counted twice.
    std::uint64_t lastGame = 0;
    std::int32_t lastDeal = 0;
    // Deals in which Undo was used: told, never counted in a record.
    std::int64_t dealsUndone = 0;

    // Counts the deal; false when it is the deal counted last. Counts stop at the most the file
    // holds, so that whatever is counted can be written and read back.
    bool Count(const DealResult& deal);
    // The record of these levels, or nothing when no deal has been counted against them.
    const LevelRecord* Find(const ComputerLevels& levels) const;
    bool operator==(const Statistics&) const = default;
};

// 3 points for a first place, 2 for a second, 1 for a third, none for a fourth.
std::int64_t Points(const SeatRecord& seat);
double PointsPerDeal(const SeatRecord& seat);
// Seat 0's first places among all first places, 0..1; 0 while there are none.
double HumanShareOfFirstPlaces(const LevelRecord& record);

QByteArray EncodeStatistics(const Statistics& statistics);

struct DecodedStatistics {
    std::optional<Statistics> statistics;
    std::string problem;  // what was wrong, when there are none
};
DecodedStatistics DecodeStatistics(const QByteArray& bytes);

}  // namespace kurpalotti::saved
