// The program itself on settings files it cannot use, and ended by a signal at any moment.
// Each case gives the program a home of its own (settings, runtime, cache), starts it on the
// offscreen platform, lets it deal and play, sends a signal, and looks at how it ended and at
// what it left in its settings folder.
//
// Permission bits stop nothing for root. Run as root, the program is therefore started as the
// unprivileged user 65534 through setpriv, so that an unreadable or read-only file means to it
// what it means to a player. Without setpriv, the cases that rest on permissions are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include "program_rig.h"

namespace {

using namespace kurpalotti::program;

using Keys = std::map<std::string, std::string>;

// What a first run saves.
Keys DefaultKeys() {
    return {{"Players/Name0", "Pelaaja 1"}, {"Players/AI0", "0"},
            {"Players/Name1", "Pelaaja 2"}, {"Players/AI1", "0"},
            {"Players/Name2", "Pelaaja 3"}, {"Players/AI2", "0"},
            {"Players/Name3", "Pelaaja 4"}, {"Players/AI3", "0"},
            {"Settings/CardBack", "54"},    {"Settings/Debug", "False"},
            {"Settings/Language", "0"},     {"Settings/Sound", "True"},
            {"Settings/Speed", "5"},        {"Settings/AnimatedCards", "True"},
            {"Rules/DeucesWild", "True"},
            {"Rules/GameType", "0"},        {"Rules/Only10s", "False"},
            {"Rules/RoyalsAfter", "7"},     {"Rules/RoyalsCanOpen", "True"}};
}

// Every entry under the settings folder: its kind, its permission bits and, for a file, a
// digest of its bytes. Two snapshots are equal when the program has left the folder alone.
std::map<QString, QString> Snapshot(const QString& folder) {
    std::map<QString, QString> entries;
    auto note = [&entries, &folder](const QString& entry) {
        struct stat st {};
        if (::lstat(QFile::encodeName(entry).constData(), &st) != 0) return;
        QString what = QString::number(st.st_mode, 8);
        if (S_ISREG(st.st_mode)) {
            QFile in(entry);
            what += in.open(QIODevice::ReadOnly)
                        ? u' ' + QString::fromLatin1(QCryptographicHash::hash(
                                                         in.readAll(), QCryptographicHash::Sha1)
                                                         .toHex())
                        : QStringLiteral(" unreadable");
        }
        entries[entry.mid(folder.size())] = what;
    };
    note(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        note(it.next());
    return entries;
}

std::string Describe(const std::map<QString, QString>& entries) {
    std::string text;
    for (const auto& [name, what] : entries)
        text += "  " + name.toStdString() + " " + what.toStdString() + "\n";
    return text;
}

// The 19 keys as the next start of the program will read them. The file is copied first, so
// that QSettings parses it from disk rather than from a cache of this process.
Keys StoredKeys(const QString& file) {
    static int copies = 0;
    QTemporaryDir scratch;
    const QString copy = scratch.path() + QStringLiteral("/copy%1.conf").arg(++copies);
    if (!QFile::copy(file, copy)) return {};
    Keys keys;
    QSettings stored(copy, QSettings::IniFormat);
    for (const auto& [key, unused] : DefaultKeys()) {
        const QVariant value = stored.value(QString::fromStdString(key));
        if (value.isValid()) keys[key] = value.toString().toStdString();
    }
    return keys;
}

// The one line a failed save leaves on stderr when a signal ended the program.
constexpr char kSaveFailedLine[] = "Kurpalotti: Asetuksia ei voitu tallentaa tiedostoon ";
// The line that tells, at the start, that the settings file could not be read and is left alone.
constexpr char kUnreadLine[] = "Kurpalotti: Asetustiedostoa ";
// The line that tells, at the start, that another copy may be using the files.
constexpr char kPlaysWithoutSavingLine[] = "Kurpalotti: Toinen Kurpalotti saattaa ";

// ---------------------------------------------------------------- settings files

// What the folder holds after the run: a save over the case's file, or the folder as it was.
enum class After { Saved, Untouched };

struct FileCase {
    const char* name;
    std::function<void(const Home&)> make;
    After after;
    Keys kept;  // stored values that a save carries over; every other key has its default
    bool restsOnPermissions = false;
    bool rootOwned = false;  // the file stays root's when the program runs as the player
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray RandomBytes(int n) {
    std::mt19937 random(20011);  // the same bytes every run
    QByteArray bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

// Ten megabytes of sections and keys the game does not know, with a name and a speed of its
// own at the very end.
QByteArray TenMegabytes() {
    QByteArray bytes;
    bytes.reserve(10 * 1024 * 1024 + 4096);
    const QByteArray filler(100, 'x');
    for (int i = 0; bytes.size() < 10 * 1024 * 1024; ++i) {
        if (i % 1000 == 0) bytes += "[Roska" + QByteArray::number(i / 1000) + "]\n";
        bytes += "Avain" + QByteArray::number(i) + '=' + filler + '\n';
    }
    bytes += "[Players]\nName0=Iso Tiedosto\n[Settings]\nSpeed=10\n";
    return bytes;
}

const FileCase kFileCases[] = {
    {"GarbageText",
     [](const Home& h) {
         h.Write(
             "T\xc3\xa4m\xc3\xa4 ei ole asetustiedosto.\n[[[Players\n=Name0\nName1\n"
             "[Players]\nName2=Keijo\nAI3=x\n"
             "[Settings]\nSpeed=nopea\nDebug=ehk\xc3\xa4\nCardBack=99999999\nSound=\x01\n"
             "Language=--1\n[Rules]\nGameType=-\nRoyalsAfter=7.5\nOnly10s=\n"
             "RoyalsCanOpen=@Invalid()\nDeucesWild=\"\n]]]\n");
     },
     After::Saved,
     {{"Players/Name2", "Keijo"}}},
    {"EmptyFile", [](const Home& h) { h.Write(""); }, After::Saved, {}},
    {"RandomBinary", [](const Home& h) { h.Write(RandomBytes(64 * 1024)); }, After::Saved, {}},
    {"TenMegabytes",
     [](const Home& h) { h.Write(TenMegabytes()); },
     After::Saved,
     {{"Players/Name0", "Iso Tiedosto"}, {"Settings/Speed", "10"}}},
    {"DirectoryInPlaceOfTheFile",
     [](const Home& h) {
         QDir().mkpath(h.file());
         QFile inside(h.file() + QStringLiteral("/sis\u00e4lt\u00f6"));
         ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
         inside.write("[Players]\nName0=Kansio\n");
     },
     After::Untouched,
     {}},
    // A file the player cannot read or write, in a folder they can: it may hold everything they
    // have set, so it is never written over; the game plays with the defaults and says so.
    {"UnreadableFile",
     [](const Home& h) { h.Write("[Players]\nName0=Salainen\n[Settings]\nSpeed=10\n", 0); },
     After::Untouched,
     {},
     true},
    {"ReadOnlyFile",
     [](const Home& h) { h.Write("[Players]\nName0=Lukija\n[Settings]\nSpeed=10\n", 0444); },
     After::Saved,
     {{"Players/Name0", "Lukija"}, {"Settings/Speed", "10"}},
     true},
    {"ReadOnlyFolder",
     [](const Home& h) {
         h.Write("[Players]\nName0=Lukija\n[Settings]\nSpeed=10\n", 0644);
         ::chmod(QFile::encodeName(h.folder()).constData(), 0555);
     },
     After::Untouched,
     {},
     true},
    // Names that Qt would read as markup: an image from /dev/zero aborted the program at every
    // start, reading until memory ran out.
    {"MarkupNames",
     [](const Home& h) {
         h.Write(
             "[Players]\nName0=<img src=/dev/zero>\nName1=<h1>ISO</h1>\nName2=\"&amp;\"\n"
             "Name3=<b>x\n");
     },
     After::Saved,
     {{"Players/Name0", "<img src=/dev/zero>"},
      {"Players/Name1", "<h1>ISO</h1>"},
      {"Players/Name2", "&amp;"},
      {"Players/Name3", "<b>x"}}},
    // Left by one run as root with the player's settings: the player's own folder still lets the
    // save put a new file in its place.
    {"RootOwnedFile",
     [](const Home& h) { h.Write("[Players]\nName0=Juuri\n[Settings]\nSpeed=10\n", 0644); },
     After::Saved,
     {{"Players/Name0", "Juuri"}, {"Settings/Speed", "10"}},
     true,
     true},
    {"GoodFileWithSpeed10",
     [](const Home& h) {
         h.Write("[Players]\nName1=S\xc3\xa4ilyv\xc3\xa4 Nimi\n[Settings]\nSpeed=10\n");
     },
     After::Saved,
     {{"Players/Name1", "S\xc3\xa4ilyv\xc3\xa4 Nimi"}, {"Settings/Speed", "10"}}},
};

class BadSettingsFile : public ::testing::TestWithParam<FileCase> {};

// The program starts on the file, deals and plays for two seconds, and ends on SIGTERM with
// status 0. A file it can replace holds the 19 keys afterwards, with the defaults for what it
// could not read; a folder it cannot write is left exactly as it was.
TEST_P(BadSettingsFile, StartsPlaysAndEndsOnSigterm) {
    const FileCase& c = GetParam();
    if (c.restsOnPermissions && !PermissionsCount())
        GTEST_SKIP() << "running as root without " << kSetpriv
                     << ": permission bits would not keep the program out of the file";
    Home home;
    c.make(home);
    if (HasFatalFailure()) return;
    home.HandOver();
    if (c.rootOwned) {
        if (!RunAsUnprivileged()) GTEST_SKIP() << "needs root and setpriv to give the file away";
        ASSERT_EQ(::chown(QFile::encodeName(home.file()).constData(), 0, 0), 0);
    }
    const std::map<QString, QString> before = Snapshot(home.folder());

    const Ending e = RunProgram(home, 2000, SIGTERM);
    EXPECT_TRUE(EndedCleanly(e));
    // A save that could not be made, or a file left alone because it could not be read, is told
    // in one line.
    EXPECT_EQ(e.errors.count(kSaveFailedLine) + e.errors.count(kUnreadLine),
              c.after == After::Untouched ? 1 : 0)
        << e;
    std::printf("[ %s ] exit %lld ms after SIGTERM\n", c.name, static_cast<long long>(e.msToExit));

    if (c.after == After::Untouched) {
        const std::map<QString, QString> after = Snapshot(home.folder());
        EXPECT_EQ(after, before) << "before:\n"
                                 << Describe(before) << "after:\n"
                                 << Describe(after);
    } else {
        Keys expected = DefaultKeys();
        for (const auto& [key, value] : c.kept)
            expected[key] = value;
        EXPECT_EQ(StoredKeys(home.file()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadSettingsFile, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a signal at any moment

struct Moment {
    const char* name;
    int afterMs;
    int signal;
    int speed = 5;
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

// At the default speed the deal takes about two and a half seconds (a tenth of a second per
// card), and the computer seats then play before the human's first move; 3.5 s falls into
// their turns unless the human opens.
const Moment kMoments[] = {
    {"Sigterm300msEarlyInTheDeal", 300, SIGTERM},
    {"Sigterm1sInTheDeal", 1000, SIGTERM},
    {"Sigterm2sLateInTheDeal", 2000, SIGTERM},
    {"Sigterm3500msInThePlay", 3500, SIGTERM},
    {"Sigint1sInTheDeal", 1000, SIGINT},
    {"Sighup2sLateInTheDeal", 2000, SIGHUP},
    // At the slowest speed a play's pauses last 1.5 s each and the deal's cards half a second.
    {"Sigterm4sAtSpeed1", 4000, SIGTERM, 1},
    {"Sigterm13sAtSpeed1", 13000, SIGTERM, 1},
};

class SignalDuringPlay : public ::testing::TestWithParam<Moment> {};

// Whenever the signal comes, the program ends with status 0 and a whole file of 19 keys.
TEST_P(SignalDuringPlay, EndsWithStatus0AndACompleteFile) {
    const Moment& m = GetParam();
    Home home;
    home.Write("[Players]\nName3=Hetki\n[Settings]\nSpeed=" + QByteArray::number(m.speed) + "\n");
    home.HandOver();

    const Ending e = RunProgram(home, m.afterMs, m.signal);
    EXPECT_TRUE(EndedCleanly(e));
    std::printf("[ %s ] exit %lld ms after the signal\n", m.name,
                static_cast<long long>(e.msToExit));
    Keys expected = DefaultKeys();
    expected["Players/Name3"] = "Hetki";
    expected["Settings/Speed"] = std::to_string(m.speed);
    EXPECT_EQ(StoredKeys(home.file()), expected);
}

INSTANTIATE_TEST_SUITE_P(Robustness, SignalDuringPlay, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- held up, failed

// Another program holds the settings folder's lock for good, as a copy of the game that cannot
// be reached would: the game plays without saving and says so in one line, and ends within two
// seconds of the signal with the folder as it was. A signal while it still waits for the lock
// ends it at once.
TEST(Robustness, ASaveThatCannotGetTheLockEndsInTimeAndSaysSo) {
    for (const int afterMs : {5000, 1500}) {
        SCOPED_TRACE(afterMs);
        Home home;
        home.Write("[Players]\nName0=Odottaja\n");
        home.HandOver();
        const int lock =
            ::open(QFile::encodeName(home.folder()).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const std::map<QString, QString> before = Snapshot(home.folder());
        const Ending e = RunProgram(home, afterMs, SIGTERM);
        ::close(lock);
        EXPECT_TRUE(EndedCleanly(e));
        EXPECT_EQ(e.errors.count(kSaveFailedLine), 0) << e;
        EXPECT_EQ(e.errors.count(kPlaysWithoutSavingLine), afterMs > 3000 ? 1 : 0) << e;
        EXPECT_EQ(Snapshot(home.folder()), before);
        EXPECT_FALSE(QFileInfo::exists(home.state() + QStringLiteral("/game.json")));
    }
}

// A save that the end of the program cuts short (the disk holds it up past the two seconds an
// ending may take; strace delays every flush by three) leaves no new file behind, and the line
// that says so is in the player's language.
TEST(Robustness, ASaveCutShortLeavesNoFileAndSaysSoInThePlayersLanguage) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "no strace to hold the save up";
    Home home;
    home.Write("[Players]\nName0=Hidas\n[Settings]\nLanguage=1\n");
    home.HandOver();
    const std::map<QString, QString> before = Snapshot(home.folder());
    const Ending e =
        RunProgram(home, 1500, SIGTERM, {}, {},
                   {{strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                     QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=fsync"),
                     QStringLiteral("-e"), QStringLiteral("inject=fsync:delay_enter=3000000"),
                     QStringLiteral("--")}});
    EXPECT_TRUE(e.finished && e.normalExit) << e;
    EXPECT_EQ(e.status, 1) << e;
    EXPECT_TRUE(e.errors.contains("Kurpalotti: the settings could not be saved before the end.\n"))
        << e;
    EXPECT_FALSE(e.errors.contains("asetuksia ei ehditty")) << e;
    EXPECT_EQ(Snapshot(home.folder()), before) << "a new file was left beside the old one";
    QDirIterator state(home.path("state"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (state.hasNext()) {
        const QString file = state.next();
        EXPECT_FALSE(file.contains(QStringLiteral(".save-"))) << file.toStdString();
    }
}

// A run as root on the player's settings (sudo -E) leaves the file the player's, with its mode,
// and the player's next run reads everything in it, with its guard working as ever.
TEST(Robustness, ARunAsRootLeavesTheSettingsThePlayers) {
    if (!RunAsUnprivileged()) GTEST_SKIP() << "needs root and setpriv";
    Home home;
    home.Write("[Players]\nName0=K\xc3\xa4ytt\xc3\xa4j\xc3\xa4\n[Settings]\nSpeed=10\n", 0600);
    home.HandOver();
    const Ending asRoot = RunProgram(home, 1500, SIGTERM, {}, {}, {{}, true});
    EXPECT_TRUE(EndedCleanly(asRoot));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.file()).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kUnprivileged);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const Ending asPlayer = RunProgram(home, 1500, SIGTERM);
    EXPECT_TRUE(EndedCleanly(asPlayer));
    EXPECT_EQ(asPlayer.errors.count(kUnreadLine) + asPlayer.errors.count(kPlaysWithoutSavingLine),
              0)
        << asPlayer;
    Keys expected = DefaultKeys();
    expected["Players/Name0"] = "K\xc3\xa4ytt\xc3\xa4j\xc3\xa4";
    expected["Settings/Speed"] = "10";
    EXPECT_EQ(StoredKeys(home.file()), expected);
}

// A start that fails (no card deck) shows its error box and saves nothing, even when a signal
// ends it while the box is up; its status says it failed.
TEST(Robustness, AFailedStartSavesNothingWhenASignalEndsIt) {
    Home home;
    home.Write("[Players]\nName0=Aloittaja\n");
    home.HandOver();
    const std::map<QString, QString> before = Snapshot(home.folder());
    const Ending e = RunProgram(home, 1000, SIGTERM,
                                {{QStringLiteral("KURPALOTTI_CARD_DECK"), home.path("ei-pakkaa")}});
    EXPECT_TRUE(e.finished && e.normalExit) << e;
    EXPECT_NE(e.status, 0) << e;
    EXPECT_LT(e.msToExit, 2000) << e;
    EXPECT_FALSE(LooksLikeACrash(e.errors)) << e;
    EXPECT_EQ(Snapshot(home.folder()), before);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
