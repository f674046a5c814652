/*
 * Shows the template as one tall sheet: each band sits under its caption strip, with millimetre
 * rulers along the top and left. Canvas coordinates are 0.1 mm from the paper's top-left corner,
 * with captions counted in y. toView and toCanvas convert between these units and viewport pixels
 * using the zoom and scroll position. On every changed signal, rebuild turns the template into a
 * one-page ReportDocument that paintEvent renders. paintEvent then overlays outlines, selection
 * handles and drag previews. A mouse press picks a Drag kind, moves preview it, and release
 * commits one ReportDesign edit, so every gesture is one undo step. Data-tree fields arrive as
 * drops in a private MIME format.
 */
#include "reports/ReportDesignCanvas.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace lnjxc::reports {

namespace {

// MIME format that carries a DesignField as compact JSON, written by fieldMime and read by
// fieldFromMime; drags without it are refused.
const char* const kFieldMime = "application/x-lnjxc-design-field";
// Side of a handle square; handleAt widens it by 2 pixels on each side for hit testing.
constexpr int kHandle = 6;  // pixels

// Caption strip fill by band kind; a selected band gets the same colour darker(125). The ruler
// always passes false, so it never shows the selection.
QColor captionColor(BandKind k, bool selected) {
    QColor c;
    switch (k) {
    case BandKind::MasterData:
    case BandKind::DetailData: c = QColor(0xCF, 0xE2, 0xF3); break;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: c = QColor(0xE2, 0xEF, 0xDA); break;
    case BandKind::ColumnHeader: c = QColor(0xFC, 0xE4, 0xD6); break;
    default: c = QColor(0xE7, 0xE6, 0xF2); break;
    }
    return selected ? c.darker(125) : c;
}

}  // namespace

// A ruler in millimetres beside the page: along the top from the paper's left
// edge, down the side from each band's top.
class DesignRuler : public QWidget {
public:
    // Child of the canvas rather than the viewport, so it does not scroll with the paper;
    // resizeEvent places it in the viewport margins. Its paintEvent fills the whole rect, hence
    // the opaque attribute.
    DesignRuler(ReportDesignCanvas* canvas, Qt::Orientation o) : QWidget(canvas), c_(canvas), o_(o) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
        QFont f = font();
        f.setPointSizeF(7);
        p.setFont(f);
        const ReportTemplate& t = c_->design_->reportTemplate();
        const double s = c_->scale();
        // s is pixels per 0.1 mm, so s * 10 is pixels per mm. At zoom 1 and 96 dpi, s ≈ 0.378 and
        // s * 10 ≈ 3.78, which is below 4, so ticks fall every 50 units (5 mm).
        const int step = s * 10 >= 4 ? 10 : 50;  // ticks of 1 mm, or 5 mm when small
        if (o_ == Qt::Horizontal) {
            // The ruler spans the viewport's x range, so viewport x coordinates apply directly;
            // the left and right margins are shaded.
            const int x0 = c_->toView({0, 0}).x();
            const int pw = t.page.paperWidth();
            p.fillRect(QRect(x0, 0, int(t.page.marginLeft * s), height()), QColor(0xDD, 0xDD, 0xDD));
            p.fillRect(QRect(x0 + int((pw - t.page.marginRight) * s), 0, int(t.page.marginRight * s) + 1, height()), QColor(0xDD, 0xDD, 0xDD));
            // mm counts 0.1 mm units despite its name, from the paper's left edge to its full
            // width.
            for (int mm = 0; mm <= pw; mm += step) ticks(p, x0 + int(std::lround(mm * s)), mm, true);
        } else {
            // The vertical ruler restarts at 0 at each band's top and paints that band's caption
            // strip beside its own.
            for (size_t b = 0; b < t.bands.size(); ++b) {
                const int top = c_->toView({0, c_->design_->bandTop(int(b))}).y();
                const int cap = int(ReportDesign::kCaptionHeight * s);
                p.fillRect(QRect(0, top - cap, width(), cap), captionColor(t.bands[b].kind, false));
                for (int mm = 0; mm <= t.bands[b].height; mm += step) ticks(p, top + int(std::lround(mm * s)), mm, false);
            }
        }
        p.setPen(Qt::gray);
        if (o_ == Qt::Horizontal) p.drawLine(0, height() - 1, width(), height() - 1);
        else p.drawLine(width() - 1, 0, width() - 1, height());
    }

