#pragma once
// What the finance documents' services share over their header tables
// (tSFKMaster, tQTSZMaster): numbering per kind and day, browsing in order of
// AutoID within a kind, and the outcome of a write.
#include "data/Messages.h"
#include "stock/DocumentService.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::finance {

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

// The outcome of a save or delete: the text to show and, after a save, the new header's key.
struct WriteOutcome {
    bool ok = false;
    QString message;
    qint64 id = 0;
};

// A proposed number: the prefix, the server's date as yyyymmdd, "-" and the
// day's next sequence of that kind, four digits at least ("SK20240105-0007").
struct FinanceNumber {
    bool ok = false;
    QString billNo;  // empty when numbering failed
    QString message; // the read failure
};

// Why documents may not be deleted.
struct DeleteRefusal {
    enum class Why { Missing, SystemMade } why = Why::Missing;
    qint64 id = 0;
    QString billNo;
};

class FinanceStore {
public:
    // `table` and `linesTable` are one of the program's finance header tables
    // and its lines (FinanceKinds.h); `billType` the kind numbered and browsed.
    FinanceStore(Tfm_DM& dm, QString table, QString linesTable, QString prefix, int billType);

    FinanceNumber nextNumber();
    // The next number for a given day (the server's day; the data generator's days).
    QString nextNumberForDay(const QDate& day);
    // Whether a header carries the number (any kind: numbers are unique in the table).
    bool numberExists(const QString& billNo);
    // Browsing within the kind in order of AutoID; nullopt when there is none
    // (Previous / Next: "当前已是第一条记录!" / "当前已是最后一条记录!" in `message`;
    // a read failure: its text).
    std::optional<qint64> browse(BillStep step, qint64 currentId, QString* message = nullptr);

    // ---- deleting, any kind of the table. Throw DbError.
    // The state the delete question depends on: a refusal (missing, system-made) or none.
    std::optional<DeleteRefusal> deleteState(qint64 id);
    // The first of the documents the system made (a list's refusal), or none.
    std::optional<DeleteRefusal> firstSystemMade(const std::vector<qint64>& ids);
    // Inside the caller's transaction: locks the headers in key order and reads
    // `columns` of each (AutoID, BillNo and SysCreate always); the first
    // missing or system-made one refuses the lot.
    struct Locked {
        std::vector<Row> rows;
        std::optional<DeleteRefusal> refusal;
    };
    Locked lockForDelete(std::vector<qint64> ids, const QString& columns = {});
    // Deletes the locked documents' lines and headers (each header exactly once).
    void deleteLocked(const std::vector<Row>& rows);

    // ---- the words of a delete. A delete's transaction answers a refusal
    // found under lock, or none; it is run again on a transient failure.
    using DeleteWork = std::function<std::optional<DeleteRefusal>()>;
    // `failed` words a failure of the transaction.
    using FailureText = std::function<QString(const DbError&)>;
    // The form's delete of one document: the refusal before the question
    // ("对不起,当前单据不存在!", `systemMade`, a read failure), or empty.
    QString refuseDelete(qint64 id, const QString& systemMade);
    // ... and its outcome ("删除成功!").
    WriteOutcome deleteOne(qint64 id, const DeleteWork& work, const QString& systemMade, const FailureText& failed);
    // The query lists' delete: the first system-made document refuses the lot
    // ("单据(X)为系统自动生成,不能删除!"); the outcome ("删除记录成功!").
    QString refuseListDelete(const std::vector<qint64>& ids);
    WriteOutcome deleteList(const DeleteWork& work);

    Tfm_DM& dm() const { return dm_; }
    const QString& table() const { return table_; }
    int billType() const { return billType_; }

private:
    Tfm_DM& dm_;
    QString table_;
    QString linesTable_;
    QString prefix_;
    int billType_;
};

// A date box's date as the stored document date (the start of the day).
QVariant documentDate(const QDate& date);

}  // namespace lnjxc::finance
