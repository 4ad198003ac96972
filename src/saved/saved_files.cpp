/*
 * Keeps the game to resume and the statistics on disk through a queue and one writing thread.
 * Save, DealEnded and Discard push a Job through Hand; WriteInTurn takes the jobs off in order and
 * Do runs each against the files. Load, ReadStatistics and ResetStatistics work on the caller's
 * thread, after Flush has given the queue time to empty. mutex_ guards the queue and the flags and
 * is not held during file work. When a job cannot write or remove its file, TellOnce notes it for
 * TakeFailure.
 */
#include "saved/saved_files.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "files/safe_file.h"
#include "saved/saved_game_format.h"

namespace kurpalotti::saved {

namespace {

// Far beyond the largest file the game writes: a deal's full loop record makes about 200 kB.
constexpr std::size_t kLargestFile = 4u << 20;

std::string PathOf(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

QString HomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) ? home : QDir::homePath();
}

std::string ReadProblem(files::ReadStatus status) {
    switch (status) {
        case files::ReadStatus::NotAFile:
            return "not a plain file";
        case files::ReadStatus::TooLarge:
            return "far too large";
        case files::ReadStatus::Unreadable:
            return "cannot be read";
        case files::ReadStatus::Ok:
        case files::ReadStatus::Absent:
            break;
    }
    return {};
}

std::string WriteProblemText(files::WriteProblem problem) {
    switch (problem) {
        case files::WriteProblem::FolderNotWritable:
            return "the folder cannot be written";
        case files::WriteProblem::DiskFull:
            return "the disk is full";
        case files::WriteProblem::Locked:
            return "another save held the folder";
        case files::WriteProblem::NotAFile:
            return "something else stands in the file's place";
        case files::WriteProblem::Failed:
        case files::WriteProblem::None:
            break;
    }
    return "the file system refused";
}

// What a read found: the bytes, or nothing when there is no file or a bad one.
struct Found {
    // Empty together with problem when there is simply no file; callers set a file aside only when
    // problem holds text.
    std::optional<QByteArray> bytes;
    std::string problem;  // set for a bad file
};

Found ReadFile(const QString& file) {
    files::ReadResult read = files::ReadWhole(PathOf(file), kLargestFile);
    if (read.status == files::ReadStatus::Absent) return {};
    if (read.status != files::ReadStatus::Ok) return {std::nullopt, ReadProblem(read.status)};
    return {QByteArray::fromStdString(read.bytes), {}};
}

}  // namespace

// The XDG rules: a relative XDG_STATE_HOME is no folder at all, and the default one is used.
QString SavedFiles::DefaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = HomeFolder() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Kurpalotti");
}

SavedFiles::SavedFiles(QString folder, Log log) : folder_(std::move(folder)), log_(std::move(log)) {
    if (!log_)
        log_ = [](std::string_view line) {
            std::fprintf(stderr, "Kurpalotti: %.*s\n", static_cast<int>(line.size()), line.data());
        };
    // Started last, once log_ is sure to hold a function, since the jobs the thread runs may log.
    writer_ = std::thread([this] { WriteInTurn(); });
}

SavedFiles::~SavedFiles() {
    {
        // Set under the lock, or the thread could test the condition, miss the change and then
        // sleep through the notification.
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    handed_.notify_one();
    writer_.join();
}

// Just the last waiting job can be replaced, which keeps saves and counts in order: with a save
// and a count waiting, a new save goes behind the count, and a further one replaces that new save.
// A job already taken off the queue is not touched.
void SavedFiles::Hand(Job job) {
    {
        std::lock_guard lock(mutex_);
        // A save still waiting is overtaken by the newer one: only the last position matters.
        if (job.kind == Job::Kind::SaveGame && !jobs_.empty() &&
            jobs_.back().kind == Job::Kind::SaveGame)
            jobs_.back() = std::move(job);
        else
            jobs_.push_back(std::move(job));
    }
    handed_.notify_one();
}

void SavedFiles::WriteInTurn() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // ending, with everything written
        const Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the lock is released: the queue may be empty while this job is still being
        // written, and Flush has to see that.
        writing_ = true;
        // Released so that Hand need not wait for the disk, and because TellOnce locks the same
        // mutex from within Do.
        lock.unlock();
        Do(job);
        lock.lock();
        writing_ = false;
        if (jobs_.empty()) written_.notify_all();
    }
}

void SavedFiles::Do(const Job& job) {
    switch (job.kind) {
        case Job::Kind::SaveGame:
            return SaveNow(job.game);
        case Job::Kind::CountDeal:
            return CountNow(job.deal);
        case Job::Kind::RemoveGame:
            return RemoveNow();
    }
}

// A second is far more than a save takes; a disk that does not answer in it does not hold the
// program's end up for longer.
void SavedFiles::Flush() {
    std::unique_lock lock(mutex_);
    written_.wait_for(lock, std::chrono::seconds(1),
                      [this] { return jobs_.empty() && !writing_; });
}

