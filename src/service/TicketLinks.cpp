/*
 * Reads the consumption and old-parts intake documents that carry the ticket's number and keeps
 * them as lists for the panel. reload runs whenever the ticket model replaces its ticket: it
 * empties every list and the selection, refills both lists and selects the first consumption,
 * whose approval, discounted total and lines select loads. A failed read is shown as a notice and
 * leaves that part empty. The button methods check mode, number, right and open ticket in turn,
 * then act through the opener or the document service and reload when the database may have
 * changed.
 */
#include "service/TicketLinks.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "service/TicketModel.h"
#include "service/TicketTexts.h"
#include "stock/DocumentService.h"

namespace lnjxc::service {

// ---------------------------------------------------------------- reads

namespace linked {

std::vector<LinkedBill> bills(Tfm_DM& dm, TBillType kind, const QString& ticketNo) {
    // COALESCE makes a NULL BillType count as 0; ordering by AutoID keeps list positions stable
    // between reloads.
    const RowSet rs = dm.rows(QStringLiteral("SELECT AutoID, BillNo, SHDate FROM tRKMaster WHERE COALESCE(BillType,0) = ? AND JJDH = ? "
                                             "ORDER BY AutoID"),
                              {toInt(kind), ticketNo.trimmed()});
    std::vector<LinkedBill> out;
    out.reserve(size_t(rs.size()));
    for (const Row& r : rs)
        out.push_back({r.id(QStringLiteral("AutoID")), r.text(QStringLiteral("BillNo")).trimmed(), !r.isNull(QStringLiteral("SHDate"))});
    return out;
}

std::optional<Figures> figures(Tfm_DM& dm, qint64 id) {
    const RowSet rs = dm.rows(QStringLiteral("SELECT SHDate, zje, yhe FROM tRKMaster WHERE AutoID = ?"), {id});
    if (rs.isEmpty()) return std::nullopt;
    const Row r = rs.first();
    // Example: zje 120.00 and yhe 20.00 give a net of 100.00.
    return Figures{!r.isNull(QStringLiteral("SHDate")), r.decimal(QStringLiteral("zje")) - r.decimal(QStringLiteral("yhe"))};
}

RowSet lines(Tfm_DM& dm, const QString& billNo) {
    // The LEFT JOIN keeps a line whose goods row is missing, with the goods columns null.
    return dm.rows(QStringLiteral("SELECT A.*, B.Code, B.Name, B.prop, B.spdl, B.sppp, B.spxh, B.spdw FROM tRKDetail A "
                                  "LEFT JOIN tProduct B ON A.spid = B.AutoID WHERE A.BillNo = ? ORDER BY A.AutoID"),
                   {billNo.trimmed()});
}

QString statusText(bool approved, const Decimal& net) {
    return (approved ? QStringLiteral("【已审核】优惠后金额：") : QStringLiteral("【未审核】优惠后金额：")) + net.toString(2);
}

// An invalid colour tells the panel to keep its default palette.
QColor statusColor(bool approved) { return approved ? QColor(128, 0, 0) : QColor(); }

QString intakeText(const LinkedBill& b) {
    return b.billNo + QLatin1Char('(') + (b.approved ? QStringLiteral("已审") : QStringLiteral("未审")) + QLatin1Char(')');
}

QString askDeleteConsumption(const QString& billNo) { return QStringLiteral("请确认是否删除耗用单：(") + billNo.trimmed() + QLatin1Char(')'); }

}  // namespace linked

// ---------------------------------------------------------------- the lists

TicketLinks::TicketLinks(TicketModel& ticket, LinkedDocumentOpener& opener, QObject* parent)
    : QObject(parent), ticket_(ticket), opener_(opener) {
    // Connected before the first reload so that every ticket later shown refills the lists.
    connect(&ticket_, &TicketModel::ticketReplaced, this, &TicketLinks::reload);
    reload();
}

QString TicketLinks::ticketNo() const { return ticket_.ticket().BillNo.trimmed(); }

void TicketLinks::readFailed(const QString& message) { ticket_.notice(message); }

void TicketLinks::reload() {
    // Everything is cleared first, so a blank number or a failed read shows nothing from the
    // previous ticket.
    consumptions_.clear();
    intakes_.clear();
    current_ = -1;
    approved_ = false;
    net_ = Decimal();
    lines_ = RowSet();
    const QString number = ticketNo();
    if (!number.isEmpty()) {
        try {
            consumptions_ = linked::bills(ticket_.dm(), TBillType::btHY, number);
        } catch (const DbError& e) {
            readFailed(failure(Text::ReadFailed, e));
        }
        // select emits changed itself; a failed consumption read skips it, and the intakes are
        // still read.
        if (!consumptions_.empty()) select(0);
        try {
            intakes_ = linked::bills(ticket_.dm(), TBillType::btRJ, number);
        } catch (const DbError& e) {
            readFailed(failure(Text::ReadFailed, e));
        }
    }
    emit changed();
}

void TicketLinks::select(int index) {
    // An index of -1 or past the end leaves the selection as it was and emits nothing.
    if (index < 0 || size_t(index) >= consumptions_.size()) return;
    current_ = index;
    // Reset before reading, so a failed read shows unapproved 0.00 and no lines, not the previous
    // document's.
    approved_ = false;
    net_ = Decimal();
    lines_ = RowSet();
    const LinkedBill& b = consumptions_[size_t(index)];
    try {
        // nullopt, for a document deleted since the list was read, leaves it unapproved at 0.
        if (const std::optional<linked::Figures> f = linked::figures(ticket_.dm(), b.id)) {
            approved_ = f->approved;
            net_ = f->net;
        }
        lines_ = linked::lines(ticket_.dm(), b.billNo);
    } catch (const DbError& e) {
        readFailed(failure(Text::ReadFailed, e));
    }
    emit changed();
}

// ---------------------------------------------------------------- the buttons

bool TicketLinks::buttonsEnabled() const { return ticket_.mode() != TOpenMode::Add; }

bool TicketLinks::hasRight(const QString& code) {
    const Session& s = ticket_.session();
    // On refusal the notice is shown here, so callers only return false.
    if (HasRight(ticket_.dm(), s.OperatorCode, s.OperatorIsAdmin, code)) return true;
    ticket_.notice(noRightMessage());
    return false;
}

bool TicketLinks::allowedOnOpenTicket() { return ticket_.allowedOnOpenTicket(ticketText::closedNoLinked()); }

bool TicketLinks::consumptionButton(ConsumptionButton button) {
    // While a ticket is being added, or with a blank number, nothing happens and no notice is
    // shown.
    if (!buttonsEnabled() || ticketNo().isEmpty()) return false;
    const bool chosen = current_ >= 0;
    const TRecordId id = chosen ? TRecordId(consumptions_[size_t(current_)].id) : TRecordId();
    int result = 0;
    switch (button) {
    case ConsumptionButton::Add:
        // Rights 060201 to 060203 guard add, edit and delete; the right is checked before the open
        // ticket, and the chosen document only after both. View needs none of these checks.
        if (!hasRight(QStringLiteral("060201")) || !allowedOnOpenTicket()) return false;
        // Only Add passes the ticket number, so the new document carries it; Edit and View name
        // the document by id.
        result = opener_.openLinked(TBillType::btHY, TOpenMode::Add, TRecordId(), ticketNo(), true);
        break;
    case ConsumptionButton::Edit:
        if (!hasRight(QStringLiteral("060202")) || !allowedOnOpenTicket() || !chosen) return false;
        result = opener_.openLinked(TBillType::btHY, TOpenMode::Edit, id, QString(), true);
        break;
    case ConsumptionButton::Delete:
        if (!hasRight(QStringLiteral("060203")) || !allowedOnOpenTicket() || !chosen) return false;
        return removeCurrent();
    case ConsumptionButton::View:
        if (!chosen) return false;
        opener_.openLinked(TBillType::btHY, TOpenMode::View, id, QString(), false);
        return true;
    }
    // Reload only when the form reports Ok; a cancelled form leaves the lists untouched.
    if (result == toInt(TModalResult::Ok)) reload();
    return true;
}

bool TicketLinks::removeCurrent() {
    // Copied, because the reload below clears consumptions_.
    const LinkedBill b = consumptions_[size_t(current_)];
    DocumentService documents(ticket_.dm());
    // The state is read fresh rather than taken from the list, since the document may have changed
    // since it was loaded.
    const BillState state = documents.state(b.id);
    QString refusal;
    if (!state.ok) refusal = state.message;
    else if (!state.exists) refusal = QStringLiteral("对不起,当前单据不存在!");
    else if (state.approved) refusal = QStringLiteral("对不起,该单据已审核,不能删除!");
    if (!refusal.isEmpty()) {
        ticket_.notice(refusal);
        return false;
    }
    // The question comes only after all checks pass; a "no" returns without reloading.
    if (!ticket_.ask(linked::askDeleteConsumption(b.billNo))) return false;
    // The service deletes the header and its lines in one transaction, and only
    // while the document is still unapproved: one approved meanwhile stays, with
    // its stock, and the refusal says why.
    const BillOutcome out = documents.remove(b.id);
    // The outcome's notice is shown whether the deletion succeeded or not, and the lists are
    // reloaded either way.
    ticket_.notice(out.message);
    reload();
    return out.ok;
}

bool TicketLinks::addIntake() {
    if (!buttonsEnabled() || ticketNo().isEmpty()) return false;
    // Right 062501 guards adding an intake.
    if (!hasRight(QStringLiteral("062501")) || !allowedOnOpenTicket()) return false;
    if (opener_.openLinked(TBillType::btRJ, TOpenMode::Add, TRecordId(), ticketNo(), true) == toInt(TModalResult::Ok)) reload();
    return true;
}

bool TicketLinks::viewIntake(int index) {
    // Entries with an id of 0 or less are refused.
    if (index < 0 || size_t(index) >= intakes_.size() || intakes_[size_t(index)].id <= 0) return false;
    opener_.openLinked(TBillType::btRJ, TOpenMode::View, TRecordId(intakes_[size_t(index)].id), QString(), false);
    return true;
}

}  // namespace lnjxc::service
