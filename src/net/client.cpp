/*
 * Plays one seat of a network game over a web socket. Connect opens the socket, and the join
 * request goes out once the connection stands. Received then decodes each text message, Apply
 * checks its fields and feeds them to the seat's knowledge, and Tell turns the same message into a
 * report with seats counted from the player's own. A seating message must come before the deal's
 * messages, since it sets the seat, the rules and fresh knowledge. A bad field throws, and that,
 * like a lost connection, leads to End.
 */
#include "net/client.h"

#include "ai/levels.h"
#include "game/game_journal.h"

#include <QJsonArray>
#include <cmath>
#include <vector>

namespace kurpalotti::net {

namespace {

// A host's message that is not what the protocol says.
struct BadMessage {
    std::string what;
};

// Takes a whole number from low to high, both included; a missing field, another type or a
// fraction throws. With bounds 0 and 3, 3.0 gives 3 while 2.5 and 4 throw. The bounds are tested
// on the double because casting one too large for int is undefined.
int IntOf(const QJsonObject& o, const char* name, int low, int high) {
    const QJsonValue v = o.value(name);
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || d != std::floor(d) || d < low || d > high)
        throw BadMessage{std::string("bad field ") + name};
    return static_cast<int>(d);
}

bool FlagOf(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(name);
    if (!v.isBool()) throw BadMessage{std::string("bad field ") + name};
    return v.toBool();
}

// The cards of a field, each once, in the order given; nothing when the field is absent.
std::vector<Card> CardsOf(const QJsonObject& o, const char* name) {
    std::vector<Card> cards;
    const QJsonValue v = o.value(name);
    if (v.isUndefined()) return cards;
    if (!v.isArray() || v.toArray().size() > kDeckSize)
        throw BadMessage{std::string("bad field ") + name};
    // One bit for each card taken so far: in the list 7, 7 the second finds bit 7 set and throws.
    // The range test stands before the shift in the condition below, so a number outside the deck
    // never becomes a shift count.
    std::uint64_t seen = 0;
    for (const QJsonValue& card : v.toArray()) {
        const double d = card.toDouble(-1);
        if (!card.isDouble() || d != std::floor(d) || d < 0 || d >= kDeckSize ||
            ((seen >> static_cast<int>(d)) & 1))
            throw BadMessage{std::string("bad card in ") + name};
        seen |= std::uint64_t{1} << static_cast<int>(d);
        cards.push_back(static_cast<Card>(d));
    }
    return cards;
}

ai::CardSet CardSetOf(const std::vector<Card>& cards) {
    ai::CardSet set = 0;
    for (Card card : cards)
        set |= ai::CardBit(card);
    return set;
}

// Wants exactly N entries. Each is wrapped in a one-field object so that IntOf applies the same
// checks to it as to a named field.
template <std::size_t N>
std::array<int, N> IntsOf(const QJsonObject& o, const char* name, int low, int high) {
    const QJsonValue v = o.value(name);
    if (!v.isArray() || v.toArray().size() != static_cast<qsizetype>(N))
        throw BadMessage{std::string("bad field ") + name};
    std::array<int, N> out{};
    QJsonObject one;
    for (std::size_t i = 0; i < N; ++i) {
        one["x"] = v.toArray()[static_cast<qsizetype>(i)];
        out[i] = IntOf(one, "x", low, high);
    }
    return out;
}

}  // namespace

Client::Client() {
    QObject::connect(&socket_, &QWebSocket::connected, [this] {
        // A move is one small frame that should leave at once: no waiting to gather more into one
        // packet (Nagle's delay) while an earlier packet's acknowledgement is outstanding.
        if (auto* tcp = socket_.findChild<QAbstractSocket*>())
            tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket_.sendTextMessage(QString::fromUtf8(Encode(join_)));
    });
    QObject::connect(&socket_, &QWebSocket::textMessageReceived,
                     [this](const QString& text) { Received(text); });
    QObject::connect(&socket_, &QWebSocket::binaryMessageReceived,
                     [this](const QByteArray&) { End("the host sent a binary message"); });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] {
        const QString reason = socket_.closeReason();
        End(reason.isEmpty() ? "connection lost" : reason.toStdString());
    });
    // A connection that never stood (no host there) ends here; one that stood ends above.
    QObject::connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                     [this](QAbstractSocket::SocketError) {
                         if (socket_.state() == QAbstractSocket::UnconnectedState)
                             End(socket_.errorString().toStdString());
                     });
    socket_.setMaxAllowedIncomingMessageSize(2 * kMostMessageBytes);
}

Client::~Client() {
    socket_.disconnect();  // the socket's closing below must reach none of the callbacks
    socket_.abort();
}

