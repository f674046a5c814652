// Layout of bands over pages, groups and sums, growing text, master and
// detail, the stored template format, and output as images and PDF.
#include "ReportTestKit.h"
#include "reports/ReportDefaults.h"
#include "reports/ReportEngine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

using test::band;
using test::makeRows;
using test::text;

// A 100 mm square page with 5 mm margins: 15 rows of 5 mm fit below the page
// and column headers and above the page footer.
ReportTemplate smallPage() { return test::smallPage(); }

// Rows "R01".."Rnn" with amounts 0.1, 0.2, ... and departments.
ReportDataSet listRows(int n, const QString& alias = QStringLiteral("报表字段")) {
    // Each row gets a code "R01".."Rnn", an amount of i/10 and department D((i-1)/4). Rows 1–4
    // fall in D0, rows 5–8 in D1 and rows 9–10 in D2.
    std::vector<QVariantList> v;
    for (int i = 1; i <= n; ++i)
        v.push_back({QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), double(i) / 10.0,
                     QStringLiteral("D%1").arg((i - 1) / 4)});
    return ReportDataSet::fromRowSet(alias, makeRows({QStringLiteral("code"), QStringLiteral("je"), QStringLiteral("dept")}, v),
                                     {{QStringLiteral("code"), QStringLiteral("编号")},
                                      {QStringLiteral("je"), QStringLiteral("金额"), true},
                                      {QStringLiteral("dept"), QStringLiteral("部门")}});
}

// Texts of a page whose item starts with `prefix`.
QStringList starting(const ReportDocument& doc, int page, const QString& prefix) {
    // The result keeps the page's item order.
    QStringList out;
    for (const QString& s : doc.pageTexts(page))
        if (s.startsWith(prefix)) out << s;
    return out;
}

}  // namespace

// Forty rows at 15 per page give 3 pages holding 15, 15 and 10 rows. The page header, column
// header and footer repeat on every page.
TEST(ReportLayout, RowsSplitOverPagesWithRepeatedHeadersAndTotalPages) {
    ReportTemplate t = smallPage();
    t.bands.push_back(band(BandKind::PageHeader, 50, {text(0, 900, QStringLiteral("页眉 [单位名称]"))}));
    t.bands.push_back(band(BandKind::ColumnHeader, 50, {text(0, 300, QStringLiteral("编号")), text(300, 300, QStringLiteral("金额"))}));
    t.bands.push_back(band(BandKind::MasterData, 50,
                           {text(0, 300, QStringLiteral("[报表字段.编号]")), text(300, 300, QStringLiteral("额[报表字段.金额]"))},
                           QStringLiteral("报表字段")));
    t.bands.push_back(band(BandKind::PageFooter, 50,
                           {text(0, 400, QStringLiteral("第[PAGE]页 共[PAGES]页")),
                            text(400, 500, QStringLiteral("本页[SUM(报表字段.金额)]"))}));
    ReportEngine e;
    e.setTemplate(t);
    e.addDataSet(listRows(40));
    e.setVariable(QStringLiteral("单位名称"), QStringLiteral("测试公司"));
    const ReportDocument doc = e.prepare();

    ASSERT_EQ(doc.pageCount(), 3);
    const int perPage[] = {15, 15, 10};
    int row = 1;
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(starting(doc, p, QStringLiteral("页眉")), QStringList{QStringLiteral("页眉 测试公司")}) << p;
        EXPECT_EQ(starting(doc, p, QStringLiteral("编号")).size(), 1) << "column header repeated on page " << p;
        const QStringList rows = starting(doc, p, QStringLiteral("R"));
        ASSERT_EQ(rows.size(), perPage[p]) << p;
        EXPECT_EQ(rows.first(), QStringLiteral("R%1").arg(row, 2, 10, QLatin1Char('0')));
        // The page sum covers the rows printed on that page.
        int tenths = 0;
        // Amounts are row/10, so a page's sum in tenths is the sum of its row numbers. Page 1
        // gives 1+…+15 = 120, which is 12.
        for (int i = 0; i < perPage[p]; ++i) tenths += row + i;
        row += perPage[p];
        // Multiplying by 1000 turns tenths into Decimal's raw units: 120 tenths become 120000 raw,
        // which prints as "12".
        EXPECT_EQ(starting(doc, p, QStringLiteral("本页")), QStringList{QStringLiteral("本页") + Decimal::fromRaw(tenths * 1000).toShortString()});
        EXPECT_EQ(starting(doc, p, QStringLiteral("第")), QStringList{QStringLiteral("第%1页 共3页").arg(p + 1)});
    }
    // Nothing overlaps the page footer: the last row ends above it.
    for (const PreparedPage& pg : doc.pages) {
        int lastRowBottom = 0, footerTop = 10000;
        for (const PreparedItem& it : pg.items) {
            if (it.text().startsWith(u'R')) lastRowBottom = qMax(lastRowBottom, it.rect.y() + it.rect.height());
            if (it.text().startsWith(u'第')) footerTop = it.rect.y();
        }
        EXPECT_LE(lastRowBottom, footerTop);
        // The footer's top is the page height of 1000 minus the 50 bottom margin and the 50 footer
        // height, which is 900.
        EXPECT_EQ(footerTop, 1000 - 50 - 50);
    }
}

