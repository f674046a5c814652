#pragma once
#include "data/Dialect.h"
#include "data/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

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
    // message on failure.
    static std::optional<RowSet> rows(const QSqlDatabase& db, const Dialect& dialect, const QString& sql,
                                      const QVariantList& params);

    // "?" placeholders as PostgreSQL's "$1", "$2" ... (quoted text and names are left alone).
    static QString numberedPlaceholders(const QString& sql);
};

}  // namespace lnjxc
