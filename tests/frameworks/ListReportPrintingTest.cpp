// The list bases printing through the report templates.
#include "TestCatalogues.h"
#include "TestDb.h"

#include "data/Rights.h"
#include "frameworks/ListPrinting.h"
#include "reports/ReportDefaults.h"
#include "reports/ReportDesign.h"
#include "reports/ListReportPrinting.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTemplates.h"
#include <QPushButton>
#include <QTableWidget>
#include "reports/Tfm_ReportDesign.h"
#include "reports/Tfm_ReportGL.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Each test runs as a non-admin operator holding every 0204 right. The report dialogs are replaced
// by hooks that record what they see and act without a user: the preview stores page texts, the
// chooser picks the first template, the upload dialog uploads, and the designer counts openings
// and runs the per-test callback.
class ListReportPrinting : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // allRights("0204") grants every right under TestItemList's rights prefix, so both the
        // print and the design actions are enabled.
        loginOperator(dm(), allRights(QStringLiteral("0204")));
        reports::installListPrinting();
        reports::ReportFlows::Hooks hooks;
        hooks.preview = [this](reports::ReportPreview& p) {
            const reports::ReportDocument& doc = p.document();
            // Each page becomes one string of its texts joined by '|'. Tests search these strings
            // for values, and pages.size() counts the pages printed.
            for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageTexts(i).join(QLatin1Char('|'));
        };
        hooks.chooser = [this](reports::Tfm_ReportGL& d) {
            // One entry is recorded per chooser opening, so a test can check both how often the
            // chooser opened and whether the operator could manage templates.
            chooserCanManage << d.CanManage;
            // A form without templates: an administrator makes the first one.
            if (d.rows().empty() && d.btn_New->isEnabled()) d.btn_NewClick();
            // The first row is selected before Select is pressed. The returned dialog result tells
            // the flow whether a template was chosen.
            d.gd_List->setCurrentCell(0, 0);
            d.btn_SelectClick();
            return d.result();
        };
        hooks.uploadDialog = [](reports::Tfm_UpReport& u) {
            u.btn_UpClick();
            return u.result();
        };
        hooks.designer = [this](reports::Tfm_ReportDesign& d) {
            // Openings are counted even when no designer callback is set, so a refused design can
            // be checked as zero.
            ++designs;
            if (designer) designer(d);
        };
        // The hooks must be in place before any print or design click in the tests.
        reports::ReportFlows::setHooks(hooks);
    }
    void TearDown() override {
        // The hooks capture this fixture. Clearing them here, together with the list printing,
        // stops later tests from reaching a destroyed fixture through them.
        reports::ReportFlows::setHooks({});
        ListPrinting::install(nullptr);
        DbTest::TearDown();
    }
    // Uploads a file as the form's default template.
    void upload(const QString& code, const QString& file) {
        reports::TemplateUpload u;
        // The report key matches TestItemList's reportKey, so the upload becomes that list's
        // default template.
        u.reportKey = QStringLiteral("fm_TestItem");
        u.code = code;
        u.name = QStringLiteral("测试目录表");
        u.isDefault = true;
        u.filePath = file;
        QString msg;
        // A failed ASSERT here returns only from upload, and the calling test goes on; the failure
        // is still reported.
        ASSERT_TRUE(reports::ReportTemplates(dm()).upload(u, &msg)) << msg.toStdString();
    }
    // The column under the grid report's rows for a field of the tree.
    static void dropAsColumn(reports::Tfm_ReportDesign& d, const QString& caption) {
        // The field is looked up by its caption under the report-fields category of the designer's
        // data tree.
        QTreeWidgetItem* item = d.tv_Data->find(QStringLiteral("报表字段"), caption);
        ASSERT_TRUE(item) << caption.toStdString();
        const auto& bands = d.design()->reportTemplate().bands;
        int rows = -1;
        // The loop keeps the last MasterData band found. The test stops if the template has no
        // such band.
        for (size_t i = 0; i < bands.size(); ++i)
            if (bands[i].kind == reports::BandKind::MasterData) rows = int(i);
        ASSERT_GE(rows, 0);
        d.design()->dropField(rows, {10, 0}, *d.tv_Data->fieldOf(item));
    }
    ScriptedNotifier notes;
    QStringList pages;
    QList<bool> chooserCanManage;
    int designs = 0;
    std::function<void(reports::Tfm_ReportDesign&)> designer;
};

// The list has no template yet, so printing lays out the grid as it appears on screen.
TEST_P(ListReportPrinting, ListWithoutTemplatePrintsItsVisibleColumnsInScreenOrder) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲号物品"));
    addItem(dm(), QStringLiteral("B2"), QStringLiteral("乙号物品"));
    TestItemList list(ctx());
    list.setObjectName(QStringLiteral("fm_Xchild"));
    list.show();
    EXPECT_TRUE(list.act_Print->isEnabled());
    EXPECT_TRUE(list.act_Design->isEnabled());
    // Section 2 is py (助记码). Hiding it must keep that column off the page.
    list.flatGrid()->table()->horizontalHeader()->setSectionHidden(2, true);
    // Sorting codes in descending order puts B2 above A1, and the page must follow that order.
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

