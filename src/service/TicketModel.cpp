/*
 * Runs the ticket form's state on top of DocumentModelBase. The base drives loading, adding,
 * saving, deleting and browsing through the overridden hooks, and these hand the work to
 * TicketService. Two copies are kept: ticket_ is the edited ticket and loaded_ is the ticket as
 * read. Each setter acts only while entering, mostly compares before writing, and calls changed().
 * Fee and staff edits run FeeChain over the money and staff rows. button and typed go through the
 * lookup table and can fill the customer fields from an earlier ticket or a partner record.
 * staffChanged, headerChanged and ticketReplaced tell the form what to read again.
 */
#include "service/TicketModel.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Session.h"
#include "service/TicketTexts.h"

namespace lnjxc::service {

namespace {

// Drops seconds and milliseconds, so 10:42:37 becomes 10:42:00. An invalid input gives an empty
// value.
QDateTime toMinute(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute()));
}

}  // namespace

// pickers_ is held by reference, so the pickers must outlive the model.
TicketModel::TicketModel(Tfm_DM& dm, const Session& session, documents::DocumentPrompter& prompter, TicketPickers& pickers,
                         QObject* parent)
    : DocumentModelBase(dm, session, prompter, parent), pickers_(pickers), service_(dm, session) {}

QString TicketModel::closeCaption() const { return closed() ? ticketText::closedCaption() : ticketText::openCaption(); }

// Always disabled while entering. An open ticket may always be clicked, because closeOrReopen
// checks the close right itself. A closed ticket needs the reopen right.
bool TicketModel::closeEnabled() {
    if (entering()) return false;
    if (!closed()) return true;
    return service_.hasRight(rightCode(rightsPrefix(), TRightOp::roReopen));
}

// ---- the ticket as the document of the base

bool TicketModel::loadDocument(qint64 id) {
    QString message;
    const std::optional<Ticket> read = service_.load(id, &message);
    // A read failure comes back as a message and is thrown for the base to report.
    if (!message.isEmpty()) throw documents::LoadFailed{message};
    // No message and no ticket means the id no longer exists.
    if (!read) return false;
    ticket_ = *read;
    // loaded_ keeps the stored dispatch and completion times, which appendStaff and setCompleted
    // compare against.
    loaded_ = ticket_;
    return true;
}

void TicketModel::clearDocument() {
    ticket_ = Ticket();
    loaded_ = ticket_;
}

void TicketModel::documentReplaced() {
    // Reset first, so that a skipped or failed check never shows the previous ticket's flag. In
    // add mode there is nothing stored to check.
    recording_ = false;
    if (hasDocument() && mode() != TOpenMode::Add) {
        QString message;
        const std::optional<bool> has = service_.hasRecording(ticket_.BillNo, &message);
        if (!has) notice(message);
        // A failed check is shown and counts as no recording.
        recording_ = has.value_or(false);
    }
    emit staffChanged();
    emit ticketReplaced();
}

DocumentNumber TicketModel::nextNumber() {
    const TicketNumber number = service_.nextNumber();
    DocumentNumber out;
    out.ok = number.ok;
    out.billNo = number.billNo;
    out.message = number.message;
    return out;
}

void TicketModel::startDocument(const QString& billNo, const QDate&, const QString&) {
    Ticket t;
    // A failed numbering leaves the new ticket without number and defaults.
    if (!billNo.isEmpty()) {
        t.BillNo = billNo;
        // The date and operator arguments are not read. Intake time is now, cut to the minute, and
        // the names come from the session.
        t.jjdate = toMinute(QDateTime::currentDateTime());
        t.OptName = session().OperatorName;
        t.jjy = session().OperatorName;
        t.jjdept = session().OperatorDept;
    }
    ticket_ = t;
    // loaded_ becomes the blank ticket too, so a new ticket has no stored dispatch or completion
    // time.
    loaded_ = t;
    recording_ = false;
    emit ticketReplaced();
}

