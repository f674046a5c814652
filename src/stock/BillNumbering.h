#pragma once
// The stock documents' numbers: the kind's prefix over tRKMaster's numbers of
// that kind (data/Numbering.h holds the rule every family follows).
#include "data/Numbering.h"
#include "stock/BillKinds.h"

#include <QDateTime>
#include <QString>

namespace lnjxc {

class Tfm_DM;

using BillNumber = DocumentNumber;

// How a kind numbers: its prefix over the numbers of that kind in tRKMaster.
NumberingRule billNumbering(TBillType kind);
// Proposes the next number of `kind` for the server's current day. Only the
// numbers of that kind that follow the pattern count; a number typed by hand
// that does not is ignored. A number that receipt or payment lines still name
// counts as taken. The number is not reserved: the save checks it again and
// the unique index on BillNo holds.
BillNumber NextBillNo(Tfm_DM& dm, TBillType kind);
// The same for a given day (used with the server's date, and by the data generator).
QString NextBillNoForDay(Tfm_DM& dm, TBillType kind, const QDate& day);
// The number built from its parts.
QString FormatBillNo(TBillType kind, const QDate& day, int sequence);

}  // namespace lnjxc
