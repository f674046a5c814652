// The finance query forms as an operator uses them: the receivable and payable
// ledgers with their drill from a total into the detail and from a detail row
// into its document, the receipt and payment queries and the other income and
// expense queries with their signed footers, and the lists' deletes through
// the finance services.
#include "FinanceFixture.h"
#include "QueryProbe.h"

#include "documents/DocumentFormBase.h"
#include "documents/DocumentForms.h"
#include "finance/FinanceForms.h"
#include "finance/FinanceQueryForms.h"
#include "finance/OtherMoneyService.h"
#include "frameworks/AppContext.h"
#include "frameworks/AppStyle.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/Notifier.h"
#include "frameworks/QueryDocuments.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::finance;
using namespace lnjxc::test::probe;

namespace {

// Every right the finance queries and the documents they open ask, but the
// ones in `without`.
QStringList queryRights(const QStringList& without = {}) {
    // Starts from the finance document rights, so a query can open receipts, payments and other
    // money documents as well as the ledgers.
    QStringList out = financeRights();
    // View, print and design for each query item; add and delete are not granted here, so the
    // lists' deletes rely on the document rights above.
    for (const char* item : {"0705", "0706", "0707", "0708", "0709", "0710", "0711", "0712"})
        for (TRightOp op : {TRightOp::roView, TRightOp::roPrint, TRightOp::roDesign}) out << rightCode(QString::fromLatin1(item), op);
    // These codes are added whole, not built with rightCode; the tests withhold some of them to
    // check each drilled document's own view right.
    for (const char* code : {"050104", "050204", "050304", "050404", "040104", "040204"}) out << QString::fromLatin1(code);
    // Each code is kept once, so `without` takes a right out however it was added.
    out.removeDuplicates();
    // removeAll drops every copy of the code; a code that was never in the list changes nothing.
    for (const QString& w : without) out.removeAll(w);
    return out;
}

class FinanceQueryTest : public FinanceTest {
protected:
    // The document forms are registered as well, because the ledger details drill into stock
    // documents, not only into finance ones.
    void SetUp() override {
        FinanceTest::SetUp();
        documents::registerDocumentForms();
        registerFinanceForms();
        // Replaces the fixture's login, which had only the finance document rights.
        grant();
    }
    void TearDown() override {
        // Open query forms are released before the base fixture tears down.
        forms_.clear();
        FinanceTest::TearDown();
    }
    // Logs in again with the query rights (less `without`) and a default period of one month.
    void grant(const QStringList& without = {}) {
        login(queryRights(without));
        // Session::current() gives a copy here, so the changed period only takes effect once it is
        // assigned back.
        Session s = Session::current();
        // One month makes the default begin date today minus a month plus a day, for example
        // 2024-05-15 gives 2024-04-16.
        s.DefaultQueryMonths = 1;
        Session::assign(s);
    }

    // A query form shown as the main window's menu shows it.
    template <class Form>
    Form* open() {
        return forms_.open<Form>(ctx());
    }
    static void chooseText(Tfm_BaseOperate* f, const QString& combo, const QString& text) {
        // findText gives -1 when the combo has no such entry; the caller passes texts the combo is
        // expected to list.
        choose(f, combo, f->filterEditor<QComboBox>(combo)->findText(text));
    }
    // Double-clicks the row.
    static void doubleClick(Tfm_BaseOperate* f, int row) {
        // The handler acts on the current row, so the row is made current before it is called
        // directly.
        f->grid()->setCurrentRow(row);
        f->gd_ListCellDblClick();
        // Lets queued events run before the caller looks for the windows the double-click opened.
        QApplication::processEvents();
    }
    // An other income or expense document saved today with its lines (item, amount).
    qint64 otherMoney(const OtherMoneyKind& kind, const std::vector<std::pair<QString, const char*>>& lines) {
        OtherMoneyService svc(dm(), kind);
        OtherMoneyDoc d;
        // The number comes from the service, so documents saved one after another get consecutive
        // numbers of their kind.
        d.BillNo = svc.nextNumber().billNo;
        d.date = QDate::currentDate();
        d.OptName = QStringLiteral("测试员");
        // Each line has an empty first and last field, the given item, the cash method and the
        // amount; the income form's test shows an empty summary is filled from the item on save.
        for (const auto& [item, amount] : lines) d.lines.push_back({QString(), item, QStringLiteral("现金"), D(amount), QString()});
        const WriteOutcome o = svc.save(d);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; on failure the id returned is whatever the outcome holds.
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return o.id;
    }
    // Selects the rows of a document (the first of them current).
    static void selectRowsOf(Tfm_BaseOperate* f, const QString& billNo) {
        bool first = true;
        for (int r = 0; r < f->grid()->rowCount(); ++r) {
            if (f->grid()->rows().at(r).text(QStringLiteral("BillNo")) != billNo) continue;
            // Making the first matching row current comes first, and the later rows are then added
            // to the selection with selectRow.
            if (first) f->grid()->setCurrentRow(r);
            else f->grid()->selectRow(r);
            first = false;
        }
    }
    QString billNoOf(const QString& table, qint64 id) {
        // The table name is put into the SQL text, so only fixed table names are passed in.
        return dm().scalar(QStringLiteral("SELECT BillNo FROM %1 WHERE AutoID = ?").arg(table), {id}).toString();
    }

