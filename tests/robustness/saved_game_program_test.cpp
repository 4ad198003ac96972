// The program itself and its saved game: ended by a signal at the human's move, it resumes that
// game at the next start; a damaged saved game is moved aside with one line on stderr; a state
// folder it cannot write costs one line on stderr and nothing else.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "game/deal_log.h"
#include "program_rig.h"
#include "saved/saved_game_format.h"

namespace {

using namespace kurpalotti::program;

QByteArray Bytes(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void Put(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

// Lines the program wrote to stderr that contain `text`.
int LinesWith(const QByteArray& errors, const char* text) {
    int n = 0;
    for (const QByteArray& line : errors.split('\n'))
        if (line.contains(text)) ++n;
    return n;
}

// The deal at Speed 10 takes a little over a second, and the computer seats may play before
// the human's first move.
constexpr int kToTheHumansMove = 15000;

TEST(SavedGameProgram, ResumesAtTheNextStartTheGameASignalEnded) {
    Home home;
    home.Write("[Settings]\nSpeed=10\n");
    home.HandOver();
    const QString game = home.state() + QStringLiteral("/game.json");
    const Ending first =
        RunProgram(home, kToTheHumansMove, SIGTERM, {}, [&] { return QFile::exists(game); });
    EXPECT_TRUE(EndedCleanly(first));
    const QByteArray kept = Bytes(game);
    ASSERT_TRUE(kept.contains("\"kind\": \"Kurpalotti saved game\"")) << kept.toStdString();

    // A new game would have removed the file at once and dealt for over a second before the
    // human's move. The resumed game goes on from the last move kept: the computer seats finish
    // their turns, each move saved after the kept ones, up to the human's move.
    const Ending second = RunProgram(home, 2500, SIGTERM);
    EXPECT_TRUE(EndedCleanly(second));
    EXPECT_TRUE(second.errors.isEmpty()) << second;
    const kurpalotti::saved::DecodedGame before = kurpalotti::saved::DecodeSavedGame(kept);
    const kurpalotti::saved::DecodedGame after = kurpalotti::saved::DecodeSavedGame(Bytes(game));
    ASSERT_TRUE(before.game && after.game) << before.problem << after.problem;
    EXPECT_EQ(after.game->gameId, before.game->gameId);
    EXPECT_TRUE(kurpalotti::SamePosition(after.game->log.start, before.game->log.start));
    const auto& was = before.game->log.moves;
    const auto& now = after.game->log.moves;
    ASSERT_GE(now.size(), was.size());
    EXPECT_TRUE(std::equal(was.begin(), was.end(), now.begin())) << "a kept move was changed";
    EXPECT_EQ(kurpalotti::NextAt(after.game->position, after.game->rules),
              kurpalotti::TurnEnd::HumanToMove);
}

TEST(SavedGameProgram, ADamagedSavedGameIsMovedAsideWithOneLineAndANewGameBegins) {
    Home home;
    home.Write("[Settings]\nSpeed=10\n");
    const QString game = home.state() + QStringLiteral("/game.json");
    const QByteArray damaged = "{\"kind\": \"Kurpalotti saved game\", \"version\": 1, \"game\": ";
    Put(game, damaged);
    home.HandOver();
    // Ready once the damaged file is aside and the new game kept in its place.
    const QString bad = game + QStringLiteral(".bad");
    const Ending e = RunProgram(home, kToTheHumansMove, SIGTERM, {},
                                [&] { return QFile::exists(bad) && QFile::exists(game); });
    EXPECT_TRUE(EndedCleanly(e));
    EXPECT_EQ(Bytes(bad), damaged);
    EXPECT_EQ(LinesWith(e.errors, "Kurpalotti: "), 1) << e;
    EXPECT_EQ(LinesWith(e.errors, "game.json.bad"), 1) << e;
    EXPECT_TRUE(Bytes(game).contains("\"dealsEnded\": 0")) << "no new game was kept";
}

TEST(SavedGameProgram, AStateFolderThatCannotBeWrittenCostsOneLine) {
    Home home;
    home.Write("[Players]\nName0=Kirjoittamaton\n[Settings]\nSpeed=10\n");
    Put(home.state(), "a file where the folder should be");
    home.HandOver();
    const Ending e = RunProgram(home, 4000, SIGTERM);
    EXPECT_TRUE(EndedCleanly(e));
    EXPECT_EQ(LinesWith(e.errors, "Kurpalotti: "), 1) << e;
    EXPECT_EQ(LinesWith(e.errors, "cannot be saved"), 1) << e;
    EXPECT_EQ(Bytes(home.state()), "a file where the folder should be");
    EXPECT_TRUE(Bytes(home.file()).contains("Kirjoittamaton")) << "the settings were not saved";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
