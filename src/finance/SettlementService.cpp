/*
 * Reads, checks, saves and deletes receipts and payments that settle a partner's approved trade
 * documents, keeping the partner's balance in tUnit.jcje in step. Reads go through readPartner and
 * load. Saving runs check, then toWrite, then a pre-check of the number, then write inside
 * retryTransaction. write locks the trade headers and then the partner, compares the balance and
 * each open amount with what the form read, inserts header and lines, and moves the balance by
 * bcjc - scjc. Deletes, single or from the lists, share deleteSettlements, which reverses the same
 * movement. spreadFresh and respread fill the shares while a document is entered.
 */
#include "finance/SettlementService.h"

#include "data/Database.h"
#include "data/InputRules.h"
#include "documents/DocumentTexts.h"
#include "frameworks/SqlFilter.h"

#include <QHash>
#include <algorithm>

namespace lnjxc::finance {

namespace {

// A failed write of the partner's balance: the form shows its own text for it.
class BalanceWriteFailed : public DbError {
public:
    // rowMissing tells save to show the partner-gone text instead of the provider's message; the
    // DbError form keeps it false.
    explicit BalanceWriteFailed(const DbError& e) : DbError(e.providerMessage(), e.statement()), rowMissing(false) {}
    explicit BalanceWriteFailed(const RowChangedError& e) : DbError(e.providerMessage(), e.statement()), rowMissing(true) {}
    bool rowMissing;
};

// A refusal carries no id: ok false, the text shown, id 0.
WriteOutcome refused(const QString& text) { return {false, text, 0}; }

// The trade documents of a partner that a receipt or payment settles: total,
// discount, paid at once and what the partner's receipts and payments applied
// so far, by date, then id. Only approved documents of the kinds settled.
std::vector<SettlementLine> tradeDocuments(Tfm_DM& dm, const SettlementKind& kind, qint64 unitId) {
    // The trade document kinds this settlement kind covers, as ints, so they can be bound in the
    // IN list.
    QVariantList kinds;
    for (TBillType t : kind.tradeKinds) kinds << toInt(t);
    const SqlFilter where = SqlFilter(QStringLiteral("A.UnitID = ?"), {unitId}) + SqlFilter::inList(QStringLiteral("A.BillType"), kinds);
    // The settled subquery adds up every earlier receipt or payment line of the same partner that
    // names this document. The trade document's own fkje is what was paid at once.
    const RowSet rs = dm.rows(QStringLiteral("SELECT A.BillNo, A.dtDate, A.zje, A.yhe, A.fkje, "
                                             "(SELECT SUM(D.fkje) FROM tSFKDetail D JOIN tSFKMaster M ON M.BillNo = D.BillNo "
                                             "WHERE D.YWBillNo = A.BillNo AND M.UnitID = A.UnitID) AS settled "
                                             "FROM tRKMaster A WHERE A.SHDate IS NOT NULL") +
                                  where.sql(dm.dialect()) + QStringLiteral(" ORDER BY A.dtDate, A.AutoID"),
                              where.values());
    std::vector<SettlementLine> out;
    out.reserve(size_t(rs.size()));
    for (const Row& r : rs) {
        SettlementLine l;
        l.YWBillNo = r.text(QStringLiteral("BillNo"));
        l.dtDate = r.dateTime(QStringLiteral("dtDate"));
        l.zje = r.decimal(QStringLiteral("zje"));
        l.yhe = r.decimal(QStringLiteral("yhe"));
        // Example: zje 1000, yhe 50, fkje 200 and settled 300 give yfje 500 and wfje 450.
        l.yfje = r.decimal(QStringLiteral("fkje")) + r.decimal(QStringLiteral("settled"));
        l.wfje = l.zje - l.yhe - l.yfje;
        out.push_back(std::move(l));
    }
    return out;
}

// Locks the headers of the settled documents in key order (headers before the
// partner's balance), so none is un-approved, edited or deleted while it is
// settled: those take the same lock and then look for the lines that settle
// the document. SQLite's write transaction already holds the database.
void lockTradeHeaders(Tfm_DM& dm, const std::vector<SettlementLine>& lines) {
    // Only PostgreSQL needs the row locks. Nothing is locked when there are no lines to settle.
    if (lines.empty() || !dm.dialect().isPostgres()) return;
    QVariantList numbers;
    // Numbers are trimmed before matching, since the entered YWBillNo may carry spaces.
    for (const SettlementLine& l : lines) numbers << l.YWBillNo.trimmed();
    const SqlFilter settled = SqlFilter::inList(QStringLiteral("BillNo"), numbers);
    dm.rows(QStringLiteral("SELECT AutoID FROM tRKMaster WHERE 1=1") + settled.sql(dm.dialect()) + QStringLiteral(" ORDER BY AutoID FOR UPDATE"),
            settled.values());
}

// The partner's balance under lock; nullopt when the partner is gone.
std::optional<Decimal> lockPartner(Tfm_DM& dm, qint64 unitId) {
    // forUpdate comes from the dialect, so the same query locks the row where the database
    // supports it.
    const RowSet rs = dm.rows(QStringLiteral("SELECT jcje FROM tUnit WHERE AutoID = ?") + dm.dialect().forUpdate(), {unitId});
    if (rs.isEmpty()) return std::nullopt;
    return rs.first().decimal(QStringLiteral("jcje"));
}

// Moves the partner's balance by `change` relative to its current value.
void moveBalance(Tfm_DM& dm, qint64 unitId, Decimal change) {
    // The movement is added to the stored value rather than writing an absolute balance, so a
    // concurrent committed movement is not overwritten. COALESCE makes a NULL balance count as 0.
    const QString sql = QStringLiteral("UPDATE tUnit SET jcje = COALESCE(jcje, 0) + ? WHERE AutoID = ?");
    try {
        requireOneRow(dm.exec(sql, {change.toVariant(), unitId}), sql);
    } catch (const RowChangedError& e) {
        // The wrapper marks rowMissing, so the form reports the partner as gone.
        throw BalanceWriteFailed(e);
    } catch (const ValueOutOfRange&) {
        // Range errors pass through unwrapped, so save can show their range text.
        throw;
    } catch (const DbError& e) {
        // A deadlock or serialization failure runs the whole transaction again.
        if (e.isTransient()) throw;
        throw BalanceWriteFailed(e);
    }
}

// Deletes the documents with their lines and moves each partner's balance back
// by what the document added, in one transaction: the headers locked first (in
// key order), then the partners (in key order). A refusal found under lock
// rolls everything back. Throws DbError (BalanceWriteFailed for the balance).
std::optional<DeleteRefusal> deleteSettlements(Tfm_DM& dm, const std::vector<qint64>& ids) {
    FinanceStore store(dm, settlementTable(), settlementLinesTable(), QString(), 0);
    Transaction tx(dm);
    // The lock also reads UnitID, scjc and bcjc of each header, which the balance reversal below
    // needs. A refusal from the lock leaves the transaction uncommitted.
    const FinanceStore::Locked locked = store.lockForDelete(ids, QStringLiteral("UnitID, scjc, bcjc"));
    if (locked.refusal) return locked.refusal;
    std::vector<qint64> partners;
    for (const Row& r : locked.rows)
        if (r.id(QStringLiteral("UnitID")) > 0) partners.push_back(r.id(QStringLiteral("UnitID")));
    std::sort(partners.begin(), partners.end());
    // The partner ids are sorted and deduplicated, so each partner is locked once and all deletes
    // lock in the same order. Only positive ids are locked.
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    for (qint64 p : partners) lockPartner(dm, p);
    store.deleteLocked(locked.rows);
    for (const Row& r : locked.rows) {
        // Example: scjc 50 and bcjc 30 give added -20, so the balance moves by +20.
        const Decimal added = r.decimal(QStringLiteral("bcjc")) - r.decimal(QStringLiteral("scjc"));
        moveBalance(dm, r.id(QStringLiteral("UnitID")), -added);
    }
    tx.commit();
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- amounts

Decimal SettlementDoc::shareSum() const {
    Decimal s;
    // Sums every line's share, including negative shares on negative open amounts.
    for (const SettlementLine& l : lines) s += l.fkje;
    return s;
}

// Example: fkje 100 and scjc 50 give 150 with usejc, otherwise 100.
Decimal usableTotal(Decimal fkje, Decimal scjc, bool usejc) { return usejc ? fkje + scjc : fkje; }

// Example: kyje 150 over open amounts 100, 80 and 30. The first share becomes 100 and 50 remains.
// The second line does not fit, so it takes 50 and the loop returns, leaving the third line's
// share as it was.
void spreadFresh(std::vector<SettlementLine>& lines, Decimal kyje) {
    Decimal rest = kyje;
    for (SettlementLine& l : lines) {
        if (l.wfje > rest) {
            l.fkje = rest;
            // Stopping here leaves the shares of all later lines untouched.
            return;
        }
        l.fkje = l.wfje;
        // A negative open amount makes rest grow, so a line with money still to receive frees room
        // for later lines.
        rest -= l.wfje;
    }
}

// Example: kyje 100 over open amounts 100, 80 and 30. The first share becomes 100 and rest is 0.
// The second and third lines no longer fit but keep their current shares, because rest is zero.
void respread(std::vector<SettlementLine>& lines, Decimal kyje) {
    Decimal rest = kyje;
    for (SettlementLine& l : lines) {
        if (l.wfje > rest) {
            // Once rest is exhausted, a line that does not fit keeps its share and the loop
            // continues. A later line whose open amount is not above zero can still be set.
            if (rest.isZero()) continue;
            l.fkje = rest;
            return;
        }
        l.fkje = l.wfje;
        rest -= l.wfje;
    }
}

// ---------------------------------------------------------------- service

SettlementService::SettlementService(Tfm_DM& dm, const SettlementKind& kind)
    : dm_(dm), kind_(kind), store_(dm, settlementTable(), settlementLinesTable(), kind.prefix, int(kind.billType)) {}

PartnerRead SettlementService::readPartner(qint64 unitId, bool openDocuments) {
    PartnerRead p;
    try {
        const RowSet rs = dm_.rows(QStringLiteral("SELECT jcje FROM tUnit WHERE AutoID = ?"), {unitId});
        // A missing partner still ends with ok true but exists false. That way the caller can tell
        // a gone partner apart from a read failure.
        p.exists = !rs.isEmpty();
        if (p.exists) p.balance = rs.first().decimal(QStringLiteral("jcje"));
        if (p.exists && openDocuments)
            for (SettlementLine& l : tradeDocuments(dm_, kind_, unitId))
                if (!l.wfje.isZero()) p.open.push_back(std::move(l));
        // ok is set only after every read succeeded; a DbError leaves it false with the message
        // filled.
        p.ok = true;
    } catch (const DbError& e) {
        p.message = failure(Text::ReadFailed, e);
    }
    return p;
}

std::optional<SettlementDoc> SettlementService::load(qint64 id, QString* message) {
    try {
        // The LEFT JOIN keeps the document when the partner row is gone; UnitName then reads as
        // whatever a NULL text yields.
        const RowSet rs = dm_.rows(QStringLiteral("SELECT A.*, C.name AS UnitName FROM tSFKMaster A LEFT JOIN tUnit C ON A.UnitID = C.AutoID "
                                                  "WHERE A.AutoID = ? AND A.BillType = ?"),
                                   {id, int(kind_.billType)});
        // Filtering on BillType makes an id of the other settlement kind read as not found.
        if (rs.isEmpty()) return std::nullopt;
        const Row& r = rs.first();
        SettlementDoc d;
        d.AutoID = r.id(QStringLiteral("AutoID"));
        d.BillNo = r.text(QStringLiteral("BillNo"));
        d.date = r.dateTime(QStringLiteral("dtDate")).date();
        d.OptName = r.text(QStringLiteral("OptName"));
        d.UnitID = r.id(QStringLiteral("UnitID"));
        d.UnitName = r.text(QStringLiteral("UnitName"));
        d.fklx = r.text(QStringLiteral("fklx"));
        d.fkfs = r.text(QStringLiteral("fkfs"));
        d.Handler = r.text(QStringLiteral("Handler"));
        d.memo = r.text(QStringLiteral("memo"));
        d.InvoiceNo = r.text(QStringLiteral("InvoiceNo"));
        d.fkje = r.decimal(QStringLiteral("fkje"));
        d.scjc = r.decimal(QStringLiteral("scjc"));
        d.kyje = r.decimal(QStringLiteral("kyje"));
        d.bcjc = r.decimal(QStringLiteral("bcjc"));
        d.fsje = r.decimal(QStringLiteral("fsje"));
        // The flags are stored as integers; only 1 counts as set.
        d.usejc = r.integer(QStringLiteral("usejc")) == 1;
        d.SysCreate = r.integer(QStringLiteral("SysCreate")) == 1;
        // The lines come back in insertion order and carry the document state stored at save time,
        // not the current open amounts.
        for (const Row& l : dm_.rows(QStringLiteral("SELECT * FROM tSFKDetail WHERE BillNo = ? ORDER BY AutoID"), {d.BillNo})) {
            SettlementLine s;
            s.YWBillNo = l.text(QStringLiteral("YWBillNo"));
            s.dtDate = l.dateTime(QStringLiteral("dtDate"));
            s.zje = l.decimal(QStringLiteral("zje"));
            s.yhe = l.decimal(QStringLiteral("yhe"));
            s.yfje = l.decimal(QStringLiteral("yfje"));
            s.wfje = l.decimal(QStringLiteral("wfje"));
            s.fkje = l.decimal(QStringLiteral("fkje"));
            s.memo = l.text(QStringLiteral("memo"));
            d.lines.push_back(std::move(s));
        }
        return d;
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
        return std::nullopt;
    }
}

QString SettlementService::check(const SettlementDoc& d) const {
    // The entry checks come first, so a missing number or partner is reported before any length or
    // character limit.
    if (QString r = checkEntries(d); !r.isEmpty()) return r;
    using inputRules::TextField;
    if (QString r = inputRules::checkDate(d.date); !r.isEmpty()) return r;
    if (QString r = inputRules::checkTexts({TextField{kind_.word + QStringLiteral("单号"), d.BillNo.trimmed(), 30},
                                            TextField{QStringLiteral("操作员"), d.OptName.trimmed(), 100},
                                            TextField{kind_.word + QStringLiteral("方式"), d.fkfs.trimmed(), 100},
                                            TextField{QStringLiteral("经手人"), d.Handler.trimmed(), 100},
                                            TextField{QStringLiteral("备注"), d.memo.trimmed(), 300},
                                            TextField{QStringLiteral("发票号"), d.InvoiceNo.trimmed(), 50}});
        !r.isEmpty())
        return r;
    // Line memos are checked only for the Settle type, because toWrite drops every line of the
    // other types.
    if (kind_.typeOf(d.fklx) == PaymentType::Settle)
        for (size_t i = 0; i < d.lines.size(); ++i)
            if (QString r = inputRules::checkText({QStringLiteral("第%1行的备注").arg(i + 1), d.lines[i].memo.trimmed(), 300}); !r.isEmpty())
                return r;
    return {};
}

QString SettlementService::checkEntries(const SettlementDoc& d) const {
    if (d.BillNo.trimmed().isEmpty()) return kind_.noNumber();
    if (!d.date.isValid()) return documents::docText::noDate();
    if (d.OptName.trimmed().isEmpty()) return documents::docText::noOperator();
    const std::optional<PaymentType> type = kind_.typeOf(d.fklx);
    if (!type) return kind_.noType();
    if (d.UnitID <= 0) return kind_.noPartner;
    // The non-settling types need only a non-zero amount; their lines are not checked.
    if (*type != PaymentType::Settle) return d.fkje.isZero() ? kind_.noAmount(d.fklx.trimmed()) : QString();

    if (d.lines.empty()) return financeText::noDocumentLines();
    bool anyShare = false;
    for (const SettlementLine& l : d.lines) {
        if (l.fkje.isZero()) continue;
        anyShare = true;
        const QString open = l.wfje.toShortString();
        // A share must lie between the open amount and zero, on the same side as the open amount.
        // For example, wfje -20 accepts -5 or -20 but refuses -25 and 5, and wfje 80 accepts 0 to
        // 80.
        if (l.wfje.isNegative()) {
            if (l.fkje < l.wfje || !l.fkje.isNegative()) return kind_.shareNotNegative(open);
        } else if (l.fkje.isNegative() || l.fkje > l.wfje) {
            return kind_.shareNotPositive(open);
        }
    }
    // At least one line must carry a non-zero share.
    if (!anyShare) return kind_.noShare();
    const Decimal sum = d.shareSum();
    // The shares may not exceed the usable total. Example: fkje 100, scjc 50 and usejc give 150,
    // so shares totalling 160 are refused.
    if (sum > usableTotal(d.fkje, d.scjc, d.usejc)) return kind_.sumTooLarge(sum.toShortString());
    return {};
}

SettlementDoc SettlementService::toWrite(const SettlementKind& kind, const SettlementDoc& entered) {
    SettlementDoc d = entered;
    // An unknown type falls back to Settle. fklx is then rewritten to the kind's canonical text
    // for that type.
    const PaymentType type = kind.typeOf(d.fklx).value_or(PaymentType::Settle);
    d.fklx = kind.typeText(type);
    // A refund is stored as a negative amount whatever sign was entered. It therefore lowers bcjc.
    if (type == PaymentType::Refund && !d.fkje.isNegative()) d.fkje = -d.fkje;
    if (type == PaymentType::Settle)
        d.lines.erase(std::remove_if(d.lines.begin(), d.lines.end(), [](const SettlementLine& l) { return l.fkje.isZero(); }), d.lines.end());
    else
        d.lines.clear();
    d.BillNo = d.BillNo.trimmed();
    d.fsje = d.shareSum();
    d.kyje = usableTotal(d.fkje, d.scjc, d.usejc);
    // Example: scjc 50, fkje 100 and shares 120 give kyje 150 and bcjc 30.
    d.bcjc = d.scjc + d.fkje - d.fsje;
    return d;
}

WriteOutcome SettlementService::save(const SettlementDoc& entered) {
    SettlementDoc d;
    try {
        // check and toWrite share one try block, because both can compute sums beyond the column
        // range.
        if (const QString r = check(entered); !r.isEmpty()) return refused(r);
        d = toWrite(kind_, entered);
    } catch (const ValueOutOfRange& e) {
        // Sums beyond what the money columns hold: the range text alone.
        return refused(failure(Text::WriteFailed, e));
    }
    try {
        // This early test only saves a transaction in the common case. write tests the number
        // again under lock, and the unique index is the final guard.
        if (store_.numberExists(d.BillNo)) return refused(financeText::numberTaken());
    } catch (const DbError& e) {
        return refused(failure(Text::ReadFailed, e));
    }
    try {
        // retryTransaction reruns write on transient failures. write works only from d, so each
        // attempt writes the same rows.
        return retryTransaction(dm_, [&] { return write(d); });
    } catch (const BalanceWriteFailed& e) {
        // BalanceWriteFailed is caught before the general DbError handler, which would otherwise
        // take it.
        return refused(e.rowMissing ? kind_.partnerGone() : failure(kind_.balanceUpdateFailed(), e));
    } catch (const DbError& e) {
        // Another workstation took the number since it was checked: the
        // unique index refused the header.
        if (e.kind() == DbErrorKind::UniqueViolation) {
            logFailure(financeText::numberTaken(), e);
            return refused(financeText::numberTaken());
        }
        try {
            // After another failure, a number now taken is reported as such. If that read fails
            // too, the original write failure is shown.
            if (store_.numberExists(d.BillNo)) return refused(financeText::numberTaken());
        } catch (const DbError&) {
        }
        return refused(failure(Text::WriteFailed, e));
    }
}

// The whole save as one transaction: every guard is checked again under the
// locks it relies on, and a transaction that failed is simply run again.
WriteOutcome SettlementService::write(const SettlementDoc& d) {
    Transaction tx(dm_);
    lockTradeHeaders(dm_, d.lines);
    const std::optional<Decimal> balance = lockPartner(dm_, d.UnitID);
    // Returning without commit lets the Transaction roll back.
    if (!balance) return refused(kind_.partnerGone());
    // The form's balance must still match the locked one; otherwise bcjc, worked out from the old
    // scjc, would be wrong.
    if (*balance != d.scjc) return refused(kind_.balanceChanged());
    // Each line names its document by the document's own number as read here,
    // whatever was typed or loaded, so the open amount always finds it.
    std::vector<QString> settled;
    if (!d.lines.empty()) {
        QHash<QString, SettlementLine> open;
        // Keys are upper-cased, so a number typed in another case still finds its document.
        for (SettlementLine& l : tradeDocuments(dm_, kind_, d.UnitID)) open.insert(l.YWBillNo.toUpper(), std::move(l));
        for (const SettlementLine& l : d.lines) {
            // Each document once: a second line of it would settle it twice.
            const auto it = open.find(l.YWBillNo.trimmed().toUpper());
            // Both a document no longer open and an open amount that moved since reading refuse
            // with the document's number.
            if (it == open.end() || it->wfje != l.wfje) return refused(kind_.openChanged(l.YWBillNo.trimmed()));
            // settled keeps the positions of d.lines, so settled[i] belongs to d.lines[i] in the
            // insert loop below.
            settled.push_back(it->YWBillNo);
            open.erase(it);
        }
    }
    // Tested again inside the transaction, since another workstation may have saved the number
    // after save's pre-check.
    if (store_.numberExists(d.BillNo)) return refused(financeText::numberTaken());

    const qint64 id = dm_.insert(
        QStringLiteral("INSERT INTO tSFKMaster (BillNo, dtDate, OptName, UnitID, fkfs, fkje, Handler, memo, InvoiceNo, fklx, "
                       "scjc, kyje, bcjc, BillType, usejc, fsje, SysCreate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {d.BillNo, documentDate(d.date), d.OptName.trimmed(), d.UnitID, d.fkfs.trimmed(), d.fkje.toVariant(), d.Handler.trimmed(),
         d.memo.trimmed(), d.InvoiceNo.trimmed(), d.fklx, d.scjc.toVariant(), d.kyje.toVariant(), d.bcjc.toVariant(),
         int(kind_.billType), d.usejc ? 1 : 0, d.fsje.toVariant()});
    if (!d.lines.empty()) {
        PreparedStatement line = dm_.prepare(
            QStringLiteral("INSERT INTO tSFKDetail (BillNo, YWBillNo, dtDate, zje, yhe, yfje, wfje, fkje, memo) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const SettlementLine& l = d.lines[i];
            // An invalid date is bound as a typed null QDateTime, so the column gets NULL rather
            // than a bad value.
            line.exec({d.BillNo, settled[i], l.dtDate.isValid() ? QVariant(l.dtDate) : QVariant(QMetaType(QMetaType::QDateTime)),
                       l.zje.toVariant(), l.yhe.toVariant(), l.yfje.toVariant(), l.wfje.toVariant(), l.fkje.toVariant(),
                       l.memo.trimmed()});
        }
    }
    // Written even when it does not move: a partner without a balance then holds 0.
    moveBalance(dm_, d.UnitID, d.bcjc - d.scjc);
    tx.commit();
    // The id returned is the new header's AutoID, so the form can show the saved document.
    return {true, QStringLiteral("保存成功!"), id};
}

QString SettlementService::refuseDelete(qint64 id) { return store_.refuseDelete(id, kind_.systemMade()); }

WriteOutcome SettlementService::remove(qint64 id) {
    // The lambda maps errors to texts. BalanceWriteFailed is tested first, as it is itself a
    // DbError.
    return store_.deleteOne(id, [&] { return deleteSettlements(dm_, {id}); }, kind_.systemMade(), [this](const DbError& e) {
        if (dynamic_cast<const BalanceWriteFailed*>(&e)) return failure(kind_.balanceUpdateFailed(), e);
        // The header was gone by the time it was deleted.
        if (dynamic_cast<const RowChangedError*>(&e)) return documents::docText::missing();
        return failure(Text::DeleteFailedEx, e);
    });
}

// ---------------------------------------------------------------- the lists' delete

namespace {
// An empty prefix and bill type 0: this store serves the list delete for both receipts and
// payments.
FinanceStore settlementStore(Tfm_DM& dm) { return FinanceStore(dm, settlementTable(), settlementLinesTable(), QString(), 0); }
}  // namespace

QString refuseSettlementListDelete(Tfm_DM& dm, const std::vector<qint64>& ids) { return settlementStore(dm).refuseListDelete(ids); }

WriteOutcome removeSettlements(Tfm_DM& dm, const std::vector<qint64>& ids) {
    // All ids are deleted in one deleteSettlements transaction, so a refusal or error for any id
    // keeps them all.
    return settlementStore(dm).deleteList([&] { return deleteSettlements(dm, ids); });
}

}  // namespace lnjxc::finance
