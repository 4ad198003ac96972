// Reading and replacing the player's files so that nothing in their place can hang the game and
// no moment of a kill can leave a file half-written.
//
// A read opens only a plain file and never blocks: a FIFO, a device or a folder in the file's
// place is refused before anything is read, and so is a file larger than the caller allows. A
// replacement writes a new file beside the old one, flushes it to the disk and renames it over
// the old one, so the old file or the new one is there whole at every moment; the new file keeps
// the old one's owner and mode. Saves to one folder take turns through a lock on the folder,
// waited for a bounded time.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kurpalotti::files {

enum class ReadStatus {
    Ok,
    Absent,      // nothing at the path (or its folder is missing)
    NotAFile,    // a folder, FIFO, device or socket stands there
    TooLarge,    // larger than the caller allows
    Unreadable,  // no permission, or the read failed
};

// Which file a path named, and as it was then: equal identities mean nothing has replaced or
// changed it in between.
struct FileIdentity {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct ReadResult {
    ReadStatus status = ReadStatus::Absent;
    std::string bytes;      // the whole file when Ok
    FileIdentity identity;  // of the file read, when Ok
};

// Reads the plain file at `path`, following symbolic links, if it holds at most `maxBytes`.
ReadResult ReadWhole(const std::string& path, std::size_t maxBytes);

// The identity of the file at `path` now; an empty one when there is none.
FileIdentity Identify(const std::string& path);

enum class WriteProblem {
    None,
    FolderNotWritable,  // the folder is read-only, or not ours to write
    DiskFull,           // no space, or over the quota
    Locked,             // another save held the folder's lock for longer than we may wait
    NotAFile,           // a folder, FIFO or device stands in the file's (or folder's) place
    Failed,             // any other failure of the file system
};

// The lock through which saves to one folder take turns, held for as long as the object lives.
// A program that keeps its own folder's lock for its whole run hands it to ReplaceWhole, which
// then does not wait for itself.
class FolderLock {
public:
    FolderLock() = default;
    // Creates the folder if need be and takes its lock, trying until `wait` has passed.
    FolderLock(const std::string& folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: Locked when someone else holds it.
    WriteProblem problem() const { return problem_; }
    // The folder locked, the same however a path names it.
    unsigned long long device() const { return device_; }
    unsigned long long inode() const { return inode_; }

private:
    int fd_ = -1;
    WriteProblem problem_ = WriteProblem::Failed;
    unsigned long long device_ = 0, inode_ = 0;
};

// Replaces the file at `path` by `bytes` (creating the folder if need be), waiting at most
// `lockWait` for another save to the same folder, unless `held` is that folder's lock. A
// symbolic link is written through to the file it names. The new file keeps the old one's mode
// and, where the system lets us, its owner; a first file gets 0666 less the umask. Leftovers of
// earlier saves that were killed midway are removed. On failure the old file is untouched and
// nothing new is left behind.
WriteProblem ReplaceWhole(const std::string& path, std::string_view bytes,
                          std::chrono::milliseconds lockWait, const FolderLock* held = nullptr);

// Removes the new file of a save still being written. Safe in a signal handler: a program that
// must end before its save is done calls it, so that no half-made file is left behind.
void AbandonSaveInProgress();

// Creates the folder and the folders above it that are missing, for the player alone.
WriteProblem MakeFolders(const std::string& folder);

// Makes room for `size` bytes in `text`. A large room is asked of the system in huge pages
// where it has them: filling megabytes page by page of 4 kB costs far more than the copy itself
// on some machines.
void ReserveLarge(std::string& text, std::size_t size);

// How long a save waits for the folder's lock before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{1000};

}  // namespace kurpalotti::files
