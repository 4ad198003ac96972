// Every text the game shows, in one struct with one instance for each language. Code looks a text
// up through the stored Language value: TextsFor(language).playCard. "%s" marks where FillIn puts
// a word; "&" in a menu caption marks the access key of the letter after it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kurpalotti {

// Values of the Language setting. Any value other than kLanguageEnglish shows Finnish.
inline constexpr std::int16_t kLanguageFinnish = 0;
inline constexpr std::int16_t kLanguageEnglish = 1;

// Only texts, so that the catalogue can be walked as a sequence of them.
struct Texts {
    using Text = std::string_view;

    // Status line.
    Text newGameStarting;
    Text dealingCards;
    Text demoRunning;   // stays on during a demo
    Text turnOf;        // %s: Possessive of the seat's name
    Text picksUpCards;  // %s: the seat's name as it is
    Text chooseCardsToPlay;
    Text lowestCardOpens;  // the human opens with another rank; %s: the opening rank's name
    Text hintTryFromDeck;
    Text hintPickUpTrick;

    // Status line: why a card was refused. %s: a rank name.
    Text cannotOpenWithFaceCards;
    Text onlyOneBurnCardAtATime;
    Text chooseRankOrHigher;
    Text chooseRank;
    Text cannotBurnLowCardsWithAce;
    Text cannotPlayFaceCardsOnLowCards;  // names seven whatever rank face cards are allowed from
    Text cannotBurnFaceCardsWithTen;

    // The action button.
    Text playCard;   // one card selected
    Text playCards;  // several selected
    Text pickUpTrick;
    Text tryFromDeck;

    // Titles of the Deck, the TablePile and the Trash; the pile tooltips read
    // "<title>: <count> <cardSingular>" for one card and "<cardPlural>" for any other count.
    Text deckTitle;
    Text tablePileTitle;
    Text trashTitle;
    Text cardSingular;
    Text cardPlural;

    // Seat names before the player has chosen any: `player`, a blank and the seat number.
    Text player;
    std::array<Text, 4> defaultSeatNames;

    // Message boxes. Every box but the score box carries appTitle as its caption.
    Text appTitle;            // also the main window's caption
    Text cardDeckUnreadable;  // %s: the deck file's path
    Text confirmNewGame;      // asked when the rules change in the settings dialog
    Text saveFailed;          // %s: the settings file; one of the five reasons follows
    Text saveFolderNotWritable;
    Text saveDiskFull;
    Text saveLocked;
    Text saveNotAFile;
    Text saveFailedOther;
    Text notSavedInTime;  // on stderr after "Kurpalotti: ", when a signal ends the game too late
    Text version;         // About box, before the version number
    Text legalNotice;     // About box, its last line
    Text scoreBoxCaption;
    Text nameHeading;   // score box column
    Text scoreHeading;  // score box column

    // Menus of the main window.
    Text menuGame;
    Text menuGameNew;
    Text menuGameSettings;
    Text menuGameScore;
    Text menuGameStatistics;
    Text menuGameHint;
    Text menuGameSound;
    Text menuGameDemo;
    Text menuGameExit;
    Text menuHelp;
    Text menuHelpContents;
    Text menuHelpAbout;

    // The debug rules panel; its title is also the settings dialog's rules frame.
    Text rulesTitle;
    Text panelRoyalsCanOpen;
    Text panelOnly10s;
    Text panelDeucesWild;

    // The settings dialog.
    Text settingsCaption;
    Text gameTypeLabel;
    std::array<Text, 3> gameTypes;  // in the order of the GameType value
    Text royalsCanOpenOption;
    Text only10sOption;
    Text deucesWildOption;
    Text speedLabel;
    Text speedSlow;  // the slider's left end
    Text speedFast;  // its right end
    Text playerNamesTitle;
    std::array<Text, 4> playerNameLabels;
    Text moreSettingsTitle;             // the frame of the card back, the sound and the language
    Text languageLabel;                 // readable in both languages
    std::array<Text, 2> languageNames;  // by Language value, the same in both languages
    Text cardBackLabel;
    Text soundOption;
    Text animatedCardsOption;  // cards glide from pile to pile
    Text levelLabel;                 // the computer players' level
    std::array<Text, 3> levelNames;  // by the stored number: classic, strong, easy
    Text ok;
    Text cancel;

