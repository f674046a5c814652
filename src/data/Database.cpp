#include "data/Database.h"

#include "data/Messages.h"

#include "data/InstanceLock.h"
#include "data/DataChanges.h"
#include "data/NativeFetch.h"
#include "data/SqliteFile.h"
#include "data/WalCheckpointer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <optional>

Q_LOGGING_CATEGORY(lcDb, "lnjxc.db")

namespace lnjxc {

namespace {

// The embedded engine's page cache in KiB (negative: a size, not a page count).
constexpr int kNarrowPageCache = -4096;
constexpr int kWidePageCache = -65536;
QString providerMessage(const QSqlError& e) {
    QString m = e.databaseText().trimmed();
    if (m.isEmpty()) m = e.driverText().trimmed();
    if (m.isEmpty()) m = e.text().trimmed();
    return m;
}

// A value beyond what a column or the engine's arithmetic holds: PostgreSQL's
// SQLSTATE 22003 (numeric field overflow), SQLite's integer overflow of SUM()
// and the range check of the money columns.
bool isOutOfRange(const QString& message, const QString& nativeCode) {
    if (nativeCode == QLatin1String("22003")) return true;
    return message.contains(QLatin1String("integer overflow")) || message.contains(Dialect::kDecimalRangeCheck);
}

[[noreturn]] void fail(const QSqlQuery& q, const QString& sql) {
    const Engine engine = q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL ? Engine::PostgreSQL : Engine::SQLite;
    throwStatementError(engine, providerMessage(q.lastError()), q.lastError().nativeErrorCode(), sql);
}

// Reads every row of an executed query (a driver without a native handle, a
// kept statement) and lets the statement go.
RowSet readAll(QSqlQuery& q, const QString& sql, DecimalEncoding encoding) {
    const QSqlRecord rec = q.record();
    QStringList names;
    names.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    RowSetBuilder b(names, encoding);
    const int n = rec.count();
    while (q.next()) {
        for (int i = 0; i < n; ++i) b.addVariant(i, q.value(i));
        b.endRow();
    }
    if (q.lastError().isValid()) fail(q, sql);
    return b.finish();
}

void prepareAndBind(QSqlQuery& q, const Dialect& dialect, const QString& sql, const QVariantList& params) {
    if (dialect.isPostgres()) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) fail(q, sql);
    for (const QVariant& p : params) q.addBindValue(dialect.bindValue(p));
}

void run(QSqlQuery& q, const Dialect& dialect, const QString& sql, const QVariantList& params) {
    if (params.isEmpty()) {
        if (dialect.isPostgres()) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql)) fail(q, sql);
        return;
    }
    prepareAndBind(q, dialect, sql, params);
    if (!q.exec()) fail(q, sql);
}
}  // namespace

void throwStatementError(Engine engine, const QString& message, const QString& nativeCode, const QString& sql) {
    qCWarning(lcDb).noquote() << "statement failed:" << nativeCode << message << "|" << sql.simplified().left(500);
    if (isOutOfRange(message, nativeCode)) throw ValueOutOfRange(sql);
    throw DbError(message, sql, classifyDbError(engine, nativeCode, message), nativeCode);
}

