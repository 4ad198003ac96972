// The table as a screen reader reads it: the names of the seven pile pictures (their tooltips,
// with the card counts), the four seat labels, the action button and the status line, read
// through the accessibility interface, as they change while the cards move.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "game/game_observer.h"
#include "support/game_access.h"
#include "text/rank_name.h"
#include "table_rig.h"
#include "view/pile_picture.h"
#include "view/table_widget.h"

namespace kurpalotti::robust {
namespace {

// The keys that name hand positions 1..36.
constexpr char kHandKeys[] = "1234567890qwertyuiopasdfghjklzxcvbnm";

QString NameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no accessible interface>");
}

// A pile's tooltip as the player reads it: "Pakka: 32 korttia", "Tikki: 1 kortti".
QString PileName(const GameState& state, int index) {
    const int n = CountCards(state.piles[index]);
    return QString::fromStdString(state.pileTitles[index]) +
           QStringLiteral(": %1 %2").arg(n).arg(n == 1 ? QStringLiteral("kortti")
                                                       : QStringLiteral("korttia"));
}

// The seven pictures and four labels whose names differ from what the piles and the seat
// names say, one line each.
QStringList Disagreements(MainWindow& w) {
    QStringList wrong;
    const GameState& state = Writable(w.game());
    for (int i = 0; i < kPileCount; ++i) {
        const QString name = NameOf(w.table()->picture(i));
        if (name != PileName(state, i))
            wrong << QStringLiteral("picture %1: \"%2\", the pile: \"%3\"")
                         .arg(i)
                         .arg(name, PileName(state, i));
    }
    for (int seat = 0; seat < kSeats; ++seat) {
        const QString name = NameOf(w.table()->label(seat));
        if (name != QString::fromStdString(state.pileTitles[seat]))
            wrong << QStringLiteral("label %1: \"%2\"").arg(seat).arg(name);
    }
    return wrong;
}

// Reads the whole table as the deal ends and at every turn's end.
struct Reader : GameObserver {
    MainWindow* window = nullptr;
    std::vector<QString> atDeal;  // pictures 0..6, labels 0..3, the status line
    QStringList disagreements;
    int checks = 0;
    std::vector<int> turns;  // the seats the turn passed to

    void OnDeal(const DealPosition&) override {
        if (!atDeal.empty()) return;
        for (int i = 0; i < kPileCount; ++i)
            atDeal.push_back(NameOf(window->table()->picture(i)));
        for (int seat = 0; seat < kSeats; ++seat)
            atDeal.push_back(NameOf(window->table()->label(seat)));
        atDeal.push_back(NameOf(window->statusLine()));
    }
    void OnTurn(int seat) override {
        turns.push_back(seat);
        Check();
    }
    void AfterTurn(const DealPosition&) override { Check(); }
    void Check() {
        ++checks;
        for (const QString& line : Disagreements(*window))
            disagreements << QStringLiteral("check %1, %2").arg(checks).arg(line);
    }
};

// Listens as a screen reader polling the table would: at every pause of the game it reads the
// names of the human's hand, the trick and the status line, and writes down each new one.
class Accessibility : public TableTest {
protected:
    std::map<QObject*, std::vector<QString>> heard;

