// The game's texts in English, shown when the Language setting is 1.
#pragma once

#include "text/catalogue.h"

namespace kurpalotti {

// Entries must keep the order of the fields in Texts, or the initialiser does not compile. A field
// left out, or a list that is too short, does compile and leaves empty texts, so a new field needs
// an entry here and in the Finnish catalogue. Lists are read by position: countWords starts at
// two, so five cards are at index 3, while rankNames starts at the ace, so the five is at index 4.
// A "%s" must stay wherever a word is filled in. The page named inside helpMissing is the one in
// helpPage, so the two change together.
inline constexpr Texts kEnglishTexts = {
    .newGameStarting = "Starting new game...",
    .dealingCards = "Dealing cards...",
    .demoRunning = "Demo running...",
    .turnOf = "%s turn...",
    .picksUpCards = "%s is picking up cards...",
    .chooseCardsToPlay = "Choose cards.",
    .lowestCardOpens = "Smallest rank begins. Choose %s.",
    .hintTryFromDeck = "Hint: try from the deck.",
    .hintPickUpTrick = "Hint: pick up the cards.",

    .cannotOpenWithFaceCards =
        "You cannot open a trick with face cards. Choose nine or a smaller card.",
    .onlyOneBurnCardAtATime = "You cannot play more than one burn card at a time.",
    .chooseRankOrHigher = "Choose %s or a larger card.",
    .chooseRank = "Choose %s.",
    .cannotBurnLowCardsWithAce =
        "You cannot burn cards smaller than face cards with an ace. Choose ten.",
    .cannotPlayFaceCardsOnLowCards =
        "You cannot play face cards on cards smaller than seven. Choose nine or a smaller card.",
    .cannotBurnFaceCardsWithTen = "You cannot burn face cards with a ten. Choose ace.",

    .playCard = "Play Card",
    .playCards = "Play Cards",
    .pickUpTrick = "Pick Up Cards",
    .tryFromDeck = "Try From Deck",

    .deckTitle = "Deck",
    .tablePileTitle = "Table",
    .trashTitle = "Trash",
    .cardSingular = "card",
    .cardPlural = "cards",

    .player = "Player",
    .defaultSeatNames = {"Player 1", "Player 2", "Player 3", "Player 4"},

    .appTitle = "Kurpalotti",
    .cardDeckUnreadable = "Could not read the card deck %s.",
    .confirmNewGame =
        "Are you sure you want to start a new game? You must restart the game after "
        "changing the rules.",
    .saveFailed = "Could not save the settings to the file %s.",
    .saveFolderNotWritable = "The folder cannot be written to.",
    .saveDiskFull = "The disk is full.",
    .saveLocked = "Another program was saving at the same time and did not finish within a second.",
    .saveNotAFile = "Something other than a file is in its place.",
    .saveFailedOther = "The file could not be written.",
    .notSavedInTime = "the settings could not be saved before the end.",
    .version = "Version",
    .legalNotice = "Copyright © 2001 the Kurpalotti authors",
    .scoreBoxCaption = "Game Score",
    .nameHeading = "Name",
    .scoreHeading = "Score",

    .menuGame = "&Game",
    .menuGameNew = "&New Game",
    .menuGameSettings = "Se&ttings...",
    .menuGameScore = "S&core...",
    .menuGameStatistics = "&Statistics...",
    .menuGameHint = "&Hint",
    .menuGameSound = "S&ound",
    .menuGameDemo = "&Demo",
    .menuGameExit = "E&xit",
    .menuHelp = "&Help",
    .menuHelpContents = "&Help Topics",
    .menuHelpAbout = "&About...",

    .rulesTitle = "Rules",
    .panelRoyalsCanOpen = "Faces",
    .panelOnly10s = "Only 10",
    .panelDeucesWild = "Wild 2s",

    .settingsCaption = "Settings",
    .gameTypeLabel = "Game type:",
    .gameTypes = {"Kurpalotti", "Fake Kurpalotti", "Spanish Kurpalotti"},
    .royalsCanOpenOption = "Face cards may open a trick",
    .only10sOption = "The ten is the only burn card",
    .deucesWildOption = "Any card may be played on a two",
    .speedLabel = "Game speed:",
    .speedSlow = "Slow",
    .speedFast = "Fast",
    .playerNamesTitle = "Player names",
    .playerNameLabels = {"Player 1:", "Player 2:", "Player 3:", "Player 4:"},
    .moreSettingsTitle = "Other settings",
    .languageLabel = "Kieli / Language:",
    .languageNames = {"Suomi", "English"},
    .cardBackLabel = "Card back:",
    .soundOption = "Sound",
    .animatedCardsOption = "Animated cards",
    .levelLabel = "Level:",
    .levelNames = {"Classic", "Strong", "Easy"},
    .ok = "OK",
    .cancel = "Cancel",

    .statisticsCaption = "Statistics",
    .seatHeading = "Player",
    .dealsHeading = "Deals",
    .placeHeadings = {"1st", "2nd", "3rd", "4th"},
    .pointsPerDealHeading = "Points/deal",
    .gamesHeading = "Games",
    .levelsLine = "Computer players' levels: %s",
    .firstPlaceShareCaption = "Your share of first places:",
    .resetStatistics = "Reset",
    .confirmResetStatistics = "Are you sure you want to reset the statistics?",
    .close = "Close",

    .helpCaption = "Kurpalotti – Help",
    .helpMissing =
        "<h2>Help not found</h2><p>The help page <tt>kurpalotti.en.html</tt> was found "
        "neither in the program's folder nor among the installed files. The game works "
        "normally all the same.</p>",
    .helpPage = "kurpalotti.en.html",

    .rankNames = {"ace", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                  "jack", "queen", "king"},

    .menuGameUndo = "&Undo",
    .confirmEndGame = "Do you really want to end this game and start a new one?",
    .abandonedDealCounts = "The deal in progress counts as your last place in the statistics.",
    .yes = "Yes",
    .no = "No",
    .gameNotSaved =
        "The game could not be saved in the folder %s. Play goes on, but the game cannot be "
        "resumed if the program ends.",
    .undoneDealsLine = "Deals in which Undo was used (not counted): %s",
    .resetStatisticsFailed = "The statistics could not be reset: the file %s could not be written.",
    .saveFileUnread = "The file could not be read, so it was left as it is.",
    .settingsUnread =
        "The settings file %s could not be read. The game uses the default settings and does "
        "not write over the file: changes made now are not saved.",
    .filesShared =
        "Another Kurpalotti may be using the settings file %s. This game does not save its "
        "settings, its game or its statistics, so as not to write over the other's files.",
    .saveAbandoned = "Kurpalotti: the settings could not be saved before the end.",
    .menuGameFullScreen = "&Full Screen",

    .seatsMove = "%s:",
    .pickedUpTrick = "%s picked up the cards",
    .tookTrickAtEnd = "%s took the cards",
    .playedNothing = "%s played nothing",
    .triedKept = "From the deck: %s",
    .triedRefused = "From the deck: %s — does not go",
    .trickBurnt = "The table burnt",
    .hiddenCard = "a card",
    .andWord = " and ",
    .countWords = {"two", "three", "four", "five", "six", "seven", "eight"},
    .rankNamesCounted = {"aces", "twos", "threes", "fours", "fives", "sixes", "sevens", "eights",
                         "nines", "tens", "jacks", "queens", "kings"},
    .cardNames = {"%s of clubs", "%s of diamonds", "%s of hearts", "%s of spades"},
    .menuGameMoves = "&Moves",
    .movesTitle = "Moves of the deal",
    .levelOfSeat = "%s: level",
    .cardBackNames = {"Red", "Blue", "Blue, checked", "Green, striped", "Purple, lattice",
                      "Orange, checked", "Grey, striped", "Red, lattice"},
    .menuNetwork = "&Network game",
    .menuNetworkHost = "&Host a table...",
    .menuNetworkJoin = "&Join a table...",
    .menuNetworkLeave = "L&eave the table",
    .hostTitle = "Host a table",
    .joinTitle = "Join a table",
    .addressLabel = "Address:",
    .portLabel = "Port:",
    .tableLabel = "Table:",
    .codeLabel = "Code:",
    .peopleLabel = "People at the table:",
    .moveTimeLabel = "Time to move (s):",
    .tableOpen = "The table is open. Give your friends the address, the port and the code. Play begins once everyone has joined.",
    .waitingForPlayers = "Waiting for players...",
    .hostFailed = "The table could not be opened: %s",
    .joinFailed = "Could not join the table: %s",
    .networkGameOver = "The network game is over: %s. Your own game goes on.",
    .networkReasons = {"wrong code", "the table is full", "there is no such table", "the seat is not free", "the host has left", "the connection was lost"},
};

}  // namespace kurpalotti
