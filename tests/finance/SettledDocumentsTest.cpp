// Trade documents that receipts and payments settle: they stay as the money
// found them (no un-approval, edit or delete while settled, no number handed
// out again), settlement lines name their documents exactly, and the finance
// services refuse what the columns cannot hold with the program's texts.
#include "../stock/Workstations.h"
#include "FinanceFixture.h"
#include "data/InputRules.h"
#include "documents/DocumentTexts.h"
#include "finance/OtherMoneyService.h"
#include "stock/BillNumbering.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

using namespace lnjxc;
using namespace lnjxc::test;
using finance::PaymentType;
using K = TBillType;

namespace {

class SettledDocumentsTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        post(K::btCG, store, {line(g1, "1000", "1")});  // stock for the issues
    }

    // A trade document of one line, saved and approved through the document service.
    Trade tradeDoc(K kind, qint64 unit, const char* amount, Tfm_DM* on = nullptr) {
        DocumentService svc(on ? *on : dm());
        NewBill nb = svc.newBill(kind, QStringLiteral("测试员"));
        nb.header.StoreID = store;
        nb.header.UnitID = unit;
        const BillOutcome saved = svc.save(nb.header, {billLine(amount)}, BillMode::Add);
        EXPECT_TRUE(saved.ok) << saved.message.toStdString();
        const BillOutcome approved = svc.approve(saved.id, QStringLiteral("审核员"));
        EXPECT_TRUE(approved.ok) << approved.message.toStdString();
        return {saved.id, nb.header.BillNo};
    }
    BillLine billLine(const char* amount) const {
        BillLine l;
        l.spid = g1;
        l.sl = Decimal(1);
        l.dj = D(amount);
        l.je = D(amount);
        return l;
    }
    // Saves a settling receipt (payment) of `amount` for the partner; its number.
    QString settle(const finance::SettlementKind& kind, qint64 unit, const char* amount) {
        ScriptPrompter p;
        auto m = settlement(p, kind);
        enter(*m, unit, PaymentType::Settle, amount, false);
        EXPECT_TRUE(m->save()) << p.last().toStdString();
        return m->doc().BillNo;
    }
    // An edit of the document to one line of `amount` through the document
    // service: started as the form starts it, or (`started` false) saved at
    // once with the stored row version, as a form that started earlier would.
    BillOutcome edit(qint64 id, const char* amount, bool started = true) {
        DocumentService svc(dm());
        QString version = dm().scalar(QStringLiteral("SELECT UpdateTime FROM tRKMaster WHERE AutoID = ?"), {id}).toString();
        if (started) {
            const BillOutcome begun = svc.beginEdit(id);
            if (!begun.ok) return begun;
            version = begun.version;
        }
        const Row r = dm().rows(QStringLiteral("SELECT BillNo, BillType, StoreID, UnitID FROM tRKMaster WHERE AutoID = ?"), {id}).first();
        BillHeader h;
        h.AutoID = id;
        h.BillNo = r.text(QStringLiteral("BillNo"));
        h.BillType = *billTypeFromInt(r.integer(QStringLiteral("BillType")));
        h.dtDate = day0.startOfDay();
        h.StoreID = r.id(QStringLiteral("StoreID"));
        h.UnitID = r.id(QStringLiteral("UnitID"));
        return svc.save(h, {billLine(amount)}, BillMode::Edit, version);
    }

    // A receipt as a form hands it to the service: the partner's balance as
    // it is now, no lines.
    finance::SettlementDoc receipt(const QString& number, qint64 unit, PaymentType type, const char* amount) {
        finance::SettlementDoc d;
        d.BillNo = number;
        d.date = day0;
        d.OptName = QStringLiteral("测试员");
        d.UnitID = unit;
        d.fklx = finance::receiptKind().typeText(type);
        d.fkje = D(amount);
        d.scjc = balanceOf(unit);
        return d;
    }
    finance::OtherMoneyDoc income(const QString& number, const QString& memo = {}) {
        finance::OtherMoneyDoc d;
        d.BillNo = number;
        d.date = day0;
        d.OptName = QStringLiteral("测试员");
        d.lines.push_back({memo, QStringLiteral("房租收入"), QStringLiteral("现金"), D("5"), QString()});
        return d;
    }

    int count(const QString& sql) { return dm().scalar(sql).toInt(); }
    // What must hold whatever happened: every settlement line names an
    // existing, approved document, and none is settled beyond its amount due.
    void expectBooksSound() {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail D WHERE NOT EXISTS "
                                       "(SELECT 1 FROM tRKMaster M WHERE M.BillNo = D.YWBillNo)")),
                  0)
            << "a line names a missing document";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail D JOIN tRKMaster M ON M.BillNo = D.YWBillNo WHERE M.SHDate IS NULL")), 0)
            << "a line settles an unapproved document";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT M.BillNo FROM tRKMaster M JOIN tSFKDetail D ON D.YWBillNo = M.BillNo "
                                       "GROUP BY M.BillNo, M.zje, M.yhe, M.fkje "
                                       "HAVING SUM(D.fkje) > COALESCE(M.zje, 0) - COALESCE(M.yhe, 0) - COALESCE(M.fkje, 0)) X")),
                  0)
            << "a document is settled beyond its amount due";
    }
    static QString settledText(const QString& verb, const QString& receipt) {
        return QStringLiteral("对不起,当前单据关联有收付款单,不能") + verb + QStringLiteral("!\r\r关联的单号有：\r") + receipt;
    }
};

