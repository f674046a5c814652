#pragma once
// What a stock document hands to its report templates: the header as
// "报表字段" and the lines as "明细字段", every field the kind names under its
// caption whether or not a grid shows it; the report variables; and the
// printed document of a kind that has no template yet.
#include "reports/ReportData.h"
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

// The document as printed while the kind has no template: the company and the
// caption, the header fields, the lines in the grid's columns with their sums,
// the totals, and page numbers.
reports::ReportTemplate defaultDocumentTemplate(const DocumentKind& kind);

}  // namespace lnjxc::documents
