// Every text of a catalogue with its field's name, in the struct's order, so that a test can go
// through all of them. Each entry keeps where its text lies in the struct, so that a test can see
// that the walk covers every field once, in order (Catalogue.WalkCoversEveryField).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/catalogue.h"

namespace kurpalotti {

// Only the name is owned here. The text is a view of characters held elsewhere, and the pointer
// leads into the walked Texts, so that object must outlive any use of the pointer.
struct NamedText {
    std::string name;
    std::string_view text;
    // Address of the field itself, not of its characters: two fields with equal texts still differ
    // here, and neighbouring array elements lie one string_view apart.
    const std::string_view* where;
};

// Entries come out in the order of the lines below, so a field added to Texts needs a line at the
// matching place: KURPALOTTI_TEXT for a single text, KURPALOTTI_TEXTS for an array. Don't pass a
// temporary catalogue, as the pointers would dangle once it is gone.
inline std::vector<NamedText> Walk(const Texts& t) {
    std::vector<NamedText> all;
    // The text is taken by reference because its address is stored; taken by value, the pointer
    // would lead to a parameter that ends with the call.
    const auto one = [&all](const char* name, const std::string_view& text) {
        all.push_back({name, text, &text});
    };
    // Adds one entry per element, with the index in the name: the first of defaultSeatNames
    // becomes "defaultSeatNames[0]". The parameter is generic so that arrays of different lengths
    // fit, and an empty one adds nothing.
    const auto many = [&all](const char* name, const auto& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            all.push_back({std::string(name) + "[" + std::to_string(i) + "]", texts[i], &texts[i]});
    };
// The # operator turns the field's own identifier into the entry's name, so the name and the text
// can't drift apart, and a field renamed in Texts stops this from compiling until its line
// follows.
#define KURPALOTTI_TEXT(field) one(#field, t.field)
#define KURPALOTTI_TEXTS(field) many(#field, t.field)
    KURPALOTTI_TEXT(newGameStarting);
    KURPALOTTI_TEXT(dealingCards);
    KURPALOTTI_TEXT(demoRunning);
    KURPALOTTI_TEXT(turnOf);
    KURPALOTTI_TEXT(picksUpCards);
    KURPALOTTI_TEXT(chooseCardsToPlay);
    KURPALOTTI_TEXT(lowestCardOpens);
    KURPALOTTI_TEXT(hintTryFromDeck);
    KURPALOTTI_TEXT(hintPickUpTrick);
    KURPALOTTI_TEXT(cannotOpenWithFaceCards);
    KURPALOTTI_TEXT(onlyOneBurnCardAtATime);
    KURPALOTTI_TEXT(chooseRankOrHigher);
    KURPALOTTI_TEXT(chooseRank);
    KURPALOTTI_TEXT(cannotBurnLowCardsWithAce);
    KURPALOTTI_TEXT(cannotPlayFaceCardsOnLowCards);
    KURPALOTTI_TEXT(cannotBurnFaceCardsWithTen);
    KURPALOTTI_TEXT(playCard);
    KURPALOTTI_TEXT(playCards);
    KURPALOTTI_TEXT(pickUpTrick);
    KURPALOTTI_TEXT(tryFromDeck);
    KURPALOTTI_TEXT(deckTitle);
    KURPALOTTI_TEXT(tablePileTitle);
    KURPALOTTI_TEXT(trashTitle);
    KURPALOTTI_TEXT(cardSingular);
    KURPALOTTI_TEXT(cardPlural);
    KURPALOTTI_TEXT(player);
    // An array takes as many places in the result as it has elements, so the position of every
    // later entry depends on its size. Look entries up by name rather than by a fixed position.
    KURPALOTTI_TEXTS(defaultSeatNames);
    KURPALOTTI_TEXT(appTitle);
    KURPALOTTI_TEXT(cardDeckUnreadable);
    KURPALOTTI_TEXT(confirmNewGame);
    KURPALOTTI_TEXT(saveFailed);
    KURPALOTTI_TEXT(saveFolderNotWritable);
    KURPALOTTI_TEXT(saveDiskFull);
    KURPALOTTI_TEXT(saveLocked);
    KURPALOTTI_TEXT(saveNotAFile);
    KURPALOTTI_TEXT(saveFailedOther);
    KURPALOTTI_TEXT(notSavedInTime);
    KURPALOTTI_TEXT(version);
    KURPALOTTI_TEXT(legalNotice);
    KURPALOTTI_TEXT(scoreBoxCaption);
    KURPALOTTI_TEXT(nameHeading);
    KURPALOTTI_TEXT(scoreHeading);
    KURPALOTTI_TEXT(menuGame);
    KURPALOTTI_TEXT(menuGameNew);
    KURPALOTTI_TEXT(menuGameSettings);
    KURPALOTTI_TEXT(menuGameScore);
    KURPALOTTI_TEXT(menuGameStatistics);
    KURPALOTTI_TEXT(menuGameHint);
    KURPALOTTI_TEXT(menuGameSound);
    KURPALOTTI_TEXT(menuGameDemo);
    KURPALOTTI_TEXT(menuGameExit);
    KURPALOTTI_TEXT(menuHelp);
    KURPALOTTI_TEXT(menuHelpContents);
    KURPALOTTI_TEXT(menuHelpAbout);
    KURPALOTTI_TEXT(rulesTitle);
    KURPALOTTI_TEXT(panelRoyalsCanOpen);
    KURPALOTTI_TEXT(panelOnly10s);
    KURPALOTTI_TEXT(panelDeucesWild);
    KURPALOTTI_TEXT(settingsCaption);
    KURPALOTTI_TEXT(gameTypeLabel);
    KURPALOTTI_TEXTS(gameTypes);
    KURPALOTTI_TEXT(royalsCanOpenOption);
    KURPALOTTI_TEXT(only10sOption);
    KURPALOTTI_TEXT(deucesWildOption);
    KURPALOTTI_TEXT(speedLabel);
    KURPALOTTI_TEXT(speedSlow);
    KURPALOTTI_TEXT(speedFast);
    KURPALOTTI_TEXT(playerNamesTitle);
    KURPALOTTI_TEXTS(playerNameLabels);
    KURPALOTTI_TEXT(moreSettingsTitle);
    KURPALOTTI_TEXT(languageLabel);
    KURPALOTTI_TEXTS(languageNames);
    KURPALOTTI_TEXT(cardBackLabel);
    KURPALOTTI_TEXT(soundOption);
    KURPALOTTI_TEXT(animatedCardsOption);
    KURPALOTTI_TEXT(levelLabel);
    KURPALOTTI_TEXTS(levelNames);
    KURPALOTTI_TEXT(ok);
    KURPALOTTI_TEXT(cancel);
    KURPALOTTI_TEXT(statisticsCaption);
    KURPALOTTI_TEXT(seatHeading);
    KURPALOTTI_TEXT(dealsHeading);
    KURPALOTTI_TEXTS(placeHeadings);
    KURPALOTTI_TEXT(pointsPerDealHeading);
    KURPALOTTI_TEXT(gamesHeading);
    KURPALOTTI_TEXT(levelsLine);
    KURPALOTTI_TEXT(firstPlaceShareCaption);
    KURPALOTTI_TEXT(resetStatistics);
    KURPALOTTI_TEXT(confirmResetStatistics);
    KURPALOTTI_TEXT(close);
    KURPALOTTI_TEXT(helpCaption);
    KURPALOTTI_TEXT(helpMissing);
    KURPALOTTI_TEXT(helpPage);
    KURPALOTTI_TEXTS(rankNames);
    KURPALOTTI_TEXT(menuGameUndo);
    KURPALOTTI_TEXT(confirmEndGame);
    KURPALOTTI_TEXT(abandonedDealCounts);
    KURPALOTTI_TEXT(yes);
    KURPALOTTI_TEXT(no);
    KURPALOTTI_TEXT(gameNotSaved);
    KURPALOTTI_TEXT(undoneDealsLine);
    KURPALOTTI_TEXT(resetStatisticsFailed);
    KURPALOTTI_TEXT(saveFileUnread);
    KURPALOTTI_TEXT(settingsUnread);
    KURPALOTTI_TEXT(filesShared);
    KURPALOTTI_TEXT(saveAbandoned);
    KURPALOTTI_TEXT(menuGameFullScreen);
    KURPALOTTI_TEXT(seatsMove);
    KURPALOTTI_TEXT(pickedUpTrick);
    KURPALOTTI_TEXT(tookTrickAtEnd);
    KURPALOTTI_TEXT(playedNothing);
    KURPALOTTI_TEXT(triedKept);
    KURPALOTTI_TEXT(triedRefused);
    KURPALOTTI_TEXT(trickBurnt);
    KURPALOTTI_TEXT(hiddenCard);
    KURPALOTTI_TEXT(andWord);
    // Three arrays in a row: each starts again at [0], and only the field name before the bracket
    // keeps their entries apart.
    KURPALOTTI_TEXTS(countWords);
    KURPALOTTI_TEXTS(rankNamesCounted);
    KURPALOTTI_TEXTS(cardNames);
    KURPALOTTI_TEXT(menuGameMoves);
    KURPALOTTI_TEXT(movesTitle);
    KURPALOTTI_TEXT(levelOfSeat);
    KURPALOTTI_TEXTS(cardBackNames);
    KURPALOTTI_TEXT(menuNetwork);
    KURPALOTTI_TEXT(menuNetworkHost);
    KURPALOTTI_TEXT(menuNetworkJoin);
    KURPALOTTI_TEXT(menuNetworkLeave);
    KURPALOTTI_TEXT(hostTitle);
    KURPALOTTI_TEXT(joinTitle);
    KURPALOTTI_TEXT(addressLabel);
    KURPALOTTI_TEXT(portLabel);
    KURPALOTTI_TEXT(tableLabel);
    KURPALOTTI_TEXT(codeLabel);
    KURPALOTTI_TEXT(peopleLabel);
    KURPALOTTI_TEXT(moveTimeLabel);
    KURPALOTTI_TEXT(tableOpen);
    KURPALOTTI_TEXT(waitingForPlayers);
    KURPALOTTI_TEXT(hostFailed);
    KURPALOTTI_TEXT(joinFailed);
    KURPALOTTI_TEXT(networkGameOver);
    KURPALOTTI_TEXTS(networkReasons);
#undef KURPALOTTI_TEXT
#undef KURPALOTTI_TEXTS
    // Returning the vector leaves the stored pointers valid, since they lead into the catalogue
    // and not into the vector.
    return all;
}

// The walk of a catalogue as a lookup by field name.
inline std::string_view Find(const std::vector<NamedText>& all, std::string_view name) {
    // A linear search for the exact name, index included: "rankNames[0]" finds an entry,
    // "rankNames" alone does not.
    for (const NamedText& entry : all)
        if (entry.name == name) return entry.text;
    // An unknown name gives an empty view, which compares equal to a field whose text is empty. A
    // test that must tell the two apart has to search the entries itself.
    return {};
}

}  // namespace kurpalotti
