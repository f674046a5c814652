// The query forms as the operator uses them: footers signed by kind, captions
// that follow the kind, the purple unapproved rows, opening documents in the
// right mode under the kind's right, deleting and approving through the
// document service with its refusals, and the drill from a summary.
#include "QueryFixture.h"

#include "frameworks/DocumentForm.h"
#include "frameworks/AppStyle.h"
#include "frameworks/GridModel.h"
#include "frameworks/QueryDocuments.h"
#include "frameworks/QueryFilterPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// A document form standing in for the real ones: records how it was opened.
struct Opened {
    // The class name the form was registered under, the mode set before the id arrived, and that
    // id.
    QString form;
    TOpenMode mode;
    TRecordId id;
};
// A function-local list that every FakeDocument appends to; SetUp clears it, so each test sees
// only its own openings.
std::vector<Opened>& opened() {
    static std::vector<Opened> list;
    return list;
}

// Records an opening when setBillID is called, with the mode last set; a form given its id before
// its mode is recorded as View.
class FakeDocument : public QWidget, public IDocumentForm {
public:
    FakeDocument(QString form, QWidget* parent) : QWidget(parent), form_(std::move(form)) {}
    void setOpenMode(TOpenMode m) override { mode_ = m; }
    void setBillID(TRecordId id) override { opened().push_back({form_, mode_, id}); }

private:
    QString form_;
    TOpenMode mode_ = TOpenMode::View;
};

// Registered in SetUp in place of the real receipt and return editors, and unregistered in
// TearDown.
const QStringList kFakeForms = {QStringLiteral("Tfm_CGGLEdit"), QStringLiteral("Tfm_CGTHEdit")};

class QueryForms : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        opened().clear();
        for (const QString& f : kFakeForms)
            FormRegistry::registerForm(f, [f](AppContext&, QWidget* parent) -> QWidget* { return new FakeDocument(f, parent); });
        // The rights these tests start from; later steps log in again with fewer to test refusals.
        login(rightsOf({QStringLiteral("0401"), QStringLiteral("0402"), QStringLiteral("0403"), QStringLiteral("0404"),
                        QStringLiteral("0405"), QStringLiteral("0406"), QStringLiteral("0608"), QStringLiteral("0620")}));
        store = addStore(QStringLiteral("主仓库"));
        vendor = addPartner(QStringLiteral("V1"), QStringLiteral("华强电子"));
        goods = addGoods(QStringLiteral("G1"), QStringLiteral("彩电"));
        other = addGoods(QStringLiteral("G2"), QStringLiteral("遥控器"));
    }
    void TearDown() override {
        for (const QString& f : kFakeForms) FormRegistry::unregisterForm(f);
        QueryTest::TearDown();
    }
    // A unit of -1 means the fixture's supplier; 0 saves the receipt without a supplier.
    qint64 receipt(const std::vector<DocLine>& lines, qint64 unit = -1) {
        return save({TBillType::btCG, QDate::currentDate(), store, unit < 0 ? vendor : unit, lines});
    }
    qint64 purchaseReturn(const std::vector<DocLine>& lines) { return save({TBillType::btCT, QDate::currentDate(), store, vendor, lines}); }
    // Sets the kind combo and then calls its click handler, the path the tests use for the form's
    // kind-dependent sums and captions.
    static void chooseKind(Tfm_BaseOperate& f, int position) {
        f.filterEditor<QComboBox>(QStringLiteral("cmb_BillType"))->setCurrentIndex(position);
        f.cmb_BillTypeClick(position);
    }
    static QString caption(Tfm_BaseOperate& f, const QString& field) {
        // The header text the flat grid's model shows for the field's column.
        return f.flatGrid()->model()->headerData(f.grid()->columnIndex(field), Qt::Horizontal, Qt::DisplayRole).toString();
    }
    static int rowOf(Tfm_BaseOperate& f, const QString& field, const QString& value) { return f.grid()->findRow(field, value); }

    qint64 store = 0, vendor = 0, goods = 0, other = 0;
};