private:
    void ticks(QPainter& p, int at, int mm, bool horizontal) {
        // In 0.1 mm units: long ticks every 10 mm, medium every 5 mm, short otherwise.
        const int len = mm % 100 == 0 ? 10 : (mm % 50 == 0 ? 7 : 4);
        const int extent = horizontal ? height() : width();
        p.setPen(Qt::darkGray);
        if (horizontal) p.drawLine(at, extent - len, at, extent - 1);
        else p.drawLine(extent - len, at, extent - 1, at);
        // Labels every 10 mm show millimetres (mm / 10); the vertical ruler leaves out 0 at each
        // band's top.
        if (mm % 100 == 0 && (mm > 0 || horizontal)) {
            const QString label = QString::number(mm / 10);
            if (horizontal) p.drawText(at + 2, 9, label);
            else p.drawText(QRect(1, at + 1, extent - 2, 10), Qt::AlignLeft | Qt::AlignTop, label);
        }
    }

    ReportDesignCanvas* c_;
    Qt::Orientation o_;
};

// The viewport margins reserve kRuler pixels at the top and left for the rulers. Mouse tracking
// lets cursorMoved and cursor shapes update with no button held. Selection changes only repaint,
// because drawing_ holds the objects and not the selection.
ReportDesignCanvas::ReportDesignCanvas(ReportDesign* design, QWidget* parent) : QAbstractScrollArea(parent), design_(design) {
    setObjectName(QStringLiteral("canvas"));
    setViewportMargins(kRuler, kRuler, 0, 0);
    top_ = new DesignRuler(this, Qt::Horizontal);
    left_ = new DesignRuler(this, Qt::Vertical);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(design_, &ReportDesign::changed, this, &ReportDesignCanvas::rebuild);
    connect(design_, &ReportDesign::selectionChanged, viewport(), qOverload<>(&QWidget::update));
    rebuild();
}

ReportDesignCanvas::~ReportDesignCanvas() = default;

// 254 tenths of a millimetre make an inch, so at zoom 1 one unit is dpi / 254 pixels; at 96 dpi
// and zoom 2 that is about 0.756.
double ReportDesignCanvas::scale() const { return zoom_ * logicalDpiX() / 254.0; }

void ReportDesignCanvas::setZoom(double zoom) {
    // Zoom is kept within 0.25 to 4. The scroll ranges and both rulers depend on it, so all are
    // refreshed.
    zoom_ = qBound(0.25, zoom, 4.0);
    updateScrollBars();
    viewport()->update();
    top_->update();
    left_->update();
}

// Zoom at which the paper plus kPad on each side fits the viewport. For example, 2100 units at 96
// dpi is about 793.7 px at zoom 1, and the result is (viewport width − 2·kPad − 4) / 793.7,
// clamped like setZoom.
double ReportDesignCanvas::fitWidthZoom() const {
    const double paperPx = design_->reportTemplate().page.paperWidth() * logicalDpiX() / 254.0;
    return qBound(0.25, (viewport()->width() - 2 * kPad - 4) / paperPx, 4.0);
}

// Scales by the zoom, adds the kPad border and subtracts the scroll offsets; toCanvas undoes this.
QPoint ReportDesignCanvas::toView(QPoint c) const {
    const double s = scale();
    return {int(std::lround(c.x() * s)) + kPad - horizontalScrollBar()->value(), int(std::lround(c.y() * s)) + kPad - verticalScrollBar()->value()};
}

// Rounds to the nearest unit, so at small zooms one pixel spans several units and a round trip can
// shift by a unit.
QPoint ReportDesignCanvas::toCanvas(QPoint v) const {
    const double s = scale();
    return {int(std::lround((v.x() + horizontalScrollBar()->value() - kPad) / s)),
            int(std::lround((v.y() + verticalScrollBar()->value() - kPad) / s))};
}

// A band-relative position becomes a canvas position by adding the left margin and the band's top
// (below its caption).
QPoint ReportDesignCanvas::viewPos(int band, QPoint bandPos) const {
    return toView(bandPos + QPoint(design_->reportTemplate().page.marginLeft, design_->bandTop(band)));
}

