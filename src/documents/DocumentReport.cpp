/*
 * Turns a stock document into what its report templates read, and builds the template it prints
 * with when it has none. headerDataSet snapshots the kind's header fields into a one-row data set,
 * with the rules' extra fields replacing matching values or appended after them. lineDataSet
 * copies every line into a table. fillDocumentReport registers both data sets, then the variables:
 * live ones from the session, or the designer's samples. defaultDocumentTemplate(kind) sorts the
 * header fields into head, foot and signature groups and picks the line columns. The
 * PrintedDocument overload then reworks the title and summary bands of a list template.
 */
#include "documents/DocumentReport.h"

#include "data/Session.h"
#include "documents/DocumentModel.h"
#include "reports/ReportDefaults.h"

#include <algorithm>
#include <memory>

namespace lnjxc::documents {

using namespace lnjxc::reports;

namespace {

// A header field counts as a number only when its snapshot value holds a Decimal; no other numeric
// type is tested.
bool isDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

// Header fields printed above the lines, below them, and at the very end, in
// the order a receipt is read.
enum class Place { Head, Foot, Signature, None };
// A name's position in this list is also its sort key in sortBy, so listing a field both puts it
// in the head and orders it there.
const QStringList& headOrder() {
    static const QStringList head{QStringLiteral("BillNo"), QStringLiteral("dtDate"), QStringLiteral("StoreName"),
                                  QStringLiteral("StoreName2"), QStringLiteral("UnitName"), QStringLiteral("wply"),
                                  QStringLiteral("Handler"), QStringLiteral("InvoiceNo"), QStringLiteral("SHXX"),
                                  QStringLiteral("memo")};
    return head;
}
const QStringList& footOrder() {
    static const QStringList foot{QStringLiteral("zsl"), QStringLiteral("zje"), QStringLiteral("yhe"), QStringLiteral("fkfs"),
                                  QStringLiteral("fkje"), QStringLiteral("wfje")};
    return foot;
}
// The head list is tested before the foot list, so a name in both counts as head. A field in
// neither list, and not OptName, is left out of the default template.
Place placeOf(const QString& field) {
    if (headOrder().contains(field, Qt::CaseInsensitive)) return Place::Head;
    if (footOrder().contains(field, Qt::CaseInsensitive)) return Place::Foot;
    if (field.compare(QLatin1String("OptName"), Qt::CaseInsensitive) == 0) return Place::Signature;
    return Place::None;
}
// stable_sort keeps the kind's own order among fields with equal keys.
void sortBy(std::vector<PrintedField>& fields, const QStringList& order) {
    std::stable_sort(fields.begin(), fields.end(), [&order](const PrintedField& a, const PrintedField& b) {
        return order.indexOf(a.field) < order.indexOf(b.field);
    });
}

// dtDate prints as a date, and zsl drops trailing zeros (3.50 prints 3.5). Every other foot field
// except fkfs shows two to four decimals (12.5 prints 12.50). All the rest print as they stand.
QString formatOf(const QString& field) {
    if (field.compare(QLatin1String("dtDate"), Qt::CaseInsensitive) == 0) return QStringLiteral("yyyy-MM-dd");
    if (field.compare(QLatin1String("zsl"), Qt::CaseInsensitive) == 0) return QStringLiteral("0.##");
    if (placeOf(field) == Place::Foot && field.compare(QLatin1String("fkfs"), Qt::CaseInsensitive) != 0) return QStringLiteral("0.00##");
    return {};
}

// Free texts (the contact text, the remark) take a row of their own.
bool wideField(const QString& field) {
    return field.compare(QLatin1String("SHXX"), Qt::CaseInsensitive) == 0 || field.compare(QLatin1String("memo"), Qt::CaseInsensitive) == 0;
}

// "caption：[报表字段.caption]" pairs, three to a row, from `top`; returns the height used.
int placePairs(std::vector<ReportObject>& out, const std::vector<PrintedField>& fields, int top, int usable) {
    // Three equal columns across the usable width, 60 units per row. Example: A, SHXX, B. A lands
    // at row 0, column 0. SHXX is wide and col is 1, so it moves to row 1 at full width and pushes
    // the row on to 2. B takes row 2, column 0. The result is (2 + 1) * 60 = 180.
    const int perRow = 3, rowHeight = 60, w = usable / perRow;
    int row = 0, col = 0;
    for (const PrintedField& a : fields) {
        const bool wide = wideField(a.field);
        if (wide && col != 0) ++row, col = 0;
        ReportObject o = textObject(col * w, top + row * rowHeight, wide ? usable : w, rowHeight,
                                    a.caption + QStringLiteral("：") + fieldTag(headerDataSetName(), a.caption), 10, false, 0);
        o.format = a.format;
        out.push_back(o);
        if (wide || ++col == perRow) ++row, col = 0;
    }
    // A row that is only partly filled still takes its full height.
    return (row + (col != 0 ? 1 : 0)) * rowHeight;
}

}  // namespace

// Word wrap is off, so the text stays on one line and overflows its box instead of growing it.
ReportObject textObject(int x, int y, int w, int h, const QString& text, double points, bool bold, int align) {
    ReportObject o = textBox(x, y, w, h, text);
    o.font.pointSize = points;
    o.font.bold = bold;
    o.hAlign = align;
    o.wordWrap = false;
    return o;
}

ReportDataSet headerDataSet(const DocumentModel& doc) {
    std::vector<ReportField> fields;
    auto values = std::make_shared<std::vector<QVariant>>();
    std::vector<ReportAlias> aliases = doc.kind().headerFields;
    std::vector<ReportAlias> extra;
    std::vector<QVariant> extraValues;
    // The kind's rules or template supply extra fields and their values for this document.
    doc.kind().rulesOrTemplate().reportHeaderExtras(doc, extra, extraValues);
    // Padding with invalid QVariants keeps each extra value at its field's index, even when fewer
    // values than fields came back.
    extraValues.resize(extra.size());
    auto extraAt = [&extra](const QString& field) {
        return std::find_if(extra.begin(), extra.end(),
                            [&field](const ReportAlias& a) { return a.field.compare(field, Qt::CaseInsensitive) == 0; });
    };
    std::vector<bool> placed(extra.size(), false);
    // An extra field that matches a kind field, ignoring case, supplies that field's value in
    // place; the kind's position and caption stay.
    for (const ReportAlias& a : aliases) {
        const auto it = extraAt(a.field);
        if (it == extra.end()) {
            values->push_back(doc.headerValue(a.field));
        } else {
            const size_t i = size_t(it - extra.begin());
            values->push_back(extraValues[i]);
            placed[i] = true;
        }
    }
    // Extras that matched no kind field are appended after the kind's fields, in their own order.
    for (size_t i = 0; i < extra.size(); ++i) {
        if (placed[i]) continue;
        aliases.push_back(extra[i]);
        values->push_back(extraValues[i]);
    }
    // aliases and values are index-aligned here, so field i of the data set reads (*values)[i].
    for (size_t i = 0; i < aliases.size(); ++i) fields.push_back({aliases[i].field, aliases[i].caption, isDecimal((*values)[i])});
    // With no document shown, the set has zero rows and the header prints nothing.
    const int rows = doc.hasDocument() ? 1 : 0;
    return ReportDataSet(headerDataSetName(), std::move(fields), rows, [values](int, int field) {
        // The lambda shares ownership of the values, so they live as long as the data set. It
        // ignores the row, since there is at most one. A field index out of range reads as an
        // invalid QVariant.
        return field >= 0 && size_t(field) < values->size() ? (*values)[size_t(field)] : QVariant();
    });
}

// Each alias is resolved to its LineField once. Every line's values are then read now, so later
// edits to the document do not reach the report.
ReportDataSet lineDataSet(const DocumentModel& doc) {
    const std::vector<ReportAlias>& aliases = doc.kind().lineFields;
    std::vector<LineField> lineFields;
    std::vector<ReportField> fields;
    for (const ReportAlias& a : aliases) {
        lineFields.push_back(lineFieldOf(a.field));
        fields.push_back({a.field, a.caption, isNumberField(lineFields.back())});
    }
    auto table = std::make_shared<std::vector<std::vector<QVariant>>>();
    for (int r = 0; r < doc.lineCount(); ++r) {
        std::vector<QVariant> row;
        row.reserve(lineFields.size());
        for (LineField f : lineFields) row.push_back(doc.lineValue(r, f));
        table->push_back(std::move(row));
    }
    const int rows = int(table->size());
    return ReportDataSet(lineDataSetName(), std::move(fields), rows, [table](int row, int field) {
        const auto& r = (*table)[size_t(row)];
        return field >= 0 && size_t(field) < r.size() ? r[size_t(field)] : QVariant();
    });
}

void fillDocumentVariables(ReportEngine& e, const Session& s) {
    // Clearing first keeps variables from an earlier fill from lingering. The company name is
    // passed as entered; the other texts are trimmed.
    e.clearVariables();
    e.setVariable(QStringLiteral("单位名称"), s.CompanyName);
    e.setVariable(QStringLiteral("单位地址"), s.CompanyAddress.trimmed());
    e.setVariable(QStringLiteral("单位电话"), s.CompanyPhone.trimmed());
    e.setVariable(QStringLiteral("单位传真"), s.CompanyFax.trimmed());
    e.setVariable(QStringLiteral("操作员"), s.OperatorName.trimmed());
    e.setVariable(QStringLiteral("Author"), ReportAuthor().trimmed());
}

void defineDocumentVariables(ReportEngine& e) {
    // The same variable names with sample values, so a template designed against them finds every
    // variable it uses.
    e.clearVariables();
    e.setVariable(QStringLiteral("单位名称"), QStringLiteral("某某商贸有限公司"));
    e.setVariable(QStringLiteral("单位地址"), QStringLiteral("某市某区某路1号"));
    e.setVariable(QStringLiteral("单位电话"), QStringLiteral("0571-88886666"));
    e.setVariable(QStringLiteral("单位传真"), QStringLiteral("0571-88886667"));
    e.setVariable(QStringLiteral("操作员"), QStringLiteral("张三"));
    e.setVariable(QStringLiteral("Author"), ReportAuthor().trimmed());
}

void fillDocumentReport(ReportEngine& e, const DocumentModel& doc, bool design) {
    e.addDataSet(headerDataSet(doc));
    e.addDataSet(lineDataSet(doc));
    if (design) defineDocumentVariables(e);
    else fillDocumentVariables(e, doc.session());
}

// The list template already lays out the lines; only the title and summary bands are reshaped
// here.
ReportTemplate defaultDocumentTemplate(const PrintedDocument& doc) {
    ReportTemplate t = defaultListTemplate(doc.caption, doc.lines, lineDataSetName());
    const int usable = t.page.paperWidth() - t.page.marginLeft - t.page.marginRight;
    for (ReportBand& b : t.bands) {
        if (b.kind == BandKind::ReportTitle) {
            b.objects.clear();
            b.objects.push_back(textObject(0, 0, usable, 70, QStringLiteral("[单位名称]"), 12, true, 1));
            b.objects.push_back(textObject(0, 70, usable, 100, doc.caption, 18, true, 1));
            // Title layout: the company name, 70 high at the top; the caption, 100 high at 70; the
            // head pairs from 190; then 20 of space below.
            b.height = 190 + placePairs(b.objects, doc.head, 190, usable) + 20;
        } else if (b.kind == BandKind::Summary) {
            // The summary keeps the list template's objects (the sums) and adds the foot pairs 20
            // below its old height, then the signature 20 below those. Example: old height 80 with
            // four foot fields (two rows, 120) gives top 100, the signature at 240, and height 100
            // + 120 + 20 + 60 = 300.
            const int top = b.height + 20;
            const int used = placePairs(b.objects, doc.foot, top, usable);
            b.height = top + used + 20 + placePairs(b.objects, doc.signature, top + used + 20, usable);
        }
    }
    return t;
}

ReportTemplate defaultDocumentTemplate(const DocumentKind& kind) {
    PrintedDocument doc;
    doc.caption = kind.caption;
    // The lines: the grid's shown columns that are offered to templates.
    for (const LineColumn& c : kind.lines) {
        // Hidden columns and entry-only columns never print.
        if (!c.grid.visible || c.entryOnly) continue;
        const bool offered = std::any_of(kind.lineFields.begin(), kind.lineFields.end(),
                                         [&c](const ReportAlias& a) { return a.field.compare(c.grid.field, Qt::CaseInsensitive) == 0; });
        if (!offered) continue;
        // Money prints every decimal it holds: "0.00" shows two places at least, four at most.
        const QString format = c.grid.format == QLatin1String("0.00") ? QStringLiteral("0.00##") : c.grid.format;
        // The last flag is set for columns the grid sums, so the list template prints their
        // totals.
        doc.lines.push_back({c.grid.field, c.grid.caption, c.grid.width, format, -1, c.grid.summary == SummaryKind::Sum});
    }
    for (const ReportAlias& a : kind.headerFields) {
        const PrintedField f{a.field, a.caption, formatOf(a.field)};
        switch (placeOf(a.field)) {
        case Place::Head: doc.head.push_back(f); break;
        case Place::Foot: doc.foot.push_back(f); break;
        case Place::Signature: doc.signature.push_back(f); break;
        // Fields with no place are dropped from the printed document.
        case Place::None: break;
        }
    }
    sortBy(doc.head, headOrder());
    sortBy(doc.foot, footOrder());
    return defaultDocumentTemplate(doc);
}

}  // namespace lnjxc::documents
