// Whole deals played by the human through the window alone: every card chosen by a click on the
// fan or a key on the hand, every move made with the action button by mouse or Return, until
// the score box ends the deal.
#include <gmock/gmock.h>

#include <QImage>
#include <QLabel>
#include <algorithm>
#include <array>
#include <set>

#include "text/fill_in.h"
#include "text/possessive.h"

#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

const QColor kGreen(0, 128, 0);

// The share of a widget's area, on the window's own picture, that is not table green.
double CoveredShare(const QImage& shot, MainWindow& w, QWidget* widget) {
    const QRect area(widget->mapTo(&w, QPoint(0, 0)), widget->size());
    int covered = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(x, y) != kGreen) ++covered;
    return area.isEmpty() ? 0.0 : double(covered) / (area.width() * area.height());
}

// The share of a widget's area that is near white: the faces of cards.
double WhiteShare(const QImage& shot, MainWindow& w, QWidget* widget) {
    const QRect area(widget->mapTo(&w, QPoint(0, 0)), widget->size());
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230) ++white;
        }
    return area.isEmpty() ? 0.0 : double(white) / (area.width() * area.height());
}

struct DealCase {
    std::uint32_t seed;
    int language;  // the stored Language value
};

class HumanDeal : public WindowTest, public ::testing::WithParamInterface<DealCase> {
protected:
    // Every line the status bar may show in a deal, in the language in force: a name is the
    // seat's as stored, the possessive the language's.
    std::set<QString> StatusLines() {
        const Texts& t = game().texts();
        std::set<QString> lines = {QString(), TextOf(w(), &Texts::chooseCardsToPlay),
                                   TextOf(w(), &Texts::dealingCards),
                                   TextOf(w(), &Texts::newGameStarting)};
        for (int seat = 0; seat < kSeats; ++seat) {
            const std::string& name = state().pileTitles[seat];
            lines.insert(
                QString::fromStdString(FillIn(t.turnOf, Possessive(name, state().frame.Language))));
            lines.insert(QString::fromStdString(FillIn(t.picksUpCards, name)));
        }
        return lines;
    }
};

