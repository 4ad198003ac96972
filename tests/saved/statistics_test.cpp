// The statistics: each deal counted once, by the levels in force, with games told apart; the
// file read back as written; counted right over simulated deals and across restarts of the
// game; demo deals not counted; a damaged file set aside; a reset.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "saved/statistics.h"
#include "saved_rig.h"

namespace kurpalotti::saved_test {
namespace {

using saved::LevelRecord;
using saved::SeatRecord;
using saved::Statistics;

constexpr ComputerLevels kClassic{0, 0, 0};
constexpr ComputerLevels kStrongSeat2{0, 1, 0};

SeatRecord Seat(std::array<std::int64_t, 4> places) {
    return {places[0] + places[1] + places[2] + places[3], places};
}

TEST(Statistics, CountsEachDealOnceByTheLevelsInForceAndTellsGamesApart) {
    Statistics s;
    EXPECT_TRUE(s.Count({{1, 2, 3, 4}, kClassic, 10, 1}));
    EXPECT_FALSE(s.Count({{1, 2, 3, 4}, kClassic, 10, 1})) << "the same deal again";
    EXPECT_TRUE(s.Count({{4, 1, 2, 3}, kClassic, 10, 2}));
    EXPECT_TRUE(s.Count({{2, 4, 1, 4}, kStrongSeat2, 10, 3}));  // levels changed in the game
    EXPECT_TRUE(s.Count({{1, 4, 4, 4}, kClassic, 11, 1}));      // a new game
    EXPECT_TRUE(s.Count({{1, 4, 4, 4}, kClassic, 10, 1}))
        << "only the deal counted last is known again";

    const LevelRecord* classic = s.Find(kClassic);
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->games, 3);  // games 10, 11 and 10 again: counted as it came back
    EXPECT_EQ(classic->seats[0], Seat({3, 0, 0, 1}));
    EXPECT_EQ(classic->seats[1], Seat({1, 1, 0, 2}));
    EXPECT_EQ(classic->seats[2], Seat({0, 1, 1, 2}));
    EXPECT_EQ(classic->seats[3], Seat({0, 0, 1, 3}));
    const LevelRecord* strong = s.Find(kStrongSeat2);
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(strong->games, 1);
    EXPECT_EQ(strong->seats[2], Seat({1, 0, 0, 0}));
    EXPECT_EQ(s.Find({1, 1, 1}), nullptr);

    EXPECT_EQ(saved::Points(classic->seats[1]), 3 + 2);
    EXPECT_DOUBLE_EQ(saved::PointsPerDeal(classic->seats[1]), 5.0 / 4);
    EXPECT_DOUBLE_EQ(saved::HumanShareOfFirstPlaces(*classic), 3.0 / 4);
    EXPECT_DOUBLE_EQ(saved::HumanShareOfFirstPlaces(LevelRecord{}), 0.0);
}

TEST(Statistics, TheFileReadsBackAsWritten) {
    Statistics s;
    s.Count({{1, 2, 3, 4}, kClassic, 0x0123456789abcdefu, 1});
    s.Count({{2, 1, 4, 4}, kStrongSeat2, 0xfedcba9876543210u, 7});
    const saved::DecodedStatistics read = saved::DecodeStatistics(saved::EncodeStatistics(s));
    ASSERT_TRUE(read.statistics) << read.problem;
    EXPECT_EQ(*read.statistics, s);
    const saved::DecodedStatistics empty = saved::DecodeStatistics(saved::EncodeStatistics({}));
    ASSERT_TRUE(empty.statistics) << empty.problem;
    EXPECT_EQ(*empty.statistics, Statistics{});
}

// A file written before the easy level (levels 0 and 1 only) reads as it was, its deals under
// the levels they were played at; deals against easy seats get records of their own, and every
// one of the 27 sets of three levels is kept apart in one file that reads back as written.
TEST(Statistics, AnOlderFileReadsAsItWasAndEverySetOfLevelsKeepsItsOwnRecord) {
    const QByteArray older = R"({
    "dealsUndone": 1,
    "kind": "Kurpalotti statistics",
    "lastDeal": {"deal": 3, "game": "00000000000000a1"},
    "records": [
        {"games": 1, "lastGame": "00000000000000a1", "levels": [0, 0, 0],
         "seats": [{"deals": 2, "places": [1, 1, 0, 0]}, {"deals": 2, "places": [1, 0, 1, 0]},
                   {"deals": 2, "places": [0, 1, 0, 1]}, {"deals": 2, "places": [0, 0, 1, 1]}]},
        {"games": 1, "lastGame": "00000000000000a1", "levels": [1, 0, 1],
         "seats": [{"deals": 1, "places": [0, 0, 0, 1]}, {"deals": 1, "places": [1, 0, 0, 0]},
                   {"deals": 1, "places": [0, 0, 1, 0]}, {"deals": 1, "places": [0, 1, 0, 0]}]}
    ],
    "version": 1
})";
    const saved::DecodedStatistics read = saved::DecodeStatistics(older);
    ASSERT_TRUE(read.statistics) << read.problem;
    Statistics s = *read.statistics;
    ASSERT_EQ(s.records.size(), 2u);
    EXPECT_EQ(s.Find(kClassic)->seats[0], Seat({1, 1, 0, 0}));
    EXPECT_EQ(s.Find({1, 0, 1})->seats[3], Seat({0, 1, 0, 0}));
    EXPECT_EQ(s.dealsUndone, 1);

    // Every set of levels, the easy ones among them, each a record of its own.
    std::int32_t deal = 0;
    for (std::int16_t a = 0; a <= kHighestLevel; ++a)
        for (std::int16_t b = 0; b <= kHighestLevel; ++b)
            for (std::int16_t c = 0; c <= kHighestLevel; ++c)
                EXPECT_TRUE(s.Count({{1, 2, 3, 4}, {a, b, c}, 0xb2, ++deal}));
    ASSERT_EQ(s.records.size(), 27u);
    EXPECT_EQ(s.Find(kClassic)->seats[0], Seat({2, 1, 0, 0}));  // the older deals and this one
    EXPECT_EQ(s.Find({2, 0, 2})->seats[0], Seat({1, 0, 0, 0}));
    EXPECT_EQ(s.Find({2, 2, 2})->games, 1);
    const saved::DecodedStatistics again = saved::DecodeStatistics(saved::EncodeStatistics(s));
    ASSERT_TRUE(again.statistics) << again.problem;
    EXPECT_EQ(*again.statistics, s);
}

