#pragma once
#include "frameworks/GridColumn.h"
#include "frameworks/SqlFilter.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lnjxc {

class Dialect;

// A table joined to a list's main table. Always a LEFT JOIN: a row still shows
// when the class or department it names is gone.
struct ListJoin {
    QString table;  // "tDepartment"
    QString alias;  // "B"
    QString on;     // "A.deptid=B.AutoID"
};

// "table A LEFT JOIN ... ON ...": the rows a list or an edit dialog reads.
QString fromClause(const QString& table, const std::vector<ListJoin>& joins);

// Which rows a list hides as stopped while " 显示停用记录" is off (a picker
// always hides them).
enum class StopRule {
    None,        // the table has no stop flag
    ActiveOnly,  // only rows whose stop is 0 show (an empty stop is not active)
    NotStopped,  // every row but stop 1 shows (built-in dictionary rows, stop 2, stay)
};

// The columns of the main table that the search box looks in; an empty name
// is not searched. With one column only the search-kind combo is hidden.
struct SearchColumns {
    QString code = QStringLiteral("code");
    QString name = QStringLiteral("name");
    QString py = QStringLiteral("py");
    bool byKind() const { return !code.isEmpty() || !py.isEmpty(); }
};

// Everything a catalogue list declares: the base composes the query from it,
// binds the filters, builds the grid and runs the toolbar's protocol.
// Written with designated initializers, members in this order (see ListBase.h).
struct ListDefinition {
    // ---- the window
    QString title;          // heading and window title
    QString rightsPrefix;   // module and item of the right codes ("0202")
    QString moduleCaption;  // title in the template chooser; empty: the title
    QString reportKey;      // the form's plain name, key of its templates ("fm_Dept")

    // ---- the query: SELECT select FROM table A joins WHERE 1=1 <filters> ORDER BY orderBy
    QString table;                          // the main table, alias A
    QString select = QStringLiteral("A.*");
    std::vector<ListJoin> joins;
    SqlFilter filter;                       // a fixed condition on the rows
    SearchColumns search;
    QString stopColumn = QStringLiteral("stop");
    StopRule stopRule = StopRule::ActiveOnly;
    QString typeColumn;                     // a picker's type filter (duties, goods kinds, partner types) tests it
    QString orderBy = QStringLiteral("A.code");

    // ---- the grid
    std::vector<GridColumn> columns;
    QString keyField = QStringLiteral("AutoID");  // the row's key: editing, deleting, keeping the row on reloads
    QString parentField;                          // tree lists: the column naming the parent row ("pid")

    // ---- the generic delete and the reloads
    QString deleteTable;  // table of the generic delete; empty: the main table
    QStringList watch;    // further tables whose committed changes reload the list

    // The list's SQL with the whole condition `where` (composed by the base,
    // the fixed filter included) rendered for `dialect`.
    QString sql(const Dialect& dialect, const SqlFilter& where) const;
    QString deleteTableName() const { return deleteTable.isEmpty() ? table : deleteTable; }
    // The main, joined, delete and watched tables, lower case.
    QStringList watchedTables() const;
    // "A." + column.
    static QString qualified(const QString& column) { return QStringLiteral("A.") + column; }
};

}  // namespace lnjxc
