// The preview window: page navigation, zoom and fitting, printing a range.
#include "reports/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace lnjxc::reports;

namespace {

ReportDocument threePages() {
    ReportTemplate t;
    ReportBand title;
    title.kind = BandKind::PageHeader;
    title.height = 100;
    ReportObject o;
    o.width = 1000;
    o.height = 100;
    o.text = QStringLiteral("第[PAGE]页");
    title.objects.push_back(o);
    ReportBand data;
    data.kind = BandKind::MasterData;
    data.height = 1000;
    data.dataSet = QStringLiteral("d");
    t.bands = {title, data};
    ReportEngine e;
    e.setTemplate(t);
    e.addDataSet(ReportDataSet(QStringLiteral("d"), {}, 5, [](int, int) { return QVariant(); }));
    return e.prepare();
}

}  // namespace

TEST(ReportPreview, NavigationZoomAndPrintingARange) {
    ReportPreview p(threePages());
    ASSERT_EQ(p.document().pageCount(), 3);  // two 100 mm rows fit on an A4 page
    EXPECT_EQ(p.lbl_Page->text(), QStringLiteral("1/3"));
    EXPECT_FALSE(p.btn_First->isEnabled());
    EXPECT_FALSE(p.btn_Prior->isEnabled());
    EXPECT_TRUE(p.btn_Next->isEnabled());
    p.nextPage();
    EXPECT_EQ(p.lbl_Page->text(), QStringLiteral("2/3"));
    p.lastPage();
    EXPECT_EQ(p.lbl_Page->text(), QStringLiteral("3/3"));
    EXPECT_FALSE(p.btn_Next->isEnabled());
    EXPECT_FALSE(p.btn_Last->isEnabled());
    p.nextPage();  // stays on the last page
    EXPECT_EQ(p.currentPage(), 2);
    p.firstPage();
    EXPECT_EQ(p.currentPage(), 0);

    p.setZoom(2.0);
    EXPECT_EQ(p.cmb_Zoom->currentText(), QStringLiteral("200%"));
    p.resize(800, 600);
    p.show();
    p.fitPage();
    const double fitted = p.zoom();
    EXPECT_LT(fitted, 1.0);
    EXPECT_EQ(p.cmb_Zoom->currentText(), QStringLiteral("%1%").arg(qRound(fitted * 100)));
    p.fitWidth();
    EXPECT_GT(p.zoom(), fitted);  // a portrait page is narrower than it is tall

    int printed = 0;
    QObject::connect(&p, &ReportPreview::printed, [&] { ++printed; });
    QTemporaryDir dir;
    QPrinter all, range;
    for (QPrinter* pr : {&all, &range}) pr->setOutputFormat(QPrinter::PdfFormat);
    all.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
    range.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
    range.setPrintRange(QPrinter::PageRange);
    range.setFromTo(2, 2);
    ASSERT_TRUE(p.printTo(all));
    ASSERT_TRUE(p.printTo(range));
    EXPECT_EQ(printed, 2);
    auto pdfPages = [](const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray bytes = f.readAll();
        return int(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
    };
    EXPECT_EQ(pdfPages(all.outputFileName()), 3);
    EXPECT_EQ(pdfPages(range.outputFileName()), 1);
    p.hide();
}

// As it first opens the preview shows the page across the window's width,
// whatever the layout had settled when the zoom was first worked out.
TEST(ReportPreview, OpensFittedToThePageWidth) {
    ReportPreview p(threePages());
    p.show();  // what exec() does first
    QApplication::processEvents();
    auto* scroll = p.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const int room = scroll->viewport()->width();
    const int page = scroll->widget()->width();
    EXPECT_GT(p.zoom(), 0.5) << "not the smallest zoom of a window not yet laid out";
    EXPECT_GT(page, room * 8 / 10) << page << " of " << room;
    EXPECT_LE(page, room);
    EXPECT_EQ(p.cmb_Zoom->currentText(), QStringLiteral("%1%").arg(qRound(p.zoom() * 100)));
}