TEST_P(HumanDeal, IsPlayedToTheScoreBoxByClicksAndKeys) {
    if (GetParam().language != 0)
        settings.Store(
            ("[Settings]\nLanguage=" + std::to_string(GetParam().language) + "\n").c_str());
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString scoreBox = TextOf(w(), &Texts::scoreBoxCaption);
    const std::set<QString> statusLines = StatusLines();
    std::set<QString> seenLines;
    // A deal of our own choosing, dealt by the menu's New Game while the human is to move.
    game().Seed(GetParam().seed);
    const int dealsBefore = events.deals;
    w().menu().newGame->trigger();
    ASSERT_EQ(events.deals, dealsBefore + 1);
    ASSERT_TRUE(WaitsForHuman(w()));

    // Every hand is on the table as the window shows it: the human's faces, the others' backs.
    const QImage shot = w().grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int seat = 0; seat < kSeats; ++seat) {
        // Five each, or more for a seat that has had to take a trick already.
        EXPECT_GE(CountCards(state().piles[seat]), 5) << "seat " << seat;
        EXPECT_GT(CoveredShare(shot, w(), w().table()->picture(seat)), 0.8) << "seat " << seat;
        EXPECT_TRUE(w().table()->label(seat)->isVisible()) << "seat " << seat;
    }
    EXPECT_EQ(CountCards(state().piles[0]), 5);
    EXPECT_GT(WhiteShare(shot, w(), w().table()->picture(0)), 0.3);
    for (int seat = 1; seat < kSeats; ++seat)
        EXPECT_LT(WhiteShare(shot, w(), w().table()->picture(seat)), 0.3) << "seat " << seat;
    EXPECT_GT(CoveredShare(shot, w(), w().table()->picture(kDeck)), 0.8);
    EXPECT_FALSE(w().table()->picture(kTrash)->isVisible());

    // Each move is watched at the game's pauses, so that what the window picked is known to be
    // what the game moved: the selected cards onto the trick, the Deck's top card onto it, or
    // the trick into the hand.
    int moves = 0;
    for (int turn = 0; modals.CountTitled(scoreBox) == 0; ++turn) {
        ASSERT_LT(turn, 300) << "the deal does not end";
        ASSERT_TRUE(WaitsForHuman(w())) << "turn " << turn;
        const Move move = ChooseMove(state());
        std::vector<Card> chosen;
        for (int slot : move.picks)
            chosen.push_back(state().piles[0].cards[slot]);
        std::sort(chosen.begin(), chosen.end());
        const int hand = CountCards(state().piles[0]);
        const int table = CountCards(state().piles[kTablePile]);
        const int deck = CountCards(state().piles[kDeck]);
        const Card deckTop = TopCard(state().piles[kDeck]);
        bool seen = false;
        onSleep = [&](int) {
            seenLines.insert(w().statusLine()->text());
            const Pile& t = state().piles[kTablePile];
            const int n = CountCards(t);
            if (!chosen.empty() && n == table + static_cast<int>(chosen.size())) {
                std::vector<Card> top(t.cards.begin() + table, t.cards.begin() + n);
                std::sort(top.begin(), top.end());
                seen = seen || top == chosen;
            } else if (move.pile == kDeck && chosen.empty()) {
                seen = seen || (CountCards(state().piles[kDeck]) == deck - 1 && n == table + 1 &&
                                TopCard(t) == deckTop);
            } else if (move.pile == kTablePile && chosen.empty()) {
                seen = seen || (n == 0 && CountCards(state().piles[0]) == hand + table);
            }
        };
        ASSERT_NO_FATAL_FAILURE(MakeMove(w(), move, turn % 2 == 1)) << "turn " << turn;
        onSleep = nullptr;
        EXPECT_TRUE(seen) << "turn " << turn << ": the game did not make the move chosen";
        ++moves;
    }
    EXPECT_GE(moves, 2);

    // The score box: every seat once, highest score first, each line ending in CR LF, and the
    // points of one deal.
    ASSERT_EQ(modals.CountTitled(scoreBox), 1);
    const QStringList lines = modals.boxes.back().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7) << modals.boxes.back().text.toStdString();
    EXPECT_EQ(lines[0], GetParam().language == kLanguageEnglish
                            ? QStringLiteral("Name\t\tScore")
                            : QStringLiteral("Nimi\t\tPisteet"));
    // Every status line of the deal was one of the language's own, the turns announced among
    // them.
    EXPECT_TRUE(seenLines.count(QString::fromStdString(
        FillIn(game().texts().turnOf, Possessive(state().pileTitles[1], state().frame.Language)))));
    for (const QString& line : seenLines)
        EXPECT_TRUE(statusLines.count(line)) << "status line: " << line.toStdString();
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[6], QString());
    std::vector<int> listed;
    int previous = 1000, total = 0;
    for (int i = 2; i < 6; ++i) {
        const QStringList fields = lines[i].split(QStringLiteral("\t\t"));
        ASSERT_EQ(fields.size(), 2) << lines[i].toStdString();
        const int seat = static_cast<int>(std::find(state().pileTitles.begin(),
                                                    state().pileTitles.begin() + kSeats,
                                                    fields[0].toStdString()) -
                                          state().pileTitles.begin());
        ASSERT_LT(seat, kSeats) << lines[i].toStdString();
        listed.push_back(seat);
        EXPECT_EQ(fields[1], QString::number(state().scores[seat]));
        EXPECT_LE(state().scores[seat], previous) << "not highest first";
        previous = state().scores[seat];
        total += state().scores[seat];
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 3}));
    // 3 + 2 + 1 + 0; 3 + 2 when two seats were left going round too long; 3 or 0 when the
    // deal came back to a position it had been in, with one seat out or none.
    EXPECT_THAT((std::array<int, 4>{0, 3, 5, 6}), ::testing::Contains(total));
    // The next deal followed, up to the human's first move.
    EXPECT_EQ(events.deals, dealsBefore + 2);
    EXPECT_TRUE(WaitsForHuman(w()));
    // Offscreen there is no window manager to hand the activation back after the score box.
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), w().table()->picture(0));
}

// Three deals in Finnish, two in English, and one under a Language value out of range, which
// reads Finnish.
INSTANTIATE_TEST_SUITE_P(Seeds, HumanDeal,
                         ::testing::Values(DealCase{1, 0}, DealCase{2, 0}, DealCase{3, 0},
                                           DealCase{1, 1}, DealCase{3, 1}, DealCase{2, 7}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Language" +
                                    std::to_string(info.param.language);
                         });

}  // namespace
}  // namespace kurpalotti::gui
