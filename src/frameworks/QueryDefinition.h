#pragma once
// How a query form is declared: identity, the statement over its aliases, the
// filter editors and the conditions they add (values always bound), the grid
// columns with their footer items, the kinds of documents behind the rows and
// what may be done with them, captions that follow the chosen kind, a drill
// into another query. Tfm_BaseOperate builds the form from it.
#include "frameworks/GridColumn.h"
#include "frameworks/LookupService.h"
#include "frameworks/SqlFilter.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace lnjxc {

class Dialect;
class Tfm_DM;

// One row per document, one per document line, or lines summed per group.
enum class QueryShape { Documents, Lines, Groups };

// A filter editor and the condition it adds.
enum class FilterKind {
    Period,     // two dates: rows from the first day to the end of the last (half-open)
    Contains,   // typed text found anywhere in `column` (or `column2`); % _ \ typed are plain characters
    Equals,     // the whole text of a combo of names equals `column`
    ClassTree,  // a goods class and every class below it (read-only box, pick and clear buttons)
    Choice,     // a fixed combo: position p > 0 adds `column` = values[p]
    Approval,   // approval state, and with 已审核 the approval dates on `column`
    Kind,       // the kinds of the family (a combo, or one fixed kind)
    Check,      // a check box captioned `caption`: ticked adds the condition `column` (no values)
    Condition,  // a fixed combo: position p > 0 adds the condition values[p] (the program's SQL, no values)
};

struct QueryFilter {
    FilterKind kind = FilterKind::Contains;
    QString name;         // component name: "edt_BillNo", "cmb_SH", "dt_Begin"
    QString caption;      // "单据编号："
    QString column;       // SQL over the statement's aliases
    QString column2;      // Contains: a second column, either matching; ClassTree: the tree table
    QString picker;       // the pick button's catalogue ("fm_Dictionary"); empty: none
    PickFilter pick;      // the picker's dictionary kind or partner types
    QStringList items;    // Choice: the entries, the first one empty
    QVariantList values;  // Choice: the value bound for each entry
    QString fillSql;      // Equals: the statement that lists the combo's names (no values)
                          // Contains: with items or fillSql the box is an editable combo of them
    QString narrowBy;     // a dictionary picker narrowed to the category typed in this box (its
                          // entries without category or of a category containing the text)
    bool hidden = false;  // built and read, never shown
    bool containsEntry = false;  // Choice: the chosen entry found anywhere in `column` (bound, literal)
    bool enterQueries = false;   // Choice, Condition: Enter in the closed combo reloads, as in a text box
};

// One kind of document behind the rows.
struct QueryKind {
    int billType = 0;   // the stored kind
    QString entry;      // the kind combo's entry ("采购进货单")
    QString shortText;  // the kind column's text ("采进")
    QString form;       // the document form's class ("Tfm_CGGLEdit")
    QString rights;     // the document's right module ("0401")
};

struct QueryFamily {
    std::vector<QueryKind> kinds;  // the first is the family's main kind (added on an empty list)
    int negativeKind = 0;          // summed negatively while no kind is chosen; 0: plain sums
    std::vector<int> alsoNegative; // further kinds summed negatively (documents and lines only)
    bool choosable = true;         // a kind combo; false: always the first kind
    bool isEmpty() const { return kinds.empty(); }
    bool hasNegative() const { return negativeKind != 0 || !alsoNegative.empty(); }
    bool isNegative(int billType) const;
    const QueryKind* find(int billType) const;
    // The kind a row of `billType` opens as: its own, else the first of the family.
    const QueryKind& kindOf(int billType) const;
    // The kind column's text: the first kind's for it, the second's for any other.
    QString shortText(int billType) const;
};

// The statement. Documents and Lines: SELECT select FROM from WHERE 1=1
// <filter> ORDER BY orderBy. Groups: the lines under the same filter summed
// per groupBy in an inner statement G (sums named after their column), joined
// in outerFrom for the names, ORDER BY orderBy. In orderBy a column written
// {text:X} orders a code or name the same way on both engines (Dialect::orderText).
struct QueryStatement {
    QString select;
    QString from;
    QString orderBy;
    QString groupBy;      // Groups: the inner grouping ("B.spid, B.status")
    QString groupSelect;  // Groups: the inner columns besides the sums ("B.spid AS spid")
    QStringList sums;     // Groups: summed line values ("B.sl", "B.je"), each as its column name
    QString outerSelect;  // Groups: the columns over G and the joined names
    QString outerFrom;    // Groups: the joins after "G"
};

