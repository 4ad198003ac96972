// The network game's messages: JSON text in WebSocket text messages, each an object with the
// protocol's version ("v") and its type ("type"). docs/PROTOCOL.md lists them message by message.
//
// A player's program sends only its decisions (a join, a move); the host sends each seat only
// what that seat sees (seat_feed.h). Everything that comes from the network is read here, by
// plain functions that take bytes and give a typed message or the reason it was refused, so that
// nothing else ever looks at a peer's bytes.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "game/deal_engine.h"

namespace kurpalotti::net {

inline constexpr int kProtocolVersion = 1;
// The largest message either side accepts, in bytes.
inline constexpr std::size_t kMostMessageBytes = 64 * 1024;
// The longest table name, code and player name, in bytes.
inline constexpr std::size_t kMostTableBytes = 64;
inline constexpr std::size_t kMostCodeBytes = 64;
inline constexpr std::size_t kMostNameBytes = 400;

// A player asks to sit at a table. The first to name a table creates it: `seatsOpen` seats (1..4,
// seats 0.. in order) for people, the rest played by the host's computer seats at `level` under
// the rules of `gameType`; later joins take the next open seat, and these fields are not read.
// A player who lost its connection asks for its seat back with `seat` and the `token` it was
// given when it sat down.
struct JoinRequest {
    std::string table;
    std::string code;
    std::string name;
    int seatsOpen = 1;
    int level = 0;
    int gameType = 0;
    int seat = -1;  // -1: a new seat
    std::string token;
    bool operator==(const JoinRequest&) const = default;
};

// The seat's decision at the prompt it answers. `seat`, when the message names one, must be the
// sender's own.
struct MoveRequest {
    std::int64_t prompt = 0;
    Move move;
    int seat = -1;  // -1: not named
    bool operator==(const MoveRequest&) const = default;
};

using ClientMessage = std::variant<JoinRequest, MoveRequest>;

// Why a message was refused, in words for the log and the closing reason.
struct Refused {
    std::string reason;
};

// A message from a player's program, checked to the last field: the version, the type, every
// field's kind and range, the cards each once. Anything else is refused with its reason.
std::variant<ClientMessage, Refused> DecodeClient(std::string_view bytes);

QByteArray Encode(const JoinRequest& join);
QByteArray Encode(const MoveRequest& move);

// A message from the host: a JSON object of this version with a known type. The fields are read
// by the client as it uses them (client.h).
struct ServerMessage {
    std::string type;
    QJsonObject body;
};
std::variant<ServerMessage, Refused> DecodeServer(std::string_view bytes);

// A host's message of `type` with its fields, the version and type added.
QByteArray EncodeServer(const char* type, QJsonObject body);

// The move as the messages carry it, and back; nothing when it is not one.
QJsonObject MoveObject(const Move& move);

}  // namespace kurpalotti::net
