// Whole deals played over the loopback network by two, three and four joined players in every
// game type: each player's view at each of its prompts is the view the host has of that seat,
// all agree on the scores, and no message a player receives holds a card its seat had not been
// shown by then.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <ostream>
#include <set>

#include "game/game_observer.h"
#include "net_rig.h"

namespace kurpalotti::net {
namespace {

using testing::Host;
using testing::JoinOf;
using testing::Player;
using testing::RunUntil;

using Seen = std::array<std::uint64_t, kSeats>;

// The cards each seat has been shown, after each report of the host's deal, worked out from the
// game's rules: its own hand and draws, the cards laid or tried face up (in Valekurpalotti only
// its own), and the cards of a trick it takes.
class Entitlement final : public GameObserver {
public:
    Entitlement(const HostTable& host, bool faceDown) : host_(host), faceDown_(faceDown) {}

    // The cards each seat had been shown when the report with this number was told.
    const Seen* At(std::int64_t deal, std::int64_t event) const {
        auto it = at_.find({deal, event});
        return it == at_.end() ? nullptr : &it->second;
    }
    // The scores after each deal.
    const std::vector<std::array<int, 4>>& Ends() const { return ends_; }

    void OnDeal(const DealPosition& deal) override {
        for (int seat = 0; seat < kSeats; ++seat)
            seen_[seat] = CardSet(deal.piles[seat]);
        trick_ = 0;
        Record();
    }
    void OnOpener(const DealPosition&) override { Record(); }
    void OnTurn(int) override { Record(); }
    void OnRefill(int seat, std::span<const Card> drawn) override {
        for (Card card : drawn)
            seen_[seat] |= std::uint64_t{1} << card;
        Record();
    }
    void OnPlace(int, int) override { Record(); }
    void OnPass(int) override { Record(); }
    void OnBurn(int) override {
        trick_ = 0;
        Record();
    }
    void OnPlay(int seat, std::span<const Card> landed) override {
        for (Card card : landed)
            Lay(seat, card);
        Record();
    }
    void OnTry(int seat, Card card, bool) override {
        Lay(seat, card);
        Record();
    }
    void OnPickup(int seat, int) override { Take(seat); }
    void OnForcedTake(int seat, int) override { Take(seat); }
    void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
               const std::array<int, 4>& scores) override {
        ends_.push_back(scores);
        Record();
    }

private:
    void Lay(int seat, Card card) {
        trick_ |= std::uint64_t{1} << card;
        for (int viewer = 0; viewer < kSeats; ++viewer)
            if (!faceDown_ || viewer == seat) seen_[viewer] |= std::uint64_t{1} << card;
    }
    void Take(int seat) {
        seen_[seat] |= trick_;
        trick_ = 0;
        Record();
    }
    void Record() { at_[{host_.Deals(), host_.Events()}] = seen_; }

    const HostTable& host_;
    bool faceDown_;
    Seen seen_{};
    std::uint64_t trick_ = 0;
    std::map<std::pair<std::int64_t, std::int64_t>, Seen> at_;
    std::vector<std::array<int, 4>> ends_;
};

// Every card a message names, under any field that carries cards.
void CollectCards(const QJsonValue& value, std::vector<int>& cards) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectCards(item, cards);
    } else if (value.isDouble()) {
        cards.push_back(value.toInt());
    }
}

// What is wrong with a message the seat received, as to what it may see: a field no message
// has (where a card could travel unchecked), or a card the seat had not been shown. Empty when
// nothing is.
std::string SecrecyFault(const QString& text, int seat, const Entitlement& shown) {
    static const std::set<QString> kCardFields = {"hand", "cards", "card", "trick"};
    static const std::set<QString> kOtherFields = {
        "v",        "type",         "deal",          "event",      "seat",       "count",
        "toFollow", "kept",         "forced",        "dealer",     "counts",     "deck",
        "rank",     "place",        "places",        "points",     "scores",     "prompt",
        "millis",   "openingPhase", "openingRank",   "nextPlace",  "stallCount", "token",
        "started",  "names",        "people",        "level",      "gameType",   "deucesWild",
        "only10s",  "royalsAfter",  "royalsCanOpen", "moveMillis", "reason"};
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    std::vector<int> cards;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (kCardFields.count(it.key())) {
            CollectCards(it.value(), cards);
        } else if (!kOtherFields.count(it.key())) {
            return "unknown field " + it.key().toStdString();
        }
    }
    if (cards.empty()) return {};
    const Seen* seen = shown.At(o.value("deal").toInteger(-1), o.value("event").toInteger(-1));
    if (!seen) return "cards outside any report of the deal";
    for (int card : cards)
        if (card < 0 || card >= kDeckSize || !(((*seen)[seat] >> card) & 1))
            return "card " + std::to_string(card) + " not shown to seat " + std::to_string(seat);
    return {};
}

