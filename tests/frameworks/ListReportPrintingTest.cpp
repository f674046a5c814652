// The list bases printing through the report templates.
#include "TestCatalogues.h"
#include "TestDb.h"

#include "frameworks/ListPrinting.h"
#include "reports/ListReportPrinting.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"

#include <QHeaderView>
#include <QTableView>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class ListReportPrinting : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginOperator(dm(), allRights(QStringLiteral("0204")));
        reports::installListPrinting();
        reports::ReportFlows::Hooks hooks;
        hooks.preview = [this](reports::ReportPreview& p) {
            const reports::ReportDocument& doc = p.document();
            for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageTexts(i).join(QLatin1Char('|'));
        };
        reports::ReportFlows::setHooks(hooks);
    }
    void TearDown() override {
        reports::ReportFlows::setHooks({});
        ListPrinting::install(nullptr);
        DbTest::TearDown();
    }
    ScriptedNotifier notes;
    QStringList pages;
};

TEST_P(ListReportPrinting, ListWithoutTemplatePrintsItsVisibleColumnsInScreenOrder) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲号物品"));
    addItem(dm(), QStringLiteral("B2"), QStringLiteral("乙号物品"));
    TestItemList list(ctx());
    list.setObjectName(QStringLiteral("fm_Xchild"));
    list.show();
    EXPECT_TRUE(list.act_Print->isEnabled());
    EXPECT_FALSE(list.act_Design->isEnabled()) << "no designer yet";
    list.flatGrid()->table()->horizontalHeader()->setSectionHidden(2, true);
    list.flatGrid()->sortBy(0, Qt::DescendingOrder);
    list.btn_PrintClick();
    ASSERT_EQ(pages.size(), 1) << notes.lastInfo().toStdString();
    const QString page = pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("甲号物品")));
    EXPECT_LT(page.indexOf(QStringLiteral("B2")), page.indexOf(QStringLiteral("A1"))) << "screen order";
    EXPECT_TRUE(page.contains(QStringLiteral("名称")));
    EXPECT_TRUE(page.contains(QStringLiteral("收费标准")));
    EXPECT_FALSE(page.contains(QStringLiteral("助记码"))) << "hidden column";
}

LNJXC_DB_SUITE(ListReportPrinting);

}  // namespace
