/*
 * Turns each report of a deal into JSON messages, one per seat, and hands them to send_. Reports
 * that are alike for everyone go through ToAll, which counts the event itself; where seats may see
 * different things, the handler counts the event once and then builds a body for each viewer,
 * adding card faces just for those allowed them. trick_ gathers the cards laid or tried, so that
 * the seat that takes them can be told which they are. SetDealNumber has to come before OnDeal, or
 * the messages carry the former number.
 */
#include "net/seat_feed.h"

#include <QJsonArray>
#include <utility>

#include "ai/seat_knowledge.h"
#include "net/protocol.h"
#include "piles/pile.h"

namespace kurpalotti::net {

namespace {

QJsonArray FourInts(const std::array<int, 4>& values) {
    QJsonArray array;
    for (int v : values)
        array.append(v);
    return array;
}

std::uint64_t SetOf(std::span<const Card> cards) {
    std::uint64_t set = 0;
    for (Card card : cards)
        set |= std::uint64_t{1} << card;
    return set;
}

}  // namespace

QJsonArray CardArray(std::uint64_t cards) {
    QJsonArray array;
    for (int c = 0; c < kDeckSize; ++c)
        if ((cards >> c) & 1) array.append(c);
    return array;
}

SeatFeed::SeatFeed(const RuleSettings& rules, Send send)
    : faceDownTrick_(rules.GameType == 1), send_(std::move(send)) {}

// Leaves events_ alone: the caller sets or advances it once before its loop, so the messages of
// one report share a number.
void SeatFeed::ToSeat(int seat, const char* type, QJsonObject body) {
    body["deal"] = static_cast<double>(dealNumber_);
    body["event"] = static_cast<double>(events_);
    send_(seat, EncodeServer(type, std::move(body)));
}

void SeatFeed::ToAll(const char* type, QJsonObject body) {
    ++events_;
    body["deal"] = static_cast<double>(dealNumber_);
    body["event"] = static_cast<double>(events_);
    const QByteArray message = EncodeServer(type, std::move(body));
    for (int seat = 0; seat < kSeats; ++seat)
        send_(seat, message);
}

void SeatFeed::OnDeal(const DealPosition& deal) {
    // Set, not advanced: the deal is itself event 1, and the next report becomes 2.
    events_ = 1;
    trick_ = 0;
    QJsonArray counts;
    for (int seat = 0; seat < kSeats; ++seat)
        counts.append(CountCards(deal.piles[seat]));
    for (int seat = 0; seat < kSeats; ++seat) {
        QJsonObject body;
        body["dealer"] = deal.dealer;
        body["hand"] = CardArray(CardSet(deal.piles[seat]));
        body["counts"] = counts;
        body["deck"] = CountCards(deal.piles[kDeck]);
        ToSeat(seat, "deal", body);
    }
}

// The table tells who opens; the rank it was found by is told when the seat before the opener
// is the dealer (the opener must then lay it) and when nobody held one.
void SeatFeed::OnOpener(const DealPosition& deal) {
    // currentSeat is the seat before the opener; the modulo brings the seat after the last back to
    // 0.
    const int opener = (deal.currentSeat + 1) % kSeats;
    const int rank = deal.openingPhase                 ? deal.openingRank
                     : deal.currentSeat == deal.dealer ? ai::kNobodyFound
                                                       : 0;
    ToAll("opener", {{"seat", opener}, {"rank", rank}});
}

void SeatFeed::OnTurn(int seat) {
    ToAll("turn", {{"seat", seat}});
}

void SeatFeed::OnRefill(int seat, std::span<const Card> drawn) {
    ++events_;
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QJsonObject body{{"seat", seat}, {"count", static_cast<int>(drawn.size())}};
        // Without this field the other viewers learn how many cards were drawn, not which.
        if (viewer == seat) body["cards"] = CardArray(SetOf(drawn));
        ToSeat(viewer, "draw", body);
    }
}

void SeatFeed::OnPlace(int seat, int place) {
    ToAll("place", {{"seat", seat}, {"place", place}});
}

void SeatFeed::OnBurn(int cards) {
    // Burned cards leave the trick, so a later pickup must not list them.
    trick_ = 0;
    ToAll("burn", {{"count", cards}});
}

void SeatFeed::OnPlay(int seat, std::span<const Card> landed) {
    ++events_;
    trick_ |= SetOf(landed);
    // The last card landed gives the rank; nothing landed gives 0. Each viewer gets it, even one
    // that is not shown the faces.
    const int toFollow = landed.empty() ? 0 : RankOf(landed.back());
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QJsonObject body{
            {"seat", seat}, {"count", static_cast<int>(landed.size())}, {"toFollow", toFollow}};
        if (Sees(viewer, seat)) {
            QJsonArray faces;  // bottom to top, as they landed
            for (Card card : landed)
                faces.append(card);
            body["cards"] = faces;
        }
        ToSeat(viewer, "play", body);
    }
}

void SeatFeed::OnPass(int seat) {
    ToAll("pass", {{"seat", seat}});
}

void SeatFeed::OnTry(int seat, Card card, bool kept) {
    ++events_;
    // Added whether it is kept or not: a card that is not kept is picked up next, and Take must
    // list it.
    trick_ |= std::uint64_t{1} << card;
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QJsonObject body{{"seat", seat}, {"kept", kept}};
        if (Sees(viewer, seat)) body["card"] = card;
        // A card that stays sets the rank to follow; one that does not is picked up next.
        if (kept) body["toFollow"] = RankOf(card);
        ToSeat(viewer, "try", body);
    }
}

void SeatFeed::Take(int seat, int cards, bool forced) {
    ++events_;
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QJsonObject body{{"seat", seat}, {"count", cards}, {"forced", forced}};
        if (viewer == seat) body["cards"] = CardArray(trick_);
        ToSeat(viewer, "pickUp", body);
    }
    // Cleared after the loop, since the taker's message reads it there.
    trick_ = 0;
}

void SeatFeed::OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
                     const std::array<int, 4>& scores) {
    ToAll(
        "end",
        {{"places", FourInts(places)}, {"points", FourInts(points)}, {"scores", FourInts(scores)}});
}

}  // namespace kurpalotti::net