bool TicketModel::beforeSave() {
    // The shares are saved as they stand: shared when the total or the staff
    // changed, or typed by the operator since.
    Ticket t = ticket_;
    // Normalises and checks a copy, so a refused save leaves the operator's entries as they were.
    // Only an accepted copy replaces ticket_.
    TicketService::normalise(t);
    if (const QString refusal = TicketService::check(t); !refusal.isEmpty()) return refuse(refusal);
    ticket_ = t;
    emit headerChanged();
    emit staffChanged();
    return true;
}

WriteOutcome TicketModel::saveDocument() {
    // Add mode inserts. Any other mode saves over the stored ticket.
    const TicketOutcome out = service_.save(ticket_, mode() == TOpenMode::Add);
    WriteOutcome w;
    w.ok = out.ok;
    w.message = out.message;
    w.id = out.id;
    return w;
}

QString TicketModel::closedRefusal(const QString& closedText) {
    // Reads the stored state rather than ticket_, so a ticket closed elsewhere after loading is
    // still refused. billId must hold a value.
    const TicketState s = service_.state(billId().value());
    // A failed read or a vanished ticket returns the service's message as the refusal.
    if (!s.read || !s.exists) return s.message;
    return s.closed ? closedText : QString();
}

QString TicketModel::refuseDelete(qint64) { return closedRefusal(ticketText::closedNoDelete()); }

WriteOutcome TicketModel::removeDocument(qint64 id) {
    const TicketOutcome out = service_.remove(id);
    WriteOutcome w;
    w.ok = out.ok;
    w.message = out.message;
    return w;
}

std::optional<qint64> TicketModel::browseDocuments(BillStep step, qint64 currentId, QString* message) {
    return service_.browse(step, currentId, message);
}

// ---- the ticket's own operations

bool TicketModel::allowedOnOpenTicket(const QString& closedText) {
    // With no ticket shown or no stored id, the operation is refused as having no data before the
    // closed state is read.
    if (!hasDocument() || !billId()) return refuse(text(Text::NoData));
    if (const QString r = closedRefusal(closedText); !r.isEmpty()) return refuse(r);
    return true;
}

bool TicketModel::edit() {
    // The right is checked before the stored closed state. The model is then marked clean before
    // switching to edit mode.
    if (!hasRight(TRightOp::roEdit)) return false;
    if (!allowedOnOpenTicket(ticketText::closedNoEdit())) return false;
    markClean();
    setMode(TOpenMode::Edit);
    return true;
}

bool TicketModel::closeOrReopen() {
    if (entering()) return false;
    const TRecordId id = billId();
    // Reopening needs the reopen right, a stored id and the operator's consent.
    if (closed()) {
        if (!hasRight(TRightOp::roReopen)) return false;
        if (!id) return false;
        if (!ask(ticketText::askReopen())) return false;
        const TicketOutcome out = service_.reopen(id.value());
        notice(out.message);
        // Reloads on success, so closed() reflects the store again.
        if (out.ok) loadBill(id);
        return out.ok;
    }
    if (!hasRight(TRightOp::roClose)) return false;
    if (!id) return false;
    // Closing also needs the ticket to be marked completed.
    if (!ticket_.wgflag) return refuse(ticketText::notCompleted());
    if (!ask(ticketText::askClose())) return false;
    const TicketOutcome out = service_.close(id.value());
    notice(out.message);
    if (out.ok) loadBill(id);
    return out.ok;
}

// ---- entry

void TicketModel::setBillNo(const QString& billNo) {
    // Only in add mode, and only when the number differs, so an unchanged number marks nothing
    // changed.
    if (mode() != TOpenMode::Add || ticket_.BillNo == billNo) return;
    ticket_.BillNo = billNo;
    changed();
}

QString& TicketModel::textField(const QString& column) {
    static QString none;
    none.clear();
    // Reaches the ticket's QString member through the text-column table's member pointer.
    if (const TextColumn* c = findTextColumn(column)) return ticket_.*(c->field);
    return none;
}

void TicketModel::setText(const QString& column, const QString& value) {
    if (!entering()) return;
    QString& field = textField(column);
    // A column holds no more than its length, as its editor shows it.
    const TextColumn* c = findTextColumn(column);
    const QString v = c ? fitText(value, c->length) : value;
    // Compared after cutting, so retyping over-long text that cuts to the stored value changes
    // nothing.
    if (field == v) return;
    field = v;
    changed();
}

