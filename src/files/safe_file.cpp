#include "files/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace kurpalotti::files {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close itself succeeded (a late write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

WriteProblem ProblemOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteProblem::FolderNotWritable;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return WriteProblem::DiskFull;
        case ENOTDIR:
        case EISDIR:
        case ELOOP:
            return WriteProblem::NotAFile;
        default:
            return WriteProblem::Failed;
    }
}

// Follows symbolic links from `path` to the name that will really be written; a link to nothing
// is replaced itself.
std::string WrittenName(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

// Takes the folder's lock, trying again until `wait` has passed.
bool LockFolder(int folderFd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The temporary files of saves that were killed before their rename. Saves take turns through
// the lock, so under it no other save is writing one.
void RemoveLeftovers(int folderFd, const std::string& prefix) {
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix)) leftovers.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : leftovers) {
        struct stat st {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file of the save being written, for AbandonSaveInProgress, which may run in a signal
// handler: a plain buffer and a lock-free flag. Saves are made one at a time; one that finds the
// slot taken is simply not named in it.
char savingPath[PATH_MAX];
std::atomic<int> savingState{0};  // 0 free, 1 being filled, 2 names a file
static_assert(std::atomic<int>::is_always_lock_free);

class SaveInProgress {
public:
    explicit SaveInProgress(const std::string& path) {
        int expected = 0;
        if (path.size() >= sizeof savingPath ||
            !savingState.compare_exchange_strong(expected, 1))
            return;
        std::memcpy(savingPath, path.c_str(), path.size() + 1);
        savingState.store(2);
        owned_ = true;
    }
    ~SaveInProgress() {
        if (owned_) savingState.store(0);
    }
    SaveInProgress(const SaveInProgress&) = delete;
    SaveInProgress& operator=(const SaveInProgress&) = delete;

private:
    bool owned_ = false;
};

// Creates a new file named `prefix` and six letters, with mode 0666 less the umask, as any new
// file of the player's; `name` receives its path.
int CreateNew(const std::string& prefix, std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                         static_cast<std::uint64_t>(::getpid()) << 32 ^
                         static_cast<std::uint64_t>(now.tv_sec);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec)};
}

}  // namespace

WriteProblem MakeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? WriteProblem::None : WriteProblem::NotAFile;
    if (errno != ENOENT) return ProblemOf(errno);
    const std::string parent = FolderOf(folder);
    if (parent != folder) {
        const WriteProblem above = MakeFolders(parent);
        if (above != WriteProblem::None) return above;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return ProblemOf(errno);
    return WriteProblem::None;
}

void ReserveLarge(std::string& text, std::size_t size) {
    text.reserve(size);
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (size < 2 * kHugePage) return;
    // The room is fresh and untouched: ask for huge pages over the whole pages inside it.
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

FileIdentity Identify(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return IdentityOf(st);
}

ReadResult ReadWhole(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // Looked at before it is opened: opening a FIFO or a device can block or have effects.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Absent : ReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(before.st_mode)) {
        result.status = ReadStatus::NotAFile;
        return result;
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        result.status = errno == ENOENT ? ReadStatus::Absent : ReadStatus::Unreadable;
        return result;
    }
    // Something else may have been put there in between.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != before.st_ino ||
        st.st_dev != before.st_dev) {
        result.status = ReadStatus::NotAFile;
        return result;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    ReserveLarge(result.bytes, static_cast<std::size_t>(st.st_size));
    result.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    char more[4096];
    for (;;) {
        // Into the room fstat promised, then, should the file have grown since, piece by piece
        // within the limit.
        const bool inRoom = got < result.bytes.size();
        char* into = inRoom ? result.bytes.data() + got : more;
        const std::size_t room = inRoom ? result.bytes.size() - got : sizeof more;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.status = ReadStatus::Unreadable;
            return result;
        }
        if (n == 0) break;
        if (!inRoom) {
            if (got + static_cast<std::size_t>(n) > maxBytes) {
                got = maxBytes + 1;
                break;
            }
            result.bytes.resize(got);
            result.bytes.append(more, static_cast<std::size_t>(n));
        }
        got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(std::min(got, result.bytes.size()));
    if (got > maxBytes) {
        result.bytes.clear();
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.identity = IdentityOf(st);
    return result;
}

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait) {
    problem_ = MakeFolders(folder);
    if (problem_ != WriteProblem::None) return;
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        problem_ = ProblemOf(errno);
        return;
    }
    if (!LockFolder(fd.get(), wait)) {
        problem_ = errno == EWOULDBLOCK || errno == EINTR ? WriteProblem::Locked
                                                           : WriteProblem::Failed;
        return;
    }
    device_ = static_cast<unsigned long long>(st.st_dev);
    inode_ = static_cast<unsigned long long>(st.st_ino);
    fd_ = ::dup(fd.get());
    problem_ = fd_ >= 0 ? WriteProblem::None : WriteProblem::Failed;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), problem_(other.problem_), device_(other.device_), inode_(other.inode_) {
    other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        problem_ = other.problem_;
        device_ = other.device_;
        inode_ = other.inode_;
        other.fd_ = -1;
    }
    return *this;
}

void AbandonSaveInProgress() {
    if (savingState.load() == 2) ::unlink(savingPath);
}

WriteProblem ReplaceWhole(const std::string& path, std::string_view bytes,
                          std::chrono::milliseconds lockWait, const FolderLock* held) {
    const std::string lockedFolder = FolderOf(path);
    if (const WriteProblem made = MakeFolders(lockedFolder); made != WriteProblem::None)
        return made;
    Descriptor lock(::open(lockedFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!lock.valid()) return ProblemOf(errno);
    struct stat lockedSt {};
    const bool ownLock = held != nullptr && held->held() && ::fstat(lock.get(), &lockedSt) == 0 &&
                         static_cast<unsigned long long>(lockedSt.st_dev) == held->device() &&
                         static_cast<unsigned long long>(lockedSt.st_ino) == held->inode();
    if (!ownLock && !LockFolder(lock.get(), lockWait)) return WriteProblem::Locked;

    const std::string target = WrittenName(path);
    const std::string folder = FolderOf(target);
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!folderFd.valid()) return ProblemOf(errno);
    struct stat st {};
    const bool replacing = ::lstat(target.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return WriteProblem::NotAFile;  // left as it is: it is not ours to replace

    const std::string prefix = NameOf(target) + ".save-";
    RemoveLeftovers(folderFd.get(), prefix);

    std::string temporary;
    Descriptor out(CreateNew(folder + "/" + prefix, temporary));
    if (!out.valid()) return ProblemOf(errno);
    const SaveInProgress inProgress(temporary);
    auto fail = [&temporary](int error) {
        ::unlink(temporary.c_str());
        return ProblemOf(error);
    };
    // The file stays the player's, with the mode they gave it, even when a run as root saves it
    // (a non-root save cannot give it away, and then it becomes the saver's).
    if (replacing && S_ISREG(st.st_mode)) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            [[maybe_unused]] const int given = ::fchown(out.get(), st.st_uid, st.st_gid);
        }
        if (::fchmod(out.get(), st.st_mode & 07777) != 0) return fail(errno);
    }
    if (!WriteAll(out.get(), bytes) || ::fsync(out.get()) != 0) {
        const int error = errno;
        out.Close();
        return fail(error);
    }
    if (!out.Close()) return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
    // The rename itself reaches the disk with the folder.
    ::fsync(folderFd.get());
    return WriteProblem::None;
}

}  // namespace kurpalotti::files