QByteArray EditedRecord(const std::function<void(QJsonObject&)>& edit) {
    Statistics s;
    s.Count({{1, 2, 3, 4}, kClassic, 5, 1});
    QJsonObject top = QJsonDocument::fromJson(saved::EncodeStatistics(s)).object();
    QJsonArray records = top["records"].toArray();
    QJsonObject record = records[0].toObject();
    edit(record);
    records[0] = record;
    top["records"] = records;
    return QJsonDocument(top).toJson();
}

void SetSeat(QJsonObject& record, int seat, QJsonObject value) {
    QJsonArray seats = record["seats"].toArray();
    seats[seat] = value;
    record["seats"] = seats;
}

// Counts that disagree, or anything else the format does not allow: the file is set aside and
// the statistics start from nothing.
TEST(Statistics, ADamagedFileIsSetAsideAndCountingStartsAfresh) {
    const std::pair<const char*, QByteArray> damages[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 not json \xff"},
        {"version 2", R"({"kind": "Kurpalotti statistics", "version": 2, "records": []})"},
        {"no records", R"({"kind": "Kurpalotti statistics", "version": 1, "lastDeal": null})"},
        {"places not adding up to the deals", EditedRecord([](QJsonObject& r) {
             SetSeat(r, 0, {{"deals", 2}, {"places", QJsonArray{1, 0, 0, 0}}});
         })},
        {"seats with different deals", EditedRecord([](QJsonObject& r) {
             SetSeat(r, 3, {{"deals", 2}, {"places", QJsonArray{1, 0, 0, 1}}});
         })},
        {"more games than deals", EditedRecord([](QJsonObject& r) { r["games"] = 2; })},
        {"level 5", EditedRecord([](QJsonObject& r) {
             r["levels"] = QJsonArray{0, 5, 0};
         })},
        {"a negative count", EditedRecord([](QJsonObject& r) {
             SetSeat(r, 1, {{"deals", -1}, {"places", QJsonArray{0, 0, 0, -1}}});
         })},
        {"a count of 1e300", EditedRecord([](QJsonObject& r) {
             SetSeat(r, 1, {{"deals", 1e300}, {"places", QJsonArray{1e300, 0, 0, 0}}});
         })},
        {"huge", EditedRecord([](QJsonObject&) {}) + QByteArray(5 << 20, ' ')},
    };
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        StateFolder folder;
        folder.Put(folder.statistics(), bytes);
        std::vector<std::string> lines;
        saved::SavedFiles files(folder.path(), [&](std::string_view l) { lines.emplace_back(l); });
        EXPECT_EQ(files.ReadStatistics(), Statistics{});
        EXPECT_EQ(StateFolder::Bytes(folder.statistics() + ".bad"), bytes);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("statistics.json"), std::string::npos) << lines[0];
        files.DealEnded({{1, 2, 3, 4}, kClassic, 9, 1});
        const Statistics now = files.ReadStatistics();
        ASSERT_NE(now.Find(kClassic), nullptr);
        EXPECT_EQ(now.Find(kClassic)->seats[0].deals, 1);
        EXPECT_EQ(lines.size(), 1u);
    }
}