DbErrorKind classifyDbError(Engine engine, const QString& nativeCode, const QString& message) {
    const QString code = nativeCode.trimmed();
    if (engine == Engine::PostgreSQL) {
        if (code == QLatin1String("40P01")) return DbErrorKind::Deadlock;
        if (code == QLatin1String("40001")) return DbErrorKind::Serialization;
        if (code == QLatin1String("23505")) return DbErrorKind::UniqueViolation;
        return DbErrorKind::Other;
    }
    // SQLite reports primary codes (5 busy, 6 locked, 19 constraint) unless
    // extended codes are switched on (517 busy snapshot, 262 locked shared
    // cache, 2067 unique, 1555 primary key).
    bool ok = false;
    const int n = code.toInt(&ok);
    if (!ok) return DbErrorKind::Other;
    switch (n & 0xff) {
    case 5:
    case 6: return DbErrorKind::Busy;
    case 19:
        if (n == 2067 || n == 1555 || message.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
            return DbErrorKind::UniqueViolation;
        return DbErrorKind::Other;
    default: return DbErrorKind::Other;
    }
}

DbError::DbError(QString providerMessage, QString statement, DbErrorKind kind, QString nativeCode)
    : message_(std::move(providerMessage)),
      statement_(std::move(statement)),
      kind_(kind),
      nativeCode_(std::move(nativeCode)),
      what_(message_.toUtf8()) {}

void pauseBeforeRetry(const DbError& e, int attempt) {
    qCWarning(lcDb).noquote() << "transaction run again after" << e.nativeCode() << e.providerMessage() << "(attempt"
                              << attempt + 1 << "of" << kTransactionAttempts << ")";
    // The other transaction has usually finished by now; a random pause keeps
    // two victims of one deadlock from meeting again.
    const int ceiling = 10 * attempt;
    QThread::msleep(ulong(QRandomGenerator::global()->bounded(1, ceiling + 1)));
}

Tfm_DM& Tfm_DM::instance() {
    // Lives for the whole run; never destroyed after the application object
    // (the SQL drivers go with it). The program closes it before it ends.
    static Tfm_DM* dm = new Tfm_DM(QStringLiteral("ado_Con"));
    return *dm;
}

Tfm_DM::Tfm_DM(const QString& connectionName, QObject* parent) : QObject(parent), connectionName_(connectionName) {
    setObjectName(QStringLiteral("fm_DM"));
}

Tfm_DM::~Tfm_DM() { close(); }

bool Tfm_DM::open(const ConnectionTarget& target, QString* error) {
    close();
    target_ = target;
    dialect_ = Dialect(target.engine);
    databaseKey_ = target.engine == Engine::SQLite
                       ? QStringLiteral("sqlite:") + QDir::cleanPath(QFileInfo(target.sqliteFile).absoluteFilePath())
                       : QStringLiteral("pg:%1:%2/%3").arg(target.host.toLower()).arg(target.port).arg(target.database);
    auto failWith = [&](const QString& msg) {
        if (error) *error = msg;
        close();
        return false;
    };
    if (target.engine == Engine::SQLite) {
        if (!QFileInfo::exists(target.sqliteFile)) return failWith(QStringLiteral("数据库文件不存在: %1").arg(target.sqliteFile));
        QString why;
        if (!SqliteFile::isOurs(target.sqliteFile, &why)) return failWith(why);
        lock_ = std::make_unique<InstanceLock>();
        if (!lock_->lockShared(target.sqliteFile, &why)) return failWith(why);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        registered_ = true;
        db.setDatabaseName(target.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) return failWith(providerMessage(db.lastError()));
        if (!dialect_.prepareConnection(db, &why)) return failWith(why);
        try {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA foreign_keys=ON"));
            exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // Pages come from the OS cache; the process keeps a few MB of its
            // own, so that a large result costs the memory of its rows. The
            // stock ledgers widen it while they read (WidePageCache).
            exec(QStringLiteral("PRAGMA cache_size=%1").arg(kNarrowPageCache));
            // Copying the log into the file is the background checkpoint's
            // work, not a commit's; a log that grew large is cut back when reused.
            exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
            exec(QStringLiteral("PRAGMA journal_size_limit=67108864"));
        } catch (const DbError& e) {
            return failWith(e.providerMessage());
        }
        checkpointer_ = std::make_unique<WalCheckpointer>(target.sqliteFile);
        if (!checkpointer_->running()) {
            // Without it the connection checkpoints as SQLite does by itself.
            checkpointer_.reset();
            exec(QStringLiteral("PRAGMA wal_autocheckpoint=1000"));
        }
        return true;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
    registered_ = true;
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.database);
    db.setUserName(target.user);
    db.setPassword(target.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    if (!db.open()) return failWith(providerMessage(db.lastError()));
    try {
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // Large results are read through cursors (Fetch::Batched), and read
        // to the end: planned for all their rows, as a plain query is.
        exec(QStringLiteral("SET cursor_tuple_fraction TO 1.0"));
        // No just-in-time compilation: it fires on statements whose estimated
        // cost passes a threshold (the ledgers' do as the history grows) and
        // adds tens of milliseconds to reads that are over in as many; short
        // interactive reads never gain from it. Servers built without it
        // have no such setting, and nothing to turn off.
        rows(QStringLiteral("SELECT set_config(name, 'off', false) FROM pg_settings WHERE name = 'jit'"));
    } catch (const DbError& e) {
        return failWith(e.providerMessage());
    }
    return true;
}

std::unique_ptr<InstanceLock> Tfm_DM::takeInstanceLock() { return std::move(lock_); }

void Tfm_DM::close() {
    const auto releaseLock = qScopeGuard([this] { lock_.reset(); });  // once the file is closed
    depth_ = 0;
    written_.clear();
    cached_.clear();  // the kept statements go before their connection
    checkpointer_.reset();  // before this connection: the last to close folds the log in
    if (!registered_) return;
    registered_ = false;
    if (!QSqlDatabase::contains(connectionName_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool Tfm_DM::isOpen() const {
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase Tfm_DM::ado_Con() const { return QSqlDatabase::database(connectionName_, false); }

int Tfm_DM::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery q(ado_Con());
    run(q, dialect_, sql, params);
    noteStatement(sql);
    return q.numRowsAffected();
}

qint64 Tfm_DM::insert(const QString& sql, const QVariantList& params, const QString& idColumn) {
    const QString full = sql + QStringLiteral(" RETURNING ") + idColumn;
    QSqlQuery q(ado_Con());
    run(q, dialect_, full, params);
    noteStatement(sql);
    if (!q.next()) throw DbError(QStringLiteral("INSERT returned no key"), full);
    return q.value(0).toLongLong();
}

QVariant Tfm_DM::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q(ado_Con());
    q.setForwardOnly(true);
    run(q, dialect_, sql, params);
    noteStatement(sql);
    if (!q.next()) return {};
    return q.value(0);
}

RowSet Tfm_DM::rows(const QString& sql, const QVariantList& params, Fetch fetch) {
    if (std::optional<RowSet> native = NativeFetch::rows(ado_Con(), dialect_, sql, params, fetch)) {
        noteStatement(sql);
        return std::move(*native);
    }
    // A driver without a native handle: through Qt's fetch.
    QSqlQuery q(ado_Con());
    q.setForwardOnly(true);
    run(q, dialect_, sql, params);
    noteStatement(sql);
    return readAll(q, sql, dialect_.decimalEncoding());
}

bool Tfm_DM::exists(const QString& sql, const QVariantList& params) {
    QSqlQuery q(ado_Con());
    q.setForwardOnly(true);
    run(q, dialect_, sql, params);
    noteStatement(sql);
    return q.next();
}

void Tfm_DM::execScript(const QString& script) {
    const QStringList parts = script.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QString s = part.trimmed();
        if (!s.isEmpty()) exec(s);
    }
    if (checkpointer_) checkpointer_->committed();
}

bool Tfm_DM::tableExists(const QString& table) {
    if (dialect_.isSQLite())
        return exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"), {table});
    return exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema=current_schema() AND "
                                 "table_name=lower(?)"),
                  {table});
}

void Tfm_DM::noteStatement(const QString& sql) {
    const QString table = writtenTable(sql);
    if (!table.isEmpty()) noteWritten(table);
}

void Tfm_DM::noteWritten(const QString& table) {
    const QString t = table.trimmed().toLower();
    if (t.isEmpty()) return;
    if (depth_ > 0 && size_t(depth_) <= written_.size())
        written_[size_t(depth_ - 1)].insert(t);
    else {
        DataChanges::hub().announce(databaseKey_, {t});  // outside a transaction the statement is committed
        if (checkpointer_) checkpointer_->committed();
    }
}

// A cache size that cannot be set leaves the reads as they were: nothing to report.
void Tfm_DM::widenPageCache() {
    if (wideCache_++ != 0 || !isOpen() || !dialect_.isSQLite()) return;
    try {
        exec(QStringLiteral("PRAGMA cache_size=%1").arg(kWidePageCache));
    } catch (const DbError&) {
    }
}

void Tfm_DM::narrowPageCache() {
    if (wideCache_ == 0 || --wideCache_ != 0 || !isOpen() || !dialect_.isSQLite()) return;
    // Narrowing gives the pages beyond the small size back at once.
    try {
        exec(QStringLiteral("PRAGMA cache_size=%1").arg(kNarrowPageCache));
    } catch (const DbError&) {
    }
}

void Tfm_DM::beginTransaction() {
    if (depth_ == 0)
        exec(dialect_.isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        exec(QStringLiteral("SAVEPOINT sp_%1").arg(depth_));
    ++depth_;
    written_.resize(size_t(depth_));
    written_.back().clear();
}

void Tfm_DM::commitTransaction() {
    if (depth_ <= 0) return;
    if (depth_ == 1)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(depth_ - 1));
    --depth_;
    QSet<QString> tables = std::move(written_.back());
    written_.pop_back();
    if (depth_ > 0) {
        written_.back().unite(tables);  // a released savepoint's writes belong to its transaction
    } else {
        if (checkpointer_) checkpointer_->committed();
        QStringList list(tables.cbegin(), tables.cend());
        list.sort();
        DataChanges::hub().announce(databaseKey_, list);
    }
}

void Tfm_DM::rollbackTransaction() {
    if (depth_ <= 0) return;
    --depth_;
    written_.resize(size_t(depth_));  // what the rolled-back level wrote is undone
    try {
        if (depth_ == 0) {
            exec(QStringLiteral("ROLLBACK"));
        } else {
            exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp_%1").arg(depth_));
            exec(QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(depth_));
        }
    } catch (const DbError& e) {
        qCWarning(lcDb).noquote() << "rollback failed:" << e.providerMessage();
    }
}

struct PreparedStatement::Impl {
    Tfm_DM* dm;
    QString sql;
    QString table;  // the table it writes, if any
    // SQLite: the statement on the engine's own handle; otherwise through Qt.
    std::unique_ptr<NativeSqliteStatement> native;
    std::optional<QSqlQuery> q;
    void written() {
        if (!table.isEmpty()) dm->noteWritten(table);
    }
};

PreparedStatement::PreparedStatement(Tfm_DM& dm, const QString& sql) : d(new Impl{&dm, sql, writtenTable(sql), nullptr, {}}) {
    d->native = NativeSqliteStatement::prepare(dm.ado_Con(), dm.dialect(), sql);
    if (d->native) return;
    d->q.emplace(dm.ado_Con());
    d->q->setForwardOnly(true);
    if (dm.dialect().isPostgres()) d->q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!d->q->prepare(sql)) fail(*d->q, sql);
}
PreparedStatement::PreparedStatement(PreparedStatement&&) noexcept = default;
PreparedStatement::~PreparedStatement() = default;

