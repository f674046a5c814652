/*
 * Turns a list's declaration and on-screen state into one SQL condition, loads rows with it, and
 * carries out deletes. compose appends the terms in a fixed order, and load renders the result
 * into the declaration's query with the values bound. deleteRefusal returns the first row that a
 * usage check forbids, with its message. deleteByKeys removes all keys in one transaction and
 * throws before commit when fewer rows go than distinct keys were given. deleteFailure turns a
 * database error into the operator's text.
 */
#include "frameworks/ListService.h"

#include "data/CodeGen.h"

#include <QSet>

namespace lnjxc {

RowSet ListService::load(Tfm_DM& dm, const ListDefinition& list, const SqlFilter& where) {
    // The bound values come from the same filter whose text was rendered, so placeholders and
    // values are taken from one source.
    return dm.rows(list.sql(dm.dialect(), where), where.values(), Fetch::Batched);
}

SqlFilter ListService::compose(const ListDefinition& list, const ListState& state) {
    SqlFilter where = list.filter;
    // Only lists that declare a type column use the picker's types; for any other list they are
    // ignored.
    if (!list.typeColumn.isEmpty()) where += SqlFilter::typeFilter(ListDefinition::qualified(list.typeColumn), state.picker.types);
    where += state.own;
    where += searchFilter(state.searchKind, state.searchText, list.search);
    where += stopFilter(list.stopRule, list.stopColumn, state.showStopped);
    where += state.picker.extra;
    return where;
}

SqlFilter ListService::searchFilter(int kind, const QString& typed, const SearchColumns& columns) {
    const QString t = typed.trimmed();
    // Blank or whitespace-only text adds no term, whatever kind is chosen.
    if (t.isEmpty()) return {};
    // An undeclared column yields an empty list, so it drops out of the search instead of becoming
    // a bare "A." column.
    auto column = [](const QString& c) { return c.isEmpty() ? QStringList() : QStringList{ListDefinition::qualified(c)}; };
    // Kinds 1 to 3 search one column only when the list has a code or py column; kind 0, an
    // unknown index, or a list with only a name column falls through to the combined search.
    if (columns.byKind()) {
        switch (kind) {
        case 1: return SqlFilter::contains(column(columns.code), t);
        case 2: return SqlFilter::contains(column(columns.name), t);
        case 3: return SqlFilter::contains(column(columns.py), t);
        default: break;
        }
    }
    // All declared columns together; e.g. code "code", name "name" and py "" give
    // contains(["A.code","A.name"], t).
    return SqlFilter::contains(column(columns.code) + column(columns.name) + column(columns.py), t);
}

SqlFilter ListService::stopFilter(StopRule rule, const QString& column, bool showStopped) {
    // Shown stopped rows, or a list with no stop column, get no term before the rule is even
    // consulted.
    if (showStopped || column.isEmpty()) return {};
    const QString c = ListDefinition::qualified(column);
    switch (rule) {
    case StopRule::None: return {};
    // A NULL stop fails =0, so such a row is hidden as well.
    case StopRule::ActiveOnly: return SqlFilter(c + QStringLiteral("=0"), {});
    // NULL counts as 0 and only 1 is hidden, so a row whose stop is 2 stays visible.
    case StopRule::NotStopped: return SqlFilter(QStringLiteral("COALESCE(") + c + QStringLiteral(",0)<>1"), {});
    }
    return {};
}

namespace {
// %1 the code, %2 the name, in one pass (a code holding "%2" stays as it is).
QString usageMessage(const QString& pattern, const QString& code, const QString& name) {
    // Substituted text is never rescanned; e.g. "(%1)%2" with code "A%2" and name "X" gives
    // "(A%2)X".
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A trailing %, or a % followed by anything but 1 or 2, is copied as it stands.
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar n = pattern.at(i + 1);
            if (n == QLatin1Char('1') || n == QLatin1Char('2')) {
                out += n == QLatin1Char('1') ? code : name;
                ++i;
                continue;
            }
        }
        out += pattern.at(i);
    }
    return out;
}
}  // namespace

ListService::Refusal ListService::deleteRefusal(Tfm_DM& dm, const std::vector<UsageCheck>& checks, const std::vector<Row>& rows,
                                                const QString& codeField, const QString& nameField) {
    // The first refusal ends the scan, so no later rows or checks are queried.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        for (const UsageCheck& c : checks) {
            QString failed;
            // Looks for a row of the check's table whose column holds this row's key value; failed
            // receives the reason when the query cannot be made.
            const Existence e = RecordExists(dm, c.table, c.column, row.value(c.keyField), &failed);
            if (e == Existence::No) continue;
            // A check that cannot be made refuses too, with its reason.
            Refusal r;
            r.row = int(i);
            // Yes gives the check's message with the row's code and name; any other result that is
            // not No gives the read-failure reason.
            r.message = e == Existence::Yes ? usageMessage(c.message, row.text(codeField), row.text(nameField)) : failed;
            return r;
        }
    }
    return {};
}

ListService::Outcome ListService::deleteByKeys(Tfm_DM& dm, const QString& table, const QString& keyField,
                                               const QStringList& keys) {
    Outcome out;
    // No keys gives ok with zero deleted, and the database is never touched.
    if (keys.isEmpty()) return out;
    // Both names are concatenated into the statement, so they must pass isSqlIdentifier; only the
    // keys are bound.
    if (!isSqlIdentifier(table) || !isSqlIdentifier(keyField)) {
        out.ok = false;
        out.error = QStringLiteral("invalid table or key name");
        return out;
    }
    QVariantList values;
    QSet<QString> distinct;
    // Keys are trimmed, and one that parses as a whole number is bound as a number. Duplicates
    // count once: "5", " 5" and "7" bind three values but expect two rows.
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
        // Fewer deleted rows than distinct keys means some were already gone. Throwing here skips
        // the commit, and deleteFailure reports the changed-by-another text.
        if (out.deleted < int(distinct.size())) throw RowChangedError(sql);
        tx.commit();
    } catch (const DbError& e) {
        return deleteFailure(e);
    }
    return out;
}

ListService::Outcome ListService::deleteFailure(const DbError& e) {
    Outcome out;
    out.ok = false;
    // A vanished row or a transient error gets only the standard text; anything else is logged and
    // shown with the database's own message.
    if (dynamic_cast<const RowChangedError*>(&e) || e.isTransient()) {
        out.error = failure(Text::DeleteFailed, e);  // the changed-by-another or busy text alone
    } else {
        logFailure(QStringLiteral("删除记录失败"), e);
        out.error = e.providerMessage();
    }
    return out;
}

}  // namespace lnjxc
