/*
 * Turns the bytes of a message into typed values and back. Decoding goes in two steps: OpenMessage
 * checks size, JSON, version and type, then ReadJoin or ReadMoveRequest takes the fields one by
 * one. The first wrong field throws BadField, which the two decoders catch and hand back as
 * Refused, so callers test the variant and need no handler for it. DecodeServer stops after the
 * first step and passes the other fields on unchecked. The encoders write the same field names the
 * readers look for, so both must change together.
 */
#include "net/protocol.h"

#include "game/game_journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <array>
#include <cmath>
#include <limits>

namespace kurpalotti::net {

namespace {

// A field that is not what it should be: the reason names it.
struct BadField {
    std::string reason;
};

std::string Named(const char* name, const char* what) {
    return std::string("field \"") + name + "\" " + what;
}

// The object a message is, once its size, its JSON and its version are right.
QJsonObject OpenMessage(std::string_view bytes) {
    if (bytes.size() > kMostMessageBytes) throw BadField{"message larger than 64 kB"};
    QJsonParseError error{};
    // fromRawData wraps the caller's bytes without a copy, so they must stay in place until the
    // parse is done.
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError) throw BadField{"not JSON"};
    if (!doc.isObject()) throw BadField{"not a JSON object"};
    const QJsonObject object = doc.object();
    const QJsonValue v = object.value("v");
    // JSON has one kind of number, so 1 and 1.0 both pass, while the text "1" is refused as an
    // unknown version.
    if (!v.isDouble() || v.toDouble() != kProtocolVersion)
        throw BadField{v.isUndefined() ? "no version" : "unknown version"};
    if (!object.value("type").isString()) throw BadField{Named("type", "missing")};
    return object;
}

// A whole number low..high.
std::int64_t Integer(const QJsonValue& value, std::int64_t low, std::int64_t high,
                     const char* name) {
    if (!value.isDouble()) throw BadField{Named(name, "is not a number")};
    const double d = value.toDouble();
    // The range is checked on the double, before the cast: converting a double that int64 cannot
    // hold is undefined. A fraction such as 2.5 fails the floor test.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(low) ||
        d > static_cast<double>(high))
        throw BadField{Named(name, "is out of range")};
    return static_cast<std::int64_t>(d);
}

std::int64_t IntegerOr(const QJsonObject& object, const char* name, std::int64_t low,
                       std::int64_t high, std::int64_t absent) {
    // A field left out takes `absent`, which is not held to low..high: a seat left out becomes -1
    // though 0 is the lowest that may be sent. An explicit null is not undefined and is refused.
    const QJsonValue value = object.value(name);
    return value.isUndefined() ? absent : Integer(value, low, high, name);
}

// Text of at most `most` bytes of UTF-8 (JSON carries no other), empty allowed only when said.
std::string Text(const QJsonObject& object, const char* name, std::size_t most, bool mayBeEmpty,
                 bool required = true) {
    const QJsonValue value = object.value(name);
    if (value.isUndefined() && !required) return {};
    if (!value.isString()) throw BadField{Named(name, "is not text")};
    const QString text = value.toString();
    // A lone surrogate is no character: UTF-8 cannot carry it.
    if (!text.isValidUtf16()) throw BadField{Named(name, "is not well-formed text")};
    const QByteArray utf8 = text.toUtf8();
    // The limit counts bytes, not letters: 400 bytes hold 200 letters like ä.
    if (static_cast<std::size_t>(utf8.size()) > most) throw BadField{Named(name, "is too long")};
    if (utf8.isEmpty() && !mayBeEmpty) throw BadField{Named(name, "is empty")};
    return utf8.toStdString();
}

Move ReadMove(const QJsonObject& object) {
    const QJsonValue kind = object.value("kind");
    if (kind == QJsonValue("try")) return {MoveKind::TryFromDeck, 0};
    if (kind == QJsonValue("pickUp")) return {MoveKind::PickUp, 0};
    if (kind != QJsonValue("play")) throw BadField{Named("kind", "is no move")};
    const QJsonValue cards = object.value("cards");
    if (!cards.isArray()) throw BadField{Named("cards", "is not an array")};
    const QJsonArray array = cards.toArray();
    if (array.size() > kDeckSize) throw BadField{Named("cards", "is too long")};
    // Bit c stands for card c, so [3, 0] becomes 8 + 1 = 9 and the order sent is lost. Integer
    // keeps c within the deck before it is used as a shift; an empty array gives 0.
    std::uint64_t set = 0;
    for (const QJsonValue& card : array) {
        const auto c = Integer(card, 0, kDeckSize - 1, "cards");
        if ((set >> c) & 1) throw BadField{Named("cards", "names a card twice")};
        set |= std::uint64_t{1} << c;
    }
    return {MoveKind::Play, set};
}