// The groups are D0 (0.1..0.4, sum 1, average 0.25), D1 (0.5..0.8, sum 2.6) and D2 (0.9 and 1.0,
// sum 1.9). The summary totals 5.5 over 10 rows.
TEST(ReportLayout, GroupFootersAndSummarySumExactly) {
    ReportTemplate t = smallPage();
    t.page.height = 3000;  // one page
    ReportBand gh = band(BandKind::GroupHeader, 50, {text(0, 900, QStringLiteral("组[报表字段.部门]"))});
    gh.groupBy = QStringLiteral("报表字段.部门");
    t.bands.push_back(gh);
    // [LINE] keeps counting across groups, so the first D1 row prints 5.
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("[LINE]:[报表字段.编号]"))}, QStringLiteral("报表字段")));
    ReportObject sub = text(0, 900, QStringLiteral("小计[SUM(报表字段.金额)] 笔数[COUNT()] 均[AVG(报表字段.金额)] 小[MIN(报表字段.金额)] 大[MAX(报表字段.金额)]"));
    t.bands.push_back(band(BandKind::GroupFooter, 50, {sub}));
    ReportObject total = text(0, 900, QStringLiteral("合计[FORMAT(SUM(报表字段.金额), '0.00')] 笔数[COUNT()]"));
    t.bands.push_back(band(BandKind::Summary, 50, {total}));
    ReportEngine e;
    e.setTemplate(t);
    e.addDataSet(listRows(10));  // D0: rows 1-4, D1: 5-8, D2: 9-10
    const ReportDocument doc = e.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList expected = {
        QStringLiteral("组D0"), QStringLiteral("1:R01"), QStringLiteral("2:R02"), QStringLiteral("3:R03"), QStringLiteral("4:R04"),
        QStringLiteral("小计1 笔数4 均0.25 小0.1 大0.4"),
        QStringLiteral("组D1"), QStringLiteral("5:R05"), QStringLiteral("6:R06"), QStringLiteral("7:R07"), QStringLiteral("8:R08"),
        QStringLiteral("小计2.6 笔数4 均0.65 小0.5 大0.8"),
        QStringLiteral("组D2"), QStringLiteral("9:R09"), QStringLiteral("10:R10"),
        QStringLiteral("小计1.9 笔数2 均0.95 小0.9 大1"),
        QStringLiteral("合计5.50 笔数10"),
    };
    EXPECT_EQ(doc.pageTexts(0), expected);
}

// Each department begins its own page, but the first group does not leave an empty page before it.
// Three groups make three pages.
TEST(ReportLayout, GroupHeaderCanStartANewPage) {
    ReportTemplate t = smallPage();
    ReportBand gh = band(BandKind::GroupHeader, 50, {text(0, 900, QStringLiteral("组[报表字段.部门]"))});
    gh.groupBy = QStringLiteral("报表字段.部门");
    gh.startNewPage = true;
    t.bands.push_back(gh);
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("[报表字段.编号]"))}, QStringLiteral("报表字段")));
    ReportEngine e;
    e.setTemplate(t);
    e.addDataSet(listRows(10));
    const ReportDocument doc = e.prepare();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pageTexts(1).first(), QStringLiteral("组D1"));
    EXPECT_EQ(doc.pageTexts(2), (QStringList{QStringLiteral("组D2"), QStringLiteral("R09"), QStringLiteral("R10")}));
}