TEST_P(QueryForms, FootersSubtractReturnsWhileNoKindIsChosen) {
    // Receipt 10 × 10 = 100.00 and return 4 × 7.5 = 30.00; with no kind chosen the return counts
    // negative, so the amount footer is 100 − 30 = 70.00 and the quantity footer 10 − 4 = 6.
    receipt({{goods, "10", "10"}});        // 100.00
    const qint64 ret = purchaseReturn({{goods, "4", "7.5"}});  // 30.00
    auto docs = open<Tfm_CGJHCX>();
    ASSERT_EQ(docs->grid()->rowCount(), 2) << "today lies in the default period";
    EXPECT_EQ(footer(*docs, QStringLiteral("zje")), QStringLiteral("70.00"));
    EXPECT_EQ(footer(*docs, QStringLiteral("zsl")), QStringLiteral("6"));
    EXPECT_EQ(footer(*docs, QStringLiteral("BillNo")), QStringLiteral("合计：2"));
    const int r = rowOf(*docs, QStringLiteral("BillNo"), billNo(ret));
    // The subtraction is only in the footer; the return's own row still shows 30.
    EXPECT_EQ(docs->grid()->rows().at(r).decimal(QStringLiteral("zje")), D("30")) << "each row keeps its own value";
    // Column 1 of the return's row shows the kind's short name.
    EXPECT_EQ(docs->flatGrid()->model()->data(docs->flatGrid()->model()->index(docs->flatGrid()->model()->viewRow(r), 1), Qt::DisplayRole),
              QStringLiteral("采退"));
    EXPECT_EQ(caption(*docs, QStringLiteral("fkfs")), QStringLiteral("付款方式"));

    // Position 2 keeps only the returns, and the captions switch to the receiving wording while
    // their sum is plain.
    chooseKind(*docs, 2);
    EXPECT_EQ(docs->grid()->rowCount(), 1);
    EXPECT_EQ(footer(*docs, QStringLiteral("zje")), QStringLiteral("30.00")) << "one kind: plain sums";
    EXPECT_EQ(caption(*docs, QStringLiteral("fkfs")), QStringLiteral("收款方式"));
    EXPECT_EQ(caption(*docs, QStringLiteral("fkje")), QStringLiteral("收款金额"));
    std::vector<ReportVariable> vars;
    // The report variables carry the chosen kind's name and the operator from the session.
    docs->FillReportVariables(vars);
    auto var = [&vars](const QString& n) {
        for (const ReportVariable& v : vars)
            if (v.name == n) return v.value.toString();
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(var(QStringLiteral("单据类型")), QStringLiteral("采购退货单"));
    EXPECT_EQ(var(QStringLiteral("操作员")), QStringLiteral("测试员"));
    // Back to no kind, the captions return to the paying wording.
    chooseKind(*docs, 0);
    EXPECT_EQ(caption(*docs, QStringLiteral("fkfs")), QStringLiteral("付款方式"));

    auto lines = open<Tfm_CGJHMXCX>();
    // The line query signs its footers the same way: 10 − 4 and 100 − 30.
    EXPECT_EQ(footer(*lines, QStringLiteral("sl")), QStringLiteral("6"));
    EXPECT_EQ(footer(*lines, QStringLiteral("je")), QStringLiteral("70.00"));
}

TEST_P(QueryForms, SummariesSumSignedLinesAndAveragePrices) {
    // G1 10 × 5 = 50 and G2 3 × 3.3333 = 9.9999; then a return of the same 10 G1, a damaged
    // receipt of 2 × 4 = 8 without supplier, and a header without lines.
    receipt({{goods, "10", "5"}, {other, "3", "3.3333"}});   // 50.00 and 10.00 (3 x 3.3333 = 9.9999 as saved)
    purchaseReturn({{goods, "10", "5"}});
    receipt({{goods, "2", "4", statusDamaged()}}, 0);  // no supplier, damaged
    save({TBillType::btCG, QDate::currentDate(), store, vendor, {}});  // a header without lines
    auto byGoods = open<Tfm_CGHZCXProduct>();
    auto row = [&byGoods](const QString& code, const QString& status) -> std::optional<Row> {
        for (int i = 0; i < byGoods->grid()->rowCount(); ++i) {
            const Row r = byGoods->grid()->rows().at(i);
            if (r.text(QStringLiteral("SPCode")) == code && r.text(QStringLiteral("Status")) == status) return r;
        }
        return std::nullopt;
    };
    // Rows group by goods and condition, so G1 falls into two rows; the header without lines adds
    // a row with no goods.
    ASSERT_EQ(byGoods->grid()->rowCount(), 4) << "G1 sound, G1 damaged, G2, and the header without lines";
    const std::optional<Row> g1 = row(QStringLiteral("G1"), statusSound());
    ASSERT_TRUE(g1);
    // 10 received less 10 returned leaves 0 units and 0 amount.
    EXPECT_EQ(g1->decimal(QStringLiteral("sl")), Decimal(0)) << "the return is subtracted";
    EXPECT_EQ(g1->decimal(QStringLiteral("je")), Decimal(0));
    EXPECT_TRUE(g1->isNull(QStringLiteral("dj"))) << "no average price for a zero quantity";
    // 9.9999 / 3 = 3.3333, shown to two places as 3.33.
    EXPECT_EQ(row(QStringLiteral("G2"), statusSound())->decimal(QStringLiteral("dj")), D("3.33"));
    EXPECT_EQ(row(QStringLiteral("G1"), statusDamaged())->decimal(QStringLiteral("sl")), Decimal(2));
    const std::optional<Row> empty = row(QString(), QString());
    ASSERT_TRUE(empty) << "the header without lines makes a row without goods";
    EXPECT_EQ(empty->decimal(QStringLiteral("sl")), Decimal(0));
    // 0 + 2 + 3 + 0 = 5 across the four rows; the code footer counts rows.
    EXPECT_EQ(footer(*byGoods, QStringLiteral("sl")), QStringLiteral("5"));
    EXPECT_EQ(footer(*byGoods, QStringLiteral("SPCode")), QStringLiteral("合计：4"));

    // Receipts only: G1 sound is 10 units and 50 / 10 = 5 a unit.
    chooseKind(*byGoods, 1);
    EXPECT_EQ(row(QStringLiteral("G1"), statusSound())->decimal(QStringLiteral("sl")), Decimal(10)) << "receipts only";
    EXPECT_EQ(row(QStringLiteral("G1"), statusSound())->decimal(QStringLiteral("dj")), D("5"));

    auto byVendor = open<Tfm_CGHZCXVendor>();
    // One row for the supplier and one for the lines without supplier, the latter holding the
    // damaged receipt's 2 × 4 = 8.
    ASSERT_EQ(byVendor->grid()->rowCount(), 2);
    const int none = rowOf(*byVendor, QStringLiteral("Code"), QString());
    ASSERT_GE(none, 0) << "the lines without supplier in a row of their own";
    EXPECT_EQ(byVendor->grid()->rows().at(none).decimal(QStringLiteral("je")), D("8"));
    byVendor->grid()->setCurrentRow(none);
    // Double-clicking the row without a supplier code shows a message instead of drilling.
    byVendor->gd_ListCellDblClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,供应商编码不能为空!"));
}

TEST_P(QueryForms, DrillListsTheGoodsLinesInBothConditions) {
    receipt({{goods, "10", "5"}, {other, "1", "1"}});
    receipt({{goods, "2", "5", statusDamaged()}});
    purchaseReturn({{goods, "3", "5"}});
    // Three months back lies outside the one-month default period set by login, so this receipt is
    // in neither the summary nor the drill.
    save({TBillType::btCG, QDate::currentDate().addMonths(-3), store, vendor, {{goods, "7", "5"}}});  // outside the period
    auto summary = open<Tfm_CGHZCXProduct>();
    // The goods stand in two rows, one per condition; the drill of either lists the lines of both.
    Decimal goodsSl;
    std::vector<int> goodsRows;
    // goodsSl adds both of the goods' rows: sound 10 − 3 = 7 and damaged 2, so 9.
    for (int i = 0; i < summary->grid()->rowCount(); ++i)
        if (summary->grid()->rows().at(i).id(QStringLiteral("spid")) == goods) {
            goodsRows.push_back(i);
            goodsSl += summary->grid()->rows().at(i).decimal(QStringLiteral("sl"));
        }
    ASSERT_EQ(goodsRows.size(), 2u);
    for (int g : goodsRows) {
        summary->grid()->setCurrentRow(g);
        summary->gd_ListCellDblClick();
        // The drill window is looked up among the summary's children by its object name.
        auto* drill = summary->findChild<Tfm_BaseOperate*>(QStringLiteral("fm_CGJHMXCX"));
        ASSERT_NE(drill, nullptr);
        EXPECT_TRUE(drill->isDrillTarget());
        EXPECT_FALSE(drill->Panel1->isVisible()) << "no filter panel";
        EXPECT_EQ(drill->parentWidget(), summary.get()) << "owned by the summary, in front of it";
        EXPECT_FALSE(drill->windowFlags() & Qt::WindowStaysOnTopHint);
        // The goods' lines under the summary's filter, the return and the damaged receipt included.
        const RowSet& lines = drill->grid()->rows();
        ASSERT_EQ(lines.size(), 3);
        Decimal signedSum;
        QStringList conditions;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines.at(i).id(QStringLiteral("spid")), goods);
            conditions << lines.at(i).text(QStringLiteral("status"));
            const Decimal sl = lines.at(i).decimal(QStringLiteral("sl"));
            // Rows of BillType 11 are negated: 10 + 2 − 3 = 9, the same as goodsSl.
            signedSum += lines.at(i).integer(QStringLiteral("BillType")) == 11 ? -sl : sl;
        }
        EXPECT_TRUE(conditions.contains(statusSound()) && conditions.contains(statusDamaged())) << conditions.join(u',').toStdString();
        EXPECT_EQ(signedSum, goodsSl) << "the drill holds what the goods' rows summed";
        EXPECT_EQ(footer(*drill, QStringLiteral("sl")), goodsSl.toShortString());
        // The summary's editors change; the drill window keeps its filter.
        summary->filterEditor<QLineEdit>(QStringLiteral("edt_Code"))->setText(QStringLiteral("nothing"));
        drill->act_QueryExecute();
        EXPECT_EQ(drill->grid()->rowCount(), 3);
        summary->filterEditor<QLineEdit>(QStringLiteral("edt_Code"))->clear();
        // The drill is closed and events processed before the next row's drill is opened and
        // looked up.
        drill->close();
        QApplication::processEvents();
    }

    // With only 0405 the operator lacks the detail query's view right, so the drill is refused and
    // no window is created.
    login(rightsOf({QStringLiteral("0405")}));  // no view right of the detail query
    summary->gd_ListCellDblClick();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(summary->findChild<Tfm_BaseOperate*>(QStringLiteral("fm_CGJHMXCX")), nullptr);
}

