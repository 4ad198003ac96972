// The latest move on the table: the line above the trick, the cards of the latest play framed on
// the trick, and the list of the deal's moves beside the table (F7, the Game menu), newest first
// and remembered across starts. Whole deals are played by the human through the window while an
// observer of our own writes down, in its own words, what every move should read.
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "view/pile_picture.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

// What each move should read, worked out from the reports alone with word tables of the test's
// own, so a slip in the game's wording or in the order of the list shows.
struct ExpectedLines : GameObserver {
    bool english = false;
    bool hidden = false;  // Valekurpalotti: the trick's cards are not named
    std::array<std::string, kSeats> names;
    std::vector<std::string> lines;     // oldest first
    std::vector<bool> places;           // whether line i tells a place
    std::vector<Card> latestPlay;  // the cards the newest move laid on the trick

    std::string Named(Card card) const {
        static const char* const kFi[] = {"ässä",   "kakkonen", "kolmonen", "nelonen", "viitonen",
                                          "kuutonen", "seiska", "kasi",     "ysi",     "kymppi",
                                          "jätkä",  "rouva",    "kuningas"};
        static const char* const kEn[] = {"ace",  "two", "three", "four", "five", "six",  "seven",
                                          "eight", "nine", "ten", "jack", "queen", "king"};
        static const char* const kSuitFi[] = {"risti", "ruutu", "hertta", "pata"};
        static const char* const kSuitEn[] = {"clubs", "diamonds", "hearts", "spades"};
        const int rank = card / 4, suit = card % 4;
        return english ? std::string(kEn[rank]) + " of " + kSuitEn[suit]
                       : std::string(kSuitFi[suit]) + " " + kFi[rank];
    }
    std::string Counted(int count, Card card) const {
        static const char* const kCountFi[] = {"kaksi", "kolme", "neljä", "viisi"};
        static const char* const kCountEn[] = {"two", "three", "four", "five"};
        static const char* const kFi[] = {"ässää",  "kakkosta", "kolmosta", "nelosta", "viitosta",
                                          "kuutosta", "seiskaa", "kasia",   "ysiä",    "kymppiä",
                                          "jätkää", "rouvaa",   "kuningasta"};
        static const char* const kEn[] = {"aces",   "twos",  "threes", "fours", "fives",
                                          "sixes",  "sevens", "eights", "nines", "tens",
                                          "jacks",  "queens", "kings"};
        const std::string number = (english ? kCountEn : kCountFi)[count - 2];
        if (hidden) return number + (english ? " cards" : " korttia");
        return number + " " + (english ? kEn : kFi)[card / 4];
    }
    std::string Cards(std::span<const Card> cards) const {
        if (hidden)
            return cards.size() == 1 ? (english ? "a card" : "kortti")
                                     : Counted(static_cast<int>(cards.size()), 0);
        std::vector<std::string> groups;
        for (std::size_t i = 0; i < cards.size();) {
            std::size_t j = i;
            while (j < cards.size() && cards[j] / 4 == cards[i] / 4)
                ++j;
            groups.push_back(j - i == 1 ? Named(cards[i]) : Counted(static_cast<int>(j - i), cards[i]));
            i = j;
        }
        std::string text;
        for (std::size_t g = 0; g < groups.size(); ++g)
            text += (g == 0 ? "" : g + 1 == groups.size() ? (english ? " and " : " ja ") : ", ") +
                    groups[g];
        return text;
    }
    void Add(std::string line, bool place = false) {
        lines.push_back(std::move(line));
        places.push_back(place);
    }

    void OnDeal(const DealPosition&) override {
        lines.clear();
        places.clear();
        latestPlay.clear();
    }
    void OnPlay(int seat, std::span<const Card> landed) override {
        Add(names[seat] + ": " + Cards(landed));
        latestPlay.assign(landed.begin(), landed.end());
    }
    void OnPass(int seat) override {
        Add(names[seat] + (english ? " played nothing" : " ei pelannut"));
        latestPlay.clear();
    }
    void OnPickup(int seat, int) override {
        Add(names[seat] + (english ? " picked up the cards" : " nosti tikin"));
        latestPlay.clear();
    }
    void OnForcedTake(int seat, int) override {
        Add(names[seat] + (english ? " took the cards" : " sai tikin"));
        latestPlay.clear();
    }
    void OnTry(int, Card card, bool kept) override {
        const Card one[] = {card};
        Add((english ? "From the deck: " : "Pakasta: ") + Cards(one) +
            (kept ? "" : english ? " — does not go" : " — ei käy"));
        latestPlay = {card};
    }
    void OnBurn(int) override {
        Add(english ? "The table burnt" : "Tikki kaatui");
        latestPlay.clear();
    }
    void OnPlace(int seat, int place) override {
        static const char* const kFi[] = {"1. sija", "2. sija", "3. sija", "4. sija"};
        static const char* const kEn[] = {"1st", "2nd", "3rd", "4th"};
        Add(names[seat] + ": " + (english ? kEn : kFi)[place - 1], true);
    }

