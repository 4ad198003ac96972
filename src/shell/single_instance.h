// One game at a time for each settings file: two copies would each save their own settings over
// the other's. The first copy holds the lock of the settings file's folder for as long as it runs
// (the system drops it when the process dies, however it dies), the same lock its saves take
// there, so that every copy that could write the file sees it, however the path to the folder is
// spelt and whichever runtime folder it has. It also listens on a local socket in the session's
// runtime folder, named after the folder locked; a later copy finds the lock taken, asks the
// first to come to the front and ends. A later copy that cannot reach the first plays without
// saving anything.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

#include "files/safe_file.h"

class QSocketNotifier;
class QTimer;

namespace kurpalotti {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Tries to take the lock of the game that uses `settingsFile`, without waiting.
    explicit SingleInstance(const QString& settingsFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this copy holds the lock: no other copy is saving into the settings folder.
    bool first() const { return lock_.held(); }
    // Tries again for at most `wait`: what held the lock may have been a save, not a game.
    bool TakeLock(std::chrono::milliseconds wait);
    // The lock the settings store saves under while the game runs.
    const files::FolderLock& lock() const { return lock_; }

    // The first copy: from now on `onRaise` runs whenever a later copy starts. When the socket
    // cannot be set up, says so on stderr, and the game plays on without it.
    void Listen(std::function<void()> onRaise);

    // A later copy: asks the first to come to the front, giving up after two seconds in all (a
    // first copy that is stopped never answers); false when it could not be reached.
    bool AskFirstToRaise() const;

    // Empty when there is no runtime folder to put it in.
    QString socketPath() const { return socketPath_; }

private:
    void Accept();

    QString folder_;      // the settings file's folder, as the file resolves
    QString socketPath_;  // in the runtime folder, named after the folder's device and inode
    files::FolderLock lock_;
    int serverFd_ = -1;
    QSocketNotifier* listening_ = nullptr;
    QTimer* resume_ = nullptr;  // listens again after a flood of connections has been cut off
    std::function<void()> onRaise_;
    // Connections taken in the current second, and when the front was last asked for.
    std::chrono::steady_clock::time_point second_{}, raised_{};
    int acceptedThisSecond_ = 0;
};

}  // namespace kurpalotti
