/*
 * Builds the default grid template for a list, together with the small object builders it uses.
 * Text boxes, framed grid cells, grey header cells and "[set.field]" tags are the pieces
 * defaultListTemplate puts together. The bands come in the order title, column header, master
 * data, summary and page footer. The summary band is added only when some column produced a sum.
 * Screen pixel widths are scaled to the page's usable width.
 */
#include "reports/ReportDefaults.h"

#include "reports/ReportExpr.h"

namespace lnjxc::reports {

bool isNumberFormat(const QString& format) {
    // A pattern counts as a number when it has a 0 or a # and no y. Example: "0.00" and "#,##0"
    // are numbers; "yyyy-MM-dd" and "" are not.
    return !format.isEmpty() && (format.contains(u'0') || format.contains(u'#')) && !format.contains(u'y');
}

QString fieldTag(const QString& dataSet, const QString& field) {
    const QString ref = dataSet + u'.' + field;
    Expression probe;
    // The tag is produced only when "dataSet.field" parses as an Expression. A name the parser
    // cannot read gives an empty text instead of a broken tag.
    if (Expression::parse(ref, &probe)) return u'[' + ref + u']';
    return {};
}

ReportObject textBox(int x, int y, int w, int h, const QString& text) {
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.text = text;
    return o;
}

ReportObject gridCell(int x, int w, int h, const QString& text, int align, int frame) {
    // Grid cells sit at the top of their band. A padding of 8 is the 0.8 mm the header states.
    ReportObject o = textBox(x, 0, w, h, text);
    o.hAlign = align;
    o.frame = frame;
    o.frameWidth = 2;
    o.padding = 8;
    o.font.pointSize = 9;
    return o;
}

ReportObject gridHeaderCell(int x, int w, int h, const QString& caption) {
    ReportObject o = gridCell(x, w, h, caption, 1, FrameAll);
    o.font.bold = true;
    o.fill = QColor(0xE8, 0xE8, 0xE8);
    return o;
}

ReportTemplate defaultListTemplate(const QString& title, const std::vector<ListColumn>& columns, const QString& dataSet) {
    ReportTemplate t;
    t.title = title;
    t.page.paper = QStringLiteral("A4");
    t.page.marginLeft = t.page.marginRight = 100;
    t.page.marginTop = t.page.marginBottom = 100;
    int totalPx = 0;
    // Each column counts as at least 20 pixels, so a column with zero or tiny width still gets a
    // share.
    for (const ListColumn& c : columns) totalPx += qMax(20, c.width);
    // Screen columns of about 1.5 A4 widths and more print across the page.
    t.page.landscape = totalPx > 1100;
    const int usable = t.page.paperWidth() - t.page.marginLeft - t.page.marginRight;

    ReportBand titleBand;
    titleBand.kind = BandKind::ReportTitle;
    titleBand.height = 150;
    ReportObject head = gridCell(0, usable, 110, title, 1, FrameNone);
    head.font.pointSize = 16;
    head.font.bold = true;
    titleBand.objects.push_back(head);
    t.bands.push_back(titleBand);

    ReportBand colHead, data, summary;
    colHead.kind = BandKind::ColumnHeader;
    colHead.height = 70;
    data.kind = BandKind::MasterData;
    data.dataSet = dataSet;
    data.height = 60;
    summary.kind = BandKind::Summary;
    summary.height = 60;
    bool anySum = false;
    int x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        // The last column takes whatever width remains, so the row fills the usable width exactly
        // despite integer truncation. The 64-bit product avoids overflow. Example: three 100 px
        // columns and a usable width of 1000 give 333, 333 and 334.
        const int w = i + 1 == columns.size() ? usable - x : int(qint64(qMax(20, c.width)) * usable / qMax(1, totalPx));
        // An explicit alignment wins. Otherwise number formats align right (2) and everything else
        // aligns left (0).
        const int align = c.align >= 0 ? c.align : (isNumberFormat(c.format) ? 2 : 0);
        colHead.objects.push_back(gridHeaderCell(x, w, colHead.height, c.caption));
        ReportObject d = gridCell(x, w, data.height, fieldTag(dataSet, c.field), align);
        d.format = c.format;
        d.canGrow = true;
        data.objects.push_back(d);
        QString sumText;
        // The first column's summary cell shows "合计", unless that column sums itself; then the sum
        // replaces the caption.
        if (i == 0) sumText = QStringLiteral("合计");
        if (c.sum) {
            const QString ref = fieldTag(dataSet, c.field);
            if (!ref.isEmpty()) {
                // The tag's brackets are stripped and the inner reference is wrapped in SUM.
                // Example: "[报表字段.qty]" becomes "[SUM(报表字段.qty)]".
                sumText = QStringLiteral("[SUM(") + ref.mid(1, ref.size() - 2) + QStringLiteral(")]");
                anySum = true;
            }
        }
        // The first cell is centred only while it holds the "合计" caption. Every other cell uses
        // its column's alignment.
        ReportObject s = gridCell(x, w, summary.height, sumText, i == 0 && !c.sum ? 1 : align);
        s.format = c.format;
        s.font.bold = true;
        summary.objects.push_back(s);
        x += w;
    }
    t.bands.push_back(colHead);
    t.bands.push_back(data);
    // A sum column whose tag could not be made does not set anySum, so a template with no valid
    // sums has no summary band.
    if (anySum) t.bands.push_back(summary);

    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 60;
    ReportObject pageNo = gridCell(0, usable, 60, QStringLiteral("第[PAGE]页 共[PAGES]页"), 1, FrameNone);
    footer.objects.push_back(pageNo);
    t.bands.push_back(footer);
    return t;
}

}  // namespace lnjxc::reports