TEST_P(QueryForms, RowsOpenTheirDocumentInTheRightMode) {
    const qint64 rec = receipt({{goods, "1", "1"}});
    const qint64 ret = purchaseReturn({{goods, "1", "1"}});
    auto docs = open<Tfm_CGJHCX>();
    docs->grid()->setCurrentRow(rowOf(*docs, QStringLiteral("BillNo"), billNo(rec)));
    // Double-click opens the focused document in View mode and 修改 in Edit mode; 添加 on the return's
    // row opens a new document of the return's form with no id.
    docs->gd_ListCellDblClick();
    docs->act_EditExecute();
    docs->grid()->setCurrentRow(rowOf(*docs, QStringLiteral("BillNo"), billNo(ret)));
    docs->act_AddExecute();
    ASSERT_EQ(opened().size(), 3u);
    EXPECT_EQ(opened()[0].form, QStringLiteral("Tfm_CGGLEdit"));
    EXPECT_EQ(opened()[0].mode, TOpenMode::View);
    EXPECT_EQ(opened()[0].id, TRecordId(rec));
    EXPECT_EQ(opened()[1].mode, TOpenMode::Edit);
    EXPECT_EQ(opened()[1].id, TRecordId(rec));
    EXPECT_EQ(opened()[2].form, QStringLiteral("Tfm_CGTHEdit")) << "a new document of the focused row's kind";
    EXPECT_EQ(opened()[2].mode, TOpenMode::Add);
    EXPECT_TRUE(opened()[2].id.isNone());

    // An approved document is refused for editing before any form opens.
    ASSERT_TRUE(approve(rec).ok);
    docs->grid()->setCurrentRow(rowOf(*docs, QStringLiteral("BillNo"), billNo(rec)));
    docs->act_EditExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据(%1)已审核,不能编辑!").arg(billNo(rec)));
    EXPECT_EQ(opened().size(), 3u);

    // Without the view right of returns nothing opens.
    login(rightsOf({QStringLiteral("0401"), QStringLiteral("0403")}));
    docs->grid()->setCurrentRow(rowOf(*docs, QStringLiteral("BillNo"), billNo(ret)));
    docs->gd_ListCellDblClick();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    // A kind whose document form this installation lacks says so.
    FormRegistry::unregisterForm(QStringLiteral("Tfm_CGGLEdit"));
    docs->grid()->setCurrentRow(rowOf(*docs, QStringLiteral("BillNo"), billNo(rec)));
    docs->act_ViewExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,采购进货单的单据窗体尚未安装,不能打开!"));
    EXPECT_EQ(opened().size(), 3u);
    // On an empty list 添加 opens a new receipt.
    FormRegistry::registerForm(QStringLiteral("Tfm_CGGLEdit"),
                               [](AppContext&, QWidget* p) -> QWidget* { return new FakeDocument(QStringLiteral("Tfm_CGGLEdit"), p); });
    // A bill number part matching nothing empties the list; 添加 then opens a receipt.
    docs->filterEditor<QLineEdit>(QStringLiteral("edt_BillNo"))->setText(QStringLiteral("none"));
    docs->act_QueryExecute();
    ASSERT_TRUE(docs->grid()->isEmpty());
    docs->act_AddExecute();
    ASSERT_EQ(opened().size(), 4u);
    EXPECT_EQ(opened()[3].form, QStringLiteral("Tfm_CGGLEdit"));
}

