// Every text the program shows, in Finnish, held as constants in one place so that wording is
// fixed here and nowhere else. "%s" marks where FillIn puts a word; "&" in a menu or control
// caption marks the access key of the letter after it. The English set at the end pairs with the
// Finnish one but nothing shows it: the Language setting only changes possessive forms.
#pragma once

#include <array>
#include <string_view>

#include "text/fill_in.h"

namespace kurpalotti::Locale {

// Status line.
inline constexpr std::string_view NewGameStarting = "Aloitetaan uusi peli...";
inline constexpr std::string_view DealingCards = "Jaetaan kortit...";
inline constexpr std::string_view DemoRunning = "Demo käynnissä...";     // stays on during a demo
inline constexpr std::string_view TurnOf = "%s vuoro...";                // %s: possessive of a name
inline constexpr std::string_view PicksUpCards = "%s nostaa kortit...";  // %s: the name as it is
inline constexpr std::string_view ChooseCardsToPlay = "Valitse pelattavat kortit.";
// The human opens a deal with a rank other than the lowest; %s: the opening rank's name.
inline constexpr std::string_view LowestCardOpens = "Pienin kortti aloittaa. Valitse %s.";

// Status line: why a card was refused.
inline constexpr std::string_view CannotOpenWithFaceCards =
    "Et voi aloittaa tikkiä kuvakorteilla. Valitse ysi tai pienempi kortti.";
inline constexpr std::string_view OnlyOneBurnCardAtATime =
    "Et voi pelata kuin yhden kaatokortin kerrallaan.";
inline constexpr std::string_view ChooseRankOrHigher = "Valitse %s tai isompi kortti.";
inline constexpr std::string_view ChooseRank = "Valitse %s.";
inline constexpr std::string_view CannotBurnLowCardsWithAce =
    "Et voi kaataa ässällä kuvakortteja pienempiä kortteja. Valitse kymppi.";
// Names seven whatever rank face cards are allowed from.
inline constexpr std::string_view CannotPlayFaceCardsOnLowCards =
    "Et voi pelata kuvakortteja seiskaa pienempien korttien päälle. Valitse ysi tai pienempi "
    "kortti.";
inline constexpr std::string_view CannotBurnFaceCardsWithTen =
    "Et voi kaataa kympillä kuvakortteja. Valitse ässä.";

// The action button.
inline constexpr std::string_view PlayCard = "Pelaa kortti tikkiin";   // one card selected
inline constexpr std::string_view PlayCards = "Pelaa kortit tikkiin";  // several selected
inline constexpr std::string_view PickUpTrick = "Nosta tikki";
inline constexpr std::string_view TryFromDeck = "Kokeile pakasta";

// Pile tooltips: "<title>: <count> kortti" for one card, "korttia" for any other count.
inline constexpr std::string_view CardSingular = "kortti";
inline constexpr std::string_view CardPlural = "korttia";

// Titles of the Deck, the TablePile and the Trash.
inline constexpr std::string_view DeckTitle = "Pakka";
inline constexpr std::string_view TablePileTitle = "Tikki";
inline constexpr std::string_view TrashTitle = "Kaatopakka";

// Message boxes. Every box but the score box carries AppTitle as its caption.
inline constexpr std::string_view AppTitle = "Kurpalotti";  // also the main window's caption
inline constexpr std::string_view CardLibraryInitFailed =
    "Kirjaston cards32.dll alustaminen epäonnistui.";
// Asked when the rules change in the settings dialog.
inline constexpr std::string_view ConfirmNewGame =
    "Haluatko varmasti aloittaa uuden pelin? Peli täytyy aloittaa alusta, jos muutat sääntöjä.";
// A save of the settings that did not reach the disk: the file's name, then the reason.
inline constexpr std::string_view SaveFailed = "Asetuksia ei voitu tallentaa tiedostoon %s.";
inline constexpr std::string_view SaveFolderNotWritable = "Kansioon ei voi kirjoittaa.";
inline constexpr std::string_view SaveDiskFull = "Levy on täynnä.";
inline constexpr std::string_view SaveLocked =
    "Toinen ohjelma tallensi samaan aikaan, eikä vuoroa tullut sekunnissa.";
inline constexpr std::string_view SaveNotAFile =
    "Tiedoston paikalla on jotain muuta kuin tiedosto.";
inline constexpr std::string_view SaveFailedOther = "Tiedostoa ei voitu kirjoittaa.";
inline constexpr std::string_view Version = "Versio";  // About box, before the version number
inline constexpr std::string_view ScoreBoxCaption = "Pistetilanne";
inline constexpr std::string_view NameHeading = "Nimi";      // score box column
inline constexpr std::string_view ScoreHeading = "Pisteet";  // score box column

// Seat names before the player has chosen any; also the seat labels until the first update.
inline constexpr std::string_view Player = "Pelaaja";
inline constexpr std::array<std::string_view, 4> DefaultSeatNames = {"Pelaaja 1", "Pelaaja 2",
                                                                     "Pelaaja 3", "Pelaaja 4"};

// Menus of the main window.
inline constexpr std::string_view MenuGame = "&Peli";
inline constexpr std::string_view MenuGameNew = "&Uusi peli";
inline constexpr std::string_view MenuGameSettings = "&Asetukset...";
inline constexpr std::string_view MenuGameScore = "&Pisteet...";
inline constexpr std::string_view MenuGameSound = "&Äänet";
inline constexpr std::string_view MenuGameDemo = "&Demo";
inline constexpr std::string_view MenuGameExit = "&Lopeta";
inline constexpr std::string_view MenuHelp = "&Ohje";
inline constexpr std::string_view MenuHelpContents = "&Ohjeen aiheet";
inline constexpr std::string_view MenuHelpAbout = "&Tietoja...";

// Title of the debug rules panel and of the settings dialog's rules frame.
inline constexpr std::string_view RulesTitle = "Säännöt";
// The debug rules panel's check boxes.
inline constexpr std::string_view PanelRoyalsCanOpen = "Kuvat";
inline constexpr std::string_view PanelOnly10s = "Vain 10";
inline constexpr std::string_view PanelDeucesWild = "Juvelat";

// The settings dialog.
inline constexpr std::string_view SettingsCaption = "Asetukset";
inline constexpr std::string_view GameTypeLabel = "Pelitapa:";
inline constexpr std::string_view RoyalsCanOpenOption = "Tikin voi aloittaa kuvakorteilla";
inline constexpr std::string_view Only10sOption = "Kymppi on ainoa kaatokortti";
inline constexpr std::string_view DeucesWildOption = "Kakkosen päälle käy mikä tahansa kortti";
inline constexpr std::string_view SpeedLabel = "Pelin nopeus:";
inline constexpr std::string_view PlayerNamesTitle = "Pelaajien nimet";
inline constexpr std::array<std::string_view, 4> PlayerNameLabels = {
    "Pelaaja 1:", "Pelaaja 2:", "Pelaaja 3:", "Pelaaja 4:"};
inline constexpr std::string_view Ok = "OK";
inline constexpr std::string_view Cancel = "Peruuta";

// Game types, also the settings dialog's list in the order of the GameType value.
inline constexpr std::string_view GameTypeKurpalotti = "Kurpalotti";
inline constexpr std::string_view GameTypeFake = "Valekurpalotti";
inline constexpr std::string_view GameTypeSpanish = "Espanjalainen kurpalotti";
inline constexpr std::array<std::string_view, 3> GameTypes = {GameTypeKurpalotti, GameTypeFake,
                                                              GameTypeSpanish};

// Rank names from the ace (index 0) to the king, as RankName gives them.
inline constexpr std::array<std::string_view, 13> RankNames = {
    "ässä", "kakkonen", "kolmonen", "nelonen", "viitonen", "kuutonen", "seiska",
    "kasi", "ysi",      "kymppi",   "jätkä",   "rouva",    "kuningas"};

// The English counterparts, under the same names. The refusals that begin "Et voi", the menus
// and the captions of the two windows have none.
namespace English {
inline constexpr std::string_view NewGameStarting = "Starting new game...";
inline constexpr std::string_view DealingCards = "Dealing cards...";
inline constexpr std::string_view DemoRunning = "Demo running...";
inline constexpr std::string_view TurnOf = "%s turn...";
inline constexpr std::string_view PicksUpCards = "%s is picking up cards...";
inline constexpr std::string_view ChooseCardsToPlay = "Choose cards.";
inline constexpr std::string_view LowestCardOpens = "Smallest rank begins. Choose %s.";
inline constexpr std::string_view ChooseRankOrHigher = "Choose %s or a larger card.";
inline constexpr std::string_view ChooseRank = "Choose %s.";
inline constexpr std::string_view PlayCard = "Play Card";
inline constexpr std::string_view PlayCards = "Play Cards";
inline constexpr std::string_view PickUpTrick = "Pick Up Cards";
inline constexpr std::string_view TryFromDeck = "Try From Deck";
inline constexpr std::string_view CardSingular = "card";
inline constexpr std::string_view CardPlural = "cards";
inline constexpr std::string_view DeckTitle = "Deck";
inline constexpr std::string_view TablePileTitle = "Table";
inline constexpr std::string_view TrashTitle = "Trash";
inline constexpr std::string_view CardLibraryInitFailed = "Unable to initialize cards32.dll.";
inline constexpr std::string_view ConfirmNewGame =
    "Are you sure you want to start a new game? You must restart the game after changing the "
    "rules.";
inline constexpr std::string_view SaveFailed = "Could not save the settings to the file %s.";
inline constexpr std::string_view SaveFolderNotWritable = "The folder cannot be written to.";
inline constexpr std::string_view SaveDiskFull = "The disk is full.";
inline constexpr std::string_view SaveLocked =
    "Another program was saving at the same time and did not finish within a second.";
inline constexpr std::string_view SaveNotAFile = "Something other than a file is in its place.";
inline constexpr std::string_view SaveFailedOther = "The file could not be written.";
inline constexpr std::string_view Version = "Version";
inline constexpr std::string_view ScoreBoxCaption = "Game Score";
inline constexpr std::string_view NameHeading = "Name";
inline constexpr std::string_view ScoreHeading = "Score";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view GameTypeKurpalotti = "Kurpalotti";  // same in both languages
inline constexpr std::string_view GameTypeFake = "Fake Kurpalotti";
inline constexpr std::string_view GameTypeSpanish = "Spanish Kurpalotti";
inline constexpr std::array<std::string_view, 13> RankNames = {
    "ace",   "two",  "three", "four", "five",  "six", "seven",
    "eight", "nine", "ten",   "jack", "queen", "king"};
}  // namespace English

}  // namespace kurpalotti::Locale
