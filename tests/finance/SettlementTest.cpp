// Receipts and payments: spreading the money over open documents, advances
// and refunds through the partner's running balance, the type switch, every
// refusal of a save with its text, and deletes that give the balance back.
#include "FinanceFixture.h"

using namespace lnjxc;
using namespace lnjxc::test;
using finance::PaymentType;

namespace {

class SettlementTest : public FinanceTest {
protected:
    // A partner of the kind's side with two open documents of 600 and 700.
    struct Partner {
        qint64 id = 0;
        Trade first, second;
    };
    Partner partnerWithTwo(const finance::SettlementKind& kind, const char* balance) {
        Partner p;
        const bool receipt = &kind == &finance::receiptKind();
        p.id = receipt ? customerOf(balance) : supplierOf(balance);
        const TBillType t = receipt ? TBillType::btPF : TBillType::btCG;
        p.first = trade(t, p.id, day0, "600");
        p.second = trade(receipt ? TBillType::btLS : t, p.id, day0.addDays(1), "700");
        return p;
    }
    int headers() { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster")).toInt(); }
};

// ------------------------------------------------------------ saving and deleting, case by case

struct SaveCase {
    const char* name;
    const char* balance;  // the partner's balance before (nullptr: never set)
    std::vector<std::array<const char*, 3>> docs;  // open documents in date order: total, discount, paid at once
    PaymentType type;
    const char* amount;   // as typed
    bool useBalance;
    std::vector<const char*> shares;  // after the spreading
    const char* fkje;     // stored
    const char* fsje;
    const char* bcjc;
    std::vector<const char*> openAfter;  // what the next receipt lists
};

TEST_P(SettlementTest, SavesMoveTheBalanceAndDeletesGiveItBack) {
    using P = PaymentType;
    const std::vector<SaveCase> cases = {
        {"two documents, the second partly", "0", {{"600", "0", "0"}, {"700", "0", "0"}}, P::Settle, "1000", true,
         {"600", "400"}, "1000", "1000", "0", {"300"}},
        {"the balance spent with the money", "300", {{"600", "0", "0"}, {"700", "0", "0"}}, P::Settle, "1000", true,
         {"600", "700"}, "1000", "1300", "0", {}},
        {"the balance alone", "300", {{"600", "0", "0"}, {"700", "0", "0"}}, P::Settle, "0", true,
         {"300", "0"}, "0", "300", "0", {"300", "700"}},
        {"the balance kept out", "300", {{"600", "0", "0"}, {"700", "0", "0"}}, P::Settle, "1000", false,
         {"600", "400"}, "1000", "1000", "300", {"300"}},
        {"more money than is open goes to the balance", nullptr, {{"600", "0", "0"}, {"700", "0", "0"}}, P::Settle, "1500.2525", true,
         {"600", "700"}, "1500.2525", "1300", "200.2525", {}},
        {"discount and money paid at once are not open", "0", {{"500", "20", "100"}}, P::Settle, "380", true,
         {"380"}, "380", "380", "0", {}},
        {"four places settle a document exactly", "0", {{"10.1234", "0", "0"}}, P::Settle, "10.1234", true,
         {"10.1234"}, "10.1234", "10.1234", "0", {}},
        {"advance", "100", {{"600", "0", "0"}}, P::Advance, "200", true, {}, "200", "0", "300", {"600"}},
        {"advance without a balance", nullptr, {}, P::Advance, "200", true, {}, "200", "0", "200", {}},
        {"refund typed as a positive amount", "100", {{"600", "0", "0"}}, P::Refund, "200", true, {}, "-200", "0", "-100", {"600"}},
        {"refund typed negative", "0", {}, P::Refund, "-50.5", true, {}, "-50.5", "0", "-50.5", {}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 unit = customerOf(c.balance);
        QDate day = day0;
        for (const auto& [zje, yhe, fkje] : c.docs) trade(TBillType::btPF, unit, day = day.addDays(1), zje, yhe, fkje);
        const Decimal before = balanceOf(unit);
        const std::vector<Decimal> openBefore = openOf(unit);

        ScriptPrompter p;
        auto m = settlement(p);
        enter(*m, unit, c.type, c.amount, c.useBalance);
        std::vector<Decimal> shares;
        for (const char* s : c.shares) shares.push_back(D(s));
        EXPECT_EQ(sharesOf(*m), shares);
        ASSERT_TRUE(m->save()) << p.last().toStdString();
        EXPECT_EQ(p.last(), QStringLiteral("保存成功!"));
        EXPECT_EQ(m->mode(), TOpenMode::View);

        const finance::SettlementDoc& d = m->doc();
        EXPECT_EQ(d.fkje, D(c.fkje));
        EXPECT_EQ(d.fsje, D(c.fsje));
        EXPECT_EQ(d.scjc, before);
        EXPECT_EQ(d.bcjc, D(c.bcjc));
        EXPECT_EQ(balanceOf(unit), d.bcjc) << "the partner's balance is the document's balance after";
        EXPECT_EQ(d.kyje, c.useBalance ? d.fkje + before : d.fkje);
        EXPECT_EQ(d.fklx, finance::receiptKind().typeText(c.type));
        size_t stored = 0;
        for (const char* s : c.shares) stored += D(s).isZero() ? 0 : 1;
        EXPECT_EQ(d.lines.size(), stored) << "lines with a share of 0 are not stored";
        std::vector<Decimal> open;
        for (const char* o : c.openAfter) open.push_back(D(o));
        EXPECT_EQ(openOf(unit), open);

        p.answers = {true};
        ASSERT_TRUE(m->remove()) << p.last().toStdString();
        EXPECT_EQ(p.last(), QStringLiteral("删除成功!"));
        EXPECT_EQ(balanceOf(unit), before) << "deleting gives the balance back exactly";
        EXPECT_EQ(openOf(unit), openBefore) << "and leaves the settled documents open again";
    }
}

TEST_P(SettlementTest, PaymentsSettlePurchasesOnlyAndKeepTheirOwnBalance) {
    const Partner s = partnerWithTwo(finance::paymentKind(), "50");
    const qint64 buyer = customerOf("0");
    trade(TBillType::btCT, s.id, day0, "90");                    // a return is never settled
    trade(TBillType::btCG, s.id, day0.addDays(3), "80", "0", "0", false);  // nor an unapproved document
    trade(TBillType::btPF, buyer, day0, "400");
    ScriptPrompter p;
    auto m = settlement(p, finance::paymentKind());
    enter(*m, s.id, PaymentType::Settle, "1000");
    ASSERT_EQ(m->lineCount(), 2);
    EXPECT_EQ(m->line(0).YWBillNo, s.first.billNo);
    EXPECT_EQ(m->line(1).YWBillNo, s.second.billNo);
    EXPECT_EQ(sharesOf(*m), Ds({"600", "450"}));
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    EXPECT_TRUE(m->doc().BillNo.startsWith(QStringLiteral("FK")));
    EXPECT_EQ(balanceOf(s.id), D("0"));
    EXPECT_EQ(openOf(s.id, finance::paymentKind()), Ds({"250"}));
    EXPECT_EQ(openOf(buyer), Ds({"400"})) << "the customer's documents are untouched";
}

TEST_P(SettlementTest, DocumentsAreListedByDateThenEntry) {
    const qint64 unit = customerOf("0");
    const Trade late = trade(TBillType::btPF, unit, day0.addDays(5), "10");
    const Trade early = trade(TBillType::btLS, unit, day0, "20");
    const Trade sameDay = trade(TBillType::btPF, unit, day0, "30");
    ScriptPrompter p;
    auto m = settlement(p);
    enter(*m, unit, PaymentType::Settle, "25");
    ASSERT_EQ(m->lineCount(), 3);
    EXPECT_EQ(m->line(0).YWBillNo, early.billNo);
    EXPECT_EQ(m->line(1).YWBillNo, sameDay.billNo);
    EXPECT_EQ(m->line(2).YWBillNo, late.billNo);
    EXPECT_EQ(sharesOf(*m), Ds({"20", "5", "0"}));
}

// ------------------------------------------------------------ the form's spreading and type switch

TEST_P(SettlementTest, TypingTheAmountSpreadsAgainAndTheTypeSwitchDropsTheLines) {
    const Partner s = partnerWithTwo(finance::receiptKind(), "300");
    ScriptPrompter p;
    auto m = settlement(p);
    enter(*m, s.id, PaymentType::Settle, "700", false);
    EXPECT_EQ(sharesOf(*m), Ds({"600", "100"}));
    // A smaller amount: the first line takes it all, the second keeps its share.
    m->setAmount(D("500"));
    EXPECT_EQ(sharesOf(*m), Ds({"500", "100"}));
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,收款合计：(600)不能大于可用总额!"));
    // The balance box changes the usable total but spreads nothing.
    m->setUseBalance(true);
    EXPECT_EQ(m->doc().kyje, D("800"));
    EXPECT_EQ(sharesOf(*m), Ds({"500", "100"}));
    // A larger amount settles documents in full while the money lasts.
    m->setAmount(D("1000"));
    EXPECT_EQ(sharesOf(*m), Ds({"600", "700"}));
    m->setUseBalance(false);
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,收款合计：(1300)不能大于可用总额!"));

    m->setType(PaymentType::Advance);
    EXPECT_EQ(m->lineCount(), 0);
    EXPECT_FALSE(m->linesEnabled());
    EXPECT_TRUE(m->doc().usejc);
    m->setType(PaymentType::Refund);
    EXPECT_EQ(m->amountText(), QStringLiteral("1000.00")) << "a refund shows its amount without sign";
    m->setType(PaymentType::Settle);
    EXPECT_TRUE(m->linesEnabled());
    EXPECT_EQ(m->lineCount(), 0) << "the list stays empty until the partner is chosen again";
    ASSERT_TRUE(m->choosePartner(TRecordId(s.id), QStringLiteral("客户")));
    EXPECT_EQ(sharesOf(*m), Ds({"600", "700"}));
    // An emptied partner box: no partner, no balance, no documents.
    ASSERT_TRUE(m->choosePartner(TRecordId(), QString()));
    EXPECT_EQ(m->lineCount(), 0);
    EXPECT_EQ(m->doc().scjc, D("0"));
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,客户名称不能为空!"));
    EXPECT_EQ(headers(), 0);
}

TEST_P(SettlementTest, ChosenSharesAreKeptAndZeroLinesLeftOut) {
    const Partner s = partnerWithTwo(finance::receiptKind(), "0");
    ScriptPrompter p;
    auto m = settlement(p);
    enter(*m, s.id, PaymentType::Settle, "500");
    m->setShare(0, D("0"));
    m->setShare(1, D("450.5"));
    m->setLineMemo(1, QStringLiteral("  尾款 "));
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    ASSERT_EQ(m->doc().lines.size(), 1u);
    EXPECT_EQ(m->doc().lines[0].YWBillNo, s.second.billNo);
    EXPECT_EQ(m->doc().lines[0].memo, QStringLiteral("尾款"));
    EXPECT_EQ(m->doc().bcjc, D("49.5"));
    EXPECT_EQ(balanceOf(s.id), D("49.5"));
    EXPECT_EQ(openOf(s.id), Ds({"600", "249.5"}));
}

// ------------------------------------------------------------ every refusal of a save

struct Refusal {
    const char* name;
    // From a valid settling document of 1000 over 600 and 700.
    std::function<void(finance::SettlementDoc&, const finance::SettlementKind&)> change;
    const char16_t* receipt;
    const char16_t* payment;
};

TEST_P(SettlementTest, EveryRefusalOfASaveHasItsTextAndWritesNothing) {
    const std::vector<Refusal> cases = {
        {"empty number", [](auto& d, auto&) { d.BillNo = QStringLiteral("  "); }, u"对不起,收款单号不能为空!", u"对不起,付款单号不能为空!"},
        {"empty date", [](auto& d, auto&) { d.date = QDate(); }, u"对不起,单据日期不能为空!", u"对不起,单据日期不能为空!"},
        {"empty operator", [](auto& d, auto&) { d.OptName.clear(); }, u"对不起,操作员不能为空!", u"对不起,操作员不能为空!"},
        {"empty type", [](auto& d, auto&) { d.fklx.clear(); }, u"对不起,收款类型不能为空!", u"对不起,付款类型不能为空!"},
        {"no partner", [](auto& d, auto&) { d.UnitID = 0; }, u"对不起,客户名称不能为空!", u"对不起,供应商不能为空!"},
        {"a partner id below zero", [](auto& d, auto&) { d.UnitID = -7; }, u"对不起,客户名称不能为空!", u"对不起,供应商不能为空!"},
        {"advance without amount",
         [](auto& d, auto& kind) {
             d.fklx = kind.typeText(PaymentType::Advance);
             d.fkje = Decimal();
         },
         u"当前收款类型为：收预收款,必须录入收款金额!", u"当前付款类型为：付预付款,必须录入付款金额!"},
        {"refund without amount",
         [](auto& d, auto& kind) {
             d.fklx = kind.typeText(PaymentType::Refund);
             d.fkje = Decimal();
         },
         u"当前收款类型为：退还货款,必须录入收款金额!", u"当前付款类型为：收回退款,必须录入付款金额!"},
        {"settling without documents", [](auto& d, auto&) { d.lines.clear(); }, u"对不起,无业务单据数据!", u"对不起,无业务单据数据!"},
        {"a negative share of a positive open amount", [](auto& d, auto&) { d.lines[0].fkje = Decimal(-1); },
         u"对不起,收款金额错误,收款范围只能为(大于0且小于等于600)!", u"对不起,付款金额错误,付款范围只能为(大于0且小于等于600)!"},
        {"a share above the open amount", [](auto& d, auto&) { d.lines[1].fkje = Decimal::fromString(QStringLiteral("700.01")); },
         u"对不起,收款金额错误,收款范围只能为(大于0且小于等于700)!", u"对不起,付款金额错误,付款范围只能为(大于0且小于等于700)!"},
        {"a share beyond a negative open amount",
         [](auto& d, auto&) {
             d.lines[0].wfje = Decimal::fromString(QStringLiteral("-50.5"));
             d.lines[0].fkje = Decimal(-51);
         },
         u"对不起,收款金额错误,收款范围只能为(大于等于-50.5且小于0)!", u"对不起,付款金额错误,付款范围只能为(大于等于-50.5且小于0)!"},
        {"no share at all",
         [](auto& d, auto&) {
             for (auto& l : d.lines) l.fkje = Decimal();
         },
         u"请录入业务单据列表中的收款金额", u"请录入业务单据列表中的付款金额"},
        {"shares above the usable total", [](auto& d, auto&) { d.lines[1].fkje = Decimal(700); },
         u"对不起,收款合计：(1300)不能大于可用总额!", u"对不起,付款合计：(1300)不能大于可用总额!"},
    };
    for (const finance::SettlementKind* kind : {&finance::receiptKind(), &finance::paymentKind()}) {
        const Partner s = partnerWithTwo(*kind, "0");
        ScriptPrompter p;
        auto m = settlement(p, *kind);
        enter(*m, s.id, PaymentType::Settle, "1000");
        for (const Refusal& c : cases) {
            SCOPED_TRACE(kind->caption.toStdString() + ": " + c.name);
            finance::SettlementDoc d = m->doc();
            c.change(d, *kind);
            const finance::WriteOutcome o = finance::SettlementService(dm(), *kind).save(d);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, QString::fromUtf16(kind == &finance::receiptKind() ? c.receipt : c.payment));
        }
        EXPECT_EQ(headers(), 0);
        EXPECT_EQ(balanceOf(s.id), D("0"));
    }
}

TEST_P(SettlementTest, WhatChangedSinceThePartnerWasChosenIsRefusedUnderLock) {
    const Partner s = partnerWithTwo(finance::receiptKind(), "100");
    auto other = home->openSecondConnection(QStringLiteral("another_workstation"));
    ScriptPrompter p;
    auto m = settlement(p);
    auto entered = [&](const char* amount) {
        m = settlement(p);
        enter(*m, s.id, PaymentType::Settle, amount);
    };

    // The number taken by another receipt meanwhile.
    entered("1000");
    {
        ScriptPrompter q;
        auto o = settlement(q, finance::receiptKind(), other.get());
        enter(*o, s.id, PaymentType::Advance, "5");
        o->setBillNo(m->doc().BillNo);
        ASSERT_TRUE(o->save()) << q.last().toStdString();
    }
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,该单号已存在!"));

    // The balance moved by that advance: the snapshot no longer holds.
    m->setBillNo(QStringLiteral("SK-HAND-1"));
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,该客户的结存金额已被修改,不能保存!"));

    // A document settled by another receipt that left the balance as it was.
    entered("1000");
    {
        ScriptPrompter q;
        auto o = settlement(q, finance::receiptKind(), other.get());
        enter(*o, s.id, PaymentType::Settle, "600", false);
        o->setBillNo(QStringLiteral("SK-OTHER-2"));
        ASSERT_TRUE(o->save()) << q.last().toStdString();
    }
    EXPECT_EQ(balanceOf(s.id), D("105"));
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,业务单据(") + s.first.billNo + QStringLiteral(")的未收金额已被修改,不能保存!\r\r请重新选择客户!"));

    // A document un-approved meanwhile.
    entered("700");
    ASSERT_EQ(m->lineCount(), 1);
    other->exec(QStringLiteral("UPDATE tRKMaster SET SHDate = NULL, SHName = NULL WHERE AutoID = ?"), {s.second.id});
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,业务单据(") + s.second.billNo + QStringLiteral(")的未收金额已被修改,不能保存!\r\r请重新选择客户!"));

    // The partner deleted meanwhile.
    const qint64 gone = customerOf("0");
    m = settlement(p);
    enter(*m, gone, PaymentType::Advance, "10");
    other->exec(QStringLiteral("DELETE FROM tUnit WHERE AutoID = ?"), {gone});
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,该客户已被删除,不能保存!"));

    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster WHERE UnitID = ?"), {s.id}).toInt(), 2);
    EXPECT_EQ(balanceOf(s.id), D("100") + movementsOf(s.id));
}

// A save that fails inside its transaction leaves nothing behind; saved again
// it writes the header, every line and the balance move once.
TEST_P(SettlementTest, AFailedSaveSavedAgainWritesEverythingOnce) {
    const Partner s = partnerWithTwo(finance::receiptKind(), "0");
    if (dm().dialect().isSQLite()) {
        dm().exec(QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON tSFKDetail WHEN NEW.memo = '坏' "
                                 "BEGIN SELECT RAISE(ABORT, 'line refused'); END"));
    } else {
        dm().exec(QStringLiteral("CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN "
                                 "IF NEW.memo = '坏' THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        dm().exec(QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON tSFKDetail FOR EACH ROW EXECUTE FUNCTION refuse_line()"));
    }
    ScriptPrompter p;
    auto m = settlement(p);
    enter(*m, s.id, PaymentType::Settle, "1500");
    m->setLineMemo(1, QStringLiteral("坏"));
    EXPECT_FALSE(m->save());
    EXPECT_TRUE(p.last().startsWith(QStringLiteral("对不起,写数据表失败\r\r"))) << p.last().toStdString();
    EXPECT_TRUE(p.last().contains(QStringLiteral("line refused")));
    EXPECT_EQ(m->mode(), TOpenMode::Add) << "the entered document stays on screen";
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail")).toInt(), 0);
    EXPECT_EQ(balanceOf(s.id), D("0"));