// The request is kept because it can be sent only when the connected signal comes. ended_ is
// cleared before open, so that a failure of this attempt reaches onClosed even after an earlier
// connection ended.
void Client::Connect(const QUrl& url, const JoinRequest& join) {
    join_ = join;
    ended_ = false;
    socket_.open(url);
}

void Client::Send(std::int64_t prompt, const Move& move) {
    socket_.sendTextMessage(QString::fromUtf8(Encode(MoveRequest{prompt, move, -1})));
}

void Client::SendRaw(const QString& text) {
    socket_.sendTextMessage(text);
}

void Client::SendBinary(const QByteArray& bytes) {
    socket_.sendBinaryMessage(bytes);
}

void Client::Close() {
    socket_.close();
}

// The first reason wins, and onClosed hears at most one for each Connect. ended_ is set before
// abort because abort can make the socket report disconnected, which calls End again; that call
// must find the flag set.
void Client::End(const std::string& reason) {
    if (ended_) return;
    ended_ = true;
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
    if (onClosed) onClosed(reason);
}

void Client::Received(const QString& text) {
    if (ended_) return;
    if (onText) onText(text);
    const QByteArray bytes = text.toUtf8();
    auto decoded = DecodeServer(std::string_view(bytes.constData(), bytes.size()));
    if (auto* refused = std::get_if<Refused>(&decoded))
        return End("the host sent a bad message: " + refused->reason);
    // Apply and the Tell it calls may both throw BadMessage. What they had already stored is not
    // undone; ending the connection keeps later messages from building on it, as Received drops
    // text once ended_ is set.
    try {
        Apply(std::get<ServerMessage>(decoded));
    } catch (const BadMessage& bad) {
        End("the host sent a bad message: " + bad.what);
    }
}

