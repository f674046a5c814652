// The stock reports over a generated business: every form loads without a
// notice, and what they show reconciles with the balances the approvals left
// (current stock, distribution and the summary's closing over a period that
// ends after the last document), the drill included. With LNJXC_SHOTS naming
// a folder, a picture of each form is saved there.
#include "QueryFixture.h"

#include "Generator.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/QueryFilterPanel.h"
#include "queries/StockReportForms.h"

#include <QDir>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Before each test, fills the database with a generated business of 1200 lines over 45 days, then
// logs in with the eight listed rights so that every report form and its drill can open.
class GeneratedBusiness : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        gendata::Options o;
        o.lines = 1200;
        o.seed = 11;
        o.stores = 3;
        o.goods = 120;
        o.partners = 25;
        o.employees = 10;
        o.days = 45;
        o.quiet = true;
        const gendata::Summary s = gendata::generate(dm(), o);
        // A fatal assertion in SetUp skips the test body, so no comparison runs against balances
        // that a refused document left incomplete.
        ASSERT_EQ(s.refused, 0);
        login(rightsOf({QStringLiteral("0513"), QStringLiteral("0621"), QStringLiteral("0622"), QStringLiteral("0623"),
                        QStringLiteral("0624"), QStringLiteral("0401"), QStringLiteral("0501"), QStringLiteral("0503")}));
    }
    // Sums one column over every row of tStoreBalance through the dialect's decimal conversion.
    // The column name is spliced into the SQL, so only fixed names are passed in.
    Decimal balanceSum(const char* column) {
        return dm().dialect().decimal(dm().scalar(QStringLiteral("SELECT SUM(%1) FROM tStoreBalance").arg(QLatin1String(column))));
    }
    static void shoot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
        // Pictures are taken only when LNJXC_SHOTS names a folder and only under SQLite, so one
        // set of images comes from all the engine runs.
        if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
        QDir().mkpath(dir);
        // Lets pending layout and paint events run so that grab captures the loaded grid.
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    template <class Form>
    std::unique_ptr<Form> show() {
        // Every form must open with no notice, an open grid and at least one row before any figure
        // is checked.
        auto f = open<Form>();
        EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
        EXPECT_TRUE(f->grid()->isOpen());
        EXPECT_GT(f->grid()->rowCount(), 0);
        return f;
    }
};

TEST_P(GeneratedBusiness, EveryReportLoadsAndTheStockFiguresReconcile) {
    // Formats the sums with the footers' own patterns so that the strings compare: 17.5 stays
    // "17.5", and 36 with "0.00" becomes "36.00".
    const QString qty = DisplayFormat::number(balanceSum("sl"), QStringLiteral("0.##"));
    const QString value = DisplayFormat::number(balanceSum("je"), QStringLiteral("0.00"));

    auto stock = show<Tfm_CurKC>();
    EXPECT_EQ(footer(*stock, QStringLiteral("sl")), qty);
    EXPECT_EQ(footer(*stock, QStringLiteral("je")), value);
    shoot(stock.get(), QStringLiteral("fm_CurKC"));

    auto spread = show<Tfm_KCFB>();
    Decimal spreadValue;
    // The distribution has no footer compared here, so the per-goods 合计金额 is totalled row by row.
    for (const Row& r : spread->grid()->rows()) spreadValue += r.decimal(QStringLiteral("合计金额"));
    EXPECT_EQ(DisplayFormat::number(spreadValue, QStringLiteral("0.00")), value);
    shoot(spread.get(), QStringLiteral("fm_KCFB"));

    // A period that ends today closes on the balances.
    auto summary = show<Tfm_JXCHZB>();
    summary->setPeriod(QDate::currentDate().addDays(-20), QDate::currentDate());
    summary->LoadList();
    EXPECT_EQ(footer(*summary, QStringLiteral("qmsl")), qty);
    EXPECT_EQ(footer(*summary, QStringLiteral("qmje")), value);
    shoot(summary.get(), QStringLiteral("fm_JXCHZB"));
    // The drilled detail opens with the opening row and ends with the closing row, so it needs at
    // least two rows. Its first quantity matches qcsl and its last matches qmsl and qmje.
    summary->grid()->setCurrentRow(0);
    const Row first = summary->grid()->rows().at(0);
    Tfm_JXCMXB* drill = summary->drillRow();
    ASSERT_NE(drill, nullptr);
    const RowSet& moves = drill->grid()->rows();
    ASSERT_GE(moves.size(), 2);
    EXPECT_EQ(moves.at(0).decimal(QStringLiteral("sl")), first.decimal(QStringLiteral("qcsl")));
    EXPECT_EQ(moves.at(moves.size() - 1).decimal(QStringLiteral("sl")), first.decimal(QStringLiteral("qmsl")));
    EXPECT_EQ(moves.at(moves.size() - 1).decimal(QStringLiteral("je")), first.decimal(QStringLiteral("qmje")));
    shoot(drill, QStringLiteral("fm_JXCMXB_drill"));

    auto detail = show<Tfm_JXCMXB>();
    // A narrower ten-day window must still find movements.
    detail->setPeriod(QDate::currentDate().addDays(-10), QDate::currentDate());
    detail->LoadList();
    EXPECT_GT(detail->grid()->rowCount(), 0);
    shoot(detail.get(), QStringLiteral("fm_JXCMXB"));

    auto profit = show<Tfm_XSLR>();
    shoot(profit.get(), QStringLiteral("fm_XSLR"));
    // Catches any notice raised by the later reloads, which show did not check.
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

LNJXC_DB_SUITE(GeneratedBusiness);

}  // namespace