    m->setLineMemo(1, QStringLiteral("好"));
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail")).toInt(), 2);
    EXPECT_EQ(balanceOf(s.id), D("200"));
    EXPECT_EQ(openOf(s.id), std::vector<Decimal>{});
}

// ------------------------------------------------------------ deleting

TEST_P(SettlementTest, DeletingMovesTheBalanceBackRelativeToItsCurrentValue) {
    const Partner s = partnerWithTwo(finance::receiptKind(), "0");
    ScriptPrompter p;
    auto m = settlement(p);
    enter(*m, s.id, PaymentType::Settle, "1000");
    m->setShare(1, D("200"));  // 800 applied: the balance takes 200
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    const qint64 receipt = m->doc().AutoID;
    EXPECT_EQ(balanceOf(s.id), D("200"));
    // Later movements of the balance stay when the receipt goes.
    auto advance = settlement(p);
    enter(*advance, s.id, PaymentType::Advance, "55.55");
    ASSERT_TRUE(advance->save());
    EXPECT_EQ(balanceOf(s.id), D("255.55"));
    ASSERT_TRUE(m->loadBill(TRecordId(receipt)));
    p.answers = {true};
    ASSERT_TRUE(m->remove()) << p.last().toStdString();
    EXPECT_EQ(balanceOf(s.id), D("55.55"));
    EXPECT_EQ(openOf(s.id), Ds({"600", "700"}));
}

TEST_P(SettlementTest, DeleteRefusals) {
    const Partner s = partnerWithTwo(finance::paymentKind(), "0");
    ScriptPrompter p;
    auto m = settlement(p, finance::paymentKind());
    enter(*m, s.id, PaymentType::Advance, "70");
    ASSERT_TRUE(m->save());
    const qint64 id = m->doc().AutoID;

    // No to the question: nothing happens.
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.questions.last(), QStringLiteral("请确认是否删除当前单据"));
    EXPECT_EQ(headers(), 1);

