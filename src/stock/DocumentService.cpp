/*
 * Saves, approves, unapproves and deletes stock documents held as tRKMaster headers with tRKDetail
 * lines, and reads balances from tStoreBalance. Each write runs in retryTransaction with a
 * Transaction, rechecks the header under that transaction (existence, approval, settlement by
 * receipt or payment lines) and turns a refusal into a failed BillOutcome with its message.
 * Database errors are caught outside the retry and classified: a unique violation means the bill
 * number was taken, a transient error means the server was busy, and otherwise the failing step
 * picks the message. Approval and unapproval leave the stock movement to stockcore's procedures;
 * an edit must bring the version beginEdit returned.
 */
#include "stock/DocumentService.h"

#include "data/Database.h"
#include "data/InputRules.h"
#include "data/Messages.h"
#include "stock/BillNumbering.h"
#include "stock/detail/BulkSql.h"
#include "stock/detail/StockCore.h"

#include <set>

namespace lnjxc {

namespace {


// A zero or negative id is bound as a typed long-long NULL, so the column receives NULL rather
// than 0.
QVariant idOrNull(qint64 id) { return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong)); }
// Header texts are bound trimmed of surrounding blanks.
QVariant textOrNull(const QString& s) { return QVariant(s.trimmed()); }

// A notice shown in place of the server's text; the server's detail goes to the log.
QString logged(const QString& notice, const DbError& e) {
    // Returns the notice so a caller can pass it straight to fail().
    logFailure(notice, e);
    return notice;
}

// Both leave the fourth field empty and the refusal unset; runProcedure sets the refusal itself.
BillOutcome fail(const QString& message) { return {false, message, 0, QString(), std::nullopt}; }
BillOutcome succeed(const QString& message, qint64 id = 0) { return {true, message, id, QString(), std::nullopt}; }

// The line columns each kind writes besides goods, quantity, price, amount,
// condition and remark.
struct LineColumns {
    bool counted = false;   // stocktaking: kcsl, yksl
    bool repriced = false;  // re-pricing: kcsl, kcdj
    bool drawn = false;     // consumption and return: cbj, LYDetailID
};
LineColumns lineColumns(TBillType kind) {
    // Stocktaking, re-pricing, consumption and requisition return add extra columns; every other
    // kind writes only the common ones.
    switch (kind) {
    case TBillType::btPD: return {true, false, false};
    case TBillType::btTJ: return {false, true, false};
    case TBillType::btHY:
    case TBillType::btTH: return {false, false, true};
    default: return {};
    }
}

// The header's and lines' texts and the date as the columns can hold them.
// An edit keeps the stored number, whatever the header says.
QString checkInput(const BillHeader& h, const std::vector<BillLine>& lines, BillMode mode) {
    using inputRules::TextField;
    // The date is checked first and the first failing field ends the check, so one message is
    // returned at most.
    if (QString r = inputRules::checkDate(h.dtDate.date()); !r.isEmpty()) return r;
    // On an edit the number is checked as an empty text, so the stored number's length is never
    // retested. Each number is the field's length limit, e.g. 30 for the bill number.
    if (QString r = inputRules::checkTexts({TextField{QStringLiteral("单号"), mode == BillMode::Add ? h.BillNo : QString(), 30},
                                            TextField{QStringLiteral("操作员"), h.OptName.trimmed(), 100},
                                            TextField{QStringLiteral("物品来源或用途"), h.wply.trimmed(), 100},
                                            TextField{QStringLiteral("经手人"), h.Handler.trimmed(), 100},
                                            TextField{QStringLiteral("付款方式"), h.fkfs.trimmed(), 100},
                                            TextField{QStringLiteral("备注"), h.memo.trimmed(), 300},
                                            TextField{QStringLiteral("发票号"), h.InvoiceNo.trimmed(), 50},
                                            TextField{QStringLiteral("客户信息"), h.SHXX.trimmed(), 300},
                                            TextField{QStringLiteral("维修单号"), h.JJDH.trimmed(), 30}});
        !r.isEmpty())
        return r;
    // Reported with a 1-based line number: the third line's remark is named 第3行的备注.
    for (size_t i = 0; i < lines.size(); ++i)
        if (QString r = inputRules::checkText({QStringLiteral("第%1行的备注").arg(i + 1), lines[i].memo.trimmed(), 300}); !r.isEmpty())
            return r;
    return {};
}

