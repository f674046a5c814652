#pragma once
#include <QString>

namespace lnjxc {

// Every connection to an embedded database holds a shared advisory lock on a
// file beside it (<database>.lock) for as long as it is open. A restore turns
// its own lock into an exclusive one, which succeeds only when no other
// program instance has the database open, and keeps it until the file has been
// replaced; a program that starts meanwhile is refused. The operating system
// drops the locks of a program that ends, however it ends.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    static QString lockFileFor(const QString& databaseFile);

    // Takes the shared lock without waiting. False with the reason when a
    // restore holds the database or the lock file cannot be opened.
    bool lockShared(const QString& databaseFile, QString* why = nullptr);
    // Turns the held lock into an exclusive one without waiting. False when
    // another instance holds the database; the shared lock is then kept.
    bool tryExclusive();
    void release();

    bool held() const { return fd_ >= 0; }
    bool exclusive() const { return exclusive_; }

private:
    int fd_ = -1;
    bool exclusive_ = false;
};

}  // namespace lnjxc