JoinRequest ReadJoin(const QJsonObject& object) {
    JoinRequest join;
    join.table = Text(object, "table", kMostTableBytes, false);
    join.code = Text(object, "code", kMostCodeBytes, true);
    join.name = Text(object, "name", kMostNameBytes, true, false);
    join.seatsOpen = static_cast<int>(IntegerOr(object, "seatsOpen", 1, kSeats, 1));
    join.level = static_cast<int>(IntegerOr(object, "level", 0, kHighestLevel, 0));
    join.gameType = static_cast<int>(IntegerOr(object, "gameType", 0, 2, 0));
    join.seat = static_cast<int>(IntegerOr(object, "seat", 0, kSeats - 1, -1));
    // A token counts only beside the seat it is for.
    if (join.seat >= 0) {
        // Read as optional and possibly empty, so that a token left out and an empty one end in
        // the same reason below.
        join.token = Text(object, "token", 64, true, false);
        if (join.token.empty()) throw BadField{Named("token", "is missing")};
    }
    return join;
}

MoveRequest ReadMoveRequest(const QJsonObject& object) {
    MoveRequest request;
    // There is no default here: a prompt left out is refused as not a number. Up to 2^52 a double
    // holds whole numbers exactly, so the prompt comes through JSON unchanged.
    request.prompt = Integer(object.value("prompt"), 1, std::int64_t{1} << 52, "prompt");
    request.seat = static_cast<int>(IntegerOr(object, "seat", 0, kSeats - 1, -1));
    request.move = ReadMove(object);
    return request;
}

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// DecodeServer refuses a type that is not listed, so a new host message needs its name here. The
// 17 must match the list: a larger number would leave null pointers at the end, which the
// comparison with a std::string cannot take.
constexpr std::array<const char*, 17> kServerTypes = {
    "welcome", "refused", "closing", "started", "snapshot", "deal",  "opener", "turn",  "draw",
    "play",    "pass",    "try",     "burn",    "pickUp",   "place", "end",    "prompt"};

}  // namespace

std::variant<ClientMessage, Refused> DecodeClient(std::string_view bytes) {
    try {
        const QJsonObject object = OpenMessage(bytes);
        const QString type = object.value("type").toString();
        if (type == "join") return ClientMessage{ReadJoin(object)};
        if (type == "move") return ClientMessage{ReadMoveRequest(object)};
        return Refused{"unknown message type"};
    } catch (const BadField& bad) {
        return Refused{bad.reason};
    }
}

std::variant<ServerMessage, Refused> DecodeServer(std::string_view bytes) {
    try {
        QJsonObject object = OpenMessage(bytes);
        const std::string type = object.value("type").toString().toStdString();
        for (const char* known : kServerTypes)
            if (type == known) return ServerMessage{type, object};
        return Refused{"unknown message type"};
    } catch (const BadField& bad) {
        return Refused{bad.reason};
    }
}

// The reverse of ReadMove, with the cards lowest first: the set 9 becomes [0, 3].
QJsonObject MoveObject(const Move& move) {
    QJsonObject object;
    switch (move.kind) {
        case MoveKind::TryFromDeck:
            object["kind"] = "try";
            break;
        case MoveKind::PickUp:
            object["kind"] = "pickUp";
            break;
        case MoveKind::Play: {
            object["kind"] = "play";
            QJsonArray cards;
            for (int c = 0; c < kDeckSize; ++c)
                if ((move.cards >> c) & 1) cards.append(c);
            object["cards"] = cards;
            break;
        }
    }
    return object;
}

QByteArray Encode(const JoinRequest& join) {
    QJsonObject object;
    object["v"] = kProtocolVersion;
    object["type"] = "join";
    object["table"] = QString::fromStdString(join.table);
    object["code"] = QString::fromStdString(join.code);
    object["name"] = QString::fromStdString(join.name);
    object["seatsOpen"] = join.seatsOpen;
    object["level"] = join.level;
    object["gameType"] = join.gameType;
    // Seat -1 is left out, not sent: ReadJoin takes 0 and up, and reads a missing seat as a new
    // one.
    if (join.seat >= 0) {
        object["seat"] = join.seat;
        object["token"] = QString::fromStdString(join.token);
    }
    return Compact(object);
}

QByteArray Encode(const MoveRequest& request) {
    // The move's fields lie at the top level beside prompt and seat, where ReadMove looks for
    // them.
    QJsonObject object = MoveObject(request.move);
    object["v"] = kProtocolVersion;
    object["type"] = "move";
    object["prompt"] = static_cast<double>(request.prompt);
    if (request.seat >= 0) object["seat"] = request.seat;
    return Compact(object);
}

QByteArray EncodeServer(const char* type, QJsonObject body) {
    // Set last, so they replace a "v" or "type" already in the body.
    body["v"] = kProtocolVersion;
    body["type"] = type;
    return Compact(body);
}

}  // namespace kurpalotti::net
