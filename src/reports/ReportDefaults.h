#pragma once
#include "reports/ReportTemplate.h"

#include <QString>
#include <vector>

namespace lnjxc::reports {

// A visible column of a list, as the list's grid shows it.
struct ListColumn {
    QString field;    // column of the list's data set
    QString caption;  // header text
    int width = 80;   // on-screen width in pixels; the report keeps the proportions
    QString format;   // display format ("0.00", "0.##", "yyyy-MM-dd"); empty: as shown
    int align = -1;   // 0 left, 1 centre, 2 right; -1: right when formatted as a number
    bool sum = false; // a footer sum under the column
};

// A text object of 10 points, 0.5 mm inside its box, left and centred.
ReportObject textBox(int x, int y, int width, int height, const QString& text);
// A cell of the grid report: framed text, 9 points, 0.8 mm inside the frame.
ReportObject gridCell(int x, int width, int height, const QString& text, int align, int frame = FrameAll);
// A column caption of the grid report: a grid cell, bold, centred, grey.
ReportObject gridHeaderCell(int x, int width, int height, const QString& caption);
// "[dataSet.field]", or empty when the names do not read back as written.
QString fieldTag(const QString& dataSet, const QString& field);
// Whether a display format is a number pattern ("0.00", "#,##0.##").
bool isNumberFormat(const QString& format);

// The clean grid report of a list that has no template yet: the title, the
// column headers repeated on every page, one framed row per record, the footer
// sums, and "第n页 共m页" at the bottom. Wide lists turn to landscape.
ReportTemplate defaultListTemplate(const QString& title, const std::vector<ListColumn>& columns,
                                   const QString& dataSet = QStringLiteral("报表字段"));

}  // namespace lnjxc::reports