TEST_P(QueryForms, DeletesWholeDocumentsOrNothing) {
    const qint64 a = receipt({{goods, "1", "1"}, {other, "2", "1"}, {goods, "3", "1"}});
    const qint64 b = receipt({{goods, "1", "1"}});
    const qint64 c = purchaseReturn({{goods, "1", "1"}});
    ASSERT_TRUE(approve(b).ok);
    auto lines = open<Tfm_CGJHMXCX>();

    // One approved document among the selected: refused, named, nothing deleted.
    lines->grid()->setMultiSelect(true);
    // a is unapproved and b approved; the whole selection is refused, naming b, before any
    // question is asked.
    selectRows(*lines, QStringLiteral("BillNo"), {billNo(a), billNo(b)});
    notes.answers = {true};
    lines->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据(%1)已审核,不能删除!").arg(billNo(b)));
    EXPECT_TRUE(notes.questions.isEmpty());
    EXPECT_TRUE(exists(a));

    // Two lines of one document: counted twice in the question, the document deleted once with all its lines.
    lines->flatGrid()->table()->clearSelection();
    // first is a's first line and first + 1 is taken as its second, so two lines of one document
    // are selected.
    const int first = rowOf(*lines, QStringLiteral("BillNo"), billNo(a));
    lines->grid()->setCurrentRow(first);
    lines->grid()->selectRow(first + 1);
    notes.answers = {true};
    lines->act_DelExecute();
    ASSERT_EQ(notes.questions.size(), 1);
    // The question counts the two selected lines, while the document is deleted once.
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前选中的［2］条记录所在的单据"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_FALSE(exists(a));
    // The document's lines go with it, including the third line that was not selected.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo=?"), {billNo(a)}).toInt(), 0);
    // After the reload only b's and c's single lines remain.
    EXPECT_EQ(lines->grid()->rowCount(), 2) << "reloaded";

    // A receipt and a return need both delete rights; one missing refuses all.
    const qint64 d = receipt({{goods, "1", "1"}});
    // This set of rights lacks one of the delete rights the receipt and the return need, so
    // neither is deleted.
    login(rightsOf({QStringLiteral("0401"), QStringLiteral("0404")}));
    lines->act_QueryExecute();
    lines->flatGrid()->table()->clearSelection();
    selectRows(*lines, QStringLiteral("BillNo"), {billNo(c), billNo(d)});
    lines->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_TRUE(exists(c));
    EXPECT_TRUE(exists(d));

    // Approved by another workstation after the list was loaded: the delete's
    // own transaction refuses it and deletes none of the selection.
    login(rightsOf({QStringLiteral("0401"), QStringLiteral("0402"), QStringLiteral("0404")}));
    lines->act_QueryExecute();
    lines->flatGrid()->table()->clearSelection();
    selectRows(*lines, QStringLiteral("BillNo"), {billNo(c), billNo(d)});
    // A second connection stands in for another workstation that approves d after this list was
    // loaded.
    auto ws2 = home->openSecondConnection(QStringLiteral("ws2"));
    auto* docs = QueryDocuments::forTable(QStringLiteral("tRKMaster"));
    ASSERT_NE(docs, nullptr);
    // Before the other approval nothing refuses deleting d.
    EXPECT_FALSE(docs->refuseDelete(dm(), {d}).has_value());
    ASSERT_TRUE(approve(d, ws2.get()).ok);
    // remove checks the documents again in its own transaction, finds d approved and deletes
    // neither c nor d.
    const QueryOutcome out = docs->remove(dm(), {c, d});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("单据(%1)已审核,不能删除!").arg(billNo(d)));
    EXPECT_TRUE(exists(c)) << "all or nothing";
}