    ScriptedNotifier notes;
    OpenForms forms_;
};

TEST_P(FinanceQueryTest, ReceivableTotalDrillsIntoTheDetailOfItsPartner) {
    const ReceivableFixture fx = receivableFixture();
    // A customer with a retail issue dated today, so the default period, which ends today, has a
    // row that the March fixture lacks.
    const qint64 today = partner(QStringLiteral("C009"), QStringLiteral("今日客户"), QStringLiteral("客户"));
    trade(TBillType::btLS, today, QDate::currentDate(), "66");

    auto* total = open<Tfm_YYZZ>();
    EXPECT_EQ(total->windowTitle(), QStringLiteral("应收总帐"));
    EXPECT_EQ(total->RightsPrefix, QStringLiteral("0705"));
    // The ledger is read-only: none of the document actions are shown.
    for (QAction* a : {total->act_Add, total->act_Edit, total->act_Del, total->act_View, total->act_Auth})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // Shown at once for the default period and every customer.
    auto* begin = total->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_Begin"));
    EXPECT_EQ(begin->value(), QDate::currentDate().addMonths(-1).addDays(1));
    // Everything before the period is the opening: the March partner's 620 and its April 77.
    EXPECT_EQ(column(total, QStringLiteral("Name")), (QStringList{fx.name, QStringLiteral("四月客户"), QStringLiteral("今日客户")}));
    // Opening 697 is the fixture's March closing 620 plus the April issue of 77, all dated before
    // the default period.
    EXPECT_EQ(cell(total, 0, QStringLiteral("qcje")), QStringLiteral("697.00"));
    EXPECT_EQ(cell(total, 2, QStringLiteral("bcys")), QStringLiteral("66.00"));
    EXPECT_EQ(cell(total, 2, QStringLiteral("qcje")), QString()) << "a zero shows as an empty cell";

    total->setLedgerFilter(ledgerBegin, ledgerEnd, QString());
    total->act_QueryExecute();
    // Only the fixture partner moves in March: the idle customer cancels out and the later
    // customer's issue is in April.
    ASSERT_EQ(total->grid()->rowCount(), 1);
    EXPECT_EQ(cell(total, 0, QStringLiteral("Code")), QStringLiteral("C001"));
    EXPECT_EQ(cell(total, 0, QStringLiteral("Name")), fx.name);
    const QStringList figures = {cell(total, 0, QStringLiteral("qcje")), cell(total, 0, QStringLiteral("bcys")),
                                 cell(total, 0, QStringLiteral("bcsk")), cell(total, 0, QStringLiteral("qmys"))};
    // Opening 700 = 1000 - 300; due 300 = 450 - 150; received 380 = 100 paid at once + 280;
    // closing 620 = 700 + 300 - 380. The unapproved 999 issue is left out.
    EXPECT_EQ(figures, (QStringList{QStringLiteral("700.00"), QStringLiteral("300.00"), QStringLiteral("380.00"), QStringLiteral("620.00")}));
    EXPECT_EQ(footer(total, QStringLiteral("Code")), QStringLiteral("合计：1"));
    EXPECT_EQ(footer(total, QStringLiteral("qmys")), QStringLiteral("620.00"));
    EXPECT_EQ(caption(total, QStringLiteral("bcsk")), QStringLiteral("本期已收"));
    // An invalid colour means the row carries no colour of its own.
    EXPECT_FALSE(colour(total, 0).isValid());
    // The name compared whole, a quote in it just a character.
    total->filterEditor<QLineEdit>(QStringLiteral("edt_Name"))->setText(fx.name);
    total->act_QueryExecute();
    EXPECT_EQ(total->grid()->rowCount(), 1);
    // A leading part of the name finds nothing, because the name is matched whole.
    total->filterEditor<QLineEdit>(QStringLiteral("edt_Name"))->setText(QStringLiteral("王's"));
    total->act_QueryExecute();
    EXPECT_EQ(total->grid()->rowCount(), 0);
    total->filterEditor<QLineEdit>(QStringLiteral("edt_Name"))->clear();
    // Cleared and queried again, so the total is back to its one March row before the drill.
    total->act_QueryExecute();
    shoot(total, "receivable_total");

    // Without the drill's own right nothing opens.
    grant({QStringLiteral("070604")});
    doubleClick(total, 0);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_TRUE(total->findChildren<Tfm_YYMX*>().isEmpty());

    grant();
    doubleClick(total, 0);
    // The detail is created as a child of the total, so it can be found there.
    const QList<Tfm_YYMX*> opened = total->findChildren<Tfm_YYMX*>();
    ASSERT_EQ(opened.size(), 1);
    Tfm_YYMX* detail = opened.front();
    EXPECT_EQ(detail->objectName(), QStringLiteral("fm_YYMX"));
    EXPECT_TRUE(detail->isDrillTarget());
    // Panel1 is hidden in a drill target; the detail takes its filter from the total.
    EXPECT_TRUE(detail->Panel1->isHidden());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->filterEditor<QLineEdit>(QStringLiteral("edt_Name"))->text(), fx.name);
    // The running balance row by row.
    EXPECT_EQ(column(detail, QStringLiteral("BillName")),
              (QStringList{QStringLiteral("期初余额"), QStringLiteral("零售出库"), QStringLiteral("零售退货"), QStringLiteral("销售收款")}));
    // Only approved March documents appear after the opening row, so the unapproved issue of 3-20
    // and the April ones are absent.
    EXPECT_EQ(column(detail, QStringLiteral("BillNo")), (QStringList{QString(), fx.retail.billNo, fx.returned.billNo, fx.receiptNo}));
    EXPECT_EQ(column(detail, QStringLiteral("ysje")), (QStringList{QString(), QStringLiteral("450.00"), QStringLiteral("-150.00"), QString()}));
    EXPECT_EQ(column(detail, QStringLiteral("skje")), (QStringList{QString(), QStringLiteral("100.00"), QString(), QStringLiteral("280.00")}));
    // Running balance: 700, then 700 + 450 - 100 = 1050 for the retail issue, then 1050 - 150 =
    // 900 for the return, then 900 - 280 = 620 for the receipt.
    EXPECT_EQ(column(detail, QStringLiteral("NewLJJE")),
              (QStringList{QStringLiteral("700.00"), QStringLiteral("1050.00"), QStringLiteral("900.00"), QStringLiteral("620.00")}));
    EXPECT_EQ(cell(detail, 1, QStringLiteral("dtDate")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(colour(detail, 2).value<QColor>(), AppStyle::styleRed()) << "the return is drawn red";
    EXPECT_FALSE(colour(detail, 1).isValid());
    EXPECT_EQ(caption(detail, QStringLiteral("NewLJJE")), QStringLiteral("累计应收金额"));
    shoot(detail, "receivable_detail");

    // New dates in the total's editors, not yet queried: the next drill reads them.
    total->setLedgerFilter(QDate(2024, 2, 1), QDate(2024, 2, 29), QString());
    doubleClick(total, 0);
    const QList<Tfm_YYMX*> both = total->findChildren<Tfm_YYMX*>();
    ASSERT_EQ(both.size(), 2);
    // findChildren's order is not relied on: the new window is whichever of the two is not the
    // March detail.
    Tfm_YYMX* february = both.front() == detail ? both.back() : both.front();
    // February: an opening of zero shown empty, the 1000 issue, then the 300 receipt leaving 700.
    EXPECT_EQ(column(february, QStringLiteral("NewLJJE")), (QStringList{QString(), QStringLiteral("1000.00"), QStringLiteral("700.00")}));
    EXPECT_EQ(total->grid()->rowCount(), 1) << "the total still shows the figures of its last load";

    // Both dates are required; the rows stay as they were.
    total->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_End"))->setValue(QDate());
    total->act_QueryExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,单据日期不能为空!"));
    EXPECT_EQ(total->grid()->rowCount(), 1);

    // Closing the total frees its detail windows.
    QPointer<Tfm_YYMX> watched(detail);
    // The detail windows are children of the total, so deleting it destroys them and the QPointer
    // goes null.
    delete total;
    EXPECT_TRUE(watched.isNull());
}

TEST_P(FinanceQueryTest, DetailRowsOpenTheirDocumentsInViewMode) {
    const qint64 c = customerOf("0");
    const qint64 s = supplierOf("0");
    // Each sales kind with the class name of the form expected to open it.
    const std::vector<std::pair<TBillType, const char*>> sales = {
        {TBillType::btLS, "Tfm_LSGLEdit"}, {TBillType::btLT, "Tfm_LSTHEdit"}, {TBillType::btPF, "Tfm_XSGLEdit"}, {TBillType::btPT, "Tfm_XSTHEdit"}};
    std::vector<std::pair<qint64, QString>> expected;  // document id, its form's instance name, in row order
    int n = 0;
    for (const auto& [kind, form] : sales)
        expected.push_back({trade(kind, c, day0.addDays(n++), "100").id, QString::fromLatin1(form).replace(QStringLiteral("Tfm_"), QStringLiteral("fm_"))});
    money(receiptKind(), c, day0.addDays(n++), PaymentType::Advance, "50");
    // The receipt just saved is the newest row of tSFKMaster, so MAX(AutoID) is its id.
    expected.push_back({dm().scalar(QStringLiteral("SELECT MAX(AutoID) FROM tSFKMaster")).toLongLong(), QStringLiteral("fm_SKGLEdit")});

    auto* receivable = open<Tfm_YYMX>();
    receivable->setLedgerFilter(day0, day0.addDays(30), QString());
    receivable->act_QueryExecute();
    // Six rows: the opening, the four sales documents and the receipt.
    ASSERT_EQ(receivable->grid()->rowCount(), 6);
    // The opening row stands for no document.
    doubleClick(receivable, 0);
    EXPECT_TRUE(receivable->findChildren<documents::TDocumentFormBase*>().isEmpty());
    // No refusal either: the opening row is skipped without a message.
    EXPECT_TRUE(notes.infos.isEmpty());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].second.toStdString());
        doubleClick(receivable, int(i) + 1);
        const QList<documents::TDocumentFormBase*> docs = receivable->findChildren<documents::TDocumentFormBase*>();
        // Each drill adds exactly one document window, so after row i+1 there are i+1 of them and
        // the newest is taken from the back.
        ASSERT_EQ(docs.size(), qsizetype(i) + 1);
        documents::TDocumentFormBase* doc = docs.back();
        EXPECT_EQ(doc->objectName(), expected[i].second);
        EXPECT_EQ(doc->OpenMode, TOpenMode::View);
        EXPECT_EQ(doc->BillID.value(), expected[i].first);
        EXPECT_TRUE(doc->isVisible());
    }
    // Each document under its form's view right.
    grant({QStringLiteral("050304")});
    doubleClick(receivable, 3);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    // Still the five windows the loop opened: the refused drill added none.
    EXPECT_EQ(receivable->findChildren<documents::TDocumentFormBase*>().size(), 5);

    // The payable side: purchase receipts and returns and payments.
    grant();
    const qint64 cg = trade(TBillType::btCG, s, day0, "300").id;
    const qint64 ct = trade(TBillType::btCT, s, day0.addDays(1), "20").id;
    money(paymentKind(), s, day0.addDays(2), PaymentType::Settle, "100");
    const qint64 fk = dm().scalar(QStringLiteral("SELECT MAX(AutoID) FROM tSFKMaster")).toLongLong();
    auto* payable = open<Tfm_YFMX>();
    EXPECT_EQ(payable->windowTitle(), QStringLiteral("应付明细"));
    EXPECT_EQ(caption(payable, QStringLiteral("skje")), QStringLiteral("已付金额"));
    payable->setLedgerFilter(day0, day0.addDays(30), QString());
    payable->act_QueryExecute();
    // Opening, purchase receipt, purchase return and payment.
    ASSERT_EQ(payable->grid()->rowCount(), 4);
    const std::vector<std::pair<qint64, QString>> bought = {
        {cg, QStringLiteral("fm_CGGLEdit")}, {ct, QStringLiteral("fm_CGTHEdit")}, {fk, QStringLiteral("fm_FKGLEdit")}};
    for (size_t i = 0; i < bought.size(); ++i) {
        doubleClick(payable, int(i) + 1);
        const QList<documents::TDocumentFormBase*> docs = payable->findChildren<documents::TDocumentFormBase*>();
        ASSERT_EQ(docs.size(), qsizetype(i) + 1);
        EXPECT_EQ(docs.back()->objectName(), bought[i].second);
        EXPECT_EQ(docs.back()->BillID.value(), bought[i].first);
        EXPECT_EQ(docs.back()->OpenMode, TOpenMode::View);
    }
    shoot(payable, "payable_detail");
    auto* payableTotal = open<Tfm_YFZZ>();
    payableTotal->setLedgerFilter(day0, day0.addDays(30), QString());
    payableTotal->act_QueryExecute();
    ASSERT_EQ(payableTotal->grid()->rowCount(), 1);
    // 300 purchased - 20 returned - 100 paid = 180.
    EXPECT_EQ(cell(payableTotal, 0, QStringLiteral("qmys")), QStringLiteral("180.00"));
    EXPECT_EQ(caption(payableTotal, QStringLiteral("Code")), QStringLiteral("供应商编码"));
    shoot(payableTotal, "payable_total");
    // A total's drill asks its own side's right.
    grant({QStringLiteral("070804")});
    doubleClick(payableTotal, 0);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_TRUE(payableTotal->findChildren<Tfm_YFMX*>().isEmpty());
}