// Both corners are mapped, then 1 is taken off because QRect's right and bottom are inclusive;
// otherwise touching objects would overlap by a pixel.
QRect ReportDesignCanvas::viewRect(const QRect& c) const {
    const QPoint a = toView(c.topLeft());
    const QPoint b = toView(QPoint(c.x() + c.width(), c.y() + c.height()));
    return QRect(a, b - QPoint(1, 1));
}

// Rounds to the nearest multiple of grid_ when snapping is on: with a grid of 50, 74 gives 50 and
// 76 gives 100.
int ReportDesignCanvas::snapped(int v) const {
    return snap_ ? int(std::lround(double(v) / grid_)) * grid_ : v;
}

// Used only for drawing dots; snapping still uses grid_. With grid 10 at scale 0.378 the spacing
// is 3.78 px, so g becomes 50 (18.9 px).
int ReportDesignCanvas::effectiveGrid() const {
    int g = grid_;
    while (g * scale() < 6) g *= 5;  // dots closer than 6 pixels would grey the page
    return g;
}

void ReportDesignCanvas::setInsertKind(std::optional<ObjectKind> kind) {
    insertKind_ = kind;
    // The cross cursor shows that the next press draws a new object.
    viewport()->setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
}

// The scrollable area is the paper (full canvas height) plus kPad on every side; the ranges shrink
// to 0 when it fits.
void ReportDesignCanvas::updateScrollBars() {
    const ReportTemplate& t = design_->reportTemplate();
    const int w = int(t.page.paperWidth() * scale()) + 2 * kPad;
    const int h = int(design_->canvasHeight() * scale()) + 2 * kPad;
    horizontalScrollBar()->setRange(0, qMax(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

// Each object's prepared item is shifted from band coordinates to canvas coordinates by the left
// margin and its band's top. Bands and objects are pushed in order, so later objects paint over
// earlier ones, as in the template.
void ReportDesignCanvas::rebuild() {
    const ReportTemplate& t = design_->reportTemplate();
    drawing_ = ReportDocument();
    drawing_.page = t.page;
    drawing_.fontFamily = t.fontFamily;
    drawing_.pages.emplace_back();
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const QPoint origin(t.page.marginLeft, design_->bandTop(int(b)));
        for (const ReportObject& o : t.bands[b].objects) {
            PreparedItem it = designItem(o, t.fontFamily);
            it.rect.translate(origin);
            drawing_.pages.back().items.push_back(std::move(it));
        }
    }
    updateScrollBars();
    viewport()->update();
    top_->update();
    left_->update();
}

// The base class lays out the viewport first; the rulers are then placed in the margin strips next
// to it.
void ReportDesignCanvas::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const QRect vp = viewport()->geometry();
    top_->setGeometry(vp.x(), vp.y() - kRuler, vp.width(), kRuler);
    left_->setGeometry(vp.x() - kRuler, vp.y(), kRuler, vp.height());
    updateScrollBars();
}

// Nothing is scrolled pixel by pixel: every drawing call goes through toView, which reads the
// scroll bars, so the viewport and rulers are simply redrawn.
void ReportDesignCanvas::scrollContentsBy(int, int) {
    viewport()->update();
    top_->update();
    left_->update();
}

// ---------------------------------------------------------------- painting

void ReportDesignCanvas::paintEvent(QPaintEvent*) {
    // Paint order matters: paper, band captions and grid, margins, printed objects, helper
    // outlines, then the selection and drag preview on top.
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(0x9A, 0x9A, 0x9A));
    const ReportTemplate& t = design_->reportTemplate();
    const int pw = t.page.paperWidth(), ch = design_->canvasHeight();
    // The paper is drawn as tall as the whole stack of bands and captions, not as one printed
    // page.
    const QRect paper = viewRect(QRect(0, 0, pw, ch));
    p.fillRect(paper.translated(3, 3), QColor(0x60, 0x60, 0x60));
    p.fillRect(paper, Qt::white);

    // Bands: caption strip, grid, bottom edge.
    QFont capFont = font();
    capFont.setPointSizeF(9);
    p.setFont(capFont);
    const double s = scale();
    const int g = effectiveGrid();
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const int top = design_->bandTop(int(b));
        const ReportBand& band = t.bands[b];
        const QRect cap = viewRect(QRect(0, top - ReportDesign::kCaptionHeight, pw, ReportDesign::kCaptionHeight));
        p.fillRect(cap, captionColor(band.kind, design_->selection().band == int(b)));
        p.setPen(QColor(0x30, 0x30, 0x30));
        // Caption text starts at the left margin, in line with the band's contents.
        p.drawText(cap.adjusted(int(t.page.marginLeft * s) + 2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   design_->bandCaption(int(b)));
        if (showGrid_) {
            p.setPen(QColor(0xB8, 0xC4, 0xD6));
            // Grid dots cover only the band's height and the printable width between the margins.
            for (int y = 0; y <= band.height; y += g)
                for (int x = 0; x <= pw - t.page.marginLeft - t.page.marginRight; x += g) p.drawPoint(toView({t.page.marginLeft + x, top + y}));
        }
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
        // The dashed bottom edge is what bandEdgeAt detects to start a band height drag.
        const QPoint l = toView({0, top + band.height}), r = toView({pw, top + band.height});
        p.drawLine(l, r);
    }
    // Margins.
    p.setPen(QPen(QColor(0x4F, 0x81, 0xBD), 1, Qt::DotLine));
    // Vertical lines mark the left and right margins; the horizontal ones are measured from the
    // top and bottom of the whole canvas.
    for (int x : {t.page.marginLeft, pw - t.page.marginRight}) p.drawLine(toView({x, 0}), toView({x, ch}));
    for (int y : {t.page.marginTop, ch - t.page.marginBottom}) p.drawLine(toView({0, y}), toView({pw, y}));

    // Objects as they print; texts without a frame get a faint outline.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The painter's origin moves to the paper corner; s * 254 is zoom times logicalDpiX.
    p.translate(toView({0, 0}));
    drawing_.renderPage(p, 0, s * 254.0);
    p.restore();
    for (size_t b = 0; b < t.bands.size(); ++b)
        for (size_t i = 0; i < t.bands[b].objects.size(); ++i) {
            const ReportObject& o = t.bands[b].objects[i];
            // Frameless texts and pictures without an image would print nothing visible, so they
            // get an outline to be found and picked.
            if ((o.kind == ObjectKind::Text && o.frame == FrameNone) || (o.kind == ObjectKind::Picture && o.picture.isEmpty())) {
                p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(viewRect(design_->canvasRect({int(b), int(i)})));
            }
        }

    // Selection and what a drag is about to do.
    const auto& sel = design_->selection().objects;
    // The first selected object's handles are filled, marking it as the reference for align and
    // same size; the others are hollow.
    for (size_t k = 0; k < sel.size(); ++k) {
        const QRect r = viewRect(design_->canvasRect(sel[k]));
        p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        const bool line = design_->object(sel[k])->kind == ObjectKind::Line;
        for (int h = 0; h < 8; ++h) {
            // Lines get only handles 0 and 4, moved onto their true endpoints, because a line's
            // width or height may be negative and the box corners need not be its ends.
            if (line && h != 0 && h != 4) continue;
            QRect hr = handleRect(r, h);
            if (line) {
                const ReportObject* o = design_->object(sel[k]);
                const QPoint end = h == 0 ? viewPos(sel[k].band, {o->x, o->y}) : viewPos(sel[k].band, {o->x + o->width, o->y + o->height});
                hr.moveCenter(end);
            }
            p.fillRect(hr, k == 0 ? QColor(0x1F, 0x4E, 0x9A) : Qt::white);
            p.setPen(QColor(0x1F, 0x4E, 0x9A));
            p.drawRect(hr);
        }
    }
    p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Move shows each selected rectangle shifted by the snapped delta; Resize shows resizedRect in
    // the pressed object's band; Rubber and Insert show the dragged area; BandHeight shows the new
    // bottom edge.
    if (drag_ == Drag::Move) {
        const QPoint d = lastCanvas_ - pressCanvas_;
        for (const ObjectRef& r : sel) p.drawRect(viewRect(design_->canvasRect(r).translated(d)));
    } else if (drag_ == Drag::Resize) {
        const QPoint origin(t.page.marginLeft, design_->bandTop(pressRef_.band));
        p.drawRect(viewRect(resizedRect(lastCanvas_).normalized().translated(origin)));
    } else if (drag_ == Drag::Rubber || drag_ == Drag::Insert) {
        p.drawRect(QRect(toView(pressCanvas_), toView(lastCanvas_)).normalized());
    } else if (drag_ == Drag::BandHeight) {
        p.drawLine(toView({0, lastCanvas_.y()}), toView({pw, lastCanvas_.y()}));
    }
}