// A double click on a group opens the detail query of its lines.
struct QueryDrill {
    QString targetClass;  // "Tfm_CGJHMXCX"
    QString targetForm;   // "fm_CGJHMXCX": the drill window's name
    QString right;        // asked before the drill ("040404")
    QString keyField;     // the group's key in the row ("spid")
    QString condition;    // the detail's column it must equal ("B.spid")
    QString emptyKey;     // the notice for a row without key
};

using CaptionSet = std::vector<std::pair<QString, QString>>;  // field, caption

// A money column computed from each fetched row, exactly (an average price, a
// price difference); NULL where `compute` gives none.
struct QueryComputed {
    QString name;
    std::function<std::optional<Decimal>(const Row&)> compute;
};

struct QueryDefinition {
    // ---- identity
    QString className;     // "Tfm_CGJHCX"
    QString formName;      // "fm_CGJHCX": template key, window and layout names
    QString title;         // window caption and the template chooser's title
    QString rightsPrefix;  // "0403"
    // ---- the rows
    QueryShape shape = QueryShape::Documents;
    QueryStatement sql;
    std::vector<QueryFilter> filters;
    std::vector<QueryComputed> computed;
    std::vector<GridColumn> columns;
    QString keyField = QStringLiteral("AutoID");  // finds the current row again after a reload
    // ---- the documents behind the rows
    QueryFamily family;
    QString deleteTable;  // their header table; empty: no document operations
    QString deleteKey = QStringLiteral("AutoID");
    std::vector<CaptionSet> captionsByKind;  // by kind combo position; empty: fixed captions
    std::optional<QueryDrill> drill;
    QStringList hiddenActions;  // "act_Add", "act_Auth" ...
    bool kindVariable = false;  // the report variable 单据类型

    const QueryFilter* filter(const QString& name) const;
    const QueryFilter* filterOf(FilterKind kind) const;
};

// What the filter editors hold, by component name.
struct QueryFilterValues {
    QDate begin, end;                // Period (the declaration's first)
    QHash<QString, std::pair<QDate, QDate>> moreRanges;  // further Period filters, by their first box's name
    QHash<QString, QString> texts;   // Contains, Equals
    QString classCode;               // ClassTree: tProductClass.id of the chosen class; empty: none
    QHash<QString, int> positions;   // Choice, Approval and Kind combos (0 or absent: the empty entry); Check: 1 ticked
    QDate approvedBegin, approvedEnd;

    int position(const QString& name) const { return positions.value(name, 0); }
};

// A complete statement with its values in the order of their placeholders.
struct SqlStatement {
    QString text;
    QVariantList values;
};

class QuerySql {
public:
    // BuildWhere: the conditions of the filters in their declared order, each
    // beginning with " AND ".
    static SqlFilter buildWhere(const QueryDefinition& def, const QueryFilterValues& v);
    // The statement under `where`; `signedSums`: in the grouped shape the
    // family's negative kind enters the sums negated.
    static SqlStatement compose(const QueryDefinition& def, const Dialect& dialect, const SqlFilter& where, bool signedSums);
    // The rows of the statement with the computed columns added. Throws DbError.
    static RowSet load(Tfm_DM& dm, const QueryDefinition& def, const SqlFilter& where, bool signedSums);
    // The rows of a half-open period [first day, day after the last) on `column`;
    // an empty date leaves its side open.
    static SqlFilter period(const QString& column, const QDate& first, const QDate& last);
    // The default period: from today less `months` months plus one day, to today.
    static std::pair<QDate, QDate> defaultPeriod(const QDate& today, int months);
    // The kind position's captions (the first set for positions beyond the list).
    static const CaptionSet* captionsFor(const QueryDefinition& def, int position);
};

}  // namespace lnjxc
