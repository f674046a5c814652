// Print, download, upload and the template manager as the forms run them.
#include "data/Config.h"
#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTemplates.h"
#include "reports/Tfm_ReportGL.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <FormChecks.h>
#include <TestDb.h>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

// Codes are zero-padded to three digits and je is i * 1.5, so row 70 reads "E070", "员工70" and
// 105.0. Every row shares one column list.
RowSet makeRows(int n) {
    auto cols = std::make_shared<const Columns>(QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("je")});
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.emplace_back(cols, std::vector<QVariant>{QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i), i * 1.5});
    return RowSet(cols, std::move(rows));
}

// Each test runs against a database through DbTest. SetUp replaces the chooser and preview dialogs
// with the scripted hooks below, so the flows run without a modal window. Notices and questions go
// to the ScriptedNotifier.
class ReportFlowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // By default the operator is an administrator. Tests that need a clerk call
        // setOperator(false) or clerkWhoPrints afterwards.
        setOperator(true);
        host.context = &ctx();
        host.window = nullptr;
        // clerkWhoPrints grants AUTHCODE "020105", which is this prefix followed by "05".
        host.RightsPrefix = QStringLiteral("0201");
        // The trailing space is intentional: the chooser label and the proposed template name
        // expect the caption without it, so the flows must trim it.
        host.ModuleCaption = QStringLiteral("员工信息 ");
        host.ReportKey = QStringLiteral("fm_Employee");
        ReportFlows::Hooks h;
        // The hook records each run, the module label and CanManage. When chooseRow is negative it
        // returns 2 and nothing is selected, which is how the operator leaves the chooser.
        // Otherwise it selects that row and presses the select button, returning the dialog's own
        // result.
        h.chooser = [this](Tfm_ReportGL& d) {
            ++chooserRuns;
            chooserLabel = d.lbl_Form->text();
            chooserCanManage = d.CanManage;
            if (chooseRow < 0) return 2;
            d.gd_List->setCurrentCell(chooseRow, 0);
            d.btn_SelectClick();
            return d.result();
        };
        // Texts are gathered from every page. Three page labels are then recorded: the first page,
        // the page after lastPage, and the page after previousPage. A two-page document therefore
        // yields "1/2", "2/2", "1/2".
        h.preview = [this](ReportPreview& p) {
            ++previews;
            texts.clear();
            for (int i = 0; i < p.document().pageCount(); ++i) texts << p.document().pageTexts(i);
            pageLabels.clear();
            pageLabels << p.pageText();
            p.lastPage();
            pageLabels << p.pageText();
            p.previousPage();
            pageLabels << p.pageText();
            if (!qEnvironmentVariableIsEmpty("LNJXC_PREVIEW_PNG")) {  // a picture of the window for a look
                p.resize(1000, 750);
                p.show();
                p.fitWidth();
                p.grab().save(qEnvironmentVariable("LNJXC_PREVIEW_PNG"));
                p.hide();
            }
            // Each print goes to its own PDF in a temporary directory and must be larger than 1000
            // bytes. The printList callback counts these prints in printed.
            if (printTimes > 0) {
                QTemporaryDir dir;
                for (int i = 0; i < printTimes; ++i) {
                    QPrinter printer;
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(dir.filePath(QStringLiteral("p%1.pdf").arg(i)));
                    EXPECT_TRUE(p.printTo(printer));
                    EXPECT_GT(QFile(printer.outputFileName()).size(), 1000);
                }
            }
        };
        ReportFlows::setHooks(h);
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are cleared here before the fixture is
        // destroyed; otherwise the next test would see dangling lambdas.
        ReportFlows::setHooks({});
        DbTest::TearDown();
    }
    void setOperator(bool admin) {
        // The session is reset and then assigned whole. OperatorCode "U01" is the PID that
        // clerkWhoPrints uses in TRUAUTH.
        Session::resetForTests();
        Session s;
        s.OperatorIsAdmin = admin;
        s.OperatorCode = QStringLiteral("U01");
        s.OperatorName = QStringLiteral("李四");
        s.CompanyName = QStringLiteral("测试商贸公司");
        Session::assign(s);
    }
    // An operator who is no administrator, with the list's print right.
    void clerkWhoPrints() {
        // Without that row a non-administrator is refused, as RightsAreCheckedButDownloadNeedsNone
        // shows.
        setOperator(false);
        dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES ('U01', '020105', 2, 2)"));
    }
    // The title band combines the title with [单位名称] and [操作员], which print as the session's
    // company and operator, for example "员工花名册 测试商贸公司 李四". The data band prints 编码 and 姓名 from
    // 报表字段.
    void uploadTemplate(const QString& code, const QString& title, bool isDefault, int version = 1) {
        ReportTemplate t;
        t.title = title;
        ReportBand head;
        head.kind = BandKind::ReportTitle;
        head.height = 80;
        ReportObject o;
        o.width = 1500;
        o.height = 80;
        o.text = title + QStringLiteral(" [单位名称] [操作员]");
        head.objects.push_back(o);
        ReportBand data;
        data.kind = BandKind::MasterData;
        data.dataSet = QStringLiteral("报表字段");
        data.height = 60;
        // The object o is reused, so the data cell keeps the 1500 by 80 size and only its text
        // changes.
        o.text = QStringLiteral("[报表字段.编码] [报表字段.姓名]");
        data.objects.push_back(o);
        t.bands = {head, data};
        // The template file is written under the test home and then uploaded from there. Because
        // this helper returns void, an ASSERT failure here stops only the helper, not the calling
        // test.
        const QString file = home->path(code + QStringLiteral("-upload.rmf"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(t.toBytes());
        f.close();
        TemplateUpload u;
        u.reportKey = QStringLiteral("fm_Employee");
        u.code = code;
        u.name = title;
        u.version = version;
        u.isDefault = isDefault;
        u.filePath = file;
        QString msg;
        ASSERT_TRUE(ReportTemplates(dm()).upload(u, &msg)) << msg.toStdString();
    }
    bool printList(int rows = 3) {
        // The data set exposes the three fields under the Chinese captions that the templates
        // reference. The columns give the grid report built when no template exists, with 金额
        // formatted as "0.00".
        ReportDataSet ds = ReportDataSet::fromRowSet(QStringLiteral("报表字段"), makeRows(rows),
                                                     {{QStringLiteral("Code"), QStringLiteral("编码")},
                                                      {QStringLiteral("Name"), QStringLiteral("姓名")},
                                                      {QStringLiteral("je"), QStringLiteral("金额"), true}});
        const std::vector<ListColumn> cols = {{QStringLiteral("Code"), QStringLiteral("编码"), 80, {}, -1, false},
                                              {QStringLiteral("Name"), QStringLiteral("姓名"), 120, {}, -1, false},
                                              {QStringLiteral("je"), QStringLiteral("金额"), 80, QStringLiteral("0.00"), -1, true}};
        return ReportFlows::printList(host, ds, cols, QStringLiteral("员工列表"), {}, [this] { ++printed; });
    }

    ReportHost host;
    ScriptedNotifier notes;
    // A value of 0 picks the first listed template, and -1 leaves the chooser.
    int chooseRow = 0;
    int chooserRuns = 0;
    QString chooserLabel;
    bool chooserCanManage = true;
    int previews = 0;
    // This is how many times the preview hook prints; 0 means it only previews.
    int printTimes = 0;
    int printed = 0;
    QStringList texts;
    QStringList pageLabels;
};

}  // namespace

