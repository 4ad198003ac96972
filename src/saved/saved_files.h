// The game's journal in files of the player's state folder, $XDG_STATE_HOME/Kurpalotti
// (~/.local/state/Kurpalotti when the variable is unset or not an absolute path), apart from the
// settings: the game to resume (game.json) and the statistics (statistics.json).
//
// Every write replaces its file whole (safe_file.h), so an end of the program at any moment
// leaves the old file or the new one. A file that cannot be read, or holds anything but what the
// format allows, is moved aside as <name>.bad with a line on the log, and the game goes on as if
// there were none. Writes that fail leave the game playing; only the first is told on the log.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "game/game_journal.h"
#include "saved/statistics.h"

namespace kurpalotti::saved {

class SavedFiles final : public GameJournal {
public:
    using Log = std::function<void(std::string_view line)>;

    // `log` takes one line at a time (by default to stderr, after "Kurpalotti: ").
    explicit SavedFiles(QString folder = DefaultFolder(), Log log = {});

    static QString DefaultFolder();
    QString folder() const { return folder_; }
    QString GameFile() const;
    QString StatisticsFile() const;

    std::optional<SavedGame> Load() override;
    void Save(const SavedGame& game) override;
    void DealEnded(const DealResult& deal) override;
    void Discard() override;

    // The statistics as the file holds them; none when there is no file, or a bad one (which is
    // moved aside).
    Statistics ReadStatistics();
    // Replaces the statistics by empty ones; false when that could not be written.
    bool ResetStatistics();

private:
    void SetAside(const QString& file, const std::string& problem);
    bool Write(const QString& file, const QByteArray& bytes);

    QString folder_;
    Log log_;
    bool writeFailureTold_ = false;
};

}  // namespace kurpalotti::saved
