/*
 * Fixture for the stock suites, built on DbTest: stores and goods are inserted straight into tBase
 * and tProduct, while documents go through DocumentService. A case table of L rows is turned into
 * BillLines by toLines, which trySave hands to the service after newBill has numbered the
 * document. saveDoc, post and approve build on each other in that order. Results are read back
 * from tStoreBalance and from the tRKDetail lines joined to their master. The optional Tfm_DM
 * pointer sends inserts and saves to another connection instead of dm().
 */
#pragma once
// Builders for the stock suites: stores, goods and documents with lines.
#include "TestDb.h"
#include "data/Database.h"
#include "stock/DocumentService.h"

#include <ostream>
#include <vector>

namespace lnjxc {
// Googletest looks up PrintTo by argument-dependent lookup, so it must sit in Decimal's namespace
// to print a failed EXPECT_EQ on Decimals as text.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toShortString().toStdString(); }
}  // namespace lnjxc

namespace lnjxc::test {

// One tStoreBalance row; balance answers a default Bal, with exists false, when no row matches.
struct Bal {
    Decimal sl, dj, je;
    bool exists = false;
};

// A document line in a table of cases: goods, quantity, price, stocktaking
// difference, condition, requisition line.
struct L {
    qint64 spid = 0;
    Decimal sl;
    Decimal dj;
    Decimal yksl;
    QString status = statusSound();
    qint64 ly = 0;
    // Copied unchanged into BillLine::cbj; line() leaves it, yksl and ly at their defaults.
    Decimal cbj;
};

// A line of `goods`: quantity and price as text.
inline L line(qint64 goods, const char* sl, const char* dj = "0", const QString& status = statusSound()) {
    L l;
    l.spid = goods;
    l.sl = Decimal::fromString(QString::fromLatin1(sl));
    l.dj = Decimal::fromString(QString::fromLatin1(dj));
    l.status = status;
    return l;
}

class StockTest : public DbTest {
protected:
    // Store codes come from codes_, so the stores of one test are S1, S2, … in creation order.
    qint64 addStore(const QString& name, Tfm_DM* on = nullptr) {
        Tfm_DM& d = on ? *on : dm();
        return d.insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, '', 0, 1)"),
                        {QStringLiteral("S%1").arg(++codes_), name});
    }
    qint64 addGoods(const QString& code, const QString& name, Decimal zxjj = Decimal(0), Tfm_DM* on = nullptr) {
        Tfm_DM& d = on ? *on : dm();
        return d.insert(QStringLiteral("INSERT INTO tProduct (code, name, zxjj) VALUES (?, ?, ?)"), {code, name, zxjj.toVariant()});
    }

    // When yksl is non-zero the amount is the difference times the price, not the counted quantity
    // times it. For example, sl 12, yksl 2 and dj 3 give kcsl 10 and je 6 rather than 36.
    static std::vector<BillLine> toLines(const std::vector<L>& ls) {
        std::vector<BillLine> out;
        for (const L& l : ls) {
            BillLine b;
            b.spid = l.spid;
            b.sl = l.sl;
            b.dj = l.dj;
            b.je = l.sl * l.dj;
            b.status = l.status;
            b.yksl = l.yksl;
            b.kcsl = l.sl - l.yksl;
            b.LYDetailID = l.ly;
            b.cbj = l.cbj;
            if (!l.yksl.isZero()) b.je = l.yksl * l.dj;
            out.push_back(b);
        }
        return out;
    }

    // Saves a new document and answers the save's outcome.
    BillOutcome trySave(TBillType kind, qint64 store, const std::vector<L>& lines, qint64 store2 = 0, Tfm_DM* on = nullptr) {
        Tfm_DM& d = on ? *on : dm();
        DocumentService svc(d);
        // EXPECT rather than ASSERT: an unnumbered document still reaches save, whose outcome the
        // caller sees.
        NewBill nb = svc.newBill(kind, QStringLiteral("测试员"));
        EXPECT_TRUE(nb.numbered) << nb.message.toStdString();
        nb.header.StoreID = store;
        // Tests pass a second store only for transfers; 0 elsewhere.
        nb.header.StoreID2 = store2;
        return svc.save(nb.header, toLines(lines), BillMode::Add);
    }
    // Saves a new document; returns its AutoID (0 and a test failure when refused).
    qint64 saveDoc(TBillType kind, qint64 store, const std::vector<L>& lines, qint64 store2 = 0, Tfm_DM* on = nullptr) {
        const BillOutcome o = trySave(kind, store, lines, store2, on);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return o.id;
    }
    // Always on dm(), even for documents saved through another connection.
    BillOutcome approve(qint64 id) { return DocumentService(dm()).approve(id, QStringLiteral("审核员")); }
    BillOutcome unapprove(qint64 id) { return DocumentService(dm()).unapprove(id); }
    // Saves and approves; the approval must succeed.
    qint64 post(TBillType kind, qint64 store, const std::vector<L>& lines, qint64 store2 = 0) {
        // post has no connection parameter, so it always works on dm().
        const qint64 id = saveDoc(kind, store, lines, store2);
        const BillOutcome o = approve(id);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return id;
    }

    // Keyed by store, goods and condition; the default condition is the sound one.
    Bal balance(qint64 store, qint64 spid, const QString& status = statusSound()) {
        const RowSet rs = dm().rows(QStringLiteral("SELECT sl, dj, je FROM tStoreBalance WHERE StoreID = ? AND SPID = ? AND Status = ?"),
                                    {store, spid, status});
        if (rs.isEmpty()) return {};
        return {rs.first().decimal(QStringLiteral("sl")), rs.first().decimal(QStringLiteral("dj")),
                rs.first().decimal(QStringLiteral("je")), true};
    }
    // cbj of the document's lines in line order (NULL reads as -1).
    std::vector<Decimal> lineCosts(qint64 id) {
        std::vector<Decimal> out;
        // Ordering by detail autoid yields the lines in the order they were saved.
        for (const Row& r : dm().rows(QStringLiteral("SELECT D.cbj FROM tRKDetail D JOIN tRKMaster M ON M.BillNo = D.BillNo "
                                                     "WHERE M.AutoID = ? ORDER BY D.autoid"),
                                      {id}))
            out.push_back(r.isNull(QStringLiteral("cbj")) ? Decimal(-1) : r.decimal(QStringLiteral("cbj")));
        return out;
    }
    // Detail autoids in save order; the requisition test links return lines to them.
    std::vector<qint64> lineIds(qint64 id) {
        std::vector<qint64> out;
        for (const Row& r : dm().rows(QStringLiteral("SELECT D.autoid FROM tRKDetail D JOIN tRKMaster M ON M.BillNo = D.BillNo "
                                                     "WHERE M.AutoID = ? ORDER BY D.autoid"),
                                      {id}))
            out.push_back(r.id(QStringLiteral("autoid")));
        return out;
    }
    bool approved(qint64 id) { return DocumentService(dm()).state(id).approved; }

    static Decimal D(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

private:
    // Per fixture instance and starting at 0, so the first store is S1.
    int codes_ = 0;
};

}  // namespace lnjxc::test
