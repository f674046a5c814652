#pragma once
// What the finance documents hand to their report templates: the header as
// "报表字段" and the lines as "明细字段", each field under the form's caption,
// and the printed document of a form that has no template yet.
#include "documents/DocumentReport.h"
#include "finance/OtherMoneyService.h"
#include "finance/SettlementService.h"

namespace lnjxc::finance {

// The data sets of the document shown (none when `shown` is false).
void fillSettlementReport(reports::ReportEngine& engine, const SettlementKind& kind, const SettlementDoc& doc, bool shown);
void fillOtherMoneyReport(reports::ReportEngine& engine, const OtherMoneyKind& kind, const OtherMoneyDoc& doc, bool shown);

reports::ReportTemplate defaultSettlementTemplate(const SettlementKind& kind);
reports::ReportTemplate defaultOtherMoneyTemplate(const OtherMoneyKind& kind);

}  // namespace lnjxc::finance