// The order of the tests is a rule: a refusal or a closing may come before the seat is known, a
// seating message sets it, and everything after needs it.
void Client::Apply(const ServerMessage& message) {
    const QJsonObject& o = message.body;
    const std::string& type = message.type;
    if (type == "refused" || type == "closing") {
        return End(type + ": " + o.value("reason").toString().toStdString());
    }
    // The rules are read first because the knowledge is built from them. It is built anew here, so
    // what an earlier seating had gathered is dropped. The branch reports the message itself and
    // returns, with onSeated called before onReport.
    if (type == "welcome" || type == "started") {
        seat_ = IntOf(o, "seat", 0, kSeats - 1);
        token_ = o.value("token").toString().toStdString();
        rules_.GameType = static_cast<std::int16_t>(IntOf(o, "gameType", 0, 2));
        rules_.DeucesWild = FlagOf(o, "deucesWild");
        rules_.Only10s = FlagOf(o, "only10s");
        rules_.RoyalsAfter = static_cast<std::int16_t>(IntOf(o, "royalsAfter", 1, 13));
        rules_.RoyalsCanOpen = FlagOf(o, "royalsCanOpen");
        const int level = IntOf(o, "level", 0, kHighestLevel);
        const auto people = o.value("people").toArray();
        std::array<bool, kSeats> classic{};
        // A seat is classic when the level is the classic one and people marks it false. A missing
        // or non-boolean entry counts as a person: at that level, people of true, false, true
        // makes only seat 1 classic, and seat 3, past the list's end, is not.
        for (int s = 0; s < kSeats; ++s)
            classic[s] = ai::LevelOf(level) == ai::Level::Classic && !people.at(s).toBool(true);
        knowledge_ = ai::SeatKnowledge(seat_, rules_);
        knowledge_.SetClassicSeats(classic);
        scores_ = IntsOf<kSeats>(o, "scores", 0, 0x7fffffff);
        if (onSeated) onSeated(seat_);
        if (onReport) Tell(message);
        return;
    }
    if (seat_ < 0) throw BadMessage{"a message before the seat"};
    if (type == "deal" || type == "snapshot") {
        ai::DealShown shown;
        shown.dealer = IntOf(o, "dealer", 0, kSeats - 1);
        shown.hand = CardSetOf(CardsOf(o, "hand"));
        shown.handCounts = IntsOf<kSeats>(o, "counts", 0, kDeckSize);
        if (type == "snapshot") {
            const QJsonValue trick = o.value("trick");
            if (!trick.isArray() || trick.toArray().size() > kDeckSize)
                throw BadMessage{"bad field trick"};
            // A null entry stands for a hidden card. The length was tested above, so trickCount
            // stays below kDeckSize while it serves as the index.
            for (const QJsonValue& card : trick.toArray()) {
                QJsonObject one{{"c", card}};
                shown.trick[shown.trickCount++] =
                    card.isNull() ? ai::kHiddenCard : static_cast<Card>(IntOf(one, "c", 0, 51));
            }
            shown.toFollow = static_cast<Rank>(IntOf(o, "toFollow", 0, 13));
        }
        knowledge_.Dealt(shown);
    } else if (type == "opener") {
        knowledge_.OpenerFound(IntOf(o, "seat", 0, kSeats - 1),
                               static_cast<Rank>(IntOf(o, "rank", 0, ai::kNobodyFound)));
    } else if (type == "draw") {
        knowledge_.Drew(IntOf(o, "seat", 0, kSeats - 1), IntOf(o, "count", 0, kDeckSize),
                        CardSetOf(CardsOf(o, "cards")));
    } else if (type == "play") {
        const std::vector<Card> faces = CardsOf(o, "cards");
        knowledge_.Played(IntOf(o, "seat", 0, kSeats - 1), IntOf(o, "count", 1, kDeckSize), faces,
                          static_cast<Rank>(IntOf(o, "toFollow", 1, 13)));
    } else if (type == "try") {
        // Without a card field the card tried is passed on as hidden. The rank to follow is
        // required only when kept is true; otherwise 0 is passed.
        const bool kept = FlagOf(o, "kept");
        const Card face =
            o.contains("card") ? static_cast<Card>(IntOf(o, "card", 0, 51)) : ai::kHiddenCard;
        knowledge_.Tried(IntOf(o, "seat", 0, kSeats - 1), face, kept,
                         kept ? static_cast<Rank>(IntOf(o, "toFollow", 1, 13)) : Rank{0});
    } else if (type == "burn") {
        knowledge_.Burnt();
    } else if (type == "pickUp") {
        knowledge_.PickedUp(IntOf(o, "seat", 0, kSeats - 1), CardSetOf(CardsOf(o, "cards")),
                            !FlagOf(o, "forced"));
    } else if (type == "end") {
        // Stored before the report, since Tell takes the scores from scores_ and not from the
        // message.
        scores_ = IntsOf<kSeats>(o, "scores", 0, 0x7fffffff);
        ++dealsEnded_;
        if (onDealEnd) onDealEnd(scores_);
    } else if (type == "prompt") {
        ai::PublicTable table;
        const auto counts = IntsOf<kPileCount>(o, "counts", 0, kDeckSize);
        for (int p = 0; p < kPileCount; ++p)
            table.counts[p] = static_cast<std::int16_t>(counts[p]);
        table.dealer = static_cast<std::int16_t>(IntOf(o, "dealer", 0, kSeats - 1));
        table.openingPhase = FlagOf(o, "openingPhase");
        table.openingRank = static_cast<std::int16_t>(IntOf(o, "openingRank", 0, 13));
        // 5 is allowed because this is the place to be given next: once the fourth is taken, it
        // stands one past the last.
        table.nextPlace = static_cast<std::int16_t>(IntOf(o, "nextPlace", 1, 5));
        const auto places = IntsOf<kSeats>(o, "places", 0, 4);
        for (int s = 0; s < kSeats; ++s)
            table.places[s] = static_cast<std::int16_t>(places[s]);
        table.stallCount = static_cast<std::int16_t>(IntOf(o, "stallCount", 0, 1000));
        const std::int64_t prompt = IntOf(o, "prompt", 1, 0x7fffffff);
        // The view joins the prompt's public table with what earlier messages taught knowledge_,
        // so it depends on their having been applied in order. onPrompt runs before this prompt
        // reaches onReport, and a handler such as BotPlayer's sends its move from inside the call.
        const ai::SeatView view = ai::SeeAs(table, rules_, knowledge_, ai::Chooser::Human);
        if (onPrompt) onPrompt(prompt, view);
    }
    // "turn", "pass" and "place" tell nothing a seat's knowledge keeps; the prompt carries the
    // public table.
    if (onReport) Tell(message);
}

