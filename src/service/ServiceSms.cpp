/*
 * Builds and queues the SMS messages a ticket sends to its service staff. servSmsValues maps each
 * placeholder to a trimmed ticket value, and servSmsMessage fills the trimmed template with them.
 * TicketSms::check runs before the template dialog. send then re-reads the ticket's state, looks
 * up each staff member's mobile number and hands all the messages to queueSmsTasks in one call.
 */
#include "service/ServiceSms.h"

#include "data/Database.h"
#include "data/Session.h"
#include "masterdata/GroupSms.h"
#include "service/TicketService.h"
#include "service/TicketTexts.h"

namespace lnjxc::service {

QString servSmsTemplateFile() { return QStringLiteral("ServSMS.cfg"); }

QStringList servSmsLegend() {
    // These legend lines name the same placeholders servSmsValues fills, so the two must change
    // together.
    return {QStringLiteral("短信内容替换词说明：接件单号[jjdh]；用户单位[yhdw]；用户姓名[yhm]；联系电话[dh]；"),
            QStringLiteral("手机[sj]；地址[dz]；商品大类[spdl]；商品品牌[sppp]；规格型号[spxh]；报修故障[bxgz]；"),
            QStringLiteral("派工时间[pgsj]；服务人员[fwry]，字母两边的中括号不能少。")};
}

std::vector<std::pair<QString, QString>> servSmsValues(const Ticket& t, const QString& staffName) {
    // The customer's name is kept in Mobile: [yhm] and [sj] both read it.
    return {
        {QStringLiteral("[jjdh]"), t.BillNo.trimmed()},
        {QStringLiteral("[yhdw]"), t.CusName.trimmed()},
        {QStringLiteral("[yhm]"), t.Mobile.trimmed()},
        {QStringLiteral("[dh]"), t.Phone.trimmed()},
        {QStringLiteral("[sj]"), t.Mobile.trimmed()},
        {QStringLiteral("[dz]"), t.Address.trimmed()},
        {QStringLiteral("[spdl]"), t.spdl.trimmed()},
        {QStringLiteral("[sppp]"), t.sppp.trimmed()},
        {QStringLiteral("[spxh]"), t.spxh.trimmed()},
        {QStringLiteral("[bxgz]"), t.BXGZ.trimmed()},
        {QStringLiteral("[pgsj]"), t.pgdate.isValid() ? t.pgdate.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString()},
        {QStringLiteral("[fwry]"), staffName.trimmed()},
    };
}

QString servSmsMessage(const QString& text, const Ticket& shown, const QString& staffName) {
    return fillPlaceholders(text.trimmed(), servSmsValues(shown, staffName));
}

TicketSms::TicketSms(Tfm_DM& dm, const Session& session) : dm_(dm), session_(session) {}

TicketGuard TicketSms::check(const Ticket& shown) {
    // Operation 09 of the ticket sends the SMS.
    const TicketGuard g = guardOpenTicket(dm_, session_, TRightOp::roApprove, shown.AutoID, shown.BillNo, ticketText::closedNoSms());
    if (!g.go) return g;
    // The staff row being entered is posted first: it needs its employee.
    for (const StaffRow& s : shown.staff)
        if (s.EmpID <= 0) return {false, ticketText::noStaffName()};
    if (shown.staff.empty()) return {false, servSmsText::noStaff()};
    return {true, {}};
}

Outcome TicketSms::send(const Ticket& shown, const QString& text) {
    // The ticket may have been closed while the template was being edited.
    const TicketState state = TicketService(dm_, session_).state(shown.AutoID);
    if (!state.read || !state.exists) return Outcome::failure(state.message);
    if (state.closed) return Outcome::failure(ticketText::closedNoSms());
    std::vector<SmsTask> tasks;
    try {
        for (const StaffRow& s : shown.staff) {
            if (s.EmpID <= 0) continue;
            // One lookup per staff row; the same employee on two rows gets two messages, and an
            // employee no longer found is skipped.
            const RowSet rs = dm_.rows(QStringLiteral("SELECT Mobile, name FROM tEmployee WHERE AutoID = ?"), {s.EmpID});
            if (rs.isEmpty()) continue;
            const QString phone = rs.first().text(QStringLiteral("Mobile")).trimmed();
            if (phone.isEmpty()) continue;
            tasks.push_back({phone, servSmsMessage(text, shown, rs.first().text(QStringLiteral("name")))});
        }
    } catch (const DbError& e) {
        return Outcome::failure(failure(Text::ReadFailed, e));
    }
    // The whole list goes to queueSmsTasks together with the session's operator name.
    return queueSmsTasks(dm_, tasks, session_.OperatorName);
}

}  // namespace lnjxc::service