TEST_P(QueryForms, ApprovesThroughTheDocumentService) {
    const qint64 a = receipt({{goods, "10", "5"}});
    const qint64 b = receipt({{goods, "1", "5"}});
    auto docs = open<Tfm_CGJHCX>();
    const int r = rowOf(*docs, QStringLiteral("BillNo"), billNo(a));
    docs->grid()->setCurrentRow(r);
    // An unapproved row is drawn in the unapproved colour and can be approved.
    EXPECT_EQ(docs->flatGrid()->model()->data(docs->flatGrid()->model()->index(docs->flatGrid()->model()->viewRow(r), 0), Qt::ForegroundRole),
              QVariant(AppStyle::styleUnapproved()))
        << "unapproved rows are purple";
    EXPECT_TRUE(docs->act_Auth->isEnabled());
    notes.answers = {true};
    docs->act_AuthExecute();
    // The question names the bill number, and a yes answer approves through the document service.
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否审核当前单据(%1)").arg(billNo(a)));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("审核成功!"));
    EXPECT_TRUE(approved(a));
    // The approver stored is the operator logged in, 测试员.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT SHName FROM tRKMaster WHERE AutoID=?"), {a}).toString(), QStringLiteral("测试员"));
    // After the reload the current row returns to the approved document, whose colour and approve
    // action are gone.
    EXPECT_EQ(docs->grid()->currentRecord()->text(QStringLiteral("BillNo")), billNo(a)) << "back on its row";
    EXPECT_FALSE(docs->act_Auth->isEnabled()) << "an approved row";
    EXPECT_FALSE(docs->flatGrid()->model()->data(docs->flatGrid()->model()->index(docs->flatGrid()->model()->viewRow(r), 0), Qt::ForegroundRole).isValid());

    // Two lists: the second approval of one document is refused.
    auto ws2 = home->openSecondConnection(QStringLiteral("ws2"));
    docs->grid()->setCurrentRow(rowOf(*docs, QStringLiteral("BillNo"), billNo(b)));
    // b is approved on the second connection while this list still shows it unapproved.
    ASSERT_TRUE(approve(b, ws2.get()).ok);
    notes.answers = {true};
    const int asked = int(notes.questions.size());
    docs->act_AuthExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据(%1)已审核,不能再审!").arg(billNo(b)));
    // The form rechecks the state and refuses before asking, so the question count does not
    // change.
    EXPECT_EQ(notes.questions.size(), asked) << "refused before the question";

    // A re-pricing beyond the store's stock is refused with the goods named; nothing approved.
    const qint64 tj = save({TBillType::btTJ, QDate::currentDate(), store, 0, {{goods, "20", "6.5"}}});
    auto repricing = open<Tfm_TJMXCX>();
    repricing->grid()->setCurrentRow(rowOf(*repricing, QStringLiteral("BillNo"), billNo(tj)));
    notes.answers = {true};
    repricing->act_AuthExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("商品(G1,彩电)调价数量不能大于当前库存数量!"));
    EXPECT_FALSE(approved(tj));
}

TEST_P(QueryForms, RepricingDifferencesAreExact) {
    // 10 × (6.5 − 5.00) = 15 for G1, and for G2 3 × (4.25 − 5.00) = −2.25.
    const qint64 up = save({TBillType::btTJ, QDate::currentDate(), store, 0, {{goods, "10", "6.5"}}});  // old cost 5.00
    save({TBillType::btTJ, QDate::currentDate(), store, 0, {{other, "3", "4.25"}}});
    auto repricing = open<Tfm_TJMXCX>();
    ASSERT_EQ(repricing->grid()->rowCount(), 2);
    const Row r = repricing->grid()->rows().at(rowOf(*repricing, QStringLiteral("BillNo"), billNo(up)));
    EXPECT_EQ(r.decimal(QStringLiteral("tjce")), D("15"));
    // The row carries its store, which the approval's stock check reads.
    EXPECT_EQ(r.id(QStringLiteral("StoreID")), store) << "the approval's stock check reads the row's store";
    // The footer adds the signed differences: 15.00 − 2.25 = 12.75.
    EXPECT_EQ(footer(*repricing, QStringLiteral("tjce")), QStringLiteral("12.75")) << "15.00 and -2.25";
}

}  // namespace

LNJXC_DB_SUITE(QueryForms);
