#include "game/legality.h"

#include "game/table_view.h"
#include "text/locale.h"
#include "text/rank_name.h"

namespace kurpalotti {

namespace {

bool IsFace(Rank r) { return r >= 11 && r <= 13; }
bool IsLow(Rank r) { return r >= 3 && r <= 9; }

std::string Text(std::string_view text) { return std::string(text); }
std::string Named(std::string_view text, Rank rank) { return FillIn(text, RankName(rank)); }

// On an empty table: the ace opens as a burn card, or, while Only10s makes it a high card, only
// where face cards may open.
std::optional<std::string> OnEmptyTable(const RuleSettings& rules, Rank p) {
    const bool opensLikeFace = IsFace(p) || (p == 1 && rules.Only10s);
    if (opensLikeFace && !rules.RoyalsCanOpen) return Text(Locale::CannotOpenWithFaceCards);
    return std::nullopt;
}

// An ace lies alone on the table: a burn card takes nothing, a high ace takes aces, twos, tens.
std::optional<std::string> OnAce(const RuleSettings& rules, Rank p) {
    if (!rules.Only10s) return Text(Locale::OnlyOneBurnCardAtATime);
    if (p == 1 || p == 2 || p == 10) return std::nullopt;
    return Named(Locale::ChooseRankOrHigher, 1);
}

std::optional<std::string> OnTwo(const RuleSettings& rules, Rank p) {
    if (p == 2 || rules.DeucesWild) return std::nullopt;
    return Named(Locale::ChooseRank, 2);
}

std::optional<std::string> OnLow(const RuleSettings& rules, Rank t, Rank p) {
    const bool royalsAllowed = t >= rules.RoyalsAfter;
    if (p == 1) {
        if (!rules.Only10s) return Text(Locale::CannotBurnLowCardsWithAce);
        if (royalsAllowed) return std::nullopt;
        return Text(Locale::CannotPlayFaceCardsOnLowCards);
    }
    if (p == 2 || p == 10) return std::nullopt;
    if (IsLow(p)) {
        if (p >= t) return std::nullopt;
        return Named(Locale::ChooseRankOrHigher, t);
    }
    if (royalsAllowed) return std::nullopt;
    return Text(Locale::CannotPlayFaceCardsOnLowCards);
}

std::optional<std::string> OnFace(const RuleSettings& rules, Rank t, Rank p) {
    if (p == 1 || p == 2) return std::nullopt;
    if (p == 10) {
        if (rules.Only10s) return std::nullopt;
        return Text(Locale::CannotBurnFaceCardsWithTen);
    }
    if (IsFace(p) && p >= t) return std::nullopt;
    return Named(Locale::ChooseRankOrHigher, t);
}

}  // namespace

std::optional<std::string> RefusalFor(const RuleSettings& rules, Rank topRank, Rank playedRank) {
    if (topRank == 0) return OnEmptyTable(rules, playedRank);
    if (topRank == 1) return OnAce(rules, playedRank);
    if (topRank == 2) return OnTwo(rules, playedRank);
    if (IsLow(topRank)) return OnLow(rules, topRank, playedRank);
    if (IsFace(topRank)) return OnFace(rules, topRank, playedRank);
    // A ten lies alone on the table (it would have burnt anything under it): nothing follows.
    return Text(Locale::OnlyOneBurnCardAtATime);
}

bool CheckPlay(const RuleSettings& rules, TableView& view, Rank topRank, Rank playedRank,
               bool showReason) {
    const std::optional<std::string> refusal = RefusalFor(rules, topRank, playedRank);
    if (refusal && showReason) view.ShowStatus(*refusal, false);
    return !refusal;
}

Rank MarkedRank(const RuleSettings& rules, const Pile& pile, bool& wildTwo) {
    Rank rank = 0;
    const int n = CountCards(pile);
    for (int i = 0; i < n; ++i) {
        if (pile.marks[i] != kSelected) continue;
        const Rank r = RankOf(pile.cards[i]);
        if (rules.DeucesWild && r == 2)
            wildTwo = true;
        else
            rank = r;
    }
    return rank;
}

}  // namespace kurpalotti
