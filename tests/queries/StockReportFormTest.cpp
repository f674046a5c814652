// The stock report forms as the operator uses them: current stock with its
// filters and check boxes, the distribution's columns per store, the movement
// detail's red closing rows and the documents it opens, the summary's drill
// into the detail, and the gross profit's signed footer and per-kind rights.
#include "QueryFixture.h"

#include "documents/DocumentFormBase.h"
#include "documents/DocumentKind.h"
#include "documents/StockDocumentForm.h"
#include "frameworks/DocumentForm.h"
#include "frameworks/GridModel.h"
#include "frameworks/QueryFilterPanel.h"
#include "queries/StockReportForms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;
using K = TBillType;

namespace {

// A document form of another subsystem: records how it was opened.
class ServiceDocument : public QWidget, public IDocumentForm {
public:
    explicit ServiceDocument(QWidget* parent) : QWidget(parent) {}
    void setOpenMode(TOpenMode m) override { mode = m; }
    void setBillID(TRecordId billId) override { id = billId; }
    TOpenMode mode = TOpenMode::Add;
    TRecordId id;
};

class StockReports : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // The real document forms, whatever an earlier suite registered under their names.
        for (const DocumentKind* k : documentKinds())
            FormRegistry::registerForm(k->className, [k](AppContext& c, QWidget* parent) -> QWidget* {
                return new TStockDocumentForm(c, *k, parent);
            });
    }

    qint64 post(K kind, const QDate& day, qint64 store, const std::vector<DocLine>& lines, qint64 store2 = 0, qint64 unit = 0) {
        DocSpec d;
        d.kind = kind;
        d.date = day;
        d.store = store;
        d.store2 = store2;
        d.unit = unit;
        d.lines = lines;
        const qint64 id = save(d);
        const BillOutcome o = approve(id);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return id;
    }

    // What a cell shows, and its text colour.
    static QVariant cell(Tfm_BaseOperate& f, int sourceRow, const QString& field, int role = Qt::DisplayRole) {
        TGridModel* m = f.flatGrid()->model();
        return m->data(m->index(m->viewRow(sourceRow), f.grid()->columnIndex(field)), role);
    }
    // What a column shows, row by row.
    static QStringList shown(Tfm_BaseOperate& f, const QString& field) {
        QStringList out;
        for (int i = 0; i < f.grid()->rowCount(); ++i) out << cell(f, i, field).toString();
        return out;
    }
    static QStringList column(Tfm_BaseOperate& f, const QString& field) {
        QStringList out;
        for (int i = 0; i < f.grid()->rowCount(); ++i) out << f.grid()->rows().at(i).text(field);
        return out;
    }
    static void type(Tfm_BaseOperate& f, const QString& box, const QString& text) {
        f.filterEditor<QLineEdit>(box)->setText(text);
        f.LoadList();
    }
    static void doubleClick(Tfm_BaseOperate& f, int sourceRow) {
        f.grid()->setCurrentRow(sourceRow);
        f.gd_ListCellDblClick();
        QApplication::processEvents();
    }
    static std::vector<TDocumentFormBase*> openedDocuments(QWidget& owner) {
        std::vector<TDocumentFormBase*> out;
        for (TDocumentFormBase* d : owner.findChildren<TDocumentFormBase*>()) out.push_back(d);
        return out;
    }
};

// ---------------------------------------------------------------- 当前库存表

