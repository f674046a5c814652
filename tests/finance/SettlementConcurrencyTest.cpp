// Two operators at two workstations working on one partner at the same moment.
#include "FinanceFixture.h"
#include "finance/FinanceQueryDocuments.h"

#include <latch>
#include <thread>

using namespace lnjxc;
using namespace lnjxc::test;
using finance::PaymentType;

namespace {

class SettlementConcurrencyTest : public FinanceTest {
protected:
    // Each workstation (a thread with its own connection) enters a receipt for
    // the partner; once both have read the partner's balance and documents,
    // both save at once. Returns the two outcomes' texts and which succeeded.
    struct Result {
        bool ok[2] = {false, false};
        QString text[2];
    };
    Result settleAtOnce(qint64 unit, const char* amount, bool useBalance) {
        std::latch read(2);
        Result out;
        auto run = [&](int i) {
            std::unique_ptr<Tfm_DM> ws;
            try {
                ws = home->openSecondConnection(QStringLiteral("workstation_%1").arg(i));
            } catch (const std::exception& e) {
                out.text[i] = QString::fromUtf8(e.what());
                read.count_down();
                return;
            }
            ScriptPrompter p;
            {
                finance::SettlementModel m(*ws, Session::current(), finance::receiptKind(), p);
                const bool entered = m.add() && m.choosePartner(TRecordId(unit), QStringLiteral("客户"));
                m.setUseBalance(useBalance);
                m.setAmount(D(amount));
                // Both were proposed the same number: each takes its own.
                m.setBillNo(QStringLiteral("SK-%1-%2").arg(round_).arg(i));
                read.arrive_and_wait();
                out.ok[i] = entered && m.save();
                out.text[i] = p.last();
            }
            ws->close();
        };
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
        ++round_;
        return out;
    }
    int round_ = 0;
};

TEST_P(SettlementConcurrencyTest, TwoOperatorsSettlingTheSameDocumentsOneSucceeds) {
    struct Round {
        const char* name;
        const char* balance;
        const char* amount;
        bool useBalance;
        QString loser;  // the refusal the second save meets
    };
    const qint64 unit = customerOf("0");
    const QString openChanged = QStringLiteral("的未收金额已被修改,不能保存!\r\r请重新选择客户!");
    const QString balanceChanged = QStringLiteral("对不起,该客户的结存金额已被修改,不能保存!");
    // Exactly the open amounts: the balance stays, so only the documents tell.
    const std::vector<Round> rounds = {
        {"the money settles exactly the open documents", nullptr, "1300", false, openChanged},
        {"the money leaves something for the balance", nullptr, "1500", false, balanceChanged},
        {"the balance is spent with the money", nullptr, "1000", true, balanceChanged},
    };
    Decimal start = balanceOf(unit);
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.name);
        trade(TBillType::btPF, unit, day0, "600");
        trade(TBillType::btLS, unit, day0.addDays(1), "700");
        if (QStringLiteral("the balance is spent with the money") == QLatin1String(r.name)) {
            ScriptPrompter p;
            auto m = settlement(p);
            enter(*m, unit, PaymentType::Advance, "300");
            ASSERT_TRUE(m->save());
        }
        const Result res = settleAtOnce(unit, r.amount, r.useBalance);
        ASSERT_NE(res.ok[0], res.ok[1]) << res.text[0].toStdString() << " / " << res.text[1].toStdString();
        const QString& lost = res.ok[0] ? res.text[1] : res.text[0];
        EXPECT_TRUE(lost.contains(r.loser)) << lost.toStdString();
        EXPECT_EQ(res.ok[0] ? res.text[0] : res.text[1], QStringLiteral("保存成功!"));
        EXPECT_EQ(balanceOf(unit), start + movementsOf(unit)) << "the balance is the sum of its movements";
        EXPECT_EQ(openOf(unit), std::vector<Decimal>{}) << "every document settled exactly once";
    }
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail")).toInt(), 6);
}

TEST_P(SettlementConcurrencyTest, TwoDeletesOfOneReceiptMoveTheBalanceOnce) {
    finance::FinanceListDocuments::install();
    QueryDocuments* list = QueryDocuments::forTable(finance::settlementTable());
    ASSERT_NE(list, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 unit = customerOf("10");
        trade(TBillType::btPF, unit, day0, "600");
        ScriptPrompter p;
        auto m = settlement(p);
        enter(*m, unit, PaymentType::Settle, "1000", false);  // 400 to the balance
        ASSERT_TRUE(m->save()) << p.last().toStdString();
        const qint64 id = m->doc().AutoID;
        const Decimal before = balanceOf(unit);

        // From the first round on, the second workstation deletes from a query list.
        const bool fromList = round > 0;
        std::latch start(2);
        finance::WriteOutcome out[2];
        auto run = [&](int i) {
            auto ws = home->openSecondConnection(QStringLiteral("deleting_%1").arg(i));
            start.arrive_and_wait();
            if (i == 1 && fromList) {
                const QueryOutcome o = list->remove(*ws, {id});
                out[i] = {o.ok, o.message, 0};
            } else {
                out[i] = finance::SettlementService(*ws, finance::receiptKind()).remove(id);
            }
            ws->close();
        };
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
        ASSERT_NE(out[0].ok, out[1].ok) << out[0].message.toStdString() << " / " << out[1].message.toStdString();
        const bool listFailed = fromList && out[0].ok;
        EXPECT_EQ((out[0].ok ? out[1] : out[0]).message,
                  listFailed ? QStringLiteral("对不起,该记录已被其他操作员修改或删除,请刷新后重试!") : QStringLiteral("对不起,当前单据不存在!"));
        EXPECT_EQ(balanceOf(unit), before - D("400"));
        EXPECT_EQ(balanceOf(unit), D("10") + movementsOf(unit));
    }
}

LNJXC_DB_SUITE(SettlementConcurrencyTest);

}  // namespace
