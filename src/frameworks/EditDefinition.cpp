#include "frameworks/EditDefinition.h"

namespace lnjxc {

QString EditDefinition::selectSql() const {
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + fromClause(table, joins) + QStringLiteral(" WHERE A.") +
           key + QStringLiteral("=?");
}

const EditField* EditDefinition::field(const QString& column) const {
    for (const EditField& f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0 || f.shown().compare(column, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

}  // namespace lnjxc
