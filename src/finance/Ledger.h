#pragma once
// The receivable and payable ledgers: what customers owe and what is owed to
// suppliers, per partner over a period (the totals) and document by document
// with a running amount (the detail).
//
// A side is decided by the kind of document: receivable are the retail and
// wholesale issues and returns and the receipts from customers; payable the
// purchase receipts and returns and the payments to suppliers. Of a trade
// document (approved ones only) the amount due is its total less its discount
// and the amount received or paid is its own fkje, both negated for returns;
// of a receipt or payment the amount received or paid is its amount (negative
// for a refund). Opening = everything before the period; closing = opening +
// due - received; partners whose figures (opening, due, received) are all
// zero are left out of both.
#include "data/Database.h"
#include "finance/FinanceKinds.h"

#include <QDate>
#include <vector>

namespace lnjxc::finance {

enum class LedgerSide { Receivable, Payable };

// The choices of the ledger forms: the period (both days included) and a
// partner's name, compared whole without regard to letter case (empty: every
// partner of the side).
struct LedgerFilter {
    QDate begin;
    QDate end;
    QString partnerName;
};

// One row of the totals (sp_YYZZ / sp_YFZZ).
struct LedgerTotal {
    qint64 UnitID = 0;
    QString Code, Name;
    Decimal qcje;  // opening
    Decimal bcys;  // due in the period
    Decimal bcsk;  // received in the period
    Decimal qmys;  // closing
};

// One row of the detail (sp_YYMX / sp_YFMX): per partner an opening row
// "期初余额" first, then the documents of the period by date.
struct LedgerEntry {
    qint64 ID = 0;  // row number
    qint64 UnitID = 0;
    QString Code, Name;
    QDateTime dtDate;
    QString BillName;  // "期初余额", or the document's kind ("零售出库", "销售收款")
    QString BillNo;
    Decimal ysje;      // due by this row
    Decimal skje;      // received by this row
    Decimal ljys;      // the row's own effect: ysje - skje
    int OrdFlag = 0;   // 1: the row stands for a document (BillID)
    Decimal NewLJJE;   // the running amount after the row
    qint64 BillID = 0; // AutoID of the document (tRKMaster or tSFKMaster)
    int ColorFlag = 0; // 1: a return or a refund, drawn in red
};

// The kinds of each side (what the detail opens, the texts of BillName).
std::vector<TBillType> ledgerTradeKinds(LedgerSide side);
std::vector<TBillType> ledgerReturnKinds(LedgerSide side);
TSFKBillType ledgerMoneyKind(LedgerSide side);
inline QString ledgerOpeningName() { return QStringLiteral("期初余额"); }

// Throw DbError.
std::vector<LedgerTotal> ledgerTotals(Tfm_DM& dm, LedgerSide side, const LedgerFilter& filter);
std::vector<LedgerEntry> ledgerDetail(Tfm_DM& dm, LedgerSide side, const LedgerFilter& filter);
// The detail as the form shows it: the rows of toRowSet(ledgerDetail(...)),
// built straight into a row set.
RowSet ledgerDetailRows(Tfm_DM& dm, LedgerSide side, const LedgerFilter& filter);

// The rows as the forms bind them, by the column names of the totals
// (UnitID, Code, Name, qcje, bcys, bcsk, qmys) and of the detail (ID, UnitID,
// Code, Name, dtDate, BillName, BillNo, ysje, skje, ljys, OrdFlag, NewLJJE,
// BillID, ColorFlag); money as Decimal values.
RowSet toRowSet(const std::vector<LedgerTotal>& rows);
RowSet toRowSet(const std::vector<LedgerEntry>& rows);

}  // namespace lnjxc::finance
