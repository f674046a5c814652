#pragma once
// The stock reports: current stock, stock distribution, the movement detail
// and summary, and the sales gross profit. Their declarations on the query
// base (filters, columns, footers, rights), and the engines' results as the
// row sets their grids show.
#include "frameworks/QueryDefinition.h"
#include "queries/SalesProfit.h"
#include "queries/StockLedger.h"

namespace lnjxc::stockReports {

// The declaration of a stock report by its class name ("Tfm_CurKC").
const QueryDefinition& report(const char* className);

// ---- the engines' rows as grid rows (columns named as the grids bind them)

// StoreID, StoreCode, StoreName, spid, Code, name, PY, prop, spdl, sppp, spxh,
// spdw, TypeName, Status, BillName, BillID, dtDate, BillNo, ordFlag, sl, je, BillType.
RowSet detailRows(const std::vector<ledger::DetailRow>& rows);
// The key and names as above, then <prefix>sl and <prefix>je for every figure
// column (qcsl, qcje, cgsl ...), then qmjj.
RowSet summaryRows(const ledger::Summary& summary);
// One column per distribution column, named as it is captioned.
RowSet distributionRows(const ledger::Distribution& d);
// The distribution's grid: a column per result column in result order, the
// first nine 90 wide and the others 110; quantities "0.##", amounts "0.00",
// zeros blank.
std::vector<GridColumn> distributionColumns(const ledger::Distribution& d);
// AutoID, LineID, BillType, BillNo, dtDate, StoreName, UnitName, SHXX, Handler,
// SPCode, SPName, SPPY, spxh, TypeName, sppp, spdw, spdl, prop, status, sl,
// cbj, dj, cbje, je, xslr, ll, memo, OptName, PMemo, SHNAME, SHDate.
RowSet profitRows(const std::vector<ledger::ProfitRow>& rows);

// The key of a summary or detail row.
ledger::LedgerKey keyOf(const Row& row);

}  // namespace lnjxc::stockReports

// The notices of the stock reports.
namespace lnjxc::stockReportText {
inline QString noDate() { return QStringLiteral("对不起,单据日期不能为空!"); }
inline QString noGoods() { return QStringLiteral("对不起,物品编码不能为空!"); }
}  // namespace lnjxc::stockReportText
