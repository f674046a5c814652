/*
 * Reads, checks, saves and deletes the other income and expense documents: a header in tQTSZMaster
 * and its lines in tQTSZDetail, joined by BillNo. A save runs the presence checks, then the
 * column-width checks, and refuses a number already used. It then writes the lines and the header
 * inside one transaction that is retried as a whole. Deletes go through FinanceStore, which locks
 * the headers and may refuse. lists, load and save turn database errors into refusal texts in
 * their results.
 */
#include "finance/OtherMoneyService.h"

#include "data/Database.h"
#include "data/InputRules.h"
#include "documents/DocumentTexts.h"

namespace lnjxc::finance {

namespace {

WriteOutcome refused(const QString& text) { return {false, text, 0}; }

FinanceStore storeOf(Tfm_DM& dm, const OtherMoneyKind* kind = nullptr) {
    return FinanceStore(dm, otherMoneyTable(), otherMoneyLinesTable(), kind ? kind->prefix : QString(),
                        kind ? int(kind->billType) : 0);
}

// Deletes the documents with their lines in one transaction, each header locked
// and checked again first. Throws DbError.
std::optional<DeleteRefusal> deleteDocuments(Tfm_DM& dm, const std::vector<qint64>& ids) {
    FinanceStore store = storeOf(dm);
    Transaction tx(dm);
    const FinanceStore::Locked locked = store.lockForDelete(ids);
    // A refusal returns before the commit, so nothing of the delete is committed.
    if (locked.refusal) return locked.refusal;
    store.deleteLocked(locked.rows);
    tx.commit();
    return std::nullopt;
}

}  // namespace

OtherMoneyService::OtherMoneyService(Tfm_DM& dm, const OtherMoneyKind& kind) : dm_(dm), kind_(kind), store_(storeOf(dm, &kind)) {}

OtherMoneyService::Lists OtherMoneyService::lists() {
    Lists out;
    try {
        // One query reads both lists: rows of kind 7 become payment methods and rows of the
        // document kind's itemKind become items, each ordered by code. A null stop counts as not
        // stopped; only a stop of 1 hides an entry.
        for (const Row& r : dm_.rows(QStringLiteral("SELECT ccode, name FROM tBase WHERE COALESCE(stop, 0) <> 1 AND ccode IN (7, ?) "
                                                    "ORDER BY code"),
                                     {kind_.itemKind}))
            (r.integer(QStringLiteral("ccode")) == 7 ? out.methods : out.items) << r.text(QStringLiteral("name"));
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(Text::ReadFailed, e);
    }
    return out;
}

std::optional<OtherMoneyDoc> OtherMoneyService::load(qint64 id, QString* message) {
    try {
        // The bill type is part of the key, so an id of the other kind reads as not found: the
        // same nullopt as a missing id, with no message set.
        const RowSet rs = dm_.rows(QStringLiteral("SELECT * FROM tQTSZMaster WHERE AutoID = ? AND BillType = ?"), {id, int(kind_.billType)});
        if (rs.isEmpty()) return std::nullopt;
        const Row& r = rs.first();
        OtherMoneyDoc d;
        d.AutoID = r.id(QStringLiteral("AutoID"));
        d.BillNo = r.text(QStringLiteral("BillNo"));
        d.date = r.dateTime(QStringLiteral("dtDate")).date();
        d.OptName = r.text(QStringLiteral("OptName"));
        d.Handler = r.text(QStringLiteral("Handler"));
        d.memo = r.text(QStringLiteral("memo"));
        d.zje = r.decimal(QStringLiteral("zje"));
        d.SysCreate = r.integer(QStringLiteral("SysCreate")) == 1;
        for (const Row& l : dm_.rows(QStringLiteral("SELECT * FROM tQTSZDetail WHERE BillNo = ? ORDER BY AutoID"), {d.BillNo}))
            d.lines.push_back({l.text(QStringLiteral("memo")), l.text(QStringLiteral("fkxm")), l.text(QStringLiteral("fkfs")),
                               l.decimal(QStringLiteral("fkje")), l.text(QStringLiteral("InvoiceNo"))});
        return d;
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
        return std::nullopt;
    }
}

QString OtherMoneyService::checkLine(const OtherMoneyLine& l) const {
    // The first missing field wins: an item, then a method, then a nonzero amount. A negative
    // amount passes.
    if (l.fkxm.trimmed().isEmpty()) return kind_.noItem();
    if (l.fkfs.trimmed().isEmpty()) return kind_.noMethod();
    if (l.fkje.isZero()) return kind_.noAmount();
    return {};
}

QString OtherMoneyService::checkHeader(const OtherMoneyDoc& d) const {
    if (d.BillNo.trimmed().isEmpty()) return kind_.noNumber();
    if (!d.date.isValid()) return documents::docText::noDate();
    if (d.OptName.trimmed().isEmpty()) return documents::docText::noOperator();
    if (d.lines.empty()) return kind_.noLines();
    return {};
}

QString OtherMoneyService::check(const OtherMoneyDoc& d) const {
    if (const QString r = checkHeader(d); !r.isEmpty()) return r;
    for (const OtherMoneyLine& l : d.lines)
        if (const QString r = checkLine(l); !r.isEmpty()) return r;
    // What the columns can hold.
    using inputRules::TextField;
    // Width limits come after the presence checks, so a missing field is reported before an
    // overlong one. The texts are measured trimmed, as write stores them.
    if (QString r = inputRules::checkDate(d.date); !r.isEmpty()) return r;
    if (QString r = inputRules::checkTexts({TextField{kind_.numberCaption(), d.BillNo.trimmed(), 30},
                                            TextField{QStringLiteral("操作员"), d.OptName.trimmed(), 100},
                                            TextField{QStringLiteral("经手人"), d.Handler.trimmed(), 100},
                                            TextField{QStringLiteral("备注"), d.memo.trimmed(), 300}});
        !r.isEmpty())
        return r;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const OtherMoneyLine& l = d.lines[i];
        // Line texts are named with the 1-based row, so the third line's overlong invoice number
        // is named 第3行的发票号 in the refusal.
        const QString row = QStringLiteral("第%1行的").arg(i + 1);
        if (QString r = inputRules::checkTexts({TextField{row + QStringLiteral("摘要"), l.memo.trimmed(), 300},
                                                TextField{row + QStringLiteral("项目名称"), l.fkxm.trimmed(), 100},
                                                TextField{row + kind_.methodCaption, l.fkfs.trimmed(), 100},
                                                TextField{row + QStringLiteral("发票号"), l.InvoiceNo.trimmed(), 50}});
            !r.isEmpty())
            return r;
    }
    return {};
}

