// Players' names that are very long, look like format strings, hold control characters,
// right-to-left text or emoji. The names go into the settings file, the real window starts on
// it, the human plays a few moves, the computer plays a whole deal in demo mode, the score box
// opens and closes, and the exit saves. Through all of it the names stay exactly as given: on
// the labels, in the turn texts, in the score box and in the file read back.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <array>
#include <cstdio>

#include "game/game_observer.h"
#include "settings/qt_settings_store.h"
#include "settings/settings.h"
#include "support/game_access.h"
#include "support/settings_io.h"
#include "table_rig.h"
#include "text/shown_name.h"
#include "view/pile_picture.h"
#include "view/table_widget.h"

namespace kurpalotti::robust {
namespace {

const std::string kPrompt = "Valitse pelattavat kortit.";

// 100,000 characters (more bytes: "ä" and "ö" take two each) ending in a plain vowel.
std::string HundredThousandCharacters() {
    std::string name;
    for (int i = 0; i < 16666; ++i)
        name += "V\xc3\xa4in\xc3\xb6 ";  // "Väinö ", 6 characters
    return name + "Aino";
}

struct NameSet {
    const char* name;
    std::array<std::string, 4> names;
    // The turn text of each seat, "<possessive> vuoro...", worked out by hand from the Finnish
    // rules: a consonant at the end takes "in", anything else but a digit 1..9 takes "n".
    std::array<std::string, 4> turnTexts;
};

void PrintTo(const NameSet& set, std::ostream* os) {
    *os << set.name;
}

const NameSet& LongFormatControlRtl() {
    static const NameSet set = [] {
        NameSet s{"LongFormatControlRtl", {}, {}};
        s.names = {HundredThousandCharacters(), "%s%s vuoro %s",
                   "Sarkain\tRivi\nvaihto\r\x01ohjaus\x7fpoisto",
                   "\xe2\x80\x8f\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8"
                   "\xd8\xa7\xe2\x80\x8e"};  // RLM, Hebrew "shalom", Arabic "marhaba", LRM
        // The long name is shown in part, its end cut off with "…", which takes a plain "n".
        s.turnTexts = {ShownName(s.names[0]) + "n vuoro...", s.names[1] + "in vuoro...",
                       s.names[2] + "n vuoro...", s.names[3] + "n vuoro..."};
        return s;
    }();
    return set;
}

const NameSet& EmojiAndStoreEscapes() {
    static const NameSet set = [] {
        NameSet s{"EmojiAndStoreEscapes", {}, {}};
        s.names = {// A family joined by zero-width joiners.
                   "Perhe \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"
                   "\xe2\x80\x8d\xf0\x9f\x91\xa6",
                   // A flag of two regional indicators; a thumb with a skin tone.
                   "\xf0\x9f\x87\xab\xf0\x9f\x87\xae Matti \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
                   // What QSettings itself would read as an encoded value.
                   "@Invalid()",
                   // Blanks at both ends.
                   " V\xc3\xa4lit ymp\xc3\xa4rill\xc3\xa4 "};
        for (int i = 0; i < 4; ++i)
            s.turnTexts[i] = s.names[i] + "n vuoro...";
        return s;
    }();
    return set;
}

// Watches the game: in an ordinary deal each turn's announcement must be on the status line;
// in the demo, once a whole deal has ended, the demo is switched off from the menu.
struct Watcher : GameObserver {
    MainWindow* window = nullptr;
    const NameSet* set = nullptr;
    std::array<int, 4> announced{};
    std::vector<std::string> wrongTurnTexts;
    int demoTurns = 0;
    int demoDealsEnded = 0;
    bool demoStopped = false;
    bool demoMenuRefused = false;
    static constexpr int kMaxDemoTurns = 3000;

