#pragma once
#include "data/Decimal.h"
#include "data/Dialect.h"
#include "data/RowSet.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lnjxc {

// What a failed statement met, told by the engine's native error code.
enum class DbErrorKind {
    Other,
    Deadlock,         // PostgreSQL 40P01
    Serialization,    // PostgreSQL 40001
    Busy,             // SQLite busy or locked: another connection holds the database
    UniqueViolation,  // a unique index refused the row (PostgreSQL 23505, SQLite UNIQUE constraint)
};

// The kind of a failure from the engine's native code and its message.
DbErrorKind classifyDbError(Engine engine, const QString& nativeCode, const QString& message);

// A failed statement: the database's own message (the "provider's message"
// shown to the operator) and the statement for the log.
class DbError : public std::exception {
public:
    DbError(QString providerMessage, QString statement = {}, DbErrorKind kind = DbErrorKind::Other,
            QString nativeCode = {});
    const QString& providerMessage() const { return message_; }
    const QString& statement() const { return statement_; }
    DbErrorKind kind() const { return kind_; }
    const QString& nativeCode() const { return nativeCode_; }
    // A deadlock, a serialization failure or a busy database: the whole
    // transaction may well succeed when it is run again.
    bool isTransient() const {
        return kind_ == DbErrorKind::Deadlock || kind_ == DbErrorKind::Serialization || kind_ == DbErrorKind::Busy;
    }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QString statement_;
    DbErrorKind kind_ = DbErrorKind::Other;
    QString nativeCode_;
    QByteArray what_;
};

// Logs a failed statement and raises it: ValueOutOfRange (a value beyond what
// a column or the engine's arithmetic holds, Messages.h), otherwise DbError
// with the engine's message and the kind its code tells. `nativeCode`: the
// engine's error code (SQLSTATE, or SQLite's extended result code).
[[noreturn]] void throwStatementError(Engine engine, const QString& message, const QString& nativeCode, const QString& sql);

// Where a connection goes.
struct ConnectionTarget {
    Engine engine = Engine::SQLite;
    QString sqliteFile;  // SQLite: the database file
    QString host;        // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

class InstanceLock;
class PreparedStatement;
class WalCheckpointer;

// The data module: owns the one connection of the program (ado_Con). Every
// statement runs through it with bound parameters. The throwing helpers raise
// DbError; services catch it at their boundary and show the provider's message.
// It records the tables each transaction writes (from its INSERT, UPDATE and
// DELETE statements, or declared by a service) and announces them through
// DataChanges after the outermost commit; a rollback forgets them.
class Tfm_DM : public QObject {
    Q_OBJECT
public:
    // The program's data module (fm_DM).
    static Tfm_DM& instance();

    // Further connections (tests of concurrent workstations, tools).
    explicit Tfm_DM(const QString& connectionName, QObject* parent = nullptr);
    ~Tfm_DM() override;

    // Opens the connection. SQLite: the file must exist (a missing file is never
    // created here) and must be one of our databases; the connection holds the
    // file's shared instance lock while open (InstanceLock); WAL, foreign keys
    // and a busy timeout are set, and the log is checkpointed in the background
    // (WalCheckpointer), never by a commit of this connection. False with the provider's message on failure.
    bool open(const ConnectionTarget& target, QString* error = nullptr);
    void close();
    bool isOpen() const;

    QSqlDatabase ado_Con() const;
    const Dialect& dialect() const { return dialect_; }
    Engine engine() const { return dialect_.engine(); }
    const ConnectionTarget& target() const { return target_; }
    // Names the database (the file, or server and database), so that changes
    // committed on one connection reach the lists of another to the same database.
    const QString& databaseKey() const { return databaseKey_; }

    // Runs a statement; returns the number of rows affected.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs an INSERT and returns the new row's key (the statement gets RETURNING idColumn).
    qint64 insert(const QString& sql, const QVariantList& params = {}, const QString& idColumn = QStringLiteral("AutoID"));
    // First column of the first row; an invalid QVariant when no row comes back.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    RowSet rows(const QString& sql, const QVariantList& params = {}, Fetch fetch = Fetch::Whole);
    // True when the statement returns at least one row.
    bool exists(const QString& sql, const QVariantList& params = {});
    // A statement prepared once and run many times (bulk writes).
    PreparedStatement prepare(const QString& sql);
    // A statement prepared on its first use and kept prepared on this connection
    // until it closes: for statements that run again and again (look-ups, the
    // reads and locks of the stock procedures). `sql` must come from the
    // program's own constants, so that the number of kept statements stays small.
    PreparedStatement& cached(const QString& sql);
    // Statements without parameters separated by ';' (schema scripts).
    void execScript(const QString& script);

