// The settings file on disk: what a save leaves there, what a load makes of hand-edited and
// damaged files, and saves that cannot be made.
#include "settings/qt_settings_store.h"
#include "support/settings_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "awkward_names.h"
#include "game/game_state.h"
#include "settings/settings.h"
#include "settings_dir.h"

namespace kurpalotti {
namespace {

using testing::FileBytes;
using testing::LoadFromCopy;
using testing::SavedTexts;
using testing::SettingsDir;

GameState CustomGame() {
    GameState game;
    testing::LoadInto(testing::MemoryStore(), game);
    game.frame.AI = {1, 0, -1, 32767};
    game.frame.CardBack = -32768;
    game.frame.debugMode = true;
    game.frame.Language = 1;
    game.frame.Sound = false;
    game.frame.Speed = 10;
    game.rules = {2, false, true, 9, false};
    return game;
}

GameState DefaultGame() {
    GameState game;
    testing::LoadInto(testing::MemoryStore(), game);
    return game;
}

GameState LoadFrom(const SettingsDir& dir) {
    dir.Use();
    const QtSettingsStore store;
    GameState game;
    testing::LoadInto(store, game);
    return game;
}

TEST(QtSettingsStoreTest, EverySettingSurvivesTheFile) {
    const std::vector<std::string> names = testing::AwkwardNames();
    for (std::size_t first = 0; first < names.size(); first += 4) {
        GameState game = CustomGame();
        for (std::size_t seat = 0; seat < 4; ++seat) {
            game.pileTitles[seat] = names[(first + seat) % names.size()];
        }
        const SettingsDir dir;
        {
            QtSettingsStore store;
            testing::SaveFrom(store, game);
        }
        const GameState loaded = LoadFromCopy(dir.File(), SettingsDir());
        for (std::size_t seat = 0; seat < 4; ++seat) {
            SCOPED_TRACE(game.pileTitles[seat].substr(0, 40));
            EXPECT_TRUE(loaded.pileTitles[seat] == game.pileTitles[seat]);
        }
        EXPECT_TRUE(SavedTexts(loaded) == SavedTexts(game));
    }
}

TEST(QtSettingsStoreTest, SaveLeavesOneReadableFileInTheGamesFolder) {
    const SettingsDir dir;
    {
        QtSettingsStore store;
        testing::SaveFrom(store, CustomGame());
    }
    EXPECT_EQ(QDir(dir.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Kurpalotti.conf")});
    const QString text = QString::fromUtf8(FileBytes(dir.File()));
    for (const char* line :
         {"[Players]\n", "Name0=Pelaaja 1\n", "AI3=32767\n", "[Settings]\n", "CardBack=-32768\n",
          "Debug=True\n", "Sound=False\n", "[Rules]\n", "RoyalsAfter=9\n"}) {
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "in:\n" << text.toStdString();
    }
}

TEST(QtSettingsStoreTest, AnEmptyValueIsNotAnAbsentOne) {
    const SettingsDir dir;
    {
        QtSettingsStore store;
        store.Write("Players", "Name2", "");
        store.Commit();
    }
    const SettingsDir copy;
    QDir().mkpath(copy.Folder());
    QFile::copy(dir.File(), copy.File());
    const QtSettingsStore store;
    EXPECT_EQ(store.Read("Players", "Name2"), std::optional<std::string>(""));
    EXPECT_EQ(store.Read("Players", "Name1"), std::nullopt);
    EXPECT_EQ(store.Read("Rules", "Name2"), std::nullopt);
}

// A line written into the Players group by hand, and what reading Name0 gives.
struct HandWritten {
    const char* line;
    std::optional<std::string> read;
};

TEST(QtSettingsStoreTest, HandWrittenValuesReadAsText) {
    const std::vector<HandWritten> rows = {
        {"Name0=Smith, John", "Smith, John"},  // unquoted commas make QSettings split the value
        {"Name0 = a,b,c", "a, b, c"},
        {"Name0=\"Smith, John\"", "Smith, John"},
        {"Name0=", ""},
        {"Name0=  padded  ", "padded"},  // unquoted blanks at the ends are not kept by QSettings
        {"Name0=\"  quoted  \"", "  quoted  "},
        {"Name0=@@at", "@at"},
        {"Name0=@at", "@at"},
        {"Name0=@ByteArray(bytes)", "bytes"},
        {"Name0=\\x44\\xe4", "Dä"},
        {"Name0=@Rect(1 2 3 4)", std::nullopt},  // no text form: the default name
        {"Name0=@Invalid()", std::nullopt},
        {"Name0=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5zzzz)", std::nullopt},
        {"Name0=a, @Rect(1 2 3 4)", std::nullopt},
        {"name0=lower case key", std::nullopt},
    };
    for (const HandWritten& row : rows) {
        SCOPED_TRACE(row.line);
        const SettingsDir dir;
        dir.WriteFile(QByteArray("[Players]\n") + row.line + "\n");
        const QtSettingsStore store;
        EXPECT_EQ(store.Read("Players", "Name0"), row.read);
    }
}

// A file in the settings' place that holds no usable settings, or only some.
struct DamagedFile {
    const char* what;
    std::function<void(const SettingsDir&)> make;
    int speed;  // what the one readable key, Speed, loads as; 5 is its default
};

QByteArray BinaryBytes() {
    QByteArray bytes;
    for (int i = 0; i < 64 * 1024; ++i)
        bytes.append(static_cast<char>((i * 7919) % 256));
    return bytes;
}

TEST(QtSettingsStoreTest, DamagedFilesLoadDefaultsForWhatCannotBeRead) {
    const std::vector<DamagedFile> rows = {
        {"empty", [](const SettingsDir& d) { d.WriteFile(""); }, 5},
        {"garbage text",
         [](const SettingsDir& d) { d.WriteFile("]]][[[ ==== ;;; \"\"\" \\\\\\\nSpeed\n=3\n[\n"); },
         5},
        {"binary", [](const SettingsDir& d) { d.WriteFile(BinaryBytes()); }, 5},
        {"binary after good lines",
         [](const SettingsDir& d) { d.WriteFile("[Settings]\nSpeed=3\n" + BinaryBytes()); }, 3},
        {"10 MB of junk before good lines",
         [](const SettingsDir& d) {
             QByteArray junk;
             while (junk.size() < 10 * 1024 * 1024)
                 junk += "[Junk]\nlorem ipsum dolor sit amet=x\n";
             d.WriteFile(junk + "[Settings]\nSpeed=3\n");
         },
         3},
        {"a directory in the file's place",
         [](const SettingsDir& d) { QDir().mkpath(d.File() + QStringLiteral("/inside")); }, 5},
        {"a file in the folder's place",
         [](const SettingsDir& d) {
             QFile file(d.Folder());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[Settings]\nSpeed=3\n");
         },
         5},
    };
    for (const DamagedFile& row : rows) {
        SCOPED_TRACE(row.what);
        const SettingsDir dir;
        row.make(dir);
        GameState expected = DefaultGame();
        expected.frame.Speed = static_cast<std::int16_t>(row.speed);
        EXPECT_EQ(SavedTexts(LoadFrom(dir)), SavedTexts(expected));
    }
}

TEST(QtSettingsStoreTest, UnreadableFileLoadsDefaults) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    const SettingsDir dir;
    dir.WriteFile("[Settings]\nSpeed=3\n");
    ASSERT_TRUE(QFile::setPermissions(dir.File(), {}));
    EXPECT_EQ(SavedTexts(LoadFrom(dir)), SavedTexts(DefaultGame()));
    QFile::setPermissions(dir.File(), QFile::ReadOwner | QFile::WriteOwner);
}

// A save that cannot be made gives up quietly and leaves whatever is in the way untouched.
TEST(QtSettingsStoreTest, FailedSavesChangeNothing) {
    {
        SCOPED_TRACE("a directory in the file's place");
        const SettingsDir dir;
        QDir().mkpath(dir.File() + QStringLiteral("/inside"));
        {
            QtSettingsStore store;
            testing::SaveFrom(store, CustomGame());
        }
        EXPECT_TRUE(QFileInfo(dir.File() + QStringLiteral("/inside")).isDir());
        EXPECT_EQ(SavedTexts(LoadFrom(dir)), SavedTexts(DefaultGame()));
    }
    {
        SCOPED_TRACE("a file in the folder's place");
        const SettingsDir dir;
        QFile file(dir.Folder());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        {
            QtSettingsStore store;
            testing::SaveFrom(store, CustomGame());
        }
        EXPECT_EQ(FileBytes(dir.Folder()), QByteArray("keep me"));
    }
}

// Things in the way of a save: none may hold it up for more than the lock's second, and each
// is told apart in the outcome. `make` runs after the store has read the file, as when the
// player's folder changes while the game runs.
struct InTheWay {
    const char* what;
    std::function<void(const SettingsDir&)> make;
    SaveProblem problem;  // what the save reports
    bool saved;           // whether the new settings are in the file afterwards
};

TEST(QtSettingsStoreTest, NothingInTheWayHoldsASaveUpOrGoesUnreported) {
    std::vector<int> held;  // descriptors holding a folder's lock, as another program would
    const auto fifo = [](const QString& path) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    };
    const std::vector<InTheWay> rows = {
        {"an empty lock file of an older save",
         [](const SettingsDir& d) {
             QFile(d.File() + QStringLiteral(".lock")).open(QIODevice::WriteOnly);
         },
         SaveProblem::None, true},
        {"a FIFO at the lock file's name",
         [&](const SettingsDir& d) { fifo(d.File() + QStringLiteral(".lock")); }, SaveProblem::None,
         true},
        {"a folder at the lock file's name",
         [](const SettingsDir& d) { QDir().mkpath(d.File() + QStringLiteral(".lock")); },
         SaveProblem::None, true},
        {"a FIFO put in the file's place",
         [&](const SettingsDir& d) {
             QFile::remove(d.File());
             fifo(d.File());
         },
         SaveProblem::NotAFile, false},
        {"a folder put in the file's place",
         [](const SettingsDir& d) {
             QFile::remove(d.File());
             QDir().mkpath(d.File());
         },
         SaveProblem::NotAFile, false},
        {"another program saving, holding the folder's lock",
         [&](const SettingsDir& d) {
             const int fd =
                 ::open(QFile::encodeName(d.Folder()).constData(), O_RDONLY | O_DIRECTORY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::flock(fd, LOCK_EX), 0);
             held.push_back(fd);  // released after the save
         },
         SaveProblem::Locked, false},
    };
    for (const InTheWay& row : rows) {
        SCOPED_TRACE(row.what);
        const SettingsDir dir;
        dir.WriteFile("[Settings]\nSpeed=3\n");
        QtSettingsStore store;
        row.make(dir);
        if (::testing::Test::HasFatalFailure()) return;
        const auto start = std::chrono::steady_clock::now();
        const SaveOutcome outcome = testing::SaveFrom(store, CustomGame());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(1500));
        EXPECT_EQ(outcome.problem, row.problem);
        EXPECT_EQ(outcome.file, dir.File().toStdString());
        const bool isFile = QFileInfo(dir.File()).isFile() && !QFileInfo(dir.File()).isSymLink();
        for (const int fd : held)
            ::close(fd);
        held.clear();
        if (row.saved) {
            ASSERT_TRUE(isFile);
            EXPECT_EQ(SavedTexts(LoadFromCopy(dir.File(), SettingsDir())),
                      SavedTexts(CustomGame()));
        } else if (isFile) {
            EXPECT_EQ(FileBytes(dir.File()), QByteArray("[Settings]\nSpeed=3\n"));
        }
    }
}

// Whatever the old file's owner and mode, a folder the player can write is enough: the save
// puts a new file in its place. (Run as root, the old file is simply one nobody may write.)
TEST(QtSettingsStoreTest, AFileThePlayerCannotWriteIsReplaced) {
    const SettingsDir dir;
    dir.WriteFile("[Players]\nName0=Vanha\n");
    ASSERT_TRUE(QFile::setPermissions(dir.File(), QFile::ReadOwner | QFile::ReadOther));
    QtSettingsStore store;
    GameState game;
    testing::LoadInto(store, game);
    EXPECT_EQ(game.pileTitles[0], "Vanha");
    game.pileTitles[0] = "Uusi";
    EXPECT_TRUE(testing::SaveFrom(store, game).ok());
    EXPECT_EQ(LoadFromCopy(dir.File(), SettingsDir()).pileTitles[0], "Uusi");
}

// Keys the game does not know, and keys the player edited while the game ran, stay as the file
// holds them at the save.
TEST(QtSettingsStoreTest, ASaveKeepsTheFilesOtherKeys) {
    const SettingsDir dir;
    dir.WriteFile("[Window]\nWidth=800\n");
    QtSettingsStore store;
    dir.WriteFile("[Window]\nWidth=900\n[Oma]\nAvain=arvo\n");
    ASSERT_TRUE(testing::SaveFrom(store, DefaultGame()).ok());
    const QtSettingsStore reread;
    EXPECT_EQ(reread.Read("Window", "Width"), std::optional<std::string>("900"));
    EXPECT_EQ(reread.Read("Oma", "Avain"), std::optional<std::string>("arvo"));
    EXPECT_EQ(reread.Read("Players", "Name0"), std::optional<std::string>("Pelaaja 1"));
}

// The XDG rules: only an absolute XDG_CONFIG_HOME names the folder.
TEST(QtSettingsStoreTest, ARelativeConfigHomeIsIgnored) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "/home/pelaaja");
    struct Row {
        const char* configHome;
        const char* file;
    };
    for (const Row& row :
         {Row{"relative/config", "/home/pelaaja/.config/Kurpalotti/Kurpalotti.conf"},
          Row{"./x", "/home/pelaaja/.config/Kurpalotti/Kurpalotti.conf"},
          Row{"", "/home/pelaaja/.config/Kurpalotti/Kurpalotti.conf"},
          Row{"/srv/asetukset", "/srv/asetukset/Kurpalotti/Kurpalotti.conf"}}) {
        SCOPED_TRACE(row.configHome);
        qputenv("XDG_CONFIG_HOME", row.configHome);
        EXPECT_EQ(QtSettingsStore::DefaultFile().toStdString(), row.file);
    }
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
}

