#pragma once
// Sales gross profit: the lines of approved retail and wholesale issues and
// returns with the cost the stock procedure recorded on each line (cbj) when
// the document was approved.
#include "data/Decimal.h"
#include "frameworks/SqlFilter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::ledger {

struct ProfitFilter {
    // Approval days: from the start of `begin` to the end of `end`; an empty
    // date leaves its side open.
    QDate begin, end;
    // Conditions over A (header), B (line), C (goods), D (store), E (partner).
    SqlFilter where;
    int kind = 0;  // 2, 3, 12 or 13; 0: all four
};

struct ProfitFigures {
    Decimal cbje;  // 成本金额 = cbj × sl
    Decimal xslr;  // 毛利润 = je − cbje
    Decimal ll;    // 毛利率, a percentage at two places; 0 when je is 0
};
ProfitFigures profitOf(Decimal sl, Decimal cbj, Decimal je);

struct ProfitRow {
    qint64 billId = 0;  // the header (opens the document)
    qint64 lineId = 0;  // 0: a document without lines
    int billType = 0;
    QString billNo;     // the line's: empty on a document without lines
    QDateTime dtDate, shDate;
    QString storeName, unitName, shxx, handler, optName, pmemo, shName;
    QString spCode, spName, spPy, spxh, typeName, sppp, spdw, spdl, prop, status, memo;
    Decimal sl, cbj, dj, je;
    ProfitFigures figures;
};

// In order of document date, document and line. Throws DbError.
std::vector<ProfitRow> salesProfit(Tfm_DM& dm, const ProfitFilter& filter);

struct ProfitTotals {
    int count = 0;
    Decimal sl, cbje, je, xslr;
};
// The footer: while no kind is chosen a return (12, 13) counts negatively.
ProfitTotals profitTotals(const std::vector<ProfitRow>& rows, bool kindChosen);

// The view right a row's document needs (050304 ...); empty for other kinds.
QString profitViewRight(int billType);
// The short text of the kind column (批出, 零出, 零退, 批退).
QString profitKindText(int billType);

}  // namespace lnjxc::ledger
