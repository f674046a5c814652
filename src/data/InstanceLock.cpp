/*
 * Holds an flock advisory lock on the database's .lock file through one descriptor. lockShared
 * opens the file and takes a shared lock, tryExclusive upgrades it, and release unlocks and
 * closes. lockShared and the destructor both call release first, so one object holds at most one
 * lock, tracked by fd_ and exclusive_.
 */
#include "data/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lnjxc {

InstanceLock::~InstanceLock() { release(); }

QString InstanceLock::lockFileFor(const QString& databaseFile) { return databaseFile + QStringLiteral(".lock"); }

bool InstanceLock::lockShared(const QString& databaseFile, QString* why) {
    release();
    const QString path = lockFileFor(databaseFile);
    // O_CREAT lets the first instance make the file. O_CLOEXEC keeps the descriptor out of
    // programs this one starts, where it would keep the lock after this program ends.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (why) *why = QStringLiteral("无法打开锁文件 %1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // LOCK_NB makes a held exclusive lock fail at once with EWOULDBLOCK instead of waiting; that
    // case is a restore in progress.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (why)
            *why = err == EWOULDBLOCK ? QStringLiteral("数据库正在恢复数据,请稍后再试")
                                      : QStringLiteral("无法锁定 %1: %2").arg(QDir::toNativeSeparators(path),
                                                                                QString::fromLocal8Bit(std::strerror(err)));
        return false;
    }
    fd_ = fd;
    exclusive_ = false;
    return true;
}

bool InstanceLock::tryExclusive() {
    if (fd_ < 0) return false;
    if (exclusive_) return true;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        exclusive_ = true;
        return true;
    }
    // A refused conversion may have dropped the shared lock: take it again.
    ::flock(fd_, LOCK_SH | LOCK_NB);
    return false;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    exclusive_ = false;
}

}  // namespace lnjxc
