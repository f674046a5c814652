#pragma once
// The one public writer of service tickets: numbering, reading, saving with
// the staff rows, deleting, browsing, closing and reopening. Every write is
// one transaction whose guards (the ticket still open, the number free, the
// completion rule) are checked inside it; outcomes carry the ticket's own
// texts and no exception reaches the caller.
#include "service/Ticket.h"
#include "documents/DocumentStore.h"
#include "stock/DocumentService.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::service {

struct TicketNumber {
    bool ok = false;
    QString billNo;        // "JJ20240105-0007"; empty when numbering failed
    QDateTime serverTime;  // the server's current time
    QString message;       // the read failure
};

struct TicketOutcome {
    bool ok = false;
    QString message;  // the text to show
    qint64 id = 0;    // after a save: the ticket's AutoID
};

// What an operation on a stored ticket depends on.
struct TicketState {
    bool read = false;    // false: the read failed (`message`)
    bool exists = false;  // false: "对不起,当前单据不存在!"
    bool closed = false;
    bool completed = false;
    QString BillNo;
    QString message;
};

class TicketService {
public:
    TicketService(Tfm_DM& dm, const Session& session);

    // ---- numbering: "JJ" + the server's date + "-" + the day's next sequence,
    // four digits at least. A number that a ticket, a follow-up item, a
    // recording or a document's ticket number (JJDH) still names is never
    // proposed again.
    TicketNumber nextNumber();
    static QString nextNumberForDay(Tfm_DM& dm, const QDate& day);
    static QString formatNumber(const QDate& day, qint64 sequence);

    // ---- reading. A failed read gives nullopt and the read text; a ticket
    // that is not there gives nullopt and an empty message.
    std::optional<Ticket> load(qint64 id, QString* message);
    // The staff rows of a ticket number, with each employee's code and name.
    std::vector<StaffRow> loadStaff(const QString& billNo);
    // Whether a recording is stored for the number (read failure: nullopt, `message`).
    std::optional<bool> hasRecording(const QString& billNo, QString* message);
    TicketState state(qint64 id);
    // Browsing all tickets in order of AutoID (Previous / Next at the end:
    // "当前已是第一条记录!" / "当前已是最后一条记录!"; a read failure: its text).
    std::optional<qint64> browse(BillStep step, qint64 currentId, QString* message);

    // ---- the save's rules, in order. `normalise` empties the dispatch time of
    // a ticket without staff and the completion time of a ticket not
    // completed; `check` answers the first refusal, or empty.
    static void normalise(Ticket& t);
    static QString check(const Ticket& t);

    // ---- writes
    // Saves the ticket (insert when `adding`) with its staff rows; writes the
    // columns the form edits, never the closing flag, follow-up or print count.
    TicketOutcome save(const Ticket& t, bool adding);
    // Deletes the ticket and its staff rows; its follow-up items, recordings and
    // linked documents keep the number.
    TicketOutcome remove(qint64 id);
    // Close (right 030111) a completed open ticket; reopen (030112) a closed one.
    TicketOutcome close(qint64 id);
    TicketOutcome reopen(qint64 id);

    bool hasRight(const QString& code) const;

private:
    void writeStaff(const Ticket& t);
    TicketOutcome setClosed(qint64 id, bool closing);
    Tfm_DM& dm_;
    const Session& session_;
};

// The ticket of a ticket number in the ticket query's delete: the query lists
// refuse closed tickets and delete the staff rows with their tickets.
void installTicketQueryDocuments();

}  // namespace lnjxc::service