    void OnTurn(int seat) override {
        const GameState& state = Writable(window->game());
        if (state.demoMode) return;
        ++announced[seat];
        const std::string shown = window->statusLine()->text().toStdString();
        if (!SameBytes(shown, set->turnTexts[seat]))
            wrongTurnTexts.push_back("seat " + std::to_string(seat) + ": " +
                                     SameBytes(shown, set->turnTexts[seat]).message());
    }
    void OnEnd(const std::array<int, 4>&, const std::array<int, 4>&,
               const std::array<int, 4>&) override {
        if (Writable(window->game()).demoMode) ++demoDealsEnded;
    }
    void AfterTurn(const DealPosition&) override {
        const GameState& state = window->game().state();
        if (!state.demoMode) return;
        if (++demoTurns < kMaxDemoTurns && demoDealsEnded == 0) return;
        window->menu().demo->trigger();
        demoStopped = true;
        // A disabled menu item does nothing: stop the demo all the same, and fail the case.
        demoMenuRefused = state.demoMode;
        if (state.demoMode) window->game().ToggleDemo();
    }
};

class OddNames : public TableTest, public ::testing::WithParamInterface<NameSet> {};

TEST_P(OddNames, SurvivePlayDemoScoreBoxAndSave) {
    Watchdog watchdog(60);
    const NameSet& set = GetParam();
    {
        QtSettingsStore store;
        for (int seat = 0; seat < 4; ++seat)
            store.Write("Players", "Name" + std::to_string(seat), set.names[seat]);
        store.Commit();
    }
    Watcher watcher;
    watcher.set = &set;
    QElapsedTimer clock;
    clock.start();
    Make(&watcher);
    watcher.window = window.get();
    game().Seed(20011);  // the same deals every run
    game().StartUp();
    const qint64 startMs = clock.restart();
    ASSERT_TRUE(game().Idle());
    for (int seat = 0; seat < 4; ++seat)
        ASSERT_TRUE(SameBytes(state().pileTitles[seat], set.names[seat])) << "seat " << seat;

    // Ordinary play, three moves of the human at least and until every seat's turn has been
    // announced.
    int moves = 0;
    for (; moves < 40; ++moves) {
        if (moves >= 3 && watcher.announced[0] && watcher.announced[1] && watcher.announced[2] &&
            watcher.announced[3])
            break;
        ASSERT_TRUE(MoveOnce(game())) << "move " << moves;
    }
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_GT(watcher.announced[seat], 0) << "seat " << seat << "'s turn never came";
    EXPECT_TRUE(watcher.wrongTurnTexts.empty())
        << watcher.wrongTurnTexts.size()
        << " wrong turn texts, the first: " << watcher.wrongTurnTexts.front();
    const qint64 playMs = clock.restart();

    // The computer plays all four seats to the end of a deal, then the demo is switched off.
    const std::size_t boxesBefore = closer.boxes.size();
    window->menu().demo->trigger();
    const qint64 demoMs = clock.restart();
    EXPECT_TRUE(watcher.demoStopped);
    EXPECT_FALSE(watcher.demoMenuRefused) << "the demo's menu item did not switch it off";
    EXPECT_GE(watcher.demoDealsEnded, 1) << "no deal ended in " << watcher.demoTurns << " turns";
    EXPECT_GT(closer.boxes.size(), boxesBefore) << "no score box after the demo's deal";
    EXPECT_FALSE(state().demoMode);

    // The window is the human's again, with the names as shown (a long one in part) on the
    // labels and in the hands' tooltips, and whole in the game.
    ASSERT_TRUE(game().Idle());
    EXPECT_EQ(window->statusLine()->text().toStdString(), kPrompt);
    for (int seat = 0; seat < 4; ++seat) {
        const std::string shown = ShownName(set.names[seat]);
        // The label shows as much as its room takes, the tooltip the name as shown anywhere.
        const QString caption = window->table()->label(seat)->text();
        EXPECT_TRUE(QString::fromStdString(shown).startsWith(
            caption.endsWith(u'…') ? caption.chopped(1) : caption))
            << "label " << seat;
        EXPECT_TRUE(SameBytes(window->table()->label(seat)->toolTip().toStdString(), shown))
            << "label " << seat;
        EXPECT_TRUE(SameBytes(state().pileTitles[seat], set.names[seat])) << "seat " << seat;
        const int n = CountCards(state().piles[seat]);
        EXPECT_TRUE(SameBytes(window->table()->picture(seat)->toolTip().toStdString(),
                              shown + ": " + std::to_string(n) + (n == 1 ? " kortti" : " korttia")))
            << "tooltip of seat " << seat;
    }

    // The score box opens and closes at once, every name in it as shown.
    const std::size_t boxesBeforeScores = closer.boxes.size();
    window->menu().scores->trigger();
    const qint64 scoreBoxMs = clock.restart();
    ASSERT_EQ(closer.boxes.size(), boxesBeforeScores + 1);
    const BoxCloser::Box& box = closer.boxes.back();
    EXPECT_EQ(box.title, QStringLiteral("Pistetilanne"));
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_TRUE(box.text.contains(QString::fromStdString(ShownName(set.names[seat]))))
            << "seat " << seat;
    EXPECT_LT(scoreBoxMs, 5000) << "the score box took " << scoreBoxMs << " ms";

    // Still usable: the human moves again and the game comes back to the human.
    ASSERT_TRUE(MoveOnce(game()));
    EXPECT_TRUE(game().Idle());
    EXPECT_EQ(endings, 0);

    // The exit saves; the file read back from disk through the store holds each name exactly.
    EXPECT_THROW(window->game().ShutDown(), ProgramEnded);
    EXPECT_EQ(endings, 1);
    SettingsFolder reread;
    ASSERT_TRUE(reread.CopyFrom(settings.file()));
    QtSettingsStore store;
    GameState loaded;
    testing::LoadInto(store, loaded);
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_TRUE(SameBytes(loaded.pileTitles[seat], set.names[seat])) << "seat " << seat;

    std::printf(
        "[ %s ] start-up %lld ms, %d moves of the human and %d turns %lld ms, demo deal "
        "(%d turns) %lld ms, score box %lld ms\n",
        set.name, static_cast<long long>(startMs), moves,
        watcher.announced[0] + watcher.announced[1] + watcher.announced[2] + watcher.announced[3],
        static_cast<long long>(playMs), watcher.demoTurns, static_cast<long long>(demoMs),
        static_cast<long long>(scoreBoxMs));
}

INSTANTIATE_TEST_SUITE_P(Robustness, OddNames,
                         ::testing::Values(LongFormatControlRtl(), EmojiAndStoreEscapes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kurpalotti::robust