    // The line above the trick: the newest that is not a place.
    std::string Caption() const {
        for (std::size_t i = lines.size(); i-- > 0;)
            if (!places[i]) return lines[i];
        return {};
    }
};

// The lines of the deal's moves as the list shows them, newest first.
QStringList RowsOf(MainWindow& w) {
    QStringList rows;
    for (int i = 0; i < w.moveList()->count(); ++i)
        rows << w.moveList()->item(i)->text();
    return rows;
}

struct ListCase {
    std::uint32_t seed;
    int language;
    int gameType;
};

class LatestMove : public WindowTest, public ::testing::WithParamInterface<ListCase> {
protected:
    QStringList ListRows() { return RowsOf(w()); }
    QStringList ExpectedRows(const ExpectedLines& expected) {
        QStringList rows;
        for (auto it = expected.lines.rbegin(); it != expected.lines.rend(); ++it)
            rows << QString::fromStdString(*it);
        return rows;
    }
    // Whether the card drawn rightmost on the trick carries the golden frame: its left edge,
    // half way down, is the frame's colour.
    bool TopCardFramed() {
        const Pile& trick = state().piles[kTablePile];
        const int n = CountCards(trick);
        if (n == 0) return false;
        const QImage image = w().table()->picture(kTablePile)->image().toImage();
        const int x = (std::min(n, 4) - 1) * 9 + 2;  // an eighth of the card between cards
        const QColor c = image.pixelColor(x, state().cardHeight / 2);
        return c.red() > 230 && c.green() > 170 && c.green() < 230 && c.blue() < 60;
    }
    void ExpectTableShows(const ExpectedLines& expected, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ListRows(), ExpectedRows(expected));
        EXPECT_EQ(w().table()->caption()->text().toStdString(), expected.Caption());
        const Pile& trick = state().piles[kTablePile];
        const int n = CountCards(trick), k = static_cast<int>(expected.latestPlay.size());
        const bool onTop = k > 0 && k <= n &&
                           std::equal(expected.latestPlay.begin(), expected.latestPlay.end(),
                                      trick.cards.begin() + (n - k));
        EXPECT_EQ(TopCardFramed(), onTop) << "the latest play framed exactly while on top";
    }
};

TEST_P(LatestMove, EveryMoveOfWholeDealsIsToldByTheTrickAndListedNewestFirst) {
    settings.Store(("[Settings]\nLanguage=" + std::to_string(GetParam().language) +
                    "\n[Rules]\nGameType=" + std::to_string(GetParam().gameType) +
                    "\n[Window]\nMoveList=True\n")
                       .c_str());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(w().moveListDock()->isVisible()) << "the list was left open last time";
    ExpectedLines expected;
    expected.english = GetParam().language == kLanguageEnglish;
    expected.hidden = GetParam().gameType == 1;
    for (int seat = 0; seat < kSeats; ++seat)
        expected.names[seat] = state().pileTitles[seat];
    game().SetObserver(&expected);
    game().Seed(GetParam().seed);
    w().menu().newGame->trigger();
    const QString scoreBox = TextOf(w(), &Texts::scoreBoxCaption);
    int framed = 0, checks = 0;
    bool tried = false, pickedUp = false;
    for (int turn = 0; modals.CountTitled(scoreBox) == 0; ++turn) {
        ASSERT_LT(turn, 300) << "the deal does not end";
        ASSERT_TRUE(WaitsForHuman(w())) << "turn " << turn;
        ASSERT_NO_FATAL_FAILURE(ExpectTableShows(expected, "turn " + std::to_string(turn)));
        framed += TopCardFramed();
        ++checks;
        // Now and then the Deck is tried or the trick picked up, so that those are told too.
        Move move = ChooseMove(state());
        if (turn % 5 == 3 && CountCards(state().piles[kDeck]) > 0 && !state().openingPhase &&
            !tried) {
            move = Move{{}, kDeck};
            tried = true;
        } else if (turn % 7 == 5 && CountCards(state().piles[kTablePile]) > 0 && !pickedUp) {
            move = Move{{}, kTablePile};
            pickedUp = true;
        }
        ASSERT_NO_FATAL_FAILURE(MakeMove(w(), move, false)) << "turn " << turn;
    }
    EXPECT_GT(framed, 0) << "no play was ever framed";
    EXPECT_GT(checks, 2);
    EXPECT_TRUE(tried);
    // The next deal's list begins afresh.
    ASSERT_TRUE(WaitsForHuman(w()));
    ExpectTableShows(expected, "the next deal");
}

INSTANTIATE_TEST_SUITE_P(Deals, LatestMove,
                         ::testing::Values(ListCase{4, 0, 0}, ListCase{5, 1, 0}, ListCase{6, 0, 1},
                                           ListCase{7, 1, 2}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Language" +
                                    std::to_string(info.param.language) + "GameType" +
                                    std::to_string(info.param.gameType);
                         });

