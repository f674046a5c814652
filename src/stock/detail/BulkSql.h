#pragma once
// Statements of the stock core that carry many rows or values at once. On
// PostgreSQL a round trip costs more than the work of a row: rows travel as
// one array per column (unnest), bound as parameters of a kept statement, so
// a 200-line document is one statement. SQLite runs in the process, where one
// kept statement run per row is as fast and keeps the statements small.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::stockcore {

// A column that a bulk statement writes, with its PostgreSQL type.
struct Column {
    QString name;
    QString pgType;  // BIGINT, NUMERIC, TEXT, INTEGER
    bool adds = false;  // in updateRows: the value is added to the column (NULL counts as 0)
};

// Inserts `rows` (values in `columns` order) into `table`; `suffix` follows
// (an ON CONFLICT clause). Rows are inserted in the order given.
void insertRows(Tfm_DM& dm, const QString& table, const std::vector<Column>& columns, const std::vector<QVariantList>& rows,
                const QString& suffix = QString());

// Sets `columns` of the rows of `table` whose `key` (a bigint) matches: each
// row of `rows` holds the new values in `columns` order (or the amounts added,
// for a column that adds), then the key. Every
// key must match exactly one row; otherwise DbError (another writer changed the
// table under the caller's locks, which the stock core never allows).
void updateRows(Tfm_DM& dm, const QString& table, const QString& key, const std::vector<Column>& columns,
                const std::vector<QVariantList>& rows);

// The columns of `rows` as PostgreSQL array values, one parameter per column
// (for statements of the caller's own over unnest(CAST(? AS type[]), ...)).
QVariantList columnArrays(Tfm_DM& dm, const std::vector<QVariantList>& rows, int columns);

// "column IN (values)" for at most kListChunk bigint values, and its
// parameters: one array on PostgreSQL, a list padded to one of a few lengths
// (the last value repeated) on SQLite, so that few statements are kept.
inline constexpr int kListChunk = 512;
struct InList {
    QString sql;
    QVariantList params;
};
InList inList(Tfm_DM& dm, const QString& column, const QVariantList& values);

}  // namespace lnjxc::stockcore