// The memo wraps into several lines and the band grows to fit them. The code cell in the same row
// stretches to the same height, and the next row starts directly below.
TEST(ReportLayout, LongTextGrowsItsBandAndStretchesTheRowsCells) {
    ReportTemplate t = smallPage();
    ReportObject memo = text(0, 300, QStringLiteral("[报表字段.memo]"));
    memo.canGrow = true;
    memo.frame = FrameAll;
    ReportObject code = text(300, 200, QStringLiteral("[报表字段.code]"));
    code.frame = FrameAll;
    t.bands.push_back(band(BandKind::MasterData, 50, {memo, code}, QStringLiteral("报表字段")));
    const QString longText = QStringLiteral("这是一段很长的备注文字，需要折成好几行才能完整地打印在三厘米宽的格子里面。");
    ReportEngine e;
    e.setTemplate(t);
    e.addDataSet(ReportDataSet::fromRowSet(QStringLiteral("报表字段"),
                                           makeRows({QStringLiteral("memo"), QStringLiteral("code")},
                                                    {{longText, QStringLiteral("A")}, {QStringLiteral("短"), QStringLiteral("B")}})));
    const ReportDocument doc = e.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const auto& items = doc.pages[0].items;
    // The items are the memo and code cells of two rows, in that order.
    ASSERT_EQ(items.size(), 4u);
    const PreparedItem& grown = items[0];
    EXPECT_GT(grown.lines.size(), 2);
    EXPECT_EQ(grown.lines.join(QString()), longText);  // nothing lost
    EXPECT_GE(grown.rect.height(), int(grown.lines.size()) * grown.lineHeight);
    EXPECT_GT(grown.rect.height(), 50);
    EXPECT_EQ(items[1].rect.height(), grown.rect.height());      // the neighbour cell stretches
    EXPECT_EQ(items[2].rect.y(), grown.rect.y() + grown.rect.height());  // the next row starts below
    EXPECT_EQ(items[2].rect.height(), 50);
}

// Detail rows are joined to their master by the master's 单号 value against the detail's BillNo. The
// detail rows for CG001 are not adjacent in the data, yet both print under CG001.
TEST(ReportLayout, DetailRowsFollowTheirMasterWithVariablesAsTypedValues) {
    ReportTemplate t = smallPage();
    t.page.height = 3000;
    t.bands.push_back(band(BandKind::ReportTitle, 50, {text(0, 900, QStringLiteral("[单位名称] [打印日期]"))}));
    ReportObject dateObj = text(0, 900, QStringLiteral("单号[报表字段.单号] [报表字段.日期]"));
    // The format applies to the date text read from the data, so "2026-03-05 00:00:00" prints in
    // the 年月日 form.
    dateObj.format = QStringLiteral("yyyy年M月d日");
    t.bands.push_back(band(BandKind::MasterData, 50, {dateObj}, QStringLiteral("报表字段")));
    ReportBand detail = band(BandKind::DetailData, 50, {text(0, 900, QStringLiteral("  [明细字段.物品] [明细字段.金额]"))},
                             QStringLiteral("明细字段"));
    detail.masterKey = QStringLiteral("单号");
    detail.detailKey = QStringLiteral("BillNo");
    t.bands.push_back(detail);
    ReportObject sum = text(0, 900, QStringLiteral("本单[SUM(明细字段.金额)] [CAPITAL(SUM(明细字段.金额))]"));
    // This footer follows each master and sums only that master's details: 0.1 + 0.2 = 0.3 for
    // CG001. CAPITAL writes that sum in capital form.
    t.bands.push_back(band(BandKind::GroupFooter, 50, {sum}));
    ReportEngine e;
    e.setTemplate(t);
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("报表字段"),
        makeRows({QStringLiteral("BillNo"), QStringLiteral("dtDate")},
                 {{QStringLiteral("CG001"), QStringLiteral("2026-03-05 00:00:00")}, {QStringLiteral("CG002"), QStringLiteral("2026-03-06 00:00:00")}}),
        {{QStringLiteral("BillNo"), QStringLiteral("单号")}, {QStringLiteral("dtDate"), QStringLiteral("日期")}}));
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("明细字段"),
        makeRows({QStringLiteral("BillNo"), QStringLiteral("name"), QStringLiteral("je")},
                 {{QStringLiteral("CG001"), QStringLiteral("螺丝"), QStringLiteral("0.10")},
                  {QStringLiteral("CG002"), QStringLiteral("螺母"), QStringLiteral("1000000.00")},
                  {QStringLiteral("CG001"), QStringLiteral("垫片"), QStringLiteral("0.20")}}),
        {{QStringLiteral("BillNo"), QString()}, {QStringLiteral("name"), QStringLiteral("物品")}, {QStringLiteral("je"), QStringLiteral("金额"), true}}));
    e.setVariable(QStringLiteral("单位名称"), QStringLiteral("O'Brien & 某公司 [总部]"));  // printed as it is, never parsed
    // A date variable prints in ISO form in the title.
    e.setVariable(QStringLiteral("打印日期"), QDate(2026, 3, 7));
    const ReportDocument doc = e.prepare();
    const QStringList expected = {
        QStringLiteral("O'Brien & 某公司 [总部] 2026-03-07"),
        QStringLiteral("单号CG001 2026年3月5日"), QStringLiteral("  螺丝 0.1"), QStringLiteral("  垫片 0.2"),
        QStringLiteral("本单0.3 叁角"),
        QStringLiteral("单号CG002 2026年3月6日"), QStringLiteral("  螺母 1000000"),
        QStringLiteral("本单1000000 壹佰万元整"),
    };
    EXPECT_EQ(doc.pageTexts(0), expected);
}

