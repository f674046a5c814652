#pragma once
// Document numbers: every family of documents (stock, finance, service)
// numbers its documents alike. A number is the family's prefix, the server's
// date as yyyymmdd, "-" and the day's sequence of four digits at least
// ("CG20240305-0007"); after 9999 the sequence grows ("-10000"). The stem
// (prefix and date) is compared without regard to case.
#include "data/Messages.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// A column whose values count as numbers of the family: the family's own
// header table, or another table that still names its numbers (a document
// that refers to a deleted one). `where` narrows the rows (e.g. "BillType = ?"
// with its values); table, column and condition are program constants.
struct NumberSource {
    QString table;
    QString column = QStringLiteral("BillNo");
    QString where;
    QVariantList params;
};

// How a family numbers: its prefix and the columns its numbers are read from.
// `taken`, when set, is asked about each proposed number and passes over one
// it answers true for (a number still in use somewhere no column describes).
struct NumberingRule {
    QString prefix;
    std::vector<NumberSource> sources;
    std::function<bool(const QString& number)> taken;
};

// A proposed number; not reserved: the save checks it again and the unique
// index on the number holds. On failure `message` is "对不起,读取数据表失败\r\r"
// and the database's message, and `billNo` is empty.
struct DocumentNumber : Outcome {
    QString billNo;
    QDateTime serverTime;  // the server's current time
};

// The number built from its parts.
QString formatDocumentNumber(const QString& prefix, const QDate& day, qint64 sequence);
// The sequence of `number` when it follows the pattern after `stem` (prefix
// and date, matched without case): "-" and four to eighteen digits; otherwise nullopt.
std::optional<qint64> documentSequence(const QString& number, const QString& stem);
// The next number of the family for `day`: one past the highest sequence of
// that day in any of its sources, and past any that `taken` refuses. Throws DbError.
QString nextDocumentNumberForDay(Tfm_DM& dm, const NumberingRule& rule, const QDate& day);
// Whether `number` is named anywhere the rule reads numbers from (matched as
// the columns compare, without case), or `taken` answers true for it: such a
// number is not accepted for a new document. Throws DbError.
bool documentNumberNamed(Tfm_DM& dm, const NumberingRule& rule, const QString& number);
// The next number for the server's current day.
DocumentNumber nextDocumentNumber(Tfm_DM& dm, const NumberingRule& rule);

// The server's current local time. Throws DbError.
QDateTime ServerNow(Tfm_DM& dm);

}  // namespace lnjxc
