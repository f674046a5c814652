/*
 * Checks a ticket operation in order: the operator's right, a non-blank number, a saved id, a
 * successful state read, then an open ticket; the first failure returns its notice.
 */
#include "service/TicketGuard.h"

#include "data/Messages.h"
#include "service/TicketModel.h"
#include "service/TicketService.h"

namespace lnjxc::service {

TicketGuard guardOpenTicket(Tfm_DM& dm, const Session& session, TRightOp op, qint64 ticketId, const QString& billNo,
                            const QString& closedText) {
    TicketService tickets(dm, session);
    if (!tickets.hasRight(rightCode(TicketModel::prefix(), op))) return {false, noRightMessage()};
    // A blank number refuses with no notice at all.
    if (billNo.trimmed().isEmpty()) return {false, {}};
    if (ticketId <= 0) return {false, text(Text::NoData)};
    const TicketState s = tickets.state(ticketId);
    if (!s.read || !s.exists) return {false, s.message};
    if (s.closed) return {false, closedText};
    return {true, {}};
}

}  // namespace lnjxc::service