void TicketModel::fitTexts() {
    // Needed after the fills, which assign members directly and so bypass setText's cut.
    for (const TextColumn& c : ticketTextColumns()) ticket_.*(c.field) = fitText(ticket_.*(c.field), c.length);
}

void TicketModel::setDateTime(TicketTime which, const QDateTime& value) {
    if (!entering()) return;
    QDateTime* field = nullptr;
    switch (which) {
    case TicketTime::jjdate: field = &ticket_.jjdate; break;
    case TicketTime::yybegin: field = &ticket_.yybegin; break;
    case TicketTime::yyend: field = &ticket_.yyend; break;
    case TicketTime::pgdate: field = &ticket_.pgdate; break;
    case TicketTime::wgdate: field = &ticket_.wgdate; break;
    }
    // Compared after rounding to the minute, so a value that differs only in seconds marks
    // nothing. An invalid value empties the field.
    const QDateTime v = toMinute(value);
    if (*field == v) return;
    *field = v;
    changed();
}

void TicketModel::setBuyDate(const QDate& d) {
    if (!entering() || ticket_.BuyDate == d) return;
    ticket_.BuyDate = d;
    changed();
}

void TicketModel::setShipDate(const QDate& d) {
    if (!entering() || ticket_.fhdate == d) return;
    ticket_.fhdate = d;
    changed();
}

void TicketModel::setBuyQuantity(std::optional<int> q) {
    if (!entering() || ticket_.BuyQuatity == q) return;
    ticket_.BuyQuatity = q;
    changed();
}

bool TicketModel::setAmount(const QString& column, Amount value) {
    if (!entering()) return false;
    for (const AmountColumn& c : ticketAmountColumns())
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            // Rounded to two places, so 12.3456 becomes 12.35. This is written without comparing,
            // so it always marks a change.
            ticket_.*(c.field) = value ? Amount(value->rounded(2)) : std::nullopt;
            changed();
            return true;
        }
    return false;
}

bool TicketModel::setFee(Fee f, Amount value) {
    if (!entering()) return false;
    // The chain works on ticket_.money and staff in place. A refusal shows its text and returns
    // false.
    switch (FeeChain(ticket_.money, ticket_.staff).set(f, value)) {
    case FeeChain::Result::StaffWithoutEmployee: return refuse(ticketText::noStaffName());
    case FeeChain::Result::OutOfRange: return refuse(text(Text::ValueOutOfRange));
    case FeeChain::Result::Done: break;
    }
    changed();
    // Shares may have moved with the fee, so the staff rows are read again.
    emit staffChanged();
    return true;
}

void TicketModel::setCompleted(bool completed, const QDateTime& now) {
    if (!entering() || ticket_.wgflag == completed) return;
    ticket_.wgflag = completed;
    if (completed) {
        // Checking the box stamps now only when neither the stored nor the current time exists.
        // Otherwise it restores the stored time when the current one is empty. For example, a
        // stored 09:15 that is unchecked and then checked again comes back as 09:15.
        if (!loaded_.wgdate.isValid() && !ticket_.wgdate.isValid()) ticket_.wgdate = toMinute(now);
        else if (!ticket_.wgdate.isValid()) ticket_.wgdate = loaded_.wgdate;
    } else {
        // Unchecking always empties the completion time.
        ticket_.wgdate = QDateTime();
    }
    changed();
}

// ---- staff

void TicketModel::resetShares() {
    // Without a commission total there is nothing to share: typed shares stay.
    if (!ticket_.money.tchj) return;
    // Shares the total out again over the current rows. It is called after each change to who is
    // on the ticket or to their coefficients.
    FeeChain(ticket_.money, ticket_.staff).shareCommission(false);
}

bool TicketModel::postStaffRow(int row) {
    // Rows out of range, and any mode other than entry, let the cursor leave.
    if (!entering() || row < 0 || row >= staffCount()) return true;
    // Only a row whose EmpID is zero or less holds the cursor.
    if (staff(row).EmpID <= 0) return refuse(ticketText::noStaffName());
    return true;
}

