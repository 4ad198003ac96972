// The game's texts in Finnish, the language it shows unless told otherwise.
#pragma once

#include "text/catalogue.h"

namespace kurpalotti {

// The word order may differ from the English, since each text places its own "%s": the queen of
// hearts is "hertta rouva", with the suit first. After a count the rank comes from
// rankNamesCounted, so three kings join countWords[1] and rankNamesCounted[12] as "kolme
// kuningasta", not "kuningas". The blanks around "ja" in andWord belong to the text; without them
// the groups of a play would run together. Letters such as "ä" take two bytes in UTF-8, so the
// size of a text is not its number of letters: "ässä" has four letters and six bytes.
inline constexpr Texts kFinnishTexts = {
    .newGameStarting = "Aloitetaan uusi peli...",
    .dealingCards = "Jaetaan kortit...",
    .demoRunning = "Demo käynnissä...",
    .turnOf = "%s vuoro...",
    .picksUpCards = "%s nostaa kortit...",
    .chooseCardsToPlay = "Valitse pelattavat kortit.",
    .lowestCardOpens = "Pienin kortti aloittaa. Valitse %s.",
    .hintTryFromDeck = "Vihje: kokeile pakasta.",
    .hintPickUpTrick = "Vihje: nosta tikki.",

    .cannotOpenWithFaceCards =
        "Et voi aloittaa tikkiä kuvakorteilla. Valitse ysi tai pienempi kortti.",
    .onlyOneBurnCardAtATime = "Et voi pelata kuin yhden kaatokortin kerrallaan.",
    .chooseRankOrHigher = "Valitse %s tai isompi kortti.",
    .chooseRank = "Valitse %s.",
    .cannotBurnLowCardsWithAce =
        "Et voi kaataa ässällä kuvakortteja pienempiä kortteja. Valitse kymppi.",
    .cannotPlayFaceCardsOnLowCards =
        "Et voi pelata kuvakortteja seiskaa pienempien korttien "
        "päälle. Valitse ysi tai pienempi kortti.",
    .cannotBurnFaceCardsWithTen = "Et voi kaataa kympillä kuvakortteja. Valitse ässä.",

    .playCard = "Pelaa kortti tikkiin",
    .playCards = "Pelaa kortit tikkiin",
    .pickUpTrick = "Nosta tikki",
    .tryFromDeck = "Kokeile pakasta",

    .deckTitle = "Pakka",
    .tablePileTitle = "Tikki",
    .trashTitle = "Kaatopakka",
    .cardSingular = "kortti",
    .cardPlural = "korttia",

    .player = "Pelaaja",
    .defaultSeatNames = {"Pelaaja 1", "Pelaaja 2", "Pelaaja 3", "Pelaaja 4"},

    .appTitle = "Kurpalotti",
    .cardDeckUnreadable = "Korttipakan %s lukeminen epäonnistui.",
    .confirmNewGame =
        "Haluatko varmasti aloittaa uuden pelin? Peli täytyy aloittaa alusta, jos "
        "muutat sääntöjä.",
    .saveFailed = "Asetuksia ei voitu tallentaa tiedostoon %s.",
    .saveFolderNotWritable = "Kansioon ei voi kirjoittaa.",
    .saveDiskFull = "Levy on täynnä.",
    .saveLocked = "Toinen ohjelma tallensi samaan aikaan, eikä vuoroa tullut sekunnissa.",
    .saveNotAFile = "Tiedoston paikalla on jotain muuta kuin tiedosto.",
    .saveFailedOther = "Tiedostoa ei voitu kirjoittaa.",
    .notSavedInTime = "asetuksia ei ehditty tallentaa ennen loppua.",
    .version = "Versio",
    .legalNotice = "Copyright © 2001 Kurpalotin tekijät",
    .scoreBoxCaption = "Pistetilanne",
    .nameHeading = "Nimi",
    .scoreHeading = "Pisteet",

    .menuGame = "&Peli",
    .menuGameNew = "&Uusi peli",
    .menuGameSettings = "&Asetukset...",
    .menuGameScore = "&Pisteet...",
    .menuGameStatistics = "&Tilastot...",
    .menuGameHint = "&Vihje",
    .menuGameSound = "&Äänet",
    .menuGameDemo = "&Demo",
    .menuGameExit = "&Lopeta",
    .menuHelp = "&Ohje",
    .menuHelpContents = "&Ohjeen aiheet",
    .menuHelpAbout = "&Tietoja...",

    .rulesTitle = "Säännöt",
    .panelRoyalsCanOpen = "Kuvat",
    .panelOnly10s = "Vain 10",
    .panelDeucesWild = "Juvelat",

    .settingsCaption = "Asetukset",
    .gameTypeLabel = "Pelitapa:",
    .gameTypes = {"Kurpalotti", "Valekurpalotti", "Espanjalainen kurpalotti"},
    .royalsCanOpenOption = "Tikin voi aloittaa kuvakorteilla",
    .only10sOption = "Kymppi on ainoa kaatokortti",
    .deucesWildOption = "Kakkosen päälle käy mikä tahansa kortti",
    .speedLabel = "Pelin nopeus:",
    .speedSlow = "Hidas",
    .speedFast = "Nopea",
    .playerNamesTitle = "Pelaajien nimet",
    .playerNameLabels = {"Pelaaja 1:", "Pelaaja 2:", "Pelaaja 3:", "Pelaaja 4:"},
    .moreSettingsTitle = "Muut asetukset",
    .languageLabel = "Kieli / Language:",
    .languageNames = {"Suomi", "English"},
    .cardBackLabel = "Kortin selkä:",
    .soundOption = "Äänet",
    .animatedCardsOption = "Liikkuvat kortit",
    .levelLabel = "Taso:",
    .levelNames = {"Tavallinen", "Vahva", "Helppo"},
    .ok = "OK",
    .cancel = "Peruuta",

    .statisticsCaption = "Tilastot",
    .seatHeading = "Pelaaja",
    .dealsHeading = "Jakoja",
    .placeHeadings = {"1. sija", "2. sija", "3. sija", "4. sija"},
    .pointsPerDealHeading = "Pisteitä/jako",
    .gamesHeading = "Pelejä",
    .levelsLine = "Tietokonepelaajien tasot: %s",
    .firstPlaceShareCaption = "Osuutesi ensimmäisistä sijoista:",
    .resetStatistics = "Nollaa",
    .confirmResetStatistics = "Haluatko varmasti nollata tilastot?",
    .close = "Sulje",

    .helpCaption = "Kurpalotti – Ohje",
    .helpMissing =
        "<h2>Ohjetta ei löytynyt</h2><p>Ohjesivua <tt>kurpalotti.html</tt> ei löytynyt "
        "ohjelman kansiosta eikä asennetuista tiedostoista. Peli toimii silti "
        "normaalisti.</p>",
    .helpPage = "kurpalotti.html",

    .rankNames = {"ässä", "kakkonen", "kolmonen", "nelonen", "viitonen", "kuutonen", "seiska",
                  "kasi", "ysi", "kymppi", "jätkä", "rouva", "kuningas"},

    .menuGameUndo = "&Kumoa",
    .confirmEndGame = "Haluatko varmasti lopettaa tämän pelin ja aloittaa uuden?",
    .abandonedDealCounts = "Kesken oleva jako lasketaan tilastoihin viimeiseksi sijaksesi.",
    .yes = "Kyllä",
    .no = "Ei",
    .gameNotSaved =
        "Peliä ei voitu tallentaa kansioon %s. Peli jatkuu, mutta sitä ei voi jatkaa, jos "
        "ohjelma suljetaan.",
    .undoneDealsLine = "Jakoja, joissa käytettiin Kumoa-toimintoa (ei laskettu mukaan): %s",
    .resetStatisticsFailed = "Tilastoja ei voitu nollata: tiedostoon %s ei voitu kirjoittaa.",
    .saveFileUnread = "Tiedostoa ei voitu lukea, joten se jätettiin ennalleen.",
    .settingsUnread =
        "Asetustiedostoa %s ei voitu lukea. Peli käyttää oletusasetuksia eikä kirjoita "
        "tiedoston päälle: nyt tehtyjä muutoksia ei tallenneta.",
    .filesShared =
        "Toinen Kurpalotti saattaa käyttää asetustiedostoa %s. Tämä peli ei tallenna "
        "asetuksiaan, peliään eikä tilastojaan, jottei se kirjoita toisen tiedostojen päälle.",
    .saveAbandoned = "Kurpalotti: asetuksia ei ehditty tallentaa ennen loppua.",
    .menuGameFullScreen = "Koko &näyttö",  // K is Kumoa's

    .seatsMove = "%s:",
    .pickedUpTrick = "%s nosti tikin",
    .tookTrickAtEnd = "%s sai tikin",
    .playedNothing = "%s ei pelannut",
    .triedKept = "Pakasta: %s",
    .triedRefused = "Pakasta: %s — ei käy",
    .trickBurnt = "Tikki kaatui",
    .hiddenCard = "kortti",
    .andWord = " ja ",
    .countWords = {"kaksi", "kolme", "neljä", "viisi", "kuusi", "seitsemän", "kahdeksan"},
    .rankNamesCounted = {"ässää", "kakkosta", "kolmosta", "nelosta", "viitosta", "kuutosta",
                         "seiskaa", "kasia", "ysiä", "kymppiä", "jätkää", "rouvaa", "kuningasta"},
    .cardNames = {"risti %s", "ruutu %s", "hertta %s", "pata %s"},
    .menuGameMoves = "&Siirrot",
    .movesTitle = "Jaon siirrot",
    .levelOfSeat = "%s: taso",
    .cardBackNames = {"Punainen", "Sininen", "Sininen ruudullinen", "Vihreä raidallinen",
                      "Violetti ristikko", "Oranssi ruudullinen", "Harmaa raidallinen",
                      "Punainen ristikko"},
    .menuNetwork = "&Verkkopeli",
    .menuNetworkHost = "&Avaa pöytä...",
    .menuNetworkJoin = "&Liity pöytään...",
    .menuNetworkLeave = "&Poistu pöydästä",
    .hostTitle = "Avaa pöytä",
    .joinTitle = "Liity pöytään",
    .addressLabel = "Osoite:",
    .portLabel = "Portti:",
    .tableLabel = "Pöytä:",
    .codeLabel = "Koodi:",
    .peopleLabel = "Ihmisiä pöydässä:",
    .moveTimeLabel = "Aikaa siirtoon (s):",
    .tableOpen = "Pöytä on auki. Anna ystävillesi osoite, portti ja koodi. Peli alkaa, kun kaikki ovat liittyneet.",
    .waitingForPlayers = "Odotetaan pelaajia...",
    .hostFailed = "Pöytää ei voitu avata: %s",
    .joinFailed = "Pöytään ei päästy: %s",
    .networkGameOver = "Verkkopeli päättyi: %s. Oma pelisi jatkuu.",
    .networkReasons = {"väärä koodi", "pöytä on täynnä", "pöytää ei ole", "paikka ei ole vapaa", "pöydän avaaja lopetti", "yhteys katkesi"},
};

}  // namespace kurpalotti
