#include "frameworks/ListService.h"

#include "app/CodeGen.h"

#include <QSet>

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
    QSet<QString> distinct;
    for (const QString& k : keys) {
        distinct.insert(k.trimmed());
        bool isNumber = false;
        const qlonglong n = k.trimmed().toLongLong(&isNumber);
        values << (isNumber ? QVariant(n) : QVariant(k.trimmed()));
    }
    const SqlFilter in = SqlFilter::inList(keyField, values);
    const QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 1=1") + in.text();
    try {
        Transaction tx(dm);
        out.deleted = dm.exec(sql, in.values());
        if (out.deleted < int(distinct.size())) throw RowChangedError(sql);
        tx.commit();
    } catch (const RowChangedError& e) {
        out.ok = false;
        out.deleted = 0;
        out.error = failure(Text::ChangedByOther, e);
    } catch (const DbError& e) {
        out.ok = false;
        out.deleted = 0;
        logFailure(QStringLiteral("删除记录失败"), e);
        out.error = e.providerMessage();
    }
    return out;
}

}  // namespace lnjxc
