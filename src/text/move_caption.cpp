/*
 * Puts a play into words in the chosen language. PlayCaption sets the seat's name before the text
 * from PlayedCards, which splits open cards into runs of one rank and has Group word each run.
 * Group names a lone card through CardName and counts several through CountWord.
 */
#include "text/move_caption.h"

#include <algorithm>
#include <vector>

#include "text/catalogue.h"
#include "text/fill_in.h"
#include "text/rank_name.h"

namespace kurpalotti {

namespace {

// "kaksi" for two up to "kahdeksan" for eight, figures beyond.
std::string CountWord(const Texts& texts, std::size_t count) {
    // The test against 2 comes first because count is unsigned: for 0 or 1, count - 2 would wrap
    // round.
    if (count >= 2 && count - 2 < texts.countWords.size())
        return std::string(texts.countWords[count - 2]);
    return std::to_string(count);
}

// Open cards must not be empty, since front() is read.
std::string Group(const Texts& texts, std::span<const Card> cards, bool hidden,
                  std::int16_t language) {
    if (cards.size() == 1)
        return hidden ? std::string(texts.hiddenCard) : CardName(cards.front(), language);
    const std::string count = CountWord(texts, cards.size());
    if (hidden) return count + " " + std::string(texts.cardPlural);
    const Rank rank = RankOf(cards.front());
    return count + " " + std::string(texts.rankNamesCounted[static_cast<std::size_t>(rank - 1)]);
}

}  // namespace

std::string CardName(Card card, std::int16_t language) {
    if (card < 0 || card >= 52) return {};
    const Texts& texts = TextsFor(language);
    return FillIn(texts.cardNames[static_cast<std::size_t>(card % 4)],
                  RankName(RankOf(card), language));
}

std::string PlayedCards(std::span<const Card> cards, bool hidden, std::int16_t language) {
    const Texts& texts = TextsFor(language);
    // Cuts the play at the first value outside 0 to 51; real cards after it are dropped too.
    cards = cards.subspan(0, std::ranges::find_if(cards, [](Card c) { return c < 0 || c >= 52; }) -
                                 cards.begin());
    if (hidden) return Group(texts, cards, true, language);
    // Runs of one rank, in the order the cards landed.
    std::vector<std::span<const Card>> groups;
    // Only neighbours join: ranks 7, 7, 5, 7 give three groups, not three sevens.
    for (std::size_t from = 0; from < cards.size();) {
        std::size_t to = from + 1;
        while (to < cards.size() && RankOf(cards[to]) == RankOf(cards[from]))
            ++to;
        groups.push_back(cards.subspan(from, to - from));
        from = to;
    }
    std::string words;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // No spaces are added around andWord, so it has to bring its own.
        if (i > 0) words += i + 1 == groups.size() ? std::string(texts.andWord) : ", ";
        words += Group(texts, groups[i], false, language);
    }
    return words;
}

std::string PlayCaption(std::string_view seatName, std::span<const Card> cards, bool hidden,
                        std::int16_t language) {
    return FillIn(TextsFor(language).seatsMove, seatName) + " " +
           PlayedCards(cards, hidden, language);
}

}  // namespace kurpalotti