TEST_P(FinanceQueryTest, ReceiptAndPaymentQueriesSubtractPaymentsWhileNoKindIsChosen) {
    const qint64 c = customerOf("0");
    const qint64 s = supplierOf("0");
    const QDate today = QDate::currentDate();
    // A receipt settling three sales documents, an advance, a refund of 200 and a payment of 400.
    for (const char* zje : {"100", "200", "300"}) trade(TBillType::btPF, c, today, zje);
    money(receiptKind(), c, today, PaymentType::Settle, "600");
    money(receiptKind(), c, today, PaymentType::Advance, "1000");
    money(receiptKind(), c, today, PaymentType::Refund, "200");
    money(paymentKind(), s, today, PaymentType::Advance, "400");

    auto* docs = open<Tfm_SFKDJCX>();
    EXPECT_EQ(docs->windowTitle(), QStringLiteral("收付款单据查询"));
    for (QAction* a : {docs->act_Edit, docs->act_Del, docs->act_Auth}) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // With no kind chosen both receipts and payments are listed, each as one row.
    ASSERT_EQ(docs->grid()->rowCount(), 4);
    EXPECT_EQ(column(docs, QStringLiteral("BillType")),
              (QStringList{QStringLiteral("收款单"), QStringLiteral("收款单"), QStringLiteral("收款单"), QStringLiteral("付款单")}));
    EXPECT_EQ(cell(docs, 2, QStringLiteral("fkje")), QStringLiteral("-200.00")) << "a refund is stored negative";
    EXPECT_EQ(cell(docs, 1, QStringLiteral("scjc")), QString()) << "a zero shows as an empty cell";
    // While no kind is chosen a payment counts against receipts: 600 + 1000 - 200 - 400 = 1000.
    EXPECT_EQ(footer(docs, QStringLiteral("fkje")), QStringLiteral("1000.00"));  // 600 + 1000 - 200 - 400
    EXPECT_EQ(footer(docs, QStringLiteral("fsje")), QStringLiteral("600.00"));
    EXPECT_EQ(footer(docs, QStringLiteral("BillNo")), QStringLiteral("合计：4"));
    EXPECT_EQ(caption(docs, QStringLiteral("fkje")), QStringLiteral("收支金额"));
    shoot(docs, "settlement_documents");

    // Index 2 lists payments only; then the payment's 400 counts positive.
    choose(docs, QStringLiteral("cmb_BillType"), 2);
    ASSERT_EQ(docs->grid()->rowCount(), 1);
    EXPECT_EQ(footer(docs, QStringLiteral("fkje")), QStringLiteral("400.00"));
    const QStringList captions = {caption(docs, QStringLiteral("fkfs")), caption(docs, QStringLiteral("fkje")), caption(docs, QStringLiteral("fklx"))};
    EXPECT_EQ(captions, (QStringList{QStringLiteral("付款方式"), QStringLiteral("付款金额"), QStringLiteral("付款类型")}));
    // Kind and type are independent: a payment kind with a receipt type lists nothing.
    chooseText(docs, QStringLiteral("cmb_FKLX"), QStringLiteral("销售收款"));
    EXPECT_EQ(docs->grid()->rowCount(), 0);
    choose(docs, QStringLiteral("cmb_BillType"), 0);
    // Receipt kind with the refund type: the one refund, its stored -200 carried into the footer.
    chooseText(docs, QStringLiteral("cmb_FKLX"), QStringLiteral("退还货款"));
    ASSERT_EQ(docs->grid()->rowCount(), 1);
    EXPECT_EQ(footer(docs, QStringLiteral("fkje")), QStringLiteral("-200.00"));
    choose(docs, QStringLiteral("cmb_FKLX"), 0);

    // 添加 follows the focused row's kind: a payment row starts a new payment.
    docs->grid()->setCurrentRow(3);
    docs->act_AddExecute();
    const QList<TSettlementForm*> added = docs->findChildren<TSettlementForm*>();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.front()->kind().className, QStringLiteral("Tfm_FKGLEdit"));
    EXPECT_EQ(added.front()->OpenMode, TOpenMode::Add);
    // Deleted at once so it is not counted by later findChildren checks.
    delete added.front();

    auto* lines = open<Tfm_SFKMXCX>();
    // Three lines from the settling receipt, plus one row each for the advance, the refund and the
    // payment, which have no lines.
    ASSERT_EQ(lines->grid()->rowCount(), 6) << "three settled documents, and one row for each receipt or payment without lines";
    const QString settling = cell(lines, 0, QStringLiteral("BillNo"));
    // The first row's number is the settling receipt's, repeated on each of its three lines.
    EXPECT_EQ(column(lines, QStringLiteral("BillNo")).count(settling), 3);
    EXPECT_EQ(column(lines, QStringLiteral("fkje")).mid(0, 3), (QStringList{QStringLiteral("100.00"), QStringLiteral("200.00"), QStringLiteral("300.00")}));
    EXPECT_EQ(footer(lines, QStringLiteral("fkje")), QStringLiteral("600.00"));
    EXPECT_EQ(footer(lines, QStringLiteral("BillNo")), QStringLiteral("合计：6"));
    // Index 1 keeps receipts only, and the captions switch to receipt wording.
    choose(lines, QStringLiteral("cmb_BillType"), 1);
    EXPECT_EQ(caption(lines, QStringLiteral("fkje")), QStringLiteral("本次收款(使用金额)"));
    EXPECT_EQ(caption(lines, QStringLiteral("wfje")), QStringLiteral("未收金额"));
    // The second trade's number ends in -0002 (trade counter 2), so a part of the number finds the
    // 200 document only.
    lines->filterEditor<QLineEdit>(QStringLiteral("edt_YWDJ"))->setText(QStringLiteral("-0002"));
    lines->act_QueryExecute();
    ASSERT_EQ(lines->grid()->rowCount(), 1) << "the settled document's number, any part of it";
    EXPECT_EQ(cell(lines, 0, QStringLiteral("zje")), QStringLiteral("200.00"));
    shoot(lines, "settlement_lines");
}