TEST_P(StockReports, CurrentStockListsEveryBalanceAndFiltersBound) {
    login(rightsOf({QStringLiteral("0621")}));
    const qint64 a = addStore(QStringLiteral("一号库")), b = addStore(QStringLiteral("二号库"));
    const qint64 parent = addClass(QStringLiteral("01"), QStringLiteral("五金")), child = addClass(QStringLiteral("0101"), QStringLiteral("螺丝类"));
    const qint64 screw = addGoods(QStringLiteral("G1"), QStringLiteral("O'Neil 螺丝"), child);
    const qint64 nut = addGoods(QStringLiteral("G2"), QStringLiteral("螺母"), parent);
    const qint64 gone = addGoods(QStringLiteral("G3"), QStringLiteral("垫片"));
    post(K::btCG, QDate::currentDate(), b, {{screw, "2", "3"}});
    post(K::btCG, QDate::currentDate(), a, {{screw, "1.5", "4", statusDamaged()}, {screw, "10", "2"}, {nut, "4", "1"}});
    post(K::btCG, QDate::currentDate(), a, {{gone, "2", "1"}});
    post(K::btLS, QDate::currentDate(), a, {{gone, "2", "5"}});  // leaves a balance of zero

    auto f = open<Tfm_CurKC>();
    // Store code, goods code, 完好 before 破损; the zero balance stays.
    EXPECT_EQ(column(*f, QStringLiteral("StoreName")),
              QStringList({QStringLiteral("一号库"), QStringLiteral("一号库"), QStringLiteral("一号库"), QStringLiteral("一号库"), QStringLiteral("二号库")}));
    EXPECT_EQ(column(*f, QStringLiteral("SPCode")), QStringList({"G1", "G1", "G2", "G3", "G1"}));
    EXPECT_EQ(column(*f, QStringLiteral("Status")).mid(0, 2), QStringList({statusSound(), statusDamaged()}));
    EXPECT_EQ(footer(*f, QStringLiteral("StoreName")), QStringLiteral("合计：5"));
    EXPECT_EQ(footer(*f, QStringLiteral("sl")), QStringLiteral("17.5"));
    EXPECT_EQ(footer(*f, QStringLiteral("je")), QStringLiteral("36.00"));
    EXPECT_EQ(footer(*f, QStringLiteral("dj")), QString()) << "the cost price has no sum";
    EXPECT_EQ(cell(*f, 1, QStringLiteral("sl")).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(cell(*f, 1, QStringLiteral("dj")).toString(), QStringLiteral("4.00"));
    EXPECT_EQ(cell(*f, 3, QStringLiteral("sl")).toString(), QString()) << "a zero shows empty";
    EXPECT_EQ(cell(*f, 3, QStringLiteral("je")).toString(), QString());
    EXPECT_FALSE(f->act_View->isVisible());
    EXPECT_FALSE(f->act_Add->isVisible());

    f->filterEditor<QCheckBox>(QStringLiteral("chk_Zero"))->click();
    EXPECT_EQ(f->grid()->rowCount(), 4) << "a click reloads without the zero row";
    f->filterEditor<QCheckBox>(QStringLiteral("chk_Zero"))->click();
    f->filterEditor<QCheckBox>(QStringLiteral("chk_ZeroJE"))->click();
    EXPECT_EQ(f->grid()->rowCount(), 4);
    f->filterEditor<QCheckBox>(QStringLiteral("chk_ZeroJE"))->click();

    // A quote is a character of the name; the store box matches a part of the name.
    type(*f, QStringLiteral("edt_Name"), QStringLiteral("O'Neil"));
    EXPECT_EQ(f->grid()->rowCount(), 3);
    type(*f, QStringLiteral("edt_Store"), QStringLiteral("二号"));
    EXPECT_EQ(f->grid()->rowCount(), 1);
    type(*f, QStringLiteral("edt_Name"), QStringLiteral("' OR 1=1 --"));
    EXPECT_TRUE(f->grid()->isOpen());
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();

    // A class takes its sub-classes.
    type(*f, QStringLiteral("edt_Store"), QString());
    type(*f, QStringLiteral("edt_Name"), QString());
    QueryFilterValues v = f->Panel1->values();
    v.classCode = QStringLiteral("01");
    const RowSet byClass = QuerySql::load(dm(), f->definition(), QuerySql::buildWhere(f->definition(), v), false);
    EXPECT_EQ(byClass.size(), 4);
}

// ---------------------------------------------------------------- 库存分布表

TEST_P(StockReports, DistributionBuildsAColumnPairPerStoreOnEveryLoad) {
    login(rightsOf({QStringLiteral("0622")}));
    const qint64 a = addStore(QStringLiteral("一号库")), b = addStore(QStringLiteral("二号库"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
    post(K::btCG, QDate::currentDate(), a, {{g, "2.5", "4"}, {g, "1", "3", statusDamaged()}});
    post(K::btCG, QDate::currentDate(), b, {{g, "3", "2"}});

    auto f = open<Tfm_KCFB>();
    const QStringList texts = {QStringLiteral("物品编码"), QStringLiteral("物品名称"), QStringLiteral("助记码"), QStringLiteral("规格型号"),
                               QStringLiteral("所属分类"), QStringLiteral("品牌"),     QStringLiteral("单位"),   QStringLiteral("物品状态")};
    auto captions = [&f] {
        QStringList out;
        for (const GridColumn& c : f->grid()->columns()) out << c.caption;
        return out;
    };
    // Every database has its 总仓库 (the first store code), empty here.
    EXPECT_EQ(captions(), texts + QStringList({QStringLiteral("总仓库数量"), QStringLiteral("总仓库金额"), QStringLiteral("一号库数量"),
                                                QStringLiteral("一号库金额"), QStringLiteral("二号库数量"), QStringLiteral("二号库金额"),
                                                QStringLiteral("合计数量"), QStringLiteral("合计金额")}));
    ASSERT_EQ(f->grid()->rowCount(), 2) << "one row per goods and condition";
    EXPECT_EQ(cell(*f, 0, QStringLiteral("一号库数量")).toString(), QStringLiteral("2.5"));
    EXPECT_EQ(cell(*f, 0, QStringLiteral("一号库金额")).toString(), QStringLiteral("10.00"));
    EXPECT_EQ(cell(*f, 0, QStringLiteral("合计数量")).toString(), QStringLiteral("5.5"));
    EXPECT_EQ(cell(*f, 1, QStringLiteral("物品状态")).toString(), statusDamaged());
    EXPECT_EQ(cell(*f, 1, QStringLiteral("二号库数量")).toString(), QString()) << "no damaged stock there: empty";
    EXPECT_EQ(cell(*f, 1, QStringLiteral("二号库金额")).toString(), QString());
    // The first nine columns 90 wide, the others 110.
    const auto widths = [&f] {
        std::vector<int> out;
        for (const GridColumn& c : f->grid()->columns()) out.push_back(c.width);
        return out;
    }();
    EXPECT_EQ(widths[8], 90);
    EXPECT_EQ(widths[9], 110);
    EXPECT_EQ(f->flatGrid()->header()->sectionSize(9), 110);
    // Printing is off.
    EXPECT_FALSE(f->act_Print->isEnabled());
    EXPECT_FALSE(f->act_Export->isEnabled());
    EXPECT_FALSE(f->act_Design->isVisible());
    EXPECT_FALSE(f->act_Download->isVisible());

    // A store added since (and one with the same name) is there at the next load, each column named once.
    const qint64 c = addStore(QStringLiteral("一号库"));
    post(K::btCG, QDate::currentDate(), c, {{g, "1", "1"}});
    f->LoadList();
    QStringList now = captions();
    EXPECT_EQ(now.size(), 8 + 10);
    EXPECT_EQ(QSet<QString>(now.begin(), now.end()).size(), now.size());
    EXPECT_EQ(f->grid()->rows().at(0).decimal(QStringLiteral("合计数量")), D("6.5"));

    // The store box picks the store columns and the rows; a quote stays a character.
    type(*f, QStringLiteral("edt_Store"), QStringLiteral("二号"));
    EXPECT_EQ(captions(), texts + QStringList({QStringLiteral("二号库数量"), QStringLiteral("二号库金额"), QStringLiteral("合计数量"),
                                                QStringLiteral("合计金额")}));
    EXPECT_EQ(f->grid()->rowCount(), 1);
    type(*f, QStringLiteral("edt_Store"), QString());
    type(*f, QStringLiteral("edt_Name"), QStringLiteral("螺'丝"));
    EXPECT_TRUE(f->grid()->isOpen());
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();

    // A failed read: the notice with the server's message, the last columns over a closed list.
    const QStringList before = captions();
    dm().exec(QStringLiteral("ALTER TABLE tStoreBalance RENAME TO tStoreBalanceGone"));
    f->LoadList();
    EXPECT_TRUE(notes.lastInfo().startsWith(QStringLiteral("对不起,读取数据表失败\r\r"))) << notes.lastInfo().toStdString();
    EXPECT_FALSE(f->grid()->isOpen());
    EXPECT_EQ(captions(), before);
}

// ---------------------------------------------------------------- 进销存明细表, 进销存汇总表

// Opening 10 in 一号库; in February −4 (retail), +6 (purchase), +1 (transfer in
// from 二号库), −3 (other issue): closing 10. An unapproved issue in the
// period and a receipt after it do not show.
class Ledgers : public StockReports {
protected:
    void SetUp() override {
        StockReports::SetUp();
        a = addStore(QStringLiteral("一号库"));
        b = addStore(QStringLiteral("二号库"));
        g = addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
        post(K::btCG, {2026, 1, 5}, a, {{g, "10", "5"}});
        post(K::btCG, {2026, 1, 6}, b, {{g, "3", "5"}});
        post(K::btCG, {2026, 1, 7}, a, {{g, "2", "5", statusDamaged()}});
        retail = post(K::btLS, {2026, 2, 3}, a, {{g, "4", "9"}});
        purchase = post(K::btCG, {2026, 2, 10}, a, {{g, "6", "5"}});
        transfer = post(K::btDB, {2026, 2, 15}, b, {{g, "1", "5"}}, a);
        issue = post(K::btCK, {2026, 2, 20}, a, {{g, "3", "5"}});
        post(K::btLS, {2026, 2, 22}, a, {{g, "1", "9", statusDamaged()}});
        save({K::btLS, {2026, 2, 21}, a, 0, {{g, "2", "9"}}});
        post(K::btCG, {2026, 3, 5}, a, {{g, "7", "5"}});
    }
    template <class Form>
    std::unique_ptr<Form> openFebruary() {
        auto f = open<Form>();
        f->setPeriod(kBegin, kEnd);
        f->LoadList();
        return f;
    }
    const QDate kBegin{2026, 2, 1}, kEnd{2026, 2, 28};
    qint64 a = 0, b = 0, g = 0, retail = 0, purchase = 0, transfer = 0, issue = 0;
};

TEST_P(Ledgers, DetailShowsRedClosingRowsAndOpensEachKindsDocumentForViewing) {
    login(rightsOf({QStringLiteral("0623"), QStringLiteral("0401"), QStringLiteral("0501"), QStringLiteral("0625")}));
    const qint64 oldParts = post(K::btRJ, {2026, 2, 25}, b, {{g, "1", "2"}});
    auto f = openFebruary<Tfm_JXCMXB>();
    // 一号库 完好: opening, four movements (the transfer in at the receiving store), closing;
    // 一号库 破损: opening, the retail issue, closing; 二号库: opening, transfer out, old parts in, closing.
    ASSERT_EQ(f->grid()->rowCount(), 13);
    const RowSet& rs = f->grid()->rows();
    std::vector<qint64> bills;
    for (int i = 0; i < 6; ++i) bills.push_back(rs.at(i).id(QStringLiteral("BillID")));
    EXPECT_EQ(bills, (std::vector<qint64>{0, retail, purchase, transfer, issue, 0}));
    EXPECT_EQ(shown(*f, QStringLiteral("sl")).mid(0, 6), QStringList({"10", "-4", "6", "1", "-3", "10"}));
    EXPECT_EQ(rs.at(6).text(QStringLiteral("Status")), statusDamaged());
    EXPECT_EQ(rs.at(9).text(QStringLiteral("StoreName")), QStringLiteral("二号库"));
    EXPECT_EQ(cell(*f, 5, QStringLiteral("BillName"), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(cell(*f, 8, QStringLiteral("sl"), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(cell(*f, 1, QStringLiteral("BillName"), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(cell(*f, 0, QStringLiteral("BillName"), Qt::ForegroundRole).isValid());
    EXPECT_EQ(cell(*f, 1, QStringLiteral("je")).toString(), QStringLiteral("-20.00"));
    EXPECT_EQ(cell(*f, 2, QStringLiteral("dtDate")).toString(), QStringLiteral("2026-02-10"));
    int footers = 0;
    for (QWidget* w : f->flatGrid()->findChildren<QWidget*>())
        if (dynamic_cast<TGridFooter*>(w)) {
            ++footers;
            EXPECT_FALSE(w->isVisible()) << "no footer";
        }
    EXPECT_EQ(footers, 1);

    // The purchase opens for viewing in its own form, owned by the ledger.
    doubleClick(*f, 2);
    ASSERT_EQ(openedDocuments(*f).size(), 1u);
    EXPECT_EQ(openedDocuments(*f)[0]->OpenMode, TOpenMode::View);
    EXPECT_EQ(openedDocuments(*f)[0]->BillID, TRecordId(purchase));
    EXPECT_EQ(openedDocuments(*f)[0]->metaObject()->className(), QByteArray("lnjxc::documents::TStockDocumentForm"));
    doubleClick(*f, 1);  // the retail issue
    EXPECT_EQ(openedDocuments(*f).size(), 2u);
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
    // Opening and closing rows open nothing; the other issue needs its view right 060504.
    doubleClick(*f, 0);
    doubleClick(*f, 5);
    EXPECT_TRUE(notes.infos.isEmpty());
    doubleClick(*f, 4);
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    // Old parts: the right is held, the form is not installed.
    const int oldRow = f->grid()->findRow(QStringLiteral("BillID"), QString::number(oldParts));
    ASSERT_GE(oldRow, 0);
    doubleClick(*f, oldRow);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,旧件入库单的单据窗体尚未安装,不能打开!"));
    EXPECT_EQ(openedDocuments(*f).size(), 2u);
    // Once the service subsystem registers it, its form opens for viewing.
    ServiceDocument* service = nullptr;
    FormRegistry::registerForm(QStringLiteral("Tfm_JJRKEdit"), [&service](AppContext&, QWidget* parent) -> QWidget* {
        return service = new ServiceDocument(parent);
    });
    doubleClick(*f, oldRow);
    FormRegistry::unregisterForm(QStringLiteral("Tfm_JJRKEdit"));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->parent(), f.get());
    EXPECT_EQ(service->mode, TOpenMode::View);
    EXPECT_EQ(service->id, TRecordId(oldParts));

    // Filters are bound; an empty date stops the load and keeps the rows.
    type(*f, QStringLiteral("edt_Store"), QStringLiteral("二号"));
    EXPECT_EQ(f->grid()->rowCount(), 4);
    type(*f, QStringLiteral("edt_Name"), QStringLiteral("螺'丝"));
    EXPECT_TRUE(f->grid()->isOpen());
    EXPECT_EQ(f->grid()->rowCount(), 0);
    type(*f, QStringLiteral("edt_Name"), QString());
    notes.infos.clear();
    f->setPeriod(QDate(), kEnd);
    f->LoadList();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,单据日期不能为空!"));
    EXPECT_EQ(f->grid()->rowCount(), 4) << "the rows of the last load stay";
}

TEST_P(Ledgers, SummaryDrillsIntoTheMovementsItSummed) {
    login(rightsOf({QStringLiteral("0623"), QStringLiteral("0624")}));
    auto f = openFebruary<Tfm_JXCHZB>();
    ASSERT_EQ(f->grid()->rowCount(), 3);
    const Row first = f->grid()->rows().at(0);
    struct Figure {
        const char* field;
        const char* value;
    };
    for (const Figure& x : {Figure{"qcsl", "10"}, Figure{"qcje", "50"}, Figure{"lssl", "4"}, Figure{"lsje", "20"}, Figure{"cgsl", "6"},
                            Figure{"drsl", "1"}, Figure{"cksl", "3"}, Figure{"qmsl", "10"}, Figure{"qmje", "50"}, Figure{"qmjj", "5"}})
        EXPECT_EQ(first.decimal(QString::fromLatin1(x.field)), D(x.value)) << x.field;
    EXPECT_EQ(footer(*f, QStringLiteral("StoreName")), QStringLiteral("合计：3"));
    EXPECT_EQ(footer(*f, QStringLiteral("qcsl")), QStringLiteral("15"));
    EXPECT_EQ(footer(*f, QStringLiteral("qmje")), QStringLiteral("65.00"));
    EXPECT_EQ(footer(*f, QStringLiteral("qmjj")), QString());
    EXPECT_EQ(cell(*f, 0, QStringLiteral("ctsl")).toString(), QString()) << "zeros show empty";
    EXPECT_EQ(cell(*f, 0, QStringLiteral("qmjj")).toString(), QStringLiteral("5.00"));
    // The service kinds' figures are there for the column customization, hidden.
    for (const char* hidden : {"lysl", "hyje", "thsl", "rjsl", "rjje", "spdl", "prop", "Status"}) {
        const int c = f->grid()->columnIndex(QString::fromLatin1(hidden));
        ASSERT_GE(c, 0) << hidden;
        EXPECT_FALSE(f->grid()->isColumnShown(c)) << hidden;
    }
    EXPECT_EQ(f->grid()->columns()[size_t(f->grid()->columnIndex(QStringLiteral("hyje")))].caption, QStringLiteral("耗用金额"));
    EXPECT_TRUE(f->grid()->isColumnShown(f->grid()->columnIndex(QStringLiteral("tjje"))));

    // The detail of a row: its key's movements in the period, transfer in included.
    f->grid()->setCurrentRow(0);
    Tfm_JXCMXB* detail = f->drillRow();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isDrillTarget());
    EXPECT_FALSE(detail->Panel1->isVisible());
    EXPECT_EQ(detail->objectName(), QStringLiteral("fm_JXCMXB"));
    EXPECT_EQ(detail->parent(), f.get());
    const RowSet& rs = detail->grid()->rows();
    ASSERT_EQ(rs.size(), 6);
    Decimal moved;
    std::vector<qint64> bills;
    for (int i = 1; i < 5; ++i) {
        moved += rs.at(i).decimal(QStringLiteral("sl"));
        bills.push_back(rs.at(i).id(QStringLiteral("BillID")));
    }
    EXPECT_EQ(bills, (std::vector<qint64>{retail, purchase, transfer, issue}));
    EXPECT_EQ(rs.at(0).decimal(QStringLiteral("sl")), first.decimal(QStringLiteral("qcsl")));
    EXPECT_EQ(rs.at(5).decimal(QStringLiteral("sl")), first.decimal(QStringLiteral("qmsl")));
    EXPECT_EQ(moved, first.decimal(QStringLiteral("cgsl")) + first.decimal(QStringLiteral("drsl")) - first.decimal(QStringLiteral("lssl")) -
                         first.decimal(QStringLiteral("cksl")));

    // The period of the last load, whatever the editors hold now; the damaged row apart.
    f->setPeriod({2026, 1, 1}, {2026, 1, 31});
    f->grid()->setCurrentRow(1);
    Tfm_JXCMXB* damaged = f->drillRow();
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->beginDate(), kBegin);
    EXPECT_EQ(shown(*damaged, QStringLiteral("sl")), QStringList({"2", "-1", "1"}));
    for (const QString& s : column(*damaged, QStringLiteral("Status"))) EXPECT_EQ(s, statusDamaged());

    // The store filter goes with the drill: the receiving store's row lists its transfer out.
    f->setPeriod(kBegin, kEnd);
    type(*f, QStringLiteral("edt_Store"), QStringLiteral("二号"));
    ASSERT_EQ(f->grid()->rowCount(), 1);
    Tfm_JXCMXB* second = f->drillRow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shown(*second, QStringLiteral("sl")), QStringList({"3", "-1", "2"}));
    EXPECT_EQ(second->grid()->rows().at(1).id(QStringLiteral("BillID")), transfer);
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();

    // A quote in a box is a character; an empty list has no goods to drill into.
    type(*f, QStringLiteral("edt_Name"), QStringLiteral("螺' OR '1'='1"));
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_EQ(f->drillRow(), nullptr);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,物品编码不能为空!"));
    // Without the detail's view right nothing opens.
    login(rightsOf({QStringLiteral("0624")}));
    type(*f, QStringLiteral("edt_Name"), QString());
    EXPECT_EQ(f->drillRow(), nullptr);
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
}

// ---------------------------------------------------------------- 销售毛利统计表

TEST_P(StockReports, GrossProfitSignsReturnsAndOpensByTheKindsViewRight) {
    // Wholesale issues may be viewed, wholesale returns not.
    login(rightsOf({QStringLiteral("0513"), QStringLiteral("0503")}));
    const qint64 s = addStore(QStringLiteral("一号库"));
    const qint64 cust = addPartner(QStringLiteral("C1"), QStringLiteral("O'Brien 商行"), QStringLiteral("客户"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
    post(K::btCG, QDate::currentDate(), s, {{g, "20", "6"}});
    const qint64 sale = post(K::btPF, QDate::currentDate(), s, {{g, "10", "10"}}, 0, cust);  // cost 60, profit 40
    const qint64 back = post(K::btPT, QDate::currentDate(), s, {{g, "3", "10"}}, 0, cust);   // cost 18, profit 12
    post(K::btLS, QDate::currentDate(), s, {{g, "3", "0"}});                                  // amount 0: profit -18
    save({K::btPF, QDate::currentDate(), s, cust, {{g, "1", "10"}}});                         // not approved

    auto f = open<Tfm_XSLR>();
    ASSERT_EQ(f->grid()->rowCount(), 3);
    EXPECT_EQ(column(*f, QStringLiteral("AutoID")).mid(0, 2), QStringList({QString::number(sale), QString::number(back)}));
    EXPECT_EQ(cell(*f, 0, QStringLiteral("BillType")).toString(), QStringLiteral("批出"));
    EXPECT_EQ(cell(*f, 1, QStringLiteral("BillType")).toString(), QStringLiteral("批退"));
    EXPECT_EQ(cell(*f, 0, QStringLiteral("ll")).toString(), QStringLiteral("40%"));
    EXPECT_EQ(cell(*f, 0, QStringLiteral("cbj")).toString(), QStringLiteral("6.00"));
    EXPECT_EQ(cell(*f, 2, QStringLiteral("je")).toString(), QString()) << "amount 0 shows empty";
    EXPECT_EQ(cell(*f, 2, QStringLiteral("ll")).toString(), QString());
    EXPECT_EQ(cell(*f, 2, QStringLiteral("xslr")).toString(), QStringLiteral("-18.00"));
    // Returns count against sales while no kind is chosen.
    EXPECT_EQ(footer(*f, QStringLiteral("BillNo")), QStringLiteral("合计：3"));
    EXPECT_EQ(footer(*f, QStringLiteral("je")), QStringLiteral("70.00"));
    EXPECT_EQ(footer(*f, QStringLiteral("sl")), QStringLiteral("10"));
    EXPECT_EQ(footer(*f, QStringLiteral("cbje")), QStringLiteral("60.00"));
    EXPECT_EQ(footer(*f, QStringLiteral("xslr")), QStringLiteral("10.00"));
    EXPECT_EQ(footer(*f, QStringLiteral("ll")), QString());

    // The sale opens for viewing; the return needs 050404.
    doubleClick(*f, 0);
    ASSERT_EQ(openedDocuments(*f).size(), 1u);
    EXPECT_EQ(openedDocuments(*f)[0]->OpenMode, TOpenMode::View);
    EXPECT_EQ(openedDocuments(*f)[0]->BillID, TRecordId(sale));
    EXPECT_EQ(openedDocuments(*f)[0]->RightsPrefix, QStringLiteral("0503"));
    doubleClick(*f, 1);
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(openedDocuments(*f).size(), 1u);

    // One kind chosen: its rows alone, plain sums, its name in the report variable.
    f->filterEditor<QComboBox>(QStringLiteral("cmb_BillType"))->setCurrentIndex(4);
    f->cmb_BillTypeClick(4);
    ASSERT_EQ(f->grid()->rowCount(), 1);
    EXPECT_EQ(footer(*f, QStringLiteral("je")), QStringLiteral("30.00"));
    std::vector<ReportVariable> vars;
    f->DefineReportVariables(vars);
    f->FillReportVariables(vars);
    const auto kindVar = std::find_if(vars.begin(), vars.end(), [](const ReportVariable& v) { return v.name == QStringLiteral("单据类型"); });
    ASSERT_NE(kindVar, vars.end());
    EXPECT_EQ(kindVar->value.toString(), QStringLiteral("批发退货单"));
    f->filterEditor<QComboBox>(QStringLiteral("cmb_BillType"))->setCurrentIndex(0);
    f->cmb_BillTypeClick(0);

    // A quote in the customer box is a character; the approval period is half-open by day.
    type(*f, QStringLiteral("edt_Vendor"), QStringLiteral("O'Brien"));
    EXPECT_EQ(f->grid()->rowCount(), 2);
    type(*f, QStringLiteral("edt_Vendor"), QString());
    f->setPeriod(QDate::currentDate().addDays(1), QDate());
    f->LoadList();
    EXPECT_EQ(f->grid()->rowCount(), 0);
    f->setPeriod(QDate(), QDate::currentDate());
    f->LoadList();
    EXPECT_EQ(f->grid()->rowCount(), 3);
}

LNJXC_DB_SUITE(StockReports);
LNJXC_DB_SUITE(Ledgers);

}  // namespace
