#pragma once
#include "data/Database.h"
#include "data/Messages.h"
#include "frameworks/ListDefinition.h"
#include "frameworks/LookupService.h"
#include "frameworks/SqlFilter.h"

#include <QString>
#include <QStringList>

namespace lnjxc {

// The list forms' database work, without any window.
class ListService {
public:
    // What a list shows beyond its declaration.
    struct ListState {
        int searchKind = 0;    // the search-kind combo's index
        QString searchText;    // the search box
        bool showStopped = false;
        PickFilter picker;     // a picker's types and extra condition
        SqlFilter own;         // the form's own condition (a chosen class, a dictionary kind)
    };
    // The whole condition of a list: its fixed filter, the picker's types, the
    // form's own condition, the search, the stopped rows, the picker's extra
    // condition, in that order.
    static SqlFilter compose(const ListDefinition& list, const ListState& state);

    // The rows of a declared list under the whole condition `where`. Throws DbError.
    static RowSet load(Tfm_DM& dm, const ListDefinition& list, const SqlFilter& where);

    // The search term by the search kind chosen ("按编码名称助记码" 0, "按编码" 1,
    // "按名称" 2, "按助记码" 3) over the declared columns of alias A. A list that
    // searches one column only ignores the kind. Empty text: no term.
    static SqlFilter searchFilter(int kind, const QString& typed, const SearchColumns& columns);
    // The term that hides stopped rows; empty when they are shown or the rule is None.
    static SqlFilter stopFilter(StopRule rule, const QString& column, bool showStopped);

    // The first reason why one of `rows` may not be deleted: the rows are taken
    // in order and each is tested against every check in order. `row` is the
    // index into `rows` of the row refused, -1 when every row may go. A check
    // that cannot be made refuses with the read-failure notice.
    struct Refusal {
        int row = -1;
        QString message;
        explicit operator bool() const { return row >= 0; }
    };
    static Refusal deleteRefusal(Tfm_DM& dm, const std::vector<UsageCheck>& checks, const std::vector<Row>& rows,
                                 const QString& codeField = QStringLiteral("code"),
                                 const QString& nameField = QStringLiteral("name"));

    // Deletes the rows whose key is one of `keys`, in one statement. The table and
    // key column are program constants; the keys are bound. When some of the rows
    // are gone already (deleted by another operator) nothing is deleted and
    // `error` says so.
    struct Outcome {
        bool ok = true;
        QString error;  // the database's message
        int deleted = 0;
    };
    static Outcome deleteByKeys(Tfm_DM& dm, const QString& table, const QString& keyField, const QStringList& keys);
    // A delete that failed and deleted nothing: a row already gone says it was
    // changed or deleted by another operator, a busy database that it is busy;
    // any other failure gives the database's message, which also goes to the log.
    static Outcome deleteFailure(const DbError& e);

    // The notices of the lists.
    static QString readFailure(const DbError& e) { return failure(Text::ReadFailed, e); }
    static QString noData() { return text(Text::NoData); }
};

}  // namespace lnjxc
