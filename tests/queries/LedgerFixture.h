#pragma once
// Dated stock documents for the ledger suites, on the stock suites' builders.
#include "../stock/StockFixture.h"
#include "queries/StockLedger.h"

namespace lnjxc::test {

inline Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

class LedgerTest : public StockTest {
protected:
    // Saves a document dated `day` (at ten in the morning); 0 and a failure when refused.
    qint64 saveOn(const QDate& day, TBillType kind, qint64 store, const std::vector<L>& lines, qint64 store2 = 0) {
        DocumentService svc(dm());
        NewBill nb = svc.newBill(kind, QStringLiteral("测试员"), day);
        EXPECT_TRUE(nb.numbered) << nb.message.toStdString();
        nb.header.dtDate = QDateTime(day, QTime(10, 0));
        nb.header.StoreID = store;
        nb.header.StoreID2 = store2;
        const BillOutcome o = svc.save(nb.header, toLines(lines), BillMode::Add);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return o.id;
    }
    qint64 postOn(const QDate& day, TBillType kind, qint64 store, const std::vector<L>& lines, qint64 store2 = 0) {
        const qint64 id = saveOn(day, kind, store, lines, store2);
        const BillOutcome o = approve(id);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return id;
    }

    static ledger::LedgerFilter period(const QDate& begin, const QDate& end, const SqlFilter& where = {}) {
        ledger::LedgerFilter f;
        f.begin = begin;
        f.end = end;
        f.where = where;
        return f;
    }
};

}  // namespace lnjxc::test