// A real file cut short at any length is no statistics: set aside each time, with one line.
TEST(Statistics, AFileCutAtEveryLengthIsSetAside) {
    Statistics s;
    s.Count({{1, 2, 3, 4}, kClassic, 5, 1});
    s.Count({{2, 1, 3, 4}, kStrongSeat2, 6, 1});
    const QByteArray real = saved::EncodeStatistics(s);
    StateFolder folder;
    std::vector<std::string> lines;
    saved::SavedFiles files(folder.path(), [&](std::string_view l) { lines.emplace_back(l); });
    for (qsizetype length = 0; length < real.trimmed().size(); ++length) {
        folder.Put(folder.statistics(), real.left(length));
        ASSERT_EQ(files.ReadStatistics(), Statistics{}) << "cut at " << length;
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(length + 1)) << "cut at " << length;
        ASSERT_EQ(StateFolder::Bytes(folder.statistics() + ".bad"), real.left(length));
    }
    folder.Put(folder.statistics(), real);
    EXPECT_EQ(files.ReadStatistics(), s);
}

// Tallies the places of every deal the game scores, as the score box would.
struct PlaceTally : GameObserver {
    int deals = 0;
    std::array<std::array<std::int64_t, 4>, 4> places{};  // [seat][place - 1]
    void OnEnd(const std::array<int, 4>& p, const std::array<int, 4>&,
               const std::array<int, 4>&) override {
        ++deals;
        for (int seat = 0; seat < 4; ++seat)
            ++places[seat][p[seat] - 1];
    }
};

// Plays the plain player's moves until `deals` more deals have ended.
void PlayDeals(TableGame& game, PlaceTally& tally, int deals) {
    const int target = tally.deals + deals;
    for (int moves = 0; tally.deals < target; ++moves) {
        ASSERT_LT(moves, 200 * deals) << "the deals do not end";
        MakePlainMove(game.game);
    }
}

void ExpectCounted(const Statistics& s, const ComputerLevels& levels, const PlaceTally& tally,
                   std::int64_t games) {
    const LevelRecord* record = s.Find(levels);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->games, games);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(record->seats[seat].deals, tally.deals) << "seat " << seat;
        EXPECT_EQ(record->seats[seat].places, tally.places[seat]) << "seat " << seat;
    }
}

TEST(Statistics, CountedRightOverPlayedDealsAcrossRestartsButNeverInADemo) {
    StateFolder folder;
    PlaceTally classic, strong;
    {
        saved::SavedFiles files(folder.path());
        TableGame game(&files, 404);
        game.game.SetObserver(&classic);
        game.game.StartUp();
        PlayDeals(game, classic, 4);
        ExpectCounted(files.ReadStatistics(), kClassic, classic, 1);
    }
    {
        // The next run resumes the game: still one game, its deals counted on.
        saved::SavedFiles files(folder.path());
        TableGame game(&files, 405);
        game.game.SetObserver(&classic);
        game.game.StartUp();
        PlayDeals(game, classic, 3);
        ExpectCounted(files.ReadStatistics(), kClassic, classic, 1);

        // The new game leaves the deal under way: counted with the human in last place.
        const Statistics beforeNewGame = files.ReadStatistics();
        game.game.NewGame();
        const Statistics afterNewGame = files.ReadStatistics();
        const LevelRecord* was = beforeNewGame.Find(kClassic);
        const LevelRecord* nowRecord = afterNewGame.Find(kClassic);
        ASSERT_TRUE(was && nowRecord);
        EXPECT_EQ(nowRecord->seats[0].places[3], was->seats[0].places[3] + 1);
        ++classic.deals;
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(nowRecord->seats[seat].deals, was->seats[seat].deals + 1);
            for (int place = 0; place < 4; ++place)
                classic.places[seat][place] +=
                    nowRecord->seats[seat].places[place] - was->seats[seat].places[place];
        }
        PlayDeals(game, classic, 1);
        ExpectCounted(files.ReadStatistics(), kClassic, classic, 2);

        // A demo of some deals, switched off from inside it, counts nothing.
        PlaceTally demo;
        game.game.SetObserver(&demo);
        game.table.onPump = [&] {
            if (demo.deals >= 3 && game.state().demoMode) game.game.ToggleDemo();
        };
        game.game.ToggleDemo();
        ASSERT_GE(demo.deals, 3);
        ASSERT_TRUE(game.WaitsForHuman());
        ExpectCounted(files.ReadStatistics(), kClassic, classic, 2);

        // Seat 2 made strong: its deals are kept apart.
        game.game.SetObserver(&strong);
        Settings settings = SettingsOf(game.state());
        settings.frame.AI[2] = kLevelStrong;
        game.game.ApplySettings(settings);
        PlayDeals(game, strong, 2);
        const Statistics now = files.ReadStatistics();
        ExpectCounted(now, kClassic, classic, 2);
        ExpectCounted(now, kStrongSeat2, strong, 1);
        EXPECT_EQ(now.records.size(), 2u);

        EXPECT_TRUE(files.ResetStatistics());
        EXPECT_EQ(files.ReadStatistics(), Statistics{});
    }
}

}  // namespace
}  // namespace kurpalotti::saved_test