int PreparedStatement::exec(const QVariantList& params) {
    if (d->native) {
        const int changed = d->native->exec(params);
        d->written();
        return changed;
    }
    for (int i = 0; i < params.size(); ++i) d->q->bindValue(i, d->dm->dialect().bindValue(params[i]));
    if (!d->q->exec()) fail(*d->q, d->sql);
    d->written();
    return d->q->numRowsAffected();
}

qint64 PreparedStatement::insert(const QVariantList& params) {
    if (d->native) {
        const QVariant id = d->native->scalar(params);
        d->written();
        if (!id.isValid()) throw DbError(QStringLiteral("INSERT returned no key"), d->sql);
        return id.toLongLong();
    }
    exec(params);
    if (!d->q->next()) throw DbError(QStringLiteral("INSERT returned no key"), d->sql);
    const qint64 id = d->q->value(0).toLongLong();
    d->q->finish();
    return id;
}

RowSet PreparedStatement::rows(const QVariantList& params) {
    if (d->native) {
        RowSet out = d->native->rows(params);
        d->written();
        return out;
    }
    exec(params);
    RowSet out = readAll(*d->q, d->sql, d->dm->dialect().decimalEncoding());
    d->q->finish();
    return out;
}

QVariant PreparedStatement::scalar(const QVariantList& params) {
    if (d->native) {
        QVariant v = d->native->scalar(params);
        d->written();
        return v;
    }
    exec(params);
    QVariant v;
    if (d->q->next()) v = d->q->value(0);
    d->q->finish();
    return v;
}

PreparedStatement Tfm_DM::prepare(const QString& sql) { return PreparedStatement(*this, sql); }

PreparedStatement& Tfm_DM::cached(const QString& sql) {
    auto it = cached_.find(sql);
    if (it == cached_.end())
        it = cached_.emplace(sql, std::unique_ptr<PreparedStatement>(new PreparedStatement(*this, sql))).first;
    return *it->second;
}

Transaction::Transaction(Tfm_DM& dm) : dm_(dm) {
    dm_.beginTransaction();
    active_ = true;
}

Transaction::~Transaction() {
    if (active_) dm_.rollbackTransaction();
}

void Transaction::commit() {
    if (!active_) return;
    active_ = false;
    try {
        dm_.commitTransaction();
    } catch (...) {
        // A failed COMMIT leaves the transaction open: roll it back.
        dm_.rollbackTransaction();
        throw;
    }
}

void Transaction::rollback() {
    if (!active_) return;
    active_ = false;
    dm_.rollbackTransaction();
}

}  // namespace lnjxc
