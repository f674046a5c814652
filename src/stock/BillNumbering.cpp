#include "stock/BillNumbering.h"

#include "data/Database.h"
#include "data/Messages.h"

namespace lnjxc {

QString FormatBillNo(TBillType kind, const QDate& day, int sequence) {
    return billPrefix(kind) + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

QDateTime ServerNow(Tfm_DM& dm) {
    const QVariant v = dm.scalar(QStringLiteral("SELECT ") + dm.dialect().now());
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    return QDateTime::fromString(v.toString().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString NextBillNoForDay(Tfm_DM& dm, TBillType kind, const QDate& day) {
    // Numbers of the day sort between "CG20240305-" and "CG20240305." ('.'
    // follows '-'), which the unique index on BillNo answers as a range.
    const QString stem = billPrefix(kind) + day.toString(QStringLiteral("yyyyMMdd"));
    // A number that receipt or payment lines still name counts as taken even
    // when its document is gone: money applied to it must not meet a new one.
    const QString from = stem + QLatin1Char('-'), to = stem + QLatin1Char('.');
    const RowSet rs = dm.rows(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE BillNo >= ? AND BillNo < ? AND BillType = ? "
                                             "UNION ALL SELECT YWBillNo FROM tSFKDetail WHERE YWBillNo >= ? AND YWBillNo < ?"),
                              {from, to, toInt(kind), from, to});
    qint64 last = 0;
    for (const Row& r : rs) {
        const QString no = r.text(QStringLiteral("BillNo"));
        if (no.size() < stem.size() + 5 || !no.startsWith(stem, Qt::CaseInsensitive) || no[stem.size()] != QLatin1Char('-'))
            continue;
        const QString seq = no.mid(stem.size() + 1);
        bool digits = seq.size() <= 9;
        for (const QChar c : seq) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits) continue;
        last = std::max(last, seq.toLongLong());
    }
    return FormatBillNo(kind, day, int(last + 1));
}

BillNumber NextBillNo(Tfm_DM& dm, TBillType kind) {
    BillNumber out;
    try {
        out.serverTime = ServerNow(dm);
        out.billNo = NextBillNoForDay(dm, kind, out.serverTime.date());
        out.ok = true;
    } catch (const DbError& e) {
        out.billNo.clear();
        out.message = failure(Text::ReadFailed, e);
    }
    return out;
}

}  // namespace lnjxc
