// The network game through the window: a table hosted by the window and joined by a bot, a
// table of a separate host joined through the dialog, the host quitting, a wrong code, and the
// player leaving. At every prompt the window's table is compared with the host's deal: the
// player's hand card for card, the trick, and how many cards every other pile holds.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTcpServer>

#include "net/bot_player.h"
#include "net/client.h"
#include "net/host_table.h"
#include "net/server.h"
#include "shell/network_dialogs.h"
#include "shell/network_game.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

using net::HostTable;

// A port nothing listens at now.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class NetworkWindowTest : public WindowTest {
protected:
    // The seat the window's player has at the host.
    int hostSeat = 0;

    // The window's table as the host's deal would show it from the player's seat.
    ::testing::AssertionResult AgreesWithHost(const HostTable& host) {
        const DealPosition& deal = host.Position();
        const GameState& shown = game().state();
        auto at = [&](int local) { return local < kSeats ? (local + hostSeat) % kSeats : local; };
        if (CardSet(shown.piles[0]) != CardSet(deal.piles[hostSeat]))
            return ::testing::AssertionFailure() << "the player's hand differs";
        for (int p = 1; p < kPileCount; ++p)
            if (CountCards(shown.piles[p]) != CountCards(deal.piles[at(p)]))
                return ::testing::AssertionFailure()
                       << "pile " << p << " holds " << CountCards(shown.piles[p]) << " at the window, "
                       << CountCards(deal.piles[at(p)]) << " at the host";
        // Where the trick lies face down only the rank to follow is known to the player.
        const bool faceDown = shown.rules.GameType == 1;
        const Card top = TopCard(shown.piles[kTablePile]);
        const Card hostTop = TopCard(deal.piles[kTablePile]);
        if (faceDown ? RankOf(top) != RankOf(hostTop) : top != hostTop)
            return ::testing::AssertionFailure() << "the trick's top card differs";
        return ::testing::AssertionSuccess();
    }

    // Plays the player's turns with the plain player's choice until `done`, checking the table
    // at every prompt; the number of prompts answered.
    int PlayUntil(const std::function<bool()>& done, const HostTable* host, int seconds = 60) {
        int prompts = 0;
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < seconds * 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!game().Remote() || !game().Idle() || !w().table()->picture(0)->isEnabled() ||
                w().statusLine()->text() != HumanPrompt(w()))
                continue;
            if (host) {
                EXPECT_TRUE(AgreesWithHost(*host)) << "at prompt " << prompts;
            }
            MakeMove(w(), ChooseMove(game().state()), prompts % 2 == 1);
            ++prompts;
        }
        return prompts;
    }

    // Opens the host dialog from the menu, fills it and says OK.
    void HostFromMenu(int port, int people, int levelEntry) {
        modals.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<HostDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->portBox()->setValue(port);
            dialog->peopleBox()->setValue(people);
            dialog->levelList()->setCurrentIndex(levelEntry);
            dialog->accept();
        };
        w().menu().hostTable->trigger();
    }

    void JoinFromMenu(int port, const QString& table, const QString& code) {
        modals.onDialog = [&, port, table, code](QWidget* modal) {
            auto* dialog = qobject_cast<JoinDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->addressBox()->text(), "127.0.0.1");
            EXPECT_EQ(dialog->tableBox()->text(), "kurpalotti");
            dialog->portBox()->setValue(port);
            dialog->tableBox()->setText(table);
            dialog->codeBox()->setText(code);
            dialog->accept();
        };
        w().menu().joinTable->trigger();
        // The window is active again once the dialog has gone, as the window system gives it.
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }

    static bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
};

