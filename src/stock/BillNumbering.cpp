#include "stock/BillNumbering.h"

namespace lnjxc {

NumberingRule billNumbering(TBillType kind) {
    // A number that receipt or payment lines still name counts as taken even
    // when its document is gone: money applied to it must not meet a new one.
    return {billPrefix(kind),
            {{QStringLiteral("tRKMaster"), QStringLiteral("BillNo"), QStringLiteral("BillType = ?"), {toInt(kind)}},
             {QStringLiteral("tSFKDetail"), QStringLiteral("YWBillNo"), {}, {}}},
            {}};
}

QString FormatBillNo(TBillType kind, const QDate& day, int sequence) { return formatDocumentNumber(billPrefix(kind), day, sequence); }

QString NextBillNoForDay(Tfm_DM& dm, TBillType kind, const QDate& day) { return nextDocumentNumberForDay(dm, billNumbering(kind), day); }

BillNumber NextBillNo(Tfm_DM& dm, TBillType kind) { return nextDocumentNumber(dm, billNumbering(kind)); }

}  // namespace lnjxc