// Handles run clockwise from the top-left: 0 corner, 1 top middle, 2 top-right, 3 right middle, 4
// bottom-right, 5 bottom middle, 6 bottom-left, 7 left middle.
QRect ReportDesignCanvas::handleRect(const QRect& r, int h) const {
    const int xs[] = {r.left(), r.center().x(), r.right(), r.right(), r.right(), r.center().x(), r.left(), r.left()};
    const int ys[] = {r.top(), r.top(), r.top(), r.center().y(), r.bottom(), r.bottom(), r.bottom(), r.center().y()};
    return QRect(xs[h] - kHandle / 2, ys[h] - kHandle / 2, kHandle, kHandle);
}

// Checks the selection in order and returns the first handle hit, writing its object to *ref,
// which must not be null; otherwise -1, with *ref untouched.
int ReportDesignCanvas::handleAt(QPoint v, ObjectRef* ref) const {
    for (const ObjectRef& r : design_->selection().objects) {
        const ReportObject* o = design_->object(r);
        const QRect vr = viewRect(design_->canvasRect(r));
        for (int h = 0; h < 8; ++h) {
            if (o->kind == ObjectKind::Line && h != 0 && h != 4) continue;
            QRect hr = handleRect(vr, h).adjusted(-2, -2, 2, 2);
            if (o->kind == ObjectKind::Line)
                hr.moveCenter(h == 0 ? viewPos(r.band, {o->x, o->y}) : viewPos(r.band, {o->x + o->width, o->y + o->height}));
            if (hr.contains(v)) {
                *ref = r;
                return h;
            }
        }
    }
    return -1;
}

