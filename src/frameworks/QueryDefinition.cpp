/*
 * Holds the lookups over query declarations, and turns filter values into SQL. buildWhere walks
 * the declared filters in order, adding one condition set per filter kind. compose wraps that
 * filter into either a plain SELECT or, for groups, an aggregating inner query under an outer
 * select. load runs the statement and appends the computed decimal columns. Placeholder values are
 * gathered in the same order as their "?" marks appear.
 */
#include "frameworks/QueryDefinition.h"

#include "data/Database.h"
#include "data/Dialect.h"

#include <QRegularExpression>

#include <algorithm>

namespace lnjxc {

const QueryKind* QueryFamily::find(int billType) const {
    // The first kind with that bill type wins; a linear scan over the kinds.
    for (const QueryKind& k : kinds)
        if (k.billType == billType) return &k;
    return nullptr;
}

const QueryKind& QueryFamily::kindOf(int billType) const {
    const QueryKind* k = find(billType);
    // Unknown bill types, 0 included, fall back to the first kind, so kinds must not be empty.
    return k ? *k : kinds.front();
}

bool QueryFamily::isNegative(int billType) const {
    // 0 means no kind and is never negative, even if negativeKind or alsoNegative held 0.
    if (billType == 0) return false;
    return billType == negativeKind || std::find(alsoNegative.begin(), alsoNegative.end(), billType) != alsoNegative.end();
}

QString QueryFamily::shortText(int billType) const {
    if (kinds.empty()) return {};
    // The first kind's text for its own bill type, or when it is the only kind; any other bill
    // type gets the second kind's text.
    if (billType == kinds.front().billType || kinds.size() == 1) return kinds.front().shortText;
    return kinds[1].shortText;
}

const QueryFilter* QueryDefinition::filter(const QString& name) const {
    for (const QueryFilter& f : filters)
        if (f.name == name) return &f;
    return nullptr;
}

const QueryFilter* QueryDefinition::filterOf(FilterKind kind) const {
    for (const QueryFilter& f : filters)
        if (f.kind == kind) return &f;
    return nullptr;
}

SqlFilter QuerySql::period(const QString& column, const QDate& first, const QDate& last) {
    SqlFilter f;
    // The range is half-open: for a last day D, rows before D+1 00:00 match, so times late on D
    // still count. An invalid date drops its bound.
    if (first.isValid()) f.andWhere(column + QStringLiteral(" >= ?"), {first.startOfDay()});
    if (last.isValid()) f.andWhere(column + QStringLiteral(" < ?"), {last.addDays(1).startOfDay()});
    return f;
}

std::pair<QDate, QDate> QuerySql::defaultPeriod(const QDate& today, int months) {
    // For months = 3, the period starts three months back plus one day and ends today.
    return {today.addMonths(-months).addDays(1), today};
}

const CaptionSet* QuerySql::captionsFor(const QueryDefinition& def, int position) {
    if (def.captionsByKind.empty()) return nullptr;
    // Any position out of range falls back to the first caption set.
    if (position < 0 || size_t(position) >= def.captionsByKind.size()) return &def.captionsByKind.front();
    return &def.captionsByKind[size_t(position)];
}

namespace {

SqlFilter kindFilter(const QueryFamily& family, int position) {
    if (family.isEmpty()) return {};
    // A family that cannot be chosen is always fixed to its first kind.
    if (!family.choosable) return SqlFilter(QStringLiteral("A.BillType = ?"), {family.kinds.front().billType});
    // Position k picks kinds[k-1]; 0 or out of range lists every kind of the family.
    if (position > 0 && size_t(position) <= family.kinds.size())
        return SqlFilter(QStringLiteral("A.BillType = ?"), {family.kinds[size_t(position - 1)].billType});
    QVariantList all;
    for (const QueryKind& k : family.kinds) all << k.billType;
    return SqlFilter::inList(QStringLiteral("A.BillType"), all);
}

}  // namespace

SqlFilter QuerySql::buildWhere(const QueryDefinition& def, const QueryFilterValues& v) {
    SqlFilter where;
    for (const QueryFilter& f : def.filters) {
        switch (f.kind) {
        case FilterKind::Period:
            // Only the first period filter reads begin and end; the others take their range from
            // moreRanges by name.
            if (&f == def.filterOf(FilterKind::Period)) {
                where += period(f.column, v.begin, v.end);
            } else {
                const std::pair<QDate, QDate> r = v.moreRanges.value(f.name);
                where += period(f.column, r.first, r.second);
            }
            break;
        case FilterKind::Contains: {
            const QString t = v.texts.value(f.name).trimmed();
            if (t.isEmpty()) break;
            QStringList columns{f.column};
            if (!f.column2.isEmpty()) columns << f.column2;
            where += SqlFilter::containsLiteral(columns, t);
            break;
        }
        case FilterKind::Equals: {
            const QString t = v.texts.value(f.name).trimmed();
            if (!t.isEmpty()) where.andWhere(f.column + QStringLiteral(" = ?"), {t});
            break;
        }
        case FilterKind::ClassTree:
            where += SqlFilter::inSubtree(f.column, f.column2, v.classCode);
            break;
        case FilterKind::Choice: {
            const int p = v.position(f.name);
            // Position 0 means all values, and positions past the list add nothing.
            if (p <= 0 || p >= f.values.size()) break;
            if (f.containsEntry) where += SqlFilter::containsLiteral({f.column}, f.values.at(p).toString());
            else where.andWhere(f.column + QStringLiteral(" = ?"), {f.values.at(p)});
            break;
        }
        case FilterKind::Approval: {
            const int p = v.position(f.name);
            // Position 1 means approved within the approval period, and 2 means unapproved; any
            // other position adds nothing.
            if (p == 1) {
                where.andWhere(f.column + QStringLiteral(" IS NOT NULL"));
                where += period(f.column, v.approvedBegin, v.approvedEnd);
            } else if (p == 2) {
                where.andWhere(f.column + QStringLiteral(" IS NULL"));
            }
            break;
        }
        case FilterKind::Kind: where += kindFilter(def.family, v.position(f.name)); break;
        case FilterKind::Check:
            // The column text is itself the condition, added whenever the box is not at 0.
            if (v.position(f.name) != 0) where.andWhere(f.column);
            break;
        case FilterKind::Condition: {
            const int p = v.position(f.name);
            // The chosen entry's text is used as the SQL condition itself.
            if (p > 0 && p < f.values.size()) where.andWhere(f.values.at(p).toString());
            break;
        }
        }
    }
    return where;
}

SqlStatement QuerySql::compose(const QueryDefinition& def, const Dialect& dialect, const SqlFilter& where, bool signedSums) {
    const QueryStatement& q = def.sql;
    SqlStatement st;
    if (def.shape != QueryShape::Groups) {
        st.text = QStringLiteral("SELECT ") + q.select + QStringLiteral(" FROM ") + q.from + QStringLiteral(" WHERE 1=1") +
                  where.sql(dialect);
        st.values = where.values();
    } else {
        QString inner = QStringLiteral("SELECT ") + q.groupSelect;
        // The CASE placeholders come before WHERE in the text, so their values are pushed before
        // the filter's values.
        const bool negate = signedSums && def.family.negativeKind != 0;
        for (const QString& s : q.sums) {
            // The alias is the part after the last dot, so "B.Money" is summed AS Money.
            const QString name = s.section(QLatin1Char('.'), -1);
            const QString value = QStringLiteral("COALESCE(") + s + QStringLiteral(", 0)");
            if (negate) {
                inner += QStringLiteral(", SUM(CASE WHEN A.BillType = ? THEN -") + value + QStringLiteral(" ELSE ") + value +
                         QStringLiteral(" END) AS ") + name;
                st.values << def.family.negativeKind;
            } else {
                inner += QStringLiteral(", SUM(") + value + QStringLiteral(") AS ") + name;
            }
        }
        inner += QStringLiteral(" FROM ") + q.from + QStringLiteral(" WHERE 1=1") + where.sql(dialect) + QStringLiteral(" GROUP BY ") +
                 q.groupBy;
        st.values += where.values();
        // The outer select reads from the grouped rows under the alias G; outerFrom can add joins
        // onto it.
        st.text = QStringLiteral("SELECT ") + q.outerSelect + QStringLiteral(" FROM (") + inner + QStringLiteral(") G ") + q.outerFrom;
    }
    // The order columns go through the dialect, and apply to the outer statement in both shapes.
    if (!q.orderBy.isEmpty()) st.text += QStringLiteral(" ORDER BY ") + dialect.orderBy(q.orderBy);
    return st;
}

}  // namespace lnjxc

namespace lnjxc {

RowSet QuerySql::load(Tfm_DM& dm, const QueryDefinition& def, const SqlFilter& where, bool signedSums) {
    const SqlStatement st = compose(def, dm.dialect(), where, signedSums);
    RowSet rows = dm.rows(st.text, st.values, Fetch::Batched);
    // Computed columns are added in declaration order, so one can use a column computed before it.
    for (const QueryComputed& c : def.computed) rows = rows.withDecimalColumn(c.name, c.compute);
    return rows;
}

}  // namespace lnjxc