// A clerk who may print but not manage gets the grid report built from the columns, with no
// chooser. Seventy rows fill two pages.
TEST_P(ReportFlowsTest, ListWithoutTemplatePrintsTheGridReport) {
    clerkWhoPrints();  // who cannot make templates
    printTimes = 2;
    ASSERT_TRUE(printList(70));
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("员工列表")));
    EXPECT_TRUE(texts.contains(QStringLiteral("E070")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3727.50")));  // Σ 1.5 * i for i = 1..70
    EXPECT_EQ(pageLabels, (QStringList{QStringLiteral("1/2"), QStringLiteral("2/2"), QStringLiteral("1/2")}));
    EXPECT_EQ(printed, 2);  // each real print is signalled; previewing alone is not
    EXPECT_TRUE(notes.infos.isEmpty());
}

// A single default template is used without asking. Its code is stored in host.ReportCode and its
// file is cached locally.
TEST_P(ReportFlowsTest, OneDefaultTemplatePrintsWithoutChooserFromTheCache) {
    uploadTemplate(QStringLiteral("001"), QStringLiteral("员工花名册"), true);
    ASSERT_TRUE(printList());
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_EQ(host.ReportCode, QStringLiteral("001"));
    EXPECT_TRUE(texts.contains(QStringLiteral("员工花名册 测试商贸公司 李四")));
    EXPECT_TRUE(texts.contains(QStringLiteral("E002 员工2")));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(QFile::exists(ReportTemplates::cacheFile(QStringLiteral("001"))));

    // The second print reads the cached file: a new blob under the same version is not fetched.
    dm().exec(QStringLiteral("UPDATE tReport SET REPORT=? WHERE code='001'"), {QByteArray("not a template")});
    ASSERT_TRUE(printList());
    EXPECT_TRUE(texts.contains(QStringLiteral("员工花名册 测试商贸公司 李四")));

    // A damaged cached file is reported; the next print downloads it again.
    uploadTemplate(QStringLiteral("009"), QStringLiteral("备用"), false);  // keeps the list non-empty
    QFile f(ReportTemplates::cacheFile(QStringLiteral("001")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    // Code 001 now holds a valid blob, the one from 009, but its version is unchanged. Only the
    // damaged cache file stands between the print and a fresh download.
    dm().exec(QStringLiteral("UPDATE tReport SET REPORT=(SELECT REPORT FROM tReport WHERE code='009') WHERE code='001'"));
    EXPECT_FALSE(printList());
    // The print fails and reports the foreign-template notice under the cache file's name. The
    // print after that downloads the blob again and shows 009's title.
    EXPECT_EQ(notes.lastInfo(), foreignTemplateMessage(QStringLiteral("001.rmf")));
    ASSERT_TRUE(printList());
    EXPECT_TRUE(texts.contains(QStringLiteral("备用 测试商贸公司 李四")));
}

// With two defaults the choice is left to the operator. Leaving the chooser returns false and
// opens no preview.
TEST_P(ReportFlowsTest, TwoDefaultsOrNoneOpenTheChooser) {
    uploadTemplate(QStringLiteral("001"), QStringLiteral("甲"), true);
    uploadTemplate(QStringLiteral("002"), QStringLiteral("乙"), true);
    chooseRow = -1;  // the operator leaves the chooser
    EXPECT_FALSE(printList());
    EXPECT_EQ(chooserRuns, 1);
    // The caption appears trimmed and wrapped in 〖〗.
    EXPECT_EQ(chooserLabel, QStringLiteral("所属模块：〖员工信息〗"));
    // This print chooser offers no management even though the SetUp operator is an administrator.
    EXPECT_FALSE(chooserCanManage);
    EXPECT_EQ(previews, 0);
    // Rows are listed in code order, so row 1 is template 002.
    chooseRow = 1;
    ASSERT_TRUE(printList());
    EXPECT_EQ(host.ReportCode, QStringLiteral("002"));
    EXPECT_TRUE(texts.contains(QStringLiteral("乙 测试商贸公司 李四")));
}

// A non-administrator with no TRUAUTH row is refused printing, upload and design, and each refusal
// shows one no-right notice. Download only asks for confirmation.
TEST_P(ReportFlowsTest, RightsAreCheckedButDownloadNeedsNone) {
    uploadTemplate(QStringLiteral("001"), QStringLiteral("甲"), true);
    setOperator(false);
    EXPECT_FALSE(printList());
    EXPECT_FALSE(ReportFlows::upload(host));
    ReportEngine e;
    EXPECT_FALSE(ReportFlows::prepareDesign(host, e, {}));
    EXPECT_EQ(notes.infos, QStringList(3, noRightMessage()));
    EXPECT_EQ(chooserRuns, 0);

    notes.answers = {false};
    EXPECT_FALSE(ReportFlows::download(host));
    EXPECT_EQ(notes.questions, QStringList{QStringLiteral("请确认是否下载模板文件")});
    // The answer "no" leaves no cached file behind.
    EXPECT_FALSE(QFile::exists(ReportTemplates::cacheFile(QStringLiteral("001"))));
    notes.answers = {true};
    ASSERT_TRUE(ReportFlows::download(host));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("报表下载成功!"));
    // A successful download records the fetched version in Config.
    EXPECT_EQ(Config::reportVersion(QStringLiteral("001")), 1);
}

TEST_P(ReportFlowsTest, UploadOverTheChosenTemplateAndDesignPreparation) {
    uploadTemplate(QStringLiteral("001"), QStringLiteral("甲"), true);
    ReportTemplate v2;
    v2.title = QStringLiteral("第二版");
    const QString file = home->path(QStringLiteral("v2.rmf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(v2.toBytes());
    }
    ReportFlows::Hooks h;
    // This hook always takes the first listed template, which is 001 here.
    h.chooser = [](Tfm_ReportGL& d) {
        d.gd_List->setCurrentCell(0, 0);
        d.btn_SelectClick();
        return d.result();
    };
    // Uploading over a chosen template opens the dialog in Edit mode. The code cannot be changed
    // and the default box is hidden, so the default flag survives.
    h.uploadDialog = [&](Tfm_UpReport& d) {
        EXPECT_EQ(d.OpenMode, TOpenMode::Edit);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("报表上传(编辑)"));
        EXPECT_TRUE(d.edt_Code->isReadOnly());
        EXPECT_EQ(d.edt_Code->text(), QStringLiteral("001"));
        EXPECT_TRUE(d.chk_Defalut->isHidden());
        d.edt_Ver->setValue(2);
        d.edt_File->setText(file);
        d.btn_UpClick();
        return d.result();
    };
    ReportFlows::setHooks(h);
    ASSERT_TRUE(ReportFlows::upload(host));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("报表上传成功!"));
    TemplateRow row;
    QString msg;
    ASSERT_TRUE(ReportTemplates(dm()).find(QStringLiteral("001"), &row, &msg));
    EXPECT_EQ(row.version, 2);
    // The default mark from the first upload is kept across the edit.
    EXPECT_TRUE(row.isDefault);

    // Design: the new version is fetched and the variables declared for the designer.
    ReportEngine e;
    // DefineReportVariables declares the report's variables. The version recorded afterwards shows
    // that version 2 was fetched.
    ASSERT_TRUE(ReportFlows::prepareDesign(host, e, {&ReportFlows::DefineReportVariables, {}}));
    EXPECT_EQ(e.reportTemplate().title, QStringLiteral("第二版"));
    ASSERT_EQ(e.reportTemplate().variables.size(), 2u);
    EXPECT_EQ(e.reportTemplate().variables[0].category, QStringLiteral("报表变量"));
    EXPECT_EQ(e.reportTemplate().variables[0].name, QStringLiteral("单位名称"));
    EXPECT_EQ(Config::reportVersion(QStringLiteral("001")), 2);
}

// A form without templates: designing opens the manager, where an
// administrator's "新建" makes the first template of the form's own report
// (its file and name proposed), which is then chosen and designed.
TEST_P(ReportFlowsTest, FirstTemplateIsCreatedInTheManagerFromTheFormsReport) {
    ReportFlows::DesignRequest request;
    // These steps fill the engine for design: two rows of 报表字段 and the report variables.
    request.data = [](ReportEngine& e) {
        e.addDataSet(ReportDataSet::fromRowSet(QStringLiteral("报表字段"), makeRows(2), {{QStringLiteral("Code"), QStringLiteral("编码")}}));
        ReportFlows::DefineReportVariables(e);
    };
    // This builds the new template's content when the form has no template of its own.
    request.fallback = [] { return defaultListTemplate(QStringLiteral("员工列表"), {{QStringLiteral("Code"), QStringLiteral("编码")}}); };

    // The manager opens also when the form has no template; left, nothing happens.
    chooseRow = -1;
    ReportEngine none;
    EXPECT_FALSE(ReportFlows::prepareDesign(host, none, request));
    EXPECT_EQ(chooserRuns, 1) << "the manager opens also when the form has no template";
    EXPECT_TRUE(chooserCanManage) << "an administrator manages";
    // Leaving the manager creates no row in tReport.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport")).toInt(), 0);

    QString proposedCode, proposedName, proposedFile;
    ReportFlows::Hooks h;
    // When the list is empty and 新建 is enabled, the hook presses it. If the list is still empty it
    // leaves with 2; otherwise it selects the first row.
    h.chooser = [&](Tfm_ReportGL& d) {
        ++chooserRuns;
        chooserCanManage = d.CanManage;
        if (d.rows().empty() && d.btn_New->isEnabled()) d.btn_NewClick();
        if (d.rows().empty()) return 2;
        d.gd_List->setCurrentCell(0, 0);
        d.btn_SelectClick();
        return d.result();
    };
    // This records the proposed code, name and file and accepts them unchanged.
    h.uploadDialog = [&](Tfm_UpReport& u) {
        proposedCode = u.edt_Code->text();
        proposedName = u.edt_Name->text();
        proposedFile = u.edt_File->text();
        u.btn_UpClick();
        return u.result();
    };
    ReportFlows::setHooks(h);
    ReportEngine e;
    ASSERT_TRUE(ReportFlows::prepareDesign(host, e, request)) << notes.infos.join(u'|').toStdString();
    EXPECT_TRUE(chooserCanManage);
    // The table is empty, so the first proposed code is 001.
    EXPECT_EQ(proposedCode, QStringLiteral("001")) << "the first code of all";
    // The name is ModuleCaption with its trailing space trimmed.
    EXPECT_EQ(proposedName, QStringLiteral("员工信息"));
    EXPECT_FALSE(proposedFile.isEmpty()) << "the form's own report is the new template's file";
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("报表上传成功!"));
    EXPECT_EQ(host.ReportCode, QStringLiteral("001"));
    // The new template is stored under the form's ReportKey.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT FrmName FROM tReport WHERE code='001'")).toString(), QStringLiteral("fm_Employee"));
    EXPECT_EQ(e.reportTemplate().title, QStringLiteral("员工列表")) << "the new template holds the form's report";
    ASSERT_EQ(e.dataSets().size(), 1u);
    EXPECT_EQ(e.dataSets()[0].rowCount(), 2);
    EXPECT_EQ(e.reportTemplate().variables.size(), 2u);
    EXPECT_TRUE(QFile::exists(ReportTemplates::cacheFile(QStringLiteral("001"))));

    // The next design chooses among the form's templates; no second one is made.
    ReportEngine again;
    // This time the manager lists one template, so the hook selects it without pressing 新建 and the
    // row count stays 1.
    ASSERT_TRUE(ReportFlows::prepareDesign(host, again, request));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport")).toInt(), 1);
    EXPECT_EQ(again.reportTemplate().title, QStringLiteral("员工列表"));
}

