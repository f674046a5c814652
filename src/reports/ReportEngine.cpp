#include "reports/ReportEngine.h"

#include "reports/ReportExpr.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <cmath>
#include <unordered_map>

namespace lnjxc::reports {

namespace {

// Layout measures text on a device of 254 dots per inch: one dot is 0.1 mm.
const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(10000);
        i.setDotsPerMeterY(10000);
        return i;
    }();
    return img;
}

QFont makeFont(const ReportFont& f, const QString& family) {
    // The object's family, the report's, then CJK families whose PDF text
    // extracts as written (searchable and copyable PDF).
    QStringList families;
    if (!f.family.isEmpty()) families << f.family;
    if (!family.isEmpty()) families << family;
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Droid Sans Fallback") << QStringLiteral("SimSun")
             << QStringLiteral("Noto Sans CJK SC");
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Unhinted metrics are the same at every resolution, so the lines broken
    // here fit on screen, paper and PDF alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Fonts and their measures, made once per report font (a report uses a few).
class FontCache {
public:
    struct Entry {
        ReportFont spec;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };
    const Entry& get(const ReportFont& f, const QString& family) {
        for (const auto& e : entries_)
            if (e->spec == f) return *e;
        auto e = std::make_unique<Entry>();
        e->spec = f;
        e->font = makeFont(f, family);
        e->metrics = std::make_unique<QFontMetricsF>(e->font, &measureDevice());
        entries_.push_back(std::move(e));
        return *entries_.back();
    }

private:
    std::vector<std::unique_ptr<Entry>> entries_;
};

// Breaks text into the lines that fit `width` (0.1 mm).
QStringList breakLines(const QString& text, const FontCache::Entry& fe, int width, bool wrap, int* lineHeight) {
    const QFont& font = fe.font;
    const QFontMetricsF& fm = *fe.metrics;
    *lineHeight = int(std::ceil(fm.height()));
    QStringList lines;
    const QStringList paras = text.split(u'\n');
    for (const QString& raw : paras) {
        QString para = raw;
        if (para.endsWith(u'\r')) para.chop(1);
        if (!wrap || width <= 0 || para.isEmpty() || fm.horizontalAdvance(para) <= width) {
            lines << para;
            continue;
        }
        QTextLayout tl(para, font, &measureDevice());
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        while (true) {
            QTextLine l = tl.createLine();
            if (!l.isValid()) break;
            l.setLineWidth(width);
            lines << para.mid(l.textStart(), l.textLength()).trimmed();
        }
        tl.endLayout();
    }
    return lines;
}

struct Section {
    const ReportBand* data = nullptr;
    int ds = -1;
    std::vector<const ReportBand*> headers;  // outer to inner
    std::vector<const ReportBand*> footers;  // inner to outer, then data footers
    std::vector<Section> children;
};

struct Scope {
    int ds = -1;
    const std::vector<int>* rows = nullptr;
    int begin = 0, end = 0;
    bool page = false;
};

struct BuiltBand {
    int height = 0;
    std::vector<PreparedItem> items;
};

class Layouter : public ExprContext {
public:
    Layouter(const ReportEngine& e, int totalPages) : e_(e), t_(e.reportTemplate()), totalPages_(totalPages) {
        for (const ReportDataSet& d : e.dataSets()) ds_.push_back(&d);
        cursor_.assign(ds_.size(), 0);
        pageRows_.resize(ds_.size());
        for (const auto& v : e.variables()) vars_.insert(v.name.toLower(), v.value);
        for (const ReportBand& b : t_.bands) {
            for (const ReportObject& o : b.objects) {
                if (o.kind != ObjectKind::Text) continue;
                auto it = texts_.emplace(&o, TemplateText(o.text)).first;
                if (it->second.usesTotalPages()) usesTotalPages_ = true;
            }
            if (b.kind == BandKind::GroupHeader) {
                Expression ex;
                Expression::parse(b.groupBy, &ex);
                groups_.emplace(&b, std::move(ex));
            }
        }
    }

    bool usesTotalPages() const { return usesTotalPages_; }

    ReportDocument run() {
        doc_.page = t_.page;
        doc_.fontFamily = t_.fontFamily;
        doc_.title = t_.title;
        paperH_ = t_.page.paperHeight();
        std::vector<Section> sections;
        int lastMaster = -1;
        Section* last = nullptr;
        std::vector<const ReportBand*> pending;
        for (const ReportBand& b : t_.bands) {
            switch (b.kind) {
            case BandKind::ReportTitle: if (!title_) title_ = &b; break;
            case BandKind::PageHeader: if (!pageHeader_) pageHeader_ = &b; break;
            case BandKind::ColumnHeader: if (!columnHeader_) columnHeader_ = &b; break;
            case BandKind::Summary: if (!summary_) summary_ = &b; break;
            case BandKind::PageFooter: if (!pageFooter_) pageFooter_ = &b; break;
            case BandKind::GroupHeader: pending.push_back(&b); break;
            case BandKind::MasterData:
            case BandKind::DetailData: {
                Section s;
                s.data = &b;
                s.ds = dataSetIndex(b.dataSet);
                s.headers = std::move(pending);
                pending.clear();
                if (b.kind == BandKind::DetailData && lastMaster >= 0) {
                    sections[size_t(lastMaster)].children.push_back(std::move(s));
                    last = &sections[size_t(lastMaster)].children.back();
                } else {
                    sections.push_back(std::move(s));
                    lastMaster = int(sections.size()) - 1;
                    last = &sections.back();
                }
                break;
            }
            case BandKind::GroupFooter:
                if (last) last->footers.push_back(&b);
                break;
            }
        }
        bottom_ = paperH_ - t_.page.marginBottom - (pageFooter_ ? pageFooter_->height : 0);
        if (!sections.empty()) mainDs_ = sections.front().ds;
        startPage(true);
        for (const Section& s : sections) runSection(s, -1);
        inData_ = false;
        if (summary_) {
            scope_ = {};
            curDs_ = -1;
            placeBand(*summary_);
        }
        finishPage();
        return std::move(doc_);
    }

    // ExprContext
    bool field(const QString& dataSet, const QString& name, Value* out) override {
        const int d = dataSet.isEmpty() ? curDs_ : dataSetIndex(dataSet);
        if (d < 0) return false;
        const ReportDataSet& ds = *ds_[size_t(d)];
        const int f = ds.fieldIndex(name);
        if (f < 0) return false;
        *out = Value::fromVariant(ds.value(cursor_[size_t(d)], f));
        if (ds.isNumeric(f) && out->type == Value::Type::Text) *out = Value::numText(out->text);
        return true;
    }
    bool variable(const QString& name, Value* out) override {
        auto it = vars_.constFind(name.toLower());
        if (it == vars_.constEnd()) return false;
        *out = Value::fromVariant(*it);
        return true;
    }
    Value builtin(const QString& up) override {
        if (up == QLatin1String("PAGE")) return Value::num(Decimal(int(doc_.pages.size())));
        if (up == QLatin1String("PAGES")) return Value::num(Decimal(totalPages_));
        return Value::num(Decimal(line_));
    }
    Value aggregate(Aggregate kind, const ExprNode* arg) override {
        const QString named = firstDataSet(arg);
        int d = named.isEmpty() ? (scope_.ds >= 0 ? scope_.ds : curDs_) : dataSetIndex(named);
        if (d < 0 && named.isEmpty()) d = mainDs_;  // summary and page footer: the report's main data
        if (d < 0) return kind == Aggregate::Count ? Value::num(Decimal()) : Value::null();
        std::vector<int> all;
        const std::vector<int>* rows;
        int b = 0, e = 0;
        if (scope_.page) {
            rows = &pageRows_[size_t(d)];
            e = int(rows->size());
        } else if (scope_.ds == d && scope_.rows) {
            rows = scope_.rows;
            b = scope_.begin;
            e = scope_.end;
        } else {
            all.resize(size_t(ds_[size_t(d)]->rowCount()));
            for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
            rows = &all;
            e = int(all.size());
        }
        const int savedRow = cursor_[size_t(d)];
        const int savedDs = curDs_;
        curDs_ = d;
        Decimal sum;
        int count = 0;
        Value best;
        for (int i = b; i < e; ++i) {
            cursor_[size_t(d)] = (*rows)[size_t(i)];
            if (!arg) {
                ++count;
                continue;
            }
            const Value v = evaluateNode(arg, *this);
            if (v.isNull()) continue;
            ++count;
            if (kind == Aggregate::Sum || kind == Aggregate::Avg) sum += v.toDecimal();
            if ((kind == Aggregate::Min || kind == Aggregate::Max) &&
                (best.isNull() || (kind == Aggregate::Min ? compareValues(v, best) < 0 : compareValues(v, best) > 0)))
                best = v;
        }
        cursor_[size_t(d)] = savedRow;
        curDs_ = savedDs;
        switch (kind) {
        case Aggregate::Sum: return Value::num(sum);
        case Aggregate::Count: return Value::num(Decimal(count));
        case Aggregate::Avg: return count ? Value::num(sum / Decimal(count)) : Value::null();
        case Aggregate::Min:
        case Aggregate::Max: return best;
        }
        return Value::null();
    }

private:
    int dataSetIndex(const QString& alias) const {
        if (alias.isEmpty()) return -1;
        for (size_t i = 0; i < ds_.size(); ++i)
            if (ds_[i]->alias().compare(alias, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

    BuiltBand build(const ReportBand& b) {
        BuiltBand bb;
        bb.height = b.height;
        std::vector<bool> grown;
        for (const ReportObject& o : b.objects) {
            PreparedItem it;
            it.kind = o.kind;
            it.rect = QRect(o.x, o.y, o.width, o.height);
            it.frame = o.frame;
            it.frameWidth = o.frameWidth;
            it.color = o.color;
            it.fill = o.fill;
            bool grew = false;
            if (o.kind == ObjectKind::Text) {
                it.font = o.font;
                it.hAlign = o.hAlign;
                it.vAlign = o.vAlign;
                it.padding = o.padding;
                const QString text = texts_.at(&o).evaluate(*this, o.format);
                it.lines = breakLines(text, fonts_.get(o.font, t_.fontFamily), o.width - 2 * o.padding, o.wordWrap, &it.lineHeight);
                const int need = int(it.lines.size()) * it.lineHeight + 2 * o.padding;
                if (o.canGrow && need > o.height) {
                    it.rect.setHeight(need);
                    grew = true;
                } else if (!o.canGrow) {
                    // A fixed box shows the lines that fit (at least one).
                    const int fit = qMax(1, it.lineHeight ? (o.height - 2 * o.padding) / it.lineHeight : 1);
                    while (it.lines.size() > fit) it.lines.removeLast();
                }
                bb.height = qMax(bb.height, it.rect.bottom() + 1);
            } else if (o.kind == ObjectKind::Picture) {
                it.image = QImage::fromData(o.picture);
            }
            grown.push_back(grew);
            bb.items.push_back(std::move(it));
        }
        if (bb.height > b.height) {
            // Boxes that reach the band's bottom stretch with it, so grid cells stay aligned.
            for (size_t i = 0; i < bb.items.size(); ++i) {
                PreparedItem& it = bb.items[i];
                const ReportObject& o = b.objects[i];
                if (it.kind == ObjectKind::Line) continue;
                if (grown[i] || o.y + o.height >= b.height) it.rect.setBottom(bb.height - 1);
            }
        }
        return bb;
    }

    void put(BuiltBand& bb) {
        PreparedPage& page = doc_.pages.back();
        for (PreparedItem& it : bb.items) {
            it.rect.translate(t_.page.marginLeft, y_);
            page.items.push_back(std::move(it));
        }
        y_ += bb.height;
    }

    void placeBand(const ReportBand& b) {
        BuiltBand bb = build(b);
        if (!placingHeaders_ && y_ > bodyTop_ && (b.startNewPage || y_ + bb.height > bottom_)) {
            newPage();
            bb = build(b);
        }
        put(bb);
    }

    void startPage(bool first) {
        doc_.pages.emplace_back();
        for (auto& r : pageRows_) r.clear();
        y_ = t_.page.marginTop;
        placingHeaders_ = true;
        const Scope savedScope = scope_;
        const int savedDs = curDs_, savedLine = line_;
        scope_ = {};
        if (first && title_) placeBand(*title_);
        if (pageHeader_ && (!first || pageHeader_->printOnFirstPage)) placeBand(*pageHeader_);
        if (inData_ && columnHeader_ && columnHeader_->repeatOnEveryPage) placeBand(*columnHeader_);
        scope_ = savedScope;
        curDs_ = savedDs;
        line_ = savedLine;
        placingHeaders_ = false;
        bodyTop_ = y_;
    }

    void finishPage() {
        if (pageFooter_ && (doc_.pages.size() > 1 || pageFooter_->printOnFirstPage)) {
            const Scope savedScope = scope_;
            const int savedDs = curDs_;
            scope_ = {};
            scope_.page = true;
            BuiltBand bb = build(*pageFooter_);
            y_ = paperH_ - t_.page.marginBottom - bb.height;
            put(bb);
            scope_ = savedScope;
            curDs_ = savedDs;
        }
    }

    void newPage() {
        finishPage();
        startPage(false);
    }

    std::vector<int> sectionRows(const Section& s, int parentDs) {
        std::vector<int> rows;
        if (s.ds < 0) {
            rows.push_back(0);
            return rows;
        }
        const ReportDataSet& ds = *ds_[size_t(s.ds)];
        const bool keyed = parentDs >= 0 && !s.data->masterKey.isEmpty() && !s.data->detailKey.isEmpty();
        Value key;
        int detailField = -1;
        if (keyed) {
            const int saved = curDs_;
            curDs_ = parentDs;
            field(QString(), s.data->masterKey, &key);
            curDs_ = saved;
            detailField = ds.fieldIndex(s.data->detailKey);
        }
        for (int r = 0; r < ds.rowCount(); ++r) {
            if (keyed && compareValues(Value::fromVariant(ds.value(r, detailField)), key) != 0) continue;
            rows.push_back(r);
        }
        return rows;
    }

    void placeWithScope(const ReportBand& b, int ds, const std::vector<int>* rows, int begin, int end) {
        scope_ = {ds, rows, begin, end, false};
        curDs_ = ds;
        placeBand(b);
    }

    void runSection(const Section& s, int parentDs) {
        const std::vector<int> rows = sectionRows(s, parentDs);
        if (rows.empty()) return;
        const int n = int(rows.size());
        const int G = int(s.headers.size());
        const int d = s.ds;
        auto setRow = [&](int k) {
            if (d >= 0) cursor_[size_t(d)] = rows[size_t(k)];
            curDs_ = d;
        };
        // Group keys of every row, outer level first.
        std::vector<std::vector<Value>> keys(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            setRow(k);
            for (const ReportBand* h : s.headers) keys[size_t(k)].push_back(groups_.at(h).evaluate(*this));
        }
        auto footerOf = [&](int level) -> const ReportBand* {
            const int i = G - 1 - level;
            return i >= 0 && i < int(s.footers.size()) ? s.footers[size_t(i)] : nullptr;
        };
        auto groupEnd = [&](int level, int from) {
            int e = from + 1;
            while (e < n) {
                bool same = true;
                for (int g = 0; g <= level && same; ++g) same = compareValues(keys[size_t(e)][size_t(g)], keys[size_t(from)][size_t(g)]) == 0;
                if (!same) break;
                ++e;
            }
            return e;
        };
        if (parentDs < 0 && columnHeader_ && !columnHeaderPlaced_) {
            columnHeaderPlaced_ = true;
            setRow(0);
            placeWithScope(*columnHeader_, d, &rows, 0, n);
            inData_ = true;
        }
        std::vector<int> groupStart(size_t(G), 0);
        for (int k = 0; k < n; ++k) {
            int changed = 0;
            if (k > 0) {
                changed = G;
                for (int g = 0; g < G; ++g) {
                    if (compareValues(keys[size_t(k)][size_t(g)], keys[size_t(k - 1)][size_t(g)]) != 0) {
                        changed = g;
                        break;
                    }
                }
                setRow(k - 1);
                for (int g = G - 1; g >= changed; --g)
                    if (const ReportBand* f = footerOf(g)) placeWithScope(*f, d, &rows, groupStart[size_t(g)], k);
            }
            setRow(k);
            for (int g = changed; g < G; ++g) {
                groupStart[size_t(g)] = k;
                placeWithScope(*s.headers[size_t(g)], d, &rows, k, groupEnd(g, k));
            }
            setRow(k);
            line_ = k + 1;
            placeWithScope(*s.data, d, &rows, 0, n);
            if (d >= 0) pageRows_[size_t(d)].push_back(rows[size_t(k)]);
            for (const Section& c : s.children) {
                runSection(c, d);
                setRow(k);
            }
        }
        setRow(n - 1);
        for (int g = G - 1; g >= 0; --g)
            if (const ReportBand* f = footerOf(g)) placeWithScope(*f, d, &rows, groupStart[size_t(g)], n);
        for (size_t i = size_t(G); i < s.footers.size(); ++i) placeWithScope(*s.footers[i], d, &rows, 0, n);
    }

    const ReportEngine& e_;
    const ReportTemplate& t_;
    int totalPages_;
    std::vector<const ReportDataSet*> ds_;
    std::vector<int> cursor_;
    std::vector<std::vector<int>> pageRows_;
    QHash<QString, QVariant> vars_;
    std::unordered_map<const ReportObject*, TemplateText> texts_;
    std::unordered_map<const ReportBand*, Expression> groups_;
    bool usesTotalPages_ = false;
    FontCache fonts_;

    const ReportBand* title_ = nullptr;
    const ReportBand* pageHeader_ = nullptr;
    const ReportBand* columnHeader_ = nullptr;
    const ReportBand* summary_ = nullptr;
    const ReportBand* pageFooter_ = nullptr;

    ReportDocument doc_;
    Scope scope_;
    int curDs_ = -1;
    int mainDs_ = -1;
    int line_ = 0;
    int y_ = 0;
    int bodyTop_ = 0;
    int bottom_ = 0;
    int paperH_ = 0;
    bool placingHeaders_ = false;
    bool inData_ = false;
    bool columnHeaderPlaced_ = false;
};

}  // namespace

// ---------------------------------------------------------------- document

QStringList ReportDocument::pageTexts(int index) const {
    QStringList out;
    if (index < 0 || index >= pageCount()) return out;
    for (const PreparedItem& it : pages[size_t(index)].items)
        if (it.kind == ObjectKind::Text) out << it.text();
    return out;
}

QPageLayout ReportDocument::pageLayout() const {
    QPageSize size;
    if (page.paper == QLatin1String("A4")) size = QPageSize(QPageSize::A4);
    else if (page.paper == QLatin1String("A5")) size = QPageSize(QPageSize::A5);
    else size = QPageSize(QSizeF(page.width / 10.0, page.height / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void ReportDocument::renderPage(QPainter& p, int index, double dpi) const {
    if (index < 0 || index >= pageCount()) return;
    const double s = dpi / 254.0;
    p.save();
    p.scale(s, s);
    const double fontDpi = p.device() ? p.device()->logicalDpiY() : 96;
    const ReportFont* lastSpec = nullptr;
    for (const PreparedItem& it : pages[size_t(index)].items) {
        const QRectF r(it.rect);
        switch (it.kind) {
        case ObjectKind::Line:
            p.setPen(QPen(it.color, it.frameWidth));
            p.drawLine(QPointF(it.rect.x(), it.rect.y()), QPointF(it.rect.x() + it.rect.width(), it.rect.y() + it.rect.height()));
            continue;
        case ObjectKind::Picture:
            if (!it.image.isNull() && !r.isEmpty()) {
                QSizeF sz = it.image.size();
                sz.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.x() + (r.width() - sz.width()) / 2, r.y() + (r.height() - sz.height()) / 2, sz.width(), sz.height());
                p.drawImage(target, it.image);
            }
            break;
        case ObjectKind::Rect:
        case ObjectKind::Text:
            if (it.fill.isValid()) p.fillRect(r, it.fill);
            break;
        }
        if (it.kind == ObjectKind::Text && !it.lines.isEmpty()) {
            if (!lastSpec || !(*lastSpec == it.font)) {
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
            if (it.vAlign == 1) y += (inner.height() - total) / 2;
            else if (it.vAlign == 2) y += inner.height() - total;
            const Qt::Alignment h = it.hAlign == 1 ? Qt::AlignHCenter : (it.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft);
            for (const QString& line : it.lines) {
                p.drawText(QRectF(inner.x(), y, inner.width(), it.lineHeight), int(h | Qt::AlignVCenter | Qt::TextDontClip), line);
                y += it.lineHeight;
            }
        }
        if (it.kind == ObjectKind::Rect && it.frame == FrameNone) {
            // A rectangle without frame bits draws its outline.
            p.setPen(QPen(it.color, it.frameWidth));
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
    const QSize px(int(std::lround(page.paperWidth() * dpi / 254.0)), int(std::lround(page.paperHeight() * dpi / 254.0)));
    QImage img(px, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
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
    if (to < 0 || to >= pageCount()) to = pageCount() - 1;
    from = qBound(0, from, to);
    QPainter p;
    if (!p.begin(&device)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = from; i <= to; ++i) {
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
        w.setResolution(600);
        w.setTitle(title);
        w.setCreator(QStringLiteral("lnjxc"));
        if (!paint(w, 600)) return {};
    }
    return bytes;
}

bool ReportDocument::writePdf(const QString& path, QString* error) const {
    const QByteArray bytes = pdfBytes();
    QSaveFile f(path);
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
        if (error) *error = foreignTemplateMessage(fileName.isEmpty() ? QStringLiteral("?") : fileName);
        return false;
    }
    template_ = std::move(t);
    return true;
}

bool ReportEngine::loadFile(const QString& path, QString* error) {
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = foreignTemplateMessage(name);
        return false;
    }
    return load(f.readAll(), error, name);
}

void ReportEngine::addDataSet(ReportDataSet ds) {
    for (ReportDataSet& d : dataSets_) {
        if (d.alias().compare(ds.alias(), Qt::CaseInsensitive) == 0) {
            d = std::move(ds);
            return;
        }
    }
    dataSets_.push_back(std::move(ds));
}

const ReportDataSet* ReportEngine::dataSet(const QString& alias) const {
    for (const ReportDataSet& d : dataSets_)
        if (d.alias().compare(alias, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

void ReportEngine::setVariable(const QString& name, const QVariant& value, const QString& category) {
    for (Variable& v : variables_) {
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
    return {};
}

void ReportEngine::declareVariables() {
    template_.variables.clear();
    for (const Variable& v : variables_) template_.variables.push_back({v.category, v.name, v.value});
}

ReportDocument ReportEngine::prepare() const {
    Layouter first(*this, 0);
    ReportDocument doc = first.run();
    if (!first.usesTotalPages()) return doc;
    Layouter second(*this, doc.pageCount());
    return second.run();
}

}  // namespace lnjxc::reports