void TicketModel::appendStaff(const QDateTime& now) {
    if (!entering()) return;
    // The first person assigned to an undispatched ticket sets its dispatch time.
    if (!loaded_.pgdate.isValid() && !ticket_.pgdate.isValid()) ticket_.pgdate = toMinute(now);
    ticket_.staff.push_back(StaffRow{});
    changed();
    emit staffChanged();
}

bool TicketModel::pickEmployee(int row) {
    if (!entering() || row < 0 || row >= staffCount()) return false;
    const std::optional<ReferValues> v = pickers_.pick(QStringLiteral("fm_Employee"), PickFilter{});
    // The picker is unfiltered. Leaving it, or choosing a row without an AutoID, takes nothing.
    if (!v || !v->AutoID) return false;
    setEmployee(row, *v);
    return true;
}

void TicketModel::setEmployee(int row, const ReferValues& employee) {
    if (!entering() || row < 0 || row >= staffCount()) return;
    StaffRow& s = ticket_.staff[size_t(row)];
    // value() relies on the caller passing a row with an id, as pickEmployee does.
    s.EmpID = employee.AutoID.value();
    s.EmpName = employee.Name.trimmed();
    s.EmpCode = employee.Code.trimmed();
    if (s.EmpCode.isEmpty() && s.EmpID > 0) {
        try {
            // An empty code is read from tEmployee.
            s.EmpCode = dm().scalar(QStringLiteral("SELECT CODE FROM tEmployee WHERE AutoID = ?"), {s.EmpID}).toString().trimmed();
        } catch (const DbError& e) {
            // A failed read is shown, and the row keeps the empty code.
            notice(failure(Text::ReadFailed, e));
        }
    }
    // A zero rate counts as coefficient 1.
    s.tcxs = employee.Rate.isZero() ? Decimal(1) : employee.Rate;
    resetShares();
    changed();
    emit staffChanged();
}

bool TicketModel::deleteStaff(int row) {
    if (!entering() || row < 0 || row >= staffCount()) return false;
    if (!ask(QStringLiteral("是否删除当前行"))) return false;
    // Erasing moves later rows up by one before the shares are redone.
    ticket_.staff.erase(ticket_.staff.begin() + row);
    resetShares();
    changed();
    emit staffChanged();
    return true;
}

void TicketModel::setCoefficient(int row, Amount tcxs) {
    if (!entering() || row < 0 || row >= staffCount()) return;
    // Rounded to four places, so 1.23456 becomes 1.2346. The shares are then redone.
    ticket_.staff[size_t(row)].tcxs = tcxs ? Amount(tcxs->rounded(4)) : std::nullopt;
    resetShares();
    changed();
    emit staffChanged();
}

void TicketModel::setShare(int row, Amount tcje) {
    if (!entering() || row < 0 || row >= staffCount()) return;
    // A typed share is rounded to two places and not reshared, so it stands until the next
    // coefficient or staff change.
    ticket_.staff[size_t(row)].tcje = tcje ? Amount(tcje->rounded(2)) : std::nullopt;
    changed();
    emit staffChanged();
}

// ---- lookups

bool TicketModel::button(const QString& editor) {
    const LookupBinding* b = findLookup(editor);
    // Outside entry mode, with an unknown editor, or for a binding without a button, nothing
    // happens.
    if (!entering() || !b || b->button == ButtonAction::None) return false;
    // The picker is narrowed by the binding and the ticket's current spdl.
    const std::optional<ReferValues> v = pickers_.pick(QString::fromLatin1(b->formName), lookupFilter(*b, ticket_.spdl));
    if (!v) return false;
    const QString column = QString::fromLatin1(b->column);
    switch (b->button) {
    case ButtonAction::Plain:
        setText(column, v->Name.trimmed());
        break;
    case ButtonAction::Customer:
        customerChosen(v->Name, v->AutoID);
        break;
    case ButtonAction::AppendItem:
        return repairItem(*v, true);
    case ButtonAction::AppendGoods: {
        const QString now = ticket_.sycl.trimmed();
        // Joins onto the existing materials with a comma, so "A" plus "B" gives "A,B". setText
        // then cuts the result to the column's length.
        setText(column, now.isEmpty() ? v->Name.trimmed() : now + QLatin1Char(',') + v->Name.trimmed());
        break;
    }
    case ButtonAction::None: break;
    }
    return true;
}

