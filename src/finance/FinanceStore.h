#pragma once
// What the finance documents' services share over their header tables
// (tSFKMaster, tQTSZMaster): the documents' store over a kind of the table,
// whose system-made rows (SysCreate) are never deleted, and the header fields
// every finance document has.
#include "documents/DocumentStore.h"

#include <QDate>
#include <QString>

namespace lnjxc::finance {

using documents::DeleteRefusal;
using documents::documentDate;
using lnjxc::WriteOutcome;

// The header fields of every finance document.
struct FinanceHeader {
    qint64 AutoID = 0;  // 0 until saved
    QString BillNo;
    QDate date;         // the date box (null: empty)
    QString OptName;
    QString Handler;
    QString memo;
    bool SysCreate = false;
};

class FinanceStore : public documents::DocumentStore {
public:
    // `table` and `linesTable` are one of the program's finance header tables
    // and its lines (FinanceKinds.h); `billType` the kind numbered and browsed.
    FinanceStore(Tfm_DM& dm, const QString& table, const QString& linesTable, const QString& prefix, int billType)
        : DocumentStore(dm, documents::DocumentFamily::ofKind(table, linesTable, prefix, billType, QStringLiteral("SysCreate"))) {}
};

}  // namespace lnjxc::finance
