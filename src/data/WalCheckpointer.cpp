#include "data/WalCheckpointer.h"

#include <QLoggingCategory>
#include <chrono>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace lnjxc {

namespace {
// While commits go on without a pause, a checkpoint still runs this often.
constexpr int kLongestDelayMs = 1000;
}  // namespace

WalCheckpointer::WalCheckpointer(const QString& file) {
    const QByteArray path = file.toUtf8();
    sqlite3* db = nullptr;
    // No mutex of SQLite's own: the connection is used under run_ only.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        qCWarning(lcDb).noquote() << "checkpoint connection not opened:" << (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return;
    }
    // This connection never writes; should it ever, it leaves the log alone too.
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    db_ = db;
    thread_ = std::thread([this] { loop(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::committed() {
    if (!db_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++commits_;
    }
    wake_.notify_one();
}

int WalCheckpointer::checkpointNow(int* logFrames, int* copiedFrames) {
    if (!db_) return SQLITE_MISUSE;
    std::lock_guard<std::mutex> lock(run_);
    int log = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qCWarning(lcDb).noquote() << "checkpoint failed:" << rc << sqlite3_errmsg(db_);
    if (logFrames) *logFrames = log;
    if (copiedFrames) *copiedFrames = copied;
    if (rc == SQLITE_OK && copied > 0) {
        std::lock_guard<std::mutex> l(mutex_);
        ++runs_;
    }
    return rc;
}

void WalCheckpointer::restartLog() {
    // Commits that never pause leave no moment at which the next one could
    // start the log over: once everything is copied, start it over here. It
    // takes the write lock for a moment only, and only when it is free (this
    // connection has no busy handler: it never waits).
    std::lock_guard<std::mutex> lock(run_);
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

std::uint64_t WalCheckpointer::checkpoints() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return runs_;
}

void WalCheckpointer::loop() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || commits_ != checkpointed_; });
        if (stop_) return;
        // Wait for a pause in the commits, or for the longest delay.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLongestDelayMs);
        for (;;) {
            const std::uint64_t seen = commits_;
            const bool more = wake_.wait_for(lock, std::chrono::milliseconds(kIdleMs), [&] { return stop_ || commits_ != seen; });
            if (stop_) return;
            if (!more || Clock::now() >= deadline) break;
        }
        const std::uint64_t covered = commits_;
        lock.unlock();
        int log = 0, copied = 0;
        checkpointNow(&log, &copied);
        if (log >= kLargeLogFrames && copied == log) restartLog();
        lock.lock();
        checkpointed_ = covered;
    }
}

}  // namespace lnjxc
