/*
 * Shows a ReportDocument page by page in a dialog and sends it to a printer. ReportPreview keeps
 * the current page, zoom and fit mode. Every navigation or zoom call ends in showPage or
 * applyZoom, which recompute the zoom, sync the zoom combo box and hand page and zoom to a
 * PageView. That view sits in a scroll area and asks the document to render the page. While a fit
 * mode is on, resizes of the dialog or the viewport re-run applyZoom; printing uses a QPrinter
 * created on first use, whose layout follows the template until page setup is accepted.
 */
#include "reports/ReportPreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc::reports {

// One page, drawn at the preview's zoom.
class PageView : public QWidget {
public:
    // Holds only a reference to the document, so the document must outlive the view; ReportPreview
    // passes its own doc_ member, which lives as long as the dialog that owns the view.
    PageView(const ReportDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    void setPage(int page, double zoom) {
        page_ = page;
        zoom_ = zoom;
        const double dpi = dotsPerInch();
        // Paper sizes are in tenths of a millimetre and 254 of them make an inch. At zoom 1.0 and
        // 96 dpi, an A4 width of 2100 becomes int(2100 * 96 / 254) = 793 px, plus 12 px on each
        // side = 817 px.
        setFixedSize(int(doc_.page.paperWidth() * dpi / 254.0) + 2 * kMargin, int(doc_.page.paperHeight() * dpi / 254.0) + 2 * kMargin);
        update();
    }
    // Pixels per inch the page is drawn at, passed to renderPage, so 1.0 means real size on
    // screen.
    double dotsPerInch() const { return zoom_ * logicalDpiX(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Backdrop first, then a shadow offset 3 px down-right, then the white paper painted over
        // it inside the margin.
        p.fillRect(rect(), palette().dark());
        const QRect paper(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
        p.fillRect(paper.translated(3, 3), Qt::darkGray);
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Moves the origin to the paper's corner so renderPage draws in paper coordinates from
        // 0,0.
        p.translate(kMargin, kMargin);
        doc_.renderPage(p, page_, dotsPerInch());
    }

private:
    static constexpr int kMargin = 12;
    const ReportDocument& doc_;
    int page_ = 0;
    double zoom_ = 1.0;
};

bool printDocument(const ReportDocument& doc, QPrinter& printer, int from, int to, bool keepLayout) {
    printer.setFullPage(true);
    // With keepLayout the printer keeps the paper it already has, such as one picked in the page
    // setup dialog.
    if (!keepLayout) printer.setPageLayout(doc.pageLayout());
    printer.setDocName(doc.title.isEmpty() ? QStringLiteral("report") : doc.title);
    return doc.paint(printer, printer.resolution(), from, to);
}

ReportPreview::ReportPreview(ReportDocument doc, QWidget* parent) : QDialog(parent), doc_(std::move(doc)) {
    setObjectName(QStringLiteral("fm_ReportPreview"));
    setWindowTitle(doc_.title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + doc_.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);
    auto* bar = new QHBoxLayout;
    // Each button gets an object name, text only, a connection to a ReportPreview slot and a place
    // in the bar in call order, so the order of the calls below is the toolbar order.
    auto button = [&](const char* name, const QString& text, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    auto* fitPageBtn = button("btn_FitPage", QStringLiteral("整页"), &ReportPreview::fitPage);
    auto* fitWidthBtn = button("btn_FitWidth", QStringLiteral("页宽"), &ReportPreview::fitWidth);
    Q_UNUSED(fitPageBtn);
    Q_UNUSED(fitWidthBtn);
    cmb_Zoom = new QComboBox(this);
    cmb_Zoom->setObjectName(QStringLiteral("cmb_Zoom"));
    // Each entry's data is the zoom factor, e.g. 125 gives 1.25; applyZoom treats these seven
    // entries as fixed and rebuilds only what follows them.
    for (int z : {50, 75, 100, 125, 150, 200, 300})  // seven fixed entries
        cmb_Zoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // activated fires only on user choice, so applyZoom's own setCurrentIndex does not loop back
    // into setZoom, which would also end the fit mode.
    connect(cmb_Zoom, &QComboBox::activated, this, [this](int i) { setZoom(cmb_Zoom->itemData(i).toDouble()); });
    bar->addWidget(cmb_Zoom);
    bar->addSpacing(12);
    btn_First = button("btn_First", QStringLiteral("首页"), &ReportPreview::firstPage);
    btn_Prior = button("btn_Prior", QStringLiteral("上页"), &ReportPreview::previousPage);
    lbl_Page = new QLabel(this);
    lbl_Page->setObjectName(QStringLiteral("lbl_Page"));
    lbl_Page->setMinimumWidth(60);
    lbl_Page->setAlignment(Qt::AlignCenter);
    bar->addWidget(lbl_Page);
    btn_Next = button("btn_Next", QStringLiteral("下页"), &ReportPreview::nextPage);
    btn_Last = button("btn_Last", QStringLiteral("末页"), &ReportPreview::lastPage);
    bar->addSpacing(12);
    btn_Print = button("btn_Print", QStringLiteral("打印"), &ReportPreview::printWithDialog);
    btn_PageSetup = button("btn_PageSetup", QStringLiteral("页面设置"), &ReportPreview::pageSetup);
    bar->addStretch();
    btn_Close = button("btn_Close", QStringLiteral("关闭"), &ReportPreview::reject);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(doc_, scroll_);
    scroll_->setWidget(view_);
    // The fitted zoom follows the room the pages really have: the viewport
    // takes its size only once the window is laid out and shown.
    scroll_->viewport()->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(scroll_, 1);
    // fit_ starts as Width, so this first zoom is fitted, and it is fitted again once the viewport
    // gets its real size.
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

// Shows 0/0 with no pages, otherwise the 1-based page, e.g. page_ 2 of 5 gives 3/5.
QString ReportPreview::pageText() const { return QStringLiteral("%1/%2").arg(doc_.pageCount() ? page_ + 1 : 0).arg(doc_.pageCount()); }

void ReportPreview::showPage(int index) {
    // Keeps the index in [0, pageCount-1], or at 0 with no pages, so previous on the first page or
    // next on the last one stays put.
    page_ = qBound(0, index, qMax(0, doc_.pageCount() - 1));
    lbl_Page->setText(pageText());
    btn_First->setEnabled(page_ > 0);
    btn_Prior->setEnabled(page_ > 0);
    btn_Next->setEnabled(page_ + 1 < doc_.pageCount());
    btn_Last->setEnabled(page_ + 1 < doc_.pageCount());
    applyZoom();
}

void ReportPreview::firstPage() { showPage(0); }
void ReportPreview::previousPage() { showPage(page_ - 1); }
void ReportPreview::nextPage() { showPage(page_ + 1); }
void ReportPreview::lastPage() { showPage(doc_.pageCount() - 1); }

void ReportPreview::setZoom(double zoom) {
    // An explicit zoom ends fitting, so later resizes keep it.
    fit_ = Fit::None;
    zoom_ = qBound(0.1, zoom, 5.0);
    applyZoom();
}

void ReportPreview::fitPage() {
    fit_ = Fit::Page;
    applyZoom();
}

void ReportPreview::fitWidth() {
    fit_ = Fit::Width;
    applyZoom();
}

void ReportPreview::applyZoom() {
    const double dpi = view_->logicalDpiX();
    const double pageW = doc_.page.paperWidth() * dpi / 254.0, pageH = doc_.page.paperHeight() * dpi / 254.0;
    // The 30 px allowance leaves room for scroll bars and the view's margins.
    const QSize area = scroll_->viewport()->size() - QSize(30, 30);
    if (fit_ == Fit::Width && pageW > 0) zoom_ = qMax(0.1, area.width() / pageW);
    // Fit page takes the smaller ratio so both sides fit; e.g. a 793.7 px wide page in a viewport
    // 1000 px wide gives a fit-width zoom of 970 / 793.7 ≈ 1.22.
    if (fit_ == Fit::Page && pageW > 0 && pageH > 0) zoom_ = qMax(0.1, qMin(area.width() / pageW, area.height() / pageH));
    // The fitted zoom shows as an extra last entry.
    const int fixed = 7;
    while (cmb_Zoom->count() > fixed) cmb_Zoom->removeItem(fixed);
    // Only a zoom equal to a fixed entry's value, e.g. exactly 1.0, reuses it; any other gets a
    // rounded label, e.g. 1.2217 shows as 122%.
    int i = cmb_Zoom->findData(zoom_);
    if (i < 0) {
        cmb_Zoom->addItem(QStringLiteral("%1%").arg(qRound(zoom_ * 100)), zoom_);
        i = cmb_Zoom->count() - 1;
    }
    cmb_Zoom->setCurrentIndex(i);
    // The view is resized last; that can add or remove scroll bars and so resize the viewport
    // again.
    view_->setPage(page_, zoom_);
}

void ReportPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (fit_ != Fit::None) applyZoom();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* e) {
    // fitting_ makes the Resize that applyZoom itself causes, while still running, be ignored
    // instead of starting a nested fit.
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize && fit_ != Fit::None && !fitting_) {
        fitting_ = true;  // the scroll bars the new zoom brings resize the viewport again, once
        applyZoom();
        fitting_ = false;
    }
    // Never consumes the event; the viewport still gets it.
    return QDialog::eventFilter(watched, e);
}

QPrinter& ReportPreview::printer() {
    // Created once at high resolution, full page, with the template's layout; later calls reuse
    // it, keeping what the print and page setup dialogs chose.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setFullPage(true);
        printer_->setPageLayout(doc_.pageLayout());
    }
    return *printer_;
}

bool ReportPreview::printTo(QPrinter& p) {
    // The printer's own layout is kept only for this dialog's printer after page setup was
    // accepted; a caller's printer always gets the template's layout.
    const bool custom = &p == printer_.get() && customLayout_;
    int from = 0, to = -1;
    // Qt's page numbers are 1-based with 0 for unset; e.g. pages 2 to 4 give from 1, to 3, a
    // missing end page gives -1, and any other choice prints from 0 to -1.
    if (p.printRange() == QPrinter::PageRange && p.fromPage() > 0) {
        from = p.fromPage() - 1;
        to = p.toPage() > 0 ? p.toPage() - 1 : -1;
    } else if (p.printRange() == QPrinter::CurrentPage) {
        from = to = page_;
    }
    if (!printDocument(doc_, p, from, to, custom)) return false;
    // printed is emitted only when painting succeeded.
    emit printed();
    return true;
}

bool ReportPreview::printWithDialog() {
    QPrinter& p = printer();
    QPrintDialog dlg(&p, this);
    // Offers the current-page choice, which printTo maps to page_.
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    // Keeps the range at least 1 to 1 even for a document without pages.
    dlg.setMinMax(1, qMax(1, doc_.pageCount()));
    if (dlg.exec() != QDialog::Accepted) return false;
    return printTo(p);
}

void ReportPreview::pageSetup() {
    QPageSetupDialog dlg(&printer(), this);
    // After this, prints keep the paper chosen here instead of resetting it to the template's.
    if (dlg.exec() == QDialog::Accepted) customLayout_ = true;
}

}  // namespace lnjxc::reports