TEST(QtSettingsStoreTest, SaveIntoReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const SettingsDir dir;
    {
        QtSettingsStore store;
        testing::SaveFrom(store, DefaultGame());
    }
    const QByteArray before = FileBytes(dir.File());
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(dir.Folder(), readOnly));
    {
        QtSettingsStore store;
        testing::SaveFrom(store, CustomGame());
    }
    QFile::setPermissions(dir.Folder(), readOnly | QFile::WriteOwner);
    EXPECT_EQ(FileBytes(dir.File()), before);
}

// A file that is not plain (a comment, a comma in a name) is read from memory, not through a
// copy in the runtime or temporary folder: with both of those unusable (full, say) the name is
// still read and saved, and nothing is left beside the file.
TEST(QtSettingsStoreTest, AFileThatIsNotPlainNeedsNoRuntimeOrTemporaryFolder) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temporary = qgetenv("TMPDIR");
    const SettingsDir dir;
    // Made before the folders go: the test's own folders are temporary ones.
    const SettingsDir copy;
    dir.WriteFile("; a comment\n[Players]\nName0=Pekka, Pelaaja\n[Settings]\nSpeed=3\n");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    qputenv("TMPDIR", "/nonexistent/tmp");
    GameState game;
    {
        dir.Use();
        QtSettingsStore store;
        EXPECT_TRUE(store.fileRead());
        testing::LoadInto(store, game);
        EXPECT_EQ(game.pileTitles[0], "Pekka, Pelaaja");
        EXPECT_EQ(game.frame.Speed, 3);
        game.pileTitles[1] = "Toinen; \"lainattu\"";
        EXPECT_TRUE(testing::SaveFrom(store, game).ok());
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(QDir(dir.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Kurpalotti.conf")});
    EXPECT_EQ(SavedTexts(LoadFromCopy(dir.File(), copy)), SavedTexts(game));
}

// A file the game could not read may hold everything the player has set: it is never written
// over. Too large to read at the start: the game plays with the defaults and the save leaves the
// file alone. Made unreadable while the game ran: the save fails, says why, and leaves it too.
TEST(QtSettingsStoreTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    {
        SCOPED_TRACE("larger than any settings");
        const SettingsDir dir;
        dir.WriteFile("[Settings]\nSpeed=3\n");
        // Sparse: as large as the limit and a byte more, and no room on the disk.
        ASSERT_TRUE(QFile::resize(dir.File(), (256 << 20) + 1));
        QtSettingsStore store;
        EXPECT_FALSE(store.fileRead());
        EXPECT_EQ(store.Read("Settings", "Speed"), std::nullopt);
        const SaveOutcome outcome = testing::SaveFrom(store, CustomGame());
        EXPECT_TRUE(outcome.ok());
        EXPECT_TRUE(outcome.withheld);
        EXPECT_EQ(QFileInfo(dir.File()).size(), (256 << 20) + 1);
        EXPECT_EQ(FileBytes(dir.File()).left(19), QByteArray("[Settings]\nSpeed=3\n"));
    }
    {
        SCOPED_TRACE("grown too large while the game ran");
        const SettingsDir dir;
        dir.WriteFile("[Settings]\nSpeed=3\n");
        QtSettingsStore store;
        EXPECT_TRUE(store.fileRead());
        ASSERT_TRUE(QFile::resize(dir.File(), (256 << 20) + 1));
        const SaveOutcome outcome = testing::SaveFrom(store, CustomGame());
        EXPECT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.unread);
        EXPECT_NE(SaveFailedText(outcome, kLanguageEnglish).find("could not be read"),
                  std::string::npos);
        EXPECT_EQ(QFileInfo(dir.File()).size(), (256 << 20) + 1);
    }
    if (geteuid() != 0) {
        SCOPED_TRACE("no permission to read it");
        const SettingsDir dir;
        dir.WriteFile("[Settings]\nSpeed=3\n");
        ASSERT_TRUE(QFile::setPermissions(dir.File(), {}));
        QtSettingsStore store;
        EXPECT_FALSE(store.fileRead());
        EXPECT_TRUE(testing::SaveFrom(store, CustomGame()).withheld);
        QFile::setPermissions(dir.File(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(FileBytes(dir.File()), QByteArray("[Settings]\nSpeed=3\n"));
    }
}

// A store told to keep the file (another copy of the game may be using it) writes nothing.
TEST(QtSettingsStoreTest, AKeptFileIsNotWritten) {
    const SettingsDir dir;
    dir.WriteFile("[Settings]\nSpeed=3\n");
    QtSettingsStore store;
    store.KeepFile();
    const SaveOutcome outcome = testing::SaveFrom(store, CustomGame());
    EXPECT_TRUE(outcome.ok() && outcome.withheld);
    EXPECT_EQ(FileBytes(dir.File()), QByteArray("[Settings]\nSpeed=3\n"));
}

// A name whose bytes are not UTF-8 is written back byte for byte, whether the rest of the file
// is plain or not.
TEST(QtSettingsStoreTest, BytesThatAreNotUtf8StayAsTheyAre) {
    for (const QByteArray& rest : {QByteArray(), QByteArray("[Oma]\nAvain=\"a, b\"\n")}) {
        SCOPED_TRACE(rest.toStdString());
        const SettingsDir dir;
        dir.WriteFile("[Players]\nName0=Pelaaja \xff\xfe\xc3\n" + rest);
        {
            QtSettingsStore store;
            GameState game;
            testing::LoadInto(store, game);
            EXPECT_EQ(game.pileTitles[0], "Pelaaja \xff\xfe\xc3");
            EXPECT_TRUE(testing::SaveFrom(store, game).ok());
        }
        EXPECT_TRUE(FileBytes(dir.File()).contains("Name0=Pelaaja \xff\xfe\xc3\n"))
            << FileBytes(dir.File()).toStdString();
        const QtSettingsStore again;
        EXPECT_EQ(again.Read("Players", "Name0"), std::optional<std::string>("Pelaaja \xff\xfe\xc3"));
    }
}

}  // namespace
}  // namespace kurpalotti
