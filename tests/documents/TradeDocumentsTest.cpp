// The trade documents side by side: the purchase receipt and its five
// siblings as one table of kinds (numbers, rights, prices, partners, save
// texts, stock effect, report fields), and the customer's contact text of the
// issues to customers.
#include "DocFixture.h"

#include "documents/DocumentReport.h"
#include "documents/TradeKinds.h"
#include "frameworks/LookupService.h"

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

QStringList captionsOf(const reports::ReportDataSet& ds) {
    QStringList out;
    for (const reports::ReportField& f : ds.fields()) out << f.caption;
    return out;
}

QStringList split(const char16_t* list) { return QString::fromUtf16(list).split(u','); }

class TradeDocumentsTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // g1: latest purchase 12.5, wholesale 20, retail 25.
        dm().exec(QStringLiteral("UPDATE tProduct SET pfj = ?, lsj = ? WHERE AutoID = ?"), {D("20").toVariant(), D("25").toVariant(), g1});
        walkIn = addPartner(QStringLiteral("U003"), QStringLiteral("散客"), QString());
        dealer = addPartner(QStringLiteral("U004"), QStringLiteral("城东经销商"), QStringLiteral("经销商"));
        dm().exec(QStringLiteral("UPDATE tUnit SET address = ?, contact = ?, phone = ?, mobile = ? WHERE AutoID = ?"),
                  {QStringLiteral(" 杭州市解放路1号 "), QStringLiteral("李经理"), QStringLiteral("0571-1234567"), QStringLiteral("13900001111"), dealer});
        QStringList all;
        for (const DocumentKind* k : documentKinds()) all << receiptRights(k->rightsPrefix);
        login(all);
    }

    static qint64 partnerFor(const DocumentKind& k, qint64 supplierId, qint64 customerId) {
        return k.partnerTypes.contains(QStringLiteral("供应商")) ? supplierId : customerId;
    }

    // A new document of `k` with the store, a partner the kind offers and one
    // line of g1 at the kind's proposed price, left in add mode.
    void enterOne(DocumentModel& m, const DocumentKind& k, const char* sl) {
        ASSERT_TRUE(m.add());
        m.setStore(TRecordId(store), QStringLiteral("一号仓库"));
        m.setPartner(TRecordId(partnerFor(k, supplier, dealer)), QStringLiteral("partner"));
        ASSERT_TRUE(m.chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
        ASSERT_TRUE(m.setLineValue(m.currentLine(), LineField::sl, QVariant::fromValue(D(sl))));
    }

    QStringList offeredPartners(const DocumentKind& k) {
        QStringList out;
        for (const Row& r : LookupService::matches(dm(), *findCatalogue(QStringLiteral("fm_Units")), QString(), PickFilter::ofTypes(k.partnerTypes)))
            out << r.text(QStringLiteral("name"));
        out.sort();
        return out;
    }

    qint64 walkIn = 0, dealer = 0;
};

// What each trade kind is, and what approving one of g1 × 4 does to a
// balance of 15 at 13 (value 195).
struct TradeCase {
    const DocumentKind& (*kind)();
    TBillType type;
    const char* className;
    const char16_t* caption;
    const char* prefix;
    const char* rights;
    int autoApproveRow;
    const char* price;     // proposed for g1
    const char16_t* partners;  // offered by the partner box, by name
    const char16_t* noNumber;
    const char16_t* noPartner;
    const char16_t* payWithoutMethod;
    const char16_t* noLines;
    const char* slAfter;
    const char* jeAfter;
    const char* cbj;       // recorded on the line; nullptr: the kind records none
    const char16_t* headerCaptions;
    bool lineCost;         // 成本价 offered with the lines
};

const char16_t* const kSupplierSide = u"华南五金供应商,散客";
const char16_t* const kCustomerSide = u"城东经销商,散客,零售客户";

