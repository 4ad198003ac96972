#include "game/legality.h"

#include "text/catalogue.h"
#include "text/fill_in.h"
#include "text/rank_name.h"

namespace kurpalotti {

namespace {

bool IsFace(Rank r) {
    return r >= 11 && r <= 13;
}
bool IsLow(Rank r) {
    return r >= 3 && r <= 9;
}

// A verdict is a refusal, never built into words here: the turn engine asks many quiet
// questions per turn.
using TextOf = Texts::Text Texts::*;
using Verdict = Refusal;
constexpr Verdict kAllowed{};
constexpr Verdict Text(TextOf text) {
    return {text, 0};
}
constexpr Verdict Named(TextOf text, Rank rank) {
    return {text, rank};
}

// On an empty table: the ace opens as a burn card, or, while Only10s makes it a high card, only
// where face cards may open.
Verdict OnEmptyTable(const RuleSettings& rules, Rank p) {
    const bool opensLikeFace = IsFace(p) || (p == 1 && rules.Only10s);
    if (opensLikeFace && !rules.RoyalsCanOpen) return Text(&Texts::cannotOpenWithFaceCards);
    return kAllowed;
}

// An ace lies alone on the table: a burn card takes nothing, a high ace takes aces, twos, tens.
Verdict OnAce(const RuleSettings& rules, Rank p) {
    if (!rules.Only10s) return Text(&Texts::onlyOneBurnCardAtATime);
    if (p == 1 || p == 2 || p == 10) return kAllowed;
    return Named(&Texts::chooseRankOrHigher, 1);
}

Verdict OnTwo(const RuleSettings& rules, Rank p) {
    if (p == 2 || rules.DeucesWild) return kAllowed;
    return Named(&Texts::chooseRank, 2);
}

Verdict OnLow(const RuleSettings& rules, Rank t, Rank p) {
    const bool royalsAllowed = t >= rules.RoyalsAfter;
    if (p == 1) {
        if (!rules.Only10s) return Text(&Texts::cannotBurnLowCardsWithAce);
        if (royalsAllowed) return kAllowed;
        return Text(&Texts::cannotPlayFaceCardsOnLowCards);
    }
    if (p == 2 || p == 10) return kAllowed;
    if (IsLow(p)) {
        if (p >= t) return kAllowed;
        return Named(&Texts::chooseRankOrHigher, t);
    }
    if (royalsAllowed) return kAllowed;
    return Text(&Texts::cannotPlayFaceCardsOnLowCards);
}

Verdict OnFace(const RuleSettings& rules, Rank t, Rank p) {
    if (p == 1 || p == 2) return kAllowed;
    if (p == 10) {
        if (rules.Only10s) return kAllowed;
        return Text(&Texts::cannotBurnFaceCardsWithTen);
    }
    if (IsFace(p) && p >= t) return kAllowed;
    return Named(&Texts::chooseRankOrHigher, t);
}

Verdict Judge(const RuleSettings& rules, Rank topRank, Rank playedRank) {
    if (topRank == 0) return OnEmptyTable(rules, playedRank);
    if (topRank == 1) return OnAce(rules, playedRank);
    if (topRank == 2) return OnTwo(rules, playedRank);
    if (IsLow(topRank)) return OnLow(rules, topRank, playedRank);
    if (IsFace(topRank)) return OnFace(rules, topRank, playedRank);
    // A ten lies alone on the table (it would have burnt anything under it): nothing follows.
    return Text(&Texts::onlyOneBurnCardAtATime);
}

}  // namespace

Refusal RefusalOf(const RuleSettings& rules, Rank topRank, Rank playedRank) {
    return Judge(rules, topRank, playedRank);
}

std::string RefusalWords(const Refusal& refusal, std::int16_t language) {
    const std::string_view text = TextsFor(language).*refusal.text;
    if (refusal.named == 0) return std::string(text);
    return FillIn(text, RankName(refusal.named, language));
}

bool Allows(const RuleSettings& rules, Rank topRank, Rank playedRank) {
    return Judge(rules, topRank, playedRank).text == nullptr;
}

// Judge's answers read rank by rank, case by case as Judge gives them.
std::uint16_t AllowedRanks(const RuleSettings& rules, Rank topRank) {
    constexpr unsigned kAce = 1u << 1, kTwo = 1u << 2, kTen = 1u << 10;
    constexpr unsigned kFaces = 7u << 11, kEvery = 0x3FFEu;
    const auto from = [](Rank r) { return kEvery & ~((1u << r) - 1); };  // r and above
    if (topRank == 0) {
        if (rules.RoyalsCanOpen) return kEvery;
        return static_cast<std::uint16_t>(kEvery & ~kFaces & ~(rules.Only10s ? kAce : 0u));
    }
    if (topRank == 1) return rules.Only10s ? kAce | kTwo | kTen : 0;
    if (topRank == 2) return rules.DeucesWild ? kEvery : kTwo;
    if (IsLow(topRank)) {
        const bool royalsAllowed = topRank >= rules.RoyalsAfter;
        unsigned allowed = kTwo | kTen | (from(topRank) & ~from(10));
        if (royalsAllowed) allowed |= kFaces | (rules.Only10s ? kAce : 0u);
        return static_cast<std::uint16_t>(allowed);
    }
    if (IsFace(topRank))
        return static_cast<std::uint16_t>(kAce | kTwo | (rules.Only10s ? kTen : 0u) |
                                          from(topRank));
    return 0;
}

}  // namespace kurpalotti