// ------------------------------------------------------------ the two sequences of the field test

TEST_P(SettledDocumentsTest, ASettledDocumentIsNeitherUnapprovedNorEditedNorDeleted) {
    struct Case {
        const char* name;
        K kind;
        bool receipt;
    };
    for (const Case& c : {Case{"wholesale issue", K::btPF, true}, Case{"retail issue", K::btLS, true}, Case{"purchase receipt", K::btCG, false}}) {
        SCOPED_TRACE(c.name);
        const finance::SettlementKind& kind = c.receipt ? finance::receiptKind() : finance::paymentKind();
        const qint64 unit = c.receipt ? customerOf() : supplierOf();
        const Trade t = tradeDoc(c.kind, unit, "487.07");
        const QString money = settle(kind, unit, "487.07");
        DocumentService svc(dm());

        // Un-approving, then editing it down to 1.00 and approving again, is
        // refused at its first step: the document stays settled as it was.
        BillOutcome o = svc.unapprove(t.id);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, settledText(QStringLiteral("弃审"), money));
        ASSERT_TRUE(o.refusal.has_value());
        EXPECT_EQ(o.refusal->kind, StockRefusalKind::SettledByMoney);
        EXPECT_TRUE(approved(t.id));
        EXPECT_EQ(edit(t.id, "1").message, QStringLiteral("对不起,该单据已审核,不能编辑!"));
        EXPECT_EQ(svc.remove(t.id).message, QStringLiteral("对不起,该单据已审核,不能删除!"));
        EXPECT_EQ(openOf(unit, kind), std::vector<Decimal>{}) << "nothing open, nothing to pay back";
        expectBooksSound();

        // Once the money is taken back, the document is free again.
        ScriptPrompter p;
        auto m = settlement(p, kind);
        ASSERT_TRUE(m->loadBill(TRecordId(dm().scalar(QStringLiteral("SELECT AutoID FROM tSFKMaster WHERE BillNo = ?"), {money}).toLongLong())));
        p.answers = {true};
        ASSERT_TRUE(m->remove()) << p.last().toStdString();
        ASSERT_TRUE(svc.unapprove(t.id).ok);
        ASSERT_TRUE(edit(t.id, "1").ok);
        ASSERT_TRUE(svc.approve(t.id, QStringLiteral("审核员")).ok);
        EXPECT_EQ(openOf(unit, kind), std::vector<Decimal>{Decimal(1)});
        expectBooksSound();
    }
}