const TradeCase kTrade[] = {
    {&purchaseReceipt, TBillType::btCG, "Tfm_CGGLEdit", u"采购进货单", "CG", "0401", 1, "12.5", kSupplierSide,
     u"对不起,采购单号不能为空!", u"对不起,供应商不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入采购物品明细!",
     "19", "245", nullptr,
     u"采购单号,单据日期,制单员,经手人,优惠金额,付款方式,付款金额,总金额,入库仓库,发票号,供应商,总数量", false},
    {&purchaseReturn, TBillType::btCT, "Tfm_CGTHEdit", u"采购退货单", "CT", "0402", 2, "12.5", kSupplierSide,
     u"对不起,退货单号不能为空!", u"对不起,供应商不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入退货物品明细!",
     "11", "143", nullptr,
     u"退货单号,单据日期,制单员,经手人,优惠金额,收款方式,收款金额,总金额,出库仓库,发票号,供应商,总数量", false},
    {&wholesaleIssue, TBillType::btPF, "Tfm_XSGLEdit", u"批发出库单", "PF", "0503", 5, "20", kCustomerSide,
     u"对不起,批发单号不能为空!", u"对不起,客户名称不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入销售物品明细!",
     "11", "143", "13",
     u"批发单号,单据日期,制单员,经手人,优惠金额,收款方式,收款金额,总金额,备注,出库仓库,发票号,客户名称,总数量,"
     u"客户手机,联系人,客户电话,客户地址,联系信息", true},
    {&wholesaleReturn, TBillType::btPT, "Tfm_XSTHEdit", u"批发退货单", "PT", "0504", 6, "20", kCustomerSide,
     u"对不起,批发单号不能为空!", u"对不起,客户名称不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入退货物品明细!",
     "19", "247", "13",
     u"退货单号,单据日期,制单员,经手人,优惠金额,付款方式,付款金额,总金额,入库仓库,发票号,客户名称,总数量", true},
    {&retailIssue, TBillType::btLS, "Tfm_LSGLEdit", u"零售出库单", "LS", "0501", 3, "25", kCustomerSide,
     u"对不起,零售单号不能为空!", u"对不起,客户名称不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入销售物品明细!",
     "11", "143", "13",
     u"零售单号,单据日期,制单员,经手人,优惠金额,收款方式,收款金额,总金额,备注,出库仓库,发票号,客户名称,总数量,"
     u"客户地址,客户电话,联系人,客户手机,联系信息", false},
    {&retailReturn, TBillType::btLT, "Tfm_LSTHEdit", u"零售退货单", "LT", "0502", 4, "25", kCustomerSide,
     u"对不起,退货单号不能为空!", u"对不起,客户名称不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入退货物品明细!",
     "19", "247", "13",
     u"退货单号,单据日期,制单员,经手人,优惠金额,付款方式,付款金额,总金额,入库仓库,发票号,客户名称,总数量", false},
};

