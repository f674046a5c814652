#pragma once
#include "app/Database.h"
#include "app/Messages.h"
#include "frameworks/SqlFilter.h"

#include <QString>
#include <QStringList>

namespace lnjxc {

// The list forms' database work, without any window.
class ListService {
public:
    // A list query: select + " WHERE 1=1" + where + orderBy (the select ends
    // before WHERE). Throws DbError.
    static RowSet load(Tfm_DM& dm, const QString& select, const SqlFilter& where, const QString& orderBy);

    // The search term of a catalogue list by the search kind chosen
    // ("按编码名称助记码" 0, "按编码" 1, "按名称" 2, "按助记码" 3) over the code,
    // name and pinyin columns of `alias` ("A."). Empty text: no term.
    static SqlFilter searchFilter(int kind, const QString& typed, const QString& alias = QStringLiteral("A."));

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

    // The notices of the lists.
    static QString readFailure(const DbError& e) { return failure(Text::ReadFailed, e); }
    static QString noData() { return text(Text::NoData); }
};

}  // namespace lnjxc