TEST_P(SettledDocumentsTest, ADocumentLeftUnapprovedWithItsMoneyIsNotEditedOrDeletedAndItsNumberStaysTaken) {
    const qint64 unit = customerOf();
    const Trade t = tradeDoc(K::btPF, unit, "347.85");
    const QString money = settle(finance::receiptKind(), unit, "347.85");
    // An earlier version un-approved settled documents: one is left so.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET SHName = NULL, SHDate = NULL WHERE AutoID = ?"), {t.id});
    DocumentService svc(dm());
    EXPECT_EQ(edit(t.id, "1").message, settledText(QStringLiteral("编辑"), money));
    EXPECT_EQ(edit(t.id, "1", false).message, settledText(QStringLiteral("编辑"), money));
    EXPECT_EQ(svc.remove(t.id).message, settledText(QStringLiteral("删除"), money));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tRKMaster WHERE AutoID = %1").arg(t.id)), 1);
    EXPECT_EQ(dm().rows(QStringLiteral("SELECT zje FROM tRKMaster WHERE AutoID = ?"), {t.id}).first().decimal(QStringLiteral("zje")), D("347.85"));

    // ... and one deleted: its number is never handed out again, so no new
    // issue starts with the customer's money already applied to it.
    dm().exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {t.billNo});
    dm().exec(QStringLiteral("DELETE FROM tRKMaster WHERE AutoID = ?"), {t.id});
    const NewBill next = svc.newBill(K::btPF, QStringLiteral("测试员"));
    ASSERT_TRUE(next.numbered);
    EXPECT_NE(next.header.BillNo, t.billNo);
    EXPECT_EQ(next.header.BillNo.right(4).toInt(), t.billNo.right(4).toInt() + 1);
    BillHeader typed = next.header;
    typed.BillNo = t.billNo.toLower();
    typed.StoreID = store;
    typed.UnitID = unit;
    EXPECT_EQ(svc.save(typed, {billLine("10")}, BillMode::Add).message, QStringLiteral("对不起,该单号已存在!"));
    const Trade fresh = tradeDoc(K::btPF, unit, "10");
    EXPECT_EQ(fresh.billNo, next.header.BillNo);
    EXPECT_EQ(openOf(unit), std::vector<Decimal>{Decimal(10)});
}

// Un-approving a document while another workstation settles it: one of the
// two goes through, the other is refused with its own text.
TEST_P(SettledDocumentsTest, UnapprovalAndSettlementAtOnceOneWins) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const qint64 unit = customerOf();
        const Trade t = tradeDoc(K::btPF, unit, "100");
        finance::SettlementService reader(dm(), finance::receiptKind());
        finance::SettlementDoc doc = receipt(QStringLiteral("SK-R%1").arg(round), unit, PaymentType::Settle, "100");
        doc.usejc = false;
        doc.lines = reader.readPartner(unit, true).open;
        finance::spreadFresh(doc.lines, doc.fkje);
        struct Out {
            bool ok = false;
            QString text;
        };
        const auto out = test::atOnce<Out>(dm().target(), [&](Tfm_DM& ws, int i) {
            if (i == 0) {
                const BillOutcome o = DocumentService(ws).unapprove(t.id);
                return Out{o.ok, o.message};
            }
            const finance::WriteOutcome o = finance::SettlementService(ws, finance::receiptKind()).save(doc);
            return Out{o.ok, o.message};
        });
        ASSERT_NE(out[0].ok, out[1].ok) << out[0].text.toStdString() << " / " << out[1].text.toStdString();
        if (out[0].ok)
            EXPECT_EQ(out[1].text, finance::receiptKind().openChanged(t.billNo));
        else
            EXPECT_EQ(out[0].text, settledText(QStringLiteral("弃审"), doc.BillNo));
        expectBooksSound();
    }
}

// ------------------------------------------------------------ what a settlement line stores