// The window hosts a table for two people; a bot joins with the code; they play two whole deals
// with two computer seats, and the window shows the host's deal at every prompt.
TEST_F(NetworkWindowTest, HostsATableABotJoinsAndTheyPlayWholeDeals) {
    Start();
    // A card chosen, not played, when the table is opened.
    const Move chosen = ChooseMove(game().state());
    ASSERT_FALSE(chosen.picks.empty());
    ClickCard(w(), chosen.picks[0]);
    ASSERT_TRUE(ActionShown(w()));
    Pile ownHand = state().piles[0];
    ownHand.marks.fill(kUnmarked);
    HostFromMenu(FreePort(), 2, 1);  // the classic strategy: the weakest but one
    ASSERT_TRUE(w().network().Active());
    ASSERT_NE(w().network().server(), nullptr);
    ASSERT_FALSE(modals.boxes.empty());
    const QString info = modals.boxes.back().text;
    EXPECT_TRUE(info.startsWith("Pöytä on auki.")) << info.toStdString();
    EXPECT_TRUE(info.contains(QString::fromStdString("Koodi: " + w().network().Code())));
    EXPECT_EQ(w().network().Code().size(), 6u);
    EXPECT_FALSE(w().menu().hostTable->isEnabled());
    EXPECT_TRUE(w().menu().leaveTable->isEnabled());

    ASSERT_TRUE(WaitFor([&] { return game().Remote(); }));
    EXPECT_EQ(w().statusLine()->text(), "Odotetaan pelaajia...");
    EXPECT_FALSE(w().menu().newGame->isEnabled());
    EXPECT_FALSE(w().menu().settings->isEnabled());

    net::Client bot;
    net::BotPlayer player(bot, 0);
    net::JoinRequest join;
    join.table = "kurpalotti";
    join.code = w().network().Code();
    join.name = "Botti";
    bot.Connect(QUrl(QString("ws://127.0.0.1:%1").arg(w().network().Port())), join);
    HostTable* host = w().network().server()->TableNamed("kurpalotti");
    ASSERT_NE(host, nullptr);

    const int prompts = PlayUntil([&] { return bot.DealsEnded() >= 2; }, host);
    EXPECT_GE(bot.DealsEnded(), 2);
    EXPECT_GT(prompts, 2);
    EXPECT_EQ(game().state().pileTitles[1], "Botti");  // the bot's seat is next to the player's
    EXPECT_EQ(game().state().pileTitles[2], "Pelaaja 3");
    // The score boxes of both deals, with the host's scores.
    ASSERT_TRUE(WaitFor([&] { return modals.CountTitled("Pistetilanne") >= 2; }));
    EXPECT_EQ(game().state().scores[0] + game().state().scores[1] + game().state().scores[2] +
                  game().state().scores[3],
              12);

    // Leaving closes the table: the bot is told, the player's own game is back as it was.
    w().menu().leaveTable->trigger();
    ASSERT_TRUE(WaitFor([&] { return !game().Remote() && game().Idle(); }));
    EXPECT_EQ(state().piles[0], ownHand);
    EXPECT_TRUE(WaitsForHuman(w()));
    EXPECT_TRUE(w().menu().newGame->isEnabled());
    EXPECT_TRUE(w().menu().hostTable->isEnabled());
    EXPECT_FALSE(w().network().Active());
    EXPECT_TRUE(WaitFor([&] { return !bot.Connected(); }));
}

// A host elsewhere, as kurpalotti-server is: a bot makes the table "ilta" with code 4242 and
// two seats for people, and plays the first.
class JoinedTableTest : public NetworkWindowTest, public ::testing::WithParamInterface<int> {
protected:
    // Its computer seats pause a little after each move, as a window's table would, so that a
    // deal lasts while a connection is lost and found again.
    net::Server server{[] {
        net::ServerSettings settings;
        settings.table.turnPauseMillis = 20;
        return settings;
    }()};
    net::Client bot;
    net::BotPlayer player{bot, 0};

    void OpenElsewhere(int gameType) {
        ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));
        net::JoinRequest join;
        join.table = "ilta";
        join.code = "4242";
        join.seatsOpen = 2;
        join.gameType = gameType;
        bot.Connect(QUrl(QString("ws://127.0.0.1:%1").arg(server.Port())), join);
        ASSERT_TRUE(WaitFor([&] { return server.TableNamed("ilta") != nullptr; }));
    }
};

// The window joins through the dialog at the second seat and plays a whole deal of each game
// type; then the host quits in the middle of the next deal and the player's own game comes back
// with the reason.
TEST_P(JoinedTableTest, PlaysAWholeDealAndComesBackWhenTheHostQuits) {
    Start();
    const Pile ownHand = state().piles[0];
    OpenElsewhere(GetParam());
    HostTable* host = server.TableNamed("ilta");

    JoinFromMenu(server.Port(), "ilta", "4242");
    hostSeat = 1;
    ASSERT_TRUE(WaitFor([&] { return game().Remote(); }));
    EXPECT_EQ(game().state().rules.GameType, GetParam());
    EXPECT_EQ(game().state().pileTitles[3], "Pelaaja 1");  // the bot, at the seat before ours
    const int prompts = PlayUntil([&] { return bot.DealsEnded() >= 1; }, host);
    EXPECT_GT(prompts, 0);
    EXPECT_GE(bot.DealsEnded(), 1);

    // The host quits with the next deal under way.
    const std::size_t boxesBefore = modals.boxes.size();
    server.Close();
    ASSERT_TRUE(WaitFor([&] { return !game().Remote() && game().Idle(); }));
    ASSERT_TRUE(WaitFor([&] { return modals.boxes.size() > boxesBefore; }));
    EXPECT_EQ(modals.boxes.back().text,
              "Verkkopeli päättyi: pöydän avaaja lopetti. Oma pelisi jatkuu.");
    EXPECT_EQ(state().piles[0], ownHand);
    EXPECT_EQ(state().rules.GameType, 0);  // the player's own rules again
    EXPECT_TRUE(WaitsForHuman(w()));
    EXPECT_FALSE(w().network().Active());
}

INSTANTIATE_TEST_SUITE_P(GameTypes, JoinedTableTest, ::testing::Values(0, 1, 2));

