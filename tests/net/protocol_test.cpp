// The reader of players' messages: every message it accepts is exactly what was sent, and every
// kind of wrong message is refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "net/protocol.h"

namespace kurpalotti::net {
namespace {

// One wrong message and the refusal it must meet. The bytes are a std::string because some cases
// are built at run time, such as the padded one and the over-long names.
struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of the reason given
};

// A try message of exactly `size` bytes, filled out in a field named pad. The text before the
// filling takes 52 bytes and the closing quote and brace 2, so `size` must be at least 54: below
// that the unsigned subtraction wraps round to a huge count.
std::string Padded(std::size_t size) {
    std::string text = R"({"v":1,"type":"move","prompt":1,"kind":"try","pad":")";
    // For 64 * 1024 + 1 = 65537 bytes this adds 65537 - 52 - 2 = 65483 letters, which puts the
    // message one byte over 64 kB.
    text.append(size - text.size() - 2, 'x');
    return text + "\"}";
}

TEST(ProtocolTest, RefusesEveryKindOfWrongMessage) {
    // Several cases stand one step past a value the next test sends and reads back: card 52
    // against 51, seat 4 against 3, game type 3 against 2. If a limit moves, both tests have to
    // move with it.
    const RefusedCase cases[] = {
        {"empty", "", "not JSON"},
        {"not JSON", "{\"v\":1,", "not JSON"},
        {"an array", "[1,2]", "not a JSON object"},
        {"no version", R"({"type":"move","prompt":1,"kind":"try"})", "no version"},
        {"another version", R"({"v":2,"type":"move","prompt":1,"kind":"try"})", "unknown version"},
        {"version as text", R"({"v":"1","type":"move","prompt":1,"kind":"try"})",
         "unknown version"},
        {"no type", R"({"v":1})", "type"},
        {"unknown type", R"({"v":1,"type":"dance"})", "unknown message type"},
        {"over 64 kB", Padded(64 * 1024 + 1), "larger than 64 kB"},
        {"no prompt", R"({"v":1,"type":"move","kind":"try"})", "prompt"},
        {"prompt not whole", R"({"v":1,"type":"move","prompt":1.5,"kind":"try"})", "prompt"},
        {"prompt zero", R"({"v":1,"type":"move","prompt":0,"kind":"try"})", "prompt"},
        {"no move kind", R"({"v":1,"type":"move","prompt":3,"kind":"fold"})", "kind"},
        {"cards missing", R"({"v":1,"type":"move","prompt":3,"kind":"play"})", "cards"},
        {"card out of range", R"({"v":1,"type":"move","prompt":3,"kind":"play","cards":[52]})",
         "cards"},
        {"card negative", R"({"v":1,"type":"move","prompt":3,"kind":"play","cards":[-1]})",
         "cards"},
        {"card twice", R"({"v":1,"type":"move","prompt":3,"kind":"play","cards":[7,7]})", "twice"},
        {"card as text", R"({"v":1,"type":"move","prompt":3,"kind":"play","cards":["7"]})",
         "cards"},
        {"seat out of range", R"({"v":1,"type":"move","prompt":3,"kind":"try","seat":4})", "seat"},
        {"join without table", R"({"v":1,"type":"join","code":"c"})", "table"},
        {"join with empty table", R"({"v":1,"type":"join","table":"","code":"c"})", "table"},
        {"table name too long",
         R"({"v":1,"type":"join","table":")" + std::string(65, 't') + R"(","code":"c"})", "table"},
        {"name too long",
         R"({"v":1,"type":"join","table":"t","code":"c","name":")" + std::string(401, 'n') +
             R"("})",
         "name"},
        {"five open seats", R"({"v":1,"type":"join","table":"t","code":"c","seatsOpen":5})",
         "seatsOpen"},
        {"no open seat", R"({"v":1,"type":"join","table":"t","code":"c","seatsOpen":0})",
         "seatsOpen"},
        {"level 3", R"({"v":1,"type":"join","table":"t","code":"c","level":3})", "level"},
        {"game type 3", R"({"v":1,"type":"join","table":"t","code":"c","gameType":3})", "gameType"},
        {"rejoin without token", R"({"v":1,"type":"join","table":"t","code":"c","seat":1})",
         "token"},
        {"lone surrogate", R"({"v":1,"type":"join","table":"\ud800","code":"c"})", "table"},
    };
    for (const RefusedCase& c : cases) {
        const auto decoded = DecodeClient(c.bytes);
        const auto* refused = std::get_if<Refused>(&decoded);
        // Stops the test at the first message that is accepted, since the next check reads through
        // this pointer; the name tells which case it was.
        ASSERT_NE(refused, nullptr) << c.name;
        // Looks for the expected words anywhere in the reason, so its wording may change around
        // them. Where the case gives only a field's name, such as "cards", the reason has to name
        // that field.
        EXPECT_NE(refused->reason.find(c.reason), std::string::npos)
            << c.name << ": " << refused->reason;
    }
}

