/*
 * Builds, parses and proposes document numbers. nextDocumentNumber takes the server's time from
 * ServerNow. nextDocumentNumberForDay then queries each source column over that day's range,
 * parses each value with documentSequence and formats one past the highest with
 * formatDocumentNumber. documentNumberNamed checks a given number against the same sources and the
 * rule's taken callback.
 */
#include "data/Numbering.h"

#include "data/Database.h"
#include "data/CodeGen.h"
#include "data/Dialect.h"

namespace lnjxc {

namespace {
constexpr int kMinDigits = 4;
constexpr int kMaxDigits = 18;  // what a 64-bit sequence holds
}  // namespace

QString formatDocumentNumber(const QString& prefix, const QDate& day, qint64 sequence) {
    // Pads to four digits and never cuts: 7 gives "0007", and 12345 stays "12345".
    return prefix + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           QStringLiteral("%1").arg(sequence, kMinDigits, 10, QLatin1Char('0'));
}

std::optional<qint64> documentSequence(const QString& number, const QString& stem) {
    const QString no = number.trimmed();
    // The stem matches without case and must be followed at once by '-': stem + "-0042" gives 42,
    // while stem + "_0042" gives nullopt.
    if (!no.startsWith(stem, Qt::CaseInsensitive) || no.size() <= stem.size() || no[stem.size()] != QLatin1Char('-'))
        return std::nullopt;
    const QStringView digits = QStringView(no).mid(stem.size() + 1);
    if (digits.size() < kMinDigits || digits.size() > kMaxDigits) return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return digits.toLongLong();
}

QDateTime ServerNow(Tfm_DM& dm) {
    const QVariant v = dm.scalar(QStringLiteral("SELECT ") + dm.dialect().now());
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    // A value that is not a QDateTime is read as trimmed text in this layout; text that does not
    // match gives an invalid QDateTime.
    return QDateTime::fromString(v.toString().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString nextDocumentNumberForDay(Tfm_DM& dm, const NumberingRule& rule, const QDate& day) {
    // The day's numbers sort between "CG20240305-" and "CG20240305." ('.'
    // follows '-'): a range an index on the number answers. The text columns
    // compare without case, so the range finds a stem typed in either case.
    const QString stem = rule.prefix + day.toString(QStringLiteral("yyyyMMdd"));
    // Stays zero when no source holds a well-formed number for the day, so the first number is
    // 0001.
    qint64 last = 0;
    for (const NumberSource& s : rule.sources) {
        Q_ASSERT(isSqlIdentifier(s.table) && isSqlIdentifier(s.column));
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? AND %1 < ?").arg(s.column, s.table);
        if (!s.where.isEmpty()) sql += QStringLiteral(" AND (") + s.where + QLatin1Char(')');
        const RowSet rs = dm.rows(sql, QVariantList{QString(stem + QLatin1Char('-')), QString(stem + QLatin1Char('.'))} + s.params);
        // Values in the range that documentSequence rejects, such as stem + "-12a", are skipped.
        for (const Row& r : rs)
            if (const std::optional<qint64> seq = documentSequence(r.value(0).toString(), stem)) last = std::max(last, *seq);
    }
    QString number = formatDocumentNumber(rule.prefix, day, last + 1);
    // With last at 6, 0007 is tried first, then 0008 if taken refuses 0007, and so on.
    if (rule.taken)
        while (rule.taken(number)) number = formatDocumentNumber(rule.prefix, day, ++last + 1);
    return number;
}

bool documentNumberNamed(Tfm_DM& dm, const NumberingRule& rule, const QString& number) {
    const QString no = number.trimmed();
    for (const NumberSource& s : rule.sources) {
        Q_ASSERT(isSqlIdentifier(s.table) && isSqlIdentifier(s.column));
        QString sql = QStringLiteral("SELECT 1 FROM %2 WHERE %1 = ?").arg(s.column, s.table);
        if (!s.where.isEmpty()) sql += QStringLiteral(" AND (") + s.where + QLatin1Char(')');
        // Matches by equality and stops at the first source naming the number; taken is asked only
        // when none does.
        if (dm.exists(sql + QStringLiteral(" LIMIT 1"), QVariantList{no} + s.params)) return true;
    }
    return rule.taken && rule.taken(no);
}

DocumentNumber nextDocumentNumber(Tfm_DM& dm, const NumberingRule& rule) {
    DocumentNumber out;
    try {
        out.serverTime = ServerNow(dm);
        out.billNo = nextDocumentNumberForDay(dm, rule, out.serverTime.date());
        out.ok = true;
    } catch (const DbError& e) {
        // serverTime may still hold the time here when only the reading of numbers failed.
        out.billNo.clear();
        out.message = failure(Text::ReadFailed, e);
    }
    return out;
}

}  // namespace lnjxc