TEST_P(TradeDocumentsTest, EveryTradeKindSideBySide) {
    // Balance 15 @ 13 = 195 of g1 in the store, from two other receipts.
    post(TBillType::btRK, store, {{g1, D("10"), D("12.5")}, {g1, D("5"), D("14")}});
    QStringList templateLines;
    for (const ReportAlias& a : templateLineFields()) templateLines << a.caption;

    for (const TradeCase& c : kTrade) {
        const DocumentKind& k = c.kind();
        SCOPED_TRACE(c.className);
        EXPECT_EQ(k.kind, c.type);
        EXPECT_EQ(findKind(c.type), &k) << "registered among the kinds";
        EXPECT_EQ(k.className, QLatin1String(c.className));
        EXPECT_EQ(k.formName, QLatin1String(c.className).mid(1));
        EXPECT_EQ(k.caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(k.autoApproveRow, c.autoApproveRow);
        EXPECT_EQ(offeredPartners(k), split(c.partners)) << "a partner without a type is offered to both sides";

        // Rights: the kind's own prefix; another kind's rights do not open it.
        QStringList others;
        for (const DocumentKind* o : documentKinds())
            if (o != &k) others << receiptRights(o->rightsPrefix);
        login(others);
        ScriptPrompter p;
        auto m = model(p, nullptr, k);
        EXPECT_FALSE(m->add());
        EXPECT_EQ(p.notices, QStringList{noRightMessage()});
        login(receiptRights(QLatin1String(c.rights)));

        // Numbered with the kind's prefix, its own sequence from 0001.
        p.clear();
        enterOne(*m, k, "4");
        EXPECT_EQ(m->header().bill.BillNo.left(2), QLatin1String(c.prefix));
        EXPECT_EQ(m->header().bill.BillNo.right(5), QStringLiteral("-0001")) << "each kind counts its own documents";
        EXPECT_EQ(m->line(0).bill.dj, D(c.price)) << "the kind's price column";
        EXPECT_EQ(m->line(0).CurKC, D("15"));
        // g3 carries only a purchase price: the sales kinds propose 0 for it.
        ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g3), GoodsFrom::Picker));
        EXPECT_EQ(m->line(1).bill.dj, QLatin1String(c.price) == QLatin1String("12.5") ? D("2.25") : Decimal());
        p.answers = {true};
        ASSERT_TRUE(m->deleteLine(1));
        ASSERT_EQ(m->lineCount(), 1);

        // The save refusals in their order, each stopping the save.
        const QString number = m->header().bill.BillNo;
        const struct {
            std::function<void(DocumentModel&)> breakIt, mendIt;
            const char16_t* text;
        } refusals[] = {
            {[](DocumentModel& d) { d.setBillNo(QString()); }, [&number](DocumentModel& d) { d.setBillNo(number); }, c.noNumber},
            {[](DocumentModel& d) { d.setPartner(TRecordId(), QString()); },
             [&](DocumentModel& d) { d.setPartner(TRecordId(partnerFor(k, supplier, walkIn)), QStringLiteral("p")); }, c.noPartner},
            {[](DocumentModel& d) { d.setPaid(Decimal(5)); }, [](DocumentModel& d) { d.setPayMethod(QStringLiteral("现金")); }, c.payWithoutMethod},
        };
        for (const auto& r : refusals) {
            r.breakIt(*m);
            p.clear();
            EXPECT_FALSE(m->save());
            EXPECT_EQ(p.last(), QString::fromUtf16(r.text));
            r.mendIt(*m);
        }
        {
            ScriptPrompter q;
            auto empty = model(q, nullptr, k);
            ASSERT_TRUE(empty->add());
            empty->setStore(TRecordId(store), QString());
            empty->setPartner(TRecordId(partnerFor(k, supplier, walkIn)), QString());
            EXPECT_FALSE(empty->save());
            EXPECT_EQ(q.last(), QString::fromUtf16(c.noLines));
        }
        EXPECT_EQ(m->header().bill.BillNo, number);
        ASSERT_TRUE(m->save()) << p.notices.join(u'|').toStdString();
        EXPECT_EQ(p.last(), QStringLiteral("保存成功!"));
        const qint64 id = m->billId().value();
        EXPECT_EQ(m->header().bill.wfje, D(c.price) * D("4") - D("5")) << "zje - yhe - fkje";

        // Approval moves the stock; un-approval takes back exactly that.
        p.clear();
        p.answers = {true, true};
        ASSERT_TRUE(m->approve()) << p.last().toStdString();
        EXPECT_EQ(balance(store, g1).sl, D(c.slAfter));
        EXPECT_EQ(balance(store, g1).je, D(c.jeAfter));
        if (c.cbj) {
            EXPECT_EQ(m->line(0).bill.cbj, D(c.cbj)) << "the cost recorded on the line";
        }
        ASSERT_TRUE(m->unapprove()) << p.last().toStdString();
        EXPECT_EQ(balance(store, g1).sl, D("15"));
        EXPECT_EQ(balance(store, g1).je, D("195"));

        // The report's fields and variables.
        reports::ReportEngine e;
        fillDocumentReport(e, *m, false);
        EXPECT_EQ(captionsOf(headerDataSet(*m)), split(c.headerCaptions));
        QStringList lines = templateLines;
        if (c.lineCost) lines.insert(lines.indexOf(QStringLiteral("金额")) + 1, QStringLiteral("成本价"));
        EXPECT_EQ(captionsOf(lineDataSet(*m)), lines);
        QStringList variables;
        for (const auto& v : e.variables()) variables << v.name;
        EXPECT_EQ(variables, (QStringList{QStringLiteral("单位名称"), QStringLiteral("单位地址"), QStringLiteral("单位电话"),
                                          QStringLiteral("单位传真"), QStringLiteral("操作员"), QStringLiteral("Author")}));
        EXPECT_EQ(e.variable(QStringLiteral("单位地址")).toString(), QStringLiteral("杭州市文一路8号"));

        // Deleted again, so the next kind starts on the same stock.
        p.answers = {true};
        ASSERT_TRUE(m->remove());
        EXPECT_FALSE(DocumentService(dm()).state(id).exists);
    }
}