// The template survives a byte round trip, including a picture and typed variables. Every foreign
// or damaged byte string is refused with the same notice and leaves the loaded template as it was.
TEST(ReportTemplateFormat, RoundTripAndForeignBytesRefused) {
    ReportTemplate t = defaultListTemplate(QStringLiteral("员工列表"), {{QStringLiteral("code"), QStringLiteral("编码"), 80, {}, -1, false},
                                                                   {QStringLiteral("je"), QStringLiteral("金额"), 60, QStringLiteral("0.00"), -1, true}});
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.width = pic.height = 100;
    pic.picture = png;
    t.bands[0].objects.push_back(pic);
    t.variables.push_back({QStringLiteral("报表变量"), QStringLiteral("单位名称"), QStringLiteral("示例公司")});
    t.variables.push_back({QStringLiteral("报表变量"), QStringLiteral("日期"), QDate(2026, 1, 2)});
    ReportTemplate back;
    QString error;
    ASSERT_TRUE(ReportTemplate::fromBytes(t.toBytes(), &back, &error)) << error.toStdString();
    EXPECT_EQ(back, t);

    // These variants each alter one marker or field in the stored text. The EXPECT_NE checks below
    // confirm that the replacements actually changed the bytes.
    const QByteArray wrongMagic = QByteArray(t.toBytes()).replace("lnjxc-report-template", "other-report");
    const QByteArray newer = QByteArray(t.toBytes()).replace("\"formatVersion\": 1", "\"formatVersion\": 99");
    const QByteArray truncated = t.toBytes().left(200);
    const QByteArray badPage = QByteArray(t.toBytes()).replace("\"paper\": \"A4\"", "\"paper\": \"Letter\"");
    for (const QByteArray& bytes : {QByteArray("\xD0\xCF\x11\xE0 binary report kit file"), QByteArray(), wrongMagic, newer, truncated,
                                    badPage, QByteArray("[1,2,3]")}) {
        ReportEngine e;
        e.setTemplate(t);
        QString notice;
        EXPECT_FALSE(e.load(bytes, &notice, QStringLiteral("007.rmf")));
        EXPECT_EQ(notice, foreignTemplateMessage(QStringLiteral("007.rmf")));
        EXPECT_EQ(e.reportTemplate(), t);  // left as it was
    }
    EXPECT_NE(wrongMagic, t.toBytes());
    EXPECT_NE(newer, t.toBytes());
    EXPECT_NE(badPage, t.toBytes());

    // The designer's new empty report: one empty page that prints nothing.
    ReportEngine empty;
    // An empty report still yields one page, with no items on it.
    empty.setTemplate(ReportTemplate::emptyReport());
    ReportDocument doc = empty.prepare();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages[0].items.empty());
}

// Positions are in tenths of a millimetre. At 254 dpi one unit is one pixel, so A5 (148 × 210 mm)
// renders as 1480 × 2100 and the box covers pixels 200–300 across and 300–400 down.
TEST(ReportRender, PositionsAreTrueToScaleWithZeroMargins) {
    ReportTemplate t;
    t.page.paper = QStringLiteral("A5");
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 0;
    ReportObject box;
    box.kind = ObjectKind::Rect;
    box.x = 200;
    box.y = 300;
    box.width = 100;
    box.height = 100;
    box.fill = Qt::black;
    box.frame = FrameAll;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.x = 500;
    pic.y = 0;
    pic.width = pic.height = 100;
    pic.picture = png;
    t.bands.push_back(band(BandKind::ReportTitle, 500, {box, pic}));
    ReportEngine e;
    e.setTemplate(t);
    const ReportDocument doc = e.prepare();
    const QImage img = doc.renderImage(0, 254);  // one pixel = 0.1 mm
    EXPECT_EQ(img.size(), QSize(1480, 2100));
    EXPECT_EQ(qGray(img.pixel(250, 350)), 0);    // inside the 10 mm box at (20 mm, 30 mm)
    EXPECT_EQ(qGray(img.pixel(195, 350)), 255);  // left of it
    EXPECT_EQ(qGray(img.pixel(250, 295)), 255);  // above it
    EXPECT_EQ(qGray(img.pixel(305, 350)), 255);  // right of it
    EXPECT_EQ(img.pixel(550, 50), qRgb(255, 0, 0));  // the picture
    const QPageLayout layout = doc.pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(layout.margins(), QMarginsF(0, 0, 0, 0));
}