    void Listen(std::vector<QObject*> objects) {
        onPause = [this, objects] {
            for (QObject* object : objects) {
                std::vector<QString>& names = heard[object];
                const QString name = NameOf(object);
                if (names.empty() || names.back() != name) names.push_back(name);
            }
        };
    }
};

TEST_F(Accessibility, NamesOfTheTableFollowTheCards) {
    Watchdog watchdog(60);
    Reader reader;
    Make(&reader);
    reader.window = window.get();
    game().Seed(20011);  // the same deals every run
    game().StartUp();
    ASSERT_TRUE(game().Idle());
    TableWidget* table = window->table();

    // Straight after the deal: five cards a seat, the rest in the Deck, nothing elsewhere.
    const std::vector<QString> expectedAtDeal = {QStringLiteral("Pelaaja 1: 5 korttia"),
                                                 QStringLiteral("Pelaaja 2: 5 korttia"),
                                                 QStringLiteral("Pelaaja 3: 5 korttia"),
                                                 QStringLiteral("Pelaaja 4: 5 korttia"),
                                                 QStringLiteral("Pakka: 32 korttia"),
                                                 QStringLiteral("Tikki: 0 korttia"),
                                                 QStringLiteral("Kaatopakka: 0 korttia"),
                                                 QStringLiteral("Pelaaja 1"),
                                                 QStringLiteral("Pelaaja 2"),
                                                 QStringLiteral("Pelaaja 3"),
                                                 QStringLiteral("Pelaaja 4"),
                                                 QString()};
    EXPECT_EQ(reader.atDeal, expectedAtDeal);

    // The human's turn: the prompt, and every name as the piles stand.
    // The human who opens the deal is told which rank opens it.
    EXPECT_EQ(NameOf(window->statusLine()),
              state().openingPhase
                  ? QStringLiteral("Pienin kortti aloittaa. Valitse %1.")
                        .arg(QString::fromUtf8(RankName(state().openingRank).data()))
                  : QStringLiteral("Valitse pelattavat kortit."));
    EXPECT_EQ(Disagreements(*window), QStringList());

    // A card chosen from the keyboard: the button's name says what it will do. A hand with
    // nothing to play draws or picks up first.
    int handBefore = 0;
    int trickBefore = 0;
    for (int tries = 0; tries < 20 && game().PendingAction() == HumanAction::None; ++tries) {
        handBefore = CountCards(state().piles[0]);
        trickBefore = CountCards(state().piles[kTablePile]);
        for (int slot = 0;
             slot < handBefore && slot < 36 && game().PendingAction() == HumanAction::None; ++slot)
            QTest::keyClick(table->picture(0), kHandKeys[slot]);
        if (game().PendingAction() == HumanAction::None) {
            ASSERT_TRUE(MoveOnce(game()));
        }
    }
    ASSERT_EQ(game().PendingAction(), HumanAction::PlayCard);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(table->actionButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Pelaa kortti tikkiin"));
    EXPECT_FALSE(button->state().invisible);
    EXPECT_EQ(NameOf(window->statusLine()), QStringLiteral("Valitse pelattavat kortit."));

    // Pressed as assistive technology presses it; the computer seats then play on.
    Listen({table->picture(0), table->picture(kTablePile), window->statusLine()});
    reader.disagreements.clear();
    reader.turns.clear();
    ASSERT_NE(button->actionInterface(), nullptr);
    // The button's press action is an animated click: the move begins a moment later.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return game().PendingAction() == HumanAction::None && game().Idle(); }, 5000));
    EXPECT_GT(reader.checks, 0);
    EXPECT_EQ(reader.disagreements, QStringList());

    const auto join = [](const std::vector<QString>& names) {
        return QStringList(names.begin(), names.end()).join(QStringLiteral(" | ")).toStdString();
    };
    // The card's landing was reported: the hand one fewer, the trick one more.
    const auto count = [](int n) {
        return QString::number(n) +
               (n == 1 ? QStringLiteral(" kortti") : QStringLiteral(" korttia"));
    };
    const std::vector<QString>& hand = heard[table->picture(0)];
    const std::vector<QString>& trick = heard[table->picture(kTablePile)];
    const QString handAfterPlay = QStringLiteral("Pelaaja 1: ") + count(handBefore - 1);
    const QString trickAfterPlay = QStringLiteral("Tikki: ") + count(trickBefore + 1);
    EXPECT_NE(std::find(hand.begin(), hand.end(), handAfterPlay), hand.end())
        << "heard from the hand: " << join(hand);
    EXPECT_NE(std::find(trick.begin(), trick.end(), trickAfterPlay), trick.end())
        << "heard from the trick: " << join(trick);

    // The status line announced every seat the turn passed to (none when the card burnt the
    // trick: the human then plays again) and is back at the prompt.
    const std::vector<QString>& status = heard[window->statusLine()];
    for (int seat : reader.turns) {
        const QString turn = QStringLiteral("Pelaaja %1:n vuoro...").arg(seat + 1);
        EXPECT_NE(std::find(status.begin(), status.end(), turn), status.end())
            << turn.toStdString() << " not heard: " << join(status);
    }
    EXPECT_EQ(NameOf(window->statusLine()), QStringLiteral("Valitse pelattavat kortit."));
    EXPECT_EQ(Disagreements(*window), QStringList());
    EXPECT_EQ(endings, 0);
    std::printf(
        "[ Accessibility ] bridge active: %s; heard in one round:\n  hand: %s\n  trick: "
        "%s\n  status line: %s\n",
        QAccessible::isActive() ? "yes" : "no", join(hand).c_str(), join(trick).c_str(),
        join(status).c_str());
}

}  // namespace
}  // namespace kurpalotti::robust
