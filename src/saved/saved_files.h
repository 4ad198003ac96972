// The game's journal in files of the player's state folder, $XDG_STATE_HOME/Kurpalotti
// (~/.local/state/Kurpalotti when the variable is unset or not an absolute path), apart from the
// settings: the game to resume (game.json) and the statistics (statistics.json).
//
// Every write replaces its file whole (safe_file.h), so an end of the program at any moment
// leaves the old file or the new one. A file that cannot be read, or holds anything but what the
// format allows, is moved aside as <name>.bad with a line on the log, and the game goes on as if
// there were none. Writes that fail leave the game playing; only the first is told on the log,
// and the game is told once (TakeFailure).
//
// The game is saved at every move, and a save waits for the disk, so the writing is done on a
// thread of its own: Save, DealEnded and Discard hand their work over in order and return at once.
// Saves of the game that are still waiting give way to a newer one. Flush waits until everything
// handed over is written; every read does so first.
#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "game/game_journal.h"
#include "saved/statistics.h"

namespace kurpalotti::saved {

class SavedFiles final : public GameJournal {
public:
    using Log = std::function<void(std::string_view line)>;

    // `log` takes one line at a time (by default to stderr, after "Kurpalotti: ").
    explicit SavedFiles(QString folder = DefaultFolder(), Log log = {});
    // Writes what is still waiting, then stops the writing thread.
    ~SavedFiles() override;
    SavedFiles(const SavedFiles&) = delete;
    SavedFiles& operator=(const SavedFiles&) = delete;

    static QString DefaultFolder();
    QString folder() const { return folder_; }
    QString GameFile() const;
    QString StatisticsFile() const;

    std::optional<SavedGame> Load() override;
    void Save(const SavedGame& game) override;
    void DealEnded(const DealResult& deal) override;
    void Discard() override;
    void Flush() override;
    std::optional<std::string> TakeFailure() override;

    // The statistics as the file holds them; none when there is no file, or a bad one (which is
    // moved aside).
    Statistics ReadStatistics();
    // Replaces the statistics by empty ones; false when that could not be written.
    bool ResetStatistics();

private:
    struct Job {
        enum class Kind { SaveGame, CountDeal, RemoveGame } kind;
        SavedGame game;
        DealResult deal;
    };
    void Hand(Job job);
    void WriteInTurn();
    void Do(const Job& job);
    void SaveNow(const SavedGame& game);
    void CountNow(const DealResult& deal);
    void RemoveNow();
    Statistics ReadStatisticsNow();
    void SetAside(const QString& file, const std::string& problem);
    // Replaces the file; a failure is told (on the log once, and to the game) when `tell`.
    bool Write(const QString& file, const QByteArray& bytes, bool tell = true);
    void TellOnce(const std::string& line);

    QString folder_;
    Log log_;
    std::mutex mutex_;
    std::condition_variable handed_;   // a job has been handed over, or the end has come
    std::condition_variable written_;  // the jobs handed over are all done
    std::deque<Job> jobs_;
    bool writing_ = false;  // the thread is doing a job it has taken off the queue
    bool ending_ = false;
    bool failed_ = false;          // a write has failed since the start
    bool failureTaken_ = false;    // and the game has been told
    bool writeFailureTold_ = false;  // the log has been told (only by the writing thread)
    std::thread writer_;
};

}  // namespace kurpalotti::saved
