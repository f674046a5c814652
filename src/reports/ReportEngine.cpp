/*
 * Draws laid-out report pages, turns them into images or PDF bytes, and holds the engine's
 * template, data sets and variables. ReportDocument::renderPage is the single drawing routine.
 * renderImage and paint each set up a device and call it, and pdfBytes and writePdf go through
 * paint. All positions are in 0.1 mm, and renderPage scales the painter by dpi/254 to reach device
 * dots. load replaces the template only after the bytes parse. Data sets are keyed by alias
 * ignoring case, while variables are keyed by exact name.
 */
#include "reports/ReportEngine.h"

#include "reports/ReportFonts.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace lnjxc::reports {

using detail::makeFont;

// Takes the drawing attributes from itemOf. For text it breaks lines at the inner width (width
// minus padding on both sides) and cuts away lines below the inner height. With height 100,
// padding 5 and lineHeight 30, fit = 90 / 30 = 3, so a fourth line is dropped. At least one line
// always stays, even in a box shorter than a line.
PreparedItem designItem(const ReportObject& o, const QString& fontFamily) {
    // The cache is static and shared by every call, so fonts built for one item serve later items
    // too.
    static detail::FontCache fonts;  // the designer runs on the main thread only
    PreparedItem it = detail::itemOf(o);
    if (o.kind == ObjectKind::Text) {
        it.lines = detail::breakLines(o.text, fonts.get(o.font, fontFamily), o.width - 2 * o.padding, o.wordWrap, &it.lineHeight);
        const int fit = qMax(1, it.lineHeight ? (o.height - 2 * o.padding) / it.lineHeight : 1);
        while (it.lines.size() > fit) it.lines.removeLast();
    } else if (o.kind == ObjectKind::Picture) {
        // Bytes that do not decode give a null image, which renderPage skips.
        it.image = QImage::fromData(o.picture);
    }
    return it;
}

// ---------------------------------------------------------------- document

QStringList ReportDocument::pageTexts(int index) const {
    QStringList out;
    // An index outside the pages gives an empty list rather than an error.
    if (index < 0 || index >= pageCount()) return out;
    for (const PreparedItem& it : pages[size_t(index)].items)
        if (it.kind == ObjectKind::Text) out << it.text();
    return out;
}