class MoveList : public WindowTest {
protected:
    void Type(Qt::Key key) { TypeKey(w(), key); }
    QStringList Rows() { return RowsOf(w()); }
    void ExpectOpen(bool open) {
        EXPECT_EQ(w().moveListDock()->isVisible(), open);
        EXPECT_EQ(w().menu().moves->isChecked(), open);
    }
};

// Closed at first; F7 and the menu item open and close it, the window growing by the list's width
// so that the table keeps its scale; the keys stay with the hand.
TEST_F(MoveList, OpensAndClosesBesideTheTableWhichKeepsItsSize) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
    ASSERT_TRUE(WaitsForHuman(w()));
    ExpectOpen(false);
    EXPECT_EQ(w().menu().moves->shortcut(), QKeySequence(Qt::Key_F7));
    const QSize before = w().size();
    const qreal scale = w().table()->scale();

    Type(Qt::Key_F7);
    ExpectOpen(true);
    EXPECT_GT(w().width(), before.width());
    EXPECT_EQ(w().height(), before.height());
    EXPECT_EQ(w().table()->scale(), scale);
    EXPECT_GT(w().moveList()->count(), 0) << "the moves made so far are listed";
    EXPECT_TRUE(WaitsForHuman(w())) << "the hand keeps the keyboard";

    Type(Qt::Key_F7);
    ExpectOpen(false);
    EXPECT_EQ(w().size(), before);

    w().menu().moves->trigger();
    ExpectOpen(true);
    // The list's own close box closes it as the menu item does.
    w().moveListDock()->close();
    QCoreApplication::processEvents();
    ExpectOpen(false);
    EXPECT_EQ(w().size(), before);
}

// Open at the end of one run, open at the start of the next, at the same table size; closed by
// its close box, closed next time.
TEST_F(MoveList, IsRememberedWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    w().resize(700, 600);
    QCoreApplication::processEvents();
    w().menu().moves->trigger();
    const QSize open = w().size();
    game().ApplySettings(SettingsOf(state()));  // a save of the settings, as the dialog's OK
    ASSERT_TRUE(modals.boxes.empty()) << "the save failed";
    EXPECT_EQ(settings.Stored().at("Window/MoveList"), "True");
    EXPECT_EQ(settings.Stored().at("Window/Width"), "700");

    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectOpen(true);
    EXPECT_EQ(w().size(), open);
    w().moveListDock()->close();
    QCoreApplication::processEvents();
    game().ApplySettings(SettingsOf(state()));
    EXPECT_EQ(settings.Stored().at("Window/MoveList"), "False");

    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectOpen(false);
    EXPECT_EQ(w().size(), QSize(700, 600));
}

// Undo takes the list back with the deal, and a game put back at the next start lists the moves
// its deal had, the newest above the trick, as if the deal had been watched.
TEST_F(MoveList, FollowsUndoAndComesBackWithTheResumedGame) {
    settings.Store("[Window]\nMoveList=True\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
    ASSERT_TRUE(WaitsForHuman(w()));
    const QStringList before = Rows();
    const QString captionBefore = w().table()->caption()->text();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
    ASSERT_TRUE(WaitsForHuman(w()));
    ASSERT_GT(Rows().size(), before.size());
    game().Undo();
    ASSERT_TRUE(WaitsForHuman(w()));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(w().table()->caption()->text(), captionBefore);

    window.reset();  // the game is kept as it stands
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(w().table()->caption()->text(), captionBefore);
}

// The item, the list's title and its lines follow the language.
TEST_F(MoveList, FollowsTheLanguage) {
    settings.Store("[Window]\nMoveList=True\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitsForHuman(w()));
    ASSERT_NO_FATAL_FAILURE(MakeMove(w(), ChooseMove(state()), false));
    ASSERT_TRUE(WaitsForHuman(w()));
    EXPECT_EQ(w().menu().moves->text(), QStringLiteral("&Siirrot"));
    EXPECT_EQ(w().moveListDock()->windowTitle(), QStringLiteral("Jaon siirrot"));
    ASSERT_GT(w().moveList()->count(), 0);
    const QString finnish = w().moveList()->item(0)->text();
    Settings english = SettingsOf(state());
    english.frame.Language = 1;
    game().ApplySettings(english);
    EXPECT_EQ(w().menu().moves->text(), QStringLiteral("&Moves"));
    EXPECT_EQ(w().moveListDock()->windowTitle(), QStringLiteral("Moves of the deal"));
    EXPECT_NE(w().moveList()->item(0)->text(), finnish);
    EXPECT_EQ(w().table()->caption()->text(), w().moveList()->item(0)->text());
}

}  // namespace
}  // namespace kurpalotti::gui
