/*
 * Holds the template being designed, its selection and an undo stack. Every edit goes through
 * edit(), which applies a change to copies of the template and selection. When the template
 * actually changed, edit() pushes a TemplateCommand whose redo and undo call restore() to install
 * the after or before snapshot and emit the change signals. Selection-only changes go through
 * setSelection, which drops invalid and duplicate references. On the canvas, bands stack downward
 * from the top margin, each below a caption strip of kCaptionHeight. Objects keep band-relative
 * coordinates, offset by marginLeft and bandTop.
 */
#include "reports/ReportDesign.h"

#include <QSaveFile>
#include <algorithm>

namespace lnjxc::reports {

// One step of the undo stack: the template and the selection before and after.
class TemplateCommand : public QUndoCommand {
public:
    TemplateCommand(ReportDesign* design, const QString& what, ReportTemplate before, ReportTemplate after,
                    DesignSelection selBefore, DesignSelection selAfter)
        : QUndoCommand(what), d_(design), before_(std::move(before)), after_(std::move(after)),
          selBefore_(std::move(selBefore)), selAfter_(std::move(selAfter)) {}
    // Undo and redo swap in whole snapshots of the template and selection, not deltas.
    void undo() override { d_->restore(before_, selBefore_); }
    void redo() override { d_->restore(after_, selAfter_); }

private:
    // A raw back pointer to the design. The destructor clears the undo stack first, so no command
    // outlives the object it calls.
    ReportDesign* d_;
    ReportTemplate before_, after_;
    DesignSelection selBefore_, selAfter_;
};

namespace design {

// Only MasterData and DetailData bands count as data bands.
bool isDataKind(BandKind k) { return k == BandKind::MasterData || k == BandKind::DetailData; }

// Each unnamed data band gets the first free name formed from its kind caption plus a number.
// Example: with "主数据1" taken, a new master band becomes "主数据2". Bands that already have names keep
// them, and names given earlier in this loop count as taken.
void nameDataBands(ReportTemplate& t) {
    auto taken = [&t](const QString& n) {
        return std::any_of(t.bands.begin(), t.bands.end(), [&n](const ReportBand& b) { return b.name == n; });
    };
    for (ReportBand& b : t.bands) {
        if (!isDataKind(b.kind) || !b.name.isEmpty()) continue;
        int n = 1;
        while (taken(ReportDesign::bandKindCaption(b.kind) + QString::number(n))) ++n;
        b.name = ReportDesign::bandKindCaption(b.kind) + QString::number(n);
    }
}

// Returns the first data band whose data set matches without regard to case, or -1 when there is
// none.
int firstBandOf(const ReportTemplate& t, const QString& dataSet) {
    for (size_t i = 0; i < t.bands.size(); ++i)
        if (isDataKind(t.bands[i].kind) && t.bands[i].dataSet.compare(dataSet, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// A column header can link to a data band by name. An explicit link anywhere in the list wins. A
// header whose dataBand names no data band counts as implied, and only the first data band may use
// it. Otherwise the result is -1.
int headerOf(const ReportTemplate& t, int dataBand) {
    if (dataBand < 0 || size_t(dataBand) >= t.bands.size() || !isDataKind(t.bands[size_t(dataBand)].kind)) return -1;
    const QString& name = t.bands[size_t(dataBand)].name;
    auto isDataName = [&t](const QString& n) {
        return !n.isEmpty() && std::any_of(t.bands.begin(), t.bands.end(), [&n](const ReportBand& b) { return isDataKind(b.kind) && b.name == n; });
    };
    int firstData = -1, implied = -1;
    for (size_t i = 0; i < t.bands.size(); ++i) {
        const ReportBand& b = t.bands[i];
        if (isDataKind(b.kind) && firstData < 0) firstData = int(i);
        if (b.kind != BandKind::ColumnHeader) continue;
        if (!name.isEmpty() && b.dataBand == name) return int(i);
        if (implied < 0 && !isDataName(b.dataBand)) implied = int(i);
    }
    return firstData == dataBand ? implied : -1;
}

int textWidth(const QString& text, double pointSize, int padding) {
    double ems = 0;
    // Characters from U+2E80 upward count as one em; all others count as 0.55 em.
    for (QChar c : text) ems += c.unicode() >= 0x2E80 ? 1.0 : 0.55;
    // One em of a point size is 0.3528 mm.
    return int(ems * pointSize * 3.528 + 0.5) + 2 * padding + 10;
}

}  // namespace design

ReportDesign::ReportDesign(QObject* parent) : QObject(parent) {}
ReportDesign::~ReportDesign() {
    // The commands call back into this object; they go first.
    undo_.clear();
}

// Loading a template clears the undo history, so the load cannot be undone. Both signals are
// always emitted.
void ReportDesign::setTemplate(ReportTemplate t) {
    design::nameDataBands(t);
    undo_.clear();
    t_ = std::move(t);
    sel_ = {};
    emit changed();
    emit selectionChanged();
}

// Data bands are named before the edit, so a template that is otherwise unchanged compares equal
// and pushes nothing. The selection is cleared.
void ReportDesign::replaceTemplate(ReportTemplate t, const QString& what) {
    design::nameDataBands(t);
    edit(what, [&t](ReportTemplate& x, DesignSelection& s) {
        x = t;
        s = {};
    });
}

void ReportDesign::edit(const QString& what, const Change& change) {
    ReportTemplate t = t_;
    DesignSelection s = sel_;
    change(t, s);
    // When the template is unchanged, only the selection is applied, through the validating
    // setSelection, and no undo step is recorded.
    if (t == t_) {
        setSelection(std::move(s));
        return;
    }
    // QUndoStack::push calls redo() immediately. That call installs the new template through
    // restore(); edit() never assigns t_ itself.
    undo_.push(new TemplateCommand(this, what, t_, std::move(t), sel_, std::move(s)));
}

void ReportDesign::restore(const ReportTemplate& t, const DesignSelection& s) {
    t_ = t;
    // changed() is always emitted, but selectionChanged() only when the selection differs.
    const bool selChanged = !(s == sel_);
    sel_ = s;
    emit changed();
    if (selChanged) emit selectionChanged();
}

template <typename F>
void ReportDesign::eachSelected(ReportTemplate& t, F f) const {
    for (const ObjectRef& r : sel_.objects)
        if (r.band >= 0 && size_t(r.band) < t.bands.size() && r.index >= 0 && size_t(r.index) < t.bands[size_t(r.band)].objects.size())
            f(t.bands[size_t(r.band)].objects[size_t(r.index)], r);
}

// ---------------------------------------------------------------- selection

void ReportDesign::setSelection(DesignSelection s) {
    // Invalid references and duplicates are removed, keeping the first occurrence in order. A
    // selection holds either objects or a band: the band is cleared whenever objects remain or
    // when it lies past the last band.
    auto valid = [this](const ObjectRef& r) { return object(r) != nullptr; };
    s.objects.erase(std::remove_if(s.objects.begin(), s.objects.end(), [&](const ObjectRef& r) { return !valid(r); }), s.objects.end());
    std::vector<ObjectRef> unique;
    for (const ObjectRef& r : s.objects)
        if (std::find(unique.begin(), unique.end(), r) == unique.end()) unique.push_back(r);
    s.objects = std::move(unique);
    if (!s.objects.empty() || s.band >= int(t_.bands.size())) s.band = -1;
    if (s == sel_) return;
    sel_ = std::move(s);
    emit selectionChanged();
}

void ReportDesign::toggleSelected(ObjectRef ref) {
    // Toggling an object adds or removes it and always drops any band selection.
    DesignSelection s = sel_;
    auto it = std::find(s.objects.begin(), s.objects.end(), ref);
    if (it != s.objects.end()) s.objects.erase(it);
    else s.objects.push_back(ref);
    s.band = -1;
    setSelection(std::move(s));
}

void ReportDesign::selectAll() {
    DesignSelection s;
    for (size_t b = 0; b < t_.bands.size(); ++b)
        for (size_t i = 0; i < t_.bands[b].objects.size(); ++i) s.objects.push_back({int(b), int(i)});
    setSelection(std::move(s));
}

bool ReportDesign::isSelected(ObjectRef ref) const {
    return std::find(sel_.objects.begin(), sel_.objects.end(), ref) != sel_.objects.end();
}

// Returns null for any out-of-range reference; callers use this as their validity test.
const ReportObject* ReportDesign::object(ObjectRef r) const {
    if (r.band < 0 || size_t(r.band) >= t_.bands.size()) return nullptr;
    const auto& objs = t_.bands[size_t(r.band)].objects;
    return r.index >= 0 && size_t(r.index) < objs.size() ? &objs[size_t(r.index)] : nullptr;
}

// The current band is, in order of preference: the selected band, the first selected object's
// band, the first data band, band 0, or -1 when there are no bands.
int ReportDesign::currentBand() const {
    if (sel_.band >= 0) return sel_.band;
    if (!sel_.objects.empty()) return sel_.objects.front().band;
    for (size_t i = 0; i < t_.bands.size(); ++i)
        if (design::isDataKind(t_.bands[i].kind)) return int(i);
    return t_.bands.empty() ? -1 : 0;
}

// ---------------------------------------------------------------- band strips

QString ReportDesign::bandKindCaption(BandKind k) {
    // nameDataBands uses these captions as name stems, so changing a caption changes the default
    // names of new data bands.
    switch (k) {
    case BandKind::ReportTitle: return QStringLiteral("报表标题");
    case BandKind::PageHeader: return QStringLiteral("页眉");
    case BandKind::ColumnHeader: return QStringLiteral("列头");
    case BandKind::MasterData: return QStringLiteral("主数据");
    case BandKind::DetailData: return QStringLiteral("明细数据");
    case BandKind::GroupHeader: return QStringLiteral("分组头");
    case BandKind::GroupFooter: return QStringLiteral("分组尾");
    case BandKind::Summary: return QStringLiteral("报表合计");
    case BandKind::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

QString ReportDesign::bandCaption(int band) const {
    if (band < 0 || size_t(band) >= t_.bands.size()) return {};
    const ReportBand& b = t_.bands[size_t(band)];
    QString s = bandKindCaption(b.kind);
    // Example: a master band shows "主数据：主数据1〔报表字段〕". A detail band adds " 属于 " and its master. A
    // non-data band shows its dataBand link.
    if (design::isDataKind(b.kind)) {
        s += QStringLiteral("：") + b.name;
        if (!b.dataSet.isEmpty()) s += QStringLiteral("〔") + b.dataSet + QStringLiteral("〕");
        if (b.kind == BandKind::DetailData && !b.master.isEmpty()) s += QStringLiteral(" 属于 ") + b.master;
    } else if (!b.dataBand.isEmpty()) {
        s += QStringLiteral(" 属于 ") + b.dataBand;
    }
    if (b.kind == BandKind::GroupHeader && !b.groupBy.isEmpty()) s += QStringLiteral(" 按 ") + b.groupBy;
    return s;
}

// Returns the canvas y of the band's body, just below its caption strip. Example: with marginTop
// 100, a caption strip of 40 and band 0 150 high, band 1's body starts at 100+40+150+40 = 330.
int ReportDesign::bandTop(int band) const {
    int y = t_.page.marginTop;
    for (int i = 0; i < band && size_t(i) < t_.bands.size(); ++i) y += kCaptionHeight + t_.bands[size_t(i)].height;
    return y + kCaptionHeight;
}

int ReportDesign::canvasHeight() const {
    const int n = int(t_.bands.size());
    // The canvas is never shorter than one paper height.
    const int bottom = n ? bandTop(n - 1) + t_.bands.back().height : t_.page.marginTop;
    return std::max(t_.page.paperHeight(), bottom + t_.page.marginBottom);
}

// The walk uses the same layout as bandTop. A y inside a caption strip sets onCaption; a y above
// the first band or below the last returns -1.
int ReportDesign::bandAt(int y, bool* onCaption) const {
    int top = t_.page.marginTop;
    for (size_t i = 0; i < t_.bands.size(); ++i) {
        const int bottom = top + kCaptionHeight + t_.bands[i].height;
        if (y >= top && y < bottom) {
            if (onCaption) *onCaption = y < top + kCaptionHeight;
            return int(i);
        }
        top = bottom;
    }
    if (onCaption) *onCaption = false;
    return -1;
}

QRect ReportDesign::canvasRect(ObjectRef ref) const {
    const ReportObject* o = object(ref);
    if (!o) return {};
    // The rectangle is normalized so that a line with negative width or height still yields a
    // proper rectangle.
    const QRect r = QRect(o->x, o->y, o->width, o->height).normalized();
    return r.translated(t_.page.marginLeft, bandTop(ref.band));
}

// Only the band under the point is searched. It runs from the end of the list, so the last object,
// which restack treats as the front, wins. slack grows the hit area on every side.
ObjectRef ReportDesign::objectAt(QPoint p, int slack) const {
    const int band = bandAt(p.y());
    if (band < 0) return {};
    const auto& objs = t_.bands[size_t(band)].objects;
    for (int i = int(objs.size()) - 1; i >= 0; --i) {
        const QRect r = canvasRect({band, i}).adjusted(-slack, -slack, slack + 1, slack + 1);
        if (r.contains(p)) return {band, i};
    }
    return {};
}

std::vector<ObjectRef> ReportDesign::objectsIn(const QRect& area) const {
    std::vector<ObjectRef> out;
    for (size_t b = 0; b < t_.bands.size(); ++b)
        for (size_t i = 0; i < t_.bands[b].objects.size(); ++i) {
            QRect r = canvasRect({int(b), int(i)});
            // QRect::intersects is false for empty rectangles, so zero-width or zero-height
            // objects such as straight lines are widened to 1 to stay selectable by area.
            if (r.width() == 0) r.setWidth(1);
            if (r.height() == 0) r.setHeight(1);
            if (area.intersects(r)) out.push_back({int(b), int(i)});
        }
    return out;
}

bool ReportDesign::isDataBand(int band) const {
    return band >= 0 && size_t(band) < t_.bands.size() && design::isDataKind(t_.bands[size_t(band)].kind);
}

int ReportDesign::headerOf(int dataBand) const { return design::headerOf(t_, dataBand); }

// ---------------------------------------------------------------- object edits

void ReportDesign::insertObject(int band, ReportObject o, const QString& what) {
    // An out-of-range band is ignored. The new object becomes the sole selection.
    if (band < 0 || size_t(band) >= t_.bands.size()) return;
    edit(what, [&](ReportTemplate& t, DesignSelection& s) {
        auto& objs = t.bands[size_t(band)].objects;
        objs.push_back(o);
        s = {{{band, int(objs.size()) - 1}}, -1};
    });
}

void ReportDesign::moveSelection(int dx, int dy) {
    edit(QStringLiteral("移动"), [&](ReportTemplate& t, DesignSelection&) {
        eachSelected(t, [&](ReportObject& o, const ObjectRef&) {
            // Positions clamp at 0 and never go left of or above the band origin.
            o.x = std::max(0, o.x + dx);
            o.y = std::max(0, o.y + dy);
        });
    });
}

void ReportDesign::resizeSelection(int dw, int dh) {
    edit(QStringLiteral("改变大小"), [&](ReportTemplate& t, DesignSelection&) {
        eachSelected(t, [&](ReportObject& o, const ObjectRef&) {
            // A line may run any way; boxes keep at least 0.1 mm.
            const int least = o.kind == ObjectKind::Line ? -100000 : 1;
            o.width = std::max(least, o.width + dw);
            o.height = std::max(least, o.height + dh);
        });
    });
}

void ReportDesign::dragSelection(int dx, int dy, int fromBand, int toBand) {
    // When the target band is invalid or the same band, or there is no source band, this is an
    // ordinary move.
    if (toBand < 0 || size_t(toBand) >= t_.bands.size() || fromBand == toBand || fromBand < 0) {
        moveSelection(dx, dy);
        return;
    }
    // shift converts band-relative y from the source band to the target band. Example: source top
    // 330, target top 560, so shift is -230; an object at y 250 dragged down 20 lands at
    // 250+20-230 = 40.
    const int shift = bandTop(fromBand) - bandTop(toBand);
    edit(QStringLiteral("移动"), [&](ReportTemplate& t, DesignSelection& s) {
        std::vector<ReportObject> moving;
        std::vector<ObjectRef> staying;
        for (const ObjectRef& r : s.objects) {
            if (r.band == fromBand) moving.push_back(t.bands[size_t(r.band)].objects[size_t(r.index)]);
            else staying.push_back(r);
        }
        // Remove from the source band, last first, keeping the other references valid.
        std::vector<int> gone;
        for (const ObjectRef& r : s.objects)
            if (r.band == fromBand) gone.push_back(r.index);
        // Indexes are removed in descending order, so each erase leaves the indexes still to be
        // erased valid.
        std::sort(gone.rbegin(), gone.rend());
        auto& src = t.bands[size_t(fromBand)].objects;
        for (int i : gone) src.erase(src.begin() + i);
        for (ReportObject& o : moving) {
            o.x = std::max(0, o.x + dx);
            o.y = std::max(0, o.y + dy + shift);
        }
        s.objects.clear();
        for (ObjectRef r : staying) {
            // Objects elsewhere move by the same amount.
            ReportObject& o = t.bands[size_t(r.band)].objects[size_t(r.index)];
            o.x = std::max(0, o.x + dx);
            o.y = std::max(0, o.y + dy);
            s.objects.push_back(r);
        }
        auto& dst = t.bands[size_t(toBand)].objects;
        for (ReportObject& o : moving) {
            dst.push_back(std::move(o));
            // Moved objects are appended to the target band, and the selection points at their new
            // places.
            s.objects.push_back({toBand, int(dst.size()) - 1});
        }
    });
}

// Sets absolute geometry, clamping position to 0. Lines keep a signed size; other objects keep at
// least 1.
void ReportDesign::setGeometry(ObjectRef ref, const QRect& r) {
    if (!object(ref)) return;
    edit(QStringLiteral("改变大小"), [&](ReportTemplate& t, DesignSelection&) {
        ReportObject& o = t.bands[size_t(ref.band)].objects[size_t(ref.index)];
        o.x = std::max(0, r.x());
        o.y = std::max(0, r.y());
        o.width = o.kind == ObjectKind::Line ? r.width() : std::max(1, r.width());
        o.height = o.kind == ObjectKind::Line ? r.height() : std::max(1, r.height());
    });
}

void ReportDesign::align(AlignKind kind) {
    // Needs at least two objects. The first selected object is the reference, copied before the
    // edit. Coordinates are band-local, so objects in different bands align by their band-local x
    // or y.
    if (sel_.objects.size() < 2) return;
    const ReportObject ref = *object(sel_.objects.front());
    edit(QStringLiteral("对齐"), [&](ReportTemplate& t, DesignSelection&) {
        eachSelected(t, [&](ReportObject& o, const ObjectRef&) {
            switch (kind) {
            case AlignKind::Left: o.x = ref.x; break;
            case AlignKind::Right: o.x = std::max(0, ref.x + ref.width - o.width); break;
            case AlignKind::Top: o.y = ref.y; break;
            case AlignKind::Bottom: o.y = std::max(0, ref.y + ref.height - o.height); break;
            // Example: reference x 100 with width 200 and an object of width 50 give x = 100 + 75
            // = 175.
            case AlignKind::HCenter: o.x = std::max(0, ref.x + (ref.width - o.width) / 2); break;
            case AlignKind::VCenter: o.y = std::max(0, ref.y + (ref.height - o.height) / 2); break;
            }
        });
    });
}

void ReportDesign::sameWidth() {
    // Every selected object takes the width of the first selected one.
    if (sel_.objects.size() < 2) return;
    const int w = object(sel_.objects.front())->width;
    edit(QStringLiteral("等宽"), [&](ReportTemplate& t, DesignSelection&) { eachSelected(t, [&](ReportObject& o, const ObjectRef&) { o.width = w; }); });
}

void ReportDesign::sameHeight() {
    // Every selected object takes the height of the first selected one.
    if (sel_.objects.size() < 2) return;
    const int h = object(sel_.objects.front())->height;
    edit(QStringLiteral("等高"), [&](ReportTemplate& t, DesignSelection&) { eachSelected(t, [&](ReportObject& o, const ObjectRef&) { o.height = h; }); });
}

namespace {

// Equal gaps between three or more objects; the first and the last stay.
void spread(ReportTemplate& t, const std::vector<ObjectRef>& refs, bool horizontal) {
    std::vector<ReportObject*> objs;
    for (const ObjectRef& r : refs) objs.push_back(&t.bands[size_t(r.band)].objects[size_t(r.index)]);
    auto pos = [horizontal](ReportObject* o) -> int& { return horizontal ? o->x : o->y; };
    auto size = [horizontal](ReportObject* o) { return horizontal ? o->width : o->height; };
    // The objects are sorted by position along the axis. The first and last keep their places, and
    // the middle ones are laid out from the first object's far edge.
    std::stable_sort(objs.begin(), objs.end(), [&](ReportObject* a, ReportObject* b) { return pos(a) < pos(b); });
    const int n = int(objs.size());
    int total = 0;
    for (ReportObject* o : objs) total += size(o);
    const int span = pos(objs.back()) + size(objs.back()) - pos(objs.front());
    const int gaps = span - total;
    int at = pos(objs.front()) + size(objs.front());
    for (int i = 1; i < n - 1; ++i) {
        // Rounded shares of the free space, so the last gap is not left with the remainder.
        const int gapBefore = int((qint64(gaps) * i + (n - 1) / 2) / (n - 1)) - int((qint64(gaps) * (i - 1) + (n - 1) / 2) / (n - 1));
        pos(objs[size_t(i)]) = at + gapBefore;
        at = pos(objs[size_t(i)]) + size(objs[size_t(i)]);
    }
}

}  // namespace

void ReportDesign::distributeHorizontally() {
    // Distributing needs at least three objects, because the two ends never move.
    if (sel_.objects.size() < 3) return;
    edit(QStringLiteral("等距分布"), [&](ReportTemplate& t, DesignSelection& s) { spread(t, s.objects, true); });
}

void ReportDesign::distributeVertically() {
    if (sel_.objects.size() < 3) return;
    edit(QStringLiteral("等距分布"), [&](ReportTemplate& t, DesignSelection& s) { spread(t, s.objects, false); });
}

namespace {

// Moves the selected objects of each band to the end (front) or the start (back)
// of its list, keeping their order, and points the selection at their new places.
void restack(ReportTemplate& t, DesignSelection& s, bool toFront) {
    std::vector<ObjectRef> out;
    for (size_t b = 0; b < t.bands.size(); ++b) {
        std::vector<ReportObject> chosen, rest;
        auto& objs = t.bands[b].objects;
        for (size_t i = 0; i < objs.size(); ++i) {
            const bool sel = std::find(s.objects.begin(), s.objects.end(), ObjectRef{int(b), int(i)}) != s.objects.end();
            (sel ? chosen : rest).push_back(objs[i]);
        }
        if (chosen.empty()) continue;
        objs.clear();
        // Example: four objects with 1 and 3 selected and moved to the front become the order 0,
        // 2, 1, 3, and the selection becomes indexes 2 and 3.
        const int first = toFront ? int(rest.size()) : 0;
        if (!toFront) objs.insert(objs.end(), chosen.begin(), chosen.end());
        objs.insert(objs.end(), rest.begin(), rest.end());
        if (toFront) objs.insert(objs.end(), chosen.begin(), chosen.end());
        for (int i = 0; i < int(chosen.size()); ++i) out.push_back({int(b), first + i});
    }
    s.objects = out;
}

}  // namespace

void ReportDesign::bringToFront() {
    edit(QStringLiteral("置于顶层"), [](ReportTemplate& t, DesignSelection& s) { restack(t, s, true); });
}

void ReportDesign::sendToBack() {
    edit(QStringLiteral("置于底层"), [](ReportTemplate& t, DesignSelection& s) { restack(t, s, false); });
}

void ReportDesign::deleteSelection() {
    if (sel_.objects.empty()) return;
    edit(QStringLiteral("删除"), [](ReportTemplate& t, DesignSelection& s) {
        std::vector<ObjectRef> refs = s.objects;
        // References are erased from the highest sorted position down, so a higher index within a
        // band goes before a lower one.
        std::sort(refs.rbegin(), refs.rend());
        for (const ObjectRef& r : refs) t.bands[size_t(r.band)].objects.erase(t.bands[size_t(r.band)].objects.begin() + r.index);
        s = {};
    });
}

QByteArray ReportDesign::copySelection() const {
    // Objects are copied in sorted reference order. An empty selection gives empty bytes.
    std::vector<ObjectRef> refs = sel_.objects;
    std::sort(refs.begin(), refs.end());
    std::vector<ReportObject> objs;
    for (const ObjectRef& r : refs) objs.push_back(*object(r));
    return objs.empty() ? QByteArray() : objectsToBytes(objs);
}

// Returns false on unreadable or empty bytes, or when there is no valid band; a band of -1 means
// currentBand().
bool ReportDesign::paste(const QByteArray& bytes, int band) {
    std::vector<ReportObject> objs;
    if (!objectsFromBytes(bytes, &objs) || objs.empty()) return false;
    if (band < 0) band = currentBand();
    if (band < 0 || size_t(band) >= t_.bands.size()) return false;
    // Pasted over themselves they move 2 mm down and right, until they show.
    const auto& existing = t_.bands[size_t(band)].objects;
    auto covers = [&existing](const ReportObject& o) {
        return std::any_of(existing.begin(), existing.end(), [&o](const ReportObject& e) {
            return e.x == o.x && e.y == o.y && e.width == o.width && e.height == o.height;
        });
    };
    // The whole pasted group shifts 20 units at a time while any pasted object has exactly the
    // geometry of an existing object in the band.
    while (std::any_of(objs.begin(), objs.end(), covers))
        for (ReportObject& o : objs) o.x += 20, o.y += 20;
    edit(QStringLiteral("粘贴"), [&](ReportTemplate& t, DesignSelection& s) {
        auto& dst = t.bands[size_t(band)].objects;
        s = {};
        for (ReportObject& o : objs) {
            dst.push_back(o);
            s.objects.push_back({band, int(dst.size()) - 1});
        }
    });
    return true;
}

// The value is applied to every selected object. A property that does not fit the object's kind is
// silently skipped. Non-positive font sizes and frame widths are ignored, as are invalid colours
// for Color, while Fill takes the value as given.
void ReportDesign::setObjectProperty(ObjectProp p, const QVariant& v) {
    edit(QStringLiteral("修改属性"), [&](ReportTemplate& t, DesignSelection&) {
        eachSelected(t, [&](ReportObject& o, const ObjectRef&) {
            const bool text = o.kind == ObjectKind::Text;
            const bool boxed = text || o.kind == ObjectKind::Rect;
            auto side = [&](int bit) {
                if (boxed) o.frame = v.toBool() ? (o.frame | bit) : (o.frame & ~bit);
            };
            switch (p) {
            case ObjectProp::X: o.x = std::max(0, v.toInt()); break;
            case ObjectProp::Y: o.y = std::max(0, v.toInt()); break;
            case ObjectProp::Width: o.width = o.kind == ObjectKind::Line ? v.toInt() : std::max(1, v.toInt()); break;
            case ObjectProp::Height: o.height = o.kind == ObjectKind::Line ? v.toInt() : std::max(1, v.toInt()); break;
            case ObjectProp::FontFamily: if (text) o.font.family = v.toString(); break;
            case ObjectProp::FontSize: if (text && v.toDouble() > 0) o.font.pointSize = v.toDouble(); break;
            case ObjectProp::Bold: if (text) o.font.bold = v.toBool(); break;
            case ObjectProp::Italic: if (text) o.font.italic = v.toBool(); break;
            case ObjectProp::Underline: if (text) o.font.underline = v.toBool(); break;
            case ObjectProp::Color: if (v.value<QColor>().isValid()) o.color = v.value<QColor>(); break;
            case ObjectProp::HAlign: if (text) o.hAlign = qBound(0, v.toInt(), 2); break;
            case ObjectProp::VAlign: if (text) o.vAlign = qBound(0, v.toInt(), 2); break;
            case ObjectProp::FrameLeft: side(FrameLeft); break;
            case ObjectProp::FrameTop: side(FrameTop); break;
            case ObjectProp::FrameRight: side(FrameRight); break;
            case ObjectProp::FrameBottom: side(FrameBottom); break;
            case ObjectProp::FrameWidth: if (v.toDouble() > 0) o.frameWidth = v.toDouble(); break;
            case ObjectProp::Fill: if (boxed) o.fill = v.value<QColor>(); break;
            case ObjectProp::Text: if (text) o.text = v.toString(); break;
            case ObjectProp::Format: if (text) o.format = v.toString(); break;
            case ObjectProp::BlankWhenZero: if (text) o.blankWhenZero = v.toBool(); break;
            case ObjectProp::Picture: if (o.kind == ObjectKind::Picture) o.picture = v.toByteArray(); break;
            case ObjectProp::WordWrap: if (text) o.wordWrap = v.toBool(); break;
            case ObjectProp::CanGrow: if (text) o.canGrow = v.toBool(); break;
            case ObjectProp::Padding: if (text) o.padding = std::max(0, v.toInt()); break;
            }
        });
    });
}

// ---------------------------------------------------------------- bands

bool ReportDesign::setBandProperty(int band, BandProp p, const QVariant& v) {
    // Returns false for a bad band, or for a data-band name that is empty after trimming or
    // already used by another band. Otherwise it returns true, even when nothing changed.
    if (band < 0 || size_t(band) >= t_.bands.size()) return false;
    if (p == BandProp::Name && design::isDataKind(t_.bands[size_t(band)].kind)) {
        const QString name = v.toString().trimmed();
        if (name.isEmpty()) return false;
        for (size_t i = 0; i < t_.bands.size(); ++i)
            if (int(i) != band && t_.bands[i].name == name) return false;
    }
    edit(QStringLiteral("修改带区"), [&](ReportTemplate& t, DesignSelection&) {
        ReportBand& b = t.bands[size_t(band)];
        switch (p) {
        case BandProp::Name: {
            const QString old = b.name, name = v.toString().trimmed();
            b.name = name;
            for (ReportBand& other : t.bands) {  // the links follow the name
                // An empty old name is never propagated, so unlinked bands are not suddenly linked
                // to the renamed one.
                if (old.isEmpty()) break;
                if (other.master == old) other.master = name;
                if (other.dataBand == old) other.dataBand = name;
            }
            break;
        }
        case BandProp::Height: b.height = std::max(0, v.toInt()); break;
        case BandProp::DataSet: b.dataSet = v.toString(); break;
        case BandProp::Master: b.master = v.toString(); break;
        case BandProp::DataBand: b.dataBand = v.toString(); break;
        case BandProp::MasterKey: b.masterKey = v.toString(); break;
        case BandProp::DetailKey: b.detailKey = v.toString(); break;
        case BandProp::GroupBy: b.groupBy = v.toString(); break;
        case BandProp::CanGrow: b.canGrow = v.toBool(); break;
        case BandProp::PrintOnFirstPage: b.printOnFirstPage = v.toBool(); break;
        case BandProp::PrintOnLastPage: b.printOnLastPage = v.toBool(); break;
        case BandProp::Repeat:
            // Repeat means reprintOnNewPage on group headers and repeatOnEveryPage on every other
            // kind.
            if (b.kind == BandKind::GroupHeader) b.reprintOnNewPage = v.toBool();
            else b.repeatOnEveryPage = v.toBool();
            break;
        case BandProp::StartNewPage: b.startNewPage = v.toBool(); break;
        }
    });
    return true;
}

namespace {

// The usual top-to-bottom order of band kinds. Any unlisted value ranks like master data.
int kindRank(BandKind k) {
    switch (k) {
    case BandKind::ReportTitle: return 0;
    case BandKind::PageHeader: return 1;
    case BandKind::ColumnHeader: return 2;
    case BandKind::GroupHeader: return 3;
    case BandKind::MasterData: return 4;
    case BandKind::DetailData: return 5;
    case BandKind::GroupFooter: return 6;
    case BandKind::Summary: return 7;
    case BandKind::PageFooter: return 8;
    }
    return 4;
}

}  // namespace

int ReportDesign::addBand(BandKind kind) {
    ReportBand b;
    b.kind = kind;
    b.height = design::isDataKind(kind) ? 60 : 100;
    // Below the selected band; without one, where bands of its kind usually stand.
    int at = sel_.band >= 0 ? sel_.band + 1 : -1;
    if (at < 0) {
        // The new band goes after the last band whose rank is not above its own. Example: title,
        // column header, master data and page footer, with a summary added, gives index 3, just
        // before the footer.
        at = 0;
        for (size_t i = 0; i < t_.bands.size(); ++i)
            if (kindRank(t_.bands[i].kind) <= kindRank(kind)) at = int(i) + 1;
    }
    if (design::isDataKind(kind)) {
        QString masterName, masterSet;
        // The nearest data band above the insertion point becomes the master of a new detail band.
        for (int i = at - 1; i >= 0 && masterName.isEmpty(); --i)
            if (design::isDataKind(t_.bands[size_t(i)].kind)) masterName = t_.bands[size_t(i)].name, masterSet = t_.bands[size_t(i)].dataSet;
        // A detail shows another data set than its master: the next one the form has.
        for (const ReportDataSet& d : dataSets_) {
            // The first data set is taken, except that a detail band skips its master's set when
            // the form has another. With no data sets, the band's data set stays empty.
            if (kind == BandKind::DetailData && d.alias() == masterSet && dataSets_.size() > 1) continue;
            b.dataSet = d.alias();
            break;
        }
        if (kind == BandKind::DetailData) b.master = masterName;
    }
    edit(QStringLiteral("添加带区"), [&](ReportTemplate& t, DesignSelection& s) {
        t.bands.insert(t.bands.begin() + at, b);
        // Naming runs after insertion, so the new data band gets a name free within the new band
        // list. The new band becomes the selection.
        design::nameDataBands(t);
        s = {{}, at};
    });
    return at;
}

void ReportDesign::removeBand(int band) {
    if (band < 0 || size_t(band) >= t_.bands.size()) return;
    edit(QStringLiteral("删除带区"), [&](ReportTemplate& t, DesignSelection& s) {
        const QString name = t.bands[size_t(band)].name;
        // Removing a band clears the selection.
        t.bands.erase(t.bands.begin() + band);
        if (!name.isEmpty()) {
            for (ReportBand& b : t.bands) {  // what belonged to it goes by position again
                if (b.master == name) b.master.clear();
                if (b.dataBand == name) b.dataBand.clear();
            }
        }
        s = {};
    });
}

void ReportDesign::moveBand(int band, int delta) {
    const int to = band + delta;
    // A move past either end is ignored. Objects keep their band-relative coordinates, and the
    // moved band becomes the selection.
    if (band < 0 || to < 0 || size_t(band) >= t_.bands.size() || size_t(to) >= t_.bands.size()) return;
    edit(QStringLiteral("移动带区"), [&](ReportTemplate& t, DesignSelection& s) {
        ReportBand b = std::move(t.bands[size_t(band)]);
        t.bands.erase(t.bands.begin() + band);
        t.bands.insert(t.bands.begin() + to, std::move(b));
        s = {{}, to};
    });
}

void ReportDesign::setPage(const ReportPage& page) {
    edit(QStringLiteral("页面设置"), [&](ReportTemplate& t, DesignSelection&) { t.page = page; });
}

bool ReportDesign::writeFile(const QString& path, const ReportTemplate& t, QString* error) {
    const QByteArray bytes = t.toBytes();
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file in place. The error text comes from the file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace lnjxc::reports