// Encodes each request, decodes the bytes and compares the result with the original, so a field
// that one side writes and the other does not read back shows up as a difference.
TEST(ProtocolTest, ReadsBackWhatWasSent) {
    JoinRequest join;
    join.table = "pöytä";
    join.code = "";
    // Letters outside ASCII, quotes and angle brackets: the name must survive both UTF-8 and JSON
    // escaping unchanged.
    join.name = "Äiti <b>\"lainaus\"</b>";
    join.seatsOpen = 3;
    join.level = 1;
    join.gameType = 2;
    // The same join as a return to a seat. Seat and token are set together, because a token alone
    // is dropped on reading.
    JoinRequest back = join;
    back.seat = 2;
    back.token = "00ff00ff00ff00ff";
    // Cards travel as a set of bits: the first move holds cards 51, 4 and 0, so both ends of the
    // deck are covered. The last prompt, 2^52, is still below 2^53, up to which a double holds
    // every whole number exactly.
    const MoveRequest moves[] = {
        {7, {MoveKind::Play, (std::uint64_t{1} << 51) | (std::uint64_t{1} << 4) | 1}, -1},
        {8, {MoveKind::TryFromDeck, 0}, 3},
        {(std::int64_t{1} << 52), {MoveKind::PickUp, 0}, 0},
    };
    for (const JoinRequest& j : {join, back}) {
        const QByteArray bytes = Encode(j);
        // The view points into `bytes` and takes its length from it, so `bytes` has to live until
        // decoding is done.
        const auto decoded = DecodeClient(std::string_view(bytes.constData(), bytes.size()));
        ASSERT_TRUE(std::holds_alternative<ClientMessage>(decoded)) << bytes.toStdString();
        // Two variants lie inside each other: the outer tells accepted from refused, the inner
        // which kind of message it is. std::get throws if a join was read as anything else, which
        // also fails the test.
        EXPECT_EQ(std::get<JoinRequest>(std::get<ClientMessage>(decoded)), j);
    }
    for (const MoveRequest& m : moves) {
        const QByteArray bytes = Encode(m);
        const auto decoded = DecodeClient(std::string_view(bytes.constData(), bytes.size()));
        ASSERT_TRUE(std::holds_alternative<ClientMessage>(decoded)) << bytes.toStdString();
        EXPECT_EQ(std::get<MoveRequest>(std::get<ClientMessage>(decoded)), m);
    }
}

// A token without its seat is not kept: written again, the join would lose it.
TEST(ProtocolTest, ATokenCountsOnlyWithItsSeat) {
    const auto decoded =
        DecodeClient(R"({"v":1,"type":"join","table":"t","code":"","token":"00ff00ff00ff00ff"})");
    // The join is still accepted, only without its token. The reverse, a seat without a token, is
    // refused in the cases above.
    ASSERT_TRUE(std::holds_alternative<ClientMessage>(decoded));
    EXPECT_EQ(std::get<JoinRequest>(std::get<ClientMessage>(decoded)).token, "");
}

TEST(ProtocolTest, HostMessagesCarryTheVersionAndAKnownType) {
    const QByteArray bytes = EncodeServer("turn", {{"seat", 2}});
    const auto decoded = DecodeServer(std::string_view(bytes.constData(), bytes.size()));
    ASSERT_TRUE(std::holds_alternative<ServerMessage>(decoded));
    EXPECT_EQ(std::get<ServerMessage>(decoded).type, "turn");
    // The caller gave only a seat, so the version must have been added in encoding. A missing "v"
    // would read as 0 here.
    EXPECT_EQ(std::get<ServerMessage>(decoded).body.value("v").toInt(), kProtocolVersion);
    const QByteArray unknown = EncodeServer("gossip", {});
    EXPECT_TRUE(std::holds_alternative<Refused>(
        DecodeServer(std::string_view(unknown.constData(), unknown.size()))));
}

}  // namespace
}  // namespace kurpalotti::net