// Whether a receipt or payment line still names the number: such a number is
// not given to a new document, or the money would settle it.
bool namedBySettlement(Tfm_DM& dm, const QString& billNo) {
    // LIMIT 1 stops at the first matching row; only whether any row came back matters.
    return dm.cached(QStringLiteral("SELECT 1 FROM tSFKDetail WHERE YWBillNo = ? LIMIT 1")).rows({billNo}).size() > 0;
}

}  // namespace

DocumentService::DocumentService(Tfm_DM& dm) : dm_(dm) {}

QString DocumentService::modifiedByOtherMessage() { return stockText::modifiedByOther(); }

// The number is only proposed: a failed proposal leaves numbered false with its message, and save
// checks the number again.
NewBill DocumentService::newBill(TBillType kind, const QString& operatorName, const QDate& clientDate) {
    NewBill nb;
    nb.header.BillType = kind;
    nb.header.OptName = operatorName.trimmed();
    nb.header.dtDate = clientDate.startOfDay();
    const BillNumber n = NextBillNo(dm_, kind);
    nb.numbered = n.ok;
    nb.header.BillNo = n.billNo;
    nb.message = n.message;
    return nb;
}

// ok is set only after the read succeeds; a missing document then gives exists false and approved
// false.
BillState DocumentService::state(qint64 id) {
    BillState s;
    try {
        const std::optional<stockcore::Header> h = stockcore::readHeader(dm_, id, false);
        s.ok = true;
        s.exists = h.has_value();
        s.approved = h && h->approved;
    } catch (const DbError& e) {
        s.message = failure(Text::ReadFailed, e);
    }
    return s;
}

// These checks run outside a transaction and are repeated by save; the version returned here must
// be passed to save in Edit mode, which refuses when the stored version differs.
BillOutcome DocumentService::beginEdit(qint64 id) {
    try {
        const std::optional<stockcore::Header> h = stockcore::readHeader(dm_, id, false);
        if (!h) return fail(stockText::missing());
        if (h->approved) return fail(stockText::approvedNoEdit());
        if (const QStringList s = stockcore::settlingDocuments(dm_, h->billNo); !s.isEmpty())
            return fail(stockText::settled(s, stockText::SettledOp::Edit));
        BillOutcome o = succeed(QString(), id);
        o.version = h->version;
        return o;
    } catch (const DbError& e) {
        return fail(failure(Text::ReadFailed, e));
    }
}

void DocumentService::computeTotals(BillHeader& h, const std::vector<BillLine>& lines) {
    Decimal zje, zsl;
    for (const BillLine& l : lines) {
        // Stocktaking sums the difference quantity yksl. Re-pricing values each line at (new dj -
        // old kcdj) * sl: 10 units moved from 3.00 to 3.50 add 5.00.
        switch (h.BillType) {
        case TBillType::btPD:
            zje += l.je;
            zsl += l.yksl;
            break;
        case TBillType::btTJ:
            zje += (l.dj - l.kcdj) * l.sl;
            zsl += l.sl;
            break;
        default:
            zje += l.je;
            zsl += l.sl;
        }
    }
    h.zje = zje;
    h.zsl = zsl;
    // Consumption is forced to cash with nothing paid; a requisition return with no paid amount
    // takes the whole total as paid; RJ never records a payment.
    switch (h.BillType) {
    case TBillType::btHY:
        h.fkfs = QStringLiteral("现金");
        h.fkje = Decimal(0);
        break;
    case TBillType::btTH:
        if (h.fkje.isZero()) h.fkje = zje;
        h.yhe = zje - h.fkje;
        break;
    case TBillType::btRJ:
        h.fkje = Decimal(0);
        break;
    default:
        break;
    }
    // For a requisition return this always comes out 0: a total of 100 with fkje 60 gives yhe 40
    // and wfje 100 - 40 - 60 = 0.
    h.wfje = h.zje - h.yhe - h.fkje;
}

