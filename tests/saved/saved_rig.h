// What the saved-game tests share: a game on a table that shows nothing, the plain player to
// move for the human, a journal in memory that keeps every save as the file would hold it, and
// a state folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/invariants.h"
#include "game/table_view.h"
#include "saved/saved_files.h"
#include "saved/saved_game_format.h"
#include "support/game_access.h"
#include "support/memory_store.h"
#include "support/plain_player.h"
#include "support/quiet_table.h"
#include "support/recording_table.h"

namespace kurpalotti::saved_test {

using kurpalotti::testing::MakePlainMove;
using kurpalotti::testing::MemoryStore;
using kurpalotti::testing::ProgramEnded;
using kurpalotti::testing::QuietTable;
using kurpalotti::testing::Writable;

// Every save as the game file would hold it, and every deal counted.
class MemoryJournal final : public GameJournal {
public:
    std::vector<QByteArray> saves;
    std::vector<DealResult> deals;
    int discards = 0;
    std::optional<SavedGame> toResume;

    std::optional<SavedGame> Load() override { return toResume; }
    void Save(const SavedGame& game) override { saves.push_back(saved::EncodeSavedGame(game)); }
    void DealEnded(const DealResult& deal) override { deals.push_back(deal); }
    void Discard() override { ++discards; }

    SavedGame Last() const { return *saved::DecodeSavedGame(saves.back()).game; }
};

// A game with the default settings (seat names "Pelaaja 1".."Pelaaja 4") on a quiet table.
struct TableGame {
    QuietTable table;
    MemoryStore store;
    Game game{table, store};

    explicit TableGame(GameJournal* journal, std::uint32_t seed = 1) {
        game.SetJournal(journal);
        game.Seed(seed);
    }
    GameState& state() { return Writable(game); }
    // The human is to move and the game waits for it.
    bool WaitsForHuman() const {
        return game.Idle() && table.humanInput && game.state().currentSeat == 0 &&
               !game.state().demoMode;
    }
};

// Everything of a game that decides its future, as text: equal texts, equal games.
inline std::string Described(const Game& game) {
    const SavedGame saved = game.Snapshot();
    std::string text = DescribeTable(saved.position);
    for (int p = 0; p < kPileCount; ++p)
        for (int slot = 0; slot < kPileSlots; ++slot)
            if (saved.position.piles[p].marks[slot] != kUnmarked)
                text += "mark " + std::to_string(p) + "/" + std::to_string(slot) + "\n";
    const DealPosition& d = saved.position;
    text += "dealer " + std::to_string(d.dealer) + ", opening " + std::to_string(d.openingPhase) +
            " " + std::to_string(d.openingRank) + ", stall " + std::to_string(d.stallCount) +
            ", over " + std::to_string(d.dealOver) + ", loop";
    for (std::uint64_t digest : d.loopRecord.Entries())
        text += " " + std::to_string(digest);
    text += "\nscores";
    for (int score : saved.scores)
        text += " " + std::to_string(score);
    text += "\nnew deal " + std::to_string(saved.newDealPending) + ", deals ended " +
            std::to_string(saved.dealsEnded) + "\nrandom " + saved.random + "\n";
    return text;
}

// A folder of the test's own for the game's files.
class StateFolder {
public:
    QString path() const { return dir_.path() + QStringLiteral("/Kurpalotti"); }
    QString game() const { return path() + QStringLiteral("/game.json"); }
    QString statistics() const { return path() + QStringLiteral("/statistics.json"); }
    void Put(const QString& file, const QByteArray& bytes) const {
        QDir().mkpath(path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    static QByteArray Bytes(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace kurpalotti::saved_test
