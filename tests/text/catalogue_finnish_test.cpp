// The Finnish catalogue holds the texts the game has always shown, byte for byte. The table is
// written from the texts as they stood before the game had an English catalogue, so a slip made
// while editing the catalogue shows here as a difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include "text/catalogue.h"
#include "text_walk.h"

namespace kurpalotti {
namespace {

// One expected text. Both members are views of string literals, which live as long as the program,
// so rows can be constexpr and copied freely. They also share a type: a row with its two strings
// swapped still compiles, and shows only when the test looks for the name and does not find it.
struct FinnishText {
    // Must be spelt exactly as Walk names the entry, since the name is the only link between a row
    // and the catalogue. Elements of an array carry their index in brackets, counted from zero, so
    // "rankNames[0]" is the ace and "defaultSeatNames[0]" reads "Pelaaja 1".
    std::string_view name;
    // The raw text, before anything is filled in: `%s` stands where a value will go, and the `&`
    // in a menu text is part of what is compared, so "Peli" would not match "&Peli". Spaces count
    // too, as in " ja ", which needs one at each end.
    std::string_view finnish;
};

// Rows are found by name, so their order is free and a new text may go anywhere. Each catalogue
// entry that Walk lists needs exactly one row, and a removed entry must take its row with it.
// Where a long text is split over several lines, the compiler joins the pieces with nothing
// between them, so the space between two words has to stand inside one of the quoted pieces. The
// array's size comes from its rows, and the test uses it as their count.
constexpr FinnishText kFinnishLines[] = {
    {"newGameStarting", "Aloitetaan uusi peli..."},
    {"dealingCards", "Jaetaan kortit..."},
    {"demoRunning", "Demo käynnissä..."},
    {"turnOf", "%s vuoro..."},
    {"picksUpCards", "%s nostaa kortit..."},
    {"chooseCardsToPlay", "Valitse pelattavat kortit."},
    {"lowestCardOpens", "Pienin kortti aloittaa. Valitse %s."},
    {"cannotOpenWithFaceCards",
     "Et voi aloittaa tikkiä kuvakorteilla. Valitse ysi tai pienempi kortti."},
    {"onlyOneBurnCardAtATime", "Et voi pelata kuin yhden kaatokortin kerrallaan."},
    {"chooseRankOrHigher", "Valitse %s tai isompi kortti."},
    {"chooseRank", "Valitse %s."},
    {"cannotBurnLowCardsWithAce",
     "Et voi kaataa ässällä kuvakortteja pienempiä kortteja. Valitse kymppi."},
    {"cannotPlayFaceCardsOnLowCards",
     "Et voi pelata kuvakortteja seiskaa pienempien korttien päälle. Valitse ysi tai pienempi "
     "kortti."},
    {"cannotBurnFaceCardsWithTen", "Et voi kaataa kympillä kuvakortteja. Valitse ässä."},
    {"playCard", "Pelaa kortti tikkiin"},
    {"playCards", "Pelaa kortit tikkiin"},
    {"pickUpTrick", "Nosta tikki"},
    {"tryFromDeck", "Kokeile pakasta"},
    {"cardSingular", "kortti"},
    {"cardPlural", "korttia"},
    {"deckTitle", "Pakka"},
    {"tablePileTitle", "Tikki"},
    {"trashTitle", "Kaatopakka"},
    {"appTitle", "Kurpalotti"},
    {"confirmNewGame",
     "Haluatko varmasti aloittaa uuden pelin? Peli täytyy aloittaa alusta, jos muutat sääntöjä."},
    {"saveFailed", "Asetuksia ei voitu tallentaa tiedostoon %s."},
    {"saveFolderNotWritable", "Kansioon ei voi kirjoittaa."},
    {"saveDiskFull", "Levy on täynnä."},
    {"saveLocked", "Toinen ohjelma tallensi samaan aikaan, eikä vuoroa tullut sekunnissa."},
    {"saveNotAFile", "Tiedoston paikalla on jotain muuta kuin tiedosto."},
    {"saveFailedOther", "Tiedostoa ei voitu kirjoittaa."},
    {"version", "Versio"},
    {"scoreBoxCaption", "Pistetilanne"},
    {"nameHeading", "Nimi"},
    {"scoreHeading", "Pisteet"},
    {"player", "Pelaaja"},
    {"defaultSeatNames[0]", "Pelaaja 1"},
    {"defaultSeatNames[1]", "Pelaaja 2"},
    {"defaultSeatNames[2]", "Pelaaja 3"},
    {"defaultSeatNames[3]", "Pelaaja 4"},
    {"menuGame", "&Peli"},
    {"menuGameNew", "&Uusi peli"},
    {"menuGameSettings", "&Asetukset..."},
    {"menuGameScore", "&Pisteet..."},
    {"menuGameSound", "&Äänet"},
    {"menuGameDemo", "&Demo"},
    {"menuGameExit", "&Lopeta"},
    {"menuHelp", "&Ohje"},
    {"menuHelpContents", "&Ohjeen aiheet"},
    {"menuHelpAbout", "&Tietoja..."},
    {"rulesTitle", "Säännöt"},
    {"panelRoyalsCanOpen", "Kuvat"},
    {"panelOnly10s", "Vain 10"},
    {"panelDeucesWild", "Juvelat"},
    {"settingsCaption", "Asetukset"},
    {"gameTypeLabel", "Pelitapa:"},
    {"royalsCanOpenOption", "Tikin voi aloittaa kuvakorteilla"},
    {"only10sOption", "Kymppi on ainoa kaatokortti"},
    {"deucesWildOption", "Kakkosen päälle käy mikä tahansa kortti"},
    {"speedLabel", "Pelin nopeus:"},
    {"playerNamesTitle", "Pelaajien nimet"},
    {"playerNameLabels[0]", "Pelaaja 1:"},
    {"playerNameLabels[1]", "Pelaaja 2:"},
    {"playerNameLabels[2]", "Pelaaja 3:"},
    {"playerNameLabels[3]", "Pelaaja 4:"},
    {"ok", "OK"},
    {"cancel", "Peruuta"},
    {"rankNames[0]", "ässä"},
    {"rankNames[1]", "kakkonen"},
    {"rankNames[2]", "kolmonen"},
    {"rankNames[3]", "nelonen"},
    {"rankNames[4]", "viitonen"},
    {"rankNames[5]", "kuutonen"},
    {"rankNames[6]", "seiska"},
    {"rankNames[7]", "kasi"},
    {"rankNames[8]", "ysi"},
    {"rankNames[9]", "kymppi"},
    {"rankNames[10]", "jätkä"},
    {"rankNames[11]", "rouva"},
    {"rankNames[12]", "kuningas"},
    {"menuGameUndo", "&Kumoa"},
    {"confirmEndGame", "Haluatko varmasti lopettaa tämän pelin ja aloittaa uuden?"},
    {"abandonedDealCounts", "Kesken oleva jako lasketaan tilastoihin viimeiseksi sijaksesi."},
    {"yes", "Kyllä"},
    {"no", "Ei"},
    {"gameNotSaved", "Peliä ei voitu tallentaa kansioon %s. Peli jatkuu, mutta sitä ei voi jatkaa, jos ohjelma suljetaan."},
    {"undoneDealsLine", "Jakoja, joissa käytettiin Kumoa-toimintoa (ei laskettu mukaan): %s"},
    {"resetStatisticsFailed", "Tilastoja ei voitu nollata: tiedostoon %s ei voitu kirjoittaa."},
    {"gameTypes[0]", "Kurpalotti"},
    {"gameTypes[1]", "Valekurpalotti"},
    {"gameTypes[2]", "Espanjalainen kurpalotti"},
    // Shown by the help window, the About box and the ending on a signal.
    {"helpCaption", "Kurpalotti – Ohje"},
    {"helpMissing",
     "<h2>Ohjetta ei löytynyt</h2><p>Ohjesivua <tt>kurpalotti.html</tt> ei löytynyt ohjelman "
     "kansiosta eikä asennetuista tiedostoista. Peli toimii silti normaalisti.</p>"},
    {"helpPage", "kurpalotti.html"},
    {"legalNotice", "Copyright © 2001 Kurpalotin tekijät"},
    {"notSavedInTime", "asetuksia ei ehditty tallentaa ennen loppua."},
    // New with the English catalogue: the deck's failure names the file instead of a library,
    // and the texts of the hint, the statistics and the new settings.
    {"cardDeckUnreadable", "Korttipakan %s lukeminen epäonnistui."},
    {"hintTryFromDeck", "Vihje: kokeile pakasta."},
    {"hintPickUpTrick", "Vihje: nosta tikki."},
    {"menuGameStatistics", "&Tilastot..."},
    {"menuGameHint", "&Vihje"},
    {"speedSlow", "Hidas"},
    {"speedFast", "Nopea"},
    {"languageLabel", "Kieli / Language:"},
    {"moreSettingsTitle", "Muut asetukset"},
    {"languageNames[0]", "Suomi"},
    {"languageNames[1]", "English"},
    {"cardBackLabel", "Kortin selkä:"},
    {"soundOption", "Äänet"},
    {"animatedCardsOption", "Liikkuvat kortit"},
    {"levelLabel", "Taso:"},
    {"levelNames[0]", "Tavallinen"},
    {"levelNames[1]", "Vahva"},
    {"levelNames[2]", "Helppo"},
    {"statisticsCaption", "Tilastot"},
    {"seatHeading", "Pelaaja"},
    {"dealsHeading", "Jakoja"},
    {"placeHeadings[0]", "1. sija"},
    {"placeHeadings[1]", "2. sija"},
    {"placeHeadings[2]", "3. sija"},
    {"placeHeadings[3]", "4. sija"},
    {"pointsPerDealHeading", "Pisteitä/jako"},
    {"gamesHeading", "Pelejä"},
    {"levelsLine", "Tietokonepelaajien tasot: %s"},
    {"firstPlaceShareCaption", "Osuutesi ensimmäisistä sijoista:"},
    {"resetStatistics", "Nollaa"},
    {"confirmResetStatistics", "Haluatko varmasti nollata tilastot?"},
    {"close", "Sulje"},
    {"saveFileUnread", "Tiedostoa ei voitu lukea, joten se jätettiin ennalleen."},
    {"settingsUnread",
     "Asetustiedostoa %s ei voitu lukea. Peli käyttää oletusasetuksia eikä kirjoita "
     "tiedoston päälle: nyt tehtyjä muutoksia ei tallenneta."},
    {"filesShared",
     "Toinen Kurpalotti saattaa käyttää asetustiedostoa %s. Tämä peli ei tallenna "
     "asetuksiaan, peliään eikä tilastojaan, jottei se kirjoita toisen tiedostojen päälle."},
    {"saveAbandoned", "Kurpalotti: asetuksia ei ehditty tallentaa ennen loppua."},
    {"menuGameFullScreen", "Koko &näyttö"},
    {"seatsMove", "%s:"},
    {"pickedUpTrick", "%s nosti tikin"},
    {"tookTrickAtEnd", "%s sai tikin"},
    {"playedNothing", "%s ei pelannut"},
    {"triedKept", "Pakasta: %s"},
    {"triedRefused", "Pakasta: %s — ei käy"},
    {"trickBurnt", "Tikki kaatui"},
    {"hiddenCard", "kortti"},
    {"andWord", " ja "},
    {"countWords[0]", "kaksi"},
    {"countWords[1]", "kolme"},
    {"countWords[2]", "neljä"},
    {"countWords[3]", "viisi"},
    {"countWords[4]", "kuusi"},
    {"countWords[5]", "seitsemän"},
    {"countWords[6]", "kahdeksan"},
    {"rankNamesCounted[0]", "ässää"},
    {"rankNamesCounted[1]", "kakkosta"},
    {"rankNamesCounted[2]", "kolmosta"},
    {"rankNamesCounted[3]", "nelosta"},
    {"rankNamesCounted[4]", "viitosta"},
    {"rankNamesCounted[5]", "kuutosta"},
    {"rankNamesCounted[6]", "seiskaa"},
    {"rankNamesCounted[7]", "kasia"},
    {"rankNamesCounted[8]", "ysiä"},
    {"rankNamesCounted[9]", "kymppiä"},
    {"rankNamesCounted[10]", "jätkää"},
    {"rankNamesCounted[11]", "rouvaa"},
    {"rankNamesCounted[12]", "kuningasta"},
    {"cardNames[0]", "risti %s"},
    {"cardNames[1]", "ruutu %s"},
    {"cardNames[2]", "hertta %s"},
    {"cardNames[3]", "pata %s"},
    {"menuGameMoves", "&Siirrot"},
    {"movesTitle", "Jaon siirrot"},
    {"levelOfSeat", "%s: taso"},
    {"cardBackNames[0]", "Punainen"},
    {"cardBackNames[1]", "Sininen"},
    {"cardBackNames[2]", "Sininen ruudullinen"},
    {"cardBackNames[3]", "Vihreä raidallinen"},
    {"cardBackNames[4]", "Violetti ristikko"},
    {"cardBackNames[5]", "Oranssi ruudullinen"},
    {"cardBackNames[6]", "Harmaa raidallinen"},
    {"cardBackNames[7]", "Punainen ristikko"},
};

// Three checks work together: no name stands twice in the table, every catalogue entry has a row
// with the same text, and both sides have the same number of entries. The second alone would pass
// over a row left behind for a deleted text, and the count alone would pass over a renamed one.
// The checks do not stop the test at the first failure, so one run lists every difference.
TEST(Catalogue, FinnishIsTheGamesWordingByteForByte) {
    // Finnish is asked for by its constant, so the result does not hang on which language a game
    // has selected. The list is kept in a variable because both the loop and the final count need
    // it.
    const std::vector<NamedText> all = Walk(TextsFor(kLanguageFinnish));
    std::set<std::string_view> named;
    for (const FinnishText& row : kFinnishLines) {
        // `second` is false when the name was already in the set. The search below stops at the
        // first match, so the text of a repeated row would never be compared; the count at the end
        // could tell that something is off, but not which row.
        EXPECT_TRUE(named.insert(row.name).second) << row.name << " twice in the table";
    }
    for (const NamedText& entry : all) {
        // Looks through the table from the top for each entry and gives the first row with that
        // name, or the end of the table when there is none.
        const auto row = std::find_if(std::begin(kFinnishLines), std::end(kFinnishLines),
                                      [&](const FinnishText& r) { return r.name == entry.name; });
        // The end of the table is not a row and must not be read, so a missing name has to be
        // dealt with before the texts are compared. The failure is recorded and the loop goes on
        // to the next entry, which lets several new texts be reported together.
        if (row == std::end(kFinnishLines)) {
            ADD_FAILURE() << entry.name << " is not in the table";
            continue;
        }
        // Compares length and bytes, with no folding of case, accents or spaces. The entry's name
        // is added to the message because the two texts alone may not tell which entry they belong
        // to.
        EXPECT_EQ(entry.text, row->finnish) << entry.name;
    }
    // The loop goes from catalogue to table and never notices a row that no entry asked for. With
    // ten rows and nine entries, all nine can match and only this comparison fails, 10 against 9.
    // It finds that there is a surplus, not which row it is.
    EXPECT_EQ(std::size(kFinnishLines), all.size()) << "the table names a text the catalogue lacks";
}

}  // namespace
}  // namespace kurpalotti