// Goods ids are sorted and deduplicated, then looked up a chunk at a time. The loop runs at least
// once, with id 0 in the list when there are no lines, so the stores are always checked and the IN
// clause is never empty.
std::optional<QString> DocumentService::checkCatalogues(const BillHeader& h, const std::vector<BillLine>& lines) {
    const bool transfer = h.BillType == TBillType::btDB;
    std::vector<qint64> wanted;
    for (const BillLine& l : lines) wanted.push_back(l.spid);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // The stores and the first goods in one statement, further goods a chunk at a time.
    std::set<qint64> stores, known;
    size_t from = 0;
    do {
        QVariantList ids;
        for (size_t i = from; i < std::min(wanted.size(), from + stockcore::kListChunk); ++i) ids << wanted[i];
        if (ids.isEmpty()) ids << qint64(0);
        const stockcore::InList in = stockcore::inList(dm_, QStringLiteral("AutoID"), ids);
        const QString goods = QStringLiteral("SELECT 2 AS what, AutoID FROM tProduct WHERE ") + in.sql;
        // For a non-transfer the one store is bound twice, so IN (?, ?) still gets two values. The
        // what column tags each row: 1 for a store, 2 for goods.
        const RowSet rs = from == 0 ? dm_.cached(QStringLiteral("SELECT 1 AS what, AutoID FROM tBase WHERE ccode = ? AND AutoID IN (?, ?) "
                                                                "UNION ALL ") + goods)
                                          .rows(QVariantList{stockcore::kStoreKind, h.StoreID, transfer ? h.StoreID2 : h.StoreID} + in.params)
                                    : dm_.cached(goods).rows(in.params);
        for (const Row& r : rs) (r.integer(QStringLiteral("what")) == 1 ? stores : known).insert(r.id(QStringLiteral("AutoID")));
        from += stockcore::kListChunk;
    } while (from < wanted.size());
    if (!stores.count(h.StoreID)) return stockText::unknownStore(h.StoreID, transfer, false);
    if (transfer && !stores.count(h.StoreID2)) return stockText::unknownStore(h.StoreID2, true, true);
    // Reports the first line, by 1-based number, whose goods id was not found.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!known.count(lines[i].spid)) return stockText::unknownGoods(int(i) + 1, lines[i].spid);
    }
    return std::nullopt;
}

void DocumentService::writeLines(const BillHeader& h, const std::vector<BillLine>& lines) {
    // Only the columns the kind fills: the others stay NULL without being sent.
    const LineColumns c = lineColumns(h.BillType);
    const QString number = QStringLiteral("NUMERIC"), text = QStringLiteral("TEXT"), id = QStringLiteral("BIGINT");
    std::vector<stockcore::Column> columns = {{QStringLiteral("BillNo"), text}, {QStringLiteral("spid"), id},   {QStringLiteral("sl"), number},
                                              {QStringLiteral("dj"), number},   {QStringLiteral("je"), number},   {QStringLiteral("status"), text},
                                              {QStringLiteral("memo"), text}};
    // Row values are appended below in exactly this column order, so both lists must change
    // together.
    if (c.drawn) columns.insert(columns.end(), {{QStringLiteral("cbj"), number}, {QStringLiteral("LYDetailID"), id}});
    if (c.counted || c.repriced) columns.push_back({QStringLiteral("kcsl"), number});
    if (c.counted) columns.push_back({QStringLiteral("yksl"), number});
    if (c.repriced) columns.push_back({QStringLiteral("kcdj"), number});
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (const BillLine& l : lines) {
        QVariantList row{h.BillNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status, l.memo.trimmed()};
        if (c.drawn) row << l.cbj.toVariant() << idOrNull(l.LYDetailID);
        if (c.counted || c.repriced) row << l.kcsl.toVariant();
        if (c.counted) row << l.yksl.toVariant();
        if (c.repriced) row << l.kcdj.toVariant();
        rows.push_back(std::move(row));
    }
    stockcore::insertRows(dm_, QStringLiteral("tRKDetail"), columns, rows);
}