WriteOutcome OtherMoneyService::save(const OtherMoneyDoc& entered) {
    if (const QString r = check(entered); !r.isEmpty()) return refused(r);
    try {
        // The number is checked before the transaction for an early refusal; write checks it again
        // inside the transaction.
        if (store_.numberExists(entered.BillNo)) return refused(financeText::numberTaken());
    } catch (const DbError& e) {
        return refused(failure(Text::ReadFailed, e));
    }
    try {
        return retryTransaction(dm_, [&] { return write(entered); });
    } catch (const DbError& e) {
        // Another workstation took the number since it was checked.
        if (e.kind() == DbErrorKind::UniqueViolation) {
            logFailure(financeText::numberTaken(), e);
            return refused(financeText::numberTaken());
        }
        try {
            // Any other failure may still come from the number being taken meanwhile, so it is
            // looked up once more. If that read fails too, the write failure is reported instead.
            if (store_.numberExists(entered.BillNo)) return refused(financeText::numberTaken());
        } catch (const DbError&) {
        }
        return refused(failure(Text::WriteFailed, e));
    }
}

// The whole save as one transaction, run again as a whole when it fails.
WriteOutcome OtherMoneyService::write(const OtherMoneyDoc& d) {
    const QString billNo = d.BillNo.trimmed();
    Decimal total;
    // The header total is the plain sum of the line amounts: lines of 100 and -30 store 70.
    for (const OtherMoneyLine& l : d.lines) total += l.fkje;
    Transaction tx(dm_);
    // This check runs inside the transaction, so a number taken between save's check and this
    // write is refused.
    if (store_.numberExists(billNo)) return refused(financeText::numberTaken());
    PreparedStatement line = dm_.prepare(
        QStringLiteral("INSERT INTO tQTSZDetail (BillNo, memo, fkxm, fkfs, InvoiceNo, fkje) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const OtherMoneyLine& l : d.lines) {
        // A line with no memo is stored with its item's name as the memo.
        const QString memo = l.memo.trimmed().isEmpty() ? l.fkxm.trimmed() : l.memo.trimmed();
        line.exec({billNo, memo, l.fkxm.trimmed(), l.fkfs.trimmed(), l.InvoiceNo.trimmed(), l.fkje.toVariant()});
    }
    // The header goes in after its lines and writes SysCreate 0, which load reads as not
    // system-made. Its generated id is what the outcome returns.
    const qint64 id = dm_.insert(QStringLiteral("INSERT INTO tQTSZMaster (BillNo, dtDate, OptName, Handler, memo, BillType, zje, SysCreate) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                                 {billNo, documentDate(d.date), d.OptName.trimmed(), d.Handler.trimmed(), d.memo.trimmed(),
                                  int(kind_.billType), total.toVariant()});
    tx.commit();
    return {true, QStringLiteral("保存成功!"), id};
}

QString OtherMoneyService::refuseDelete(qint64 id) { return store_.refuseDelete(id, kind_.systemMade()); }

WriteOutcome OtherMoneyService::remove(qint64 id) {
    return store_.deleteOne(id, [&] { return deleteDocuments(dm_, {id}); }, kind_.systemMade(), {});
}

QString refuseOtherMoneyListDelete(Tfm_DM& dm, const std::vector<qint64>& ids) { return storeOf(dm).refuseListDelete(ids); }

WriteOutcome removeOtherMoney(Tfm_DM& dm, const std::vector<qint64>& ids) {
    // All ids go through one deleteDocuments call, so one transaction and one lock pass cover the
    // whole list.
    return storeOf(dm).deleteList([&] { return deleteDocuments(dm, ids); });
}

}  // namespace lnjxc::finance
