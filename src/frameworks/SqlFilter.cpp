/*
 * Builds WHERE fragments with ? placeholders and the values bound to them, in placeholder order.
 * Each condition is appended as " AND (condition)", so the text starts with " AND " and can follow
 * a base WHERE clause. LIKE is written as a marker and replaced with the dialect's like() only
 * when sql() renders the text. Helpers build IN lists, type filters, substring matches with
 * escaped wildcards and tree-subtree tests, and parse a comma list with quoted items.
 */
#include "frameworks/SqlFilter.h"

#include "data/Dialect.h"

namespace lnjxc {

namespace {
// For n = 3 this gives "?,?,?"; for 0 an empty string.
QString placeholders(qsizetype n) {
    QString out;
    for (qsizetype i = 0; i < n; ++i) out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}
// Stands for the dialect's case-insensitive LIKE until the filter is rendered.
const QString kLike = QStringLiteral("<LIKE>");
}  // namespace

QString SqlFilter::sql(const Dialect& dialect) const {
    if (!text_.contains(kLike)) return text_;
    QString out = text_;
    // Every marker occurrence is replaced, one per LIKE term.
    return out.replace(kLike, dialect.like());
}

SqlFilter::SqlFilter(const QString& condition, const QVariantList& values) { andWhere(condition, values); }

SqlFilter& SqlFilter::andWhere(const QString& condition, const QVariantList& values) {
    // A blank condition adds nothing, and its values are dropped with it.
    if (condition.trimmed().isEmpty()) return *this;
    text_ += QStringLiteral(" AND (") + condition + QLatin1Char(')');
    values_ += values;
    return *this;
}

SqlFilter& SqlFilter::andWhere(const SqlFilter& other) {
    // The other filter's text already carries its leading " AND (...)", so it is appended as is;
    // an empty filter adds nothing.
    text_ += other.text_;
    values_ += other.values_;
    return *this;
}

SqlFilter SqlFilter::inList(const QString& column, const QVariantList& values) {
    // An empty list gives an empty filter rather than the invalid "IN ()".
    if (values.isEmpty()) return {};
    return SqlFilter(column + QStringLiteral(" IN (") + placeholders(values.size()) + QLatin1Char(')'), values);
}

// Types {" A", "", "B"} give "col IN (?,?) OR TRIM(COALESCE(col,''))=''" bound to "A" and "B"; the
// constructor wraps it in parentheses so the OR stays inside. Rows with a blank type always pass,
// and a list of only blanks adds no condition.
SqlFilter SqlFilter::typeFilter(const QString& column, const QStringList& types) {
    QVariantList values;
    for (const QString& t : types)
        if (!t.trimmed().isEmpty()) values << t.trimmed();
    if (values.isEmpty()) return {};
    return SqlFilter(column + QStringLiteral(" IN (") + placeholders(values.size()) + QStringLiteral(") OR TRIM(COALESCE(") +
                         column + QStringLiteral(",''))=''"),
                     values);
}

namespace {

// "c1 LIKE ? OR c2 LIKE ? ..." with the pattern bound to each, the escape clause after each when given.
SqlFilter anyLike(const QStringList& columns, const QString& pattern, const QString& escape) {
    if (columns.isEmpty()) return {};
    QStringList terms;
    QVariantList values;
    for (const QString& c : columns) {
        terms << c + QLatin1Char(' ') + kLike + QStringLiteral(" ?") + escape;
        // Each term has its own ?, so the pattern is bound once per column.
        values << pattern;
    }
    return SqlFilter(terms.join(QStringLiteral(" OR ")), values);
}

const QString kEscape = QStringLiteral(" ESCAPE '\\'");

}  // namespace

SqlFilter SqlFilter::contains(const QStringList& columns, const QString& typed) {
    // No ESCAPE clause is added; how typed % or _ act depends on the pattern
    // Dialect::containsPattern builds.
    return anyLike(columns, Dialect::containsPattern(typed), QString());
}

// Prefixes backslash, % and _ with a backslash so they match literally under ESCAPE '\': "50%_a"
// becomes "50\%\_a".
QString SqlFilter::escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

SqlFilter SqlFilter::containsLiteral(const QStringList& columns, const QString& typed) {
    // Typed "a%b" is bound as "%a\%b%", so it matches only that literal text anywhere in a column.
    return anyLike(columns, QLatin1Char('%') + escapeLike(typed) + QLatin1Char('%'), kEscape);
}

SqlFilter SqlFilter::emptyOrContainsLiteral(const QString& column, const QString& typed) {
    // A null or blank column also passes; the one value binds to the LIKE placeholder only.
    return SqlFilter(QStringLiteral("COALESCE(") + column + QStringLiteral(", '') = '' OR ") + column + QLatin1Char(' ') + kLike +
                         QStringLiteral(" ?") + kEscape,
                     {QString(QLatin1Char('%') + escapeLike(typed) + QLatin1Char('%'))});
}

SqlFilter SqlFilter::inSubtree(const QString& column, const QString& treeTable, const QString& nodeId) {
    const QString id = nodeId.trimmed();
    if (id.isEmpty()) return {};
    // Tree ids are prefixed by their parent's id: node "01" selects rows whose tree id starts with
    // "01", the node itself included. A blank id adds no condition.
    const QString condition = column + QStringLiteral(" IN (SELECT AutoID FROM ") + treeTable + QStringLiteral(" WHERE id LIKE ?") + kEscape +
                              QLatin1Char(')');
    return SqlFilter(condition, {QString(escapeLike(id) + QLatin1Char('%'))});
}

// "a, 'b,c','it''s'" gives ["a", "b,c", "it's"]: commas inside quotes stay, and a doubled quote
// within a quoted item yields one quote.
QStringList SqlFilter::parseQuotedList(const QString& text) {
    QStringList out;
    QString cur;
    bool quoted = false;
    bool wasQuoted = false;
    const QString s = text.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'')) {
            if (quoted && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                cur += c;  // doubled quote inside a quoted item
                ++i;
            } else {
                quoted = !quoted;
                wasQuoted = true;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            // Unquoted items are trimmed while quoted ones keep their inner spaces; an item that
            // is blank after trimming is dropped, even when quoted.
            const QString item = wasQuoted ? cur : cur.trimmed();
            if (!item.trimmed().isEmpty()) out << item;
            cur.clear();
            wasQuoted = false;
        } else if (quoted || !c.isSpace() || !cur.isEmpty()) {
            cur += c;
        }
    }
    const QString item = wasQuoted ? cur : cur.trimmed();
    if (!item.trimmed().isEmpty()) out << item;
    return out;
}

}  // namespace lnjxc
