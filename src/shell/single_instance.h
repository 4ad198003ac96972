// One game at a time for each settings file: two copies would each save their own settings over
// the other's. The first copy holds a lock in the session's runtime folder for as long as it
// runs (the system drops it when the process dies, however it dies) and listens on a local
// socket beside it; a later copy finds the lock taken, asks the first to come to the front and
// ends.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace kurpalotti {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Tries to take the lock of the game that uses `settingsFile`.
    explicit SingleInstance(const QString& settingsFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True unless another copy holds the lock. A runtime folder that cannot hold a lock stops
    // nobody: the game then runs without the guard.
    bool first() const { return lockFd_ >= 0 || !guarded_; }

    // The first copy: from now on `onRaise` runs whenever a later copy starts.
    void Listen(std::function<void()> onRaise);

    // A later copy: asks the first to come to the front; false when it could not be reached.
    bool AskFirstToRaise() const;

    QString socketPath() const { return base_ + QStringLiteral(".socket"); }

private:
    QString base_;  // the runtime folder and the name both files start with
    int lockFd_ = -1;
    bool guarded_ = false;
    int serverFd_ = -1;
    QSocketNotifier* listening_ = nullptr;
    std::function<void()> onRaise_;
};

}  // namespace kurpalotti