// A band whose bottom edge is within 2 pixels of the point and within the paper's width; the first
// band in order wins.
int ReportDesignCanvas::bandEdgeAt(QPoint v) const {
    const ReportTemplate& t = design_->reportTemplate();
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const int y = toView({0, design_->bandTop(int(b)) + t.bands[b].height}).y();
        if (qAbs(v.y() - y) <= 2 && v.x() >= toView({0, 0}).x() && v.x() <= toView({t.page.paperWidth(), 0}).x()) return int(b);
    }
    return -1;
}

// The pointer is made relative to the pressed object's band and snapped. For a line, handle 0
// moves the start and keeps the end, and handle 4 moves the end. For other objects each handle
// moves its edges, never below a size of 1. For example, (100,100,200,60) dragged by handle 4 to
// (250,130) gives (100,100,150,30).
QRect ReportDesignCanvas::resizedRect(QPoint canvas) const {
    const ReportTemplate& t = design_->reportTemplate();
    const QPoint c(snapped(canvas.x() - t.page.marginLeft), snapped(canvas.y() - design_->bandTop(pressRef_.band)));
    QRect r = startRect_;  // x, y, width, height as stored (a line's may be negative)
    const ReportObject* o = design_->object(pressRef_);
    if (o && o->kind == ObjectKind::Line) {
        if (handle_ == 0) return QRect(c.x(), c.y(), r.x() + r.width() - c.x(), r.y() + r.height() - c.y());
        return QRect(r.x(), r.y(), c.x() - r.x(), c.y() - r.y());
    }
    int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    // Handles 0, 6 and 7 move the left edge; 0, 1 and 2 the top; 2 to 4 the right; 4 to 6 the
    // bottom.
    if (handle_ == 0 || handle_ == 6 || handle_ == 7) left = qMin(c.x(), right - 1);
    if (handle_ == 0 || handle_ == 1 || handle_ == 2) top = qMin(c.y(), bottom - 1);
    if (handle_ >= 2 && handle_ <= 4) right = qMax(c.x(), left + 1);
    if (handle_ >= 4 && handle_ <= 6) bottom = qMax(c.y(), top + 1);
    return QRect(left, top, right - left, bottom - top);
}

// ---------------------------------------------------------------- mouse