TEST_P(SettledDocumentsTest, ALineNamesItsDocumentByTheDocumentsOwnNumber) {
    const qint64 unit = customerOf("0");
    const Trade t = tradeDoc(K::btPF, unit, "200");
    finance::SettlementService svc(dm(), finance::receiptKind());
    finance::SettlementDoc doc = receipt(svc.nextNumber().billNo, unit, PaymentType::Settle, "200");
    doc.lines = svc.readPartner(unit, true).open;
    ASSERT_EQ(doc.lines.size(), 1u);
    doc.lines[0].YWBillNo = t.billNo.toLower() + QStringLiteral(" ");
    doc.lines[0].fkje = D("200");
    const finance::WriteOutcome o = svc.save(doc);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT YWBillNo FROM tSFKDetail WHERE BillNo = ?"), {doc.BillNo}).toString(), t.billNo);
    EXPECT_EQ(openOf(unit), std::vector<Decimal>{}) << "the money is seen on the document";

    // The same document named again, as typed: it is settled already.
    finance::SettlementDoc again = doc;
    again.BillNo = svc.nextNumber().billNo;
    again.lines[0].YWBillNo = t.billNo.toLower();
    EXPECT_EQ(svc.save(again).message, finance::receiptKind().openChanged(t.billNo.toLower()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail")), 1);
    expectBooksSound();
}

// ------------------------------------------------------------ amounts at the edge of the range

TEST_P(SettledDocumentsTest, AnAmountBeyondTheRangeIsRefusedNeverThrown) {
    const QString range = documents::docText::outOfRange();
    const Decimal most = Decimal::max();
    for (PaymentType type : {PaymentType::Advance, PaymentType::Refund}) {
        SCOPED_TRACE(int(type));
        const qint64 unit = customerOf(type == PaymentType::Advance ? "100" : "-100");
        // The service, as a form that let it through would call it.
        finance::SettlementService svc(dm(), finance::receiptKind());
        finance::SettlementDoc doc = receipt(svc.nextNumber().billNo, unit, type, "0");
        doc.fkje = most;
        finance::WriteOutcome o;
        EXPECT_NO_THROW(o = svc.save(doc));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, range);

        // The form's model refuses the amount as it is typed and keeps the last one.
        ScriptPrompter p;
        auto m = settlement(p);
        enter(*m, unit, type, "5");
        EXPECT_NO_THROW(m->setAmount(type == PaymentType::Advance ? most : -most));
        EXPECT_EQ(p.last(), range);
        EXPECT_EQ(m->doc().fkje, Decimal(5));
        EXPECT_EQ(m->doc().kyje, Decimal(5) + balanceOf(unit));
        EXPECT_EQ(balanceOf(unit), doc.scjc);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster")), 0);
}

TEST_P(SettledDocumentsTest, ABalanceTheSaveLeavesAsItWasIsWrittenAsZero) {
    const qint64 unit = customerOf();  // no balance yet (NULL)
    tradeDoc(K::btPF, unit, "50");
    settle(finance::receiptKind(), unit, "50");
    const Row r = dm().rows(QStringLiteral("SELECT jcje FROM tUnit WHERE AutoID = ?"), {unit}).first();
    EXPECT_FALSE(r.isNull(QStringLiteral("jcje")));
    EXPECT_EQ(r.decimal(QStringLiteral("jcje")), Decimal(0));
}

// ------------------------------------------------------------ what the columns can hold

TEST_P(SettledDocumentsTest, TextsAndDatesTheColumnsCannotHoldAreRefusedOnBothEngines) {
    const qint64 unit = customerOf("0");
    struct Case {
        const char* name;
        std::function<void(finance::SettlementDoc&)> change;
        QString text;
    };
    const std::vector<Case> cases = {
        {"a NUL in the remark", [](auto& d) { d.memo = QStringLiteral("收到") + QChar(u'\0') + QStringLiteral("现金"); },
         QStringLiteral("对不起,备注中含有不能保存的控制字符!")},
        {"a bell in the handler", [](auto& d) { d.Handler = QStringLiteral("张\a三"); }, QStringLiteral("对不起,经手人中含有不能保存的控制字符!")},
        {"a remark of 301 characters", [](auto& d) { d.memo = QString(301, QChar(u'款')); }, QStringLiteral("对不起,备注不能超过300个字符!")},
        {"a number of 31 characters", [](auto& d) { d.BillNo = QString(31, QLatin1Char('9')); }, QStringLiteral("对不起,收款单号不能超过30个字符!")},
        {"an invoice number of 51 characters", [](auto& d) { d.InvoiceNo = QString(51, QLatin1Char('1')); },
         QStringLiteral("对不起,发票号不能超过50个字符!")},
        {"a date before the year 1753", [](auto& d) { d.date = QDate(1, 1, 1); },
         QStringLiteral("对不起,单据日期超出范围(1753-01-01至9999-12-31)!")},
        {"no date", [](auto& d) { d.date = QDate(); }, QStringLiteral("对不起,单据日期不能为空!")},
    };
    finance::SettlementService svc(dm(), finance::receiptKind());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finance::SettlementDoc d = receipt(svc.nextNumber().billNo, unit, PaymentType::Advance, "10");
        c.change(d);
        EXPECT_EQ(svc.save(d).message, c.text);
    }
    // The edges themselves are stored.
    finance::SettlementDoc d = receipt(QString(30, QLatin1Char('8')), unit, PaymentType::Advance, "10");
    d.date = inputRules::kEarliestDate;
    d.memo = QString(300, QChar(u'款'));
    d.Handler = QStringLiteral("张三\t李四");
    const finance::WriteOutcome o = svc.save(d);
    EXPECT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster")), 1);

    // The other documents refuse alike.
    finance::OtherMoneyService other(dm(), finance::incomeKind());
    finance::OtherMoneyDoc od = income(QStringLiteral("QS-1"), QString(301, QLatin1Char('x')));
    EXPECT_EQ(other.save(od).message, QStringLiteral("对不起,第1行的摘要不能超过300个字符!"));
    od.lines[0].memo.clear();
    od.date = QDate(10000, 1, 1);
    EXPECT_EQ(other.save(od).message, QStringLiteral("对不起,单据日期超出范围(1753-01-01至9999-12-31)!"));

    DocumentService docs(dm());
    NewBill nb = docs.newBill(K::btPF, QStringLiteral("测试员"));
    nb.header.StoreID = store;
    nb.header.UnitID = unit;
    nb.header.memo = QStringLiteral("a") + QChar(u'\0');
    EXPECT_EQ(docs.save(nb.header, {billLine("1")}, BillMode::Add).message, QStringLiteral("对不起,备注中含有不能保存的控制字符!"));
    nb.header.memo.clear();
    nb.header.InvoiceNo = QString(51, QLatin1Char('1'));
    EXPECT_EQ(docs.save(nb.header, {billLine("1")}, BillMode::Add).message, QStringLiteral("对不起,发票号不能超过50个字符!"));
    nb.header.InvoiceNo.clear();
    nb.header.dtDate = QDateTime();
    EXPECT_EQ(docs.save(nb.header, {billLine("1")}, BillMode::Add).message, QStringLiteral("对不起,单据日期不能为空!"));
    nb.header.dtDate = QDate(1, 6, 1).startOfDay();
    EXPECT_EQ(docs.save(nb.header, {billLine("1")}, BillMode::Add).message, QStringLiteral("对不起,单据日期超出范围(1753-01-01至9999-12-31)!"));
    BillLine long_ = billLine("1");
    long_.memo = QString(301, QLatin1Char('m'));
    nb.header.dtDate = day0.startOfDay();
    EXPECT_EQ(docs.save(nb.header, {billLine("1"), long_}, BillMode::Add).message, QStringLiteral("对不起,第2行的备注不能超过300个字符!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tRKMaster WHERE BillType = 2")), 0);
}

