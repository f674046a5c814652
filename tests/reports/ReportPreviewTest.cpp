// The preview window: page navigation, zoom and fitting, printing a range.
#include "reports/ReportPreview.h"
#include "Desktop.h"
#include "frameworks/AppContext.h"
#include "frameworks/WindowPlacement.h"
#include "reports/Tfm_ReportDesign.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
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

namespace {

using namespace lnjxc;

// A window the operator can size is never wrapped in a scroll area of the
// program's own: as opened, and maximised, it lies wholly on the screen and
// its own layout shows all of it.
void expectLaidOutOnTheScreen(QWidget* w, const char* as) {
    SCOPED_TRACE(as);
    // With LNJXC_SHOTS naming a folder, the screen as the operator sees it.
    if (const QString dir = qEnvironmentVariable("LNJXC_SHOTS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        w->screen()->grabWindow(0).save(QDir(dir).filePath(w->objectName() + QLatin1Char('-') + QLatin1String(as) + QStringLiteral(".png")));
    }
    const QRect area = test::desktop::area(w);
    // A maximised window's border may lie just beyond the screen's edge (the
    // window manager hides it there): its client area is what must be on it.
    const QRect frame = w->isMaximized() ? w->geometry() : w->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " on " << area.width() << "x" << area.height();
    EXPECT_EQ(w->findChild<QScrollArea*>(WindowPlacement::scrollAreaName()), nullptr) << "no second scroll bar";
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) EXPECT_TRUE(w->rect().contains(child->geometry())) << child->objectName().toStdString() << " lies in the window";
}

void maximise(QWidget* w) {
    const QSize before = w->size();
    w->showMaximized();
    ASSERT_TRUE(test::desktop::waitFor([&] { return w->isMaximized() && w->size() != before; }));
    ASSERT_TRUE(test::desktop::showFramed(w));
}

TEST(ReportPreview, FitsTheScreenAsOpenedAndMaximisedOnTheDesktop) {
    LNJXC_DESKTOP_ONLY();
    WindowPlacement::install();
    ReportPreview p(threePages());
    ASSERT_TRUE(test::desktop::showFramed(&p));
    expectLaidOutOnTheScreen(&p, "as opened");
    // 整页 fits the page to what the window shows of it.
    p.fitPage();
    QApplication::processEvents();
    auto* scroll = p.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QRect shown(scroll->viewport()->mapTo(&p, QPoint(0, 0)), scroll->viewport()->size());
    EXPECT_TRUE(p.rect().contains(shown)) << "the page's viewport lies in the window";
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
    maximise(&p);
    expectLaidOutOnTheScreen(&p, "maximised");
}

TEST(ReportDesigner, FitsTheScreenAsOpenedAndMaximisedOnTheDesktop) {
    LNJXC_DESKTOP_ONLY();
    WindowPlacement::install();
    Tfm_ReportDesign dlg{AppContext::program()};
    ASSERT_TRUE(test::desktop::showFramed(&dlg));
    expectLaidOutOnTheScreen(&dlg, "as opened");
    maximise(&dlg);
    expectLaidOutOnTheScreen(&dlg, "maximised");
}

}  // namespace