// An administrator printing a form that has no template gets the manager: left,
// nothing prints; "新建" makes the first template of the form's own report,
// which is then printed and is the form's template from then on.
TEST_P(ReportFlowsTest, AdministratorsFirstPrintMakesTheFirstTemplate) {
    // An administrator with no template gets the manager. Leaving it prints nothing, not even the
    // grid report.
    chooseRow = -1;
    EXPECT_FALSE(printList());
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_TRUE(chooserCanManage);
    EXPECT_EQ(previews, 0) << "the built-in report is not printed behind the administrator's back";

    ReportFlows::Hooks h;
    // This preview hook only collects texts. It neither records page labels nor prints, so printed
    // stays 0.
    h.preview = [this](ReportPreview& p) {
        ++previews;
        texts.clear();
        for (int i = 0; i < p.document().pageCount(); ++i) texts << p.document().pageTexts(i);
    };
    h.chooser = [this](Tfm_ReportGL& d) {
        ++chooserRuns;
        chooserCanManage = d.CanManage;
        if (d.rows().empty() && d.btn_New->isEnabled()) d.btn_NewClick();
        if (d.rows().empty()) return 2;
        d.gd_List->setCurrentCell(0, 0);
        d.btn_SelectClick();
        return d.result();
    };
    h.uploadDialog = [](Tfm_UpReport& u) {
        u.btn_UpClick();
        return u.result();
    };
    ReportFlows::setHooks(h);
    ASSERT_TRUE(printList()) << notes.infos.join(u'|').toStdString();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("员工列表"))) << "the new template holds the list's own report";
    EXPECT_EQ(host.ReportCode, QStringLiteral("001"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT FrmName FROM tReport WHERE code='001'")).toString(), QStringLiteral("fm_Employee"));

    // From now on the clerk chooses among the form's templates.
    clerkWhoPrints();
    ASSERT_TRUE(printList());
    // There are three chooser runs: the one that was left, the one that created the template, and
    // the clerk's print.
    EXPECT_EQ(chooserRuns, 3);
    // The clerk chooses but cannot manage.
    EXPECT_FALSE(chooserCanManage);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport")).toInt(), 1);
}

// The grid columns used here are 0 for the code, 4 for the upload date, 5 for the default mark and
// 6 for the stopped mark.
TEST_P(ReportFlowsTest, ManagerListsMarksAndDeletes) {
    uploadTemplate(QStringLiteral("001"), QStringLiteral("甲"), true);
    uploadTemplate(QStringLiteral("002"), QStringLiteral("乙"), false);
    Tfm_ReportGL gl(ctx());
    gl.ReportKey = QStringLiteral("fm_Employee");
    gl.FormShow();
    // Without CanManage both 新建 and 默认 stay disabled.
    EXPECT_FALSE(gl.btn_New->isEnabled());
    EXPECT_FALSE(gl.btn_Default->isEnabled());
    ASSERT_EQ(gl.gd_List->rowCount(), 2);
    EXPECT_EQ(gl.gd_List->item(0, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(gl.gd_List->item(0, 5)->checkState(), Qt::Checked);
    EXPECT_EQ(gl.gd_List->horizontalHeaderItem(4)->text(), QStringLiteral("上传日期"));

    gl.CanManage = true;
    // The list is shown again so the buttons pick up the new CanManage.
    gl.FormShow();
    EXPECT_TRUE(gl.btn_Default->isEnabled());
    gl.gd_List->setCurrentCell(1, 0);
    notes.answers = {true};
    gl.btn_DefaultClick();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否把报表〖002〗设置为默认状态"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("设置成功!"));
    EXPECT_EQ(gl.gd_List->item(1, 5)->checkState(), Qt::Checked);
    // Marking 002 as default does not clear 001, so more than one template can be default.
    EXPECT_EQ(gl.gd_List->item(0, 5)->checkState(), Qt::Checked);  // the first keeps its mark

    gl.gd_List->setCurrentCell(0, 0);
    notes.answers = {true};
    gl.btn_StopClick();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否把报表〖001〗设置为停用状态"));
    EXPECT_EQ(gl.gd_List->item(0, 6)->checkState(), Qt::Checked);

    gl.gd_List->setCurrentCell(0, 0);
    notes.answers = {false};
    // Answering "no" to the delete question keeps both rows.
    gl.btn_DelClick();
    EXPECT_EQ(gl.gd_List->rowCount(), 2);
    notes.answers = {true};
    gl.btn_DelClick();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除报表〖001〗"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除成功!"));
    EXPECT_EQ(gl.gd_List->rowCount(), 1);

    // New template proposes the code after the last added one.
    Tfm_UpReport up(ctx());
    up.OpenMode = TOpenMode::Add;
    up.FormShow();
    // 001 was deleted and 002 remains, so the code after 002 is proposed.
    EXPECT_EQ(up.edt_Code->text(), QStringLiteral("003"));
    EXPECT_EQ(test::unlabelledEditors(&up), QStringList()) << "every box is named by its label";

    // An empty list answers the row buttons with the no-data notice.
    Tfm_ReportGL none(ctx());
    none.ReportKey = QStringLiteral("fm_Nothing");
    none.CanManage = true;
    none.FormShow();
    // An empty list answers the row buttons with the no-data notice.
    none.btn_EditClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前无数据!"));
    none.btn_SelectClick();
    // Select on an empty list leaves the dialog's result at 0.
    EXPECT_EQ(none.result(), 0);
}

LNJXC_DB_SUITE(ReportFlowsTest);
