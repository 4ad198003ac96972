/*
 * Turns each game event into one line of JSON on the stream given to the constructor. The methods
 * print literal text and let WriteArray and WritePile fill in the lists; they share only that
 * stream and the deal counter. Simulate writes the rules, and the levels if need be, before the
 * first deal, so they head the trace. Results of the writes are not looked at here: main checks
 * the stream after the run.
 */
#include "trace_writer.h"

#include "game/game_state.h"

namespace kurpalotti::sim {

namespace {

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// Prints each value as a decimal int, the cast letting one template serve cards and plain numbers.
// The comma goes before all but the first, so 3, 17, 5 give [3,17,5] and an empty range gives [].
template <typename Range>
void WriteArray(std::FILE* out, const Range& values) {
    std::fputc('[', out);
    bool first = true;
    for (auto v : values) {
        std::fprintf(out, first ? "%d" : ",%d", static_cast<int>(v));
        first = false;
    }
    std::fputc(']', out);
}

// Only the first CountCards entries are written, so the slots behind them stay out of the trace.
void WritePile(std::FILE* out, const Pile& pile) {
    WriteArray(out, std::span<const Card>(pile.cards.data(), CountCards(pile)));
}

}  // namespace

void TraceWriter::WriteRules(const RuleSettings& r) {
    std::fprintf(out_,
                 "{\"ev\":\"rules\",\"GameType\":%d,\"DeucesWild\":%s,\"Only10s\":%s,"
                 "\"RoyalsAfter\":%d,\"RoyalsCanOpen\":%s}\n",
                 r.GameType, Bool(r.DeucesWild), Bool(r.Only10s), r.RoyalsAfter,
                 Bool(r.RoyalsCanOpen));
}

void TraceWriter::WriteLevels(const std::array<int, 4>& levels) {
    std::fputs("{\"ev\":\"levels\",\"levels\":", out_);
    WriteArray(out_, levels);
    std::fputs("}\n", out_);
}

void TraceWriter::OnDeal(const DealPosition& state) {
    // Counts up before printing, so the first deal is number 1, in step with the deal numbers in
    // Tally's violations.
    std::fprintf(out_, "{\"ev\":\"deal\",\"n\":%d,\"hands\":[", ++deals_);
    // The hands are told apart by position alone, so they go out in seat order, seat 0 first.
    for (int seat = 0; seat < kSeats; ++seat) {
        if (seat > 0) std::fputc(',', out_);
        WritePile(out_, state.piles[seat]);
    }
    std::fputs("],\"deck\":", out_);
    WritePile(out_, state.piles[kDeck]);
    std::fputs("}\n", out_);
}

void TraceWriter::OnOpener(const DealPosition& state) {
    std::fprintf(out_,
                 "{\"ev\":\"opener\",\"currentSeat\":%d,\"openingPhase\":%s,\"openingRank\":%d}\n",
                 state.currentSeat, Bool(state.openingPhase), state.openingRank);
}

void TraceWriter::OnTurn(int seat) {
    std::fprintf(out_, "{\"ev\":\"turn\",\"seat\":%d}\n", seat);
}

void TraceWriter::OnRefill(int seat, std::span<const Card> drawn) {
    std::fprintf(out_, "{\"ev\":\"refill\",\"seat\":%d,\"cards\":", seat);
    WriteArray(out_, drawn);
    std::fputs("}\n", out_);
}

void TraceWriter::OnPlace(int seat, int place) {
    std::fprintf(out_, "{\"ev\":\"place\",\"seat\":%d,\"place\":%d}\n", seat, place);
}

void TraceWriter::OnBurn(int cards) {
    std::fprintf(out_, "{\"ev\":\"burn\",\"cards\":%d}\n", cards);
}

void TraceWriter::OnPlay(int seat, std::span<const Card> landed) {
    std::fprintf(out_, "{\"ev\":\"play\",\"seat\":%d,\"cards\":", seat);
    WriteArray(out_, landed);
    std::fputs("}\n", out_);
}

void TraceWriter::OnPickup(int seat, int cards) {
    std::fprintf(out_, "{\"ev\":\"pickup\",\"seat\":%d,\"cards\":%d}\n", seat, cards);
}

void TraceWriter::OnPass(int seat) {
    std::fprintf(out_, "{\"ev\":\"pass\",\"seat\":%d}\n", seat);
}

void TraceWriter::OnTry(int seat, Card card, bool kept) {
    std::fprintf(out_, "{\"ev\":\"try\",\"seat\":%d,\"card\":%d,\"kept\":%s}\n", seat, card,
                 Bool(kept));
}

// All three arrays run by seat: the first number in each belongs to seat 0.
void TraceWriter::OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
                        const std::array<int, 4>& scores) {
    std::fputs("{\"ev\":\"end\",\"places\":", out_);
    WriteArray(out_, places);
    std::fputs(",\"points\":", out_);
    WriteArray(out_, points);
    std::fputs(",\"scores\":", out_);
    WriteArray(out_, scores);
    std::fputs("}\n", out_);
}

}  // namespace kurpalotti::sim
