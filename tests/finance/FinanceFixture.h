#pragma once
// Builders for the finance suites: partners with a balance, approved trade
// documents of a partner with their total, discount and amount paid at once,
// receipts and payments entered through the form's model, and the balance
// and open amounts read back.
#include "../documents/DocFixture.h"
#include "finance/SettlementModel.h"
#include "stock/BillNumbering.h"

#include <QDate>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace lnjxc::test {

inline QStringList financeRights() {
    QStringList out;
    for (const char* prefix : {"0701", "0702", "0703", "0704"})
        for (TRightOp op : {TRightOp::roAdd, TRightOp::roDelete, TRightOp::roView, TRightOp::roPrint, TRightOp::roDesign, TRightOp::roUpload})
            out << rightCode(QString::fromLatin1(prefix), op);
    return out;
}

class FinanceTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        login(financeRights());
    }

    // A partner of a type with its running balance (NULL when `balance` is null).
    qint64 partner(const QString& code, const QString& name, const QString& prop, const char* balance = nullptr, Tfm_DM* on = nullptr) {
        Tfm_DM& d = on ? *on : dm();
        return d.insert(QStringLiteral("INSERT INTO tUnit (code, name, py, Prop, jcje, stop) VALUES (?, ?, '', ?, ?, 0)"),
                        {code, name, prop, balance ? D(balance).toVariant() : QVariant(QMetaType(QMetaType::LongLong))});
    }
    qint64 customerOf(const char* balance = nullptr) {
        const int n = ++partners_;
        return partner(QStringLiteral("K%1").arg(n), QStringLiteral("客户%1").arg(n), QStringLiteral("客户"), balance);
    }
    qint64 supplierOf(const char* balance = nullptr) {
        const int n = ++partners_;
        return partner(QStringLiteral("V%1").arg(n), QStringLiteral("供应商%1").arg(n), QStringLiteral("供应商"), balance);
    }

    // A trade document of a partner as the stock documents leave it: total,
    // discount, paid at once, approved (SHDate) unless told otherwise.
    struct Trade {
        qint64 id = 0;
        QString billNo;
    };
    Trade trade(TBillType kind, qint64 unit, const QDate& day, const char* zje, const char* yhe = "0", const char* fkje = "0",
                bool approved = true) {
        Trade t;
        t.billNo = FormatBillNo(kind, day, ++trades_);
        const Decimal total = D(zje), discount = D(yhe), paid = D(fkje);
        t.id = dm().insert(QStringLiteral("INSERT INTO tRKMaster (BillNo, dtDate, OptName, BillType, StoreID, UnitID, zje, yhe, fkje, wfje, zsl, "
                                          "SHName, SHDate) VALUES (?, ?, '测试员', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                           {t.billNo, day.startOfDay().addSecs(9 * 3600), toInt(kind), store, unit, total.toVariant(), discount.toVariant(),
                            paid.toVariant(), (total - discount - paid).toVariant(), approved ? QVariant(QStringLiteral("审核员")) : QVariant(),
                            approved ? QVariant(day.startOfDay().addSecs(20 * 3600)) : QVariant(QMetaType(QMetaType::QDateTime))});
        return t;
    }

    Decimal balanceOf(qint64 unit, Tfm_DM* on = nullptr) {
        Tfm_DM& d = on ? *on : dm();
        return d.rows(QStringLiteral("SELECT jcje FROM tUnit WHERE AutoID = ?"), {unit}).first().decimal(QStringLiteral("jcje"));
    }
    // The open amounts of the partner's documents as a new receipt (payment) lists them.
    std::vector<Decimal> openOf(qint64 unit, const finance::SettlementKind& kind = finance::receiptKind()) {
        std::vector<Decimal> out;
        for (const finance::SettlementLine& l : finance::SettlementService(dm(), kind).readPartner(unit, true).open) out.push_back(l.wfje);
        return out;
    }
    // What the partner's stored receipts and payments moved its balance by.
    Decimal movementsOf(qint64 unit) {
        return dm().rows(QStringLiteral("SELECT SUM(bcjc) - SUM(scjc) AS moved FROM tSFKMaster WHERE UnitID = ?"), {unit})
            .first()
            .decimal(QStringLiteral("moved"));
    }

    std::unique_ptr<finance::SettlementModel> settlement(ScriptPrompter& p, const finance::SettlementKind& kind = finance::receiptKind(),
                                                        Tfm_DM* on = nullptr) {
        return std::make_unique<finance::SettlementModel>(on ? *on : dm(), Session::current(), kind, p);
    }
    // A new document of the type for the partner with the amount typed, left in add mode.
    void enter(finance::SettlementModel& m, qint64 unit, finance::PaymentType type, const char* amount, bool useBalance = true) {
        ASSERT_TRUE(m.add()) << m.kind().caption.toStdString();
        m.setType(type);
        m.setUseBalance(useBalance);
        ASSERT_TRUE(m.choosePartner(TRecordId(unit), QStringLiteral("往来单位")));
        m.setAmount(D(amount));
    }
    static std::vector<Decimal> sharesOf(const finance::SettlementModel& m) {
        std::vector<Decimal> out;
        for (int i = 0; i < m.lineCount(); ++i) out.push_back(m.line(i).fkje);
        return out;
    }
    // A receipt or payment of `amount` saved on a day (its document date).
    void money(const finance::SettlementKind& kind, qint64 unit, const QDate& day, finance::PaymentType type, const char* amount) {
        ScriptPrompter p;
        auto m = settlement(p, kind);
        enter(*m, unit, type, amount);
        m->setDate(day);
        ASSERT_TRUE(m->save()) << p.last().toStdString();
    }

    // The receivable ledger's fixture, over March 2024 (ledgerBegin .. ledgerEnd).
    // Before March: 1000 issued, 300 received (opening 700). In March: 450 due
    // and 100 paid at once on a retail issue, a return of 150, a receipt of 280:
    // due 300, received 380, closing 620. Besides: an unapproved issue, issues
    // after the period, a supplier's purchase and a customer whose documents
    // cancel out (all figures zero).
    struct ReceivableFixture {
        QString name;  // the partner's name, with quotes
        qint64 unit = 0, idle = 0, later = 0, vendor = 0;
        Trade issued, retail, returned;
        qint64 receiptId = 0;  // the March receipt
        QString receiptNo;
    };
    ReceivableFixture receivableFixture() {
        using finance::PaymentType;
        ReceivableFixture f;
        f.name = QStringLiteral("王's \"五金\"");
        f.unit = partner(QStringLiteral("C001"), f.name, QStringLiteral("客户"));
        f.idle = partner(QStringLiteral("C002"), QStringLiteral("无往来客户"), QStringLiteral("客户"));
        f.later = partner(QStringLiteral("C003"), QStringLiteral("四月客户"), QStringLiteral("客户"));
        f.vendor = supplierOf();
        f.issued = trade(TBillType::btPF, f.unit, QDate(2024, 2, 10), "1000");
        money(finance::receiptKind(), f.unit, QDate(2024, 2, 20), PaymentType::Settle, "300");
        f.retail = trade(TBillType::btLS, f.unit, QDate(2024, 3, 5), "500", "50", "100");
        f.returned = trade(TBillType::btLT, f.unit, QDate(2024, 3, 10), "150");
        money(finance::receiptKind(), f.unit, QDate(2024, 3, 15), PaymentType::Advance, "280");
        trade(TBillType::btPF, f.unit, QDate(2024, 3, 20), "999", "0", "0", false);  // not approved: not counted
        trade(TBillType::btPF, f.unit, QDate(2024, 4, 2), "77");                     // after the period
        trade(TBillType::btPF, f.later, QDate(2024, 4, 3), "88");
        trade(TBillType::btCG, f.vendor, QDate(2024, 3, 3), "500");  // the other side
        trade(TBillType::btPF, f.idle, QDate(2024, 3, 7), "40");
        trade(TBillType::btPT, f.idle, QDate(2024, 3, 8), "40");
        money(finance::receiptKind(), f.idle, QDate(2024, 3, 9), PaymentType::Advance, "10");
        money(finance::receiptKind(), f.idle, QDate(2024, 3, 9), PaymentType::Refund, "10");
        const Row r = dm().rows(QStringLiteral("SELECT AutoID, BillNo FROM tSFKMaster WHERE UnitID = ? AND dtDate >= ?"),
                                {f.unit, QDateTime(ledgerBegin.startOfDay())})
                          .first();
        f.receiptId = r.id(QStringLiteral("AutoID"));
        f.receiptNo = r.text(QStringLiteral("BillNo"));
        return f;
    }

    static std::vector<Decimal> Ds(std::initializer_list<const char*> values) {
        std::vector<Decimal> out;
        for (const char* v : values) out.push_back(D(v));
        return out;
    }

    const QDate day0{2024, 3, 1};
    const QDate ledgerBegin{2024, 3, 1};
    const QDate ledgerEnd{2024, 3, 31};

private:
    int partners_ = 0;
    int trades_ = 0;
};

}  // namespace lnjxc::test
