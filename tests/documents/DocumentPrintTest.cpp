// Printing a purchase receipt through the report engine: the built-in receipt
// of a kind without templates, a stored template chosen by default, the data
// and variables a template reads, and the rights.
#include "DocFixture.h"

#include "frameworks/Notifier.h"
#include "documents/DocumentForms.h"
#include "documents/DocumentReport.h"
#include "documents/StockDocumentForm.h"
#include "data/Session.h"
#include "reports/ReportDefaults.h"
#include "reports/ReportFlows.h"
#include "reports/ReportTemplates.h"
#include "reports/ReportDesign.h"
#include "reports/ReportPreview.h"
#include "reports/Tfm_ReportDesign.h"
#include "reports/Tfm_ReportGL.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QPointer>
#include <QToolButton>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

class DocumentPrintTest : public DocTest {
protected:
    // Registers the document forms and replaces the report dialogs with hooks, so that printing,
    // choosing and designing run without showing a window.
    void SetUp() override {
        DocTest::SetUp();
        registerDocumentForms();
        reports::ReportFlows::Hooks h;
        // Counts how often the template chooser opens and returns 2 without showing it.
        h.chooser = [this](reports::Tfm_ReportGL&) {
            ++choosers;
            return 2;
        };
        h.preview = [this](reports::ReportPreview& p) {
            // Keeps each previewed document so that the tests can read its pages.
            printed.push_back(p.document());
            // A picture of the preview as it first opens, when LNJXC_SCREENSHOTS names a folder.
            const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
            // Takes the picture under SQLite only, so that running every engine writes one file.
            if (!dir.isEmpty() && GetParam() == Engine::SQLite) {
                QDir().mkpath(dir);
                p.show();
                QApplication::processEvents();
                p.grab().save(QDir(dir).filePath(QStringLiteral("print-preview.png")));
                p.hide();
            }
        };
        // Keeps the designed template, each data set's field captions by alias, and the references
        // the design could not resolve.
        h.designer = [this](reports::Tfm_ReportDesign& d) {
            designed = d.design()->reportTemplate();
            for (const reports::ReportDataSet& ds : d.design()->dataSets()) {
                QStringList names;
                for (const reports::ReportField& f : ds.fields()) names << f.caption;
                designFields.insert(ds.alias(), names);
            }
            unknown = d.design()->unknownReferences();
        };
        reports::ReportFlows::setHooks(h);
    }
    void TearDown() override {
        // Clears the hooks so that later tests do not call into this fixture, then deletes the
        // form; the QPointer is null if the form is already gone, and deleting null does nothing.
        reports::ReportFlows::setHooks({});
        delete form.data();
        DocTest::TearDown();
    }

    // An approved receipt of two lines, shown in its form.
    TStockDocumentForm* approvedReceipt() {
        // The queued Yes answers approve()'s question.
        ScriptPrompter p;
        p.answers = {true};
        auto m = model(p);
        enter(*m, {{g1, "10", "12.5"}, {g2, "2.5", "30.1234"}});
        m->setInvoiceNo(QStringLiteral("FP-7788"));
        EXPECT_TRUE(m->save());
        EXPECT_TRUE(m->approve());
        billNo = m->header().bill.BillNo;
        // Opens the saved receipt in its own form in View mode, as the print buttons are used.
        form = qobject_cast<TStockDocumentForm*>(openDocument(ctx(), TBillType::btCG, TOpenMode::View, m->billId(), nullptr));
        return form.data();
    }
    QString allText() const {
        // Joins the texts of every page of every printed document, so a check does not depend on
        // which page a text landed on.
        QStringList out;
        for (const reports::ReportDocument& d : printed)
            for (int i = 0; i < d.pageCount(); ++i) out << d.pageTexts(i);
        return out.join(u'\n');
    }

    ScriptedNotifier notes;
    QPointer<TStockDocumentForm> form;
    QString billNo;
    int choosers = 0;
    std::vector<reports::ReportDocument> printed;
    std::optional<reports::ReportTemplate> designed;
    QMap<QString, QStringList> designFields;
    QStringList unknown;
};