namespace {

ReportEngine listEngine(int rows) {
    std::vector<ListColumn> cols = {
        {QStringLiteral("code"), QStringLiteral("编号"), 60, {}, -1, false},
        {QStringLiteral("name"), QStringLiteral("物品名称"), 160, {}, -1, false},
        {QStringLiteral("sl"), QStringLiteral("数量"), 60, QStringLiteral("0.##"), -1, true},
        {QStringLiteral("je"), QStringLiteral("金额"), 80, QStringLiteral("#,##0.00"), -1, true},
    };
    std::vector<QVariantList> v;
    for (int i = 1; i <= rows; ++i)
        v.push_back({QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("物品%1号").arg(i), i % 3 + 0.5, i * 1000.25});
    ReportEngine e;
    e.setTemplate(defaultListTemplate(QStringLiteral("物品列表"), cols));
    e.addDataSet(ReportDataSet::fromRowSet(QStringLiteral("报表字段"),
                                           makeRows({QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("sl"), QStringLiteral("je")}, v)));
    return e;
}

}  // namespace

TEST(ReportRender, PrintedListReadsBackFromThePdf) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    ReportEngine e = listEngine(60);
    const ReportDocument doc = e.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = qEnvironmentVariableIsEmpty("LNJXC_REPORT_PDF") ? dir.filePath(QStringLiteral("list.pdf")) : qEnvironmentVariable("LNJXC_REPORT_PDF");
    QString error;
    ASSERT_TRUE(doc.writePdf(pdf, &error)) << error.toStdString();
    QProcess p;
    // With -layout each page's text is kept in place, and pdftotext separates pages with a form
    // feed, which the split below relies on.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList pages = out.split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("物品列表")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("物品名称"))) << "column headers on page " << i + 1;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("第%1页 共2页").arg(i + 1)));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("P0001")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1,000.25")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("P0060")));
    // Footer sums: Σ i*1000.25 for i = 1..60 = 1,830,457.50; quantities 20*(0.5+1.5+2.5) = 90.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("合计")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("1,830,457.50")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("90")));

    // A page image for a look (kept when LNJXC_REPORT_PNG names a file).
    const QImage img = doc.renderImage(0, 96);
    // Sampling every second pixel in each direction, a page with text and lines must show more
    // than 500 dark samples.
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
    if (!qEnvironmentVariableIsEmpty("LNJXC_REPORT_PNG")) img.save(qEnvironmentVariable("LNJXC_REPORT_PNG"));
}

// Columns are read by the model's header text. 编码 keeps its caption, while 金额 is offered as je and
// summed as 0.1 + 0.2 + 0.7 = 1.
TEST(ReportData, TableModelRowsUnderTheirCaptions) {
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("金额")});
    const char* codes[] = {"A", "B", "C"};
    const double amounts[] = {0.1, 0.2, 0.7};
    for (int r = 0; r < 3; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::fromLatin1(codes[r])));
        auto* amount = new QStandardItem;
        amount->setData(amounts[r], Qt::EditRole);
        model.setItem(r, 1, amount);
    }
    ReportTemplate t = smallPage();
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("[报表字段.编码]"))}, QStringLiteral("报表字段")));
    t.bands.push_back(band(BandKind::Summary, 50, {text(0, 900, QStringLiteral("[SUM(报表字段.je)]/[MAX(报表字段.编码)]"))}));
    ReportEngine e;
    e.setTemplate(t);
    // Offered under a caption of our own, read by the model's header text.
    e.addDataSet(ReportDataSet::fromModel(QStringLiteral("报表字段"), &model,
                                          {{QStringLiteral("编码"), QString()}, {QStringLiteral("金额"), QStringLiteral("je"), true}}));
    // The maximum of the codes compares text, so "C" is the largest.
    EXPECT_EQ(e.prepare().pageTexts(0), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("1/C")}));
}
