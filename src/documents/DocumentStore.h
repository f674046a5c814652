#pragma once
// What every family of documents (stock, finance, service) does with its
// header table the same way: numbering per kind and day, browsing within a
// kind in order of AutoID, and deleting headers with their lines under lock.
// A family's service adds its own reads, checks and writes around it.
#include "data/Messages.h"
#include "data/Numbering.h"
#include "data/RowSet.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// The toolbar's browsing steps.
enum class BillStep { First, Previous, Next, Last };

}  // namespace lnjxc

namespace lnjxc::documents {

// The tables of one family: a header table (AutoID, BillNo and, where several
// kinds share it, BillType) and its lines, which name their header by BillNo.
// Every name is a program constant.
struct DocumentFamily {
    QString table;
    QString linesTable;
    QVariant billType;         // the kind browsed within the table; null: every row is of the kind
    NumberingRule numbering;   // empty prefix: the family proposes no numbers
    QString systemMadeColumn;  // rows with 1 here were made by the system and are never deleted; empty: none

    // A kind in a table shared by kinds: its prefix over that kind's numbers.
    static DocumentFamily ofKind(QString table, QString linesTable, const QString& prefix, int billType,
                                 QString systemMadeColumn = {});
};

// Why documents may not be deleted.
struct DeleteRefusal {
    enum class Why { Missing, SystemMade } why = Why::Missing;
    qint64 id = 0;
    QString billNo;
};

class DocumentStore {
public:
    DocumentStore(Tfm_DM& dm, DocumentFamily family);

    Tfm_DM& dm() const { return dm_; }
    const DocumentFamily& family() const { return family_; }
    const QString& table() const { return family_.table; }

    // ---- numbering
    const NumberingRule& numbering() const { return family_.numbering; }
    DocumentNumber nextNumber();
    // The next number for a given day (the server's day; the data generator's days). Throws DbError.
    QString nextNumberForDay(const QDate& day);
    // Whether a header carries the number (any kind: numbers are unique in the table). Throws DbError.
    bool numberExists(const QString& billNo);

    // ---- browsing within the kind in order of AutoID; nullopt when there is
    // none (Previous / Next: "当前已是第一条记录!" / "当前已是最后一条记录!" in
    // `message`; a read failure: its text).
    std::optional<qint64> browse(BillStep step, qint64 currentId, QString* message = nullptr);

    // ---- deleting, any kind of the table. Throw DbError.
    // The state the delete question depends on: a refusal (missing, system-made) or none.
    std::optional<DeleteRefusal> deleteState(qint64 id);
    // The first of the documents the system made (a list's refusal), or none.
    std::optional<DeleteRefusal> firstSystemMade(const std::vector<qint64>& ids);
    // Inside the caller's transaction: locks the headers in key order and reads
    // `columns` of each (AutoID, BillNo and the system-made column always); the
    // first missing or system-made one refuses the lot.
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

private:
    std::optional<DeleteRefusal> refusalOf(const Row& r) const;
    Tfm_DM& dm_;
    DocumentFamily family_;
};

// A date box's date as the stored document date (the start of the day).
QVariant documentDate(const QDate& date);

}  // namespace lnjxc::documents
