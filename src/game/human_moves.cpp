// The human's side of a turn: selecting cards with the mouse or the keyboard, each selection
// tested against the rules at once, and the action button that makes the move.
#include "game/game.h"
#include "game/legality.h"
#include "game/pacing.h"
#include "game/selection.h"
#include "game/table_view.h"
#include "text/catalogue.h"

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
    BusyScope busy(busy_);  // a refused card's pause lets nothing else reach the game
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

    const Card card = hand.cards[position];
    const Rank d = RankOf(card);
    std::uint64_t selection = 0;
    for (int i = 0; i < CountCards(hand); ++i)
        if (hand.marks[i] == kSelected) selection |= std::uint64_t{1} << hand.cards[i];
    const bool wildTwo = rules.DeucesWild && (selection & kTwos) != 0;
    const Addition addition =
        JudgeAddition(rules, TopRank(state_), state_.openingPhase ? state_.openingRank : Rank{0},
                      selection, card);
    // Refusals name ranks in the language in force whenever the line is shown.
    const std::int16_t& language = state_.frame.Language;
    if (addition.told)
        Say([told = addition.told,
             &language](const Texts&) { return RefusalWords(told, language); },
            false);
    const bool allowed = addition.joins;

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
    // At a table hosted elsewhere the piles hold stand-ins: the advice comes from what the
    // seat knows there.
    const std::optional<Move> hint =
        remote_ ? remote_->Advise() : computer_->Advise(state_, state_.rules);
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

void Game::OnDropOnTrick(int pileIndex, int position) {
    if (!humanInput_ || !Idle()) return;
    if (pileIndex == kDeck) {
        if (action_ != HumanAction::TryFromDeck) OnPileClicked(kDeck, 0);
        if (action_ == HumanAction::TryFromDeck) OnAction();
        return;
    }
    const Pile& hand = state_.piles[0];
    if (pileIndex != 0 || position < 0 || position >= CountCards(hand)) return;
    if (hand.marks[position] != kSelected) OnPileClicked(0, position);
    if (hand.marks[position] == kSelected) OnAction();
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
    if (remote_) {
        // The host makes the move and tells the table; the cards stay chosen until it does.
        SetHumanInput(false);
        return remote_->Send(move);
    }
    // Kept before the table shows it: from now on the move is made.
    Record(move, true);
    Driver().MoveFromLog(move, true);
    RunGame();
}

}  // namespace kurpalotti
