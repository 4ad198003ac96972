// Which rank may be laid on which, and the words that explain a refusal.
//
// The rule values change the table:
// - DeucesWild: any rank may follow a two (otherwise only another two); a selection may hold
//   twos beside one other rank.
// - Only10s: the ace is no burn card but the highest ordinary card, treated like a face card
//   for opening and for RoyalsAfter.
// - RoyalsAfter: face cards (and such aces) go on 3..9 only from this rank up.
// - RoyalsCanOpen: face cards (and such aces) may open an empty table.
// - GameType: only the turn engine and the drawing read it.
// A burn card is the ten, and the ace while Only10s is off; playing it on the trick burns it.
#pragma once

#include <cstdint>
#include <string>

#include "piles/pile.h"
#include "settings/settings.h"
#include "text/catalogue.h"

namespace kurpalotti {

// A burn card burns the trick it is laid on: the ten, and the ace while Only10s is off. Burn
// cards are played one at a time, and one lying alone on the table takes nothing.
constexpr bool IsBurnCard(const RuleSettings& rules, Rank rank) {
    return rank == 10 || (rank == 1 && !rules.Only10s);
}

// A refusal as a place in the catalogue and the rank whose name fills its "%s" (0: none), so
// that one refusal reads in any language and no words are made until it is shown. No text: the
// card is allowed.
struct Refusal {
    Texts::Text Texts::*text = nullptr;
    Rank named = 0;
    explicit operator bool() const { return text != nullptr; }
};

// The refusal of `playedRank` on `topRank` (0: the empty table), or none when it may be laid.
Refusal RefusalOf(const RuleSettings& rules, Rank topRank, Rank playedRank);

// A refusal in the language of a Language value.
std::string RefusalWords(const Refusal& refusal, std::int16_t language);

// Whether `playedRank` may be laid on `topRank`, asked quietly.
bool Allows(const RuleSettings& rules, Rank topRank, Rank playedRank);

// The ranks 1..13 that Allows lets on `topRank`, bit r for rank r: the same answers, all at once,
// for a question asked of a whole hand.
std::uint16_t AllowedRanks(const RuleSettings& rules, Rank topRank);

}  // namespace kurpalotti