std::optional<std::string> SavedFiles::TakeFailure() {
    std::lock_guard lock(mutex_);
    // failed_ stays set; failureTaken_ makes this answer once per object, however many writes fail
    // later.
    if (!failed_ || failureTaken_) return std::nullopt;
    failureTaken_ = true;
    return PathOf(folder_);
}

QString SavedFiles::GameFile() const {
    return folder_ + QStringLiteral("/game.json");
}

QString SavedFiles::StatisticsFile() const {
    return folder_ + QStringLiteral("/statistics.json");
}

std::optional<SavedGame> SavedFiles::Load() {
    Flush();
    const QString file = GameFile();
    const Found found = ReadFile(file);
    if (!found.bytes) {
        if (!found.problem.empty()) SetAside(file, found.problem);
        return std::nullopt;
    }
    DecodedGame decoded = DecodeSavedGame(*found.bytes);
    if (!decoded.game) SetAside(file, decoded.problem);
    return std::move(decoded.game);
}

void SavedFiles::Save(const SavedGame& game) {
    // The job holds its own copy of the game, so the caller may go on changing it while the save
    // waits.
    Hand({Job::Kind::SaveGame, game, {}});
}

void SavedFiles::DealEnded(const DealResult& deal) {
    Hand({Job::Kind::CountDeal, {}, deal});
}

void SavedFiles::Discard() {
    // Goes behind saves already waiting, so none of them can bring the file back after the
    // removal.
    Hand({Job::Kind::RemoveGame, {}, {}});
}

void SavedFiles::SaveNow(const SavedGame& game) {
    Write(GameFile(), EncodeSavedGame(game));
}

void SavedFiles::CountNow(const DealResult& deal) {
    // Not ReadStatistics: its Flush would wait for writing_ to clear, which this very thread does
    // only after the job, and so would sit out the full second.
    Statistics statistics = ReadStatisticsNow();
    if (statistics.Count(deal)) Write(StatisticsFile(), EncodeStatistics(statistics));
}

void SavedFiles::RemoveNow() {
    // ENOENT and ENOTDIR mean that there is no such file, which is the state wanted, so they count
    // as done.
    const std::string path = PathOf(GameFile());
    // Never a folder in the file's place, even an empty one: only the file is ours to remove.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return;
    TellOnce("the saved game " + path + " could not be removed (" + std::strerror(errno) +
             "); the game goes on");
}

Statistics SavedFiles::ReadStatistics() {
    Flush();
    return ReadStatisticsNow();
}

Statistics SavedFiles::ReadStatisticsNow() {
    const QString file = StatisticsFile();
    const Found found = ReadFile(file);
    if (!found.bytes) {
        if (!found.problem.empty()) SetAside(file, found.problem);
        return {};
    }
    DecodedStatistics decoded = DecodeStatistics(*found.bytes);
    if (!decoded.statistics) {
        SetAside(file, decoded.problem);
        return {};
    }
    return std::move(*decoded.statistics);
}

bool SavedFiles::ResetStatistics() {
    // Deals still waiting are counted first; a count done after the reset would add to the empty
    // statistics.
    Flush();
    // Told by the statistics window itself: it is no failure to save the game.
    return Write(StatisticsFile(), EncodeStatistics({}), false);
}

void SavedFiles::SetAside(const QString& file, const std::string& problem) {
    const std::string path = PathOf(file), aside = path + ".bad";
    // rename replaces an earlier .bad file, so just the latest bad one is kept. Both threads can
    // come here, the writing one through CountNow, so a Log must bear calls from either.
    if (::rename(path.c_str(), aside.c_str()) == 0)
        log_(path + ": " + problem + "; moved aside as " + aside);
    else
        log_(path + ": " + problem + "; it could not be moved aside (" + std::strerror(errno) +
             ")");
}

bool SavedFiles::Write(const QString& file, const QByteArray& bytes, bool tell) {
    const files::WriteProblem problem = files::ReplaceWhole(
        PathOf(file), std::string_view(bytes.constData(), bytes.size()), files::kLockWait);
    if (problem == files::WriteProblem::None) return true;
    if (tell)
        TellOnce("the game and its statistics cannot be saved in " + PathOf(folder_) + " (" +
             WriteProblemText(problem) + "); the game goes on without them");
    return false;
}

void SavedFiles::TellOnce(const std::string& line) {
    {
        std::lock_guard lock(mutex_);
        // Set even when the one log line has been used up, since TakeFailure depends on it.
        failed_ = true;
        if (writeFailureTold_) return;
        writeFailureTold_ = true;
    }
    // Called without the lock, so that a Log which calls TakeFailure, for one, can take mutex_
    // itself.
    log_(line);
}

}  // namespace kurpalotti::saved
