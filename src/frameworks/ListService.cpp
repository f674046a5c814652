#include "frameworks/ListService.h"

#include "app/CodeGen.h"

namespace lnjxc {

RowSet ListService::load(Tfm_DM& dm, const QString& select, const SqlFilter& where, const QString& orderBy) {
    return dm.rows(select + QStringLiteral(" WHERE 1=1") + where.text() + orderBy, where.values());
}

SqlFilter ListService::searchFilter(int kind, const QString& typed, const QString& alias) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    const QString code = alias + QStringLiteral("code"), name = alias + QStringLiteral("name"), py = alias + QStringLiteral("py");
    switch (kind) {
    case 1: return SqlFilter::contains(code, t);
    case 2: return SqlFilter::contains(name, t);
    case 3: return SqlFilter::contains(py, t);
    default: return SqlFilter::contains({code, name, py}, t);
    }
}

ListService::Outcome ListService::deleteByKeys(Tfm_DM& dm, const QString& table, const QString& keyField,
                                               const QStringList& keys) {
    Outcome out;
    if (keys.isEmpty()) return out;
    if (!isSqlIdentifier(table) || !isSqlIdentifier(keyField)) {
        out.ok = false;
        out.error = QStringLiteral("invalid table or key name");
        return out;
    }
    QVariantList values;
    for (const QString& k : keys) {
        bool isNumber = false;
        const qlonglong n = k.trimmed().toLongLong(&isNumber);
        values << (isNumber ? QVariant(n) : QVariant(k.trimmed()));
    }
    const SqlFilter in = SqlFilter::inList(keyField, values);
    try {
        out.deleted = dm.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 1=1") + in.text(), in.values());
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.providerMessage();
    }
    return out;
}

}  // namespace lnjxc
