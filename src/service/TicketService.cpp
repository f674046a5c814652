/*
 * Reads, checks and writes service tickets in tService and their staff rows in tService_TC, which
 * are linked by BillNo rather than by key. A save normalises a copy of the entered ticket and
 * checks its required fields. Inside a retried transaction it then either inserts, refusing
 * numbers the numbering rule still counts as taken, or locks the row, refuses closed tickets and
 * updates it. The staff rows are rewritten last. Closing and reopening are single conditional
 * updates, and a zero-row result is explained by rereading the ticket's state. A registered
 * QueryDocuments subclass gives the query lists the same closed-ticket refusals and delete.
 */
#include "service/TicketService.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/QueryDocuments.h"
#include "frameworks/QueryTexts.h"
#include "frameworks/SqlFilter.h"
#include "service/TicketTexts.h"
#include "stock/BillNumbering.h"

#include <algorithm>

namespace lnjxc::service {

namespace {

QString missingText() { return QStringLiteral("对不起,当前单据不存在!"); }

// A QVariant built from a QMetaType is null but typed, so an unset date binds as a null datetime
// and an unset number as a null integer.
QVariant nullDateTime() { return QVariant(QMetaType(QMetaType::QDateTime)); }
QVariant nullNumber() { return QVariant(QMetaType(QMetaType::LongLong)); }

QVariant dateTimeValue(const QDateTime& dt) { return dt.isValid() ? QVariant(dt) : nullDateTime(); }
// A date is stored as a datetime at the start of that day.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : nullDateTime(); }
// Amounts are rounded to the column's places before binding. For example, 12.345 with two places
// becomes 12.35 or 12.34 depending on `rounded`, and an unset amount binds as null.
QVariant amountValue(const Amount& a, int places) { return a ? a->rounded(places).toVariant() : nullNumber(); }

Amount amountOf(const Row& r, const QString& column) {
    // A null column becomes an unset Amount, keeping "no value" apart from zero.
    if (r.isNull(column)) return std::nullopt;
    return r.decimal(column);
}

// The columns a save writes, in a fixed order (names are the program's constants).
QStringList savedColumns() {
    QStringList out;
    for (const TextColumn& c : ticketTextColumns()) out << QString::fromLatin1(c.name);
    for (const AmountColumn& c : ticketAmountColumns()) out << QString::fromLatin1(c.name);
    // Takes every fee from wxf through tchj inclusive, counting on those enum values being
    // consecutive.
    for (int f = int(Fee::wxf); f <= int(Fee::tchj); ++f) out << QString::fromLatin1(feeColumn(Fee(f)));
    out << QStringLiteral("BuyQuatity") << QStringLiteral("BuyDate") << QStringLiteral("fhdate") << QStringLiteral("jjdate")
        << QStringLiteral("yybegin") << QStringLiteral("yyend") << QStringLiteral("pgdate") << QStringLiteral("wgflag")
        << QStringLiteral("wgdate");
    return out;
}

QVariantList savedValues(const Ticket& t, const QString& fwy) {
    QVariantList out;
    for (const TextColumn& c : ticketTextColumns()) {
        // The fwy column is not read from the ticket. `save` passes the staff names joined by
        // commas instead.
        const QString value = c.field == &Ticket::fwy ? fwy : (t.*(c.field)).trimmed();
        out << fitText(value, c.length);
    }
    for (const AmountColumn& c : ticketAmountColumns()) out << amountValue(t.*(c.field), 2);
    for (int f = int(Fee::wxf); f <= int(Fee::tchj); ++f) out << amountValue(t.money.at(Fee(f)), feePlaces(Fee(f)));
    // Values appear in the same order as the column names above, and wgflag is stored as 1 or 0.
    out << (t.BuyQuatity ? QVariant(*t.BuyQuatity) : nullNumber()) << dateValue(t.BuyDate) << dateValue(t.fhdate)
        << dateTimeValue(t.jjdate) << dateTimeValue(t.yybegin) << dateTimeValue(t.yyend) << dateTimeValue(t.pgdate)
        << (t.wgflag ? 1 : 0) << dateTimeValue(t.wgdate);
    return out;
}

const QString& insertSql() {
    static const QString sql = [] {
        const QStringList cols = savedColumns();
        QStringList marks;
        // Two more placeholders than saved columns, for the BillNo and OptName that lead the
        // column list. Both statements are built once, on first use.
        for (int i = 0; i < cols.size() + 2; ++i) marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO tService (BillNo, OptName, %1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    return sql;
}

const QString& updateSql() {
    static const QString sql = [] {
        QStringList sets;
        for (const QString& c : savedColumns()) sets << c + QStringLiteral(" = ?");
        // The AutoID placeholder comes last, so the update appends the key after `savedValues`.
        return QStringLiteral("UPDATE tService SET %1 WHERE AutoID = ?").arg(sets.join(QStringLiteral(", ")));
    }();
    return sql;
}

QString joinedNames(const std::vector<StaffRow>& staff) {
    QStringList names;
    for (const StaffRow& s : staff) names << s.EmpName.trimmed();
    // Names are trimmed and joined with commas; a ticket with no staff gives an empty string.
    return names.join(QLatin1Char(','));
}

// The ticket's delete from the query lists: closed tickets refuse, staff rows go with their tickets.
class TicketQueryDocuments : public QueryDocuments {
public:
    // Editing from a list is refused by the same closed-ticket query as deleting, with only the
    // verb in the message differing.
    std::optional<QString> refuseEdit(Tfm_DM& dm, qint64 key) override { return firstClosed(dm, {key}, false); }
    std::optional<QString> refuseDelete(Tfm_DM& dm, const std::vector<qint64>& keys) override { return firstClosed(dm, keys, true); }
    QueryOutcome remove(Tfm_DM& dm, const std::vector<qint64>& keys) override {
        try {
            retryTransaction(dm, [&] {
                Transaction tx(dm);
                std::vector<qint64> sorted = keys;
                // Keys are sorted so rows are locked in ascending AutoID order, whatever order the
                // caller passes.
                std::sort(sorted.begin(), sorted.end());
                for (qint64 k : sorted) {
                    // The dialect's row-lock clause keeps the ticket from being closed between
                    // this read and its delete.
                    const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo, FZFlag FROM tService WHERE AutoID = ?") + dm.dialect().forUpdate(), {k});
                    // A key that is already gone aborts the whole batch before the commit.
                    if (rs.isEmpty()) throw RowChangedError();
                    if (rs.first().integer(QStringLiteral("FZFlag")) == 1)
                        throw DbError(QStringLiteral("单据(%1)已封帐,不能删除!").arg(rs.first().text(QStringLiteral("BillNo"))));
                    // Staff rows are removed first, matched by the ticket's number, since they
                    // carry no key of the ticket.
                    dm.exec(QStringLiteral("DELETE FROM tService_TC WHERE BillNo = ?"), {rs.first().text(QStringLiteral("BillNo"))});
                    requireOneRow(dm.exec(QStringLiteral("DELETE FROM tService WHERE AutoID = ?"), {k}));
                }
                tx.commit();
            });
        } catch (const DbError& e) {
            // The failure is logged, and the provider's message is returned to the list.
            logFailure(queryText::deleteFailed(e.providerMessage()), e);
            return {false, e.providerMessage()};
        }
        return {true, QString()};
    }

private:
    // Checks all keys in one query through an IN filter. Ordering by AutoID makes the reported
    // number the lowest closed one. A read failure is returned as the refusal text, so an
    // unreadable state also refuses the action.
    static std::optional<QString> firstClosed(Tfm_DM& dm, const std::vector<qint64>& keys, bool deleting) {
        QVariantList ids;
        for (qint64 k : keys) ids << k;
        const SqlFilter among = SqlFilter::inList(QStringLiteral("AutoID"), ids);
        try {
            const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo FROM tService WHERE COALESCE(FZFlag,0) = 1") + among.sql(dm.dialect()) +
                                          QStringLiteral(" ORDER BY AutoID"),
                                      among.values());
            if (rs.isEmpty()) return std::nullopt;
            return QStringLiteral("单据(%1)已封帐,不能%2!").arg(rs.first().text(QStringLiteral("BillNo")),
                                                              deleting ? QStringLiteral("删除") : QStringLiteral("编辑"));
        } catch (const DbError& e) {
            return failure(Text::ReadFailed, e);
        }
    }
};

}  // namespace

void installTicketQueryDocuments() {
    // A function-local static, so the registered pointer stays valid for the rest of the program.
    static TicketQueryDocuments tickets;
    QueryDocuments::registerTable(QStringLiteral("tService"), &tickets);
}

TicketService::TicketService(Tfm_DM& dm, const Session& session) : dm_(dm), session_(session) {}

bool TicketService::hasRight(const QString& code) const {
    return HasRight(dm_, session_.OperatorCode, session_.OperatorIsAdmin, code);
}

// ---- numbering

QString TicketService::formatNumber(const QDate& day, qint64 sequence) {
    return formatDocumentNumber(QStringLiteral("JJ"), day, sequence);
}

namespace {

// A ticket's number stays taken while a follow-up, a recording or a parts
// document still names it, even when the ticket itself is gone: it is neither
// proposed again nor accepted when typed, or the new ticket would inherit them.
const NumberingRule& ticketNumbering() {
    static const NumberingRule rule{QStringLiteral("JJ"),
                                    {{QStringLiteral("tService")},
                                     {QStringLiteral("tHF")},
                                     {QStringLiteral("tRecord")},
                                     {QStringLiteral("tRKMaster"), QStringLiteral("JJDH")}},
                                    {}};
    return rule;
}

}  // namespace

QString TicketService::nextNumberForDay(Tfm_DM& dm, const QDate& day) { return nextDocumentNumberForDay(dm, ticketNumbering(), day); }

TicketNumber TicketService::nextNumber() {
    TicketNumber out;
    try {
        // The number's day follows the database server's clock, and that server time is returned
        // along with the number.
        out.serverTime = ServerNow(dm_);
        out.billNo = nextNumberForDay(dm_, out.serverTime.date());
        out.ok = true;
    } catch (const DbError& e) {
        // On failure `ok` stays false and no number is offered.
        out.billNo.clear();
        out.message = failure(Text::ReadFailed, e);
    }
    return out;
}

// ---- reading

std::vector<StaffRow> TicketService::loadStaff(const QString& billNo) {
    std::vector<StaffRow> out;
    // The LEFT JOIN keeps staff rows whose employee record is gone; their code and name come back
    // empty.
    const RowSet rs = dm_.rows(QStringLiteral("SELECT A.AutoID, A.EmpID, A.tcxs, A.tcje, E.CODE AS EmpCode, E.NAME AS EmpName "
                                              "FROM tService_TC A LEFT JOIN tEmployee E ON E.AutoID = A.EmpID "
                                              "WHERE A.BillNo = ? ORDER BY A.AutoID"),
                               {billNo.trimmed()});
    for (const Row& r : rs) {
        StaffRow s;
        s.AutoID = r.id(QStringLiteral("AutoID"));
        s.EmpID = r.id(QStringLiteral("EmpID"));
        s.EmpCode = r.text(QStringLiteral("EmpCode"));
        s.EmpName = r.text(QStringLiteral("EmpName"));
        s.tcxs = amountOf(r, QStringLiteral("tcxs"));
        s.tcje = amountOf(r, QStringLiteral("tcje"));
        out.push_back(s);
    }
    return out;
}

std::optional<Ticket> TicketService::load(qint64 id, QString* message) {
    if (message) message->clear();
    try {
        const RowSet rs = dm_.rows(QStringLiteral("SELECT A.* FROM tService A WHERE A.AutoID = ?"), {id});
        // A missing row gives nullopt with an empty message, while a read failure sets the
        // message; that message is how callers tell the two apart.
        if (rs.isEmpty()) return std::nullopt;
        const Row r = rs.first();
        Ticket t;
        t.AutoID = r.id(QStringLiteral("AutoID"));
        t.BillNo = r.text(QStringLiteral("BillNo"));
        for (const TextColumn& c : ticketTextColumns()) t.*(c.field) = r.text(QString::fromLatin1(c.name));
        for (const AmountColumn& c : ticketAmountColumns()) t.*(c.field) = amountOf(r, QString::fromLatin1(c.name));
        for (int f = int(Fee::wxf); f <= int(Fee::tchj); ++f) t.money.at(Fee(f)) = amountOf(r, QString::fromLatin1(feeColumn(Fee(f))));
        t.wjm = r.text(QStringLiteral("wjm"));
        t.OptName = r.text(QStringLiteral("OptName"));
        // BuyQuatity stays unset when the column is null.
        if (!r.isNull(QStringLiteral("BuyQuatity"))) t.BuyQuatity = r.integer(QStringLiteral("BuyQuatity"));
        // Date-only columns are read as datetimes and keep only the date part.
        t.BuyDate = r.dateTime(QStringLiteral("BuyDate")).date();
        t.fhdate = r.dateTime(QStringLiteral("fhdate")).date();
        t.jjdate = r.dateTime(QStringLiteral("jjdate"));
        t.yybegin = r.dateTime(QStringLiteral("yybegin"));
        t.yyend = r.dateTime(QStringLiteral("yyend"));
        t.pgdate = r.dateTime(QStringLiteral("pgdate"));
        t.wgdate = r.dateTime(QStringLiteral("wgdate"));
        t.wgflag = r.integer(QStringLiteral("wgflag")) == 1;
        t.HF = r.text(QStringLiteral("HF"));
        // Flags are compared with 1, so a null or any other value reads as false.
        t.closed = r.integer(QStringLiteral("FZFlag")) == 1;
        t.PrtNum = r.integer(QStringLiteral("PrtNum"));
        // A DbError while reading staff is caught below, so it fails the whole load.
        t.staff = loadStaff(t.BillNo);
        return t;
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
        return std::nullopt;
    }
}

std::optional<bool> TicketService::hasRecording(const QString& billNo, QString* message) {
    try {
        // The number is trimmed so it matches the way numbers are stored on save.
        return dm_.exists(QStringLiteral("SELECT 1 FROM tRecord WHERE BillNo = ? LIMIT 1"), {billNo.trimmed()});
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
        return std::nullopt;
    }
}

TicketState TicketService::state(qint64 id) {
    TicketState s;
    try {
        const RowSet rs = dm_.rows(QStringLiteral("SELECT BillNo, FZFlag, wgflag FROM tService WHERE AutoID = ?"), {id});
        // Set once the query has run, so `read` without `exists` means the ticket is gone; a read
        // failure leaves both false with the failure text.
        s.read = true;
        if (rs.isEmpty()) {
            s.message = missingText();
            return s;
        }
        s.exists = true;
        s.BillNo = rs.first().text(QStringLiteral("BillNo"));
        s.closed = rs.first().integer(QStringLiteral("FZFlag")) == 1;
        s.completed = rs.first().integer(QStringLiteral("wgflag")) == 1;
    } catch (const DbError& e) {
        s.message = failure(Text::ReadFailed, e);
    }
    return s;
}

std::optional<qint64> TicketService::browse(BillStep step, qint64 currentId, QString* message) {
    // Tickets are one kind in a table of their own: browsed over every row.
    documents::DocumentStore store(dm_, documents::DocumentFamily{QStringLiteral("tService"), QStringLiteral("tService_TC"), {}, {}, {}});
    return store.browse(step, currentId, message);
}

// ---- the save's rules

void TicketService::normalise(Ticket& t) {
    // A dispatch time without staff, or a completion time without the completed flag, is dropped
    // before `check`, so neither is demanded or stored.
    if (t.staff.empty()) t.pgdate = QDateTime();
    if (!t.wgflag) t.wgdate = QDateTime();
}

// Returns the text of the first rule broken, in this order; an empty string means the ticket
// passes.
QString TicketService::check(const Ticket& t) {
    if (t.BillNo.trimmed().isEmpty()) return ticketText::noBillNo();
    if (t.wxtype.trimmed().isEmpty()) return ticketText::noType();
    if (t.spdl.trimmed().isEmpty()) return ticketText::noCategory();
    if (t.sppp.trimmed().isEmpty()) return ticketText::noBrand();
    if (!t.jjdate.isValid()) return ticketText::noIntake();
    for (const StaffRow& s : t.staff)
        if (s.EmpID <= 0) return ticketText::noStaffName();
    if (!t.staff.empty() && !t.pgdate.isValid()) return ticketText::needDispatch();
    if (t.wgflag) {
        if (t.staff.empty()) return ticketText::needStaff();
        if (!t.wgdate.isValid()) return ticketText::needCompletion();
    }
    return {};
}

// ---- writes

void TicketService::writeStaff(const Ticket& t) {
    const QString billNo = t.BillNo.trimmed();
    // Rows removed from the grid go; the others are written as they stand.
    const RowSet stored = dm_.rows(QStringLiteral("SELECT AutoID FROM tService_TC WHERE BillNo = ?"), {billNo});
    for (const Row& r : stored) {
        const qint64 id = r.id(QStringLiteral("AutoID"));
        const bool kept = std::any_of(t.staff.begin(), t.staff.end(), [id](const StaffRow& s) { return s.AutoID == id; });
        if (!kept) requireOneRow(dm_.exec(QStringLiteral("DELETE FROM tService_TC WHERE AutoID = ?"), {id}));
    }
    for (const StaffRow& s : t.staff) {
        const QVariant tcxs = amountValue(s.tcxs, 4), tcje = amountValue(s.tcje, 2);
        // A row counts as stored only if its positive AutoID is among the ids just read. A row
        // with any other id is written as a new row.
        const bool storedRow = s.AutoID > 0 && std::any_of(stored.begin(), stored.end(), [&s](const Row& r) {
                                   return r.id(QStringLiteral("AutoID")) == s.AutoID;
                               });
        if (storedRow)
            requireOneRow(dm_.exec(QStringLiteral("UPDATE tService_TC SET BillNo = ?, EmpID = ?, tcxs = ?, tcje = ? WHERE AutoID = ?"),
                                   {billNo, s.EmpID, tcxs, tcje, s.AutoID}));
        else
            dm_.exec(QStringLiteral("INSERT INTO tService_TC (BillNo, EmpID, tcxs, tcje) VALUES (?, ?, ?, ?)"), {billNo, s.EmpID, tcxs, tcje});
    }
}

TicketOutcome TicketService::save(const Ticket& entered, bool adding) {
    Ticket t = entered;
    // Works on a copy, so the caller's entered ticket is left as typed.
    normalise(t);
    if (const QString refusal = check(t); !refusal.isEmpty()) return {false, refusal, 0};
    const QString billNo = t.BillNo.trimmed();
    // A number longer than 30 characters is refused with the same text as a taken number.
    if (billNo.size() > 30) return {false, ticketText::numberExists(), 0};
    const QString fwy = joinedNames(t.staff);
    QString refusal;
    try {
        // `retryTransaction` may run this lambda more than once, so `refusal` is cleared at the
        // start of each attempt. A refusal returns 0 before the commit and is checked after the
        // retries end.
        const qint64 id = retryTransaction(dm_, [&]() -> qint64 {
            refusal.clear();
            Transaction tx(dm_);
            qint64 key = t.AutoID;
            if (adding) {
                // The number is refused if any table in the numbering rule still names it, not
                // only tService.
                if (documentNumberNamed(dm_, ticketNumbering(), billNo)) {
                    refusal = ticketText::numberExists();
                    return 0;
                }
                // BillNo and OptName lead, matching `insertSql`. OptName is written only on
                // insert, and an update leaves it as stored.
                QVariantList values{billNo, fitText(t.OptName.trimmed(), 100)};
                values << savedValues(t, fwy);
                key = dm_.insert(insertSql(), values);
            } else {
                // Another operator may have closed or deleted it since editing began.
                const RowSet rs = dm_.rows(QStringLiteral("SELECT FZFlag FROM tService WHERE AutoID = ?") + dm_.dialect().forUpdate(), {key});
                if (rs.isEmpty()) {
                    refusal = missingText();
                    return 0;
                }
                if (rs.first().integer(QStringLiteral("FZFlag")) == 1) {
                    refusal = ticketText::closedNoEdit();
                    return 0;
                }
                QVariantList values = savedValues(t, fwy);
                values << key;
                requireOneRow(dm_.exec(updateSql(), values), updateSql());
            }
            // Runs inside the same transaction, so a staff-row failure also undoes the ticket's
            // insert or update.
            writeStaff(t);
            tx.commit();
            return key;
        });
        if (!refusal.isEmpty()) return {false, refusal, 0};
        return {true, QStringLiteral("保存成功!"), id};
    } catch (const ValueOutOfRange&) {
        return {false, text(Text::ValueOutOfRange), 0};
    } catch (const DbError& e) {
        // A unique violation is reported as a taken number. This also covers another operator
        // inserting the same number between the check and the insert.
        if (e.kind() == DbErrorKind::UniqueViolation) return {false, ticketText::numberExists(), 0};
        return {false, failure(Text::WriteFailed, e), 0};
    }
}

TicketOutcome TicketService::remove(qint64 id) {
    QString refusal;
    try {
        retryTransaction(dm_, [&] {
            refusal.clear();
            Transaction tx(dm_);
            // Locks the row so a close can't slip in between this check and the deletes.
            const RowSet rs = dm_.rows(QStringLiteral("SELECT BillNo, FZFlag FROM tService WHERE AutoID = ?") + dm_.dialect().forUpdate(), {id});
            if (rs.isEmpty()) {
                refusal = missingText();
                return;
            }
            if (rs.first().integer(QStringLiteral("FZFlag")) == 1) {
                refusal = ticketText::closedNoDelete();
                return;
            }
            // Staff rows go first, found by the ticket's number.
            dm_.exec(QStringLiteral("DELETE FROM tService_TC WHERE BillNo = ?"), {rs.first().text(QStringLiteral("BillNo"))});
            requireOneRow(dm_.exec(QStringLiteral("DELETE FROM tService WHERE AutoID = ?"), {id}));
            tx.commit();
        });
    } catch (const DbError& e) {
        return {false, failure(ticketText::deleteFailed(), e), 0};
    }
    if (!refusal.isEmpty()) return {false, refusal, 0};
    return {true, QStringLiteral("删除成功!"), id};
}

TicketOutcome TicketService::setClosed(qint64 id, bool closing) {
    try {
        // The state and the completion rule are part of the statement, so a
        // ticket changed by another operator meanwhile is never closed by mistake.
        const int changed = retryTransaction(dm_, [&] {
            Transaction tx(dm_);
            // Closing changes the row only if it is completed and not already closed, and
            // reopening only if it is closed. The row count alone tells whether the change
            // happened.
            const int n = closing ? dm_.exec(QStringLiteral("UPDATE tService SET FZFlag = 1 WHERE AutoID = ? AND COALESCE(FZFlag,0) <> 1 AND wgflag = 1"), {id})
                                  : dm_.exec(QStringLiteral("UPDATE tService SET FZFlag = 0 WHERE AutoID = ? AND FZFlag = 1"), {id});
            tx.commit();
            return n;
        });
        // Success only when exactly one row changed. Zero rows falls through to find out why.
        if (changed == 1) return {true, ticketText::done(), id};
    } catch (const DbError& e) {
        return {false, failure(ticketText::updateFailed(), e), 0};
    }
    // Rereads the ticket to explain a zero-row result. Closing an already closed ticket gives the
    // already-closed text, closing an uncompleted one gives the not-completed text, and reopening
    // an open one gives the not-closed text. If the ticket is missing or can't be read, that
    // message is returned instead.
    const TicketState s = state(id);
    if (!s.read || !s.exists) return {false, s.message, 0};
    if (closing) return {false, s.closed ? ticketText::alreadyClosed() : ticketText::notCompleted(), 0};
    return {false, ticketText::notClosed(), 0};
}

TicketOutcome TicketService::close(qint64 id) {
    // Each direction needs its own right. Without it, nothing is read or written.
    if (!hasRight(QStringLiteral("030111"))) return {false, noRightMessage(), 0};
    return setClosed(id, true);
}

TicketOutcome TicketService::reopen(qint64 id) {
    if (!hasRight(QStringLiteral("030112"))) return {false, noRightMessage(), 0};
    return setClosed(id, false);
}

}  // namespace lnjxc::service
