/*
 * Composes a list's SELECT from its declaration. The main table takes alias A, and each join is
 * added as a LEFT JOIN in declared order. The rendered condition follows, then an ordering
 * rendered by the dialect when one is declared.
 */
#include "frameworks/ListDefinition.h"

#include "data/Dialect.h"

namespace lnjxc {

QString fromClause(const QString& table, const std::vector<ListJoin>& joins) {
    QString s = table + QStringLiteral(" A");
    for (const ListJoin& j : joins)
        s += QStringLiteral(" LEFT JOIN ") + j.table + QLatin1Char(' ') + j.alias + QStringLiteral(" ON ") + j.on;
    return s;
}

QString ListDefinition::sql(const Dialect& dialect, const SqlFilter& where) const {
    // The fixed 1=1 gives the filter's rendered terms something to follow, so an empty condition
    // still leaves a complete WHERE.
    QString s = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + fromClause(table, joins) +
                QStringLiteral(" WHERE 1=1") + where.sql(dialect);
    if (!orderBy.isEmpty()) s += QStringLiteral(" ORDER BY ") + dialect.orderBy(orderBy);
    return s;
}

}  // namespace lnjxc
