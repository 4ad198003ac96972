// Files that cannot be used: whatever stands in the saved game's or the statistics' place, the
// game starts afresh, the file is moved aside as <name>.bad and one line says so; a state folder
// that cannot be written leaves the game playing with one line said. Never a crash or a hang.
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <ostream>
#include <random>

#include "saved/statistics.h"
#include "saved_rig.h"

namespace kurpalotti::saved_test {
namespace {

// A real saved game: a few moves into a deal, with a loop record and marks as play leaves them.
QByteArray RealSave() {
    // The journal collects every save as bytes, so its last entry holds the game after the sixth
    // plain move. back() needs at least one save to be there.
    MemoryJournal journal;
    TableGame game(&journal, 31);
    game.game.StartUp();
    for (int i = 0; i < 6; ++i)
        MakePlainMove(game.game);
    return journal.saves.back();
}

// The result is well-formed JSON again, so a reader that refuses it must do so for its content,
// not its syntax. Bytes that hold no JSON object would reach `edit` as an empty object.
QByteArray Edited(const QByteArray& bytes, const std::function<void(QJsonObject&)>& edit) {
    QJsonObject top = QJsonDocument::fromJson(bytes).object();
    edit(top);
    return QJsonDocument(top).toJson();
}

// The deal's object edited in place.
std::function<void(QJsonObject&)> InDeal(std::function<void(QJsonObject&)> edit) {
    // `edit` is captured by value because the returned function runs after InDeal has returned.
    return [edit](QJsonObject& top) {
        // toObject() gives a copy, so the edited deal has to be stored back under its key or the
        // change is lost.
        QJsonObject deal = top[QStringLiteral("deal")].toObject();
        edit(deal);
        top[QStringLiteral("deal")] = deal;
    };
}

// Pile p's cards edited.
std::function<void(QJsonObject&)> InPile(int p, std::function<void(QJsonArray&)> edit) {
    // Each level taken out is a copy, so the changes go back from the inside out: cards into the
    // pile, the pile into the list, the list into the deal. Pile p must exist in the save, as the
    // index is not checked here.
    return InDeal([p, edit](QJsonObject& deal) {
        QJsonArray piles = deal[QStringLiteral("piles")].toArray();
        QJsonObject pile = piles[p].toObject();
        QJsonArray cards = pile[QStringLiteral("cards")].toArray();
        edit(cards);
        pile[QStringLiteral("cards")] = cards;
        piles[p] = pile;
        deal[QStringLiteral("piles")] = piles;
    });
}

// The standard fixes what mt19937 draws from a given seed, so a failing case meets the same bytes
// on every run. The cast keeps the low eight bits of each draw.
QByteArray RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes;
    for (std::size_t i = 0; i < n; ++i)
        bytes.append(static_cast<char>(random()));
    return bytes;
}

// One way to spoil a file: `bytes` gets a real save and returns what is put in its place, and may
// ignore the save altogether. `name` also becomes the name of the test case.
struct Damage {
    const char* name;
    std::function<QByteArray(const QByteArray& real)> bytes;
};

// The first entries replace or swell the whole file; the later ones start from a real save and
// change one thing, so that one check has to catch it. In "huge", 5 << 20 = 5,242,880 blanks after
// the save leave the JSON valid, and only its size tells.
const Damage kDamages[] = {
    {"empty", [](const QByteArray&) { return QByteArray(); }},
    {"random bytes", [](const QByteArray&) { return RandomBytes(5000, 1); }},
    {"random bytes in braces", [](const QByteArray&) { return "{" + RandomBytes(300, 2) + "}"; }},
    {"a list", [](const QByteArray&) { return QByteArray("[1, 2, 3]"); }},
    {"nested a million deep",
     [](const QByteArray&) { return QByteArray(1'000'000, '[') + QByteArray(1'000'000, ']'); }},
    {"huge", [](const QByteArray& real) { return real + QByteArray(5 << 20, ' '); }},
    {"the statistics' kind",
     [](const QByteArray& real) {
         return Edited(real, [](QJsonObject& t) { t["kind"] = "Kurpalotti statistics"; });
     }},
    {"version 3",
     [](const QByteArray& real) { return Edited(real, [](QJsonObject& t) { t["version"] = 3; }); }},
    {"version 1.5",
     [](const QByteArray& real) {
         // A reader that dropped the fraction would take this for version 1, which is still read.
         return Edited(real, [](QJsonObject& t) { t["version"] = 1.5; });
     }},
    {"no scores",
     [](const QByteArray& real) {
         return Edited(real, [](QJsonObject& t) { t.remove("scores"); });
     }},
    {"53 cards",
     [](const QByteArray& real) {
         // One card more than a pack of 52, so some card must stand twice.
         return Edited(real, InPile(kTrash, [](QJsonArray& c) { c.append(c.isEmpty() ? 0 : 1); }));
     }},
    {"a pile of 53 cards",
     [](const QByteArray& real) {
         // Each card appended is numbered by the pile's size at that moment: an empty pile ends up
         // as 0, 1, and so on to 52, longer than a whole pack.
         return Edited(real, InPile(kTrash, [](QJsonArray& c) {
                           while (c.size() < 53)
                               c.append(static_cast<int>(c.size()));
                       }));
     }},
    {"a card twice, another missing",
     [](const QByteArray& real) {
         // The number of cards stays right, so counting them is not enough to notice. The Deck
         // must hold at least two cards here.
         return Edited(real, InPile(kDeck, [](QJsonArray& c) { c[0] = c[1]; }));
     }},
    {"card 52",
     [](const QByteArray& real) {
         // Cards are numbered 0 to 51, so 52 is the first number past the pack.
         return Edited(real, InPile(kDeck, [](QJsonArray& c) { c[0] = 52; }));
     }},
    {"seat 7",
     [](const QByteArray& real) {
         return Edited(real, InDeal([](QJsonObject& d) { d["currentSeat"] = 7; }));
     }},
    {"seat 2 to move",
     [](const QByteArray& real) {
         // Seat 2 exists, so a range check that stops seat 7 lets this one through.
         return Edited(real, InDeal([](QJsonObject& d) { d["currentSeat"] = 2; }));
     }},
    {"a place while the Deck holds cards",
     [](const QByteArray& real) {
         // The two fields agree with each other: seat 1 has place 1 and the next place is 2. Only
         // the cards left in the Deck contradict them.
         return Edited(real, InDeal([](QJsonObject& d) {
                           d["places"] = QJsonArray{0, 1, 0, 0};
                           d["nextPlace"] = 2;
                       }));
     }},
    {"the deal over, no new deal due",
     [](const QByteArray& real) {
         return Edited(real, InDeal([](QJsonObject& d) { d["dealOver"] = true; }));
     }},
    {"stall count 30",
     [](const QByteArray& real) {
         return Edited(real, InDeal([](QJsonObject& d) { d["stallCount"] = 30; }));
     }},
    // Cards of three ranks laid at once, by whichever seat: no seat may lay them.
    {"a move of mixed ranks",
     [](const QByteArray& real) {
         // The move goes at the end of the list, so the real moves before it stay as they were and
         // only the last one is at fault.
         return Edited(real, [](QJsonObject& t) {
             QJsonArray moves = t["moves"].toArray();
             moves.append(QJsonArray{20, 24, 40});
             t["moves"] = moves;
         });
     }},
    {"a move that is no move",
     [](const QByteArray& real) {
         return Edited(real, [](QJsonObject& t) {
             QJsonArray moves = t["moves"].toArray();
             moves.insert(0, QStringLiteral("pass"));
             t["moves"] = moves;
         });
     }},
    {"a pick-up of an empty trick as the first move",
     [](const QByteArray& real) {
         // Unlike the case before, the word itself is a known move; it is the position at the
         // start of the deal that rules it out.
         return Edited(real, [](QJsonObject& t) {
             QJsonArray moves = t["moves"].toArray();
             moves.insert(0, QStringLiteral("pickUp"));
             t["moves"] = moves;
         });
     }},
    {"more points than the deals give",
     [](const QByteArray& real) {
         // A deal gives 6 points in all, so a total of 7 takes at least two ended deals.
         return Edited(real, [](QJsonObject& t) { t["scores"] = QJsonArray{7, 0, 0, 0}; });
     }},
    {"a score of 2^53",
     [](const QByteArray& real) {
         // The low 32 bits of 2^53 are all zero, so a reader that narrowed the number before
         // checking it would see a harmless score of 0.
         return Edited(real, [](QJsonObject& t) {
             t["scores"] = QJsonArray{9007199254740992.0, 0, 0, 0};
         });
     }},
    {"level 9",
     [](const QByteArray& real) {
         return Edited(real, [](QJsonObject& t) { t["levels"] = QJsonArray{0, 9, 0}; });
     }},
    {"game type 5",
     [](const QByteArray& real) {
         return Edited(real, [](QJsonObject& t) {
             QJsonObject rules = t["rules"].toObject();
             rules["GameType"] = 5;
             t["rules"] = rules;
         });
     }},
    {"no identity",
     [](const QByteArray& real) {
         return Edited(real, [](QJsonObject& t) { t["game"] = "0000000000000000"; });
     }},
    {"a loop record entry that is no digest",
     [](const QByteArray& real) {
         return Edited(real, InDeal([](QJsonObject& d) { d["loopRecord"] = QJsonArray{"xyz"}; }));
     }},
    {"a generator drawing only zeros",
     [](const QByteArray& real) {
         // There are as many zeros as the real state has words, so the form is right and only the
         // values are wrong.
         return Edited(real, [](QJsonObject& t) {
             QStringList zeros;
             for (qsizetype i = 0, n = t["random"].toString().split(' ').size(); i < n; ++i)
                 zeros << QStringLiteral("0");
             t["random"] = zeros.join(' ');
         });
     }},
    {"a generator word wider than 32 bits",
     [](const QByteArray& real) {
         // 4294967296 is 2^32, one more than 32 bits can hold; cut down to 32 bits it would
         // quietly become 0.
         return Edited(real, [](QJsonObject& t) {
             QStringList words = t["random"].toString().split(' ');
             words[3] = QStringLiteral("4294967296");
             t["random"] = words.join(' ');
         });
     }},
    {"a generator state cut short",
     [](const QByteArray& real) {
         // left() returns a shorter text whole, so this case does damage only while the state's
         // text is longer than 900 characters.
         return Edited(real,
                       [](QJsonObject& t) { t["random"] = t["random"].toString().left(900); });
     }},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Damage; without
// it a failure would print the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

// Instantiation puts "Damages/" before this suite's name, so the plain TESTs below that share the
// name form a suite of their own.
class DamagedGameFile : public ::testing::TestWithParam<Damage> {};

// The game starts afresh: scores 0, a new deal, the human to move, and the new game kept.
TEST_P(DamagedGameFile, GivesAFreshStartAndABadFile) {
    const QByteArray damaged = GetParam().bytes(RealSave());
    StateFolder folder;
    folder.Put(folder.game(), damaged);
    std::vector<std::string> lines;
    // `lines` is declared before `files`, and `files` before `game`, so whatever each one refers
    // to is destroyed after it. The callback copies the text, since a string_view does not own it.
    saved::SavedFiles files(folder.path(), [&](std::string_view l) { lines.emplace_back(l); });
    TableGame game(&files, 3);
    game.game.StartUp();

    EXPECT_TRUE(game.WaitsForHuman());
    EXPECT_EQ(game.state().scores, (std::array<std::int32_t, 4>{}));
    // The damaged bytes must survive unchanged under the new name.
    EXPECT_EQ(StateFolder::Bytes(folder.game() + ".bad"), damaged);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("game.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(".bad"), std::string::npos) << lines[0];
    EXPECT_TRUE(game.table.logLines.empty()) << "no second line for the same start";
    // The new game may still be waiting to be written, so it is flushed before the file is read
    // back.
    files.Flush();
    const saved::DecodedGame now = saved::DecodeSavedGame(StateFolder::Bytes(folder.game()));
    ASSERT_TRUE(now.game) << now.problem;
    EXPECT_EQ(now.game->scores, (std::array<std::int32_t, 4>{}));
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique:
// "version 1.5" becomes "version_1_5". Two damages that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedGameFile, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A real file cut short at every length is no game: each is set aside. A start on a few of them
// shows the game starting afresh.
TEST(DamagedGameFile, CutAtEveryLengthIsSetAside) {
    const QByteArray real = RealSave();
    // The uncut save must be readable first, or refusing the cuts would prove nothing.
    ASSERT_TRUE(saved::DecodeSavedGame(real).game);
    const qsizetype whole = real.trimmed().size();  // a cut into the trailing blanks is no cut
    StateFolder folder;
    std::vector<std::string> lines;
    saved::SavedFiles files(folder.path(), [&](std::string_view l) { lines.emplace_back(l); });
    // Length 0, an empty file, counts as damage too. One SavedFiles serves every round, so each
    // .bad file has to replace the one before it, and the lines add up to length + 1.
    for (qsizetype length = 0; length < whole; ++length) {
        folder.Put(folder.game(), real.left(length));
        ASSERT_FALSE(files.Load()) << "cut at " << length;
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(length + 1)) << "cut at " << length;
        ASSERT_EQ(StateFolder::Bytes(folder.game() + ".bad"), real.left(length));
        ASSERT_FALSE(QFile::exists(folder.game()));
    }
    // The last length, whole - 1, loses nothing but the closing brace.
    for (qsizetype length : {qsizetype{1}, whole / 3, whole / 2, whole - 1}) {
        files.Flush();  // the last game saved is written before the file is put in its place
        folder.Put(folder.game(), real.left(length));
        TableGame game(&files, 3);
        game.game.StartUp();
        EXPECT_TRUE(game.WaitsForHuman());
        EXPECT_EQ(game.state().scores, (std::array<std::int32_t, 4>{}));
        EXPECT_EQ(StateFolder::Bytes(folder.game() + ".bad"), real.left(length));
    }
}

// Neither a folder nor a FIFO in the file's place stops the start: the FIFO is never opened,
// so nothing waits for a writer.
TEST(DamagedGameFile, AFolderOrAFifoInItsPlaceIsSetAside) {
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        StateFolder folder;
        // Neither mkfifo nor mkdir makes missing parent folders.
        QDir().mkpath(folder.path());
        const QByteArray path = QFile::encodeName(folder.game());
        ASSERT_EQ(fifo ? ::mkfifo(path.constData(), 0600) : ::mkdir(path.constData(), 0700), 0);
        std::vector<std::string> lines;
        saved::SavedFiles files(folder.path(), [&](std::string_view l) { lines.emplace_back(l); });
        TableGame game(&files, 3);
        game.game.StartUp();
        EXPECT_TRUE(game.WaitsForHuman());
        EXPECT_EQ(lines.size(), 1u);
        struct stat st {};
        // lstat looks at the entry without opening it, so the check itself cannot block on the
        // FIFO. The type shows that the thing itself was moved, not replaced by a regular file.
        ASSERT_EQ(::lstat((path + ".bad").constData(), &st), 0);
        EXPECT_EQ(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
        files.Flush();
        // With the obstacle moved away its place is free, and the new game is kept there as a
        // regular save.
        EXPECT_TRUE(saved::DecodeSavedGame(StateFolder::Bytes(folder.game())).game);
    }
}

}  // namespace
}  // namespace kurpalotti::saved_test
