/*
 * Tallies how the four seats finish and converts the tally to JSON and back. Count files one deal
 * under the levels it was played at, and the score functions work from those counts alone. Reading
 * goes from the whole file down to records and seats, and refuses counts that contradict one
 * another. The decoding helpers throw Malformed, which DecodeStatistics turns into a problem text,
 * so a partly read tally never reaches the caller.
 */
#include "saved/statistics.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <limits>

#include "saved/json_fields.h"

namespace kurpalotti::saved {

namespace {

// Far more deals than a lifetime of play, far below where the file's numbers lose exactness.
constexpr std::int64_t kMostDeals = std::int64_t{1} << 40;
// A deal's number within its game, as the game counts it.
constexpr std::int64_t kMostDealNumber = std::numeric_limits<std::int32_t>::max();
// Every set of levels three seats can play at.
constexpr qsizetype kLevelSets = (kHighestLevel + 1) * (kHighestLevel + 1) * (kHighestLevel + 1);

// The cast picks one QJsonValue constructor: on 64-bit Linux std::int64_t is long while qint64 is
// long long, so an uncast count would be ambiguous.
QJsonArray Numbers(const auto& values) {
    QJsonArray array;
    for (auto value : values)
        array.append(static_cast<qint64>(value));
    return array;
}

QJsonObject EncodeRecord(const LevelRecord& record) {
    QJsonArray seats;
    for (const SeatRecord& seat : record.seats)
        seats.append(QJsonObject{{QStringLiteral("deals"), static_cast<qint64>(seat.deals)},
                                 {QStringLiteral("places"), Numbers(seat.places)}});
    return {{QStringLiteral("levels"), Numbers(record.levels)},
            {QStringLiteral("games"), static_cast<qint64>(record.games)},
            {QStringLiteral("lastGame"), IdentityText(record.lastGame)},
            {QStringLiteral("seats"), seats}};
}

SeatRecord DecodeSeat(const QJsonValue& value) {
    if (!value.isObject()) throw Malformed{"a seat is not an object"};
    const QJsonObject object = value.toObject();
    SeatRecord seat;
    seat.deals = IntegerField(object, "deals", 0, kMostDeals);
    const QJsonArray places = ArrayField(object, "places", 4, 4);
    // Four places of at most 2^40 each sum to at most 2^42, so this cannot overflow. With 5 deals,
    // places 2, 1, 1, 1 pass and 3, 1, 1, 1 are refused.
    std::int64_t placed = 0;
    for (int i = 0; i < 4; ++i) {
        seat.places[i] = Integer(places[i], 0, kMostDeals, "places");
        placed += seat.places[i];
    }
    if (placed != seat.deals) throw Malformed{"a seat's places do not add up to its deals"};
    return seat;
}

LevelRecord DecodeRecord(const QJsonValue& value) {
    if (!value.isObject()) throw Malformed{"a record is not an object"};
    const QJsonObject object = value.toObject();
    LevelRecord record;
    const QJsonArray levels = ArrayField(object, "levels", 3, 3);
    for (int i = 0; i < 3; ++i)
        record.levels[i] =
            static_cast<std::int16_t>(Integer(levels[i], kLevelClassic, kHighestLevel, "level"));
    // At least one game is required; with the comparison against deals below, a record without
    // deals is refused too.
    record.games = IntegerField(object, "games", 1, kMostDeals);
    record.lastGame = IdentityField(object, "lastGame");
    const QJsonArray seats = ArrayField(object, "seats", 4, 4);
    for (int i = 0; i < 4; ++i)
        record.seats[i] = DecodeSeat(seats[i]);
    // Every seat plays every deal, and every game counted here had a deal counted here.
    for (const SeatRecord& seat : record.seats)
        if (seat.deals != record.seats[0].deals)
            throw Malformed{"the seats have played different numbers of deals"};
    if (record.games > record.seats[0].deals) throw Malformed{"more games than deals"};
    return record;
}

Statistics DecodeStatisticsFile(const QByteArray& bytes) {
    const QJsonObject top = OpenDocument(bytes, kStatisticsKind, kStatisticsVersion);
    Statistics statistics;
    // A null here means no deal has been counted yet, and both lastGame and lastDeal then stay 0.
    const QJsonValue last = Field(top, "lastDeal");
    if (!last.isNull()) {
        if (!last.isObject()) throw Malformed{"not an object: lastDeal"};
        statistics.lastGame = IdentityField(last.toObject(), "game");
        statistics.lastDeal =
            static_cast<std::int32_t>(IntegerField(last.toObject(), "deal", 1, kMostDealNumber));
    }
    // Absent in files written before Undo.
    if (top.contains(QStringLiteral("dealsUndone")))
        statistics.dealsUndone = IntegerField(top, "dealsUndone", 0, kMostDeals);
    for (const QJsonValue& value : ArrayField(top, "records", 0, kLevelSets)) {
        LevelRecord record = DecodeRecord(value);
        // Find and Count stop at the first match, so a second record of the same levels would
        // never be reached.
        if (statistics.Find(record.levels)) throw Malformed{"two records of the same levels"};
        statistics.records.push_back(record);
    }
    return statistics;
}

}  // namespace

// Only the deal counted last is recognised: after deals 6 and 7 of a game, 7 is refused but 6
// would be counted again.
bool Statistics::Count(const DealResult& deal) {
    if (deal.gameId == lastGame && deal.dealNumber == lastDeal) return false;
    // Noted before the early returns below, so that an undone deal, or one meeting a full record,
    // is also recognised when it comes again.
    lastGame = deal.gameId;
    lastDeal = deal.dealNumber;
    if (deal.undone) {
        dealsUndone = std::min(dealsUndone + 1, kMostDeals);
        return true;
    }
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const LevelRecord& r) { return r.levels == deal.levels; });
    if (found == records.end()) {
        records.push_back({deal.levels, 0, 0, {}});
        // push_back may move the records and invalidate the old iterator, so it is taken afresh.
        found = records.end() - 1;
    }
    // Seat 0 speaks for all four, whose deals rise together. Stopping before games is touched
    // keeps games from passing deals.
    if (found->seats[0].deals >= kMostDeals) return true;  // full: counted no further
    // Three deals of one game in a row against these levels raise games once and deals three
    // times.
    if (found->lastGame != deal.gameId) {
        ++found->games;
        found->lastGame = deal.gameId;
    }
    for (int seat = 0; seat < 4; ++seat) {
        ++found->seats[seat].deals;
        // Place 1 goes to index 0. Clamping keeps the index inside the array (0 counts as 1st, 5
        // as 4th), and each deal adds exactly one place, the balance DecodeSeat insists on.
        ++found->seats[seat].places[std::clamp(deal.places[seat], 1, 4) - 1];
    }
    return true;
}