void ReportDesignCanvas::mousePressEvent(QMouseEvent* e) {
    // A press is matched in order of priority: insert mode, a selection handle, a band's bottom
    // edge, a caption strip, an object, then empty paper.
    setFocus();
    if (e->button() != Qt::LeftButton) return;
    pressView_ = e->position().toPoint();
    pressCanvas_ = lastCanvas_ = toCanvas(pressView_);
    shift_ = e->modifiers() & Qt::ShiftModifier;
    bool onCaption = false;
    pressBand_ = design_->bandAt(pressCanvas_.y(), &onCaption);
    if (insertKind_) {
        // Insert mode needs the press inside a band; elsewhere nothing happens and insert mode
        // stays on.
        drag_ = pressBand_ >= 0 ? Drag::Insert : Drag::None;
        return;
    }
    ObjectRef ref;
    if ((handle_ = handleAt(pressView_, &ref)) >= 0) {
        pressRef_ = ref;
        const ReportObject* o = design_->object(ref);
        startRect_ = QRect(o->x, o->y, o->width, o->height);
        drag_ = Drag::Resize;
        return;
    }
    if (const int edge = bandEdgeAt(pressView_); edge >= 0) {
        pressBand_ = edge;
        drag_ = Drag::BandHeight;
        return;
    }
    if (pressBand_ >= 0 && onCaption) {
        design_->selectBand(pressBand_);
        drag_ = Drag::None;
        return;
    }
    // Two pixels of slack in 0.1 mm units: about 5 at scale 0.378, and 0 once the scale passes 2
    // because of truncation.
    pressRef_ = design_->objectAt(pressCanvas_, int(2 / scale()));
    if (pressRef_.band >= 0) {
        if (shift_) {
            design_->toggleSelected(pressRef_);
            drag_ = Drag::None;
            return;
        }
        // An already selected object keeps the whole selection, so a drag moves all of it; a
        // release without a drag narrows it (Press case below).
        if (!design_->isSelected(pressRef_)) design_->selectObjects({pressRef_});
        drag_ = Drag::Press;
        return;
    }
    // Without shift the selection is cleared now; with shift, the rubber band adds to it on
    // release.
    if (!shift_) design_->setSelection({});
    drag_ = Drag::Rubber;
}

// cursorMoved is emitted on every move, with or without a drag.
void ReportDesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint v = e->position().toPoint();
    const QPoint c = toCanvas(v);
    emit cursorMoved(c);
    if (drag_ == Drag::None) {
        ObjectRef r;
        const int h = handleAt(v, &r);
        // Indexed by handle number; opposite corners share a diagonal shape.
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                 Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        if (insertKind_) viewport()->setCursor(Qt::CrossCursor);
        else if (h >= 0) viewport()->setCursor(shapes[h]);
        else if (bandEdgeAt(v) >= 0) viewport()->setCursor(Qt::SplitVCursor);
        else viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    if (drag_ == Drag::Press) {
        // A press becomes a move only after the platform's drag distance, so a plain click does
        // not nudge objects.
        if ((v - pressView_).manhattanLength() < QApplication::startDragDistance()) return;
        drag_ = Drag::Move;
    }
    if (drag_ == Drag::Move) {
        // The pressed object's corner lands on the grid; the others keep their distance.
        const ReportObject* o = design_->object(pressRef_);
        const QPoint origin(design_->reportTemplate().page.marginLeft, design_->bandTop(pressRef_.band));
        const QPoint corner = QPoint(o->x, o->y) + origin + (c - pressCanvas_);
        const int band = design_->bandAt(corner.y());
        const QPoint bandOrigin(origin.x(), design_->bandTop(band >= 0 ? band : pressRef_.band));
        const QPoint snappedCorner(snapped(corner.x() - bandOrigin.x()) + bandOrigin.x(), snapped(corner.y() - bandOrigin.y()) + bandOrigin.y());
        lastCanvas_ = pressCanvas_ + (snappedCorner - (QPoint(o->x, o->y) + origin));
    } else {
        lastCanvas_ = c;
        // The dragged bottom edge is snapped relative to the band's top and never goes above it.
        if (drag_ == Drag::BandHeight) {
            const int top = design_->bandTop(pressBand_);
            lastCanvas_.setY(top + qMax(0, snapped(c.y() - top)));
        }
    }
    viewport()->update();
}

