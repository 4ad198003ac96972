// A move in words, as the line by the trick and the list of the deal's moves say it:
// "Pelaaja 2: kaksi seiskaa", "Pelaaja 3 nosti tikin", "Pakasta: hertta viitonen — ei käy".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "piles/pile.h"

namespace kurpalotti {

// "hertta viitonen" / "five of hearts"; empty for a value that is no card.
std::string CardName(Card card, std::int16_t language);

// The cards of one play, bottom first, in words. Cards of one rank lying together are counted
// ("kaksi seiskaa", "two sevens") and a card alone is named with its suit; the groups are joined
// by commas and, before the last, "ja" / "and". When the trick hides its cards only their number
// is told ("kortti", "kolme korttia"). Counts beyond eight are written in figures.
std::string PlayedCards(std::span<const Card> cards, bool hidden, std::int16_t language);

// "Pelaaja 2: kaksi seiskaa": the seat's name as it is shown, then what it played.
std::string PlayCaption(std::string_view seatName, std::span<const Card> cards, bool hidden,
                        std::int16_t language);

}  // namespace kurpalotti