BillOutcome DocumentService::save(BillHeader& header, const std::vector<BillLine>& lines, BillMode mode,
                                  const QString& editVersion) {
    if (mode == BillMode::View) return fail(text(Text::NoData));
    // Works on a copy: the caller's header is overwritten only after the commit, with the trimmed
    // number, the totals and the AutoID.
    BillHeader h = header;
    h.BillNo = h.BillNo.trimmed();
    if (h.BillNo.isEmpty()) return fail(QStringLiteral("对不起,单号不能为空!"));
    if (!h.dtDate.isValid()) return fail(QStringLiteral("对不起,单据日期不能为空!"));
    const bool transfer = h.BillType == TBillType::btDB;
    if (idEmpty(h.StoreID)) return fail(transfer ? QStringLiteral("对不起,出库仓库不能为空!") : QStringLiteral("对不起,仓库不能为空!"));
    if (transfer && idEmpty(h.StoreID2)) return fail(QStringLiteral("对不起,入库仓库不能为空!"));
    // Lines as stored: goods required, the condition sound or damaged (empty means sound).
    std::vector<BillLine> ls = lines;
    for (size_t i = 0; i < ls.size(); ++i) {
        BillLine& l = ls[i];
        if (l.spid <= 0) return fail(stockText::noGoods());
        // An empty condition becomes sound; any text other than the two conditions refuses the
        // save, naming its 1-based line.
        l.status = l.status.trimmed().isEmpty() ? statusSound() : l.status.trimmed();
        if (l.status != statusSound() && l.status != statusDamaged()) return fail(stockText::unknownCondition(int(i) + 1, l.status));
    }
    if (const QString r = checkInput(h, ls, mode); !r.isEmpty()) return fail(r);
    try {
        // Totals that leave the decimal range are refused before any database work.
        computeTotals(h, ls);
    } catch (const ValueOutOfRange& e) {
        return fail(failure(Text::WriteFailed, e));  // the range text alone
    }

    // step records which line statement was running when a DbError escaped, so the catch can name
    // it; it is reset at the start of each attempt.
    enum class Step { Other, DeleteLines, InsertLines };
    Step step = Step::Other;
    try {
        const std::optional<QString> refused = retryTransaction(dm_, [&]() -> std::optional<QString> {
            step = Step::Other;
            Transaction tx(dm_);
            if (std::optional<QString> why = checkCatalogues(h, ls)) return why;
            if (mode == BillMode::Add) {
                // A number still named by settlement lines is refused even when no document holds
                // it.
                if (namedBySettlement(dm_, h.BillNo)) return stockText::billNoTaken();
                // The header goes first: a number taken meanwhile by another
                // workstation meets the unique index before any line is written.
                h.AutoID = dm_.cached(
                                  QStringLiteral("INSERT INTO tRKMaster (BillNo, dtDate, OptName, BillType, StoreID, StoreID2, UnitID, wply, "
                                                 "Handler, yhe, fkfs, fkje, zje, zsl, wfje, memo, InvoiceNo, SHXX, LYRID, JJDH, UpdateTime) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1) RETURNING AutoID"))
                                .insert({h.BillNo, h.dtDate, textOrNull(h.OptName), toInt(h.BillType), idOrNull(h.StoreID), idOrNull(h.StoreID2),
                     idOrNull(h.UnitID), textOrNull(h.wply), textOrNull(h.Handler), h.yhe.toVariant(), textOrNull(h.fkfs),
                     h.fkje.toVariant(), h.zje.toVariant(), h.zsl.toVariant(), h.wfje.toVariant(), textOrNull(h.memo),
                     textOrNull(h.InvoiceNo), textOrNull(h.SHXX), idOrNull(h.LYRID), textOrNull(h.JJDH)});
            } else {
                // Read again inside the transaction, so a document deleted, approved or changed
                // since beginEdit is refused here.
                const std::optional<stockcore::Header> l = stockcore::readHeader(dm_, h.AutoID, true);
                if (!l) return stockText::missing();
                if (l->approved) return stockText::approvedNoEdit();
                if (l->version != editVersion.trimmed()) return stockText::modifiedByOther();
                h.BillNo = l->billNo;  // fixed after the first save
                // Money applied to the document stays applied to what it was.
                if (const QStringList s = stockcore::settlingDocuments(dm_, h.BillNo); !s.isEmpty())
                    return stockText::settled(s, stockText::SettledOp::Edit);
            }
            // Lines are replaced wholesale in both modes: every line of the number is deleted,
            // then the current ones are inserted.
            step = Step::DeleteLines;
            dm_.cached(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?")).exec({h.BillNo});
            step = Step::InsertLines;
            writeLines(h, ls);
            step = Step::Other;
            // Each edit raises UpdateTime by one, and a new header starts at 1; requireOneRow
            // receives the statement's result together with its text.
            if (mode == BillMode::Edit) {
                const QString sql = QStringLiteral(
                    "UPDATE tRKMaster SET dtDate = ?, StoreID = ?, StoreID2 = ?, UnitID = ?, wply = ?, Handler = ?, yhe = ?, fkfs = ?, "
                    "fkje = ?, zje = ?, zsl = ?, wfje = ?, memo = ?, InvoiceNo = ?, SHXX = ?, LYRID = ?, JJDH = ?, "
                    "UpdateTime = UpdateTime + 1 WHERE AutoID = ?");
                requireOneRow(dm_.cached(sql).exec({h.dtDate, idOrNull(h.StoreID), idOrNull(h.StoreID2), idOrNull(h.UnitID),
                                                    textOrNull(h.wply), textOrNull(h.Handler), h.yhe.toVariant(), textOrNull(h.fkfs),
                                                    h.fkje.toVariant(), h.zje.toVariant(), h.zsl.toVariant(), h.wfje.toVariant(),
                                                    textOrNull(h.memo), textOrNull(h.InvoiceNo), textOrNull(h.SHXX), idOrNull(h.LYRID),
                                                    textOrNull(h.JJDH), h.AutoID}),
                              sql);
            }
            tx.commit();
            return std::nullopt;
        });
        if (refused) return fail(*refused);
    } catch (const DbError& e) {
        // The bill number is the only unique column a save writes.
        if (e.kind() == DbErrorKind::UniqueViolation) return fail(logged(stockText::billNoTaken(), e));
        // Busy and unique-number errors take precedence over the step message.
        if (e.isTransient()) return fail(logged(stockText::busy(), e));
        switch (step) {
        case Step::DeleteLines: return fail(failure(QStringLiteral("对不起,删入库明细表失败!"), e));
        case Step::InsertLines: return fail(failure(QStringLiteral("对不起,写入库明细表失败!"), e));
        case Step::Other: break;
        }
        return fail(failure(Text::WriteFailed, e));
    }
    header = h;
    return succeed(QStringLiteral("保存成功!"), h.AutoID);
}

// writing is true only while the procedure runs, so an error there reports a write failure and an
// earlier one reports a failed approval or unapproval. A refusal rolls back and returns both the
// message and the refusal value in o.refusal.
BillOutcome DocumentService::runProcedure(StockOp op, qint64 id, const QString& approverName) {
    const bool approving = op == StockOp::Approve;
    bool writing = false;
    try {
        return retryTransaction(dm_, [&]() -> BillOutcome {
            writing = false;
            Transaction tx(dm_);
            writing = true;
            const stockcore::ProcedureResult r =
                approving ? stockcore::p_UpdateStore(dm_, id, approverName.trimmed()) : stockcore::p_UndoUpdateStore(dm_, id);
            writing = false;
            if (!r.ok()) {
                tx.rollback();
                BillOutcome o = fail(stockText::refusal(*r.refusal, op));
                o.refusal = r.refusal;
                return o;
            }
            tx.commit();
            return succeed(approving ? QStringLiteral("审核成功!") : QStringLiteral("弃审成功!"), id);
        });
    } catch (const DbError& e) {
        if (e.isTransient()) return fail(logged(stockText::busy(), e));
        if (writing) return fail(failure(Text::WriteFailedEx, e));
        return fail(failure(approving ? QStringLiteral("对不起,审核失败") : QStringLiteral("对不起,弃审失败"), e));
    }
}

BillOutcome DocumentService::approve(qint64 id, const QString& approverName) { return runProcedure(StockOp::Approve, id, approverName); }

BillOutcome DocumentService::unapprove(qint64 id) { return runProcedure(StockOp::Unapprove, id, QString()); }

// Same checks as an edit, worded for deletion; lines go before the header, and requireOneRow
// receives the header delete's result with its text.
BillOutcome DocumentService::remove(qint64 id) {
    try {
        const std::optional<QString> refused = retryTransaction(dm_, [&]() -> std::optional<QString> {
            Transaction tx(dm_);
            const std::optional<stockcore::Header> h = stockcore::readHeader(dm_, id, true);
            if (!h) return stockText::missing();
            if (h->approved) return stockText::approvedNoDelete();
            if (const QStringList s = stockcore::settlingDocuments(dm_, h->billNo); !s.isEmpty())
                return stockText::settled(s, stockText::SettledOp::Delete);
            dm_.cached(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?")).exec({h->billNo});
            const QString sql = QStringLiteral("DELETE FROM tRKMaster WHERE AutoID = ?");
            requireOneRow(dm_.cached(sql).exec({id}), sql);
            tx.commit();
            return std::nullopt;
        });
        if (refused) return fail(*refused);
    } catch (const DbError& e) {
        if (e.isTransient()) return fail(logged(stockText::busy(), e));
        return fail(failure(Text::DeleteFailedEx, e));
    }
    return succeed(QStringLiteral("删除成功!"), id);
}

Decimal DocumentService::currentStock(qint64 storeId, qint64 spid, const QString& status) {
    // Looks up the one balance row of the store, goods and trimmed condition; the dialect converts
    // the returned scalar to a Decimal.
    return dm_.dialect().decimal(dm_.cached(QStringLiteral("SELECT sl FROM tStoreBalance WHERE StoreID = ? AND SPID = ? AND Status = ?"))
                                     .scalar({storeId, spid, status.trimmed()}));
}

StockFigures DocumentService::balance(qint64 storeId, qint64 spid, const QString& status) {
    const RowSet rs = dm_.cached(QStringLiteral("SELECT sl, dj FROM tStoreBalance WHERE StoreID = ? AND SPID = ? AND Status = ?"))
                          .rows({storeId, spid, status.trimmed()});
    // No balance row gives default figures; otherwise the first row's quantity and price.
    if (rs.isEmpty()) return {};
    return {rs.first().decimal(QStringLiteral("sl")), rs.first().decimal(QStringLiteral("dj"))};
}

// Pass-throughs to stockcore with this service's database.
QStringList DocumentService::approvedDrawingDocuments(const QString& requisitionNo) {
    return stockcore::approvedDrawingDocuments(dm_, requisitionNo);
}

std::optional<StockRefusal> DocumentService::drawingRefusal(const QString& billNo, TBillType kind) {
    return stockcore::drawingRefusal(dm_, billNo, kind);
}

}  // namespace lnjxc
