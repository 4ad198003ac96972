// The human's side of a turn: selecting cards with the mouse or the keyboard, each selection
// tested against the rules at once, and the action button that makes the move.
#include "game/game.h"
#include "game/legality.h"
#include "game/pacing.h"
#include "game/table_view.h"
#include "text/catalogue.h"
#include "text/fill_in.h"
#include "text/rank_name.h"

namespace kurpalotti {

namespace {

constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr int kRowStarts[] = {11, 21, 30};
constexpr char32_t kPlusSign = U'+';     // acts on the TablePile
constexpr char32_t kSectionSign = U'§';  // acts on the Deck
constexpr char32_t kGraveAccent = U'`';  // the same key on US and UK keyboards

std::string_view Caption(HumanAction action, const Texts& texts) {
    switch (action) {
        case HumanAction::PlayCard:
            return texts.playCard;
        case HumanAction::PlayCards:
            return texts.playCards;
        case HumanAction::TryFromDeck:
            return texts.tryFromDeck;
        case HumanAction::PickUpTrick:
            return texts.pickUpTrick;
        case HumanAction::None:
            break;
    }
    return {};
}

int CountSelected(const Pile& pile) {
    int selected = 0;
    for (int i = 0; i < CountCards(pile); ++i)
        if (pile.marks[i] == kSelected) ++selected;
    return selected;
}

}  // namespace

int KeyToPosition(char32_t key) {
    if (key >= U'1' && key <= U'9') return static_cast<int>(key - U'0');
    if (key == U'0') return 10;
    if (key >= U'a' && key <= U'z') key = key - U'a' + U'A';
    if (key < U'A' || key > U'Z') return 0;
    for (int row = 0; row < 3; ++row) {
        const std::size_t at = kRows[row].find(static_cast<char>(key));
        if (at != std::string_view::npos) return kRowStarts[row] + static_cast<int>(at);
    }
    return 0;
}

void Game::SetHumanInput(bool on) {
    humanInput_ = on;
    if (!on) action_ = HumanAction::None;  // the view hides the button with the input
    view_.SetHumanInput(on);
    if (!on) view_.SetUndoEnabled(false);
}

void Game::SetAction(HumanAction action) {
    action_ = action;
    view_.SetActionButton(Caption(action, texts()), action != HumanAction::None);
}

void Game::OnPileKey(int index, char32_t key) {
    if (index != 0) return;
    if (key == kPlusSign) return OnPileClicked(kTablePile, 0);
    if (key == kSectionSign || key == kGraveAccent) return OnPileClicked(kDeck, 0);
    const int position = KeyToPosition(key);
    if (position >= 1 && position <= CountCards(state_.piles[0])) OnPileClicked(0, position - 1);
}

void Game::OnPileClicked(int pileIndex, int position) {
    if (!humanInput_ || !Idle()) return;  // only while the game waits for the human
    Pile& hand = state_.piles[0];
    const RuleSettings& rules = state_.rules;

    if (pileIndex == kDeck || pileIndex == kTablePile) {
        const bool isDeck = pileIndex == kDeck;
        if (CountCards(state_.piles[pileIndex]) == 0) return;
        if (isDeck && state_.openingPhase) return;
        const HumanAction x = isDeck ? HumanAction::TryFromDeck : HumanAction::PickUpTrick;
        if (action_ == x) return SetAction(HumanAction::None);  // the move is withdrawn
        if (action_ != HumanAction::None) {
            UnmarkRank(hand, 0);
            view_.DrawPile(0);
        }
        return SetAction(x);
    }
    if (pileIndex != 0 || position < 0 || position >= CountCards(hand)) return;

    const Rank d = RankOf(hand.cards[position]);
    bool wildTwo = false;
    const Rank e = MarkedRank(rules, hand, wildTwo);
    // Refusals name ranks in the language in force whenever the line is shown.
    const std::int16_t& language = state_.frame.Language;
    // Whether `played` may go on `top`; when not, the status line says why.
    const auto mayFollow = [&](Rank top, Rank played) {
        if (Allows(rules, top, played)) return true;
        Say([rules, top, played,
             &language](const Texts&) { return *RefusalFor(rules, top, played, language); },
            false);
        return false;
    };
    bool allowed;
    if (state_.openingPhase) {
        allowed = d == state_.openingRank;
        const Rank opening = state_.openingRank;
        if (!allowed)
            Say(
                [opening, &language](const Texts& texts) {
                    return FillIn(texts.lowestCardOpens, RankName(opening, language));
                },
                false);
    } else if (e == 0) {
        // Anything may follow a wild two; otherwise the card must go on the trick's top.
        allowed = (rules.DeucesWild && wildTwo) ||
                  mayFollow(RankOf(TopCard(state_.piles[kTablePile])), d);
    } else if (d == e) {
        allowed = mayFollow(e, e);  // refuses only a second burn card
    } else {
        allowed = false;
        const bool burnCard = IsBurnCard(rules, e);
        Say(
            [burnCard, e, &language](const Texts& texts) {
                return burnCard ? std::string(texts.onlyOneBurnCardAtATime)
                                : FillIn(texts.chooseRank, RankName(e, language));
            },
            false);
    }
    if (!state_.openingPhase && e != 0 && d == 2 && rules.DeucesWild) allowed = true;

    if (hand.marks[position] == kSelected) {
        // A rank is deselected as a whole; a wild two takes the whole selection with it.
        UnmarkRank(hand, d == 2 && wildTwo ? 0 : d);
        Say([](const Texts& texts) { return std::string(texts.chooseCardsToPlay); }, false);
    } else if (allowed) {
        hand.marks[position] = kSelected;
        Say([](const Texts& texts) { return std::string(texts.chooseCardsToPlay); }, false);
    } else {
        if (state_.frame.Sound) view_.Beep();
        hand.marks[position] = kRefused;
        view_.DrawPile(0);
        shown_.Pause(kPauseRefused);
        hand.marks[position] = kUnmarked;
        view_.DrawPile(0);
    }
    view_.DrawPile(0);

    const int selected = CountSelected(hand);
    SetAction(selected == 0   ? HumanAction::None
              : selected == 1 ? HumanAction::PlayCard
                              : HumanAction::PlayCards);
}

void Game::ShowHint() {
    if (!humanInput_ || !Idle()) return;
    const std::optional<Move> hint = computer_->Advise(state_, state_.rules);
    if (!hint) return;
    // The hint takes the place of whatever the human had chosen.
    Pile& hand = state_.piles[0];
    int selected = 0;
    for (int i = 0; i < CountCards(hand); ++i) {
        const bool chosen = hint->kind == MoveKind::Play && ((hint->cards >> hand.cards[i]) & 1);
        hand.marks[i] = chosen ? kSelected : kUnmarked;
        selected += chosen;
    }
    view_.DrawPile(0);
    Texts::Text Texts::*line = &Texts::chooseCardsToPlay;
    if (hint->kind == MoveKind::TryFromDeck) line = &Texts::hintTryFromDeck;
    if (hint->kind == MoveKind::PickUp) line = &Texts::hintPickUpTrick;
    Say([line](const Texts& texts) { return std::string(texts.*line); }, false);
    SetAction(selected == 0   ? HumanAction::None
              : selected == 1 ? HumanAction::PlayCard
                              : HumanAction::PlayCards);
}

void Game::OnAction() {
    if (!humanInput_ || !Idle() || action_ == HumanAction::None) return;
    BusyScope busy(busy_);
    Move move;
    switch (action_) {
        case HumanAction::TryFromDeck:
            move.kind = MoveKind::TryFromDeck;
            break;
        case HumanAction::PickUpTrick:
            move.kind = MoveKind::PickUp;
            break;
        default:
            move.kind = MoveKind::Play;
            for (int i = 0; i < CountCards(state_.piles[0]); ++i)
                if (state_.piles[0].marks[i] == kSelected)
                    move.cards |= std::uint64_t{1} << state_.piles[0].cards[i];
    }
    // Kept before the table shows it: from now on the move is made.
    Record(move, true);
    // The human's own choice takes part in the deal now: earlier positions prove no loop.
    state_.loopRecord.Clear();
    Engine().MakeMove(move);
    RunGame();
}

}  // namespace kurpalotti