    dm().exec(QStringLiteral("UPDATE tSFKMaster SET SysCreate = 1 WHERE AutoID = ?"), {id});
    p.answers = {true};
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,此付款单为系统自动生成,不能删除!"));
    EXPECT_EQ(finance::refuseSettlementListDelete(dm(), {id}), QStringLiteral("单据(") + m->doc().BillNo + QStringLiteral(")为系统自动生成,不能删除!"));
    EXPECT_FALSE(finance::removeSettlements(dm(), {id}).ok);
    EXPECT_EQ(headers(), 1);

    // Deleted by another workstation after it was shown: refused, the balance moves once.
    dm().exec(QStringLiteral("UPDATE tSFKMaster SET SysCreate = 0 WHERE AutoID = ?"), {id});
    ASSERT_TRUE(finance::removeSettlements(dm(), {id}).ok);
    EXPECT_EQ(balanceOf(s.id), D("0"));
    p.answers = {true};
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,当前单据不存在!"));
    EXPECT_EQ(finance::SettlementService(dm(), finance::paymentKind()).remove(id).message, QStringLiteral("对不起,当前单据不存在!"));
    EXPECT_EQ(balanceOf(s.id), D("0"));

    // Without the right.
    login({});
    EXPECT_FALSE(m->add());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,您无该项操作权限!"));
}