TEST_P(TradeDocumentsTest, IssuesRefuseShortStockWithTheReason) {
    post(TBillType::btCG, store, {{g1, D("15"), D("13")}});
    for (const DocumentKind* k : {&purchaseReturn(), &wholesaleIssue(), &retailIssue()}) {
        SCOPED_TRACE(k->className.toStdString());
        ScriptPrompter p;
        auto m = model(p, nullptr, *k);
        enterOne(*m, *k, "16");
        ASSERT_TRUE(m->save());
        p.clear();
        p.answers = {true};
        EXPECT_FALSE(m->approve());
        EXPECT_EQ(p.last(), QStringLiteral("对不起,执行审核过程失败!\r\r对不起,物品(G001,十字螺丝刀)在仓库(一号仓库)的完好库存数量只有15,不足16!"));
        EXPECT_FALSE(m->approved());
        EXPECT_EQ(balance(store, g1).sl, D("15"));
        EXPECT_EQ(balance(store, g1).je, D("195"));
        // The last unit takes what is left: all 15 go with their whole value.
        ASSERT_TRUE(m->edit());
        ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("15"))));
        ASSERT_TRUE(m->save());
        p.answers = {true, true};
        ASSERT_TRUE(m->approve()) << p.last().toStdString();
        EXPECT_EQ(balance(store, g1).sl, Decimal());
        EXPECT_EQ(balance(store, g1).je, Decimal());
        ASSERT_TRUE(m->unapprove());
    }
    // A return of goods never held comes in at the latest purchase price, the
    // line's selling price notwithstanding.
    ScriptPrompter p;
    auto m = model(p, nullptr, retailReturn());
    ASSERT_TRUE(m->add());
    m->setStore(TRecordId(addStore(QStringLiteral("二号仓库"))), QStringLiteral("二号仓库"));
    m->setPartner(TRecordId(customer), QStringLiteral("零售客户"));
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("2"))));
    ASSERT_TRUE(m->save());
    p.answers = {true};
    ASSERT_TRUE(m->approve());
    EXPECT_EQ(m->line(0).bill.dj, D("25"));
    EXPECT_EQ(m->line(0).bill.cbj, D("12.5"));
    EXPECT_EQ(balance(m->header().bill.StoreID, g1).je, D("25"));
}

TEST_P(TradeDocumentsTest, AutomaticApprovalRowsArePerKind) {
    // Row 2 on and row 1 off: the return approves at once, the receipt waits.
    QStringList rights = receiptRights(QStringLiteral("0401")) + receiptRights(QStringLiteral("0402"));
    login(rights, {2});
    post(TBillType::btCG, store, {{g1, D("15"), D("13")}});
    ScriptPrompter p;
    auto ret = model(p, nullptr, purchaseReturn());
    enterOne(*ret, purchaseReturn(), "1");
    ASSERT_TRUE(ret->save());
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("审核成功!")});
    EXPECT_TRUE(p.questions.isEmpty());
    EXPECT_TRUE(ret->approved());
    p.clear();
    auto rec = model(p);
    enterOne(*rec, purchaseReceipt(), "1");
    ASSERT_TRUE(rec->save());
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("保存成功!")});
    EXPECT_FALSE(rec->approved());
}

