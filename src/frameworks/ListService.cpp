#include "frameworks/ListService.h"

#include "app/CodeGen.h"

#include <QSet>

namespace lnjxc {

RowSet ListService::load(Tfm_DM& dm, const ListDefinition& list, const SqlFilter& where) {
    return dm.rows(list.sql(dm.dialect(), where), where.values());
}

SqlFilter ListService::searchFilter(int kind, const QString& typed, const SearchColumns& columns) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    auto column = [](const QString& c) { return c.isEmpty() ? QStringList() : QStringList{ListDefinition::qualified(c)}; };
    if (columns.byKind()) {
        switch (kind) {
        case 1: return SqlFilter::contains(column(columns.code), t);
        case 2: return SqlFilter::contains(column(columns.name), t);
        case 3: return SqlFilter::contains(column(columns.py), t);
        default: break;
        }
    }
    return SqlFilter::contains(column(columns.code) + column(columns.name) + column(columns.py), t);
}

SqlFilter ListService::stopFilter(StopRule rule, const QString& column, bool showStopped) {
    if (showStopped || column.isEmpty()) return {};
    const QString c = ListDefinition::qualified(column);
    switch (rule) {
    case StopRule::None: return {};
    case StopRule::ActiveOnly: return SqlFilter(c + QStringLiteral("=0"), {});
    case StopRule::NotStopped: return SqlFilter(QStringLiteral("COALESCE(") + c + QStringLiteral(",0)<>1"), {});
    }
    return {};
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
    const QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 1=1") + in.sql(dm.dialect());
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
