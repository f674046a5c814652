#pragma once
// What an operation from the ticket form that writes beside the ticket (the
// staff SMS, the follow-up visit) needs first: its right, a ticket number, and
// the ticket stored and still open.
#include "data/Rights.h"

#include <QString>

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::service {

struct TicketGuard {
    bool go = false;
    QString refusal;  // the notice; empty with `go` false: nothing happens and nothing is said (no number)
};

// The ticket's right `op` (0301 + op), a trimmed number, the ticket stored
// (`ticketId` > 0 and found) and not closed (`closedText` otherwise).
TicketGuard guardOpenTicket(Tfm_DM& dm, const Session& session, TRightOp op, qint64 ticketId, const QString& billNo,
                            const QString& closedText);

}  // namespace lnjxc::service
