#pragma once
#include "stock/BillKinds.h"

#include <QDateTime>
#include <QString>

namespace lnjxc {

class Tfm_DM;

// A proposed bill number: the kind's prefix, the server's date as yyyymmdd,
// "-" and the day's sequence of the kind, four digits at least
// ("CG20240305-0007"; after 9999 the sequence grows: "-10000").
struct BillNumber {
    bool ok = false;
    QString billNo;        // empty when numbering failed
    QDateTime serverTime;  // the server's current time
    QString message;       // "对不起,读取数据表失败\r\r" + the database's message
};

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

// The server's current local time.
QDateTime ServerNow(Tfm_DM& dm);

}  // namespace lnjxc
