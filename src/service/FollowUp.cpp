/*
 * Runs a ticket's customer follow-up against the database without any window. check guards the
 * opening of the dialog, addItems inserts the missing items inside a retried transaction, and load
 * reads the overall rating and the items. load keeps each item's rating as read in stored, and
 * save compares against it to write only the items that changed, together with the overall rating,
 * in one retried transaction. Refusals found inside that transaction are thrown as Refused and
 * returned as failure text.
 */
#include "service/FollowUp.h"

#include "data/Database.h"
#include "data/Session.h"
#include "service/TicketService.h"
#include "service/TicketTexts.h"

namespace lnjxc::service {

namespace {

// A refusal found inside a transaction: its text, shown as it is.
struct Refused {
    // Thrown before tx.commit(), so the transaction is not committed, and caught in save to become
    // the outcome's text.
    QString text;
};

}  // namespace

QStringList followUpRatings() {
    // Five ratings, best first.
    return {QStringLiteral("非常满意"), QStringLiteral("满意"), QStringLiteral("一般"), QStringLiteral("不满意"), QStringLiteral("非常不满意")};
}

FollowUpService::FollowUpService(Tfm_DM& dm, const Session& session) : dm_(dm), session_(session) {}

TicketGuard FollowUpService::check(qint64 ticketId, const QString& billNo) {
    // Operation 10 of the ticket is the follow-up visit.
    return guardOpenTicket(dm_, session_, TRightOp::roUnapprove, ticketId, billNo, ticketText::closedNoFollowUp());
}

Outcome FollowUpService::addItems(const QString& billNo) {
    const QString number = billNo.trimmed();
    try {
        retryTransaction(dm_, [&] {
            Transaction tx(dm_);
            // Two workstations opening the same follow-up add the items once:
            // the ticket's row is the lock (SQLite: the write lock of the transaction).
            dm_.rows(QStringLiteral("SELECT AutoID FROM tService WHERE BillNo = ?") + dm_.dialect().forUpdate(), {number});
            // Compared by name in code, so that an item without a name held by the
            // ticket does not stop the others (a NULL in a NOT IN list matches nothing).
            QStringList have;
            for (const Row& r : dm_.rows(QStringLiteral("SELECT Name FROM tHF WHERE BillNo = ?"), {number}))
                have << r.text(QStringLiteral("Name")).trimmed();
            // COALESCE treats a NULL stop as not stopped. The dialect supplies the text ordering
            // of code.
            const RowSet items = dm_.rows(QStringLiteral("SELECT name FROM tBase WHERE ccode = 21 AND COALESCE(stop,0) <> 1 ORDER BY ") +
                                          dm_.dialect().orderText(QStringLiteral("code")));
            for (const Row& r : items) {
                const QString name = r.text(QStringLiteral("name")).trimmed();
                if (name.isEmpty() || have.contains(name, Qt::CaseInsensitive)) continue;
                dm_.exec(QStringLiteral("INSERT INTO tHF (BillNo, Name) VALUES (?, ?)"), {number, name});
                // The name is added to the held list, so a name that appears twice among the items
                // is inserted only once.
                have << name;
            }
            // Nothing is committed until every insert has run. A DbError after the retries becomes
            // the addFailed text with the error's details.
            tx.commit();
        });
    } catch (const DbError& e) {
        return Outcome::failure(failure(followUpText::addFailed(), e));
    }
    return Outcome::success();
}

Result<FollowUpSheet> FollowUpService::load(qint64 ticketId, const QString& billNo) {
    FollowUpSheet sheet;
    try {
        // A ticket without a rating reads as an empty string, so the dialog shows no overall
        // choice.
        sheet.overall = dm_.scalar(QStringLiteral("SELECT HF FROM tService WHERE AutoID = ?"), {ticketId}).toString().trimmed();
        for (const Row& r : dm_.rows(QStringLiteral("SELECT AutoID, Name, Result FROM tHF WHERE BillNo = ? ORDER BY AutoID"), {billNo.trimmed()})) {
            FollowUpItem item;
            item.AutoID = r.id(QStringLiteral("AutoID"));
            item.Name = r.text(QStringLiteral("Name"));
            item.Result = r.text(QStringLiteral("Result"));
            item.stored = item.Result;
            sheet.items.push_back(item);
        }
    } catch (const DbError& e) {
        return Result<FollowUpSheet>::failure(failure(Text::ReadFailed, e));
    }
    return Result<FollowUpSheet>::success(sheet);
}

Outcome FollowUpService::save(qint64 ticketId, const QString& billNo, const std::vector<FollowUpItem>& items, const QString& overall) {
    const QString rating = overall.trimmed();
    // An empty overall rating is refused before any database work.
    if (rating.isEmpty()) return Outcome::failure(followUpText::noOverall());
    const QString number = billNo.trimmed();
    try {
        retryTransaction(dm_, [&] {
            Transaction tx(dm_);
            // The ticket's row is locked. When it is missing, the refusal text comes from
            // TicketService's state of the ticket.
            const RowSet t = dm_.rows(QStringLiteral("SELECT FZFlag FROM tService WHERE AutoID = ?") + dm_.dialect().forUpdate(), {ticketId});
            if (t.isEmpty()) throw Refused{TicketService(dm_, session_).state(ticketId).message};
            if (t.first().integer(QStringLiteral("FZFlag")) == 1) throw Refused{ticketText::closedNoFollowUp()};
            for (const FollowUpItem& item : items) {
                // The comparison uses the untrimmed text, while the write trims it. So "满意 "
                // against a stored "满意" counts as changed and is written as "满意".
                if (item.Result == item.stored) continue;
                const QString sql = QStringLiteral("UPDATE tHF SET Result = ? WHERE AutoID = ? AND BillNo = ?");
                requireOneRow(dm_.exec(sql, {item.Result.trimmed(), item.AutoID, number}), sql);
            }
            const QString sql = QStringLiteral("UPDATE tService SET HF = ? WHERE AutoID = ?");
            try {
                requireOneRow(dm_.exec(sql, {rating, ticketId}), sql);
            } catch (const DbError& e) {
                // A transient error is rethrown as a DbError so retryTransaction sees it. Any
                // other error becomes a refusal with the updateFailed text.
                if (e.isTransient()) throw;
                throw Refused{failure(followUpText::updateFailed(), e)};
            }
            tx.commit();
        });
    } catch (const Refused& r) {
        return Outcome::failure(r.text);
    } catch (const DbError& e) {
        // Errors from the item updates are not wrapped and arrive here as WriteFailed.
        return Outcome::failure(failure(Text::WriteFailed, e));
    }
    return Outcome::success(followUpText::saved());
}

}  // namespace lnjxc::service