TEST_P(FinanceQueryTest, OtherMoneyQueriesSignExpenseAndDeleteWholeDocuments) {
    // Seeds the base items the other money lines name: the cash method, an income item and two
    // expense items.
    for (auto [kind, code, name] : {std::tuple{7, "91", u"现金"}, std::tuple{9, "01", u"房租收入"}, std::tuple{10, "01", u"水电费"},
                                    std::tuple{10, "02", u"办公费"}})
        dm().exec(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, '', 0, ?)"),
                  {QString::fromLatin1(code), QString::fromUtf16(name), kind});
    const qint64 income = otherMoney(incomeKind(), {{QStringLiteral("房租收入"), "500"}});
    // Expense total 140 - 20 = 120.
    const qint64 expense = otherMoney(expenseKind(), {{QStringLiteral("水电费"), "140"}, {QStringLiteral("办公费"), "-20"}});
    const qint64 made = otherMoney(expenseKind(), {{QStringLiteral("办公费"), "7"}});
    // Marked system-made so the delete checks below have a document to refuse.
    dm().exec(QStringLiteral("UPDATE tQTSZMaster SET SysCreate = 1 WHERE AutoID = ?"), {made});

    auto* docs = open<Tfm_QTSZDJCX>();
    ASSERT_EQ(docs->grid()->rowCount(), 3);
    EXPECT_EQ(column(docs, QStringLiteral("BillType")), (QStringList{QStringLiteral("收入单"), QStringLiteral("支出单"), QStringLiteral("支出单")}));
    EXPECT_EQ(cell(docs, 1, QStringLiteral("zje")), QStringLiteral("120.00"));
    // Expenses subtract while both kinds are listed: 500 - 120 - 7 = 373.
    EXPECT_EQ(footer(docs, QStringLiteral("zje")), QStringLiteral("373.00"));  // 500 - 120 - 7
    choose(docs, QStringLiteral("cmb_BillType"), 2);
    // Expenses alone show as a positive total: 120 + 7 = 127.
    EXPECT_EQ(footer(docs, QStringLiteral("zje")), QStringLiteral("127.00"));
    EXPECT_FALSE(docs->act_Edit->isVisible());
    EXPECT_TRUE(docs->act_Del->isVisible());

    auto* lines = open<Tfm_QTSZMXCX>();
    ASSERT_EQ(lines->grid()->rowCount(), 4);
    // Line by line: 500 - 140 + 20 - 7 = 373, the -20 expense line adding back.
    EXPECT_EQ(footer(lines, QStringLiteral("fkje")), QStringLiteral("373.00")) << "the negative expense line counts positive";
    EXPECT_EQ(footer(lines, QStringLiteral("BillNo")), QStringLiteral("合计：4"));
    chooseText(lines, QStringLiteral("cmb_XM"), QStringLiteral("办公费"));
    // Two office-expense lines: -20 on the expense document and 7 on the system-made one.
    EXPECT_EQ(column(lines, QStringLiteral("fkxm")), (QStringList{QStringLiteral("办公费"), QStringLiteral("办公费")}));
    choose(lines, QStringLiteral("cmb_XM"), 0);
    shoot(lines, "other_money_lines");

    // Deleting an expense needs the expense's delete right.
    const QString expenseNo = billNoOf(QStringLiteral("tQTSZMaster"), expense);
    // Only the expense delete right is withheld; the refusal comes before any question is asked.
    grant({QStringLiteral("070403")});
    selectRowsOf(lines, expenseNo);
    lines->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_TRUE(notes.questions.isEmpty());

    // A system-made document stops the whole delete and is named.
    grant();
    // Making row 1 current starts a new selection, to which the system-made document's rows are
    // added.
    lines->grid()->setCurrentRow(1);
    for (int r = 0; r < lines->grid()->rowCount(); ++r)
        if (lines->grid()->rows().at(r).id(QStringLiteral("autoid")) == made) lines->grid()->selectRow(r);
    lines->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据(%1)为系统自动生成,不能删除!").arg(billNoOf(QStringLiteral("tQTSZMaster"), made)));
    EXPECT_TRUE(notes.questions.isEmpty());
    // Nothing deleted: the system-made document stops the whole delete, including the other
    // selected rows.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZMaster")).toInt(), 3);

    // Two lines of one document: the question counts rows, the whole document goes.
    selectRowsOf(lines, expenseNo);
    notes.answers = {true};
    lines->act_DelExecute();
    // The question counts the selected rows, 2, though both belong to one document.
    EXPECT_EQ(notes.questions.value(0), QStringLiteral("请确认是否删除当前选中的［2］条记录所在的单据"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tQTSZMaster WHERE AutoID = ?"), {expense}));
    // The lines of the document go with its master row, matched by bill number.
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tQTSZDetail WHERE BillNo = ?"), {expenseNo}));
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM tQTSZMaster WHERE AutoID = ?"), {income}));
    // The income and the system-made expense are left, one line each.
    EXPECT_EQ(lines->grid()->rowCount(), 2) << "reloaded after the delete";
}

TEST_P(FinanceQueryTest, ListDeleteOfAReceiptGivesTheBalanceBackOnce) {
    const qint64 c = customerOf("100");
    money(receiptKind(), c, QDate::currentDate(), PaymentType::Advance, "250");
    // Opening 100 plus the 250 advance.
    ASSERT_EQ(balanceOf(c), D("350"));
    const qint64 id = dm().scalar(QStringLiteral("SELECT AutoID FROM tSFKMaster WHERE UnitID = ?"), {c}).toLongLong();

    QueryDocuments* list = QueryDocuments::forTable(QStringLiteral("tSFKMaster"));
    ASSERT_NE(list, nullptr);
    // No refusal for an ordinary receipt, so remove goes ahead.
    EXPECT_FALSE(list->refuseDelete(dm(), {id}).has_value());
    const QueryOutcome first = list->remove(dm(), {id});
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    // The balance is back to its opening 100.
    EXPECT_EQ(balanceOf(c), D("100"));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tSFKMaster WHERE AutoID = ?"), {id}));

    // The same receipt again (a stale list): refused, the balance untouched.
    const QueryOutcome second = list->remove(dm(), {id});
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, QStringLiteral("对不起,该记录已被其他操作员修改或删除,请刷新后重试!"));
    EXPECT_EQ(balanceOf(c), D("100"));
    // The balance still equals opening plus what the stored receipts moved it by, so the first
    // delete undid the receipt once and the second changed nothing.
    EXPECT_EQ(balanceOf(c), movementsOf(c) + D("100"));

    // A system-made receipt is refused before the question, by its number.
    money(receiptKind(), c, QDate::currentDate(), PaymentType::Advance, "5");
    const Row made = dm().rows(QStringLiteral("SELECT AutoID, BillNo FROM tSFKMaster WHERE UnitID = ?"), {c}).first();
    // The new receipt is the partner's only one left, so the first row is it.
    dm().exec(QStringLiteral("UPDATE tSFKMaster SET SysCreate = 1 WHERE AutoID = ?"), {made.id(QStringLiteral("AutoID"))});
    EXPECT_EQ(list->refuseDelete(dm(), {made.id(QStringLiteral("AutoID"))}).value_or(QString()),
              QStringLiteral("单据(%1)为系统自动生成,不能删除!").arg(made.text(QStringLiteral("BillNo"))));
    // The table is also found when named in lower case.
    EXPECT_NE(QueryDocuments::forTable(QStringLiteral("tqtszmaster")), nullptr);
}