TEST_P(DocumentPrintTest, BuiltInReceiptAsPdfAndPng) {
    TStockDocumentForm* f = approvedReceipt();
    ASSERT_NE(f, nullptr);
    // The print button is enabled for an approved receipt.
    ASSERT_TRUE(f->btn_Print->isEnabled());
    f->btn_Report->click();
    ASSERT_EQ(printed.size(), 1u) << notes.infos.join(u'|').toStdString();
    // With no stored template for the form, the built-in receipt prints and the chooser never
    // opens.
    EXPECT_EQ(choosers, 0) << "no template yet: the built-in receipt, nothing to choose";
    const reports::ReportDocument& doc = printed.front();
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = allText();
    // 200.3085 is the total of 10 × 12.5 = 125 and 2.5 × 30.1234 = 75.3085.
    for (const QString& expected : {QStringLiteral("采购进货单"), QStringLiteral("蓝岭五金商行"), billNo, QStringLiteral("华南五金供应商"),
                                    QStringLiteral("一号仓库"), QStringLiteral("FP-7788"), QStringLiteral("十字螺丝刀"),
                                    QStringLiteral("活动扳手"), QStringLiteral("G002"), QStringLiteral("30.1234"), QStringLiteral("75.3085"),
                                    QStringLiteral("200.3085"), QStringLiteral("测试员")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();

    // The same pages as PDF and PNG.
    const QString pdf = home->path(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(doc.writePdf(pdf));
    // Renders page 0 at 110 for the picture kept with the PDF.
    const QImage png = doc.renderImage(0, 110);
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(png.save(home->path(QStringLiteral("receipt.png"))));
    keepForViewing(pdf, QStringLiteral("receipt.pdf"));
    keepForViewing(home->path(QStringLiteral("receipt.png")), QStringLiteral("receipt.png"));
    const std::optional<QString> pdfText = test::pdfText(pdf);
    // Without the text extractor the test stops here, having written both files.
    if (!pdfText) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read back";
    // The PDF prints prices and amounts with two decimals, so 12.5 and 125 appear as 12.50 and
    // 125.00.
    for (const QString& expected : {QStringLiteral("采购进货单"), billNo, QStringLiteral("供应商"), QStringLiteral("华南五金供应商"),
                                    QStringLiteral("十字螺丝刀"), QStringLiteral("G001"), QStringLiteral("12.50"), QStringLiteral("125.00")})
        EXPECT_TRUE(pdfText->contains(expected)) << expected.toStdString() << " in\n" << pdfText->toStdString();
}

TEST_P(DocumentPrintTest, DefaultTemplateReadsFieldsAndVariables) {
    // A stored default template for the receipt: header, a line band, the variables.
    reports::ReportTemplate t;
    t.title = QStringLiteral("采购单");
    reports::ReportBand title;
    title.kind = reports::BandKind::ReportTitle;
    title.height = 200;
    // Builds a text box 1800 wide and 60 high at height y; bracketed names are filled in from the
    // variables or from the fields of a data set.
    auto text = [](int y, const QString& s) {
        reports::ReportObject o;
        o.y = y;
        o.width = 1800;
        o.height = 60;
        o.text = s;
        return o;
    };
    title.objects = {text(0, QStringLiteral("[单位名称]|[单位地址]|[操作员]|[Author]")),
                     text(70, QStringLiteral("单号[报表字段.采购单号] 供应商[报表字段.供应商] 总数量[报表字段.总数量]"))};
    reports::ReportBand lines;
    lines.kind = reports::BandKind::MasterData;
    // The band repeats once for each row of the line data set.
    lines.dataSet = QStringLiteral("明细字段");
    lines.objects = {text(0, QStringLiteral("[明细字段.物品编码]/[明细字段.状态]/[明细字段.物品大类]/[明细字段.金额]"))};
    t.bands = {title, lines};
    // Stores the template as the form's default (isDef 1), so printing takes it without opening
    // the chooser.
    dm().exec(QStringLiteral("INSERT INTO tReport (FrmName, code, name, ver, flag, isDef, REPORT) VALUES (?, ?, ?, ?, 0, 1, ?)"),
              {QStringLiteral("fm_CGGLEdit"), QStringLiteral("901"), QStringLiteral("采购单"), QStringLiteral("1"), t.toBytes()});
    // Only g1 gets a category; g2 has none, so its category prints as nothing between the slashes.
    dm().exec(QStringLiteral("UPDATE tProduct SET spdl = '工具' WHERE AutoID = ?"), {g1});

    TStockDocumentForm* f = approvedReceipt();
    ASSERT_NE(f, nullptr);
    // The print action takes the default template and records its code on the form.
    f->btn_Print->trigger();
    ASSERT_EQ(printed.size(), 1u) << notes.infos.join(u'|').toStdString();
    EXPECT_EQ(choosers, 0);
    EXPECT_EQ(f->ReportCode, QStringLiteral("901"));
    const QString all = allText();
    EXPECT_TRUE(all.contains(QStringLiteral(" 蓝岭五金商行 |杭州市文一路8号|测试员|") + ReportAuthor().trimmed())) << all.toStdString();
    // The total quantity is 10 + 2.5 = 12.5.
    EXPECT_TRUE(all.contains(QStringLiteral("单号") + billNo + QStringLiteral(" 供应商华南五金供应商 总数量12.5"))) << all.toStdString();
    // 10 × 12.5 gives 125 for G001, and 2.5 × 30.1234 gives 75.3085 for G002.
    EXPECT_TRUE(all.contains(QStringLiteral("G001/完好/工具/125"))) << "a hidden column prints: " << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("G002/完好//75.3085"))) << all.toStdString();
}

TEST_P(DocumentPrintTest, RightsAndApproval) {
    TStockDocumentForm* f = approvedReceipt();
    ASSERT_NE(f, nullptr);
    QStringList rights = receiptRights();
    // Without this right the report button only shows the no-right notice and prints nothing.
    rights.removeAll(QStringLiteral("040105"));
    login(rights);
    f->btn_Report->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_TRUE(printed.empty());
    // With a second right also removed the upload is refused as well, and the chooser never opens.
    rights.removeAll(QStringLiteral("040107"));
    login(rights);
    f->btn_Up->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_EQ(choosers, 0);
    // Download needs no right: the chooser opens (and is left here).
    f->btn_Down->trigger();
    EXPECT_EQ(choosers, 1);
}

// The receipt's first template, made from the program by an administrator:
// 报表设计 opens the manager, 新建 uploads the built-in receipt as template
// 001, the designer changes and saves it, 打印 prints with it, 报表上传 sends
// the design to the database, and after a restart on a workstation without
// the cached file the same design is printed and designed again.
TEST_P(DocumentPrintTest, FirstTemplateMadeDesignedPrintedAndFoundAfterRestart) {
    {
        // Makes the current operator an administrator by replacing the session, so that the
        // template manager allows managing.
        Session admin = Session::current();
        admin.OperatorIsAdmin = true;
        Session::resetForTests();
        Session::assign(admin);
    }
    std::vector<bool> managing;
    int uploads = 0;
    reports::ReportFlows::Hooks h;
    // When the list is empty and New is enabled, New uploads the built-in receipt; the first row
    // is then selected and the dialog's result returned.
    h.chooser = [&](reports::Tfm_ReportGL& d) {
        ++choosers;
        managing.push_back(d.CanManage);
        if (d.rows().empty() && d.btn_New->isEnabled()) d.btn_NewClick();
        if (d.rows().empty()) return 2;
        d.gd_List->setCurrentCell(0, 0);
        d.btn_SelectClick();
        return d.result();
    };
    h.uploadDialog = [&](reports::Tfm_UpReport& u) {
        ++uploads;
        // The upload for New goes through as it stands; the one opened from 报表上传 is given version
        // 2 and the cached file of the designed template.
        if (u.OpenMode == TOpenMode::Edit) {
            // 报表上传 of the designed file as version 2.
            u.edt_Ver->setValue(2);
            u.edt_File->setText(reports::ReportTemplates::cacheFile(u.edt_Code->text()));
        }
        u.btn_UpClick();
        return u.result();
    };
    h.preview = [this](reports::ReportPreview& p) { printed.push_back(p.document()); };
    bool edited = false;
    h.designer = [this, &edited](reports::Tfm_ReportDesign& d) {
        designed = d.design()->reportTemplate();
        designFields.clear();
        for (const reports::ReportDataSet& ds : d.design()->dataSets()) {
            QStringList names;
            for (const reports::ReportField& fd : ds.fields()) names << fd.caption;
            designFields.insert(ds.alias(), names);
        }
        // Edits only the first design that has bands, adding the "自定义抬头" text box and saving it; a
        // reopened design is only recorded.
        if (!edited && !designed->bands.empty()) {
            edited = true;
            d.design()->insertObject(0, reports::textBox(0, 0, 600, 60, QStringLiteral("自定义抬头")), QStringLiteral("文本"));
            ASSERT_TRUE(d.save()) << notes.lastInfo().toStdString();
        }
    };
    reports::ReportFlows::setHooks(h);

    TStockDocumentForm* f = approvedReceipt();
    ASSERT_NE(f, nullptr);
    f->btn_Design->trigger();
    ASSERT_TRUE(designed.has_value()) << notes.infos.join(u'|').toStdString();
    // One chooser opening, with management allowed, and one upload, the one made by New.
    EXPECT_EQ(managing, std::vector<bool>{true}) << "the manager opens, with management, though the form has no template";
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(designed->title, QStringLiteral("采购进货单")) << "the new template holds the built-in receipt";
    // The template New uploaded is stored as code 001 for this form, and the form takes that code.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT FrmName FROM tReport WHERE code='001'")).toString(), QStringLiteral("fm_CGGLEdit"));
    EXPECT_EQ(f->ReportCode, QStringLiteral("001"));

    // Printed on this workstation from the saved design.
    f->btn_Report->click();
    ASSERT_EQ(printed.size(), 1u) << notes.infos.join(u'|').toStdString();
    // The print uses the saved design, because the added text box appears.
    EXPECT_TRUE(allText().contains(QStringLiteral("自定义抬头")));
    EXPECT_TRUE(allText().contains(billNo));

    // 报表上传: the design reaches the database as version 2.
    f->btn_Up->trigger();
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("报表上传成功!"));
    // The upload stores the design as version 2.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT ver FROM tReport WHERE code='001'")).toString(), QStringLiteral("2"));

    // A restart on a workstation that never held the file: a new form, no cache.
    delete form.data();
    // Deletes the cache folder, so that the reopened form has to fetch the template from the
    // database.
    ASSERT_TRUE(QDir(QFileInfo(reports::ReportTemplates::cacheFile(QStringLiteral("001"))).path()).removeRecursively());
    printed.clear();
    designed.reset();
    TStockDocumentForm* again = qobject_cast<TStockDocumentForm*>(
        openDocument(ctx(), TBillType::btCG, TOpenMode::View, TRecordId(dm().scalar(QStringLiteral("SELECT AutoID FROM tRKMaster WHERE BillNo=?"), {billNo}).toLongLong()), nullptr));
    ASSERT_NE(again, nullptr);
    form = again;
    again->btn_Report->click();
    ASSERT_EQ(printed.size(), 1u) << notes.infos.join(u'|').toStdString();
    // The added text prints again, so the design came back from the stored template.
    EXPECT_TRUE(allText().contains(QStringLiteral("自定义抬头"))) << "downloaded from the database";
    again->btn_Design->trigger();
    ASSERT_TRUE(designed.has_value());
    bool found = false;
    for (const reports::ReportBand& band : designed->bands)
        for (const reports::ReportObject& o : band.objects) found = found || o.text == QStringLiteral("自定义抬头");
    EXPECT_TRUE(found) << "the design is reopened";
    // The whole flow leaves a single stored template, and the reopened designer still offers the
    // header and line fields, hidden columns among them.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tReport")).toInt(), 1);
    EXPECT_TRUE(designFields.value(QStringLiteral("报表字段")).contains(QStringLiteral("供应商")));
    EXPECT_TRUE(designFields.value(QStringLiteral("明细字段")).contains(QStringLiteral("物品大类"))) << "hidden columns are offered";
}

// The TEST_P cases of the print fixture only run once this instantiates the suite.
LNJXC_DB_SUITE(DocumentPrintTest);

}  // namespace