// A list without templates: the administrator's first template holds its grid
// report; the data tree offers every field the list declares, and a field
// hidden in this workstation's grid prints once the template shows it.
TEST_P(ListReportPrinting, DesignOffersEveryFieldAndAHiddenFieldStillPrints) {
    {
        // A copy of the session with the administrator flag is reassigned, so the chooser reports
        // CanManage true and creates the first template.
        Session admin = Session::current();
        admin.OperatorIsAdmin = true;
        Session::resetForTests();
        Session::assign(admin);
    }
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲号物品"), QStringLiteral("JHWP"));
    addItem(dm(), QStringLiteral("B2"), QStringLiteral("乙号物品"), QStringLiteral("YHWP"));
    TestItemList list(ctx());
    list.setObjectName(QStringLiteral("fm_Xchild"));
    list.show();
    list.flatGrid()->table()->horizontalHeader()->setSectionHidden(2, true);  // 助记码
    const QString file = reports::ReportTemplates::cacheFile(QStringLiteral("001"));
    designer = [&](reports::Tfm_ReportDesign& d) {
        EXPECT_EQ(d.FileName, file) << "the new template's cached file";
        const reports::ReportTemplate& t = d.design()->reportTemplate();
        EXPECT_EQ(t.title, QStringLiteral("测试目录"));
        QStringList offered;
        // The first data set offers every declared column in declaration order, including 助记码,
        // which is hidden in the grid.
        for (const reports::ReportField& f : d.design()->dataSets().at(0).fields()) offered << f.caption;
        EXPECT_EQ(offered, (QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("助记码"), QStringLiteral("收费标准"),
                                        QStringLiteral("是否停用"), QStringLiteral("备注")}));
        EXPECT_EQ(d.design()->dataSets().at(0).rowCount(), 2);
        ASSERT_TRUE(d.tv_Data->find(reports::reportVariableCategory(), QStringLiteral("操作员")));
        // Placing 助记码 on the template is what makes JHWP and YHWP print later, even though the
        // grid hides that column.
        dropAsColumn(d, QStringLiteral("助记码"));
        ASSERT_TRUE(d.save()) << notes.lastInfo().toStdString();
    };
    list.btn_DesignClick();
    ASSERT_EQ(designs, 1);
    EXPECT_EQ(chooserCanManage, QList<bool>{true});
    // Designing from an empty chooser created exactly one stored template for the form.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport WHERE FrmName='fm_TestItem'")).toInt(), 1);

    // Printed from the designed file: the template is chosen, its cached version is current.
    list.btn_PrintClick();
    ASSERT_EQ(pages.size(), 1) << notes.lastInfo().toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("JHWP"))) << pages.first().toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("YHWP")));
}

TEST_P(ListReportPrinting, DesignNeedsItsRightAndSavesTheChosenTemplatesFile) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲号物品"), QStringLiteral("JHWP"));
    // Only the single right code 020405 is held. The test expects design to be refused with the
    // no-right message and the designer never opened.
    loginOperator(dm(), {QStringLiteral("020405")});
    TestItemList list(ctx());
    list.setObjectName(QStringLiteral("fm_Xchild"));
    list.show();
    list.btn_DesignClick();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(designs, 0);

    // The grid report uploaded as the form's template; designed again, the
    // chosen template's cached file is what the designer saves.
    reports::ReportTemplate grid = reports::defaultListTemplate(QStringLiteral("测试目录"), {{QStringLiteral("code"), QStringLiteral("编码")}});
    const QString file = home->path(QStringLiteral("grid.rmf"));
    ASSERT_TRUE(reports::ReportDesign::writeFile(file, grid, nullptr));
    upload(QStringLiteral("007"), file);
    // The operator is logged in again with every right but stays a non-administrator, so the
    // chooser reports CanManage false.
    loginOperator(dm(), allRights(QStringLiteral("0204")));
    designer = [&](reports::Tfm_ReportDesign& d) {
        EXPECT_EQ(d.FileName, reports::ReportTemplates::cacheFile(QStringLiteral("007")));
        // The same band count shows that the designer opened the uploaded template.
        EXPECT_EQ(d.design()->reportTemplate().bands.size(), grid.bands.size());
        dropAsColumn(d, QStringLiteral("助记码"));
        ASSERT_TRUE(d.save());
    };
    list.btn_DesignClick();
    ASSERT_EQ(designs, 1);
    EXPECT_EQ(chooserCanManage, QList<bool>{false}) << "managing templates is for administrators";
    // The next print on this workstation uses the saved file (the stored version is the same).
    list.btn_PrintClick();
    ASSERT_EQ(pages.size(), 1) << notes.lastInfo().toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("JHWP")));
}

// Instantiates the suite's parameters; without it, the TEST_P cases above do not run.
LNJXC_DB_SUITE(ListReportPrinting);

}  // namespace