TEST_P(FinanceQueryTest, TheShellOpensEachFormByClassName) {
    const std::vector<std::pair<const char*, QString>> forms = {
        {"Tfm_SFKDJCX", QStringLiteral("收付款单据查询")}, {"Tfm_SFKMXCX", QStringLiteral("收付款明细查询")},
        {"Tfm_QTSZDJCX", QStringLiteral("其他收支单据查询")}, {"Tfm_QTSZMXCX", QStringLiteral("其他收支明细查询")},
        {"Tfm_YYZZ", QStringLiteral("应收总帐")}, {"Tfm_YYMX", QStringLiteral("应收明细")},
        {"Tfm_YFZZ", QStringLiteral("应付总帐")}, {"Tfm_YFMX", QStringLiteral("应付明细")}};
    for (const auto& [className, title] : forms) {
        SCOPED_TRACE(className);
        // The form name passed to the shell is the class name with Tfm_ turned into fm_.
        const QString formName = QString::fromLatin1(className).replace(QStringLiteral("Tfm_"), QStringLiteral("fm_"));
        QWidget* w = ctx().shell.ShowChildForm(ctx(), QString::fromLatin1(className), formName);
        // Handed to forms_, so it is released in TearDown.
        forms_.keep(w);
        auto* f = qobject_cast<Tfm_BaseOperate*>(w);
        ASSERT_NE(f, nullptr);
        // The shell gives the child form its form name plus "child".
        EXPECT_EQ(f->objectName(), formName + QStringLiteral("child"));
        EXPECT_EQ(f->windowTitle(), title);
        EXPECT_EQ(f->ReportKey, formName);
        // A second call with the same names returns the window already open instead of creating
        // another.
        EXPECT_EQ(ctx().shell.ShowChildForm(ctx(), QString::fromLatin1(className), formName), w) << "an open one is brought forward";
    }
    // No message at all while opening every query with the full query rights.
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

LNJXC_DB_SUITE(FinanceQueryTest);

}  // namespace