TEST_P(TradeDocumentsTest, BrowsingAndNumbersStayWithinEachKind) {
    post(TBillType::btCG, store, {{g1, D("100"), D("13")}});
    // Documents of the three sales kinds, interleaved.
    std::map<TBillType, std::vector<qint64>> ids;
    for (int round = 0; round < 2; ++round)
        for (TBillType t : {TBillType::btPF, TBillType::btLS, TBillType::btPT})
            ids[t].push_back(saveDoc(t, store, {{g1, D("1"), D("20")}}));
    for (const DocumentKind* k : {&wholesaleIssue(), &retailIssue(), &wholesaleReturn()}) {
        SCOPED_TRACE(k->className.toStdString());
        ScriptPrompter p;
        auto m = model(p, nullptr, *k);
        const std::vector<qint64>& own = ids[k->kind];
        ASSERT_TRUE(m->browse(BillStep::First));
        EXPECT_EQ(m->billId().value(), own[0]);
        EXPECT_TRUE(m->header().bill.BillNo.endsWith(QStringLiteral("-0001")));
        ASSERT_TRUE(m->browse(BillStep::Next));
        EXPECT_EQ(m->billId().value(), own[1]) << "the other kinds between are skipped";
        EXPECT_TRUE(m->header().bill.BillNo.endsWith(QStringLiteral("-0002")));
        EXPECT_FALSE(m->browse(BillStep::Next));
        EXPECT_EQ(p.last(), QStringLiteral("当前已是最后一条记录!"));
    }
}

// ---------------------------------------------------------------- the customer's contact text

TEST_P(TradeDocumentsTest, ContactTextFollowsEachChoiceOfTheCustomerOnly) {
    const QString dealerText = QStringLiteral("杭州市解放路1号,李经理,0571-1234567,13900001111");
    for (const DocumentKind* k : {&wholesaleIssue(), &retailIssue()}) {
        SCOPED_TRACE(k->className.toStdString());
        ScriptPrompter p;
        auto m = model(p, nullptr, *k);
        ASSERT_TRUE(m->add());
        m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
        EXPECT_TRUE(m->header().bill.SHXX.isEmpty());
        // Chosen: address, contact, phone and mobile, trimmed, joined by commas.
        m->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
        EXPECT_EQ(m->header().bill.SHXX, dealerText);
        // A customer with nothing on file: three commas.
        m->setPartner(TRecordId(walkIn), QStringLiteral("散客"));
        EXPECT_EQ(m->header().bill.SHXX, QStringLiteral(",,,"));
        // The operator's text is replaced when a customer is chosen again, the same one included.
        m->setContact(QStringLiteral("送货到仓库后门"));
        m->setPartner(TRecordId(walkIn), QStringLiteral("散客"));
        EXPECT_EQ(m->header().bill.SHXX, QStringLiteral(",,,"));
        m->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
        m->setContact(QStringLiteral("送货到仓库后门"));
        // Clearing the box leaves the text.
        m->setPartner(TRecordId(), QString());
        EXPECT_EQ(m->header().bill.SHXX, QStringLiteral("送货到仓库后门"));
        m->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
        m->setContact(QStringLiteral("送货到仓库后门"));
        ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
        ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
        ASSERT_TRUE(m->save());
        const qint64 id = m->billId().value();
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT SHXX FROM tRKMaster WHERE AutoID = ?"), {id}).toString(), QStringLiteral("送货到仓库后门"));

        // The catalogue changes: loading, editing, cancelling and browsing keep the stored text.
        dm().exec(QStringLiteral("UPDATE tUnit SET contact = '王经理' WHERE AutoID = ?"), {dealer});
        auto other = model(p, nullptr, *k);
        ASSERT_TRUE(other->loadBill(TRecordId(id)));
        EXPECT_EQ(other->header().bill.SHXX, QStringLiteral("送货到仓库后门"));
        ASSERT_TRUE(other->edit());
        other->cancel();
        EXPECT_EQ(other->header().bill.SHXX, QStringLiteral("送货到仓库后门"));
        ASSERT_TRUE(other->browse(BillStep::First));
        ASSERT_TRUE(other->browse(BillStep::Last));
        EXPECT_EQ(other->header().bill.SHXX, QStringLiteral("送货到仓库后门"));
        // The printed customer fields are the catalogue's as it is now; the text is the document's.
        const reports::ReportDataSet head = headerDataSet(*other);
        auto field = [&head](const char16_t* caption) { return head.value(0, head.fieldIndex(QString::fromUtf16(caption))).toString(); };
        EXPECT_EQ(field(u"联系人"), QStringLiteral("王经理"));
        EXPECT_EQ(field(u"客户地址"), QStringLiteral("杭州市解放路1号"));
        EXPECT_EQ(field(u"客户电话"), QStringLiteral("0571-1234567"));
        EXPECT_EQ(field(u"客户手机"), QStringLiteral("13900001111"));
        EXPECT_EQ(field(u"联系信息"), QStringLiteral("送货到仓库后门"));
        // Editing and choosing the customer again takes the catalogue's text now.
        ASSERT_TRUE(other->edit());
        other->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
        EXPECT_EQ(other->header().bill.SHXX, QStringLiteral("杭州市解放路1号,王经理,0571-1234567,13900001111"));
        other->cancel();
        dm().exec(QStringLiteral("UPDATE tUnit SET contact = '李经理' WHERE AutoID = ?"), {dealer});
        // A new document has no customer: the customer fields are empty.
        ASSERT_TRUE(other->add());
        const reports::ReportDataSet fresh = headerDataSet(*other);
        EXPECT_EQ(fresh.value(0, fresh.fieldIndex(QStringLiteral("联系人"))).toString(), QString());
        EXPECT_TRUE(p.notices.filter(QStringLiteral("读取数据表失败")).isEmpty());
    }
}

