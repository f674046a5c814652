#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lnjxc {

class Dialect;

// A condition for the WHERE clause of a list query: SQL text with ? placeholders
// and the values bound to them, in order. The text is a run of terms, each
// beginning with " AND ", so that "... WHERE 1=1" + sql(dialect) is a whole
// clause. Column names come from the program's constants; typed text is only
// ever a bound value. A filter is composed without a connection and takes the
// dialect of the connection it runs on when it is rendered (LIKE or ILIKE).
class SqlFilter {
public:
    SqlFilter() = default;
    // One term; `condition` must not begin with AND.
    SqlFilter(const QString& condition, const QVariantList& values);

    // The terms as SQL for a connection of that dialect.
    QString sql(const Dialect& dialect) const;
    const QVariantList& values() const { return values_; }
    bool isEmpty() const { return text_.isEmpty(); }

    // Appends " AND (condition)" with its values.
    SqlFilter& andWhere(const QString& condition, const QVariantList& values = {});
    // Appends every term of another filter.
    SqlFilter& andWhere(const SqlFilter& other);
    SqlFilter& operator+=(const SqlFilter& other) { return andWhere(other); }
    friend SqlFilter operator+(SqlFilter a, const SqlFilter& b) { return a += b; }
    bool operator==(const SqlFilter& o) const { return text_ == o.text_ && values_ == o.values_; }

    // "column IN (?, ...)"; an empty list gives an empty filter.
    static SqlFilter inList(const QString& column, const QVariantList& values);
    // Rows whose type column holds one of `types`, or is empty or blank
    // (duties, goods kinds, partner types). An empty list admits every row.
    static SqlFilter typeFilter(const QString& column, const QStringList& types);
    // Rows where one of `columns` contains the typed text, matched without regard
    // to letter case as a bound pattern (the text's own % and _ keep their
    // meaning, a quote is a character).
    static SqlFilter contains(const QStringList& columns, const QString& typed);
    static SqlFilter contains(const QString& column, const QString& typed) { return contains(QStringList{column}, typed); }
    // The same with the typed text taken literally: its %, _ and \ are plain
    // characters (the query filters).
    static SqlFilter containsLiteral(const QStringList& columns, const QString& typed);
    // Rows whose `column` is empty or contains the typed text taken literally
    // (entries for every category and those of the typed one).
    static SqlFilter emptyOrContainsLiteral(const QString& column, const QString& typed);
    // Text with the LIKE wildcards and the escape character escaped by "\".
    static QString escapeLike(const QString& text);
    // Rows whose `column` names a node of the tree table `treeTable` at or below
    // the node whose hierarchical id is `nodeId` (a class and every class under
    // it: their ids begin with the node's id). An empty id gives no condition.
    static SqlFilter inSubtree(const QString& column, const QString& treeTable, const QString& nodeId);

    // The items of a legacy list of quoted values ("'供应商','客户'"); unquoted
    // comma-separated items are taken as they stand.
    static QStringList parseQuotedList(const QString& text);

private:
    QString text_;
    QVariantList values_;
};

}  // namespace lnjxc