// drag_ is reset before the edits run, because they emit signals that repaint and read it.
void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const Drag drag = drag_;
    drag_ = Drag::None;
    const ReportTemplate& t = design_->reportTemplate();
    switch (drag) {
    case Drag::Move: {
        const QPoint d = lastCanvas_ - pressCanvas_;
        const ReportObject* o = design_->object(pressRef_);
        // The target band is the one where the pressed object's corner lands. If that differs from
        // its own band, dragSelection carries objects across; otherwise moveSelection applies.
        const int cornerY = design_->bandTop(pressRef_.band) + o->y + d.y();
        const int to = design_->bandAt(cornerY);
        if (to >= 0 && to != pressRef_.band) design_->dragSelection(d.x(), d.y(), pressRef_.band, to);
        else design_->moveSelection(d.x(), d.y());
        break;
    }
    case Drag::Resize: design_->setGeometry(pressRef_, resizedRect(lastCanvas_)); break;
    // The new height is the snapped distance from the band's top, at least 0.
    case Drag::BandHeight: design_->setBandProperty(pressBand_, BandProp::Height, lastCanvas_.y() - design_->bandTop(pressBand_)); break;
    case Drag::Rubber: {
        const QRect area = QRect(pressCanvas_, lastCanvas_).normalized();
        // An area under 2 units in both directions is a click on empty paper; the selection was
        // already cleared at press.
        if (area.width() < 2 && area.height() < 2) break;
        DesignSelection s;
        if (shift_) s = design_->selection();
        // With shift the earlier selection is kept, and objects in the area are appended unless
        // already present.
        for (const ObjectRef& r : design_->objectsIn(area))
            if (std::find(s.objects.begin(), s.objects.end(), r) == s.objects.end()) s.objects.push_back(r);
        design_->setSelection(s);
        break;
    }
    case Drag::Insert: {
        const QPoint origin(t.page.marginLeft, design_->bandTop(pressBand_));
        // Both corners are made relative to the band's top-left and snapped.
        const QPoint a(snapped(pressCanvas_.x() - origin.x()), snapped(pressCanvas_.y() - origin.y()));
        const QPoint b(snapped(lastCanvas_.x() - origin.x()), snapped(lastCanvas_.y() - origin.y()));
        ReportObject o;
        o.kind = *insertKind_;
        QRect r = QRect(a, b).normalized();
        // A click (no drag) places an object of a usual size.
        const bool clicked = qAbs(b.x() - a.x()) < 20 && qAbs(b.y() - a.y()) < 20;
        switch (o.kind) {
        case ObjectKind::Text: o.text = QStringLiteral("文本"); if (clicked) r.setSize({300, 60}); break;
        case ObjectKind::Line: r = clicked ? QRect(a, QSize(300, 0)) : QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()); break;
        case ObjectKind::Rect: if (clicked) r.setSize({300, 200}); break;
        case ObjectKind::Picture: if (clicked) r.setSize({300, 300}); break;
        }
        // Only the position is clamped to the band; the size stays as drawn.
        o.x = qMax(0, r.x());
        o.y = qMax(0, r.y());
        o.width = r.width();
        o.height = r.height();
        // Insert mode ends after one object.
        setInsertKind(std::nullopt);
        design_->insertObject(pressBand_, o, QStringLiteral("插入"));
        // Emitted with the first selected object after the insert, when there is one.
        if (!design_->selection().objects.empty()) emit objectInserted(design_->selection().objects.front());
        break;
    }
    case Drag::Press:
        // A click on one of several selected objects, without a drag, selects that one.
        if (design_->selection().objects.size() > 1) design_->selectObjects({pressRef_});
        break;
    case Drag::None: break;
    }
    viewport()->update();
}

void ReportDesignCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    // Uses the same 2-pixel slack as a press; only text objects ask for text editing.
    const ObjectRef r = design_->objectAt(toCanvas(e->position().toPoint()), int(2 / scale()));
    if (r.band >= 0 && design_->object(r)->kind == ObjectKind::Text) emit editTextRequested(r);
}

// A right click on an unselected object selects it alone, and one on a caption selects that band.
// A right click on a selected object keeps the selection, so the menu acts on all of it.
void ReportDesignCanvas::contextMenuEvent(QContextMenuEvent* e) {
    const QPoint c = toCanvas(e->pos());
    bool onCaption = false;
    const int band = design_->bandAt(c.y(), &onCaption);
    const ObjectRef r = design_->objectAt(c, int(2 / scale()));
    if (r.band >= 0 && !design_->isSelected(r)) design_->selectObjects({r});
    else if (r.band < 0 && band >= 0 && onCaption) design_->selectBand(band);
    emit contextMenuWanted(e->globalPos());
}