QPageLayout ReportDocument::pageLayout() const {
    QPageSize size;
    // Any other paper name uses page.width and page.height, which are in 0.1 mm; dividing by 10
    // gives millimetres, so 2100 x 2970 becomes 210 x 297 mm. ExactMatch keeps that size instead
    // of snapping to a nearby standard one.
    if (page.paper == QLatin1String("A4")) size = QPageSize(QPageSize::A4);
    else if (page.paper == QLatin1String("A5")) size = QPageSize(QPageSize::A5);
    else size = QPageSize(QSizeF(page.width / 10.0, page.height / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void ReportDocument::renderPage(QPainter& p, int index, double dpi) const {
    if (index < 0 || index >= pageCount()) return;
    // There are 254 tenths of a millimetre in an inch, so at 96 dpi s is about 0.378 and a
    // 2100-unit width becomes about 794 dots.
    const double s = dpi / 254.0;
    // save and restore bracket the scale and pen changes, so the caller's painter comes back
    // unchanged.
    p.save();
    p.scale(s, s);
    const double fontDpi = p.device() ? p.device()->logicalDpiY() : 96;
    // setFont runs only when the font spec changes from the previous text item; the pointer points
    // into this page's items and is used only inside the loop.
    const ReportFont* lastSpec = nullptr;
    for (const PreparedItem& it : pages[size_t(index)].items) {
        const QRectF r(it.rect);
        switch (it.kind) {
        case ObjectKind::Line:
            p.setPen(QPen(it.color, it.frameWidth));
            // The rect holds both endpoints: the line runs from its origin to the origin plus its
            // size.
            p.drawLine(QPointF(it.rect.x(), it.rect.y()), QPointF(it.rect.x() + it.rect.width(), it.rect.y() + it.rect.height()));
            // Lines skip the fill, text and frame steps below.
            continue;
        case ObjectKind::Picture:
            if (!it.image.isNull() && !r.isEmpty()) {
                QSizeF sz = it.image.size();
                // The image keeps its aspect ratio and is centred in the rect; a 400 x 200 image
                // in a 1000 x 1000 rect becomes 1000 x 500 with a vertical offset of 250.
                sz.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.x() + (r.width() - sz.width()) / 2, r.y() + (r.height() - sz.height()) / 2, sz.width(), sz.height());
                p.drawImage(target, it.image);
            }
            break;
        case ObjectKind::Rect:
        case ObjectKind::Text:
            // A default, invalid fill colour means no background.
            if (it.fill.isValid()) p.fillRect(r, it.fill);
            break;
        }
        if (it.kind == ObjectKind::Text && !it.lines.isEmpty()) {
            if (!lastSpec || !(*lastSpec == it.font)) {
                // Font size in painter units works out to pt * 254 / 72, the point size in 0.1 mm:
                // 10 pt becomes about 35.3 units, or 3.53 mm, at any device dpi.
                QFont font = makeFont(it.font, fontFamily);
                // The painter is scaled to 0.1 mm; the font must not be scaled twice.
                font.setPointSizeF(it.font.pointSize * 254.0 / fontDpi);
                p.setFont(font);
                lastSpec = &it.font;
            }
            p.setPen(it.color);
            const QRectF inner = r.adjusted(it.padding, it.padding, -it.padding, -it.padding);
            const double total = double(it.lines.size()) * it.lineHeight;
            double y = inner.y();
            // vAlign 1 centres and 2 bottom-aligns. With inner height 100 and two lines of 30,
            // centring starts 20 lower and bottom alignment 40 lower. Text taller than the box
            // gets a negative offset and rises above it.
            if (it.vAlign == 1) y += (inner.height() - total) / 2;
            else if (it.vAlign == 2) y += inner.height() - total;
            const Qt::Alignment h = it.hAlign == 1 ? Qt::AlignHCenter : (it.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft);
            for (const QString& line : it.lines) {
                // Each line gets its own lineHeight-tall box; TextDontClip lets glyphs reach
                // outside that box.
                p.drawText(QRectF(inner.x(), y, inner.width(), it.lineHeight), int(h | Qt::AlignVCenter | Qt::TextDontClip), line);
                y += it.lineHeight;
            }
        }
        if (it.kind == ObjectKind::Rect && it.frame == FrameNone) {
            // A rectangle without frame bits draws its outline.
            p.setPen(QPen(it.color, it.frameWidth));
            // Without clearing the brush, drawRect would paint over the fill with whatever brush
            // the painter held.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        } else if (it.frame != FrameNone) {
            p.setPen(QPen(it.color, it.frameWidth, Qt::SolidLine, Qt::SquareCap));
            if (it.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
            if (it.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
            if (it.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
            if (it.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    p.restore();
}

QImage ReportDocument::renderImage(int index, double dpi) const {
    // Pixel size follows from the paper size in 0.1 mm: 2100 units at 96 dpi is 793.7, rounded to
    // 794.
    const QSize px(int(std::lround(page.paperWidth() * dpi / 254.0)), int(std::lround(page.paperHeight() * dpi / 254.0)));
    QImage img(px, QImage::Format_RGB32);
    // Dots per metre are dpi / 0.0254, so 96 dpi is stored as 3780 and the image carries its
    // resolution.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // The image memory starts undefined, so the white background must be painted before the items.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderPage(p, index, dpi);
    return img;
}

bool ReportDocument::paint(QPagedPaintDevice& device, double dpi, int from, int to) const {
    if (pages.empty()) return false;
    // A negative or too-large `to` means the last page; `from` is then bound to 0..to, so with 5
    // pages, from 7 and to -1 only page 4 is drawn.
    if (to < 0 || to >= pageCount()) to = pageCount() - 1;
    from = qBound(0, from, to);
    QPainter p;
    if (!p.begin(&device)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = from; i <= to; ++i) {
        // begin already opened the first page, so a new page is started only before each later
        // one.
        if (i > from) device.newPage();
        renderPage(p, i, dpi);
    }
    return p.end();
}

QByteArray ReportDocument::pdfBytes() const {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        w.setPageLayout(pageLayout());
        // The same 600 is passed to paint, so the renderPage scale matches the writer's
        // resolution.
        w.setResolution(600);
        w.setTitle(title);
        w.setCreator(QStringLiteral("lnjxc"));
        // A failed paint yields empty bytes, which writePdf reports as nothing to print.
        if (!paint(w, 600)) return {};
    }
    return bytes;
}

bool ReportDocument::writePdf(const QString& path, QString* error) const {
    const QByteArray bytes = pdfBytes();
    QSaveFile f(path);
    // Empty bytes are checked first, so no file is opened for an empty report. Without a
    // successful commit, QSaveFile leaves any existing file at the path as it was.
    if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = bytes.isEmpty() ? QStringLiteral("nothing to print") : f.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- engine

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

bool ReportEngine::load(const QByteArray& bytes, QString* error, const QString& fileName) {
    ReportTemplate t;
    QString detail;
    if (!ReportTemplate::fromBytes(bytes, &t, &detail)) {
        // The parser's detail message is not passed on; the caller only sees the foreign-template
        // notice with the file name, or "?" when none is given.
        if (error) *error = foreignTemplateMessage(fileName.isEmpty() ? QStringLiteral("?") : fileName);
        return false;
    }
    // The template is moved in only after a successful parse, so a failed load keeps the previous
    // one.
    template_ = std::move(t);
    return true;
}

bool ReportEngine::loadFile(const QString& path, QString* error) {
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    // A file that cannot be opened gets the same notice as foreign bytes, naming only the file
    // part of the path.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = foreignTemplateMessage(name);
        return false;
    }
    return load(f.readAll(), error, name);
}

void ReportEngine::addDataSet(ReportDataSet ds) {
    for (ReportDataSet& d : dataSets_) {
        // Aliases match ignoring case; a match is replaced in place and keeps its position in the
        // list.
        if (d.alias().compare(ds.alias(), Qt::CaseInsensitive) == 0) {
            d = std::move(ds);
            return;
        }
    }
    dataSets_.push_back(std::move(ds));
}

// The returned pointer points into the vector, so a later appending addDataSet or clearDataSets
// can leave it dangling.
const ReportDataSet* ReportEngine::dataSet(const QString& alias) const {
    for (const ReportDataSet& d : dataSets_)
        if (d.alias().compare(alias, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

void ReportEngine::setVariable(const QString& name, const QVariant& value, const QString& category) {
    for (Variable& v : variables_) {
        // Unlike data set aliases, names match case-sensitively; an existing entry keeps its
        // position and takes the new category too.
        if (v.name == name) {
            v.value = value;
            v.category = category;
            return;
        }
    }
    variables_.push_back({category, name, value});
}

QVariant ReportEngine::variable(const QString& name) const {
    for (const Variable& v : variables_)
        if (v.name == name) return v.value;
    // An unknown name gives a null QVariant.
    return {};
}

void ReportEngine::declareVariables() {
    // The template's variable list is replaced wholesale by the engine's, in the engine's order.
    template_.variables.clear();
    for (const Variable& v : variables_) template_.variables.push_back({v.category, v.name, v.value});
}
}  // namespace lnjxc::reports
