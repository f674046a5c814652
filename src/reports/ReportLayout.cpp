// The layout of a report: bands over pages, groups, master and detail sections.
#include "reports/ReportEngine.h"

#include "reports/ReportExpr.h"
#include "reports/ReportFonts.h"

#include <functional>
#include <unordered_map>

namespace lnjxc::reports {

using detail::breakLines;
using detail::FontCache;

namespace {

// One data band together with its group, column and footer bands. Its children are the detail
// sections, which run once for each of its rows.
struct Section {
    const ReportBand* data = nullptr;
    // Index into ds_, or -1 when the band names no known data set; the section then runs once.
    int ds = -1;
    std::vector<const ReportBand*> headers;  // outer to inner
    std::vector<const ReportBand*> footers;  // inner to outer, then data footers
    std::vector<const ReportBand*> columnHeaders;  // linked by name: before the rows, each time the section runs
    std::vector<Section> children;
};

bool isDataBand(const ReportBand& b) { return b.kind == BandKind::MasterData || b.kind == BandKind::DetailData; }

// The rows an aggregate covers: rows[begin, end) of data set ds, or, when page is set, the rows
// placed on the current page. The default (ds -1, no rows) means the whole data set.
struct Scope {
    int ds = -1;
    const std::vector<int>* rows = nullptr;
    int begin = 0, end = 0;
    bool page = false;
};

// A header placed again at the top of every new page while its rows continue.
struct Repeat {
    const ReportBand* band;
    int ds;
    const std::vector<int>* rows;
    // The scope range the band was first placed with, used again when it is reprinted.
    int begin, end;
    int row;    // the data set's row it was placed with
    int level;  // group level; -1 for a column header
};

// A band built for the current row: its height after text growth, and its items in band
// coordinates until put offsets them.
struct BuiltBand {
    int height = 0;
    std::vector<PreparedItem> items;
};

// One layout pass. It is also the expression context, and reads each field at its data set's
// cursor row.
class Layouter : public ExprContext {
public:
    Layouter(const ReportEngine& e, int totalPages) : e_(e), t_(e.reportTemplate()), totalPages_(totalPages) {
        for (const ReportDataSet& d : e.dataSets()) ds_.push_back(&d);
        cursor_.assign(ds_.size(), 0);
        pageRows_.resize(ds_.size());
        // Names are lower-cased here and in variable(), so variable lookup ignores case.
        for (const auto& v : e.variables()) vars_.insert(v.name.toLower(), v.value);
        for (const ReportBand& b : t_.bands) {
            for (const ReportObject& o : b.objects) {
                if (o.kind != ObjectKind::Text) continue;
                auto it = texts_.emplace(&o, TemplateText(o.text)).first;
                // Any text that reads PAGES makes prepare run a second pass.
                if (it->second.usesTotalPages()) usesTotalPages_ = true;
            }
            if (b.kind == BandKind::GroupHeader) {
                Expression ex;
                // The parse result is not checked; the Expression is stored either way and
                // evaluated per row in runSection.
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
        const std::vector<Section> sections = buildSections();
        // Set after buildSections because that finds the page footer, whose height is kept free at
        // the bottom of every page.
        bottom_ = paperH_ - t_.page.marginBottom - (pageFooter_ ? pageFooter_->height : 0);
        // Aggregates in the summary and the page footer fall back to this data set when no other
        // applies.
        if (!sections.empty()) mainDs_ = sections.front().ds;
        startPage(true);
        for (const Section& s : sections) runSection(s, -1);
        // With inData_ off, the unlinked column header is not repeated if the summary starts a new
        // page.
        inData_ = false;
        if (summary_) {
            scope_ = {};
            curDs_ = -1;
            placeBand(*summary_);
        }
        // Passing true lets the page footer obey printOnLastPage.
        finishPage(true);
        return std::move(doc_);
    }

    // The data bands as a tree of sections. Links by name say which band a
    // detail, column header or group band belongs to; a band without a link (or
    // with a name that is not a data band above it) goes by its position.
    std::vector<Section> buildSections() {
        struct Node {
            const ReportBand* band;
            const ReportBand* parent;
        };
        struct Attached {
            std::vector<const ReportBand*> headers, footers, columnHeaders;
        };
        std::vector<Node> nodes;
        std::unordered_map<const ReportBand*, Attached> attached;
        // The first data band with each name wins; later bands with that name cannot be linked to.
        QHash<QString, const ReportBand*> named;  // data bands by name, in order
        for (const ReportBand& b : t_.bands)
            if (isDataBand(b) && !b.name.isEmpty() && !named.contains(b.name)) named.insert(b.name, &b);
        auto linked = [&](const QString& name) { return name.isEmpty() ? nullptr : named.value(name); };
        const ReportBand* lastTop = nullptr;
        const ReportBand* last = nullptr;
        // Unlinked group headers wait here and become the headers of the next data band, in
        // template order (outer first).
        std::vector<const ReportBand*> pending;
        for (const ReportBand& b : t_.bands) {
            switch (b.kind) {
            // Only the first band of each page-level kind is used.
            case BandKind::ReportTitle: if (!title_) title_ = &b; break;
            case BandKind::PageHeader: if (!pageHeader_) pageHeader_ = &b; break;
            case BandKind::Summary: if (!summary_) summary_ = &b; break;
            case BandKind::PageFooter: if (!pageFooter_) pageFooter_ = &b; break;
            case BandKind::ColumnHeader:
                if (const ReportBand* d = linked(b.dataBand)) attached[d].columnHeaders.push_back(&b);
                else if (!columnHeader_) columnHeader_ = &b;
                break;
            case BandKind::GroupHeader:
                if (const ReportBand* d = linked(b.dataBand)) attached[d].headers.push_back(&b);
                else pending.push_back(&b);
                break;
            case BandKind::GroupFooter:
                if (const ReportBand* d = linked(b.dataBand)) attached[d].footers.push_back(&b);
                else if (last) attached[last].footers.push_back(&b);
                break;
            case BandKind::MasterData:
            case BandKind::DetailData: {
                Attached& a = attached[&b];
                a.headers.insert(a.headers.end(), pending.begin(), pending.end());
                pending.clear();
                const ReportBand* parent = nullptr;
                if (b.kind == BandKind::DetailData) {
                    // A named master must come before the detail (no band is its own ancestor).
                    const ReportBand* m = linked(b.master);
                    for (const Node& n : nodes)
                        if (n.band == m) parent = m;
                    // Without a valid master, a detail attaches to the last top-level band; a
                    // detail with no data band before it becomes top-level.
                    if (!parent) parent = lastTop;
                }
                if (!parent) lastTop = &b;
                nodes.push_back({&b, parent});
                last = &b;
                break;
            }
            }
        }
        // Children are the later nodes whose parent is this band, in template order. A parent
        // always comes before its children in nodes, so the recursion ends.
        std::function<Section(size_t)> make = [&](size_t i) {
            Section s;
            s.data = nodes[i].band;
            s.ds = dataSetIndex(s.data->dataSet);
            Attached& a = attached[s.data];
            s.headers = std::move(a.headers);
            s.footers = std::move(a.footers);
            s.columnHeaders = std::move(a.columnHeaders);
            for (size_t j = i + 1; j < nodes.size(); ++j)
                if (nodes[j].parent == s.data) s.children.push_back(make(j));
            return s;
        };
        std::vector<Section> sections;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!nodes[i].parent) sections.push_back(make(i));
        return sections;
    }

    // ExprContext
    bool field(const QString& dataSet, const QString& name, Value* out) override {
        // An empty data set means the current one. Otherwise the name is looked up among the
        // aliases, ignoring case.
        const int d = dataSet.isEmpty() ? curDs_ : dataSetIndex(dataSet);
        if (d < 0) return false;
        const ReportDataSet& ds = *ds_[size_t(d)];
        const int f = ds.fieldIndex(name);
        if (f < 0) return false;
        *out = Value::fromVariant(ds.value(cursor_[size_t(d)], f));
        // A numeric field whose value arrives as text is turned into a number with numText.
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
        // The number of pages begun so far, which is the current page's number.
        if (up == QLatin1String("PAGE")) return Value::num(Decimal(int(doc_.pages.size())));
        // 0 in the first pass; the second pass gets the first pass's page count.
        if (up == QLatin1String("PAGES")) return Value::num(Decimal(totalPages_));
        // Any other name is LINE: the 1-based row index within the running section.
        return Value::num(Decimal(line_));
    }
    Value aggregate(Aggregate kind, const ExprNode* arg) override {
        const QString named = firstDataSet(arg);
        // The data set is the one named by the argument's first qualified field, else the scope's,
        // else the current one.
        int d = named.isEmpty() ? (scope_.ds >= 0 ? scope_.ds : curDs_) : dataSetIndex(named);
        if (d < 0 && named.isEmpty()) d = mainDs_;  // summary and page footer: the report's main data
        if (d < 0) return kind == Aggregate::Count ? Value::num(Decimal()) : Value::null();
        std::vector<int> all;
        const std::vector<int>* rows;
        int b = 0, e = 0;
        // The rows are the page's rows in a page footer, the scope's range when it is for the same
        // data set, and otherwise every row of the data set.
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
        // The cursor and the current data set move over each row and are restored afterwards, so
        // the band being built still reads its own row.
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
            // Null values are skipped and not counted, while COUNT() with no argument counts every
            // row. For example, with values 10, null and 20: SUM is 30, COUNT(x) is 2 and AVG is
            // 15.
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
        // AVG over no counted rows is null rather than a division by zero.
        case Aggregate::Avg: return count ? Value::num(sum / Decimal(count)) : Value::null();
        case Aggregate::Min:
        case Aggregate::Max: return best;
        }
        return Value::null();
    }

private:
    int dataSetIndex(const QString& alias) const {
        if (alias.isEmpty()) return -1;
        // The first alias that matches, ignoring case, wins.
        for (size_t i = 0; i < ds_.size(); ++i)
            if (ds_[i]->alias().compare(alias, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

    // Evaluates each text object for the current row and measures it. The band's height becomes
    // the lowest bottom of any text box, but never less than its designed height.
    BuiltBand build(const ReportBand& b) {
        BuiltBand bb;
        bb.height = b.height;
        std::vector<bool> grown;
        for (const ReportObject& o : b.objects) {
            PreparedItem it = detail::itemOf(o);
            bool grew = false;
            if (o.kind == ObjectKind::Text) {
                const QString text = texts_.at(&o).evaluate(*this, o.format, o.blankWhenZero);
                it.lines = breakLines(text, fonts_.get(o.font, t_.fontFamily), o.width - 2 * o.padding, o.wordWrap, &it.lineHeight);
                // For example, 3 lines of 40 dots with padding 5 need 130. A growable box 100 high
                // then becomes 130.
                const int need = int(it.lines.size()) * it.lineHeight + 2 * o.padding;
                // A band that may not grow keeps every box at its designed size.
                const bool canGrow = o.canGrow && b.canGrow;
                if (canGrow && need > o.height) {
                    it.rect.setHeight(need);
                    grew = true;
                } else if (!canGrow) {
                    // A fixed box shows the lines that fit (at least one).
                    const int fit = qMax(1, it.lineHeight ? (o.height - 2 * o.padding) / it.lineHeight : 1);
                    while (it.lines.size() > fit) it.lines.removeLast();
                }
                // QRect::bottom() is y+height-1, so adding 1 gives the box's lower edge.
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
                // Only a box that grew, or that reached the designed bottom edge, is stretched;
                // lines keep their designed rect.
                if (grown[i] || o.y + o.height >= b.height) it.rect.setBottom(bb.height - 1);
            }
        }
        return bb;
    }

    void put(BuiltBand& bb) {
        PreparedPage& page = doc_.pages.back();
        for (PreparedItem& it : bb.items) {
            // Band coordinates become page coordinates: the left margin across, the current y
            // down.
            it.rect.translate(t_.page.marginLeft, y_);
            page.items.push_back(std::move(it));
        }
        y_ += bb.height;
    }

    void placeBand(const ReportBand& b) {
        BuiltBand bb = build(b);
        // A band moves to a new page when it asks for one or no longer fits above the footer. This
        // never happens while headers are placed or at the top of the body, so a band taller than
        // a page is placed as it is rather than forcing endless new pages.
        if (!placingHeaders_ && y_ > bodyTop_ && (b.startNewPage || y_ + bb.height > bottom_)) {
            newPage();
            // Built again because PAGE and the page's aggregates differ on the new page.
            bb = build(b);
        }
        put(bb);
    }

    void startPage(bool first) {
        doc_.pages.emplace_back();
        // Page aggregates start fresh on each page.
        for (auto& r : pageRows_) r.clear();
        y_ = t_.page.marginTop;
        placingHeaders_ = true;
        const Scope savedScope = scope_;
        // The body's scope, current data set and line are saved, so it resumes where it stopped
        // after the headers are placed.
        const int savedDs = curDs_, savedLine = line_;
        scope_ = {};
        if (first && title_) placeBand(*title_);
        if (pageHeader_ && (!first || pageHeader_->printOnFirstPage)) placeBand(*pageHeader_);
        if (inData_ && columnHeader_ && columnHeader_->repeatOnEveryPage) placeBand(*columnHeader_);
        if (!repeat_.empty()) {
            const std::vector<int> savedCursor = cursor_;
            for (const Repeat& r : repeat_) {
                // Each repeated header reads the row it was first placed with.
                if (r.ds >= 0) cursor_[size_t(r.ds)] = r.row;
                placeWithScope(*r.band, r.ds, r.rows, r.begin, r.end);
            }
            cursor_ = savedCursor;
        }
        scope_ = savedScope;
        curDs_ = savedDs;
        line_ = savedLine;
        placingHeaders_ = false;
        // Bands placed from here on may move to a new page.
        bodyTop_ = y_;
    }

    void finishPage(bool last = false) {
        // The page footer prints on the first page only with printOnFirstPage, and on the last
        // page only with printOnLastPage.
        if (pageFooter_ && (doc_.pages.size() > 1 || pageFooter_->printOnFirstPage) && (!last || pageFooter_->printOnLastPage)) {
            const Scope savedScope = scope_;
            const int savedDs = curDs_;
            scope_ = {};
            scope_.page = true;
            BuiltBand bb = build(*pageFooter_);
            // The footer is pinned above the bottom margin whatever y_ is, with page scope so its
            // aggregates cover this page's rows.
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
        // A section without a data set runs once, with row 0 as its only row.
        if (s.ds < 0) {
            rows.push_back(0);
            return rows;
        }
        const ReportDataSet& ds = *ds_[size_t(s.ds)];
        // A detail with both keys keeps only the rows whose detail key equals the master key at
        // the parent's cursor; otherwise it keeps every row.
        const bool keyed = parentDs >= 0 && !s.data->masterKey.isEmpty() && !s.data->detailKey.isEmpty();
        Value key;
        int detailField = -1;
        if (keyed) {
            const int saved = curDs_;
            curDs_ = parentDs;
            // Read through field() with curDs_ switched, so the numeric-text conversion also
            // applies to the master key.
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
        // Sets the aggregate scope and the current data set for the one band placed next.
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
        // Footers are stored inner to outer, so group level g (0 = outermost) maps to index G-1-g.
        // With 2 headers, level 0 uses footers[1]. Footers beyond G are data footers.
        auto footerOf = [&](int level) -> const ReportBand* {
            const int i = G - 1 - level;
            return i >= 0 && i < int(s.footers.size()) ? s.footers[size_t(i)] : nullptr;
        };
        // Returns the first row after `from` where any key at levels 0 to level differs; the
        // header's scope is [from, end).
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
        // The unlinked column header is placed once, before the first top-level section's rows,
        // and only from then may it repeat on new pages.
        if (parentDs < 0 && columnHeader_ && !columnHeaderPlaced_) {
            columnHeaderPlaced_ = true;
            setRow(0);
            placeWithScope(*columnHeader_, d, &rows, 0, n);
            inData_ = true;
        }
        // Headers that come again at the top of each page while this section runs.
        const size_t repeatBase = repeat_.size();
        auto keepRepeating = [&](const ReportBand* b, int level, int begin, int end, int k) {
            repeat_.push_back({b, d, &rows, begin, end, d >= 0 ? rows[size_t(k)] : 0, level});
        };
        for (const ReportBand* h : s.columnHeaders) {
            setRow(0);
            placeWithScope(*h, d, &rows, 0, n);
            if (h->repeatOnEveryPage) keepRepeating(h, -1, 0, n, 0);
        }
        std::vector<int> groupStart(size_t(G), 0);
        // For each row the loop finds the outermost key level that changed and closes the previous
        // row's footers from inner to that level. It then drops repeats at or inside that level,
        // opens headers, places the data band and runs the detail sections. For example, keys
        // (A,x) then (A,y) close and reopen only level 1.
        for (int k = 0; k < n; ++k) {
            int changed = 0;
            if (k > 0) {
                // changed = G means no group key changed.
                changed = G;
                for (int g = 0; g < G; ++g) {
                    if (compareValues(keys[size_t(k)][size_t(g)], keys[size_t(k - 1)][size_t(g)]) != 0) {
                        changed = g;
                        break;
                    }
                }
                // Footers read the last row of the group they close.
                setRow(k - 1);
                for (int g = G - 1; g >= changed; --g)
                    if (const ReportBand* f = footerOf(g)) placeWithScope(*f, d, &rows, groupStart[size_t(g)], k);
            }
            setRow(k);
            while (repeat_.size() > repeatBase && repeat_.back().level >= changed) repeat_.pop_back();
            for (int g = changed; g < G; ++g) {
                groupStart[size_t(g)] = k;
                const int end = groupEnd(g, k);
                placeWithScope(*s.headers[size_t(g)], d, &rows, k, end);
                if (s.headers[size_t(g)]->reprintOnNewPage) keepRepeating(s.headers[size_t(g)], g, k, end, k);
            }
            setRow(k);
            line_ = k + 1;
            // The data band's scope is the whole section, so its aggregates cover all of its rows.
            placeWithScope(*s.data, d, &rows, 0, n);
            // Recorded for page-footer aggregates.
            if (d >= 0) pageRows_[size_t(d)].push_back(rows[size_t(k)]);
            for (const Section& c : s.children) {
                runSection(c, d);
                // Restores this section's row and current data set after the child section moved
                // them.
                setRow(k);
            }
        }
        // At the end every group closes, inner first, and then the data footers follow with the
        // whole section in scope.
        setRow(n - 1);
        for (int g = G - 1; g >= 0; --g)
            if (const ReportBand* f = footerOf(g)) placeWithScope(*f, d, &rows, groupStart[size_t(g)], n);
        for (size_t i = size_t(G); i < s.footers.size(); ++i) placeWithScope(*s.footers[i], d, &rows, 0, n);
        // Drops this section's repeats, which point to the local rows vector, so nothing reprints
        // them after the section ends.
        repeat_.erase(repeat_.begin() + std::ptrdiff_t(repeatBase), repeat_.end());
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
    std::vector<Repeat> repeat_;
};

}  // namespace

ReportDocument ReportEngine::prepare() const {
    // The first pass sees PAGES as 0. Only when some text reads PAGES does a second pass run with
    // the first pass's page count.
    Layouter first(*this, 0);
    ReportDocument doc = first.run();
    if (!first.usesTotalPages()) return doc;
    Layouter second(*this, doc.pageCount());
    return second.run();
}

}  // namespace lnjxc::reports