LNJXC_DB_SUITE(SettledDocumentsTest);

// ------------------------------------------------------------ forced races on the server

// A workstation's work forced to wait behind another transaction: `hold` runs
// in an open transaction of a second connection, `work` on a third connection
// of its own; the held transaction commits once `work` waits for its lock.
class ForcedRaceTest : public SettledDocumentsTest {
protected:
    template <typename Result>
    Result behind(const std::function<void(Tfm_DM&)>& hold, const std::function<Result(Tfm_DM&)>& work) {
        auto holder = home->openSecondConnection(QStringLiteral("holder"));
        Transaction tx(*holder);
        hold(*holder);
        std::atomic<bool> done{false};
        Result out{};
        std::thread t([&] {
            Tfm_DM ws(QStringLiteral("waiting"));
            if (ws.open(dm().target())) {
                out = work(ws);
                ws.close();
            }
            done = true;
        });
        // Until the workstation waits on a lock the holder keeps.
        QElapsedTimer clock;
        clock.start();
        bool waited = false;
        while (!done && !waited && clock.elapsed() < 30000) {
            waited = dm().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                "AND wait_event_type = 'Lock'"))
                         .toInt() > 0;
            if (!waited) QThread::yieldCurrentThread();
        }
        EXPECT_TRUE(waited) << "the workstation never waited for the held lock";
        tx.commit();
        t.join();
        holder->close();
        return out;
    }
    void SetUp() override {
        SettledDocumentsTest::SetUp();
        if (!dm().dialect().isPostgres()) GTEST_SKIP() << "the embedded engine runs one writer at a time";
    }
};