TEST_P(SettlementTest, NumberingAndBrowsingWithinTheKind) {
    const qint64 unit = customerOf("0");
    const qint64 vendor = supplierOf("0");
    ScriptPrompter p;
    std::vector<qint64> receipts;
    for (int i = 0; i < 3; ++i) {
        auto m = settlement(p);
        enter(*m, unit, PaymentType::Advance, "1");
        EXPECT_TRUE(m->doc().BillNo.endsWith(QStringLiteral("-%1").arg(i + 1, 4, 10, QLatin1Char('0')))) << m->doc().BillNo.toStdString();
        ASSERT_TRUE(m->save());
        receipts.push_back(m->doc().AutoID);
        auto pay = settlement(p, finance::paymentKind());
        enter(*pay, vendor, PaymentType::Advance, "1");
        EXPECT_TRUE(pay->doc().BillNo.endsWith(QStringLiteral("-%1").arg(i + 1, 4, 10, QLatin1Char('0')))) << "numbers count per kind";
        ASSERT_TRUE(pay->save());
    }
    auto m = settlement(p);
    ASSERT_TRUE(m->browse(BillStep::Last));
    EXPECT_EQ(m->doc().AutoID, receipts[2]);
    ASSERT_TRUE(m->browse(BillStep::Previous));
    EXPECT_EQ(m->doc().AutoID, receipts[1]);
    ASSERT_TRUE(m->browse(BillStep::First));
    EXPECT_FALSE(m->browse(BillStep::Previous));
    EXPECT_EQ(p.last(), QStringLiteral("当前已是第一条记录!"));
    ASSERT_TRUE(m->browse(BillStep::Last));
    EXPECT_FALSE(m->browse(BillStep::Next));
    EXPECT_EQ(p.last(), QStringLiteral("当前已是最后一条记录!"));
    // Cancelling an add shows the last document of the kind.
    ASSERT_TRUE(m->add());
    m->cancel();
    EXPECT_EQ(m->doc().AutoID, receipts[2]);
    EXPECT_EQ(m->afterText(), QStringLiteral("3.00"));
}

LNJXC_DB_SUITE(SettlementTest);

}  // namespace
