// The Finnish texts under short names, for the tests that read what the Finnish game shows. The
// wording lives in the catalogue (catalogue_fi.h); these names only point into it. The game looks
// every text up through TextsFor(language), so that Language 1 shows it in English.
#pragma once

#include <array>
#include <string_view>

#include "text/catalogue_fi.h"
#include "text/fill_in.h"

namespace kurpalotti::Locale {

// Gives the tests compile-time constants for Finnish texts, each set from a field of the catalogue
// through this one reference. A constant copies a view, a pointer and a length, not the
// characters, so new wording in the catalogue reaches the tests with the next build. Every
// initialiser is a constant expression, so a field renamed or dropped there stops the build here.
// Nothing follows the language chosen at run time: a test that plays in English cannot compare
// with these.
inline constexpr const Texts& kTexts = kFinnishTexts;

// Status line.
inline constexpr std::string_view NewGameStarting = kTexts.newGameStarting;
// QuietTable::statusLine holds just the latest status, so a text that a later ShowStatus replaces
// has to be compared while it stands, for instance from onPump.
inline constexpr std::string_view DealingCards = kTexts.dealingCards;
inline constexpr std::string_view DemoRunning = kTexts.demoRunning;
// Nothing is filled in here: if the game puts a name into a text before showing it, the shown line
// differs from the constant.
inline constexpr std::string_view TurnOf = kTexts.turnOf;
inline constexpr std::string_view PicksUpCards = kTexts.picksUpCards;
inline constexpr std::string_view ChooseCardsToPlay = kTexts.chooseCardsToPlay;
inline constexpr std::string_view LowestCardOpens = kTexts.lowestCardOpens;

// Status line: why a card was refused.
inline constexpr std::string_view CannotOpenWithFaceCards = kTexts.cannotOpenWithFaceCards;
// ChooseMove avoids this refusal by cutting its picks of a burn rank to one: three such cards in
// hand give one selected slot.
inline constexpr std::string_view OnlyOneBurnCardAtATime = kTexts.onlyOneBurnCardAtATime;
inline constexpr std::string_view ChooseRankOrHigher = kTexts.chooseRankOrHigher;
inline constexpr std::string_view ChooseRank = kTexts.chooseRank;
inline constexpr std::string_view CannotBurnLowCardsWithAce = kTexts.cannotBurnLowCardsWithAce;
inline constexpr std::string_view CannotPlayFaceCardsOnLowCards =
    kTexts.cannotPlayFaceCardsOnLowCards;
inline constexpr std::string_view CannotBurnFaceCardsWithTen = kTexts.cannotBurnFaceCardsWithTen;

// The action button.
inline constexpr std::string_view PlayCard = kTexts.playCard;
inline constexpr std::string_view PlayCards = kTexts.playCards;
inline constexpr std::string_view PickUpTrick = kTexts.pickUpTrick;
inline constexpr std::string_view TryFromDeck = kTexts.tryFromDeck;

// Pile tooltips and titles.
inline constexpr std::string_view CardSingular = kTexts.cardSingular;
inline constexpr std::string_view CardPlural = kTexts.cardPlural;
inline constexpr std::string_view DeckTitle = kTexts.deckTitle;
inline constexpr std::string_view TablePileTitle = kTexts.tablePileTitle;
inline constexpr std::string_view TrashTitle = kTexts.trashTitle;

// Message boxes.
inline constexpr std::string_view AppTitle = kTexts.appTitle;
// QuietTable returns its `answer` field, true unless changed, for a box with more than an Ok
// button, so a test of the refusal must set it to false first.
inline constexpr std::string_view ConfirmNewGame = kTexts.confirmNewGame;
inline constexpr std::string_view SaveFailed = kTexts.saveFailed;
// MemoryStore::Commit reports the SaveProblem in its `failure` field, so a failed save can be
// staged without a full or locked disk.
inline constexpr std::string_view SaveFolderNotWritable = kTexts.saveFolderNotWritable;
inline constexpr std::string_view SaveDiskFull = kTexts.saveDiskFull;
inline constexpr std::string_view SaveLocked = kTexts.saveLocked;
inline constexpr std::string_view SaveNotAFile = kTexts.saveNotAFile;
inline constexpr std::string_view SaveFailedOther = kTexts.saveFailedOther;
inline constexpr std::string_view Version = kTexts.version;
inline constexpr std::string_view ScoreBoxCaption = kTexts.scoreBoxCaption;
inline constexpr std::string_view NameHeading = kTexts.nameHeading;
inline constexpr std::string_view ScoreHeading = kTexts.scoreHeading;

// Seat names.
inline constexpr std::string_view Player = kTexts.player;
// Copied whole, so the length of four must match the catalogue's array.
inline constexpr std::array<std::string_view, 4> DefaultSeatNames = kTexts.defaultSeatNames;

// Menus of the main window.
inline constexpr std::string_view MenuGame = kTexts.menuGame;
inline constexpr std::string_view MenuGameNew = kTexts.menuGameNew;
inline constexpr std::string_view MenuGameSettings = kTexts.menuGameSettings;
inline constexpr std::string_view MenuGameScore = kTexts.menuGameScore;
inline constexpr std::string_view MenuGameSound = kTexts.menuGameSound;
inline constexpr std::string_view MenuGameDemo = kTexts.menuGameDemo;
inline constexpr std::string_view MenuGameExit = kTexts.menuGameExit;
inline constexpr std::string_view MenuHelp = kTexts.menuHelp;
inline constexpr std::string_view MenuHelpContents = kTexts.menuHelpContents;
inline constexpr std::string_view MenuHelpAbout = kTexts.menuHelpAbout;

// The debug rules panel.
inline constexpr std::string_view RulesTitle = kTexts.rulesTitle;
// The panel and the settings dialog read separate fields, so their wording may differ: use
// RoyalsCanOpenOption for the dialog.
inline constexpr std::string_view PanelRoyalsCanOpen = kTexts.panelRoyalsCanOpen;
inline constexpr std::string_view PanelOnly10s = kTexts.panelOnly10s;
inline constexpr std::string_view PanelDeucesWild = kTexts.panelDeucesWild;

// The settings dialog.
inline constexpr std::string_view SettingsCaption = kTexts.settingsCaption;
inline constexpr std::string_view GameTypeLabel = kTexts.gameTypeLabel;
inline constexpr std::string_view RoyalsCanOpenOption = kTexts.royalsCanOpenOption;
inline constexpr std::string_view Only10sOption = kTexts.only10sOption;
inline constexpr std::string_view DeucesWildOption = kTexts.deucesWildOption;
inline constexpr std::string_view SpeedLabel = kTexts.speedLabel;
inline constexpr std::string_view SpeedSlow = kTexts.speedSlow;
inline constexpr std::string_view SpeedFast = kTexts.speedFast;
inline constexpr std::string_view PlayerNamesTitle = kTexts.playerNamesTitle;
inline constexpr std::array<std::string_view, 4> PlayerNameLabels = kTexts.playerNameLabels;
inline constexpr std::string_view Ok = kTexts.ok;
inline constexpr std::string_view Cancel = kTexts.cancel;

// Game types, in the order of the GameType value.
inline constexpr std::string_view GameTypeKurpalotti = kTexts.gameTypes[0];
inline constexpr std::string_view GameTypeFake = kTexts.gameTypes[1];
inline constexpr std::string_view GameTypeSpanish = kTexts.gameTypes[2];
// The same views by number: GameTypes[1] equals GameTypeFake, since both come from one catalogue
// array.
inline constexpr std::array<std::string_view, 3> GameTypes = kTexts.gameTypes;

// Rank names from the ace (index 0) to the king.
inline constexpr std::array<std::string_view, 13> RankNames = kTexts.rankNames;

}  // namespace kurpalotti::Locale