TEST_P(ForcedRaceTest, AnApprovalBehindAnEditThatMovedTheStoreUsesTheNewStore) {
    const qint64 other = addStore(QStringLiteral("二号仓库"));
    post(K::btCG, other, {line(g1, "50", "1")});
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        DocumentService svc(dm());
        NewBill nb = svc.newBill(K::btPF, QStringLiteral("测试员"));
        nb.header.StoreID = store;
        nb.header.UnitID = customer;
        const BillOutcome saved = svc.save(nb.header, {billLine("3")}, BillMode::Add);
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
        const BillOutcome o = behind<BillOutcome>(
            [&](Tfm_DM& h) {
                h.exec(QStringLiteral("UPDATE tRKMaster SET StoreID = ?, UpdateTime = UpdateTime + 1 WHERE AutoID = ?"), {other, saved.id});
            },
            [&](Tfm_DM& ws) { return DocumentService(ws).approve(saved.id, QStringLiteral("审核员")); });
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        EXPECT_EQ(balance(other, g1).sl, Decimal(50 - (round + 1)));
    }
}

TEST_P(ForcedRaceTest, ANumberTakenWhileSavingIsTheNumberTakenText) {
    const qint64 unit = customerOf("0");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString number = QStringLiteral("SK-F%1").arg(round);
        const finance::SettlementDoc d = receipt(number, unit, PaymentType::Advance, "10");
        const finance::WriteOutcome o = behind<finance::WriteOutcome>(
            [&](Tfm_DM& h) {
                h.exec(QStringLiteral("INSERT INTO tSFKMaster (BillNo, BillType, SysCreate) VALUES (?, 1, 0)"), {number});
            },
            [&](Tfm_DM& ws) { return finance::SettlementService(ws, finance::receiptKind()).save(d); });
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, QStringLiteral("对不起,该单号已存在!"));
        EXPECT_EQ(balanceOf(unit), Decimal(0));

        const QString otherNumber = QStringLiteral("QS-F%1").arg(round);
        const finance::OtherMoneyDoc od = income(otherNumber);
        const finance::WriteOutcome oo = behind<finance::WriteOutcome>(
            [&](Tfm_DM& h) {
                h.exec(QStringLiteral("INSERT INTO tQTSZMaster (BillNo, BillType, SysCreate) VALUES (?, 1, 0)"), {otherNumber});
            },
            [&](Tfm_DM& ws) { return finance::OtherMoneyService(ws, finance::incomeKind()).save(od); });
        EXPECT_FALSE(oo.ok);
        EXPECT_EQ(oo.message, QStringLiteral("对不起,该单号已存在!"));
    }
}

LNJXC_DB_SUITE(ForcedRaceTest);

}  // namespace
