// The network game in the window: the host's deal shown from the player's seat.
//
// The table is drawn from the same piles as the window's own deals. The player knows its own
// hand and the cards laid face up; every other card stands in the piles as a stand-in whose back
// is all the table shows of it (the other hands, the Deck, the Trash, a trick laid face down).
// The stand-ins are the cards the player has not been shown, so the piles always hold the deck
// once; when the host shows a card, it changes places with the stand-in where it appears. What
// the stand-ins are tells nothing: the host never sends a card the player may not see.
#include <algorithm>
#include <vector>

#include "game/deal_log.h"
#include "game/game.h"
#include "game/pacing.h"
#include "game/table_view.h"
#include "text/catalogue.h"

namespace kurpalotti {

namespace {

std::vector<Card> CardsIn(const Pile& pile) {
    return {pile.cards.begin(), pile.cards.begin() + CountCards(pile)};
}

bool Holds(const Pile& pile, Card card) {
    return card >= 0 && card < kDeckSize && ((CardSet(pile) >> card) & 1) != 0;
}

// Where the card lies: its pile, or -1.
int PileOf(const PileTable& piles, Card card) {
    for (int p = 0; p < kPileCount; ++p)
        if (Holds(piles[p], card)) return p;
    return -1;
}

// The two cards change places, wherever they lie; marks stay with their slots.
void Exchange(PileTable& piles, Card a, Card b) {
    if (a == b) return;
    const int pa = PileOf(piles, a);
    const int pb = PileOf(piles, b);
    if (pa < 0 || pb < 0) return;
    auto swapped = [&](int p) {
        std::vector<Card> cards = CardsIn(piles[p]);
        for (Card& c : cards)
            c = c == a ? b : c == b ? a : c;
        const auto marks = piles[p].marks;
        piles[p] = PileHolding(cards);
        piles[p].marks = marks;
    };
    swapped(pa);
    if (pb != pa) swapped(pb);
}

// A card the player has not been shown, of the rank (0: any), from the piles whose faces the
// table never shows: the other hands, the Deck and the Trash; -1 when there is none.
Card HiddenOfRank(const PileTable& piles, Rank rank, std::uint64_t except) {
    for (int p : {1, 2, 3, kDeck, kTrash})
        for (Card c : CardsIn(piles[p]))
            if ((rank == 0 || RankOf(c) == rank) && ((except >> c) & 1) == 0) return c;
    return -1;
}

// The pile's cards become those of `faces`, each taking the place of a card of the pile that
// is not among them: the player is shown what the pile holds.
void Show(PileTable& piles, int pile, std::span<const Card> faces) {
    std::uint64_t wanted = 0;
    for (Card f : faces)
        if (f >= 0 && f < kDeckSize) wanted |= std::uint64_t{1} << f;
    for (Card f : faces) {
        if (f < 0 || f >= kDeckSize || Holds(piles[pile], f)) continue;
        for (Card c : CardsIn(piles[pile]))
            if (((wanted >> c) & 1) == 0) {
                Exchange(piles, c, f);
                break;
            }
    }
}

}  // namespace

bool Game::EnterRemote(RemoteSeat& seat) {
    if (remote_ || !Idle()) return false;
    computer_->Cancel();
    SetHumanInput(false);
    // Cards chosen but not played are put down: the turn comes back as it opened.
    ClearMarks(state_);
    aside_ = state_;
    asideHistory_ = history_;
    remote_ = &seat;
    history_.Clear();
    // The debug view would show the stand-ins' faces: the network game is played without it.
    state_.frame.debugMode = false;
    state_.demoMode = false;
    view_.SetDemoChecked(false);
    view_.SetUndoEnabled(false);
    ClearAllPiles(state_.piles);
    state_.places.fill(0);
    state_.scores.fill(0);
    state_.currentSeat = 0;
    view_.RefreshRulesPanel();
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMoves();
    Say([](const Texts&) { return std::string(); }, false);
    return true;
}

void Game::LeaveRemoteQuietly() {
    if (!remote_) return;
    remote_ = nullptr;
    // What the player changed meanwhile (sound, speed, language) stays; the table is the game's.
    FrameSettings frame = state_.frame;
    frame.debugMode = aside_.frame.debugMode;
    state_ = aside_;
    state_.frame = frame;
    history_ = asideHistory_;
    TitlePiles();
}

void Game::LeaveRemote() {
    if (!remote_) return;
    SetHumanInput(false);
    LeaveRemoteQuietly();
    view_.SetDemoChecked(state_.demoMode);
    view_.ShowLanguage();
    view_.RefreshRulesPanel();
    view_.SetDealMenusEnabled(true);
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMoves();
    Say([](const Texts&) { return std::string(); }, false);
    if (state_.newDealPending || state_.demoMode || state_.dealOver) return RunGame();
    // The player's own turn, exactly as it was left.
    shown_.HumanPicturesOpen();
    shown_.HumanToMove();
    view_.FocusHand();
    ShowUndo();
}

void Game::ShowRemote(const RemoteReport& report) {
    if (!remote_ || !Idle()) return;
    BusyScope busy(busy_);
    PileTable& piles = state_.piles;
    switch (report.event) {
        case RemoteEvent::Seated:
            return RemoteSeated(report);
        case RemoteEvent::Deal:
            return RemoteDeal(report);
        case RemoteEvent::Opener:
            state_.currentSeat = static_cast<std::int16_t>(report.seat);
            state_.openingPhase = true;
            view_.UpdatePlayerLabels();
            return;
        case RemoteEvent::Turn:
            SetHumanInput(false);
            state_.currentSeat = static_cast<std::int16_t>(report.seat);
            view_.UpdatePlayerLabels();
            if (report.seat != 0) {
                shown_.AnnounceTurn(report.seat);
                shown_.Pause(kPauseTurn);
            }
            return;
        case RemoteEvent::Draw:
            for (int i = 0; i < report.count && CountCards(piles[kDeck]) > 0; ++i) {
                if (report.seat == 0 && i < static_cast<int>(report.cards.size()))
                    Exchange(piles, TopCard(piles[kDeck]), report.cards[i]);
                RemoteMove(kDeck, report.seat, 1, report.seat == 0);
            }
            return;
        case RemoteEvent::Play:
            return RemotePlay(report);
        case RemoteEvent::Pass:
            history_.OnPass(report.seat);
            view_.ShowMoves();
            return;
        case RemoteEvent::Try:
            return RemoteTry(report);
        case RemoteEvent::Burn: {
            const int n = CountCards(piles[kTablePile]);
            shown_.Pause(kPauseBurn);
            RemoteMove(kTablePile, kTrash, n, false);
            history_.OnBurn(n);
            view_.ShowMoves();
            return;
        }
        case RemoteEvent::PickUp:
        case RemoteEvent::ForcedTake:
            return RemoteTake(report);
        case RemoteEvent::Place:
            state_.places[report.seat] = static_cast<std::int16_t>(report.place);
            state_.nextPlace = static_cast<std::int16_t>(report.place + 1);
            view_.UpdatePlayerLabels();
            history_.OnPlace(report.seat, report.place);
            view_.ShowMoves();
            return;
        case RemoteEvent::End:
            return RemoteEnd(report);
        case RemoteEvent::Prompt:
            return RemotePrompt(report);
        case RemoteEvent::Snapshot:
            return RemoteSnapshot(report);
    }
}

void Game::RemoteSeated(const RemoteReport& report) {
    state_.rules = report.rules;
    for (int seat = 0; seat < kSeats; ++seat) {
        // The player's own seat keeps the player's own name; a computer seat is named by its
        // seat at the host, the same at every player's table.
        if (seat != 0)
            state_.pileTitles[seat] = report.names[seat].empty()
                                          ? std::string(texts().defaultSeatNames[(seat + report.seat) % kSeats])
                                          : report.names[seat];
        state_.scores[seat] = report.scores[seat];
    }
    view_.RefreshRulesPanel();
    view_.UpdatePlayerLabels();
    if (!report.started)
        Say([](const Texts& texts) { return std::string(texts.waitingForPlayers); }, false);
}

// The cards go round from the seat after the dealer, one at a time, as at the window's own
// table; the player's own cards are turned as they arrive.
void Game::RemoteDeal(const RemoteReport& report) {
    shown_.DealBegins();
    PileTable& piles = state_.piles;
    ClearAllPiles(piles);
    std::vector<Card> deck(kDeckSize);
    for (int c = 0; c < kDeckSize; ++c)
        deck[c] = static_cast<Card>(c);
    piles[kDeck] = PileHolding(deck);
    state_.dealer = static_cast<std::int16_t>(report.dealer);
    state_.places.fill(0);
    state_.nextPlace = 1;
    state_.openingPhase = true;
    state_.stallCount = 0;
    state_.dealOver = false;
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    shown_.Pause(kPausePlay);
    std::size_t own = 0;
    for (bool more = true; more;) {
        more = false;
        for (int i = 1; i <= kSeats; ++i) {
            const int seat = (report.dealer + i) % kSeats;
            if (CountCards(piles[seat]) >= report.counts[seat] || CountCards(piles[kDeck]) == 0)
                continue;
            if (seat == 0 && own < report.cards.size())
                Exchange(piles, TopCard(piles[kDeck]), report.cards[own++]);
            RemoteMove(kDeck, seat, 1, seat == 0);
            view_.UpdatePlayerLabels();
            more = true;
        }
    }
    shown_.DealEnds();
    history_.Clear();
    view_.ShowMoves();
}

// The n top cards of `from` go to `to` one at a time, each shown leaving and arriving with the
// pauses of the window's own transfers.
void Game::RemoteMove(int from, int to, int n, bool sorted) {
    PileTable& piles = state_.piles;
    for (int i = 0; i < n && CountCards(piles[from]) > 0; ++i) {
        MoveTop(piles[from], piles[to], 1);
        view_.PumpEvents();
        shown_.Pause(kPauseCardStep);
        view_.DrawPile(from);
        view_.CardsLeave(from, to, 1, sorted);
        shown_.Pause(kPauseCardStep);
        if (sorted) SortPile(piles[to]);
        view_.DrawPile(to);
    }
}

void Game::RemotePlay(const RemoteReport& report) {
    PileTable& piles = state_.piles;
    const int seat = report.seat;
    Pile& hand = piles[seat];
    const int n = std::min(report.count, CountCards(hand));
    shown_.Pause(kPausePlay);
    if (!report.cards.empty()) {
        // The faces laid, taken from the hand in the order they land.
        Show(piles, seat, report.cards);
        std::uint64_t laid = 0;
        for (Card c : report.cards)
            laid |= std::uint64_t{1} << c;
        for (int i = 0; i < CountCards(hand); ++i)
            hand.marks[i] = ((laid >> hand.cards[i]) & 1) ? kSelected : kUnmarked;
        if (seat != 0) view_.DrawPile(seat);  // the chosen cards' faces, just before they go
        shown_.Pause(kPausePlay);
        std::vector<Card> kept;
        for (Card c : CardsIn(hand))
            if (((laid >> c) & 1) == 0) kept.push_back(c);
        hand = PileHolding(kept);
        for (Card c : report.cards)
            PutOnTop(piles[kTablePile], c);
    } else {
        // Laid face down: the rank to follow is all the player learns, and the top card shows it.
        MoveTop(hand, piles[kTablePile], n);
        const Card top = TopCard(piles[kTablePile]);
        if (report.toFollow > 0 && RankOf(top) != report.toFollow) {
            const Card stand = HiddenOfRank(piles, report.toFollow, 0);
            if (stand >= 0) Exchange(piles, top, stand);
        }
        shown_.Pause(kPausePlay);
    }
    ClearMarks(state_);
    view_.DrawPile(seat);
    view_.CardsLeave(seat, kTablePile, n, false);
    shown_.Pause(kPauseCardStep);
    view_.DrawPile(kTablePile);
    view_.UpdatePlayerLabels();
    const Pile& trick = piles[kTablePile];
    const int count = CountCards(trick);
    history_.OnPlay(seat, std::span<const Card>(trick.cards.data() + count - n,
                                               static_cast<std::size_t>(n)));
    view_.ShowMoves();
}

void Game::RemoteTry(const RemoteReport& report) {
    PileTable& piles = state_.piles;
    if (CountCards(piles[kDeck]) == 0) return;
    const Card top = TopCard(piles[kDeck]);
    if (!report.cards.empty()) {
        Exchange(piles, top, report.cards.front());
    } else if (report.kept && report.toFollow > 0 && RankOf(top) != report.toFollow) {
        const Card stand = HiddenOfRank(piles, report.toFollow, std::uint64_t{1} << top);
        if (stand >= 0) Exchange(piles, top, stand);
    }
    RemoteMove(kDeck, kTablePile, 1, false);
    history_.OnTry(report.seat, TopCard(piles[kTablePile]), report.kept);
    view_.ShowMoves();
    if (!report.kept) shown_.Pause(kPausePlay);
}

void Game::RemoteTake(const RemoteReport& report) {
    PileTable& piles = state_.piles;
    const int seat = report.seat;
    const int n = CountCards(piles[kTablePile]);
    if (seat != 0) shown_.AnnouncePickUp(seat);
    // The player sees what it takes: the trick's cards, face down to it or not, are those.
    if (seat == 0) Show(piles, kTablePile, report.cards);
    RemoteMove(kTablePile, seat, n, seat == 0);
    view_.UpdatePlayerLabels();
    if (report.event == RemoteEvent::ForcedTake)
        history_.OnForcedTake(seat, n);
    else
        history_.OnPickup(seat, n);
    view_.ShowMoves();
}

void Game::RemoteEnd(const RemoteReport& report) {
    for (int seat = 0; seat < kSeats; ++seat) {
        state_.places[seat] = static_cast<std::int16_t>(report.places[seat]);
        state_.scores[seat] = report.scores[seat];
    }
    state_.currentSeat = 0;
    SetHumanInput(false);
    view_.UpdatePlayerLabels();
    ShowScores();
}

// Back at the seat in the middle of a deal: the table laid out at once as the seat sees it, the
// cards it has not been shown stood in by the others.
void Game::RemoteSnapshot(const RemoteReport& report) {
    PileTable& piles = state_.piles;
    ClearAllPiles(piles);
    std::uint64_t shown = 0;
    for (Card c : report.cards)
        shown |= std::uint64_t{1} << c;
    for (Card c : report.trick)
        if (c >= 0) shown |= std::uint64_t{1} << c;
    std::vector<Card> pool;
    for (Card c = 0; c < kDeckSize; ++c)
        if (((shown >> c) & 1) == 0) pool.push_back(c);
    auto take = [&pool](Rank rank) {
        auto it = std::find_if(pool.begin(), pool.end(),
                               [rank](Card c) { return rank == 0 || RankOf(c) == rank; });
        if (it == pool.end()) it = pool.begin();
        const Card c = *it;
        pool.erase(it);
        return c;
    };
    std::uint64_t hand = 0;
    for (Card c : report.cards)
        hand |= std::uint64_t{1} << c;
    piles[0] = SortedPile(hand);
    for (std::size_t i = 0; i < report.trick.size(); ++i) {
        const bool top = i + 1 == report.trick.size();
        const Card c = report.trick[i];
        PutOnTop(piles[kTablePile], c >= 0 ? c : take(top ? report.toFollow : 0));
    }
    for (int p : {1, 2, 3, kDeck})
        for (int i = 0; i < report.counts[p] && !pool.empty(); ++i)
            PutOnTop(piles[p], take(0));
    for (Card c : pool)
        PutOnTop(piles[kTrash], c);
    state_.dealer = static_cast<std::int16_t>(report.dealer);
    state_.dealOver = false;
    history_.Clear();
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    view_.ShowMoves();
}

void Game::RemotePrompt(const RemoteReport& report) {
    state_.currentSeat = 0;
    state_.openingPhase = report.openingPhase;
    state_.openingRank = report.openingRank;
    state_.nextPlace = static_cast<std::int16_t>(report.nextPlace);
    state_.stallCount = static_cast<std::int16_t>(report.stallCount);
    for (int seat = 0; seat < kSeats; ++seat)
        state_.places[seat] = static_cast<std::int16_t>(report.places[seat]);
    ClearMarks(state_);
    view_.UpdatePlayerLabels();
    view_.RedrawAll();
    shown_.HumanPicturesOpen();
    shown_.HumanToMove();
    view_.FocusHand();
}

}  // namespace kurpalotti