    // The statistics window.
    Text statisticsCaption;
    Text seatHeading;
    Text dealsHeading;
    std::array<Text, 4> placeHeadings;  // first to fourth place
    Text pointsPerDealHeading;
    Text gamesHeading;
    Text levelsLine;              // %s: the computer players' level names, joined by ", "
    Text firstPlaceShareCaption;  // the bar of the human's share of first places
    Text resetStatistics;
    Text confirmResetStatistics;
    Text close;

    // The help window: its caption, what it shows when the page is missing, the page's file.
    Text helpCaption;
    Text helpMissing;
    Text helpPage;

    // Rank names from the ace (index 0) to the king, as RankName gives them.
    std::array<Text, 13> rankNames;

    // Keeping the game: Undo, the questions before a game is thrown away, a save that fails.
    Text menuGameUndo;
    Text confirmEndGame;         // New Game while a game has deals played or a deal under way
    Text abandonedDealCounts;    // added to a question when a deal under way would be left
    Text yes;
    Text no;
    Text gameNotSaved;           // %s: the folder of the saved game
    Text undoneDealsLine;        // statistics window; %s: the number of deals left out
    Text resetStatisticsFailed;  // %s: the statistics file
    // The settings file and the other copies of the game.
    Text saveFileUnread;  // the reason after saveFailed: the file could not be read, left as is
    Text settingsUnread;  // %s: the settings file, which could not be read at the start
    Text filesShared;     // %s: the settings file, which another copy may be using
    Text saveAbandoned;   // one line on stderr: a save cut short by the end of the program
    // The window over the whole screen (F11) and back.
    Text menuGameFullScreen;

    // The last move in words, by the trick and in the list of the deal's moves.
    Text seatsMove;       // "%s:" before what the seat played; %s: the seat's name
    Text pickedUpTrick;   // %s: the seat's name
    Text tookTrickAtEnd;  // the last seat holding cards takes the trick; %s: the seat's name
    Text playedNothing;   // %s: the seat's name
    Text triedKept;       // %s: the card turned from the Deck
    Text triedRefused;    // %s: the card turned from the Deck
    Text trickBurnt;
    Text hiddenCard;      // a card the trick hides, played alone
    Text andWord;         // between the last two groups of a play, with its blanks
    // Counts of two to eight cards: "kaksi" / "two", then "kolme", ...
    std::array<Text, 7> countWords;
    // A rank's name after a count of two or more: the Finnish partitive, the English plural.
    std::array<Text, 13> rankNamesCounted;
    // A card's name from its rank's name, by suit (clubs, diamonds, hearts, spades); %s: the rank.
    std::array<Text, 4> cardNames;
    // The list of the deal's moves: the Game menu's item and the list's title.
    Text menuGameMoves;
    Text movesTitle;
    // The settings dialog read aloud: a computer seat's level list ("Pelaaja 2: taso"; %s: the
    // seat's name), and the card backs in the order the dialog offers them.
    Text levelOfSeat;
    std::array<Text, 8> cardBackNames;
    // The network game: its menu, the dialogs that host and join a table, and what the player
    // is told. A reason the table was left or not reached, by kind: a wrong code, a full table,
    // no such table, a seat not free, the host gone, the connection lost.
    Text menuNetwork;
    Text menuNetworkHost;
    Text menuNetworkJoin;
    Text menuNetworkLeave;
    Text hostTitle;
    Text joinTitle;
    Text addressLabel;
    Text portLabel;
    Text tableLabel;
    Text codeLabel;
    Text peopleLabel;
    Text moveTimeLabel;
    Text tableOpen;
    Text waitingForPlayers;
    Text hostFailed;
    Text joinFailed;
    Text networkGameOver;
    std::array<Text, 6> networkReasons;
};

// The texts for a Language value: 1 English, any other value Finnish. The reference stays valid
// for the whole run.
const Texts& TextsFor(std::int16_t language);

}  // namespace kurpalotti