bool TicketModel::typed(const QString& editor, const QString& text) {
    const LookupBinding* b = findLookup(editor);
    if (!entering() || !b) return false;
    const QString column = QString::fromLatin1(b->column);
    // Keep stores the text unchanged, and Phone runs the telephone fill; neither of them reads a
    // catalogue.
    if (b->typed == TypedAction::Keep) {
        setText(column, text);
        return true;
    }
    if (b->typed == TypedAction::Phone) {
        phoneTyped(text);
        return true;
    }
    const bool mustPick = b->typed == TypedAction::MustPick || b->typed == TypedAction::Customer;
    const PickFilter filter = lookupFilter(*b, ticket_.spdl);
    const QString form = QString::fromLatin1(b->formName);
    // The last argument is 1 for MustPick and Customer and 0 otherwise.
    const LookupService::Result r = LookupService::lookup(dm(), session(), form, text, filter, mustPick ? 1 : 0);
    std::optional<ReferValues> v;
    // Resolved takes the match, and OpenPicker lets the picker decide. Any other outcome takes
    // nothing, showing a message only when there is one.
    if (r.outcome == LookupService::Outcome::Resolved) v = r.values;
    else if (r.outcome == LookupService::Outcome::OpenPicker) v = pickers_.pick(form, filter);
    else if (!r.message.isEmpty()) notice(r.message);  // the catalogue could not be read
    if (!v) {
        emit headerChanged();  // the editor shows the column's value again
        return false;
    }
    switch (b->typed) {
    case TypedAction::Customer: customerChosen(v->Name, v->AutoID); break;
    case TypedAction::ReplaceItem: return repairItem(*v, false);
    default: setText(column, v->Name.trimmed()); break;
    }
    return true;
}

void TicketModel::customerChosen(const QString& name, TRecordId partnerId) {
    setText(QStringLiteral("CusName"), name.trimmed());
    // CusName passes through setText, so it is cut before the history lookup. An empty name stops
    // here.
    if (ticket_.CusName.isEmpty()) return;
    try {
        if (hasTicketsOfCustomer(dm(), ticket_.CusName)) {
            // When the exact name has earlier tickets, the history picker is offered with
            // withCustomer false, so CusName keeps the chosen name. Any read failure below is
            // shown rather than thrown.
            copyHistory(QStringLiteral("CusName"), ticket_.CusName, false);
            return;
        }
        if (!partnerId) return;
        // Only without any history is the chosen partner's record used, and only when a partner id
        // came with the choice.
        const RowSet rs = partnerById(dm(), partnerId.value());
        if (!rs.isEmpty()) fillFromPartner(rs.first());
    } catch (const DbError& e) {
        notice(failure(Text::ReadFailed, e));
    }
}

void TicketModel::phoneTyped(const QString& text) {
    setText(QStringLiteral("Phone"), text.trimmed());
    if (ticket_.Phone.isEmpty()) return;
    try {
        if (hasTicketsOfPhone(dm(), ticket_.Phone)) {
            // A telephone match copies CusName as well. Without any history, the partner with the
            // lowest AutoID whose numbers contain the text fills the fields.
            copyHistory(QStringLiteral("Phone"), ticket_.Phone, true);
            return;
        }
        const RowSet rs = partnersByPhone(dm(), ticket_.Phone);
        if (!rs.isEmpty()) fillFromPartner(rs.first());
    } catch (const DbError& e) {
        notice(failure(Text::ReadFailed, e));
    }
}

void TicketModel::fillFromPartner(const Row& r) {
    Ticket& t = ticket_;
    // Overwrites CusName. Mobile takes the partner's contact, and Phone joins mobile and phone
    // with a space, trimmed so that an empty mobile with phone "123" gives "123".
    t.CusName = r.text(QStringLiteral("name"));
    t.Mobile = r.text(QStringLiteral("contact"));
    t.Phone = QString(r.text(QStringLiteral("mobile")) + QLatin1Char(' ') + r.text(QStringLiteral("phone"))).trimmed();
    t.Address = r.text(QStringLiteral("address"));
    // Cut to the column lengths, because the members were set directly.
    fitTexts();
    changed();
}