TEST_P(TradeDocumentsTest, ContactTextOnlyOnTheIssuesAndAReadFailureKeepsIt) {
    // The returns take nothing from the customer but its id and name.
    for (const DocumentKind* k : {&wholesaleReturn(), &retailReturn()}) {
        ScriptPrompter p;
        auto m = model(p, nullptr, *k);
        ASSERT_TRUE(m->add());
        m->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
        EXPECT_TRUE(m->header().bill.SHXX.isEmpty()) << k->className.toStdString();
        EXPECT_FALSE(k->has(hpContact));
    }
    ScriptPrompter p;
    auto m = model(p, nullptr, wholesaleIssue());
    ASSERT_TRUE(m->add());
    m->setPartner(TRecordId(walkIn), QStringLiteral("散客"));
    m->setContact(QStringLiteral("自提"));
    // The customers' table cannot be read: the customer is chosen, the text stays.
    dm().exec(QStringLiteral("ALTER TABLE tUnit RENAME TO tUnitAway"));
    p.clear();
    m->setPartner(TRecordId(dealer), QStringLiteral("城东经销商"));
    EXPECT_EQ(m->header().bill.UnitID, dealer);
    EXPECT_EQ(m->header().bill.SHXX, QStringLiteral("自提"));
    ASSERT_EQ(p.notices.size(), 1);
    EXPECT_TRUE(p.notices.first().startsWith(QStringLiteral("对不起,读取数据表失败\r\r")));
    // The report's customer fields stay empty and say why, once per report.
    p.clear();
    const reports::ReportDataSet head = headerDataSet(*m);
    EXPECT_EQ(head.value(0, head.fieldIndex(QStringLiteral("客户手机"))).toString(), QString());
    EXPECT_EQ(head.value(0, head.fieldIndex(QStringLiteral("联系信息"))).toString(), QStringLiteral("自提"));
    EXPECT_EQ(p.notices.size(), 1);
    dm().exec(QStringLiteral("ALTER TABLE tUnitAway RENAME TO tUnit"));
}

// The built-in print of every kind places its texts side by side, never over
// one another (a long contact text or remark takes a row of its own).
TEST(TradeBuiltInPrint, NoTextLiesOverAnother) {
    for (const DocumentKind* k : documentKinds()) {
        const reports::ReportTemplate t = defaultDocumentTemplate(*k);
        for (const reports::ReportBand& b : t.bands) {
            for (size_t i = 0; i < b.objects.size(); ++i)
                for (size_t j = i + 1; j < b.objects.size(); ++j) {
                    const reports::ReportObject &x = b.objects[i], &y = b.objects[j];
                    const QRect rx(x.x, x.y, x.width, x.height), ry(y.x, y.y, y.width, y.height);
                    EXPECT_FALSE(rx.intersects(ry)) << k->className.toStdString() << ": " << x.text.toStdString() << " / "
                                                    << y.text.toStdString();
                }
        }
    }
}

LNJXC_DB_SUITE(TradeDocumentsTest);

}  // namespace