struct Config {
    int gameType;
    int joined;
    int level = 0;  // of the computer seats
};

// The test's name says the case: the bytes of the value are not printed beside it.
void PrintTo(const Config& config, std::ostream* out) {
    *out << "game type " << config.gameType << ", " << config.joined << " joined, level "
         << config.level;
}

class WholeDealsTest : public ::testing::TestWithParam<Config> {};

TEST_P(WholeDealsTest, EveryViewIsTheHostsAndNoCardIsShownEarly) {
    const Config config = GetParam();
    constexpr int kDeals = 2;
    Host host;
    std::unique_ptr<Entitlement> shown;
    std::map<std::int64_t, std::pair<int, ai::SeatView>> hostViews;
    host.server.onTableMade = [&](const std::string&, HostTable& table) {
        shown = std::make_unique<Entitlement>(table, config.gameType == 1);
        table.Listen(shown.get());
        table.onPrompt = [&](int seat, std::int64_t prompt, const ai::SeatView& view) {
            hostViews[prompt] = {seat, view};
        };
    };
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < config.joined; ++i) {
        players.push_back(std::make_unique<Player>());
        players.back()->client.Connect(host.Url(),
                                       JoinOf("t", config.joined, config.gameType, config.level));
    }
    ASSERT_TRUE(RunUntil([&] {
        for (auto& p : players)
            if (p->client.DealsEnded() < kDeals || p->over) return p->over;
        return true;
    })) << "the deals did not end in time";
    ASSERT_TRUE(shown);

    std::set<int> seats;
    for (auto& p : players) {
        ASSERT_FALSE(p->over) << p->closed;
        const int seat = p->client.Seat();
        seats.insert(seat);
        EXPECT_LT(seat, config.joined);
        ASSERT_GE(p->ends.size(), kDeals);
        ASSERT_GE(shown->Ends().size(), kDeals);
        for (int d = 0; d < kDeals; ++d)
            EXPECT_EQ(p->ends[d], shown->Ends()[d]) << "deal " << d + 1;
        EXPECT_FALSE(p->prompts.empty());
        for (const auto& [prompt, view] : p->prompts) {
            ASSERT_TRUE(hostViews.count(prompt));
            EXPECT_EQ(hostViews[prompt].first, seat);
            EXPECT_TRUE(hostViews[prompt].second == view) << "prompt " << prompt;
        }
        for (const QString& text : p->texts) {
            const std::string fault = SecrecyFault(text, seat, *shown);
            EXPECT_EQ(fault, "") << text.toStdString();
            if (!fault.empty()) break;
        }
    }
    EXPECT_EQ(static_cast<int>(seats.size()), config.joined);
}

INSTANTIATE_TEST_SUITE_P(JoinedAndTypes, WholeDealsTest,
                         ::testing::Values(Config{0, 2}, Config{0, 3}, Config{0, 4}, Config{1, 2},
                                           Config{1, 3}, Config{1, 4}, Config{2, 2}, Config{2, 3},
                                           Config{2, 4}, Config{0, 2, 1}, Config{1, 2, 1},
                                           Config{2, 3, 1}, Config{0, 2, 2}, Config{1, 3, 2}),
                         [](const ::testing::TestParamInfo<Config>& info) {
                             return "type" + std::to_string(info.param.gameType) + "_joined" +
                                    std::to_string(info.param.joined) +
                                    (info.param.level == 1   ? "_strong"
                                     : info.param.level == 2 ? "_easy"
                                                             : "");
                         });

// The secrecy check itself finds a card shown too early, a card of another hand and a field
// it does not know.
TEST(SecrecyCheckTest, FindsACardNotYetShown) {
    HostTable host(JoinOf("t", 1, 1), {}, 1, [](int, const QByteArray&) {});
    Entitlement shown(host, true);
    DealPosition deal;
    deal.piles[0] = PileHolding({0, 1});
    deal.piles[1] = PileHolding({2});
    shown.OnDeal(deal);  // deal 0, event 0
    const Card played[] = {2};
    shown.OnPlay(1, played);
    const auto message = [](const char* fields) {
        return QString(R"({"v":1,"type":"x","deal":0,"event":0,)") + fields + "}";
    };
    EXPECT_EQ(SecrecyFault(message(R"("hand":[0,1])"), 0, shown), "");
    EXPECT_NE(SecrecyFault(message(R"("hand":[0,2])"), 0, shown), "");
    EXPECT_NE(SecrecyFault(message(R"("cards":[2])"), 0, shown), "");  // face down to seat 0
    EXPECT_EQ(SecrecyFault(message(R"("cards":[2])"), 1, shown), "");
    EXPECT_NE(SecrecyFault(message(R"("deckOrder":[5])"), 0, shown), "");
}

}  // namespace
}  // namespace kurpalotti::net
