#pragma once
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
struct CodeResult {
    bool ok = true;
    QString code;
    QString message;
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

// True when a row of `table` has `value` in `field`. A failing check answers
// true (so that a delete guard that cannot check refuses) and fills `message`.
bool RecordExists(Tfm_DM& dm, const QString& table, const QString& field, const QVariant& value,
                  QString* message = nullptr);

// Identifiers reach SQL only from the program's constants; this guards them.
bool isSqlIdentifier(const QString& name);

}  // namespace lnjxc