// The connection is lost in the middle of a deal: the window asks for its seat back with its
// token, is shown the deal as it stands, and plays it to the end.
TEST_F(JoinedTableTest, ALostConnectionTakesTheSeatBackWithinTheDeal) {
    Start();
    OpenElsewhere(0);
    HostTable* host = server.TableNamed("ilta");
    JoinFromMenu(server.Port(), "ilta", "4242");
    hostSeat = 1;
    PlayUntil([&] { return game().Remote() && host->Events() > 12; }, host);
    ASSERT_EQ(bot.DealsEnded(), 0) << "the first deal ended before the connection was lost";
    net::Client* lost = w().network().client();
    ASSERT_NE(lost, nullptr);
    lost->Close();
    ASSERT_TRUE(WaitFor([&] {
        return w().network().client() != lost && host->HolderOf(1) == HostTable::Holder::Person;
    }));
    EXPECT_TRUE(game().Remote());
    const int after = PlayUntil([&] { return bot.DealsEnded() >= 1; }, host);
    EXPECT_GE(bot.DealsEnded(), 1);
    EXPECT_GT(after, 0);
    EXPECT_TRUE(modals.boxes.empty() || modals.boxes.back().text.startsWith("Nimi"))
        << modals.boxes.back().text.toStdString();
}

// The player leaves in the middle of a pause while a report is being shown, and the connection
// goes at once: nothing of it may still be in use when the pause returns.
TEST_F(JoinedTableTest, LeavingInTheMiddleOfAPauseEndsTheConnectionSafely) {
    Start();
    OpenElsewhere(0);
    // The first pause of the host's deal, whenever it comes: the deal as far as the player's
    // first turn may be shown all at once.
    bool left = false;
    onSleep = [&](int) {
        if (left || !game().Remote()) return;
        left = true;
        w().menu().leaveTable->trigger();
        // Whatever the leaving left to the event loop runs here, inside the pause.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    JoinFromMenu(server.Port(), "ilta", "4242");
    ASSERT_TRUE(WaitFor([&] { return left && !game().Remote() && game().Idle(); }));
    onSleep = nullptr;
    EXPECT_FALSE(w().network().Active());
    EXPECT_TRUE(WaitsForHuman(w()));
    EXPECT_TRUE(WaitFor([&] { return server.TableNamed("ilta")->HolderOf(1) !=
                                      HostTable::Holder::Person; }));
}

// A wrong code is refused with its reason; the own game never left the table.
TEST_F(JoinedTableTest, AWrongCodeIsRefusedAndTheOwnGameStays) {
    Start();
    OpenElsewhere(0);
    JoinFromMenu(server.Port(), "ilta", "1111");
    ASSERT_TRUE(WaitFor([&] { return !w().network().Active(); }));
    ASSERT_TRUE(WaitFor([&] { return !modals.boxes.empty(); }));
    EXPECT_EQ(modals.boxes.back().text, "Pöytään ei päästy: väärä koodi");
    EXPECT_FALSE(game().Remote());
    EXPECT_TRUE(WaitsForHuman(w()));
}

// The dialogs in English: their labels, the levels weakest first, and the fields' limits.
TEST_F(NetworkWindowTest, TheDialogsSpeakThePlayersLanguage) {
    Start();
    state().frame.Language = 1;
    w().ShowLanguage();
    EXPECT_EQ(w().menu().hostTable->text(), "&Host a table...");
    EXPECT_EQ(w().menu().joinTable->text(), "&Join a table...");
    HostDialog host(game().texts(), &w());
    EXPECT_EQ(host.windowTitle(), "Host a table");
    EXPECT_EQ(host.peopleBox()->minimum(), 2);
    EXPECT_EQ(host.peopleBox()->maximum(), 4);
    ASSERT_EQ(host.levelList()->count(), 3);
    EXPECT_EQ(host.levelList()->itemText(0), "Easy");
    EXPECT_EQ(host.Choice().level, 1);  // the strong player unless chosen otherwise
    EXPECT_EQ(host.Choice().port, kDefaultNetworkPort);
    EXPECT_EQ(host.Choice().moveSeconds, 60);
    // Each field is named for a screen reader by its label.
    EXPECT_EQ(host.portBox()->accessibleName(), "Port");
    EXPECT_EQ(host.peopleBox()->accessibleName(), "People at the table");
    EXPECT_EQ(host.moveTimeBox()->accessibleName(), "Time to move (s)");
    host.moveTimeBox()->setValue(5);
    EXPECT_EQ(host.Choice().moveSeconds, 10);  // no shorter than ten seconds
    JoinDialog join(game().texts(), &w());
    EXPECT_EQ(join.windowTitle(), "Join a table");
    EXPECT_EQ(join.codeBox()->maxLength(), 64);
    EXPECT_EQ(join.codeBox()->accessibleName(), "Code");
    EXPECT_EQ(join.addressBox()->accessibleName(), "Address");
    join.codeBox()->setText("  123456 ");
    EXPECT_EQ(join.Code(), "123456");
}

}  // namespace
}  // namespace kurpalotti::gui
