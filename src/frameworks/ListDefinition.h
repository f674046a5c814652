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

// A class tree beside the grid (departments beside employees, goods classes
// beside goods, partner classes beside partners): the non-stopped nodes of a
// tree table under one root node. Choosing a node shows the rows whose `column`
// names that node or a node below it; the root, or no choice, shows every row.
struct ClassTreeSpec {
    QString table;       // "tDepartment"
    QString column;      // the list's column naming the node ("deptid")
    QString rootName;    // "部门信息"
    QString caption;     // heading above the tree ("所在部门")
    QString objectName;  // "trv_Dept"
    bool isSet() const { return !table.isEmpty(); }
};

// A reference that keeps a row from being deleted: a row of `table` whose
// `column` holds the row's `keyField` value. The message takes the row's code
// (%1) and name (%2).
struct UsageCheck {
    QString table;    // "tRKDetail"
    QString column;   // "spid"
    QString message;  // "物品:〖(%1)%2〗在〖进销存明细表〗中已被使用,不能删除!"
    QString keyField = QStringLiteral("AutoID");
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
    QString orderBy = QStringLiteral("{text:A.code}");  // {text:X}: see Dialect::orderBy
    ClassTreeSpec classTree;                // a class tree beside the grid, when set

    // ---- the grid
    std::vector<GridColumn> columns;
    QString keyField = QStringLiteral("AutoID");  // the row's key: editing, deleting, keeping the row on reloads
    QString parentField;                          // tree lists: the column naming the parent row ("pid")

    // ---- the generic delete and the reloads
    QString deleteTable;  // table of the generic delete; empty: the main table
    std::vector<UsageCheck> inUse;  // tested in order on each row about to be deleted

    // The list's SQL with the whole condition `where` (composed by the base,
    // the fixed filter included) rendered for `dialect`.
    QString sql(const Dialect& dialect, const SqlFilter& where) const;
    QString deleteTableName() const { return deleteTable.isEmpty() ? table : deleteTable; }
    // "A." + column.
    static QString qualified(const QString& column) { return QStringLiteral("A.") + column; }
};

}  // namespace lnjxc
