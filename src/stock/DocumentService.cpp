#include "stock/DocumentService.h"

#include "app/Database.h"
#include "app/Messages.h"
#include "stock/BillNumbering.h"
#include "stock/StockProcedures.h"

namespace lnjxc {

namespace {

const QString kMissing = QStringLiteral("对不起,当前单据不存在!");

QVariant idOrNull(qint64 id) { return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong)); }
QVariant textOrNull(const QString& s) { return QVariant(s.trimmed()); }

BillOutcome fail(const QString& message) { return {false, message, 0, QString()}; }
BillOutcome succeed(const QString& message, qint64 id = 0) { return {true, message, id, QString()}; }

struct Locked {
    bool exists = false;
    bool approved = false;
    int billType = 0;
    QString billNo;
    QString version;
};

// Reads the header under lock inside the caller's transaction.
Locked lockHeader(Tfm_DM& dm, qint64 id) {
    Locked l;
    const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo, BillType, UpdateTime, SHDate FROM tRKMaster WHERE AutoID = ?") +
                                  dm.dialect().forUpdate(),
                              {id});
    if (rs.isEmpty()) return l;
    const Row& r = rs.first();
    l.exists = true;
    l.approved = !r.isNull(QStringLiteral("SHDate"));
    l.billType = r.integer(QStringLiteral("BillType"));
    l.billNo = r.text(QStringLiteral("BillNo"));
    l.version = r.text(QStringLiteral("UpdateTime"));
    return l;
}

// Bill numbers of the rows, in the order returned, each on its own line.
QString listNumbers(const RowSet& rs) {
    QStringList out;
    for (const Row& r : rs) out << r.text(QStringLiteral("BillNo"));
    return out.join(QLatin1Char('\r'));
}

}  // namespace

DocumentService::DocumentService(Tfm_DM& dm) : dm_(dm) {}

QString DocumentService::modifiedByOtherMessage() {
    return QStringLiteral("对不起,本单据已被其他操作员修改过,不能保存!\r\r若要编辑,请单击\"取消\"按钮后重新\"编辑\"");
}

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

BillState DocumentService::state(qint64 id) {
    BillState s;
    try {
        const RowSet rs = dm_.rows(QStringLiteral("SELECT SHDate FROM tRKMaster WHERE AutoID = ?"), {id});
        s.readOk = true;
        s.exists = !rs.isEmpty();
        s.approved = s.exists && !rs.first().isNull(QStringLiteral("SHDate"));
    } catch (const DbError& e) {
        s.message = failure(Text::ReadFailed, e);
    }
    return s;
}

BillOutcome DocumentService::beginEdit(qint64 id) {
    try {
        const RowSet rs = dm_.rows(QStringLiteral("SELECT UpdateTime, SHDate FROM tRKMaster WHERE AutoID = ?"), {id});
        if (rs.isEmpty()) return fail(kMissing);
        if (!rs.first().isNull(QStringLiteral("SHDate"))) return fail(QStringLiteral("对不起,该单据已审核,不能编辑!"));
        BillOutcome o = succeed(QString(), id);
        o.version = rs.first().text(QStringLiteral("UpdateTime"));
        return o;
    } catch (const DbError& e) {
        return fail(failure(Text::ReadFailed, e));
    }
}