void ReportDesignCanvas::wheelEvent(QWheelEvent* e) {
    // Ctrl+wheel zooms by 1.25 or 0.8 per event, within setZoom's bounds.
    if (e->modifiers() & Qt::ControlModifier) {
        setZoom(zoom_ * (e->angleDelta().y() > 0 ? 1.25 : 0.8));
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void ReportDesignCanvas::keyPressEvent(QKeyEvent* e) {
    // Arrows move by 1 mm, or 0.1 mm with Ctrl; Shift resizes instead.
    const int step = e->modifiers() & Qt::ControlModifier ? 1 : 10;  // 0.1 mm or 1 mm
    const bool resize = e->modifiers() & Qt::ShiftModifier;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Delete: design_->deleteSelection(); return;
    case Qt::Key_Escape:
        setInsertKind(std::nullopt);
        design_->setSelection({});
        return;
    // Other keys go to the scroll area, so paging and scrolling keys still work.
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    // Arrow keys with nothing selected are consumed and do nothing.
    if (design_->selection().objects.empty()) return;
    if (resize) design_->resizeSelection(dx, dy);
    else design_->moveSelection(dx, dy);
}

// ---------------------------------------------------------------- drops

QMimeData* ReportDesignCanvas::fieldMime(const DesignField& f) {
    QJsonObject o;
    o[QStringLiteral("kind")] = int(f.kind);
    o[QStringLiteral("dataSet")] = f.dataSet;
    o[QStringLiteral("name")] = f.name;
    o[QStringLiteral("text")] = f.text;
    o[QStringLiteral("format")] = f.format;
    o[QStringLiteral("numeric")] = f.numeric;
    auto* m = new QMimeData;
    m->setData(QLatin1String(kFieldMime), QJsonDocument(o).toJson(QJsonDocument::Compact));
    return m;
}

bool ReportDesignCanvas::fieldFromMime(const QMimeData* m, DesignField* f) {
    if (!m || !m->hasFormat(QLatin1String(kFieldMime))) return false;
    const QJsonObject o = QJsonDocument::fromJson(m->data(QLatin1String(kFieldMime))).object();
    // kind is clamped to the three Kind values; unreadable JSON gives an empty object, and so an
    // empty name.
    f->kind = DesignField::Kind(qBound(0, o.value(QStringLiteral("kind")).toInt(), 2));
    f->dataSet = o.value(QStringLiteral("dataSet")).toString();
    f->name = o.value(QStringLiteral("name")).toString();
    f->text = o.value(QStringLiteral("text")).toString();
    f->format = o.value(QStringLiteral("format")).toString();
    f->numeric = o.value(QStringLiteral("numeric")).toBool();
    // With an empty name it returns false, though f is already partly overwritten.
    return !f->name.isEmpty();
}

void ReportDesignCanvas::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(QLatin1String(kFieldMime))) e->acceptProposedAction();
}

// Drops are accepted only over a band, caption strip included.
void ReportDesignCanvas::dragMoveEvent(QDragMoveEvent* e) {
    const int band = design_->bandAt(toCanvas(e->position().toPoint()).y());
    if (band >= 0 && e->mimeData()->hasFormat(QLatin1String(kFieldMime))) e->acceptProposedAction();
    else e->ignore();
}

void ReportDesignCanvas::dropEvent(QDropEvent* e) {
    DesignField f;
    if (!fieldFromMime(e->mimeData(), &f)) return;
    const QPoint c = toCanvas(e->position().toPoint());
    bool onCaption = false;
    const int band = design_->bandAt(c.y(), &onCaption);
    if (band < 0) return;
    // A drop on a caption places the field at the band's top (y 0). x is taken from the left
    // margin, and both are snapped and kept non-negative.
    const QPoint bandPos(c.x() - design_->reportTemplate().page.marginLeft, onCaption ? 0 : c.y() - design_->bandTop(band));
    design_->dropField(band, QPoint(qMax(0, snapped(bandPos.x())), qMax(0, snapped(bandPos.y()))), f);
    e->acceptProposedAction();
    // Focus moves to the canvas so arrow and Delete keys act on the dropped object.
    setFocus();
}

}  // namespace lnjxc::reports
