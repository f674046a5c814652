/*
 * Writes many rows in one statement or a few, on SQLite or PostgreSQL. On SQLite, inserts run
 * cached multi-row VALUES statements, and updates run one cached statement per row. On PostgreSQL,
 * each column travels as one array parameter that unnest turns back into rows, so a whole batch is
 * one statement. inList builds a membership test the same way: an array on PostgreSQL, and padded
 * placeholders or a JSON array on SQLite.
 */
#include "stock/detail/BulkSql.h"

#include "data/Database.h"

namespace lnjxc::stockcore {

namespace {

// n = 3 gives "?, ?, ?"; n = 0 gives an empty string.
QString placeholders(int n) {
    QString out;
    for (int i = 0; i < n; ++i) out += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return out;
}

// One column of the rows as a PostgreSQL array value: each element the text
// the dialect binds for it, quoted; NULL unquoted. Bound as a parameter.
QString arrayOf(const Dialect& dialect, const std::vector<QVariantList>& rows, int column) {
    QString out = QStringLiteral("{");
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) out += QLatin1Char(',');
        const QVariant v = dialect.bindValue(rows[i].value(column));
        if (!v.isValid() || v.isNull()) {
            out += QStringLiteral("NULL");
            continue;
        }
        QString text = v.toString();
        // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is
        // not doubled again: a"b becomes "a\"b".
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + text + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

// unnest(CAST(? AS t1[]), ...) over the columns, and the arrays to bind.
QString unnestOf(const std::vector<Column>& columns) {
    // Only the text is built here: one array placeholder per column, which arraysOf fills in the
    // same column order.
    QStringList casts;
    for (const Column& c : columns) casts << QStringLiteral("CAST(? AS %1[])").arg(c.pgType);
    return QStringLiteral("unnest(") + casts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// One array text per column index from 0 to columns - 1, in the order unnestOf's placeholders
// expect.
QVariantList arraysOf(const Dialect& dialect, const std::vector<QVariantList>& rows, int columns) {
    QVariantList out;
    for (int c = 0; c < columns; ++c) out << arrayOf(dialect, rows, c);
    return out;
}

}  // namespace

void insertRows(Tfm_DM& dm, const QString& table, const std::vector<Column>& columns, const std::vector<QVariantList>& rows,
                const QString& suffix) {
    // With no rows nothing runs, so neither an empty VALUES list nor an empty array is ever sent.
    if (rows.empty()) return;
    QStringList names;
    for (const Column& c : columns) names << c.name;
    const QString head = QStringLiteral("INSERT INTO %1 (%2) ").arg(table, names.join(QStringLiteral(", ")));
    const QString tail = suffix.isEmpty() ? QString() : QLatin1Char(' ') + suffix;
    if (dm.dialect().isSQLite()) {
        // Kept statements of a few row counts, the largest that fits first.
        const QString one = QLatin1Char('(') + placeholders(int(columns.size())) + QLatin1Char(')');
        // For example, 86 rows run once at 64, once at 16, once at 4 and twice at 1. A table and
        // column set therefore needs at most four statement texts.
        size_t at = 0;
        for (int n : {64, 16, 4, 1}) {
            // A size is skipped when fewer rows remain than it takes.
            if (rows.size() - at < size_t(n)) continue;
            QStringList values;
            for (int i = 0; i < n; ++i) values << one;
            PreparedStatement& ins = dm.cached(head + QStringLiteral("VALUES ") + values.join(QStringLiteral(", ")) + tail);
            for (; rows.size() - at >= size_t(n); at += size_t(n)) {
                QVariantList params;
                for (size_t i = at; i < at + size_t(n); ++i) params += rows[i];
                ins.exec(params);
            }
        }
        return;
    }
    // The whole batch is one statement bound with as many array parameters as there are columns.
    dm.cached(head + QStringLiteral("SELECT * FROM ") + unnestOf(columns) + tail).exec(arraysOf(dm.dialect(), rows, int(columns.size())));
}

void updateRows(Tfm_DM& dm, const QString& table, const QString& key, const std::vector<Column>& columns,
                const std::vector<QVariantList>& rows) {
    if (rows.empty()) return;
    const int width = int(columns.size());
    if (dm.dialect().isSQLite()) {
        // One kept statement by key, run per row: on the embedded engine a
        // statement costs no round trip, and an UPDATE ... FROM a values list
        // costs several times as much per row.
        QStringList sets;
        // For adding columns, COALESCE counts a NULL stored value as 0 before the bound amount is
        // added.
        for (const Column& c : columns)
            sets << (c.adds ? QStringLiteral("%1 = COALESCE(%1, 0) + ?") : QStringLiteral("%1 = ?")).arg(c.name);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key);
        PreparedStatement& upd = dm.cached(sql);
        // Each row holds its column values in order with the key last, which matches the
        // placeholders. Any affected count other than 1 throws.
        for (const QVariantList& row : rows)
            if (upd.exec(row) != 1) throw DbError(QStringLiteral("a locked row was not found"), sql);
        return;
    }
    QStringList sets, names;
    std::vector<Column> all = columns;
    // The key becomes a last BIGINT column named k, so rows keep the same layout as on SQLite.
    all.push_back({QStringLiteral("k"), QStringLiteral("BIGINT")});
    for (int i = 0; i < width; ++i) {
        const Column& c = columns[size_t(i)];
        sets << (c.adds ? QStringLiteral("%1 = COALESCE(T.%1, 0) + V.c%2") : QStringLiteral("%1 = V.c%2")).arg(c.name).arg(i);
        names << QStringLiteral("c%1").arg(i);
    }
    const QString sql = QStringLiteral("UPDATE %1 AS T SET %2 FROM %3 AS V(%4, k) WHERE T.%5 = V.k")
                            .arg(table, sets.join(QStringLiteral(", ")), unnestOf(all), names.join(QStringLiteral(", ")), key);
    // The rows updated must number exactly as many as were given, or DbError is thrown.
    if (dm.cached(sql).exec(arraysOf(dm.dialect(), rows, int(all.size()))) != int(rows.size()))
        throw DbError(QStringLiteral("a locked row was not found"), sql);
}

// Gives callers the same per-column array texts for statements they build themselves.
QVariantList columnArrays(Tfm_DM& dm, const std::vector<QVariantList>& rows, int columns) { return arraysOf(dm.dialect(), rows, columns); }

InList inList(Tfm_DM& dm, const QString& column, const QVariantList& values) {
    // All values go into one BIGINT array bound as a single parameter, whatever their count.
    if (dm.dialect().isPostgres()) {
        std::vector<QVariantList> rows;
        for (const QVariant& v : values) rows.push_back({v});
        return {column + QStringLiteral(" = ANY(CAST(? AS BIGINT[]))"), {arrayOf(dm.dialect(), rows, 0)}};
    }
    // A short list as placeholders; a longer one as one JSON array, which
    // costs the engine less than hundreds of bound values.
    if (values.size() > 32) {
        // Each value is converted with toLongLong, so values 5, 7 and 9 give "[5,7,9]".
        QString list;
        list.reserve(int(values.size()) * 8);
        list += QLatin1Char('[');
        for (const QVariant& v : values) {
            // A size above 1 means something already follows the opening bracket.
            if (list.size() > 1) list += QLatin1Char(',');
            list += QString::number(v.toLongLong());
        }
        list += QLatin1Char(']');
        return {column + QStringLiteral(" IN (SELECT value FROM json_each(?))"), {list}};
    }
    // Padding to 8 or 32 places keeps to two statement texts. The repeated last value leaves the
    // IN result unchanged: 5, 7, 9 become 5, 7, 9, 9, 9, 9, 9, 9.
    const int places = values.size() <= 8 ? 8 : 32;
    QVariantList params = values;
    while (!params.isEmpty() && params.size() < places) params << values.last();
    return {column + QStringLiteral(" IN (") + placeholders(places) + QLatin1Char(')'), params};
}

}  // namespace lnjxc::stockcore
