#pragma once
#include "data/Messages.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// A condition "column = value" of a code generator; columns are program constants.
using ColumnValue = std::pair<QString, QVariant>;

// The outcome of a code generator: on failure `message` holds the text the
// caller shows ("对不起,读取数据表失败!\r\r" + the database's message).
struct CodeResult : Outcome {
    CodeResult() { ok = true; }
    QString code;
};

// Counts a code up like an odometer ("E009" -> "E010", "Az" -> "Ba"); the
// empty text when it cannot ("999", "zz", "12#", no digit or letter).
QString NextCodeAfter(const QString& code);

// The code proposed for a new row of a flat catalogue: the code after that of
// the row added last (highest orderField), among rows matching `where`.
CodeResult GetNextCode(Tfm_DM& dm, const QString& table, const QString& field, const QString& orderField,
                       const std::vector<ColumnValue>& where = {});

// The code of a new child of `parentId` ("0" or 0 for the top level) in a tree
// catalogue: the parent's code followed by the next `width`-digit number. A
// parent whose children have used every number of that width gets no code.
CodeResult GetNextChildCode(Tfm_DM& dm, const QString& table, const QString& field, qint64 parentId, int width = 3);

// Whether a row of `table` has `value` in `field`. A check that cannot be made
// (a missing table or column, a lost connection) answers Failed and fills
// `message` with the read-failure notice: a delete guard refuses on anything
// but No, and tells the operator why.
enum class Existence { No, Yes, Failed };
Existence RecordExists(Tfm_DM& dm, const QString& table, const QString& field, const QVariant& value,
                       QString* message = nullptr);

// Identifiers reach SQL only from the program's constants; this guards them.
bool isSqlIdentifier(const QString& name);

}  // namespace lnjxc