// The message for a table shown from the seat: seats counted from the player's own.
void Client::Tell(const ServerMessage& message) {
    const QJsonObject& o = message.body;
    const std::string& type = message.type;
    // The player's own seat becomes 0: with seat_ 2, host seat 1 gives (1 - 2 + 4) % 4 = 3.
    // Without kSeats added, the remainder could be negative and would be no valid index.
    auto local = [this](int seat) { return (seat - seat_ + kSeats) % kSeats; };
    auto seatOf = [&] { return local(IntOf(o, "seat", 0, kSeats - 1)); };
    auto rotated = [&](const std::array<int, kSeats>& bySeat) {
        std::array<int, kSeats> out{};
        for (int s = 0; s < kSeats; ++s)
            out[local(s)] = bySeat[s];
        return out;
    };
    RemoteReport r;
    if (type == "welcome" || type == "started") {
        r.event = RemoteEvent::Seated;
        r.started = type == "started" || o.value("started").toBool();
        r.rules = rules_;
        r.scores = rotated(scores_);
        const QJsonArray names = o.value("names").toArray();
        for (int s = 0; s < kSeats && s < names.size(); ++s)
            r.names[local(s)] = names.at(s).toString().toStdString();
        r.seat = seat_;
    } else if (type == "deal" || type == "snapshot") {
        // A deal's cards, or the deal as it stands for a player back at the seat: the hand, how
        // many cards each hand and the Deck hold, and for a snapshot the trick as the seat sees it.
        r.event = type == "deal" ? RemoteEvent::Deal : RemoteEvent::Snapshot;
        r.dealer = local(IntOf(o, "dealer", 0, kSeats - 1));
        const auto counts = rotated(IntsOf<kSeats>(o, "counts", 0, kDeckSize));
        std::copy(counts.begin(), counts.end(), r.counts.begin());
        r.counts[kDeck] = IntOf(o, "deck", 0, kDeckSize);
        r.cards = CardsOf(o, "hand");
        if (r.event == RemoteEvent::Snapshot) {
            // The trick comes from knowledge_, which Apply has just filled from this message; only
            // the marker for a hidden card is changed for the report.
            for (Card card : knowledge_.Trick())
                r.trick.push_back(card == ai::kHiddenCard ? kHiddenTrickCard : card);
            r.toFollow = knowledge_.ToFollow();
        }
    } else if (type == "opener") {
        r.event = RemoteEvent::Opener;
        r.seat = seatOf();
        r.openingRank = static_cast<Rank>(IntOf(o, "rank", 0, ai::kNobodyFound));
    } else if (type == "turn") {
        r.event = RemoteEvent::Turn;
        r.seat = seatOf();
    } else if (type == "draw") {
        r.event = RemoteEvent::Draw;
        r.seat = seatOf();
        r.count = IntOf(o, "count", 0, kDeckSize);
        r.cards = CardsOf(o, "cards");
    } else if (type == "play") {
        r.event = RemoteEvent::Play;
        r.seat = seatOf();
        r.count = IntOf(o, "count", 1, kDeckSize);
        r.cards = CardsOf(o, "cards");
        r.toFollow = static_cast<Rank>(IntOf(o, "toFollow", 1, 13));
    } else if (type == "pass") {
        r.event = RemoteEvent::Pass;
        r.seat = seatOf();
    } else if (type == "try") {
        r.event = RemoteEvent::Try;
        r.seat = seatOf();
        r.kept = FlagOf(o, "kept");
        if (o.contains("card")) r.cards = {static_cast<Card>(IntOf(o, "card", 0, 51))};
        if (r.kept) r.toFollow = static_cast<Rank>(IntOf(o, "toFollow", 1, 13));
    } else if (type == "burn") {
        r.event = RemoteEvent::Burn;
        r.count = IntOf(o, "count", 0, kDeckSize);
    } else if (type == "pickUp") {
        r.event = FlagOf(o, "forced") ? RemoteEvent::ForcedTake : RemoteEvent::PickUp;
        r.seat = seatOf();
        r.count = IntOf(o, "count", 0, kDeckSize);
        r.cards = CardsOf(o, "cards");
    } else if (type == "place") {
        r.event = RemoteEvent::Place;
        r.seat = seatOf();
        r.place = IntOf(o, "place", 1, kSeats);
    } else if (type == "end") {
        r.event = RemoteEvent::End;
        r.places = rotated(IntsOf<kSeats>(o, "places", 1, kSeats));
        r.points = rotated(IntsOf<kSeats>(o, "points", 0, kSeats));
        r.scores = rotated(scores_);
    } else if (type == "prompt") {
        r.event = RemoteEvent::Prompt;
        const auto counts = IntsOf<kPileCount>(o, "counts", 0, kDeckSize);
        // The piles below kSeats are hands and turn with the seats, while the others keep their
        // index. With seat_ 1, the count of hand 0 goes to 3 and that of pile 5 stays at 5.
        for (int p = 0; p < kPileCount; ++p)
            r.counts[p < kSeats ? local(p) : p] = counts[p];
        r.dealer = local(IntOf(o, "dealer", 0, kSeats - 1));
        r.openingPhase = FlagOf(o, "openingPhase");
        r.openingRank = static_cast<Rank>(IntOf(o, "openingRank", 0, 13));
        r.nextPlace = IntOf(o, "nextPlace", 1, 5);
        r.places = rotated(IntsOf<kSeats>(o, "places", 0, 4));
        r.stallCount = IntOf(o, "stallCount", 0, 1000);
    } else {
        // A type that matches none of the above gives no report and does not end the connection.
        return;
    }
    onReport(r);
}

}  // namespace kurpalotti::net
