/*
 * Turns one line of the move trace into a TraceEvent, or throws TraceMismatch by way of Fail.
 * ParseTraceEvent parses the JSON, finds the event's name in kNames, and lets a switch on the kind
 * read that kind's fields through a Fields object. Fields checks presence and type and counts the
 * lookups; the count must equal the object's size at the end, which is how a surplus field is
 * caught. Mostly the shape is judged here: a seat must be 0..3 and numbers have a size limit, but
 * values such as card numbers pass through as they are.
 */
#include "trace_events.h"

#include <cstdint>

#include "strict_json.h"

namespace kurpalotti::sim::testing {

namespace {

// A number written without fraction or exponent, a billion at most either way.
int IntOf(const Json& v, std::string_view key) {
    // The unsigned case is compared as uint64 first, so a value above the int64 range is refused
    // before the int64 read at the end could change its sign. The limit fits an int, which makes
    // the last cast lossless.
    constexpr std::int64_t kLargest = 1'000'000'000;
    const bool whole = v.is_number_unsigned()
                           ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kLargest)
                           : v.is_number_integer() && v.get<std::int64_t>() >= -kLargest &&
                                 v.get<std::int64_t>() <= kLargest;
    if (!whole) Fail("\"" + std::string(key) + "\" is not a whole number");
    return static_cast<int>(v.get<std::int64_t>());
}

std::vector<int> IntsOf(const Json& v, std::string_view key) {
    if (!v.is_array()) Fail("\"" + std::string(key) + "\" is not an array");
    std::vector<int> out;
    // An empty array gives an empty vector; a bad item is reported under the array's key, without
    // its position.
    for (const Json& item : v)
        out.push_back(IntOf(item, key));
    return out;
}

// The fields of one event object; each is looked up once, and at the end every field present
// must have been asked for.
class Fields {
public:
    // Keeps a reference, so the parsed object must outlive this reader.
    explicit Fields(const Json& object) : object_(object) {}

    const Json& Get(std::string_view key) {
        const auto v = object_.find(key);
        if (v == object_.end()) Fail("field \"" + std::string(key) + "\" missing");
        // Counts lookups and not distinct keys, so asking twice for one key would upset Done.
        ++used_;
        return *v;
    }
    int Int(std::string_view key) { return IntOf(Get(key), key); }
    bool Bool(std::string_view key) {
        const Json& v = Get(key);
        if (!v.is_boolean()) Fail("\"" + std::string(key) + "\" is not true/false");
        return v.get<bool>();
    }
    std::vector<int> Ints(std::string_view key) { return IntsOf(Get(key), key); }
    int Seat() {
        const int seat = Int("seat");
        if (seat < 0 || seat > 3) Fail("seat " + std::to_string(seat) + " is not 0..3");
        return seat;
    }
    std::array<int, 4> Four(std::string_view key) {
        const std::vector<int> v = Ints(key);
        if (v.size() != 4) Fail("\"" + std::string(key) + "\" does not have four values");
        return {v[0], v[1], v[2], v[3]};
    }
    void Done() const {
        // "ev" counts as well: a turn event has two fields, "ev" and "seat", so used_ must be 2.
        if (used_ != object_.size()) Fail("unexpected fields in the event");
    }

private:
    const Json& object_;
    std::size_t used_ = 0;
};

// The order must match enum Ev, since EvName indexes by the enum value and the parser casts the
// index back: "burn" is at 7, and so is Ev::Burn.
constexpr std::array<const char*, 13> kNames = {"rules",  "deal",   "opener", "turn",   "play",
                                                "refill", "place",  "burn",   "pickup", "pass",
                                                "end",    "levels", "try"};

}  // namespace

const char* EvName(Ev ev) {
    return kNames[static_cast<int>(ev)];
}

TraceEvent ParseTraceEvent(std::string_view line) {
    std::string error;
    const auto object = ParseStrictJson(line, &error);
    if (!object) Fail("not JSON (" + error + ")");
    if (!object->is_object()) Fail("not a JSON object");
    Fields f(*object);
    const Json& ev = f.Get("ev");
    if (!ev.is_string()) Fail("\"ev\" is not a string");
    const std::string& name = ev.get_ref<const std::string&>();

    TraceEvent e;
    int index = 0;
    while (index < static_cast<int>(kNames.size()) && name != kNames[index])
        ++index;
    if (index == static_cast<int>(kNames.size())) Fail("unknown event \"" + name + "\"");
    e.ev = static_cast<Ev>(index);

    switch (e.ev) {
        case Ev::Rules:
            e.rules.GameType = f.Int("GameType");
            e.rules.DeucesWild = f.Bool("DeucesWild");
            e.rules.Only10s = f.Bool("Only10s");
            e.rules.RoyalsAfter = f.Int("RoyalsAfter");
            e.rules.RoyalsCanOpen = f.Bool("RoyalsCanOpen");
            break;
        case Ev::Deal: {
            e.n = f.Int("n");
            const Json& hands = f.Get("hands");
            if (!hands.is_array() || hands.size() != 4)
                Fail("\"hands\" is not an array of four hands");
            for (int seat = 0; seat < 4; ++seat)
                e.hands[seat] = IntsOf(hands[seat], "hands");
            e.deck = f.Ints("deck");
            break;
        }
        case Ev::Opener:
            e.currentSeat = f.Int("currentSeat");
            e.openingPhase = f.Bool("openingPhase");
            e.openingRank = f.Int("openingRank");
            break;
        case Ev::Turn:
        case Ev::Pass:
            e.seat = f.Seat();
            break;
        case Ev::Play:
        case Ev::Refill:
            e.seat = f.Seat();
            e.cards = f.Ints("cards");
            break;
        case Ev::Place:
            e.seat = f.Seat();
            e.place = f.Int("place");
            break;
        case Ev::Burn:
            // Here "cards" is a number, where a play or refill has an array under the same key.
            e.count = f.Int("cards");
            break;
        case Ev::Pickup:
            e.seat = f.Seat();
            e.count = f.Int("cards");
            break;
        case Ev::End:
            e.places = f.Four("places");
            e.points = f.Four("points");
            e.scores = f.Four("scores");
            break;
        case Ev::Levels:
            e.levels = f.Four("levels");
            break;
        case Ev::Try:
            e.seat = f.Seat();
            e.card = f.Int("card");
            e.kept = f.Bool("kept");
            break;
    }
    // Each case breaks rather than returns so that control reaches this check.
    f.Done();
    return e;
}

}  // namespace kurpalotti::sim::testing