void DocumentService::computeTotals(BillHeader& h, const std::vector<BillLine>& lines) {
    Decimal zje, zsl;
    for (const BillLine& l : lines) {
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
    h.wfje = h.zje - h.yhe - h.fkje;
}

BillOutcome DocumentService::save(BillHeader& header, const std::vector<BillLine>& lines, BillMode mode,
                                  const QString& editVersion) {
    if (mode == BillMode::View) return fail(text(Text::NoData));
    BillHeader h = header;
    h.BillNo = h.BillNo.trimmed();
    if (h.BillNo.isEmpty()) return fail(QStringLiteral("对不起,单号不能为空!"));
    const bool transfer = h.BillType == TBillType::btDB;
    if (idEmpty(h.StoreID)) return fail(transfer ? QStringLiteral("对不起,出库仓库不能为空!") : QStringLiteral("对不起,仓库不能为空!"));
    if (transfer && idEmpty(h.StoreID2)) return fail(QStringLiteral("对不起,入库仓库不能为空!"));
    try {
        computeTotals(h, lines);
    } catch (const ValueOutOfRange& e) {
        return fail(failure(Text::WriteFailed, e));  // the range text alone
    }

    enum class Step { Other, DeleteLines, InsertLines };
    Step step = Step::Other;
    try {
        Transaction tx(dm_);
        if (mode == BillMode::Add) {
            if (dm_.exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE BillNo = ?"), {h.BillNo}))
                return fail(QStringLiteral("对不起,该单号已存在!"));
            // The header goes first so that a number taken meanwhile by another
            // workstation is caught by the unique index before any line is written.
            Transaction sp(dm_);
            try {
                h.AutoID = dm_.insert(
                    QStringLiteral("INSERT INTO tRKMaster (BillNo, dtDate, OptName, BillType, StoreID, StoreID2, UnitID, wply, "
                                   "Handler, yhe, fkfs, fkje, zje, zsl, wfje, memo, InvoiceNo, SHXX, LYRID, JJDH, UpdateTime) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                    {h.BillNo, h.dtDate, textOrNull(h.OptName), toInt(h.BillType), idOrNull(h.StoreID), idOrNull(h.StoreID2),
                     idOrNull(h.UnitID), textOrNull(h.wply), textOrNull(h.Handler), h.yhe.toVariant(), textOrNull(h.fkfs),
                     h.fkje.toVariant(), h.zje.toVariant(), h.zsl.toVariant(), h.wfje.toVariant(), textOrNull(h.memo),
                     textOrNull(h.InvoiceNo), textOrNull(h.SHXX), idOrNull(h.LYRID), textOrNull(h.JJDH)});
                sp.commit();
            } catch (const DbError&) {
                sp.rollback();
                if (dm_.exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE BillNo = ?"), {h.BillNo}))
                    return fail(QStringLiteral("对不起,该单号已存在!"));
                throw;
            }
        } else {
            const Locked l = lockHeader(dm_, h.AutoID);
            if (!l.exists) return fail(kMissing);
            if (l.approved) return fail(QStringLiteral("对不起,该单据已审核,不能编辑!"));
            if (l.version != editVersion.trimmed()) return fail(modifiedByOtherMessage());
            h.BillNo = l.billNo;  // fixed after the first save
        }

        step = Step::DeleteLines;
        dm_.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {h.BillNo});
        step = Step::InsertLines;
        if (!lines.empty()) {
            switch (h.BillType) {
            case TBillType::btPD: {
                PreparedStatement ins = dm_.prepare(QStringLiteral(
                    "INSERT INTO tRKDetail (BillNo,spid,kcsl,sl,yksl,dj,je,status,memo) VALUES (?,?,?,?,?,?,?,?,?)"));
                for (const BillLine& l : lines)
                    ins.exec({h.BillNo, l.spid, l.kcsl.toVariant(), l.sl.toVariant(), l.yksl.toVariant(), l.dj.toVariant(),
                              l.je.toVariant(), l.status.trimmed(), l.memo.trimmed()});
                break;
            }
            case TBillType::btTJ: {
                PreparedStatement ins = dm_.prepare(QStringLiteral(
                    "INSERT INTO tRKDetail (BillNo,spid,kcsl,sl,kcdj,dj,je,status,memo) VALUES (?,?,?,?,?,?,?,?,?)"));
                for (const BillLine& l : lines)
                    ins.exec({h.BillNo, l.spid, l.kcsl.toVariant(), l.sl.toVariant(), l.kcdj.toVariant(), l.dj.toVariant(),
                              l.je.toVariant(), l.status.trimmed(), l.memo.trimmed()});
                break;
            }
            case TBillType::btHY:
            case TBillType::btTH: {
                PreparedStatement ins = dm_.prepare(QStringLiteral(
                    "INSERT INTO tRKDetail (BillNo,spid,sl,dj,je,status,memo,cbj,LYDetailID) VALUES (?,?,?,?,?,?,?,?,?)"));
                for (const BillLine& l : lines)
                    ins.exec({h.BillNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status.trimmed(),
                              l.memo.trimmed(), l.cbj.toVariant(), idOrNull(l.LYDetailID)});
                break;
            }
            default: {
                PreparedStatement ins = dm_.prepare(
                    QStringLiteral("INSERT INTO tRKDetail (BillNo,spid,sl,dj,je,status,memo) VALUES (?,?,?,?,?,?,?)"));
                for (const BillLine& l : lines)
                    ins.exec({h.BillNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status.trimmed(),
                              l.memo.trimmed()});
            }
            }
        }
        step = Step::Other;
        if (mode == BillMode::Edit) {
            dm_.exec(QStringLiteral("UPDATE tRKMaster SET dtDate = ?, StoreID = ?, StoreID2 = ?, UnitID = ?, wply = ?, Handler = ?, "
                                    "yhe = ?, fkfs = ?, fkje = ?, zje = ?, zsl = ?, wfje = ?, memo = ?, InvoiceNo = ?, SHXX = ?, "
                                    "LYRID = ?, JJDH = ?, UpdateTime = UpdateTime + 1 WHERE AutoID = ?"),
                     {h.dtDate, idOrNull(h.StoreID), idOrNull(h.StoreID2), idOrNull(h.UnitID), textOrNull(h.wply),
                      textOrNull(h.Handler), h.yhe.toVariant(), textOrNull(h.fkfs), h.fkje.toVariant(), h.zje.toVariant(),
                      h.zsl.toVariant(), h.wfje.toVariant(), textOrNull(h.memo), textOrNull(h.InvoiceNo), textOrNull(h.SHXX),
                      idOrNull(h.LYRID), textOrNull(h.JJDH), h.AutoID});
        }
        tx.commit();
    } catch (const DbError& e) {
        switch (step) {
        case Step::DeleteLines: return fail(QStringLiteral("对不起,删入库明细表失败!\r\r") + e.providerMessage());
        case Step::InsertLines: return fail(QStringLiteral("对不起,写入库明细表失败!\r\r") + e.providerMessage());
        case Step::Other: break;
        }
        return fail(failure(Text::WriteFailed, e));
    }
    header = h;
    return succeed(QStringLiteral("保存成功!"), h.AutoID);
}

BillOutcome DocumentService::approve(qint64 id, const QString& approverName) {
    bool writing = false;
    try {
        Transaction tx(dm_);
        const Locked l = lockHeader(dm_, id);
        if (!l.exists) return fail(kMissing);
        if (l.approved) return fail(QStringLiteral("对不起,该单据已审核,不能再审!"));
        if (l.billType == toInt(TBillType::btTJ)) {
            // Re-priced quantities per goods and condition may not exceed the stock.
            const RowSet over = dm_.rows(
                QStringLiteral("SELECT C.code, C.name FROM (SELECT spid, status, SUM(COALESCE(sl, 0)) AS sl FROM tRKDetail "
                               "WHERE BillNo = ? GROUP BY spid, status) A "
                               "LEFT JOIN tStoreBalance B ON B.StoreID = (SELECT StoreID FROM tRKMaster WHERE AutoID = ?) "
                               "AND A.spid = B.SPID AND A.status = B.Status "
                               "LEFT JOIN tProduct C ON A.spid = C.AutoID WHERE A.sl > COALESCE(B.sl, 0)"),
                {l.billNo, id});
            if (!over.isEmpty())
                return fail(QStringLiteral("商品(%1,%2)调价数量不能大于当前库存数量!")
                                .arg(over.first().text(QStringLiteral("code")), over.first().text(QStringLiteral("name"))));
        }
        if (l.billType == toInt(TBillType::btHY) || l.billType == toInt(TBillType::btTH)) {
            const RowSet open = dm_.rows(
                QStringLiteral("SELECT DISTINCT A.BillNo FROM tRKMaster A JOIN tRKDetail B ON A.BillNo = B.BillNo "
                               "WHERE A.BillType = ? AND A.SHDate IS NULL AND B.autoid IN "
                               "(SELECT LYDetailID FROM tRKDetail WHERE BillNo = ?)"),
                {toInt(TBillType::btLY), l.billNo});
            if (!open.isEmpty())
                return fail(QStringLiteral("对不起,当前单据关联有未审核的领用单,不能审核!\r\r关联的单号有：\r") + listNumbers(open));
        }
        writing = true;
        const ProcedureResult r = p_UpdateStore(dm_, id, l.billType);
        if (!r.ok()) {
            tx.rollback();
            QString msg = QStringLiteral("对不起,执行审核过程失败!");
            if (!r.reason.isEmpty()) msg += QStringLiteral("\r\r") + r.reason;
            return fail(msg);
        }
        dm_.exec(QStringLiteral("UPDATE tRKMaster SET SHName = ?, SHDate = ") + dm_.dialect().now() +
                     QStringLiteral(", UpdateTime = UpdateTime + 1 WHERE AutoID = ?"),
                 {approverName.trimmed(), id});
        writing = false;
        tx.commit();
    } catch (const DbError& e) {
        return fail(writing ? failure(Text::WriteFailedEx, e) : failure(QStringLiteral("对不起,审核失败"), e));
    }
    return succeed(QStringLiteral("审核成功!"), id);
}

BillOutcome DocumentService::unapprove(qint64 id) {
    bool writing = false;
    try {
        Transaction tx(dm_);
        const Locked l = lockHeader(dm_, id);
        if (!l.exists) return fail(kMissing);
        if (!l.approved) return fail(QStringLiteral("对不起,该单据未审核,不能弃审!"));
        if (l.billType == toInt(TBillType::btLY)) {
            const RowSet linked = dm_.rows(
                QStringLiteral("SELECT DISTINCT A.BillNo FROM tRKMaster A JOIN tRKDetail B ON A.BillNo = B.BillNo "
                               "WHERE A.BillType IN (?, ?) AND A.SHDate IS NOT NULL AND B.LYDetailID IN "
                               "(SELECT autoid FROM tRKDetail WHERE BillNo = ?)"),
                {toInt(TBillType::btHY), toInt(TBillType::btTH), l.billNo});
            if (!linked.isEmpty())
                return fail(QStringLiteral("对不起,当前单据关联有已审核的耗用单或退回单,不能弃审!\r\r关联的单号有：\r") +
                            listNumbers(linked));
        }
        writing = true;
        const ProcedureResult r = p_UndoUpdateStore(dm_, id, l.billType);
        if (!r.ok()) {
            tx.rollback();
            QString msg = QStringLiteral("对不起,执行弃审过程失败!");
            if (!r.reason.isEmpty()) msg += QStringLiteral("\r\r") + r.reason;
            return fail(msg);
        }
        dm_.exec(QStringLiteral("UPDATE tRKMaster SET SHName = NULL, SHDate = NULL, UpdateTime = UpdateTime + 1 WHERE AutoID = ?"),
                 {id});
        writing = false;
        tx.commit();
    } catch (const DbError& e) {
        return fail(writing ? failure(Text::WriteFailedEx, e) : failure(QStringLiteral("对不起,弃审失败"), e));
    }
    return succeed(QStringLiteral("弃审成功!"), id);
}

BillOutcome DocumentService::remove(qint64 id) {
    try {
        Transaction tx(dm_);
        const Locked l = lockHeader(dm_, id);
        if (!l.exists) return fail(kMissing);
        if (l.approved) return fail(QStringLiteral("对不起,该单据已审核,不能删除!"));
        dm_.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {l.billNo});
        dm_.exec(QStringLiteral("DELETE FROM tRKMaster WHERE AutoID = ?"), {id});
        tx.commit();
    } catch (const DbError& e) {
        return fail(failure(Text::DeleteFailedEx, e));
    }
    return succeed(QStringLiteral("删除成功!"), id);
}

Decimal DocumentService::currentStock(qint64 storeId, qint64 spid, const QString& status) {
    return dm_.dialect().decimal(dm_.scalar(QStringLiteral("SELECT sl FROM tStoreBalance WHERE StoreID = ? AND SPID = ? AND Status = ?"),
                                            {storeId, spid, status.trimmed()}));
}

std::optional<qint64> DocumentService::browse(TBillType kind, BillStep step, qint64 currentId, QString* message) {
    QString sql;
    QVariantList params{toInt(kind)};
    switch (step) {
    case BillStep::First: sql = QStringLiteral("SELECT AutoID FROM tRKMaster WHERE BillType = ? ORDER BY AutoID LIMIT 1"); break;
    case BillStep::Last: sql = QStringLiteral("SELECT AutoID FROM tRKMaster WHERE BillType = ? ORDER BY AutoID DESC LIMIT 1"); break;
    case BillStep::Previous:
        sql = QStringLiteral("SELECT AutoID FROM tRKMaster WHERE BillType = ? AND AutoID < ? ORDER BY AutoID DESC LIMIT 1");
        params << currentId;
        break;
    case BillStep::Next:
        sql = QStringLiteral("SELECT AutoID FROM tRKMaster WHERE BillType = ? AND AutoID > ? ORDER BY AutoID LIMIT 1");
        params << currentId;
        break;
    }
    try {
        const QVariant v = dm_.scalar(sql, params);
        if (v.isValid() && !v.isNull()) return v.toLongLong();
        if (message && step == BillStep::Previous) *message = QStringLiteral("当前已是第一条记录!");
        if (message && step == BillStep::Next) *message = QStringLiteral("当前已是最后一条记录!");
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
    }
    return std::nullopt;
}

}  // namespace lnjxc