bool TicketModel::copyHistory(const QString& field, const QString& value, bool withCustomer) {
    const std::optional<qint64> id = pickers_.pickHistory(field, value);
    // Leaving the history picker, or picking a ticket that has since gone, copies nothing.
    if (!id) return false;
    const RowSet rs = historyCopy(dm(), *id);  // a failure reaches the caller's read notice
    if (rs.isEmpty()) return false;
    const Row r = rs.first();
    Ticket& t = ticket_;
    if (withCustomer) t.CusName = r.text(QStringLiteral("CusName"));
    t.Mobile = r.text(QStringLiteral("Mobile"));
    t.Phone = r.text(QStringLiteral("Phone"));
    t.Address = r.text(QStringLiteral("Address"));
    // BuyDate is copied only when stored, and BuyPrice only when non-zero, so existing entries
    // survive. BuyQuatity is always replaced and is emptied by a null.
    if (!r.isNull(QStringLiteral("BuyDate"))) t.BuyDate = r.dateTime(QStringLiteral("BuyDate")).date();
    t.BuyUnit = r.text(QStringLiteral("BuyUnit"));
    t.spdl = r.text(QStringLiteral("spdl"));
    t.sppp = r.text(QStringLiteral("sppp"));
    t.spxh = r.text(QStringLiteral("spxh"));
    t.BuyQuatity = r.isNull(QStringLiteral("BuyQuatity")) ? std::nullopt : std::optional<int>(r.integer(QStringLiteral("BuyQuatity")));
    if (!r.decimal(QStringLiteral("BuyPrice")).isZero()) t.BuyPrice = r.decimal(QStringLiteral("BuyPrice"));
    t.InvoiceNo = r.text(QStringLiteral("InvoiceNo"));
    t.BXCard = r.text(QStringLiteral("BXCard"));
    t.njm = r.text(QStringLiteral("njm"));
    fitTexts();
    changed();
    return true;
}

bool TicketModel::repairItem(const ReferValues& v, bool append) {
    // A blank charge item falls back to LookupService's default before its fee is found.
    const Fee fee = feeOfChargeItem(v.ChargeItem.trimmed().isEmpty() ? LookupService::defaultChargeItem() : v.ChargeItem);
    const QString name = v.Name.trimmed();
    const QString now = ticket_.wxxm.trimmed();
    // Adding happens only when appending onto a non-empty box. Otherwise the name replaces the
    // box.
    const bool adding = append && !now.isEmpty();
    const QString items = adding ? now + QLatin1Char(',') + name : name;
    // An item and its price go together: an item the box cannot hold whole
    // is refused, and so is one whose price the fees refuse; either way the
    // box and the fees stay as they were.
    const auto refused = [this](const QString& why) {
        if (!why.isEmpty()) notice(why);
        emit headerChanged();  // the editor shows the column's value again
        return false;
    };
    const int length = findTextColumn(QStringLiteral("wxxm"))->length;
    // When cutting would change the items, the item is refused. An append reports the item's name,
    // and a replacement reports the length.
    if (fitText(items, length) != items)
        return refused(adding ? ticketText::repairItemsFull(name) : ticketText::repairItemTooLong(length));
    Decimal price = v.Rate;
    if (adding) {
        try {
            // Adds the rate to the current fee, counting an empty fee as 0, so 30 plus 20 gives
            // 50. A sum out of range is refused.
            price = ticket_.money.at(fee).value_or(Decimal()) + v.Rate;
        } catch (const ValueOutOfRange&) {
            return refused(text(Text::ValueOutOfRange));
        }
    }
    // The fee is set before the text, so a refused price leaves the box unchanged.
    if (!setFee(fee, price)) return refused({});  // setFee showed why
    setText(QStringLiteral("wxxm"), items);
    return true;
}

}  // namespace lnjxc::service
