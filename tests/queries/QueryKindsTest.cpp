// What the families beyond purchase add: the item source or use of other
// receipts and issues, the receiving store of transfers, plain sums of
// stocktaking, the customers' contact text; and the three shapes rendered.
#include "FormChecks.h"
#include "QueryFixture.h"

#include "frameworks/DocumentForm.h"
#include "frameworks/GridModel.h"
#include "frameworks/QueryFilterPanel.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class QueryKinds : public QueryTest {
protected:
    // The base SetUp runs first. This fixture then logs in with these rights and adds two stores
    // and one goods that every test below builds on.
    void SetUp() override {
        QueryTest::SetUp();
        // The rights are passed as codes. ThreeShapesRender logs in again with its own three
        // codes, so it does not depend on this set.
        login(rightsOf({QStringLiteral("0505"), QStringLiteral("0506"), QStringLiteral("0507"), QStringLiteral("0508"),
                        QStringLiteral("0604"), QStringLiteral("0605"), QStringLiteral("0613"), QStringLiteral("0614"),
                        QStringLiteral("0615"), QStringLiteral("0616"), QStringLiteral("0617"), QStringLiteral("0618")}));
        main = addStore(QStringLiteral("主仓库"));
        branch = addStore(QStringLiteral("门市部"));
        goods = addGoods(QStringLiteral("G1"), QStringLiteral("彩电"));
    }
    // Drives both the kind combo and the form's click handler. The position is an index into the
    // combo: the tests use 0, 1 and 2.
    static void chooseKind(Tfm_BaseOperate& f, int position) {
        f.filterEditor<QComboBox>(QStringLiteral("cmb_BillType"))->setCurrentIndex(position);
        f.cmb_BillTypeClick(position);
    }
    // Maps the field to its column index in the grid, then reads that column's horizontal display
    // header from the flat grid's model. This lets a test see captions that change with the kind.
    static QString caption(Tfm_BaseOperate& f, const QString& field) {
        return f.flatGrid()->model()->headerData(f.grid()->columnIndex(field), Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // These ids stay zero until SetUp has added the stores and goods.
    qint64 main = 0, branch = 0, goods = 0;
};

// One approved receipt of 10 carries source 赠品 and one unapproved issue of 4 carries use 自用. The
// listing counts both, so its quantity total is 10 − 4 = 6.
TEST_P(QueryKinds, OtherReceiptsAndIssues) {
    // Entries of dictionary kind 6 appear before those of kind 8 in the combo, as the ordering
    // check below requires.
    const qint64 gift = addDictionary(6, QStringLiteral("赠品"));
    addDictionary(8, QStringLiteral("自用"));
    // A third kind-6 entry is marked stopped, so it must be left out of the combo.
    dm().exec(QStringLiteral("UPDATE tBase SET stop = 1 WHERE AutoID = ?"), {addDictionary(6, QStringLiteral("停用来源"))});
    const qint64 in = save({TBillType::btRK, QDate::currentDate(), main, 0, {{goods, "10", "2"}}, {}, {}, {}, QStringLiteral("赠品")});
    ASSERT_TRUE(approve(in).ok);
    save({TBillType::btCK, QDate::currentDate(), main, 0, {{goods, "4", "2"}}, {}, {}, {}, QStringLiteral("自用")});
    auto docs = open<Tfm_QTCRKDJCX>();
    auto* source = docs->filterEditor<QComboBox>(QStringLiteral("cmb_LY"));
    QStringList entries;
    for (int i = 0; i < source->count(); ++i) entries << source->itemText(i);
    ASSERT_FALSE(entries.isEmpty());
    // The empty first entry leaves the source unfiltered.
    EXPECT_TRUE(entries.first().isEmpty()) << "an empty entry first";
    EXPECT_LT(entries.indexOf(QStringLiteral("赠品")), entries.indexOf(QStringLiteral("自用"))) << "sources before uses";
    EXPECT_GT(entries.indexOf(QStringLiteral("赠品")), 0);
    EXPECT_FALSE(entries.contains(QStringLiteral("停用来源"))) << "no stopped entry";
    EXPECT_EQ(footer(*docs, QStringLiteral("zsl")), QStringLiteral("6")) << "issues subtracted";
    EXPECT_EQ(caption(*docs, QStringLiteral("wply")), QStringLiteral("物品来源/用途"));

    // Position 2 lists only the issue: the total drops to 4, and the source and amount captions
    // switch to their issue wording.
    chooseKind(*docs, 2);
    EXPECT_EQ(footer(*docs, QStringLiteral("zsl")), QStringLiteral("4"));
    EXPECT_EQ(caption(*docs, QStringLiteral("wply")), QStringLiteral("物品用途"));
    EXPECT_EQ(caption(*docs, QStringLiteral("wfje")), QStringLiteral("应收金额"));
    // The source or use is matched whole: a source chosen with issues lists nothing.
    source->setCurrentIndex(source->findText(QStringLiteral("赠品")));
    docs->act_QueryExecute();
    EXPECT_EQ(docs->grid()->rowCount(), 0);
    // Back at position 0, with 赠品 still chosen, only the receipt matches.
    chooseKind(*docs, 0);
    EXPECT_EQ(docs->grid()->rowCount(), 1);
    EXPECT_EQ(caption(*docs, QStringLiteral("wfje")), QStringLiteral("应付金额"));
    // Rewrites the stored source so it merely contains the chosen text. The empty result proves
    // the filter compares whole values.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET wply = ? WHERE AutoID = ?"), {QStringLiteral("赠品x"), in});
    docs->act_QueryExecute();
    EXPECT_EQ(docs->grid()->rowCount(), 0) << "an equality, not a part";

    // The detail query sums the same 10 − 4 = 6 over its lines. Its position 1 gives the
    // receipt-only caption.
    auto lines = open<Tfm_QTCRKMXCX>();
    EXPECT_EQ(footer(*lines, QStringLiteral("sl")), QStringLiteral("6"));
    chooseKind(*lines, 1);
    EXPECT_EQ(caption(*lines, QStringLiteral("WPLY")), QStringLiteral("物品来源"));
    Q_UNUSED(gift);
}

// An approved purchase of 10 and an unapproved transfer of 3 from main to branch. Both transfer
// forms list only the transfer row, with branch as its receiving store.
TEST_P(QueryKinds, TransfersByIssuingAndReceivingStore) {
    const qint64 stock = save({TBillType::btCG, QDate::currentDate(), main, 0, {{goods, "10", "1"}}});
    ASSERT_TRUE(approve(stock).ok);
    const qint64 move = save({TBillType::btDB, QDate::currentDate(), main, 0, {{goods, "3", "1"}}, {}, {}, {}, {}, branch});
    auto docs = open<Tfm_DBDJCX>();
    auto lines = open<Tfm_DBMXCX>();
    // Both forms run through the same cases via their common base type.
    for (Tfm_BaseOperate* f : {static_cast<Tfm_BaseOperate*>(docs.get()), static_cast<Tfm_BaseOperate*>(lines.get())}) {
        ASSERT_EQ(f->grid()->rowCount(), 1) << "transfers only";
        EXPECT_EQ(f->grid()->rows().at(0).text(QStringLiteral("StoreName2")), QStringLiteral("门市部"));
        const struct {
            const char* box;
            QString text;
            int rows;
        } cases[] = {{"edt_StoreCK", QStringLiteral("主仓"), 1}, {"edt_StoreRK", QStringLiteral("门市"), 1}, {"edt_StoreCK", QStringLiteral("门市"), 0}};
        for (const auto& c : cases) {
            // Both boxes are cleared before each case so that only one filter applies at a time.
            f->filterEditor<QLineEdit>(QStringLiteral("edt_StoreCK"))->clear();
            f->filterEditor<QLineEdit>(QStringLiteral("edt_StoreRK"))->clear();
            f->filterEditor<QLineEdit>(QLatin1String(c.box))->setText(c.text);
            f->act_QueryExecute();
            EXPECT_EQ(f->grid()->rowCount(), c.rows) << f->definition().className.toStdString() << " " << c.box;
        }
    }
    // The last case, with 0 rows, is still applied on both forms, so together they list nothing.
    EXPECT_EQ(docs->grid()->rowCount() + lines->grid()->rowCount(), 0);
    Q_UNUSED(move);
}

// Two unsaved-approval stocktakes of +3 and −5 total −2. The sums are not made positive by kind.
TEST_P(QueryKinds, StocktakingSumsArePlain) {
    save({TBillType::btPD, QDate::currentDate(), main, 0, {{goods, "3", "1"}}});
    save({TBillType::btPD, QDate::currentDate(), main, 0, {{goods, "-5", "1"}}});
    auto docs = open<Tfm_PDDJCX>();
    EXPECT_EQ(footer(*docs, QStringLiteral("zsl")), QStringLiteral("-2"));
    EXPECT_EQ(caption(*docs, QStringLiteral("zsl")), QStringLiteral("盈亏数量"));
    auto lines = open<Tfm_PDMXCX>();
    EXPECT_EQ(footer(*lines, QStringLiteral("yksl")), QStringLiteral("-2"));
}

// A purchase of 10 is approved, then a retail sale of 2 at 100 and a retail return of 1 at 50 are
// saved. Position 0 shows 200 − 50 = 150.00.
TEST_P(QueryKinds, CustomersContactTextAndCaptions) {
    const qint64 shop = addPartner(QStringLiteral("C1"), QStringLiteral("零售客户"), QStringLiteral("客户"));
    const qint64 sold = save({TBillType::btCG, QDate::currentDate(), main, 0, {{goods, "10", "10"}}});
    ASSERT_TRUE(approve(sold).ok);
    // The memo and the contact text are given here. Later the phone fragment 12345678 is found
    // inside the contact text, and 上门 inside the memo.
    save({TBillType::btLS, QDate::currentDate(), main, shop, {{goods, "2", "100"}}, {}, QStringLiteral("送货上门"),
          QStringLiteral("北京路1号,张先生,020-12345678,13900000000")});
    save({TBillType::btLT, QDate::currentDate(), main, shop, {{goods, "1", "50"}}});
    auto docs = open<Tfm_LSDJCX>();
    EXPECT_EQ(footer(*docs, QStringLiteral("zje")), QStringLiteral("150.00"));
    EXPECT_EQ(caption(*docs, QStringLiteral("fkfs")), QStringLiteral("收款方式"));
    // Position 2 keeps only the return, 50.00, and its caption reads 付款方式.
    chooseKind(*docs, 2);
    EXPECT_EQ(caption(*docs, QStringLiteral("fkfs")), QStringLiteral("付款方式"));
    EXPECT_EQ(footer(*docs, QStringLiteral("zje")), QStringLiteral("50.00"));
    chooseKind(*docs, 0);
    docs->filterEditor<QLineEdit>(QStringLiteral("edt_SHXX"))->setText(QStringLiteral("12345678"));
    docs->act_QueryExecute();
    ASSERT_EQ(docs->grid()->rowCount(), 1);
    // The match is the sale, bill type 3, not the return.
    EXPECT_EQ(docs->grid()->rows().at(0).integer(QStringLiteral("BillType")), 3);
    docs->filterEditor<QLineEdit>(QStringLiteral("edt_SHXX"))->clear();
    docs->filterEditor<QLineEdit>(QStringLiteral("edt_Memo"))->setText(QStringLiteral("上门"));
    docs->act_QueryExecute();
    EXPECT_EQ(docs->grid()->rowCount(), 1);

    // The per-customer summary nets the sale of 2 against the return of 1, giving quantity 1.
    auto byCustomer = open<Tfm_LSHZCXCus>();
    ASSERT_EQ(byCustomer->grid()->rowCount(), 1);
    EXPECT_EQ(byCustomer->grid()->rows().at(0).decimal(QStringLiteral("sl")), Decimal(1));
    EXPECT_EQ(caption(*byCustomer, QStringLiteral("Name")), QStringLiteral("客户名称"));
}

// A document, a detail and a summary query rendered with Chinese text: the
// pictures are kept in LNJXC_SHOT_DIR when that names a folder.
TEST_P(QueryKinds, ThreeShapesRender) {
    // Logs in again with purchase-query rights for the three forms rendered below.
    login(rightsOf({QStringLiteral("0403"), QStringLiteral("0404"), QStringLiteral("0405")}));
    const qint64 vendor = addPartner(QStringLiteral("V1"), QStringLiteral("华强电子"));
    const qint64 other = addGoods(QStringLiteral("G2"), QStringLiteral("遥控器"));
    // Six purchases fall on six consecutive days back, each 10×5 + 3×12.5 = 87.5, and odd i are
    // approved. With the return of 2×5, the document total is 6×87.5 − 10 = 515 and the line
    // quantity is 6×13 − 2 = 76.
    for (int i = 0; i < 6; ++i) {
        const qint64 id = save({TBillType::btCG, QDate::currentDate().addDays(-i), main, vendor, {{goods, "10", "5"}, {other, "3", "12.5"}},
                                QStringLiteral("张三")});
        if (i % 2) {
            ASSERT_TRUE(approve(id).ok);
        }
    }
    save({TBillType::btCT, QDate::currentDate(), main, vendor, {{goods, "2", "5"}}, QStringLiteral("李四")});
    QTemporaryDir temp;
    // The pictures go to LNJXC_SHOT_DIR when it is set, otherwise to a temporary folder that is
    // removed with `temp`.
    const QString dir = qEnvironmentVariable("LNJXC_SHOT_DIR").isEmpty() ? temp.path() : qEnvironmentVariable("LNJXC_SHOT_DIR");
    const auto colours = &distinctColours;
    std::vector<std::unique_ptr<Tfm_BaseOperate>> forms;
    forms.push_back(open<Tfm_CGJHCX>());
    forms.push_back(open<Tfm_CGJHMXCX>());
    forms.push_back(open<Tfm_CGHZCXProduct>());
    for (auto& f : forms) {
        // Lets pending events run before each form is grabbed.
        QApplication::processEvents();
        const QImage shot = f->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // More than 30 distinct colours shows the form drew real content.
        EXPECT_GT(colours(shot), 30) << f->definition().className.toStdString();
        // The Chinese captions come out of the font, not as empty boxes.
        EXPECT_TRUE(f->fontMetrics().inFontUcs4(QStringLiteral("单").toUcs4().front())) << "a CJK font";
        // Each picture is named after the form's formName.
        EXPECT_TRUE(shot.save(QDir(dir).filePath(f->definition().formName + QStringLiteral(".png"))));
    }
    EXPECT_EQ(footer(*forms[0], QStringLiteral("zje")), QStringLiteral("515.00"));
    EXPECT_EQ(footer(*forms[1], QStringLiteral("sl")), QStringLiteral("76"));
    EXPECT_EQ(footer(*forms[2], QStringLiteral("je")), QStringLiteral("515.00"));
}

}  // namespace

LNJXC_DB_SUITE(QueryKinds);