// The pointer leads into records, so a later Count that adds a record can leave it dangling.
const LevelRecord* Statistics::Find(const ComputerLevels& levels) const {
    for (const LevelRecord& record : records)
        if (record.levels == levels) return &record;
    return nullptr;
}

std::int64_t Points(const SeatRecord& seat) {
    return 3 * seat.places[0] + 2 * seat.places[1] + seat.places[2];
}

// Places 2, 1, 1, 1 give 6 + 2 + 1 = 9 points over 5 deals, or 1.8.
double PointsPerDeal(const SeatRecord& seat) {
    return seat.deals > 0 ? static_cast<double>(Points(seat)) / static_cast<double>(seat.deals)
                          : 0.0;
}

// With first places 3, 2, 4, 1 the share is 3 / 10 = 0.3.
double HumanShareOfFirstPlaces(const LevelRecord& record) {
    std::int64_t firsts = 0;
    for (const SeatRecord& seat : record.seats)
        firsts += seat.places[0];
    return firsts > 0 ? static_cast<double>(record.seats[0].places[0]) / static_cast<double>(firsts)
                      : 0.0;
}

QByteArray EncodeStatistics(const Statistics& statistics) {
    QJsonArray records;
    for (const LevelRecord& record : statistics.records)
        records.append(EncodeRecord(record));
    QJsonObject top{{QStringLiteral("records"), records},
                    {QStringLiteral("dealsUndone"), static_cast<qint64>(statistics.dealsUndone)}};
    // A lastGame of 0 stands for no deal counted and is written as null, which decoding turns back
    // into zeros.
    if (statistics.lastGame != 0)
        top.insert(QStringLiteral("lastDeal"),
                   QJsonObject{{QStringLiteral("game"), IdentityText(statistics.lastGame)},
                               {QStringLiteral("deal"), statistics.lastDeal}});
    else
        top.insert(QStringLiteral("lastDeal"), QJsonValue::Null);
    return WriteDocument(top, kStatisticsKind, kStatisticsVersion);
}

DecodedStatistics DecodeStatistics(const QByteArray& bytes) {
    try {
        return {DecodeStatisticsFile(bytes), {}};
    } catch (const Malformed& malformed) {
        return {std::nullopt, malformed.what};
    }
}

}  // namespace kurpalotti::saved
