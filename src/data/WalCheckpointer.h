#pragma once
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace lnjxc {

// Copies an embedded database's write-ahead log back into the database file
// on a connection and a thread of its own, so that no operator's commit waits
// for it. The operator's connection has SQLite's automatic checkpoint switched
// off; this one runs a passive checkpoint (it never waits for, nor blocks,
// a reader or a writer) once commits have paused for a moment. SQLite's checkpoint is itself safe against a
// crash at any point: the log is only reused after the file has been synced.
class WalCheckpointer {
public:
    // Opens its own connection to `file` and starts. Check running().
    explicit WalCheckpointer(const QString& file);
    // Stops the thread and closes its connection (before the caller closes
    // its own, so that the last connection to close folds the log in).
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool running() const { return db_ != nullptr; }
    // A transaction was committed: the log has grown.
    void committed();
    // Runs a passive checkpoint now, on the calling thread's turn of this
    // connection; answers SQLite's result code. (Tools and tests.)
    int checkpointNow(int* logFrames = nullptr, int* copiedFrames = nullptr);
    // Checkpoints run so far (those that copied at least one page).
    std::uint64_t checkpoints() const;

    // Commits pause this long before a checkpoint starts (while they go on
    // without a pause, one still starts every second).
    static constexpr int kIdleMs = 150;
    // A log of this many pages, all copied, is started over at once.
    static constexpr int kLargeLogFrames = 16384;

private:
    void loop();
    void restartLog();
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::mutex run_;  // one checkpoint at a time on the connection
    bool stop_ = false;
    std::uint64_t commits_ = 0;      // commits announced so far
    std::uint64_t checkpointed_ = 0; // commits covered by the last checkpoint
    std::uint64_t runs_ = 0;
    std::thread thread_;
};

}  // namespace lnjxc
