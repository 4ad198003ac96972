/*
 * Puts a pile into words for a screen reader: ReadingOf names the pile and lists its cards where
 * they are read out, and SelectedInWords describes the human's current selection. Both work from
 * the state alone and leave it unchanged.
 */
#include "view/pile_reading.h"

#include "game/move_history.h"
#include "text/catalogue.h"
#include "text/move_caption.h"
#include "text/shown_name.h"
#include "view/pile_drawing.h"

namespace kurpalotti {

PileReading ReadingOf(const GameState& state, int index) {
    const std::int16_t language = state.frame.Language;
    const Texts& texts = TextsFor(language);
    const Pile& pile = state.piles[index];
    const int n = CountCards(pile);
    const std::string title = ShownName(state.pileTitles[index]);
    PileReading reading;
    reading.name = PileTooltip(title, n, language);
    // An emptied hand whose seat has a place is named by that place instead of a count of zero.
    // Places count from 1, hence the range check before indexing with - 1.
    if (index < kSeats && n == 0 && state.places[index] >= 1 && state.places[index] <= kSeats)
        reading.name = title + ": " + std::string(texts.placeHeadings[state.places[index] - 1]);
    if (index == 0) {
        for (int i = 0; i < n; ++i)
            reading.cards.push_back({pile.cards[i], CardName(pile.cards[i], language),
                                     pile.marks[i] == kSelected, pile.marks[i] == kRefused});
    } else if (index == kTablePile) {
        const bool hidden = TrickHidden(state);
        // Read from the top down; PilePicture::CardPlace relies on this order when it maps entry i
        // to cell n - 1 - i.
        for (int i = n - 1; i >= 0; --i) {
            // Hidden cards get ids by depth, the top one being kHiddenPlace itself, so the ids
            // give away no card.
            if (hidden)
                reading.cards.push_back({kHiddenPlace + (n - 1 - i), std::string(texts.hiddenCard)});
            else
                reading.cards.push_back({pile.cards[i], CardName(pile.cards[i], language)});
        }
    }
    return reading;
}

std::string SelectedInWords(const GameState& state) {
    const Pile& hand = state.piles[0];
    std::vector<Card> selected;
    for (int i = 0; i < CountCards(hand); ++i)
        if (hand.marks[i] == kSelected) selected.push_back(hand.cards[i]);
    if (selected.empty()) return {};
    return PlayedCards(selected, false, state.frame.Language);
}

}  // namespace kurpalotti