    bool inTransaction() const { return depth_ > 0; }
    // The embedded database's instance lock held by this connection (nullptr on
    // PostgreSQL or when closed); taking it away keeps it beyond close().
    InstanceLock* instanceLock() const { return lock_.get(); }
    std::unique_ptr<InstanceLock> takeInstanceLock();
    // The embedded database's background checkpoint (nullptr on PostgreSQL,
    // when closed, or when its connection could not be opened).
    WalCheckpointer* walCheckpointer() const { return checkpointer_.get(); }
    // A service declares a table it changed by other means than a statement on
    // this connection; it is announced with the transaction's own.
    void noteWritten(const QString& table);
    // True when a table of that name exists.
    bool tableExists(const QString& table);

    // The embedded engine's page cache: small by default, so that a large
    // result costs the rows it holds; wide while a WidePageCache lives.
    void widenPageCache();
    void narrowPageCache();

    // Called by Transaction.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();

private:
    void noteStatement(const QString& sql);
    QString connectionName_;
    Dialect dialect_;
    ConnectionTarget target_;
    QString databaseKey_;
    int depth_ = 0;
    int wideCache_ = 0;  // WidePageCache guards alive
    // Tables written per transaction level (index 0: the outermost).
    std::vector<QSet<QString>> written_;
    bool registered_ = false;  // a connection of this name exists in QtSql
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> cached_;
    friend class PreparedStatement;
};

class PreparedStatement {
public:
    PreparedStatement(PreparedStatement&&) noexcept;
    ~PreparedStatement();
    int exec(const QVariantList& params);
    qint64 insert(const QVariantList& params);  // needs the statement to end with RETURNING <key>
    RowSet rows(const QVariantList& params);
    // First column of the first row; an invalid QVariant when no row comes back.
    QVariant scalar(const QVariantList& params);

private:
    friend class Tfm_DM;
    PreparedStatement(Tfm_DM& dm, const QString& sql);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads that visit the same pages of a large table again and again (the
// stock ledgers over the movement record) run with a wide page cache, given
// back when the last guard ends. Nothing on PostgreSQL.
class WidePageCache {
public:
    explicit WidePageCache(Tfm_DM& dm) : dm_(dm) { dm_.widenPageCache(); }
    ~WidePageCache() { dm_.narrowPageCache(); }
    WidePageCache(const WidePageCache&) = delete;
    WidePageCache& operator=(const WidePageCache&) = delete;

private:
    Tfm_DM& dm_;
};

// Rolls back unless committed. SQLite: BEGIN IMMEDIATE (takes the write lock
// at once); PostgreSQL: BEGIN, with row locks taken by SELECT ... FOR UPDATE.
// A guard opened while another is active becomes a savepoint inside it. The
// connection is always named: a service writes on the connection it was given.
class Transaction {
public:
    explicit Transaction(Tfm_DM& dm);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Tfm_DM& dm_;
    bool active_ = false;
};

// How many times in all a transaction that met a transient failure is run.
inline constexpr int kTransactionAttempts = 5;

// Logs a transient failure and pauses a short, random and growing while before
// attempt `attempt` + 1 (used by retryTransaction).
void pauseBeforeRetry(const DbError& e, int attempt);

// Runs `work`, which begins and commits its own Transaction on `dm`, again when
// it fails with a transient error (deadlock, serialization failure, busy
// database), at most `attempts` times in all. Inside an outer transaction
// nothing is retried: the outer transaction is lost and its owner decides. The
// last failure reaches the caller, who then tells the operator that the data
// is busy, never the server's text.
template <typename Work>
auto retryTransaction(Tfm_DM& dm, Work&& work, int attempts = kTransactionAttempts) -> decltype(work()) {
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const DbError& e) {
            if (!e.isTransient() || dm.inTransaction() || attempt >= attempts) throw;
            pauseBeforeRetry(e, attempt);
        }
    }
}

}  // namespace lnjxc
