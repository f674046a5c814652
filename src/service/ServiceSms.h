#pragma once
// Text messages to a ticket's service staff, without any window: the template
// kept beside the program, the ticket's placeholders filled per staff member,
// and one outbox row (TSMSTASK) per staff member with a mobile number, queued
// all or nothing for the outside sender.
#include "data/Messages.h"
#include "service/Ticket.h"
#include "service/TicketGuard.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::service {

// The template file beside the program.
QString servSmsTemplateFile();  // "ServSMS.cfg"
// The three legend lines the template dialog shows above the message.
QStringList servSmsLegend();

// The placeholders of a ticket's message, in the order they are looked for,
// with the values of `shown` (unsaved edits included) and the staff member's
// name: [jjdh] [yhdw] [yhm] [dh] [sj] [dz] [spdl] [sppp] [spxh] [bxgz] [pgsj] [fwry].
// An empty dispatch time gives an empty [pgsj].
std::vector<std::pair<QString, QString>> servSmsValues(const Ticket& shown, const QString& staffName);
// The message for one staff member: the trimmed template with the first
// occurrence of each placeholder replaced (letters compared without regard to
// case) in one pass over the template, so a value that holds a placeholder
// stays as it is.
QString servSmsMessage(const QString& text, const Ticket& shown, const QString& staffName);

// Sending from the ticket form (right 030109).
class TicketSms {
public:
    TicketSms(Tfm_DM& dm, const Session& session);

    // What holds before the template dialog opens: the right (030109), a
    // number, the ticket stored and open, at least one staff row.
    TicketGuard check(const Ticket& shown);

    // Queues one message per staff row whose employee has a mobile number
    // (trimmed), in one transaction; rows without an employee or a number are
    // skipped without a word. A failed read or write queues nothing, and so
    // does a ticket closed meanwhile.
    Outcome send(const Ticket& shown, const QString& text);

private:
    Tfm_DM& dm_;
    const Session& session_;
};

namespace servSmsText {
inline QString noStaff() { return QStringLiteral("对不起,无服务人员!"); }
}  // namespace servSmsText

}  // namespace lnjxc::service
