// The designer and the form's data: fields dropped on bands, tables, the
// names a template reads that the form lacks, and sample rows for the preview.
#include "reports/ReportDefaults.h"
#include "reports/ReportDesign.h"
#include "reports/ReportExpr.h"

#include <QDate>
#include <algorithm>

namespace lnjxc::reports {

namespace {

// Heights and widths here are in 0.1 mm, the template's unit. kFieldHeight is the height of every
// loose field box dropped on a band, and of a new data band made by insertTable.
constexpr int kFieldHeight = 60;     // 6 mm: a line of 10-point text with its padding
constexpr int kValueWidth = 300;     // a bound text beside its caption
// kColumnWidth is the least width of a column dropped on a band, and the width each table column
// falls back to. kLeastColumn is the narrowest even share insertTable accepts before falling back
// to kColumnWidth.
constexpr int kColumnWidth = 250;    // a new column
constexpr int kLeastColumn = 150;

}  // namespace

// A field with a caption is always offered. One without a caption is offered only when no field of
// the set has one, so a set with no captions at all shows every column.
bool design::isOffered(const ReportDataSet& d, const ReportField& f) {
    if (!f.caption.isEmpty()) return true;
    return std::none_of(d.fields().begin(), d.fields().end(), [](const ReportField& x) { return !x.caption.isEmpty(); });
}

// Gives the tag a text box prints the entry by. A data field uses fieldTag and falls back to
// [alias.name] when that is empty. A variable becomes [name]. A system entry carries its whole
// text, tags included.
QString design::tagOf(const DesignField& f) {
    switch (f.kind) {
    case DesignField::Kind::Field: {
        const QString t = fieldTag(f.dataSet, f.name);
        return t.isEmpty() ? u'[' + f.dataSet + u'.' + f.name + u']' : t;
    }
    case DesignField::Kind::Variable: return u'[' + f.name + u']';
    case DesignField::Kind::System: return f.text;
    }
    // Reached only for a kind value outside the three cases, and gives an empty tag.
    return {};
}

namespace {

using design::tagOf;

// The column header above a data band, made (linked by name, just above the
// rows) when there is none yet. Returns its index; `data` follows the insert.
int ensureHeader(ReportTemplate& t, int* data) {
    const int h = design::headerOf(t, *data);
    if (h >= 0) return h;
    ReportBand head;
    head.kind = BandKind::ColumnHeader;
    head.height = 70;
    head.dataBand = t.bands[size_t(*data)].name;
    // The header goes in at the data band's own index and pushes the rows one down. With *data =
    // 3, the header lands at 3, 3 is returned and *data becomes 4. Callers must use the updated
    // index afterwards.
    t.bands.insert(t.bands.begin() + *data, head);
    return (*data)++;
}

// Right edge of the cells of a band (0 when empty).
int rightEdge(const ReportBand& b) {
    int right = 0;
    // Right edges decide, not object order. Cells at x 0–250 and 250–500 give 500, so a new column
    // starts flush after the furthest reach.
    for (const ReportObject& o : b.objects) right = std::max(right, o.x + o.width);
    return right;
}

// A column: caption cell in the header, bound cell in the rows, both at x.
void addColumn(ReportTemplate& t, int header, int data, int x, int w, const DesignField& f, DesignSelection& s) {
    // Only the objects vectors grow, never t.bands, so hb stays valid after db is taken. Each new
    // cell is selected by its index at the end of its band.
    ReportBand& hb = t.bands[size_t(header)];
    hb.objects.push_back(gridHeaderCell(x, w, hb.height, f.name));
    s.objects.push_back({header, int(hb.objects.size()) - 1});
    ReportBand& db = t.bands[size_t(data)];
    // The bound cell gets alignment 2 for numeric fields or number formats, while the header
    // caption keeps the default. Only the bound cell is marked canGrow.
    ReportObject cell = gridCell(x, w, db.height, tagOf(f), f.numeric || isNumberFormat(f.format) ? 2 : 0);
    cell.format = f.format;
    cell.canGrow = true;
    db.objects.push_back(cell);
    s.objects.push_back({data, int(db.objects.size()) - 1});
}

}  // namespace

// Replaces, rather than merges, the sets and variables that dataSet() and unknownReferences look
// in.
void ReportDesign::setData(std::vector<ReportDataSet> dataSets, std::vector<ReportEngine::Variable> variables) {
    dataSets_ = std::move(dataSets);
    variables_ = std::move(variables);
}

// Case-insensitive linear search in which the first matching alias wins. nullptr means no set has
// that alias.
const ReportDataSet* ReportDesign::dataSet(const QString& alias) const {
    for (const ReportDataSet& d : dataSets_)
        if (d.alias().compare(alias, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

// A fixed list of page, page-count, date, time and other entries. Each keeps its label as name and
// the tag text it inserts as text; only the date and time entries carry a format.
std::vector<DesignField> ReportDesign::systemFields() {
    auto sys = [](const char16_t* label, const char16_t* text, const QString& format = {}) {
        DesignField f;
        f.kind = DesignField::Kind::System;
        f.name = QString::fromUtf16(label);
        f.text = QString::fromUtf16(text);
        f.format = format;
        return f;
    };
    return {sys(u"页码", u"第[PAGE]页"),
            sys(u"总页数", u"共[PAGES]页"),
            sys(u"页码/总页数", u"第[PAGE]页 共[PAGES]页"),
            sys(u"日期", u"[DATE]", QStringLiteral("yyyy-MM-dd")),
            sys(u"时间", u"[NOW]", QStringLiteral("HH:mm")),
            sys(u"操作员", u"操作员：[操作员]"),
            sys(u"单位名称", u"[单位名称]")};
}

// Out-of-range bands are ignored, and negative positions are clamped to 0, so a drop left of or
// above the band lands at its edge. column is decided from t_ before edit runs.
void ReportDesign::dropField(int band, QPoint pos, const DesignField& f) {
    if (band < 0 || size_t(band) >= t_.bands.size()) return;
    pos.setX(std::max(0, pos.x()));
    pos.setY(std::max(0, pos.y()));
    const ReportBand& target = t_.bands[size_t(band)];
    // A band of rows takes fields of its own data as columns.
    const bool column = f.kind == DesignField::Kind::Field && design::isDataKind(target.kind) &&
                        target.dataSet.compare(f.dataSet, Qt::CaseInsensitive) == 0 &&
                        (target.kind == BandKind::DetailData || headerOf(band) >= 0);
    // The lambda changes the template and selection it is handed. The selection is cleared first,
    // so only the new objects end up selected.
    edit(QStringLiteral("插入字段"), [&](ReportTemplate& t, DesignSelection& s) {
        s = {};
        // A field of the band's own set becomes a column in a DetailData band, which gets a header
        // through ensureHeader if it lacks one. A MasterData band becomes a column only when it
        // already has a header; otherwise it gets the loose caption and value below.
        if (column) {
            int data = band;
            const int header = ensureHeader(t, &data);
            const ReportBand& db = t.bands[size_t(data)];
            // Dropped onto a column: the new one goes after the last.
            const bool onCell = std::any_of(db.objects.begin(), db.objects.end(),
                                            [&pos](const ReportObject& o) { return pos.x() >= o.x && pos.x() < o.x + o.width; });
            // Example: with cells at 0–250 and 250–500, a drop at x 100 falls inside a cell, so
            // the column goes at 500. A drop at x 700 is free space, so the column goes at 700.
            const int x = onCell ? rightEdge(db) : pos.x();
            const int w = std::max(kColumnWidth, design::textWidth(f.name, 9, 8));
            addColumn(t, header, data, x, w, f, s);
            return;
        }
        ReportBand& b = t.bands[size_t(band)];
        // Example: a drop at y 100 in an 80-high band ends at 160, so the band becomes 160 high. A
        // band already taller keeps its height.
        const int h = kFieldHeight;
        if (f.kind == DesignField::Kind::System) {
            // A system entry is a single box holding its whole tag text, at least 250 wide.
            ReportObject o = textBox(pos.x(), pos.y(), std::max(250, design::textWidth(f.text, 10, 5)), h, tagOf(f));
            o.format = f.format;
            b.objects.push_back(o);
            s.objects.push_back({band, int(b.objects.size()) - 1});
        } else {
            // Any other field becomes a caption box sized to its text, plus a value box
            // kValueWidth wide just right of it. Both are selected, in push order.
            const QString caption = f.name + QStringLiteral("：");
            ReportObject cap = textBox(pos.x(), pos.y(), design::textWidth(caption, 10, 5), h, caption);
            ReportObject value = textBox(pos.x() + cap.width, pos.y(), kValueWidth, h, tagOf(f));
            value.format = f.format;
            if (f.numeric || isNumberFormat(f.format)) value.hAlign = 2;
            b.objects.push_back(cap);
            b.objects.push_back(value);
            s.objects.push_back({band, int(b.objects.size()) - 2});
            s.objects.push_back({band, int(b.objects.size()) - 1});
        }
        // The band grows to take what was dropped at its bottom.
        b.height = std::max(b.height, pos.y() + h);
    });
}

void ReportDesign::insertTable(int band, const QString& alias, const std::vector<DesignField>& fields) {
    // An empty field list changes nothing and starts no edit.
    if (fields.empty()) return;
    edit(QStringLiteral("插入表格"), [&](ReportTemplate& t, DesignSelection& s) {
        s = {};
        // The given band is used only if it is a data band of this alias. Otherwise the first band
        // showing the alias is used, and -1 when there is none.
        int data = band >= 0 && size_t(band) < t.bands.size() && design::isDataKind(t.bands[size_t(band)].kind) &&
                           t.bands[size_t(band)].dataSet.compare(alias, Qt::CaseInsensitive) == 0
                       ? band
                       : design::firstBandOf(t, alias);
        if (data < 0) {
            // No band shows these rows yet: a master band, or the detail of the last master.
            ReportBand b;
            b.dataSet = alias;
            b.height = kFieldHeight;
            b.kind = BandKind::MasterData;
            // The new band goes before the first Summary or PageFooter, or at the end. Each data
            // band passed on the way makes it DetailData, mastered by the last such band. Example:
            // PageHeader, MasterData A, PageFooter puts it at index 2 as the detail of A.
            int at = int(t.bands.size());
            for (size_t i = 0; i < t.bands.size(); ++i) {
                const BandKind k = t.bands[i].kind;
                if (k == BandKind::Summary || k == BandKind::PageFooter) {
                    at = int(i);
                    break;
                }
                if (design::isDataKind(k)) {
                    b.kind = BandKind::DetailData;
                    b.master = t.bands[i].name;
                }
            }
            t.bands.insert(t.bands.begin() + at, b);
            // Runs after the insert, so the new band is included.
            design::nameDataBands(t);
            data = at;
        }
        const int header = ensureHeader(t, &data);
        // usable is the paper width between the margins. Columns start at the band's current right
        // edge.
        const int usable = t.page.paperWidth() - t.page.marginLeft - t.page.marginRight;
        int x = rightEdge(t.bands[size_t(data)]);
        const int n = int(fields.size());
        const int room = usable - x;
        // Example: usable 1900, x 0, three fields gives room/n = 633, which is at least 150. The
        // columns are 633 and 633, and the last is 1900 − 1266 = 634. When room/n is under 150,
        // every column is kColumnWidth (250) wide, whatever room is left.
        const int w = room / n >= kLeastColumn ? room / n : kColumnWidth;
        for (int i = 0; i < n; ++i) {
            // The last column takes what the even shares leave over.
            const int width = room / n >= kLeastColumn && i == n - 1 ? usable - x : w;
            addColumn(t, header, data, x, width, fields[size_t(i)], s);
            x += width;
        }
    });
}

// Collects, once each, what the template reads that the data lacks. A data band's missing set is
// listed as 〔alias〕, unknown names from group expressions and text objects as [name] or
// [set.name], and unknown key fields as [key].
QStringList ReportDesign::unknownReferences() const {
    QStringList out;
    auto report = [&out](const QString& s) {
        if (!out.contains(s)) out << s;
    };
    // A qualified reference needs that set to have the field. An unqualified one may match a
    // variable name case-insensitively or a field of any set.
    auto known = [this](const ExprReference& r) {
        if (!r.dataSet.isEmpty()) {
            const ReportDataSet* d = dataSet(r.dataSet);
            return d && d->fieldIndex(r.name) >= 0;
        }
        for (const ReportEngine::Variable& v : variables_)
            if (v.name.compare(r.name, Qt::CaseInsensitive) == 0) return true;
        return std::any_of(dataSets_.begin(), dataSets_.end(), [&r](const ReportDataSet& d) { return d.fieldIndex(r.name) >= 0; });
    };
    auto check = [&](const std::vector<ExprReference>& refs) {
        for (const ExprReference& r : refs)
            if (!known(r)) report(u'[' + (r.dataSet.isEmpty() ? r.name : r.dataSet + u'.' + r.name) + u']');
    };
    for (const ReportBand& b : t_.bands) {
        if (design::isDataKind(b.kind) && !b.dataSet.isEmpty() && !dataSet(b.dataSet)) report(QStringLiteral("〔") + b.dataSet + QStringLiteral("〕"));
        if (!b.groupBy.isEmpty()) {
            Expression e;
            // A group expression that fails to parse is skipped rather than reported.
            if (Expression::parse(b.groupBy, &e)) check(e.references());
        }
        // Each key counts as found when any set has a field of that name.
        for (const QString& key : {b.masterKey, b.detailKey}) {
            if (key.isEmpty()) continue;
            // The master key is a field of the master's rows, the detail key one of the band's own.
            const bool found = std::any_of(dataSets_.begin(), dataSets_.end(), [&key](const ReportDataSet& d) { return d.fieldIndex(key) >= 0; });
            if (!found) report(u'[' + key + u']');
        }
        // Only Text objects are checked for references.
        for (const ReportObject& o : b.objects)
            if (o.kind == ObjectKind::Text) check(TemplateText(o.text).references());
    }
    return out;
}

// Builds preview rows from a set's field list. fields is captured by value, so the generator does
// not refer to shape.
ReportDataSet ReportDesign::sampleData(const ReportDataSet& shape, int rows) {
    const std::vector<ReportField> fields = shape.fields();
    return ReportDataSet(shape.alias(), fields, rows, [fields](int row, int field) -> QVariant {
        const ReportField& f = fields[size_t(field)];
        const QString label = f.caption.isEmpty() ? f.column : f.caption;
        // Numeric fields give text such as 100.50 for row 0 and 200.50 for row 1. A label
        // containing 日期 gives today's date. Any other field gives its label followed by the row
        // number counted from 1.
        if (f.numeric || isNumberFormat(f.format)) return QStringLiteral("%1.50").arg((row + 1) * 100);
        if (label.contains(QStringLiteral("日期"))) return QDate::currentDate();
        return QString(label + QString::number(row + 1));
    });
}

}  // namespace lnjxc::reports
