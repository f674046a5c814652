#pragma once
#include "data/Dialect.h"
#include "data/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace lnjxc {

// Reading a result through the engine's own C interface (SQLite's statements,
// libpq's result) straight into typed cells, on the connection Qt opened.
// Qt's own fetch makes a QVariant and a string per cell first, which costs
// more than the engine's fetch on large results.
class NativeFetch {
public:
    // The rows of one statement with its values bound (`params` as the dialect
    // binds them). nullopt when the connection's driver hands no native handle
    // (the caller then fetches through Qt). Throws DbError with the engine's
    // message on failure. Fetch::Batched: see Tfm_DM::rows.
    static std::optional<RowSet> rows(const QSqlDatabase& db, const Dialect& dialect, const QString& sql,
                                      const QVariantList& params, Fetch fetch = Fetch::Whole);

    // "?" placeholders as PostgreSQL's "$1", "$2" ... (quoted text and names are left alone).
    static QString numberedPlaceholders(const QString& sql);
};

// An SQLite statement prepared once on the connection's own handle and run
// again and again (PreparedStatement's statements on SQLite): values are bound
// straight from their variants, rows read straight into typed cells.
class NativeSqliteStatement {
public:
    // nullptr when the connection hands no SQLite handle. Throws DbError when
    // the statement cannot be prepared.
    static std::unique_ptr<NativeSqliteStatement> prepare(const QSqlDatabase& db, const Dialect& dialect, const QString& sql);
    ~NativeSqliteStatement();
    // Runs the statement to its end with `params` bound; answers the rows it
    // changed (as the engine counts them).
    int exec(const QVariantList& params);
    // Runs it and reads its rows.
    RowSet rows(const QVariantList& params);
    // Runs it and answers the first column of its first row (an invalid
    // QVariant when no row or NULL comes back).
    QVariant scalar(const QVariantList& params);

private:
    NativeSqliteStatement(sqlite3* db, sqlite3_stmt* st, const Dialect& dialect, const QString& sql);
    void start(const QVariantList& params);
    sqlite3* db_;
    sqlite3_stmt* st_;
    Dialect dialect_;
    QString sql_;
};

}  // namespace lnjxc
