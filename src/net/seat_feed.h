// What each seat is told of a deal as it happens: the deal's reports turned into one message per
// seat, each holding only what that seat may see. A seat is shown its own hand and draws, how
// many cards go where, the cards laid on the trick face up (in Valekurpalotti, where the trick
// lies face down, only its own, and otherwise how many and the rank now to follow), the cards it
// picks up, the places and the scores. Another seat's hand, the Deck's order and the generator
// have no field to travel in.
//
// The reports are those TableKnowledge (ai/knowledge.h) hears, and a seat's messages carry the
// same observations it passes to that seat's knowledge, so a player's program can keep a
// SeatKnowledge of its own from them (client.h) and see the table as the host's computer seats
// would see it from that seat.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "game/game_observer.h"
#include "settings/settings.h"

namespace kurpalotti::net {

class SeatFeed final : public GameObserver {
public:
    // `send(seat, message)` delivers a message to the seat's player, if it has one.
    using Send = std::function<void(int seat, const QByteArray& message)>;
    SeatFeed(const RuleSettings& rules, Send send);

    // The deal number the next deal's messages carry (deals are counted from 1).
    void SetDealNumber(std::int64_t deal) { dealNumber_ = deal; }
    std::int64_t DealNumber() const { return dealNumber_; }
    // How many reports of this deal have been told: every message carries its own number
    // ("event"), counted from 1 at the deal.
    std::int64_t Events() const { return events_; }

    void OnDeal(const DealPosition& deal) override;
    void OnOpener(const DealPosition& deal) override;
    void OnTurn(int seat) override;
    void OnRefill(int seat, std::span<const Card> drawn) override;
    void OnPlace(int seat, int place) override;
    void OnBurn(int cards) override;
    void OnPlay(int seat, std::span<const Card> landed) override;
    void OnPickup(int seat, int cards) override { Take(seat, cards, false); }
    void OnForcedTake(int seat, int cards) override { Take(seat, cards, true); }
    void OnPass(int seat) override;
    void OnTry(int seat, Card card, bool kept) override;
    void OnEnd(const std::array<int, 4>& places, const std::array<int, 4>& points,
               const std::array<int, 4>& scores) override;

private:
    // Whether `viewer` sees the face of a card that `seat` lays on the trick.
    bool Sees(int viewer, int seat) const { return !faceDownTrick_ || viewer == seat; }
    // One message to every seat, the same for all.
    void ToAll(const char* type, QJsonObject body);
    void ToSeat(int seat, const char* type, QJsonObject body);
    void Take(int seat, int cards, bool forced);

    bool faceDownTrick_ = false;
    Send send_;
    std::int64_t dealNumber_ = 0;
    std::int64_t events_ = 0;
    std::uint64_t trick_ = 0;  // the cards on the trick, which the seat that takes them sees
};

// The cards of a set (bit c for card c) as a JSON array, lowest first.
QJsonArray CardArray(std::uint64_t cards);

}  // namespace kurpalotti::net
