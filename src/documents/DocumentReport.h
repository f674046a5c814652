#pragma once
// What a stock document hands to its report templates: the header as
// "报表字段" and the lines as "明细字段", every field the kind names under its
// caption whether or not a grid shows it; the report variables; and the
// printed document of a kind that has no template yet.
#include "reports/ReportData.h"
#include "reports/ReportDefaults.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplate.h"

namespace lnjxc {
struct Session;
}

namespace lnjxc::documents {

class DocumentModel;
struct DocumentKind;

inline QString headerDataSetName() { return QStringLiteral("报表字段"); }
inline QString lineDataSetName() { return QStringLiteral("明细字段"); }

// The document shown, as one row (a snapshot: later edits do not reach it).
reports::ReportDataSet headerDataSet(const DocumentModel& doc);
reports::ReportDataSet lineDataSet(const DocumentModel& doc);

// "报表变量": 单位名称 (the company name as entered), 单位地址, 单位电话,
// 单位传真, 操作员 and Author, as plain values from the login; and the
// designer's samples of the same.
void fillDocumentVariables(reports::ReportEngine& engine, const Session& session);
void defineDocumentVariables(reports::ReportEngine& engine);

// Both data sets and the variables.
void fillDocumentReport(reports::ReportEngine& engine, const DocumentModel& doc, bool design);

// A one-line text of a built-in report: its box (0.1 mm), size in points, bold, alignment (0 left, 1 centre, 2 right).
reports::ReportObject textObject(int x, int y, int w, int h, const QString& text, double points = 10, bool bold = false, int align = 0);

// The document as printed while its form has no template: the company and the
// caption, the header fields, the lines in the grid's columns with their sums,
// the totals, the operator's signature and page numbers. Fields are read from
// "报表字段" by caption, lines from "明细字段".
struct PrintedField {
    QString field;
    QString caption;
    QString format;  // "yyyy-MM-dd", "0.00##"; empty: as it stands
};
struct PrintedDocument {
    QString caption;
    std::vector<reports::ListColumn> lines;
    std::vector<PrintedField> head;       // above the lines, three to a row
    std::vector<PrintedField> foot;       // below the lines
    std::vector<PrintedField> signature;  // at the very end
};
reports::ReportTemplate defaultDocumentTemplate(const PrintedDocument& doc);
// A stock document's, from its kind's description.
reports::ReportTemplate defaultDocumentTemplate(const DocumentKind& kind);

}  // namespace lnjxc::documents
