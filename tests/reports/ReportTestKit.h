#pragma once
// Builders the report suites share: rows, text objects, bands, a small page.
#include "reports/ReportEngine.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace lnjxc::test {

inline RowSet makeRows(const QStringList& columns, const std::vector<QVariantList>& values) {
    auto cols = std::make_shared<const Columns>(columns);
    std::vector<Row> rows;
    for (const QVariantList& v : values) rows.emplace_back(cols, std::vector<QVariant>(v.begin(), v.end()));
    return RowSet(cols, std::move(rows));
}

// A text of 8 points without padding, at the top of its band.
inline reports::ReportObject text(int x, int w, const QString& t, int h = 50) {
    reports::ReportObject o;
    o.kind = reports::ObjectKind::Text;
    o.x = x;
    o.width = w;
    o.height = h;
    o.text = t;
    o.padding = 0;
    o.font.pointSize = 8;
    return o;
}

inline reports::ReportBand band(reports::BandKind k, int height, std::vector<reports::ReportObject> objects, const QString& ds = {},
                                const QString& name = {}) {
    reports::ReportBand b;
    b.kind = k;
    b.height = height;
    b.dataSet = ds;
    b.name = name;
    b.objects = std::move(objects);
    return b;
}

// A custom page 100 mm wide with 5 mm margins.
inline reports::ReportTemplate smallPage(int height = 1000) {
    reports::ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.width = 1000;
    t.page.height = height;
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 50;
    return t;
}

}  // namespace lnjxc::test
